#include "quillbrook_desktop/screens/tools/trig/trig_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb::trig {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The modulus that is never negative.
double mod(double x, double m) {
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

const SideNames kPlainNames{QStringLiteral("opposite"), QStringLiteral("adjacent"), QStringLiteral("hypotenuse")};
const SideNames kOutdoorNames{QStringLiteral("height"), QStringLiteral("distance"), QStringLiteral("line of sight")};

struct Step {
    const char* function;
    const char* op;
    const char* mnemonic;
};

// The function, operator and mnemonic that find `wanted` from `known`.
Step stepOf(TriSide known, TriSide wanted) {
    using enum TriSide;
    if (known == hypotenuse) return wanted == opposite ? Step{"sin", "×", "SOH"} : Step{"cos", "×", "CAH"};
    if (known == adjacent) return wanted == opposite ? Step{"tan", "×", "TOA"} : Step{"cos", "÷", "CAH"};
    return wanted == adjacent ? Step{"tan", "÷", "TOA"} : Step{"sin", "÷", "SOH"};
}

QChar letterOf(int index, bool capital) {
    const char c = char((capital ? 'A' : 'a') + index);
    return QChar(c);
}

} // namespace

QString sceneKey(Scene scene) {
    switch (scene) {
    case Scene::triangle: return QStringLiteral("triangle");
    case Scene::elevation: return QStringLiteral("elevation");
    case Scene::depression: return QStringLiteral("depression");
    }
    return {};
}

std::optional<Scene> sceneFromKey(const QString& key) {
    for (Scene scene : {Scene::triangle, Scene::elevation, Scene::depression})
        if (sceneKey(scene) == key) return scene;
    return std::nullopt;
}

QString sideKey(TriSide side) { return kPlainNames[std::size_t(side)]; }

std::optional<TriSide> sideFromKey(const QString& key) {
    for (TriSide side : {TriSide::opposite, TriSide::adjacent, TriSide::hypotenuse})
        if (sideKey(side) == key) return side;
    return std::nullopt;
}

QString givenKey(TriangleGiven given) {
    switch (given) {
    case TriangleGiven::sas: return QStringLiteral("sas");
    case TriangleGiven::sss: return QStringLiteral("sss");
    case TriangleGiven::aas: return QStringLiteral("aas");
    }
    return {};
}

std::optional<TriangleGiven> givenFromKey(const QString& key) {
    for (TriangleGiven given : {TriangleGiven::sas, TriangleGiven::sss, TriangleGiven::aas})
        if (givenKey(given) == key) return given;
    return std::nullopt;
}

SideNames sideNames(Scene scene) { return scene == Scene::triangle ? kPlainNames : kOutdoorNames; }

QString sceneUnit(Scene scene) { return scene == Scene::triangle ? QStringLiteral("cm") : QStringLiteral("m"); }

QString capitalised(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString fx(double x, int places) { return placesText(x, places); }

QString n(double x) { return fixedText(x, 2); }

double table4(double x) { return std::round(x * 1e4) / 1e4; }

double roundedTo(double x, int places) {
    if (!std::isfinite(x)) return x;
    QString text = fixedText(x, places);
    text.replace(QChar(0x2212), u'-');
    return text.toDouble();
}

double acosDegrees(double x) { return std::acos(std::clamp(x, -1.0, 1.0)) * 180 / kPi; }

double asinDegrees(double x) { return std::asin(std::clamp(x, -1.0, 1.0)) * 180 / kPi; }

QString par(double x) {
    const QString text = fx(x, 4);
    return x < 0 ? u'(' + text + u')' : text;
}

QPointF dir(double a) { return {std::cos(a), std::sin(a)}; }

double radians(double degrees) { return degrees * kPi / 180; }

// ---- Right-angled triangles ----

RightTriangle::RightTriangle(TriSide known_, double theta_, double length_)
    : known(known_), theta(theta_), length(length_), sine(table4(std::sin(radians(theta_)))),
      cosine(table4(std::cos(radians(theta_)))), tangent(table4(std::tan(radians(theta_)))) {}

double RightTriangle::of(TriSide side) const {
    using enum TriSide;
    const double l = length;
    switch (known) {
    case opposite: return side == opposite ? l : side == adjacent ? l / tangent : l / sine;
    case adjacent: return side == opposite ? l * tangent : side == adjacent ? l : l / cosine;
    case hypotenuse: return side == opposite ? l * sine : side == adjacent ? l * cosine : l;
    }
    return l;
}

std::vector<Line> RightTriangle::working(const SideNames& names, const QString& unit) const {
    std::vector<Line> lines;
    const auto name = [&](TriSide side) { return names[std::size_t(side)]; };
    for (TriSide side : {TriSide::opposite, TriSide::adjacent, TriSide::hypotenuse}) {
        if (side == known) continue;
        const Step step = stepOf(known, side);
        const QString function = QString::fromLatin1(step.function);
        const double ratio = function == u"sin" ? sine : function == u"cos" ? cosine : tangent;
        const QString op = QString::fromUtf8(step.op);
        lines.emplace_back(name(side) + QStringLiteral(" = ") + name(known) + u' ' + op + u' ' + function + u' ' + n(theta) +
                               QStringLiteral("° (") + QString::fromLatin1(step.mnemonic) + u')',
                           n(length) + u' ' + op + u' ' + fx(ratio, 4) + QStringLiteral(" = ") + fx(of(side), 2) + u' ' + unit);
    }
    const double o = roundedTo(of(TriSide::opposite), 2);
    const double a = roundedTo(of(TriSide::adjacent), 2);
    lines.emplace_back(QStringLiteral("Check: ") + name(TriSide::opposite) + u8s("² + ") + name(TriSide::adjacent) + u8s("² = ") +
                           name(TriSide::hypotenuse) + u8s("²"),
                       fx(o, 2) + u8s("² + ") + fx(a, 2) + u8s("² = ") + fx(o * o + a * a, 2) + u8s(" ≈ ") +
                           fx(of(TriSide::hypotenuse), 2) + u8s("²"));
    return lines;
}

SceneQuestion sceneQuestion(Scene scene) {
    switch (scene) {
    case Scene::triangle: return {TriSide::hypotenuse, 30, 10};
    case Scene::elevation: return {TriSide::adjacent, 28, 40};
    case Scene::depression: return {TriSide::opposite, 25, 60};
    }
    return {TriSide::hypotenuse, 30, 10};
}

double knownLengthAfterSwitch(Scene scene, const RightTriangle& triangle, TriSide side) {
    const bool plain = scene == Scene::triangle;
    const double rounded = roundedTo(triangle.of(side), plain ? 1 : 0);
    return plain ? safeClamp(rounded, 1, 20) : safeClamp(rounded, 5, 150);
}

// ---- Angles of any size ----

int AngleReading::quadrant() const {
    if (degrees < 90) return 1;
    if (degrees < 180) return 2;
    if (degrees < 270) return 3;
    return 4;
}

double AngleReading::acute() const {
    switch (quadrant()) {
    case 1: return degrees;
    case 2: return 180 - degrees;
    case 3: return degrees - 180;
    default: return 360 - degrees;
    }
}

bool AngleReading::onAxis() const { return mod(degrees, 90) == 0; }

bool AngleReading::positive(const QString& ratio) const {
    switch (quadrant()) {
    case 1: return true;
    case 2: return ratio == u"sin";
    case 3: return ratio == u"tan";
    default: return ratio == u"cos";
    }
}

double AngleReading::clean(double x) { return std::abs(x) < 1e-12 ? 0.0 : x; }

std::optional<double> AngleReading::value(const QString& ratio) const {
    const double t = radians(degrees);
    if (ratio == u"sin") return clean(std::sin(t));
    if (ratio == u"cos") return clean(std::cos(t));
    if (mod(degrees, 180) == 90) return std::nullopt;
    return clean(std::tan(t));
}

std::optional<QString> AngleReading::exact(const QString& ratio) const {
    const double a = acute();
    if (a != std::floor(a)) return std::nullopt;
    struct Row {
        int angle;
        const char* sin;
        const char* cos;
        const char* tan;
    };
    static const Row rows[] = {{0, "0", "1", "0"},
                               {30, "1/2", "√3/2", "1/√3"},
                               {45, "1/√2", "1/√2", "1"},
                               {60, "√3/2", "1/2", "√3"},
                               {90, "1", "0", "undefined"}};
    for (const Row& row : rows) {
        if (row.angle != int(a)) continue;
        const char* entry = ratio == u"sin" ? row.sin : ratio == u"cos" ? row.cos : ratio == u"tan" ? row.tan : nullptr;
        if (!entry) return std::nullopt;
        const QString text = QString::fromUtf8(entry);
        if (text != u"0" && text != u"undefined" && value(ratio).value_or(0) < 0) return QChar(0x2212) + text;
        return text;
    }
    return std::nullopt;
}

QString AngleReading::line(const QString& ratio) const {
    const QString t = n(degrees) + u8s("°");
    const auto v = value(ratio);
    if (!v) return ratio + u' ' + t + QStringLiteral(" is undefined: cos ") + t + QStringLiteral(" = 0");
    if (degrees >= 90 && !onAxis())
        return ratio + u' ' + t + QStringLiteral(" = ") + (positive(ratio) ? QChar(u'+') : QChar(0x2212)) + ratio + u' ' +
               n(acute()) + u8s("° = ") + fx(*v, 4);
    return ratio + u' ' + t + QStringLiteral(" = ") + fx(*v, 4);
}

QString AngleReading::where() const {
    const QString t = n(degrees) + u8s("°");
    const QString a = n(acute());
    if (onAxis()) return t + QStringLiteral(" lies on an axis, between two quadrants.");
    switch (quadrant()) {
    case 1: return t + QStringLiteral(" is in the first quadrant: all three ratios are positive.");
    case 2:
        return t + u8s(" is in the second quadrant: only sine is positive. Its acute angle is 180° − ") + t + QStringLiteral(" = ") +
               a + u8s("°.");
    case 3:
        return t + QStringLiteral(" is in the third quadrant: only tangent is positive. Its acute angle is ") + t +
               u8s(" − 180° = ") + a + u8s("°.");
    default:
        return t + u8s(" is in the fourth quadrant: only cosine is positive. Its acute angle is 360° − ") + t + QStringLiteral(" = ") +
               a + u8s("°.");
    }
}

CircleLayout::CircleLayout(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    if (w > 1.25 * h) {
        r = std::min(0.36 * h, 0.2 * w);
        c = QPointF(60 + r, h / 2);
        graph = QRectF(QPointF(c.x() + r + 80, h / 2 - r), QPointF(w - 24, h / 2 + r));
    } else {
        r = std::min(0.3 * w, 0.21 * h);
        c = QPointF(w / 2, 44 + r);
        graph = QRectF(QPointF(48, c.y() + r + 60), QPointF(w - 24, h - 30));
    }
}

double CircleLayout::angleAt(const QPointF& p) const {
    return mod(std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180 / kPi + 360, 360);
}

std::optional<int> CircleLayout::pressed(const QPointF& p) const {
    if (!(r > 0)) return std::nullopt;
    if (std::hypot(p.x() - c.x(), p.y() - c.y()) >= 1.4 * r) return std::nullopt;
    return int(mod(std::round(angleAt(p)), 360));
}

// ---- Any triangle ----

SolvedTriangle SolvedTriangle::sas(double b, double c, double angleA) {
    SolvedTriangle t;
    const double cA = table4(std::cos(radians(angleA)));
    const double sA = table4(std::sin(radians(angleA)));
    const double e = b * b + c * c - 2 * b * c * cA;
    const double a = roundedTo(std::sqrt(std::max(e, 0.0)), 2);
    t.working.emplace_back(u8s("Cosine rule: a² = b² + c² − 2bc cos A"),
                           n(b) + u8s("² + ") + n(c) + u8s("² − 2 × ") + n(b) + u8s(" × ") + n(c) + u8s(" × ") + par(cA) +
                               QStringLiteral(" = ") + fx(e, 2));
    t.working.emplace_back(u8s("a = √") + fx(e, 2), fx(a, 2) + QStringLiteral(" cm"));
    // The angle facing the shorter given side (never obtuse) comes from the
    // height dropped onto the other given side: it splits that side into
    // x cos A and the rest, so tan X = x sin A ÷ (other − x cos A). That
    // uses only the given sides and the table's sin A and cos A. The sine
    // rule divides by the two-place a (in a thin triangle, b = c = 2 cm and
    // A = 11°, its sine passes 1 and the angle comes out 90° where it is
    // 84.5°), and the cosine rule with that a is as poorly conditioned for
    // a small angle; both can be degrees off.
    const bool facingB = b <= c;
    const QChar x = facingB ? u'B' : u'C', y = facingB ? u'C' : u'B';
    const QChar other = facingB ? u'c' : u'b';
    const double side = facingB ? b : c;
    const double otherSide = facingB ? c : b;
    const double tX = table4(side * sA / (otherSide - side * cA));
    const double angleX = std::atan(tX) * 180 / kPi;
    t.working.emplace_back(QStringLiteral("tan ") + x + QStringLiteral(" = ") + x.toLower() + u8s(" sin A ÷ (") + other +
                               u8s(" − ") + x.toLower() + QStringLiteral(" cos A)"),
                           n(side) + u8s(" × ") + fx(sA, 4) + u8s(" ÷ (") + n(otherSide) + u8s(" − ") + n(side) + u8s(" × ") +
                               par(cA) + QStringLiteral(") = ") + fx(tX, 4) + QStringLiteral(", so ") + x +
                               QStringLiteral(" = ") + fx(angleX, 1) + u8s("°"));
    const double angleY = 180 - angleA - angleX;
    t.working.emplace_back(y + u8s(" = 180° − A − ") + x,
                           u8s("180° − ") + n(angleA) + u8s("° − ") + fx(angleX, 1) + u8s("° = ") + fx(angleY, 1) + u8s("°"));
    t.area = 0.5 * b * c * sA;
    t.working.emplace_back(u8s("Area = ½ bc sin A"), u8s("½ × ") + n(b) + u8s(" × ") + n(c) + u8s(" × ") + fx(sA, 4) +
                                                     QStringLiteral(" = ") + fx(t.area, 2) + u8s(" cm²"));
    t.sides = {a, b, c};
    t.angles = {angleA, facingB ? angleX : angleY, facingB ? angleY : angleX};
    t.given = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("A")};
    return t;
}

SolvedTriangle SolvedTriangle::sss(double a, double b, double c) {
    SolvedTriangle t;
    t.sides = {a, b, c};
    t.given = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const auto& sd = t.sides;
    int l = 0;
    for (int i = 1; i < 3; ++i)
        if (sd[std::size_t(i)] > sd[std::size_t(l)]) l = i;
    const int f = l == 0 ? 1 : 0;
    const int h = l == 2 ? 1 : 2;
    const double sL = sd[std::size_t(l)], sF = sd[std::size_t(f)], sH = sd[std::size_t(h)];
    if (!(sF + sH > sL)) {
        t.valid = false;
        t.angles = {kNaN, kNaN, kNaN};
        t.area = kNaN;
        t.working.emplace_back(QStringLiteral("These sides do not make a triangle"),
                               n(sF) + QStringLiteral(" + ") + n(sH) + QStringLiteral(" = ") + n(sF + sH) +
                                   QStringLiteral(", not more than ") + n(sL) +
                                   QStringLiteral(": the two shorter sides must reach past the longest."));
        return t;
    }
    const QChar P = letterOf(l, true), Q = letterOf(f, true), R = letterOf(h, true);
    const QChar p = letterOf(l, false), q = letterOf(f, false), r = letterOf(h, false);
    const double cP = table4((sF * sF + sH * sH - sL * sL) / (2 * sF * sH));
    const double angleP = acosDegrees(cP);
    const double sP = table4(std::sin(radians(angleP)));
    const double sQ = table4(sF * sP / sL);
    const double angleQ = asinDegrees(sQ);
    const double angleR = 180 - angleP - angleQ;
    t.area = 0.5 * sF * sH * sP;
    t.working.emplace_back(QStringLiteral("The largest angle, ") + P + QStringLiteral(", faces the longest side. Cosine rule: cos ") +
                               P + QStringLiteral(" = (") + q + u8s("² + ") + r + u8s("² − ") + p + u8s("²) ÷ 2") + q + r,
                           u'(' + n(sF * sF) + QStringLiteral(" + ") + n(sH * sH) + u8s(" − ") + n(sL * sL) + u8s(") ÷ ") +
                               n(2 * sF * sH) + QStringLiteral(" = ") + fx(cP, 4) + QStringLiteral(", so ") + P +
                               QStringLiteral(" = ") + fx(angleP, 1) + u8s("°"));
    t.working.emplace_back(QStringLiteral("Sine rule: sin ") + Q + QStringLiteral(" = ") + q + QStringLiteral(" sin ") + P +
                               u8s(" ÷ ") + p,
                           n(sF) + u8s(" × ") + fx(sP, 4) + u8s(" ÷ ") + n(sL) + QStringLiteral(" = ") + fx(sQ, 4) +
                               QStringLiteral(", so ") + Q + QStringLiteral(" = ") + fx(angleQ, 1) + u8s("°"));
    t.working.emplace_back(R + u8s(" = 180° − ") + P + u8s(" − ") + Q,
                           u8s("180° − ") + fx(angleP, 1) + u8s("° − ") + fx(angleQ, 1) + u8s("° = ") + fx(angleR, 1) + u8s("°"));
    t.working.emplace_back(u8s("Area = ½ ") + q + r + QStringLiteral(" sin ") + P,
                           u8s("½ × ") + n(sF) + u8s(" × ") + n(sH) + u8s(" × ") + fx(sP, 4) + QStringLiteral(" = ") +
                               fx(t.area, 2) + u8s(" cm²"));
    t.angles[std::size_t(l)] = angleP;
    t.angles[std::size_t(f)] = angleQ;
    t.angles[std::size_t(h)] = angleR;
    return t;
}

SolvedTriangle SolvedTriangle::aas(double angleA, double angleB, double a) {
    SolvedTriangle t;
    const double angleC = 180 - angleA - angleB;
    const double sA = table4(std::sin(radians(angleA)));
    const double sB = table4(std::sin(radians(angleB)));
    const double sC = table4(std::sin(radians(angleC)));
    const double b = roundedTo(a * sB / sA, 2);
    const double c = roundedTo(a * sC / sA, 2);
    t.area = 0.5 * a * b * sC;
    t.working.emplace_back(u8s("C = 180° − A − B"),
                           u8s("180° − ") + n(angleA) + u8s("° − ") + n(angleB) + u8s("° = ") + n(angleC) + u8s("°"));
    t.working.emplace_back(u8s("Sine rule: b = a sin B ÷ sin A"), n(a) + u8s(" × ") + fx(sB, 4) + u8s(" ÷ ") + fx(sA, 4) +
                                                                    QStringLiteral(" = ") + fx(b, 2) + QStringLiteral(" cm"));
    t.working.emplace_back(u8s("c = a sin C ÷ sin A"), n(a) + u8s(" × ") + fx(sC, 4) + u8s(" ÷ ") + fx(sA, 4) + QStringLiteral(" = ") +
                                                         fx(c, 2) + QStringLiteral(" cm"));
    t.working.emplace_back(u8s("Area = ½ ab sin C"), u8s("½ × ") + n(a) + u8s(" × ") + fx(b, 2) + u8s(" × ") + fx(sC, 4) +
                                                       QStringLiteral(" = ") + fx(t.area, 2) + u8s(" cm²"));
    t.sides = {a, b, c};
    t.angles = {angleA, angleB, angleC};
    t.given = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")};
    return t;
}

} // namespace qb::trig
