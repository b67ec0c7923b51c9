#include "quillbrook_desktop/screens/tools/expression.h"
#include "quillbrook_desktop/screens/tools/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace qb {
namespace {

TEST(NiceStep, picksOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        double raw;
        double step;
    } cases[] = {{0.8, 1},   {0.12, 0.1},    {0.3, 0.2},  {2, 2},       {7.4999, 5},
                 {37, 50},   {80, 100},      {1.49, 1},   {1.5, 2},     {1000, 1000},
                 {0.001, 0.001}, {0, 1},     {-3, 1},     {std::numeric_limits<double>::infinity(), 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(niceStep(c.raw), c.step) << c.raw;
}

TEST(AxisLabel, keepsTheDecimalsOfItsStep) {
    const struct {
        double value;
        double step;
        const char* text;
    } cases[] = {
        {0.0000001, 1, "0"},
        {2, 1, "2"},
        {-2, 1, "\u22122"},
        {0.3, 0.1, "0.3"},
        {1, 0.5, "1.0"},
        {1.5, 0.5, "1.5"},
        {-0.5, 0.5, "\u22120.5"},
        {0.00000123, 1e-8, "0.000001"},  // never more than 6 decimals
        {3, 0.02, "3.00"},
        // Ties round half away from zero on the scaled value, as every number
        // text of the program does (printf would give "0.12").
        {0.125, 0.01, "0.13"},
    };
    for (const auto& c : cases) EXPECT_EQ(axisLabel(c.value, c.step), QString::fromUtf8(c.text)) << c.value;
}

TEST(Fmt, writesReadoutsWithoutTrailingZeros) {
    const struct {
        double value;
        int places;
        const char* text;
    } cases[] = {
        {0.00004, 4, "0"},
        {-0.00004, 4, "0"},
        {1.0 / 3, 4, "0.3333"},
        {1.0 / 3, 2, "0.33"},
        {2.50, 4, "2.5"},
        {3.0, 4, "3"},
        {10, 4, "10"},
        {0.00005, 4, "0.0001"},
        {-1.5, 4, "\u22121.5"},
        {std::numeric_limits<double>::infinity(), 4, "\u2014"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "\u2014"},
        // printf's tie to even would give 0.12.
        {0.125, 2, "0.13"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.value, c.places), QString::fromUtf8(c.text)) << c.value;
}

TEST(PlotView, mapsWorldAndScreenBothWays) {
    const PlotView view{-10, 10, -5, 15};
    const QSizeF size(400, 200);
    EXPECT_EQ(view.toScreen(size, -10, 15), QPointF(0, 0));
    EXPECT_EQ(view.toScreen(size, 0, 0), QPointF(200, 150));
    EXPECT_EQ(view.toScreen(size, 10, -5), QPointF(400, 200));
    const auto [x, y] = view.toWorld(QPointF(300, 50), size);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 10);
}

// The curve of f on a 200 × 100 canvas.
std::vector<std::vector<QPointF>> curveOf(const std::function<double(double)>& f, PlotView view = {-10, 10, -10, 10}) {
    return curvePolylines(QSizeF(200, 100), view, f);
}

TEST(CurvePolylines, samplesTwicePerPixelInOneLine) {
    const auto lines = curveOf([](double x) { return x / 2; });
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 401u);
    EXPECT_EQ(lines[0].front(), QPointF(0, 75));
    EXPECT_EQ(lines[0].back(), QPointF(200, 25));
    EXPECT_NEAR(lines[0][1].x(), 0.5, 1e-9);
}

TEST(CurvePolylines, neverJoinsAcrossAnAsymptote) {
    // 1/x: one line each side of 0 (the sample at x = 0 is infinite).
    const auto reciprocal = curveOf([](double x) { return 1 / x; });
    ASSERT_EQ(reciprocal.size(), 2u);
    EXPECT_LT(reciprocal[0].back().x(), 100);
    EXPECT_GT(reciprocal[1].front().x(), 100);
    EXPECT_GT(reciprocal[0].back().y(), 100);  // going down on the left
    EXPECT_LT(reciprocal[1].front().y(), 0);   // coming from above on the right
    // Steep points are held within −4 … 5 canvas heights.
    for (const auto& line : reciprocal) {
        for (const QPointF& p : line) {
            EXPECT_GE(p.y(), -400);
            EXPECT_LE(p.y(), 500);
        }
    }

    // tan x over −10 … 10 crosses six asymptotes, none sampled exactly:
    // every line stays between two neighbouring asymptotes.
    const auto tangent = curveOf([](double x) { return std::tan(x); });
    EXPECT_GE(tangent.size(), 7u);
    auto branch = [](QPointF p) { return std::floor((-10 + p.x() / 10 - M_PI / 2) / M_PI); };
    for (const auto& line : tangent) {
        for (const QPointF& p : line) EXPECT_EQ(branch(p), branch(line.front()));
        for (std::size_t i = 1; i < line.size(); ++i) EXPECT_LE(std::fabs(line[i].y() - line[i - 1].y()), 200);
    }
}

TEST(CurvePolylines, leavesGapsWhereTheFunctionHasNoValueOrFails) {
    const auto root = curveOf([](double x) { return std::sqrt(x); });
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].front().x(), 100);  // nothing left of x = 0

    // A formula whose factorial fails below zero: the drawing goes on
    // after the failing stretch.
    const Formula f = Formula::parse(QStringLiteral("(x+5)!"), false, 0, {QStringLiteral("x")});
    const auto factorial = curveOf([&](double x) { return f.at({{QStringLiteral("x"), x}}); });
    // Only whole values of x + 5 (x = −5 … 10) have one: sixteen lone points.
    EXPECT_EQ(factorial.size(), 16u);

    const auto throwing = curveOf([](double x) {
        if (x > -2 && x < 2) throw std::domain_error("no value");
        return x;
    });
    ASSERT_EQ(throwing.size(), 2u);
    EXPECT_LE(throwing[0].back().x(), 80);
    EXPECT_GE(throwing[1].front().x(), 120);
}

TEST(CurvePolylines, drawsNothingWithoutWidthOrWindow) {
    EXPECT_TRUE(curvePolylines(QSizeF(0, 100), {}, [](double x) { return x; }).empty());
    EXPECT_TRUE(curvePolylines(QSizeF(-5, 100), {}, [](double x) { return x; }).empty());
    // A window without height maps every y to infinity: nothing to draw.
    EXPECT_TRUE(curvePolylines(QSizeF(200, 100), {-1, 1, 3, 3}, [](double x) { return x; }).empty());
}

TEST(PlotWindow, SquareUpWidensTheDenserAxis) {
    PlotView view{-10, 10, -7, 7};
    view.squareUp(QSizeF(600, 300));
    EXPECT_DOUBLE_EQ(view.xMin, -14);
    EXPECT_DOUBLE_EQ(view.xMax, 14);
    EXPECT_DOUBLE_EQ(view.yMin, -7);
    EXPECT_DOUBLE_EQ(view.yMax, 7);
}

TEST(PlotWindow, ZoomKeepsThePointUnderThePointerAndPanFollowsIt) {
    const QSizeF size(600, 300);
    const QPointF at(150, 100);
    PlotView view{-10, 10, -5, 5};
    const auto before = view.toWorld(at, size);
    view.zoom(at, size, 1.4);
    EXPECT_NEAR(view.xMax - view.xMin, 28, 1e-12);
    const auto during = view.toWorld(at, size);
    EXPECT_NEAR(during.first, before.first, 1e-12);
    EXPECT_NEAR(during.second, before.second, 1e-12);
    view.zoom(at, size, 1 / 1.4);
    EXPECT_NEAR(view.xMin, -10, 1e-12);
    EXPECT_NEAR(view.xMax, 10, 1e-12);
    EXPECT_NEAR(view.yMin, -5, 1e-12);
    EXPECT_NEAR(view.yMax, 5, 1e-12);

    // Dragging right and down shows what lay to the left and above.
    const PlotView copy = view.copy();
    view.pan(QPointF(60, 30), size);
    EXPECT_DOUBLE_EQ(view.xMin, -12);
    EXPECT_DOUBLE_EQ(view.xMax, 8);
    EXPECT_DOUBLE_EQ(view.yMin, -4);
    EXPECT_DOUBLE_EQ(view.yMax, 6);
    EXPECT_DOUBLE_EQ(copy.xMin, -10);  // a copy is its own window
}

TEST(Zeros, FoundByStepsAndBisection) {
    EXPECT_EQ(zerosOf([](double x) { return x * x - 4; }, -10, 10), (std::vector<double>{-2, 2}));
    EXPECT_TRUE(zerosOf([](double x) { return 1 / x; }, -10, 10).empty());
    EXPECT_TRUE(zerosOf([](double x) { return std::sqrt(x); }, -10, -1).empty());
    // A formula that throws is a gap, not a failure.
    EXPECT_TRUE(zerosOf([](double) -> double { throw std::runtime_error("no"); }, 0, 1).empty());

    const auto sines = zerosOf([](double x) { return std::sin(x); }, 0, 10);
    ASSERT_EQ(sines.size(), 4u);
    EXPECT_EQ(sines[0], 0);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(sines[size_t(k)], k * M_PI, 4 * k * M_PI * 2.3e-16) << k;

    // Two crossings closer than half a step come back as one; a zero at b
    // is found as the last sample.
    const auto close = zerosOf([](double x) { return (x - 1.009) * (x - 1.011); }, 0, 6);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_NEAR(close[0], 1.009, 1e-9);
    EXPECT_EQ(zerosOf([](double x) { return x - 3; }, 0, 3), (std::vector<double>{3}));
}

TEST(Zeros, APoleIsNeverAZero) {
    // The sign changes across tan x's poles and 1/x's at 0, the samples on
    // either side far smaller than any fixed jump; none is a crossing.
    const auto tans = zerosOf([](double x) { return std::tan(x); }, -5, 5);
    ASSERT_EQ(tans.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(tans[k], (double(k) - 1) * M_PI, 1e-9) << k;
    EXPECT_TRUE(zerosOf([](double x) { return 1 / x; }, -10.3, 9.7).empty()) << "0 is no sample here";
    EXPECT_TRUE(zerosOf([](double x) { return 1 / x; }, -10, 10).empty()) << "0 a sample";
    EXPECT_TRUE(zerosOf([](double x) { return 1 / ((x - 2) * (x - 2)); }, -10.3, 9.7).empty());
    EXPECT_TRUE(zerosOf([](double x) { return 1 / ((x - 2) * (x - 2)); }, -10, 10).empty());
    // x − 1 over x − 2: the zero at 1 is kept, the pole at 2 is not.
    const auto ratio = zerosOf([](double x) { return (x - 1) / (x - 2); }, -10.3, 9.7);
    ASSERT_EQ(ratio.size(), 1u);
    EXPECT_NEAR(ratio[0], 1, 1e-9);
    // A steep crossing is still a crossing, however large the step's jump.
    const auto steep = zerosOf([](double x) { return 1e9 * (x - 0.5); }, -10.3, 9.7);
    ASSERT_EQ(steep.size(), 1u);
    EXPECT_NEAR(steep[0], 0.5, 1e-9);
}
} // namespace
} // namespace qb
