#pragma once

#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include "quillbrook/core/seeded_random.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The mensuration tool's model, without widgets: the value of π, the number
// text, the seven solids with their measures, the sector of a circle and the
// practice questions.
namespace qb::mensuration {

// The value of π the pages multiply by, and how the working prints it.
enum class Pi { Sevenths, Decimal };
QString piText(Pi pi);   // "22/7" or "3.142"
double piValue(Pi pi);   // 22/7 or 3.142
QString piName(Pi pi);   // lab keys: "sevenths", "decimal"

// The tool's number text: within 1e-9 of a whole number that number's digits
// (1540), else exactly two places with their zeros (38.50, 11.00); the minus
// is the hyphen-minus.
QString twoPlaces(double x);

// A length typed or slid onto the solids' and the sector's sliders lands on
// the nearest half centimetre (7.3 → 7.5, 7.2 → 7).
double nearestHalf(double v);

enum class Solid { Cuboid, Cylinder, Cone, Sphere, Hemisphere, Pyramid, Prism };
inline constexpr int kSolidCount = 7;
QString solidLabel(Solid s);        // "Cuboid", "Square pyramid", …
QString solidName(Solid s);         // lab keys: "cuboid", "pyramid", …
QStringList solidSizes(Solid s);    // "radius r", "height h", … in the order the lengths are read
std::optional<Solid> solidFromName(const QString& name);
// The lab's and the sliders' label of size i (0-based): the size's name with
// a capital, or "Size 2 (not used by the sphere)".
QString sizeLabel(Solid s, int i);

// A formula as the page prints it: its label, the numbers put into it and the
// result.
struct Formula {
    QString label;
    QString working;
    double value = 0;
};

// A solid with its lengths (at least as many as it has sizes) and π.
struct Measure {
    Solid solid = Solid::Cylinder;
    std::array<double, 3> lengths{7, 10, 4};
    Pi pi = Pi::Sevenths;

    Formula volume() const;
    Formula surface() const;
    // The cone's slant √(r² + h²), the pyramid's face height √(h² + (a/2)²);
    // 0 for the others.
    double slant() const;
    // The largest of 1 and the lengths the solid uses: the drawing's scale
    // is set by it.
    double largestUsed() const;
};

// A sector of a circle: radius in cm, angle at the centre in degrees. The
// chord's and segment's sines turn degrees into radians with the true π.
struct Sector {
    double r = 7;
    double theta = 90;
    Pi pi = Pi::Sevenths;

    double arc() const;
    double area() const;
    double perimeter() const;
    double chord() const;
    double segment() const;
    // Chord and segment are shown only under 180°.
    bool hasChord() const { return theta < 180; }
};

// One practice question: eight kinds on volumes, surface areas, arcs,
// sectors and a cuboid's diagonal, always at π = 22/7.
struct SolidQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;

    static SolidQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static SolidQuestion make(int kind, SeededRandom& rng);

    // Commas dropped, the first number read ("−" as a minus), right within
    // the larger of 0.5 % of the exact answer and 0.01.
    bool check(const QString& typed) const;
    // "1540 cm³".
    QString answerText() const;
};

} // namespace qb::mensuration
