#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/evolution/evolution_paint.h"
#include "quillbrook_desktop/screens/tools/evolution/evolution_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::evolution {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct EvolutionScene : test::HostedToolScene<EvolutionTool> {
    explicit EvolutionScene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("evolution"), QStringLiteral("Variation and evolution"),
                          [seed] { return new EvolutionTool(seed); }) {}
};

TEST(EvolutionTool, LabStateOfEachModeMatchesTheGoldenFile) {
    EvolutionScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_EVOLUTION_GOLDEN_DIR "/evolution_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(EvolutionTool, TheChartReadingsAndTheTraitControl) {
    EvolutionScene s;
    EXPECT_EQ(s.text("chart"), u8("140–144 cm: 1, 145–149 cm: 3, 150–154 cm: 6, 155–159 cm: 9, 160–164 cm: 10, 165–169 cm: 6, "
                                  "170–174 cm: 4, 175–179 cm: 1; most common 160–164"));
    EXPECT_TRUE(s.set("trait", "blood GROUP")) << "a label in any case is taken";
    EXPECT_EQ(s.controlValue("trait"), "blood");
    EXPECT_EQ(s.text("chart"), QStringLiteral("O: 20, A: 9, B: 9, AB: 2; most common O"));
    EXPECT_TRUE(s.text("kind").startsWith(QStringLiteral("Blood group: discontinuous. Set by genes alone")));
    EXPECT_FALSE(s.set("trait", "eye colour"));
    EXPECT_EQ(s.controlValue("trait"), "blood");
}

TEST(EvolutionTool, BreedingKeepsTheHistoryUntilStartAgain) {
    EvolutionScene s;
    EXPECT_EQ(s.text("dark"), QStringLiteral("5.0% of the moths after 0 generations on clean bark"));
    s.set("mode", "selection");
    EXPECT_EQ(s.text("tree"), QStringLiteral("birds take 50% of the moths that stand out, 10% of the hidden ones, each generation"));
    ASSERT_NE(s.button(QStringLiteral("Next generation")), nullptr);
    s.button(QStringLiteral("Next generation"))->click();
    s.settle();
    EXPECT_EQ(s.text("dark"), QStringLiteral("2.8% of the moths after 1 generations on clean bark"));
    s.set("bark", "sooty");
    EXPECT_EQ(s.tool().world().generations(), 1) << "the bark keeps the history";
    s.press("ten");
    EXPECT_EQ(s.tool().world().generations(), 11);
    EXPECT_TRUE(s.tool().world().sooty);
    s.button(QStringLiteral("Start again"))->click();
    s.settle();
    EXPECT_EQ(s.text("dark"), QStringLiteral("5.0% of the moths after 0 generations on clean bark"));
}

TEST(EvolutionTool, EveryDemoReplaysAndLeavesItsReadings) {
    EvolutionScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    s.tool().startAgain();
    test::expectDemoReadings(s, {
        {{"chart", "140–144 cm: 1, 145–149 cm: 3, 150–154 cm: 6, 155–159 cm: 9, 160–164 cm: 10, 165–169 cm: 6, 170–174 cm: 4, "
                   "175–179 cm: 1; most common 160–164"},
         {"chart", "O: 20, A: 9, B: 9, AB: 2; most common O"}},
        {{"dark", "5.0% of the moths after 0 generations on clean bark"},
         {"dark", "5.0% of the moths after 0 generations on sooty bark"},
         {"dark", "94.9% of the moths after 10 generations on sooty bark"},
         {"dark", "5.0% of the moths after 20 generations on clean bark"}},
        {{"theory_steps", "Lamarck: use and disuse, inheritance of acquired characteristics"},
         {"theory_steps", "Darwin: overproduction, variation, struggle for existence, survival of the fittest, inheritance"}},
    }, test::ReadingMatch::equals);
}

TEST(EvolutionTool, ChoicePracticeShowsTheWhy) {
    EvolutionScene s;
    s.set("mode", "practise");
    auto* panel = s.tool().findChild<PracticePanel*>();
    ASSERT_NE(panel, nullptr);
    const PracticeQuestion& q = s.tool().practice().question();
    auto options = panel->options();
    ASSERT_EQ(options.size(), 4);
    const int right = int(q.choices->indexOf(q.correct));
    options[(right + 1) % 4]->click();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), q.choices->at((right + 1) % 4) + QStringLiteral(", not right"));
    EXPECT_EQ(s.text("question_answer"), q.correct);
    const int kind = q.kind;
    s.press("new_question");
    EXPECT_NE(s.tool().practice().question().kind, kind);
}

TEST(EvolutionTool, TheoriesAndTheDrawingCache) {
    EvolutionScene s;
    s.set("mode", "theories");
    s.set("theory", "lamarck");
    EXPECT_EQ(s.text("theory_steps"), QStringLiteral("Lamarck: use and disuse, inheritance of acquired characteristics"));
    s.set("mode", "variation");
    s.harness.window().grab();
    const int renders = s.tool().chartRenders();
    s.set("theory", "darwin");
    s.harness.window().grab();
    EXPECT_EQ(s.tool().chartRenders(), renders) << "an unseen setting paints nothing anew";
    s.set("trait", "span");
    s.harness.window().grab();
    EXPECT_EQ(s.tool().chartRenders(), renders + 1);
}

TEST(EvolutionPainters, ChartScalesAndBars) {
    std::vector<int> tops;
    for (const ClassTrait& t : classTraits()) tops.push_back(chartTop(t));
    EXPECT_EQ(tops, (std::vector<int>{12, 14, 22, 28, 28}));
    const QSizeF size(800, 600);
    const auto height = chartBars(*classTrait(QStringLiteral("height")), size);
    ASSERT_EQ(height.size(), 8u);
    for (std::size_t i = 1; i < height.size(); ++i) EXPECT_DOUBLE_EQ(height[i].rect.left(), height[i - 1].rect.right());
    int modal = 0;
    for (const ChartBar& b : height) modal += b.modal;
    EXPECT_EQ(modal, 1);
    EXPECT_TRUE(height[4].modal) << "160–164";
    const auto blood = chartBars(*classTrait(QStringLiteral("blood")), size);
    const double slot = (800 - 24 - 56) / 4.0;
    EXPECT_NEAR(blood[1].rect.left() - blood[0].rect.right(), 0.3 * slot, 1e-9);
    EXPECT_NEAR(blood[0].rect.top(), 536 - 20 * (536 - 56) / 22.0, 1e-9);
}

TEST(EvolutionPainters, DarkMothsStayDarkAndTheGraphSpacing) {
    const auto few = darkMoths(0.05);
    const auto many = darkMoths(0.9495);
    EXPECT_EQ(few.size(), 2u);
    EXPECT_EQ(many.size(), 38u);
    for (int m : few) EXPECT_NE(std::find(many.begin(), many.end(), m), many.end());
    EXPECT_EQ(darkMoths(0.0125).size(), 1u) << "half a moth rounds away from zero";

    const QSizeF size(1000, 600);
    const double x0 = 620, x1 = 982;
    const auto one = curvePoints({0.05}, size);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].x(), x0);
    EXPECT_NEAR(one[0].y(), 540 - 0.05 * 470, 1e-9);
    const auto four = curvePoints(std::vector<double>(5, 0.5), size);
    EXPECT_NEAR(four.back().x() - x0, 0.4 * (x1 - x0), 1e-9);
    const auto thirty = curvePoints(std::vector<double>(31, 0.5), size);
    EXPECT_NEAR(thirty.back().x(), x1, 1e-9);
    EXPECT_NEAR(thirty[1].x() - thirty[0].x(), (x1 - x0) / 30, 1e-9);
}

TEST(EvolutionPainters, TinyAreasDrawNothingAndLargeOnesDraw) {
    const std::vector<std::function<void(QPainter&, const QSizeF&)>> painters{
        [](QPainter& p, const QSizeF& size) { paintChart(p, size, classTraits()[0]); },
        [](QPainter& p, const QSizeF& size) { paintChart(p, size, classTraits()[2]); },
        [](QPainter& p, const QSizeF& size) { paintMoths(p, size, 0.05, false, {0.05}); },
        [](QPainter& p, const QSizeF& size) { paintMoths(p, size, 0.9495, true, std::vector<double>(11, 0.5)); },
    };
    for (std::size_t i = 0; i < painters.size(); ++i) {
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1)}) {
            const test::PaintCounts c = test::paintCounts(size, painters[i]);
            EXPECT_EQ(c.shapes + c.texts, 0) << i;
        }
        EXPECT_EQ(test::paintCounts(QSizeF(60, 40), painters[i]).notFinite, 0) << i;
        const test::PaintCounts big = test::paintCounts(QSizeF(1280, 800), painters[i]);
        EXPECT_EQ(big.notFinite, 0) << i;
        EXPECT_GT(big.shapes + big.texts, 0) << i;
    }
}

TEST(EvolutionTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<EvolutionTool>(QStringLiteral("evolution"));
    const QImage image = test::tileImage(QStringLiteral("evolution"));
    // The yellow moth's right wing near (cx + 16, 0.68 h + 4).
    EXPECT_EQ(image.pixelColor(216, int(0.68 * 128) + 4).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::evolution
