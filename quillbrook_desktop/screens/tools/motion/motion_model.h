#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qb::motion {

// One line of worked solution: what it finds, and the sum.
struct WorkingRow {
    QString label;
    QString text;
};

// A journey in three phases: from rest uniformly up to `top` in `t1`,
// steady for `t2` (may be 0), then uniformly down to rest in `t3`. Times in
// s, speeds in m/s.
struct Journey3 {
    double top = 20;
    double t1 = 5;
    double t2 = 10;
    double t3 = 4;

    double total() const { return t1 + t2 + t3; }
    // The areas under the graph, m: speeding up, steady, slowing down.
    std::array<double, 3> areas() const;
    double distance() const;
    double average() const;  // distance ÷ total time, m/s
    // Speed and distance at time x; both hold their end values after the end.
    double speedAt(double x) const;
    double distanceAt(double x) const;
    // The seven lines of working, numbers by g3.
    QList<WorkingRow> working() const;
};

// The labels of the working lines that the lab readings share.
inline constexpr const char* kAccelerationLabel = "Acceleration (the gradient)";
inline constexpr const char* kDecelerationLabel = "Deceleration";
inline constexpr const char* kTotalDistanceLabel = "Total distance (the area under the graph)";
inline constexpr const char* kAverageSpeedLabel = "Average speed";

// The equations of uniformly accelerated motion, in the order shown.
enum class Suvat { V, S, V2 };
inline constexpr std::array<Suvat, 3> kSuvats{Suvat::V, Suvat::S, Suvat::V2};

QString suvatKey(Suvat eq);      // "v", "s", "v2"
QString suvatFormula(Suvat eq);  // "v = u + at" …
QString suvatQuantity(Suvat eq); // "final velocity v" …
std::optional<Suvat> suvatFromKey(const QString& key);

// One equation with the learner's values: u m/s, a m/s², t s, s m.
struct Equation {
    Suvat eq = Suvat::V;
    double u = 5;
    double a = 2;
    double t = 4;
    double s = 50;

    // u² + 2as, what v² = u² + 2as puts under the root.
    double underRoot() const { return u * u + 2 * a * s; }
    // v2 only: the body stops before it has gone s.
    bool negativeSquare() const { return eq == Suvat::V2 && underRoot() < 0; }
    // The result: v, s, or √max(u² + 2as, 0).
    double answer() const;
    // "v = 5 + 2 × 4" and so on.
    QString substitution() const;
    // "v = 13 m/s", "s = 36 m", or the crimson message with its full stop.
    QString result() const;
    // The "answer" reading: as result() but the message has no full stop.
    QString reading() const;
    // v only, when the answer is below 0: the note on moving backwards.
    QString backwardsNote() const;
};

// Rounding of the sliders (the lab controls snap to their own steps).
double toWhole(double x);
double toHalf(double x);

// A practice question on motion: six kinds (a journey's distance,
// acceleration and average speed; v = u + at; free fall; braking
// distance). Right within the larger of 1 % and 0.05.
struct MotionQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;
    static MotionQuestion random(SeededRandom& rng, std::optional<int> previous);
    // Every kind first picks the journey (top, t1, t2, t3), then its own values.
    static MotionQuestion make(int kind, SeededRandom& rng);

    bool check(const QString& typed) const;
    QString answerText() const;  // g3 of the answer, " ", the unit
};

// Where the graph drawing puts things, for a drawing area W × H.
struct MotionLayout {
    double width = 0;
    double height = 0;

    // The car's left edge at time x: 30 at the start, W − 74 at the end.
    double carLeft(const Journey3& j, double x) const;
    // Time 0..T → x 56..W − 24; speed 0..32 m/s → y H − 40..110.
    double timeX(const Journey3& j, double time) const;
    double speedY(double speed) const;
};

} // namespace qb::motion
