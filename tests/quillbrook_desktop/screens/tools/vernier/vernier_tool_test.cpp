#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_paint.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_tool.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb::vernier {
namespace {

struct VernierScene : test::FramedToolScene<VernierTool> {
    VernierScene()
        : FramedToolScene(QStringLiteral("vernier"), QStringLiteral("Vernier and micrometer"),
                          [] { return new VernierTool(7); }) {}
    // Types an answer and presses Check.
    void answer(const QString& typed) {
        tool().field()->setText(typed);
        tool().checkButton()->click();
        settle();
    }
};

TEST(VernierTool, LabStatesOfBothInstrumentsMatchTheGoldenFiles) {
    VernierScene s;
    QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_VERNIER_GOLDEN_DIR "/vernier_caliper.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
    s.set("instrument", "micrometer");
    s.set("zero_error", true);
    mismatch = s.harness.goldenMismatch(QStringLiteral(QB_VERNIER_GOLDEN_DIR "/vernier_micrometer.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(VernierTool, EveryDemoReplaysAndLeavesItsReading) {
    VernierScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    for (const LabStep& step : demos[0].steps) s.play(step);
    EXPECT_EQ(s.text("answer"), "2.37 cm (shown to them)");
    EXPECT_TRUE(s.text("scales").startsWith(QStringLiteral("Main scale: the vernier's 0 is just past 2.3 cm.")));
    EXPECT_NE(s.harness.controller().rectOf(QStringLiteral("size")), std::nullopt) << "the scales panel";
    for (const LabStep& step : demos[1].steps) s.play(step);
    EXPECT_EQ(s.text("answer"), "5.78 mm (shown to them)");
    EXPECT_EQ(s.text("instrument_now"), "a micrometer screw gauge, reading to 0.01 mm");
    EXPECT_EQ(s.text("zero"), "none");
}

TEST(VernierTool, OnlyTheFirstCheckBeforeShowMeScores) {
    VernierScene s;
    EXPECT_FALSE(s.tool().scoreLabel()->isVisible()) << "no score before a check";
    s.set("size", "2.37");
    EXPECT_EQ(s.text("answer"), "hidden until they check or ask to be shown");
    s.answer(QStringLiteral("23.7 mm"));
    EXPECT_EQ(s.text("their_answer"), "right");
    EXPECT_EQ(s.text("score"), "1 of 1 right");
    EXPECT_TRUE(s.tool().scoreLabel()->isVisible());
    EXPECT_EQ(s.tool().scoreLabel()->text(), "1 of 1 right so far");
    s.answer(QStringLiteral("2.38"));
    EXPECT_EQ(s.text("their_answer"), "not right");
    EXPECT_EQ(s.text("score"), "1 of 1 right") << "a second check does not count";
    EXPECT_FALSE(s.tool().showMeButton()->isEnabled());

    s.harness.tool()->labPress(QStringLiteral("new_reading"));
    s.settle();
    EXPECT_TRUE(s.tool().field()->text().isEmpty());
    EXPECT_TRUE(s.tool().showMeButton()->isEnabled());
    s.tool().showMeButton()->click();
    s.settle();
    s.answer(Gauge::hundredths(s.tool().gauge().size));
    EXPECT_EQ(s.text("their_answer"), "right");
    EXPECT_EQ(s.text("score"), "1 of 1 right") << "after Show me nothing counts";

    // Unreadable text is not judged: the verdict clears, the score stays.
    s.answer(QStringLiteral("2,37"));
    EXPECT_EQ(s.text("their_answer"), "not checked");
    EXPECT_EQ(s.text("score"), "1 of 1 right");
    QStringList toasts;
    for (QLabel* label : s.harness.window().findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) toasts << label->text();
    EXPECT_TRUE(toasts.contains(QStringLiteral("Type the reading as a number, like 2.37"))) << toasts.join(u'|').toStdString();

    // Another instrument or the zero-error switch gives a new reading and keeps the score.
    s.set("zero_error", true);
    EXPECT_NE(s.tool().gauge().zeroError, 0);
    EXPECT_EQ(s.text("their_answer"), "not checked");
    s.set("instrument", "micrometer");
    EXPECT_TRUE(s.tool().gauge().micrometer);
    EXPECT_EQ(s.text("score"), "1 of 1 right");
}

TEST(VernierTool, TheCorrectedSizeIsTheAnswer) {
    VernierScene s;
    s.tool().showGauge(Gauge{false, 341, 2});
    s.settle();
    s.answer(QStringLiteral("3.43"));
    EXPECT_EQ(s.text("their_answer"), "not right") << "3.43 is what the scales show";
    const QStringList box = s.tool().verdictBox()->texts();
    ASSERT_EQ(box.size(), 4);
    EXPECT_EQ(box[0], "Not quite: it is 3.41 cm");
    EXPECT_EQ(box[3], "Corrected: 3.43 \u2212 (+0.02) = 3.41 cm.");
    s.tool().showGauge(Gauge{false, 341, 2});
    s.settle();
    s.answer(QStringLiteral("3.41"));
    EXPECT_EQ(s.text("their_answer"), "right");
    EXPECT_EQ(s.tool().verdictBox()->texts().front(), "Right: 3.41 cm");
}

TEST(VernierTool, TheLabMeasuresWithinTheInstrumentsRange) {
    VernierScene s;
    s.set("zero_error", true);
    EXPECT_TRUE(s.set("size", "30"));
    EXPECT_EQ(s.tool().gauge(), (Gauge{false, 950, 0}));
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("size"))->value(), "9.50");
    const Gauge before = s.tool().gauge();
    s.set("size", "a lot");
    EXPECT_EQ(s.tool().gauge(), before) << "text that does not read changes nothing";
    s.set("instrument", "micrometer");
    s.set("size", "0.5");
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("size"))->value(), "1.00");
}

TEST(VernierTool, TheVerdictBoxGrowsOnlyWithMotion) {
    test::DesktopMotion desktop;
    VernierScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    s.harness.tool()->labPress(QStringLiteral("show"));
    s.settle();
    VerdictBox* box = s.tool().verdictBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->growth(), 0);
    s.clock.advance(110);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_GT(box->growth(), 0);
    EXPECT_LT(box->growth(), 1);
    s.clock.advance(110);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_EQ(box->growth(), 1);
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs));

    prefs.get()->update({.animations = false});
    s.settle();
    s.harness.tool()->labPress(QStringLiteral("new_reading"));
    s.settle();
    EXPECT_FALSE(box->isVisible()) << "without motion it goes at once";
    s.harness.tool()->labPress(QStringLiteral("show"));
    s.settle();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->growth(), 1);
}

TEST(VernierPainters, ReturnAtOnceWithoutRoomAndDrawWithIt) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(1280, 800)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        for (bool micrometer : {false, true}) {
            image.fill(Qt::white);
            {
                QPainter p(&image);
                const Gauge g{micrometer, micrometer ? 578 : 237, -3};
                if (micrometer) paintMicrometer(p, QSizeF(size), g, true);
                else paintVernier(p, QSizeF(size), g, true);
            }
            if (size.width() == 1280) {
                int orange = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QColor c = image.pixelColor(x, y);
                        orange += c.red() > 200 && c.green() > 70 && c.green() < 110 && c.blue() < 40;
                    }
                EXPECT_GT(orange, 40) << "the shown lines, micrometer " << micrometer;
            }
        }
    }
}

TEST(VernierTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<VernierTool>(QStringLiteral("vernier"));
    QImage image = test::tileImage(QStringLiteral("vernier"), Qt::black);
    EXPECT_EQ(image.pixelColor(220, 0.32 * 128 + 28).rgb(), QColor(Qt::white).rgb()) << "the slide";
    EXPECT_EQ(image.pixelColor(112, 90).rgb(), QColor(Qt::white).rgb()) << "the fixed jaw";
}

} // namespace
} // namespace qb::vernier
