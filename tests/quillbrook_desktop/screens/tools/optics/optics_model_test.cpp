#include "quillbrook_desktop/screens/tools/optics/optics_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::optics {
namespace {

constexpr auto kConverging = OpticKind::converging;
constexpr auto kDiverging = OpticKind::diverging;
constexpr auto kConcave = OpticKind::concave;
constexpr auto kConvex = OpticKind::convex;

TEST(Optic, TheImageOfEachArrangement) {
    struct Case {
        OpticKind kind;
        double u;
        std::optional<double> v, m, imageX;
        const char* nature;
        const char* where;
        const char* use;  // null: none
    };
    const Case cases[] = {
        {kConverging, 30, 15, 0.5, 15, "Real, upside down, diminished", "between F and 2F, on the far side of the lens",
         "A camera and the eye work like this."},
        {kConverging, 20, 20, 1, 20, "Real, upside down, the same size", "at 2F, on the far side of the lens", nullptr},
        {kConverging, 15, 30, 2, 30, "Real, upside down, magnified", "beyond 2F, on the far side of the lens",
         "A projector works like this."},
        {kConverging, 10, {}, {}, {}, "No image: the rays come out parallel", "At infinity", "A lamp at F gives a parallel beam."},
        {kConverging, 5, -10, 2, -10, "Virtual, upright, magnified", "On the same side as the object, further from the lens",
         "A magnifying glass works like this."},
        {kDiverging, 30, -7.5, 0.25, -7.5, "Virtual, upright, diminished", "Between F and the lens, on the object's side",
         "Spectacles for short sight use diverging lenses."},
        {kDiverging, 10, -5, 0.5, -5, "Virtual, upright, diminished", "Between F and the lens, on the object's side",
         "Spectacles for short sight use diverging lenses."},
        {kConcave, 30, 15, 0.5, -15, "Real, upside down, diminished", "between F and C, in front of the mirror", nullptr},
        {kConcave, 20, 20, 1, -20, "Real, upside down, the same size", "at C, in front of the mirror", nullptr},
        {kConcave, 15, 30, 2, -30, "Real, upside down, magnified", "beyond C, in front of the mirror", nullptr},
        {kConcave, 10, {}, {}, {}, "No image: the rays come out parallel", "At infinity",
         "Torches and car headlamps put the bulb at F for a parallel beam."},
        {kConcave, 5, -10, 2, 10, "Virtual, upright, magnified", "Behind the mirror", "A shaving or make-up mirror works like this."},
        {kConvex, 30, -7.5, 0.25, 7.5, "Virtual, upright, diminished", "Behind the mirror, between it and F",
         "Driving mirrors and shop security mirrors: an upright view of a wide area."},
    };
    for (const Case& c : cases) {
        const Optic o{c.kind, 10, c.u};
        const std::string name = std::string(infoOf(c.kind).key) + " u=" + std::to_string(c.u);
        ASSERT_EQ(o.v().has_value(), c.v.has_value()) << name;
        if (c.v) {
            EXPECT_NEAR(*o.v(), *c.v, 1e-12) << name;
            EXPECT_NEAR(*o.magnification(), *c.m, 1e-12) << name;
            EXPECT_NEAR(*o.imageX(), *c.imageX, 1e-12) << name;
            EXPECT_NEAR(*o.imageHeight(), -*c.v / c.u, 1e-12) << name;
            EXPECT_EQ(o.real(), *c.v > 0) << name;
        } else {
            EXPECT_FALSE(o.magnification() || o.imageX() || o.imageHeight() || o.focusRayY() || o.real()) << name;
        }
        EXPECT_EQ(o.nature(), QString::fromUtf8(c.nature)) << name;
        EXPECT_EQ(o.where(), QString::fromUtf8(c.where)) << name;
        EXPECT_EQ(o.use(), c.use ? std::optional<QString>(QString::fromUtf8(c.use)) : std::nullopt) << name;
    }
    EXPECT_DOUBLE_EQ(*Optic({kConverging, 10, 30}).focusRayY(), -0.5);
    EXPECT_DOUBLE_EQ(Optic({kConvex, 12, 30}).signedFocal(), -12);
}

TEST(RayLayout, TheWindowFollowsTheObjectAndImage) {
    struct Case {
        OpticKind kind;
        double u;
        double xMin, xMax, yMax;
    };
    const Case cases[] = {
        {kConverging, 30, -34.5, 23, 1.8},
        {kConverging, 5, -23, 23, 2.6},
        {kConverging, 12, -23, 69, 6.5},  // yMax clamped below
        {kConverging, 11, -23, 23, 4.5},  // the image at 110 cm stays off the diagram
        {kConcave, 12, -66, 23, 4.5},
        {kConverging, 10, -23, 23, 1.8},  // no image: 1.3 kept within 1.8 … 4.5
    };
    for (const Case& c : cases) {
        const RayLayout l(Optic{c.kind, 10, c.u}, QSizeF(800, 500));
        EXPECT_NEAR(l.xMin, c.xMin, 1e-9) << c.u;
        EXPECT_NEAR(l.xMax, c.xMax, 1e-9) << c.u;
        EXPECT_NEAR(l.yMax, std::min(c.yMax, 4.5), 1e-9) << c.u;
    }
    const RayLayout l(Optic{kConverging, 10, 30}, QSizeF(575, 500));
    EXPECT_EQ(l.px(-34.5, 0), QPointF(0, 250));
    EXPECT_EQ(l.px(23, 1.8), QPointF(575, 24));
    EXPECT_EQ(l.px(0, -1.8), QPointF(345, 476));
    EXPECT_DOUBLE_EQ(l.worldX(345), 0);
}

TEST(RayLayout, TheDragMovesTheObjectInHalfCentimetres) {
    // 575 px for 57.5 cm: 10 px a centimetre, the optic at x = 345.
    const RayLayout l(Optic{kConverging, 10, 30}, QSizeF(575, 500));
    EXPECT_EQ(dragU(l, 0), 34.5) << "the left edge";
    EXPECT_EQ(dragU(l, 345 - 123), 12.5) << "12.3 cm: to the nearest 0.5";
    EXPECT_EQ(dragU(l, 345 + 50), 2) << "beyond the optic: 2 cm";
    EXPECT_EQ(dragU(l, -10000), 60) << "far left: 60 cm at most";
    EXPECT_EQ(dragU(l, 345 - 21), 2) << "near the optic: 2 cm at least";
    EXPECT_FALSE(dragU(RayLayout(Optic{}, QSizeF(0, 300)), 10));
    EXPECT_FALSE(dragU(l, std::nan("")));
}

bool passesThrough(const Ray& ray, const QPointF& point) {
    const QPointF to = point - ray.p;
    const double cross = ray.direction.x() * to.y() - ray.direction.y() * to.x();
    return std::abs(cross) < 1e-9 && ray.direction.x() * to.x() + ray.direction.y() * to.y() > 0;
}

TEST(Rays, TheThreeRaysMeetAtTheImage) {
    const auto real = raysOf(RayLayout(Optic{kConverging, 10, 30}, QSizeF(800, 500)));
    ASSERT_EQ(real.size(), 3u);
    for (const Ray& r : real) {
        EXPECT_TRUE(passesThrough(r, QPointF(15, -0.5))) << r.index;
        EXPECT_FALSE(r.back);
        EXPECT_EQ(r.tip, QPointF(-30, 1));
    }
    EXPECT_EQ(real[2].p, QPointF(0, -0.5));

    const auto virtualRays = raysOf(RayLayout(Optic{kConverging, 10, 5}, QSizeF(800, 500)));
    ASSERT_EQ(virtualRays.size(), 3u);
    for (const Ray& r : virtualRays) {
        ASSERT_TRUE(r.back) << r.index;
        EXPECT_EQ(*r.back, QPointF(-10, 2));
        // Going out, away from the image: its line runs back through it.
        EXPECT_TRUE(passesThrough(Ray{r.index, r.tip, r.p, -r.direction, {}}, QPointF(-10, 2))) << r.index;
    }

    const auto parallel = raysOf(RayLayout(Optic{kConverging, 10, 10}, QSizeF(800, 500)));
    ASSERT_EQ(parallel.size(), 2u) << "the ray through F is left out";
    for (const Ray& r : parallel) EXPECT_NEAR(r.direction.y() / r.direction.x(), -0.1, 1e-12);

    const auto convex = raysOf(RayLayout(Optic{kConvex, 10, 30}, QSizeF(800, 500)));
    ASSERT_EQ(convex.size(), 3u);
    EXPECT_NEAR(convex[2].direction.y(), 0, 1e-12) << "the ray aimed at F leaves parallel";

    const auto mirror = raysOf(RayLayout(Optic{kConcave, 10, 30}, QSizeF(800, 500)));
    for (const Ray& r : mirror) EXPECT_TRUE(passesThrough(r, QPointF(-15, -0.5))) << r.index;

    // Just beyond F the ray through F meets the optic 20 object heights down.
    const auto beyond = raysOf(RayLayout(Optic{kConverging, 10, 10.5}, QSizeF(800, 500)));
    ASSERT_EQ(beyond.size(), 2u);
    EXPECT_EQ(beyond[1].index, 2);
}

} // namespace
} // namespace qb::optics
