#include "quillbrook_desktop/screens/tools/evolution/evolution_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace qb::evolution {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(ClassTraits, ModeIsTheFirstLargestClass) {
    const std::vector<std::pair<const char*, const char*>> modes{
        {"height", "160–164"}, {"span", "19–20"}, {"blood", "O"}, {"tongue", "Can roll"}, {"finger", "Loop"}};
    for (const auto& [id, mode] : modes) {
        const ClassTrait* t = classTrait(QString::fromLatin1(id));
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->mode(), u8(mode)) << id;
        int sum = 0;
        for (int c : t->counts) sum += c;
        EXPECT_EQ(sum, 40) << id;
    }
    EXPECT_EQ(classTrait(QStringLiteral("eyes")), nullptr);
    // A tie goes to the leftmost class.
    const ClassTrait tie{QStringLiteral("x"), QStringLiteral("X"), {}, {QStringLiteral("a"), QStringLiteral("b")}, {5, 5}};
    EXPECT_EQ(tie.mode(), QStringLiteral("a"));
}

TEST(MothWorld, SootyGenerationsRaiseTheDarkAndCleanOnesUndoThem) {
    MothWorld w;
    w.sooty = true;
    const std::vector<double> sooty{0.0865, 0.1457, 0.2349, 0.3559, 0.4986, 0.6416, 0.7632, 0.8529, 0.9126, 0.9495};
    for (double expected : sooty) {
        w.next();
        EXPECT_NEAR(w.dark, expected, 5e-5);
    }
    w.sooty = false;
    for (int i = 0; i < 10; ++i) w.next();
    EXPECT_NEAR(w.dark, 0.05, 1e-9);
    ASSERT_EQ(w.generations(), 20) << "changing the bark keeps the history";
    EXPECT_TRUE(w.history[9].second);
    EXPECT_FALSE(w.history[10].second);
    EXPECT_EQ(w.curve().size(), 21u);

    MothWorld clean;
    clean.next();
    EXPECT_NEAR(clean.dark, 0.0284, 5e-5);

    w.sooty = true;
    w.reset();
    EXPECT_EQ(w.dark, 0.05);
    EXPECT_FALSE(w.sooty) << "reset cleans the bark";
    EXPECT_TRUE(w.history.empty());
}

EvolutionQuestion find(int kind, const std::function<bool(const EvolutionQuestion&)>& match) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        EvolutionQuestion q = EvolutionQuestion::make(kind, rng);
        if (match(q)) return q;
    }
    ADD_FAILURE() << "no such question of kind " << kind;
    return {};
}

TEST(EvolutionQuestions, ClassCountOptions) {
    EXPECT_EQ(countOptions(2), (QStringList{"2", "4", "0", "6"}));
    EXPECT_EQ(countOptions(0), (QStringList{"0", "2", "4", "5"}));
    EXPECT_EQ(countOptions(1), (QStringList{"1", "3", "5", "6"}));
    const EvolutionQuestion ab = find(4, [](const EvolutionQuestion& q) { return q.text.endsWith(QStringLiteral(": AB?")); });
    EXPECT_EQ(ab.correct, QStringLiteral("2"));
    QStringList sorted = *ab.choices;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"0", "2", "4", "6"}));
    EXPECT_EQ(ab.text, QStringLiteral("In the class of 40 on the Variation page, how many students have blood group: AB?"));
    EXPECT_EQ(ab.working, QStringList{QStringLiteral("Blood group: O 20, A 9, B 9, AB 2.")});
}

TEST(EvolutionQuestions, KindsKeepTheirOptionRules) {
    for (std::uint64_t seed = 1; seed < 300; ++seed) {
        SeededRandom rng(seed);
        for (int kind = 0; kind < EvolutionQuestion::kKinds; ++kind) {
            const EvolutionQuestion q = EvolutionQuestion::make(kind, rng);
            ASSERT_TRUE(q.isChoice());
            EXPECT_EQ(q.choices->size(), 4) << kind;
            EXPECT_TRUE(q.choices->contains(q.correct)) << kind;
            EXPECT_FALSE(q.working.isEmpty()) << kind;
            if (kind == 2) {
                EXPECT_TRUE(q.choices->contains(QStringLiteral("Species never change")));
                const bool lamarck = q.text.contains(QStringLiteral("Lamarck"));
                for (const char* other : lamarck ? std::array{"Organisms produce more young than can survive",
                                                              "Individuals that are better adapted survive and breed more"}
                                                 : std::array{"Characteristics acquired in a lifetime are passed to the young",
                                                              "Organs used often grow larger; unused ones waste away"})
                    EXPECT_TRUE(q.choices->contains(QString::fromLatin1(other)));
            }
            if (kind == 6) EXPECT_FALSE(q.text.contains(QStringLiteral("They pass their features"))) << "never the last step";
        }
    }
    const EvolutionQuestion soot = find(1, [](const EvolutionQuestion& q) { return q.text.contains(QStringLiteral("soot")); });
    EXPECT_EQ(soot.correct, QStringLiteral("Dark moths become commoner"));
    EXPECT_EQ(soot.working.size(), 2);
    const EvolutionQuestion blood = find(0, [](const EvolutionQuestion& q) { return q.text.contains(QStringLiteral("cow")); });
    EXPECT_EQ(blood.correct, QStringLiteral("Discontinuous: a few clear groups"));
}

TEST(EvolutionQuestions, NeverThePreviousKind) {
    SeededRandom rng(3);
    std::optional<int> previous;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const EvolutionQuestion q = EvolutionQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 7u);
}

} // namespace
} // namespace qb::evolution
