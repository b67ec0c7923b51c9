#include "quillbrook_desktop/screens/tools/trig/trig_question.h"

#include "quillbrook_desktop/screens/tools/trig/trig_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace qb::trig {

namespace {
QString whole(int k) { return QString::number(k); }

// A whole number from a to b, both included.
int between(SeededRandom& rng, int a, int b) { return a + int(rng.nextInt(std::uint32_t(b - a + 1))); }

TrigQuestion base(int kind, QString text, QStringList working) {
    TrigQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    return q;
}

// A question whose answer is a length or an area: the last line of the
// working is the expression worked to two places and rounded to one.
TrigQuestion length(int kind, QString text, const QString& unit, QStringList working, const QString& expression,
                    double answer) {
    TrigQuestion q = base(kind, std::move(text), std::move(working));
    q.working << expression + QStringLiteral(" = ") + fx(answer, 2) + u8s(" ≈ ") + fx(answer, 1) + u' ' + unit;
    q.answer = answer;
    q.unit = unit;
    q.shown = fx(answer, 1) + u' ' + unit;
    q.tolerance = TrigQuestion::lengthTolerance(answer);
    return q;
}

TrigQuestion angle(TrigQuestion q, double answer) {
    q.answer = answer;
    q.shown = whole(int(std::round(answer))) + u8s("°");
    q.tolerance = 0.6;
    return q;
}

struct Exact {
    const char* expression;
    double value;
    const char* first;
    const char* second;
};

const std::array<Exact, 9> kExact{{
    {"sin 30° + cos 60°", 1, "sin 30° = 1/2 and cos 60° = 1/2", "so sin 30° + cos 60° = 1/2 + 1/2 = 1"},
    {"sin 60° × cos 30°", 0.75, "sin 60° = √3/2 and cos 30° = √3/2", "so sin 60° × cos 30° = 3/4 = 0.75"},
    {"tan 45° − sin 30°", 0.5, "tan 45° = 1 and sin 30° = 1/2", "so tan 45° − sin 30° = 1 − 1/2 = 0.5"},
    {"tan 60° × tan 30°", 1, "tan 60° = √3 and tan 30° = 1/√3", "so tan 60° × tan 30° = √3 × 1/√3 = 1"},
    {"cos 60° ÷ sin 30°", 1, "cos 60° = 1/2 and sin 30° = 1/2", "so cos 60° ÷ sin 30° = 1/2 ÷ 1/2 = 1"},
    {"sin 45° × cos 45°", 0.5, "sin 45° = 1/√2 and cos 45° = 1/√2", "so sin 45° × cos 45° = 1/2 = 0.5"},
    {"sin² 60° + cos 60°", 1.25, "sin 60° = √3/2, so sin² 60° = 3/4; cos 60° = 1/2",
     "so sin² 60° + cos 60° = 3/4 + 1/2 = 5/4 = 1.25"},
    {"2 sin 30° + tan 45°", 2, "sin 30° = 1/2 and tan 45° = 1", "so 2 sin 30° + tan 45° = 1 + 1 = 2"},
    {"cos² 45° + sin 30°", 1, "cos 45° = 1/√2, so cos² 45° = 1/2; sin 30° = 1/2", "so cos² 45° + sin 30° = 1/2 + 1/2 = 1"},
}};

TrigQuestion rightSide(SeededRandom& rng) {
    const int p = between(rng, 20, 70);
    const int l = between(rng, 5, 20);
    using enum TriSide;
    const TriSide given = pick(rng, {opposite, adjacent, hypotenuse});
    std::vector<TriSide> others;
    for (TriSide side : {opposite, adjacent, hypotenuse})
        if (side != given) others.push_back(side);
    const TriSide wanted = pick(rng, others);
    const RightTriangle tri(given, p, l);
    const auto name = [](TriSide side) {
        return side == hypotenuse ? QStringLiteral("|PR|") : side == opposite ? QStringLiteral("|QR|") : QStringLiteral("|PQ|");
    };
    const auto role = [](TriSide side) {
        return side == hypotenuse ? QStringLiteral("the hypotenuse")
                                  : side == adjacent ? QStringLiteral("adjacent to P") : QStringLiteral("opposite P");
    };
    const auto pair = [&](TriSide x, TriSide y) { return (given == x && wanted == y) || (given == y && wanted == x); };
    QString ratio = QStringLiteral("tan"), ratioName = QStringLiteral("tangent (TOA)");
    double value = tri.tangent;
    if (pair(opposite, hypotenuse)) {
        ratio = QStringLiteral("sin"), ratioName = QStringLiteral("sine (SOH)"), value = tri.sine;
    } else if (pair(adjacent, hypotenuse)) {
        ratio = QStringLiteral("cos"), ratioName = QStringLiteral("cosine (CAH)"), value = tri.cosine;
    }
    const QString op = given == hypotenuse || (given == adjacent && wanted == opposite) ? u8s("×") : u8s("÷");
    return length(0,
                  u8s("In triangle PQR, angle Q = 90°, angle P = ") + n(p) + u8s("° and ") + name(given) + QStringLiteral(" = ") +
                      n(l) + QStringLiteral(" cm. Find ") + name(wanted) + QStringLiteral(", correct to one decimal place."),
                  QStringLiteral("cm"),
                  {name(wanted) + QStringLiteral(" is ") + role(wanted) + QStringLiteral(" and ") + name(given) +
                   QStringLiteral(" is ") + role(given) + QStringLiteral(", so use ") + ratioName + u'.'},
                  name(wanted) + QStringLiteral(" = ") + n(l) + u' ' + op + u' ' + ratio + u' ' + n(p) + u8s("° = ") + n(l) + u' ' +
                      op + u' ' + fx(value, 4),
                  tri.of(wanted));
}

TrigQuestion rightAngle(SeededRandom& rng) {
    struct Triple {
        const char* s1;
        const char* s2;
        const char* ratio;
    };
    static const std::array<Triple, 3> triples{{{"|QR|", "|PQ|", "tan"}, {"|QR|", "|PR|", "sin"}, {"|PQ|", "|PR|", "cos"}}};
    const Triple& t = pick(rng, triples);
    const QString ratio = QString::fromLatin1(t.ratio), s1 = QString::fromLatin1(t.s1), s2 = QString::fromLatin1(t.s2);
    const int a = between(rng, 3, 12);
    const int b = ratio == u"tan" ? between(rng, 3, 15) : between(rng, a + 2, a + 10);
    const double r = table4(double(a) / b);
    const double p = ratio == u"tan" ? std::atan(r) * 180 / kPi : ratio == u"sin" ? asinDegrees(r) : acosDegrees(r);
    const QString rule = ratio == u"tan"   ? u8s("opposite ÷ adjacent (TOA)")
                         : ratio == u"sin" ? u8s("opposite ÷ hypotenuse (SOH)")
                                           : u8s("adjacent ÷ hypotenuse (CAH)");
    return angle(base(1,
                      u8s("In triangle PQR, angle Q = 90°, ") + s1 + QStringLiteral(" = ") + whole(a) + QStringLiteral(" cm and ") +
                          s2 + QStringLiteral(" = ") + whole(b) +
                          QStringLiteral(" cm. Find angle P, correct to the nearest degree."),
                      {s1 + QStringLiteral(" is ") + (s1 == u"|QR|" ? QStringLiteral("opposite P") : QStringLiteral("adjacent to P")) +
                           QStringLiteral(" and ") + s2 + QStringLiteral(" is ") +
                           (s2 == u"|PR|" ? QStringLiteral("the hypotenuse") : QStringLiteral("adjacent to P")) + u'.',
                       ratio + QStringLiteral(" P = ") + rule + QStringLiteral(" = ") + s1 + u8s(" ÷ ") + s2 + QStringLiteral(" = ") +
                           whole(a) + u8s(" ÷ ") + whole(b) + QStringLiteral(" = ") + fx(r, 4),
                       QStringLiteral("P = ") + ratio + u8s("⁻¹ ") + fx(r, 4) + QStringLiteral(" = ") + fx(p, 1) + u8s("° ≈ ") +
                           whole(int(std::round(p))) + u8s("°")}),
                 p);
}

TrigQuestion tower(SeededRandom& rng) {
    const double d = pick(rng, {20.0, 25.0, 30.0, 40.0, 45.0, 50.0, 60.0, 80.0, 100.0});
    const int theta = between(rng, 20, 65);
    const double t = table4(std::tan(radians(theta)));
    return length(2,
                  QStringLiteral("From a point on level ground ") + n(d) +
                      QStringLiteral(" m from the foot of a tower, the angle of elevation of the top of the tower is ") +
                      n(theta) + u8s("°. Find the height of the tower, correct to one decimal place."),
                  QStringLiteral("m"),
                  {u8s("The height is opposite the angle and the distance is next to it: tan ") + n(theta) + u8s("° = height ÷ ") +
                   n(d) + QStringLiteral(" (TOA).")},
                  QStringLiteral("height = ") + n(d) + u8s(" × tan ") + n(theta) + u8s("° = ") + n(d) + u8s(" × ") + fx(t, 4), d * t);
}

TrigQuestion cliff(SeededRandom& rng) {
    const double h = pick(rng, {30.0, 40.0, 45.0, 50.0, 60.0, 75.0, 80.0, 100.0, 120.0});
    const int theta = between(rng, 20, 65);
    const double t = table4(std::tan(radians(theta)));
    return length(3,
                  QStringLiteral("From the top of a cliff ") + n(h) +
                      QStringLiteral(" m high, the angle of depression of a boat at sea is ") + n(theta) +
                      u8s("°. How far is the boat from the foot of the cliff? Give your answer correct to one decimal place."),
                  QStringLiteral("m"),
                  {QStringLiteral("The angle of elevation of the top from the boat is also ") + n(theta) +
                       u8s("°: alternate angles between the horizontals."),
                   QStringLiteral("tan ") + n(theta) + u8s("° = ") + n(h) + u8s(" ÷ distance, so distance = ") + n(h) +
                       u8s(" ÷ tan ") + n(theta) + u8s("°.")},
                  QStringLiteral("distance = ") + n(h) + u8s(" ÷ ") + fx(t, 4), h / t);
}

TrigQuestion sineRule(SeededRandom& rng) {
    const int a = between(rng, 30, 80);
    const int b = between(rng, 30, std::min(80, 150 - a));
    const int side = between(rng, 5, 15);
    const double sA = table4(std::sin(radians(a)));
    const double sB = table4(std::sin(radians(b)));
    return length(4,
                  QStringLiteral("In triangle ABC, angle A = ") + n(a) + u8s("°, angle B = ") + n(b) + u8s("° and |BC| = ") +
                      n(side) + QStringLiteral(" cm. Find |AC|, correct to one decimal place."),
                  QStringLiteral("cm"),
                  {u8s("|BC| faces A and |AC| faces B, so use the sine rule: |AC| ÷ sin B = |BC| ÷ sin A.")},
                  QStringLiteral("|AC| = ") + n(side) + u8s(" × sin ") + n(b) + u8s("° ÷ sin ") + n(a) + u8s("° = ") + n(side) +
                      u8s(" × ") + fx(sB, 4) + u8s(" ÷ ") + fx(sA, 4),
                  side * sB / sA);
}

TrigQuestion cosineRule(SeededRandom& rng) {
    const int c = between(rng, 4, 15);
    const int b = between(rng, 4, 15);
    const double a = pick(rng, {35.0, 40.0, 50.0, 55.0, 60.0, 70.0, 80.0, 100.0, 110.0, 120.0, 130.0});
    const double k = table4(std::cos(radians(a)));
    const double bc2 = double(b) * b + double(c) * c - 2.0 * b * c * k;
    return length(5,
                  QStringLiteral("In triangle ABC, |AB| = ") + n(c) + QStringLiteral(" cm, |AC| = ") + n(b) +
                      QStringLiteral(" cm and angle A = ") + n(a) + u8s("°. Find |BC|, correct to one decimal place."),
                  QStringLiteral("cm"),
                  {u8s("Two sides and the angle between them: the cosine rule, |BC|² = |AC|² + |AB|² − 2 × |AC| × |AB| × cos A."),
                   u8s("|BC|² = ") + n(b) + u8s("² + ") + n(c) + u8s("² − 2 × ") + n(b) + u8s(" × ") + n(c) + u8s(" × ") + par(k) +
                       QStringLiteral(" = ") + fx(bc2, 2)},
                  u8s("|BC| = √") + fx(bc2, 2), std::sqrt(std::max(bc2, 0.0)));
}

TrigQuestion largestAngle(SeededRandom& rng) {
    std::array<int, 3> sides{};
    do {
        for (int& side : sides) side = between(rng, 4, 14);
        std::sort(sides.begin(), sides.end());
    } while (!(sides[0] + sides[1] > sides[2] + 1 && sides[0] != sides[2]));
    const int p = sides[0], q = sides[1], r = sides[2];
    const double k = table4(double(p * p + q * q - r * r) / (2.0 * p * q));
    const double theta = acosDegrees(k);
    return angle(base(6,
                      QStringLiteral("A triangle has sides of ") + whole(p) + QStringLiteral(" cm, ") + whole(q) +
                          QStringLiteral(" cm and ") + whole(r) +
                          QStringLiteral(" cm. Find its largest angle, correct to the nearest degree."),
                      {QStringLiteral("The largest angle faces the longest side, ") + whole(r) +
                           u8s(" cm. Cosine rule: cos θ = (") + whole(p) + u8s("² + ") + whole(q) + u8s("² − ") + whole(r) +
                           u8s("²) ÷ (2 × ") + whole(p) + u8s(" × ") + whole(q) + u')',
                       u8s("cos θ = ") + n(p * p + q * q - r * r) + u8s(" ÷ ") + whole(2 * p * q) + QStringLiteral(" = ") + fx(k, 4),
                       u8s("θ = cos⁻¹ ") + fx(k, 4) + QStringLiteral(" = ") + fx(theta, 1) + u8s("° ≈ ") +
                           whole(int(std::round(theta))) + u8s("°")}),
                 theta);
}

TrigQuestion area(SeededRandom& rng) {
    const int c = between(rng, 4, 15);
    const int b = between(rng, 4, 15);
    const double a = pick(rng, {30.0, 35.0, 45.0, 50.0, 60.0, 70.0, 120.0, 135.0, 150.0});
    const double sA = table4(std::sin(radians(a)));
    return length(7,
                  QStringLiteral("Find the area of triangle ABC in which |AB| = ") + n(c) + QStringLiteral(" cm, |AC| = ") + n(b) +
                      QStringLiteral(" cm and angle BAC = ") + n(a) + u8s("°, correct to one decimal place."),
                  u8s("cm²"), {u8s("Two sides and the angle between them: area = ½ × |AB| × |AC| × sin A.")},
                  u8s("area = ½ × ") + n(c) + u8s(" × ") + n(b) + u8s(" × ") + fx(sA, 4), c * 0.5 * b * sA);
}

TrigQuestion otherQuadrant(SeededRandom& rng) {
    const QString ratio = pick(rng, {QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tan")});
    const double g = pick(rng, {20.0, 35.0, 40.0, 50.0, 55.0, 70.0});
    const int quadrant = between(rng, 2, 4);
    const double theta = quadrant == 2 ? 180 - g : quadrant == 3 ? 180 + g : 360 - g;
    const double t = radians(g);
    const double v = table4(ratio == u"sin" ? std::sin(t) : ratio == u"cos" ? std::cos(t) : std::tan(t));
    const double answer = AngleReading{theta}.positive(ratio) ? v : -v;
    const QString form = quadrant == 2 ? u8s("180° − ") : quadrant == 3 ? u8s("180° + ") : u8s("360° − ");
    const QString place = quadrant == 2   ? QStringLiteral("second quadrant, where only sine")
                          : quadrant == 3 ? QStringLiteral("third quadrant, where only tangent")
                                          : QStringLiteral("fourth quadrant, where only cosine");
    TrigQuestion q = base(8,
                          QStringLiteral("Given that ") + ratio + u' ' + n(g) + u8s("° = ") + fx(v, 4) + QStringLiteral(", find ") +
                              ratio + u' ' + n(theta) + u8s("°."),
                          {n(theta) + u8s("° is in the ") + place + QStringLiteral(" is positive."),
                           n(theta) + u8s("° = ") + form + n(g) + QStringLiteral("°, so ") + ratio + u' ' + n(theta) + u8s("° = ") +
                               (answer < 0 ? u8s("−") : QString()) + ratio + u' ' + n(g) + u8s("° = ") + fx(answer, 4)});
    q.answer = answer;
    q.shown = fx(answer, 4);
    q.tolerance = 0.00051;
    return q;
}

TrigQuestion exactValue(SeededRandom& rng) {
    const Exact& row = pick(rng, kExact);
    TrigQuestion q = base(9,
                          QStringLiteral("Without tables or a calculator, find the value of ") + u8s(row.expression) + u'.',
                          {u8s(row.first), u8s(row.second)});
    q.answer = row.value;
    q.shown = n(row.value);
    q.tolerance = 0.005;
    return q;
}

} // namespace

double TrigQuestion::lengthTolerance(double answer) { return std::max(0.0015 * std::abs(answer), 0.06); }

TrigQuestion TrigQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

TrigQuestion TrigQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return rightSide(rng);
    case 1: return rightAngle(rng);
    case 2: return tower(rng);
    case 3: return cliff(rng);
    case 4: return sineRule(rng);
    case 5: return cosineRule(rng);
    case 6: return largestAngle(rng);
    case 7: return area(rng);
    case 8: return otherQuadrant(rng);
    default: return exactValue(rng);
    }
}

std::optional<double> TrigQuestion::read(const QString& typed) {
    static const QRegularExpression fraction(QStringLiteral(R"(^\s*(-?\d+(?:\.\d+)?)\s*/\s*(\d+(?:\.\d+)?)\s*$)"));
    QString text = typed;
    text.replace(QChar(0x2212), u'-');
    text.remove(u',');
    if (const auto match = fraction.match(text); match.hasMatch()) {
        const double bottom = match.captured(2).toDouble();
        if (bottom == 0) return std::nullopt;
        return match.captured(1).toDouble() / bottom;
    }
    return readTypedAnswer(text);
}

bool TrigQuestion::check(const QString& typed) const {
    const auto value = read(typed);
    if (!value || !answer) return false;
    return withinTolerance(*value, *answer, Tolerance{0, tolerance});
}

} // namespace qb::trig
