#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/separation/separation_paint.h"
#include "quillbrook_desktop/screens/tools/separation/separation_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QImage>
#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::separation {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The tool opened as the app opens it: in a ToolHost under the lab harness.
struct Scene : test::HostedToolScene<SeparationTool> {
    explicit Scene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("separation"), QStringLiteral("Separation techniques"), [seed] { return new SeparationTool(seed); }) {}
};

TEST(SeparationTool, LabStateOfEachModeMatchesTheGoldenFile) {
    Scene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_SEPARATION_GOLDEN_DIR "/separation_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

// Whether any pixel of the image within `r` is the labels' dark ink.
bool inkWithin(const QImage& image, const QRect& r) {
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 70 && c.green() < 70 && c.blue() < 110) return true;
        }
    return false;
}

TEST(SeparationTool, EveryApparatusKeepsItsLabelsInsideThePanel) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "choose"));
    test::LabHarness::settleWithDeletes();
    const QSize shown = s.tool().screen()->canvas()->size();
    ASSERT_GT(shown.width(), 600) << "the panel of a 1280 × 800 window";
    for (const QSize size : {shown, QSize(420, 360)})
        for (SepMethod method : allMethods()) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            paintApparatus(p, QSizeF(size), method, mixtures().front());
            p.end();
            // Nothing painted in the outermost two columns: no label runs
            // past either side.
            EXPECT_FALSE(inkWithin(image, QRect(0, 0, 2, size.height())))
                << labelOf(method).toStdString() << " at " << size.width();
            EXPECT_FALSE(inkWithin(image, QRect(size.width() - 2, 0, 2, size.height())))
                << labelOf(method).toStdString() << " at " << size.width();
            if (method == SepMethod::distillation || method == SepMethod::fractional) {
                // The receiving beaker, (80, 70) to (140, 140) in the
                // drawing's units, holds no label.
                const double W = size.width(), H = size.height();
                const double scale = std::clamp(std::min(W / 640, H / 420), 0.55, 1.4);
                const QPointF o(W / 2, H / 2 + 14);
                const QRect beaker = QRectF(o + QPointF(84, 72) * scale, o + QPointF(136, 138) * scale).toRect();
                EXPECT_FALSE(inkWithin(image, beaker)) << labelOf(method).toStdString() << " at " << size.width();
            }
        }
}

TEST(SeparationTool, OpensOnSandWithNothingTried) {
    Scene s;
    EXPECT_EQ(s.controlValue("mode"), "choose");
    EXPECT_EQ(s.controlValue("mixture"), "sand");
    EXPECT_EQ(s.controlValue("method"), "none");
    EXPECT_EQ(s.controlValue("front"), 8.0);
    EXPECT_EQ(s.controlValue("column"), "ethanol");
    EXPECT_EQ(s.controlValue("minutes"), 0.0);
    EXPECT_EQ(s.text("verdict"), u8("none tried yet"));
    EXPECT_EQ(s.text("apparatus"), u8("none yet"));
    EXPECT_EQ(s.text("their_answer"), u8("none yet"));
}

TEST(SeparationTool, MixtureClearsTheMethodAndTheBest) {
    Scene s;
    SeparationTool& t = s.tool();
    ASSERT_TRUE(s.set("method", "decanting"));
    EXPECT_EQ(s.text("verdict"), u8("Decanting: works. Once the sand settles, the water can be poured off: quick, but some water "
                                    "stays with the sand."));
    ASSERT_TRUE(s.harness.tool()->labPress(QStringLiteral("show_best")));
    test::LabHarness::settleWithDeletes();
    EXPECT_TRUE(t.bestShown());
    EXPECT_EQ(s.text("apparatus"), u8("Filtration")) << "the best is drawn, not the method tried";
    EXPECT_EQ(s.controlValue("method"), "decanting");
    ASSERT_TRUE(s.set("method", "evaporation"));
    EXPECT_FALSE(t.bestShown()) << "a method hides the best again";
    ASSERT_TRUE(s.set("mixture", "ink"));
    EXPECT_EQ(s.controlValue("method"), "none");
    EXPECT_FALSE(t.bestShown());
    // The best shown with no method tried: drawn, while the verdict still waits.
    t.showBest();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("apparatus"), u8("Chromatography"));
    EXPECT_EQ(s.text("verdict"), u8("none tried yet"));
    ASSERT_TRUE(s.set("method", "decanting"));
    EXPECT_EQ(s.text("verdict"), u8("Decanting: does not work. Decanting pours a liquid off a heavy solid that has settled. It is "
                                    "several dyes dissolved together."));
    ASSERT_TRUE(s.set("method", "none"));
    EXPECT_EQ(t.method(), std::nullopt);
    EXPECT_FALSE(s.set("mixture", "mud"));
}

TEST(SeparationTool, DistillationAndChromatographyReadings) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "distil"));
    ASSERT_TRUE(s.set("minutes", 1));
    EXPECT_EQ(s.text("thermometer"), u8("38.3 °C"));
    ASSERT_TRUE(s.set("minutes", 15.5));
    EXPECT_EQ(s.text("thermometer"), u8("89 °C"));
    EXPECT_EQ(s.text("collected"), u8("ethanol 50 cm³, water 0 cm³"));
    ASSERT_TRUE(s.set("column", "crude"));
    EXPECT_EQ(s.text("thermometer"), u8("not used for crude oil"));
    EXPECT_EQ(s.text("distilling"), u8("crude oil fractions, each at its own height"));
    EXPECT_EQ(s.text("collected"), u8("see the tower"));
    EXPECT_EQ(s.tool().minutes(), 15.5) << "the heating time waits for ethanol and water";
    EXPECT_FALSE(s.text("apparatus").isEmpty()) << "reported in every mode";

    ASSERT_TRUE(s.set("mode", "chromatography"));
    ASSERT_TRUE(s.set("front", 0));
    EXPECT_EQ(s.text("spots"), u8("still on the base line"));
    ASSERT_TRUE(s.set("front", 7.3));
    EXPECT_EQ(s.tool().front(), 7.5);
    EXPECT_EQ(s.text("solvent"), u8("7.5 cm"));
    // Modes keep their state.
    ASSERT_TRUE(s.set("mode", "distil"));
    EXPECT_EQ(s.controlValue("column"), "crude");
}

TEST(SeparationTool, PracticeVerdictsAndTheirAnswer) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    PracticeState& state = s.tool().practice();
    while (!state.question().isChoice()) state.nextQuestion();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("their_answer"), u8("none yet"));
    QString wrong;
    for (const QString& option : *state.question().choices)
        if (option != state.question().correct) wrong = option;
    const int kind = state.question().kind;
    ASSERT_TRUE(state.pick(wrong));
    EXPECT_FALSE(state.pick(state.question().correct)) << "one pick only";
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("their_answer"), wrong + u8(", not right"));
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->verdictLabel(), nullptr);
    EXPECT_EQ(panel->verdictLabel()->text(), u8("Not quite: it is ") + state.question().correct + u'.');
    EXPECT_TRUE(state.workingShown());
    ASSERT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    EXPECT_NE(state.question().kind, kind);

    // A numeric question: blank typing reads "none yet"; no digits is wrong and shows the working.
    while (state.question().isChoice()) state.nextQuestion();
    state.setTyped(QStringLiteral("   "));
    EXPECT_EQ(s.text("their_answer"), u8("none yet"));
    state.setTyped(QStringLiteral("no idea"));
    state.check();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(state.right(), false);
    EXPECT_TRUE(state.workingShown());
    // Modes keep the practice state.
    s.set("mode", "choose");
    s.set("mode", "practise");
    EXPECT_EQ(state.typed(), u8("no idea"));
}

TEST(SeparationTool, EveryDemoReplaysAndLeavesItsReadings) {
    Scene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    s.set("mode", "practise");
    for (const LabStep& step : demos[0].steps) s.play(step);
    EXPECT_EQ(s.controlValue("mode"), "choose");
    EXPECT_EQ(s.controlValue("mixture"), "sea");
    EXPECT_EQ(s.controlValue("method"), "distillation");
    EXPECT_EQ(s.text("apparatus"), u8("Simple distillation"));
    for (const LabStep& step : demos[1].steps) s.play(step);
    EXPECT_TRUE(s.text("spots").contains(u8("R: red 8 cm (Rf 0.8)")));
    const auto& distil = demos[2].steps;
    s.play(distil[0]);
    s.play(distil[1]);
    EXPECT_EQ(s.text("thermometer"), u8("78 °C"));
    s.play(distil[2]);
    EXPECT_EQ(s.text("collected"), u8("ethanol 50 cm³, water 25 cm³"));
    s.play(distil[3]);
    EXPECT_EQ(s.text("distilling"), u8("crude oil fractions, each at its own height"));
}

TEST(SeparationPainters, OddSizesDrawNothingOrFiniteShapes) {
    const QSizeF sizes[] = {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800), QSizeF(900, 640)};
    for (const QSizeF size : sizes) {
        for (int which = 0; which < 5; ++which) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                switch (which) {
                case 0: paintChromatogram(p, size, 10); break;
                case 1: paintChromatogram(p, size, 0); break;
                case 2: paintHeatingCurve(p, size, 22); break;
                case 3: paintTower(p, size); break;
                default:
                    for (SepMethod m : allMethods()) paintApparatus(p, size, m, mixtures()[0]);
                    paintApparatus(p, size, std::nullopt, mixtures()[0]);
                    break;
                }
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << " " << which;
            if (size.width() <= 1) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0) << which;
        }
    }
}

TEST(SeparationTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<SeparationTool>(QStringLiteral("separation"));
    QImage image = test::tileImage(QStringLiteral("separation"));
    // Inside the gold residue, and on the gold line under the filtrate.
    EXPECT_EQ(image.pixelColor(200, int(0.44 * 128)).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
    EXPECT_EQ(image.pixelColor(200, 128 - 12).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::separation
