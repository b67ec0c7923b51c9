#pragma once

#include <QBoxLayout>
#include <QList>
#include <QMargins>
#include <QWidget>

namespace qb::subjects {

// A row or column of widgets `gap` apart; a null entry is a stretch.
inline QWidget* lineOf(bool vertical, const QList<QWidget*>& children, int gap, QMargins margins = {}) {
    auto* widget = new QWidget;
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(gap);
    for (QWidget* child : children) {
        if (child) layout->addWidget(child);
        else layout->addStretch(1);
    }
    return widget;
}

} // namespace qb::subjects
