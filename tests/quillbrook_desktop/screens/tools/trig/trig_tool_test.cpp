#include "quillbrook/core/json.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/trig/trig_paint.h"
#include "quillbrook_desktop/screens/tools/trig/trig_tool.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::trig {
namespace {

struct TrigScene : test::HostedToolScene<TrigTool> {
    explicit TrigScene(std::uint64_t seed = 3)
        : HostedToolScene(QStringLiteral("trig"), QStringLiteral("Trigonometry"), [seed] { return new TrigTool(seed); }) {}
};

void expectReadings(const TrigScene& s, const std::vector<std::pair<const char*, const char*>>& want) {
    for (const auto& [id, value] : want) EXPECT_EQ(s.text(id), u8s(value)) << id;
}

TEST(TrigTool, LabStateOfEachModeMatchesTheGoldenFile) {
    TrigScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_TRIG_GOLDEN_DIR "/trig_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(TrigTool, RatiosStartOnThePlainTriangleAndPicturesBringTheirQuestions) {
    TrigScene s;
    EXPECT_EQ(s.controlValue("mode"), "right");
    expectReadings(s, {{"opposite", "5.00 cm"}, {"adjacent", "8.66 cm"}, {"hypotenuse", "10.00 cm"}});
    EXPECT_EQ(s.text("right_working"),
              u8s("opposite = hypotenuse × sin 30° (SOH): 10 × 0.5000 = 5.00 cm; adjacent = hypotenuse × cos 30° (CAH): 10 × "
                  "0.8660 = 8.66 cm; Check: opposite² + adjacent² = hypotenuse²: 5.00² + 8.66² = 100.00 ≈ 10.00²"));

    // The known side moves within the same triangle, rounded to one place.
    s.set("known", "opposite");
    EXPECT_EQ(s.controlValue("side_cm"), 5.0);
    s.set("known", "adjacent");
    EXPECT_EQ(s.controlValue("side_cm"), 8.7);
    s.set("known", "hypotenuse");
    EXPECT_EQ(s.controlValue("side_cm"), 10.0);

    // A length of the other kind of picture switches the picture first.
    s.set("side_m", 60);
    EXPECT_EQ(s.controlValue("scene"), "elevation");
    EXPECT_EQ(s.controlValue("theta"), 28.0);
    EXPECT_EQ(s.controlValue("known"), "adjacent");
    EXPECT_EQ(s.controlValue("side_m"), 60.0);
    EXPECT_EQ(s.controlState("side_m")["label"], "Distance");
    EXPECT_EQ(s.controlState("theta")["label"], "Angle of elevation");
    s.set("side_m", 40);
    s.set("known", "opposite");
    EXPECT_EQ(s.controlValue("side_m"), 21.0);
    EXPECT_EQ(s.controlState("known")["options"]["opposite"], "Height");

    s.set("theta", 70);
    s.set("scene", "depression");
    expectReadings(s, {{"opposite", "60.00 m"}, {"adjacent", "128.67 m"}, {"hypotenuse", "141.98 m"}});
    EXPECT_EQ(s.controlValue("theta"), 25.0);
    s.set("side_cm", 12);
    EXPECT_EQ(s.controlValue("scene"), "triangle");
    EXPECT_EQ(s.controlValue("known"), "hypotenuse");
    EXPECT_EQ(s.controlValue("theta"), 30.0);
    EXPECT_EQ(s.text("hypotenuse"), u8s("12.00 cm"));

    // A long side moved onto the height is held at the slider's end.
    s.set("scene", "elevation");
    s.set("theta", 85);
    s.set("known", "opposite");
    EXPECT_EQ(s.controlValue("side_m"), 150.0);
}

TEST(TrigTool, TheRulesCasesAndTheirSetters) {
    TrigScene s;
    s.set("mode", "rules");
    expectReadings(s, {{"side_a", "7.00 cm"}, {"angle_b", "50.0°"}, {"angle_c", "80.0°"}, {"area", "24.13 cm²"}});
    s.set("sss_c", 10);
    EXPECT_EQ(s.controlValue("given"), "sss");
    expectReadings(s, {{"angle_c", "83.3°"}, {"angle_a", "44.0°"}, {"angle_b", "52.6°"}, {"area", "27.81 cm²"}});
    s.set("sss_a", 5);
    s.set("sss_b", 5);
    expectReadings(s, {{"side_a", "no triangle"}, {"angle_b", "no triangle"}, {"area", "no triangle"}});
    EXPECT_EQ(s.text("rules_working"),
              u8s("These sides do not make a triangle: 5 + 5 = 10, not more than 10: the two shorter sides must reach past the "
                  "longest."));

    s.set("given", "aas");
    expectReadings(s, {{"side_b", "14.10 cm"}, {"side_c", "15.03 cm"}, {"angle_c", "75.0°"}, {"area", "68.10 cm²"}});
    s.set("aas_angle_a", 150);
    EXPECT_EQ(s.controlValue("aas_angle_b"), 20.0);
    SliderRow* b = s.row(QStringLiteral("Angle B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->setup().min, 10);
    EXPECT_EQ(b->setup().max, 20);
    s.set("aas_angle_a", 40);
    s.set("aas_angle_b", 160);
    EXPECT_EQ(s.controlValue("aas_angle_b"), 130.0);

    // The sliders keep half centimetres and whole degrees.
    s.set("given", "sas");
    SliderRow* side = s.row(QStringLiteral("Side b"));
    ASSERT_TRUE(side);
    side->setup().onChanged(7.3);
    s.settle();
    EXPECT_EQ(s.controlValue("sas_b"), 7.5);
    s.row(QStringLiteral("Angle A"))->setup().onChanged(49.6);
    s.settle();
    EXPECT_EQ(s.controlValue("sas_angle_a"), 50.0);
}

TEST(TrigTool, AnyAngleReadingsAndThePointer) {
    TrigScene s;
    s.set("mode", "circle");
    expectReadings(s, {{"sin", "0.5000"},
                       {"cos", "−0.8660"},
                       {"tan", "−0.5774"},
                       {"quadrant", "150° is in the second quadrant: only sine is positive. Its acute angle is 180° − 150° = "
                                    "30°."}});
    s.set("angle", 90);
    EXPECT_EQ(s.text("tan"), u8s("undefined"));
    UnitCircle* circle = s.tool().unitCircle();
    ASSERT_TRUE(circle);
    const CircleLayout layout = circle->layout();
    ASSERT_GT(layout.r, 0);

    // A press on the graph, or beyond 1.4 radii, changes nothing.
    QTest::mousePress(circle, Qt::LeftButton, {}, layout.graph.center().toPoint());
    QTest::mouseRelease(circle, Qt::LeftButton, {}, layout.graph.center().toPoint());
    s.settle();
    EXPECT_EQ(s.controlValue("angle"), 90.0);

    // A drag round to just below the positive x-axis ends on 359 or 0.
    const QPoint c = layout.c.toPoint();
    QTest::mousePress(circle, Qt::LeftButton, {}, c + QPoint(-40, -40));
    s.settle();
    EXPECT_EQ(s.controlValue("angle"), 135.0);
    QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(int(layout.r), 1)), circle->mapToGlobal(QPointF(c)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(circle, &move);
    QTest::mouseRelease(circle, Qt::LeftButton, {}, c + QPoint(int(layout.r), 1));
    s.settle();
    const double dragged = s.controlValue("angle").get<double>();
    EXPECT_TRUE(dragged == 359 || dragged == 0) << dragged;
}

TEST(TrigTool, TheDemonstrationsEndOnWhatTheySay) {
    TrigScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    const std::vector<std::vector<const char*>> said{
        {nullptr, "5.00 cm", "8.66 cm", "8.66 cm"},
        {nullptr, "21.27 m", "23.10 m", "128.67 m"},
        {nullptr, "7.00 cm", "80.0°", "24.13 cm²"},
        {"0.5000", "0.5000", "−0.5000", "0.8660"},
    };
    for (std::size_t d = 0; d < demos.size(); ++d) {
        ASSERT_EQ(demos[d].steps.size(), said[d].size()) << d;
        for (std::size_t i = 0; i < said[d].size(); ++i) {
            s.play(demos[d].steps[i]);
            if (!said[d][i]) continue;
            ASSERT_TRUE(demos[d].steps[i].point) << d << ' ' << i;
            EXPECT_EQ(s.text(demos[d].steps[i].point->toUtf8().constData()), u8s(said[d][i])) << d << ' ' << i;
        }
    }
    EXPECT_EQ(s.controlValue("angle"), 330.0);
}

TEST(TrigTool, PractiseAnswersAndTheWorking) {
    TrigScene s(21);
    s.set("mode", "practise");
    EXPECT_TRUE(s.reading("their_answer").is_null());
    EXPECT_TRUE(s.reading("question_answer").is_null());
    EXPECT_EQ(s.text("question"), s.tool().question().text);
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    EXPECT_TRUE(panel->field()->suffix().isEmpty());

    // A wrong check does not show the working; a right one does.
    panel->field()->setText(QStringLiteral("no idea"));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("their_answer"), u8s("not right yet"));
    EXPECT_FALSE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    panel->field()->setText(QString::number(*s.tool().question().answer, 'f', 6));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("their_answer"), u8s("right"));
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + s.tool().question().answerText() + u'.');
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));

    // A new question clears the verdict; kind 9 alone carries the hint.
    for (int i = 0; i < 40 && s.tool().question().kind != 9; ++i) s.press("new_question");
    ASSERT_EQ(s.tool().question().kind, 9);
    EXPECT_TRUE(s.reading("their_answer").is_null());
    ASSERT_TRUE(panel->hintLabel());
    EXPECT_TRUE(panel->hintLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->hintLabel()->text(), QStringLiteral("A fraction like 3/4 is fine"));
    s.press("new_question");
    EXPECT_FALSE(panel->hintLabel()->isVisibleTo(panel));
}

TEST(TrigPaint, NothingWithoutRoomAndOnlyFiniteCoordinates) {
    const std::vector<SolvedTriangle> solved{SolvedTriangle::sas(7, 9, 50), SolvedTriangle::sas(2, 15, 170),
                                             SolvedTriangle::sss(5, 5, 10), SolvedTriangle::aas(150, 20, 2)};
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(180, 900), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        int shapes = 0;
        {
            QPainter p(&device);
            for (Scene scene : {Scene::triangle, Scene::elevation, Scene::depression})
                for (double theta : {5.0, 17.0, 85.0}) paintRight(p, size, RightTriangle(TriSide::opposite, theta, 1), scene);
            for (const SolvedTriangle& t : solved) paintAny(p, size, t);
            shapes = device.engine.shapes;
            for (double angle : {0.0, 90.0, 150.0, 270.0, 359.0, 360.0}) paintCircle(p, CircleLayout(size), AngleReading{angle});
        }
        if (size.width() < 100) EXPECT_EQ(shapes, 0) << size.width();
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
}

TEST(TrigTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<TrigTool>(QStringLiteral("trig"), drawTrigTile);
}

} // namespace
} // namespace qb::trig
