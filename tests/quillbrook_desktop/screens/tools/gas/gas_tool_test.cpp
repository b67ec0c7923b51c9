#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/gas/gas_paint.h"
#include "quillbrook_desktop/screens/tools/gas/gas_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::gas {
namespace {

// The gas-laws tool in its host, its particles on manual frames and a fake
// clock.
struct GasScene : test::FramedToolScene<GasTool> {
    explicit GasScene(std::uint64_t seed = 5)
        : FramedToolScene(QStringLiteral("gas"), QStringLiteral("Gas laws"), [seed] { return new GasTool(seed); }) {}
    void frame(qint64 ms) {
        clock.advance(ms);
        tickers.fire(FrameClock::kFrameMs);
    }
};

TEST(GasTool, LabStateOfEachModeMatchesTheGoldenFile) {
    GasScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_GAS_GOLDEN_DIR "/gas_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(GasTool, ReadingsUnderEachLaw) {
    GasScene s;
    EXPECT_EQ(s.text("pressure"), QStringLiteral("100 kPa"));
    EXPECT_EQ(s.text("volume_now"), QStringLiteral("1 dm\u00B3"));
    EXPECT_EQ(s.text("temperature_now"), QStringLiteral("300 K (27 \u00B0C)"));
    EXPECT_EQ(s.text("constant"), QStringLiteral("P \u00D7 V = 100"));
    s.set("volume", 0.4);
    EXPECT_EQ(s.text("pressure"), QStringLiteral("250 kPa"));

    s.set("law", "general");
    s.set("volume", 0.4);
    s.set("temperature", 600);
    EXPECT_EQ(s.text("pressure"), QStringLiteral("500 kPa"));
    s.set("volume", 2);
    s.set("temperature", 150);
    EXPECT_EQ(s.text("pressure"), QStringLiteral("25 kPa"));

    s.set("law", "charles");
    s.set("temperature", 450);
    EXPECT_EQ(s.text("volume_now"), QStringLiteral("1.5 dm\u00B3"));
    EXPECT_EQ(s.text("constant"), QStringLiteral("V \u00F7 T = 0.00333"));
    EXPECT_EQ(s.row(QStringLiteral("Temperature"))->valueText(), QStringLiteral("450 K = 177 \u00B0C"));
    EXPECT_FALSE(s.row(QStringLiteral("Volume (move the piston)"))->isVisible());
    const Json before = s.harness.tool()->labState()["readings"];
    EXPECT_TRUE(s.set("volume", 1.7));
    EXPECT_EQ(s.harness.tool()->labState()["readings"], before) << "the volume changes nothing shown under Charles's law";
}

TEST(GasTool, ALawChosenAgainStartsAgain) {
    GasScene s;
    s.set("volume", 0.5);
    s.set("temperature", 450);
    s.set("law", "boyle");
    EXPECT_EQ(s.tool().volume(), 1);
    EXPECT_EQ(s.tool().temperature(), 300);
    s.set("law", "pressure");
    s.set("temperature", 600);
    // The chip of the law already chosen starts again too.
    for (auto* chip : s.harness.view()->findChildren<QAbstractButton*>())
        if (chip->text() == QStringLiteral("The pressure law")) chip->click();
    s.settle();
    EXPECT_EQ(s.tool().temperature(), 300);
    EXPECT_EQ(s.text("pressure"), QStringLiteral("100 kPa"));
}

TEST(GasTool, ParticlesMoveOnlyInExploreAndNeverJump) {
    test::DesktopMotion desktop;
    GasScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    GasTool& t = s.tool();
    ASSERT_TRUE(t.running());
    const auto start = t.particles();
    const int rebuilds = t.rebuildCount();
    s.frame(500);
    EXPECT_EQ(t.particles()[0].p, start[0].p) << "a 0.5-s gap moves nothing";
    s.frame(16);
    for (std::size_t i = 0; i < start.size(); ++i)
        if (t.particles()[i].u == start[i].u) {
            const QPointF d = t.particles()[i].p - start[i].p;
            EXPECT_NEAR(std::hypot(d.x(), d.y()), 0.016 * 0.35, 1e-9) << i;
        }
    EXPECT_EQ(t.frames(), 1);
    EXPECT_EQ(t.rebuildCount(), rebuilds) << "a tick repaints the drawing alone";

    s.set("mode", "practise");
    const auto still = t.particles();
    s.frame(16);
    EXPECT_EQ(t.particles()[3].p, still[3].p);
    s.set("mode", "explore");
    s.frame(16);
    EXPECT_NE(t.particles()[3].p, still[3].p) << "they go on at once";

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(t.running());
    const auto stopped = t.particles();
    s.frame(16);
    EXPECT_EQ(t.particles()[7].p, stopped[7].p) << "motion off: the particles stand still";
}

TEST(GasTool, EveryOpeningStartsWithTheSameParticles) {
    GasScene a, b(9);
    ASSERT_EQ(a.tool().particles().size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(a.tool().particles()[i].p, b.tool().particles()[i].p);
}

TEST(GasTool, PractiseShowsTheirAnswerOnlyAfterACheck) {
    GasScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_EQ(s.text("question"), s.tool().question().text);
    practice.setTyped(QStringLiteral("?"));
    practice.check();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    for (int i = 0; i < 20; ++i) {
        const int kind = s.tool().question().kind;
        EXPECT_TRUE(s.press("new_question"));
        EXPECT_NE(s.tool().question().kind, kind);
    }
    EXPECT_EQ(s.reading("their_answer"), nullptr);
}

TEST(GasTool, EveryDemoReplays) {
    GasScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(GasTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    GasScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    struct Expect {
        std::size_t demo, step;
        const char* reading;
        const char* value;
    };
    const std::vector<Expect> expected{
        {0, 0, "pressure", "100 kPa"},       {0, 1, "pressure", "200 kPa"},      {0, 2, "pressure", "50 kPa"},
        {0, 2, "constant", "P \u00D7 V = 100"}, {1, 0, "volume_now", "1 dm\u00B3"}, {1, 1, "volume_now", "2 dm\u00B3"},
        {1, 2, "temperature_now", "600 K (327 \u00B0C)"}, {1, 3, "volume_now", "0.5 dm\u00B3"}, {2, 0, "pressure", "100 kPa"},
        {2, 1, "pressure", "150 kPa"},       {2, 2, "pressure", "200 kPa"},
    };
    std::size_t played = 0, demo = 0;
    for (const Expect& e : expected) {
        if (e.demo != demo) demo = e.demo, played = 0;
        while (played <= e.step) s.play(demos[demo].steps[played++]);
        EXPECT_EQ(s.text(e.reading), QString::fromUtf8(e.value)) << e.demo << "/" << e.step;
    }
}

TEST(GasPainters, TinyCanvasesDrawNothingAndFullOnesDraw) {
    const auto particles = startingParticles();
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(100, 60)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage blank = image;
        {
            QPainter p(&image);
            paintGas(p, QSizeF(size), Gas{}, GasLaw::boyle, particles);
        }
        EXPECT_EQ(image, blank) << size.width() << "x" << size.height();
    }
    for (const QSizeF size : {QSizeF(130, 90), QSizeF(90, 600), QSizeF(1280, 800)})
        for (GasLaw law : kLaws) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintGas(p, size, gasOf(law, 0.4, 600), law, particles);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height();
        }
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage blank = image;
    {
        QPainter p(&image);
        paintGas(p, QSizeF(image.size()), Gas{}, GasLaw::boyle, particles);
    }
    EXPECT_NE(image, blank);
}

TEST(GasTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<GasTool>(QStringLiteral("gas"));
    QImage image = test::tileImage(QStringLiteral("gas"));
    // The piston, white, at (cx + 35, h ÷ 2 − 20).
    EXPECT_EQ(image.pixelColor(235, 44).rgb(), QColor(Qt::white).rgb());
}

// With QB_SHOTS set, saves the modes at 1280 × 800 for a look.
TEST(GasTool, PicturesForALook) {
    const QString folder = qEnvironmentVariable("QB_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    GasScene s;
    s.set("volume", 0.5);
    s.harness.window().grab().save(folder + QStringLiteral("/gas-boyle.png"));
    s.set("law", "charles");
    s.set("temperature", 450);
    s.harness.window().grab().save(folder + QStringLiteral("/gas-charles.png"));
    s.set("mode", "practise");
    s.harness.window().grab().save(folder + QStringLiteral("/gas-practise.png"));
}

} // namespace
} // namespace qb::gas
