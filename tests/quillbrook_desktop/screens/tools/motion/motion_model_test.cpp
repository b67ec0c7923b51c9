#include "quillbrook_desktop/screens/tools/motion/motion_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace qb::motion {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(Journey3, StartingJourneyWorksOutItsAreasAndRates) {
    const Journey3 j;
    const QList<WorkingRow> lines = j.working();
    const std::pair<const char*, const char*> want[] = {
        {"Acceleration (the gradient)", "20 ÷ 5 = 4 m/s²"},
        {"Deceleration", "20 ÷ 4 = 5 m/s² (a retardation)"},
        {"Distance while speeding up", "½ × 5 × 20 = 50 m"},
        {"Distance at steady speed", "10 × 20 = 200 m"},
        {"Distance while slowing", "½ × 4 × 20 = 40 m"},
        {"Total distance (the area under the graph)", "290 m"},
        {"Average speed", "290 ÷ 19 = 15.3 m/s"},
    };
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].label, u8(want[i].first));
        EXPECT_EQ(lines[i].text, u8(want[i].second));
    }
}

TEST(Journey3, SpeedAndDistanceFollowThePhasesAndHoldAfterTheEnd) {
    const Journey3 j;
    struct Row { double time, speed, distance; };
    for (const Row& r : {Row{0, 0, 0}, Row{2.5, 10, 12.5}, Row{5, 20, 50}, Row{10, 20, 150}, Row{15, 20, 250},
                         Row{17, 10, 280}, Row{19, 0, 290}, Row{40, 0, 290}}) {
        EXPECT_NEAR(j.speedAt(r.time), r.speed, 1e-9) << r.time;
        EXPECT_NEAR(j.distanceAt(r.time), r.distance, 1e-9) << r.time;
    }
}

TEST(Journey3, NoSteadyPartGivesAZeroRectangle) {
    const Journey3 j{20, 5, 0, 4};
    EXPECT_EQ(j.total(), 9);
    EXPECT_EQ(j.areas()[1], 0);
    EXPECT_EQ(j.working()[3].text, u8("0 × 20 = 0 m"));
    EXPECT_NEAR(j.speedAt(5), 20, 1e-12) << "the triangles meet at the top";
    EXPECT_NEAR(j.distanceAt(7), 50 + 20 * 2 - 2.5 * 2 * 2, 1e-9);
}

TEST(MotionLayout, CarRunsFromThirtyToWidthLessSeventyFourAndSpeedScaleIsFixed) {
    const Journey3 j;
    const MotionLayout l{800, 500};
    EXPECT_EQ(l.carLeft(j, 0), 30);
    EXPECT_DOUBLE_EQ(l.carLeft(j, 19), 800 - 74);
    EXPECT_DOUBLE_EQ(l.carLeft(j, 25), 800 - 74);
    EXPECT_EQ(l.timeX(j, 0), 56);
    EXPECT_EQ(l.timeX(j, 19), 800 - 24);
    EXPECT_EQ(l.speedY(0), 460);
    EXPECT_EQ(l.speedY(32), 110);
    EXPECT_GT(l.speedY(30), 110) << "the top speed stays inside the plot";
}

TEST(Suvat, KeysFormulasAndQuantities) {
    EXPECT_EQ(suvatFromKey(QStringLiteral("v2")), Suvat::V2);
    EXPECT_FALSE(suvatFromKey(QStringLiteral("V2")));
    EXPECT_EQ(suvatFormula(Suvat::S), u8("s = ut + ½at²"));
    EXPECT_EQ(suvatQuantity(Suvat::V2), u8("final velocity v"));
    EXPECT_EQ(suvatQuantity(Suvat::S), u8("distance s"));
}

TEST(Equation, SubstitutesAndSolvesEachEquation) {
    struct Row {
        Equation e;
        const char* substitution;
        const char* result;
        bool note;
    };
    const Row rows[] = {
        {{Suvat::V, 5, 2, 4, 50}, "v = 5 + 2 × 4", "v = 13 m/s", false},
        {{Suvat::S, 5, 2, 4, 50}, "s = 5 × 4 + ½ × 2 × 4²", "s = 36 m", false},
        {{Suvat::V2, 5, 2, 4, 50}, "v² = 5² + 2 × 2 × 50 = 225", "v = 15 m/s", false},
        {{Suvat::V2, 20, -2, 4, 100}, "v² = 20² + 2 × −2 × 100 = 0", "v = 0 m/s", false},
        {{Suvat::V, 5, -2, 4, 50}, "v = 5 + −2 × 4", "v = −3 m/s", true},
        {{Suvat::S, 0, -2, 4, 50}, "s = 0 × 4 + ½ × −2 × 4²", "s = −16 m", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.e.substitution(), u8(r.substitution));
        EXPECT_EQ(r.e.result(), u8(r.result));
        EXPECT_EQ(r.e.reading(), u8(r.result));
        EXPECT_FALSE(r.e.negativeSquare());
        EXPECT_EQ(!r.e.backwardsNote().isEmpty(), r.note) << r.result;
    }
}

TEST(Equation, NegativeSquareIsAMessageNotAnError) {
    const Equation e{Suvat::V2, 20, -2, 4, 150};
    EXPECT_EQ(e.substitution(), u8("v² = 20² + 2 × −2 × 150 = −200"));
    EXPECT_TRUE(e.negativeSquare());
    EXPECT_EQ(e.answer(), 0);
    EXPECT_EQ(e.reading(), u8("v² would be negative: the body stops before it has gone 150 m"));
    EXPECT_EQ(e.result(), e.reading() + u8("."));
}

TEST(Equation, SlidersRoundToWholesAndHalves) {
    EXPECT_EQ(toHalf(2.26), 2.5);
    EXPECT_EQ(toHalf(-2.3), -2.5);
    EXPECT_EQ(toWhole(7.4), 7);
    EXPECT_EQ(toWhole(7.6), 8);
}

// The first question of `kind` that `wanted` accepts, over a run of seeds.
MotionQuestion find(int kind, const std::function<bool(const MotionQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 2000; ++seed) {
        SeededRandom rng(seed);
        const MotionQuestion q = MotionQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    ADD_FAILURE() << "no seed gave the wanted question";
    return {};
}

TEST(MotionQuestion, ReadsTypedAnswersLeniently) {
    const MotionQuestion q = find(5, [](const MotionQuestion& q) { return q.text.startsWith(u8("A car moving at 30 m/s")); });
    MotionQuestion fixed = q;
    struct Row { double answer; const char* typed; bool right; };
    for (const Row& r : {Row{1200, "1,200", true}, Row{-3, "−3", true}, Row{12.5, "12.5 m", true},
                         Row{12, "about 12", true}, Row{12, "", false}, Row{12, "twelve", false}}) {
        fixed.answer = r.answer;
        EXPECT_EQ(fixed.check(u8(r.typed)), r.right) << r.typed;
    }
}

TEST(MotionQuestion, BrakingFromThirtyAtFourIsWorkedToThreeFigures) {
    const MotionQuestion q = find(5, [](const MotionQuestion& q) {
        return q.text.startsWith(u8("A car moving at 30 m/s")) && q.text.contains(u8("retardation of 4 m/s²"));
    });
    EXPECT_EQ(*q.answer, 112.5);
    EXPECT_EQ(q.answerText(), u8("113 m"));
    EXPECT_EQ(q.working.back(), u8("s = 900 ÷ 8 = 113 m"));
    EXPECT_EQ(q.working.front(), u8("v² = u² + 2as, with v = 0 and a = −4"));
    for (const char* right : {"111.375", "113.625", "113"}) EXPECT_TRUE(q.check(u8(right))) << right;
    for (const char* wrong : {"111.37", "113.63"}) EXPECT_FALSE(q.check(u8(wrong))) << wrong;
}

TEST(MotionQuestion, FreeFallFromEightyTakesFourSeconds) {
    const MotionQuestion q = find(4, [](const MotionQuestion& q) { return q.text.contains(u8("height of 80 m")); });
    EXPECT_EQ(q.working[1], u8("80 = ½ × 10 × t², so t² = 16"));
    EXPECT_EQ(q.working[2], u8("t = 4 s"));
    EXPECT_TRUE(q.check(QStringLiteral("4.05"))) << "the floor of 0.05 beats 1 % of 4";
    EXPECT_FALSE(q.check(QStringLiteral("4.06")));
    EXPECT_EQ(q.unit, u8("s"));
}

TEST(MotionQuestion, KindsWriteTheirNumbersByThreeFigures) {
    const MotionQuestion q3 = find(3, [](const MotionQuestion& q) {
        return q.text.startsWith(u8("A body moving at 0 m/s")) && q.text.contains(u8("at 1.5 m/s²"));
    });
    EXPECT_EQ(q3.working[0], u8("v = u + at"));
    const MotionQuestion q0 = find(0, [](const MotionQuestion&) { return true; });
    EXPECT_TRUE(q0.text.startsWith(u8("A car starts from rest and accelerates uniformly to ")));
    EXPECT_TRUE(q0.text.endsWith(u8(" Find the total distance travelled.")));
    EXPECT_EQ(q0.working.size(), 3);
    EXPECT_EQ(q0.unit, u8("m"));
    const MotionQuestion q2 = find(2, [](const MotionQuestion&) { return true; });
    EXPECT_EQ(q2.unit, u8("m/s"));
    EXPECT_TRUE(q2.working.back().startsWith(u8("Average speed = ")));
}

TEST(MotionQuestion, JourneyIsPickedFirstInEveryKind) {
    // The same seed gives the same journey whatever the kind, since the four
    // journey picks come first.
    for (int kind = 0; kind < 3; ++kind) {
        SeededRandom a(7), b(7);
        const MotionQuestion q = MotionQuestion::make(kind, a);
        const MotionQuestion first = MotionQuestion::make(0, b);
        EXPECT_EQ(q.text.section(u8("."), 0, 1), first.text.section(u8("."), 0, 1)) << kind;
    }
}

TEST(MotionQuestion, NeverRepeatsTheKindAndCoversAllSix) {
    SeededRandom rng(42);
    std::set<int> seen;
    std::optional<int> previous;
    for (int i = 0; i < 200; ++i) {
        const MotionQuestion q = MotionQuestion::random(rng, previous);
        ASSERT_NE(std::optional<int>(q.kind), previous);
        ASSERT_GE(q.kind, 0);
        ASSERT_LT(q.kind, 6);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace qb::motion
