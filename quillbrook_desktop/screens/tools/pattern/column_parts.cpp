#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"

#include "quillbrook_desktop/screens/tools/tool_frame.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

QWidget* tilesRow(std::initializer_list<QWidget*> tiles) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* tile : tiles) layout->addWidget(tile, 1);
    return row;
}

void markChosen(QWidget* chips, const QString& label) {
    if (!chips) return;
    for (auto* chip : chips->findChildren<QAbstractButton*>()) chip->setChecked(chip->text() == label);
}

QWidget* stackedColumn(std::initializer_list<std::pair<int, QWidget*>> items) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [gap, widget] : items) {
        if (gap > 0) layout->addSpacing(gap);
        layout->addWidget(widget);
    }
    return box;
}

QWidget* fixedScrollColumn(QWidget* content, int width) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(width);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget* dividerBand() {
    auto* band = new QWidget;
    band->setFixedHeight(22);
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(0, 10, 0, 11);
    layout->addWidget(makeToolRule(Qt::Horizontal, band));
    return band;
}

} // namespace qb
