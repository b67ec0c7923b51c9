#pragma once

#include "quillbrook_desktop/screens/tools/chemistry/formula_reader.h"

#include <QString>
#include <QStringList>

#include <gmpxx.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qb::chem {

// The most substances one equation may have: it bounds the elimination.
inline constexpr int kMaxSubstances = 40;

// One substance of a typed equation: its formula as typed (without state
// symbol, spaces, coefficient and charge), its atoms and its charge.
struct Species {
    QString formula;
    ElementCounts counts;
    std::int64_t charge = 0;

    static Species electron() { return {QStringLiteral("e"), {}, -1}; }
    bool isElectron() const { return formula == QLatin1String("e") && counts.empty(); }

    // Reads one substance ("Fe^3+", "2H2O(l)", "SO4²⁻", "e-"), accepting the
    // symbols of the whole element table. Throws ChemFormatError.
    static Species parse(const QString& text);

    // The display form: "CuSO₄·5H₂O", "Fe³⁺", "e⁻".
    QString pretty() const;
};

// A charge in superscript: "" for 0, "²⁺" for +2, "⁻" for −1.
QString chargeText(std::int64_t charge);

// The texts of one side's substances, trimmed. Throws ChemFormatError.
QStringList splitSide(const QString& side);

// The one-dimensional null space of the rows (each of n whole numbers) as
// whole numbers whose greatest common divisor is 1, the free column's entry
// positive; worked exactly. Throws ChemFormatError when the space is not of
// dimension one.
std::vector<mpz_class> nullVector(const std::vector<std::vector<std::int64_t>>& rows, int n);

// The letter of the substance at a position in an equation's algebra:
// "a" … "z", then "a₁" … "z₁", "a₂" ….
QString substanceLetter(int position);

// A balanced equation.
class Balanced {
public:
    std::vector<Species> left;
    std::vector<Species> right;
    std::vector<mpz_class> coefficients;  // left side first, each positive
    QStringList rows;                     // element symbols, then "charge" when ions take part
    std::vector<std::vector<std::int64_t>> matrix;  // per row, left entries +, right entries −

    std::vector<Species> all() const;
    // The left and right totals of a row: atoms, or signed charge.
    std::pair<mpz_class, mpz_class> sides(int row) const;
    // One algebra line per row: "Fe: a = 2c", "Charge: −a + 2b + c = 2d + 3e".
    QStringList equations() const;

    // The balanced equation as plain text: "4Fe + 3O₂ → 2Fe₂O₃".
    QString text() const;

private:
    QString side(int row, int first, int end, int sign) const;
};

// Balances a typed equation. Throws ChemFormatError for every refusal.
Balanced balance(const QString& equation);

// The balancer's sentence for a failure that is not a refusal.
QString unreadableEquationSentence();

} // namespace qb::chem
