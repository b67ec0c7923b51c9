#include "quillbrook_desktop/screens/tools/venn/venn_model.h"
#include "quillbrook_desktop/screens/tools/venn/venn_problem.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <array>

namespace qb::venn {
namespace {

std::string s(const QString& text) { return text.toStdString(); }

const QStringList kAbc{"A", "B", "C"};

QStringList shadedNames(const SetExpr& e) {
    QStringList names;
    for (const Region& r : e.shaded()) names << regionName(r, e.count, kAbc);
    return names;
}

const SetExpr& byName(const QString& name) {
    for (int count : {2, 3})
        for (const SetExpr& e : SetExpr::listFor(count))
            if (e.name == name) return e;
    throw std::logic_error("no such expression");
}

TEST(VennRegions, OrderAndNames) {
    QStringList two, three;
    for (const Region& r : regions(2)) two << regionName(r, 2, kAbc);
    for (const Region& r : regions(3)) three << regionName(r, 3, kAbc);
    EXPECT_EQ(two, (QStringList{"neither", "B only", "A only", "both"}));
    EXPECT_EQ(three, (QStringList{"none", "C only", "B only", "B and C only", "A only", "A and C only",
                                  "A and B only", "all three"}));
    EXPECT_EQ(regions(5), regions(2));
    // Only the first `count` values are looked at.
    EXPECT_EQ(regionName({true, true, true}, 2, kAbc), QStringLiteral("both"));
    const QStringList subjects{"Physics", "Chemistry", "Biology"};
    EXPECT_EQ(regionName({true, false, false}, 3, subjects), QStringLiteral("Physics only"));
    EXPECT_EQ(regionName({true, false, true}, 3, subjects), QStringLiteral("Physics and Biology only"));
}

TEST(VennExpressions, ShadingsOfBothLists) {
    const std::vector<std::pair<QString, QStringList>> cases{
        {"A ∪ B", {"B only", "A only", "both"}},
        {"A′", {"neither", "B only"}},
        {"A ∩ B′", {"A only"}},
        {"(A ∪ B)′", {"neither"}},
        {"(A ∩ B)′", {"neither", "B only", "A only"}},
        {"A ∪ B′", {"neither", "A only", "both"}},
        {"A ∪ B ∪ C", {"C only", "B only", "B and C only", "A only", "A and C only", "A and B only", "all three"}},
        {"(A ∪ B) ∩ C", {"B and C only", "A and C only", "all three"}},
        {"A ∩ (B ∪ C)", {"A and C only", "A and B only", "all three"}},
        {"(A ∪ B ∪ C)′", {"none"}},
        {"(A ∩ B) ∪ (A ∩ C) ∪ (B ∩ C)", {"B and C only", "A and C only", "A and B only", "all three"}},
        {"A′ ∩ (B ∪ C)", {"C only", "B only", "B and C only"}},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(shadedNames(byName(name)), want) << s(name);
    EXPECT_EQ(SetExpr::two().size(), 10);
    EXPECT_EQ(SetExpr::three().size(), 10);
    // Made once and shared.
    EXPECT_EQ(&SetExpr::two(), &SetExpr::two());
}

TEST(VennExpressions, TwinsOnlyUnderTheirLawsAndInTheirOwnList) {
    const std::map<QString, QString> twins{
        {"(A ∪ B)′", "A′ ∩ B′"},          {"A′ ∩ B′", "(A ∪ B)′"},
        {"(A ∩ B)′", "A′ ∪ B′"},          {"A′ ∪ B′", "(A ∩ B)′"},
        {"(A ∪ B) ∩ C", "(A ∩ C) ∪ (B ∩ C)"}, {"(A ∩ C) ∪ (B ∩ C)", "(A ∪ B) ∩ C"},
    };
    for (int count : {2, 3})
        for (const SetExpr& e : SetExpr::listFor(count)) {
            const SetExpr* twin = e.twin();
            const auto it = twins.find(e.name);
            if (it == twins.end()) {
                EXPECT_EQ(twin, nullptr) << s(e.name);
                EXPECT_FALSE(e.law.has_value()) << s(e.name);
                continue;
            }
            ASSERT_NE(twin, nullptr) << s(e.name);
            EXPECT_EQ(twin->name, it->second);
            EXPECT_EQ(twin->law, e.law);
            EXPECT_TRUE(sameShading(e.shaded(), twin->shaded()));
        }
    EXPECT_EQ(byName("(A ∪ B)′").law, QStringLiteral("De Morgan's law"));
    EXPECT_EQ(byName("(A ∪ B) ∩ C").law, QStringLiteral("the distributive law"));
    // A copy is still itself, not its own twin.
    const SetExpr copy = byName("A ∪ B");
    EXPECT_EQ(copy.twin(), nullptr);
    EXPECT_FALSE(sameShading(byName("A ∩ B").shaded(), byName("A ∩ B′").shaded()));
}

TEST(VennProblems, StudentsKindOneReadsAndWorksAsTaught) {
    // A only 5, both 4, B only 6, neither 3 among the students.
    VennProblem p;
    for (std::uint64_t seed = 0; seed < 200000 && p.text.isEmpty(); ++seed) {
        SeededRandom rng(seed);
        VennProblem q = VennProblem::make(1, rng);
        if (q.text.startsWith(QStringLiteral("In a class of 18 students, 9 offer Physics, 10 offer Chemistry and 4")))
            p = q;
    }
    ASSERT_FALSE(p.text.isEmpty());
    EXPECT_EQ(p.text, QStringLiteral("In a class of 18 students, 9 offer Physics, 10 offer Chemistry and 4 offer "
                                     "both. How many offer neither?"));
    EXPECT_EQ(p.whole, 3);
    EXPECT_EQ(p.working, (QStringList{"Physics only: 9 − 4 = 5; Chemistry only: 10 − 4 = 6.",
                                      "Those in A or B: 5 + 4 + 6 = 15.", "Neither: 18 − 15 = 3."}));
    EXPECT_EQ(p.names, (QStringList{"Physics", "Chemistry"}));
}

TEST(VennProblems, TheScenarioIsDrawnFirstThenTheCountsInOrder) {
    const QStringList groups{"students", "traders", "pupils", "people"};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SeededRandom made(seed), replay(seed);
        const VennProblem two = VennProblem::make(1, made);
        const QString group = groups[int(replay.nextInt(4))];
        const int aOnly = int(replay.nextInt(15)) + 3, both = int(replay.nextInt(12)) + 2;
        const int bOnly = int(replay.nextInt(15)) + 3, neither = int(replay.nextInt(9)) + 1;
        EXPECT_TRUE(two.text.contains(group)) << s(two.text);
        EXPECT_EQ(two.counts.at({true, false, false}), aOnly);
        EXPECT_EQ(two.counts.at({true, true, false}), both);
        EXPECT_EQ(two.counts.at({false, true, false}), bOnly);
        EXPECT_EQ(two.counts.at({}), neither);
        EXPECT_EQ(made.nextInt(1000), replay.nextInt(1000)) << "kind 1 draws nothing more";

        const VennProblem three = VennProblem::make(5, made);
        replay.nextInt(4);
        const int all = int(replay.nextInt(6)) + 1;
        int pairs[3], ones[3];
        for (int& k : pairs) k = int(replay.nextInt(8)) + 1;
        for (int& k : ones) k = int(replay.nextInt(13)) + 2;
        const int none = int(replay.nextInt(9));
        const bool exactlyTwo = replay.nextBool();
        EXPECT_EQ(three.counts.at({true, true, true}), all);
        EXPECT_EQ(three.counts.at({true, true, false}), pairs[0]);
        EXPECT_EQ(three.counts.at({true, false, true}), pairs[1]);
        EXPECT_EQ(three.counts.at({false, true, true}), pairs[2]);
        EXPECT_EQ(three.counts.at({true, false, false}), ones[0]);
        EXPECT_EQ(three.counts.at({false, true, false}), ones[1]);
        EXPECT_EQ(three.counts.at({false, false, true}), ones[2]);
        EXPECT_EQ(three.counts.at({}), none);
        EXPECT_EQ(three.text.endsWith(QStringLiteral("exactly two of them?")), exactlyTwo) << s(three.text);
    }
}

TEST(VennProblems, TotalsNoneAndTheFillOrder) {
    const VennProblem pupils = test::questionWith<VennProblem>(3, {"Some pupils were asked"});
    EXPECT_TRUE(pupils.text.startsWith(QStringLiteral("Some pupils were asked. ")));
    EXPECT_EQ(pupils.whole, pupils.total());

    const VennProblem none = test::questionWith<VennProblem>(5, {"none of them?"});
    EXPECT_EQ(none.working.size(), 5);
    VennProblem zero;
    for (std::uint64_t seed = 0; seed < 20000 && zero.text.isEmpty(); ++seed) {
        SeededRandom rng(seed);
        VennProblem q = VennProblem::make(5, rng);
        if (q.text.endsWith(QStringLiteral("none of them?")) && q.whole == 0) zero = q;
    }
    ASSERT_FALSE(zero.text.isEmpty());
    const QString t = QString::number(zero.total());
    EXPECT_EQ(zero.working.last(), QStringLiteral("None: %1 − %1 = 0.").arg(t));

    const VennProblem two = test::questionWith<VennProblem>(5, {"exactly two of them?"});
    EXPECT_EQ(two.working.size(), 3);
    EXPECT_EQ(two.order.size(), 8);
    EXPECT_EQ(two.order.front(), (Region{true, true, true}));
    EXPECT_EQ(two.order.back(), (Region{}));

    // A problem's total counts the outside too.
    VennProblem fixed;
    fixed.counts = {{Region{true, false, false}, 12}, {Region{true, true, false}, 5}, {Region{false, true, false}, 8},
                    {Region{}, 3}};
    EXPECT_EQ(fixed.total(), 28);
}

// The words of each kind, written out from the problem's own counts: the
// opening, the verb and the names of its scenario in every sentence, and the
// working line by line.
TEST(VennProblems, EveryKindReadsAndWorksFromItsCounts) {
    const auto num = [](int v) { return QString::number(v); };
    {
        const VennProblem p = test::questionWith<VennProblem>(0, {"In a market survey of"});
        const int a = p.counts.at({true, false, false}), ab = p.counts.at({true, true, false});
        const int b = p.counts.at({false, true, false}), n = p.counts.at({});
        const int nA = a + ab, nB = ab + b, t = a + ab + b + n;
        EXPECT_EQ(p.text, "In a market survey of " + num(t) + " traders, " + num(nA) + " sell rice, " + num(nB) +
                              " sell beans and " + num(n) + " sell neither. How many sell both?");
        EXPECT_EQ(p.working, (QStringList{"Let x sell both. Then rice only: " + num(nA) + " − x; beans only: " + num(nB) +
                                              " − x.",
                                          "(" + num(nA) + " − x) + x + (" + num(nB) + " − x) + " + num(n) + " = " + num(t),
                                          num(nA + nB + n) + " − x = " + num(t) + ", so x = " + num(nA + nB + n) + " − " +
                                              num(t) + " = " + num(ab) + "."}));
        EXPECT_EQ(p.whole, ab);
    }
    {
        const VennProblem p = test::questionWith<VennProblem>(2, {"In a group of"});
        const int a = p.counts.at({true, false, false}), ab = p.counts.at({true, true, false});
        const int b = p.counts.at({false, true, false}), n = p.counts.at({});
        const int nA = a + ab, nB = ab + b, nAB = a + ab + b, t = nAB + n;
        EXPECT_EQ(p.text, "In a group of " + num(t) + " people, " + num(nA) + " speak English, " + num(nB) +
                              " speak French and " + num(n) + " speak neither. How many speak English only?");
        EXPECT_EQ(p.working, (QStringList{"Those in A or B: " + num(t) + " − " + num(n) + " = " + num(nAB) + ".",
                                          "Both: " + num(nA) + " + " + num(nB) + " − " + num(nAB) + " = " + num(ab) + ".",
                                          "English only: " + num(nA) + " − " + num(ab) + " = " + num(a) + "."}));
        EXPECT_EQ(p.whole, a);
    }
    {
        const VennProblem p = test::questionWith<VennProblem>(3, {"Some pupils"});
        const int a = p.counts.at({true, false, false}), ab = p.counts.at({true, true, false});
        const int b = p.counts.at({false, true, false}), n = p.counts.at({});
        const int nA = a + ab, nB = ab + b, nAB = a + ab + b;
        EXPECT_EQ(p.text, "Some pupils were asked. " + num(nA) + " play football, " + num(nB) + " play athletics, " +
                              num(ab) + " play both and " + num(n) + " play neither. How many pupils were asked?");
        EXPECT_EQ(p.working, (QStringList{"n(A ∪ B) = n(A) + n(B) − n(A ∩ B) = " + num(nA) + " + " + num(nB) + " − " +
                                              num(ab) + " = " + num(nAB) + ".",
                                          "With those who play neither: " + num(nAB) + " + " + num(n) + " = " +
                                              num(nAB + n) + "."}));
        EXPECT_EQ(p.names, (QStringList{"football", "athletics"}));
    }
    for (const auto& [kind, ending] : {std::pair{4, QStringLiteral("exactly one of them?")},
                                       std::pair{5, QStringLiteral("exactly two of them?")},
                                       std::pair{5, QStringLiteral("none of them?")}}) {
        const VennProblem p = test::questionWith<VennProblem>(kind, {"In a class of", ending});
        const auto at = [&](bool x, bool y, bool z) { return p.counts.at({x, y, z}); };
        const int all = at(true, true, true), ab = at(true, true, false), ac = at(true, false, true);
        const int bc = at(false, true, true), a = at(true, false, false), b = at(false, true, false);
        const int c = at(false, false, true), none = at(false, false, false);
        const int t = p.total();
        EXPECT_EQ(p.text, "In a class of " + num(t) + " students, " + num(a + ab + ac + all) + " offer Physics, " +
                              num(b + ab + bc + all) + " offer Chemistry and " + num(c + ac + bc + all) +
                              " offer Biology. " + num(ab + all) + " offer Physics and Chemistry, " + num(ac + all) +
                              " offer Physics and Biology, " + num(bc + all) +
                              " offer Chemistry and Biology, and " + num(all) + " offer all three. How many offer " +
                              ending);
        const QStringList lines{
            "All three: " + num(all) + ".",
            "Physics and Chemistry only: " + num(ab + all) + " − " + num(all) + " = " + num(ab) +
                "; Physics and Biology only: " + num(ac + all) + " − " + num(all) + " = " + num(ac) +
                "; Chemistry and Biology only: " + num(bc + all) + " − " + num(all) + " = " + num(bc) + ".",
            "Physics only: " + num(a + ab + ac + all) + " − (" + num(ab) + " + " + num(ac) + " + " + num(all) +
                ") = " + num(a) + "; Chemistry only: " + num(b + ab + bc + all) + " − (" + num(ab) + " + " + num(bc) +
                " + " + num(all) + ") = " + num(b) + "; Biology only: " + num(c + ac + bc + all) + " − (" + num(ac) +
                " + " + num(bc) + " + " + num(all) + ") = " + num(c) + "."};
        QStringList want;
        if (kind == 4) {
            want = lines;
            want << "Exactly one: " + num(a) + " + " + num(b) + " + " + num(c) + " = " + num(a + b + c) + ".";
        } else if (ending.startsWith(QStringLiteral("exactly two"))) {
            want = lines.mid(0, 2);
            want << "Exactly two: " + num(ab) + " + " + num(ac) + " + " + num(bc) + " = " + num(ab + ac + bc) + ".";
        } else {
            want = lines;
            want << "In at least one: " + QStringList{num(a), num(b), num(c), num(ab), num(ac), num(bc), num(all)}.join(" + ") +
                        " = " + num(t - none) + ".";
            want << "None: " + num(t) + " − " + num(t - none) + " = " + num(none) + ".";
        }
        EXPECT_EQ(p.working, want) << s(ending);
        EXPECT_EQ(p.names, (QStringList{"Physics", "Chemistry", "Biology"}));
    }
}

// The region counts a problem's answer should equal, by what it asks.
int countedAnswer(const VennProblem& p) {
    auto at = [&](Region r) { return p.counts.at(r); };
    if (p.kind == 0) return at({true, true, false});
    if (p.kind == 1) return at({});
    if (p.kind == 2) return at({true, false, false});
    if (p.kind == 3) return p.total();
    if (p.kind == 4) return at({true, false, false}) + at({false, true, false}) + at({false, false, true});
    if (p.text.endsWith(QStringLiteral("exactly two of them?")))
        return at({true, true, false}) + at({true, false, true}) + at({false, true, true});
    return at({});
}

TEST(VennProblems, ManySeededProblemsAgreeWithTheirCounts) {
    SeededRandom rng(2024);
    std::optional<int> previous;
    for (int k = 0; k < 3000; ++k) {
        const VennProblem p = VennProblem::random(rng, previous);
        ASSERT_NE(std::optional<int>(p.kind), previous);
        ASSERT_EQ(int(p.counts.size()), p.sets == 2 ? 4 : 8);
        ASSERT_EQ(p.order.size(), qsizetype(p.counts.size()));
        ASSERT_EQ(p.whole, countedAnswer(p)) << s(p.text);
        ASSERT_TRUE(p.text.contains(QString::number(p.total())) || p.kind == 3) << s(p.text);
        previous = p.kind;
    }
}

TEST(VennProblems, AnswersAreWholeNumbersOnly) {
    VennProblem p;
    p.whole = 12;
    for (const char* right : {"12", " 12 ", "012"}) EXPECT_TRUE(p.check(right)) << right;
    for (const char* wrong : {"12.5", "1e1", "123456789012345678901234567890", "", "-", "12 pupils", "１２", "+12"})
        EXPECT_FALSE(p.check(QString::fromUtf8(wrong))) << wrong;
    p.whole = -3;
    EXPECT_TRUE(p.check("-3"));
    EXPECT_TRUE(p.check(QStringLiteral("−3")));
    // A huge number never wraps onto the answer.
    p.whole = 0;
    EXPECT_FALSE(p.check("18446744073709551616"));
}

} // namespace
} // namespace qb::venn
