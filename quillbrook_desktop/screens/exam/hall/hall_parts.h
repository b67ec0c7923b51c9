#pragma once

#include "quillbrook_desktop/screens/home/home_parts.h"

#include <QBoxLayout>
#include <QList>
#include <QWidget>

namespace qb {

// A row of widgets `gap` apart; a null entry is a stretch.
inline QWidget* hallRow(const QList<QWidget*>& children, int gap) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children) {
        if (child) layout->addWidget(child);
        else layout->addStretch(1);
    }
    return box;
}

// A column of widgets `gap` apart; null entries are left out.
inline QWidget* hallColumn(const QList<QWidget*>& children, int gap) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children)
        if (child) layout->addWidget(child);
    return box;
}

} // namespace qb
