#include "quillbrook_desktop/screens/tools/vernier/vernier_geometry.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::vernier {
namespace {

const Gauge caliper{false, 237, 0};
const Gauge micrometer{true, 578, 0};

TEST(Gauge, WritesHundredthsAndSigns) {
    EXPECT_EQ(Gauge::hundredths(237), "2.37");
    EXPECT_EQ(Gauge::hundredths(-3), "\u22120.03");
    EXPECT_EQ(Gauge::hundredths(0), "0.00");
    EXPECT_EQ(Gauge::hundredths(2400), "24.00");
    EXPECT_EQ(Gauge::signedText(2), "+0.02");
    EXPECT_EQ(Gauge::signedText(0), "0.00");
    EXPECT_EQ(Gauge::signedText(-5), "\u22120.05");
    EXPECT_EQ(mod(-3, 10), 7);
    EXPECT_EQ(mod(-1, 50), 49);
}

TEST(Gauge, ParsesReadingsInEitherUnit) {
    struct Case { const Gauge* g; const char* typed; std::optional<long long> hundredths; };
    for (const Case& c : {Case{&caliper, "2.37", 237}, Case{&caliper, "2.37cm", 237}, Case{&caliper, " 2.37 CM ", 237},
                          Case{&caliper, "23.7 mm", 237}, Case{&caliper, ".5", 50}, Case{&caliper, "\u22120.03", -3},
                          Case{&micrometer, "5.78", 578}, Case{&micrometer, "0.578 cm", 578},
                          Case{&micrometer, "0.005", 1}, Case{&micrometer, "-0.005", -1},
                          Case{&caliper, "2,37", std::nullopt}, Case{&caliper, "about 2.37", std::nullopt},
                          Case{&caliper, "2.37 m", std::nullopt}, Case{&caliper, "", std::nullopt},
                          Case{&caliper, "2.3.7", std::nullopt},
                          Case{&caliper, "123456789012345678901234567890", std::nullopt},
                          Case{&caliper, "10000000000", 1000000000000}, Case{&caliper, "10000000001", std::nullopt}})
        EXPECT_EQ(c.g->parse(QString::fromUtf8(c.typed)), c.hundredths) << c.typed;
}

TEST(Gauge, ReadingAndZeroSteps) {
    EXPECT_EQ(caliper.readingSteps(237),
              "Main scale: the vernier's 0 is just past 2.3 cm. Vernier line 7 lines up with a main-scale line, 7 \u00D7 "
              "0.01 = 0.07 cm. Reading: 2.3 + 0.07 = 2.37 cm.");
    EXPECT_EQ(micrometer.readingSteps(578),
              "Sleeve: 5.50 mm shows (the last line before the thimble). Thimble: line 28 is on the datum line, 28 \u00D7 "
              "0.01 = 0.28 mm. Reading: 5.50 + 0.28 = 5.78 mm.");

    const Gauge before{false, 341, -3};
    EXPECT_EQ(before.zeroSteps(), "Closed, the vernier's 0 is before the main 0 and line 7 lines up: a zero error of "
                                  "\u2212(10 \u2212 7) \u00D7 0.01 = \u22120.03 cm.");
    EXPECT_EQ(before.correctedText(), "Corrected: 3.38 \u2212 (\u22120.03) = 3.41 cm.");
    EXPECT_EQ((Gauge{false, 341, 2}.zeroSteps()),
              "Closed, the vernier's 0 is past the main 0 and line 2 lines up: a zero error of +0.02 cm.");
    EXPECT_EQ((Gauge{true, 500, -1}.zeroSteps()), "Closed, the thimble stops 1 line short of 0 (line 49 on the datum "
                                                   "line): a zero error of \u22120.01 mm.");
    EXPECT_EQ((Gauge{true, 500, -4}.zeroSteps()), "Closed, the thimble stops 4 lines short of 0 (line 46 on the datum "
                                                   "line): a zero error of \u22120.04 mm.");
    EXPECT_EQ((Gauge{true, 500, 3}.zeroSteps()),
              "Closed, the thimble's line 3 sits on the datum line: a zero error of +0.03 mm.");
}

TEST(Gauge, RandomReadingsStayInRange) {
    SeededRandom rng(5);
    bool plus = false, minus = false;
    for (int i = 0; i < 400; ++i) {
        const bool micro = i % 2 == 1;
        const Gauge g = nextGauge(rng, micro, i % 4 < 2);
        EXPECT_GE(g.size, micro ? 100 : 50);
        EXPECT_LE(g.size, micro ? 2399 : 949);
        if (i % 4 < 2) {
            EXPECT_GE(std::abs(g.zeroError), 1);
            EXPECT_LE(std::abs(g.zeroError), 5);
            plus |= g.zeroError > 0;
            minus |= g.zeroError < 0;
        } else {
            EXPECT_EQ(g.zeroError, 0);
        }
    }
    EXPECT_TRUE(plus && minus);
    // The zero error is drawn first, then the size.
    SeededRandom a(9), b(9);
    const Gauge g = nextGauge(a, false, true);
    const int size = int(b.nextInt(5)) + 1;
    EXPECT_EQ(std::abs(g.zeroError), size);
    b.nextBool();
    EXPECT_EQ(g.size, int(b.nextInt(900)) + 50);
}

TEST(Gauge, MeasuredSizesAreClampedWithoutZeroError) {
    EXPECT_EQ(measuredGauge(false, QStringLiteral("30")), (Gauge{false, 950, 0}));
    EXPECT_EQ(measuredGauge(true, QStringLiteral("0.5")), (Gauge{true, 100, 0}));
    EXPECT_EQ(measuredGauge(true, QStringLiteral("5.78")), (Gauge{true, 578, 0}));
    EXPECT_EQ(measuredGauge(false, QStringLiteral("two")), std::nullopt);
}

// Geometry -------------------------------------------------------------

std::vector<const ScaleLine*> orange(const std::vector<ScaleLine>& lines) {
    std::vector<const ScaleLine*> out;
    for (const ScaleLine& l : lines)
        if (l.orange) out.push_back(&l);
    return out;
}

const ScaleLine* lineAt(const std::vector<ScaleLine>& lines, double value) {
    for (const ScaleLine& l : lines)
        if (std::abs(l.value - value) < 1e-9) return &l;
    return nullptr;
}

TEST(VernierGeometry, TheAlignedLineMeetsTheThirtyMillimetreLine) {
    const VernierDrawing v = vernierDrawing(900, 600, caliper, true);
    ASSERT_TRUE(v.drawn && v.magnified);
    const VernierScales& s = *v.magnified;
    const auto lit = orange(s.vernierLines);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0]->value, 7);
    const ScaleLine* thirty = lineAt(s.mainLines, 30);
    ASSERT_NE(thirty, nullptr);
    EXPECT_NEAR(lit[0]->line.x1(), thirty->line.x1(), 1e-9);
    ASSERT_TRUE(s.meeting);
    EXPECT_NEAR(s.meeting->value, 30, 1e-9);
    // The vernier's 0 sits just past the 23-mm line, at 32 % of the width.
    EXPECT_NEAR(s.vernierLines[0].line.x1(), 0.32 * 900, 1e-9);
    EXPECT_GT(s.vernierLines[0].line.x1(), lineAt(s.mainLines, 23)->line.x1());
    EXPECT_LT(s.vernierLines[0].line.x1(), lineAt(s.mainLines, 24)->line.x1());
}

TEST(VernierGeometry, MicrometerLinesForFiveSeventyEightAndSixTwenty) {
    const MicrometerDrawing m = micrometerDrawing(1000, 700, micrometer, true);
    ASSERT_TRUE(m.magnified);
    const MicrometerScales& s = *m.magnified;
    const auto lit = orange(s.sleeveLines);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0]->value, 5.5);
    EXPECT_GT(lit[0]->line.y2(), s.datum.y1()) << "a half millimetre, below the datum line";
    EXPECT_EQ(s.sleeveLines.back().value, 5.5) << "nothing past the thimble's edge";
    const auto thimble = orange(s.thimbleLines);
    ASSERT_EQ(thimble.size(), 1u);
    EXPECT_EQ(thimble[0]->value, 28);
    EXPECT_DOUBLE_EQ(thimble[0]->line.y1(), s.datum.y1());
    const ScaleLine* thirty = lineAt(s.thimbleLines, 30);
    const ScaleLine* twentyFive = lineAt(s.thimbleLines, 25);
    ASSERT_TRUE(thirty && twentyFive);
    EXPECT_LT(thirty->line.y1(), s.datum.y1());
    EXPECT_GT(twentyFive->line.y1(), s.datum.y1());

    const MicrometerDrawing six = micrometerDrawing(1000, 700, Gauge{true, 620, 0}, true);
    const auto sixLit = orange(six.magnified->sleeveLines);
    ASSERT_EQ(sixLit.size(), 1u);
    EXPECT_EQ(sixLit[0]->value, 6);
    EXPECT_LT(sixLit[0]->line.y2(), six.magnified->datum.y1()) << "a whole millimetre, above the datum line";
    EXPECT_EQ(orange(six.magnified->thimbleLines)[0]->value, 20);
}

TEST(VernierGeometry, ClosedViewsOfZeroErrors) {
    const VernierDrawing caliperBefore = vernierDrawing(1000, 700, Gauge{false, 300, -3}, true);
    ASSERT_TRUE(caliperBefore.closed);
    const VernierScales& c = *caliperBefore.closed;
    EXPECT_GE(c.mainLines.front().value, 0) << "no main-scale line left of 0";
    EXPECT_NEAR(lineAt(c.mainLines, 0)->line.x1() - c.vernierLines[0].line.x1(), 0.3 * 0.85 * (1000.0 / 34), 1e-9);
    ASSERT_EQ(orange(c.vernierLines).size(), 1u);
    EXPECT_EQ(orange(c.vernierLines)[0]->value, 7);
    EXPECT_NEAR(c.meeting->value, 6, 1e-9);

    const MicrometerDrawing before = micrometerDrawing(1000, 700, Gauge{true, 300, -3}, true);
    ASSERT_TRUE(before.closed);
    EXPECT_TRUE(before.closed->sleeveLines.empty()) << "the 0 line lies under the thimble";
    EXPECT_EQ(orange(before.closed->thimbleLines)[0]->value, 47);

    const MicrometerDrawing past = micrometerDrawing(1000, 700, Gauge{true, 300, 3}, true);
    ASSERT_EQ(past.closed->sleeveLines.size(), 1u);
    EXPECT_EQ(past.closed->sleeveLines[0].value, 0);
    EXPECT_LT(past.closed->sleeveLines[0].line.x1(), past.closed->edge);
    for (const ScaleText& t : past.closed->texts)
        if (t.centre) EXPECT_NE(t.text, "0") << "the sleeve's 0 line stands unnumbered";
    EXPECT_EQ(orange(past.closed->thimbleLines)[0]->value, 3);
}

TEST(VernierGeometry, NothingIsOrangeUntilShown) {
    const VernierDrawing v = vernierDrawing(1000, 700, Gauge{false, 341, 2}, false);
    const MicrometerDrawing m = micrometerDrawing(1000, 700, Gauge{true, 578, -2}, false);
    for (const VernierScales* s : {&*v.magnified, &*v.closed}) {
        EXPECT_TRUE(orange(s->vernierLines).empty() && orange(s->mainLines).empty() && !s->meeting);
        for (const ScaleText& t : s->texts) EXPECT_FALSE(t.orange);
    }
    for (const MicrometerScales* s : {&*m.magnified, &*m.closed}) {
        EXPECT_TRUE(orange(s->sleeveLines).empty() && orange(s->thimbleLines).empty());
        for (const ScaleText& t : s->texts) EXPECT_FALSE(t.orange);
    }
}

TEST(VernierGeometry, TinyCanvasesLeaveViewsOutAndStayFinite) {
    for (const auto& [w, h] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {60.0, 40.0}, {1280.0, 800.0}}) {
        const VernierDrawing v = vernierDrawing(w, h, Gauge{false, 949, -5}, true);
        const MicrometerDrawing m = micrometerDrawing(w, h, Gauge{true, 2399, 5}, true);
        EXPECT_EQ(v.magnified.has_value(), h > 100) << w;
        EXPECT_EQ(m.closed.has_value(), h > 400) << w;
        if (m.drawn) {
            EXPECT_GE(m.wireRadius, 3);
            EXPECT_LE(m.wireRadius, 24);
        }
        for (const auto& s : {v.magnified, v.closed})
            if (s)
                for (const ScaleLine& l : s->mainLines) EXPECT_TRUE(std::isfinite(l.line.x1()));
    }
    EXPECT_EQ(micrometerDrawing(800, 600, Gauge{true, 100, -5}, false).wireRadius, 3);
    EXPECT_EQ(micrometerDrawing(800, 600, Gauge{true, 2400, 0}, false).wireRadius, 24);
}

} // namespace
} // namespace qb::vernier
