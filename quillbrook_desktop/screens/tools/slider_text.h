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

} // namespace qb::slider_text
