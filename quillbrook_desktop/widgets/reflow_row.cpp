#include "quillbrook_desktop/widgets/reflow_row.h"

#include <QResizeEvent>

#include <algorithm>

namespace qb {

ReflowRow::ReflowRow(int sideBySideFrom, int spacing, QWidget* parent)
    : QWidget(parent), sideBySideFrom_(sideBySideFrom), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void ReflowRow::fixWidthBeside(QWidget* column, int width) {
    fixedBeside_[column] = width;
    const auto apply = [column, width](bool stacked) {
        if (stacked) {
            column->setMinimumWidth(0);
            column->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            column->setFixedWidth(width);
        }
    };
    apply(stacked());
    onStacked(apply);
}

int ReflowRow::besideMinimum() const {
    // Counted as the columns stand beside each other, whatever they are
    // now: a column fixed beside at its width, one hidden while stacked at
    // its own least width. Else the answer would change with the
    // arrangement, and the row flip back and forth.
    int sum = 0, columns = 0;
    for (int i = 0; i < layout_->count(); ++i) {
        QLayoutItem* item = layout_->itemAt(i);
        int least = 0;
        if (QWidget* w = item->widget()) {
            const auto fixed = fixedBeside_.find(w);
            least = fixed != fixedBeside_.end() ? fixed->second
                                                : (w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width());
        } else if (!item->isEmpty()) {
            least = item->minimumSize().width();
        } else {
            continue;
        }
        sum += least;
        ++columns;
    }
    const QMargins m = layout_->contentsMargins();
    return sum + std::max(0, columns - 1) * layout_->spacing() + m.left() + m.right();
}

int ReflowRow::stackedMinimum() const {
    int widest = 0;
    for (int i = 0; i < layout_->count(); ++i)
        if (QLayoutItem* item = layout_->itemAt(i); !item->isEmpty())
            widest = std::max(widest, item->minimumSize().width());
    const QMargins m = layout_->contentsMargins();
    return widest + m.left() + m.right();
}

QSize ReflowRow::minimumSizeHint() const {
    // Side by side the layout would ask for every column's width at once,
    // and a row shown wide could then never be made narrow enough to stack.
    return {stackedMinimum(), layout_->totalMinimumSize().height()};
}

void ReflowRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool beside = width() >= sideBySideFrom_ && width() >= besideMinimum();
    const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout_->direction() == direction) return;
    layout_->setDirection(direction);
    for (const auto& changed : changed_) changed(stacked());
    // The row's height for its width changes with the arrangement.
    updateGeometry();
}

} // namespace qb
