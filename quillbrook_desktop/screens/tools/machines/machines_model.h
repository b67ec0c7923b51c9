#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace qb::machines {

// Every number the machines tool writes: a whole number (within 1e-9) with
// no point, otherwise exactly two decimals with zeros kept (3.20, 187.50).
// No thousands separator and never the typographic minus.
QString m2(double x);

// A load hanging on the beam: its weight (N) and signed distance from the
// pivot (cm, negative to the left).
struct Load {
    double weight = 0;
    double position = 0;
};

// A beam pivoted at its middle. A load at the pivot turns it neither way.
struct Beam {
    std::vector<Load> loads;

    double clockwise() const;      // N cm, of the loads right of the pivot
    double anticlockwise() const;  // N cm, of the loads left of it
    double turn() const { return clockwise() - anticlockwise(); }
    bool balanced() const;
    // Where the drawing's tilt heads: turn ÷ 600 within −1 … 1.
    double tiltTarget() const;
};

// The moments mode's texts, from the loads A, B (left) and C (right).
struct BeamTexts {
    QString anticlockwise;  // "20 × 30 + 10 × 15 = 750 N cm"
    QString clockwise;      // "30 × 25 = 750 N cm"
    QString verdict;        // "Balanced: the moments are equal."
    std::optional<QString> hint;  // "To balance, C would hang at 25 cm."
    QString verdictReading; // "balanced: the moments are equal"
    QString balanceReading; // "25 cm", "where it is: balanced", "C has no load"
};
BeamTexts beamTexts(const std::array<Load, 3>& loads);

enum class Machine { lever, pulley, incline, wheel, screw };
inline constexpr std::array<Machine, 5> kMachines{Machine::lever, Machine::pulley, Machine::incline, Machine::wheel,
                                                  Machine::screw};

// A size's slider: label, range and divisions.
struct SizeSlider {
    QString label;
    double min = 0;
    double max = 0;
    int divisions = 0;
};

struct MachineInfo {
    QString name;   // "lever": the lab's option key
    QString label;  // "Lever"
    double first = 0;   // the usual sizes
    double second = 0;
    QString rule;   // "VR = effort arm ÷ load arm"
    SizeSlider firstSlider;
    std::optional<SizeSlider> secondSlider;
};
const MachineInfo& machineInfo(Machine machine);
std::optional<Machine> machineNamed(const QString& name);

// A machine's sums. Efficiency as a fraction (0.8 for 80 %).
struct MachineSum {
    Machine machine = Machine::pulley;
    double first = 0;
    double second = 0;
    double load = 0;
    double efficiency = 1;

    double vr() const;
    double ma() const { return vr() * efficiency; }
    double effort() const { return load / ma(); }
    // The four worked lines: (label, text).
    std::vector<std::pair<QString, QString>> working() const;
};

// A generated practice question: six kinds on moments and machines.
struct MachineQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    static MachineQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static MachineQuestion make(int kind, SeededRandom& rng);

    // The first number typed (commas dropped, "−" a minus) within
    // max(1 % of the answer, 0.02).
    bool check(const QString& typed) const;
    // m2 of the answer, then a blank and the unit when there is one ("75 %").
    QString answerText() const;
};

// The drawings' geometry, as pure functions of the canvas.

// The beam: pivot, half-length (50 cm), pixels per cm, angle and its unit
// vector; not drawable when the half-length is not positive.
struct BeamFrame {
    QPointF pivot;
    double half = 0;
    double perCm = 0;
    double angle = 0;
    QPointF along;

    bool drawable() const { return half > 0; }
    QPointF at(double cm) const { return pivot + along * (cm * perCm); }
};
BeamFrame beamFrame(double width, double height, double tilt);

// The inclined plane: foot, top, and the units up and off the slope; not
// drawable for a slope of length 0.
struct InclineFrame {
    QPointF foot;
    QPointF corner;
    QPointF top;
    QPointF up;
    QPointF off;
    QPointF middle;
    bool drawable = false;
};
InclineFrame inclineFrame(double width, double height, double angleDegrees);

} // namespace qb::machines
