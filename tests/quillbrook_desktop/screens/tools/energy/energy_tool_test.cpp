#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/energy/energy_paint.h"
#include "quillbrook_desktop/screens/tools/energy/energy_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::energy {
namespace {

const QString kMinus = QString(QChar(0x2212));

// The energy tool opened as the app opens it: in a ToolHost under the lab
// harness.
struct EnergyScene : test::HostedToolScene<EnergyTool> {
    EnergyScene() : HostedToolScene(QStringLiteral("energy"), QStringLiteral("Energy changes"), [] { return new EnergyTool(7); }) {}
};

TEST(EnergyTool, LabStateOfEachModeMatchesTheGoldenFile) {
    EnergyScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ENERGY_GOLDEN_DIR "/energy_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(EnergyTool, AFreshToolMeasuresHydrochloricAcid) {
    EnergyScene s;
    EXPECT_EQ(s.text("change"), QStringLiteral("+6.8 °C"));
    EXPECT_EQ(s.text("thermometer"), QStringLiteral("from 25.0 °C to 31.8 °C (the highest reading)"));
    EXPECT_EQ(s.text("heat"), QStringLiteral("100 g × 4.2 J/g/°C × 6.8 °C = 2,856 J"));
    EXPECT_EQ(s.text("dh"), kMinus + "57.1 kJ/mol per mole of water formed (exothermic: heat given out)");
    EXPECT_EQ(s.text("book"), kMinus + "57.3 kJ/mol");
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    EXPECT_EQ(s.tool().dhLine()->labelView()->text(), QStringLiteral("ΔH = −q ÷ n"));
}

TEST(EnergyTool, TheExperimentIsSetByNameOrLabelAndKeepsEverySetting) {
    EnergyScene s;
    EXPECT_TRUE(s.set("experiment", "burning a FUEL"));
    EXPECT_EQ(s.tool().experiment(), Calorimetry::combustion);
    EXPECT_FALSE(s.set("experiment", "boiling"));
    EXPECT_EQ(s.tool().experiment(), Calorimetry::combustion);
    EXPECT_TRUE(s.set("burnt", 0.475));
    EXPECT_DOUBLE_EQ(s.tool().burnt(), 0.48);
    EXPECT_TRUE(s.set("can", 1000));
    EXPECT_DOUBLE_EQ(s.tool().canWater(), 400);

    EXPECT_TRUE(s.set("experiment", "neutralisation"));
    const QString before = s.text("dh");
    EXPECT_TRUE(s.set("salt", "naoh"));
    EXPECT_EQ(s.text("dh"), before) << "the salt is not on screen";
    EXPECT_TRUE(s.set("experiment", "dissolving"));
    EXPECT_EQ(s.text("change"), QStringLiteral("+21.2 °C"));

    EXPECT_TRUE(s.set("mode", "hess"));
    EXPECT_TRUE(s.set("mode", "heat"));
    EXPECT_DOUBLE_EQ(s.tool().burnt(), 0.48);
    EXPECT_DOUBLE_EQ(s.tool().canWater(), 400);
    EXPECT_EQ(s.tool().salt().id, QStringLiteral("naoh"));
    EXPECT_EQ(s.tool().experiment(), Calorimetry::dissolving);
}

TEST(EnergyTool, TheDrawingIsPaintedAnewOnlyWhenWhatItShowsChanges) {
    EnergyScene s;
    ToolCanvas* canvas = s.tool().screen()->canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->repaint();
    const int first = s.tool().drawingRenders();
    EXPECT_GE(first, 1);
    ASSERT_TRUE(s.set("salt", "naoh"));
    ASSERT_TRUE(s.set("burnt", 0.3));
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().drawingRenders(), first) << "nothing on the bench changed";
    ASSERT_TRUE(s.set("conc", 2));
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().drawingRenders(), first + 1);
}

TEST(EnergyTool, BondsAndCycleReadings) {
    EnergyScene s;
    ASSERT_TRUE(s.set("mode", "bonds"));
    ASSERT_TRUE(s.set("stage", "breaking"));
    EXPECT_EQ(s.text("ladder"), QStringLiteral("shows: break the bonds"));
    EXPECT_EQ(s.text("broken"), QStringLiteral("+678 kJ taken in: 1 × H–H (436) + 1 × Cl–Cl (242)"));
    ASSERT_TRUE(s.set("mode", "hess"));
    ASSERT_TRUE(s.set("cycle", "limestone"));
    const Json state = s.harness.tool()->labState();
    QStringList labels;
    for (const Json& r : state["readings"])
        if (r["id"] == "leg1" || r["id"] == "leg2") labels << QString::fromStdString(r["label"].get<std::string>());
    EXPECT_EQ(labels, (QStringList{"Reactants formed", "Products formed"}));
    EXPECT_EQ(s.text("dh_hess"), QStringLiteral("+178 kJ/mol (data book +178)"));
}

TEST(EnergyTool, AWrongNumberShowsTheWorkingAndAConceptPickLocks) {
    EnergyScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    s.questionOfKind(1);
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    ASSERT_NE(panel->hintLabel(), nullptr);
    EXPECT_FALSE(panel->hintLabel()->isHidden()) << "a signed answer";
    panel->field()->setText(QStringLiteral("57.1"));
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    ASSERT_TRUE(panel->verdictText());
    EXPECT_TRUE(panel->verdictText()->startsWith(QStringLiteral("The size is right; check the sign.")));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("57.1, not right"));

    s.press("new_question");
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    s.questionOfKind(0);
    panel = s.harness.view()->findChild<PracticePanel*>();
    EXPECT_TRUE(panel->hintLabel()->isHidden()) << "heat taken in has no sign";
    s.questionOfKind(6);
    panel = s.harness.view()->findChild<PracticePanel*>();
    const QString wrong = [&] {
        for (const QString& o : *s.tool().question().choices)
            if (o != s.tool().question().correct) return o;
        return QString();
    }();
    EXPECT_TRUE(s.tool().practice().pick(wrong));
    EXPECT_FALSE(s.tool().practice().pick(s.tool().question().correct)) << "a concept question is answered once";
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite: ") + s.tool().question().correct + u'.');
}

TEST(EnergyTool, TheDemosLeaveTheReadingsTheySay) {
    EnergyScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {
        {{"change", "+6.8 °C"}, {"heat", "100 g × 4.2 J/g/°C × 6.8 °C = 2,856 J"}, {"dh", kMinus + "57.1 kJ/mol"},
         {"change", "+6.8 °C"}, {"dh", kMinus + "56.3 kJ/mol"}},
        {{"change", "+9.8 °C"}, {"dh", kMinus + "823 kJ/mol"}, {"book", kMinus + "1,367 kJ/mol"}, {"change", "+16.3 °C"},
         {"book", kMinus + "2,676 kJ/mol"}},
        {{"change", kMinus + "6.1 °C"}, {"dh", "+25.6 kJ/mol"}, {"change", "+21.2 °C"}},
        {{"broken", "+678 kJ"}, {"made", kMinus + "862 kJ"}, {"dh_bonds", kMinus + "184 kJ"}, {"dh_bonds", "+93 kJ"}},
        {{"cycle_shown", "C(s) + ½O₂(g) → CO(g)"}, {"leg1", kMinus + "394 kJ"}, {"leg2", kMinus + "283 kJ"},
         {"dh_hess", kMinus + "111 kJ/mol"}},
    }, test::ReadingMatch::contains);
}

TEST(EnergyPaint, BenchLadderAndCycleGeometry) {
    const QSizeF panel(860, 640);
    // Heat-loss marks with losses on only; the column of butanol at 93.9 °C.
    const HeatRun butanol = burnFuel(*fuelById("butanol"), 0.8, 100, false);
    const BenchLayout hot = benchLayout(panel, Calorimetry::combustion, butanol, false);
    EXPECT_FALSE(hot.lossMarks);
    EXPECT_TRUE(benchLayout(panel, Calorimetry::combustion, butanol, true).lossMarks);
    EXPECT_DOUBLE_EQ(hot.step, 10);
    EXPECT_DOUBLE_EQ(hot.low, 20);
    EXPECT_DOUBLE_EQ(hot.high, 100);
    const double zero = hot.origin.y() + hot.scale * (-212 - 14), full = zero - hot.scale * (230 - 22);
    EXPECT_NEAR(hot.columnTop, zero + (full - zero) * 0.939, 1e-9);
    const BenchLayout acid = benchLayout(panel, Calorimetry::neutralisation, neutralise(*acidById("hcl"), 1, 50), true);
    EXPECT_FALSE(acid.lossMarks);
    EXPECT_DOUBLE_EQ(acid.low, 20);
    EXPECT_DOUBLE_EQ(acid.high, 35);
    const BenchLayout cold = benchLayout(panel, Calorimetry::dissolving, dissolveSalt(*saltById("nh4no3"), 8, 100), true);
    EXPECT_DOUBLE_EQ(cold.low, 15);
    EXPECT_DOUBLE_EQ(cold.high, 30);
    EXPECT_DOUBLE_EQ(benchLayout({100000, 100000}, Calorimetry::combustion, butanol, true).scale, 1.2);
    EXPECT_DOUBLE_EQ(benchLayout({200, 800}, Calorimetry::combustion, butanol, true).scale, 0.6);

    // The ladder: split's products above its reactants, its label above them.
    const LadderLayout split = ladderLayout(panel, *reactionById("split"), Stage::whole);
    EXPECT_DOUBLE_EQ(split.atomsY, 92);
    EXPECT_DOUBLE_EQ(split.reactantsY, panel.height() - 58);
    EXPECT_LT(split.productsY, split.reactantsY);
    EXPECT_NEAR(split.dhLabelBox.bottom(), split.productsY - 26 + 3, 1e-9);
    const LadderLayout hcl = ladderLayout(panel, *reactionById("hcl"), Stage::whole);
    EXPECT_DOUBLE_EQ(hcl.productsY, panel.height() - 58);
    EXPECT_NEAR(hcl.dhLabelBox.center().y(), (hcl.reactantsY + hcl.productsY) / 2, 1e-9);
    const LadderLayout breaking = ladderLayout(panel, *reactionById("hcl"), Stage::breaking);
    EXPECT_FALSE(breaking.products);
    EXPECT_FALSE(breaking.whole);
    const LadderLayout making = ladderLayout(panel, *reactionById("hcl"), Stage::making);
    EXPECT_TRUE(making.products);
    EXPECT_FALSE(making.whole);

    // Cycle arrows: up from the elements for formation data, down for combustion.
    const CycleLayout formed = cycleLayout(panel, *cycleById("limestone"));
    EXPECT_GT(formed.leftFrom.y(), formed.leftTo.y());
    const CycleLayout burnt = cycleLayout(panel, *cycleById("co"));
    EXPECT_LT(burnt.leftFrom.y(), burnt.leftTo.y());
    const QString wide = QStringLiteral("2C(s) + 3H₂(g) + ½O₂(g)");
    EXPECT_GT(cycleBox(wide, {}).width(), cycleBox(QStringLiteral("CO(g)"), {}).width());
    EXPECT_DOUBLE_EQ(cycleBox(wide, {}).width(), scriptWidth(wide, drawStyle(colours::ink, 14.5)) + 28);
}

TEST(EnergyPaint, NothingWithoutRoomAndOnlyFiniteCoordinates) {
    const HeatRun run = burnFuel(*fuelById("ethanol"), 0.46, 200);
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            for (Calorimetry e : kExperiments) paintBench(p, size, e, run, QStringLiteral("C₂H₅OH"), true);
            for (const BondReaction& r : bondReactions())
                for (Stage st : kStages) paintLadder(p, size, r, st);
            for (const HessCycle& c : hessCycles()) paintCycle(p, size, c);
        }
        if (size.width() < 100) {
            EXPECT_EQ(device.engine.shapes, 0) << size.width();
            EXPECT_EQ(device.engine.texts, 0) << size.width();
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
}

TEST(EnergyTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<EnergyTool>(QStringLiteral("energy"), drawEnergyTile);
}

} // namespace
} // namespace qb::energy
