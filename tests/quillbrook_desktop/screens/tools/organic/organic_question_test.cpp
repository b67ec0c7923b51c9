#include "quillbrook_desktop/screens/tools/organic/organic_question.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::organic {
namespace {

using S = OrganicSeries;


void expectWellFormed(const OrganicQuestion& q) {
    ASSERT_TRUE(q.choices.has_value());
    EXPECT_EQ(q.choices->size(), 4) << q.text.toStdString();
    EXPECT_TRUE(q.choices->contains(q.correct)) << q.text.toStdString();
    EXPECT_EQ(QStringList(*q.choices).removeDuplicates(), 0);
    EXPECT_TRUE(q.check(q.correct));
    EXPECT_FALSE(q.working.isEmpty());
}

TEST(OrganicNaming, WrongNamesOfTheMoleculesThePracticeAsksAbout) {
    SeededRandom rng(3);
    const OrganicQuestion q = OrganicQuestion::naming(molecule(S::alkane, 4, 1, {2}), rng);
    EXPECT_EQ(q.text, QStringLiteral("What is the IUPAC name of CH₃CH(CH₃)CH₂CH₃?"));
    EXPECT_EQ(q.correct, QStringLiteral("2-methylbutane"));
    const QStringList allowed{"3-methylbutane",    "pentane",           "2,2-dimethylpropane", "2-methylpentane",
                              "2-methylpropane",   "2-methylbut-1-ene", "2-methylbutan-1-ol"};
    EXPECT_EQ(wrongNames(molecule(S::alkane, 4, 1, {2})), allowed) << "collected in order";
    for (const QString& option : *q.choices)
        if (option != q.correct) EXPECT_TRUE(allowed.contains(option)) << option.toStdString();
    expectWellFormed(q);

    // An acid has no wrong end, and the shorter chain would leave no room.
    EXPECT_EQ(wrongNames(molecule(S::acid, 3, 1, {2})),
              (QStringList{"2-methylbutanoic acid", "2-methylpropane", "2-methylpropan-1-ol"}));
    EXPECT_EQ(wrongNames(molecule(S::alkane, 3, 1, {2})),
              (QStringList{"butane", "2-methylbutane", "2-methylpropene", "2-methylpropan-1-ol"}));

    for (const Molecule& m : namingList()) {
        const QStringList wrong = wrongNames(m);
        EXPECT_GE(wrong.size(), 3) << m.name().toStdString();
        EXPECT_FALSE(wrong.contains(m.name()));
    }
}

TEST(OrganicQuestion, EveryKindIsWellFormedAndNeverRepeats) {
    SeededRandom rng(11);
    std::optional<int> previous;
    std::set<int> kinds;
    for (int i = 0; i < 400; ++i) {
        const OrganicQuestion q = OrganicQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        kinds.insert(q.kind);
        expectWellFormed(q);
        previous = q.kind;
    }
    EXPECT_EQ(kinds.size(), 8u);
}

TEST(OrganicQuestion, MolecularFormulaOffsetsAreTakenInOrder) {
    // Seek the ethene and ethyne questions among seeded draws.
    std::set<QString> seen;
    for (std::uint64_t seed = 1; seed < 400 && seen.size() < 2; ++seed) {
        SeededRandom rng(seed);
        const OrganicQuestion q = OrganicQuestion::make(2, rng);
        QStringList wrong = *q.choices;
        wrong.removeOne(q.correct);
        std::sort(wrong.begin(), wrong.end());
        if (q.correct == QStringLiteral("C₂H₄")) {
            EXPECT_EQ(wrong, (QStringList{"C₂H₂", "C₂H₆", "C₂H₈"}));
            seen.insert(q.correct);
        }
        if (q.correct == QStringLiteral("C₂H₂")) {
            EXPECT_EQ(wrong, (QStringList{"C₂H₄", "C₂H₆", "C₂H₈"}));
            seen.insert(q.correct);
        }
        if (q.correct == QStringLiteral("C₅H₁₂O"))
            EXPECT_EQ(q.working.front(),
                      QStringLiteral("General formula C_{n}H_{2n+1}OH, with n = 5: C₅H₁₂O, written C₅H₁₁OH."));
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(OrganicQuestion, IsomerCountsNeedsAndAlcoholClasses) {
    bool chloropropanes = false;
    for (std::uint64_t seed = 1; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const OrganicQuestion four = OrganicQuestion::make(4, rng);
        EXPECT_FALSE(four.text.contains(QStringLiteral("C₄H₈"))) << "the butenes are never asked";
        if (four.text.contains(QStringLiteral("C₃H₇Cl"))) {
            chloropropanes = true;
            QStringList sorted = *four.choices;
            sorted.sort();
            EXPECT_EQ(sorted, (QStringList{"1", "2", "3", "4"}));
            EXPECT_EQ(four.correct, QStringLiteral("2"));
        }

        const OrganicQuestion six = OrganicQuestion::make(6, rng);
        for (const char* id : {"bromine", "permanganate", "sodium", "carbonate"})
            EXPECT_FALSE(six.working.front().startsWith(organicReaction(QString::fromLatin1(id))->equation)) << id;
        for (const QString& option : *six.choices) {
            bool isNeed = false;
            for (const OrganicReaction& r : organicReactions()) isNeed = isNeed || r.need == option;
            EXPECT_TRUE(isNeed) << option.toStdString();
        }

        const OrganicQuestion seven = OrganicQuestion::make(7, rng);
        const QString cls = seven.text.section(QLatin1Char(' '), 5, 5);
        for (const QString& option : *seven.choices) {
            Molecule found;
            for (const Molecule& m : alcoholsList())
                if (m.name() == option) found = m;
            ASSERT_EQ(found.series, S::alkanol) << option.toStdString();
            EXPECT_EQ(found.alcoholClass() == cls, option == seven.correct) << option.toStdString();
        }
        if (cls == QStringLiteral("tertiary"))
            EXPECT_TRUE(seven.correct == QStringLiteral("2-methylpropan-2-ol") ||
                        seven.correct == QStringLiteral("2-methylbutan-2-ol"));
    }
    EXPECT_TRUE(chloropropanes);
}

} // namespace
} // namespace qb::organic
