#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace qb {
struct ElementInfo;
}

namespace qb::nuclear {

// The radioactivity tool's number text: 0 places from 1000 up, 1 from 100,
// 2 from 1, else 3 (by size); trailing zeros and a bare point dropped; the
// whole digits grouped by "," only when there are five or more of them
// (5730, 17,190); "−" (U+2212) for a minus.
QString num(double x);

// The kinds of decay, in this order.
enum class Decay { alpha, beta, gamma };

// What a decay gives out: its mass and atomic numbers and its symbol.
struct Particle {
    int massNumber;
    int atomicNumber;
    QString symbol;
};
Particle particleOf(Decay decay);
// "an alpha particle", "a beta particle", "a gamma ray".
QString namedOf(Decay decay);

// A nucleus by mass number A and atomic number Z.
struct Nuclide {
    int massNumber = 0;
    int atomicNumber = 0;

    // The element of atomic number Z (Z from 1 to 118).
    const ElementInfo& element() const;
    // "Uranium-238".
    QString name() const;
    // The nucleus after a decay: alpha A − 4 and Z − 2, beta Z + 1, gamma the same.
    Nuclide after(Decay decay) const;
    // One of the seven stable ends the tool knows.
    bool isStable() const;

    friend bool operator==(const Nuclide&, const Nuclide&) = default;
};

struct NuclideHash {
    std::size_t operator()(const Nuclide& n) const noexcept;
};

// The most emissions a chain holds, one at a time.
inline constexpr int kMostEmissions = 16;

// Whether `now`, after `emitted` emissions, may give out `decay`: not when
// it is stable, when its atomic number would fall below 1 or its mass
// number below 1, or when the chain is full.
bool mayEmit(const Nuclide& now, int emitted, Decay decay);

// The starting nucleus and the nucleus after each decay.
std::vector<Nuclide> stepsOf(const Nuclide& parent, const std::vector<Decay>& chain);

// The decay series of uranium-238 and thorium-232; none for any other parent.
std::optional<std::vector<Decay>> seriesOf(const Nuclide& parent);
// The end of a series: the parent's A less 4 for each alpha, at Z 82.
Nuclide seriesEnd(const Nuclide& parent, const std::vector<Decay>& series);

// A starting nuclide of the equations page with its lab key.
struct Start {
    const char* key;
    Nuclide nuclide;
};
const std::array<Start, 8>& starts();

// An isotope of the half-life page.
struct Isotope {
    const char* key;
    Nuclide nuclide;
    double halfLife;
    QString unit;
    QString use;

    // x half-lives in the isotope's unit: "8.02 days", "4.47 billion years".
    QString time(double x) const;
};
const std::array<Isotope, 5>& isotopes();

// 400 nuclei with lifetimes in half-lives, drawn from a generator of a fixed
// seed, so one seed always gives the same sample.
class Sample {
public:
    static constexpr int kCount = 400;

    // −ln(1 − U) ÷ ln 2 for each of 400 uniform U of a generator of this seed.
    static std::vector<double> times(std::uint64_t seed);
    // The sample of an isotope of the table: seed 341 + its index.
    static Sample ofIsotope(int index);

    explicit Sample(std::vector<double> lifetimes);

    int count() const { return int(lifetimes_.size()); }
    const std::vector<double>& lifetimes() const { return lifetimes_; }
    // How many lifetimes are greater than t (a lifetime equal to t has gone).
    int left(double t) const;

private:
    std::vector<double> lifetimes_;
    std::vector<double> sorted_;
};

// A generated practice question of the radioactivity tool.
struct NuclearQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;
    QString shown;          // the answer as shown, with its unit
    double tolerance = 0.01;

    static NuclearQuestion random(SeededRandom& rng, std::optional<int> previous);
    static NuclearQuestion make(int kind, SeededRandom& rng);

    // Keeps digits, ".", "/" and "-" ("−" read as "-", commas dropped) and
    // reads the rest as a fraction, a percentage or a number; right within
    // max(tolerance, 0.3 % of the answer).
    bool check(const QString& typed) const;
    QString answerText() const { return shown; }
};

} // namespace qb::nuclear
