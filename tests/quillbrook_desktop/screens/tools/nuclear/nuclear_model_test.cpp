#include "quillbrook_desktop/screens/tools/elements.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_geometry.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_model.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <unordered_set>

namespace qb::nuclear {
namespace {

const Nuclide kU238{238, 92};
const Nuclide kTh232{232, 90};

TEST(NuclearNumbers, NumTable) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},         {0.125, "0.125"},   {0.5, "0.5"},        {56, "56"},          {87.5, "87.5"},
        {282.84, "282.8"}, {386.37, "386.4"}, {6.25, "6.25"},      {1000, "1000"},      {5730, "5730"},
        {24100, "24,100"}, {17190, "17,190"}, {-12.5, "\u221212.5"}, {4470000, "4,470,000"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(num(x), QString::fromUtf8(text)) << x;
}

TEST(NuclearNumbers, IsotopeTimes) {
    const auto& table = isotopes();
    ASSERT_EQ(QString::fromUtf8(table[1].key), QStringLiteral("iodine131"));
    EXPECT_EQ(table[1].time(1), QStringLiteral("8.02 days"));
    EXPECT_EQ(table[1].time(3), QStringLiteral("24.06 days"));
    EXPECT_EQ(table[4].time(1), QStringLiteral("4.47 billion years"));
    EXPECT_EQ(table[3].time(1), QStringLiteral("5730 years")) << "no comma below five digits";
    EXPECT_EQ(table[3].time(2), QStringLiteral("11,460 years"));
    EXPECT_EQ(table[0].time(6), QStringLiteral("336 seconds"));
    EXPECT_EQ(table[0].time(1), QStringLiteral("56 seconds"));
}

TEST(NuclearSample, ALifetimeEqualToTheTimeHasDecayed) {
    const Sample s({0.5, 1.0, 1.0, 2.0});
    EXPECT_EQ(s.left(0), 4);
    EXPECT_EQ(s.left(0.999), 3);
    EXPECT_EQ(s.left(1.0), 1);
    EXPECT_EQ(s.left(2.0), 0);
    EXPECT_EQ(s.lifetimes()[1], 1.0) << "kept in the grid's order";
}

TEST(NuclearSample, OneSeedOneSample) {
    const auto a = Sample::times(342);
    EXPECT_EQ(a, Sample::times(342));
    EXPECT_NE(a, Sample::times(343));
    ASSERT_EQ(a.size(), 400u);
    for (double t : a) EXPECT_TRUE(std::isfinite(t) && t >= 0);
    const Sample iodine = Sample::ofIsotope(1);
    EXPECT_EQ(iodine.lifetimes(), a) << "iodine-131 is index 1, seed 342";
    EXPECT_EQ(iodine.left(0), 400);
    // Exponential lifetimes: about half are left after one half-life.
    EXPECT_NEAR(iodine.left(1), 200, 40);
    EXPECT_LT(iodine.left(6), 20);
}

TEST(Nuclides, NamesEqualityAndHash) {
    EXPECT_EQ(kU238.name(), QStringLiteral("Uranium-238"));
    EXPECT_EQ(Nuclide({14, 6}).name(), QStringLiteral("Carbon-14"));
    EXPECT_EQ(kU238.element().symbol, QStringLiteral("U"));
    EXPECT_EQ(kU238, Nuclide({238, 92}));
    EXPECT_NE(kU238, Nuclide({238, 91}));
    std::unordered_set<Nuclide, NuclideHash> set{kU238, Nuclide{238, 92}, Nuclide{234, 90}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Nuclides, EmissionsChangeTheNumbers) {
    const auto steps = stepsOf(kU238, {Decay::alpha, Decay::beta, Decay::beta, Decay::gamma});
    const QStringList names{"Uranium-238", "Thorium-234", "Protactinium-234", "Uranium-234", "Uranium-234"};
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[std::size_t(i)].name(), names[i]);
}

TEST(Nuclides, TheTwoSeriesEndAtLead) {
    const auto uranium = seriesOf(kU238);
    ASSERT_TRUE(uranium);
    EXPECT_EQ(uranium->size(), 14u);
    EXPECT_EQ(stepsOf(kU238, *uranium).back(), Nuclide({206, 82}));
    EXPECT_EQ(seriesEnd(kU238, *uranium).name(), QStringLiteral("Lead-206"));
    const auto thorium = seriesOf(kTh232);
    ASSERT_TRUE(thorium);
    EXPECT_EQ(thorium->size(), 10u);
    EXPECT_EQ(stepsOf(kTh232, *thorium).back(), Nuclide({208, 82}));
    EXPECT_TRUE(stepsOf(kTh232, *thorium).back().isStable());
    EXPECT_FALSE(seriesOf({226, 88}));
}

TEST(Nuclides, TheStableEnds) {
    struct Case {
        Nuclide from;
        std::vector<Decay> chain;
        const char* end;
    };
    const Case cases[] = {{{60, 27}, {Decay::beta}, "Nickel-60"},
                          {{90, 38}, {Decay::beta, Decay::beta}, "Zirconium-90"},
                          {{131, 53}, {Decay::beta}, "Xenon-131"},
                          {{14, 6}, {Decay::beta}, "Nitrogen-14"},
                          {{210, 84}, {Decay::alpha}, "Lead-206"}};
    for (const Case& c : cases) {
        const auto steps = stepsOf(c.from, c.chain);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_FALSE(steps[i].isStable()) << c.end;
        EXPECT_EQ(steps.back().name(), QString::fromUtf8(c.end));
        EXPECT_TRUE(steps.back().isStable()) << c.end;
        for (Decay d : {Decay::alpha, Decay::beta, Decay::gamma}) EXPECT_FALSE(mayEmit(steps.back(), 1, d)) << c.end;
    }
}

TEST(Nuclides, TheRefusals) {
    // The atomic number may not fall below 1.
    EXPECT_FALSE(mayEmit({4, 2}, 0, Decay::alpha));
    EXPECT_FALSE(mayEmit({3, 1}, 0, Decay::alpha));
    EXPECT_TRUE(mayEmit({4, 2}, 0, Decay::beta));
    EXPECT_TRUE(mayEmit({3, 1}, 0, Decay::gamma));
    // Nor the mass number.
    EXPECT_FALSE(mayEmit({4, 3}, 0, Decay::alpha));
    EXPECT_TRUE(mayEmit({5, 3}, 0, Decay::alpha));
    // A chain holds 16 emissions.
    EXPECT_TRUE(mayEmit(kU238, 15, Decay::gamma));
    for (Decay d : {Decay::alpha, Decay::beta, Decay::gamma}) EXPECT_FALSE(mayEmit(kU238, 16, d));
}

// The first question of a kind whose first draw (n) gives `n`.
NuclearQuestion questionWith(int kind, int n, const std::function<bool(const NuclearQuestion&)>& also = {}) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom probe(seed);
        if (2 + int(probe.nextInt(3)) != n) continue;
        SeededRandom rng(seed);
        NuclearQuestion q = NuclearQuestion::make(kind, rng);
        if (!also || also(q)) return q;
    }
    ADD_FAILURE() << "no seed gives kind " << kind << " with n " << n;
    return {};
}

TEST(NuclearQuestions, TheFractionLeftReadsFractionsAndDecimals) {
    const NuclearQuestion q = questionWith(0, 3);
    EXPECT_DOUBLE_EQ(*q.answer, 0.125);
    EXPECT_EQ(q.answerText(), QStringLiteral("1/8"));
    EXPECT_DOUBLE_EQ(q.tolerance, 0.001);
    EXPECT_TRUE(q.check(QStringLiteral("1/8")));
    EXPECT_TRUE(q.check(QStringLiteral("0.125")));
    EXPECT_FALSE(q.check(QStringLiteral("0.13")));
    for (const char* bad : {"1/0", "", "no idea"}) EXPECT_FALSE(q.check(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(q.working.last(), QStringLiteral("Each half-life halves what is left: (1/2)\u00B3 = 1/8"));
}

TEST(NuclearQuestions, CarbonDatingWithinThreeTenthsOfAPerCent) {
    const NuclearQuestion q = questionWith(7, 3);
    EXPECT_EQ(q.answerText(), QStringLiteral("17,190 years"));
    for (const char* right : {"17,190", "17190 years", "17190", "17200", "17241.5"})
        EXPECT_TRUE(q.check(QString::fromUtf8(right))) << right;
    for (const char* wrong : {"17242", "3 half-lives", "17.19"}) EXPECT_FALSE(q.check(QString::fromUtf8(wrong))) << wrong;
}

TEST(NuclearQuestions, TheCheckKeepsOnlyNumberCharacters) {
    NuclearQuestion q;
    q.answer = 2000;
    q.tolerance = 0.01;
    EXPECT_TRUE(q.check(QStringLiteral("2,000 years")));
    EXPECT_TRUE(q.check(QStringLiteral("about 2000 y")));
    q.answer = -3;
    EXPECT_TRUE(q.check(QStringLiteral("\u22123")));
    q.answer = 3;
    EXPECT_FALSE(q.check(QStringLiteral("3 half-lives"))) << "read as \"3-\"";
    const NuclearQuestion percent = questionWith(6, 3);
    EXPECT_DOUBLE_EQ(*percent.answer, 87.5);
    EXPECT_EQ(percent.answerText(), QStringLiteral("87.5%"));
    EXPECT_TRUE(percent.check(QStringLiteral("87.5%")));
}

TEST(NuclearQuestions, CountRatesHalveExactly) {
    for (std::uint64_t seed = 1; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const NuclearQuestion q = NuclearQuestion::make(2, rng);
        static const QRegularExpression from(QStringLiteral("falls from (\\d+) to (\\d+) counts"));
        const auto m = from.match(q.text);
        ASSERT_TRUE(m.hasMatch()) << q.text.toStdString();
        EXPECT_EQ(m.captured(1).toInt() % 16, 0);
        EXPECT_TRUE(q.check(QString::number(*q.answer) + QStringLiteral(" minutes")));
    }
    const NuclearQuestion three = questionWith(2, 3, [](const NuclearQuestion& q) { return q.text.contains(u"from 640 "); });
    EXPECT_TRUE(three.working.first().startsWith(QStringLiteral("640 \u2192 320 \u2192 160 \u2192 80: that is 3 halvings")));
}

TEST(NuclearQuestions, EmissionCountsAndPlurals) {
    const NuclearQuestion one = questionWith(4, 2, [](const NuclearQuestion& q) {
        return q.text.contains(u"emits 1 alpha particle and 0 beta particles.");
    });
    EXPECT_TRUE(one.text.contains(QStringLiteral("emits 1 alpha particle and 0 beta particles. What is the ")));
    // The series: alpha and beta counts for each pair.
    std::set<std::pair<QString, int>> seen;
    for (std::uint64_t seed = 1; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const NuclearQuestion q = NuclearQuestion::make(5, rng);
        static const QRegularExpression shape(
            QStringLiteral("^(\\S+) \\(Z = \\d+\\) decays in a series to (\\S+) \\(Z = \\d+\\)\\. How many (alpha|beta) particles"));
        const auto m = shape.match(q.text);
        ASSERT_TRUE(m.hasMatch()) << q.text.toStdString();
        seen.insert({m.captured(1) + u' ' + m.captured(3) + m.captured(2), int(*q.answer)});
    }
    const std::set<std::pair<QString, int>> expected{
        {"Uranium-238 alphaLead-206", 8},  {"Uranium-238 betaLead-206", 6},  {"Thorium-232 alphaLead-208", 6},
        {"Thorium-232 betaLead-208", 4},   {"Uranium-235 alphaLead-207", 7}, {"Uranium-235 betaLead-207", 4},
        {"Radium-226 alphaLead-206", 5},   {"Radium-226 betaLead-206", 4}};
    EXPECT_EQ(seen, expected);
}

TEST(NuclearQuestions, NeverThePreviousKind) {
    SeededRandom rng(9);
    std::optional<int> previous;
    std::set<int> kinds;
    for (int i = 0; i < 400; ++i) {
        const NuclearQuestion q = NuclearQuestion::random(rng, previous);
        if (previous) ASSERT_NE(q.kind, *previous);
        kinds.insert(q.kind);
        ASSERT_FALSE(q.working.isEmpty());
        ASSERT_TRUE(q.check(q.answerText())) << q.kind << " " << q.answerText().toStdString();
        previous = q.kind;
    }
    EXPECT_EQ(kinds.size(), 8u);
}

TEST(NuclearGeometry, TheTallLayoutUntilWiderThan1Point2) {
    const auto tall = decayLayout(QSizeF(1200, 1000));
    ASSERT_TRUE(tall);
    EXPECT_FALSE(tall->wide);
    EXPECT_DOUBLE_EQ(tall->grid.width(), 420);
    EXPECT_DOUBLE_EQ(tall->grid.left(), 390);
    EXPECT_EQ(tall->box, QRectF(QPointF(56, 510), QPointF(1180, 960)));
    const auto wide = decayLayout(QSizeF(1201, 1000));
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->wide);
    EXPECT_DOUBLE_EQ(wide->grid.width(), 480.4);
    EXPECT_EQ(wide->graph(6, 0), wide->box.bottomRight());
    EXPECT_EQ(wide->graph(0, 400), wide->box.topLeft());
    EXPECT_EQ(wide->nucleus(21), QPointF(10 + 1.5 * 24.02, wide->grid.top() + 1.5 * 24.02));
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60), QSizeF(300, 40)})
        EXPECT_FALSE(decayLayout(size)) << size.width() << "x" << size.height();
    EXPECT_EQ(decayCaption(Sample::ofIsotope(1), 0), QStringLiteral("400 of 400 nuclei not yet decayed"));
}

TEST(NuclearGeometry, EquationTexts) {
    const auto alone = equationTexts({kU238}, {});
    EXPECT_FALSE(alone.equation);
    EXPECT_EQ(alone.parent.symbol, QStringLiteral("U"));
    EXPECT_EQ(alone.startLine, QStringLiteral("Uranium-238: 146 neutrons and 92 protons"));

    const auto alpha = equationTexts(stepsOf(kU238, {Decay::alpha}), {Decay::alpha});
    ASSERT_TRUE(alpha.equation);
    EXPECT_EQ(alpha.parent.symbol + alpha.daughter.symbol + alpha.particle.symbol, QStringLiteral("UThHe"));
    EXPECT_EQ(alpha.daughter.massNumber, 234);
    EXPECT_EQ(alpha.daughter.atomicNumber, 90);
    EXPECT_EQ(alpha.parent.name + u'|' + alpha.daughter.name + u'|' + alpha.particle.name,
              QStringLiteral("Uranium-238|Thorium-234|alpha particle"));
    EXPECT_EQ(alpha.massLine, QStringLiteral("Mass numbers: 238 = 234 + 4"));
    EXPECT_EQ(alpha.atomicLine, QStringLiteral("Atomic numbers: 92 = 90 + 2"));

    const std::vector<Decay> ab{Decay::alpha, Decay::beta};
    const auto beta = equationTexts(stepsOf(kU238, ab), ab);
    EXPECT_EQ(beta.particle.atomicNumber, -1);
    EXPECT_EQ(beta.particle.symbol, QStringLiteral("e"));
    EXPECT_EQ(beta.atomicLine, QStringLiteral("Atomic numbers: 90 = 91 + (\u22121)"));

    const std::vector<Decay> ag{Decay::alpha, Decay::gamma};
    const auto gamma = equationTexts(stepsOf(kU238, ag), ag);
    EXPECT_EQ(gamma.parent.symbol, QStringLiteral("Th*"));
    EXPECT_EQ(gamma.daughter.symbol, QStringLiteral("Th"));
    EXPECT_EQ(gamma.particle.name, QStringLiteral("gamma ray"));
    EXPECT_EQ(gamma.massLine, QStringLiteral("Mass numbers: 234 = 234 + 0"));
}

TEST(NuclearGeometry, ChartRowsCloseUpOnAShortCanvas) {
    const auto tall = chartRows(QSizeF(900, 800));
    ASSERT_TRUE(tall);
    EXPECT_DOUBLE_EQ(tall->c, 416);
    EXPECT_DOUBLE_EQ(tall->d, 56);
    EXPECT_DOUBLE_EQ(tall->paper, 60 + 0.3 * 810);
    const auto shorter = chartRows(QSizeF(900, 400));
    ASSERT_TRUE(shorter);
    EXPECT_NEAR(shorter->d, (400 - 208 - 40) / 3.0, 1e-12);
    EXPECT_FALSE(chartRows(QSizeF(100, 60)));
    EXPECT_FALSE(chartRows(QSizeF(80, 800)));
}

} // namespace
} // namespace qb::nuclear
