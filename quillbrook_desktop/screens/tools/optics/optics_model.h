#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qb::optics {

// The lenses and mirrors, in this order.
enum class OpticKind { converging, diverging, concave, convex };

struct KindInfo {
    const char* key;  // the lab option
    QString label;
    bool lens;
    bool converges;
};
const KindInfo& infoOf(OpticKind kind);
inline constexpr std::array<OpticKind, 4> kKinds{OpticKind::converging, OpticKind::diverging, OpticKind::concave,
                                                 OpticKind::convex};

// Whether a and b agree to a millionth of the larger of |b| and 1.
bool near(double a, double b);

// One lens or mirror with its object, real distances positive: the object
// an upright arrow of height 1 at x = −u, the optic at x = 0.
struct Optic {
    OpticKind kind = OpticKind::converging;
    double focal = 10;  // cm, positive
    double u = 30;      // cm

    bool lens() const { return infoOf(kind).lens; }
    // +focal for a converging kind, −focal otherwise.
    double signedFocal() const;
    // fs × u ÷ (u − fs); none (at infinity) when |u − fs| < 1e-9.
    std::optional<double> v() const;
    bool real() const;
    std::optional<double> imageHeight() const;
    // Where the image stands: v for a lens, −v for a mirror.
    std::optional<double> imageX() const;
    std::optional<double> magnification() const;
    // Where the ray from the tip aimed through the focal point meets the optic.
    std::optional<double> focusRayY() const;

    QString nature() const;
    QString where() const;
    std::optional<QString> use() const;
};

// The ray diagram's world window for an optic and a drawing size.
struct RayLayout {
    Optic optic;
    QSizeF size;
    double xMin = -1;
    double xMax = 1;
    double yMax = 1.8;

    RayLayout(const Optic& optic, const QSizeF& size);

    QPointF px(double x, double y) const;
    // The world x of a pixel column.
    double worldX(double screenX) const;
};

// One of the three standard rays, in world units: from the object's tip to
// the point P on the optic, then out along `direction` (a unit vector);
// a virtual image adds the line from P back to the image point.
struct Ray {
    int index;       // 1 parallel, 2 through the centre or pole, 3 through F
    QPointF tip;
    QPointF p;
    QPointF direction;
    std::optional<QPointF> back;  // the virtual image point
};
// The rays the diagram draws: a ray whose height on the optic is unknown or
// more than 3 × yMax from the axis is left out.
std::vector<Ray> raysOf(const RayLayout& layout);

// The object distance a drag to pixel column x sets: clamp(round(−2 × world
// x), 4, 120) ÷ 2; none on a diagram of no width.
std::optional<double> dragU(const RayLayout& layout, double screenX);

} // namespace qb::optics
