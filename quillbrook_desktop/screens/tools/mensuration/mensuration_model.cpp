#include "quillbrook_desktop/screens/tools/mensuration/mensuration_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::mensuration {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

QString n(double x) { return twoPlaces(x); }

QString times() { return QStringLiteral(" × "); }

} // namespace

QString piText(Pi pi) { return pi == Pi::Sevenths ? QStringLiteral("22/7") : QStringLiteral("3.142"); }
double piValue(Pi pi) { return pi == Pi::Sevenths ? 22.0 / 7.0 : 3.142; }
QString piName(Pi pi) { return pi == Pi::Sevenths ? QStringLiteral("sevenths") : QStringLiteral("decimal"); }

QString twoPlaces(double x) {
    if (!std::isfinite(x)) return QStringLiteral("—");
    const double whole = std::round(x);  // halves away from zero
    if (std::abs(x - whole) < 1e-9) return fixedText(whole, 0).replace(QChar(0x2212), QLatin1Char('-'));
    return placesText(x, 2).replace(QChar(0x2212), QLatin1Char('-'));
}

double nearestHalf(double v) { return std::round(v * 2) / 2; }

QString solidLabel(Solid s) {
    switch (s) {
    case Solid::Cuboid: return QStringLiteral("Cuboid");
    case Solid::Cylinder: return QStringLiteral("Cylinder");
    case Solid::Cone: return QStringLiteral("Cone");
    case Solid::Sphere: return QStringLiteral("Sphere");
    case Solid::Hemisphere: return QStringLiteral("Hemisphere");
    case Solid::Pyramid: return QStringLiteral("Square pyramid");
    case Solid::Prism: return QStringLiteral("Triangular prism");
    }
    return {};
}

QString solidName(Solid s) {
    switch (s) {
    case Solid::Cuboid: return QStringLiteral("cuboid");
    case Solid::Cylinder: return QStringLiteral("cylinder");
    case Solid::Cone: return QStringLiteral("cone");
    case Solid::Sphere: return QStringLiteral("sphere");
    case Solid::Hemisphere: return QStringLiteral("hemisphere");
    case Solid::Pyramid: return QStringLiteral("pyramid");
    case Solid::Prism: return QStringLiteral("prism");
    }
    return {};
}

std::optional<Solid> solidFromName(const QString& name) {
    for (int i = 0; i < kSolidCount; ++i)
        if (solidName(Solid(i)) == name) return Solid(i);
    return std::nullopt;
}

QStringList solidSizes(Solid s) {
    switch (s) {
    case Solid::Cuboid: return {QStringLiteral("length l"), QStringLiteral("width w"), QStringLiteral("height h")};
    case Solid::Cylinder:
    case Solid::Cone: return {QStringLiteral("radius r"), QStringLiteral("height h")};
    case Solid::Sphere:
    case Solid::Hemisphere: return {QStringLiteral("radius r")};
    case Solid::Pyramid: return {QStringLiteral("base side a"), QStringLiteral("height h")};
    case Solid::Prism:
        return {QStringLiteral("triangle base b"), QStringLiteral("triangle height t"), QStringLiteral("length l")};
    }
    return {};
}

QString sizeLabel(Solid s, int i) {
    const QStringList sizes = solidSizes(s);
    if (i >= 0 && i < sizes.size()) {
        QString name = sizes[i];
        name[0] = name[0].toUpper();
        return name;
    }
    return QStringLiteral("Size %1 (not used by the %2)").arg(i + 1).arg(solidLabel(s).toLower());
}

double Measure::slant() const {
    const auto& L = lengths;
    if (solid == Solid::Cone) return std::sqrt(L[0] * L[0] + L[1] * L[1]);
    if (solid == Solid::Pyramid) return std::sqrt(L[1] * L[1] + (L[0] / 2) * (L[0] / 2));
    return 0;
}

double Measure::largestUsed() const {
    double m = 1;
    for (qsizetype i = 0; i < solidSizes(solid).size(); ++i) m = std::max(m, lengths[std::size_t(i)]);
    return m;
}

Formula Measure::volume() const {
    const double pv = piValue(pi);
    const QString P = piText(pi);
    const double a = lengths[0], b = lengths[1], c = lengths[2];
    const QString x = times();
    switch (solid) {
    case Solid::Cuboid: return {QStringLiteral("V = lwh"), n(a) + x + n(b) + x + n(c), a * b * c};
    case Solid::Cylinder: return {QStringLiteral("V = πr²h"), P + x + n(a) + QStringLiteral("² × ") + n(b), pv * a * a * b};
    case Solid::Cone:
        return {QStringLiteral("V = ⅓πr²h"), QStringLiteral("⅓ × ") + P + x + n(a) + QStringLiteral("² × ") + n(b),
                pv * a * a * b / 3};
    case Solid::Sphere:
        return {QStringLiteral("V = ⁴⁄₃πr³"), QStringLiteral("4/3 × ") + P + x + n(a) + QStringLiteral("³"),
                pv * (4.0 / 3.0) * a * a * a};
    case Solid::Hemisphere:
        return {QStringLiteral("V = ⅔πr³"), QStringLiteral("2/3 × ") + P + x + n(a) + QStringLiteral("³"),
                pv * (2.0 / 3.0) * a * a * a};
    case Solid::Pyramid:
        return {QStringLiteral("V = ⅓ × base area × h"), QStringLiteral("⅓ × ") + n(a) + QStringLiteral("² × ") + n(b),
                a * a * b / 3};
    case Solid::Prism:
        return {QStringLiteral("V = area of the triangle × length"),
                QStringLiteral("½ × ") + n(a) + x + n(b) + x + n(c), a * 0.5 * b * c};
    }
    return {};
}

namespace {

// "√(p² + q²)": a slanting length as the working writes it. The sizes move
// in halves, so p and q print exactly and the root is the length itself.
QString rootOfSquares(double p, double q) {
    return QStringLiteral("√(") + twoPlaces(p) + QStringLiteral("² + ") + twoPlaces(q) + QStringLiteral("²)");
}

} // namespace

Formula Measure::surface() const {
    const double pv = piValue(pi);
    const QString P = piText(pi);
    const double a = lengths[0], b = lengths[1], c = lengths[2];
    const QString x = times();
    switch (solid) {
    case Solid::Cuboid:
        return {QStringLiteral("A = 2(lw + lh + wh)"),
                QStringLiteral("2(") + n(a * b) + QStringLiteral(" + ") + n(a * c) + QStringLiteral(" + ") + n(b * c) +
                    QStringLiteral(")"),
                2 * (a * b + a * c + b * c)};
    case Solid::Cylinder:
        return {QStringLiteral("A = 2πr² + 2πrh (closed)"),
                QStringLiteral("2 × ") + P + x + n(a) + QStringLiteral("² + 2 × ") + P + x + n(a) + x + n(b),
                2 * pv * a * a + 2 * pv * a * b};
    case Solid::Cone: {
        // The working carries the slant as its root, not as the rounded
        // figure of the label, so worked out as printed it gives the total.
        const double l = slant();
        return {QStringLiteral("A = πr² + πrl, l = √(r² + h²) = ") + n(l),
                P + x + n(a) + QStringLiteral("² + ") + P + x + n(a) + x + rootOfSquares(a, b), pv * a * a + pv * a * l};
    }
    case Solid::Sphere:
        return {QStringLiteral("A = 4πr²"), QStringLiteral("4 × ") + P + x + n(a) + QStringLiteral("²"), 4 * pv * a * a};
    case Solid::Hemisphere:
        return {QStringLiteral("A = 2πr² + πr² = 3πr² (solid)"), QStringLiteral("3 × ") + P + x + n(a) + QStringLiteral("²"),
                3 * pv * a * a};
    case Solid::Pyramid: {
        const double l = slant();
        return {QStringLiteral("A = a² + 4 × ½ × a × slant, slant = ") + n(l),
                n(a) + QStringLiteral("² + 2 × ") + n(a) + x + rootOfSquares(b, a / 2), a * a + 2 * a * l};
    }
    case Solid::Prism: {
        const double s = std::sqrt(b * b + (a / 2) * (a / 2));
        return {QStringLiteral("A = 2 triangles + 3 rectangles"),
                QStringLiteral("2 × ½ × ") + n(a) + x + n(b) + QStringLiteral(" + (") + n(a) + QStringLiteral(" + 2 × ") +
                    rootOfSquares(b, a / 2) + QStringLiteral(")") + x + n(c),
                b * a + (a + 2 * s) * c};
    }
    }
    return {};
}

double Sector::arc() const { return theta / 360 * 2 * piValue(pi) * r; }
double Sector::area() const { return theta / 360 * piValue(pi) * r * r; }
double Sector::perimeter() const { return arc() + 2 * r; }
double Sector::chord() const { return 2 * r * std::sin(theta / 2 * kDegree); }
double Sector::segment() const { return area() - 0.5 * r * r * std::sin(theta * kDegree); }

namespace {

// The working of a measure as a question prints it: label, "= " working,
// "= " value and unit.
QStringList measureWorking(const Formula& f, const QString& unit) {
    return {f.label, QStringLiteral("= ") + f.working, QStringLiteral("= ") + n(f.value) + QLatin1Char(' ') + unit};
}

SolidQuestion question(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<SolidQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

const QString kTake = QStringLiteral(" cm. (Take π = 22/7.)");

} // namespace

SolidQuestion SolidQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

SolidQuestion SolidQuestion::make(int kind, SeededRandom& rng) {
    const double r = pick(rng, {7.0, 14.0, 3.5, 21.0});
    const QString cm3 = QStringLiteral("cm³"), cm2 = QStringLiteral("cm²"), cm = QStringLiteral("cm");
    const auto measure = [&](Solid s, double second) { return Measure{s, {r, second, 0}, Pi::Sevenths}; };
    switch (kind) {
    case 0: {
        const double h = pick(rng, {5.0, 10.0, 12.0, 20.0});
        const Formula v = measure(Solid::Cylinder, h).volume();
        return question(0, QStringLiteral("Find the volume of a cylinder of radius ") + n(r) + QStringLiteral(" cm and height ") +
                               n(h) + kTake,
                        measureWorking(v, cm3), v.value, cm3);
    }
    case 1: {
        const double h = pick(rng, {5.0, 10.0, 12.0, 20.0});
        const Formula a = measure(Solid::Cylinder, h).surface();
        return question(1, QStringLiteral("Find the total surface area of a closed cylinder of radius ") + n(r) +
                               QStringLiteral(" cm and height ") + n(h) + kTake,
                        measureWorking(a, cm2), a.value, cm2);
    }
    case 2: {
        const double h = pick(rng, {6.0, 9.0, 12.0, 15.0});
        const Formula v = measure(Solid::Cone, h).volume();
        return question(2, QStringLiteral("Find the volume of a cone of base radius ") + n(r) + QStringLiteral(" cm and height ") +
                               n(h) + kTake,
                        measureWorking(v, cm3), v.value, cm3);
    }
    case 3: {
        const double l = pick(rng, {10.0, 15.0, 20.0, 25.0});
        const double answer = 22.0 / 7.0 * r * l;
        return question(3, QStringLiteral("A cone has base radius ") + n(r) + QStringLiteral(" cm and slant height ") + n(l) +
                               QStringLiteral(" cm. Find its curved surface area. (Take π = 22/7.)"),
                        {QStringLiteral("Curved surface = πrl"), QStringLiteral("= 22/7 × ") + n(r) + times() + n(l),
                         QStringLiteral("= ") + n(answer) + QStringLiteral(" cm²")},
                        answer, cm2);
    }
    case 4: {
        const bool hemisphere = rng.nextBool();
        const Formula v = measure(hemisphere ? Solid::Hemisphere : Solid::Sphere, 0).volume();
        return question(4, QStringLiteral("Find the volume of a ") +
                               (hemisphere ? QStringLiteral("hemisphere") : QStringLiteral("sphere")) +
                               QStringLiteral(" of radius ") + n(r) + kTake,
                        measureWorking(v, cm3), v.value, cm3);
    }
    case 5: {
        const double t = pick(rng, {45.0, 60.0, 90.0, 120.0, 135.0, 150.0});
        const double answer = t / 360 * 2 * 22.0 / 7.0 * r;
        return question(5, QStringLiteral("Find the length of the arc of a circle of radius ") + n(r) +
                               QStringLiteral(" cm which subtends an angle of ") + n(t) +
                               QStringLiteral("° at the centre. (Take π = 22/7.)"),
                        {QStringLiteral("Arc length = θ/360 × 2πr"),
                         QStringLiteral("= ") + n(t) + QStringLiteral("/360 × 2 × 22/7 × ") + n(r),
                         QStringLiteral("= ") + n(answer) + QStringLiteral(" cm")},
                        answer, cm);
    }
    case 6: {
        const double t = pick(rng, {45.0, 60.0, 90.0, 120.0, 135.0, 150.0});
        const double answer = t / 360 * 22.0 / 7.0 * r * r;
        return question(6, QStringLiteral("Find the area of a sector of a circle of radius ") + n(r) +
                               QStringLiteral(" cm whose angle is ") + n(t) + QStringLiteral("°. (Take π = 22/7.)"),
                        {QStringLiteral("Area of a sector = θ/360 × πr²"),
                         QStringLiteral("= ") + n(t) + QStringLiteral("/360 × 22/7 × ") + n(r) + QStringLiteral("²"),
                         QStringLiteral("= ") + n(answer) + QStringLiteral(" cm²")},
                        answer, cm2);
    }
    default: {
        const double l = pick(rng, {3.0, 4.0, 6.0, 12.0});
        const double w = pick(rng, {4.0, 3.0, 2.0});
        const double h = pick(rng, {12.0, 6.0, 4.0});
        const double sum = l * l + w * w + h * h;
        const double answer = std::sqrt(sum);
        return question(7, QStringLiteral("A cuboid is ") + n(l) + QStringLiteral(" cm long, ") + n(w) +
                               QStringLiteral(" cm wide and ") + n(h) +
                               QStringLiteral(" cm high. Find the length of its diagonal (from one corner to the opposite corner)."),
                        {QStringLiteral("Diagonal = √(l² + w² + h²)"),
                         QStringLiteral("= √(") + n(l * l) + QStringLiteral(" + ") + n(w * w) + QStringLiteral(" + ") + n(h * h) +
                             QStringLiteral(") = √") + n(sum),
                         QStringLiteral("= ") + n(answer) + QStringLiteral(" cm")},
                        answer, cm);
    }
    }
}

bool SolidQuestion::check(const QString& typed) const {
    return answer && numericCheck(typed, *answer, Tolerance{0.005, 0.01});
}

QString SolidQuestion::answerText() const { return n(answer.value_or(0)) + QLatin1Char(' ') + unit; }

} // namespace qb::mensuration
