#include "quillbrook_desktop/teacher/views/back_bar.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qb {

QPushButton* makeBackButton(QWidget* page, const QString& text, QWidget* parent) {
    auto* back = new QPushButton(glyphIcon(QStringLiteral("arrow_back"), QColor::fromRgba(palette::ink), 20), text, parent);
    back->setObjectName(QStringLiteral("backButton"));
    if (text.isEmpty()) back->setToolTip(QStringLiteral("Back"));
    setButtonKind(back, ButtonKind::text);
    QObject::connect(back, &QPushButton::clicked, page, [page] {
        if (PageStack* stack = PageStack::of(page)) stack->pop();
    });
    return back;
}

BackBar makeBackBar(QWidget* page) {
    auto* bar = new QWidget;
    bar->setFixedHeight(72);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 8, 32, 8);
    row->setSpacing(12);
    row->addWidget(makeBackButton(page));
    return {bar, row};
}

} // namespace qb
