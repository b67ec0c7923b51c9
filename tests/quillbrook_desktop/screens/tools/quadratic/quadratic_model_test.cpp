#include "quillbrook_desktop/screens/tools/quadratic/quadratic_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::quadratic {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(QuadraticRoots, WindowsAndRootLists) {
    struct Case { Quadratic q; std::vector<double> roots; double x0, x1, y0, y1; };
    const double r3 = std::sqrt(3.0);
    for (const Case& c : {Case{{1, -5, 6}, {2, 3}, -2.5, 5.5, -3.425, 11.3},
                          Case{{1, -4, 4}, {2}, -3, 5, -3.104, 8.304},
                          Case{{1, 2, 5}, {}, -4.5, 3.5, -4.364, 20.064},
                          Case{{0, 2, -4}, {2}, -3, 5, -11.92, 7.92},
                          Case{{0, 0, 3}, {}, -4, 4, -0.36, 3.36},
                          Case{{0, 0, 0}, {}, -4, 4, 0, 0}}) {
        EXPECT_EQ(c.q.roots(), c.roots) << c.q.a << ' ' << c.q.b << ' ' << c.q.c;
        const PlotView v = quadraticWindow(c.q);
        EXPECT_NEAR(v.xMin, c.x0, 1e-9);
        EXPECT_NEAR(v.xMax, c.x1, 1e-9);
        EXPECT_NEAR(v.yMin, c.y0, 1e-9);
        EXPECT_NEAR(v.yMax, c.y1, 1e-9);
    }
    const Quadratic down{-1, 4, -1};
    const auto roots = down.roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NEAR(roots[0], 2 - r3, 1e-12);
    EXPECT_NEAR(roots[1], 2 + r3, 1e-12);
    // k = 3, o = 5.2: the far arms are cut off at k − o − 2 = −4.2 before
    // the margins; the top is the sampled peak, just under k.
    const PlotView v = quadraticWindow(down);
    const double inner = (v.yMax - v.yMin) / 1.24;
    EXPECT_NEAR(v.yMin + 0.12 * inner, -4.2, 1e-9);
    EXPECT_NEAR(v.yMax - 0.12 * inner, 3, 0.01);

    const Quadratic tiny{1, 2, 1 - 1e-12};
    ASSERT_GT(tiny.discriminant(), 0);
    const auto two = tiny.roots();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_LT(two[0], two[1]);
}

TEST(QuadraticTexts, WorkedValues) {
    struct Case { double a, b, c; const char* equation; const char* roots; const char* factorised; };
    for (const Case& c : {Case{1, -2, -3, "x² − 2x − 3", "x = −1 or 3", "(x + 1)(x − 3)"},
                          Case{1, -5, 6, "x² − 5x + 6", "x = 2 or 3", "(x − 2)(x − 3)"},
                          Case{2, 3, -2, "2x² + 3x − 2", "x = −2 or 0.5", "(x + 2)(2x − 1)"},
                          Case{1, -4, 4, "x² − 4x + 4", "x = 2 (twice)", "(x − 2)(x − 2)"},
                          Case{1, 2, 5, "x² + 2x + 5", "no real roots", nullptr},
                          Case{-1, 4, -1, "−x² + 4x − 1", "x = 0.268 or 3.732\nx = (−4 ± 2√3) ÷ −2", nullptr},
                          Case{3, -2, -8, "3x² − 2x − 8", "x = −1.333 or 2", "(3x + 4)(x − 2)"},
                          Case{2, 4, 2, "2x² + 4x + 2", "x = −1 (twice)", "2(x + 1)(x + 1)"},
                          Case{-1, 1, 2, "−x² + x + 2", "x = −1 or 2", "−(x − 2)(x + 1)"},
                          Case{-2, 0, 8, "−2x² + 8", "x = −2 or 2", "−2(x − 2)(x + 2)"},
                          Case{1, -3, 0, "x² − 3x", "x = 0 or 3", "(x)(x − 3)"},
                          Case{4, 0, -1, "4x² − 1", "x = −0.5 or 0.5", "(2x + 1)(2x − 1)"},
                          Case{0.5, 1, -4, "0.5x² + x − 4", "x = −4 or 2", nullptr},
                          Case{1, 0, -3, "x² − 3", "x = −1.732 or 1.732\nx = (0 ± 2√3) ÷ 2", nullptr},
                          Case{5, 10, -10, "5x² + 10x − 10", "x = −2.732 or 0.732\nx = (−10 ± 10√3) ÷ 10", nullptr},
                          Case{0, 2, -3, "2x − 3", "x = 1.5", nullptr},
                          Case{0, -1, 0, "−x", "x = 0", nullptr},
                          Case{0, 0, 4, "4", "—", nullptr},
                          Case{0, 0, 0, "0", "—", nullptr}}) {
        const Quadratic q{c.a, c.b, c.c};
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b << ", " << c.c);
        EXPECT_EQ(q.equation(), u(c.equation));
        EXPECT_EQ(q.rootsText(), u(c.roots));
        EXPECT_EQ(q.factorised(), c.factorised ? std::optional(u(c.factorised)) : std::nullopt);
    }
    EXPECT_EQ(Quadratic::num(-0.0), u("0"));
    EXPECT_EQ(Quadratic::num(-4.0 / 3), u("−1.333"));
    EXPECT_EQ(Quadratic::num(2.0), u("2"));
    EXPECT_EQ(Quadratic::gcd(12, 18), 6);
    EXPECT_EQ(Quadratic::gcd(-4, 0), 4);
    EXPECT_EQ(Quadratic::gcd(0, 0), 1);
}

using Lines = std::vector<std::pair<QString, QString>>;

TEST(QuadraticTexts, WorkingLines) {
    const QString formula = u("x = (−b ± √(b² − 4ac)) ÷ 2a");
    EXPECT_EQ(Quadratic({1, -5, 6}).working(),
              (Lines{{u("Formula"), formula},
                     {u("b² − 4ac"), u("(−5)² − 4(1)(6) = 1")},
                     {u("So"), u("x = (5 ± √1) ÷ 2")},
                     {u("Completing the square"), u("y = (x − 2.5)² − 0.25")},
                     {u("Factorised"), u("y = (x − 2)(x − 3)")}}));
    EXPECT_EQ(Quadratic({1, 2, 5}).working(), (Lines{{u("Formula"), formula},
                                                    {u("b² − 4ac"), u("(2)² − 4(1)(5) = −16")},
                                                    {u("Completing the square"), u("y = (x + 1)² + 4")}}));
    const Lines repeated = Quadratic({1, -4, 4}).working();
    EXPECT_EQ(repeated[2].second, u("x = (4 ± √0) ÷ 2"));
    EXPECT_EQ(repeated[3].second, u("y = (x − 2)²"));
    const Lines down = Quadratic({-1, 4, -1}).working();
    EXPECT_EQ(down[2].second, u("x = (−4 ± √12) ÷ −2"));
    EXPECT_EQ(down[3].second, u("y = −(x − 2)² + 3"));
    EXPECT_EQ(Quadratic({3, -2, -8}).working()[3].second, u("y = 3(x − 0.333)² − 8.333"));
    EXPECT_EQ(Quadratic({1, 0, -3}).working()[3].second, u("y = x² − 3"));
    EXPECT_EQ(Quadratic({0, 2, -3}).working(), (Lines{{u("Straight line"), u("x = −c ÷ b = 1.5")}}));
    EXPECT_EQ(Quadratic({0, 0, 4}).working(), (Lines{{u("Straight line"), u("y = 4")}}));
}

TEST(QuadraticTexts, Stories) {
    EXPECT_EQ(Quadratic({0, 2, 1}).story(), u("With a = 0 there is no x² term, so this is a straight line, not a quadratic."));
    EXPECT_EQ(Quadratic({1, -2, -3}).story(),
              u("b² − 4ac is positive, so the curve cuts the x-axis twice: two real roots. "
                "a is positive: the curve opens upwards and the vertex is the lowest point."));
    EXPECT_TRUE(Quadratic({1, -4, 4}).story().startsWith(u("b² − 4ac is zero")));
    EXPECT_EQ(Quadratic({-1, 0, -5}).story(),
              u("b² − 4ac is negative, so the curve never meets the x-axis: no real roots. "
                "a is negative: the curve opens downwards and the vertex is the highest point."));
}

} // namespace
} // namespace qb::quadratic
