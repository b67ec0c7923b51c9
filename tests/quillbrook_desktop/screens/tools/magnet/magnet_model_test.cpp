#include "quillbrook_desktop/screens/tools/magnet/magnet_geometry.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::magnet {
namespace {

double len(QPointF p) { return std::hypot(p.x(), p.y()); }
// Counts the seeds round the origin side: the sense of a circle's turn.
double turn(const std::vector<QPointF>& line) {
    double area = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        area += line[i].x() * line[i + 1].y() - line[i + 1].x() * line[i].y();
    return area;
}

const WorldBounds kWide{-20, 20, -20, 20};

TEST(MagnetNumbers, GroupAndTrimWithTheAnswerRule) {
    struct Case { double x; const char* grouped; const char* answer; };
    for (const Case& c : {Case{100000, "100,000", "100,000"}, Case{3.6666666, "3.67", "3.67"},
                          Case{0.30303, "0.3", "0.303"}, Case{-1234.5, "\u22121,234.5", "\u22121,234.5"},
                          Case{0.4, "0.4", "0.4"}, Case{1200, "1,200", "1,200"}})  {
        EXPECT_EQ(groupedText(c.x), QString::fromUtf8(c.grouped)) << c.x;
        EXPECT_EQ(v(c.x), QString::fromUtf8(c.answer)) << c.x;
    }
}

TEST(MagneticFieldModel, SourcesKeysAndPoles) {
    for (int i = 0; i < kSources; ++i) EXPECT_EQ(sourceFromKey(sourceKey(FieldSource(i))), FieldSource(i));
    EXPECT_FALSE(sourceFromKey(QStringLiteral("Bar magnet")));
    EXPECT_EQ(MagneticField(FieldSource::repel, true).poles().size(), 4u);
    EXPECT_TRUE(MagneticField(FieldSource::wire, true).poles().empty());
    const auto currents = MagneticField(FieldSource::solenoid, true).currents();
    ASSERT_EQ(currents.size(), 10u);
    EXPECT_DOUBLE_EQ(currents[0].x, -1.2);
    EXPECT_EQ(currents[0].current, 1) << "the bottom row carries c";
    EXPECT_EQ(currents[1].current, -1);
    EXPECT_DOUBLE_EQ(currents[9].y, 0.7);
}

TEST(MagneticFieldModel, RepelHasANeutralPointWithNoCompass) {
    const MagneticField repel(FieldSource::repel, true);
    EXPECT_LT(len(repel.at(0, 0)), 1e-12);
    for (const Compass& c : compasses(repel)) EXPECT_FALSE(c.at == QPointF(0, 0));
    EXPECT_EQ(compasses(MagneticField(FieldSource::magnet, true)).size(), 45u - 3u)
        << "the three places on the bar are left out";
}

TEST(MagneticFieldModel, SolenoidInsideIsExactlyUniformAndItsCompassesAreLeftOut) {
    for (bool out : {true, false}) {
        const MagneticField s(FieldSource::solenoid, out);
        for (QPointF p : {QPointF(0, 0), QPointF(1.59, 0.69), QPointF(-1.59, -0.69), QPointF(1.2, 0.7 - 1e-9)})
            EXPECT_EQ(s.at(p.x(), p.y()), QPointF(out ? -0.5 : 0.5, 0)) << p.x() << "," << p.y();
        for (const Compass& c : compasses(s))
            EXPECT_FALSE(std::abs(c.at.x()) < 1.8 && std::abs(c.at.y()) < 1.0);
        // Outside the coil its field is its poles' alone: the conductors are not summed.
        const QPointF outside = s.at(0, 2);
        double bx = 0;
        for (const Pole& p : s.poles()) bx += p.strength * (0 - p.x) / std::pow(p.x * p.x + 4 + 0.000001, 1.5);
        EXPECT_NEAR(outside.x(), bx, 1e-12);
    }
}

TEST(FieldLines, WireLinesCloseAndTurnWithTheCurrent) {
    for (bool out : {true, false}) {
        const MagneticField wire(FieldSource::wire, out);
        const auto seeds = fieldSeeds(wire);
        ASSERT_EQ(seeds.size(), 6u);
        EXPECT_DOUBLE_EQ(seeds.back().x(), 3.35);
        for (const QPointF& seed : seeds) {
            const auto line = traceLine(wire, seed, kWide);
            ASSERT_GT(line.size(), 22u);
            EXPECT_LT(line.size(), 901u) << "closed before running out";
            EXPECT_LT(len(line.back() - seed), 0.06);
            EXPECT_EQ(turn(line) > 0, out) << "anticlockwise for a current out of the page";
        }
        // The compass needles turn round too.
        const QPointF above = wire.at(0, 1.75);
        EXPECT_EQ(above.x() < 0, out);
    }
}

TEST(FieldLines, NorthLinesEndAtTheSouthPole) {
    const MagneticField magnet(FieldSource::magnet, true);
    const auto seeds = fieldSeeds(magnet);
    ASSERT_EQ(seeds.size(), 16u);
    int atSouth = 0;
    for (const QPointF& seed : seeds) {
        const auto line = traceLine(magnet, seed, kWide);
        if (len(line.back() - QPointF(-1.5, 0)) < 0.18) ++atSouth;
    }
    EXPECT_GE(atSouth, 12) << "the lines round into the south pole";
    // The seed along the axis runs through the body straight at it.
    const auto axis = traceLine(magnet, {1.3, 0}, kWide);
    EXPECT_LT(len(axis.back() - QPointF(-1.5, 0)), 0.18);
}

TEST(FieldLines, ALineLeavingTheBoundsKeepsItsFirstOutsidePoint) {
    const MagneticField magnet(FieldSource::magnet, true);
    const WorldBounds tight{-2, 2, -1, 1};
    const auto line = traceLine(magnet, {1.5, 0.2}, tight);
    const QPointF last = line.back();
    EXPECT_TRUE(last.x() < -2 || last.x() >= 2 || last.y() < -1 || last.y() >= 1);
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        EXPECT_TRUE(line[i].x() >= -2 && line[i].x() < 2 && line[i].y() >= -1 && line[i].y() < 1);
    // `most` bounds the points; a zero field stops at once.
    EXPECT_EQ(traceLine(magnet, {1.5, 0.2}, kWide, 5).size(), 6u);
    EXPECT_EQ(traceLine(MagneticField(FieldSource::repel, true), {0, 0}, kWide).size(), 1u);
}

TEST(FieldLines, SolenoidSeedsFollowItsNorthEnd) {
    for (bool out : {true, false}) {
        const MagneticField s(FieldSource::solenoid, out);
        const auto seeds = fieldSeeds(s);
        ASSERT_EQ(seeds.size(), 11u) << "7 round the pole and 4 just outside";
        const double side = out ? -1 : 1;
        for (const QPointF& p : seeds) EXPECT_GT(p.x() * side, 1.6);
        EXPECT_DOUBLE_EQ(seeds.back().x(), side * 1.65);
        EXPECT_EQ(northEndText(FieldSource::solenoid, out), out ? QStringLiteral("on the left") : QStringLiteral("on the right"));
    }
    EXPECT_EQ(fieldSeeds(MagneticField(FieldSource::attract, true)).size(), 32u);
    EXPECT_EQ(northEndText(FieldSource::magnet, true), QStringLiteral("no solenoid shown"));
    EXPECT_EQ(circlesText(FieldSource::solenoid, true), QStringLiteral("no wire shown"));
    EXPECT_EQ(circlesText(FieldSource::wire, false), QStringLiteral("clockwise"));
}

TEST(Catapult, LinesCrowdOnTheSideTheCurrentSwaps) {
    // Count the lines passing above and below the wire at x = 0.
    auto crowd = [](bool out) {
        int above = 0, below = 0;
        for (const auto& line : forceLines(0.5, out)) {
            EXPECT_LE(line.size(), 601u);
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                if (line[i].x() < 0 && line[i + 1].x() >= 0 && std::abs(line[i].y()) < 1.5) {
                    if (line[i].y() > 0) ++above; else ++below;
                }
        }
        return std::pair{above, below};
    };
    const auto [outAbove, outBelow] = crowd(true);
    const auto [inAbove, inBelow] = crowd(false);
    EXPECT_LT(outAbove, outBelow) << "pushed up: the lines crowd below";
    EXPECT_GT(inAbove, inBelow);
    const CatapultField f(0.5, true);
    EXPECT_NEAR(f.at(0, 1).x(), 1 - 0.9 / 1.0001, 1e-12);
}

TEST(Force, BilSinThetaAndTheDirection) {
    struct Case { double angle; bool out; const char* force; const char* pushed; };
    for (const Case& c : {Case{90, true, "0.4", "upwards"}, Case{0, true, "0", "not at all"},
                          Case{30, true, "0.2", "upwards"}, Case{90, false, "0.4", "downwards"},
                          Case{0, false, "0", "not at all"}}) {
        EXPECT_EQ(groupedText(forceNewtons(0.5, 4, 0.2, c.angle), 3), QString::fromUtf8(c.force)) << c.angle;
        EXPECT_EQ(pushedText(c.out, c.angle), QString::fromUtf8(c.pushed));
    }
    EXPECT_EQ(forceCaption(false), QStringLiteral("Current into the page: the wire is pushed down"));
}

TEST(Transformer, DefaultsEqualTurnsAndEfficiencyOne) {
    const PowerTransformer t;
    EXPECT_EQ(groupedText(t.vs()), QStringLiteral("1,200"));
    EXPECT_EQ(t.vsLabel(), QStringLiteral("Step-up: Vs"));
    EXPECT_EQ(groupedText(t.powerIn()), QStringLiteral("480"));
    EXPECT_EQ(groupedText(t.powerOut()), QStringLiteral("456"));
    EXPECT_EQ(groupedText(t.is()), QStringLiteral("0.38"));
    EXPECT_EQ(t.heading(), QStringLiteral("A step-up transformer"));
    const PowerTransformer equal{500, 500, 240, 2, 0.95};
    EXPECT_EQ(equal.vsLabel(), QStringLiteral("Vs"));
    EXPECT_EQ(equal.heading(), QStringLiteral("Equal turns: the voltage stays the same"));
    EXPECT_EQ(PowerTransformer({1000, 100, 240, 2, 0.95}).heading(), QStringLiteral("A step-down transformer"));
    const PowerTransformer whole{200, 1000, 240, 2, 1};
    EXPECT_DOUBLE_EQ(whole.powerOut(), whole.powerIn());
    EXPECT_DOUBLE_EQ(whole.is(), 240 * 2 / whole.vs());
}

TEST(Transformer, TransmissionAtEachVoltage) {
    EXPECT_EQ(Transmission{400}.text(), QStringLiteral("current 250 A, 31,250 W lost as heat (31.25% of what is sent)"));
    EXPECT_EQ(Transmission{330000}.text(), QStringLiteral("current 0.303 A, 0 W lost as heat (0% of what is sent)"));
    struct Case { double volts; const char* chip; };
    for (const Case& c : {Case{400, "400 V"}, Case{11000, "11 kV"}, Case{33000, "33 kV"}, Case{330000, "330 kV"}})
        EXPECT_EQ(voltsChip(c.volts), QString::fromUtf8(c.chip));
}

TEST(TransformerDrawing, OvalsAreClampedAndTinyCanvasesDrawNothing) {
    struct Case { double turns; int ovals; };
    for (const Case& c : {Case{2000, 28}, Case{50, 2}, Case{1000, 25}, Case{200, 5}, Case{0, 2}, Case{1e9, 28}})
        EXPECT_EQ(ovalCount(c.turns), c.ovals) << c.turns;
    const auto big = transformerLayout(1280, 800, 2000, 50);
    ASSERT_TRUE(big.drawn);
    EXPECT_EQ(big.primary.size(), 28u);
    EXPECT_EQ(big.secondary.size(), 2u);
    EXPECT_EQ(big.laminations.size(), 5u);
    EXPECT_FALSE(transformerLayout(0, 0, 200, 1000).drawn);
    const auto small = transformerLayout(60, 40, 200, 1000);
    EXPECT_TRUE(small.primary.empty()) << "no room for the coils";
    EXPECT_FALSE(worldView({0, 0}).drawn);
    EXPECT_TRUE(fieldLines(MagneticField(FieldSource::wire, true), {0, 0}).empty());
}

TEST(LineCaches, TraceOnlyWhenTheirInputsChange) {
    FieldLineCache fields;
    const MagneticField wire(FieldSource::wire, true);
    fields.lines(wire, {1280, 800});
    fields.lines(wire, {1280, 800});
    EXPECT_EQ(fields.traces(), 1);
    fields.lines(MagneticField(FieldSource::wire, false), {1280, 800});
    fields.lines(MagneticField(FieldSource::wire, false), {1000, 800});
    EXPECT_EQ(fields.traces(), 3);
    ForceLineCache force;
    EXPECT_EQ(force.lines(0.5, true).size(), 13u);
    force.lines(0.5, true);
    force.lines(0.6, true);
    EXPECT_EQ(force.traces(), 2);
}

} // namespace
} // namespace qb::magnet
