#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/osmosis/osmosis_paint.h"
#include "quillbrook_desktop/screens/tools/osmosis/osmosis_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::osmosis {
namespace {

const QString kMinus = QString(QChar(0x2212));

struct OsmosisScene : test::HostedToolScene<OsmosisTool> {
    explicit OsmosisScene(std::uint64_t seed = 4)
        : HostedToolScene(QStringLiteral("osmosis"), QStringLiteral("Osmosis and diffusion"), [seed] { return new OsmosisTool(seed); }) {}
    // Presses "Another potato" until the potato has this sap.
    void potatoOf(double sap) {
        for (int i = 0; i < 60 && tool().potato().sap != sap; ++i) press("new_potato");
        ASSERT_EQ(tool().potato().sap, sap);
    }
    // The texts of the results table, row by row.
    QStringList tableTexts() {
        QStringList texts;
        for (auto* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisible()) texts << label->text();
        return texts;
    }
};

TEST(OsmosisTool, LabStateOfEachModeMatchesTheGoldenFile) {
    OsmosisScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_OSMOSIS_GOLDEN_DIR "/osmosis_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(OsmosisTool, DiffusionReadings) {
    OsmosisScene s;
    EXPECT_EQ(s.text("right_half"), QStringLiteral("0% of the particles (50% when evenly spread)"));
    EXPECT_EQ(s.text("spread"), QStringLiteral("0% of the tank"));
    s.set("seconds", 120);
    EXPECT_EQ(s.text("spread"), QStringLiteral("50% of the tank"));
    s.set("seconds", 300);
    s.set("celsius", 60);
    EXPECT_EQ(s.text("spread"), QStringLiteral("115% of the tank"));
    EXPECT_EQ(s.row(QStringLiteral("Temperature"))->valueText(), QStringLiteral("60 \u00B0C"));
}

TEST(OsmosisTool, OsmometerLevelAndWater) {
    OsmosisScene s;
    s.set("mode", "osmosis");
    EXPECT_EQ(s.text("level"), QStringLiteral("up 0 mm"));
    EXPECT_EQ(s.text("water_moves"), QStringLiteral("into the bag: the solution inside is more concentrated"));
    EXPECT_EQ(s.row(QStringLiteral("Solution in the beaker"))->valueText(), QStringLiteral("distilled water"));
    s.set("minutes", 30);
    EXPECT_EQ(s.text("level"), QStringLiteral("up 25.9 mm"));
    s.set("outside", 0.5);
    EXPECT_EQ(s.text("level"), QStringLiteral("up 0 mm"));
    EXPECT_EQ(s.text("water_moves"), QStringLiteral("no net movement: the two solutions are isotonic"));
    s.set("outside", 0.8);
    EXPECT_EQ(s.text("level"), QStringLiteral("down 15.6 mm"));
    EXPECT_EQ(s.text("water_moves"), QStringLiteral("out of the bag: the solution outside is more concentrated"));
    // The assistant's value between steps is snapped by the control.
    s.set("minutes", 17);
    EXPECT_EQ(s.tool().minutes(), 15);

    // A value typed between steps goes to the nearest one.
    SliderRow* bag = s.row(QStringLiteral("Sugar solution in the bag"));
    QTest::mouseClick(bag->valueView(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(bag->typing());
    bag->field()->setText(QStringLiteral("0.26"));
    QTest::keyClick(bag->field(), Qt::Key_Return);
    s.settle();
    EXPECT_DOUBLE_EQ(s.tool().inside(), 0.3);
    EXPECT_EQ(bag->valueText(), QStringLiteral("0.3 mol/dm\u00B3"));
}

TEST(OsmosisTool, PotatoTableAndAnotherPotato) {
    OsmosisScene s;
    s.set("mode", "potato");
    for (int i = 0; i < 20; ++i) {
        const double before = s.tool().potato().sap;
        ASSERT_TRUE(s.press("new_potato"));
        EXPECT_NE(s.tool().potato().sap, before);
    }
    s.potatoOf(0.3);
    EXPECT_TRUE(s.text("strips").startsWith(QStringLiteral("0: 2.96 g (18.4%); 0.2: 2.67 g (6.8%)")));
    EXPECT_TRUE(s.text("strips").endsWith(QStringLiteral("1: 1.79 g (") + kMinus + QStringLiteral("28.4%)")));
    const QStringList table = s.tableTexts();
    const qsizetype first = table.indexOf(QStringLiteral("Change (%)"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(table.mid(first + 1, 4), (QStringList{"0", "2.50", "2.96", "+18.4"}));
    EXPECT_EQ(table.mid(first + 21, 4), (QStringList{"1", "2.50", "1.79", kMinus + "28.4"}));
    s.potatoOf(0.4);
    EXPECT_EQ(s.tableTexts().mid(first + 9, 4), (QStringList{"0.4", "2.50", "2.50", "0"}));
    EXPECT_EQ(s.text("sap"), QStringLiteral("about 0.4 mol/dm\u00B3, where the line crosses 0%"));
    const Json state = s.harness.tool()->labState();
    for (const Json& r : state["readings"])
        if (r["id"] == "sap") EXPECT_EQ(r["shown"], false) << "the sap is placed nowhere";
}

TEST(OsmosisTool, CellsAndTheirWhy) {
    OsmosisScene s;
    s.set("mode", "cells");
    EXPECT_EQ(s.text("cell_state"), QStringLiteral("turgid"));
    s.set("cell", "blood");
    s.set("bathed", "strong");
    EXPECT_EQ(s.text("cell_state"), QStringLiteral("crenated (shrivelled)"));
    EXPECT_EQ(s.text("cell_why"), QStringLiteral("hypertonic: more concentrated than the cell. Water leaves the cell by osmosis and it "
                                                 "shrinks, its surface wrinkling."));
    auto* tile = s.harness.view()->findChild<ResultTile*>();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->note()->startsWith(QStringLiteral("The solution is hypertonic: more concentrated than the cell. Water")));
}

TEST(OsmosisTool, AModeSwitchKeepsEverything) {
    OsmosisScene s;
    s.set("seconds", 45);
    s.set("mode", "osmosis");
    s.set("outside", 0.3);
    s.set("mode", "cells");
    s.set("bathed", "isotonic");
    const double sap = s.tool().potato().sap;
    s.set("mode", "practise");
    const QString question = s.text("question");
    s.tool().practice().setTyped(QStringLiteral("7"));
    s.tool().practice().check();
    s.set("mode", "diffusion");
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().seconds(), 45);
    EXPECT_DOUBLE_EQ(s.tool().outside(), 0.3);
    EXPECT_EQ(s.tool().bathed(), Bathed::isotonic);
    EXPECT_EQ(s.tool().potato().sap, sap);
    EXPECT_EQ(s.text("question"), question);
    EXPECT_TRUE(s.text("their_answer").startsWith(QStringLiteral("7")));
    EXPECT_EQ(s.row(QStringLiteral("Time")), nullptr);
    s.set("mode", "diffusion");
    EXPECT_EQ(s.row(QStringLiteral("Time"))->valueText(), QStringLiteral("45 s"));
}

TEST(OsmosisTool, ADrawingIsPaintedAnewOnlyWhenItsInputsChange) {
    OsmosisScene s;
    s.harness.view()->grab();
    const int first = s.tool().drawings();
    s.set("celsius", 25);
    s.harness.view()->grab();
    EXPECT_EQ(s.tool().drawings(), first);
    s.set("seconds", 60);
    s.harness.view()->grab();
    EXPECT_EQ(s.tool().drawings(), first + 1);
}

TEST(OsmosisTool, EveryDemoReplaysAndLeavesItsReadings) {
    OsmosisScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {
        {{"right_half", "0%"}, {"spread", "50%"}, {"spread", "69%"}, {"spread", "110%"}},
        {{"water_moves", "into the bag"}, {"level", "up 25.9 mm"}, {"level", "up 0 mm"}, {"level", "down 15.6 mm"}},
        {{"cell_state", "turgid"}, {"cell_state", "plasmolysed"}, {"cell_state", "burst (haemolysis)"}, {"cell_why", "isotonic"}},
    });
}

TEST(OsmosisTool, PractiseInTheNumericForm) {
    OsmosisScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    for (int i = 0; i < 12 && !s.tool().question().isChoice(); ++i) s.press("new_question");
    ASSERT_TRUE(s.tool().question().isChoice());
    const QString right = s.tool().question().correct;
    QString wrong;
    for (const QString& option : *s.tool().question().choices)
        if (option != right) wrong = option;
    EXPECT_TRUE(practice.pick(wrong));
    EXPECT_FALSE(practice.pick(right)) << "a pick is final";
    s.settle();
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite: ") + right + u'.');
    for (int i = 0; i < 12 && s.tool().question().isChoice(); ++i) s.press("new_question");
    practice.setTyped(QStringLiteral("no number"));
    practice.check();
    s.settle();
    EXPECT_TRUE(practice.workingShown()) << "a wrong answer still opens the working";
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("no number, not right"));
}

TEST(OsmosisPaint, GeometryOfTheDrawings) {
    const QSizeF size(860, 640);
    // The tank at 0 s: every disc in the left fifth, inside the walls.
    const Diffusion cloud;
    const auto tank = tankLayout(size, 25);
    ASSERT_TRUE(tank);
    for (const QPointF& p : cloud.at(300, 60)) {
        const QPointF at = tank->disc(p);
        EXPECT_TRUE(at.x() - 4 >= tank->left && at.x() + 4 <= tank->right && at.y() + 4 <= tank->bottom);
    }
    EXPECT_EQ(tankLayout(size, 5)->water, QColor::fromRgba(0xFFDDEEFB));
    EXPECT_EQ(tankLayout(size, 60)->water, QColor(0xEE, 0xE9, 0xF1));

    // Equal solutions: the column at the start mark, no arrows.
    const auto still = osmometerLayout(size, 0.5, 0.5, 30);
    ASSERT_TRUE(still);
    EXPECT_DOUBLE_EQ(still->columnTop, still->start);
    EXPECT_TRUE(still->arrows.empty());
    // A large rise stops 4 px under the top; a large fall empties the tube.
    EXPECT_DOUBLE_EQ(osmometerLayout(size, 1, 0, 60)->columnTop, 44);
    EXPECT_FALSE(osmometerLayout(size, 0, 1, 60)->column);
    // Out of the bag at 0.8 outside, into it at distilled water.
    const auto out = osmometerLayout(size, 0.5, 0.8, 30);
    ASSERT_EQ(out->arrows.size(), 6u);
    for (const QLineF& a : out->arrows) EXPECT_GT(std::abs(a.p2().x() - out->axis), std::abs(a.p1().x() - out->axis));
    const auto in = osmometerLayout(size, 0.5, 0, 30);
    for (const QLineF& a : in->arrows)
        EXPECT_LT(std::abs(a.p2().x() - still->axis), std::abs(a.p1().x() - still->axis));
    // A bag top above the tube's top leaves the tube empty.
    EXPECT_FALSE(osmometerLayout(QSizeF(300, 40), 1, 0, 60)->column);

    // Sap 0.4: the cross at 0.4 lies on the 0 % line.
    const auto plot = potatoPlot(size);
    const Potato potato{0.4};
    EXPECT_DOUBLE_EQ(plot->y(potato.recorded(0.4)), plot->y(0));
    EXPECT_EQ(gridLabel(-30), QStringLiteral("-30"));
    EXPECT_EQ(gridLabel(20), QStringLiteral("+20"));
    EXPECT_EQ(gridLabel(0), QStringLiteral("0"));

    // The plasmolysed cytoplasm; the crenated cell's twelve bumps.
    EXPECT_EQ(cellShapes(size, CellKind::plant, Bathed::strong).cytoplasm.size(), QSizeF(156, 86));
    const CellShapes crenated = cellShapes(size, CellKind::blood, Bathed::strong);
    ASSERT_EQ(crenated.outline.size(), 73u);
    EXPECT_EQ(crenated.outline.front(), crenated.outline.back());
    double least = 1e9, most = 0;
    for (const QPointF& p : crenated.outline) {
        const double r = std::hypot(p.x() - crenated.centre.x(), p.y() - crenated.centre.y());
        least = std::min(least, r), most = std::max(most, r);
    }
    EXPECT_GE(least, 46 - 1e-9);
    EXPECT_LT(least, 47);
    EXPECT_LE(most, 58 + 1e-9);
    EXPECT_GT(most, 57);
    const CellShapes burst = cellShapes(size, CellKind::blood, Bathed::water);
    EXPECT_TRUE(burst.outline.empty());
    ASSERT_EQ(burst.fragments.size(), 9u);
    EXPECT_EQ(burst.fragments, cellShapes(size, CellKind::blood, Bathed::water).fragments);
}

TEST(OsmosisPaint, EveryPainterReturnsAtAnySizeWithFiniteGeometry) {
    const Diffusion cloud;
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paintTank(p, size, cloud.at(300, 60), 300, 60);
            for (double outside : {0.0, 0.5, 1.0}) paintOsmometer(p, size, 0.5, outside, 60);
            paintPotato(p, size, Potato{0.25});
            for (CellKind kind : kCells)
                for (Bathed bathed : kBaths) paintCell(p, size, kind, bathed);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        if (size.width() < 2) EXPECT_EQ(device.engine.shapes, 0) << size.width();
        if (size.width() == 1280) EXPECT_GT(device.engine.shapes, 200);
    }
}

TEST(OsmosisTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<OsmosisTool>(QStringLiteral("osmosis"), &drawOsmosisTile);
}

} // namespace
} // namespace qb::osmosis
