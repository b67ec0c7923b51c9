#include "quillbrook_desktop/screens/tools/oral/oral_question.h"

#include "quillbrook_desktop/screens/tools/oral/oral_model.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace qb::oral {
namespace {

QString utf(const char* s) { return QString::fromUtf8(s); }

// Questions of one kind over many seeds.
std::vector<OralQuestion> draws(int kind, int count = 300) {
    std::vector<OralQuestion> out;
    for (int seed = 1; seed <= count; ++seed) {
        SeededRandom rng(std::uint64_t(seed) * 7919);
        out.push_back(OralQuestion::make(kind, rng));
    }
    return out;
}

TEST(OralQuestion, EveryKindGivesFourDistinctChoicesHoldingTheAnswer) {
    for (int kind = 0; kind < OralQuestion::kKinds; ++kind)
        for (const OralQuestion& q : draws(kind)) {
            ASSERT_TRUE(q.isChoice());
            EXPECT_EQ(q.kind, kind);
            EXPECT_EQ(q.choices->size(), 4) << kind << ' ' << q.text.toStdString();
            EXPECT_EQ(QSet<QString>(q.choices->begin(), q.choices->end()).size(), q.choices->size()) << kind;
            EXPECT_TRUE(q.choices->contains(q.correct)) << kind;
            EXPECT_FALSE(q.working.isEmpty()) << kind;
        }
}

TEST(OralQuestion, SameSoundDistractorsDifferInSoundAndNeverUseVowelLetters) {
    static const QRegularExpression slashes(QStringLiteral("/([^/]+)/\\.$"));
    QSet<QString> asked;
    for (int kind : {0, 1})
        for (const OralQuestion& q : draws(kind, 600)) {
            // Lines 3 on name each distractor's sound; none is the asked one.
            QSet<QString> seen{slashes.match(q.working[0]).captured(1)};
            asked.insert(*seen.begin());
            for (qsizetype i = 2; i < q.working.size(); ++i) {
                const QString symbol = slashes.match(q.working[i]).captured(1);
                EXPECT_FALSE(seen.contains(symbol)) << q.working.join(" | ").toStdString();
                seen.insert(symbol);
            }
            if (kind == 1)
                for (const QString& c : *q.choices)
                    for (const char* vowelish : {"walked (ed)", "bridge (dge)", "quick (u)", "one (o)", "guest (gu)",
                                                 "tongue (ngue)", "use (u)"})
                        EXPECT_NE(c, vowelish);
            // The prompt word is never among the choices.
            const QString prompt = q.text.section(u'"', 3, 3);
            for (const QString& c : *q.choices) EXPECT_FALSE(c.startsWith(prompt + " (")) << q.text.toStdString();
        }
    EXPECT_EQ(asked.size(), 44) << "every sound can be asked";
}

TEST(OralQuestion, TheWorkedExampleOfTheVowelKind) {
    // Find a draw that asks about "head" with "friend" as the model answer.
    for (int seed = 1; seed < 20000; ++seed) {
        SeededRandom rng(seed);
        const OralQuestion q = OralQuestion::make(0, rng);
        if (!q.text.contains("\"head\"") || q.correct != "friend (ie)") continue;
        EXPECT_EQ(q.text, "Choose the word that has the same vowel sound as the letters \"ea\" in \"head\".");
        EXPECT_EQ(q.working[0], "The ea in head is /e/.");
        EXPECT_EQ(q.working[1], "friend has /e/ in \"ie\".");
        return;
    }
    FAIL() << "no draw asked about head";
}

TEST(OralQuestion, StressKinds) {
    for (const OralQuestion& q : draws(2)) {
        const int n = q.text.contains("third") ? 2 : q.text.contains("second") ? 1 : 0;
        // The first working line is the target's: stressed on n, never a
        // two-syllable word for the third syllable.
        const QString target = q.working[0];
        EXPECT_TRUE(target.startsWith(q.correct + ": ")) << target.toStdString();
        EXPECT_TRUE(target.contains(", stressed on the " + ordinal(n) + ":")) << target.toStdString();
        if (n == 2) EXPECT_GE(target.section(": ", 1, 1).count(utf("·")), 2);
        for (qsizetype i = 1; i < q.working.size(); ++i)
            EXPECT_FALSE(q.working[i].contains(", stressed on the " + ordinal(n) + ":"));
    }
    const QString longRule = stressGroups()[2].rule;
    for (const OralQuestion& q : draws(3)) {
        ASSERT_EQ(q.working.size(), 2);
        EXPECT_EQ(q.working[1], longRule);
        EXPECT_NE(q.correct, q.correct.toLower()) << "the stressed syllable in capitals";
        for (const QString& c : *q.choices) EXPECT_EQ(c.toLower(), q.correct.toLower()) << "the same word";
    }
}

TEST(OralQuestion, EmphasisSilentLettersAndMinimalSets) {
    for (const OralQuestion& q : draws(4)) {
        EXPECT_TRUE(q.text.startsWith("In \""));
        EXPECT_TRUE(q.working[0].startsWith("The stressed word is the new or contrasting information: "));
    }
    QSet<QString> seen;
    for (const OralQuestion& q : draws(5, 800)) {
        const QString letter = q.text.section(u'"', 1, 1);
        seen.insert(letter);
        const QString first = q.working[0];
        if (letter == "b") EXPECT_EQ(first.count(" and "), 1) << first.toStdString();
        if (letter == "d" || letter == "s") {
            EXPECT_TRUE(first.contains(", as in ")) << first.toStdString();
            EXPECT_FALSE(first.contains(" and ")) << first.toStdString();
        }
        EXPECT_TRUE(q.working[1].startsWith("It is sounded in "));
    }
    EXPECT_TRUE(seen.contains("d") && seen.contains("s") && seen.contains("b"));
    bool sawJ = false;
    for (const OralQuestion& q : draws(6, 400)) {
        ASSERT_EQ(q.working.size(), 2);
        if (q.text == "Which word contains the sound /j/?") {
            sawJ = true;
            EXPECT_EQ(q.working[0], "/j/: " + Phoneme::byKey("y")->description);
            EXPECT_EQ(q.correct, "use");
        }
    }
    EXPECT_TRUE(sawJ);
}

TEST(OralQuestion, RandomNeverRepeatsTheKind) {
    SeededRandom rng(42);
    std::optional<int> previous;
    QSet<int> kinds;
    for (int i = 0; i < 400; ++i) {
        const OralQuestion q = OralQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        kinds.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(kinds.size(), 7);
}

TEST(OralQuestion, TablesAsStated) {
    EXPECT_EQ(silentLetters().size(), 11u);
    EXPECT_EQ(minimalSets().size(), 23u);
    for (const MinimalSet& m : minimalSets()) {
        EXPECT_NE(Phoneme::bySymbol(m.symbol), nullptr) << m.symbol.toStdString();
        EXPECT_TRUE(m.words.contains(m.answer));
        EXPECT_EQ(m.words.size(), 4);
    }
}

} // namespace
} // namespace qb::oral
