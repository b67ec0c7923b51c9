#include "quillbrook_desktop/screens/tools/rates/rates_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::rates {
namespace {

const QString kMinus = QString(QChar(0x2212));

RateRun run(double conc, double temp, double mass, ChipSize size) { return {conc, temp, mass, size}; }

TEST(RateRun, TheStartingRun) {
    const RateRun start;
    EXPECT_DOUBLE_EQ(start.k(), 0.025);
    EXPECT_DOUBLE_EQ(start.vend(), 60);
    EXPECT_DOUBLE_EQ(start.rate(0), 1.5);
    EXPECT_DOUBLE_EQ(start.volume(0), 0);
    EXPECT_NEAR(start.finished(), 119.83, 0.01);
    EXPECT_EQ(start.label(), QStringLiteral("1 mol/dm³, 20 °C, chips, 0.25 g"));
    EXPECT_EQ(run(1.25, 35, 0.1, ChipSize::powder).label(), QStringLiteral("1.25 mol/dm³, 35 °C, powder, 0.1 g"));
}

TEST(RateRun, SurfaceTemperatureAndConcentrationSetTheRateButNotTheGas) {
    // {run, start rate cm³/s}
    const std::vector<std::pair<RateRun, double>> cases{
        {run(1, 20, 0.25, ChipSize::powder), 6},
        {run(1, 30, 0.25, ChipSize::powder), 12},
        {run(2, 20, 0.25, ChipSize::chips), 3},
        {run(1, 60, 0.25, ChipSize::chips), 24},
        {run(0.5, 20, 0.25, ChipSize::lumps), 0.3},
    };
    for (const auto& [r, rate] : cases) {
        EXPECT_NEAR(r.rate(0), rate, 1e-12) << r.label().toStdString();
        EXPECT_DOUBLE_EQ(r.vend(), 60);
    }
}

TEST(RateRun, ASlowRunIsNotOverWithinTheGraph) {
    const RateRun slow = run(0.5, 20, 0.25, ChipSize::lumps);
    EXPECT_DOUBLE_EQ(slow.k(), 0.005);
    EXPECT_EQ(std::lround(slow.finished()), 599);
    EXPECT_NEAR(slow.volume(300) / slow.vend(), 0.777, 0.001);
}

TEST(RateRun, SnapsToTheSliderSteps) {
    EXPECT_DOUBLE_EQ(snapConc(1.1), 1);
    EXPECT_DOUBLE_EQ(snapConc(1.13), 1.25);
    EXPECT_DOUBLE_EQ(snapTemp(33), 35);
    EXPECT_DOUBLE_EQ(snapTemp(32.4), 30);
    EXPECT_DOUBLE_EQ(snapMass(0.27), 0.25);
    EXPECT_DOUBLE_EQ(snapMass(0.38), 0.4);
}

TEST(RatePicture, BubblesPiecesAndTheVolumeScale) {
    EXPECT_EQ(bubbleCount(RateRun{}, 0), 6);
    EXPECT_EQ(bubbleCount(run(1, 20, 0.25, ChipSize::powder), 0), 24);
    EXPECT_EQ(bubbleCount(run(2, 60, 0.4, ChipSize::powder), 0), 40) << "at most 40";
    EXPECT_EQ(bubbleCount(RateRun{}, 300), 0);

    EXPECT_DOUBLE_EQ(pieceRadius(RateRun{}, 0), 7) << "full size before the acid starts";
    EXPECT_NEAR(pieceRadius(run(1, 20, 0.4, ChipSize::lumps), 0), 13 * std::sqrt(1.6), 1e-12);
    // Powder vanishes (below 0.6 px) well before the graph ends; lumps last.
    const RateRun powder = run(1, 20, 0.25, ChipSize::powder);
    EXPECT_GT(pieceRadius(powder, 10), 0.6);
    EXPECT_LT(pieceRadius(powder, 30), 0.6);
    EXPECT_GT(pieceRadius(run(1, 20, 0.25, ChipSize::lumps), 300), 0.6);

    EXPECT_NEAR(volumeMax(run(1, 20, 0.1, ChipSize::chips), {}), 44, 1e-12) << "never under 44 cm³";
    EXPECT_NEAR(volumeMax(RateRun{}, {run(1, 20, 0.4, ChipSize::chips)}), 105.6, 1e-12) << "a kept run's gas counts";
}

TEST(EnergyProfile, TheStartAndTheRuleThatKeepsTheHumpAbove) {
    EnergyProfile e;
    EXPECT_DOUBLE_EQ(e.lo(), -120);
    EXPECT_DOUBLE_EQ(e.hi(), 160);
    EXPECT_DOUBLE_EQ(e.reverseEa(), 210);
    EXPECT_EQ(e.heatLabel(), QStringLiteral("Exothermic"));
    EXPECT_EQ(e.heading(), QStringLiteral("Exothermic: the products have less energy"));

    e.setDh(200);
    EXPECT_DOUBLE_EQ(e.ea, 220) << "ΔH lifts Ea";
    EXPECT_EQ(e.heading(), QStringLiteral("Endothermic: the products have more energy"));
    e.setDh(0);
    EXPECT_DOUBLE_EQ(e.ea, 220) << "Ea stays when ΔH comes down";
    EXPECT_EQ(e.heatLabel(), QStringLiteral("Thermoneutral"));
    EXPECT_EQ(e.heading(), QStringLiteral("No energy change"));

    e.setDh(100);
    e.setEa(50);
    EXPECT_DOUBLE_EQ(e.ea, 120) << "never below ΔH + 20";
    e.setEa(174);
    EXPECT_DOUBLE_EQ(e.ea, 170);
    e.setDh(300);
    EXPECT_DOUBLE_EQ(e.ea, 320);
    e.setEa(20);
    EXPECT_DOUBLE_EQ(e.ea, 320);
}

TEST(EnergyProfile, TheCatalystLowersTheHumpButNotBelowTheProducts) {
    EnergyProfile e{.dh = -90, .ea = 120, .catalyst = true};
    EXPECT_DOUBLE_EQ(e.shownEa(), 66);
    EXPECT_DOUBLE_EQ(e.catalysedPeak(), 66);
    EXPECT_DOUBLE_EQ(e.reverseEa(), 210) << "the reverse reading does not follow the catalyst";
    e.dh = 100;
    EXPECT_DOUBLE_EQ(e.shownEa(), 66);
    EXPECT_DOUBLE_EQ(e.catalysedPeak(), 108);
    e.catalyst = false;
    EXPECT_DOUBLE_EQ(e.shownEa(), 120);
}

const Equilibrium& reaction(const char* key) {
    for (const Equilibrium& e : equilibria())
        if (e.key == QLatin1String(key)) return e;
    throw std::logic_error("no such reaction");
}

TEST(Equilibria, RespondFollowsTheSignOfDhAndTheMolesOfGas) {
    struct Case {
        const char* reaction;
        Disturbance d;
        Shift shift;
        QString text;
    };
    const std::vector<Case> cases{
        {"haber", Disturbance::hotter, Shift::left,
         QStringLiteral("The backward reaction takes in heat (ΔH = ") + kMinus +
             QStringLiteral("92 kJ), so it is favoured: the equilibrium moves to the left to use up the extra heat.")},
        {"no2", Disturbance::hotter, Shift::right,
         QStringLiteral("The forward reaction takes in heat (ΔH = 58 kJ), so it is favoured: the equilibrium moves to the right "
                        "to use up the extra heat.")},
        {"contact", Disturbance::cooler, Shift::right,
         QStringLiteral("The forward reaction gives out heat, so it is favoured: the equilibrium moves to the right to replace "
                        "the heat lost.")},
        {"hi", Disturbance::cooler, Shift::left,
         QStringLiteral("The backward reaction gives out heat, so it is favoured: the equilibrium moves to the left to replace "
                        "the heat lost.")},
        {"hi", Disturbance::morePressure, Shift::none,
         QStringLiteral("There are 2 moles of gas on each side, so pressure cannot be lowered by moving either way: no change.")},
        {"no2", Disturbance::morePressure, Shift::left,
         QStringLiteral("There are fewer moles of gas on the left (1) than the other side, so the equilibrium moves that way to "
                        "lower the pressure.")},
        {"haber", Disturbance::morePressure, Shift::right,
         QStringLiteral("There are fewer moles of gas on the right (2) than the other side, so the equilibrium moves that way "
                        "to lower the pressure.")},
        {"hi", Disturbance::lessPressure, Shift::none, QStringLiteral("There are 2 moles of gas on each side: no change.")},
        {"contact", Disturbance::lessPressure, Shift::left,
         QStringLiteral("There are more moles of gas on the left (3), so the equilibrium moves that way to raise the pressure "
                        "again.")},
        {"no2", Disturbance::lessPressure, Shift::right,
         QStringLiteral("There are more moles of gas on the right (2), so the equilibrium moves that way to raise the pressure "
                        "again.")},
        {"haber", Disturbance::addReactant, Shift::right,
         QStringLiteral("Adding nitrogen speeds the forward reaction, which uses it up: the equilibrium moves to the right.")},
        {"contact", Disturbance::removeProduct, Shift::right,
         QStringLiteral("Taking sulphur(VI) oxide away slows the backward reaction; more is made to replace it: the "
                        "equilibrium moves to the right.")},
        {"no2", Disturbance::catalyst, Shift::none,
         QStringLiteral("A catalyst speeds the forward and backward reactions equally: equilibrium is reached sooner, but its "
                        "position does not change.")},
    };
    for (const Case& c : cases) {
        const Response r = EquilibriumRules::respond(reaction(c.reaction), c.d);
        EXPECT_EQ(r.shift, c.shift) << c.reaction << " " << disturbanceName(c.d).toStdString();
        EXPECT_EQ(r.explanation, c.text) << c.reaction << " " << disturbanceName(c.d).toStdString();
    }
    EXPECT_EQ(disturbanceLabel(Disturbance::addReactant, reaction("haber")), QStringLiteral("Add nitrogen"));
    EXPECT_EQ(disturbanceLabel(Disturbance::removeProduct, reaction("haber")), QStringLiteral("Remove ammonia"));
}

TEST(Equilibria, TheHistoryWalksWithinItsBoundsAndKeepsFour) {
    const Equilibrium& haber = reaction("haber");
    EquilibriumHistory h;
    h.disturb(haber, Disturbance::catalyst);
    EXPECT_DOUBLE_EQ(h.position, 0.5) << "a catalyst moves nothing";
    ASSERT_EQ(h.changes.size(), 1u);
    EXPECT_EQ(disturbanceLabel(h.changes[0].disturbance, haber) + QStringLiteral(": ") + shiftWords(h.changes[0].shift),
              QStringLiteral("Add a catalyst: no change in position"));

    h.reset();
    for (double expected : {0.62, 0.74, 0.86, 0.9, 0.9, 0.9}) {
        h.disturb(haber, Disturbance::addReactant);
        EXPECT_NEAR(h.position, expected, 1e-12);
    }
    EXPECT_EQ(h.changes.size(), 4u) << "every press is recorded, the oldest dropped";
    h.reset();
    for (double expected : {0.38, 0.26, 0.14, 0.1, 0.1}) {
        h.disturb(haber, Disturbance::hotter);
        EXPECT_NEAR(h.position, expected, 1e-12);
    }

    h.reset();
    const std::vector<Disturbance> five{Disturbance::hotter, Disturbance::cooler, Disturbance::morePressure,
                                        Disturbance::lessPressure, Disturbance::catalyst};
    for (Disturbance d : five) h.disturb(haber, d);
    ASSERT_EQ(h.changes.size(), 4u);
    EXPECT_EQ(h.changes.front().disturbance, Disturbance::catalyst) << "newest first";
    EXPECT_EQ(h.changes.back().disturbance, Disturbance::cooler) << "the first change is gone";

    h.reset();
    h.disturb(haber, Disturbance::hotter);
    h.disturb(haber, Disturbance::cooler);
    EXPECT_EQ(h.position, 0.5);
    EXPECT_EQ(particleCounts(haber, h.position), (std::vector<int>{3, 9, 6}));
}

TEST(Equilibria, ParticleCountsAndPositionTexts) {
    const std::vector<std::pair<const char*, std::vector<int>>> atHalf{
        {"haber", {3, 9, 6}}, {"contact", {6, 3, 6}}, {"no2", {6, 12}}, {"hi", {5, 5, 10}}};
    for (const auto& [key, counts] : atHalf) EXPECT_EQ(particleCounts(reaction(key), 0.5), counts) << key;
    EXPECT_EQ(particleCounts(reaction("no2"), 0.1)[1], 2);
    EXPECT_EQ(particleCounts(reaction("no2"), 0.9)[1], 22);
    EXPECT_EQ(particleCounts(reaction("hi"), 0.1)[1], 9);
    EXPECT_EQ(particleCounts(reaction("hi"), 0.9)[1], 1);

    EXPECT_EQ(positionText(0.5), QStringLiteral("where it started (about half products)"));
    EXPECT_EQ(positionText(0.62), QStringLiteral("moved right: about 62% products"));
    EXPECT_EQ(positionText(0.1), QStringLiteral("moved left: about 10% products"));
}

} // namespace
} // namespace qb::rates
