#include "quillbrook_desktop/widgets/symbol_keys_layout.h"

#include <QWidget>

namespace qb {

SymbolKeysLayout::SymbolKeysLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

SymbolKeysLayout::~SymbolKeysLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void SymbolKeysLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* SymbolKeysLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)] : nullptr;
}

QLayoutItem* SymbolKeysLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int SymbolKeysLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize SymbolKeysLayout::sizeHint() const {
    int w = 0, h = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        w += s.width() + (w > 0 ? gap_ : 0);
        h = std::max(h, s.height());
    }
    return QSize(w, h);
}

QSize SymbolKeysLayout::minimumSize() const {
    QSize s;
    for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
    return s;
}

void SymbolKeysLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int SymbolKeysLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.x(), y = rect.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        if (x > rect.x() && x + s.width() > rect.right() + 1) {
            x = rect.x();
            y += rowHeight + gap_;
            rowHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + gap_;
        rowHeight = std::max(rowHeight, s.height());
    }
    return y + rowHeight - rect.y();
}

}  // namespace qb
