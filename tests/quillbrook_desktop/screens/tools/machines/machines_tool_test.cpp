#include "quillbrook_desktop/screens/tools/machines/machines_tool.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/machines/machines_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "../framed_tool_scene.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

using machines::Machine;
using test::LabHarness;

// The tool as the app opens it, on the harness's fake clock and manual tickers.
struct MachinesScene : test::FramedToolScene<MachinesTool> {
    MachinesScene()
        : FramedToolScene(QStringLiteral("machines"), QStringLiteral("Simple machines"),
                          [] { return new MachinesTool({.seed = 7}); }) {}

    Json control(const char* id) const { return harness.tool()->labControl(QString::fromUtf8(id))->value(); }
    std::string reading(const char* id) const {
        const Json value = FramedToolScene::reading(id);
        return value.is_null() ? "(none)" : value.get<std::string>();
    }
    void frameAfter(qint64 ms) {
        clock.advance(ms);
        tickers.fire(MachinesTool::kFrameMs);
        settle();
    }
};

TEST(MachinesTool, OpeningReadingsAndTheGoldenState) {
    MachinesScene s;
    const std::pair<const char*, const char*> rows[] = {
        {"anticlockwise", "750 N cm"},
        {"clockwise", "750 N cm"},
        {"verdict", "balanced: the moments are equal"},
        {"balance_c", "where it is: balanced"},
        {"vr", "4"},
        {"ma", "3.20"},
        {"effort", "187.50 N"},
        {"rule", "VR = number of strands holding up the load"},
        {"their_answer", "(none)"},
    };
    for (const auto& [id, value] : rows) EXPECT_EQ(s.reading(id), value) << id;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_MACHINES_GOLDEN_DIR "/machines_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(MachinesTool, SizeControlsChooseTheirMachineAndNeverTheMode) {
    MachinesScene s;
    EXPECT_EQ(s.control("axle_radius").get<double>(), 8) << "the usual size while another machine is chosen";
    s.set("mode", "moments");
    ASSERT_TRUE(s.set("machine", "lever"));
    ASSERT_TRUE(s.set("wheel_radius", 25));
    EXPECT_EQ(s.tool().machine, Machine::wheel);
    EXPECT_EQ(s.tool().first, 25);
    EXPECT_EQ(s.control("axle_radius").get<double>(), 8);
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("mode"))->value().get<std::string>(), "moments");
    // Choosing the machine already chosen puts its sizes back.
    ASSERT_TRUE(s.set("machine", "pulley"));
    ASSERT_TRUE(s.set("pulley_strands", 2));
    ASSERT_TRUE(s.set("machine", "pulley"));
    EXPECT_EQ(s.tool().first, 4);
    // A and B are stored left of the pivot.
    ASSERT_TRUE(s.set("dist_a", 20));
    EXPECT_EQ(s.tool().loads[0].position, -20);
    EXPECT_EQ(s.control("dist_a").get<double>(), 20);
    ASSERT_TRUE(s.set("screw_pitch", 0.46));
    EXPECT_DOUBLE_EQ(s.tool().second, 0.5);
}

TEST(MachinesTool, MovingCTurnsTheBeamAndTheVerdictIsMarkedForThePointer) {
    MachinesScene s;
    s.set("mode", "moments");
    ASSERT_TRUE(s.set("dist_c", 35));
    EXPECT_EQ(s.reading("verdict"), "turns clockwise: that moment is bigger by 300 N cm");
    EXPECT_EQ(s.reading("balance_c"), "25 cm");
    ASSERT_TRUE(s.set("load_c", 0));
    EXPECT_EQ(s.reading("balance_c"), "C has no load");
}

TEST(MachinesTool, DemonstrationsReachTheirNumbersAndEveryPointerLands) {
    MachinesScene s;
    const auto demos = s.tool().labDemos();
    ASSERT_EQ(demos.size(), 2u);
    s.harness.play(demos[0].steps);
    EXPECT_EQ(s.reading("verdict"), "balanced: the moments are equal");
    EXPECT_EQ(s.reading("anticlockwise"), "1050 N cm");
    // Step by step through the machines.
    const std::vector<std::pair<const char*, const char*>> after[] = {
        {{"vr", "4"}}, {{"effort", "187.50 N"}}, {{"effort", "150 N"}},
        {{"vr", "2"}}, {{"effort", "130.24 N"}}, {{"vr", "219.91"}}};
    for (std::size_t k = 0; k < demos[1].steps.size(); ++k) {
        s.harness.play({demos[1].steps[k]});
        for (const auto& [id, value] : after[k]) EXPECT_EQ(s.reading(id), value) << "step " << k + 1;
    }
    EXPECT_EQ(s.tool().machine, Machine::screw);
    EXPECT_EQ(s.tool().first, 35);
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(" | ").toStdString();
}

TEST(MachinesTool, TheTiltEasesFromWhereItIsAndAFirstBuildDoesNotAnimate) {
    MachinesScene s;
    s.set("mode", "moments");
    EXPECT_DOUBLE_EQ(s.tool().tilt(), 0);
    EXPECT_FALSE(s.tool().tilting());
    ASSERT_TRUE(s.set("dist_c", 35));  // target 0.5
    EXPECT_TRUE(s.tool().tilting());
    EXPECT_TRUE(s.tickers.active(MachinesTool::kFrameMs));
    s.frameAfter(250);
    const double halfway = s.tool().tilt();
    EXPECT_GT(halfway, 0.3);
    ASSERT_TRUE(s.set("dist_c", 25));  // back to level, from where it stands
    EXPECT_NEAR(s.tool().tilt(), halfway, 1e-9);
    s.frameAfter(500);
    EXPECT_DOUBLE_EQ(s.tool().tilt(), 0);
    EXPECT_FALSE(s.tool().tilting());
    EXPECT_FALSE(s.tickers.active(MachinesTool::kFrameMs));
}

TEST(MachinesTool, WithMotionOffTheBeamTakesItsTiltAtOnce) {
    test::DesktopMotion desktop;
    MachinesScene s;
    test::MotionPrefs prefs(false);
    s.provideMotion(prefs);
    s.set("mode", "moments");
    ASSERT_TRUE(s.set("dist_c", 35));
    EXPECT_DOUBLE_EQ(s.tool().tilt(), 0.5);
    EXPECT_FALSE(s.tool().tilting());
    EXPECT_FALSE(s.tickers.active(MachinesTool::kFrameMs));
}

TEST(MachinesTool, WorkingShowsAfterARightCheckOrShowMeOnly) {
    MachinesScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    const QString waiting = "The working appears here once you have the answer, or ask to be shown.";
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    practice.setTyped(QStringLiteral("no idea"));
    practice.check();
    s.settle();
    EXPECT_EQ(working->shownTexts(), QStringList{waiting}) << "a wrong answer does not give the working away";
    EXPECT_EQ(s.reading("their_answer"), "not right yet");
    const auto& q = practice.questionAs<machines::MachineQuestion>();
    practice.setTyped(machines::m2(*q.answer));
    practice.check();
    s.settle();
    EXPECT_EQ(working->shownTexts().value(0), "THE WORKING");
    EXPECT_EQ(s.reading("their_answer"), "right");
    practice.setTyped(QStringLiteral("no idea"));
    practice.check();
    s.settle();
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    practice.showMe();
    s.settle();
    EXPECT_EQ(working->shownTexts().value(0), "THE WORKING");
    ASSERT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    s.settle();
    EXPECT_EQ(s.reading("their_answer"), "(none)");
    for (const auto& r : s.harness.tool()->labReadings()) EXPECT_NE(r.id, "question_answer");
}

// Each painter, the beam at its tilts and each machine at its sizes' limits,
// returns at once on tiny canvases with finite coordinates, and draws at
// 1280 × 800.
TEST(MachinesPainters, TinyCanvasesStayFiniteAndTheLargeOneDraws) {
    const std::array<machines::Load, 3> loads{{{50, -50}, {10, -5}, {50, 50}}};
    const machines::MachineSum sums[] = {
        {Machine::lever, 5, 100, 2000, 0.4},  {Machine::lever, 100, 5, 100, 1},   {Machine::pulley, 1, 0, 100, 0.4},
        {Machine::pulley, 6, 0, 2000, 1},     {Machine::incline, 5, 0, 600, 0.8}, {Machine::incline, 60, 0, 600, 0.8},
        {Machine::wheel, 10, 20, 600, 0.8},   {Machine::wheel, 60, 2, 600, 0.8},  {Machine::screw, 10, 0.2, 600, 0.8},
        {Machine::screw, 70, 2, 600, 0.8},
    };
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        const auto check = [size](const std::function<void(QPainter&, const QRectF&)>& paint, const std::string& what) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paint(p, QRectF(QPointF(5, 5), size));
            }
            EXPECT_EQ(device.engine.notFinite, 0) << what << " at " << size.width();
            if (size.width() == 1280) EXPECT_GT(device.engine.shapes, 4) << what;
        };
        for (double tilt : {-1.0, 0.0, 1.0})
            check([&](QPainter& p, const QRectF& r) { machines::paintBeam(p, r, loads, tilt); }, "beam");
        for (const auto& sum : sums)
            check([&](QPainter& p, const QRectF& r) { machines::paintMachine(p, r, sum); },
                  machines::machineInfo(sum.machine).name.toStdString());
    }
}

TEST(MachinesTile, IsInTheCatalogue) {
    EXPECT_NE(toolViewFor(QStringLiteral("machines")), nullptr);
    EXPECT_EQ(toolDrawingFor(QStringLiteral("machines")), &drawMachines);
}

} // namespace
} // namespace qb
