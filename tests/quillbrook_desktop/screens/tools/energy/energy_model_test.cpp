#include "quillbrook_desktop/screens/tools/energy/energy_model.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qb::energy {
namespace {

const QString kSign = QString(QChar(0x2212));

TEST(EnergyNumbers, TextsKeepTheirSignsCommasAndFigures) {
    const std::vector<std::pair<QString, QString>> cases{
        {comma(2346), QStringLiteral("2,346")},   {comma(862), QStringLiteral("862")},
        {comma(-1367), kSign + "1,367"},              {comma(-0.4), QStringLiteral("0")},
        {figures3(57.12), QStringLiteral("57.1")}, {figures3(6.6926), QStringLiteral("6.69")},
        {figures3(0.05), QStringLiteral("0.05")}, {figures3(130.02), QStringLiteral("130")},
        {figures3(2648), QStringLiteral("2,648")}, {figures3(0), QStringLiteral("0")},
        {figures3(99.96), QStringLiteral("100")}, {signed3(-184), kSign + "184"},
        {signed3(93), QStringLiteral("+93")},     {signed3(-57.12), kSign + "57.1"},
        {signed3(25.62), QStringLiteral("+25.6")}, {signed3(0), QStringLiteral("0")},
        {signed3(-1646), kSign + "1,646"},            {signed1(6.8), QStringLiteral("+6.8")},
        {signed1(-6.1), kSign + "6.1"},               {signed1(0), QStringLiteral("+0.0")},
        {signed1(25), QStringLiteral("+25.0")},   {signed1(-0.04), QStringLiteral("+0.0")},
        {num(2.5), QStringLiteral("2.5")},        {num(3.0), QStringLiteral("3")},
        {num(0.05, 4), QStringLiteral("0.05")},   {num(0.0108108, 4), QStringLiteral("0.0108")},
        {signedTrim(0.1087), QStringLiteral("+0.1087")}, {signedTrim(0), QStringLiteral("+0")},
        {signedTrim(-0.199), kSign + "0.199"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(EnergyNumbers, SlidersStoreTheNearestStepHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(toStep(0.473, 0.02), 0.48);
    EXPECT_DOUBLE_EQ(toStep(0.47, 0.02), 0.48);
    EXPECT_DOUBLE_EQ(toStep(37, 25), 25);
    EXPECT_DOUBLE_EQ(toStep(38, 25), 50);
    EXPECT_DOUBLE_EQ(toStep(0.625, 0.25), 0.75);
    EXPECT_DOUBLE_EQ(toStep(7.25, 0.5), 7.5);
    EXPECT_DOUBLE_EQ(round1(6.821), 6.8);
    EXPECT_DOUBLE_EQ(round1(-15.25), -15.3);
}

struct RunCase {
    const char* what;
    HeatRun run;
    double change;
    QString heat;
    QString dh;
};

TEST(Calorimetry, RunsWorkBackFromTheRoundedReading) {
    const HeatAcid& hcl = *acidById("hcl");
    const HeatFuel& ethanol = *fuelById("ethanol");
    const std::vector<RunCase> cases{
        {"hcl 1 M 50", neutralise(hcl, 1, 50), 6.8, "2,856", kSign + "57.1"},
        {"hcl 1 M 25", neutralise(hcl, 1, 25), 6.8, "1,428", kSign + "57.1"},
        {"hcl 1 M 100", neutralise(hcl, 1, 100), 6.8, "5,712", kSign + "57.1"},
        {"hcl 2 M 100", neutralise(hcl, 2, 100), 13.6, "11,424", kSign + "57.1"},
        {"hcl 0.5 M", neutralise(hcl, 0.5, 50), 3.4, "1,428", kSign + "57.1"},
        {"sulphuric", neutralise(*acidById("h2so4"), 1, 50), 6.8, "2,856", kSign + "57.1"},
        {"ethanoic", neutralise(*acidById("ethanoic"), 1, 50), 6.7, "2,814", kSign + "56.3"},
        {"ethanol with losses", burnFuel(ethanol, 0.46, 200), 9.8, "8,232", kSign + "823"},
        {"ethanol ideal", burnFuel(ethanol, 0.46, 200, false), 16.3, "13,692", kSign + "1,369"},
        {"butanol ideal", burnFuel(*fuelById("butanol"), 0.8, 100, false), 68.9, "28,938", kSign + "2,677"},
        {"methanol", burnFuel(*fuelById("methanol"), 0.1, 400), 0.8, "1,344", kSign + "430"},
        {"nh4no3 8 in 100", dissolveSalt(*saltById("nh4no3"), 8, 100), -6.1, "2,562", "+25.6"},
        {"naoh 8 in 100", dissolveSalt(*saltById("naoh"), 8, 100), 21.2, "8,904", kSign + "44.5"},
        {"cacl2 10 in 50", dissolveSalt(*saltById("cacl2"), 10, 50), 35.5, "7,455", kSign + "82.8"},
        {"nh4no3 10 in 50", dissolveSalt(*saltById("nh4no3"), 10, 50), -15.3, "3,213", "+25.7"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.run.change, c.change);
        EXPECT_EQ(comma(c.run.heat()), c.heat);
        EXPECT_EQ(signed3(c.run.dh()), c.dh);
    }
    EXPECT_DOUBLE_EQ(burnFuel(*fuelById("butanol"), 0.8, 100, false).finalTemperature(), 93.9);
    EXPECT_DOUBLE_EQ(dissolveSalt(*saltById("nh4no3"), 10, 50).finalTemperature(), 9.7);
    // The salt's own mass is not warmed: 100 g of water only.
    EXPECT_DOUBLE_EQ(dissolveSalt(*saltById("naoh"), 8, 100).mass, 100);
}

TEST(Calorimetry, RunsCarryTheirDataBookAmountAndPerTexts) {
    const HeatRun acid = neutralise(*acidById("hcl"), 1, 50);
    EXPECT_DOUBLE_EQ(acid.dataBook, -57.3);
    EXPECT_DOUBLE_EQ(acid.mass, 100);
    EXPECT_EQ(acid.amountText, QStringLiteral("NaOH: 1 × 50 ÷ 1000 = 0.05 mol, so 0.05 mol of water forms"));
    EXPECT_EQ(acid.perText, QStringLiteral("per mole of water formed"));
    const HeatRun fuel = burnFuel(*fuelById("ethanol"), 0.46, 200);
    EXPECT_EQ(fuel.amountText, QStringLiteral("0.46 g ÷ 46 g/mol = 0.01 mol of ethanol burnt"));
    EXPECT_EQ(signed3(fuel.dataBook), kSign + "1,367");
    const HeatRun salt = dissolveSalt(*saltById("nh4no3"), 8, 100);
    EXPECT_EQ(salt.amountText, QStringLiteral("8 g ÷ 80 g/mol = 0.1 mol dissolved"));
    EXPECT_EQ(salt.perText, QStringLiteral("per mole dissolved"));

    HeatRun still = acid;
    still.change = 0;
    EXPECT_EQ(still.dh(), 0);
    EXPECT_EQ(still.heat(), 0);
}

TEST(BondEnergies, TheSumsOfEveryReaction) {
    const std::vector<std::tuple<QString, double, double, double>> sums{
        {"hcl", 678, 862, -184},    {"hbr", 629, 732, -103},      {"water", 1370, 1856, -486},
        {"methane", 2648, 3466, -818}, {"haber", 2253, 2346, -93}, {"ethene", 2700, 2826, -126},
        {"chloro", 1894, 2008, -114}, {"split", 2346, 2253, 93},
    };
    ASSERT_EQ(bondReactions().size(), sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const auto& [id, broken, made, dh] = sums[i];
        const BondReaction& r = bondReactions()[i];
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(r.id, id);
        EXPECT_DOUBLE_EQ(r.brokenEnergy(), broken);
        EXPECT_DOUBLE_EQ(r.madeEnergy(), made);
        EXPECT_DOUBLE_EQ(r.dh(), dh);
        EXPECT_EQ(r.dh() >= 0, id == "split") << "only the split is endothermic";
        for (const QString& bond : r.distinctBonds()) EXPECT_GT(bondEnergy(bond), 0) << bond.toStdString();
    }
    const BondReaction& haber = *reactionById("haber");
    const BondReaction& split = *reactionById("split");
    EXPECT_EQ(split.broken, haber.made);
    EXPECT_EQ(split.made, haber.broken);
}

TEST(BondEnergies, WorkingTermsAndTheDistinctBondList) {
    const BondReaction& ethene = *reactionById("ethene");
    EXPECT_EQ(BondReaction::terms(ethene.broken), QStringLiteral("1 × C=C (612) + 4 × C–H (413) + 1 × H–H (436)"));
    EXPECT_EQ(BondReaction::terms(ethene.made), QStringLiteral("1 × C–C (348) + 6 × C–H (413)"));
    EXPECT_EQ(ethene.distinctBonds(), (QStringList{"C=C", "C–H", "H–H", "C–C"}));
    const BondReaction& hcl = *reactionById("hcl");
    EXPECT_EQ(BondReaction::terms(hcl.broken), QStringLiteral("1 × H–H (436) + 1 × Cl–Cl (242)"));
    EXPECT_EQ(hcl.bondList(QStringLiteral("   ·   ")), QStringLiteral("H–H 436   ·   Cl–Cl 242   ·   H–Cl 431"));
    EXPECT_EQ(reactionById("chloro")->made.at(1).first, QStringLiteral("C–Cl"));
    EXPECT_EQ(comma(reactionById("water")->brokenEnergy()), QStringLiteral("1,370"));
    EXPECT_EQ(reactionById("nope"), nullptr);
}

TEST(HessCycles, TheSixCyclesAndTheirLegs) {
    const std::vector<std::tuple<QString, double, double, double, double>> rows{
        {"co", -394, -283, -111, -111},        {"methane", -966, -890, -76, -75},
        {"ethanol", -1646, -1367, -279, -277}, {"ethene", -1360, -1411, 51, 52},
        {"limestone", -1207, -1029, 178, 178}, {"burning", -75, -966, -891, -890},
    };
    ASSERT_EQ(hessCycles().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [id, left, right, dh, book] = rows[i];
        const HessCycle& c = hessCycles()[i];
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(c.id, id);
        EXPECT_DOUBLE_EQ(c.leftSum(), left);
        EXPECT_DOUBLE_EQ(c.rightSum(), right);
        EXPECT_DOUBLE_EQ(c.dh(), dh);
        EXPECT_DOUBLE_EQ(c.dataBook, book);
    }
    EXPECT_EQ(signed3(cycleById("ethene")->dh()), QStringLiteral("+51"));
    EXPECT_EQ(HessCycle::terms(cycleById("methane")->leftLeg), "1 × (" + kSign + "394) + 2 × (" + kSign + "286)");
    EXPECT_EQ(HessCycle::terms(cycleById("burning")->leftLeg), "1 × (" + kSign + "75) + 2 × (0)");
    EXPECT_EQ(signed3(cycleById("ethanol")->leftSum()), kSign + "1,646");
    EXPECT_EQ(cycleById("co")->subtraction(), kSign + "394 − (" + kSign + "283) = " + kSign + "111 kJ/mol");
    EXPECT_EQ(cycleById("limestone")->subtraction(), kSign + "1,029 − (" + kSign + "1,207) = +178 kJ/mol");
}

TEST(HessCycles, LegLabelsFollowTheDataAndTheNumberOfProducts) {
    const std::vector<std::tuple<QString, QString, QString>> labels{
        {"co", "Reactants burnt", "Product burnt"},
        {"methane", "Reactants burnt", "Product burnt"},
        {"limestone", "Reactants formed", "Products formed"},
        {"burning", "Reactants formed", "Products formed"},
    };
    for (const auto& [id, left, right] : labels) {
        EXPECT_EQ(cycleById(id)->leftLabel(), left) << id.toStdString();
        EXPECT_EQ(cycleById(id)->rightLabel(), right) << id.toStdString();
    }
    HessCycle two = *cycleById("co");
    two.rightLeg << HessTerm{QStringLiteral("X"), 1, -1};
    EXPECT_EQ(two.rightLabel(), QStringLiteral("Products burnt"));
}

} // namespace
} // namespace qb::energy
