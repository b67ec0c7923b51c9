#include "quillbrook_desktop/screens/tools/rates/rates_question.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::rates {
namespace {

const QString kMinusSign = QString(QChar(0x2212));

// The first question of a kind that meets `wanted`, over a run of seeds.
RateQuestion find(int kind, const std::function<bool(const RateQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        RateQuestion q = RateQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    throw std::logic_error("no such question");
}

TEST(RateQuestion, TypedAnswersAreRightWithinHalfAPercentOrAHundredth) {
    const RateQuestion half = find(0, [](const RateQuestion& q) { return q.answer == 0.5; });
    const RateQuestion gas = find(3, [](const RateQuestion& q) { return q.answer == 480; });
    const std::vector<std::tuple<const RateQuestion*, QString, bool>> cases{
        {&half, QStringLiteral("0.5"), true},          {&half, QStringLiteral("0.505"), true},
        {&half, QStringLiteral("0.495"), true},        {&half, QStringLiteral("0.52"), false},
        {&half, QStringLiteral("0.48"), false},        {&half, QStringLiteral("0,5"), false},
        {&half, QStringLiteral("about half"), false},  {&gas, QStringLiteral("480 cm³"), true},
        {&gas, QStringLiteral("480.0"), true},         {&gas, QStringLiteral("4,80"), true},
        {&gas, QStringLiteral("483"), false},          {&gas, QStringLiteral("482.4"), true},
    };
    for (const auto& [q, typed, right] : cases) EXPECT_EQ(q->check(typed), right) << typed.toStdString();
    EXPECT_EQ(gas.answerText(), QStringLiteral("480 cm³"));
    EXPECT_EQ(half.unit, QStringLiteral("cm³/s"));
}

TEST(RateQuestion, TheReverseActivationEnergyWithTypographicMinusSigns) {
    const RateQuestion q = find(4, [](const RateQuestion& q) { return q.answer == 170 && q.text.contains(QStringLiteral(" 120 ")); });
    EXPECT_EQ(q.working[1], QStringLiteral("Ea (reverse) = Ea − ΔH = 120 − (") + kMinusSign + QStringLiteral("50) = 170 kJ/mol"));
    EXPECT_TRUE(q.check(QStringLiteral("170")));
    EXPECT_EQ(q.answerText(), QStringLiteral("170 kJ/mol"));

    // A typed answer with the typographic minus is read as a negative.
    RateQuestion negative = q;
    negative.answer = -20;
    EXPECT_TRUE(negative.check(kMinusSign + QStringLiteral("20")));
    EXPECT_FALSE(negative.check(QStringLiteral("20")));
}

TEST(RateQuestion, TheDoublingRuleWritesItsPower) {
    const RateQuestion q = find(2, [](const RateQuestion& q) { return q.answer == 16; });
    EXPECT_EQ(q.working[1], QStringLiteral("It doubles 4 times: 2⁴ = 16 times as fast"));
    EXPECT_TRUE(q.unit.isEmpty());
    EXPECT_EQ(q.answerText(), QStringLiteral("16"));
    EXPECT_TRUE(q.working[0].endsWith(QStringLiteral(" = 40 °C: 4 rises of 10 °C")));
}

TEST(RateQuestion, ASyringeReadingsQuestionAndItsWorking) {
    SeededRandom rng(3);
    const RateQuestion q = RateQuestion::make(1, rng);
    ASSERT_TRUE(q.answer);
    ASSERT_EQ(q.working.size(), 2);
    EXPECT_TRUE(q.working[1].startsWith(QStringLiteral("= (")));
    EXPECT_TRUE(q.working[1].endsWith(QStringLiteral(" cm³/s")));
    EXPECT_TRUE(q.check(QString::number(*q.answer, 'g', 12)));
}

TEST(RateQuestion, EquilibriumQuestionsAnswerWithTheShiftAndNeverAddAReactant) {
    std::set<QString> changes;
    for (std::uint64_t seed = 1; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const RateQuestion q = RateQuestion::make(5, rng);
        ASSERT_TRUE(q.isChoice());
        EXPECT_EQ(*q.choices, (QStringList{QStringLiteral("It increases"), QStringLiteral("It decreases"),
                                           QStringLiteral("It does not change")}));
        EXPECT_EQ(q.correct, q.choices->at(q.correctIndex));
        EXPECT_FALSE(q.text.contains(QStringLiteral("added to")) || q.text.contains(QStringLiteral("Adding")));
        const qsizetype when = q.text.indexOf(QStringLiteral(" when "));
        changes.insert(q.text.mid(when));
        EXPECT_FALSE(q.check(QStringLiteral("0"))) << "never right by typing";
        EXPECT_EQ(q.answerText(), q.correct);
    }
    for (const QString& c : changes) EXPECT_FALSE(c.contains(QStringLiteral("nitrogen is"))) << c.toStdString();

    const RateQuestion haberHotter = find(5, [](const RateQuestion& q) {
        return q.text.startsWith(QStringLiteral("For N₂")) && q.text.endsWith(QStringLiteral("the temperature is raised?"));
    });
    EXPECT_EQ(haberHotter.text, QStringLiteral("For N₂(g) + 3H₂(g) ⇌ 2NH₃(g), ΔH = ") + kMinusSign +
                                    QStringLiteral("92 kJ/mol. What happens to the amount of NH₃ at equilibrium when the "
                                                   "temperature is raised?"));
    EXPECT_EQ(haberHotter.correctIndex, 1);
    EXPECT_EQ(haberHotter.working[1], QStringLiteral("So less NH₃."));
    const RateQuestion hiPressure = find(5, [](const RateQuestion& q) {
        return q.text.startsWith(QStringLiteral("For H₂")) && q.text.contains(QStringLiteral("pressure"));
    });
    EXPECT_EQ(hiPressure.correctIndex, 2);
    EXPECT_EQ(hiPressure.working[1], QStringLiteral("So the amount of HI does not change."));
}

TEST(RateQuestion, KindsOutsideTheTypedRangeAreCollisionTheory) {
    for (int kind : {-1, 6, 7, 99}) {
        SeededRandom rng(1);
        const RateQuestion q = RateQuestion::make(kind, rng);
        EXPECT_EQ(q.kind, 6);
        ASSERT_TRUE(q.isChoice());
        EXPECT_EQ(q.choices->size(), 4);
        EXPECT_EQ(q.working.size(), 1);
    }
    const RateQuestion catalyst = find(6, [](const RateQuestion& q) { return q.text.contains(QStringLiteral("catalyst")); });
    EXPECT_EQ(catalyst.correct, QStringLiteral("It provides a path with a lower activation energy"));
}

TEST(RateQuestion, NeverTheSameKindTwiceAndEveryOtherKindComes) {
    SeededRandom rng(11);
    std::optional<int> previous;
    for (int i = 0; i < 300; ++i) {
        const RateQuestion q = RateQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        previous = q.kind;
    }
    std::set<int> seen;
    SeededRandom again(5);
    for (int i = 0; i < 200; ++i) seen.insert(RateQuestion::random(again, 3).kind);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 4, 5, 6}));
}

} // namespace
} // namespace qb::rates
