#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb::qa {

// A colour as 0xAARRGGBB; the model draws nothing and needs no GUI types.
using Argb = quint32;

// The ions salt X may hold and the bench tests. Their names are lab values:
// readings show test names, the "cation" and "anion" controls take ion names.
enum class Cation { na, nh4, ca, zn, al, pb, cu, fe2, fe3 };
enum class Anion { cl, so4, co3, no3 };
enum class QaTest { naoh, nh3, ki, hcl, agno3, bacl2, brownRing, acidSolid, flame, heat };

const QList<Cation>& allCations();
const QList<Anion>& allAnions();
const QList<QaTest>& allTests();

QString nameOf(Cation c);
QString labelOf(Cation c);
QString nameOf(Anion a);
QString labelOf(Anion a);
QString nameOf(QaTest t);
QString labelOf(QaTest t);

// What heating the solid shows.
struct Heating {
    QString observation;
    QString inference;
    bool water = false;          // droplets of water of crystallisation
    bool sublimes = false;       // a white sublimate
    bool brownGas = false;       // nitrogen dioxide
    bool oxygen = false;         // a glowing splint rekindled
    bool ammonia = false;        // damp red litmus turns blue
    bool carbonDioxide = false;  // lime water turns milky
    std::optional<Argb> hotResidue{};
    std::optional<Argb> coldResidue{};
};

struct Salt {
    QString formula;     // Unicode subscripts and "·" in hydrates
    Cation cation;
    Anion anion;
    QString appearance;  // follows "X is "
    QString solution;    // the colour word of its solution
    Argb solutionColour;
    const Heating* heating;  // none for the chlorides that are not heated
};

// The 17 salts X may be, in their fixed order (the index draws salts).
const QList<Salt>& salts();

// One test tube on the bench.
struct TubeView {
    QString label;
    Argb liquid = 0;
    std::optional<Argb> precipitate{};
    bool bubbles = false;
    std::optional<Argb> ring{};
};

// What one test on one salt shows.
struct Outcome {
    QString observation;
    QString inference;
    QList<TubeView> tubes;
    bool litmus = false;     // damp red litmus turns blue beside the tubes
    bool limeWater = false;  // a lime-water tube turns milky beside the tubes
    std::optional<Argb> flame{};  // the flame test only
    const Heating* heating = nullptr;  // the heating test only
};

inline constexpr Argb kColourless = 0xFFEAF2FCu;
inline constexpr Argb kWhitePrecipitate = 0xFFF7F7F2u;

// The colour and opening words of a cation's hydroxide precipitate.
struct Hydroxide {
    Argb colour;
    QString words;
};
Hydroxide hydroxide(Cation c);

// The outcome of a test on a salt; the first case that fits decides. Heating
// a salt that has no heating result is never offered: an empty outcome.
Outcome run(const Salt& salt, QaTest test);

// The tests offered for a salt, in their order; "heat" only when the salt
// has a heating result.
QList<QaTest> testsFor(const Salt& salt);

// The inferences offered for a test on a salt: the right one and up to three
// others the same test gives for other salts, all different, shuffled.
QStringList choices(const Salt& salt, QaTest test, SeededRandom& rng);

// A formula in plain characters: subscript digits become digits and "·"
// becomes "." ("CuSO₄·5H₂O" → "CuSO4.5H2O").
QString asciiFormula(const QString& formula);

// The lab action of a test: "do_" and its name with each capital letter
// written as "_" and the letter in lower case ("brownRing" → "do_brown_ring").
QString actionId(QaTest test);

} // namespace qb::qa
