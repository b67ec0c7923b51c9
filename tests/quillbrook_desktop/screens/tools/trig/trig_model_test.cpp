#include "quillbrook_desktop/screens/tools/trig/trig_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::trig {
namespace {

TEST(TrigNumbers, FixedAndTrimmedTexts) {
    EXPECT_EQ(n(100), u8s("100"));
    EXPECT_EQ(n(10.0), u8s("10"));
    EXPECT_EQ(n(2.5), u8s("2.5"));
    EXPECT_EQ(n(8.66), u8s("8.66"));
    EXPECT_EQ(n(0), u8s("0"));
    EXPECT_EQ(fx(-0.001, 2), u8s("0.00"));
    EXPECT_EQ(fx(0.5, 4), u8s("0.5000"));
    EXPECT_EQ(fx(-0.866, 4), u8s("−0.8660"));
    EXPECT_EQ(par(-0.9848), u8s("(−0.9848)"));
    EXPECT_EQ(par(0.6428), u8s("0.6428"));
    EXPECT_DOUBLE_EQ(table4(0.70020753), 0.7002);
    EXPECT_DOUBLE_EQ(table4(0.12345), 0.1235);  // halves away from zero
    EXPECT_DOUBLE_EQ(acosDegrees(1.00001), 0);
    EXPECT_DOUBLE_EQ(asinDegrees(-2), -90);
}

TEST(RightTriangle, SidesAndWorkingFromFourFigureRatios) {
    const SideNames plain = sideNames(Scene::triangle), outdoor = sideNames(Scene::elevation);
    struct Case {
        TriSide known;
        double theta, length;
        SideNames names;
        const char* unit;
        std::vector<std::pair<const char*, const char*>> lines;
    };
    const std::vector<Case> cases{
        {TriSide::hypotenuse, 30, 10, plain, "cm",
         {{"opposite = hypotenuse × sin 30° (SOH)", "10 × 0.5000 = 5.00 cm"},
          {"adjacent = hypotenuse × cos 30° (CAH)", "10 × 0.8660 = 8.66 cm"},
          {"Check: opposite² + adjacent² = hypotenuse²", "5.00² + 8.66² = 100.00 ≈ 10.00²"}}},
        {TriSide::hypotenuse, 60, 10, plain, "cm",
         {{"opposite = hypotenuse × sin 60° (SOH)", "10 × 0.8660 = 8.66 cm"},
          {"adjacent = hypotenuse × cos 60° (CAH)", "10 × 0.5000 = 5.00 cm"},
          {"Check: opposite² + adjacent² = hypotenuse²", "8.66² + 5.00² = 100.00 ≈ 10.00²"}}},
        {TriSide::adjacent, 28, 40, outdoor, "m",
         {{"height = distance × tan 28° (TOA)", "40 × 0.5317 = 21.27 m"},
          {"line of sight = distance ÷ cos 28° (CAH)", "40 ÷ 0.8829 = 45.31 m"},
          {"Check: height² + distance² = line of sight²", "21.27² + 40.00² = 2052.41 ≈ 45.31²"}}},
        {TriSide::opposite, 25, 60, outdoor, "m",
         {{"distance = height ÷ tan 25° (TOA)", "60 ÷ 0.4663 = 128.67 m"},
          {"line of sight = height ÷ sin 25° (SOH)", "60 ÷ 0.4226 = 141.98 m"},
          {"Check: height² + distance² = line of sight²", "60.00² + 128.67² = 20155.97 ≈ 141.98²"}}},
        {TriSide::opposite, 85, 1, plain, "cm",
         {{"adjacent = opposite ÷ tan 85° (TOA)", "1 ÷ 11.4301 = 0.09 cm"},
          {"hypotenuse = opposite ÷ sin 85° (SOH)", "1 ÷ 0.9962 = 1.00 cm"},
          {"Check: opposite² + adjacent² = hypotenuse²", "1.00² + 0.09² = 1.01 ≈ 1.00²"}}},
    };
    for (const Case& c : cases) {
        const RightTriangle t(c.known, c.theta, c.length);
        const auto lines = t.working(c.names, u8s(c.unit));
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].first, u8s(c.lines[i].first));
            EXPECT_EQ(lines[i].second, u8s(c.lines[i].second));
        }
    }
}

TEST(RightTriangle, KnownSideMovesRoundedAndClamped) {
    const RightTriangle start(TriSide::hypotenuse, 30, 10);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::triangle, start, TriSide::adjacent), 8.7);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::triangle, start, TriSide::opposite), 5);
    const RightTriangle moved(TriSide::adjacent, 30, 8.7);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::triangle, moved, TriSide::hypotenuse), 10);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::elevation, RightTriangle(TriSide::adjacent, 28, 40), TriSide::opposite), 21);
    const RightTriangle steep(TriSide::adjacent, 85, 40);
    EXPECT_NEAR(steep.of(TriSide::opposite), 457.2, 0.1);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::elevation, steep, TriSide::opposite), 150);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::triangle, RightTriangle(TriSide::opposite, 5, 1), TriSide::hypotenuse), 11.5);
    EXPECT_DOUBLE_EQ(knownLengthAfterSwitch(Scene::triangle, RightTriangle(TriSide::opposite, 85, 1), TriSide::adjacent), 1);
}

TEST(AngleReading, TheListedAngles) {
    struct Case {
        double degrees;
        int quadrant;
        double acute;
        bool axis;
        const char *sin, *cos, *tan;  // value lines
        const char *exact;            // null: none
        const char* positive;         // the positive ratios
    };
    const std::vector<Case> cases{
        {0, 1, 0, true, "sin 0° = 0.0000", "cos 0° = 1.0000", "tan 0° = 0.0000", "sin = 0, cos = 1, tan = 0", "sin cos tan"},
        {90, 2, 90, true, "sin 90° = 1.0000", "cos 90° = 0.0000", "tan 90° is undefined: cos 90° = 0",
         "sin = 1, cos = 0, tan = undefined", "sin"},
        {180, 3, 0, true, "sin 180° = 0.0000", "cos 180° = −1.0000", "tan 180° = 0.0000", "sin = 0, cos = −1, tan = 0", "tan"},
        {270, 4, 90, true, "sin 270° = −1.0000", "cos 270° = 0.0000", "tan 270° is undefined: cos 270° = 0",
         "sin = −1, cos = 0, tan = undefined", "cos"},
        {360, 4, 0, true, "sin 360° = 0.0000", "cos 360° = 1.0000", "tan 360° = 0.0000", "sin = 0, cos = 1, tan = 0", "cos"},
        {150, 2, 30, false, "sin 150° = +sin 30° = 0.5000", "cos 150° = −cos 30° = −0.8660", "tan 150° = −tan 30° = −0.5774",
         "sin = 1/2, cos = −√3/2, tan = −1/√3", "sin"},
        {210, 3, 30, false, "sin 210° = −sin 30° = −0.5000", "cos 210° = −cos 30° = −0.8660", "tan 210° = +tan 30° = 0.5774",
         "sin = −1/2, cos = −√3/2, tan = 1/√3", "tan"},
        {137, 2, 43, false, "sin 137° = +sin 43° = 0.6820", "cos 137° = −cos 43° = −0.7314", "tan 137° = −tan 43° = −0.9325",
         nullptr, "sin"},
    };
    for (const Case& c : cases) {
        const AngleReading r{c.degrees};
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(r.quadrant(), c.quadrant);
        EXPECT_DOUBLE_EQ(r.acute(), c.acute);
        EXPECT_EQ(r.onAxis(), c.axis);
        EXPECT_EQ(r.line(u8s("sin")), u8s(c.sin));
        EXPECT_EQ(r.line(u8s("cos")), u8s(c.cos));
        EXPECT_EQ(r.line(u8s("tan")), u8s(c.tan));
        QStringList exact, positive;
        for (const char* name : {"sin", "cos", "tan"}) {
            if (const auto e = r.exact(u8s(name))) exact << u8s(name) + u8s(" = ") + *e;
            if (r.positive(u8s(name))) positive << u8s(name);
        }
        EXPECT_EQ(exact.join(u8s(", ")), c.exact ? u8s(c.exact) : QString());
        EXPECT_EQ(positive.join(u' '), u8s(c.positive));
    }
    EXPECT_EQ(AngleReading{180}.value(u8s("tan")), 0.0);
    EXPECT_FALSE(AngleReading{90}.value(u8s("tan")));
    EXPECT_FALSE(AngleReading{30}.exact(u8s("sec")));
    EXPECT_EQ(AngleReading{0}.where(), u8s("0° lies on an axis, between two quadrants."));
    EXPECT_EQ(AngleReading{30}.where(), u8s("30° is in the first quadrant: all three ratios are positive."));
    EXPECT_EQ(AngleReading{150}.where(),
              u8s("150° is in the second quadrant: only sine is positive. Its acute angle is 180° − 150° = 30°."));
    EXPECT_EQ(AngleReading{210}.where(),
              u8s("210° is in the third quadrant: only tangent is positive. Its acute angle is 210° − 180° = 30°."));
    EXPECT_EQ(AngleReading{330}.where(),
              u8s("330° is in the fourth quadrant: only cosine is positive. Its acute angle is 360° − 330° = 30°."));
}

TEST(CircleLayout, WideAndTallPlacesAndPresses) {
    const CircleLayout wide(QSizeF(1000, 500));
    EXPECT_DOUBLE_EQ(wide.r, 180);
    EXPECT_EQ(wide.c, QPointF(240, 250));
    EXPECT_EQ(wide.graph, QRectF(QPointF(500, 70), QPointF(976, 430)));
    const CircleLayout tall(QSizeF(500, 500));  // not wider than 1.25 h
    EXPECT_DOUBLE_EQ(tall.r, 105);
    EXPECT_EQ(tall.c, QPointF(250, 149));
    EXPECT_EQ(tall.graph, QRectF(QPointF(48, 314), QPointF(476, 470)));

    EXPECT_EQ(wide.pressed(wide.c + QPointF(100, -100)), 45);
    EXPECT_EQ(wide.pressed(wide.c + QPointF(-100, 0)), 180);
    // Just below the positive x-axis: 359 or 0, never 360.
    EXPECT_EQ(wide.pressed(wide.c + QPointF(150, 0.5)), 0);
    EXPECT_EQ(wide.pressed(wide.c + QPointF(150, 2)), 359);
    EXPECT_FALSE(wide.pressed(wide.graph.center()));
    EXPECT_FALSE(wide.pressed(wide.c + QPointF(1.4 * wide.r, 0)));
    EXPECT_FALSE(CircleLayout(QSizeF(0, 0)).pressed(QPointF(0, 0)));
}

TEST(SolvedTriangle, TwoSidesAndTheIncludedAngle) {
    const auto t = SolvedTriangle::sas(7, 9, 50);
    const std::vector<std::pair<const char*, const char*>> lines{
        {"Cosine rule: a² = b² + c² − 2bc cos A", "7² + 9² − 2 × 7 × 9 × 0.6428 = 49.01"},
        {"a = √49.01", "7.00 cm"},
        {"tan B = b sin A ÷ (c − b cos A)", "7 × 0.7660 ÷ (9 − 7 × 0.6428) = 1.1914, so B = 50.0°"},
        {"C = 180° − A − B", "180° − 50° − 50.0° = 80.0°"},
        {"Area = ½ bc sin A", "½ × 7 × 9 × 0.7660 = 24.13 cm²"},
    };
    ASSERT_EQ(t.working.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(t.working[i].first, u8s(lines[i].first));
        EXPECT_EQ(t.working[i].second, u8s(lines[i].second));
    }
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.given, (QStringList{u8s("b"), u8s("c"), u8s("A")}));
    EXPECT_EQ(fx(t.angles[2], 1), u8s("80.0"));

    const auto swapped = SolvedTriangle::sas(9, 7, 50);
    EXPECT_EQ(swapped.working[2].first, u8s("tan C = c sin A ÷ (b − c cos A)"));
    EXPECT_EQ(swapped.working[3].first, u8s("B = 180° − A − C"));
    EXPECT_EQ(fx(swapped.angles[2], 1), u8s("50.0"));

    const auto obtuse = SolvedTriangle::sas(2, 15, 170);
    EXPECT_EQ(obtuse.working[0].second, u8s("2² + 15² − 2 × 2 × 15 × (−0.9848) = 288.09"));
    EXPECT_EQ(fx(obtuse.sides[0], 2), u8s("16.97"));
    EXPECT_EQ(fx(obtuse.angles[1], 1), u8s("1.2"));

    // Thin isosceles triangles: two equal angles, and never a sine above 1
    // from dividing by the rounded third side.
    const auto isosceles = SolvedTriangle::sas(15, 15, 10);
    EXPECT_EQ(fx(isosceles.sides[0], 2), u8s("2.62"));
    EXPECT_EQ(fx(isosceles.angles[1], 1), u8s("85.0"));
    EXPECT_EQ(fx(isosceles.angles[2], 1), u8s("85.0"));
    const auto thin = SolvedTriangle::sas(2, 2, 11);
    EXPECT_EQ(thin.working[2].second, u8s("2 × 0.1908 ÷ (2 − 2 × 0.9816) = 10.3696, so B = 84.5°"));
    EXPECT_EQ(thin.working[3].second, u8s("180° − 11° − 84.5° = 84.5°"));
}

TEST(SolvedTriangle, EverySliderSettingOfTwoSidesAndTheAngleIsRight) {
    // Sides b and c from 2 to 15 cm in halves, A from 10° to 170° in degrees:
    // every setting the sliders reach.
    int settings = 0;
    for (int bi = 0; bi <= 26; ++bi)
        for (int ci = 0; ci <= 26; ++ci)
            for (int A = 10; A <= 170; ++A) {
                const double b = 2 + 0.5 * bi, c = 2 + 0.5 * ci;
                const auto t = SolvedTriangle::sas(b, c, A);
                const double r = A * kPi / 180;
                const double trueB = std::atan2(b * std::sin(r), c - b * std::cos(r)) * 180 / kPi;
                const double trueC = 180 - A - trueB;
                ASSERT_NEAR(t.angles[1], trueB, 0.1) << b << " " << c << " " << A;
                ASSERT_NEAR(t.angles[2], trueC, 0.1) << b << " " << c << " " << A;
                // No line works a sine out of the rounded side, so none can
                // pass 1.
                for (const auto& line : t.working) ASSERT_FALSE(line.first.startsWith(u"Sine rule")) << b << " " << c << " " << A;
                ++settings;
            }
    EXPECT_EQ(settings, 117369);
}

TEST(SolvedTriangle, ThreeSides) {
    const auto t = SolvedTriangle::sss(7, 8, 10);
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.working[0].first,
              u8s("The largest angle, C, faces the longest side. Cosine rule: cos C = (a² + b² − c²) ÷ 2ab"));
    EXPECT_EQ(t.working[0].second, u8s("(49 + 64 − 100) ÷ 112 = 0.1161, so C = 83.3°"));
    EXPECT_EQ(t.working[1].first, u8s("Sine rule: sin A = a sin C ÷ c"));
    EXPECT_EQ(fx(t.angles[0], 1), u8s("44.0"));
    EXPECT_EQ(fx(t.angles[1], 1), u8s("52.6"));
    EXPECT_EQ(t.working[2].first, u8s("B = 180° − C − A"));
    EXPECT_EQ(fx(t.area, 2), u8s("27.81"));

    const auto equal = SolvedTriangle::sss(6, 6, 6);
    EXPECT_TRUE(equal.working[0].first.startsWith(u8s("The largest angle, A,")));
    for (double angle : equal.angles) EXPECT_EQ(fx(angle, 1), u8s("60.0"));

    const auto right = SolvedTriangle::sss(3, 4, 5);
    EXPECT_TRUE(right.working[0].second.endsWith(u8s("= 0.0000, so C = 90.0°")));
    EXPECT_EQ(fx(right.area, 2), u8s("6.00"));

    for (auto [sides, line] : std::vector<std::pair<std::array<double, 3>, const char*>>{
             {{5, 5, 10}, "5 + 5 = 10, not more than 10: the two shorter sides must reach past the longest."},
             {{2, 3, 15}, "2 + 3 = 5, not more than 15: the two shorter sides must reach past the longest."},
             {{15, 3, 2}, "3 + 2 = 5, not more than 15: the two shorter sides must reach past the longest."}}) {
        const auto none = SolvedTriangle::sss(sides[0], sides[1], sides[2]);
        EXPECT_FALSE(none.valid);
        ASSERT_EQ(none.working.size(), 1u);
        EXPECT_EQ(none.working[0].first, u8s("These sides do not make a triangle"));
        EXPECT_EQ(none.working[0].second, u8s(line));
        EXPECT_TRUE(std::isnan(none.area) && std::isnan(none.angles[0]));
    }
}

TEST(SolvedTriangle, TwoAnglesAndASide) {
    const auto t = SolvedTriangle::aas(40, 65, 10);
    EXPECT_EQ(t.working[0].second, u8s("180° − 40° − 65° = 75°"));
    EXPECT_EQ(t.working[1].second, u8s("10 × 0.9063 ÷ 0.6428 = 14.10 cm"));
    EXPECT_EQ(t.working[2].second, u8s("10 × 0.9659 ÷ 0.6428 = 15.03 cm"));
    EXPECT_EQ(t.working[3].second, u8s("½ × 10 × 14.10 × 0.9659 = 68.10 cm²"));
    EXPECT_DOUBLE_EQ(t.angles[2], 75);
    EXPECT_EQ(t.given, (QStringList{u8s("A"), u8s("B"), u8s("a")}));
}

} // namespace
} // namespace qb::trig
