// Lays out a row of small keys (symbol buttons, tool buttons) left to right,
// wrapping onto further rows when the width runs out.
#pragma once

#include <QLayout>

#include <vector>

namespace qb {

class SymbolKeysLayout : public QLayout {
public:
    explicit SymbolKeysLayout(QWidget* parent = nullptr, int spacing = 4);
    ~SymbolKeysLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
    int gap_;
};

}  // namespace qb
