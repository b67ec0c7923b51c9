#pragma once

#include <QString>

#include <optional>

namespace qb {

// The relative atomic masses examinations use, by element symbol (exact
// case): whole numbers for most, 35.5 for chlorine and 85.5 for rubidium.
// One table for every chemistry tool; none for elements it does not list.
std::optional<double> examMass(const QString& symbol);

// The exam mass as written: "23", "35.5"; empty when there is none.
QString examMassText(const QString& symbol);

// How many symbols the table holds.
int examMassCount();

} // namespace qb
