#include "quillbrook_desktop/screens/tools/ecology/ecology_model.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_question.h"

#include "../question_search.h"

#include <gtest/gtest.h>

namespace qb::ecology {
namespace {

const FoodWeb& grassland() { return webs()[0]; }
const FoodWeb& pond() { return webs()[1]; }

QStringList joined(const std::vector<Chain>& chains) {
    QStringList out;
    for (const Chain& c : chains) out << c.join(QStringLiteral(" → "));
    return out;
}

TEST(FoodWebs, ChainsInWalkOrder) {
    const QStringList fromGrass{
        "Grasshopper → Toad → Snake → Hawk", "Grasshopper → Lizard → Snake → Hawk", "Grasshopper → Lizard → Hawk",
        "Grasshopper → Weaver bird → Hawk",  "Grasscutter → Snake → Hawk",          "Rat → Snake → Hawk",
        "Rat → Hawk"};
    QStringList want;
    for (const QString& producer : {QStringLiteral("Grass"), QStringLiteral("Maize")})
        for (const QString& rest : fromGrass) want << producer + QStringLiteral(" → ") + rest;
    want << QStringLiteral("Maize → Weaver bird → Hawk");
    EXPECT_EQ(joined(grassland().chains()), want);

    EXPECT_EQ(joined(pond().chains()),
              QStringList({"Algae → Water flea → Dragonfly nymph → Catfish → Heron",
                           "Algae → Water flea → Small fish → Catfish → Heron", "Algae → Water flea → Small fish → Kingfisher",
                           "Algae → Tadpole → Dragonfly nymph → Catfish → Heron", "Algae → Tadpole → Catfish → Heron",
                           "Water weed → Tadpole → Dragonfly nymph → Catfish → Heron", "Water weed → Tadpole → Catfish → Heron",
                           "Water weed → Snail → Catfish → Heron"}));
}

TEST(FoodWebs, ChainsThroughAndLevels) {
    const std::vector<std::pair<QString, int>> counts{{"Grass", 7}, {"Maize", 8},  {"Grasshopper", 8}, {"Grasscutter", 2},
                                                      {"Rat", 4},   {"Toad", 2},   {"Lizard", 4},      {"Weaver bird", 3},
                                                      {"Snake", 8}, {"Hawk", 15}};
    for (const auto& [key, n] : counts) EXPECT_EQ(int(grassland().chainsThrough(key).size()), n) << key.toStdString();
    EXPECT_EQ(grassland().levels("Weaver bird"), (std::vector<int>{2, 3}));
    EXPECT_EQ(grassland().levels("Snake"), (std::vector<int>{3, 4}));
    EXPECT_EQ(grassland().levels("Hawk"), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(grassland().eatenBy("Hawk"), QStringList());
    EXPECT_EQ(grassland().eatenBy("Grasshopper"), QStringList({"Toad", "Lizard", "Weaver bird"}));
}

TEST(FoodWebs, Descriptions) {
    const std::vector<std::tuple<int, QString, QString>> cases{
        {0, "Hawk",
         "Hawks are carnivores, eating only animals. They feed at trophic levels 3, 4 and 5: secondary, tertiary or "
         "quaternary consumers, depending on the chain."},
        {0, "Weaver bird",
         "Weaver birds are omnivores, eating plants and animals. They feed at trophic levels 2 and 3: primary or secondary "
         "consumers, depending on the chain."},
        {0, "Grass",
         "Grass is a producer: green plants make their own food by photosynthesis, and every food chain starts with one."},
        {0, "Grasshopper", "Grasshoppers are primary consumers: herbivores, eating only plants."},
        {1, "Kingfisher", "Kingfishers are tertiary consumers: carnivores, eating only animals."},
        {1, "Heron",
         "Herons are carnivores, eating only animals. They feed at trophic levels 4 and 5: tertiary or quaternary consumers, "
         "depending on the chain."},
    };
    for (const auto& [web, key, want] : cases) EXPECT_EQ(webs()[std::size_t(web)].describe(key), want);
}

TEST(FoodWebs, LifeWithoutIt) {
    EXPECT_EQ(grassland().withoutIt("Snake"),
              QStringList({"Toads would increase, with nothing else here to eat them.",
                           "Lizards would increase: hawks still eat them, but one of the feeders is gone.",
                           "Rats would increase: hawks still eat them, but one of the feeders is gone.",
                           "Grasscutters would increase, with nothing else here to eat them.",
                           "Hawks would have less food and eat more of their other food (lizards, rats and weaver birds), "
                           "which would then decrease."}));
    EXPECT_TRUE(grassland().withoutIt("Grasshopper").contains("Toads would decrease or die out: grasshoppers were their only food."));
    const QStringList grass = grassland().withoutIt("Grass");
    EXPECT_TRUE(grass.contains("Grasshoppers would have less food and eat more of their other food (maize), which would then "
                               "decrease."));
    for (const QString& sentence : grass) EXPECT_FALSE(sentence.contains("increase")) << sentence.toStdString();
    EXPECT_EQ(pond().withoutIt("Algae").front(), "Water fleas would decrease or die out: algae was their only food.");
    // A producer eaten by one animal that eats only it; the singular pronoun.
    EXPECT_TRUE(pond().withoutIt("Tadpole").contains("Algae would increase: water fleas still eat it, but one of the feeders is gone."));
}

TEST(Pyramids, EnergyPassedUp) {
    for (const PyramidChain& chain : pyramidChains()) {
        QStringList tenths, fifths;
        for (double e : chain.energy(10000, 10)) tenths << count(e);
        for (double e : chain.energy(100000, 20)) fifths << count(e);
        EXPECT_EQ(tenths, QStringList({"10,000", "1,000", "100", "10"}));
        EXPECT_EQ(fifths, QStringList({"100,000", "20,000", "4,000", "800"}));
    }
    EXPECT_EQ(pyramidChains()[2].values(PyramidKind::biomass, 0, 0).back(), 0.01);
}

TEST(Sampling, FieldsQuadratsAndRecapture) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        SeededRandom rng(seed);
        const Field field = Field::make(rng);
        ASSERT_GE(field.plants.size(), 500u);
        ASSERT_LE(field.plants.size(), 899u);
        for (const QPointF& p : field.plants) ASSERT_TRUE(p.x() >= 0 && p.x() < 20 && p.y() >= 0 && p.y() < 10);
        const Quadrat q = Field::throwQuadrat(rng);
        ASSERT_TRUE(q.left >= 0 && q.right() <= 20 && q.top >= 0 && q.bottom() <= 10);
    }
    Field field{{{1, 1}, {1.999, 1.5}, {2, 1}, {1.5, 2}, {0.5, 1}}};
    EXPECT_EQ(field.count({1, 1}), 2);  // left and top edges in, right and bottom out

    SeededRandom rng(7);
    EXPECT_EQ(Pond::recapture(rng, 100, 30, 500), 30);  // the whole pond caught
    EXPECT_EQ(Pond::recapture(rng, 100, 0, 50), 0);
    EXPECT_EQ(Pond::recapture(rng, 100, 100, 40), 40);
    const int some = Pond::recapture(rng, 300, 40, 40);
    EXPECT_TRUE(some >= 0 && some <= 40);
}

TEST(Texts, CountAndAnd) {
    const std::vector<std::pair<double, QString>> cases{
        {0.01, "0.01"}, {6000, "6,000"}, {12.5, "12.5"}, {1000.004, "1,000"}, {99.999, "100"}, {2000000, "2,000,000"},
        {1234.5, "1,234.5"}, {0.05, "0.05"}};
    for (const auto& [x, want] : cases) EXPECT_EQ(count(x), want) << x;
    EXPECT_EQ(joinAnd({}), "");
    EXPECT_EQ(joinAnd({"toads"}), "toads");
    EXPECT_EQ(joinAnd({"toads", "lizards", "rats"}), "toads, lizards and rats");
    EXPECT_EQ(keyOf("Weaver bird"), "weaver_bird");
}

TEST(EcoQuestions, ChainsThroughAnOrganism) {
    const auto hawks = test::questionWith<EcoQuestion>(0, {"grassland", "include hawks?"});
    EXPECT_EQ(hawks.answer, 15);
    EXPECT_EQ(hawks.working.size(), 17);
    EXPECT_EQ(hawks.working.back(), "That makes 15 food chains.");
    EXPECT_EQ(hawks.web, 0);
    EXPECT_EQ(test::questionWith<EcoQuestion>(0, {"include toads?"}).working.back(), "That makes 2 food chains.");
    for (const char* one : {"include snails?", "include kingfishers?"}) {
        const auto q = test::questionWith<EcoQuestion>(0, {one});
        EXPECT_EQ(q.answer, 1);
        EXPECT_EQ(q.working.back(), "That makes 1 food chain.");
    }
}

TEST(EcoQuestions, LevelNeverAProducerNorAShortChain) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const EcoQuestion q = EcoQuestion::make(1, rng);
        ASSERT_GE(*q.answer, 2);
        ASSERT_GE(q.text.count(QStringLiteral(" → ")), 3) << q.text.toStdString();
    }
    const auto snakes = test::questionWith<EcoQuestion>(1, {"Grass → Grasshopper → Toad → Snake", "do snakes"});
    EXPECT_EQ(snakes.working.back(), "Snakes come 3 steps up: trophic level 4, tertiary consumers.");
    const auto first = test::questionWith<EcoQuestion>(1, {"do grasshoppers"});
    EXPECT_EQ(first.working.back(), "Grasshoppers eat the producer: trophic level 2, primary consumers.");
}

TEST(EcoQuestions, EnergyAndPercent) {
    const auto q = test::questionWith<EcoQuestion>(2, {"hold 10,000 kJ", "If 10%", "tertiary"});
    EXPECT_NEAR(*q.answer, 10, 1e-9);
    EXPECT_EQ(q.working, QStringList({"Each step passes on 10%, that is × 0.1.", "primary consumers: 10,000 × 0.1 = 1,000 kJ",
                                      "secondary consumers: 1,000 × 0.1 = 100 kJ", "tertiary consumers: 100 × 0.1 = 10 kJ"}));
    EXPECT_EQ(q.answerText(), "10 kJ");
    const auto p = test::questionWith<EcoQuestion>(3, {"fixes 80,000 kJ", "take in 4,000 kJ"});
    EXPECT_EQ(p.answer, 5);
    EXPECT_EQ(p.answerText(), "5%");
}

TEST(EcoQuestions, RecaptureRoundsHalvesUpAndChecks) {
    const auto q = test::questionWith<EcoQuestion>(4, {"In a pond, 25 ", "later 30 ", "of which 4 "});
    EXPECT_EQ(q.working.back(), "= 25 × 30 ÷ 4 = 187.5, about 188");
    EXPECT_EQ(q.answer, 188);
    EXPECT_EQ(q.answerText(), "188");
    const std::vector<std::pair<QString, bool>> typed{
        {"187.5", true}, {"187", false}, {"about 188", true}, {"188.6", true}, {"none", false}, {"", false}};
    for (const auto& [text, right] : typed) EXPECT_EQ(q.check(text), right) << text.toStdString();
    const auto whole = test::questionWith<EcoQuestion>(4, {"In a pond, 20 ", "later 40 ", "of which 4 "});
    EXPECT_EQ(whole.working.back(), "= 20 × 40 ÷ 4 = 200");
}

TEST(EcoQuestions, QuadratsDensityAndTheRelativeFloor) {
    // Five empty quadrats: only the absolute tolerance is left.
    const auto zero = numericQuestion<EcoQuestion>(5, {}, {}, 0, {});
    EXPECT_TRUE(zero.check("0"));
    EXPECT_TRUE(zero.check("0.01"));
    EXPECT_FALSE(zero.check("0.02"));
    const auto density = test::questionWith<EcoQuestion>(6, {"held 1, 2, 3 and 4 grasshoppers"});
    EXPECT_EQ(density.answer, 10);
    EXPECT_EQ(density.answerText(), "10 per m²");
    EXPECT_EQ(density.working.back(), "Density = 2.5 ÷ 0.25 = 10 per m²");

    auto big = test::questionWith<EcoQuestion>(2, {"hold 100,000 kJ", "If 10%", "primary"});
    ASSERT_NEAR(*big.answer, 10000, 1e-9);
    for (const auto& [text, right] : std::vector<std::pair<QString, bool>>{
             {"9,950", true}, {"10,050 kJ", true}, {"9,949", false}, {"−10000", false}, {"10,051", false}})
        EXPECT_EQ(big.check(text), right) << text.toStdString();
}

TEST(EcoQuestions, NeverThePreviousKind) {
    SeededRandom rng(11);
    std::optional<int> previous;
    std::array<int, EcoQuestion::kinds> seen{};
    for (int i = 0; i < 400; ++i) {
        const EcoQuestion q = EcoQuestion::random(rng, previous);
        ASSERT_NE(std::optional<int>(q.kind), previous);
        ++seen[std::size_t(q.kind)];
        previous = q.kind;
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

} // namespace
} // namespace qb::ecology
