#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/waves/waves_paint.h"
#include "quillbrook_desktop/screens/tools/waves/waves_tool.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::waves {
namespace {

// The waves tool in its host, its drawings on manual frames.
struct WavesScene : test::FramedToolScene<WavesTool> {
    explicit WavesScene(std::uint64_t seed = 5)
        : FramedToolScene(QStringLiteral("waves"), QStringLiteral("Waves and sound"), [seed] { return new WavesTool(seed); }) {}
    QAbstractButton* button(const QString& text) const {
        for (auto* b : harness.view()->findChildren<QAbstractButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

const QString kQuiet = QStringLiteral("That is not a resonance: the sound is not at its loudest there. Move the tube a little.");

TEST(WavesTool, LabStateOfEachModeMatchesTheGoldenFile) {
    WavesScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_WAVES_GOLDEN_DIR "/waves_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(WavesTool, OpeningReadings) {
    WavesScene s;
    EXPECT_EQ(s.text("speed"), QStringLiteral("1.6 m/s"));
    EXPECT_EQ(s.text("period"), QStringLiteral("1 s"));
    EXPECT_EQ(s.text("frequency_h"), QStringLiteral("125 Hz"));
    EXPECT_EQ(s.text("wavelength_h"), QStringLiteral("1.6 m"));
    EXPECT_EQ(s.text("pattern"), QStringLiteral("nodes at 0 m, 0.8 m; antinodes at 0.4 m (from the left end)"));
    EXPECT_EQ(s.text("sound"), QStringLiteral("quiet"));
    EXPECT_EQ(s.text("l1"), QStringLiteral("not yet recorded"));
    EXPECT_EQ(s.text("tube_note"), QStringLiteral("nothing"));
    EXPECT_EQ(s.text("speed_of_sound"), QStringLiteral("not yet: record both resonances"));
    const Json state = s.harness.tool()->labState();
    for (const Json& c : state["controls"]) {
        if (c["id"] == "mode") EXPECT_EQ(c["value"], "waves");
        if (c["id"] == "fork") EXPECT_EQ(c["value"], "512");
    }
    s.set("medium", "closed_pipe");
    EXPECT_EQ(s.text("frequency_h"), QStringLiteral("170 Hz"));
    EXPECT_EQ(s.text("pattern"), QStringLiteral("nodes at 0 m; antinodes at 0.5 m (from the closed end)"));
}

TEST(WavesTool, LabControlsMapAndResetAsTheyShould) {
    WavesScene s;
    WavesTool& t = s.tool();
    // Snapped and clamped by the control before the setter stores it.
    s.set("amplitude", 0.37);
    EXPECT_DOUBLE_EQ(t.wave().amplitude, 0.35);
    s.set("amplitude", 0.6);
    EXPECT_DOUBLE_EQ(t.wave().amplitude, 0.5);

    s.set("length", 1.2);
    s.set("string_speed", 300);
    s.set("harmonic", "5");
    EXPECT_EQ(t.harmonic().n, 4) << "a string stops at the 4th";
    s.set("medium", "Closed pipe");
    EXPECT_EQ(t.harmonic().n, 1);
    EXPECT_DOUBLE_EQ(t.harmonic().length, 0.5);
    s.set("harmonic", "2");
    EXPECT_EQ(t.harmonic().n, 3);
    s.set("harmonic", "4");
    EXPECT_EQ(t.harmonic().n, 5);
    s.set("length", 1.0);
    s.set("medium", "string");
    EXPECT_DOUBLE_EQ(t.harmonic().length, 0.8);
    EXPECT_EQ(t.harmonic().n, 1);
    EXPECT_DOUBLE_EQ(t.harmonic().speed, 300) << "the string's speed stays";

    s.set("mode", "tube");
    s.set("column", 15.7);
    s.press("record_first");
    s.set("column", 82.1);
    s.press("record_second");
    ASSERT_TRUE(t.recorded().first && t.recorded().note);
    s.set("fork", "512");
    EXPECT_FALSE(t.recorded().any()) << "the same fork again still clears";
    s.set("fork", "384");
    EXPECT_EQ(s.text("sound"), QStringLiteral("quiet"));
}

TEST(WavesTool, TheTubeRefusesWhatIsNotTheAskedResonance) {
    WavesScene s;
    s.set("mode", "tube");
    EXPECT_EQ(s.button(QStringLiteral("Start again"))->isVisible(), false);
    s.press("record_first");
    EXPECT_EQ(s.text("tube_note"), kQuiet);
    EXPECT_EQ(s.text("l1"), QStringLiteral("not yet recorded"));
    EXPECT_TRUE(s.button(QStringLiteral("Start again"))->isVisible());
    s.set("column", 15.7);
    EXPECT_EQ(s.text("sound"), QStringLiteral("loudest: resonating"));
    s.press("record_second");
    EXPECT_EQ(s.text("tube_note"), QStringLiteral("That is the first resonance again. The second is at a longer air column."));
    s.press("record_first");
    EXPECT_EQ(s.text("l1"), QStringLiteral("15.7 cm"));
    EXPECT_EQ(s.text("tube_note"), QStringLiteral("nothing"));
    s.button(QStringLiteral("Start again"))->click();
    s.settle();
    EXPECT_EQ(s.text("l1"), QStringLiteral("not yet recorded"));
    EXPECT_FALSE(s.button(QStringLiteral("Start again"))->isVisible());
}

TEST(WavesTool, PractiseShowsTheirAnswerOnlyAfterACheck) {
    WavesScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_EQ(s.text("question"), s.tool().question().text);
    practice.setTyped(QString::number(*s.tool().question().answer, 'g', 12));
    practice.check();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
    const int kind = s.tool().question().kind;
    EXPECT_TRUE(s.press("new_question"));
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.reading("their_answer"), nullptr);
}

TEST(WavesTool, EveryDemoReplays) {
    WavesScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(WavesTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    WavesScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    const auto play = [&](const LabStep& step) { s.play(step); };
    const auto& wave = demos[0].steps;
    play(wave[0]);
    play(wave[1]);
    EXPECT_EQ(s.text("speed"), QStringLiteral("1.6 m/s"));
    EXPECT_EQ(s.text("period"), QStringLiteral("1 s"));
    play(wave[2]);
    EXPECT_EQ(s.text("speed"), QStringLiteral("1.6 m/s"));
    play(wave[3]);
    EXPECT_EQ(s.text("period"), QStringLiteral("0.5 s"));
    play(wave[4]);
    EXPECT_TRUE(s.tool().longitudinal());

    const std::vector<const char*> frequencies{"125 Hz", "250 Hz", "170 Hz", "510 Hz", "340 Hz"};
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        play(demos[1].steps[i]);
        EXPECT_EQ(s.text("frequency_h"), QString::fromUtf8(frequencies[i])) << i;
    }

    const auto& tube = demos[2].steps;
    play(tube[0]);
    play(tube[1]);
    EXPECT_EQ(s.text("l1"), QStringLiteral("15.7 cm"));
    play(tube[2]);
    EXPECT_EQ(s.text("l2"), QStringLiteral("48.9 cm"));
    play(tube[3]);
    EXPECT_EQ(s.text("speed_of_sound"), QStringLiteral("340 m/s (\u03BB = 66.4 cm)"));
    play(tube[4]);
    EXPECT_EQ(s.text("end_correction"), QStringLiteral("0.9 cm"));
}

QImage canvasImage(WavesScene& s) {
    ToolCanvas* canvas = s.tool().screen()->canvas();
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    canvas->render(&image);
    return image;
}

TEST(WavesTool, TheClockRunsInEveryModeWhileMotionIsOn) {
    test::DesktopMotion desktop;
    WavesScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    ASSERT_TRUE(s.tool().running());
    double expected = 0;
    for (const char* mode : {"waves", "harmonics", "tube"}) {
        s.set("mode", mode);
        const int rebuilds = s.tool().rebuildCount();
        const int paints = s.tool().paints();
        s.clock.advance(250);
        expected += 0.25;
        s.tickers.fire(FrameClock::kFrameMs);
        s.tool().screen()->canvas()->repaint();
        EXPECT_DOUBLE_EQ(s.tool().clock(), expected) << mode;
        EXPECT_GT(s.tool().paints(), paints) << mode;
        EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a tick rebuilds nothing";
    }
    s.set("mode", "practise");
    s.clock.advance(250);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_DOUBLE_EQ(s.tool().clock(), expected + 0.25);

    s.set("mode", "waves");
    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tool().running());
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs));
    const QImage before = canvasImage(s);
    s.clock.advance(700);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_EQ(canvasImage(s), before) << "motion off: the picture stands still";

    prefs.get()->update({.animations = true});
    s.settle();
    EXPECT_TRUE(s.tool().running());
    EXPECT_EQ(s.tool().clock(), 0) << "a restarted clock counts from zero";
}

TEST(WavesPainters, TinyCanvasesReturnAtOnceAndFullOnesDraw) {
    const Wave wave{0.3, 1.6, 1};
    const Harmonic harmonic{Medium::closedPipe, 0.5, 340, 3};
    const ResonanceTube tube{512, 340, 0.9};
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(100, 60)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage blank = image;
        {
            QPainter p(&image);
            paintWave(p, QSizeF(size), wave, false, 0.3);
            paintWave(p, QSizeF(size), wave, true, 0.3);
            paintHarmonic(p, QSizeF(size), harmonic, 0.3);
            paintTube(p, QSizeF(size), tube, 15.7, 0.3);
        }
        EXPECT_EQ(image, blank) << size.width() << "x" << size.height();
    }
    const auto draws = &test::drawsOnWhite;
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintWave(p, z, wave, false, 1.7); }));
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintWave(p, z, wave, true, 1.7); }));
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintHarmonic(p, z, harmonic, 1.7); }));
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintTube(p, z, tube, 48.9, 1.7); }));
}

TEST(WavesTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<WavesTool>(QStringLiteral("waves"));
    QImage image = test::tileImage(QStringLiteral("waves"));
    // The middle row's first dot, gold, at (cx − 100, 0.72 h).
    EXPECT_EQ(image.pixelColor(100, 92).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

// With QB_SHOTS set, saves the four modes at 1280 × 800 for a look.
TEST(WavesTool, PicturesForALook) {
    const QString folder = qEnvironmentVariable("QB_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    WavesScene s;
    s.clock.advance(300);
    s.harness.window().grab().save(folder + QStringLiteral("/waves-waves.png"));
    s.set("kind", "longitudinal");
    s.harness.window().grab().save(folder + QStringLiteral("/waves-longitudinal.png"));
    s.set("mode", "harmonics");
    s.set("medium", "closed_pipe");
    s.set("harmonic", "3");
    s.harness.window().grab().save(folder + QStringLiteral("/waves-standing.png"));
    s.set("mode", "tube");
    s.set("column", 15.7);
    s.press("record_first");
    s.set("column", 48.9);
    s.press("record_second");
    s.harness.window().grab().save(folder + QStringLiteral("/waves-tube.png"));
    s.set("mode", "practise");
    s.harness.window().grab().save(folder + QStringLiteral("/waves-practise.png"));
}

} // namespace
} // namespace qb::waves
