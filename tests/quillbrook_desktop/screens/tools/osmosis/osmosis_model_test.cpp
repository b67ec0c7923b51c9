#include "quillbrook_desktop/screens/tools/osmosis/osmosis_model.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::osmosis {
namespace {

const QString kMinus = QString(QChar(0x2212));

OsmosisQuestion questionWith(int kind, const QStringList& parts) { return test::questionWith<OsmosisQuestion>(kind, parts); }

TEST(OsmosisNumbers, TwoPlacesByDefaultAndNoMinusOnZero) {
    EXPECT_EQ(num(2.50), QStringLiteral("2.5"));
    EXPECT_EQ(num(2.00), QStringLiteral("2"));
    EXPECT_EQ(num(-0.004), QStringLiteral("0"));
    EXPECT_EQ(num(-7.6, 1), kMinus + QStringLiteral("7.6"));
}

TEST(Diffusion, SpreadAtTheSettingsOfTheTable) {
    struct Case {
        double seconds, celsius, spread;
    };
    for (const Case& c : {Case{100, 20, 0.42}, Case{120, 25, 0.50}, Case{300, 25, 0.79}, Case{120, 55, 0.69},
                          Case{300, 60, 1.15}, Case{0, 40, 0}})
        EXPECT_EQ(num(Diffusion::spread(c.seconds, c.celsius)), num(c.spread)) << c.seconds << " s at " << c.celsius;
    EXPECT_NEAR(Diffusion::spread(100, 20), std::sqrt(0.18), 1e-12) << "D is 1 at 20 °C";
}

TEST(Diffusion, StartsCrowdedLeftAndStaysInsideByReflection) {
    const Diffusion cloud;
    const auto start = cloud.at(0, 25);
    ASSERT_EQ(start.size(), 160u);
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(start[i], cloud.starts()[i]);
        EXPECT_GE(start[i].x(), 0);
        EXPECT_LT(start[i].x(), 0.2);
    }
    EXPECT_EQ(cloud.rightHalf(0, 25), 0);
    // Far past the width of the tank every point is still inside, and the
    // cloud is the same at every opening.
    const Diffusion again;
    for (double t : {120.0, 300.0}) {
        const auto points = cloud.at(t, 60);
        EXPECT_EQ(points, again.at(t, 60));
        for (const QPointF& p : points) {
            EXPECT_TRUE(p.x() >= 0 && p.x() <= 1 && p.y() >= 0 && p.y() <= 1) << p.x() << ", " << p.y();
        }
    }
    EXPECT_GT(cloud.rightHalf(300, 60), 0.3);
    EXPECT_LT(cloud.rightHalf(300, 60), 0.7);
}

TEST(Diffusion, FoldReflectsOffBothWalls) {
    const std::vector<std::pair<double, double>> cases{{0.3, 0.3}, {1.2, 0.8}, {-0.2, 0.2}, {2.3, 0.3}, {-1.5, 0.5}, {1, 1}, {2, 0}};
    for (const auto& [v, folded] : cases) EXPECT_NEAR(fold(v), folded, 1e-12) << v;
}

TEST(Osmometer, Rises) {
    struct Case {
        double inside, outside, minutes;
        QString rise;
    };
    for (const Case& c : {Case{0.5, 0, 30, QStringLiteral("25.9")}, Case{0.5, 0, 60, QStringLiteral("29.5")},
                          Case{0.5, 0.8, 30, kMinus + QStringLiteral("15.6")}, Case{1, 0, 60, QStringLiteral("58.9")},
                          Case{0.5, 0.5, 30, QStringLiteral("0")}, Case{0.7, 0.2, 0, QStringLiteral("0")}})
        EXPECT_EQ(num(osmometerRise(c.inside, c.outside, c.minutes), 1), c.rise) << c.inside << " " << c.outside << " " << c.minutes;
}

TEST(Potato, TheFourTables) {
    struct Row {
        double sap;
        std::array<const char*, 6> masses;
        std::array<const char*, 6> changes;
    };
    const std::vector<Row> rows{
        {0.25, {"2.90", "2.59", "2.22", "1.96", "1.83", "1.78"}, {"16", "3.6", "-11.2", "-21.6", "-26.8", "-28.8"}},
        {0.3, {"2.96", "2.67", "2.31", "2.01", "1.85", "1.79"}, {"18.4", "6.8", "-7.6", "-19.6", "-26", "-28.4"}},
        {0.35, {"3.02", "2.75", "2.40", "2.07", "1.88", "1.80"}, {"20.8", "10", "-4", "-17.2", "-24.8", "-28"}},
        {0.4, {"3.07", "2.83", "2.50", "2.14", "1.92", "1.81"}, {"22.8", "13.2", "0", "-14.4", "-23.2", "-27.6"}},
    };
    for (const Row& row : rows) {
        const Potato potato{row.sap};
        for (std::size_t i = 0; i < kSolutions.size(); ++i) {
            const double c = kSolutions[i];
            EXPECT_EQ(QString::number(potato.finalMass(c), 'f', 2), QString::fromUtf8(row.masses[i])) << row.sap << " at " << c;
            EXPECT_EQ(num(potato.recorded(c), 1), QString::fromUtf8(row.changes[i]).replace(u'-', kMinus)) << row.sap << " at " << c;
        }
        EXPECT_EQ(potato.change(row.sap), 0);
    }
}

TEST(Cells, StatesOfEachPair) {
    EXPECT_EQ(cellIn(CellKind::plant, Bathed::water).state, QStringLiteral("turgid"));
    EXPECT_EQ(cellIn(CellKind::plant, Bathed::isotonic).state, QStringLiteral("flaccid"));
    EXPECT_EQ(cellIn(CellKind::plant, Bathed::strong).state, QStringLiteral("plasmolysed"));
    EXPECT_EQ(cellIn(CellKind::blood, Bathed::water).state, QStringLiteral("burst (haemolysis)"));
    EXPECT_EQ(cellIn(CellKind::blood, Bathed::isotonic).state, QStringLiteral("normal"));
    EXPECT_EQ(cellIn(CellKind::blood, Bathed::strong).state, QStringLiteral("crenated (shrivelled)"));
}

TEST(OsmosisQuestion, KindOneEstimatesTheSapForEachPotato) {
    struct Case {
        const char* rose;
        const char* fell;
        double answer;
    };
    for (const Case& c : {Case{"3.6% in 0.2", "11.2% in 0.4", 0.25}, Case{"6.8% in 0.2", "7.6% in 0.4", 0.29},
                          Case{"10% in 0.2", "4% in 0.4", 0.34}, Case{"13.2% in 0.2", "14.4% in 0.6", 0.39}}) {
        const auto q = questionWith(1, {QStringLiteral("rose by ") + QString::fromUtf8(c.rose),
                                        QStringLiteral("fell by ") + QString::fromUtf8(c.fell)});
        ASSERT_TRUE(q.answer);
        EXPECT_DOUBLE_EQ(*q.answer, c.answer);
        EXPECT_EQ(q.answerText(), num(c.answer) + QStringLiteral(" mol/dm\u00B3"));
    }
    const auto q = questionWith(1, {QStringLiteral("rose by 6.8%")});
    EXPECT_EQ(q.working.value(1), QStringLiteral("From 0.2: 6.8 \u00F7 (6.8 + 7.6) of the way to 0.4 = 0.29 mol/dm\u00B3"));
    EXPECT_TRUE(q.check(QStringLiteral("0.28")));
    EXPECT_TRUE(q.check(QStringLiteral("0.30 mol/dm3")));
    EXPECT_FALSE(q.check(QStringLiteral("0.27")));
}

TEST(OsmosisQuestion, KindZeroReadsEitherMinus) {
    const auto q = questionWith(0, {QStringLiteral("mass 2.5 g"), QStringLiteral("became 2.2 g")});
    EXPECT_EQ(q.answerText(), kMinus + QStringLiteral("12 %"));
    EXPECT_EQ(q.working.value(1), QStringLiteral("= (2.2 \u2212 2.5) \u00F7 2.5 \u00D7 100 = ") + kMinus + QStringLiteral("12%"));
    for (const QString& typed : {QStringLiteral("-12"), kMinus + QStringLiteral("12"), QStringLiteral("-12 %"),
                                 QStringLiteral("It fell by -11.9 then 3")})
        EXPECT_TRUE(q.check(typed)) << typed.toStdString();
    for (const QString& typed : {QStringLiteral("-11.8"), QStringLiteral("12"), QStringLiteral("none"), QString()})
        EXPECT_FALSE(q.check(typed)) << typed.toStdString();
    const auto six = questionWith(0, {QStringLiteral("mass 5 g"), QStringLiteral("became 5.3 g")});
    EXPECT_TRUE(six.check(QStringLiteral("6.06")));
    EXPECT_FALSE(six.check(QStringLiteral("6.07")));
}

TEST(OsmosisQuestion, KindFiveRateOfRise) {
    const auto q = questionWith(5, {QStringLiteral("rose 18 mm in 20 minutes")});
    EXPECT_EQ(q.answerText(), QStringLiteral("0.9 mm/min"));
    EXPECT_TRUE(q.check(QStringLiteral("0.85")));
    EXPECT_TRUE(q.check(QStringLiteral("0.95")));
    EXPECT_FALSE(q.check(QStringLiteral("0.8")));
    const auto big = questionWith(5, {QStringLiteral("rose 12 mm in 10 minutes")});
    EXPECT_FALSE(big.check(QStringLiteral("1,200"))) << "commas are dropped: 1200";
}

TEST(OsmosisQuestion, ChoiceKindsAndTheirWords) {
    SeededRandom rng(3);
    const auto blood = OsmosisQuestion::make(2, rng);
    ASSERT_TRUE(blood.isChoice());
    EXPECT_EQ(blood.correct, QStringLiteral("They burst (haemolysis)"));
    EXPECT_TRUE(blood.choices->contains(blood.correct));
    EXPECT_TRUE(blood.check(blood.correct));
    EXPECT_TRUE(blood.unit.isEmpty());
    std::set<QString> openings, orders;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SeededRandom r(seed);
        const auto idea = OsmosisQuestion::make(4, r);
        EXPECT_TRUE(idea.text.endsWith(QStringLiteral(" \u2026")));
        EXPECT_EQ(idea.choices->size(), 4);
        openings.insert(idea.text);
        SeededRandom r3(seed);
        orders.insert(OsmosisQuestion::make(3, r3).choices->join(u'|'));
    }
    EXPECT_EQ(openings.size(), 3u);
    EXPECT_GT(orders.size(), 3u) << "the options are shuffled afresh";
}

TEST(OsmosisQuestion, NeverThePreviousKind) {
    SeededRandom rng(11);
    std::set<int> seen;
    int kind = OsmosisQuestion::random(rng, std::nullopt).kind;
    for (int i = 0; i < 300; ++i) {
        const auto q = OsmosisQuestion::random(rng, kind);
        EXPECT_NE(q.kind, kind);
        kind = q.kind;
        seen.insert(kind);
        // Every question's own answer is right.
        EXPECT_TRUE(q.check(q.isChoice() ? q.correct : q.answerText()));
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace qb::osmosis
