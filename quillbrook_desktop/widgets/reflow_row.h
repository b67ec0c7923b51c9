#pragma once

#include <QBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace qb {

// Columns side by side that stand one above the other when the row is
// narrower than `sideBySideFrom` (a small laptop's window), so nothing in
// them is squeezed or cut at the window's edge. The actions given to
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int sideBySideFrom_;
    QBoxLayout* layout_;
    std::vector<std::function<void(bool)>> changed_;
};

} // namespace qb
