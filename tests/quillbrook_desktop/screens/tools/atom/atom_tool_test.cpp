#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/atom/atom_paint.h"
#include "quillbrook_desktop/screens/tools/atom/atom_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::atom {
namespace {

// The atom builder in its host, its electrons on manual frames.
struct AtomScene : test::FramedToolScene<AtomTool> {
    explicit AtomScene(std::uint64_t seed = 7)
        : FramedToolScene(QStringLiteral("atom"), QStringLiteral("Atom builder"), [seed] { return new AtomTool(seed); }) {}
    template <typename W>
    W* shown(const QString& name = {}) const {
        for (W* w : harness.view()->findChildren<W*>())
            if (w->isVisible() && (name.isEmpty() || w->objectName() == name)) return w;
        return nullptr;
    }
};

TEST(AtomTool, LabStateOfEachModeMatchesTheGoldenFile) {
    AtomScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ATOM_GOLDEN_DIR "/atom_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(AtomTool, EveryDemoReplays) {
    AtomScene s;
    const QStringList problems = s.harness.replayDemos();
    // The isotopes demo's first step opens the isotopes page and points at
    // its isotopes while it speaks, before the switch: the harness lets that
    // first pointing pass because the step's sets show the page, and checks
    // the pointing after them. Nothing may go wrong.
    EXPECT_TRUE(problems.isEmpty())
        << problems.join(u'\n').toStdString();
}

TEST(AtomTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    AtomScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    const auto play = [&](const LabStep& step) { s.play(step); };
    const auto& build = demos[0].steps;
    play(build[0]);
    EXPECT_EQ(s.reading("mass_number"), 12);
    play(build[1]);
    EXPECT_EQ(s.text("found"), "Carbon-14 is a natural isotope of carbon, and radioactive.");
    play(build[2]);
    EXPECT_EQ(s.text("shells"), "2, 8, 1");
    play(build[3]);
    EXPECT_EQ(s.text("charge"), "+1");
    play(build[4]);
    // The protons are set first (18 neutrons, 17 electrons), then the electrons.
    EXPECT_EQ(s.tool().atom(), (Atom{17, 18, 18}));
    EXPECT_EQ(s.text("charge"), "\u22121");

    const auto& isotopes = demos[1].steps;
    play(isotopes[0]);
    EXPECT_EQ(s.text("isotopes"), "Chlorine-35: 75%, Chlorine-37: 25%");
    play(isotopes[1]);
    EXPECT_EQ(s.text("ram"), "35.5");
    play(isotopes[2]);
    EXPECT_EQ(s.text("ram"), "36");
    play(isotopes[3]);
    EXPECT_EQ(s.text("ram"), "63.62");
}

TEST(AtomTool, OpensOnCarbonTwelve) {
    AtomScene s;
    EXPECT_EQ(s.text("element_now"), "Carbon");
    EXPECT_EQ(s.text("what"), "a neutral atom: Carbon-12");
    EXPECT_EQ(s.reading("atomic_number"), 6);
    EXPECT_EQ(s.reading("mass_number"), 12);
    EXPECT_EQ(s.text("charge"), "0");
    EXPECT_EQ(s.text("shells"), "2, 4");
    EXPECT_EQ(s.tool().screen()->mode(), "build");
}

TEST(AtomTool, TheProtonsSliderStartsEachElementAsItsCommonestAtom) {
    AtomScene s;
    auto* protons = s.shown<SliderRow>();
    ASSERT_NE(protons, nullptr);
    ASSERT_EQ(protons->setup().label, "Protons");
    protons->setup().onChanged(19);
    s.settle();
    EXPECT_EQ(s.tool().atom(), (Atom{19, 20, 19}));
    EXPECT_EQ(s.tool().atom().isotope(), "Potassium-39");
    EXPECT_EQ(s.text("shells"), "2, 8, 8, 1");
    EXPECT_EQ(protons->valueText(), "19");
    // The neutrons and electrons move alone.
    EXPECT_TRUE(s.set("neutrons", 22));
    EXPECT_TRUE(s.set("electrons", 18));
    EXPECT_EQ(s.tool().atom(), (Atom{19, 22, 18}));
    EXPECT_EQ(s.text("what"), QString::fromUtf8("an ion: K\u207A, the potassium ion"));
}

TEST(AtomTool, IsotopesWeighTheirSharesAndMagnesiumHasNoShare) {
    AtomScene s;
    s.set("mode", "isotopes");
    SliderRow* share = s.tool().shareRow();
    ASSERT_TRUE(share && share->isVisible());
    EXPECT_EQ(share->setup().label, "Mass 35");
    EXPECT_EQ(share->valueText(), "75%  (mass 37: 25%)");

    s.set("element", "lithium");
    EXPECT_EQ(s.text("ram"), "6.93");
    s.set("element", "Chlorine");  // by its label, without case
    s.set("share", 50);
    EXPECT_EQ(s.text("ram"), "36");
    // The slider takes its value to the nearest half.
    share->setup().onChanged(33.4);
    s.settle();
    EXPECT_EQ(share->valueText(), "33.5%  (mass 37: 66.5%)");
    // Another element and back: the table's shares again.
    s.set("element", "copper");
    s.set("element", "chlorine");
    EXPECT_EQ(s.text("isotopes"), "Chlorine-35: 75%, Chlorine-37: 25%");

    s.set("element", "magnesium");
    const Isotopes before = s.tool().isotopes();
    s.set("share", 40);
    EXPECT_EQ(s.tool().isotopes(), before);
    EXPECT_EQ(s.text("ram"), "24.32");
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("share"))->label,
              "The share of the first isotope (two-isotope elements only)");
    EXPECT_FALSE(share->isVisible());
}

TEST(AtomTool, PractiseChecksShellsExactlyAndHasNoAnswerReading) {
    AtomScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    while (!(practice.question().kind == 2 && s.tool().question().z == 19)) practice.nextQuestion();
    s.settle();
    EXPECT_EQ(s.reading("their_answer"), nullptr) << "no verdict before a check";
    auto* panel = s.shown<PracticePanel>();
    ASSERT_NE(panel, nullptr);
    StyledLabel* hint = panel->hintLabel();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible()) << "the hint shows with a shells question";
    EXPECT_EQ(hint->text(), "The shells in order, like 2, 8, 1");
    EXPECT_GT(hint->mapTo(panel, QPoint(0, 0)).y(), panel->field()->mapTo(panel, QPoint(0, 0)).y())
        << "under the answer field";
    panel->field()->setText(QStringLiteral("2 8 8 1"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), "Right: 2, 8, 8, 1.");
    EXPECT_EQ(s.text("their_answer"), "right");
    const Json state = s.harness.tool()->labState();
    for (const auto& r : state["readings"]) EXPECT_NE(r["id"], "question_answer");

    const int kind = practice.question().kind;
    EXPECT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    s.settle();
    EXPECT_NE(practice.question().kind, kind);
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    if (practice.question().kind != 2) EXPECT_FALSE(hint->isVisible());
}

TEST(AtomTool, ElectronsTurnOnlyWhileMotionIsOn) {
    test::DesktopMotion desktop;
    AtomScene s;
    EXPECT_FALSE(s.tool().turning()) << "no preferences: still";
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs));

    test::MotionPrefs prefs(false);
    s.provideMotion(prefs);
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs)) << "motion off: no timer runs";

    prefs.get()->update({.animations = true});
    s.settle();
    EXPECT_TRUE(s.tool().turning()) << "switching motion on starts the electrons at once";
    EXPECT_EQ(s.tool().turn(), 0);

    const int rebuilds = s.tool().rebuildCount();
    s.tool().screen()->canvas()->repaint();
    const int paints = s.tool().paints();
    s.clock.advance(1234);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_DOUBLE_EQ(s.tool().turn(), 1.234);
    s.tool().screen()->canvas()->repaint();
    s.settle();
    EXPECT_GT(s.tool().paints(), paints);
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a tick repaints the drawing and rebuilds nothing";

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs));
    EXPECT_DOUBLE_EQ(s.tool().turn(), 1.234) << "the electrons stand where they are";

    prefs.get()->update({.animations = true});
    s.settle();
    EXPECT_TRUE(s.tool().turning());
    EXPECT_EQ(s.tool().turn(), 0) << "a restarted ticker counts from zero";
}

TEST(AtomPainters, TinyCanvasesReturnAtOnce) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(100, 60), QSize(180, 900)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        paintAtom(p, QSizeF(size), {20, 30, 20}, 12.5);
        paintAtom(p, QSizeF(size), {6, 6, 0}, 0);
        paintIsotopes(p, QSizeF(size), QStringLiteral("Chlorine"), {{35, 75}, {37, 25}});
        paintIsotopes(p, QSizeF(size), QStringLiteral("Chlorine"), {{35, 0}, {37, 0}});
    }
    SUCCEED();
}

TEST(AtomPainters, TheBalanceLineStandsAtThirtyFiveAndAHalf) {
    QImage image(680, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintIsotopes(p, QSizeF(image.size()), QStringLiteral("Chlorine"), {{35, 75}, {37, 25}});
    }
    // x(35.5) = 40 + 1.5 × 600 / 4 = 265: red at the line, above the bars.
    const QColor line = image.pixelColor(265, 50);
    EXPECT_GT(line.red(), 180);
    EXPECT_LT(line.green(), 90);
    EXPECT_EQ(image.pixelColor(200, 50), QColor(Qt::white));
}

TEST(AtomTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<AtomTool>(QStringLiteral("atom"));
    QImage image = test::tileImage(QStringLiteral("atom"));
    EXPECT_EQ(image.pixelColor(200, 64).rgb(), QColor::fromRgba(0xFFFFD27A).rgb()) << "the amber nucleus";
}

} // namespace
} // namespace qb::atom

namespace qb::atom {
namespace {

// With QB_SHOTS set, saves the two drawing modes at 1280 × 800 for a look.
TEST(AtomTool, PicturesForALook) {
    const QString folder = qEnvironmentVariable("QB_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    AtomScene s;
    s.set("protons", 11);
    s.set("electrons", 10);
    s.harness.window().grab().save(folder + QStringLiteral("/atom-build.png"));
    s.set("mode", "isotopes");
    s.harness.window().grab().save(folder + QStringLiteral("/atom-isotopes.png"));
    s.set("mode", "practise");
    s.harness.window().grab().save(folder + QStringLiteral("/atom-practise.png"));
}

} // namespace
} // namespace qb::atom
