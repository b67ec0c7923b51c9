#include "quillbrook_desktop/screens/tools/genetics/genetics_model.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::genetics {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

Genotype g(const char* code) {
    const QString c = QString::fromLatin1(code);
    // "XNXn", "XNY", "Tt": split into two alleles.
    if (c.startsWith(u'X')) return {c.left(2), c.mid(2)};
    return {c.left(1), c.mid(1)};
}

QString tallyText(const Tally& tally) {
    QStringList parts;
    for (const auto& [text, count] : tally) parts.append(QString::number(count) + u' ' + text);
    return parts.join(QStringLiteral(", "));
}

QString shown(const std::array<Genotype, 4>& cells) {
    QStringList parts;
    for (const Genotype& c : cells) parts.append(Cross::text(c));
    return parts.join(QStringLiteral(", "));
}

TEST(GeneticsCross, TheListedCrossesGiveTheirSquaresTalliesAndRatios) {
    struct Row {
        CrossKind kind;
        int trait;
        const char* p1;
        const char* p2;
        const char* offspring;
        const char* genotypes;
        const char* genotypeRatio;
        const char* phenotypes;
        const char* phenotypeRatio;
    };
    const std::vector<Row> rows{
        {CrossKind::monohybrid, 0, "Tt", "Tt", "TT, Tt, Tt, tt", "1 TT, 2 Tt, 1 tt", "1 : 2 : 1", "3 tall, 1 short", "3 : 1"},
        {CrossKind::monohybrid, 0, "TT", "tt", "Tt, Tt, Tt, Tt", "4 Tt", "1", "4 tall", "1"},
        {CrossKind::monohybrid, 0, "tt", "TT", "Tt, Tt, Tt, Tt", "4 Tt", "1", "4 tall", "1"},
        {CrossKind::incomplete, 0, "RW", "RW", "RR, RW, RW, WW", "1 RR, 2 RW, 1 WW", "1 : 2 : 1", "1 red, 2 pink, 1 white",
         "1 : 2 : 1"},
        {CrossKind::blood, 0, "AO", "BO", "AB, AO, BO, OO", "1 AB, 1 AO, 1 BO, 1 OO", "1 : 1 : 1 : 1",
         "1 group AB, 1 group A, 1 group B, 1 group O", "1 : 1 : 1 : 1"},
        {CrossKind::blood, 0, "BO", "AO", "AB, BO, AO, OO", "1 AB, 1 BO, 1 AO, 1 OO", "1 : 1 : 1 : 1",
         "1 group AB, 1 group B, 1 group A, 1 group O", "1 : 1 : 1 : 1"},
        {CrossKind::blood, 0, "OO", "OO", "OO, OO, OO, OO", "4 OO", "1", "4 group O", "1"},
        {CrossKind::blood, 0, "AB", "AB", "AA, AB, AB, BB", "1 AA, 2 AB, 1 BB", "1 : 2 : 1", "1 group A, 2 group AB, 1 group B",
         "1 : 2 : 1"},
        {CrossKind::sickle, 0, "AS", "AS", "AA, AS, AS, SS", "1 AA, 2 AS, 1 SS", "1 : 2 : 1",
         "1 normal, 2 carrier (sickle-cell trait), 1 sickle-cell anaemia", "1 : 2 : 1"},
        {CrossKind::sexLinked, 0, "XNXn", "XNY", "XᴺXᴺ, XᴺY, XᴺXⁿ, XⁿY", "1 XᴺXᴺ, 1 XᴺY, 1 XᴺXⁿ, 1 XⁿY", "1 : 1 : 1 : 1",
         "1 normal female, 1 normal male, 1 carrier female (normal vision), 1 colour-blind male", "1 : 1 : 1 : 1"},
        {CrossKind::monohybrid, 3, "Aa", "aa", "Aa, Aa, aa, aa", "2 Aa, 2 aa", "1 : 1", "2 normal skin colour, 2 albinism",
         "1 : 1"},
    };
    for (const Row& r : rows) {
        const Cross c{r.kind, &traits()[std::size_t(r.trait)], g(r.p1), g(r.p2)};
        const QString name = QString::fromLatin1(r.p1) + QStringLiteral(" x ") + QString::fromLatin1(r.p2);
        EXPECT_EQ(shown(c.offspring()), u8(r.offspring)) << name.toStdString();
        EXPECT_EQ(tallyText(c.genotypeTally()), u8(r.genotypes)) << name.toStdString();
        EXPECT_EQ(Cross::ratio(counts(c.genotypeTally())), u8(r.genotypeRatio)) << name.toStdString();
        EXPECT_EQ(tallyText(c.phenotypeTally()), u8(r.phenotypes)) << name.toStdString();
        EXPECT_EQ(Cross::ratio(counts(c.phenotypeTally())), u8(r.phenotypeRatio)) << name.toStdString();
    }
}

TEST(GeneticsCross, SexLinkedSonsAndDaughters) {
    const Cross carrier{CrossKind::sexLinked, &traits()[0], g("XNXn"), g("XNY")};
    EXPECT_EQ(sonsAndDaughters(carrier), u8("Of the sons, 1/2 colour blind. Of the daughters, 0 colour blind and 1/2 carriers."));
    const Cross blind{CrossKind::sexLinked, &traits()[0], g("XnXn"), g("XNY")};
    EXPECT_EQ(sonsAndDaughters(blind), u8("Of the sons, 1 colour blind. Of the daughters, 0 colour blind and 1 carriers."));
    EXPECT_EQ(Cross::text(g("XnY")), u8("XⁿY"));
    // The female and male lists differ; every other kind serves both parents alike.
    EXPECT_EQ(Cross::genotypes(CrossKind::sexLinked, traits()[0], true).size(), 2u);
    EXPECT_EQ(Cross::genotypes(CrossKind::sexLinked, traits()[0]).size(), 3u);
    EXPECT_EQ(Cross::genotypes(CrossKind::blood, traits()[0], true), Cross::genotypes(CrossKind::blood, traits()[0]));
}

TEST(GeneticsCross, FractionsRatiosAndTheGcd) {
    const std::vector<std::tuple<int, int, const char*>> fractions{
        {0, 4, "0"}, {1, 4, "1/4"}, {2, 4, "1/2"}, {3, 4, "3/4"}, {4, 4, "1"}, {1, 2, "1/2"}, {2, 2, "1"}, {0, 2, "0"}};
    for (const auto& [count, total, text] : fractions) EXPECT_EQ(Cross::fraction(count, total), text) << count << '/' << total;
    EXPECT_EQ(Cross::fraction(3), QStringLiteral("3/4")) << "out of 4 by default";
    EXPECT_EQ(Cross::ratio({2, 2}), QStringLiteral("1 : 1"));
    EXPECT_EQ(Cross::ratio({4}), QStringLiteral("1"));
    EXPECT_EQ(Cross::gcd(0, 4), 4);
    EXPECT_EQ(Cross::gcd(-6, 4), 2) << "the remainder taken as never negative";
}

TEST(GeneticsCross, TheRuleTextsAndTheTraitOptions) {
    EXPECT_EQ(ruleNote(CrossKind::monohybrid, traits()[0]),
              QStringLiteral("Tall (T) is dominant; short (t) shows only when both alleles are t."));
    EXPECT_EQ(ruleNote(CrossKind::incomplete, traits()[0]),
              QStringLiteral("Red (R) and white (W) flowers: neither is dominant, so RW is pink (incomplete dominance)."));
    EXPECT_EQ(ruleNote(CrossKind::sickle, traits()[0]),
              QStringLiteral("Haemoglobin A and S: AA is normal, AS is a carrier with the sickle-cell trait, SS has sickle-cell "
                             "anaemia."));
    EXPECT_EQ(ruleNote(CrossKind::blood, traits()[0]),
              QStringLiteral("A and B are codominant; both are dominant to O. Groups: A (AA or AO), B (BB or BO), AB, O (OO)."));
    EXPECT_EQ(ruleNote(CrossKind::sexLinked, traits()[0]),
              u8("Colour blindness is carried on the X chromosome: Xⁿ is recessive to Xᴺ, and the Y carries no allele for it."));
    EXPECT_EQ(traits()[0].optionText(), QStringLiteral("pea plants: tall (T) / short (t)"));
}

// Draws questions of a kind from successive seeds until one matches.
GeneticsQuestion findQuestion(int kind, const std::function<bool(const GeneticsQuestion&)>& match) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        GeneticsQuestion q = GeneticsQuestion::make(kind, rng);
        if (match(q)) return q;
    }
    ADD_FAILURE() << "no such question of kind " << kind;
    return {};
}

TEST(GeneticsQuestions, FractionAnswersFollowTheirCrosses) {
    const QStringList fractions{QStringLiteral("0"), QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("3/4"),
                                QStringLiteral("1")};
    const auto tt = [](const GeneticsQuestion& q) { return q.cross.parent2 == g("TT"); };
    const GeneticsQuestion shortAsked = findQuestion(0, [&](const GeneticsQuestion& q) {
        return tt(q) && q.text.endsWith(QStringLiteral("be short?"));
    });
    EXPECT_EQ(shortAsked.answer, QStringLiteral("0"));
    EXPECT_EQ(shortAsked.choices, fractions) << "fixed, never shuffled";
    EXPECT_EQ(shortAsked.text, QStringLiteral("In pea plants, tall (T) is dominant to short (t). A Tt parent is crossed with a "
                                              "TT parent. What fraction of the offspring will be short?"));
    const GeneticsQuestion tallAsked = findQuestion(0, [&](const GeneticsQuestion& q) {
        return tt(q) && q.text.endsWith(QStringLiteral("be tall?"));
    });
    EXPECT_EQ(tallAsked.answer, QStringLiteral("1"));
    EXPECT_EQ(findQuestion(0, [](const GeneticsQuestion& q) {
                  return q.cross.parent2 == g("tt") && q.text.endsWith(QStringLiteral("be short?"));
              }).answer,
              QStringLiteral("1/2"));

    EXPECT_EQ(findQuestion(1, [](const GeneticsQuestion& q) { return q.cross.parent1 == g("SS"); }).answer,
              QStringLiteral("1/2"));
    EXPECT_EQ(findQuestion(1, [](const GeneticsQuestion& q) { return q.cross.parent1 == g("AS"); }).answer,
              QStringLiteral("1/4"));
    for (const char* group : {"group A", "group B", "group AB", "group O"})
        EXPECT_EQ(findQuestion(2, [&](const GeneticsQuestion& q) { return q.text.endsWith(QString::fromLatin1(group) + u'?'); })
                      .answer,
                  QStringLiteral("1/4"));
    EXPECT_EQ(findQuestion(3, [](const GeneticsQuestion& q) { return q.text.contains(QStringLiteral("sons")); }).answer,
              QStringLiteral("1/2"));
    EXPECT_EQ(findQuestion(3, [](const GeneticsQuestion& q) { return q.text.contains(QStringLiteral("all their")); }).answer,
              QStringLiteral("1/4"));

    const GeneticsQuestion ratio = findQuestion(4, [](const GeneticsQuestion& q) { return q.cross.trait == &traits()[0]; });
    EXPECT_EQ(ratio.choices, (QStringList{QStringLiteral("3 : 1 (tall : short)"), QStringLiteral("1 : 2 : 1"),
                                          QStringLiteral("1 : 1"), QStringLiteral("All tall")}));
    EXPECT_EQ(ratio.answer, ratio.choices.first());
}

TEST(GeneticsQuestions, EveryKindComesAndAKindMayRepeat) {
    SeededRandom rng(42);
    std::set<int> kinds;
    bool repeated = false;
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        const GeneticsQuestion q = GeneticsQuestion::random(rng);
        EXPECT_TRUE(q.choices.contains(q.answer)) << q.text.toStdString();
        kinds.insert(q.kind);
        repeated = repeated || q.kind == previous;
        previous = q.kind;
    }
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_TRUE(repeated);
}

} // namespace
} // namespace qb::genetics
