#pragma once

#include <QLayout>
#include <QList>

namespace qb {

// Lays its items out in rows, left to right, starting a new row when the
// next item does not fit: the wrap of chips, key hints and facts.
class WrapLayout : public QLayout {
public:
    WrapLayout(int hSpacing, int vSpacing, QWidget* parent = nullptr);
    ~WrapLayout() override;

    // Items of a row share its middle line instead of its top.
    void setCentredRows(bool centred);
    // Items wider than the layout are narrowed to its width, and items whose
    // height follows their width (wrapping labels) take the height of the
    // width they get.
    void setFitToWidth(bool fit);
    // The size hint is the largest item instead of every item on one row.
    void setCompactHint(bool compact);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int hSpacing_;
    int vSpacing_;
    bool centredRows_ = false;
    bool fitToWidth_ = false;
    bool compactHint_ = false;
};

} // namespace qb
