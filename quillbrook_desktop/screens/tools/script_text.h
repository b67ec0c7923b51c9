#pragma once

#include <QString>
#include <QStringView>

#include <concepts>

namespace qb {

// Raised and lowered script text ("H₂SO₄", "Ca²⁺"). Tools keep such texts
// either with the Unicode subscript and superscript characters or with a
// markup of their own: "_{…}" lowers a group, "^{…}" raises one.
//
// Rewrites every run of Unicode subscript characters (₀…₉) or of
// superscript characters (⁰…⁹, ⁺, ⁻) as one markup group of the plain
// characters they stand for: "CaCl₂" gives "CaCl_{2}", "Ca²⁺" gives
// "Ca^{2+}", and "⁻" stands for the typographic minus "−". A superscript
// right after a subscript starts a group of its own; any other text is
// copied. The tools call it as ScriptText::markup (result_views.h), the view
// that shows such text; it lives here, without widgets, for the painters.
QString scriptMarkup(QStringView text);

// The text with each digit, "+" and "-" written as its Unicode superscript
// ("3+" gives "³⁺", "-2" gives "⁻²"); other characters, the typographic
// minus "−" among them, are kept.
QString superscript(QStringView text);
// A whole number's decimal text in superscript. (A fractional value has no
// overload, so it cannot be cut to a whole number unnoticed.)
template <std::integral T>
QString superscript(T value) {
    return superscript(QString::number(value));
}

// A whole number in superscript digits, for powers of ten written as
// "× 10⁻¹²": sup(-12) is "⁻¹²".
QString sup(long long value);

} // namespace qb
