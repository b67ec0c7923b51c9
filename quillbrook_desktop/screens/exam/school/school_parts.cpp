#include "quillbrook_desktop/screens/exam/school/school_parts.h"

#include "quillbrook_desktop/theme/styled_label.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>

namespace qb {

QWidget* schoolText(const QString& text, const TextStyle& style, const QString& name, bool wrap) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(wrap);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QWidget* centredScroll(QLayout* column, const QString& name, int maxWidth) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QWidget;
    outer->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(outer);
    centre->setContentsMargins(32, 24, 32, 36);
    auto* holder = new QWidget(outer);
    holder->setMaximumWidth(maxWidth);
    holder->setLayout(column);
    centre->addStretch(0);
    centre->addWidget(holder, 1);
    centre->addStretch(0);
    scroll->setWidget(outer);
    return scroll;
}

BreakRow::BreakRow(int breakpoint, int spacing, QWidget* parent)
    : QWidget(parent), breakpoint_(breakpoint), box_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(spacing);
}

void BreakRow::addWidget(QWidget* child, int stretch) { box_->addWidget(child, stretch); }

bool BreakRow::sideBySide() const { return box_->direction() == QBoxLayout::LeftToRight; }

void BreakRow::measureWidthOf(QWidget* widget) {
    if (measured_) measured_->removeEventFilter(this);
    measured_ = widget;
    if (!widget) return;
    widget->installEventFilter(this);
    arrange(widget->width());
}

void BreakRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!measured_) arrange(event->size().width());
}

bool BreakRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == measured_ && event->type() == QEvent::Resize) arrange(measured_->width());
    return QWidget::eventFilter(watched, event);
}

void BreakRow::arrange(int width) {
    const auto direction = width >= breakpoint_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (box_->direction() == direction) return;
    box_->setDirection(direction);
    updateGeometry();
}

} // namespace qb
