#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/motion/motion_paint.h"
#include "quillbrook_desktop/screens/tools/motion/motion_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/lab_harness.h"
#include "testkit/manual_tickers.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb::motion {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The tool as the app opens it, in a ToolHost under the lab harness, its
// drive on manual frames and the harness's fake clock.
struct MotionScene {
    MotionScene()
        : harness([] { return new MotionTool(7); },
                  [](View* tool) {
                      auto* host = new ToolHost(QStringLiteral("motion"), QStringLiteral("Motion"), tool);
                      return test::LabHarness::Placed{host, host->controller()};
                  }) {
        tool().setFrames(tickers.factory(), &harness.clock());
    }

    MotionTool& tool() const { return *static_cast<MotionTool*>(harness.view()); }
    bool set(const char* id, const Json& value) { return harness.set(QString::fromUtf8(id), value); }
    QString text(const char* id) const {
        const Json value = harness.reading(QString::fromUtf8(id));
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    }
    QString controlLabel(const char* id) const {
        for (const LabControl& c : harness.tool()->labControls())
            if (c.id == QString::fromUtf8(id)) return c.label;
        return {};
    }
    void press(const char* id) {
        EXPECT_TRUE(harness.tool()->labPress(QString::fromUtf8(id)));
        test::LabHarness::settleWithDeletes();
    }
    // Lets `ms` of drive time pass, one frame.
    void frame(qint64 ms) {
        harness.clock().advance(ms);
        tickers.fire(FrameClock::kFrameMs);
        test::LabHarness::settleWithDeletes();
    }
    SliderRow* slider(const QString& label) const {
        for (SliderRow* row : harness.view()->findChildren<SliderRow*>())
            if (row->isVisible() && row->setup().label == label) return row;
        return nullptr;
    }
    void play(const LabStep& step) {
        harness.play({step});
        test::LabHarness::settleWithDeletes();
    }

    test::ManualTickers tickers;
    mutable test::LabHarness harness;
};

TEST(MotionTool, LabStateOfEachModeMatchesTheGoldenFile) {
    MotionScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_MOTION_GOLDEN_DIR "/motion_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(MotionTool, EveryDemoReplaysAndEveryPointLands) {
    MotionScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(MotionTool, TheDemosLeaveTheNumbersTheySay) {
    MotionScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    struct Expect { const char* id; const char* text; };
    const std::vector<std::vector<Expect>> expected = {
        {{"total_distance", "290 m in 19 s"}, {"total_distance", "290 m in 19 s"}, {"acceleration", "4 m/s²"},
         {"total_distance", "290 m in 19 s"}, {"total_distance", "490 m in 29 s"}},
        {{"answer", "v = 13 m/s"}, {"answer", "s = 36 m"}, {"answer", "v = 15 m/s"},
         {"answer", "v² would be negative: the body stops before it has gone 150 m"}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            s.play(demos[d].steps[i]);
            EXPECT_EQ(s.text(expected[d][i].id), u8(expected[d][i].text)) << d << " step " << i + 1;
            if (const auto& point = demos[d].steps[i].point)
                EXPECT_NE(s.harness.controller().rectOf(*point), std::nullopt) << point->toStdString();
        }
    EXPECT_EQ(s.text("average_speed"), u8("16.9 m/s")) << "the graph keeps the first demo's longer journey";
}

TEST(MotionTool, OpensOnTheStartingJourneyWithTheCarAtTheStart) {
    MotionScene s;
    struct Expect { const char* id; const char* text; };
    for (const Expect& e : {Expect{"time", "0 s"}, Expect{"speed", "0 m/s"}, Expect{"distance", "0 m"},
                            Expect{"acceleration", "4 m/s²"}, Expect{"deceleration", "5 m/s²"},
                            Expect{"total_distance", "290 m in 19 s"}, Expect{"average_speed", "15.3 m/s"}})
        EXPECT_EQ(s.text(e.id), u8(e.text)) << e.id;
    EXPECT_EQ(s.controlLabel("drive"), u8("Drive it"));
}

TEST(MotionTool, DrivePausesContinuesAndRestartsAfterTheEnd) {
    MotionScene s;
    s.press("drive");
    EXPECT_TRUE(s.tool().driving());
    EXPECT_EQ(s.controlLabel("drive"), u8("Pause"));
    EXPECT_EQ(s.tool().driveButton()->text(), u8("Pause"));
    s.frame(2000);  // a third of 6 s: a third of the 19 s journey
    EXPECT_NEAR(s.tool().driveValue(), 1.0 / 3, 1e-9);
    s.press("drive");
    EXPECT_FALSE(s.tool().driving());
    s.frame(2000);
    EXPECT_NEAR(s.tool().driveValue(), 1.0 / 3, 1e-9) << "paused where it was";

    s.set("mode", "equations");
    s.set("mode", "graph");
    EXPECT_NEAR(s.tool().driveValue(), 1.0 / 3, 1e-9) << "a mode switch keeps a paused drive";

    s.press("drive");
    s.frame(3000);
    EXPECT_NEAR(s.tool().driveValue(), 1.0 / 3 + 0.5, 1e-9) << "it continues from there";
    s.frame(3000);
    EXPECT_EQ(s.tool().driveValue(), 1);
    EXPECT_FALSE(s.tool().driving());
    EXPECT_EQ(s.controlLabel("drive"), u8("Drive it"));
    EXPECT_EQ(s.text("speed"), u8("0 m/s"));
    EXPECT_EQ(s.text("distance"), u8("290 m"));

    s.press("drive");
    EXPECT_EQ(s.tool().driveValue(), 0) << "after the end it starts again from 0";
    s.frame(6000 * 10 / 19);
    EXPECT_NEAR(s.tool().currentTime(), 10, 0.01);
    s.tool().setDriveValue(10.0 / 19);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("time"), u8("10 s"));
    EXPECT_EQ(s.text("speed"), u8("20 m/s"));
    EXPECT_EQ(s.text("distance"), u8("150 m"));
}

TEST(MotionTool, JourneyChangesResetTheDrive) {
    MotionScene s;
    s.press("drive");
    s.frame(1500);
    ASSERT_GT(s.tool().driveValue(), 0);
    s.slider(QStringLiteral("Top speed"))->setup().onChanged(7.6);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().journey().top, 8) << "sliders store whole numbers";
    EXPECT_EQ(s.tool().driveValue(), 0);
    EXPECT_FALSE(s.tool().driving());

    s.tool().setDriveValue(0.5);
    ASSERT_TRUE(s.set("t2", 0));
    EXPECT_EQ(s.tool().driveValue(), 0);
    EXPECT_EQ(s.text("total_distance"), u8("36 m in 9 s"));
    ASSERT_TRUE(s.set("t2", 7.6));
    EXPECT_EQ(s.tool().journey().t2, 8) << "the lab snaps to the step";
}

TEST(MotionTool, EquationsSwapTheirSliderAndColourTheNegativeMessage) {
    MotionScene s;
    s.set("mode", "equations");
    ASSERT_TRUE(s.set("a", 2.3));
    EXPECT_EQ(s.tool().equation().a, 2.5);
    s.slider(QStringLiteral("Time t"))->setup().onChanged(2.26);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().equation().t, 2.5);
    s.slider(QStringLiteral("Initial velocity u"))->setup().onChanged(7.4);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().equation().u, 7);

    s.set("t", 4);
    s.set("equation", "v2");
    EXPECT_EQ(s.slider(QStringLiteral("Time t")), nullptr);
    ASSERT_NE(s.slider(QStringLiteral("Distance s")), nullptr);
    s.set("equation", "v");
    ASSERT_NE(s.slider(QStringLiteral("Time t")), nullptr);
    EXPECT_EQ(s.slider(QStringLiteral("Time t"))->setup().value, 4) << "the hidden slider kept its value";

    const QColor ink = QColor::fromRgba(0xFF0E1233), crimson = QColor::fromRgba(0xFFC01048);
    s.set("equation", "v2");
    s.set("u", 20);
    s.set("a", -2);
    s.set("s", 150);
    EXPECT_EQ(s.tool().resultLabel()->text(), u8("v² would be negative: the body stops before it has gone 150 m."));
    EXPECT_EQ(s.tool().resultLabel()->textStyle().color, crimson);
    s.set("s", 100);
    EXPECT_EQ(s.tool().resultLabel()->text(), u8("v = 0 m/s"));
    EXPECT_EQ(s.tool().resultLabel()->textStyle().color, ink);

    s.set("equation", "v");
    s.set("u", 5);
    s.set("t", 4);
    EXPECT_EQ(s.text("answer"), u8("v = −3 m/s"));
    EXPECT_TRUE(s.tool().backwardsLabel()->isVisible());
    s.set("equation", "s");
    s.set("u", 0);
    EXPECT_EQ(s.text("answer"), u8("s = −16 m"));
    EXPECT_FALSE(s.tool().backwardsLabel()->isVisible());
}

TEST(MotionTool, PractiseShowsTheWorkingOnlyAfterARightCheckOrShowMe) {
    MotionScene s;
    s.set("mode", "practise");
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    const QString waiting = u8("The working appears here once you have the answer, or ask to be shown.");
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    EXPECT_EQ(s.harness.reading(QStringLiteral("their_answer")), nullptr);

    panel->field()->setText(QStringLiteral("no number"));
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("their_answer"), u8("not right yet"));
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});

    const MotionQuestion& q = s.tool().question();
    panel->field()->setText(q.answerText());
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), u8("Right: ") + q.answerText() + u'.');
    EXPECT_TRUE(working->shownTexts().contains(u8("THE WORKING")));

    const int kind = q.kind;
    s.press("new_question");
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.harness.reading(QStringLiteral("their_answer")), nullptr);
    const Json state = s.harness.tool()->labState();
    for (const auto& r : state["readings"]) EXPECT_NE(r["id"], "question_answer");
}

TEST(MotionPainter, ReturnsAtOnceWithoutRoomAndDrawsWithIt) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(62, 48), QSize(1280, 800)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintMotion(p, QSizeF(size), Journey3{30, 5, 0, 4}, 4.5);
        }
        int inked = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) inked += image.pixel(x, y) != qRgb(255, 255, 255);
        if (size.width() == 1280) EXPECT_GT(inked, 1000);
        else EXPECT_EQ(inked, 0) << size.width();
    }
}

TEST(MotionTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<MotionTool>(QStringLiteral("motion"));
    QImage image = test::tileImage(QStringLiteral("motion"), Qt::black);
    EXPECT_EQ(image.pixelColor(200, 34).rgb(), QColor(Qt::white).rgb()) << "the steady top of the graph";
    EXPECT_NE(image.pixelColor(200, 70).rgb(), QColor(Qt::black).rgb()) << "the filled area";
}

} // namespace
} // namespace qb::motion
