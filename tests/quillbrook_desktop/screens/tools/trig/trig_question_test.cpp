#include "quillbrook_desktop/screens/tools/trig/trig_question.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace qb::trig {
namespace {

using test::questionWith;

void expectChecks(const TrigQuestion& q, const std::vector<std::pair<QString, bool>>& cases) {
    for (const auto& [typed, right] : cases) EXPECT_EQ(q.check(typed), right) << typed.toStdString();
}

TEST(TrigQuestion, NeverTheSameKindTwiceAndDrawsStayInRange) {
    SeededRandom rng(11);
    std::optional<int> previous;
    std::set<int> kinds;
    for (int i = 0; i < 3000; ++i) {
        const TrigQuestion q = TrigQuestion::random(rng, previous);
        ASSERT_NE(std::optional<int>(q.kind), previous);
        ASSERT_TRUE(q.answer && std::isfinite(*q.answer)) << q.text.toStdString();
        kinds.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(kinds.size(), 10u);

    static const QRegularExpression sides(QStringLiteral(R"(sides of (\d+) cm, (\d+) cm and (\d+) cm)"));
    static const QRegularExpression angles(QStringLiteral(R"(angle A = (\d+)°, angle B = (\d+)°)"));
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SeededRandom r(seed);
        const auto six = TrigQuestion::make(6, r);
        const auto m = sides.match(six.text);
        ASSERT_TRUE(m.hasMatch());
        const int p = m.captured(1).toInt(), q = m.captured(2).toInt(), s = m.captured(3).toInt();
        EXPECT_TRUE(p <= q && q <= s && p != s && p + q > s + 1) << six.text.toStdString();
        const auto four = TrigQuestion::make(4, r);
        const auto a = angles.match(four.text);
        ASSERT_TRUE(a.hasMatch());
        EXPECT_LE(a.captured(1).toInt() + a.captured(2).toInt(), 150);
    }
}

TEST(TrigQuestion, TowerWorkingAndItsTolerance) {
    const auto q = questionWith<TrigQuestion>(2, {QStringLiteral("ground 40 m"), u8s("is 35°")});
    EXPECT_EQ(q.working.last(), u8s("height = 40 × tan 35° = 40 × 0.7002 = 28.01 ≈ 28.0 m"));
    EXPECT_EQ(q.answerText(), u8s("28.0 m"));
    EXPECT_DOUBLE_EQ(q.tolerance, 0.06);
    expectChecks(q, {{u8s("28"), true}, {u8s("28.0"), true}, {u8s("28.05"), true}, {u8s("28.1"), false}});
    EXPECT_DOUBLE_EQ(TrigQuestion::lengthTolerance(123.45), 0.185175);
    EXPECT_DOUBLE_EQ(TrigQuestion::lengthTolerance(-10), 0.06);
}

TEST(TrigQuestion, LargestAngleFromFiveSevenNine) {
    const auto q = questionWith<TrigQuestion>(6, {u8s("sides of 5 cm, 7 cm and 9 cm")});
    EXPECT_EQ(q.working[1], u8s("cos θ = −7 ÷ 70 = −0.1000"));
    EXPECT_EQ(q.working[2], u8s("θ = cos⁻¹ −0.1000 = 95.7° ≈ 96°"));
    EXPECT_EQ(q.answerText(), u8s("96°"));
    expectChecks(q, {{u8s("96"), true}, {u8s("95.7"), true}, {u8s("95"), false}});
}

TEST(TrigQuestion, TheSignOfAnotherQuadrant) {
    const auto q = questionWith<TrigQuestion>(8, {u8s("tan 20° = 0.3640"), u8s("find tan 160°")});
    EXPECT_DOUBLE_EQ(*q.answer, -0.364);
    EXPECT_EQ(q.answerText(), u8s("−0.3640"));
    EXPECT_EQ(q.working[0], u8s("160° is in the second quadrant, where only sine is positive."));
    EXPECT_EQ(q.working[1], u8s("160° = 180° − 20°, so tan 160° = −tan 20° = −0.3640"));
    expectChecks(q, {{u8s("0.3640"), false}, {u8s("-0.364"), true}, {u8s("−0.364"), true}, {u8s("-0.3645"), true}});
}

TEST(TrigQuestion, ExactValuesReadAsFractionsOrDecimals) {
    const auto q = questionWith<TrigQuestion>(9, {u8s("sin 60° × cos 30°")});
    EXPECT_EQ(q.answerText(), u8s("0.75"));
    expectChecks(q, {{u8s("3/4"), true},
                     {u8s("3 / 4"), true},
                     {u8s("6/8"), true},
                     {u8s("0.75"), true},
                     {u8s(".75"), true},
                     {u8s("1/0"), false},
                     {u8s("¾"), false},
                     {QString(), false}});
    EXPECT_FALSE(TrigQuestion::read(u8s("1/0")));
    EXPECT_EQ(TrigQuestion::read(u8s("about 12.3 m")), 12.3);
    EXPECT_EQ(TrigQuestion::read(u8s("1,234.5")), 1234.5);
    EXPECT_EQ(TrigQuestion::read(u8s("−3/4")), -0.75);
    EXPECT_FALSE(TrigQuestion::read(QString(400, u'9')));  // infinity is no value
    EXPECT_FALSE(TrigQuestion::read(u8s("٣")));              // only ASCII digits
}

TEST(TrigQuestion, CosineRuleBracketsAnObtuseCosine) {
    const auto q = questionWith<TrigQuestion>(5, {u8s("angle A = 110°")});
    EXPECT_TRUE(q.working[1].contains(u8s(" × (−0.3420) = "))) << q.working[1].toStdString();
    EXPECT_TRUE(q.working.last().startsWith(u8s("|BC| = √"))) << q.working.last().toStdString();
}

TEST(TrigQuestion, RightSideAndAngleTexts) {
    const auto side = questionWith<TrigQuestion>(0, {u8s("angle P = 30°"), u8s("|PR| = 10 cm"), u8s("Find |QR|")});
    EXPECT_EQ(side.working[0], u8s("|QR| is opposite P and |PR| is the hypotenuse, so use sine (SOH)."));
    EXPECT_EQ(side.working[1], u8s("|QR| = 10 × sin 30° = 10 × 0.5000 = 5.00 ≈ 5.0 cm"));
    const auto angle = questionWith<TrigQuestion>(1, {u8s("|QR| = 3 cm and |PQ| = 4 cm")});
    EXPECT_EQ(angle.working[1], u8s("tan P = opposite ÷ adjacent (TOA) = |QR| ÷ |PQ| = 3 ÷ 4 = 0.7500"));
    EXPECT_EQ(angle.working[2], u8s("P = tan⁻¹ 0.7500 = 36.9° ≈ 37°"));
    EXPECT_DOUBLE_EQ(angle.tolerance, 0.6);
}

TEST(TrigQuestion, BoundariesCountWithARelativeMargin) {
    TrigQuestion q;
    q.answer = 0.3;
    q.tolerance = 0.005;
    expectChecks(q, {{u8s("0.305"), true}, {u8s("0.295"), true}, {u8s("0.3051"), false}});
}

} // namespace
} // namespace qb::trig
