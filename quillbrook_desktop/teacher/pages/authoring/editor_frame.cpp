#include "quillbrook_desktop/teacher/pages/authoring/editor_frame.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

void paintWhite(QWidget* bar) {
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
}

} // namespace

EditorFrame editorFrame(QWidget* page) {
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    page->setPalette(colours);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(72);
    paintWhite(bar);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 0, 20, 0);
    barRow->setSpacing(12);
    auto* back = new QPushButton(glyphIcon(QStringLiteral("arrow_back"), QColor::fromRgba(palette::ink), 20), QString(), bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setToolTip(QStringLiteral("Back"));
    setButtonKind(back, ButtonKind::text);
    barRow->addWidget(back);
    column->addWidget(bar);
    return {column, barRow, back};
}

QWidget* editorActionsBar(QWidget* page, QVBoxLayout* column, QLayout* content) {
    // The line is the bar's own, so that a hidden bar leaves none behind.
    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("actionsBar"));
    auto* stack = new QVBoxLayout(bar);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("actionsLine"));
    stack->addWidget(line);
    auto* inner = new QWidget(bar);
    paintWhite(inner);
    content->setContentsMargins(20, 10, 20, 10);
    inner->setLayout(content);
    stack->addWidget(inner);
    column->addWidget(bar);
    return bar;
}

} // namespace qb
