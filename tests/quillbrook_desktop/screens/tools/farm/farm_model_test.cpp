#include "quillbrook_desktop/screens/tools/farm/farm_model.h"
#include "quillbrook_desktop/screens/tools/farm/farm_question.h"

#include "../question_search.h"

#include <gtest/gtest.h>

namespace qb::farm {
namespace {

const Feedstuff& feed(const char* id) {
    for (const Feedstuff& f : feedstuffs())
        if (f.id == QLatin1String(id)) return f;
    throw std::logic_error("no such feed");
}

TEST(PearsonSquare, MixesAndRefusals) {
    const Pearson broiler{feed("maize"), feed("soya"), 18, 100};
    ASSERT_TRUE(broiler.possible());
    EXPECT_EQ(broiler.highParts(), 9);
    EXPECT_EQ(broiler.lowParts(), 26);
    EXPECT_EQ(broiler.totalParts(), 35);
    EXPECT_EQ(fixedText(broiler.highKg(), 1), "25.7");
    EXPECT_EQ(fixedText(broiler.lowKg(), 1), "74.3");
    EXPECT_NEAR(broiler.check(), 18, 1e-12);
    const Pearson layer{feed("maize"), feed("soya"), 16, 100};
    EXPECT_DOUBLE_EQ(layer.highKg(), 20);
    EXPECT_DOUBLE_EQ(layer.lowKg(), 80);

    EXPECT_FALSE((Pearson{feed("sorghum"), feed("soya"), 10, 100}.possible()));   // target at the low feed
    EXPECT_FALSE((Pearson{feed("soya"), feed("soya"), 44, 100}.possible()));      // the same feed twice
    EXPECT_FALSE((Pearson{feed("fish"), feed("maize"), 18, 100}.possible()));     // "low" richer than "high"
    EXPECT_FALSE((Pearson{feed("maize"), feed("soya"), 44, 100}.possible()));     // target at the high feed
}

TEST(PlantsAndFertiliser, PopulationsBagsAndMargins) {
    const Population cowpea = plantPopulation(1, 60, 20, 2);
    EXPECT_EQ(fixedText(cowpea.stands, 0), "83,333");
    EXPECT_EQ(fixedText(cowpea.plants, 0), "166,667");
    const Population maize = plantPopulation(0.5, 75, 25, 1);
    EXPECT_EQ(fixedText(maize.standArea, 4), "0.1875");
    EXPECT_EQ(fixedText(maize.stands, 0), "26,667");

    const FertiliserNeed urea = fertiliserNeed(60, fertilisers()[0], 1);
    EXPECT_EQ(fixedText(urea.total, 1), "130.4");
    EXPECT_EQ(fixedText(urea.bags, 1), "2.6");
    EXPECT_EQ(fixedText(fertiliserNeed(60, fertilisers()[1], 1).total, 1), "285.7");
    EXPECT_EQ(fertiliserNeed(150, fertilisers()[3], 10).bags, 200);
    EXPECT_EQ(fixedText(fertiliserNeed(15, fertilisers()[5], 0.5).bags, 1), "0.3");  // 0.25, half away from zero

    EXPECT_EQ(grossMargin(310000, 40, 6000).margin, -70000);
    EXPECT_EQ(naira(-70000, 1), "₦−70,000");
}

TEST(NumberText, FixedTextExamples) {
    const std::vector<std::tuple<double, int, QString>> cases{
        {1234.5, 2, "1,234.5"}, {0.1875, 4, "0.1875"}, {-70000, 1, "−70,000"}, {-0.004, 2, "0"},
        {53333.33, 0, "53,333"}, {130.40, 2, "130.4"}, {100, 2, "100"},    {0.25, 1, "0.3"}, {2.5, 0, "3"}};
    for (const auto& [v, places, want] : cases) EXPECT_EQ(fixedText(v, places), want) << v;
}

TEST(SoilTexture, ClassBoundaries) {
    const std::vector<std::tuple<double, double, double, QString>> cases{
        {90, 10, 0, "Sand"},           {85, 15, 0, "Loamy sand"},     {52, 28, 20, "Loam"},
        {53, 27, 20, "Sandy clay loam"}, {53, 40, 7, "Sandy loam"},   {52, 41, 7, "Loam"},
        {8, 80, 12, "Silt loam"},      {0, 100, 0, "Silt"},           {50, 50, 0, "Silt loam"},
        {20, 40, 40, "Silty clay"},    {21, 39, 40, "Clay"},          {45, 20, 35, "Clay loam"},
        {46, 19, 35, "Sandy clay"},    {0, 0, 100, "Clay"},           {10, 60, 30, "Silty clay loam"},
        {85, 10, 5, "Loamy sand"},     {40, 40, 20, "Loam"},          {15, 70, 15, "Silt loam"},
        {30, 35, 35, "Clay loam"},     {65, 25, 10, "Sandy loam"},    {20, 20, 60, "Clay"}};
    for (const auto& [sand, silt, clay, want] : cases)
        EXPECT_EQ(textureClass(sand, silt, clay), want) << sand << " " << silt << " " << clay;
    EXPECT_TRUE(textureNotes("Sandy clay").startsWith("Gritty"));
    EXPECT_TRUE(textureNotes("Sandy clay loam").startsWith("Gritty"));
    EXPECT_TRUE(textureNotes("Silty clay").startsWith("Sticky"));
    EXPECT_TRUE(textureNotes("Silt").startsWith("Balanced"));
    EXPECT_TRUE(textureNotes("Clay loam").startsWith("Heavier"));
}

TEST(FarmQuestions, ReadingAnswers) {
    const std::vector<std::pair<QString, std::optional<double>>> cases{
        {"53,333", 53333}, {"−10,000", -10000}, {"−₦70,000", -70000}, {"-₦70,000", -70000},
        {"₦70,000", 70000}, {"₦−70,000", -70000}, {"about 20 kg", 20}, {"no digits", std::nullopt}};
    for (const auto& [text, want] : cases) EXPECT_EQ(readFarmAnswer(text), want) << text.toStdString();
}

TEST(FarmQuestions, TolerancesAndLosses) {
    const auto maize = test::questionWith<FarmQuestion>(1, {"Maize is planted", "on 1 ha"});
    ASSERT_NEAR(*maize.answer, 53333.33, 0.01);
    EXPECT_EQ(maize.answerText(), "53,333.3 plants");
    for (const auto& [text, right] : std::vector<std::pair<QString, bool>>{
             {"52,801", true}, {"53,866", true}, {"52,800", false}, {"53,867", false}})
        EXPECT_EQ(maize.check(text), right) << text.toStdString();

    const auto mix = test::questionWith<FarmQuestion>(0, {"soybean meal", "(9%)", "100 kg", "16%"});
    EXPECT_EQ(mix.answer, 20);
    EXPECT_TRUE(mix.check("19.8"));
    EXPECT_TRUE(mix.check("20.2 kg"));
    EXPECT_FALSE(mix.check("19.7"));

    const auto loss = test::questionWith<FarmQuestion>(4, {"₦310,000", "sold 40 bags at ₦6,000"});
    EXPECT_EQ(loss.answer, -70000);
    EXPECT_EQ(loss.working.back(), "Gross margin = revenue − variable costs = ₦240,000 − ₦310,000 = ₦−70,000");
    EXPECT_EQ(loss.answerText(), "−70,000 naira");
    for (const auto& [text, right] : std::vector<std::pair<QString, bool>>{
             {"-70000", true}, {"70000", false}, {"−₦70,000", true}, {"₦−70,000", true}, {"nothing", false}})
        EXPECT_EQ(loss.check(text), right) << text.toStdString();
}

TEST(FarmQuestions, KindsTexts) {
    const auto half = test::questionWith<FarmQuestion>(1, {"Maize is planted", "0.5 ha"});
    EXPECT_TRUE(half.text.contains("1 seed a stand"));
    EXPECT_EQ(half.answerText(), "26,666.7 plants");
    EXPECT_TRUE(test::questionWith<FarmQuestion>(1, {"Cowpea"}).text.contains("2 seeds a stand"));

    const auto urea = test::questionWith<FarmQuestion>(2, {"needs 60 kg of N", "on 1 ha", "(46% N)"});
    EXPECT_EQ(urea.answer, 130.4);
    EXPECT_EQ(urea.working.front(), "46 kg of N in every 100 kg of urea: for 60 kg, 60 × 100 ÷ 46 = 130.4 kg a hectare");

    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SeededRandom rng(seed);
        const FarmQuestion soil = FarmQuestion::make(3, rng);
        ASSERT_TRUE(soil.choices);
        ASSERT_EQ(soil.choices->size(), 4);
        EXPECT_EQ(soil.choices->count(soil.correct), 1);
        EXPECT_EQ(QStringList(*soil.choices).removeDuplicates(), 0);
        EXPECT_TRUE(soil.check(soil.correct));
        EXPECT_EQ(soil.answerText(), soil.correct);
        EXPECT_EQ(soil.working.size(), 2);
    }
}

TEST(FarmQuestions, NeverThePreviousKind) {
    SeededRandom rng(5);
    std::optional<int> previous;
    for (int i = 0; i < 300; ++i) {
        const FarmQuestion q = FarmQuestion::random(rng, previous);
        ASSERT_NE(std::optional<int>(q.kind), previous);
        ASSERT_EQ(q.working.size(), 2);
        previous = q.kind;
    }
}

} // namespace
} // namespace qb::farm
