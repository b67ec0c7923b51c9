#include "quillbrook_desktop/screens/tools/photosynthesis/photo_model.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::photo {
namespace {

const QString kLight = QStringLiteral("Light is the limiting factor: move the lamp closer");
const QString kCo2 = QStringLiteral("Carbon dioxide is the limiting factor: add more hydrogencarbonate");
const QString kWarm = QStringLiteral(
    "Temperature is the limiting factor: light and carbon dioxide are plentiful, so the enzymes set the pace");
const QString kHot = QStringLiteral("Too hot: the enzymes are being damaged, and the rate falls whatever the light");

PhotoQuestion questionWith(int kind, const QStringList& parts) { return test::questionWith<PhotoQuestion>(kind, parts); }

TEST(Pondweed, TheWorkedSetUps) {
    struct Case {
        double d, c, t;
        const char* rate;
        QString limiting;
    };
    for (const Case& s : {Case{40, 1, 25, "2.3", kLight}, Case{20, 1, 25, "9.2", kLight}, Case{10, 1, 25, "25.9", kCo2},
                          Case{10, 2, 25, "29.5", kWarm}, Case{10, 2, 32, "48", kWarm}, Case{10, 2, 45, "16.3", kHot},
                          Case{10, 0, 32, "2", kCo2}, Case{10, 2, 48, "0", kHot}, Case{5, 2, 55, "0", kHot}}) {
        const Pondweed p{s.d, s.c, s.t};
        EXPECT_EQ(num(p.rate()), QString::fromUtf8(s.rate)) << s.d << " cm " << s.c << " % " << s.t << " °C";
        EXPECT_EQ(p.limiting(), s.limiting) << s.d << " cm " << s.c << " % " << s.t << " °C";
    }
    EXPECT_EQ((Pondweed{10, 1, 25}.light()), 100);
    EXPECT_EQ((Pondweed{10, 1, 25}.byLight()), 60);
    EXPECT_EQ((Pondweed{5, 1, 25}.light()), 400);
    EXPECT_DOUBLE_EQ((Pondweed{50, 1, 25}.light()), 4);
    EXPECT_EQ((Pondweed{40, 1, 25}.byLight()), 3.75);
}

TEST(Pondweed, TiesAndTheEdgeOfTooHot) {
    // The cap meets the ceiling exactly: carbon dioxide is named.
    const Pondweed tie{10, 1.15, 30};
    EXPECT_EQ(tie.least(), 48);
    EXPECT_EQ(tie.cap(), 48);
    EXPECT_EQ(tie.limiting(), kCo2);
    EXPECT_EQ((Pondweed{10, 2, 40}.limiting()), kWarm);
    EXPECT_EQ((Pondweed{10, 2, 40.5}.limiting()), kHot);
    EXPECT_EQ((Pondweed{20, 2, 32}.warmth()), 1);
    EXPECT_NEAR((Pondweed{20, 2, 22}.warmth()), 0.5, 1e-15);
    EXPECT_EQ((Pondweed{20, 2, 60}.warmth()), 0);
    // rateAt follows the rate at the plant's own light.
    const Pondweed p{20, 1, 25};
    EXPECT_DOUBLE_EQ(p.rateAt(p.light()), p.rate());
}

TEST(Enzymes, ActivityTimesAndDenaturing) {
    const auto& amylase = enzymeTable()[0];
    const auto& pepsin = enzymeTable()[1];
    EXPECT_EQ(amylase.activity(37, 7), 1);
    EXPECT_EQ(*amylase.digestTime(37, 7), 60);
    EXPECT_EQ(num(amylase.activity(20, 7) * 100, 0), QStringLiteral("31"));
    EXPECT_EQ(num(*amylase.digestTime(20, 7), 0), QStringLiteral("195"));
    EXPECT_EQ(num(amylase.activity(49, 7), 3), QStringLiteral("0.148"));
    EXPECT_FALSE(amylase.denatured(49, 7));
    EXPECT_TRUE(amylase.denatured(50, 7));
    EXPECT_EQ(amylase.activity(50, 7), 0);
    EXPECT_FALSE(amylase.digestTime(50, 7));
    EXPECT_TRUE(amylase.denatured(37, 2));
    EXPECT_EQ(pepsin.activity(37, 2), 1);
    EXPECT_FALSE(pepsin.denatured(37, 6));
    EXPECT_TRUE(pepsin.denatured(37, 6.5));
    EXPECT_EQ(num(1 / *enzymeTable()[3].digestTime(37, 8), 4), QStringLiteral("0.0167"));
}

TEST(PhotoQuestion, NumericKinds) {
    const auto k1 = questionWith(1, {QStringLiteral("from 20 cm to 6.7 cm")});
    EXPECT_EQ(k1.working.value(1), QStringLiteral("= (20 \u00F7 6.7)\u00B2 = 3\u00B2 = 9 times"));
    EXPECT_EQ(k1.answerText(), QStringLiteral("9"));

    const auto k2 = questionWith(2, {QStringLiteral("took 80 s")});
    EXPECT_EQ(k2.answerText(), QStringLiteral("0.0125 s\u207B\u00B9"));
    EXPECT_TRUE(k2.check(QStringLiteral("0.0125")));
    EXPECT_TRUE(k2.check(QStringLiteral("0.0126")));
    EXPECT_FALSE(k2.check(QStringLiteral("0.014")));

    const auto k3 = questionWith(3, {QStringLiteral("from 20 to 25 bubbles")});
    EXPECT_EQ(k3.answerText(), QStringLiteral("25%"));
    EXPECT_TRUE(k3.check(QStringLiteral("24.9")));
    EXPECT_TRUE(k3.check(QStringLiteral("25.1 %")));
    EXPECT_FALSE(k3.check(QStringLiteral("25.2")));
    EXPECT_FALSE(k3.check(QStringLiteral("\u221225"))) << "a typed minus is a minus";
    EXPECT_FALSE(k3.check(QStringLiteral("no idea")));
    const auto thousand = questionWith(3, {QStringLiteral("from 10 to 20 bubbles")});
    EXPECT_FALSE(thousand.check(QStringLiteral("1,000"))) << "read as 1000";
    EXPECT_TRUE(thousand.check(QStringLiteral("1,00"))) << "read as 100";

    const auto k0 = questionWith(0, {QStringLiteral("gave off 60 bubbles of gas in 3 minutes")});
    EXPECT_EQ(k0.answerText(), QStringLiteral("20 bubbles per minute"));
}

TEST(PhotoQuestion, ChoiceKindsShuffleToTheirIndex) {
    std::set<int> places;
    for (std::uint64_t seed = 0; seed < 80; ++seed) {
        for (int kind : {4, 5, 6, 7}) {
            SeededRandom rng(seed);
            const auto q = PhotoQuestion::make(kind, rng);
            ASSERT_TRUE(q.isChoice());
            ASSERT_EQ(q.choices->size(), 4);
            EXPECT_EQ(q.choices->value(q.correctIndex), q.correct);
            EXPECT_EQ(q.answerText(), q.correct);
            EXPECT_FALSE(q.check(q.correct)) << "choices are judged by the index";
            EXPECT_EQ(QSet<QString>(q.choices->begin(), q.choices->end()).size(), 4) << "no option twice";
            places.insert(q.correctIndex);
        }
        SeededRandom rng(seed);
        const auto ph = PhotoQuestion::make(5, rng);
        EXPECT_TRUE(ph.text.startsWith(QStringLiteral("At about which pH does ")));
        EXPECT_FALSE(ph.text.contains(QStringLiteral("lipase")));
    }
    EXPECT_EQ(places.size(), 4u);
    const auto pepsin = questionWith(5, {QStringLiteral("pepsin")});
    EXPECT_EQ(pepsin.correct, QStringLiteral("pH 2"));
    EXPECT_EQ(pepsin.working.value(0),
              QStringLiteral("Pepsin works in the stomach, which is acidic (hydrochloric acid): its best pH is about 2."));
    SeededRandom rng(1);
    EXPECT_EQ(PhotoQuestion::make(42, rng).kind, 7);
}

TEST(PhotoQuestion, NeverThePreviousKind) {
    SeededRandom rng(5);
    int kind = PhotoQuestion::random(rng, std::nullopt).kind;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const auto q = PhotoQuestion::random(rng, kind);
        EXPECT_NE(q.kind, kind);
        kind = q.kind;
        seen.insert(kind);
        if (!q.isChoice()) EXPECT_TRUE(q.check(q.answerText()));
    }
    EXPECT_EQ(seen.size(), 8u);
}

} // namespace
} // namespace qb::photo
