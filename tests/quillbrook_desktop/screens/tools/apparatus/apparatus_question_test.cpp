#include "quillbrook_desktop/screens/tools/apparatus/apparatus_question.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::apparatus {
namespace {

const LabGas& gasNamed(const char* id) { return labGases()[std::size_t(*gasIndex(QString::fromUtf8(id)))]; }

TEST(ApparatusQuestion, TestTubeAndBoilingTubeNeverOfferEachOther) {
    const auto& table = apparatusTable();
    const int testtube = *apparatusIndex(QStringLiteral("testtube"));
    const int boiling = *apparatusIndex(QStringLiteral("boilingtube"));
    std::set<QString> offered;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const auto uses = ApparatusQuestion::aboutPiece(1, testtube, rng);
        EXPECT_EQ(uses.correct, table[std::size_t(testtube)].use);
        EXPECT_FALSE(uses.choices->contains(table[std::size_t(boiling)].use)) << seed;
        const auto names = ApparatusQuestion::aboutPiece(0, boiling, rng);
        EXPECT_FALSE(names.choices->contains(utf8("Test tube"))) << seed;
        EXPECT_EQ(names.choices->size(), 4);
        EXPECT_TRUE(names.choices->contains(names.correct));
        for (const QString& option : *uses.choices) offered.insert(option);
    }
    EXPECT_EQ(offered.size(), table.size() - 1) << "every other piece's use turns up";
    SeededRandom rng(1);
    const auto q = ApparatusQuestion::aboutPiece(1, *apparatusIndex(QStringLiteral("cylinder")), rng);
    EXPECT_EQ(q.text, utf8("What is a measuring cylinder used for?"));
    EXPECT_EQ(q.working, QStringList{utf8("Measuring cylinder: Measuring rough volumes of liquid, to about 0.5 cm³. Read the "
                                        "bottom of the meniscus at eye level.")});
}

TEST(ApparatusQuestion, BuretteSubtractionIsExactInHundredths) {
    SeededRandom rng(3);
    const auto q = ApparatusQuestion::burette(0, 0, rng);
    EXPECT_EQ(q.kind, 2);
    EXPECT_EQ(q.text, utf8("A burette reads 1.00 cm³ at the start of a titration and 11.00 cm³ at the end. What volume was run "
                         "out?"));
    EXPECT_EQ(q.correct, utf8("10.00 cm³"));
    QStringList options = *q.choices;
    options.sort();
    EXPECT_EQ(options, (QStringList{utf8("10.00 cm³"), utf8("10.50 cm³"), utf8("11.00 cm³"), utf8("12.00 cm³")}));
    EXPECT_EQ(q.working, QStringList{utf8("Volume run out = final reading − initial reading = 11.00 − 1.00 = 10.00 cm³.")});

    // The ends of the ranges, and a middle value that binary sums would spoil.
    for (const auto& [n, m, initial, volume] : std::vector<std::tuple<int, int, const char*, const char*>>{
             {280, 400, "15.00", "30.00"}, {204, 24, "11.20", "11.20"}, {1, 1, "1.05", "10.05"}}) {
        const auto b = ApparatusQuestion::burette(n, m, rng);
        EXPECT_TRUE(b.text.contains(utf8("reads ") + utf8(initial) + utf8(" cm³ at the start"))) << b.text.toStdString();
        EXPECT_EQ(b.correct, utf8(volume) + utf8(" cm³"));
        EXPECT_EQ(std::set<QString>(b.choices->begin(), b.choices->end()).size(), 4u) << n << ' ' << m;
    }
}

TEST(ApparatusQuestion, CollectingAGasNamesItsMethodNotDried) {
    struct Case {
        const char* gas;
        const char* correct;
        const char* first;
    };
    for (const Case& c :
         {Case{"ammonia", "Upward delivery (downward displacement of air)",
               "Ammonia (NH₃, Mr 17) is very soluble in water and lighter than air (Mr about 29)."},
          Case{"hcl", "Downward delivery (upward displacement of air)",
               "Hydrogen chloride (HCl, Mr 36.5) is very soluble in water and denser than air (Mr about 29)."},
          Case{"nitrogen", "Over water", "Nitrogen (N₂, Mr 28) is almost insoluble in water and about as dense as air (Mr about 29)."}}) {
        SeededRandom rng(5);
        const auto q = ApparatusQuestion::collecting(gasNamed(c.gas), rng);
        EXPECT_EQ(q.correct, utf8(c.correct)) << c.gas;
        ASSERT_EQ(q.working.size(), 2);
        EXPECT_EQ(q.working[0], utf8(c.first));
        EXPECT_EQ(q.working[1], utf8(c.correct) + utf8(": ") + collectNote(gasNamed(c.gas).collect()) + u'.');
        EXPECT_EQ(q.choices->size(), 4);
    }
    SeededRandom rng(2);
    EXPECT_EQ(ApparatusQuestion::collecting(gasNamed("hcl"), rng).text,
              utf8("How is hydrogen chloride usually collected in the laboratory?"));
}

TEST(ApparatusQuestion, KindsOverManySeeds) {
    bool nitrogenOffered = false;
    std::set<int> firstKinds;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const auto first = ApparatusQuestion::random(rng, std::nullopt);
        firstKinds.insert(first.kind);
        const auto next = ApparatusQuestion::random(rng, first.kind);
        EXPECT_NE(next.kind, first.kind) << seed;
        for (const auto& q : {first, next}) {
            EXPECT_TRUE(q.check(q.correct));
            EXPECT_EQ(q.choices->size(), 4) << q.kind;
            EXPECT_TRUE(q.choices->contains(q.correct)) << q.kind;
        }
        SeededRandom kinds(seed);
        const auto six = ApparatusQuestion::make(6, kinds);
        EXPECT_NE(six.correct, utf8("Nitrogen"));
        nitrogenOffered = nitrogenOffered || six.choices->contains(utf8("Nitrogen"));
        const auto three = ApparatusQuestion::make(3, kinds);
        EXPECT_TRUE(three.text.endsWith(utf8("is:")) || three.text.endsWith(utf8("read:")) ||
                    three.text.endsWith(utf8("nearest:")))
            << three.text.toStdString();
        const auto five = ApparatusQuestion::make(5, kinds);
        EXPECT_FALSE(five.text.endsWith(u':'));
        EXPECT_EQ(ApparatusQuestion::make(42, kinds).kind, 7);
        EXPECT_EQ(ApparatusQuestion::make(-1, kinds).kind, 7);
    }
    EXPECT_TRUE(nitrogenOffered) << "nitrogen is a wrong option of the test questions";
    EXPECT_EQ(firstKinds.size(), 8u);
    SeededRandom rng(9);
    const auto q = ApparatusQuestion::testing(gasNamed("so2"), rng);
    EXPECT_EQ(q.text, utf8("Which gas turns orange acidified potassium dichromate(VI) green?"));
    EXPECT_FALSE(q.check(utf8("sulphur dioxide"))) << "the check is exact";
}

} // namespace
} // namespace qb::apparatus
