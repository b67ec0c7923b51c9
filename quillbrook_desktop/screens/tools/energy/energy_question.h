#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::energy {

// A concept question's record: its prompt, the right option, three wrong
// ones and the explanation shown as its working.
struct ConceptItem {
    QString prompt, correct;
    QStringList wrong;
    QString explanation;
};
const std::vector<ConceptItem>& conceptItems();

// A reaction with ΔH (kJ/mol), ΔS (J/K/mol) and a temperature (K).
struct GibbsCase {
    QString equation;
    double dh, ds, temperature;
    double dg() const { return dh - temperature * ds / 1000; }
};
const std::vector<GibbsCase>& gibbsCases();

// One energy practice question of eight kinds: heat taken in, enthalpies of
// neutralisation, combustion and solution, ΔH from bond energies and from a
// Hess cycle, a concept question with four options, and ΔG. Every kind but
// heat and the concept question wants its answer with its sign.
struct EnergyQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;
    bool needsSign = false;

    static EnergyQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    // A question of this kind; any kind outside 0 … 6 makes kind 7.
    static EnergyQuestion make(int kind, SeededRandom& rng);

    // The right option, or the answer (signed3 when a sign is wanted, else
    // figures3) and its unit.
    QString answerText() const;
    // A choice question: the exact option. Otherwise the typed number within
    // the larger of 1.5 % and 0.01; no number is wrong.
    bool check(const QString& typed) const;
    // A signed numeric question with a non-zero answer whose typed number is
    // wrong while its negation would be right.
    bool signSlip(const QString& typed) const;
    // The verdict line after a check: right, a wrong option, a sign slip or
    // any other wrong number.
    QString verdict(const QString& given, bool right) const;

    // Commas dropped, "−" and "–" read as "-", the first number; a leading
    // "+" is accepted.
    static std::optional<double> read(const QString& typed);
    static bool near(double x, double answer);
};

} // namespace qb::energy
