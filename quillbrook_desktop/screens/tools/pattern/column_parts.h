#pragma once

#include <QWidget>

#include <initializer_list>
#include <utility>

namespace qb {

// The pieces a tool's left column is built from.

// A column of widgets, each after its gap in pixels (0 for none), without
// margins or spacing of its own.
QWidget* stackedColumn(std::initializer_list<std::pair<int, QWidget*>> items);

// A band 22 px high with a hairline across its middle, between a panel's
// result tiles and its working lines.
QWidget* dividerBand();

} // namespace qb
