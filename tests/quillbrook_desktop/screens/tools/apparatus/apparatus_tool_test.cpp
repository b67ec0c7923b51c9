#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/apparatus/apparatus_paint.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::apparatus {
namespace {

struct ApparatusScene : test::FramedToolScene<ApparatusTool> {
    explicit ApparatusScene(std::uint64_t seed = 7)
        : FramedToolScene(QStringLiteral("apparatus"), QStringLiteral("Laboratory apparatus"),
                          [seed] { return new ApparatusTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
};

TEST(ApparatusTool, LabStateOfEachModeMatchesTheGoldenFile) {
    ApparatusScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_APPARATUS_GOLDEN_DIR "/apparatus_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(ApparatusTool, OpensOnTheBuretteAndPicksByChoiceOrTap) {
    ApparatusScene s;
    EXPECT_EQ(s.controlValue("mode"), "apparatus");
    EXPECT_EQ(s.text("name"), QStringLiteral("Burette"));
    EXPECT_EQ(s.text("gallery"), QStringLiteral("All 27 pieces drawn; Burette picked out"));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));

    EXPECT_FALSE(s.set("item", "kettle"));
    EXPECT_EQ(s.text("name"), QStringLiteral("Burette"));
    EXPECT_TRUE(s.set("item", "Beaker"));
    EXPECT_EQ(s.controlValue("item"), "beaker");
    s.set("item", "pipette");
    EXPECT_TRUE(s.set("item", "beaker"));
    EXPECT_EQ(s.text("use"), utf8("Holding, mixing and heating liquids; its marks give only rough volumes. Not for measuring: "
                                  "use a measuring cylinder, pipette or burette."));

    // Taps on the drawing pick by the cell under them; an empty cell picks nothing.
    ToolCanvas* canvas = s.tool().screen()->canvas();
    ASSERT_NE(canvas, nullptr);
    const QSizeF size(canvas->size());
    const auto tap = [&](int index, QPointF offset = {}) {
        const QRectF cell = galleryCell(size, index);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, (cell.center() + offset).toPoint());
        s.settle();
    };
    tap(*apparatusIndex(QStringLiteral("dropper")));
    EXPECT_EQ(s.text("name"), QStringLiteral("Dropper"));
    tap(28);
    EXPECT_EQ(s.text("name"), QStringLiteral("Dropper"));
    const QRectF burette = galleryCell(size, 7);
    tap(7, QPointF(-burette.width() / 2 + 1.5, 0));  // on the card's margin
    EXPECT_EQ(s.text("name"), QStringLiteral("Burette"));
    const int renders = s.tool().galleryRenders();
    s.set("mode", "apparatus");
    canvas->grab();
    EXPECT_LE(s.tool().galleryRenders(), renders + 1);
}

TEST(ApparatusTool, LevelsAreKeptPerInstrumentOnTheirSteps) {
    ApparatusScene s;
    ApparatusTool& t = s.tool();
    s.set("mode", "measuring");
    EXPECT_EQ(s.text("reading"), utf8("30.0 cm³. Eye level with the bottom of the meniscus: the reading is right."));
    s.set("burette_level", 23.47);
    EXPECT_DOUBLE_EQ(t.levelOf(labScales()[1]), 23.45);
    s.set("temperature", 200);
    EXPECT_DOUBLE_EQ(t.levelOf(labScales()[2]), 105);
    s.set("cylinder_level", 1);
    EXPECT_EQ(s.controlValue("cylinder_level"), 2);
    t.setLevel(labScales()[1], 23.4673);
    EXPECT_DOUBLE_EQ(t.levelOf(labScales()[1]), 23.45);

    // Setting the cylinder while the burette is shown changes nothing shown.
    s.set("instrument", "burette");
    s.set("eye", "above");
    const QString reading = s.text("reading");
    EXPECT_EQ(reading, utf8("23.25 cm³. Eye above the level: the reading is too low by 0.20 cm³. This is parallax error."));
    s.set("cylinder_level", 40);
    EXPECT_EQ(s.text("reading"), reading);
    EXPECT_EQ(s.text("true_value"), utf8("23.45 cm³"));
    SliderRow* slider = s.row(QStringLiteral("Burette reading"));
    ASSERT_NE(slider, nullptr);
    s.set("instrument", "Measuring cylinder");
    EXPECT_EQ(s.text("true_value"), utf8("40.0 cm³"));
    EXPECT_EQ(s.row(QStringLiteral("Burette reading")), nullptr) << "a fresh slider for the cylinder";
    ASSERT_NE(s.row(QStringLiteral("Liquid in the cylinder")), nullptr);
    s.set("mode", "gases");
    s.set("mode", "measuring");
    s.set("instrument", "burette");
    EXPECT_EQ(s.text("true_value"), utf8("23.45 cm³")) << "each instrument keeps its level";
    EXPECT_EQ(s.controlValue("eye"), "above");
    EXPECT_EQ(s.text("scale_view"), QStringLiteral("the burette and, enlarged, the level with your eye and the line of sight"));
}

TEST(ApparatusTool, GasesAndTheSetUpThatFills) {
    ApparatusScene s;
    ApparatusTool& t = s.tool();
    s.set("mode", "gases");
    EXPECT_EQ(s.text("setup"), QStringLiteral("the flask, the delivery tube and the collection, the gas filling the jar"));
    EXPECT_EQ(s.text("method"), utf8("Over water. Hydrogen is almost insoluble in water and lighter than air (Mr 2 against "
                                     "about 29): for gases that do not dissolve much in water."));
    EXPECT_EQ(s.text("drying"), QStringLiteral("concentrated sulphuric acid. "));
    ASSERT_TRUE(t.filling());
    EXPECT_EQ(t.fill(), 0);
    ASSERT_NE(t.gasCanvas(), nullptr);
    t.gasCanvas()->grab();
    const int still = t.gasRenders();
    const int rebuilds = t.rebuildCount();
    s.frame(1200);
    EXPECT_NEAR(t.fill(), 0.5, 1e-9) << "eased, halfway";
    t.gasCanvas()->grab();
    EXPECT_EQ(t.rebuildCount(), rebuilds) << "a frame repaints only the drawing";
    EXPECT_EQ(t.gasRenders(), still) << "and only what moves in it";
    s.frame(1200);
    EXPECT_EQ(t.fill(), 1);
    EXPECT_FALSE(t.filling());

    const int starts = t.fillStarts();
    s.set("gas", "hydrogen");
    EXPECT_EQ(t.fillStarts(), starts) << "the same gas does not start again";
    s.set("dry", true);
    EXPECT_EQ(t.fillStarts(), starts + 1);
    EXPECT_EQ(t.fill(), 0);
    EXPECT_EQ(s.text("setup"),
              QStringLiteral("the flask, the drying agent, the delivery tube and the collection, the gas filling the jar"));
    EXPECT_TRUE(s.text("method").endsWith(QStringLiteral("for soluble gases lighter than air. Collected over water it would be wet.")));
    s.frame(600);
    s.set("gas", "Nitrogen");
    EXPECT_EQ(t.fillStarts(), starts + 2);
    EXPECT_EQ(t.fill(), 0);
    EXPECT_TRUE(s.text("method").startsWith(QStringLiteral("In a gas syringe. Nitrogen is almost insoluble")));

    s.set("mode", "apparatus");
    EXPECT_FALSE(t.filling());
    s.set("mode", "gases");
    EXPECT_EQ(s.controlValue("gas"), "nitrogen");
    EXPECT_EQ(s.controlValue("dry"), true);
    EXPECT_TRUE(t.filling()) << "the page opens on an empty vessel";
}

TEST(ApparatusTool, AWrongTapLocksTheOptionsUntilTheNextQuestion) {
    ApparatusScene s;
    s.set("mode", "practise");
    const ApparatusQuestion& q = s.tool().question();
    EXPECT_EQ(s.text("question"), q.text);
    EXPECT_EQ(s.text("question_answer"), q.correct);
    ASSERT_NO_FATAL_FAILURE(test::expectWrongPickLocksTheOptions(s, q));
    const int right = int(q.choices->indexOf(q.correct));
    const int wrong = (right + 1) % 4;
    s.panel()->options()[right]->click();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), q.choices->at(wrong) + QStringLiteral(", not right")) << "answered for good";

    const int kind = q.kind;
    EXPECT_TRUE(s.press("new_question"));
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    for (auto* o : s.panel()->options()) EXPECT_TRUE(o->isEnabled());
}

TEST(ApparatusTool, EveryDemoPlaysToItsEndWithItsReadings) {
    ApparatusScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    const std::vector<std::vector<std::pair<const char*, const char*>>> expected{
        {{"name", "Burette"}, {"name", "Pipette"}, {"name", "Volumetric flask"}},
        {{"reading", "30.0 cm³. Eye level with the bottom of the meniscus: the reading is right."},
         {"reading", "31.0 cm³. Eye above the level: the reading is too high by 1.0 cm³. This is parallax error."},
         {"reading", "23.25 cm³. Eye above the level: the reading is too low by 0.20 cm³. This is parallax error."}},
        {{"method", "Over water. Hydrogen is almost insoluble in water and lighter than air (Mr 2 against about 29): for "
                    "gases that do not dissolve much in water."},
         {"method", "Upward delivery (downward displacement of air). Ammonia is very soluble in water and lighter than air "
                    "(Mr 17 against about 29): for soluble gases lighter than air."},
         {"method", "Downward delivery (upward displacement of air). Carbon dioxide is fairly soluble in water and denser "
                    "than air (Mr 44 against about 29): for soluble gases denser than air."}},
    };
    ApparatusScene fresh;
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            fresh.play(demos[d].steps[i]);
            EXPECT_EQ(fresh.text(expected[d][i].first), utf8(expected[d][i].second)) << d << ' ' << i;
        }
    EXPECT_TRUE(fresh.text("drying").startsWith(QStringLiteral("concentrated sulphuric acid")));
    fresh.set("gas", "ammonia");
    fresh.set("dry", true);
    EXPECT_TRUE(fresh.text("drying").startsWith(QStringLiteral("quicklime (calcium oxide). Not dried")));
}

TEST(ApparatusTool, TheCatalogueOpensItAndDrawsItsTile) {
    const QImage image = test::expectToolAndTile<ApparatusTool>(QStringLiteral("apparatus"), drawApparatusTile);
    EXPECT_EQ(QColor(image.pixel(160 + 40, 120)), QColor(Qt::white)) << "the burette's jet";
}

} // namespace
} // namespace qb::apparatus
