#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace qb {

class StyledLabel;

// Why a whole number cannot be stored, or none when it can; the text of an
// empty box reads as none.
using NumberRefusal = std::function<std::optional<QString>(std::optional<qint64>)>;

// A box for a whole number that keeps what is typed as typed: a text is read
// as a number only when it is one whole ("-3" is minus three, "abc-5" and
// "2.5" are none), never by dropping what is not a digit. A number the box
// cannot hold (out of its range, or none) is refused: the box is marked
// (numberRefused) and `why`, a line for under the box, says why (put it in
// its place under the box first). Checked at every change of the text, typed
// or set, and before any listener connected after this call hears of a
// typed change.
void limitNumberBox(QLineEdit* box, StyledLabel* why, NumberRefusal refusal);

// The whole number a box's text is (blanks around it aside), or none.
std::optional<qint64> wholeNumberIn(const QString& text);

// The line under a number box that says why its number is refused; hidden
// while there is nothing to say.
StyledLabel* numberRefusalLine(const char* name);

// Whether the box holds a number it refuses now.
bool numberRefused(const QWidget* box);
// Whether any number box under `root` refuses what it holds: the form's
// Save stays off while one does.
bool anyNumberRefused(const QWidget* root);

// The refusal of a range: none inside min..max, else `outside`.
NumberRefusal numberBetween(qint64 min, qint64 max, QString outside);

} // namespace qb
