#pragma once

#include <QString>

namespace qb {

// The number texts the study tools share, on top of qb::fixedText.

// qb::fixedText with its trailing zeros kept: 30 at one place is "30.0",
// 0.2 at two "0.20". The minus is "−" (U+2212); a negative that rounds to
// zero is "0" with its places ("0.0"); a value that is not finite is "—".
QString placesText(double x, int places);

// Three significant figures, trailing zeros kept and the ASCII "-":
// "0" for zero, else max(0, 2 − floor(log10 |x|)) places (0.4 → "0.400",
// 0.025 → "0.0250", 40 → "40.0", 106 → "106", 1250 → "1250"). Ties round
// half away from zero as fixedText does; not finite → "—".
QString threeFigures(double x);

// A number as the kinematics tools write it: within 1e-9 of a whole number,
// that number's digits; else three significant figures, trailing zeros and
// a bare point dropped (112.5 → "113", 0.3333 → "0.333"). When that form
// would need an exponent (its rounded size 1000 or more, or below 1e-6),
// one decimal place instead, its zero kept (1234.5 → "1234.5", 1.5e-7 →
// "0.0"). The minus is "−" (U+2212); not finite → "—".
QString g3(double x);

// g3 with the trailing zero of its one decimal place removed too, and a
// point left at the end: 1579.98 → "1580", 1234.5 → "1234.5". The number
// text of the heat and gas tools.
QString g3Trimmed(double x);

// max(lo, min(x, hi)): the lower bound wins when the bounds cross, and NaN
// gives lo. For bounds worked out from a size, where std::clamp is undefined
// and qBound asserts once they cross.
double safeClamp(double x, double lo, double hi);

} // namespace qb
