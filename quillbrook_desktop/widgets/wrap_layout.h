#pragma once

#include "quillbrook_desktop/widgets/arranged_layout.h"

namespace qb {

// Lays its items out in rows, left to right, starting a new row when the
// next item does not fit: the wrap of chips, key hints and facts.
class WrapLayout : public ArrangedLayout {
public:
    WrapLayout(int hSpacing, int vSpacing, QWidget* parent = nullptr);

    // Items of a row share its middle line instead of its top.
    void setCentredRows(bool centred);
    // Items of a row share its bottom line instead of its top (text of
    // mixed sizes standing on one line).
    void setBottomRows(bool bottom);
    // Items wider than the layout are narrowed to its width, and items whose
    // height follows their width (wrapping labels) take the height of the
    // width they get.
    void setFitToWidth(bool fit);
    // The size hint is the largest item instead of every item on one row.
    void setCompactHint(bool compact);

    Qt::Orientations expandingDirections() const override { return {}; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool apply) const override;

    int hSpacing_;
    int vSpacing_;
    bool centredRows_ = false;
    bool bottomRows_ = false;
    bool fitToWidth_ = false;
    bool compactHint_ = false;
};

} // namespace qb
