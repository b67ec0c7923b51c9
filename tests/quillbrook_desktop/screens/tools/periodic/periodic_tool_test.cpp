#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/periodic/periodic_tool.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::periodic {
namespace {

const ElementInfo& el(const char* symbol) { return *ElementInfo::bySymbol().value(QString::fromLatin1(symbol)); }

// The table in its host, its shells on manual frames.
struct TableScene : test::FramedToolScene<PeriodicTool> {
    TableScene()
        : FramedToolScene(QStringLiteral("periodic"), QStringLiteral("Periodic table"), [] { return new PeriodicTool; }) {}
    void type(const QString& text) {
        tool().searchField()->setText(text);
        settle();
    }
};

TEST(PeriodicTool, LabStateMatchesTheGoldenFile) {
    TableScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_PERIODIC_GOLDEN_DIR "/periodic_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(PeriodicTool, EveryDemoReplays) {
    TableScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(PeriodicTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    TableScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    const auto play = [&](const LabStep& step) { s.play(step); };
    s.set("element", "Fe");
    play(demos[0].steps[0]);
    EXPECT_EQ(s.text("name"), "Sodium (Na), atomic number 11, alkali metal");
    play(demos[0].steps[1]);
    EXPECT_EQ(s.text("shells"), "2, 8, 1");
    play(demos[0].steps[2]);
    EXPECT_EQ(s.text("valency"), "1");
    play(demos[0].steps[3]);
    EXPECT_EQ(s.text("mass"), "22.990 (exams use 23)");

    play(demos[1].steps[0]);
    EXPECT_EQ(s.tool().selected().symbol, "K");
    EXPECT_EQ(s.text("lit"), "Li, Na, K, Rb, Cs, Fr");
    play(demos[1].steps[1]);
    EXPECT_EQ(s.text("shells"), "2, 8, 7");
    play(demos[1].steps[2]);
    EXPECT_EQ(s.tool().selected().symbol, "Ar");
    EXPECT_EQ(s.text("shells"), "2, 8, 8");

    play(demos[2].steps[0]);
    EXPECT_EQ(s.tool().colourBy(), "block");
    EXPECT_EQ(s.tool().filter(), std::nullopt);
    play(demos[2].steps[1]);
    EXPECT_TRUE(s.text("config").endsWith(QString::fromUtf8("4s\u00B9")));
    play(demos[2].steps[2]);
    EXPECT_TRUE(s.text("config").endsWith(QString::fromUtf8("3d\u2076 4s\u00B2")));
}

TEST(PeriodicTool, OpensOnSodiumColouredByFamilyWithEveryCellLit) {
    TableScene s;
    EXPECT_EQ(s.tool().selected().symbol, "Na");
    EXPECT_EQ(s.tool().colourBy(), "family");
    EXPECT_EQ(s.text("lit"), "every element");
    const LegendLayout& legend = s.tool().legend();
    ASSERT_EQ(legend.chips.size(), 10u);
    EXPECT_EQ(legend.chips.front().text, "Alkali metals");
    EXPECT_EQ(legend.note, "Click a family to pick it out");
    EXPECT_LE(legend.scale, 1);
    EXPECT_EQ(s.tool().detail()->element(), &el("Na"));
    ASSERT_GT(s.tool().frame()->body()->width(), 1200);
    EXPECT_EQ(s.tool().detail()->width(), 360) << "beside a body wider than 1200 px";
    // The selected marker stands on sodium's cell.
    const int cell = s.tool().grid()->cell();
    EXPECT_GE(cell, 1);
    EXPECT_EQ(s.tool().grid()->selectedMarker()->geometry(),
              cellRect(el("Na"), cell).translated(s.tool().grid()->origin()).toAlignedRect());
}

TEST(PeriodicTool, TypingSelectsAsTheSearchRulesSay) {
    TableScene s;
    s.type(QStringLiteral("s"));
    EXPECT_EQ(s.tool().selected().symbol, "Na");
    s.type(QStringLiteral("c"));
    EXPECT_EQ(s.tool().selected().symbol, "C");
    s.type(QStringLiteral("xyz"));
    EXPECT_EQ(s.tool().selected().symbol, "C");
    s.type(QStringLiteral("11"));
    EXPECT_EQ(s.tool().selected().symbol, "Na");
}

TEST(PeriodicTool, TheLabFindsAnElementOrChangesNothing) {
    TableScene s;
    for (const char* value : {"11", "Na", "na", "Sodium", "sod"}) {
        s.set("element", "Fe");
        EXPECT_TRUE(s.set("element", value));
        EXPECT_EQ(s.tool().selected().symbol, "Na") << value;
    }
    for (const char* value : {"so", "Zz"}) {
        s.set("element", value);
        EXPECT_EQ(s.tool().selected().symbol, "Na") << value;
    }
    // Hovering shows another element without selecting it; the lab clears it.
    s.tool().hover(&el("Fe"));
    s.settle();
    EXPECT_EQ(s.tool().detail()->element(), &el("Fe"));
    EXPECT_EQ(s.text("name"), "Sodium (Na), atomic number 11, alkali metal");
    s.set("element", "Cl");
    EXPECT_EQ(s.tool().hovered(), nullptr);
    EXPECT_EQ(s.tool().detail()->element(), &el("Cl"));
}

TEST(PeriodicTool, ALegendChipPicksOutAFamilyAndBlocksClearIt) {
    TableScene s;
    const LegendLayout& legend = s.tool().legend();
    const LegendChip& halogens = legend.chips.at(6);
    ASSERT_EQ(halogens.text, "Halogens");
    PeriodicGrid* grid = s.tool().grid();
    const QPointF at = grid->origin() + legendRect(grid->cell()).topLeft() + halogens.rect.center() * legend.scale;
    QTest::mouseClick(grid, Qt::LeftButton, {}, at.toPoint());
    s.settle();
    EXPECT_EQ(s.tool().filter(), Family::halogen);
    EXPECT_EQ(s.tool().selected().symbol, "Na") << "the selection is left alone";
    EXPECT_EQ(s.text("lit"), "F, Cl, Br, I, At, Ts");
    QTest::mouseClick(grid, Qt::LeftButton, {}, at.toPoint());
    s.settle();
    EXPECT_EQ(s.tool().filter(), std::nullopt) << "the picked-out family again clears it";

    s.set("family", "transition");
    EXPECT_EQ(s.text("lit").split(QStringLiteral(", ")).size(), 38);
    s.set("colour_by", "block");
    EXPECT_EQ(s.tool().filter(), std::nullopt);
    const LegendLayout& blocks = s.tool().legend();
    ASSERT_EQ(blocks.chips.size(), 4u);
    EXPECT_EQ(blocks.chips[0].text, "s-block");
    for (const LegendChip& chip : blocks.chips) EXPECT_FALSE(chip.family) << "not tappable";
    EXPECT_TRUE(blocks.note.isEmpty());

    // A click on a cell picks its element.
    const QPointF iron = grid->origin() + cellRect(el("Fe"), grid->cell()).center();
    QTest::mouseClick(grid, Qt::LeftButton, {}, iron.toPoint());
    s.settle();
    EXPECT_EQ(s.tool().selected().symbol, "Fe");
}

TEST(PeriodicTool, ShellsSpinOnlyWhileMotionIsOnAndATickRepaintsOnlyThem) {
    test::DesktopMotion desktop;
    TableScene s;
    EXPECT_FALSE(s.tool().spinning());
    test::MotionPrefs prefs(false);
    s.provideMotion(prefs);
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs)) << "motion off: no timer runs";

    prefs.get()->update({.animations = true});
    s.settle();
    EXPECT_TRUE(s.tool().spinning());
    const int builds = s.tool().detail()->builds();
    const int rebuilds = s.tool().rebuildCount();
    s.clock.advance(7500);
    s.tickers.fire(FrameClock::kFrameMs);
    s.settle();
    EXPECT_DOUBLE_EQ(s.tool().spin(), 0.25);
    EXPECT_EQ(s.tool().detail()->builds(), builds) << "the facts are not rebuilt each frame";
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds);

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs));
    EXPECT_DOUBLE_EQ(s.tool().spin(), 0.25) << "stopped where it stands";
    prefs.get()->update({.animations = true});
    s.settle();
    s.clock.advance(3000);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_DOUBLE_EQ(s.tool().spin(), 0.35) << "and goes on from there";
}

TEST(PeriodicPainters, TinyCanvasesReturnAtOnce) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(100, 60), QSize(180, 900)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        const int s = cellSize(size.width(), size.height());
        paintTable(p, s, {.selected = &el("Na")});
        paintLegend(p, s, legendLayout(QStringLiteral("family"), s), Family::halogen);
        paintShells(p, QSizeF(size), el("Ra"), {0xFFFFDCDC, 0xFFB42318}, 0.5);
    }
    EXPECT_TRUE(legendLayout(QStringLiteral("family"), 0).chips.empty());
}

TEST(PeriodicTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<PeriodicTool>(QStringLiteral("periodic"));
    QImage image = test::tileImage(QStringLiteral("periodic"));
    // Copper's place (row 3, column 10) is amber.
    const QPoint copper(int(200 - 81 + 9 * 10 + 3.75), int(14 + 9 * 3 + 3.75));
    EXPECT_EQ(image.pixelColor(copper).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::periodic

namespace qb::periodic {
namespace {

// With QB_SHOTS set, saves the table at 1280 × 800 for a look.
TEST(PeriodicTool, PicturesForALook) {
    const QString folder = qEnvironmentVariable("QB_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    TableScene s;
    s.harness.window().grab().save(folder + QStringLiteral("/periodic-sodium.png"));
    s.set("family", "halogen");
    s.set("element", "Cl");
    s.harness.window().grab().save(folder + QStringLiteral("/periodic-halogens.png"));
}

} // namespace
} // namespace qb::periodic
