#include "quillbrook_desktop/widgets/reflow_row.h"

#include <QResizeEvent>

namespace qb {

ReflowRow::ReflowRow(int sideBySideFrom, int spacing, QWidget* parent)
    : QWidget(parent), sideBySideFrom_(sideBySideFrom), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void ReflowRow::fixWidthBeside(QWidget* column, int width) {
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

void ReflowRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const auto direction = width() >= sideBySideFrom_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout_->direction() == direction) return;
    layout_->setDirection(direction);
    for (const auto& changed : changed_) changed(stacked());
}

} // namespace qb
