#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace qb {

// The pieces a tool's left column is built from.

// A column of widgets, each after its gap in pixels (0 for none), without
// margins or spacing of its own.
QWidget* stackedColumn(std::initializer_list<std::pair<int, QWidget*>> items);

// A tool's own left column: `content` in a vertical scroll area of a fixed
// width, without frame or horizontal bar, both see-through.
QWidget* fixedScrollColumn(QWidget* content, int width);

// A row of result tiles sharing its width equally, 8 px apart.
QWidget* tilesRow(std::initializer_list<QWidget*> tiles);

// Checks the one chip under `chips` whose text is `label` and unchecks the
// rest: a tool's rebuild showing the choice it holds.
void markChosen(QWidget* chips, const QString& label);

// A band 22 px high with a hairline across its middle, between a panel's
// result tiles and its working lines.
QWidget* dividerBand();

} // namespace qb
