#include "quillbrook_desktop/screens/tools/solutions/solutions_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::solutions {
namespace {

const PhSolution& solution(const QString& id) {
    for (const PhSolution& s : phSolutions())
        if (s.id == id) return s;
    throw std::logic_error("no such solution");
}

std::string s(const QString& text) { return text.toStdString(); }

TEST(SolutionTexts, NumbersPowersAndSmallAmounts) {
    const std::vector<std::pair<QString, QString>> cases{
        {n(1250), QStringLiteral("1,250")},
        {n(12345.5), QStringLiteral("12,345.5")},
        {n(0.5), QStringLiteral("0.5")},
        {n(250.0), QStringLiteral("250")},
        {n(-2.25, 1), QStringLiteral("−2.3")},
        {threeFigures(1000), QStringLiteral("1000")},
        {ten(-2), QStringLiteral("10⁻²")},
        {ten(-13), QStringLiteral("10⁻¹³")},
        {sci(1e-7), QStringLiteral("1 × 10⁻⁷")},
        {sci(3.162e-13), QStringLiteral("3.16 × 10⁻¹³")},
        {sci(0.0025), QStringLiteral("0.0025")},
        {sci(0.001), QStringLiteral("0.001")},
        // m would round to 10.00: the power moves instead.
        {sci(9.9999e-8), QStringLiteral("1 × 10⁻⁷")},
        {strengthText(0.0001), QStringLiteral("0.0001 mol/dm³")},
        {strengthText(0.05), QStringLiteral("0.05 mol/dm³")},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(SolutionTexts, HydrogenIonOfEveryTablePh) {
    // The typical pHs and the strong ones at 0.1 mol/dm³.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("hcl"), QStringLiteral("0.1")},           {QStringLiteral("h2so4"), QStringLiteral("0.2")},
        {QStringLiteral("naoh"), QStringLiteral("1 × 10⁻¹³")},    {QStringLiteral("water"), QStringLiteral("1 × 10⁻⁷")},
        {QStringLiteral("lemon"), QStringLiteral("0.005")},       {QStringLiteral("vinegar"), QStringLiteral("0.0013")},
        {QStringLiteral("rain"), QStringLiteral("2.51 × 10⁻⁶")},  {QStringLiteral("milk"), QStringLiteral("2.51 × 10⁻⁷")},
        {QStringLiteral("blood"), QStringLiteral("3.98 × 10⁻⁸")}, {QStringLiteral("baking"), QStringLiteral("5.01 × 10⁻⁹")},
        {QStringLiteral("soap"), QStringLiteral("1 × 10⁻¹⁰")},    {QStringLiteral("ammonia"), QStringLiteral("3.16 × 10⁻¹²")},
        {QStringLiteral("bleach"), QStringLiteral("3.16 × 10⁻¹³")},
    };
    for (const auto& [id, want] : cases)
        EXPECT_EQ(hIonText(solution(id).ph(0.1)), want + QStringLiteral(" mol/dm³")) << s(id);
}

TEST(SolutionSteps, SlidersStoreWholeSteps) {
    EXPECT_EQ(toStep(0.74, 0.5), 0.5);
    EXPECT_EQ(toStep(0.75, 0.5), 1.0);
    EXPECT_EQ(toStep(0.25, 0.5), 0.5);
    EXPECT_EQ(toStep(1.25, 0.1), 1.3);
    EXPECT_EQ(toStep(0.349, 0.1), 0.3);
    EXPECT_EQ(toStep(74.9, 50), 50);
    EXPECT_EQ(toStep(75, 50), 100);
    EXPECT_EQ(toStep(7.5, 5), 10);
}

TEST(MakeMode, FourGramsOfSodiumHydroxideInAQuarterLitre) {
    const Made made{solutes()[0], 4, 250};
    EXPECT_EQ(amountText(made), QStringLiteral("0.100 mol"));
    EXPECT_EQ(concentrationText(made), QStringLiteral("0.400 mol/dm³"));
    EXPECT_EQ(massConcentrationText(made), QStringLiteral("16.0 g/dm³"));
    const std::vector<Line> want{
        {QStringLiteral("Molar mass of NaOH"), QStringLiteral("40 g/mol")},
        {QStringLiteral("Amount = mass ÷ molar mass"), QStringLiteral("4 ÷ 40 = 0.100 mol")},
        {QStringLiteral("Volume in dm³"), QStringLiteral("250 ÷ 1000 = 0.25 dm³")},
        {QStringLiteral("Concentration = amount ÷ volume"), QStringLiteral("0.100 ÷ 0.25 = 0.400 mol/dm³")},
        {QStringLiteral("In g/dm³"), QStringLiteral("0.400 × 40 = 16.0 g/dm³")},
    };
    EXPECT_EQ(makeWorking(made), want);
}

TEST(MakeMode, FiftyGramsOfCopperSulphateInFiftyCubicCentimetres) {
    const Made made{solutes()[4], 50, 50};
    EXPECT_EQ(amountText(made), QStringLiteral("0.200 mol"));
    EXPECT_EQ(concentrationText(made), QStringLiteral("4.00 mol/dm³"));
    EXPECT_EQ(massConcentrationText(made), QStringLiteral("1000 g/dm³"));
    EXPECT_EQ(tint(made.solute.colour, made.concentration()), 0xFF1E6FD9u);
    // A colourless solute deepens to 2 mol/dm³ and no further; a coloured one
    // shows 15 % of its colour from the start.
    EXPECT_EQ(tint(std::nullopt, 0), 0xFFDDEEFBu);
    EXPECT_EQ(tint(std::nullopt, 5), 0xFFC9DCEBu);
    EXPECT_EQ(tint(0xFF000000u, 0), blend(0xFFDDEEFB, 0xFF000000, 0.15));
}

TEST(DiluteMode, DefaultsFactorsAndParticles) {
    const Dilution d;
    EXPECT_EQ(newConcentrationText(d), QStringLiteral("0.100 mol/dm³"));
    EXPECT_EQ(amountTakenText(d), QStringLiteral("0.0250 mol, the same after diluting"));
    EXPECT_EQ(factorText(d), QStringLiteral("10 times"));
    EXPECT_EQ(diluteWorking(d)[0].second, QStringLiteral("1 × 25 ÷ 1000 = 0.0250 mol"));
    EXPECT_EQ(diluteWorking(d)[1].second, QStringLiteral("C₂ = 1 × 25 ÷ 250 = 0.100 mol/dm³"));
    EXPECT_EQ(factorText({1, 5, 1000}), QStringLiteral("200 times"));
    EXPECT_EQ(particleCount({0.1, 5, 50}), 3);
    EXPECT_EQ(particleCount({2, 50, 1000}), 50);
    EXPECT_EQ(particleCount({0.3, 15, 50}), 5);  // 4.5 rounds away from zero
}

TEST(PhMode, TheSolutionsTheirWordsAndWorking) {
    struct Case {
        QString id;
        double c;
        QString ph;
        QString nature;
        QString indicators;
    };
    const std::vector<Case> cases{
        {QStringLiteral("hcl"), 0.1, QStringLiteral("1"), QStringLiteral("strongly acidic"),
         QStringLiteral("Universal indicator red, Litmus red, Methyl orange red, Phenolphthalein colourless")},
        {QStringLiteral("h2so4"), 0.05, QStringLiteral("1"), QStringLiteral("strongly acidic"), {}},
        {QStringLiteral("naoh"), 0.1, QStringLiteral("13"), QStringLiteral("strongly alkaline"),
         QStringLiteral("Universal indicator violet, Litmus blue, Methyl orange yellow, Phenolphthalein deep pink")},
        {QStringLiteral("naoh"), 0.0001, QStringLiteral("10"), QStringLiteral("weakly alkaline"), {}},
        // The logarithm's last-bit error is rounded away: pH 3 is weakly
        // acidic and orange, as shown.
        {QStringLiteral("hcl"), 0.001, QStringLiteral("3"), QStringLiteral("weakly acidic"),
         QStringLiteral("Universal indicator orange, Litmus red, Methyl orange red, Phenolphthalein colourless")},
        {QStringLiteral("hcl"), 0.0001, QStringLiteral("4"), QStringLiteral("weakly acidic"),
         QStringLiteral("Universal indicator orange, Litmus red, Methyl orange orange, Phenolphthalein colourless")},
        {QStringLiteral("water"), 0.1, QStringLiteral("7"), QStringLiteral("neutral"), {}},
        {QStringLiteral("rain"), 0.1, QStringLiteral("5.6"), QStringLiteral("weakly acidic"), {}},
        {QStringLiteral("blood"), 0.1, QStringLiteral("7.4"), QStringLiteral("neutral"),
         QStringLiteral("Universal indicator green, Litmus purple, Methyl orange yellow, Phenolphthalein colourless")},
        {QStringLiteral("baking"), 0.1, QStringLiteral("8.3"), QStringLiteral("weakly alkaline"),
         QStringLiteral("Universal indicator blue, Litmus blue, Methyl orange yellow, Phenolphthalein pink")},
    };
    for (const Case& c : cases) {
        const double p = solution(c.id).ph(c.c);
        EXPECT_EQ(n(p, 2), c.ph) << s(c.id);
        EXPECT_EQ(natureWord(p), c.nature) << s(c.id);
        if (!c.indicators.isEmpty()) EXPECT_EQ(indicatorsText(p), c.indicators) << s(c.id);
    }
    EXPECT_EQ(solution(QStringLiteral("hcl")).ph(0.001), 3.0);

    const std::vector<Line> acid{{QStringLiteral("A strong acid ionises fully"), QStringLiteral("[H⁺] = 0.1 mol/dm³")},
                                 {QStringLiteral("pH = −log[H⁺]"), QStringLiteral("−log 0.1 = 1")}};
    EXPECT_EQ(phWorking(solution(QStringLiteral("hcl")), 0.1, 1), acid);
    EXPECT_EQ(phWorking(solution(QStringLiteral("h2so4")), 0.05, 1)[0].second,
              QStringLiteral("H₂SO₄ → 2H⁺: [H⁺] = 2 × 0.05 = 0.1 mol/dm³"));
    const std::vector<Line> alkali{
        {QStringLiteral("A strong alkali ionises fully"), QStringLiteral("[OH⁻] = 0.1 mol/dm³; pOH = −log[OH⁻] = 1")},
        {QStringLiteral("pH = 14 − pOH"), QStringLiteral("14 − 1 = 13")}};
    EXPECT_EQ(phWorking(solution(QStringLiteral("naoh")), 0.1, 13), alkali);
    EXPECT_EQ(phWorking(solution(QStringLiteral("water")), 0.1, 7)[0].second,
              QStringLiteral("Pure water is usually about pH 7"));
}

TEST(PhMode, IndicatorColoursAtTheirStopsAndBands) {
    EXPECT_EQ(colour(PhIndicator::universal, 6), 0xFF9FB03Au);  // midway from yellow to green
    EXPECT_EQ(colour(PhIndicator::universal, 0), 0xFFC62828u);
    EXPECT_EQ(colour(PhIndicator::universal, 14), 0xFF6A1B9Au);
    EXPECT_EQ(colour(PhIndicator::universal, 20), 0xFF6A1B9Au);
    EXPECT_EQ(colour(PhIndicator::universal, -3), 0xFFC62828u);
    EXPECT_EQ(colour(PhIndicator::phenolphthalein, 10), 0xFFE83E8Cu);  // deep end of its blend
    EXPECT_EQ(colour(PhIndicator::phenolphthalein, 8.2), 0xFFF8BBD9u);
    EXPECT_EQ(colour(PhIndicator::phenolphthalein, 8.19), 0xFFF1F5F9u);
    EXPECT_EQ(colour(PhIndicator::litmus, 8), 0xFF7B4397u);
    EXPECT_EQ(colour(PhIndicator::methylOrange, 4.4), 0xFFF08A24u);
    EXPECT_EQ(colourWord(PhIndicator::phenolphthalein, 10), QStringLiteral("pink"));
    EXPECT_EQ(colourWord(PhIndicator::universal, 9.5), QStringLiteral("dark blue"));
    EXPECT_EQ(natureWord(6.5), QStringLiteral("neutral"));
    EXPECT_EQ(natureWord(7.5), QStringLiteral("neutral"));
    EXPECT_EQ(natureWord(11), QStringLiteral("weakly alkaline"));
    EXPECT_EQ(indicatorFromKey(QStringLiteral("methylOrange")), PhIndicator::methylOrange);
    EXPECT_FALSE(indicatorFromKey(QStringLiteral("Methyl orange")));
}

TEST(CurveMode, ThePhAlongTheTitration) {
    struct Case {
        double c, v, near;
        QString text;
    };
    const std::vector<Case> cases{
        {0.1, 0, 1, QStringLiteral("1")},          {0.1, 20, 1.9542, QStringLiteral("1.95")},
        {0.1, 24.5, 2.9956, QStringLiteral("3")},  {0.1, 25, 7, QStringLiteral("7")},
        {0.1, 25.5, 10.9957, QStringLiteral("11")}, {0.05, 50, 7, QStringLiteral("7")},
        {0.2, 50, 13, QStringLiteral("13")},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(curvePh(c.c, c.v), c.near, 1e-4) << c.c << " " << c.v;
        EXPECT_EQ(n(curvePh(c.c, c.v), 2), c.text) << c.c << " " << c.v;
    }
    EXPECT_EQ(n(endPoint(0.05), 2), QStringLiteral("50"));
    EXPECT_EQ(n(endPoint(0.1), 2), QStringLiteral("25"));
    EXPECT_EQ(n(endPoint(0.2), 2), QStringLiteral("12.5"));
}

TEST(CurveMode, TheWorkingNamesWhatIsLeft) {
    const std::vector<Line> excess{
        {QStringLiteral("Acid in the flask"), QStringLiteral("0.100 × 25.0 ÷ 1000 = 0.0025 mol")},
        {QStringLiteral("Alkali added"), QStringLiteral("0.2 × 50 ÷ 1000 = 0.01 mol")},
        {QStringLiteral("Alkali in excess"), QStringLiteral("0.0075 mol in 75 cm³: [OH⁻] = 0.1 mol/dm³")},
    };
    EXPECT_EQ(curveWorking(0.2, 50), excess);
    EXPECT_EQ(curveWorking(0.1, 20)[2],
              Line(QStringLiteral("Acid left over"), QStringLiteral("0.0005 mol in 45 cm³: [H⁺] = 0.0111 mol/dm³")));
    EXPECT_EQ(curveWorking(0.1, 25)[2], Line(QStringLiteral("Exactly neutralised"), QStringLiteral("pH 7")));
    EXPECT_EQ(curveWorking(0.05, 50)[2], Line(QStringLiteral("Exactly neutralised"), QStringLiteral("pH 7")));
}

} // namespace
} // namespace qb::solutions
