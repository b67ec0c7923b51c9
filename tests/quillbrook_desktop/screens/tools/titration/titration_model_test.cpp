#include "quillbrook_desktop/screens/tools/titration/titration_bench.h"
#include "quillbrook_desktop/screens/tools/titration/titration_model.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::titration {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }
double threeFiguresBack(double x) { return threeFigures(x).toDouble(); }

TEST(TitrationConcordance, PicksTheLargestTightestGroup) {
    struct Row {
        std::vector<int> titres;
        std::optional<int> average;
        std::vector<int> used;
    };
    const std::vector<Row> table{
        {{2340, 2355, 2360}, 2352, {2340, 2355, 2360}},  // a difference of exactly 0.20 agrees
        {{2300, 2315, 2330}, 2308, {2300, 2315}},         // equal groups: the first; 2307.5 → 2308
        {{2300, 2325}, std::nullopt, {}},
        {{2300, 2320}, 2310, {2300, 2320}},
        {{2400, 2310, 2300}, 2305, {2310, 2300}},  // the used titres in the list's order
        {{2300, 2318, 2350, 2352}, 2351, {2350, 2352}},  // as many, but tighter
        {{}, std::nullopt, {}},
    };
    for (const Row& r : table) {
        const auto c = concordant(r.titres);
        ASSERT_EQ(c.has_value(), r.average.has_value()) << r.titres.size();
        if (!c) continue;
        EXPECT_EQ(c->average, *r.average);
        EXPECT_EQ(c->used, r.used);
    }
    // Halves away from zero below zero too.
    EXPECT_EQ(concordant({-5, -10})->average, -8);
}

TEST(TitrationNumbers, TypedNumbersAndVolumes) {
    const std::vector<std::pair<const char*, std::optional<double>>> numbers{
        {"1,234.5", 1234.5}, {" 23.45 ", 23.45}, {"−0.5", -0.5}, {".5", 0.5}, {"2 3.4", 23.4},
        {"5.", std::nullopt}, {"2.3.4", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"1e3", std::nullopt},
        {"٢٣", std::nullopt},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(parseNumber(u8(text)), value) << text;
    EXPECT_EQ(parseReading(QStringLiteral("23.456")), 2346);
    EXPECT_EQ(parseReading(QStringLiteral("0.125")), 13);
    EXPECT_EQ(parseReading(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(parseReading(QStringLiteral("99999999999")), std::nullopt) << "beyond int: refused, not wrapped";
    EXPECT_EQ(cm3(5), QStringLiteral("0.05"));
    EXPECT_EQ(cm3(2500), QStringLiteral("25.00"));
    EXPECT_EQ(cm3(0), QStringLiteral("0.00"));
    EXPECT_EQ(cm3(-85), u8("−0.85"));
    EXPECT_EQ(readingSteps(2345), QStringLiteral("The bottom of the meniscus is halfway between 23.40 and 23.50: 23.45 cm³."));
    EXPECT_EQ(readingSteps(2340), QStringLiteral("The bottom of the meniscus sits on the 23.40 line: 23.40 cm³."));
}

TEST(TitrationSteps, ChecksOfWholeAndMeasuredSteps) {
    const CalcStep x{u8("x"), 9.93, QString(), {}, true};
    for (const char* right : {"10", "9.6", "10.4"}) EXPECT_EQ(x.check(u8(right)), true) << right;
    for (const char* wrong : {"9.5", "10.5", "9"}) EXPECT_EQ(x.check(u8(wrong)), false) << wrong;
    const CalcStep c{u8("C"), 0.0500, u8("mol dm⁻³"), {}};
    EXPECT_EQ(c.check(QStringLiteral("0.0505")), true);
    EXPECT_EQ(c.check(QStringLiteral("0.0495")), true);
    EXPECT_EQ(c.check(QStringLiteral("0.0506")), false);
    EXPECT_EQ(c.check(QStringLiteral("about 0.05")), std::nullopt) << "not a number: the tool asks for one";
    EXPECT_EQ(x.answerText(), QStringLiteral("10"));
    EXPECT_EQ(c.answerText(), u8("0.0500 mol dm⁻³"));
}

TEST(TitrationSteps, WashingSodaWorksBackToItsWater) {
    Titration t;
    t.reactionIndex = 5;
    t.given = 3.65;
    t.endPoint = 2500;
    EXPECT_DOUBLE_EQ(t.hydratedMassConc(), 14.3);
    const auto steps = t.steps(2500);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0].answer, 0.1, 1e-12);
    EXPECT_NEAR(steps[1].answer, 0.05, 1e-12);
    EXPECT_NEAR(steps[2].answer, 286, 1e-9);
    EXPECT_NEAR(steps[3].answer, 10, 1e-9);
    EXPECT_TRUE(steps[3].whole);
    EXPECT_EQ(steps[1].working[0].second, u8("2 mol of HCl react with 1 mol of Na₂CO₃"));
    EXPECT_EQ(steps[1].working[2].second, u8("1 × 0.100 × 25.00 ÷ (2 × 25.0)"));
    EXPECT_EQ(steps[3].working[2].second, u8("(286 − 106) ÷ 18 = 10.0, so x = 10"));
    EXPECT_EQ(t.question(), u8("A is a solution of HCl containing 3.65 g dm⁻³. B is a solution of washing soda, Na₂CO₃·xH₂O, "
                               "containing 14.3 g dm⁻³. Put A into the burette and titrate it against 25.0 cm³ portions of B, "
                               "using methyl orange as indicator."));
    EXPECT_TRUE(t.steps(0).empty()) << "a titre of zero is never divided by";
    EXPECT_TRUE(t.steps(-20).empty());
}

TEST(TitrationSteps, AcidStepsChainOnExactValues) {
    Titration t;
    t.reactionIndex = 1;  // H₂SO₄ + 2NaOH
    t.given = 4.0;        // 0.1 mol dm⁻³ of NaOH
    t.endPoint = 2345;
    const auto steps = t.steps(2345);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_DOUBLE_EQ(steps[0].answer, 0.1);
    EXPECT_DOUBLE_EQ(steps[1].answer, 0.5 * 0.1 * 2500 / 2345);
    EXPECT_DOUBLE_EQ(steps[2].answer, 0.5 * 0.1 * 2500 / 2345 * 98.0);
    EXPECT_EQ(steps[1].working[0].second, u8("1 mol of H₂SO₄ reacts with 2 mol of NaOH"));
    EXPECT_EQ(steps[1].working[1].second, u8("C_A × V_A ÷ (C_B × V_B) = 1 ÷ 2"));
    EXPECT_EQ(steps[1].working[3].second, u8("= 0.0533 mol dm⁻³"));
    EXPECT_EQ(steps[2].working[1].second, u8("0.0533 × 98 = 5.22 g dm⁻³"));
    EXPECT_EQ(Titration::molarMassText(36.5), QStringLiteral("36.5"));
    EXPECT_EQ(Titration::molarMassText(106), QStringLiteral("106"));
    t.reactionIndex = 0;
    EXPECT_EQ(t.question(), u8("A is a solution of HCl of unknown concentration. B is a solution containing 4.00 g of NaOH per dm³. "
                               "Put A into the burette and titrate it against 25.0 cm³ portions of B, using phenolphthalein as "
                               "indicator."));
}

TEST(TitrationRandom, DrawsInOrderWithinTheRanges) {
    std::set<int> reactionsSeen;
    for (std::uint64_t seed = 1; seed < 300; ++seed) {
        SeededRandom rng(seed), replay(seed);
        const Titration t = Titration::random(rng);
        reactionsSeen.insert(t.reactionIndex);
        EXPECT_EQ(t.reactionIndex, int(replay.nextInt(6)));
        EXPECT_EQ(t.endPoint, 2000 + 5 * int(replay.nextInt(151)));
        EXPECT_GE(t.endPoint, 2000);
        EXPECT_LE(t.endPoint, 2750);
        const Reaction& r = t.reaction();
        const double molar = r.hydrated ? std::vector<double>{0.1, 0.08, 0.12}[replay.nextInt(3)]
                                        : std::vector<double>{0.05, 0.08, 0.1, 0.12}[replay.nextInt(4)];
        EXPECT_DOUBLE_EQ(t.given, threeFiguresBack((r.hydrated ? r.acidMass : r.baseMass) * molar));
        // At the true end point the worked answers are consistent.
        const auto steps = t.steps(t.endPoint);
        ASSERT_EQ(steps.size(), r.hydrated ? 4u : 3u);
        if (r.hydrated) EXPECT_EQ(steps[3].answerText(), QStringLiteral("10"));
    }
    EXPECT_EQ(reactionsSeen.size(), 6u);
}

TEST(TitrationAccuracy, NotesOnBothSidesOfTheEndPoint) {
    EXPECT_EQ(accuracyNote(2350, 2345), u8("Within 0.10 cm³ of the true end point (23.45 cm³): full marks for accuracy."));
    EXPECT_EQ(accuracyNote(2315, 2345),
              u8("Within 0.30 cm³ of the true end point (23.45 cm³): close. Go drop by drop for the last cm³."));
    EXPECT_EQ(accuracyNote(2376, 2345),
              u8("The true end point is 23.45 cm³: you went past it. Slow down to single drops near the end."));
    EXPECT_EQ(accuracyNote(2314, 2345), u8("The true end point is 23.45 cm³: you stopped short of it. Go on drop by drop until "
                                           "the colour changes for good."));
}

TEST(TitrationBench, GeometryOfTheBurettesFlaskAndMagnifier) {
    BenchPicture picture;
    EXPECT_FALSE(benchLayout(QSizeF(800, 236), picture).drawn);
    EXPECT_FALSE(benchLayout(QSizeF(0, 0), picture).drawn);
    picture.magnify = true;
    BenchLayout l = benchLayout(QSizeF(1000, 800), picture);
    ASSERT_TRUE(l.drawn);
    EXPECT_FALSE(l.magnifier) << "no magnifier without a level";
    EXPECT_DOUBLE_EQ(l.fill, 25.0 / 90);
    EXPECT_DOUBLE_EQ(l.y(0), 40);
    EXPECT_DOUBLE_EQ(l.y(50), 800 - 196);
    picture.added = 4700;  // 72 cm³ in the flask: the cap
    EXPECT_DOUBLE_EQ(benchLayout(QSizeF(1000, 800), picture).fill, 0.8);
    picture.added = 4900;
    EXPECT_DOUBLE_EQ(benchLayout(QSizeF(1000, 800), picture).fill, 0.8);
    picture.added = -2000;
    EXPECT_DOUBLE_EQ(benchLayout(QSizeF(1000, 800), picture).fill, 0.15);

    picture.added = 0;
    picture.level = 2345;
    picture.drop = 0.5;
    l = benchLayout(QSizeF(1000, 800), picture);
    ASSERT_TRUE(l.magnifier);
    EXPECT_EQ(*l.magnifier, QRectF(QPointF(500, 30), QPointF(988, 330)));
    ASSERT_TRUE(l.dropCentre);
    EXPECT_DOUBLE_EQ(l.dropCentre->y(), (l.tipY() + l.surface) / 2);
    picture.flowing = true;
    l = benchLayout(QSizeF(1000, 800), picture);
    EXPECT_TRUE(l.stream);
    EXPECT_FALSE(l.dropCentre) << "a stream, not a drop, while flowing";

    const MagnifierLayout m = magnifierLayout(*l.magnifier, 2345);
    EXPECT_DOUBLE_EQ(m.k, 187.5);
    EXPECT_DOUBLE_EQ(m.cy, 180);
    // The 0.10 lines 18.75 px apart; 23.40 sits 0.05 cm³ above the centre.
    for (std::size_t i = 1; i < m.lines.size(); ++i) EXPECT_NEAR(m.lines[i].y - m.lines[i - 1].y, 18.75, 1e-9);
    const auto at = std::find_if(m.lines.begin(), m.lines.end(), [](const ScaleLine& s) { return s.number == 23; });
    ASSERT_NE(at, m.lines.end());
    EXPECT_NEAR(at->y, 180 - 0.45 * 187.5, 1e-9);
    // Nothing above 0 or below 50.
    const MagnifierLayout top = magnifierLayout(*l.magnifier, 0);
    EXPECT_NEAR(top.lines.front().y, top.cy, 1e-9);
    EXPECT_EQ(top.lines.front().number, 0);
    const MagnifierLayout bottom = magnifierLayout(*l.magnifier, 5000);
    EXPECT_NEAR(bottom.lines.back().y, bottom.cy, 1e-9);
    EXPECT_EQ(bottom.lines.back().number, 50);
    EXPECT_FALSE(magnifierLayout(QRectF(10, 10, 0, 0), 2345).drawn);
}

} // namespace
} // namespace qb::titration
