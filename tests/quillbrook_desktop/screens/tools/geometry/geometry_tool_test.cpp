#include "quillbrook_desktop/screens/tools/geometry/geometry_paint.h"
#include "quillbrook_desktop/screens/tools/geometry/geometry_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/checking_paint_device.h"
#include "testkit/qt_printing.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Texts read as texts in failure messages.

namespace qb::geometry {
namespace {

struct Scene : test::FramedToolScene<GeometryTool> {
    Scene() : FramedToolScene(QStringLiteral("geometry"), QStringLiteral("Geometry"), [] { return new GeometryTool(7); }) {}
    // Moves the drawing on by ms, a frame at a time.
    void run(int ms) {
        for (int done = 0; done < ms; done += 16) frame(16);
    }
    QWidget* canvas() const { return tool().screen()->canvas(); }
};

TEST(GeometryTool, LabStateOfEachModeMatchesTheGoldenFile) {
    Scene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_GEOMETRY_GOLDEN_DIR "/geometry_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(GeometryTool, OpensOnTheBisectedLineWithNothingDrawn) {
    Scene s;
    EXPECT_EQ(s.text("drawing"), QStringLiteral("Bisect a line: 0 of 4 steps drawn"));
    EXPECT_EQ(s.text("step_now"), QStringLiteral("nothing drawn yet: 4 steps"));
    EXPECT_EQ(s.text("measure"), QStringLiteral("nothing to measure"));
    EXPECT_EQ(s.controlState("next_step")["label"], "First step");
    EXPECT_TRUE(s.press("play_all"));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("Bisect a line: 1 of 4 steps drawn, playing"));
    EXPECT_EQ(s.controlState("next_step")["label"], "Next step");
    s.run(1800 * 3 + 100);
    EXPECT_EQ(s.text("drawing"), QStringLiteral("Bisect a line: 4 of 4 steps drawn, playing"));
    s.run(1800);
    EXPECT_EQ(s.text("drawing"), QStringLiteral("Bisect a line: 4 of 4 steps drawn"));
    EXPECT_TRUE(s.text("step_now").startsWith("step 4 of 4: Join P and Q."));
    ASSERT_NE(s.tool().stepCard(), nullptr);
}

TEST(GeometryTool, TheConstructionControlsFollowTheirRules) {
    Scene s;
    ASSERT_TRUE(s.set("construction", "sas"));
    EXPECT_TRUE(s.press("new_measurements"));
    ASSERT_TRUE(s.set("construction", "sss"));
    EXPECT_EQ(s.tool().run().sides(), (QList<int>{7, 6, 5}));
    s.press("next_step");
    s.press("new_measurements");
    EXPECT_EQ(s.tool().run().step(), 0);
    ASSERT_TRUE(s.set("construction", "sss"));
    EXPECT_EQ(s.tool().run().sides(), (QList<int>{7, 6, 5}));

    ASSERT_TRUE(s.set("construction", "Triangle: two sides and 60°")); // by its label
    EXPECT_EQ(s.tool().run().kind(), ConKind::sas);
    EXPECT_FALSE(s.set("construction", "hexagon"));
    ASSERT_TRUE(s.set("construction", "a60"));
    s.press("new_measurements");
    s.press("back_step");
    EXPECT_EQ(s.tool().run().step(), 0);
    EXPECT_EQ(s.tool().run().sides(), (QList<int>{8, 6}));

    // "next_step" during play ends it after the step it starts.
    s.press("play_all");
    s.run(400);
    s.press("next_step");
    s.run(1800 * 3);
    EXPECT_EQ(s.text("drawing"), QStringLiteral("60°: 2 of 4 steps drawn"));
    // Buttons' "Back a step" during play redraws that step and the play goes on.
    s.button(QStringLiteral("Play all"))->click();
    s.settle();
    EXPECT_EQ(s.tool().run().step(), 3);
    s.run(400);
    s.button(QStringLiteral("Back a step"))->click();
    s.settle();
    EXPECT_EQ(s.tool().run().step(), 3);
    EXPECT_TRUE(s.tool().run().playing());
    s.run(1800 * 2 + 100);
    EXPECT_EQ(s.tool().run().step(), 4);
    EXPECT_FALSE(s.tool().run().playing());
}

TEST(GeometryTool, TheMeasurementIsCheckedWithinTwoMillimetres) {
    Scene s;
    ASSERT_TRUE(s.set("construction", "sas"));
    for (int i = 0; i < 5; ++i) s.press("next_step");
    EXPECT_FALSE(s.tool().measurePanel()->isVisibleTo(&s.tool()));
    s.run(1800);
    ASSERT_TRUE(s.tool().measurePanel()->isVisibleTo(&s.tool()));
    const std::vector<std::pair<QString, std::optional<bool>>> cases{
        {"7.2", true}, {"7.4", true}, {"7.42", false}, {"7,2", false}, {"−7.2", false}, {"", std::nullopt}};
    for (const auto& [typed, want] : cases) {
        s.tool().measureField()->setText(typed);
        s.button(QStringLiteral("Check"))->click();
        s.settle();
        EXPECT_EQ(s.tool().run().measureOk(), want) << typed.toStdString();
        EXPECT_EQ(s.tool().measureVerdict()->isVisibleTo(&s.tool()), want.has_value());
    }
    QTest::keyClicks(s.tool().measureField(), QStringLiteral("7.3"));
    QTest::keyClick(s.tool().measureField(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.tool().measureVerdict()->text(), QStringLiteral("Within 2 mm: a good construction. It should be 7.2 cm."));
    EXPECT_EQ(s.text("measure"), QStringLiteral("|QR| should be 7.2 cm; they typed 7.3, right"));
    s.press("back_step");
    EXPECT_FALSE(s.tool().measurePanel()->isVisibleTo(&s.tool()));
    s.press("start_again");
    EXPECT_EQ(s.text("measure"), QStringLiteral("|QR| should be 7.2 cm; they typed nothing yet"));

    ASSERT_TRUE(s.set("construction", "sss"));
    for (int i = 0; i < 4; ++i) s.press("next_step");
    s.run(1800);
    QTest::keyClicks(s.tool().measureField(), QStringLiteral("76"));
    s.button(QStringLiteral("Check"))->click();
    s.settle();
    EXPECT_EQ(s.tool().measureVerdict()->text(),
              QStringLiteral("It should be 78°. Check that your arcs cut exactly where they should, and measure again."));
}

TEST(GeometryTool, ThePaperPaintsOnlyTheNewestStepOnAFrame) {
    Scene s;
    ASSERT_TRUE(s.set("construction", "a45"));
    for (int i = 0; i < 3; ++i) s.press("next_step");
    s.run(1800);
    s.press("next_step");
    s.canvas()->repaint();
    const int before = s.tool().paperRenders();
    for (int i = 0; i < 5; ++i) {
        s.frame(16);
        s.canvas()->repaint();
    }
    EXPECT_EQ(s.tool().paperRenders(), before);
    // A step at 0 of n shows the paper at the whole construction's scale.
    const Construction con = Construction::make(ConKind::a45, {});
    QImage empty(600, 400, QImage::Format_ARGB32_Premultiplied), none(600, 400, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::white), none.fill(Qt::white);
    {
        QPainter p(&empty);
        paintPaper(p, empty.size(), con, 0, 0);
    }
    const auto scale = paperScale(con, QSizeF(600, 400));
    ASSERT_TRUE(scale.has_value());
    EXPECT_NE(empty, none);
    EXPECT_EQ(markProgress(3, 0.5, 1), 0.5);
    EXPECT_EQ(markProgress(3, 0.5, 2), 0);
    EXPECT_EQ(markProgress(3, 1.0 / 3, 0), 1);
}

TEST(GeometryTool, TheCompassHingeStandsAboveTheLineEitherWay) {
    for (QPointF pencil : {QPointF(200, 100), QPointF(0, 100), QPointF(100, 200), QPointF(100, 0)}) {
        const QPointF pivot(100, 100);
        const QPointF hinge = compassHinge(pivot, pencil);
        EXPECT_LE(hinge.y(), (pivot.y() + pencil.y()) / 2);
        EXPECT_NEAR(std::hypot(hinge.x() - (pivot.x() + pencil.x()) / 2, hinge.y() - (pivot.y() + pencil.y()) / 2), 45, 1e-9);
    }
}

TEST(GeometryTool, TheTheoremControlsFollowTheMoveRules) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "theorems"));
    EXPECT_EQ(s.text("drawing"),
              QStringLiteral("At the centre, with points A at 215°, B at 325°, P at 95° (angles measured anticlockwise from the right)"));
    EXPECT_EQ(s.text("measured"), QStringLiteral("∠APB = 55.0°; ∠AOB = 110.0° = 2 × 55.0°"));
    ASSERT_TRUE(s.set("point_p", 214));
    EXPECT_EQ(s.controlValue("point_p"), 95);
    ASSERT_TRUE(s.set("point_p", 150));
    ASSERT_TRUE(s.set("theorem", "centre"));
    EXPECT_EQ(s.controlValue("point_p"), 95);

    ASSERT_TRUE(s.set("theorem", "semicircle"));
    EXPECT_EQ(s.controlValue("point_b"), 0);
    ASSERT_TRUE(s.set("point_b", 90));
    EXPECT_EQ(s.controlValue("point_a"), 270);
    EXPECT_EQ(s.controlValue("point_t"), 0);

    ASSERT_TRUE(s.set("theorem", "tangents"));
    ASSERT_TRUE(s.set("point_e", 4));
    EXPECT_EQ(s.controlValue("point_e"), 4);
    EXPECT_DOUBLE_EQ(s.tool().points()["Ed"], 1.5);
    ASSERT_TRUE(s.set("point_a", 30));
    EXPECT_EQ(s.controlValue("point_a"), 0);

    // The measured rows follow; the third line of the segment comes and goes.
    ASSERT_TRUE(s.set("theorem", "segment"));
    ASSERT_TRUE(s.set("point_q", 270));
    EXPECT_TRUE(s.text("measured").endsWith("add up to 180.0°."));
    ASSERT_TRUE(s.set("point_q", 125));
    EXPECT_EQ(s.text("measured"), QStringLiteral("∠APB = 65.0°; ∠AQB = 65.0°"));
}

TEST(GeometryTool, HandlesAreDraggedWithTheMouse) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "theorems"));
    QWidget* canvas = s.canvas();
    ASSERT_NE(canvas, nullptr);
    const CircleGeo geo(QSizeF(canvas->size()));
    const PointMap start = s.tool().points();
    const QPointF p = handleAt(Theorem::centre, start, "P", geo);
    // A press beyond 30 px from every handle starts nothing.
    QTest::mousePress(canvas, Qt::LeftButton, {}, (p + QPointF(0, 31)).toPoint());
    s.settle();
    EXPECT_FALSE(s.tool().dragging().has_value());
    QTest::mouseMove(canvas, geo.screen(onCircle(150)).toPoint());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, geo.screen(onCircle(150)).toPoint());
    s.settle();
    EXPECT_EQ(s.tool().points(), start);

    QTest::mousePress(canvas, Qt::LeftButton, {}, p.toPoint());
    s.settle();
    EXPECT_EQ(s.tool().dragging(), QStringLiteral("P"));
    QTest::mouseMove(canvas, geo.screen(onCircle(150)).toPoint());
    s.settle();
    EXPECT_NEAR(s.tool().points()["P"], 150, 1);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, geo.screen(onCircle(150)).toPoint());
    s.settle();
    EXPECT_FALSE(s.tool().dragging().has_value());
    EXPECT_TRUE(s.text("measured").startsWith("∠APB = 55.0°")); // on the major arc still

    // The cyclic quadrilateral keeps its order however B is dragged.
    ASSERT_TRUE(s.set("theorem", "cyclic"));
    QTest::mousePress(canvas, Qt::LeftButton, {}, handleAt(Theorem::cyclic, s.tool().points(), "B", geo).toPoint());
    QTest::mouseMove(canvas, geo.screen(onCircle(305)).toPoint());
    s.settle();
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, geo.screen(onCircle(305)).toPoint());
    s.settle();
    const double b = s.tool().points()["B"];
    EXPECT_GT(arcFrom(110, b), 8);
    EXPECT_LT(arcFrom(110, b), 182);
}

TEST(GeometryTool, ExploreReadingsAndTheirEdges) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "bearings"));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("P to Q 5.0km on 060°, Q to R 8.0km on 150°"));
    EXPECT_EQ(s.text("distance"), QStringLiteral("9.43 km"));
    EXPECT_EQ(s.text("working"),
              QStringLiteral("Bearing of P from Q: 060° + 180° = 240°; ∠PQR: between 240° and 150°: 90.0°; PR² = PQ² + QR² − "
                             "2·PQ·QR·cos ∠PQR: 5² + 8² − 2 × 5 × 8 × cos 90.0° = 89.00; PR: √89.00 = 9.43 km"));
    ASSERT_TRUE(s.set("b1", 59.6));
    EXPECT_EQ(s.controlValue("b1"), 60);
    ASSERT_TRUE(s.set("d2", 5));
    ASSERT_TRUE(s.set("b2", 240));
    EXPECT_EQ(s.text("distance"), QStringLiteral("0 km"));
    EXPECT_EQ(s.text("bearing_r"), QStringLiteral("—"));
    EXPECT_EQ(s.text("back_bearing"), QStringLiteral("—"));
    EXPECT_EQ(s.text("working"), QStringLiteral("none"));
    ASSERT_TRUE(s.set("d1", 5.5));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("P to Q 5.5km on 060°, Q to R 5.0km on 240°"));
    // Readings describe the explore journey also while practising.
    ASSERT_TRUE(s.set("bearing_mode", "practise"));
    EXPECT_EQ(s.text("distance"), QStringLiteral("0.50 km"));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("the question's journey"));
}

TEST(GeometryTool, PractiseChecksWithoutRevealingOnAWrongAnswer) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "bearings"));
    ASSERT_TRUE(s.set("bearing_mode", "practise"));
    auto* panel = static_cast<PracticePanel*>(s.tool().questionCard());
    EXPECT_EQ(s.text("question"), s.tool().question().text());
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    EXPECT_EQ(panel->field()->suffix(), s.tool().question().kind == 0 ? QStringLiteral("km") : QStringLiteral("°"));
    QTest::keyClicks(panel->field(), QStringLiteral("99999"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("99999, not right"));
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Draw it, then use the cosine rule; or use Show me."));
    // Edited and not checked: the new text has no verdict yet.
    QTest::keyClicks(panel->field(), QStringLiteral("1"));
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("999991"));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("the question's journey"));
    panel->field()->clear();
    QTest::keyClicks(panel->field(), QStringLiteral("no idea"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_FALSE(panel->verdictText().has_value());
    EXPECT_TRUE(s.press("show_bearing"));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("the question's journey, with its answer"));
    const QString before = s.text("question");
    EXPECT_TRUE(s.press("another_question"));
    EXPECT_EQ(s.text("drawing"), QStringLiteral("the question's journey"));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    Q_UNUSED(before);
}

TEST(GeometryTool, TheDemosEndOnTheReadingsTheySay) {
    Scene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    const std::vector<LabDemo> demos = s.tool().labDemos();
    ASSERT_EQ(demos.size(), 4u);
    // The readings each step of the theorem and bearings demos points at.
    const std::vector<std::vector<QString>> held{
        {theoremStatement(Theorem::centre), "∠APB = 55.0°; ∠AOB = 110.0° = 2 × 55.0°",
         "∠APB = 55.0°; ∠AOB = 110.0° = 2 × 55.0°", "AB is a diameter.; ∠APB = 90.0°"},
        {"P to Q 5.0km on 060°, Q to R 8.0km on 150°", s.text("working"), "9.43 km", "118°", "298°"}};
    for (std::size_t d = 0; d < held.size(); ++d) {
        const LabDemo& demo = demos[d + 2];
        ASSERT_EQ(demo.steps.size(), held[d].size());
        for (std::size_t i = 0; i < demo.steps.size(); ++i) {
            s.play(demo.steps[i]);
            EXPECT_EQ(s.text(demo.steps[i].point->toUtf8().constData()), held[d][i]) << demo.title.toStdString() << " " << i;
        }
    }
}

TEST(GeometryTool, PaintersStayFiniteOnOddSizes) {
    const Construction con = Construction::make(ConKind::a75, {});
    for (QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
        for (int t = 0; t < 7; ++t) {
            test::CheckingPaintDevice device;
            QPainter p(&device);
            paintPaper(p, size, con, 4, 0.5);
            for (Theorem th : kTheorems) paintCircle(p, size, th, theoremStart(th), QStringLiteral("A"));
            paintBearings(p, size, Journey{}, true);
            paintBearings(p, size, Journey{5, 60, 5, 240}, true);
            p.end();
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height();
        }
    }
    // Nothing at all without room.
    test::CheckingPaintDevice device;
    QPainter p(&device);
    paintPaper(p, QSizeF(0, 0), con, 4, 1);
    paintCircle(p, QSizeF(0, 0), Theorem::centre, theoremStart(Theorem::centre), std::nullopt);
    paintBearings(p, QSizeF(60, 40), Journey{}, true);
    p.end();
    EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
}

TEST(GeometryTool, BearingLabelsKeepAwayFromNorthAndTheLegs) {
    EXPECT_EQ(bearingLabelDirection(0, {0}), 0); // 000°: straight up, ρ + 18 px (48 for the legs)
    EXPECT_DOUBLE_EQ(bearingLabelDirection(60, {60}), 30);
    EXPECT_DOUBLE_EQ(bearingLabelDirection(150, {150, 240}), 75);
    const auto places = bearingPlaces(Journey{}, QSizeF(1000, 700));
    ASSERT_TRUE(places.has_value());
    EXPECT_NEAR(places->u, std::min(840.0 / Journey{}.r().x(), 540.0 / (Journey{}.q().y() - Journey{}.r().y())), 1e-9);
    EXPECT_FALSE(bearingPlaces(Journey{}, QSizeF(160, 700)).has_value());
}

TEST(GeometryTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolView<GeometryTool>(QStringLiteral("geometry"));
    QImage tile(320, 150, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter p(&tile);
        ToolArtCanvas canvas(p, tile.size());
        drawGeometryTile(canvas);
    }
    int lit = 0;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) lit += qAlpha(tile.pixel(x, y)) > 0;
    EXPECT_GT(lit, 500);
}

} // namespace
} // namespace qb::geometry
