#include "quillbrook_desktop/screens/tools/map/map_question.h"

#include <gtest/gtest.h>

#include <QSet>

namespace qb::map {
namespace {

namespace mq = map_question;

QString u(const char* s) { return QString::fromUtf8(s); }

void expectFourDistinct(const PracticeQuestion& q, const QString& where) {
    ASSERT_TRUE(q.isChoice()) << where.toStdString();
    EXPECT_EQ(q.choices->size(), 4) << where.toStdString();
    EXPECT_EQ(QSet<QString>(q.choices->begin(), q.choices->end()).size(), 4) << where.toStdString();
    EXPECT_TRUE(q.choices->contains(q.correct)) << where.toStdString();
}

TEST(MapQuestion, EdgeExamples) {
    const PracticeQuestion k0 = mq::oneCentimetre(20000);
    EXPECT_EQ(k0.text, "On a map of scale 1:20 000, how much ground does 1 cm on the map stand for?");
    EXPECT_EQ(*k0.choices, (QStringList{"0.2 km", "2 km", "0.02 km", "20 km"}));
    EXPECT_EQ(k0.correct, "0.2 km");

    const PracticeQuestion k1 = mq::mapToGround(50000, 7.4);
    EXPECT_EQ(k1.working, (QStringList{u("7.4 cm × 50 000 = 370 000 cm on the ground."),
                                       u("÷ 100 000 cm in a kilometre = 3.7 km.")}));
    EXPECT_EQ(*k1.choices, (QStringList{"3.7 km", "37 km", "0.37 km", "7.4 km"}));

    const PracticeQuestion k2 = mq::groundToMap(25000, 8);
    EXPECT_EQ(k2.text, "A road is 2 km long. How long is it on a map of scale 1:25 000?");
    EXPECT_EQ(k2.working, (QStringList{"2 km = 200 000 cm on the ground.", u("÷ 25 000 = 8 cm on the map.")}));
    EXPECT_EQ(*k2.choices, (QStringList{"8 cm", "80 cm", "0.8 cm", "16 cm"}));

    const PracticeQuestion k3 = mq::area(100000, 2, 10);
    EXPECT_EQ(k3.working,
              (QStringList{u("Each side: 2 cm × 100 000 = 2 km on the ground, so each square is 2 × 2 = 4 km²."),
                           u("10 squares × 4 km² = 40 km².")}));
    EXPECT_EQ(*k3.choices, (QStringList{u("40 km²"), u("20 km²"), u("400 km²"), u("4 km²")}));

    const PracticeQuestion k4 = mq::gradient(100, 25, 80);
    EXPECT_EQ(k4.text, "Point A is 180 m above sea level and point B is 80 m. They are 2.5 km apart on the ground. "
                       "What is the average gradient between them?");
    EXPECT_EQ(k4.working,
              (QStringList{u("Vertical interval: 180 − 80 = 100 m. Horizontal equivalent: 2.5 km = 2500 m."),
                           u("Gradient = vertical interval ÷ horizontal equivalent = 100 ÷ 2500 = 1 in 25.")}));
    EXPECT_EQ(*k4.choices, (QStringList{"1 in 25", "1 in 250", "1 in 50", "1 in 13"}));

    const PracticeQuestion k5 = mq::landform(*Landform::find("cone"), {"Ridge", "Spur", "Valley", "Col (saddle)"});
    EXPECT_EQ(k5.text, "On a topographical map: closed contours, nearly round and evenly spaced, the highest in the "
                       "middle. What is it?");
    EXPECT_EQ(*k5.choices, (QStringList{"Conical hill", "Ridge", "Spur", "Valley"}));

    const MapFeature& trig = *MapLand::findFeature("trig");
    const PracticeQuestion at = mq::gridReference(trig, 0, {"the village", "the church", "the market"});
    EXPECT_EQ(at.text, "On the map on the Grid page, what is at grid reference 232458?");
    EXPECT_EQ(at.correct, "the trigonometrical station");
    EXPECT_EQ(*mq::gridReference(trig, 1, {}).choices, (QStringList{"2345", "4523", "2445", "2346"}));
    EXPECT_EQ(*mq::gridReference(trig, 2, {}).choices, (QStringList{"232458", "458232", "242458", "232468"}));

    const PracticeQuestion k7 = mq::exaggeration(50000, 20);
    EXPECT_EQ(k7.working, (QStringList{"Across: 1 cm stands for 50 000 cm = 500 m. Up: 1 cm stands for 20 m.",
                                       u("Vertical exaggeration = 500 ÷ 20 = 25: the land is drawn 25 times steeper "
                                         "than it is.")}));
    EXPECT_EQ(*k7.choices, (QStringList{"25 times", "250 times", "50 times", "500 times"}));
}

TEST(MapQuestion, EveryDrawGivesFourDistinctChoices) {
    for (int s : mq::oneCentimetreScales())
        expectFourDistinct(mq::oneCentimetre(s), QString("0 %1").arg(s));
    for (int s : mq::mapToGroundScales())
        for (int tenths = 10; tenths <= 150; ++tenths)
            expectFourDistinct(mq::mapToGround(s, tenths / 10.0), QString("1 %1 %2").arg(s).arg(tenths));
    for (int s : mq::groundToMapScales())
        for (int f = 2; f <= 20; ++f)
            expectFourDistinct(mq::groundToMap(s, f), QString("2 %1 %2").arg(s).arg(f));
    for (const auto& [s, c] : mq::areaScales())
        for (int n = 4; n <= 20; ++n)
            expectFourDistinct(mq::area(s, c, n), QString("3 %1 %2").arg(s).arg(n));
    for (int v : mq::gradientRises())
        for (int n : mq::gradientOneIns())
            for (int k = 0; k < 23; ++k)
                expectFourDistinct(mq::gradient(v, n, 80 + 10 * k), QString("4 %1 %2").arg(v).arg(n));
    for (const MapFeature& f : MapLand::features()) {
        QStringList others;
        for (const MapFeature& o : MapLand::features())
            if (o.id != f.id) others << o.phrase;
        for (int sub = 0; sub < 3; ++sub)
            expectFourDistinct(mq::gridReference(f, sub, others), "6 " + f.id);
    }
    for (const auto& [s, m] : mq::exaggerationScales())
        expectFourDistinct(mq::exaggeration(s, m), QString("7 %1 %2").arg(s).arg(m));
}

TEST(MapQuestion, DrawnQuestionsNeverRepeatAKindAndShuffleTheirChoices) {
    SeededRandom rng(57);
    std::optional<int> previous;
    QSet<int> seen;
    bool answerMoved = false;
    for (int round = 0; round < 300; ++round) {
        const PracticeQuestion q = mq::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        ASSERT_GE(q.kind, 0);
        ASSERT_LT(q.kind, mq::kinds);
        expectFourDistinct(q, QString("drawn kind %1").arg(q.kind));
        answerMoved = answerMoved || q.choices->front() != q.correct;
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), mq::kinds);
    EXPECT_TRUE(answerMoved);
    // A kind outside the table builds the last kind.
    SeededRandom other(1);
    EXPECT_EQ(mq::make(42, other).kind, 7);
    EXPECT_EQ(mq::make(-1, other).kind, 7);
}

} // namespace
} // namespace qb::map
