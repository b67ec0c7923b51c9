#pragma once

#include <QString>

#include <optional>

namespace qb::slider_text {

// The number a typed value stands for, read leniently: "−" as "-"; commas,
// white space and "₦" dropped; "m:ss" as minutes; a sign, a number, an
// optional "/number" and a tail without digits, points or slashes (a unit).
// None for anything else and for a zero divisor; exponents are not read.
std::optional<double> parse(const QString& text);

// The unit after a number ("40 cm" gives "cm"), or empty when the text is
// not a number with a digit-free tail.
QString unitOf(const QString& text);

// The number as a slider row shows it: whole numbers without decimals,
// then one decimal when that is exact, else two (kept even when they end in
// zero), and "−" (U+2212) for a minus sign.
QString plain(double value);

// What a slider row knows when it applies a typed value.
struct SliderRange {
    double min = 0;
    double max = 1;
    int divisions = 0;  // 0: continuous
    double scale = 1;   // typed and quoted numbers are the value times this
    QString unit{};     // the unit of typed and quoted numbers, may be empty
    bool compass = false;
};

// A value as the row's messages quote it: plain(value × scale), then the
// unit ("°" and "%" without a space).
QString show(const SliderRange& range, double value);

// The outcome of typing text into the row: the value to apply (none when
// nothing is applied) and the message to say (empty for none).
struct SliderCommit {
    std::optional<double> value;
    QString message;
};

// Reads the typed text, converts it to the tool's unit, clamps it, snaps it
// to the grid of divisions and names what changed: a bound reached, a step
// snapped to, or how to type a number. In compass mode a trailing S or W
// makes the value negative. A blank text applies nothing and says nothing.
SliderCommit commit(const SliderRange& range, const QString& text);

} // namespace qb::slider_text
