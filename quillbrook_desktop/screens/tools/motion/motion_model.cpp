#include "quillbrook_desktop/screens/tools/motion/motion_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>

namespace qb::motion {

std::array<double, 3> Journey3::areas() const {
    return {t1 * 0.5 * top, t2 * top, t3 * 0.5 * top};
}

double Journey3::distance() const {
    double sum = 0;
    for (const double area : areas()) sum += area;
    return sum;
}

double Journey3::average() const { return distance() / total(); }

double Journey3::speedAt(double x) const {
    if (x <= t1) return top * x / t1;
    if (x <= t1 + t2) return top;
    return std::max(0.0, top * (1 - (x - t1 - t2) / t3));
}

double Journey3::distanceAt(double x) const {
    const auto a = areas();
    if (x <= t1) return top / t1 * 0.5 * x * x;
    if (x <= t1 + t2) return a[0] + top * (x - t1);
    const double d = std::min(x - t1 - t2, t3);
    return a[0] + a[1] + top * d + (-top / t3) * 0.5 * d * d;
}

QList<WorkingRow> Journey3::working() const {
    const auto a = areas();
    return {
        {QString::fromUtf8(kAccelerationLabel),
         g3(top) + " ÷ " + g3(t1) + " = " + g3(top / t1) + " m/s²"},
        {QString::fromUtf8(kDecelerationLabel),
         g3(top) + " ÷ " + g3(t3) + " = " + g3(top / t3) + " m/s² (a retardation)"},
        {QStringLiteral("Distance while speeding up"),
         "½ × " + g3(t1) + " × " + g3(top) + " = " + g3(a[0]) + " m"},
        {QStringLiteral("Distance at steady speed"), g3(t2) + " × " + g3(top) + " = " + g3(a[1]) + " m"},
        {QStringLiteral("Distance while slowing"),
         "½ × " + g3(t3) + " × " + g3(top) + " = " + g3(a[2]) + " m"},
        {QString::fromUtf8(kTotalDistanceLabel), g3(distance()) + " m"},
        {QString::fromUtf8(kAverageSpeedLabel),
         g3(distance()) + " ÷ " + g3(total()) + " = " + g3(average()) + " m/s"},
    };
}

QString suvatKey(Suvat eq) {
    switch (eq) {
    case Suvat::V: return QStringLiteral("v");
    case Suvat::S: return QStringLiteral("s");
    case Suvat::V2: return QStringLiteral("v2");
    }
    return {};
}

QString suvatFormula(Suvat eq) {
    switch (eq) {
    case Suvat::V: return QStringLiteral("v = u + at");
    case Suvat::S: return QStringLiteral("s = ut + ½at²");
    case Suvat::V2: return QStringLiteral("v² = u² + 2as");
    }
    return {};
}

QString suvatQuantity(Suvat eq) {
    return eq == Suvat::S ? QStringLiteral("distance s") : QStringLiteral("final velocity v");
}

std::optional<Suvat> suvatFromKey(const QString& key) {
    for (const Suvat eq : kSuvats)
        if (suvatKey(eq) == key) return eq;
    return std::nullopt;
}

double Equation::answer() const {
    switch (eq) {
    case Suvat::V: return u + a * t;
    case Suvat::S: return u * t + a * 0.5 * t * t;
    case Suvat::V2: return std::sqrt(std::max(underRoot(), 0.0));
    }
    return 0;
}

QString Equation::substitution() const {
    switch (eq) {
    case Suvat::V: return "v = " + g3(u) + " + " + g3(a) + " × " + g3(t);
    case Suvat::S: return "s = " + g3(u) + " × " + g3(t) + " + ½ × " + g3(a) + " × " + g3(t) + "²";
    case Suvat::V2:
        return "v² = " + g3(u) + "² + 2 × " + g3(a) + " × " + g3(s) + " = " + g3(underRoot());
    }
    return {};
}

QString Equation::reading() const {
    if (negativeSquare()) return "v² would be negative: the body stops before it has gone " + g3(s) + " m";
    if (eq == Suvat::S) return "s = " + g3(answer()) + " m";
    return "v = " + g3(answer()) + " m/s";
}

QString Equation::result() const { return negativeSquare() ? reading() + u'.' : reading(); }

QString Equation::backwardsNote() const {
    if (eq != Suvat::V || answer() >= 0) return {};
    return QStringLiteral("Negative: by then the body has stopped and is moving backwards, as when a ball thrown up "
                          "comes down.");
}

double toWhole(double x) { return std::round(x); }
double toHalf(double x) { return std::round(x * 2) / 2; }

MotionQuestion MotionQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

MotionQuestion MotionQuestion::make(int kind, SeededRandom& rng) {
    const double top = pick(rng, {10.0, 12.0, 15.0, 20.0, 30.0});
    const double t1 = pick(rng, {4.0, 5.0, 6.0, 10.0});
    const double t2 = pick(rng, {10.0, 15.0, 20.0, 30.0});
    const double t3 = pick(rng, {3.0, 4.0, 5.0, 6.0});
    const Journey3 j{top, t1, t2, t3};
    const auto area = j.areas();
    const double d = j.distance();
    const QString story = "A car starts from rest and accelerates uniformly to " + g3(top) + " m/s in " + g3(t1) +
                          " s. It moves at this speed for " + g3(t2) + " s, then slows uniformly to rest in " +
                          g3(t3) + " s.";

    MotionQuestion q;
    q.kind = kind;
    switch (kind) {
    case 0:
        q.text = story + " Find the total distance travelled.";
        q.answer = d;
        q.unit = QStringLiteral("m");
        q.working = {QStringLiteral("Draw the velocity–time graph: the distance is the area under it."),
                     "½ × " + g3(t1) + " × " + g3(top) + " + " + g3(t2) + " × " + g3(top) + " + ½ × " + g3(t3) +
                         " × " + g3(top),
                     "= " + g3(area[0]) + " + " + g3(area[1]) + " + " + g3(area[2]) + " = " + g3(d) + " m"};
        break;
    case 1:
        q.text = story + " Find its acceleration in the first " + g3(t1) + " s.";
        q.answer = top / t1;
        q.unit = QStringLiteral("m/s²");
        q.working = {QStringLiteral("Acceleration = change in velocity ÷ time (the gradient of the graph)"),
                     "= (" + g3(top) + " − 0) ÷ " + g3(t1) + " = " + g3(top / t1) + " m/s²"};
        break;
    case 2:
        q.text = story + " Find its average speed for the whole journey.";
        q.answer = j.average();
        q.unit = QStringLiteral("m/s");
        q.working = {"Total distance = area under the graph = " + g3(d) + " m",
                     "Total time = " + g3(t1) + " + " + g3(t2) + " + " + g3(t3) + " = " + g3(j.total()) + " s",
                     "Average speed = " + g3(d) + " ÷ " + g3(j.total()) + " = " + g3(j.average()) + " m/s"};
        break;
    case 3: {
        const double u0 = pick(rng, {0.0, 2.0, 5.0, 10.0});
        const double a = pick(rng, {1.5, 2.0, 3.0, 4.0});
        const double t = pick(rng, {3.0, 4.0, 5.0, 8.0});
        q.text = "A body moving at " + g3(u0) + " m/s accelerates uniformly at " + g3(a) + " m/s² for " + g3(t) +
                 " s. What is its final velocity?";
        q.answer = u0 + a * t;
        q.unit = QStringLiteral("m/s");
        q.working = {QStringLiteral("v = u + at"),
                     "= " + g3(u0) + " + " + g3(a) + " × " + g3(t) + " = " + g3(u0 + a * t) + " m/s"};
        break;
    }
    case 4: {
        const double h = pick(rng, {5.0, 20.0, 45.0, 80.0, 125.0});
        const double time = std::sqrt(2 * h / 10);
        q.text = "A stone is dropped from rest from a height of " + g3(h) +
                 " m. How long does it take to reach the ground? (g = 10 m/s²; ignore air resistance.)";
        q.answer = time;
        q.unit = QStringLiteral("s");
        q.working = {QStringLiteral("s = ut + ½gt², with u = 0"),
                     g3(h) + " = ½ × 10 × t², so t² = " + g3(2 * h / 10), "t = " + g3(time) + " s"};
        break;
    }
    default: {
        q.kind = 5;
        const double u0 = pick(rng, {10.0, 15.0, 20.0, 30.0});
        const double a = pick(rng, {2.0, 4.0, 5.0});
        q.text = "A car moving at " + g3(u0) + " m/s brakes with a uniform retardation of " + g3(a) +
                 " m/s². How far does it travel before it stops?";
        q.answer = u0 * u0 / (2 * a);
        q.unit = QStringLiteral("m");
        q.working = {"v² = u² + 2as, with v = 0 and a = −" + g3(a), "0 = " + g3(u0) + "² − 2 × " + g3(a) + " × s",
                     "s = " + g3(u0 * u0) + " ÷ " + g3(2 * a) + " = " + g3(u0 * u0 / (2 * a)) + " m"};
        break;
    }
    }
    return q;
}

bool MotionQuestion::check(const QString& typed) const {
    return numericCheck(typed, answer.value_or(0), Tolerance{0.01, 0.05});
}

QString MotionQuestion::answerText() const { return g3(answer.value_or(0)) + u' ' + unit; }

double MotionLayout::carLeft(const Journey3& j, double x) const {
    const double total = j.distance();
    const double fraction = total > 0 ? j.distanceAt(x) / total : 0;
    return 30 + (width - 104) * fraction;
}

double MotionLayout::timeX(const Journey3& j, double time) const {
    const double total = j.total();
    return 56 + (width - 24 - 56) * (total > 0 ? time / total : 0);
}

double MotionLayout::speedY(double speed) const {
    const double base = height - 40;
    return base - (base - 110) * speed / 32;
}

} // namespace qb::motion
