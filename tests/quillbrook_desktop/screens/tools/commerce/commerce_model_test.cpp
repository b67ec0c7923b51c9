#include "quillbrook_desktop/screens/tools/commerce/commerce_model.h"

#include "quillbrook/core/number_text.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::commerce {
namespace {

using test::questionWith;

TEST(CommerceRecords, OpeningInvoiceTakesTradeThenVatThenCash) {
    const Invoice inv{40, 2500, 20, 5, 7.5};
    EXPECT_DOUBLE_EQ(inv.gross(), 100000);
    EXPECT_DOUBLE_EQ(inv.tradeOff(), 20000);
    EXPECT_DOUBLE_EQ(inv.net(), 80000);
    EXPECT_DOUBLE_EQ(inv.vatOn(), 6000);
    EXPECT_DOUBLE_EQ(inv.total(), 86000);
    EXPECT_DOUBLE_EQ(inv.cashOff(), 4300);
    EXPECT_DOUBLE_EQ(inv.paidEarly(), 81700);
}

TEST(CommerceRecords, ClaimUnderTheAverageClauseNeverAboveTheSumInsured) {
    struct Case { double value, sum, loss, claim; };
    for (const Case c : {Case{5000000, 4000000, 1000000, 800000},      // under-insured: 80 %
                         Case{5000000, 5000000, 1000000, 1000000},     // fully insured: the whole loss
                         Case{5000000, 6000000, 1000000, 1000000},     // over-insured: still only the loss
                         Case{5000000, 5000000, 8000000, 5000000}}) {  // loss above the cover
        const Cover cover{c.value, c.sum, c.loss, 1};
        EXPECT_DOUBLE_EQ(cover.claim(), c.claim) << c.sum << " " << c.loss;
    }
    const Cover opening{5000000, 4000000, 1000000, 1};
    EXPECT_DOUBLE_EQ(opening.premium(), 40000);
    EXPECT_EQ(fixedText(opening.coverPct(), 1), QStringLiteral("80"));
    EXPECT_FALSE(opening.fullyInsured());
}

TEST(CommerceRecords, HoldingDividendAndYield) {
    Holding h{2000, 1, 15, 2.5};
    EXPECT_EQ(naira(h.dividendEach()), QStringLiteral("₦0.15"));
    EXPECT_DOUBLE_EQ(h.income(), 300);
    EXPECT_DOUBLE_EQ(h.yieldPct(), 6);
    EXPECT_DOUBLE_EQ(h.cost(), 5000);
    h.marketPrice = 1.5;
    EXPECT_DOUBLE_EQ(h.yieldPct(), 10);
    // 1.25 kobo a share is shown as one kobo, while the sums keep it whole.
    const Holding small{1000, 0.5, 2.5, 0.5};
    EXPECT_EQ(naira(small.dividendEach()), QStringLiteral("₦0.01"));
    EXPECT_DOUBLE_EQ(small.income(), 12.5);
    EXPECT_DOUBLE_EQ(small.yieldPct(), 2.5);
}

TEST(CommerceRecords, HirePurchaseSimpleInterestOnTheBalance) {
    const HirePurchase hp{240000, 25, 15, 12};
    EXPECT_DOUBLE_EQ(hp.deposit(), 60000);
    EXPECT_DOUBLE_EQ(hp.borrowed(), 180000);
    EXPECT_DOUBLE_EQ(hp.charge(), 27000);
    EXPECT_DOUBLE_EQ(hp.instalment(), 17250);
    EXPECT_DOUBLE_EQ(hp.total(), 267000);
    EXPECT_DOUBLE_EQ(hp.extra(), 27000);
    const HirePurchase free{240000, 25, 0, 12};
    EXPECT_DOUBLE_EQ(free.instalment(), 15000);
    EXPECT_EQ(naira(free.extra()), QStringLiteral("₦0"));
}

TEST(CommerceText, NairaKeepsTwoKoboDigits) {
    const std::vector<std::pair<double, QString>> cases = {
        {17250, QStringLiteral("₦17,250")},        {2.5, QStringLiteral("₦2.50")},
        {0.15, QStringLiteral("₦0.15")},           {1234567.891, QStringLiteral("₦1,234,567.89")},
        {0, QStringLiteral("₦0")},                 {0.0125, QStringLiteral("₦0.01")},
        {-2.5, QStringLiteral("−₦2.50")},          {0.001, QStringLiteral("₦0")},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(naira(v), text) << v;
}

TEST(CommerceText, SlidersSnapToTheirSteps) {
    EXPECT_DOUBLE_EQ(snapFrom(12345, 100, 100), 12300);
    EXPECT_DOUBLE_EQ(snapFrom(1.3, 0, 2.5), 2.5);   // a half step rounds away from zero
    EXPECT_DOUBLE_EQ(snapFrom(0.6, 0.25, 0.25), 0.5);
    const std::vector<std::pair<double, int>> months = {{13, 12}, {13.5, 15}, {1, 3}, {0, 3}, {40, 36}, {36, 36}, {4.4, 3}};
    for (const auto& [v, m] : months) EXPECT_EQ(snapMonths(v), m) << v;
}

TEST(CommerceQuestion, ReadsNairaCommasSpacesAndTheMinus) {
    const auto hp = questionWith<CommerceQuestion>(5, {QStringLiteral("₦240,000"), QStringLiteral("25%"),
                                                       QStringLiteral("12 monthly"), QStringLiteral("15%")});
    EXPECT_DOUBLE_EQ(*hp.answer, 267000);
    EXPECT_EQ(hp.answerText(), QStringLiteral("₦267,000"));
    EXPECT_EQ(hp.working[1], QStringLiteral("Total = ₦60,000 + ₦180,000 + ₦27,000 = ₦267,000"));
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("₦ 267,000"), true}, {QStringLiteral("267 000"), true},
        {QStringLiteral("266466"), true},    {QStringLiteral("267534"), true},  // 0.2 % either side
        {QStringLiteral("266465"), false},   {QStringLiteral("267535"), false},
        {QStringLiteral("−267000"), false},  {QStringLiteral("abc"), false},
        {QString(), false},
    };
    for (const auto& [typed, right] : cases) EXPECT_EQ(hp.check(typed), right) << typed.toStdString();

    const auto dividend = questionWith<CommerceQuestion>(4, {QStringLiteral("2000 shares"), QStringLiteral("₦1 each"),
                                                             QStringLiteral("15%")});
    EXPECT_DOUBLE_EQ(*dividend.answer, 300);
    for (const auto& [typed, right] : std::vector<std::pair<QString, bool>>{
             {QStringLiteral("299.5"), true}, {QStringLiteral("300.5"), true}, {QStringLiteral("₦300"), true},
             {QStringLiteral("299.3"), false}, {QStringLiteral("three hundred"), false}})
        EXPECT_EQ(dividend.check(typed), right) << typed.toStdString();

    // Typed as a learner writes money: the sign, commas, spaces and kobo.
    CommerceQuestion charge;
    charge.answer = 27000;
    for (const auto& [typed, right] : std::vector<std::pair<QString, bool>>{
             {QStringLiteral("₦ 27,000"), true}, {QStringLiteral("27000.4"), true}, {QStringLiteral("27,054"), true},
             {QStringLiteral("−27000"), false}, {QStringLiteral("27,055"), false}})
        EXPECT_EQ(charge.check(typed), right) << typed.toStdString();

    CommerceQuestion negative;
    negative.answer = -250;
    EXPECT_TRUE(negative.check(QStringLiteral("−250")));
    EXPECT_FALSE(negative.check(QStringLiteral("250")));
}

TEST(CommerceQuestion, KindsTextsAndWorking) {
    const auto trade = questionWith<CommerceQuestion>(0, {QStringLiteral("40 cartons"), QStringLiteral("₦2,500"),
                                                          QStringLiteral("20%")});
    EXPECT_DOUBLE_EQ(*trade.answer, 80000);
    EXPECT_EQ(trade.working[0], QStringLiteral("Gross = 40 × ₦2,500 = ₦100,000"));
    EXPECT_EQ(trade.working[1], QStringLiteral("Less 20% trade discount: ₦20,000; net = ₦80,000"));

    const auto early = questionWith<CommerceQuestion>(1, {QStringLiteral("₦2,000 each"), QStringLiteral("10 of them"),
                                                          QStringLiteral("10% trade"), QStringLiteral("2.5% cash")});
    EXPECT_DOUBLE_EQ(*early.answer, 17550);  // 20,000 less 10 % is 18,000, less 2.5 % is 17,550

    const auto clause = questionWith<CommerceQuestion>(2, {QStringLiteral("worth ₦8,000,000"),
                                                           QStringLiteral("for ₦6,000,000"),
                                                           QStringLiteral("damage of ₦2,000,000")});
    EXPECT_DOUBLE_EQ(*clause.answer, 1500000);

    const auto premium = questionWith<CommerceQuestion>(3, {QStringLiteral("₦2,500,000"), QStringLiteral("₦1.50 per")});
    EXPECT_DOUBLE_EQ(*premium.answer, 37500);
    EXPECT_EQ(premium.working[1], QStringLiteral("= ₦2,500,000 ÷ 100 × ₦1.50 = ₦37,500"));
}

TEST(CommerceQuestion, EachKindReadsWithItsTwoWorkingLines) {
    struct Case {
        int kind;
        QStringList parts;  // what picks the drawn values
        QString text;
        QStringList working;
    };
    const std::vector<Case> cases = {
        {0, {"40 cartons", "₦2,500", "20%"},
         "A retailer buys 40 cartons at ₦2,500 each, less 20% trade discount. What is the net invoice price?",
         {"Gross = 40 × ₦2,500 = ₦100,000", "Less 20% trade discount: ₦20,000; net = ₦80,000"}},
        {1, {"₦2,000 each", "10 of them", "10% trade", "2.5% cash"},
         "Goods listed at ₦2,000 each are sold, 10 of them, with 10% trade discount and 2.5% cash discount for payment "
         "within 30 days. How much is paid if the buyer pays within 30 days?",
         {"Gross ₦20,000, less 10% trade discount = ₦18,000", "Less 2.5% cash discount (₦450) = ₦17,550"}},
        {2, {"worth ₦8,000,000", "for ₦6,000,000", "damage of ₦2,000,000"},
         "A shop worth ₦8,000,000 is insured for ₦6,000,000. A fire causes damage of ₦2,000,000. Under the average "
         "clause, how much will the insurer pay?",
         {"It is under-insured: the claim is cut in the same ratio as the cover",
          "Claim = loss × sum insured ÷ value = ₦2,000,000 × ₦6,000,000 ÷ ₦8,000,000 = ₦1,500,000"}},
        {3, {"₦2,500,000", "₦1.50 per"},
         "A building is insured for ₦2,500,000 at a premium of ₦1.50 per ₦100. What is the premium?",
         {"Premium = sum insured ÷ 100 × rate", "= ₦2,500,000 ÷ 100 × ₦1.50 = ₦37,500"}},
        {4, {"2000 shares", "₦1 each", "15%"},
         "An investor holds 2000 shares of ₦1 each. The company declares a dividend of 15%. How much dividend does the "
         "investor receive?",
         {"Dividend a share = 15% of ₦1 = ₦0.15", "× 2000 shares = ₦300"}},
        {5, {"₦240,000", "25%", "12 monthly", "15%"},
         "A generator costs ₦240,000 cash. On hire purchase the buyer pays 25% down and the rest in 12 monthly "
         "instalments, with interest at 15% a year on the balance. What is the total hire purchase price?",
         {"Deposit ₦60,000; balance ₦180,000; interest = ₦180,000 × 15% × 12 ÷ 12 = ₦27,000",
          "Total = ₦60,000 + ₦180,000 + ₦27,000 = ₦267,000"}},
    };
    for (const Case& c : cases) {
        const auto q = questionWith<CommerceQuestion>(c.kind, c.parts);
        EXPECT_EQ(q.kind, c.kind);
        EXPECT_EQ(q.text, c.text) << c.kind;
        EXPECT_EQ(q.working, c.working) << c.kind;
    }
}

TEST(CommerceQuestion, EveryKindOccursAndNeverTwiceInARow) {
    SeededRandom rng(7);
    std::set<int> seen;
    std::optional<int> previous;
    for (int i = 0; i < 200; ++i) {
        const auto q = CommerceQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        EXPECT_EQ(q.working.size(), 2);
        EXPECT_EQ(q.unit, QStringLiteral("₦"));
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace qb::commerce
