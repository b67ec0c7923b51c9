#include "quillbrook_desktop/screens/tools/solutions/solutions_question.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

namespace qb::solutions {
namespace {

using test::questionWith;

void expectChecks(const SolutionQuestion& q, const std::vector<std::pair<QString, bool>>& cases) {
    for (const auto& [typed, right] : cases) EXPECT_EQ(q.check(typed), right) << typed.toStdString();
}

TEST(SolutionQuestion, MassNeededWithinOnePercent) {
    const auto q = questionWith<SolutionQuestion>(
        1, {QStringLiteral("sodium carbonate"), QStringLiteral(" 250 cm³"), QStringLiteral(" 0.2 mol")});
    EXPECT_DOUBLE_EQ(*q.answer, 5.3);
    EXPECT_EQ(q.answerText(), QStringLiteral("5.30 g"));
    expectChecks(q, {{QStringLiteral("5.3"), true},
                     {QStringLiteral("5.30 g"), true},
                     {QStringLiteral("5.25"), true},
                     {QStringLiteral("5.247"), true},  // the 1 % boundary
                     {QStringLiteral("5.36"), false},
                     {QStringLiteral("5,3"), false},
                     {QStringLiteral("about five"), false},
                     {QString(), false}});
    EXPECT_EQ(q.working[1], QStringLiteral("Mass = amount × molar mass = 0.05 × 106 = 5.30 g"));
}

TEST(SolutionQuestion, ConcentrationFromAMassHasNoFloor) {
    const auto q = questionWith<SolutionQuestion>(0, {QStringLiteral("0.585 g of sodium chloride"), QStringLiteral(" 100 cm³")});
    EXPECT_EQ(q.answerText(), QStringLiteral("0.100 mol dm⁻³"));
    expectChecks(q, {{QStringLiteral("0.1005"), true}, {QStringLiteral("0.101"), true}, {QStringLiteral("0.102"), false}});
    EXPECT_EQ(q.working[2], QStringLiteral("Concentration = 0.01 ÷ 0.1 = 0.100 mol dm⁻³"));
}

TEST(SolutionQuestion, PhAnswersWithinFiveHundredths) {
    const auto q = questionWith<SolutionQuestion>(6, {QStringLiteral(" 0.01 mol")});
    EXPECT_EQ(*q.answer, 2);
    EXPECT_TRUE(q.unit.isEmpty());
    EXPECT_EQ(q.answerText(), QStringLiteral("2"));
    expectChecks(q, {{QStringLiteral("1.96"), true},
                     {QStringLiteral("2.04"), true},
                     {QStringLiteral("2.05"), true},
                     {QStringLiteral("1.95"), true},
                     {QStringLiteral("pH 2"), true},
                     {QStringLiteral("1.94"), false},
                     {QStringLiteral("2.06"), false},
                     {QStringLiteral("−2"), false},
                     {QStringLiteral("pH"), false}});
    EXPECT_EQ(q.working, (QStringList{QStringLiteral("A strong acid ionises fully: [H⁺] = 0.01 = 10⁻² mol dm⁻³"),
                                      QStringLiteral("pH = −log[H⁺] = −log 10⁻² = 2")}));

    // The typographic minus is a minus: "−3" is −3, not 3.
    const auto three = questionWith<SolutionQuestion>(6, {QStringLiteral(" 0.001 mol")});
    EXPECT_FALSE(three.check(QStringLiteral("−3")));
    EXPECT_TRUE(three.check(QStringLiteral("3")));
}

TEST(SolutionQuestion, AlkaliAndSulphuricAcidWorking) {
    const auto alkali = questionWith<SolutionQuestion>(7, {QStringLiteral(" 0.01 mol")});
    EXPECT_EQ(*alkali.answer, 12);
    EXPECT_EQ(alkali.working[1], QStringLiteral("pH = 14 − pOH = 14 − 2 = 12"));
    const auto sulphuric = questionWith<SolutionQuestion>(8, {QStringLiteral(" 0.05 mol")});
    EXPECT_EQ(*sulphuric.answer, 1);
    EXPECT_EQ(sulphuric.working[0], QStringLiteral("H₂SO₄ → 2H⁺ + SO₄²⁻: [H⁺] = 2 × 0.05 = 0.1 = 10⁻¹ mol dm⁻³"));
    const auto thin = questionWith<SolutionQuestion>(8, {QStringLiteral(" 0.0005 mol")});
    EXPECT_EQ(*thin.answer, 3);
}

TEST(SolutionQuestion, DrawsTheSoluteFirstThenItsValuesInOrder) {
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        SeededRandom mirror(seed);
        mirror.nextInt(3);  // the solute, drawn even where unused
        const double v = std::array{20.0, 25.0, 50.0, 200.0}[mirror.nextInt(4)];
        const QString c = std::array{QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.05")}[mirror.nextInt(3)];
        SeededRandom rng(seed);
        const SolutionQuestion q = SolutionQuestion::make(5, rng);
        EXPECT_EQ(q.text, QStringLiteral("How many moles of solute are in ") + QString::number(v) +
                              QStringLiteral(" cm³ of a ") + c + QStringLiteral(" mol dm⁻³ solution?"));
        EXPECT_TRUE(q.check(QString::number(*q.answer, 'g', 12)));
    }
}

TEST(SolutionQuestion, AnotherQuestionNeverRepeatsTheKindAndEveryKindComes) {
    SeededRandom rng(11);
    std::set<int> seen;
    SolutionQuestion q = SolutionQuestion::random(rng, std::nullopt);
    for (int i = 0; i < 300; ++i) {
        const SolutionQuestion next = SolutionQuestion::random(rng, q.kind);
        ASSERT_NE(next.kind, q.kind);
        ASSERT_TRUE(next.answer && std::isfinite(*next.answer));
        EXPECT_TRUE(next.check(next.answerText())) << next.text.toStdString();
        seen.insert(next.kind);
        q = next;
    }
    EXPECT_EQ(seen.size(), 9u);
}

} // namespace
} // namespace qb::solutions
