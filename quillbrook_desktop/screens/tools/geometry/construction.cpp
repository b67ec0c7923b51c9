#include "quillbrook_desktop/screens/tools/geometry/construction.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/core/seeded_random.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::geometry {

namespace {

struct KindRow {
    ConKind kind;
    const char* name;
    const char* label;
};

const std::array<KindRow, 12>& kindRows() {
    static const std::array<KindRow, 12> rows{{
        {ConKind::bisectLine, "bisectLine", "Bisect a line"},
        {ConKind::bisectAngle, "bisectAngle", "Bisect an angle"},
        {ConKind::a60, "a60", "60°"},
        {ConKind::a30, "a30", "30°"},
        {ConKind::a90, "a90", "90°"},
        {ConKind::a45, "a45", "45°"},
        {ConKind::a120, "a120", "120°"},
        {ConKind::a75, "a75", "75°"},
        {ConKind::a135, "a135", "135°"},
        {ConKind::perpendicular, "perpendicular", "Perpendicular from a point"},
        {ConKind::sss, "sss", "Triangle: three sides"},
        {ConKind::sas, "sas", "Triangle: two sides and 60°"},
    }};
    return rows;
}

// The marks, written as the construction lists say them.
Mark point(const char* label, QPointF at, double labelAngle) { return PointMark{at, QString::fromUtf8(label), labelAngle}; }
Mark line(QPointF a, QPointF b) { return LineMark{a, b, false}; }
Mark guide(QPointF a, QPointF b) { return LineMark{a, b, true}; }
Mark arc(QPointF c, double r, double start, double sweep) { return ArcMark{c, r, start, sweep}; }
Mark arcThrough(QPointF c, QPointF p, double spread = 14) { return ArcMark::through(c, p, spread); }
Mark angle(QPointF at, double from, double to, const QString& text, double size) { return AngleMark{at, from, to, text, false, size}; }
Mark rightAngle(QPointF at) { return AngleMark{at, 0, 90, {}, true, 0.9}; }
Mark lengthOf(QPointF a, QPointF b, const QString& text, double along = 0.5) { return LengthMark{a, b, text, along}; }

QString t(const char* text) { return QString::fromUtf8(text); }
QString t(const char* before, double x, const char* after) { return t(before) + cm(x) + t(after); }

using Steps = QList<ConStep>;

Steps bisectLine() {
    const QPointF a(0, 0), b(8, 0);
    const auto pq = circlesMeet(a, b, 5.2, 5.2);
    const QPointF p = pq[0], q = pq[1];
    return {
        {t("Draw the line AB, ", 8, " long."), {line(a, b), point("A", a, 200), point("B", b, 340)}},
        {t("With centre A and a radius more than half of AB (here ", 5.2, "), draw arcs above and below AB."),
         {arcThrough(a, p), arcThrough(a, q)}},
        {t("With centre B and the same radius, draw arcs that cut the first two at P and Q."),
         {arcThrough(b, p), arcThrough(b, q), point("P", p, 90), point("Q", q, 270)}},
        {t("Join P and Q. PQ is the perpendicular bisector of AB: it cuts AB at its midpoint M at 90°, so AM = MB = ", 4,
           ". Every point on PQ is the same distance from A as from B: it is that locus."),
         {line(p + 0.12 * (p - q), q + 0.12 * (q - p)), point("M", QPointF(4, 0), 315), rightAngle(QPointF(4, 0))}},
    };
}

Steps bisectAngle() {
    const QPointF b(0, 0), c(7, 0);
    const QPointF a = polar(b, 7, 70);
    const QPointF p = polar(b, 3, 70), q(3, 0);
    const QPointF r = p + QPointF(3, 0);
    const QString half = QStringLiteral("35°");
    return {
        {t("Draw the angle ABC, here 70°."),
         {line(b, a), line(b, c), point("A", a, 90), point("B", b, 225), point("C", c, 330)}},
        {t("With centre B and any radius (here ", 3, "), draw an arc that cuts BA at P and BC at Q."),
         {arc(b, 3, -8, 86), point("P", p, 160), point("Q", q, 300)}},
        {t("With centres P and Q and the same radius, draw arcs that cross at R."),
         {arcThrough(p, r), arcThrough(q, r), point("R", r, 35)}},
        {t("Join BR. It bisects the angle: ∠ABR = ∠RBC = 35°. Every point on BR is the same distance from BA as from BC: "
           "it is that locus."),
         {line(b, polar(b, 7.5, 35)), angle(b, 0, 35, half, 1.3), angle(b, 35, 70, half, 1.9)}},
    };
}

// The first three steps of 60° and 30°.
Steps sixtyStart() {
    const QPointF a(0, 0), p(4, 0);
    const QPointF q = polar(a, 4, 60);
    return {
        {t("Draw a straight line and mark the point A on it."), {line(QPointF(-1, 0), QPointF(8, 0)), point("A", a, 250)}},
        {t("With centre A and any radius (here ", 4, "), draw an arc that cuts the line at P and goes on round."),
         {arc(a, 4, -8, 82), point("P", p, 300)}},
        {t("With centre P and the same radius, draw an arc that cuts the first at Q."), {arcThrough(p, q), point("Q", q, 100)}},
    };
}

Steps a60() {
    Steps s = sixtyStart();
    const QPointF a(0, 0);
    s.append({t("Join A to Q and extend it. ∠QAP = 60°: A, P and Q make an equilateral triangle."),
              {line(a, polar(a, 7.5, 60)), angle(a, 0, 60, QStringLiteral("60°"), 0.9)}});
    return s;
}

Steps a30() {
    Steps s = sixtyStart();
    const QPointF a(0, 0), p(4, 0);
    const QPointF q = polar(a, 4, 60);
    const QPointF r = p + q;
    s.append({t("With centres P and Q and the same radius, draw arcs that cross at R."),
              {arcThrough(p, r), arcThrough(q, r), point("R", r, 40)}});
    s.append({t("Join AR. ∠RAP = 30°: AR bisects the 60° angle."),
              {line(a, polar(a, 8.5, 30)), angle(a, 0, 30, QStringLiteral("30°"), 1.4)}});
    return s;
}

// The first four steps of 90° and 45°.
Steps ninetyStart() {
    const QPointF a(4, 0), p(1.5, 0), q(6.5, 0);
    const QPointF r = circlesMeet(p, q, 4, 4)[0];
    return {
        {t("Draw a straight line and mark the point A on it."), {line(QPointF(0, 0), QPointF(8, 0)), point("A", a, 260)}},
        {t("With centre A and a small radius (here ", 2.5, "), draw arcs that cut the line at P and Q, one on each side of A."),
         {arcThrough(a, p), arcThrough(a, q), point("P", p, 250), point("Q", q, 290)}},
        {t("With centres P and Q and a bigger radius (here ", 4, "), draw arcs that cross at R above A."),
         {arcThrough(p, r), arcThrough(q, r), point("R", r, 30)}},
        {t("Join AR. ∠RAQ = 90°: AR is perpendicular to the line."), {line(a, QPointF(4, 6)), rightAngle(a)}},
    };
}

Steps a45() {
    Steps s = ninetyStart();
    const QPointF a(4, 0), q(6.5, 0), sPoint(4, 2.5);
    const QPointF tPoint = q + sPoint - a;
    s.append({t("With centre A and the same small radius, draw an arc that cuts AR at S."),
              {arcThrough(a, sPoint), point("S", sPoint, 160)}});
    s.append({t("With centres Q and S and the same radius, draw arcs that cross at T."),
              {arcThrough(q, tPoint), arcThrough(sPoint, tPoint), point("T", tPoint, 40)}});
    s.append({t("Join AT. ∠TAQ = 45°: AT bisects the right angle."),
              {line(a, polar(a, 6.5, 45)), angle(a, 0, 45, QStringLiteral("45°"), 1.3)}});
    return s;
}

// The first three steps of 120° and 75°.
Steps hundredTwentyStart() {
    const QPointF a(0, 0), p(3.5, 0);
    const QPointF q = polar(a, 3.5, 60), s = polar(a, 3.5, 120);
    return {
        {t("Draw a straight line and mark the point A on it."), {line(QPointF(-1, 0), QPointF(8, 0)), point("A", a, 250)}},
        {t("With centre A and any radius (here ", 3.5, "), draw a long arc from the line round over the top. It cuts the line at P."),
         {arc(a, 3.5, -8, 140), point("P", p, 300)}},
        {t("With centre P and the same radius, cut the arc at Q; with centre Q, cut it again at S."),
         {arcThrough(p, q), arcThrough(q, s), point("Q", q, 30), point("S", s, 150)}},
    };
}

Steps a120() {
    Steps s = hundredTwentyStart();
    const QPointF a(0, 0);
    s.append({t("Join AS and extend it. ∠SAP = 120°: two steps of 60°."),
              {line(a, polar(a, 7, 120)), angle(a, 0, 120, QStringLiteral("120°"), 1.2)}});
    return s;
}

Steps a75() {
    Steps steps = hundredTwentyStart();
    const QPointF a(0, 0);
    const QPointF q = polar(a, 3.5, 60), s = polar(a, 3.5, 120);
    const QPointF tPoint = q + s, u = polar(a, 3.5, 90);
    const QPointF v = q + u;
    steps.append({t("With centres Q and S, draw arcs that cross at T. Join AT: it is at 90°, and it cuts the first arc at U."),
                  {arcThrough(q, tPoint), arcThrough(s, tPoint), point("T", tPoint, 120), guide(a, tPoint + QPointF(0, 0.6)),
                   point("U", u, 160)}});
    steps.append({t("With centres Q and U, draw arcs that cross at V."), {arcThrough(q, v), arcThrough(u, v), point("V", v, 20)}});
    steps.append({t("Join AV. ∠VAP = 75°: halfway between 60° and 90°."),
                  {line(a, polar(a, 8.2, 75)), angle(a, 0, 75, QStringLiteral("75°"), 1.2)}});
    return steps;
}

Steps a135() {
    const QPointF a(0, 0), p(2.5, 0), q(-2.5, 0), s(0, 2.5);
    const QPointF r = circlesMeet(q, p, 4, 4)[0];
    const QPointF tPoint = s + q;
    return {
        {t("Draw a straight line and mark the point A on it."), {line(QPointF(-6, 0), QPointF(6, 0)), point("A", a, 290)}},
        {t("With centre A and a small radius (here ", 2.5, "), draw arcs that cut the line at P and Q."),
         {arcThrough(a, p), arcThrough(a, q), point("P", p, 300), point("Q", q, 240)}},
        {t("With centres P and Q and a bigger radius (here ", 4, "), draw arcs that cross at R. Join AR: ∠RAP = 90°."),
         {arcThrough(p, r), arcThrough(q, r), point("R", r, 30), guide(a, QPointF(0, 5.5))}},
        {t("With centre A and the small radius again, draw an arc that cuts AR at S."), {arcThrough(a, s), point("S", s, 20)}},
        {t("With centres S and Q and the same radius, draw arcs that cross at T."),
         {arcThrough(s, tPoint), arcThrough(q, tPoint), point("T", tPoint, 135)}},
        {t("Join AT. ∠TAP = 135°: 90° and half of the other 90°."),
         {line(a, polar(a, 7, 135)), angle(a, 0, 135, QStringLiteral("135°"), 1.2)}},
    };
}

Steps perpendicular() {
    const QPointF p(4, 3.5), n(4, 0);
    const QPointF a(4 - std::sqrt(8.0), 0), b(4 + std::sqrt(8.0), 0);
    const QPointF q = circlesMeet(a, b, 4.5, 4.5)[1];
    return {
        {t("Draw the line and mark the point P above it."), {line(QPointF(-0.5, 0), QPointF(8.5, 0)), point("P", p, 90)}},
        {t("With centre P and a radius long enough to reach the line (here ", 4.5, "), draw arcs that cut it at A and B."),
         {arcThrough(p, a, 10), arcThrough(p, b, 10), point("A", a, 230), point("B", b, 310)}},
        {t("With centres A and B and the same radius, draw arcs that cross at Q, on the other side of the line."),
         {arcThrough(a, q), arcThrough(b, q), point("Q", q, 270)}},
        {t("Join PQ. It meets the line at N at 90°. PN is the perpendicular from P to the line, and its length, ", 3.5,
           ", is the distance of P from the line."),
         {line(p, n), guide(n, q), point("N", n, 315), rightAngle(n), lengthOf(p, n, QStringLiteral("3.5 cm"))}},
    };
}

Construction sss(const QList<int>& sides) {
    const double ab = sides.value(0, 7), ac = sides.value(1, 6), bc = sides.value(2, 5);
    const QPointF a(0, 0), b(ab, 0);
    const auto meet = circlesMeet(a, b, ac, bc);
    const QPointF c = meet.isEmpty() ? a : meet[0];
    Construction con;
    con.steps = {
        {t("Draw AB = ", ab, "."), {line(a, b), point("A", a, 220), point("B", b, 320), lengthOf(a, b, cm(ab))}},
        {t("With centre A and radius ", ac, " (the length of AC), draw an arc above AB."), {arcThrough(a, c, 16)}},
        {t("With centre B and radius ", bc, " (the length of BC), draw an arc that cuts the first at C."),
         {arcThrough(b, c, 16), point("C", c, 90)}},
        {t("Join AC and BC. The triangle is done: now measure ∠ACB with your protractor."),
         {line(a, c), line(b, c), lengthOf(a, c, cm(ac)), lengthOf(c, b, cm(bc)),
          angle(c, angleOf(c, a), angleOf(c, b), QStringLiteral("?"), 0.8)}},
    };
    con.measure = QStringLiteral("∠ACB");
    con.answer = angleAt(c, a, b);
    con.unit = QStringLiteral("°");
    return con;
}

Construction sas(const QList<int>& sides) {
    const double pq = sides.value(0, 8), pr = sides.value(1, 6);
    const QPointF p(0, 0), q(pq, 0), x(3, 0);
    const QPointF r = polar(p, pr, 60), y = polar(p, 3, 60);
    Construction con;
    con.steps = {
        {t("Draw PQ = ", pq, "."), {line(p, q), point("P", p, 220), point("Q", q, 320), lengthOf(p, q, cm(pq))}},
        {t("Construct 60° at P: with centre P and any radius (here ", 3,
           "), draw an arc that cuts PQ at X; with centre X and the same radius, cut the arc at Y."),
         {arc(p, 3, -6, 76), arcThrough(x, y), point("X", x, 320), point("Y", y, 160)}},
        {t("Join P to Y and extend it. ∠QPY = 60°."), {line(p, polar(p, pr + 1.2, 60)), angle(p, 0, 60, QStringLiteral("60°"), 1.4)}},
        {t("With centre P and radius ", pr, ", mark R on that line."),
         {arcThrough(p, r, 8), point("R", r, 100), lengthOf(p, r, cm(pr), 0.75)}},
        {t("Join QR. The triangle is done: now measure |QR| with your ruler."), {line(q, r), lengthOf(r, q, QStringLiteral("?"))}},
    };
    con.measure = QStringLiteral("|QR|");
    con.answer = std::sqrt(pq * pq + pr * pr - pq * pr);
    return con;
}

} // namespace

double mod360(double x) { return std::fmod(std::fmod(x, 360.0) + 360.0, 360.0); }

double norm(QPointF v) { return std::hypot(v.x(), v.y()); }

QString conLabel(ConKind kind) { return QString::fromUtf8(kindRows()[std::size_t(kind)].label); }

QString conName(ConKind kind) { return QString::fromLatin1(kindRows()[std::size_t(kind)].name); }

std::optional<ConKind> conKindNamed(const QString& name) {
    for (const KindRow& row : kindRows())
        if (name == QLatin1String(row.name)) return row.kind;
    return std::nullopt;
}

QPointF polar(QPointF origin, double r, double degrees) {
    return origin + QPointF(r * std::cos(degrees * kRadian), r * std::sin(degrees * kRadian));
}

double angleOf(QPointF a, QPointF b) { return std::atan2(b.y() - a.y(), b.x() - a.x()) / kRadian; }

double angleAt(QPointF vertex, QPointF a, QPointF b) {
    const QPointF u = a - vertex, v = b - vertex;
    const double lengths = norm(u) * norm(v);
    if (!(lengths > 0)) return 0;
    const double c = std::clamp((u.x() * v.x() + u.y() * v.y()) / lengths, -1.0, 1.0);
    return std::acos(c) / kRadian;
}

QString cm(double x) { return fixedText(std::round(10 * x) / 10, 1) + QStringLiteral(" cm"); }

QList<QPointF> circlesMeet(QPointF c1, QPointF c2, double r1, double r2) {
    const double d = norm(c2 - c1);
    if (d == 0) return {};
    if (d > r1 + r2 + 1e-9 || d < std::abs(r1 - r2) - 1e-9) return {};
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const QPointF u = (c2 - c1) / d;
    const QPointF base = c1 + a * u;
    const QPointF n(-u.y(), u.x());
    return {base + h * n, base - h * n};
}

ArcMark ArcMark::through(QPointF centre, QPointF point, double spread) {
    return ArcMark{centre, norm(point - centre), angleOf(centre, point) - spread, 2 * spread};
}

Construction Construction::make(ConKind kind, const QList<int>& sides) {
    Construction con;
    switch (kind) {
    case ConKind::bisectLine: con.steps = bisectLine(); break;
    case ConKind::bisectAngle: con.steps = bisectAngle(); break;
    case ConKind::a60: con.steps = a60(); break;
    case ConKind::a30: con.steps = a30(); break;
    case ConKind::a90: con.steps = ninetyStart(); break;
    case ConKind::a45: con.steps = a45(); break;
    case ConKind::a120: con.steps = a120(); break;
    case ConKind::a75: con.steps = a75(); break;
    case ConKind::a135: con.steps = a135(); break;
    case ConKind::perpendicular: con.steps = perpendicular(); break;
    case ConKind::sss: return sss(sides);
    case ConKind::sas: return sas(sides);
    }
    return con;
}

QList<int> Construction::sidesFor(ConKind kind, SeededRandom& rng) {
    if (kind == ConKind::sas) {
        const int pq = 6 + int(rng.nextInt(4));
        const int pr = 4 + int(rng.nextInt(5));
        return {pq, pr};
    }
    for (;;) {
        const int ab = 6 + int(rng.nextInt(4));
        const int ac = 4 + int(rng.nextInt(5));
        const int bc = 4 + int(rng.nextInt(5));
        if (!(ac + bc > ab + 1 && ab + ac > bc && ab + bc > ac)) continue;
        const QPointF a(0, 0), b(ab, 0);
        const auto meet = circlesMeet(a, b, ac, bc);
        if (meet.isEmpty()) continue;
        const QPointF c = meet[0];
        if (angleAt(a, b, c) >= 30 && angleAt(b, a, c) >= 30 && angleAt(c, a, b) >= 30) return {ab, ac, bc};
    }
}

QList<QPointF> Construction::extent() const {
    QList<QPointF> points;
    for (const ConStep& step : steps)
        for (const Mark& mark : step.marks) {
            if (const auto* l = std::get_if<LineMark>(&mark)) points << l->from << l->to;
            else if (const auto* n = std::get_if<LengthMark>(&mark)) points << n->from << n->to;
            else if (const auto* p = std::get_if<PointMark>(&mark)) points << p->at;
            else if (const auto* g = std::get_if<AngleMark>(&mark)) points << g->at;
            else if (const auto* a = std::get_if<ArcMark>(&mark))
                for (int j = 0; j <= 8; ++j) points << polar(a->centre, a->radius, a->start + j * a->sweep / 8);
        }
    return points;
}

QString measureText(const Construction& con) {
    const double answer = con.answer.value_or(0);
    if (con.unit == QStringLiteral("°")) return fixedText(answer, 0) + QStringLiteral("°");
    return cm(answer);
}

std::optional<double> firstNumber(const QString& typed) {
    static const QRegularExpression number(QStringLiteral("-?\\d*\\.?\\d+"));
    QString text = typed;
    text.replace(QChar(0x2212), QLatin1Char('-'));
    const auto match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString found = match.captured();
    return readDecimal(found);
}

std::optional<bool> checkMeasure(const Construction& con, const QString& typed) {
    const auto v = firstNumber(typed);
    if (!v) return std::nullopt;
    const double bound = con.unit == QStringLiteral("°") ? 2.01 : 0.201;
    return std::isfinite(*v) && std::abs(*v - con.answer.value_or(0)) <= bound;
}

} // namespace qb::geometry
