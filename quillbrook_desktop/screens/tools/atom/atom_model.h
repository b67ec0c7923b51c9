#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/elements.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qb::atom {

// The atom builder's numbers and texts, without widgets.

// A charge as written after a symbol: "" for 0, the sign alone for ±1, else
// the size then the sign ("2+", "3−"). `minus` is the sign written for a
// negative charge.
QString chargeOf(int charge, const QString& minus = QStringLiteral("-"));
// The ion's formula: the symbol with its charge in superscript (Na⁺, O²⁻).
QString ionOf(const QString& symbol, int charge);
// "a", "a and b", "a, b and c"; "" for none.
QString listing(const QStringList& items);

// One isotope: its mass number and its share of the element's atoms, in %.
struct Isotope {
    int mass = 0;
    double abundance = 0;
    friend bool operator==(const Isotope&, const Isotope&) = default;
};
using Isotopes = std::vector<Isotope>;

// The weighted mean of the mass numbers over the abundances present; none
// when they add up to nothing (or the sum is not a finite number).
std::optional<double> ram(const Isotopes& isotopes);
// Two decimals, halves away from zero (6.925 gives 6.93), trailing zeros and
// a bare point cut: "35.5", "36". "—" for a value that is not finite.
QString a2(double x);
// The element's relative atomic mass to the nearest whole number.
int commonMass(int z);
// The charge of the element's usual ion: none for an element that shares
// its electrons (4 outer electrons, and boron); 0 for the noble gases.
std::optional<int> usualCharge(int z);

// The elements whose isotopes the tool weighs, in the order offered.
struct IsotopeRow {
    QString name;       // "Chlorine"
    Isotopes isotopes;  // ascending mass
};
const std::vector<IsotopeRow>& isotopeTable();
// The row of this name, compared without case; null for none.
const IsotopeRow* isotopeRow(const QString& name);
// The mass numbers of the element's natural isotopes (atomic numbers 1 to
// 20), ascending; empty beyond.
const std::vector<int>& naturalMassNumbers(int z);
// Whether (Z, A) is one of the radioactive natural isotopes.
bool radioactiveIsotope(int z, int a);

// An atom or ion of one of the first twenty elements.
struct Atom {
    int protons = 6;
    int neutrons = 6;
    int electrons = 6;

    friend bool operator==(const Atom&, const Atom&) = default;

    const ElementInfo& element() const;
    int massNumber() const { return protons + neutrons; }
    int charge() const { return protons - electrons; }

    // Shells of 2, 8, 8 and 2, at most four; empty for no electrons.
    static std::vector<int> shellsFor(int electrons);
    std::vector<int> shells() const { return shellsFor(electrons); }
    // The shells as "2, 8, 1", or "none".
    QString shellsText() const;

    QString chargeText() const;  // chargeOf with "−": "+", "2−", "" when neutral
    QString signedText() const;  // "0", "+1", "−2"
    QString isotope() const;     // "Carbon-12"
    QString name() const;        // the isotope, "Sodium ion" or "Chloride ion"
    // "A neutral atom: Carbon-12" or "An ion: Na⁺, the sodium ion"; with
    // `capital` false the first word is in lower case.
    QString what(bool capital = true) const;
    bool natural() const;
    QString found() const;
    QString tendency() const;
};

// One generated practice question (six kinds). `answer` of the base holds
// the number for every kind but the shells, whose answer is `expected`
// ("2,8,1").
struct AtomQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    QString expected;  // the answer as text: a number, or the shells as "2,8,1"
    int z = 1;         // the element drawn first

    // The answer as shown: "2, 8, 1", "75%".
    QString answerText() const;
    // Shells: the runs of digits joined with "," equal the expected text.
    // Others: the typed number within max(0.5 %, 0.01) of the answer.
    bool check(const QString& typed) const;

    static AtomQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static AtomQuestion make(int kind, SeededRandom& rng);
};

} // namespace qb::atom
