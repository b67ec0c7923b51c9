#pragma once

#include <QList>
#include <QWidget>

namespace qb {

// Rows a tool's left column puts its buttons in.

// The widget at the start of a row, the rest of the row empty.
QWidget* leftAligned(QWidget* child);

// Widgets in a wrap, `spacing` px apart both ways.
QWidget* wrapRow(const QList<QWidget*>& items, int spacing);

} // namespace qb
