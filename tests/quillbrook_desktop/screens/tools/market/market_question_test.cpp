#include "quillbrook_desktop/screens/tools/market/market_question.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::market {
namespace {

using test::questionWith;

// Seeds whose draws give the markets and prices the cases need (the
// generator's sequence is fixed by its seed): b 2, d 3, P 10, Q 40; and
// 50 units at ₦20, then ₦25 and 20 fewer.
constexpr std::uint64_t kSixtyMarketSeed = 15942;
constexpr std::uint64_t kRevenueFallSeed = 29995;

MarketQuestion made(int kind, std::uint64_t seed) {
    SeededRandom rng(seed);
    return MarketQuestion::make(kind, rng);
}

void expectChecks(const MarketQuestion& q, const std::vector<std::pair<QString, bool>>& cases) {
    for (const auto& [typed, right] : cases) EXPECT_EQ(q.check(typed), right) << typed.toStdString();
}

TEST(MarketQuestion, EquilibriumKindsOnADrawnMarket) {
    const QString equations = QStringLiteral("Qd = 60 − 2P and Qs = 10 + 3P");
    const auto price = made(0, kSixtyMarketSeed);
    EXPECT_TRUE(price.text.contains(equations)) << price.text.toStdString();
    EXPECT_DOUBLE_EQ(*price.answer, 10);
    EXPECT_EQ(price.unit, QStringLiteral("₦"));
    EXPECT_EQ(price.working.last(), QStringLiteral("Q = 60 − 2 × 10 = 40"));
    EXPECT_EQ(price.answerText(), QStringLiteral("₦10"));
    const auto quantity = made(1, kSixtyMarketSeed);
    EXPECT_EQ(quantity.text, "The demand and supply of a good are " + equations + ". Find the equilibrium quantity.");
    EXPECT_DOUBLE_EQ(*quantity.answer, 40);
    EXPECT_TRUE(quantity.unit.isEmpty());
    EXPECT_EQ(quantity.working.size(), 4);
    expectChecks(quantity, {{"40.4", true}, {"39.6", true}, {"40.5", false}});
}

TEST(MarketQuestion, ChecksMoneyByHalfANairaAndOthersByOnePercent) {
    MarketQuestion money;
    money.answer = 30;
    money.unit = QStringLiteral("₦");
    expectChecks(money, {{"30.4", true}, {"₦30.5", true}, {"29.4", false}, {"thirty", false}, {"", false}});
    MarketQuestion e;
    e.answer = 1.2;
    expectChecks(e, {{"1.211", true}, {"1.22", false}, {"E = 1.19", true}});
    MarketQuestion fall;
    fall.answer = -1250;
    fall.unit = QStringLiteral("₦");
    expectChecks(fall, {{"−1,250", true}, {"it fell by −₦1,250.", true}, {"1250", false}});
    MarketQuestion revenue;
    revenue.answer = 2000;
    revenue.unit = QStringLiteral("₦");
    expectChecks(revenue, {{"about ₦ 2,000 in all", true}});
}

TEST(MarketQuestion, ShortageUnderACeilingBelowTheEquilibrium) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const auto q = MarketQuestion::make(2, rng);
        ASSERT_EQ(q.working.size(), 3);
        EXPECT_GT(*q.answer, 0) << seed;  // a ceiling below the equilibrium always leaves a shortage
        EXPECT_TRUE(q.working[2].endsWith(" = " + num2(*q.answer)));
    }
}

TEST(MarketQuestion, TheCeilingRunsFromTheLowestPriceWithSupplyUpToOneBelowTheEquilibrium) {
    // The market and the ceiling as the question writes them.
    // A slope of 1 is written "P", as on paper.
    const QRegularExpression form(QStringLiteral("^With Qd = (\\d+) − (\\d*)P and Qs = (−?\\d+) \\+ (\\d*)P, the "
                                                 "government fixes a maximum price of ₦(\\d+)\\. What is the shortage\\?$"));
    bool lowest = false, highest = false;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const auto q = MarketQuestion::make(2, rng);
        const auto m = form.match(q.text);
        ASSERT_TRUE(m.hasMatch()) << q.text.toStdString();
        auto number = [&](int i) {
            const QString digits = m.captured(i);
            return digits.isEmpty() ? 1.0 : QString(digits).replace(QChar(0x2212), u'-').toDouble();
        };
        const Market market{number(1), number(2), number(3), number(4)};
        const double x = number(5);
        const double lo = std::max(std::ceil(-market.c / market.d) + 1, 1.0);
        EXPECT_GE(x, lo) << q.text.toStdString();
        EXPECT_LE(x, market.price() - 1) << q.text.toStdString();
        EXPECT_GT(market.supplyAt(x), 0) << q.text.toStdString();
        EXPECT_EQ(q.working[0], "At ₦" + num2(x) + ": Qd = " + num2(market.a) + " − " + num2(market.b) + " × " + num2(x)
                                    + " = " + num2(market.demandAt(x)));
        EXPECT_DOUBLE_EQ(*q.answer, market.demandAt(x) - market.supplyAt(x));
        lowest = lowest || (x == lo && lo > 1);  // the lowest price kept by a supply below zero at ₦0
        highest = highest || x == market.price() - 1;
    }
    // Both ends of the range are drawn.
    EXPECT_TRUE(lowest);
    EXPECT_TRUE(highest);
}

TEST(MarketQuestion, ElasticityTextAndWorking) {
    const auto q = questionWith<MarketQuestion>(3, {"from ₦20 to ₦25,"});
    EXPECT_TRUE(q.text.startsWith("When the price of a good changes from ₦20 to ₦25, the quantity demanded changes from "))
        << q.text.toStdString();
    EXPECT_TRUE(q.text.endsWith(" units. Find the price elasticity of demand (ignore the sign).")) << q.text.toStdString();
    ASSERT_EQ(q.working.size(), 4);
    EXPECT_EQ(q.working[1], QStringLiteral("% change in price = (25 − 20) / 20 × 100 = 25%"));
    EXPECT_TRUE(q.working[2].startsWith("Elasticity = ")) << q.working[2].toStdString();
    EXPECT_TRUE(q.working[2].endsWith(", or " + num2(*q.answer) + " ignoring the sign.")) << q.working[2].toStdString();
    EXPECT_TRUE(q.unit.isEmpty());
}

TEST(MarketQuestion, ElasticityDrawsWholePricesAndQuantities) {
    const QRegularExpression decimal(QStringLiteral("\\d\\.\\d"));
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const auto q = MarketQuestion::make(3, rng);
        EXPECT_FALSE(q.text.contains(decimal)) << q.text.toStdString();
        EXPECT_GT(*q.answer, 0);
        EXPECT_TRUE(q.working[3].startsWith("Demand is "));
    }
}

TEST(MarketQuestion, RevenueChangeGivesAFallAsNegative) {
    const auto q = made(4, kRevenueFallSeed);
    EXPECT_TRUE(q.text.startsWith("A seller sold 50 units at ₦20 each. After the price changed to ₦25, she sold 30 units."))
        << q.text.toStdString();
    EXPECT_DOUBLE_EQ(*q.answer, -250);
    EXPECT_EQ(q.working[1], QStringLiteral("Before: ₦20 × 50 = ₦1000; after: ₦25 × 30 = ₦750."));
    EXPECT_EQ(q.working[2], QStringLiteral("Change: ₦750 − ₦1000 = −₦250."));
    EXPECT_EQ(q.answerText(), QStringLiteral("−₦250"));
}

TEST(MarketQuestion, EventsHaveTheirRightChoice) {
    const auto q = questionWith<MarketQuestion>(5, {"A good harvest"});
    ASSERT_TRUE(q.isChoice());
    EXPECT_EQ(*q.choices, shiftChoices());
    EXPECT_EQ(q.correct, QStringLiteral("Price falls and quantity rises"));
    EXPECT_DOUBLE_EQ(*q.answer, 3);
    EXPECT_EQ(q.working, QStringList({shockById("harvest")->explanation, q.correct}));
    EXPECT_TRUE(q.check(q.correct));
    EXPECT_FALSE(q.check(shiftChoices()[0]));
    const std::vector<std::pair<const char*, int>> rights = {
        {"income_normal", 0}, {"fashion", 1}, {"costs", 2}, {"subsidy", 3}};
    for (const auto& [id, index] : rights) EXPECT_EQ(rightChoiceFor(*shockById(id)), index) << id;
    SeededRandom rng(1);
    EXPECT_EQ(MarketQuestion::make(9, rng).kind, 5);
}

TEST(MarketQuestion, EveryKindOccursAndNeverTwiceInARow) {
    SeededRandom rng(11);
    std::set<int> seen;
    std::optional<int> previous;
    for (int i = 0; i < 200; ++i) {
        const auto q = MarketQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(MarketQuestion, RandomMarketsClearAtWholeValues) {
    SeededRandom rng(3);
    for (int i = 0; i < 200; ++i) {
        const Market m = randomMarket(rng);
        EXPECT_GT(m.c, -60);
        EXPECT_EQ(m.price(), std::round(m.price()));
        EXPECT_EQ(m.quantity(), std::round(m.quantity()));
    }
}

} // namespace
} // namespace qb::market
