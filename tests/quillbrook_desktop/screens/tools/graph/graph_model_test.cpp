#include "quillbrook_desktop/screens/tools/graph/graph_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::graph {
namespace {

QStringList texts(const std::vector<GraphPoint>& points) {
    QStringList out;
    for (const GraphPoint& p : points) out << p.text;
    return out;
}

const Preset& presetNamed(const QString& chip) {
    for (const Preset& p : presets())
        if (p.chip == chip) return p;
    throw std::logic_error("no such preset");
}

TEST(GraphCurves, OpeningCurvesAndPoints) {
    GraphState g;
    ASSERT_EQ(g.curves().size(), 2u);
    EXPECT_EQ(g.curves()[0].text, QStringLiteral("x^2 - 4"));
    EXPECT_EQ(g.curves()[0].colour, 0xFF1668FFu);
    EXPECT_EQ(g.curves()[1].colour, 0xFFE8590Cu);
    EXPECT_TRUE(g.curves()[0].visible());
    EXPECT_TRUE(g.curves()[1].visible());

    const std::vector<GraphPoint> pts = g.points();
    EXPECT_EQ(texts(pts), (QStringList{"Crosses the x-axis at x = −2", "Crosses the x-axis at x = 2",
                                       "Crosses the x-axis at x = −0.5", "Graphs meet at (−1.449, −1.899)",
                                       "Graphs meet at (3.449, 7.899)"}));
    EXPECT_EQ(pts[0].colour, 0xFF1668FFu);
    EXPECT_EQ(pts[2].colour, 0xFFE8590Cu);
    EXPECT_EQ(pts[3].colour, kMeetInk);

    // Hiding a curve drops its crossings and meetings and keeps its text.
    g.setShown(0, false);
    EXPECT_EQ(texts(g.points()), QStringList{"Crosses the x-axis at x = −0.5"});
    EXPECT_EQ(g.curves()[0].text, QStringLiteral("x^2 - 4"));
    g.setShown(0, true);
    EXPECT_EQ(g.points().size(), 5u);

    // A curve that throws almost everywhere (a factorial of most x) is
    // caught: it gives no crossing and meets nothing.
    g.setText(0, QStringLiteral("x!"));
    ASSERT_TRUE(g.curves()[0].visible());
    EXPECT_EQ(texts(g.points()), QStringList{"Crosses the x-axis at x = −0.5"});
}

TEST(GraphCurves, ColoursAddRemoveAndErrors) {
    GraphState g;
    EXPECT_TRUE(g.add());
    EXPECT_TRUE(g.add(QStringLiteral("x")));
    EXPECT_FALSE(g.add(QStringLiteral("3")));
    ASSERT_EQ(g.curves().size(), 4u);
    EXPECT_EQ(g.curves()[3].colour, 0xFF7A5AF8u);
    // The blank third row: no formula and no message.
    EXPECT_FALSE(g.curves()[2].formula);
    EXPECT_FALSE(g.curves()[2].error);
    g.setText(2, QStringLiteral("   "));
    EXPECT_FALSE(g.curves()[2].error);

    g.remove(0);
    EXPECT_TRUE(g.add());
    EXPECT_EQ(g.curves().back().colour, 0xFF1668FFu);

    g.setText(0, QStringLiteral("2x +"));
    ASSERT_TRUE(g.curves()[0].error);
    EXPECT_EQ(*g.curves()[0].error, QStringLiteral("Something is missing at the end"));
    EXPECT_FALSE(g.curves()[0].visible());
    EXPECT_EQ(g.visibleCurves().size(), 1u);  // "x" still draws

    // A text nested beyond the language's depth is the too-long message.
    g.setText(1, QString(150, QLatin1Char('(')) + QStringLiteral("x"));
    ASSERT_TRUE(g.curves()[1].error);
    EXPECT_EQ(*g.curves()[1].error, Formula::tooLongMessage());
}

TEST(GraphCurves, PresetsAndTheAngleUnit) {
    GraphState g;
    g.layout(QSizeF(800, 560));
    g.setShown(0, false);
    g.preset(presetNamed(QStringLiteral("2 sin x, 0° to 360°")));
    EXPECT_TRUE(g.degrees());
    EXPECT_EQ(g.curves()[0].text, QStringLiteral("2sin(x)"));
    EXPECT_FALSE(g.curves()[0].shown);  // its shown flag untouched
    EXPECT_DOUBLE_EQ(g.view().xMin, -20);
    EXPECT_DOUBLE_EQ(g.view().yMax, 3);
    g.setShown(0, true);
    const QStringList pts = texts(g.points());
    EXPECT_EQ(pts.mid(0, 3), (QStringList{"Crosses the x-axis at x = 0", "Crosses the x-axis at x = 180",
                                          "Crosses the x-axis at x = 360"}));

    g.preset(presetNamed(QStringLiteral("sin x")));
    EXPECT_FALSE(g.degrees());
    PlotView start = startView();
    start.squareUp(QSizeF(800, 560));
    EXPECT_DOUBLE_EQ(g.view().xMin, start.xMin);
    EXPECT_DOUBLE_EQ(g.view().yMin, start.yMin);

    // With no curve at all a preset adds one.
    while (!g.curves().empty()) g.remove(0);
    g.preset(presetNamed(QStringLiteral("√x")));
    ASSERT_EQ(g.curves().size(), 1u);
    EXPECT_TRUE(g.curves()[0].visible());

    // An unknown name keeps its message until mended; a unit change reads it again.
    g.setText(0, QStringLiteral("foo(x)"));
    ASSERT_TRUE(g.curves()[0].error);
    g.setDegrees(true);
    EXPECT_TRUE(g.curves()[0].error);
}

TEST(GraphCurves, AtMostTwelvePointsAreListedFromMany) {
    GraphState g;
    g.setText(0, QStringLiteral("sin(x)"));
    g.setText(1, QStringLiteral("cos(x)"));
    g.add(QStringLiteral("0.5"));
    // Six crossings each for sine and cosine, then the meetings.
    const std::vector<GraphPoint> pts = g.points();
    EXPECT_GT(pts.size(), std::size_t(kMaxListed));
    EXPECT_EQ(texts(pts).filter("Crosses").size(), 12);
    // The reading lists the first twelve alone: the crossings.
    const QStringList read = g.pointsReading().split(QStringLiteral("; "));
    EXPECT_EQ(read, texts(pts).mid(0, kMaxListed));
}

TEST(GraphCurves, MeetingsFromSharedSamplesMatchTheCurvesWorkedOutAlone) {
    // Each curve is worked out once at the sample points its crossings and
    // meetings share; the points found are those of the plain functions.
    GraphState g;
    g.setText(0, QStringLiteral("sin(x)"));
    g.setText(1, QStringLiteral("1/x"));
    g.add(QStringLiteral("sqrt(x) - 2"));
    g.add(QStringLiteral("x^3 - 3x"));
    std::vector<const Curve*> visible = g.visibleCurves();
    ASSERT_EQ(visible.size(), 4u);
    QStringList want;
    const double a = g.view().xMin, b = g.view().xMax;
    for (const Curve* c : visible) {
        const std::vector<double> xs = zerosOf(c->fn(), a, b);
        for (std::size_t k = 0; k < xs.size() && k < 6; ++k)
            want << QStringLiteral("Crosses the x-axis at x = %1").arg(fmt(xs[k], 3));
    }
    for (std::size_t i = 0; i < visible.size(); ++i)
        for (std::size_t j = i + 1; j < visible.size(); ++j) {
            const auto f = visible[i]->fn();
            const std::vector<double> xs = zerosOf(difference(f, visible[j]->fn()), a, b);
            for (std::size_t k = 0; k < xs.size() && k < 4; ++k) {
                double y = std::nan("");
                try {
                    y = f(xs[k]);
                } catch (...) {
                }
                want << QStringLiteral("Graphs meet at (%1, %2)")
                            .arg(fmt(xs[k], 3), std::isfinite(y) ? fmt(y, 3) : QStringLiteral("—"));
            }
        }
    EXPECT_EQ(texts(g.points()), want);
    EXPECT_GT(want.size(), 20);
}

TEST(GraphView, SquaringZoomLimitsAndPan) {
    GraphState g;
    g.layout(QSizeF(0, 0));
    EXPECT_FALSE(g.squared());
    EXPECT_DOUBLE_EQ(g.view().yMax, 7);
    g.layout(QSizeF(1000, 500));
    EXPECT_TRUE(g.squared());
    const PlotView squared = g.view();
    EXPECT_NEAR((squared.xMax - squared.xMin) / 1000, (squared.yMax - squared.yMin) / 500, 1e-12);
    g.layout(QSizeF(600, 600));  // later sizes do not square again
    EXPECT_DOUBLE_EQ(g.view().xMin, squared.xMin);

    int steps = 0;
    for (int i = 0; i < 80; ++i) steps += g.zoomIn() ? 1 : 0;
    EXPECT_LT(steps, 80);
    EXPECT_GE(g.view().xMax - g.view().xMin, 1e-6);
    EXPECT_GE(g.view().yMax - g.view().yMin, 1e-6);
    EXPECT_FALSE(g.zoomIn());

    g.backToStart();
    for (int i = 0; i < 200; ++i) g.wheel(QPointF(10, 10), 120);
    EXPECT_LE(g.view().xMax - g.view().xMin, 1e7);
    EXPECT_TRUE(std::isfinite(g.view().xMin));

    g.backToStart();
    const double before = g.view().xMin;
    EXPECT_TRUE(g.pan(QPointF(60, 0)));
    EXPECT_LT(g.view().xMin, before);  // the graph follows the pointer
    EXPECT_FALSE(g.pan(QPointF(std::nan(""), 0)));
}

TEST(GraphHover, NearestCurveTiesAndPoles) {
    const QSizeF size(800, 560);
    const PlotView view{-10, 10, -7, 7};
    auto curve = [](const QString& text) {
        Curve c;
        c.text = text;
        c.formula = Formula::parse(text, false, 0, {QStringLiteral("x")});
        return c;
    };
    const Curve inverse = curve("1/x"), line = curve("0.1"), same = curve("0.1"), far = curve("6");
    const QPointF overZero = view.toScreen(size, 0, 0);

    // At x = 0, 1/x cannot be worked out: the marker goes to the next curve.
    auto mark = hoverMark({&inverse, &line}, view, size, overZero);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->curve, 1);
    // A curve that throws there (a factorial of 0.5) is skipped as well.
    const Curve factorial = curve("x!");
    mark = hoverMark({&factorial, &line}, view, size, view.toScreen(size, 0.5, 0.1));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->curve, 1);
    EXPECT_EQ(hoverLabel(*mark), QStringLiteral("(0.5, 0.1)"));
    // On a tie the earlier curve wins.
    mark = hoverMark({&same, &line}, view, size, overZero);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->curve, 0);
    EXPECT_EQ(hoverLabel(*mark), QStringLiteral("(0, 0.1)"));
    // Further than 60 px: no marker.
    EXPECT_FALSE(hoverMark({&inverse, &far}, view, size, overZero));
    EXPECT_FALSE(hoverMark({}, view, size, overZero));
    EXPECT_FALSE(hoverMark({&line}, view, QSizeF(0, 0), overZero));

    // The label box: pushed left near the right edge, held below the top.
    const QRectF box = hoverLabelBox(QPointF(790, 10), QSizeF(80, 16), size);
    EXPECT_DOUBLE_EQ(box.right(), size.width() - 4);
    EXPECT_DOUBLE_EQ(box.top(), 4);
    EXPECT_DOUBLE_EQ(box.height(), 24);
}

TEST(GraphLab, PlacesAndReadings) {
    GraphState g;
    EXPECT_EQ(g.viewReading(), QStringLiteral("x from −10 to 10, y from −7 to 7"));

    g.setShown(1, false);
    g.setPlace(2, QStringLiteral("2x + 1"));
    EXPECT_TRUE(g.curves()[1].shown);  // setting a place shows it again
    g.setPlace(3, QStringLiteral("-3"));
    ASSERT_EQ(g.curves().size(), 3u);
    EXPECT_EQ(g.curves()[2].colour, 0xFF079455u);
    // Where graphs cross: y = −3 never meets the axis; then the meetings in pair order.
    EXPECT_EQ(g.pointsReading(),
              QStringLiteral("Crosses the x-axis at x = −2; Crosses the x-axis at x = 2; Crosses the x-axis at x = −0.5; "
                             "Graphs meet at (−1.449, −1.899); Graphs meet at (3.449, 7.899); "
                             "Graphs meet at (−1, −3); Graphs meet at (1, −3); Graphs meet at (−2, −3)"));

    g.setShown(0, false);
    g.setText(1, QStringLiteral("2x +"));
    const QStringList readings = g.curveReadings();
    EXPECT_EQ(readings[0], QStringLiteral("y = x^2 - 4 (hidden)"));
    EXPECT_EQ(readings[1], QStringLiteral("y = 2x + (not understood: Something is missing at the end)"));

    // "y4" with no curves adds four, three of them empty.
    while (!g.curves().empty()) g.remove(0);
    EXPECT_EQ(g.pointsReading(), QStringLiteral("none in view"));
    g.setPlace(4, QStringLiteral("x"));
    ASSERT_EQ(g.curves().size(), 4u);
    EXPECT_TRUE(g.curves()[0].text.isEmpty());
    EXPECT_TRUE(g.curves()[3].visible());
    g.setPlace(5, QStringLiteral("x"));
    EXPECT_EQ(g.curves().size(), 4u);
}

} // namespace
} // namespace qb::graph
