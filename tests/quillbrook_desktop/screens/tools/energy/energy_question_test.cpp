#include "quillbrook_desktop/screens/tools/energy/energy_question.h"

#include "quillbrook_desktop/screens/tools/energy/energy_model.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::energy {
namespace {

const QString kMinus = QString(QChar(0x2212));
const QString kSlip = QStringLiteral(
    "The size is right; check the sign. Heat given out makes ΔH negative, heat taken in makes it positive.");
const QString kWrong = QStringLiteral("Not quite. Try again, or use Show me.");

EnergyQuestion with(int kind, const QStringList& parts) { return test::questionWith<EnergyQuestion>(kind, parts); }

TEST(EnergyQuestion, NeutralisationIsAlwaysMinus57Point1) {
    std::set<QString> rises;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const EnergyQuestion q = EnergyQuestion::make(1, rng);
        EXPECT_EQ(q.answerText(), kMinus + "57.1 kJ/mol") << q.text.toStdString();
        for (const char* rise : {"3.4", "6.8", "13.6"})
            if (q.text.contains(QStringLiteral("rose by %1 °C").arg(rise))) rises.insert(rise);
        EXPECT_FALSE(q.text.contains(QStringLiteral("ethanoic")));
    }
    EXPECT_EQ(rises.size(), 3u);
}

TEST(EnergyQuestion, TheSignIsJudgedApartFromTheSize) {
    const EnergyQuestion q = with(1, {"50 cm³ of 1 mol/dm³ hydrochloric"});
    EXPECT_EQ(q.working[1], QStringLiteral("q = mcΔT = 100 × 4.2 × 6.8 = 2,856 J"));
    EXPECT_EQ(q.working[2], QStringLiteral("Moles of water formed = 1 × 50 ÷ 1000 = 0.05 mol"));
    EXPECT_EQ(q.working[3], QStringLiteral("ΔH = −q ÷ n = −2.856 kJ ÷ 0.05 mol = ") + kMinus + "57.1 kJ/mol");
    // 57.12 × 1.5 % = 0.8568: −56.2632 is the edge.
    const std::vector<std::tuple<QString, bool, bool>> cases{
        {kMinus + "57.1", true, false},   {"-57.1", true, false},          {QStringLiteral("–57.1"), true, false},
        {kMinus + "57", true, false},     {"-57.1 kJ/mol", true, false},   {"-56.2632", true, false},
        {"-57.9768", true, false},   {"-56.26", false, false},        {kMinus + "56", false, false},
        {"57.1", false, true},       {"+57.1", false, true},          {"57", false, true},
        {"56", false, false},        {"about minus fifty", false, false}, {"", false, false},
    };
    for (const auto& [typed, right, slip] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(q.check(typed), right);
        EXPECT_EQ(q.signSlip(typed), slip);
        EXPECT_EQ(q.verdict(typed, right),
                  right ? QStringLiteral("Right: ") + kMinus + "57.1 kJ/mol." : (slip ? kSlip : kWrong));
    }
}

TEST(EnergyQuestion, PositiveAnswersWithOrWithoutAPlus) {
    const EnergyQuestion q = with(3, {"2.68 g of ammonium chloride", "in 100 g"});
    EXPECT_TRUE(q.text.contains(QStringLiteral("The temperature fell by 1.8 °C.")));
    EXPECT_EQ(q.answerText(), QStringLiteral("+15.1 kJ/mol"));
    EXPECT_TRUE(q.check(QStringLiteral("+15.1")));
    EXPECT_TRUE(q.check(QStringLiteral("15.1")));
    EXPECT_TRUE(q.signSlip(kMinus + "15.1"));
    EXPECT_EQ(q.working[2], QStringLiteral("The water cooled: the salt took heat in, so ΔH is positive."));
    EXPECT_TRUE(q.working[3].startsWith(QStringLiteral("ΔH = +q ÷ n = +0.756 kJ ÷ 0.0501 mol = +15.1")));

    EnergyQuestion zero = q;
    zero.answer = 0;
    EXPECT_FALSE(zero.signSlip(QStringLiteral("5")));
    EXPECT_TRUE(zero.check(QStringLiteral("0.01")));  // the 0.01 floor
    EXPECT_FALSE(zero.check(QStringLiteral("0.011")));
}

TEST(EnergyQuestion, CombustionComesOutNearSixtyPercentOfTheDataBook) {
    const EnergyQuestion q = with(2, {"0.46 g of ethanol", " 200 g of water"});
    EXPECT_TRUE(q.text.contains(QStringLiteral("by 9.8 °C.")));
    EXPECT_EQ(q.answerText(), kMinus + "823 kJ/mol");
    EXPECT_EQ(q.working[3], QStringLiteral("The data book gives ") + kMinus +
                                "1,367 kJ/mol: heat is lost to the air and the can, so the experiment gives less.");
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
        SeededRandom rng(seed);
        const EnergyQuestion any = EnergyQuestion::make(2, rng);
        const HeatFuel* fuel = nullptr;
        for (const HeatFuel& f : fuels())
            if (any.text.contains(f.formula)) fuel = &f;
        ASSERT_NE(fuel, nullptr);
        EXPECT_NEAR(*any.answer / fuel->dh, 0.6, 0.06) << any.text.toStdString();
    }
}

TEST(EnergyQuestion, HeatTakenInIsUnsignedWithItsFloor) {
    const EnergyQuestion q = with(0, {" 50 g of water warms by 3.5 °C"});
    EXPECT_EQ(q.answerText(), QStringLiteral("0.735 kJ"));
    EXPECT_FALSE(q.needsSign);
    EXPECT_EQ(q.working[1], QStringLiteral("= 50 g × 4.2 J/g/°C × 3.5 °C = 735 J"));
    EXPECT_TRUE(q.check(QStringLiteral("0.735")));
    EXPECT_FALSE(q.signSlip(kMinus + "0.735"));
    EXPECT_TRUE(EnergyQuestion::near(0.66 + 0.01, 0.66));  // 1.5 % of 0.66 is below the floor
    EXPECT_FALSE(EnergyQuestion::near(0.66 + 0.011, 0.66));
}

TEST(EnergyQuestion, BondAndCycleQuestionsListTheirData) {
    const EnergyQuestion bonds = with(4, {"H₂ + Cl₂"});
    EXPECT_EQ(bonds.text, QStringLiteral("Use these bond energies, in kJ/mol: H–H 436, Cl–Cl 242, H–Cl 431. Find ΔH for "
                                         "H₂ + Cl₂ → 2HCl, with its sign."));
    EXPECT_EQ(bonds.answerText(), kMinus + "184 kJ");
    EXPECT_EQ(bonds.working.size(), 3);

    const EnergyQuestion burning = with(5, {"CH₄(g) + 2O₂(g)"});
    EXPECT_TRUE(burning.text.startsWith(QStringLiteral("Enthalpies of formation, in kJ/mol: CH₄(g) ") + kMinus +
                                        "75, O₂(g) 0, CO₂(g) " + kMinus + "394, H₂O(l) " + kMinus + "286."));
    EXPECT_EQ(burning.working[1], QStringLiteral("Reactants formed: 1 × (") + kMinus + "75) + 2 × (0) = " + kMinus + "75 kJ");
    EXPECT_EQ(burning.answerText(), kMinus + "891 kJ/mol");

    const EnergyQuestion co = with(5, {"→ CO(g)"});
    EXPECT_TRUE(co.working[2].startsWith(QStringLiteral("Product burnt: ")));
    EXPECT_EQ(co.working[3], QStringLiteral("ΔH = ") + kMinus + "394 − (" + kMinus + "283) = " + kMinus + "111 kJ/mol");
}

TEST(EnergyQuestion, TheFiveGibbsCases) {
    const std::vector<std::tuple<QStringList, QString, bool>> cases{
        {{"N₂ + 3H₂", "at 298 K"}, kMinus + "32.7", false},
        {{"CaCO₃ → CaO", "at 298 K"}, "+130", true},
        {{"CaCO₃ → CaO", "at 1200 K"}, kMinus + "15.2", false},
        {{"2H₂ + O₂", "at 298 K"}, kMinus + "475", false},
        {{"NH₄NO₃(s)"}, kMinus + "6.69", false},
    };
    for (const auto& [parts, dg, positive] : cases) {
        const EnergyQuestion q = with(7, parts);
        SCOPED_TRACE(q.text.toStdString());
        EXPECT_EQ(q.answerText(), dg + " kJ/mol");
        EXPECT_EQ(q.working[2].startsWith(QStringLiteral("Positive")), positive);
    }
    const EnergyQuestion fifth = with(7, {"NH₄NO₃(s)"});
    EXPECT_TRUE(fifth.text.contains(QStringLiteral("ΔS = +109 J/K/mol")));
    EXPECT_EQ(fifth.working[0], QStringLiteral("ΔG = ΔH − TΔS, with ΔS in kJ: +109 J/K = +0.1087 kJ/K"));
    EXPECT_TRUE(fifth.check(kMinus + "6.78"));  // worked from 109 rather than 108.7
}

TEST(EnergyQuestion, ConceptQuestionsOfferFourOptionsOnce) {
    const EnergyQuestion q = with(6, {"Breaking a chemical bond"});
    ASSERT_TRUE(q.isChoice());
    EXPECT_EQ(q.choices->size(), 4);
    EXPECT_TRUE(q.choices->contains(QStringLiteral("takes energy in")));
    EXPECT_TRUE(q.check(QStringLiteral("takes energy in")));
    EXPECT_FALSE(q.check(QStringLiteral("gives energy out")));
    EXPECT_FALSE(q.signSlip(QStringLiteral("gives energy out")));
    EXPECT_EQ(q.verdict(QStringLiteral("gives energy out"), false), QStringLiteral("Not quite: takes energy in."));
    EXPECT_EQ(q.answerText(), QStringLiteral("takes energy in"));
    EXPECT_EQ(q.working, QStringList{QStringLiteral("Breaking bonds is endothermic; making bonds is exothermic.")});
}

TEST(EnergyQuestion, AnotherQuestionIsNeverOfTheSameKind) {
    SeededRandom rng(11);
    std::set<int> seen;
    EnergyQuestion q = EnergyQuestion::random(rng);
    for (int i = 0; i < 200; ++i) {
        const EnergyQuestion next = EnergyQuestion::random(rng, q.kind);
        EXPECT_NE(next.kind, q.kind);
        seen.insert(next.kind);
        q = next;
    }
    EXPECT_EQ(seen.size(), 8u);
}

} // namespace
} // namespace qb::energy
