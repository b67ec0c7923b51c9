#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace qb::trig {

// The trigonometry tool's models: right-angled triangles in three pictures,
// angles of any size on the unit circle and triangles solved by the sine and
// cosine rules. Everything works as an examination answer with four-figure
// tables: every sine, cosine and tangent is taken to four places first.

inline constexpr double kPi = 3.141592653589793;

// A text from a UTF-8 literal.
inline QString u8s(const char* utf8) { return QString::fromUtf8(utf8); }

// The picture of the ratios mode.
enum class Scene { triangle, elevation, depression };
// The sides of a right-angled triangle, named from the angle θ.
enum class TriSide { opposite, adjacent, hypotenuse };
// What the rules mode is given: two sides and the included angle, three
// sides, or two angles and a side.
enum class TriangleGiven { sas, sss, aas };

using Line = std::pair<QString, QString>;  // a working line: label, text
using SideNames = std::array<QString, 3>;  // by TriSide

QString sceneKey(Scene scene);
std::optional<Scene> sceneFromKey(const QString& key);
QString sideKey(TriSide side);
std::optional<TriSide> sideFromKey(const QString& key);
QString givenKey(TriangleGiven given);
std::optional<TriangleGiven> givenFromKey(const QString& key);

// "opposite", "adjacent", "hypotenuse" in the plain triangle; "height",
// "distance", "line of sight" in the two outdoor pictures.
SideNames sideNames(Scene scene);
// "cm" in the plain triangle, "m" outdoors.
QString sceneUnit(Scene scene);
// The text with its first character in upper case.
QString capitalised(const QString& text);

// x with exactly `places` decimals (halves away from zero), "−" for a
// minus, and a value that shows as zero written without a sign.
QString fx(double x, int places);
// x to two places with trailing zeros and a bare point dropped: 10.00 → "10",
// 2.50 → "2.5".
QString n(double x);
// The four-figure table value: x × 10⁴ rounded (halves away), ÷ 10⁴.
double table4(double x);
// x rounded to `places` as its fixed-point text reads back.
double roundedTo(double x, int places);
// The inverse cosine and sine in degrees of x held within −1 … 1.
double acosDegrees(double x);
double asinDegrees(double x);
// fx(x, 4), in brackets when x is negative.
QString par(double x);
// The unit offset (cos a, sin a) of an angle in radians.
QPointF dir(double radians);
double radians(double degrees);

// A right-angled triangle given one side and θ, its ratios from four-figure
// tables. Made afresh from the tool's state whenever it is needed.
struct RightTriangle {
    RightTriangle(TriSide known, double theta, double length);

    TriSide known;
    double theta;
    double length;
    double sine;
    double cosine;
    double tangent;

    // The length of a side from the known one and the four-figure ratios.
    double of(TriSide side) const;
    // One line for each unknown side (opposite, adjacent, hypotenuse order)
    // and a check by Pythagoras.
    std::vector<Line> working(const SideNames& names, const QString& unit) const;
};

// The question each picture starts from.
struct SceneQuestion {
    TriSide known;
    double theta;
    double side;
};
SceneQuestion sceneQuestion(Scene scene);

// The given length after the known side moves to `side` in the same triangle:
// its present length rounded (one place in the plain triangle, whole metres
// outdoors) and held within the slider's range (1 … 20 cm, 5 … 150 m).
double knownLengthAfterSwitch(Scene scene, const RightTriangle& triangle, TriSide side);

// An angle θ of any size, read as the unit circle reads it (for θ from 0 to
// 360; any value is accepted).
struct AngleReading {
    double degrees = 0;

    // 1 below 90, 2 below 180, 3 below 270, else 4.
    int quadrant() const;
    double acute() const;
    bool onAxis() const;
    // Whether that ratio ("sin", "cos" or "tan") is positive in θ's quadrant.
    bool positive(const QString& ratio) const;
    // The ratio's value cleaned of binary dust; none for the tangent at 90
    // mod 180.
    std::optional<double> value(const QString& ratio) const;
    // 0 for |x| < 1e-12, else x.
    static double clean(double x);
    // The exact value at a special acute angle, with its sign; none elsewhere.
    std::optional<QString> exact(const QString& ratio) const;
    // The working line of one ratio.
    QString line(const QString& ratio) const;
    // The sentence that places θ.
    QString where() const;
};

// The places of the unit circle and the sine and cosine graph on a canvas.
struct CircleLayout {
    explicit CircleLayout(const QSizeF& size);

    QPointF c;
    double r = 0;
    QRectF graph;

    // The angle of a point seen from the centre, anticlockwise on screen, in
    // [0, 360).
    double angleAt(const QPointF& p) const;
    // The whole degree a press or drag at p sets: none beyond 1.4 r (or
    // without room); 359.6 becomes 0, never 360.
    std::optional<int> pressed(const QPointF& p) const;
};

// A triangle solved by the sine and cosine rules, as an examination answer.
// Vertices A, B, C; side a faces A and so on. Lengths in cm, angles in
// degrees.
struct SolvedTriangle {
    std::array<double, 3> sides{};   // a, b, c: given ones as given, found ones to two places
    std::array<double, 3> angles{};  // A, B, C, not rounded; NaN without a triangle
    QStringList given;               // "b", "c", "A" and so on
    std::vector<Line> working;
    double area = 0;                 // NaN without a triangle
    bool valid = true;               // false only for three sides that make no triangle

    static SolvedTriangle sas(double b, double c, double angleA);
    static SolvedTriangle sss(double a, double b, double c);
    static SolvedTriangle aas(double angleA, double angleB, double a);

    bool isGiven(const QString& name) const { return given.contains(name); }
};

} // namespace qb::trig
