#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/heat/heat_paint.h"
#include "quillbrook_desktop/screens/tools/heat/heat_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::heat {
namespace {

const QString kMinus = QString(QChar(0x2212));

// The heat lab in its host, its heating on manual frames and a fake clock.
struct HeatScene : test::FramedToolScene<HeatTool> {
    explicit HeatScene(std::uint64_t seed = 5)
        : FramedToolScene(QStringLiteral("heat"), QStringLiteral("Heat lab"), [seed] { return new HeatTool(seed); }) {}
};

TEST(HeatTool, LabStateOfEachModeMatchesTheGoldenFile) {
    HeatScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_HEAT_GOLDEN_DIR "/heat_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(HeatTool, OpeningReadingsAndTheStages) {
    HeatScene s;
    EXPECT_EQ(s.text("temperature"), kMinus + QStringLiteral("20 \u00B0C"));
    EXPECT_EQ(s.text("time"), QStringLiteral("0 s"));
    EXPECT_EQ(s.text("supplied"), QStringLiteral("0 J of 1,549,000 J"));
    EXPECT_TRUE(s.text("stages").startsWith(
        QStringLiteral("The ice warms to 0 \u00B0C: mc\u0394\u03B8 = 0.5 \u00D7 2100 \u00D7 20 = 21,000 J; The ice melts")));
    EXPECT_TRUE(s.text("stages").endsWith(QStringLiteral("The steam warms to 120 \u00B0C: mc\u0394\u03B8 = 0.5 \u00D7 2000 \u00D7 20 = 20,000 J")));
    EXPECT_EQ(s.text("settle"), QStringLiteral("24.8 \u00B0C"));
    EXPECT_EQ(s.controlState("heat")["label"], "Heat it");

    // From 0 °C to 100 °C: melting, warming and boiling only.
    s.set("start", 0);
    s.set("end", 100);
    EXPECT_EQ(s.text("temperature"), QStringLiteral("0 \u00B0C (0% melted)"));
    EXPECT_EQ(s.text("stages").count(QStringLiteral("; ")), 2);
    s.set("heat_supplied", 100);
    // All the heat ends exactly on the boiling, which it belongs to.
    EXPECT_EQ(s.text("temperature"), QStringLiteral("100 \u00B0C (100% boiled away)"));
}

TEST(HeatTool, TheHeatingRunsTenSecondsAndStopsWhereItIsTold) {
    test::DesktopMotion desktop;
    HeatScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    HeatTool& t = s.tool();
    SliderRow* supplied = s.row(QStringLiteral("Heat supplied so far"));
    ASSERT_NE(supplied, nullptr);

    EXPECT_TRUE(s.press("heat"));
    EXPECT_TRUE(t.heating());
    EXPECT_EQ(s.controlState("heat")["label"], "Pause");
    const int rebuilds = t.rebuildCount();
    s.frame(4000);
    EXPECT_NEAR(t.supplied(), 0.4, 1e-9);
    EXPECT_EQ(s.row(QStringLiteral("Heat supplied so far")), supplied) << "a frame updates the column in place";
    EXPECT_GT(t.rebuildCount(), rebuilds);
    EXPECT_EQ(supplied->valueText(), QStringLiteral("619,600 J"));
    s.frame(5984);
    EXPECT_TRUE(t.heating());
    s.frame(16);
    EXPECT_EQ(t.supplied(), 1);
    EXPECT_FALSE(t.heating()) << "a full heating takes 10 s";
    EXPECT_EQ(s.controlState("heat")["label"], "Heat it");
    EXPECT_EQ(s.text("time"), QStringLiteral("775 s"));

    // Half way by the lab: stopped, and the last half runs in 5 s.
    s.set("heat_supplied", 50);
    EXPECT_FALSE(t.heating());
    EXPECT_DOUBLE_EQ(t.supplied(), 0.5);
    EXPECT_EQ(s.controlState("heat")["label"], "Carry on heating");
    s.press("heat");
    s.frame(2000);
    EXPECT_NEAR(t.supplied(), 0.7, 1e-9);
    // The power leaves the heating running and the heat supplied as it is.
    s.set("power", 3000);
    EXPECT_TRUE(t.heating());
    EXPECT_NEAR(t.supplied(), 0.7, 1e-9);
    EXPECT_EQ(s.text("time"), QStringLiteral("361 s"));
    s.frame(2990);
    EXPECT_TRUE(t.heating());
    s.frame(10);
    EXPECT_FALSE(t.heating()) << "from 50 % it takes 5 s";

    // Pressing after the end starts again from nothing.
    s.press("heat");
    EXPECT_EQ(t.supplied(), 0);
    s.frame(1000);
    // A mode switch does not stop it; a curve input rewinds it.
    s.set("mode", "mixtures");
    s.frame(1000);
    EXPECT_NEAR(t.supplied(), 0.2, 1e-9);
    s.set("mode", "curve");
    s.press("heat");
    EXPECT_FALSE(t.heating()) << "paused";
    EXPECT_EQ(s.controlState("heat")["label"], "Carry on heating");
    s.press("heat");
    s.set("start", -10);
    EXPECT_FALSE(t.heating());
    EXPECT_EQ(t.supplied(), 0);
    EXPECT_EQ(s.controlState("heat")["label"], "Heat it");
}

TEST(HeatTool, WithoutMotionTheHeatingEndsAtOnce) {
    test::DesktopMotion desktop;
    HeatScene s;
    test::MotionPrefs prefs(false);
    s.provideMotion(prefs);
    s.press("heat");
    EXPECT_FALSE(s.tool().heating());
    EXPECT_EQ(s.tool().supplied(), 1);
    EXPECT_EQ(s.text("temperature"), QStringLiteral("120 \u00B0C"));

    // Turned off part way through a run, the run jumps to its end.
    prefs.get()->update({.animations = true});
    s.settle();
    s.press("heat");
    s.frame(3000);
    ASSERT_TRUE(s.tool().heating());
    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tool().heating());
    EXPECT_EQ(s.tool().supplied(), 1);
}

TEST(HeatTool, LabControlsReadAndSetAsTheyShould) {
    HeatScene s;
    s.tool().setSupplied(0.334);
    s.settle();
    EXPECT_EQ(s.controlState("heat_supplied")["value"], 33);
    s.set("heat_supplied", 100);
    EXPECT_EQ(s.controlState("heat_supplied")["value"], 100);
    s.set("ice_mass", 1);
    EXPECT_EQ(s.tool().supplied(), 0) << "the mass rewinds the heating";

    s.set("mode", "mixtures");
    s.set("metal", "iron");
    EXPECT_EQ(s.tool().mixture().metal.c, 460);
    EXPECT_TRUE(s.set("metal", "Lead (c = 130 J/kg K)")) << "a choice may be given by its label";
    EXPECT_EQ(s.tool().mixture().metal.name, QStringLiteral("lead"));
    s.set("metal", "copper");
    s.set("cup", 0.1);
    EXPECT_EQ(s.text("settle"), QStringLiteral("24.6 \u00B0C"));
    EXPECT_TRUE(s.text("mix_working").startsWith(QStringLiteral("Heat lost by the copper = heat gained by the water and the calorimeter.")));
}

TEST(HeatTool, PractiseShowsTheirAnswerOnlyAfterACheck) {
    HeatScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_EQ(s.text("question"), s.tool().question().text);
    practice.setTyped(QStringLiteral("no idea"));
    practice.check();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    EXPECT_FALSE(practice.workingShown());
    practice.setTyped(QString::number(*s.tool().question().answer, 'g', 12));
    practice.check();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
    const int kind = s.tool().question().kind;
    EXPECT_TRUE(s.press("new_question"));
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_TRUE(practice.typed().isEmpty());
    EXPECT_FALSE(practice.shown());
}

TEST(HeatTool, EveryDemoReplays) {
    HeatScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(HeatTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    HeatScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    const auto& curve = demos[0].steps;
    s.play(curve[0]);
    s.play(curve[1]);
    s.play(curve[2]);
    EXPECT_EQ(s.text("temperature"), QStringLiteral("0 \u00B0C (61% melted)"));
    s.play(curve[3]);
    EXPECT_EQ(s.text("temperature"), QStringLiteral("100 \u00B0C (47% boiled away)"));
    s.play(curve[4]);
    EXPECT_EQ(s.text("time"), QStringLiteral("775 s"));
    EXPECT_EQ(s.text("supplied"), QStringLiteral("1,549,000 J of 1,549,000 J"));

    const std::vector<const char*> settled{"24.8 \u00B0C", "24.8 \u00B0C", "30 \u00B0C", "29.7 \u00B0C"};
    for (std::size_t i = 0; i < settled.size(); ++i) {
        s.play(demos[1].steps[i]);
        EXPECT_EQ(s.text("settle"), QString::fromUtf8(settled[i])) << i;
    }
}

TEST(HeatPainters, TinyCanvasesDrawNothingAndFullOnesDraw) {
    const auto stages = heatingCurve(0.5, -20, 120);
    const Mixture mix{metals()[0], 0.2, 100, 0.3, 20, 0.1};
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(100, 60)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage blank = image;
        {
            QPainter p(&image);
            paintCurve(p, QSizeF(size), stages, 0.5, 2000);
            paintMix(p, QSizeF(size), mix);
        }
        EXPECT_EQ(image, blank) << size.width() << "x" << size.height();
    }
    // Odd sizes and every stage of the heating stay finite.
    for (const QSizeF size : {QSizeF(150, 90), QSizeF(90, 400), QSizeF(1280, 800)})
        for (double f : {0.0, 0.08, 0.62, 1.0}) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintCurve(p, size, stages, f, 2000);
                paintMix(p, size, mix);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height() << " at " << f;
        }
    const auto draws = &test::drawsOnWhite;
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintCurve(p, z, stages, 0.6, 2000); }));
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintMix(p, z, mix); }));
}

TEST(HeatTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<HeatTool>(QStringLiteral("heat"));
    QImage image = test::tileImage(QStringLiteral("heat"));
    // The middle of the first flat part, in amber: (L + 40, h − 48), L = 108.
    EXPECT_EQ(image.pixelColor(148, 80).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

// With QB_SHOTS set, saves the modes at 1280 × 800 for a look.
TEST(HeatTool, PicturesForALook) {
    const QString folder = qEnvironmentVariable("QB_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    HeatScene s;
    s.set("heat_supplied", 62);
    s.harness.window().grab().save(folder + QStringLiteral("/heat-curve.png"));
    s.set("mode", "mixtures");
    s.set("cup", 0.1);
    s.harness.window().grab().save(folder + QStringLiteral("/heat-mixtures.png"));
    s.set("mode", "practise");
    s.harness.window().grab().save(folder + QStringLiteral("/heat-practise.png"));
}

} // namespace
} // namespace qb::heat
