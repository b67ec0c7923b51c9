#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_geometry.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_paint.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::electrolysis {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct ElectrolysisScene : test::FramedToolScene<ElectrolysisTool> {
    explicit ElectrolysisScene(std::uint64_t seed = 7)
        : FramedToolScene(QStringLiteral("electrolysis"), QStringLiteral("Electrolysis"), [seed] { return new ElectrolysisTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    PracticeWorking* working() const { return harness.view()->findChild<PracticeWorking*>(); }
};

TEST(ElectrolysisTool, LabStateOfEachModeMatchesTheGoldenFile) {
    ElectrolysisScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ELECTROLYSIS_GOLDEN_DIR "/electrolysis_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(ElectrolysisTool, OpensOnAcidifiedWaterAndCopperAtTwoAmps) {
    ElectrolysisScene s;
    EXPECT_EQ(s.controlValue("mode"), "cells");
    EXPECT_EQ(s.controlValue("electrolyte"), "acid_water");
    EXPECT_EQ(s.controlValue("current_on"), true);
    EXPECT_EQ(s.controlValue("metal"), "copper");
    EXPECT_EQ(s.text("cathode"), u8("hydrogen gas: 4H⁺ + 4e⁻ → 2H₂"));
    EXPECT_EQ(s.text("anode"), u8("oxygen gas: 4OH⁻ → 2H₂O + O₂ + 4e⁻"));
    s.set("mode", "faraday");
    EXPECT_EQ(s.text("mass"), QStringLiteral("1.19 g"));
    EXPECT_EQ(s.text("charge"), QStringLiteral("3600 C, 0.0373 mol of electrons, 0.0187 mol of copper (Cu, charge 2+)"));
}

TEST(ElectrolysisTool, LabValuesAreSnappedClampedOrRefused) {
    ElectrolysisScene s;
    ElectrolysisTool& t = s.tool();
    s.set("mode", "faraday");
    EXPECT_TRUE(s.set("time", 8));
    EXPECT_EQ(t.minutes(), 10);
    s.set("time", 200);
    EXPECT_EQ(t.minutes(), 120);
    s.set("current", 0.3);
    EXPECT_EQ(t.current(), 0.5);
    EXPECT_TRUE(s.set("metal", "silver"));
    EXPECT_EQ(s.controlValue("metal"), "silver");
    EXPECT_EQ(s.text("mass"), QStringLiteral("4.03 g")) << "0.5 A for 120 minutes";
    const Json state = s.harness.tool()->labState();
    for (const Json& r : state["readings"])
        if (r["id"] == "mass") EXPECT_EQ(r["label"], "Mass of silver deposited");
    EXPECT_FALSE(s.set("metal", "gold"));
    EXPECT_EQ(t.metalIndex(), 1);
    s.set("mode", "cells");
    EXPECT_FALSE(s.set("electrolyte", "seawater"));
    EXPECT_FALSE(s.set("mode", "lab"));
    EXPECT_EQ(t.cellIndex(), 0);
    EXPECT_TRUE(s.set("electrolyte", "Molten lead(II) bromide")) << "an option's label is accepted too";
    EXPECT_EQ(s.controlValue("electrolyte"), "lead_bromide");
    // A slider's change rounds to its steps.
    t.setCurrent(2.3);
    t.setMinutes(17.4);
    EXPECT_EQ(t.current(), 2.5);
    EXPECT_EQ(t.minutes(), 17);
}

TEST(ElectrolysisTool, EveryDemoReplaysAndLeavesItsNumbers) {
    ElectrolysisScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    const std::vector<std::pair<const char*, const char*>> products{
        {"hydrogen gas", "oxygen gas"},        {"hydrogen gas", "oxygen gas"},
        {"copper, a pink-brown coat", "oxygen gas"}, {"copper, deposited", "the copper anode dissolves"},
        {"hydrogen gas", "chlorine gas"},      {"lead, a silvery liquid", "bromine, red-brown vapour"}};
    for (std::size_t i = 0; i < demos[0].steps.size(); ++i) {
        s.play(demos[0].steps[i]);
        EXPECT_TRUE(s.text("cathode").startsWith(u8(products[i].first))) << i;
        EXPECT_TRUE(s.text("anode").startsWith(u8(products[i].second))) << i;
    }
    const std::vector<std::pair<const char*, const char*>> masses{
        {"mass", "1.19 g"}, {"mass", "1.19 g"}, {"mass", "2.39 g"}, {"mass", "4.03 g"}, {"mass", "0.336 g"}};
    for (std::size_t i = 0; i < demos[1].steps.size(); ++i) {
        s.play(demos[1].steps[i]);
        EXPECT_EQ(s.text(masses[i].first), u8(masses[i].second)) << i;
    }
}

TEST(ElectrolysisTool, AWrongPickShowsTheRightOptionAndTheWorking) {
    ElectrolysisScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    while (!practice.question().isChoice()) practice.nextQuestion();
    s.settle();
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_EQ(s.working()->shownTexts(),
              QStringList{QStringLiteral("The working appears here once you have answered, or ask to be shown.")});
    const ElectroQuestion& q = s.tool().question();
    const int right = int(*q.answer);
    const int wrong = (right + 1) % 4;
    auto options = s.panel()->options();
    ASSERT_EQ(options.size(), 4);
    options[wrong]->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Not quite."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    options = s.panel()->options();
    EXPECT_EQ(options[right]->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(options[wrong]->fill(), QColor::fromRgba(0xFFFFF1F3));
    for (auto* o : options) EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(s.working()->shownTexts().first(), QStringLiteral("THE WORKING"));
    EXPECT_EQ(s.working()->shownTexts().last(), QStringLiteral("Answer: ") + q.choices->at(right));

    const int kind = q.kind;
    EXPECT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    s.settle();
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_FALSE(s.panel()->verdictText());
}

TEST(ElectrolysisTool, AWrongTypedAnswerAloneKeepsTheWorkingClosed) {
    ElectrolysisScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    while (practice.question().isChoice()) practice.nextQuestion();
    s.settle();
    practice.setTyped(QStringLiteral("no idea"));
    practice.check();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_FALSE(practice.workingShown());
    practice.setTyped(QString::number(*s.tool().question().answer, 'g', 10));
    practice.check();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Right: ") + s.tool().question().answerText() + u'.');
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
    EXPECT_TRUE(practice.workingShown());
}

TEST(ElectrolysisTool, TheCellClockRunsOnlyWithMotionAndRepaintsOnlyTheDrawing) {
    test::DesktopMotion desktop;
    ElectrolysisScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    ASSERT_TRUE(s.tool().running());
    const int rebuilds = s.tool().rebuildCount();
    const int paints = s.tool().paints();
    s.clock.advance(500);
    s.tickers.fire(FrameClock::kFrameMs);
    s.tool().screen()->canvas()->repaint();
    EXPECT_DOUBLE_EQ(s.tool().clock(), 0.5);
    EXPECT_GT(s.tool().paints(), paints);
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a tick rebuilds nothing";

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tool().running());
    s.clock.advance(700);
    s.tickers.fire(FrameClock::kFrameMs);
    EXPECT_DOUBLE_EQ(s.tool().clock(), 0.5) << "still: ions and bubbles stay where they are";
}

test::PaintCounts paintCounts(const QSizeF& size, const Cell& cell, bool on) {
    return test::paintCounts(size, [&](QPainter& p, const QSizeF& area) { CellPainter().paint(p, area, cell, on, 1.3); });
}

TEST(ElectrolysisPainter, TinyCanvasesDrawNothingAndFullOnesDraw) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60)}) {
        const test::PaintCounts c = paintCounts(size, cells()[0], true);
        EXPECT_EQ(c.shapes + c.texts, 0) << size.width();
    }
    for (const QSizeF size : {QSizeF(160, 120), QSizeF(300, 190), QSizeF(1280, 800)})
        for (const Cell& cell : cells()) EXPECT_EQ(paintCounts(size, cell, true).notFinite, 0) << size.width();
    // The current off: no ions, no bubbles and no deposit; the products stay.
    const test::PaintCounts on = paintCounts(QSizeF(1280, 800), cells()[0], true), off = paintCounts(QSizeF(1280, 800), cells()[0], false);
    EXPECT_EQ(on.shapes - off.shapes, 16) << "eight bubbles at each electrode";
    EXPECT_EQ(on.texts, off.texts);
    EXPECT_EQ(paintCounts(QSizeF(1280, 800), cells()[1], true).shapes - paintCounts(QSizeF(1280, 800), cells()[1], false).shapes, 9)
        << "the deposit and the anode's bubbles";

    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CellPainter painter;
    {
        QPainter p(&image);
        painter.paint(p, QSizeF(image.size()), cells()[4], true, 0.4);
        painter.paint(p, QSizeF(image.size()), cells()[4], true, 0.5);
    }
    EXPECT_EQ(painter.stillRenders(), 1) << "the still parts are drawn once";
    // Molten: the amber melt.
    EXPECT_EQ(image.pixelColor(int(0.15 * 1280), int(0.9 * 800)).rgb(), QColor::fromRgba(0xFFFDE68A).rgb());
}

TEST(ElectrolysisTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<ElectrolysisTool>(QStringLiteral("electrolysis"));
    QImage image = test::tileImage(QStringLiteral("electrolysis"));
    // The lowest gold bubble at (cx + 26, H − 34).
    EXPECT_EQ(image.pixelColor(226, 94).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::electrolysis
