#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace qb {

WrapLayout::WrapLayout(int hSpacing, int vSpacing, QWidget* parent)
    : ArrangedLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing) {}

void WrapLayout::setCentredRows(bool centred) {
    centredRows_ = centred;
    invalidate();
}

void WrapLayout::setBottomRows(bool bottom) {
    bottomRows_ = bottom;
    invalidate();
}

void WrapLayout::setFitToWidth(bool fit) {
    fitToWidth_ = fit;
    invalidate();
}

void WrapLayout::setCompactHint(bool compact) {
    compactHint_ = compact;
    invalidate();
}

QSize WrapLayout::sizeHint() const {
    if (compactHint_) return minimumSize();
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items()) {
        const QSize size = item->sizeHint();
        width += size.width() + (width > 0 ? hSpacing_ : 0);
        height = std::max(height, size.height());
    }
    return {width, height};
}

QSize WrapLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items()) size = size.expandedTo(item->minimumSize());
    return size;
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    QList<std::pair<QLayoutItem*, QRect>> row;
    auto placeRow = [&] {
        if (apply)
            for (auto& [item, r] : row) {
                const int room = rowHeight - r.height();
                item->setGeometry(r.translated(0, bottomRows_ ? room : centredRows_ ? room / 2 : 0));
            }
        row.clear();
    };
    for (QLayoutItem* item : items()) {
        if (item->isEmpty()) continue;
        QSize size = item->sizeHint();
        if (fitToWidth_) size.setWidth(std::min(size.width(), rect.width()));
        // A width of 0 is not known yet: everything stays on the first row.
        if (x > rect.x() && x + size.width() > rect.x() + rect.width() && rect.width() > 0) {
            placeRow();
            y += rowHeight + vSpacing_;
            x = rect.x();
            rowHeight = 0;
        }
        if (fitToWidth_ && item->hasHeightForWidth()) size.setHeight(item->heightForWidth(size.width()));
        row.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + hSpacing_;
        rowHeight = std::max(rowHeight, size.height());
    }
    placeRow();
    return y + rowHeight - rect.y();
}

} // namespace qb
