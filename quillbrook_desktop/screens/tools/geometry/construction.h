#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace qb {
class SeededRandom;
}

namespace qb::geometry {

// The twelve ruler-and-compasses constructions, in menu order.
enum class ConKind { bisectLine, bisectAngle, a60, a30, a90, a45, a120, a75, a135, perpendicular, sss, sas };

inline constexpr std::array<ConKind, 12> kConKinds{ConKind::bisectLine, ConKind::bisectAngle, ConKind::a60, ConKind::a30,
                                                  ConKind::a90,        ConKind::a45,         ConKind::a120, ConKind::a75,
                                                  ConKind::a135,       ConKind::perpendicular, ConKind::sss, ConKind::sas};

QString conLabel(ConKind kind);
// The enum value's name ("bisectLine"), the key of the lab's option.
QString conName(ConKind kind);
std::optional<ConKind> conKindNamed(const QString& name);

// Radians in a degree.
inline constexpr double kRadian = 0.017453292519943295;
// x mod 360, never negative: 0 up to 360.
double mod360(double x);
// The length of a vector.
double norm(QPointF v);

// Paper geometry is in centimetres, x to the right and y upwards; angles in
// degrees counter-clockwise from +x.
QPointF polar(QPointF origin, double r, double degrees);
// Direction from a to b in degrees, in (−180, 180].
double angleOf(QPointF a, QPointF b);
// The angle at the vertex between the rays to a and to b, 0 to 180 degrees.
double angleAt(QPointF vertex, QPointF a, QPointF b);
// A length on the paper: one decimal, the decimal dropped when it rounds
// whole ("8 cm", "7.2 cm", 7.96 → "8 cm").
QString cm(double x);
// Where two circles meet: none, or two points with the one left of the
// direction c1 → c2 first (touching circles give the same point twice).
QList<QPointF> circlesMeet(QPointF c1, QPointF c2, double r1, double r2);

struct PointMark {
    QPointF at;
    QString label;
    double labelAngle = 0;
};
struct LineMark {
    QPointF from, to;
    bool light = false;
};
struct ArcMark {
    QPointF centre;
    double radius = 0, start = 0, sweep = 0;
    // The arc about the centre through the point, spread degrees to each side.
    static ArcMark through(QPointF centre, QPointF point, double spread = 14);
};
struct AngleMark {
    QPointF at;
    double from = 0, to = 0;
    QString label;
    bool right = false;
    double size = 0;
};
struct LengthMark {
    QPointF from, to;
    QString label;
    double along = 0.5;
};
using Mark = std::variant<PointMark, LineMark, ArcMark, AngleMark, LengthMark>;

struct ConStep {
    QString text;
    QList<Mark> marks;
};

struct Construction {
    QList<ConStep> steps;
    QString measure;              // "∠ACB", "|QR|" or empty
    std::optional<double> answer; // the true value of what is measured
    QString unit = QStringLiteral("cm");

    // Sides are read for sss (AB, AC, BC) and sas (PQ, PR) only.
    static Construction make(ConKind kind, const QList<int>& sides);
    // Fresh sides for sss (three) or sas (two); any other kind counts as sss.
    static QList<int> sidesFor(ConKind kind, SeededRandom& rng);
    // Every point the marks of all steps cover.
    QList<QPointF> extent() const;
};

// The true value as the learner reads it: 78.463° → "78°", 7.211 cm → "7.2 cm".
QString measureText(const Construction& con);
// The verdict on a typed measurement: none when it holds no number; right
// within 0.201 cm or 2.01°, inclusive. The first number is read, with "−" as
// a minus; a comma ends it ("7,2" reads 7).
std::optional<bool> checkMeasure(const Construction& con, const QString& typed);

// The first number of a typed text ("-?\d*\.?\d+", with the typographic
// minus as a minus); none when there is none. A run too long for a double
// is an infinity.
std::optional<double> firstNumber(const QString& typed);

} // namespace qb::geometry
