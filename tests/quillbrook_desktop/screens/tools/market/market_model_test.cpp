#include "quillbrook_desktop/screens/tools/market/market_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::market {
namespace {

TEST(MarketText, Num2AndPriceText) {
    const std::vector<std::pair<double, QString>> twos = {
        {30, "30"},          {30.5, "30.50"},        {91.0 / 3, "30.33"}, {-1.2, "−1.20"},
        {-0.4, "−0.40"},     {40 + 1e-10, "40"},     {-30, "−30"},        {0.005, "0.01"},
    };
    for (const auto& [x, text] : twos) EXPECT_EQ(num2(x), text) << x;
    const std::vector<std::pair<double, QString>> prices = {
        {30, "₦30"}, {2000, "₦2000"}, {91.0 / 3, "₦30.33"}, {30.5, "₦30.50"}, {-5, "₦-5"}, {-2.5, "₦-2.50"},
    };
    for (const auto& [x, text] : prices) EXPECT_EQ(priceText(x), text) << x;
}

TEST(MarketModel, OpeningEquilibriumAndWorking) {
    EXPECT_DOUBLE_EQ(kStartMarket.price(), 30);
    EXPECT_DOUBLE_EQ(kStartMarket.quantity(), 40);
    EXPECT_EQ(kStartMarket.working(),
              QStringList({"At equilibrium, quantity demanded = quantity supplied:", "100 − 2P = 10 + P",
                           "90 = 3P, so P = 30", "Q = 100 − 2 × 30 = 40"}));
    EXPECT_EQ(kStartMarket.curvesText(), QStringLiteral("Qd = 100 − 2P, Qs = 10 + P"));
}

TEST(MarketModel, EventsMoveOneCurveToTheirEquilibria) {
    struct Case { const char* id; QString price; QString quantity; };
    for (const Case& c : {Case{"income_normal", "₦37", "47"}, Case{"technology", "₦23", "54"},
                          Case{"tax", "₦34", "32"}, Case{"income_inferior", "₦24", "34"}}) {
        const Shock* shock = shockById(QString::fromLatin1(c.id));
        ASSERT_NE(shock, nullptr) << c.id;
        const Market m = kStartMarket.shifted(shock->demandShift, shock->supplyShift);
        EXPECT_EQ(priceText(m.price()), c.price) << c.id;
        EXPECT_EQ(num2(m.quantity()), c.quantity) << c.id;
    }
    ASSERT_EQ(shocks().size(), 10);
    for (const Shock& s : shocks()) EXPECT_TRUE((s.demandShift == 0) != (s.supplyShift == 0)) << s.id.toStdString();
    EXPECT_EQ(shockById(QStringLiteral("nothing")), nullptr);

    const Market one = kStartMarket.shifted(1, 0);
    EXPECT_EQ(priceText(one.price()), QStringLiteral("₦30.33"));
    EXPECT_EQ(num2(one.quantity()), QStringLiteral("40.33"));
}

TEST(MarketModel, PriceControlsBindOnlyOnTheirSide) {
    struct Case { bool maximum; double price; bool binds; double gap; QString outcome; };
    for (const Case& c : {Case{true, 22, true, 24, "a shortage of 24"},
                          Case{false, 38, true, 24, "a surplus of 24"},
                          Case{true, 40, false, 0, "nothing: the market clears at ₦30"},
                          Case{true, 30, false, 0, "nothing: the market clears at ₦30"},
                          Case{false, 30, false, 0, "nothing: the market clears at ₦30"},
                          Case{false, 22, false, 0, "nothing: the market clears at ₦30"}}) {
        const PriceControl control{c.maximum, c.price};
        EXPECT_EQ(control.bindsOn(kStartMarket), c.binds) << c.price;
        if (c.binds) EXPECT_DOUBLE_EQ(control.gapOn(kStartMarket), c.gap);
        EXPECT_EQ(controlOutcome(control), c.outcome) << c.price;
    }
    EXPECT_DOUBLE_EQ(kStartMarket.demandAt(22), 56);
    EXPECT_DOUBLE_EQ(kStartMarket.supplyAt(22), 32);
}

TEST(MarketModel, ElasticityFromTheFourFigures) {
    const auto opening = elasticityFrom("20", "25", "100", "70");
    ASSERT_TRUE(opening);
    EXPECT_EQ(num2(opening->responsePct), QStringLiteral("−30"));
    EXPECT_EQ(num2(opening->causePct), QStringLiteral("25"));
    EXPECT_EQ(num2(opening->e), QStringLiteral("−1.20"));
    EXPECT_EQ(priceText(opening->revenueBefore()), QStringLiteral("₦2000"));
    EXPECT_EQ(priceText(opening->revenueAfter()), QStringLiteral("₦1750"));
    EXPECT_EQ(revenueRule(opening->e), QStringLiteral("When demand is elastic, total revenue moves the opposite way to the price."));
    EXPECT_TRUE(meaning(ElasticityKind::Price, opening->e).startsWith("Demand is elastic: "));

    const auto ninety = elasticityFrom("20", "25", "100", "90");
    ASSERT_TRUE(ninety);
    EXPECT_EQ(num2(ninety->e), QStringLiteral("−0.40"));
    EXPECT_EQ(priceText(ninety->revenueAfter()), QStringLiteral("₦2250"));
    EXPECT_TRUE(meaning(ElasticityKind::Price, ninety->e).startsWith("Demand is inelastic: "));
    EXPECT_EQ(revenueRule(ninety->e), QStringLiteral("When demand is inelastic, total revenue moves the same way as the price."));

    const auto unitary = elasticityFrom("20", "25", "100", "75");
    ASSERT_TRUE(unitary);
    EXPECT_EQ(meaning(ElasticityKind::Price, unitary->e),
              QStringLiteral("Demand is unitary. (The sign is negative because price and quantity demanded move in "
                             "opposite directions; it is usually left out.)"));
    EXPECT_EQ(revenueRule(unitary->e), QStringLiteral("With unitary elasticity, total revenue stays the same."));

    EXPECT_TRUE(elasticityFrom(" +20 ", "2.5e1", "100", "-70"));
    // Unreadable or unusable figures give the prompt, never a result.
    for (const auto& f : std::vector<std::array<QString, 4>>{
             {"0", "25", "100", "70"},     {"20", "20", "100", "70"},  {"20", "25", "0", "70"},
             {"2,000", "25", "100", "70"}, {"₦20", "25", "100", "70"}, {"−20", "25", "100", "70"},
             {"inf", "25", "100", "70"},   {"nan", "25", "100", "70"}, {"0x14", "25", "100", "70"},
             {"", "25", "100", "70"},      {"1e-308", "1e308", "1", "2"}, {"1", "2", "1e-308", "1e308"},
             {"1e300", "-1e300", "1e300", "1e300"}})
        EXPECT_FALSE(elasticityFrom(f[0], f[1], f[2], f[3])) << f[0].toStdString() << " " << f[1].toStdString();
    // Revenues beyond a double matter only where they are shown: the price
    // elasticity of demand. Elsewhere figures this large still give E.
    EXPECT_FALSE(elasticityFrom("1e200", "2e200", "1e200", "3e200", ElasticityKind::Price));
    const auto large = elasticityFrom("1e200", "2e200", "1e200", "3e200", ElasticityKind::Supply);
    ASSERT_TRUE(large);
    EXPECT_DOUBLE_EQ(large->e, 2);
}

TEST(MarketModel, MeaningsOfTheOtherKinds) {
    const std::vector<std::tuple<ElasticityKind, double, QString>> cases = {
        {ElasticityKind::Supply, 0, "Supply is perfectly inelastic."},
        {ElasticityKind::Supply, 1 + 1e-10, "Supply is unitary."},
        {ElasticityKind::Income, -0.5, "Negative: an inferior good, bought less as income rises."},
        {ElasticityKind::Income, 1.5, "Positive: a normal good, and a luxury, since it is more than 1."},
        {ElasticityKind::Income, 1, "Positive: a normal good, and a necessity, since it is less than 1."},
        {ElasticityKind::Cross, 0.3, "Positive: the goods are substitutes."},
        {ElasticityKind::Cross, 0, "Zero: the goods are unrelated."},
        {ElasticityKind::Cross, -0.3, "Negative: the goods are complements."},
    };
    for (const auto& [kind, e, text] : cases) EXPECT_EQ(meaning(kind, e), text) << e;
    EXPECT_EQ(elasticityFromName("cross"), ElasticityKind::Cross);
    EXPECT_EQ(elasticityFromName("demand"), std::nullopt);
    EXPECT_EQ(elasticityInfo(ElasticityKind::Cross).cause, QStringLiteral("price of the other good"));
}

} // namespace
} // namespace qb::market
