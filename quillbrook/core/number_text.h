#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace qb {

// The one place where numbers become the text people read, and where typed
// numbers are read back. Tools build their own formats on top of these.
//
// Shared rules:
// - A negative value is written with the typographic minus "−" (U+2212).
//   A value that rounds to zero is written "0", never "−0".
// - Ties are rounded half away from zero with std::round on the value scaled
//   to the wanted place (0.25 at one place gives 0.3, −0.25 gives −0.3),
//   never by printf, whose ties go to even.
// - Trailing zeros after the point, and then a bare point, are dropped.
// - A value that is not finite (NaN, ±infinity) is written "—" (U+2014), the
//   dash screens show for "no value".
// - Digits are ASCII; no locale is consulted.

// The shortest text that reads back as the same double, laid out as
// JavaScript writes numbers: plain from 1e-6 up to below 1e21
// (0.000001, 123456789012345680000), exponent form outside it ("1e+21",
// "1.5e-7"; the exponent keeps its ASCII sign).
QString numberText(double v);

// The value rounded to `places` decimals (0 when negative), trailing zeros
// dropped. Large values stay plain digits: 1e21 at 0 places is
// "1000000000000000000000".
QString fixedText(double v, int places);

// The value rounded to `figures` significant figures (at least 1), trailing
// zeros after the point dropped; whole digits are kept (123456 at three
// figures is "123000", 0.000123456 is "0.000123").
QString significantText(double v, int figures);

// As fixedText, with the whole part grouped in threes by ",": 1250 gives
// "1,250", −1234567.5 at one place "−1,234,567.5".
QString groupedText(double v, int places);

// An amount of naira: "₦" before the grouped digits, the minus before the
// sign ("−₦5"); trailing zeros dropped like everywhere else (₦1,250.5).
QString nairaText(double v, int places = 2);

// Reads a number a person typed, leniently: surrounding blanks are ignored;
// one sign ("−" U+2212, "-" or "+") may stand before or after a naira sign
// "₦"; commas may separate digits of the whole part ("1,250"; a comma must
// have a digit on each side); then an optional point and decimals (".5" and
// "5." read), and an optional exponent ("1e3", "2.5E-4", "1e−3"). Refused:
// empty text, a lone sign, two points, "inf", "nan", hexadecimal ("0x1A"),
// a value too large for a double, and any other character.
std::optional<double> readNumber(QStringView typed);

// Reads a decimal number strictly, as machines write it: surrounding blanks
// are ignored; then an optional ASCII sign ("-" or "+"), digits with an
// optional point (".5" and "5." read, a lone point does not), and an optional
// exponent ("1e3", "2.5E-4"). The value is the nearest double, so a value
// beyond the range of doubles is an infinity ("1e400") and a tiny one rounds
// to zero. Refused: empty text, commas, currency signs, the typographic
// minus, "inf", "nan", hexadecimal ("0x1A"), an exponent without digits
// ("1e") and any other character.
std::optional<double> readDecimal(QStringView text);

} // namespace qb
