#pragma once

#include <QBoxLayout>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace qb {

// Columns side by side that stand one above the other when the row is
// narrower than `sideBySideFrom` (a small laptop's window) or than the
// columns need side by side, so nothing in them is squeezed or cut at the
// window's edge. The row asks only for the width its widest column needs:
// a window made smaller lets it stack, as one opened small does. The actions given to
// `onStacked` run whenever the arrangement changes (with true when stacked),
// for columns whose sizes differ between the two.
class ReflowRow : public QWidget {
public:
    explicit ReflowRow(int sideBySideFrom, int spacing, QWidget* parent = nullptr);

    QBoxLayout* columns() const { return layout_; }
    bool stacked() const { return layout_->direction() == QBoxLayout::TopToBottom; }
    void onStacked(std::function<void(bool)> changed) { changed_.push_back(std::move(changed)); }
    // A column `width` wide beside the others and as wide as the row when
    // stacked.
    void fixWidthBeside(QWidget* column, int width);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The least width the columns take side by side, and one above the
    // other.
    int besideMinimum() const;
    int stackedMinimum() const;

    int sideBySideFrom_;
    QBoxLayout* layout_;
    std::vector<std::function<void(bool)>> changed_;
    std::map<const QWidget*, int> fixedBeside_;
};

} // namespace qb
