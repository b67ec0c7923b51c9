#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace qb {

// One unit of a quantity: how many of the quantity's SI unit it is.
struct Unit {
    QString name;
    QString symbol;
    double factor = 1;
};

// A physical quantity the converter knows, with its units in the order
// they are listed; the first is converted from and the second to when the
// quantity is chosen.
struct Quantity {
    QString name;
    QString icon;
    std::vector<Unit> units;
    QString si;  // the symbol of the SI unit
};

// The converter's fixed table: Length, Mass, Time, Area, Volume, Speed,
// Pressure, Energy, Power, Density, Temperature (64 units in all).
const std::vector<Quantity>& quantities();

// The number text of the converter, the calculator and the molar tool:
// "—" when not finite; "0"; the power-of-ten form "2.5 × 10⁻⁶" (five
// significant figures, ties away from zero) from 1e9 up and below 1e-4;
// otherwise 2 decimals from 100 up, 4 from 1 up, 6 below 1, trailing zeros
// dropped. Negative numbers carry an ASCII "-". No grouping of digits.
QString show(double x);

// x in `from` written in `to`: by the factors, except for Temperature,
// which goes through kelvin by its own rule (units told apart by symbol).
double convert(const Quantity& quantity, const Unit& from, const Unit& to, double x);
// Whether x in `from` is a temperature colder than absolute zero, which no
// unit can write.
bool belowAbsoluteZero(const Quantity& quantity, const Unit& from, double x);

// The unit a person or a script names: an exact symbol first, then the
// aliases (l, ml, c, f ...), then the symbol and then the name compared in
// a plain form (lower case, ² → 2, ³ → 3, µ → u, no ° or spaces). The
// quantity is found with it; none when nothing matches.
struct FoundUnit {
    const Quantity* quantity;
    const Unit* unit;
};
std::optional<FoundUnit> findUnit(const QString& text);

// Whether a unit is this quantity's (by symbol).
bool sameUnit(const Unit& a, const Unit& b);

} // namespace qb
