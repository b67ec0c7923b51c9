#include "quillbrook_desktop/screens/tools/ecology/ecology_paint.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"

#include "../framed_tool_scene.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::ecology {
namespace {

struct EcologyScene : test::HostedToolScene<EcologyTool> {
    explicit EcologyScene(std::uint64_t seed = 3)
        : HostedToolScene(QStringLiteral("ecology"), QStringLiteral("Ecology"), [seed] { return new EcologyTool(seed); }) {}

    QWidget* canvas() const { return tool().screen()->canvas(); }
    void tap(QPointF at) {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    QPointF centreOf(const QString& key) const {
        const auto boxes = webLayout(tool().web(), QSizeF(canvas()->size()));
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (tool().web().organisms[i].key == key) return boxes[i].center();
        return {};
    }
    bool shows(const QString& words) const {
        for (auto* label : tool().findChildren<StyledLabel*>())
            if (label->isVisibleTo(&tool()) && label->text() == words) return true;
        return false;
    }
};

TEST(EcologyTool, LabStateOfEachModeMatchesTheGoldenFile) {
    EcologyScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ECOLOGY_GOLDEN_DIR "/ecology_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(EcologyTool, TapsPickAndClearAndTheChainsButtonFollows) {
    EcologyScene s;
    EXPECT_EQ(s.text("chains"), "15");
    EXPECT_EQ(s.text("picked"), "none");
    s.tap(s.centreOf("Snake"));
    EXPECT_EQ(s.tool().organism(), "Snake");
    EXPECT_EQ(s.controlState("show_chains")["label"], "List the chains through snakes");
    EXPECT_TRUE(s.press("show_chains"));
    EXPECT_TRUE(s.tool().chainsShown());
    EXPECT_EQ(s.controlState("show_chains")["label"], "Hide the food chains");
    EXPECT_TRUE(s.shows("Grass → Grasscutter → Snake → Hawk"));
    bool eightOf15 = false;
    for (auto* line : s.tool().findChildren<WorkingLine*>())
        eightOf15 |= line->isVisibleTo(&s.tool()) && line->textView()->text() == "8 of 15";
    EXPECT_TRUE(eightOf15);
    EXPECT_EQ(s.text("without").count("would increase"), 4);
    // The same box again clears the pick and closes the list.
    s.tap(s.centreOf("Snake"));
    EXPECT_FALSE(s.tool().organism());
    EXPECT_FALSE(s.tool().chainsShown());
    s.tap(s.centreOf("Hawk"));
    EXPECT_EQ(s.text("eaten_by"), "nothing here: a top consumer");
    s.tap({2, 2});  // empty paper
    EXPECT_FALSE(s.tool().organism());

    s.set("organism", "grass");
    EXPECT_EQ(s.text("eats"), "nothing: it makes its own food");
    EXPECT_TRUE(s.shows("IF THERE WERE NO GRASS"));
    s.set("organism", "heron");
    EXPECT_EQ(s.controlValue("web"), "pond");
    EXPECT_EQ(s.tool().organism(), "Heron");
    EXPECT_EQ(s.text("chains"), "8");
    s.set("web", "grassland");
    EXPECT_FALSE(s.tool().organism());
}

TEST(EcologyTool, TheChainsButtonKeepsTheColumnWhereItWasScrolled) {
    EcologyScene s;
    s.tap(s.centreOf("Snake"));
    QScrollBar* bar = s.tool().screen()->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40) << "the column scrolls";
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QPushButton* chains = nullptr;
    for (auto* b : s.tool().findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == "List the chains through snakes") chains = b;
    ASSERT_NE(chains, nullptr);
    QTest::mouseClick(chains, Qt::LeftButton);
    s.settle();
    ASSERT_TRUE(s.tool().chainsShown());
    bar = s.tool().screen()->list()->verticalScrollBar();
    EXPECT_EQ(bar->value(), scrolled) << "the list of chains opens below, the column stays put";
}

TEST(EcologyTool, PyramidLinesFollowTheSliders) {
    EcologyScene s;
    s.set("mode", "pyramids");
    EXPECT_EQ(s.text("levels"), "Grass (producer): 6,000; Grasshoppers (primary consumer): 300; Toads (secondary consumer): 12; "
                                "Snake (tertiary consumer): 1");
    s.set("kind", "energy");
    s.set("percent", 20);
    EXPECT_EQ(s.text("levels"), "Grass (producer): 10,000 kJ; Grasshoppers (primary consumer): 2,000 kJ; Toads (secondary "
                                "consumer): 400 kJ; Snake (tertiary consumer): 80 kJ");
    QStringList lines;
    for (auto* line : s.tool().findChildren<WorkingLine*>())
        if (line->isVisibleTo(&s.tool())) lines << line->textView()->text();
    EXPECT_TRUE(lines.contains("10,000 × 20% = 2,000 kJ"));
    EXPECT_TRUE(lines.contains("400 × 20% = 80 kJ"));
    ASSERT_TRUE(s.row("Energy in the producers"));
    EXPECT_TRUE(s.row("Energy in the producers")->isVisibleTo(&s.tool()));
    s.set("kind", "biomass");
    EXPECT_FALSE(s.row("Energy in the producers")->isVisibleTo(&s.tool()));
}

TEST(EcologyTool, QuadratsEstimateAndAFreshFieldHidesAgain) {
    EcologyScene s;
    s.set("mode", "sampling");
    EXPECT_EQ(s.text("quadrat_estimate"), "not yet");
    EXPECT_TRUE(s.press("throw"));
    const int c = s.tool().field().count(s.tool().thrown().front());
    EXPECT_EQ(s.text("quadrat_counts"), QString::number(c));
    EXPECT_EQ(s.text("quadrat_estimate"), QString::number(c) + " a square metre × 200 m² = " + count(c * 200.0));
    QStringList lines;
    for (auto* line : s.tool().findChildren<WorkingLine*>())
        if (line->isVisibleTo(&s.tool())) lines << line->textView()->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("%1 ÷ 1 = %1").arg(c)));
    EXPECT_TRUE(lines.contains(QStringLiteral("%1 × 200 = %2 plants").arg(c).arg(count(c * 200.0))));
    s.press("reveal");
    EXPECT_EQ(s.text("true_number"), QString::number(s.tool().field().plants.size()) + " plants");
    EXPECT_EQ(s.controlState("reveal")["label"], "Hide the true number");
    s.press("new_field");
    EXPECT_EQ(s.text("true_number"), "hidden (they can show it)");
    EXPECT_EQ(s.text("quadrat_counts"), "no quadrats yet");
}

TEST(EcologyTool, CaptureAndRecapture) {
    EcologyScene s;
    s.set("mode", "sampling");
    s.set("method", "recapture");
    ASSERT_TRUE(s.button("Catch again"));
    EXPECT_FALSE(s.button("Catch again")->isEnabled());
    EXPECT_TRUE(s.press("catch_again"));
    EXPECT_EQ(s.text("recapture"), "nothing marked yet");
    s.set("first", 10);
    s.set("second", 10);
    s.press("catch_mark");
    EXPECT_EQ(s.text("recapture"), "10 marked and released; not caught again yet");
    // Draw second catches until one holds no marked fish.
    bool none = false;
    for (int i = 0; i < 200 && !none; ++i) {
        s.press("catch_again");
        none = s.text("recapture").endsWith(", 0 of them marked");
        if (!none) EXPECT_NE(s.text("estimate"), "not yet");
    }
    ASSERT_TRUE(none);
    EXPECT_EQ(s.text("estimate"), "not yet");
    EXPECT_TRUE(s.shows("No marked fish were caught again, so there is nothing to divide by. Mark more, or catch more the "
                        "second time."));
    s.set("second", 20);
    EXPECT_EQ(s.text("recapture"), "10 marked and released; not caught again yet");
    s.press("catch_again");
    s.set("first", 30);
    EXPECT_EQ(s.text("recapture"), "nothing marked yet");
}

TEST(EcologyTool, PractiseShowsTheWorkingOnlyWhenRightOrAskedAndTheWebForChains) {
    EcologyScene s;
    s.set("mode", "practise");
    for (int i = 0; i < 60 && s.tool().question().kind != 0; ++i) s.press("new_question");
    ASSERT_EQ(s.tool().question().kind, 0);
    ASSERT_TRUE(s.tool().practiceWeb());
    EXPECT_TRUE(s.tool().practiceWeb()->isVisibleTo(&s.tool()));
    auto* panel = s.tool().findChild<PracticePanel*>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(s.reading("their_answer").is_string());
    panel->field()->setText("999");
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_FALSE(s.tool().practice().workingShown());
    EXPECT_EQ(s.text("their_answer"), "not right yet");
    panel->field()->setText(count(*s.tool().question().answer));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_TRUE(s.tool().practice().workingShown());
    EXPECT_EQ(s.text("their_answer"), "right");
    // Another kind hides the web.
    s.press("new_question");
    EXPECT_FALSE(s.tool().practiceWeb()->isVisibleTo(&s.tool()));
    // Leaving the mode keeps the question.
    const QString question = s.text("question");
    s.set("mode", "webs");
    s.set("mode", "practise");
    EXPECT_EQ(s.text("question"), question);
}

TEST(EcologyTool, DemosReplayAndLeaveTheirReadings) {
    EcologyScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    s.play(demos[0].steps[2]);
    EXPECT_TRUE(s.text("picked").startsWith("Snake: Snakes are carnivores"));
    for (const LabStep& step : demos[1].steps) s.play(step);
    EXPECT_TRUE(s.text("levels").endsWith("Hawk (tertiary consumer): 10 kJ"));
    s.play(demos[2].steps[0]);
    EXPECT_EQ(s.text("recapture"), "40 marked and released; not caught again yet");
    s.play(demos[2].steps[1]);
    EXPECT_TRUE(s.text("recapture").startsWith("40 fish, "));
    s.play(demos[2].steps[3]);
    EXPECT_EQ(s.tool().thrown().size(), 1u);
}

TEST(EcologyDrawings, WebLightsAndTapTargets) {
    const FoodWeb& grassland = webs()[0];
    const WebLights hawk = webLights(grassland, QStringLiteral("Hawk"));
    EXPECT_EQ(std::count(hawk.boxes.begin(), hawk.boxes.end(), true), 10);
    int lit = 0;
    for (const auto& [feeder, food] : grassland.eats)
        for (const QString& f : food) lit += hawk.linkLit(f, feeder);
    EXPECT_EQ(lit, 18);  // every arrow of the web
    const WebLights cutter = webLights(grassland, QStringLiteral("Grasscutter"));
    QStringList litKeys;
    for (std::size_t i = 0; i < cutter.boxes.size(); ++i)
        if (cutter.boxes[i]) litKeys << grassland.organisms[i].key;
    EXPECT_EQ(litKeys, QStringList({"Grass", "Maize", "Grasscutter", "Snake", "Hawk"}));
    EXPECT_EQ(cutter.links.size(), 4);

    const auto boxes = webLayout(grassland, {800, 600});
    EXPECT_EQ(webAt(grassland, boxes, boxes[8].center()), "Snake");
    EXPECT_EQ(webAt(grassland, boxes, boxes[8].topLeft() - QPointF(4, 4)), "Snake");
    EXPECT_FALSE(webAt(grassland, boxes, boxes[8].bottomRight() + QPointF(4, 4)));
    EXPECT_DOUBLE_EQ(boxes[0].center().y(), 600 - 45);
    EXPECT_DOUBLE_EQ(boxes[9].center().y(), 49);
}

TEST(EcologyDrawings, PyramidWidthsAndLabels) {
    const QSizeF size(1000, 600);
    const double wmax = 0.62 * (1000 - 130);
    const auto& field = pyramidChains()[0];
    const auto energy = pyramidBars(size, field.values(PyramidKind::energy, 10000, 10));
    ASSERT_EQ(energy.size(), 4u);
    EXPECT_NEAR(energy[0].width(), wmax, 1e-9);
    EXPECT_NEAR(energy[3].width(), 46, 1e-9);
    EXPECT_GT(energy[0].center().y(), energy[3].center().y());  // producers at the bottom
    const auto mango = pyramidBars(size, pyramidChains()[1].values(PyramidKind::numbers, 0, 0));
    EXPECT_NEAR(mango[0].width(), 46, 1e-9);
    EXPECT_NEAR(mango[3].width(), 46, 1e-9);
    const auto cow = pyramidBars(size, pyramidChains()[2].values(PyramidKind::numbers, 0, 0));
    EXPECT_NEAR(cow[1].width(), 46, 1e-9);
    const auto same = pyramidBars(size, {5, 5, 5, 5});
    for (const QRectF& bar : same) EXPECT_NEAR(bar.width(), wmax, 1e-9);
    EXPECT_EQ(pyramidLabel(pyramidChains()[2], PyramidKind::biomass, 3, 0.01), "Protozoa: 0.01 g");
    EXPECT_EQ(pyramidLabel(field, PyramidKind::biomass, 0, 900000), "Grass: 900,000 g");
}

TEST(EcologyDrawings, FieldCaptionAndPondRings) {
    EXPECT_EQ(fieldCaption(0), "20 m × 10 m field, from above: 0 quadrats thrown");
    EXPECT_EQ(fieldCaption(1), "20 m × 10 m field, from above: 1 quadrat thrown");
    const QSizeF size(900, 600);
    const PondFish hidden = pondFish(size, {300}, 40, false);
    EXPECT_EQ(hidden.centres.size(), 160u);
    EXPECT_EQ(hidden.ringed, 22);
    const PondFish shown = pondFish(size, {300}, 40, true);
    EXPECT_EQ(shown.centres.size(), 300u);
    EXPECT_EQ(shown.ringed, 40);
    EXPECT_EQ(pondFish(size, {300}, 40, false).centres, hidden.centres);  // the same pond every paint
    EXPECT_EQ(pondFish(size, {150}, 0, false).centres.size(), 150u);
    EXPECT_EQ(pondTitle(40, std::pair{30, 4}), "Second catch: 30 fish, 4 of them marked");
    EXPECT_EQ(pondTitle(40, std::nullopt), "40 fish marked (ringed in red) and let go");
}

TEST(EcologyDrawings, EveryPainterAtAnySize) {
    SeededRandom rng(4);
    const Field field = Field::make(rng);
    const std::vector<Quadrat> thrown{Field::throwQuadrat(rng)};
    const auto paintAll = [&](QPainter& p, const QSizeF& size) {
        paintWeb(p, size, webs()[0], QStringLiteral("Snake"));
        paintPyramid(p, size, pyramidChains()[1], PyramidKind::energy, 10000, 10);
        paintField(p, size, field, thrown, true);
        paintPond(p, size, {300}, 40, std::pair{40, 5}, false);
    };
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        QPainter p(&device);
        paintAll(p, size);
        p.end();
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        if (size.width() == 1280) EXPECT_GT(device.engine.shapes, 1000);
    }
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    paintAll(p, image.size());
}

} // namespace
} // namespace qb::ecology
