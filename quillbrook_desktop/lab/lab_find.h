#pragma once

#include <QString>

class QWidget;

namespace qb {

// How the lab player finds the widget that shows a label, for one kind of
// control or a reading (one LabLabelled::Kind bit):
// - a LabLabelled widget answers for itself: it matches when it offers the
//   kind and its labLabel() equals the label;
// - plain Qt widgets match as their kind allows: a button by its text or a
//   text shown below it (action, choice), a checkable button by its text
//   (toggle), a combo box by its current text (choice), any widget by its
//   tool tip (action), a line or plain text edit by its accessible name
//   (text).
// The walk is depth first in children() order below `root` (not root
// itself); hidden widgets are skipped with everything below them, and the
// children of a match are not searched.
QWidget* findLabWidget(QWidget* root, unsigned kind, const QString& label);

// Whether a widget below `w` (not w itself; hidden ones skipped) shows the
// text: a QLabel whose plain text is it, or a LabRawText whose raw text is.
bool labShowsText(const QWidget* w, const QString& text);

// Whether one widget matches, as findLabWidget asks.
bool labMatches(const QWidget* w, unsigned kind, const QString& label);

} // namespace qb
