#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/lab/lab_records.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <cstdint>
#include <QString>

#include <array>
#include <optional>

namespace qb::density {

// Free fall, N/kg, everywhere in the tool.
inline constexpr double kG = 10;
// The air's pressure on a liquid's surface, Pa.
inline constexpr double kAir = 101000;

// A solid or a liquid: its name, density in kg/m³ and the colour it is
// drawn in.
struct Substance {
    QString name;
    double density = 0;
    std::uint32_t colour = 0;  // ARGB
};

// The nine solids and five liquids, in the order the chips and keys use.
const std::array<Substance, 9>& solids();
const std::array<Substance, 5>& liquids();

// The option key of a name: lower case, each space an "_" ("sea_water").
QString key(const QString& name);
// Key → name over each table, in table order.
const LabOptions& solidOptions();
const LabOptions& liquidOptions();
// The index of the entry with this key; none for another text.
std::optional<int> solidIndex(const QString& key);
std::optional<int> liquidIndex(const QString& key);

// The tool's number text: rounded to `places`, trailing zeros and a bare
// point dropped, the whole part grouped by ",", "−" for a negative.
QString n(double x, int places = 2);

// A body of one solid in one liquid, its volume in m³.
struct Immersed {
    Substance solid;
    Substance liquid;
    double volume = 0;

    bool sinks() const { return solid.density >= liquid.density; }
    // The fraction under the surface: 1 when it sinks.
    double submerged() const;
    double weight() const;          // N
    double upthrust() const;        // N
    double apparentWeight() const;  // what a spring balance reads; 0 afloat
    // The liquid pushed into an overflow can, in g.
    double overflowGrams() const { return upthrust() / kG * 1000; }
};

// One practice question: nine kinds on density, relative density, pressure
// and upthrust. Answers are right within the larger of 0.5 % and 0.005.
struct DensityQuestion : PracticeQuestion {
    static constexpr int kKinds = 9;
    static DensityQuestion random(SeededRandom& rng, std::optional<int> previous);
    static DensityQuestion make(int kind, SeededRandom& rng);

    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::density
