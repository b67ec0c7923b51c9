#include "quillbrook_desktop/screens/tools/machines/machines_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <numbers>

namespace qb::machines {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

TEST(M2, WholeWithinAHairElseTwoDecimalsKept) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {187.5, "187.50"}, {0.8 * 4, "3.20"}, {1 / std::sin(30 * kDegree), "2"}, {750, "750"},
        {2.999, "3.00"},   {5.7588, "5.76"},  {0, "0"},                         {1100.0000000000002, "1100"},
        {0.2, "0.20"},     {1234567, "1234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(m2(c.value), c.text) << c.value;
}

std::array<Load, 3> loads(double wa, double da, double wb, double db, double wc, double dc) {
    return {Load{wa, -da}, Load{wb, -db}, Load{wc, dc}};
}

TEST(Beam, MomentsVerdictsAndTheBalanceHint) {
    // At creation: 750 each way.
    BeamTexts t = beamTexts(loads(20, 30, 10, 15, 30, 25));
    EXPECT_EQ(t.anticlockwise, "20 × 30 + 10 × 15 = 750 N cm");
    EXPECT_EQ(t.clockwise, "30 × 25 = 750 N cm");
    EXPECT_EQ(t.verdict, "Balanced: the moments are equal.");
    EXPECT_FALSE(t.hint);
    EXPECT_EQ(t.verdictReading, "balanced: the moments are equal");
    EXPECT_EQ(t.balanceReading, "where it is: balanced");

    // C out to 35 cm: clockwise by 300, C would balance at 25 cm.
    const auto moved = loads(20, 30, 10, 15, 30, 35);
    t = beamTexts(moved);
    EXPECT_EQ(t.clockwise, "30 × 35 = 1050 N cm");
    EXPECT_EQ(t.verdict, "The clockwise moment is bigger by 300 N cm: the beam turns clockwise.");
    EXPECT_EQ(t.hint, "To balance, C would hang at 25 cm.");
    EXPECT_EQ(t.verdictReading, "turns clockwise: that moment is bigger by 300 N cm");
    EXPECT_EQ(t.balanceReading, "25 cm");
    EXPECT_DOUBLE_EQ((Beam{{moved.begin(), moved.end()}}.tiltTarget()), 0.5);

    // C unloaded: anticlockwise, and no hint.
    t = beamTexts(loads(20, 30, 10, 15, 0, 25));
    EXPECT_EQ(t.verdict, "The anticlockwise moment is bigger by 750 N cm: the beam turns anticlockwise.");
    EXPECT_FALSE(t.hint);
    EXPECT_EQ(t.balanceReading, "C has no load");
    EXPECT_EQ(t.clockwise, "0 × 25 = 0 N cm");

    // All unloaded: balanced at 0.
    t = beamTexts(loads(0, 30, 0, 15, 0, 25));
    EXPECT_EQ(t.anticlockwise, "0 × 30 + 0 × 15 = 0 N cm");
    EXPECT_EQ(t.verdict, "Balanced: the moments are equal.");

    // The hint may lie far beyond the slider.
    EXPECT_EQ(beamTexts(loads(50, 50, 0, 15, 1, 25)).hint, "To balance, C would hang at 2500 cm.");
}

TEST(Beam, LoadsAtThePivotCountNeitherWayAndTheTiltIsCapped) {
    const Beam atPivot{{{40, 0}, {10, -5}, {10, 5}}};
    EXPECT_DOUBLE_EQ(atPivot.clockwise(), 50);
    EXPECT_DOUBLE_EQ(atPivot.anticlockwise(), 50);
    EXPECT_TRUE(atPivot.balanced());
    EXPECT_DOUBLE_EQ((Beam{{{50, -50}, {0, -5}, {1, 5}}}.tiltTarget()), -1);
    EXPECT_DOUBLE_EQ((Beam{{{0, -50}, {0, -5}, {50, 50}}}.tiltTarget()), 1);
    EXPECT_DOUBLE_EQ((Beam{{{0, -50}, {0, -5}, {30, 20}}}.tiltTarget()), 1);  // exactly 600
    EXPECT_DOUBLE_EQ((Beam{{{0, -50}, {0, -5}, {29, 20}}}.tiltTarget()), 580.0 / 600);
}

TEST(Machines, SumsAndWorkings) {
    const MachineSum pulley{Machine::pulley, 4, 10, 600, 0.8};
    EXPECT_EQ(m2(pulley.vr()), "4");
    EXPECT_EQ(m2(pulley.ma()), "3.20");
    EXPECT_EQ(m2(pulley.effort()), "187.50");
    const auto w = pulley.working();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], std::pair(QStringLiteral("VR = number of strands holding up the load"), QStringLiteral("= 4")));
    EXPECT_EQ(w[1].second, "80% × 4 = 3.20");
    EXPECT_EQ(w[2].second, "600 ÷ 3.20 = 187.50 N");
    EXPECT_TRUE(w[3].second.endsWith("= MA ÷ VR = 80%"));
    EXPECT_EQ(m2((MachineSum{Machine::pulley, 4, 0, 600, 1}.effort())), "150");

    const struct {
        MachineSum sum;
        const char* vr;
    } cases[] = {
        {{Machine::incline, 30, 0, 600, 0.8}, "2"},
        {{Machine::incline, 10, 0, 600, 0.8}, "5.76"},
        {{Machine::screw, 35, 1, 600, 0.8}, "219.91"},  // 2π, not 44/7
        {{Machine::lever, 60, 20, 600, 0.8}, "3"},
        {{Machine::wheel, 40, 8, 600, 0.8}, "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(m2(c.sum.vr()), c.vr) << machineInfo(c.sum.machine).name.toStdString();
    EXPECT_EQ(m2((MachineSum{Machine::incline, 10, 0, 600, 0.8}.effort())), "130.24");
}

TEST(Machines, TableOfLabelsSizesAndSliders) {
    ASSERT_EQ(machineNamed("wheel"), Machine::wheel);
    EXPECT_FALSE(machineNamed("Wheel"));
    const MachineInfo& screw = machineInfo(Machine::screw);
    EXPECT_EQ(screw.label, "Screw jack");
    EXPECT_EQ(screw.first, 35);
    EXPECT_EQ(screw.second, 1);
    ASSERT_TRUE(screw.secondSlider);
    EXPECT_EQ(screw.secondSlider->divisions, 18);
    EXPECT_FALSE(machineInfo(Machine::pulley).secondSlider);
    EXPECT_FALSE(machineInfo(Machine::incline).secondSlider);
    for (Machine m : kMachines) {
        const SizeSlider& first = machineInfo(m).firstSlider;
        EXPECT_EQ(first.divisions, first.max - first.min) << first.label.toStdString();
    }
}

TEST(MachineQuestion, NeverThePreviousKindAndEveryKindComes) {
    SeededRandom rng(11);
    std::optional<int> previous;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const MachineQuestion q = MachineQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        ASSERT_TRUE(q.answer);
        EXPECT_TRUE(std::isfinite(*q.answer));
        EXPECT_TRUE(q.check(m2(*q.answer))) << q.text.toStdString();
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

// A question of `kind` whose text holds `needle`, drawn from a walk of seeds.
MachineQuestion find(int kind, const QString& needle) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        MachineQuestion q = MachineQuestion::make(kind, rng);
        if (q.text.contains(needle)) return q;
    }
    ADD_FAILURE() << "no kind " << kind << " question with " << needle.toStdString();
    return {};
}

TEST(MachineQuestion, TheEdgeExamples) {
    const MachineQuestion screw = find(5, "handle 35 cm long and a pitch of 0.20 cm");
    EXPECT_EQ(screw.answerText(), "1100");
    EXPECT_EQ(screw.working.back(), "VR = 2πr ÷ p = 2 × 22/7 × 35 ÷ 0.20 = 1100");
    EXPECT_TRUE(screw.check("1,100"));

    // r = 3, e = 0.75, L = 300: the effort written to two decimals.
    const MachineQuestion pulley = find(2, "velocity ratio of 3 raises a load of 300 N with an effort of 133.33 N.");
    EXPECT_EQ(*pulley.answer, 75);
    EXPECT_EQ(pulley.answerText(), "75 %");
    EXPECT_EQ(pulley.working.back(), "Efficiency = MA ÷ VR × 100% = 2.25 ÷ 3 × 100% = 75%");
    for (const char* typed : {"75%", "about 75", "75"}) EXPECT_TRUE(pulley.check(typed)) << typed;
    for (const char* typed : {"", "none", "80"}) EXPECT_FALSE(pulley.check(typed)) << typed;

    const MachineQuestion slope = find(3, "500 N is pulled up a slope inclined at 30° to the horizontal. If the "
                                          "efficiency is 80%");
    EXPECT_EQ(slope.working, (QStringList{"VR = 1 ÷ sin 30° = 2", "MA = 80% × 2 = 1.60",
                                          "Effort = 500 ÷ 1.60 = 312.50 N"}));

    const MachineQuestion rule = find(0, "A 40 N weight hangs 30 cm to the left of the centre. What weight, 60 cm");
    EXPECT_EQ(rule.working.back(), "W = 1200 ÷ 60 = 20 N");
    EXPECT_EQ(rule.answerText(), "20 N");
}

TEST(MachineQuestion, ToleranceIsOnePercentOrTwoHundredths) {
    MachineQuestion one;
    one.answer = 1;
    EXPECT_TRUE(one.check("1.02"));
    EXPECT_FALSE(one.check("1.03"));
    MachineQuestion big;
    big.answer = 220;
    EXPECT_TRUE(big.check("218"));
    EXPECT_FALSE(big.check("217.7"));
    // A typographic minus is a minus: −220 is not 220.
    EXPECT_FALSE(big.check("−220"));
}

TEST(Geometry, NoRoomDrawsNothingAndEveryPointIsFinite) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800), QSizeF(-3, 50)}) {
        for (double tilt : {-1.0, 0.0, 1.0}) {
            const BeamFrame f = beamFrame(size.width(), size.height(), tilt);
            EXPECT_EQ(f.drawable(), size.width() > 0 && size.height() > 0);
            EXPECT_TRUE(std::isfinite(f.at(50).x()) && std::isfinite(f.at(-50).y()));
        }
        for (double angle : {5.0, 60.0}) {
            const InclineFrame f = inclineFrame(size.width(), size.height(), angle);
            if (f.drawable)
                for (QPointF p : {f.foot, f.top, f.up, f.off, f.middle})
                    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        }
    }
    const BeamFrame level = beamFrame(1280, 800, 0);
    EXPECT_EQ(level.pivot, QPointF(640, 360));
    EXPECT_DOUBLE_EQ(level.half, 330);
    EXPECT_DOUBLE_EQ(beamFrame(1280, 800, 0.5).angle, 0.13);
    // A steep slope is drawn no higher than 0.65 of the canvas.
    const InclineFrame steep = inclineFrame(1280, 800, 60);
    EXPECT_DOUBLE_EQ(steep.foot.y() - steep.top.y(), 0.65 * 800);
    EXPECT_FALSE(inclineFrame(0, 800, 30).drawable);
}

} // namespace
} // namespace qb::machines
