#include "quillbrook_desktop/screens/tools/farm/farm_paint.h"
#include "quillbrook_desktop/screens/tools/farm/farm_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "testkit/checking_paint_device.h"

#include "../framed_tool_scene.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::farm {
namespace {

struct FarmScene : test::HostedToolScene<FarmTool> {
    explicit FarmScene(std::uint64_t seed = 3)
        : HostedToolScene(QStringLiteral("farm"), QStringLiteral("Farm calculations"), [seed] { return new FarmTool(seed); }) {}
};

TEST(FarmTool, LabStateOfEachModeMatchesTheGoldenFile) {
    FarmScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_FARM_GOLDEN_DIR "/farm_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(FarmTool, ARefusedSquareShowsNoNumbers) {
    FarmScene s;
    EXPECT_EQ(s.text("high_kg"), "25.7 kg");
    EXPECT_EQ(s.text("low_kg"), "74.3 kg");
    EXPECT_EQ(s.text("square"), "parts: 9 of the high-protein feed (target − low), 26 of the low (high − target), 35 in all");
    s.set("low", "fish");
    s.set("high", "maize");
    ResultTile* refusal = s.tile("Maize");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->value(), "cannot be made");
    EXPECT_EQ(refusal->note(), "The protein wanted must lie between the two feeds: 60% < 18% < 9%.");
    EXPECT_FALSE(s.tile("Fish meal"));
    EXPECT_EQ(s.text("high_kg"), "cannot be made: the target must lie between the two feeds");
    EXPECT_EQ(s.text("low_kg"), "cannot be made");
    EXPECT_EQ(s.text("square"), "the target is not between the two feeds");
    // Setting a choice by its option label works as by its id.
    s.set("low", "Maize (9%)");
    EXPECT_EQ(s.controlValue("low"), "maize");
    s.set("high", "soya");
    EXPECT_EQ(s.text("high_kg"), "25.7 kg");
}

TEST(FarmTool, SlidersSnapAndTheSoilSlidersGiveWay) {
    FarmScene s;
    SliderRow* batch = s.row("Feed to make");
    ASSERT_TRUE(batch);
    s.set("batch", 1000);
    EXPECT_EQ(batch->valueText(), "1,000 kg");
    QTest::mouseClick(batch->valueView(), Qt::LeftButton);
    batch->field()->setText("120");
    QTest::keyClick(batch->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.controlValue("batch"), 100);

    s.set("mode", "soil");
    s.set("sand", 85);
    EXPECT_EQ(s.controlValue("silt"), 15);
    EXPECT_EQ(s.text("clay"), "0%");
    EXPECT_EQ(s.text("class"), "Loamy sand");
    s.set("silt", 30);
    EXPECT_EQ(s.controlValue("sand"), 70);

    s.set("mode", "spacing");
    s.set("per_stand", 2.6);
    EXPECT_EQ(s.controlValue("per_stand"), 3);
    ASSERT_TRUE(s.chip("Cowpea"));
    QTest::mouseClick(s.chip("Cowpea"), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.controlValue("between"), 60);
    EXPECT_EQ(s.controlValue("within"), 20);
    EXPECT_EQ(s.controlValue("per_stand"), 2);
    EXPECT_EQ(s.text("population"), "166,667 plants");
    EXPECT_EQ(s.text("stands"), "83,333");
    s.set("between", 80);
    EXPECT_EQ(s.controlValue("crop"), "cowpea");
    EXPECT_TRUE(s.chip("Cowpea")->isChecked());

    s.set("mode", "fertiliser");
    EXPECT_EQ(s.text("fert_kg"), "130.4 kg");
    EXPECT_EQ(s.text("bags"), "2.6");
    s.set("fertiliser", "mop");
    s.set("rate", 15);
    s.set("fert_ha", 0.5);
    EXPECT_EQ(s.text("fert_kg"), "12.5 kg");
    EXPECT_EQ(s.text("bags"), "0.3");
    // Every mode kept its values.
    s.set("mode", "feed");
    EXPECT_EQ(s.controlValue("batch"), 100);
    s.set("mode", "soil");
    EXPECT_EQ(s.controlValue("sand"), 70);
}

TEST(FarmTool, ASoilQuestionIsPickedOnce) {
    FarmScene s;
    s.set("mode", "practise");
    for (int i = 0; i < 60 && s.tool().question().kind != 3; ++i) s.press("new_question");
    ASSERT_EQ(s.tool().question().kind, 3);
    auto* panel = s.tool().findChild<PracticePanel*>();
    ASSERT_TRUE(panel);
    const auto options = panel->options();
    ASSERT_EQ(options.size(), 4);
    PracticeOption* wrong = nullptr;
    for (auto* o : options)
        if (o->text() != s.tool().question().correct) wrong = o;
    QTest::mouseClick(wrong, Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), "Not quite: " + s.tool().question().correct + ".");
    EXPECT_TRUE(s.tool().practice().workingShown());
    for (auto* o : panel->options()) {
        EXPECT_FALSE(o->isEnabled());
        if (o->text() == s.tool().question().correct) EXPECT_EQ(o->look(), PracticeOption::Look::Right);
    }
    const QString question = s.text("question");
    s.set("mode", "feed");
    s.set("mode", "practise");
    EXPECT_EQ(s.text("question"), question);
    EXPECT_TRUE(s.text("their_answer").endsWith(", not right"));
}

TEST(FarmTool, DemosReplayAndLeaveTheirReadings) {
    FarmScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    const std::vector<std::pair<const char*, QString>> after{
        {"high_kg", "20 kg"}, {"population", "166,667 plants"}, {"fert_kg", "285.7 kg"}, {"class", "Clay"}};
    for (std::size_t d = 0; d < demos.size(); ++d) {
        for (const LabStep& step : demos[d].steps) s.play(step);
        EXPECT_EQ(s.text(after[d].first), after[d].second) << d;
    }
}

TEST(FarmDrawings, BagsPlotsAndTheTriangle) {
    const QSizeF size(900, 700);
    const auto urea = bagsLayout(size, 6000.0 / 46);  // 60 kg of N from urea
    ASSERT_EQ(urea.size(), 3u);
    EXPECT_EQ(bagLabel(urea[0]), "50 kg");
    EXPECT_NEAR(urea[2].fill, 0.6087, 1e-4);
    EXPECT_EQ(bagLabel(urea[2]), "30.4 kg");
    EXPECT_EQ(bagsTitle(6000.0 / 46, fertilisers()[0]), "130.4 kg of urea: 2.6 bags of 50 kg");
    const auto potash = bagsLayout(size, 12.5);
    ASSERT_EQ(potash.size(), 1u);
    EXPECT_DOUBLE_EQ(potash[0].fill, 0.25);
    EXPECT_EQ(bagLabel(potash[0]), "12.5 kg");
    EXPECT_EQ(bagsTitle(12.5, fertilisers()[5]), "12.5 kg of muriate of potash: 0.3 bags of 50 kg");
    const auto many = bagsLayout(size, 10000);
    EXPECT_LT(many.size(), 200u);
    for (const Bag& bag : many) EXPECT_LE(bag.box.bottom(), size.height() - 10);
    EXPECT_TRUE(bagsTitle(10000, fertilisers()[3]).endsWith(": 200 bags of 50 kg"));
    EXPECT_EQ(bagsLayout({30, 700}, 100).size(), 2u);  // one column at least

    const PlotLayout cowpea = plotLayout({880, 600}, 60, 20);
    const double k = 800.0 / 400;
    ASSERT_GE(cowpea.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(cowpea.rows[0], 40 + k * 30);
    EXPECT_DOUBLE_EQ(cowpea.rows[1] - cowpea.rows[0], k * 60);
    EXPECT_DOUBLE_EQ(cowpea.stands[0], 50 + k * 10);
    EXPECT_EQ(cowpea.rows.size(), 7u);  // 30, 90 … 390 cm across 4 m

    const TriangleFrame t = triangleFrame({1280, 800});
    EXPECT_EQ(t.at(100, 0, 0), t.sand);
    EXPECT_EQ(t.at(0, 0, 100), t.clay);
    for (std::size_t i = 0; i < 12; ++i) {
        const auto& m = textureNamePlaces()[i];
        EXPECT_NEAR(m[0] + m[1] + m[2], 100, 1e-9) << textureAreas()[i].name.toStdString();
        EXPECT_EQ(textureClass(m[0], m[1], m[2]).isEmpty(), false);
    }
    EXPECT_FALSE(squareRect({0, 0}).isValid());
}

TEST(FarmDrawings, EveryPainterAtAnySizeAndTheTriangleKeptAsALayer) {
    CachedLayer layer;
    const Pearson refused{feedstuffs()[7], feedstuffs()[1], 18, 100};
    const auto paintAll = [&](QPainter& p, const QSizeF& size) {
        paintSquare(p, size, refused);
        paintSquare(p, size, {feedstuffs()[1], feedstuffs()[5], 18, 100});
        paintPlot(p, size, 60, 20, 2);
        paintBags(p, size, 130.4, fertilisers()[0]);
        paintTriangle(p, size, 40, 40, 20, layer);
    };
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        QPainter p(&device);
        paintAll(p, size);
        p.end();
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        if (size.width() == 1280) EXPECT_GT(device.engine.texts, 20);
    }
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (double sand : {10.0, 30.0, 50.0}) {
        image.fill(Qt::white);
        QPainter p(&image);
        paintTriangle(p, image.size(), sand, 30, 70 - sand, layer);
    }
    EXPECT_EQ(layer.renders(), 1);  // the point moves; the areas are painted once
}

} // namespace
} // namespace qb::farm
