#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/organic/organic_paint.h"
#include "quillbrook_desktop/screens/tools/organic/organic_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::organic {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct OrganicScene : test::FramedToolScene<OrganicTool> {
    explicit OrganicScene(std::uint64_t seed = 7)
        : FramedToolScene(QStringLiteral("organic"), QStringLiteral("Organic chemistry"), [seed] { return new OrganicTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
};

TEST(OrganicTool, LabStateOfEachModeMatchesTheGoldenFile) {
    OrganicScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ORGANIC_GOLDEN_DIR "/organic_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(OrganicTool, OpensOn2MethylbutaneAndKeepsTheSettingsInRange) {
    OrganicScene s;
    OrganicTool& t = s.tool();
    EXPECT_EQ(s.controlValue("mode"), "build");
    EXPECT_EQ(s.controlValue("methyl1"), 2);
    EXPECT_EQ(s.controlValue("methyl2"), 0);
    EXPECT_EQ(s.controlValue("position"), 1);
    EXPECT_EQ(s.text("name"), QStringLiteral("2-methylbutane; numbered from the left-hand end as drawn"));
    EXPECT_EQ(s.text("formulas"), u8("molecular C₅H₁₂, condensed CH₃CH(CH₃)CH₂CH₃"));
    EXPECT_EQ(s.text("series_info"), u8("Alkanes: general formula CnH2n+2, functional group only C–C single bonds"));
    EXPECT_EQ(s.text("alcohol"), QStringLiteral("not an alcohol"));

    // The lab snaps to the controls' ranges; the setters round and clamp again.
    s.set("methyl1", 9);
    EXPECT_EQ(t.methyl1(), 7);
    s.set("carbons", 0);
    EXPECT_EQ(t.carbons(), 1);
    s.set("carbons", 12);
    EXPECT_EQ(t.carbons(), 8);
    t.setMethyl1(2);
    t.setPosition(2.5);
    EXPECT_EQ(t.position(), 3) << "an alkane keeps the value, clamped to the chain";
    EXPECT_EQ(t.molecule().position, 1) << "but the molecule ignores it";

    // Changing the chain or the series fits the position to it.
    struct Fit {
        const char* series;
        int carbons, position;
        const char* then;
        Json thenValue;
        int expected;
    };
    for (const Fit& f : std::vector<Fit>{{"alkene", 5, 4, "carbons", 3, 2},
                                         {"alkyne", 5, 4, "carbons", 3, 2},
                                         {"alkanol", 6, 6, "series", "alkene", 5},
                                         {"alkene", 2, 1, "carbons", 1, 1}}) {
        s.set("series", f.series);
        s.set("carbons", f.carbons);
        s.set("position", f.position);
        s.set(f.then, f.thenValue);
        EXPECT_EQ(t.position(), f.expected) << f.series << ' ' << f.then;
    }
    EXPECT_TRUE(s.text("name").startsWith(QStringLiteral("not possible: A double or triple bond")));
}

TEST(OrganicTool, AMoleculeThatCannotExistIsShownNotRefused) {
    OrganicScene s;
    OrganicTool& t = s.tool();
    s.set("carbons", 2);
    EXPECT_EQ(s.text("name"), QStringLiteral("not possible: A chain of 2 carbons has no room for a branch: a methyl group would "
                                             "only make the chain longer."));
    EXPECT_EQ(s.text("formulas"), QStringLiteral("none"));
    EXPECT_EQ(s.text("structure"), QStringLiteral("nothing drawn"));
    EXPECT_EQ(t.methyl1(), 2) << "the sliders keep their values";
    s.set("methyl1", 0);
    EXPECT_EQ(s.text("name"), QStringLiteral("ethane; numbered from the left-hand end as drawn"));

    s.set("carbons", 5);
    s.set("methyl1", 5);
    EXPECT_TRUE(s.text("name").startsWith(QStringLiteral("not possible: A methyl group on carbon 5")));
    // Both branches on one carbon.
    s.set("methyl1", 2);
    s.set("methyl2", 2);
    EXPECT_EQ(s.text("name"), QStringLiteral("2,2-dimethylpentane; numbered from the left-hand end as drawn"));
}

TEST(OrganicTool, ReactionsHeadlinesAndTheTween) {
    test::DesktopMotion desktop;
    OrganicScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    OrganicTool& t = s.tool();
    s.set("mode", "reactions");
    EXPECT_EQ(t.reaction().id, QStringLiteral("bromine"));
    ASSERT_TRUE(t.tweenRunning());
    EXPECT_EQ(t.tween(), 0);
    const int starts = t.tweenStarts();
    const int rebuilds = t.rebuildCount();
    s.clock.advance(1100);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_NEAR(t.tween(), 0.5, 1e-9) << "eased, halfway";
    EXPECT_EQ(t.rebuildCount(), rebuilds) << "a tick repaints only the drawing";
    s.clock.advance(1100);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_EQ(t.tween(), 1);
    EXPECT_FALSE(t.tweenRunning());

    s.set("reaction", "bromine");
    EXPECT_EQ(t.tweenStarts(), starts) << "the same reaction does not restart";
    EXPECT_EQ(t.tween(), 1);
    s.set("reaction", "combustion");
    EXPECT_EQ(t.tweenStarts(), starts + 1);
    EXPECT_EQ(t.tween(), 0);

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(t.tweenRunning());
    EXPECT_EQ(t.tween(), 1) << "motion off mid-way: the reaction stands at its end";
    s.set("reaction", "hydrogen");
    EXPECT_EQ(t.tween(), 1) << "without motion the drawing stands at its end";
    EXPECT_EQ(s.text("type"), QStringLiteral("Addition (hydrogenation)"));
}

TEST(OrganicTool, EveryDemoReplaysAndLeavesItsReadings) {
    OrganicScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {
        {{"name", "2-methylbutane; numbered from the left-hand end as drawn"},
         {"name", "2-methylbutane; numbered from the right-hand end as drawn"},
         {"formulas", "molecular C₆H₁₄, condensed CH₃CH(CH₃)CH(CH₃)CH₃"}},
        {{"name", "but-1-ene; numbered from the left-hand end as drawn"},
         {"name", "but-1-ene; numbered from the right-hand end as drawn"},
         {"name", "but-2-ene; numbered from the left-hand end as drawn"}},
        {{"alcohol", "primary"}, {"alcohol", "secondary"}, {"alcohol", "tertiary"}},
        {{"type", "Addition"}, {"type", "Substitution"}},
    }, test::ReadingMatch::equals);
}

TEST(OrganicTool, AWrongPickShowsTheRightOptionAndTheWhy) {
    OrganicScene s;
    s.set("mode", "practise");
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    const OrganicQuestion& q = s.tool().question();
    EXPECT_EQ(s.text("question_answer"), q.correct);
    ASSERT_NO_FATAL_FAILURE(test::expectWrongPickLocksTheOptions(s, q));

    const int kind = q.kind;
    EXPECT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    s.settle();
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
}

using test::paintCounts;

TEST(OrganicPainters, TinyAreasDrawNothingAndLargeOnesDraw) {
    const Molecule built = molecule(OrganicSeries::alkane, 4, 1, {3});
    const std::vector<std::function<void(QPainter&, const QSizeF&)>> painters{
        [&](QPainter& p, const QSizeF& size) { paintBuild(p, size, built); },
        [](QPainter& p, const QSizeF& size) { paintIsomers(p, size, isomerSets()[2]); },
        [](QPainter& p, const QSizeF& size) { paintReaction(p, size, organicReactions()[2], 0.5); },
        [](QPainter& p, const QSizeF& size) { paintReaction(p, size, organicReactions()[0], 1); },
        [](QPainter& p, const QSizeF& size) { paintReaction(p, size, organicReactions()[7], 0.3); },
    };
    for (std::size_t i = 0; i < painters.size(); ++i) {
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1)})
            EXPECT_EQ(paintCounts(size, painters[i]).shapes + paintCounts(size, painters[i]).texts, 0) << i;
        EXPECT_EQ(paintCounts(QSizeF(100, 60), painters[i]).notFinite, 0) << i;
        const test::PaintCounts big = paintCounts(QSizeF(1280, 800), painters[i]);
        EXPECT_EQ(big.notFinite, 0) << i;
        EXPECT_GT(big.shapes + big.texts, 0) << i;
        QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            painters[i](p, QSizeF(image.size()));
        }
        bool drew = false;
        for (int y = 0; y < 800 && !drew; y += 3)
            for (int x = 0; x < 1280 && !drew; x += 3) drew = image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(drew) << i;
    }
    // The locants of a molecule numbered from the right read 4, 3, 2, 1:
    // blue text appears below and right of each carbon.
    const test::PaintCounts numbered = paintCounts(QSizeF(1280, 800), painters[0]);
    const test::PaintCounts plain = paintCounts(QSizeF(1280, 800), [](QPainter& p, const QSizeF& size) {
        drawMolecule(p, molecule(OrganicSeries::alkane, 4, 1, {3}), QRectF(QPointF(10, 70), size - QSizeF(20, 110)), 72);
    });
    EXPECT_GT(numbered.texts, plain.texts);
}

TEST(OrganicTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<OrganicTool>(QStringLiteral("organic"));
    QImage image = test::tileImage(QStringLiteral("organic"));
    // The amber dot at (cx, 0.88 h).
    EXPECT_EQ(image.pixelColor(200, int(0.88 * 128)).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::organic
