#include "quillbrook_desktop/screens/tools/series/series_model.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::series {
namespace {

const QString kMinus = QStringLiteral("\u2212");

TEST(SeriesText, FractionsPowersAndOrdinals) {
    EXPECT_EQ(showFrac(Frac(7, 2)), QStringLiteral("7/2"));
    EXPECT_EQ(showFrac(Frac(-3, 4)), kMinus + QStringLiteral("3/4"));
    EXPECT_EQ(par(Frac(-2)), QStringLiteral("(") + kMinus + QStringLiteral("2)"));
    EXPECT_EQ(par(Frac(1, 2)), QStringLiteral("1/2"));
    EXPECT_EQ(base(Frac(1, 2)), QStringLiteral("(1/2)"));
    EXPECT_EQ(base(Frac(3)), QStringLiteral("3"));
    EXPECT_EQ(sub(10), QStringLiteral("₁₀"));
    EXPECT_EQ(power(Frac(-1, 2), 3), Frac(-1, 8));
    EXPECT_EQ(power(Frac(5), 0), Frac(1));
    EXPECT_EQ(power(Frac(5), -2), Frac(1));
    EXPECT_EQ(over(Frac(81), Frac(-3)), Frac(-27));
    EXPECT_EQ(over(Frac(3, 4), Frac(-9, 8)), Frac(-2, 3));
    EXPECT_THROW(over(Frac(1), Frac(0)), std::invalid_argument);
    const std::vector<std::pair<int, QString>> ordinals{
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"}};
    for (const auto& [n, text] : ordinals) EXPECT_EQ(nth(n), text) << n;
}

TEST(Ap, TermsSumsAndWorking) {
    const Ap halves{Frac(2), Frac(1, 2)};
    EXPECT_EQ(halves.term(4), Frac(7, 2));
    const Ap ap{Frac(2), Frac(3)};
    EXPECT_EQ(ap.sum(10), Frac(155));
    EXPECT_EQ(ap.termWorking(10).formula, QStringLiteral("T_{n} = a + (n − 1)d"));
    EXPECT_EQ(ap.termWorking(10).substitution, QStringLiteral("T₁₀ = 2 + 9 × 3 = 29"));
    EXPECT_EQ(ap.sumWorking(10).substitution, QStringLiteral("S₁₀ = 10/2 × (2 × 2 + 9 × 3) = 155"));
    const Ap falling{Frac(20), Frac(-5, 2)};
    EXPECT_EQ(falling.sumWorking(3).substitution,
              QStringLiteral("S₃ = 3/2 × (2 × 20 + 2 × (") + kMinus + QStringLiteral("5/2)) = 105/2"));
    // An odd count halves exactly: 7/2 × (2 + 6) = 28.
    EXPECT_EQ((Ap{Frac(1), Frac(1)}).sum(7), Frac(28));
}

TEST(Gp, SumsConvergenceAndWorking) {
    const Gp half{Frac(8), Frac(1, 2)};
    EXPECT_TRUE(half.converges());
    EXPECT_EQ(half.toInfinity(), Frac(16));
    EXPECT_EQ(half.sum(6), Frac(63, 4));
    EXPECT_EQ(half.sumWorking(6).formula,
              QStringLiteral("S_{n} = a(1 − r^{n}) ÷ (1 − r), as r is between −1 and 1"));
    EXPECT_EQ(half.sumWorking(6).substitution, QStringLiteral("S₆ = 8 × (1 − (1/2)⁶) ÷ (1 − 1/2) = 63/4"));
    EXPECT_EQ(half.termWorking(4).substitution, QStringLiteral("T₄ = 8 × (1/2)³ = 1"));

    const Gp doubling{Frac(1), Frac(2)};
    EXPECT_EQ(doubling.sum(7), Frac(127));
    EXPECT_EQ(doubling.sumWorking(7).substitution, QStringLiteral("S₇ = 1 × (2⁷ − 1) ÷ (2 − 1) = 127"));

    const Gp alternating{Frac(3), Frac(-1)};
    EXPECT_FALSE(alternating.converges());
    EXPECT_FALSE(alternating.toInfinity());
    EXPECT_EQ(alternating.sum(5), Frac(3));
    const Gp flat{Frac(5), Frac(1)};
    EXPECT_FALSE(flat.converges());
    EXPECT_EQ(flat.sum(9), Frac(45));
    EXPECT_TRUE((Gp{Frac(4), Frac(0)}).converges());
    EXPECT_EQ((Gp{Frac(4), Frac(0)}).toInfinity(), Frac(4));
    EXPECT_EQ((Gp{Frac(1), Frac(-1, 2)}).toInfinity(), Frac(2, 3));
}

TEST(Binomial, CoefficientsNamesAndExpansions) {
    const Binomial b{Frac(1), Frac(-2), 5};
    EXPECT_EQ(b.name(), QStringLiteral("(1 − 2x)⁵"));
    EXPECT_EQ(b.coefficient(3), Frac(-80));
    EXPECT_EQ(b.coefficient(6), Frac(0));
    EXPECT_EQ(b.coefficient(-1), Frac(0));
    EXPECT_EQ((Binomial{Frac(3), Frac(-1), 4}).name(), QStringLiteral("(3 − x)⁴"));
    EXPECT_EQ((Binomial{Frac(1), Frac(2), 5}).expansion(), QStringLiteral("1 + 10x + 40x² + 80x³ + 80x⁴ + 32x⁵"));
    EXPECT_EQ((Binomial{Frac(1), Frac(-1), 5}).expansion(),
              QStringLiteral("1 − 5x + 10x² − 10x³ + 5x⁴ − x⁵"));
    EXPECT_EQ((Binomial{Frac(-1), Frac(1), 3}).expansion(), kMinus + QStringLiteral("1 + 3x − 3x² + x³"));
    EXPECT_EQ((Binomial{Frac(1, 2), Frac(1), 2}).expansion(), QStringLiteral("1/4 + x + x²"));
    // The largest numbers the screen reaches stay exact: (3 − 2x)¹⁰ whole.
    EXPECT_EQ((Binomial{Frac(3), Frac(-2), 10}).expansion(),
              QStringLiteral("59049 − 393660x + 1180980x² − 2099520x³ + 2449440x⁴ − 1959552x⁵ + 1088640x⁶ − "
                             "414720x⁷ + 103680x⁸ − 15360x⁹ + 1024x¹⁰"));
    EXPECT_EQ(choose(10, 5), 252);
    EXPECT_EQ(choose(3, 4), 0);
}

TEST(SeriesLimits, LargestValuesOfTheRangesStayExact) {
    // 20 · 3¹⁴ and the longest sums the sliders reach.
    EXPECT_EQ((Gp{Frac(20), Frac(3)}).term(15), Frac(20 * 4782969LL));
    EXPECT_EQ((Gp{Frac(20), Frac(3)}).sum(15), Frac(20 * (14348907LL - 1) / 2));
    EXPECT_EQ((Gp{Frac(20), Frac(-2)}).sum(15), Frac(20 * (1 + 32768LL) / 3));
    EXPECT_EQ((Gp{Frac(20), Frac(2, 3)}).sum(15), Frac(60) * (Frac(1) - power(Frac(2, 3), 15)));
    EXPECT_EQ((Ap{Frac(-20), Frac(-5)}).sum(30), Frac(-2775));
}

TEST(SeriesQuestion, KindsNeverRepeatAndStayInTheirRanges) {
    SeededRandom rng(7);
    std::optional<int> previous;
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const SeriesQuestion q = SeriesQuestion::random(rng, previous);
        if (previous) ASSERT_NE(q.kind, *previous);
        seen.insert(q.kind);
        previous = q.kind;
        ASSERT_TRUE(q.answer.has_value());
        EXPECT_TRUE(q.check(q.answerText())) << q.text.toStdString();
        if (q.kind == 3) {
            EXPECT_EQ(q.exact.denominator(), 1);
            EXPECT_GE(q.exact.numerator(), 10);
            EXPECT_LE(q.exact.numerator(), 40);
        }
        if (q.kind == 2) {
            const bool first = q.text.endsWith(QStringLiteral("the first term."));
            EXPECT_EQ(q.working.size(), first ? 3 : 2) << q.text.toStdString();
        }
        if (q.kind == 6) EXPECT_LT(std::abs(*q.answer), 200);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(SeriesQuestion, TheWorkedExamples) {
    const auto sixth = test::questionWith<SeriesQuestion>(6, {QStringLiteral("of the geometric progression 1, ")});
    EXPECT_EQ(sixth.answerText(), QStringLiteral("2/3"));
    EXPECT_TRUE(sixth.check(QStringLiteral("2/3")));
    EXPECT_TRUE(sixth.check(QStringLiteral("0.667")));
    EXPECT_FALSE(sixth.check(QStringLiteral("0.66")));

    const auto ratio = test::questionWith<SeriesQuestion>(7, {QStringLiteral("is ") + kMinus + QStringLiteral("3 and"),
                                                              QStringLiteral("term is 81.")});
    EXPECT_EQ(ratio.working.value(1),
              QStringLiteral("Dividing: r³ = ") + kMinus + QStringLiteral("27, so r = ∛(") + kMinus +
                  QStringLiteral("27) = ") + kMinus + QStringLiteral("3"));

    const auto minusOne = test::questionWith<SeriesQuestion>(8, {QStringLiteral("(1 − x)")});
    const QString shown = minusOne.answerText();
    EXPECT_TRUE(minusOne.check(shown));
    QString ascii = shown;
    ascii.replace(kMinus, QStringLiteral("-"));
    EXPECT_TRUE(minusOne.check(ascii));

    const auto fourth = test::questionWith<SeriesQuestion>(9, {QStringLiteral("4th term"), QStringLiteral("(2 + x)⁴")});
    EXPECT_EQ(fourth.exact, Frac(8));
    EXPECT_EQ(fourth.working.value(0), QStringLiteral("The 4th term has r = 3: 4C3 × 2¹ × x³"));
}

TEST(SeriesQuestion, ChecksTypedFractions) {
    SeriesQuestion q;
    q.exact = Frac(63, 4);
    const std::vector<std::pair<QString, bool>> cases{
        {"63/4", true},  {"15.75", true},  {"15.754", true}, {"1575%", true}, {" 63 / 4 ", true},
        {"15,75", false}, {"63/0", false}, {"15.76", false}, {"", false},     {"abc", false},
        {"1e400", false}, {"15.7549", true}, {"15.7451", true},
    };
    for (const auto& [typed, right] : cases) EXPECT_EQ(q.check(typed), right) << typed.toStdString();
    // The margin grows with the answer by a relative 1e-9.
    SeriesQuestion big;
    big.exact = Frac(20 * 4782969LL);
    EXPECT_TRUE(big.check(QString::number(20 * 4782969.0 + 0.0949, 'f', 4)));
    EXPECT_FALSE(big.check(QString::number(20 * 4782969.0 + 0.2, 'f', 4)));
    SeriesQuestion negative;
    negative.exact = Frac(-80);
    EXPECT_TRUE(negative.check(kMinus + QStringLiteral("80")));
    EXPECT_TRUE(negative.check(QStringLiteral("-80")));
    EXPECT_FALSE(negative.check(QStringLiteral("80")));
    SeriesQuestion decimal;
    decimal.exact = Frac(-63, 4);
    EXPECT_TRUE(decimal.check(kMinus + QStringLiteral("15.75")));
    EXPECT_TRUE(decimal.check(QStringLiteral("-63/4")));
}

} // namespace
} // namespace qb::series
