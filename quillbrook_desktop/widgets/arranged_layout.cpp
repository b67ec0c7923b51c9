#include "quillbrook_desktop/widgets/arranged_layout.h"

namespace qb {

ArrangedLayout::ArrangedLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

ArrangedLayout::~ArrangedLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

QLayoutItem* ArrangedLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

void ArrangedLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

} // namespace qb
