#include "quillbrook_desktop/screens/tools/graph/graph_tool.h"

#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qb::graph {
namespace {

const QString kOpeningPoints = QStringLiteral(
    "Crosses the x-axis at x = −2; Crosses the x-axis at x = 2; Crosses the x-axis at x = −0.5; "
    "Graphs meet at (−1.449, −1.899); Graphs meet at (3.449, 7.899)");

struct GraphScene : test::HostedToolScene<GraphTool> {
    GraphScene()
        : HostedToolScene(QStringLiteral("graph"), QStringLiteral("Graphing calculator"),
                          [] { return new GraphTool; }) {}
    QString listed() const { return tool().listedPoints().join(QStringLiteral("; ")); }
    GraphPlot* plot() const { return tool().plot(); }
    ChoiceChip* chip(const QString& text) const {
        for (auto* c : harness.view()->findChildren<ChoiceChip*>())
            if (c->text() == text) return c;
        return nullptr;
    }
    void type(int index, const QString& text) {
        QLineEdit* field = tool().field(index);
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }
};

TEST(GraphTool, LabStateMatchesTheGoldenFile) {
    GraphScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_GRAPH_GOLDEN_DIR "/graph_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(GraphTool, OpensSquaredWithTheTwoCurvesAndTheirPoints) {
    GraphScene s;
    EXPECT_TRUE(s.tool().state().squared());
    EXPECT_EQ(s.tool().state().size(), QSizeF(s.plot()->size()));
    EXPECT_EQ(s.text("graph1"), QStringLiteral("y = x^2 - 4"));
    EXPECT_EQ(s.text("graph2"), QStringLiteral("y = 2x + 1"));
    EXPECT_EQ(s.text("points"), kOpeningPoints);
    EXPECT_EQ(s.tool().listedPoints().join(QStringLiteral("; ")), kOpeningPoints);
    EXPECT_EQ(s.tool().field(0)->text(), QStringLiteral("x^2 - 4"));
    // The prefix stands inside the field, before the typing.
    auto* field = qobject_cast<PracticeField*>(s.tool().field(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->prefix(), QStringLiteral("y = "));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("e.g. 3x^2 - 2x + 1"));
    EXPECT_GT(field->textMargins().left(), 0);
    EXPECT_EQ(s.tool().spot(0)->toolTip(), QStringLiteral("Hide this graph"));
    EXPECT_TRUE(s.tool().addButton()->isVisibleTo(&s.tool()));
    // The squared view keeps the start view's middle and its x span, with
    // units of one size both ways.
    const PlotView& v = s.tool().state().view();
    EXPECT_NEAR((v.yMin + v.yMax) / 2, 0, 1e-9);
    EXPECT_NEAR(v.xMax - v.xMin, 20, 1e-9);
    EXPECT_NEAR((v.yMax - v.yMin) / s.plot()->height(), 20.0 / s.plot()->width(), 1e-9);
}

TEST(GraphTool, TypingHidingAddingAndRemovingFollowTheRows) {
    GraphScene s;
    s.type(1, QStringLiteral("2x +"));
    EXPECT_EQ(s.tool().errorLine(1)->text(), QStringLiteral("Something is missing at the end"));
    EXPECT_TRUE(s.tool().errorLine(1)->isVisibleTo(&s.tool()));
    EXPECT_EQ(s.text("graph2"), QStringLiteral("y = 2x + (not understood: Something is missing at the end)"));
    EXPECT_EQ(s.text("points"), QStringLiteral("Crosses the x-axis at x = −2; Crosses the x-axis at x = 2"));
    s.type(1, QStringLiteral("((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
                             "(((((((((((((((((((((((((((x"));
    EXPECT_EQ(s.tool().errorLine(1)->text(), Formula::tooLongMessage());
    s.type(1, QStringLiteral("   "));
    EXPECT_FALSE(s.tool().errorLine(1)->isVisibleTo(&s.tool()));

    s.tool().spot(0)->click();
    s.settle();
    EXPECT_EQ(s.tool().spot(0)->toolTip(), QStringLiteral("Show this graph"));
    EXPECT_EQ(s.text("graph1"), QStringLiteral("y = x^2 - 4 (hidden)"));
    EXPECT_EQ(s.text("points"), QStringLiteral("none in view"));
    EXPECT_EQ(s.tool().listedPoints(), QStringList());
    bool saysNone = false;
    for (auto* l : s.tool().findChildren<StyledLabel*>())
        saysNone |= l->isVisibleTo(&s.tool()) && l->text() == QStringLiteral("None in view. Move or zoom out.");
    EXPECT_TRUE(saysNone);

    s.tool().addButton()->click();
    s.settle();
    s.tool().addButton()->click();
    s.settle();
    EXPECT_EQ(s.tool().state().curves().size(), 4u);
    EXPECT_FALSE(s.tool().addButton()->isVisibleTo(&s.tool()));
    s.tool().removeButton(0)->click();
    s.settle();
    EXPECT_TRUE(s.tool().addButton()->isVisibleTo(&s.tool()));
    s.tool().addButton()->click();
    s.settle();
    EXPECT_EQ(s.tool().state().curves().back().colour, kPalette[0]);
    EXPECT_EQ(s.tool().field(3)->accessibleName(), QStringLiteral("Graph 4: y ="));
}

TEST(GraphTool, PresetsAndTheAngleChoice) {
    GraphScene s;
    s.chip(QStringLiteral("2 sin x, 0° to 360°"))->click();
    s.settle();
    EXPECT_EQ(s.tool().angles()->selected(), std::optional<bool>(true));
    EXPECT_EQ(s.text("view"), QStringLiteral("x from −20 to 380, y from −3 to 3"));
    EXPECT_TRUE(s.text("points").startsWith(
        QStringLiteral("Crosses the x-axis at x = 0; Crosses the x-axis at x = 180; Crosses the x-axis at x = 360")));
    EXPECT_EQ(s.tool().field(0)->text(), QStringLiteral("2sin(x)"));
    s.chip(QStringLiteral("sin x"))->click();
    s.settle();
    EXPECT_EQ(s.controlValue("angles"), Json("radians"));
    const PlotView& v = s.tool().state().view();
    EXPECT_NEAR(v.xMin, -10, 1e-9);
    EXPECT_NEAR(v.xMax, 10, 1e-9);

    // Degrees reach every curve again: an unknown name keeps its message.
    ASSERT_TRUE(s.set("y2", "foo(x)"));
    const QString message = s.tool().errorLine(1)->text();
    EXPECT_FALSE(message.isEmpty());
    ASSERT_TRUE(s.set("angles", "Degrees"));
    EXPECT_EQ(s.tool().errorLine(1)->text(), message);
    EXPECT_TRUE(s.tool().state().degrees());
}

TEST(GraphTool, HoverRepaintsThePlotAloneAndWheelDragAndButtonsMoveTheView) {
    GraphScene s;
    GraphPlot* plot = s.plot();
    const int rebuilds = s.tool().rebuildCount();
    const int runs = s.tool().state().pointRuns();
    const int renders = plot->stillRenders();
    QTest::mouseMove(plot, QPoint(plot->width() / 2, plot->height() / 2));
    s.settle();
    QTest::mouseMove(plot, QPoint(plot->width() / 2 + 30, plot->height() / 2));
    s.settle();
    plot->repaint();
    ASSERT_TRUE(plot->hover().has_value());
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds);
    EXPECT_EQ(s.tool().state().pointRuns(), runs);
    EXPECT_LE(plot->stillRenders(), renders + 1);  // the kept grid, at most drawn once for this size
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(plot, &leave);
    EXPECT_FALSE(plot->hover().has_value());

    const PlotView before = s.tool().state().view();
    const QPointF at(plot->width() / 4.0, plot->height() / 2.0);
    QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(plot, &wheel);
    s.settle();
    const PlotView zoomed = s.tool().state().view();
    // A turn away from the user zooms in about the pointer.
    EXPECT_NEAR(zoomed.xMax - zoomed.xMin, (before.xMax - before.xMin) / 1.15, 1e-9);
    EXPECT_NEAR(before.toWorld(at, QSizeF(plot->size())).first, zoomed.toWorld(at, QSizeF(plot->size())).first, 1e-9);
    // The points follow the step at once: worked out again, and the list
    // on the screen is the reading's.
    EXPECT_GT(s.tool().state().pointRuns(), runs);
    EXPECT_EQ(s.listed(), s.text("points"));
    // A turn towards the user zooms out by the same step.
    QWheelEvent back(at, plot->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(plot, &back);
    s.settle();
    EXPECT_NEAR(s.tool().state().view().xMax - s.tool().state().view().xMin, before.xMax - before.xMin, 1e-9);
    EXPECT_EQ(s.listed(), kOpeningPoints);

    const int dragRuns = s.tool().state().pointRuns();
    // Half the width to the right: the view's right half, with x = 2 and
    // x = 3.449, goes out of sight, and the list follows.
    const QPoint to(100 + plot->width() / 2, 100);
    QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(plot, to);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, to);
    s.settle();
    const PlotView dragged = s.tool().state().view();
    EXPECT_LT(dragged.xMin, before.xMin);  // dragging right shows more of the left
    EXPECT_NEAR(dragged.xMax - dragged.xMin, before.xMax - before.xMin, 1e-9);
    EXPECT_GT(s.tool().state().pointRuns(), dragRuns);
    EXPECT_EQ(s.listed(), s.text("points"));
    EXPECT_FALSE(s.listed().contains(QStringLiteral("3.449")));
    EXPECT_TRUE(s.listed().contains(QStringLiteral("−1.449")));

    EXPECT_EQ(plot->buttons()[0]->toolTip(), QStringLiteral("Zoom in"));
    EXPECT_EQ(plot->buttons()[1]->toolTip(), QStringLiteral("Zoom out"));
    EXPECT_EQ(plot->buttons()[2]->toolTip(), QStringLiteral("Back to the start"));
    plot->buttons()[2]->click();
    s.settle();
    EXPECT_EQ(s.listed(), kOpeningPoints);
    EXPECT_NEAR(s.tool().state().view().xMax, 10, 1e-9);
    // Zooming in eighty times stops at the smallest span.
    for (int i = 0; i < 80; ++i) plot->buttons()[0]->click();
    s.settle();
    const PlotView& tiny = s.tool().state().view();
    EXPECT_GE(tiny.xMax - tiny.xMin, 1e-6);
    EXPECT_GE(tiny.yMax - tiny.yMin, 1e-6);
    EXPECT_LT(std::min(tiny.xMax - tiny.xMin, tiny.yMax - tiny.yMin), 1e-6 * 1.4);
}

TEST(GraphTool, TheLabsViewActionsZoomAboutTheMiddleAndGoBack) {
    GraphScene s;
    const PlotView start = s.tool().state().view();
    const QSizeF size(s.plot()->size());
    const QPointF middle(size.width() / 2, size.height() / 2);
    const double centre = start.toWorld(middle, size).first;
    ASSERT_TRUE(s.press("zoom_out"));
    PlotView v = s.tool().state().view();
    EXPECT_NEAR(v.xMax - v.xMin, (start.xMax - start.xMin) * 1.4, 1e-9);
    EXPECT_NEAR(v.yMax - v.yMin, (start.yMax - start.yMin) * 1.4, 1e-9);
    EXPECT_NEAR(v.toWorld(middle, size).first, centre, 1e-9);
    // The reading follows: x from −14 to 14.
    EXPECT_EQ(s.text("view").left(18), QStringLiteral("x from −14 to 14, "));
    ASSERT_TRUE(s.press("zoom_in"));
    v = s.tool().state().view();
    EXPECT_NEAR(v.xMax - v.xMin, start.xMax - start.xMin, 1e-9);
    ASSERT_TRUE(s.press("zoom_in"));
    ASSERT_TRUE(s.press("reset_view"));
    EXPECT_NEAR(s.tool().state().view().xMin, start.xMin, 1e-9);
    EXPECT_NEAR(s.tool().state().view().yMax, start.yMax, 1e-9);
    EXPECT_EQ(s.text("points"), kOpeningPoints);
}

TEST(GraphTool, PlacesThroughTheLab) {
    GraphScene s;
    ASSERT_TRUE(s.set("y3", "x"));
    ASSERT_EQ(s.tool().state().curves().size(), 3u);
    EXPECT_EQ(s.tool().state().curves()[2].colour, kPalette[2]);
    EXPECT_TRUE(s.tool().state().curves()[2].shown);
    s.tool().spot(1)->click();
    s.settle();
    ASSERT_TRUE(s.set("y2", "3"));
    EXPECT_EQ(s.text("graph2"), QStringLiteral("y = 3"));
    EXPECT_EQ(s.tool().field(1)->text(), QStringLiteral("3"));
    EXPECT_FALSE(s.set("angles", "gradians"));
    for (int i = 0; i < 3; ++i) {
        s.tool().removeButton(0)->click();
        s.settle();
    }
    ASSERT_TRUE(s.tool().state().curves().empty());
    ASSERT_TRUE(s.set("y4", "x^2"));
    ASSERT_EQ(s.tool().state().curves().size(), 4u);
    EXPECT_EQ(s.text("graph1"), QStringLiteral("y = "));
    EXPECT_EQ(s.text("graph4"), QStringLiteral("y = x^2"));
    EXPECT_EQ(s.controlValue("y4"), Json("x^2"));
    EXPECT_FALSE(s.tool().addButton()->isVisibleTo(&s.tool()));
}

TEST(GraphTool, TheScreenListsTheFirstTwelvePoints) {
    GraphScene s;
    ASSERT_TRUE(s.set("y1", "sin(x)"));
    ASSERT_TRUE(s.set("y2", "cos(x)"));
    ASSERT_TRUE(s.set("y3", "0.5"));
    ASSERT_GT(s.tool().state().points().size(), std::size_t(kMaxListed));
    EXPECT_EQ(s.tool().listedPoints().size(), kMaxListed);
    EXPECT_EQ(s.listed(), s.text("points"));
    // Fewer points hide the lines left over; none shows the hint alone.
    ASSERT_TRUE(s.set("y2", ""));
    ASSERT_TRUE(s.set("y3", ""));
    EXPECT_EQ(s.listed(), s.text("points"));
    int shown = 0;
    for (auto* l : s.tool().findChildren<StyledLabel*>())
        shown += l->isVisibleTo(&s.tool()) && l->text().startsWith(QStringLiteral("Crosses")) ? 1 : 0;
    EXPECT_EQ(shown, s.tool().listedPoints().size());
}

TEST(GraphTool, DemonstrationsPlayToTheirEnds) {
    GraphScene s;
    // Every set is taken and every point finds its place on the screen.
    EXPECT_EQ(s.harness.replayDemos(), QStringList());
    const std::vector<LabDemo> demos = s.tool().labDemos();
    ASSERT_EQ(demos.size(), 2u);
    test::expectDemoReadings(
        s,
        {{{"points", QStringLiteral("Crosses the x-axis at x = −2; Crosses the x-axis at x = 2; Crosses the x-axis at "
                                    "x = −0.5; Graphs meet at (−1.449, −1.899); Graphs meet at (3.449, 7.899)")},
          {"points", QStringLiteral("Crosses the x-axis at x = −2")},
          {"points", QStringLiteral("Crosses the x-axis at x = −2; Crosses the x-axis at x = 2; Crosses the x-axis at "
                                    "x = −0.5; Graphs meet at (−1.449, −1.899); Graphs meet at (3.449, 7.899); Graphs "
                                    "meet at (−1, −3); Graphs meet at (1, −3); Graphs meet at (−2, −3)")}},
         {{"points", QStringLiteral("Crosses the x-axis at x = −1.732; Crosses the x-axis at x = 0; Crosses the x-axis "
                                    "at x = 1.732")},
          {"graph1", QStringLiteral("y = 1/x")},
          {"graph1", QStringLiteral("y = 2^x")},
          {"points", QStringLiteral("Crosses the x-axis at x = 0; Crosses the x-axis at x = 180; Crosses the x-axis at "
                                    "x = 360")}}});
    EXPECT_EQ(s.text("view"), QStringLiteral("x from −20 to 380, y from −3 to 3"));
}

TEST(GraphTool, CatalogueRowOpensTheToolAndItsTile) { test::expectToolAndTile<GraphTool>(QStringLiteral("graph"), &drawGraphTile); }

} // namespace
} // namespace qb::graph
