#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace qb {

class ChoicesChip;

// A titled group of chips in a tool's column: the title in the label style,
// 6 px, the chips in a wrap 6 px apart both ways, and 10 px below.
QWidget* choiceSection(const QString& title, const QList<QWidget*>& chips, QWidget* parent = nullptr);

// Chips in a wrap 6 px apart both ways, without a heading (a row of lenses,
// a group of settings under another's heading).
QWidget* chipWrap(const QList<QWidget*>& chips, QWidget* parent = nullptr);

// A chip of such a section: compact, without a check mark, shown selected
// when `selected`; a click calls `onPick`, also on the chip already picked
// (a chip never unpicks). The lab finds it as a choice by its label.
ChoicesChip* sectionChip(const QString& label, bool selected, std::function<void()> onPick, QWidget* parent = nullptr);

} // namespace qb
