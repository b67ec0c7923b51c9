#pragma once

#include <QLayout>
#include <QList>

namespace qb {

// A layout that owns a plain list of items and places them with one
// function, `arrange`, used both to lay out (apply) and to measure the height
// a width needs (height for width). The grids and the wrap share it.
class ArrangedLayout : public QLayout {
public:
    explicit ArrangedLayout(QWidget* parent = nullptr);
    ~ArrangedLayout() override;

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

protected:
    // Places the items inside `rect` when `apply` is set, and returns the
    // height they take at its width either way.
    virtual int arrange(const QRect& rect, bool apply) const = 0;
    const QList<QLayoutItem*>& items() const { return items_; }

private:
    QList<QLayoutItem*> items_;
};

} // namespace qb
