#include "quillbrook_desktop/screens/tools/geometry/construction.h"
#include "quillbrook_desktop/screens/tools/geometry/step_draw.h"

#include "quillbrook/core/seeded_random.h"
#include "testkit/fake_clock.h"
#include "testkit/manual_tickers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::geometry {
namespace {

void expectNear(QPointF got, QPointF want, double tol = 5e-4) {
    EXPECT_NEAR(got.x(), want.x(), tol);
    EXPECT_NEAR(got.y(), want.y(), tol);
}

const PointMark* pointNamed(const Construction& con, const QString& name) {
    for (const ConStep& s : con.steps)
        for (const Mark& m : s.marks)
            if (const auto* p = std::get_if<PointMark>(&m); p && p->label == name) return p;
    return nullptr;
}

TEST(Constructions, StepCountsAndSharedOpenings) {
    const std::vector<std::pair<ConKind, int>> counts{
        {ConKind::bisectLine, 4}, {ConKind::bisectAngle, 4}, {ConKind::a60, 4}, {ConKind::a30, 5},
        {ConKind::a90, 4},        {ConKind::a45, 7},         {ConKind::a120, 4}, {ConKind::a75, 6},
        {ConKind::a135, 6},       {ConKind::perpendicular, 4}, {ConKind::sss, 4}, {ConKind::sas, 5}};
    for (const auto& [kind, n] : counts) {
        const Construction con = Construction::make(kind, {});
        EXPECT_EQ(con.steps.size(), n) << conName(kind).toStdString();
        for (const ConStep& s : con.steps) EXPECT_FALSE(s.marks.isEmpty()) << conName(kind).toStdString();
        EXPECT_EQ(conKindNamed(conName(kind)), kind);
    }
    const auto texts = [](ConKind k) {
        QStringList out;
        for (const ConStep& s : Construction::make(k, {}).steps) out << s.text;
        return out;
    };
    EXPECT_EQ(texts(ConKind::a45).mid(0, 4), texts(ConKind::a90));
    EXPECT_EQ(texts(ConKind::a30).mid(0, 3), texts(ConKind::a60).mid(0, 3));
    EXPECT_EQ(texts(ConKind::a75).mid(0, 3), texts(ConKind::a120).mid(0, 3));
    EXPECT_EQ(texts(ConKind::bisectLine)[0], QStringLiteral("Draw the line AB, 8 cm long."));
    EXPECT_EQ(texts(ConKind::bisectLine)[1],
              QStringLiteral("With centre A and a radius more than half of AB (here 5.2 cm), draw arcs above and below AB."));
    EXPECT_TRUE(texts(ConKind::bisectLine)[3].contains(QStringLiteral("so AM = MB = 4 cm. Every point")));
    EXPECT_EQ(texts(ConKind::bisectAngle)[0], QStringLiteral("Draw the angle ABC, here 70°."));
    EXPECT_EQ(conLabel(ConKind::sas), QStringLiteral("Triangle: two sides and 60°"));
}

TEST(Constructions, BracketedPointsAreWhereTheListsSay) {
    const std::vector<std::tuple<ConKind, QString, QPointF>> points{
        {ConKind::bisectLine, "P", {4, 3.323}},      {ConKind::bisectLine, "Q", {4, -3.323}},
        {ConKind::bisectAngle, "R", {4.026, 2.819}}, {ConKind::a60, "Q", {2, 3.464}},
        {ConKind::a30, "R", {6, 3.464}},              {ConKind::a90, "R", {4, 3.122}},
        {ConKind::a45, "T", {6.5, 2.5}},              {ConKind::a75, "T", {0, 6.062}},
        {ConKind::a75, "V", {1.75, 6.531}},           {ConKind::a135, "R", {0, 3.122}},
        {ConKind::a135, "T", {-2.5, 2.5}},            {ConKind::perpendicular, "A", {1.172, 0}},
        {ConKind::perpendicular, "B", {6.828, 0}},    {ConKind::perpendicular, "Q", {4, -3.5}},
        {ConKind::sss, "C", {4.286, 4.199}}};
    for (const auto& [kind, name, at] : points) {
        const Construction con = Construction::make(kind, {7, 6, 5});
        const PointMark* p = pointNamed(con, name);
        ASSERT_NE(p, nullptr) << conName(kind).toStdString() << " " << name.toStdString();
        expectNear(p->at, at);
    }
}

TEST(Constructions, TrianglesMeasureWhatTheyAsk) {
    const Construction sss = Construction::make(ConKind::sss, {7, 6, 5});
    EXPECT_EQ(sss.measure, QStringLiteral("∠ACB"));
    EXPECT_EQ(sss.unit, QStringLiteral("°"));
    EXPECT_NEAR(*sss.answer, 78.463, 5e-4);
    EXPECT_EQ(measureText(sss), QStringLiteral("78°"));
    const Construction sas = Construction::make(ConKind::sas, {8, 6});
    EXPECT_NEAR(*sas.answer, std::sqrt(52.0), 1e-12);
    EXPECT_EQ(measureText(sas), QStringLiteral("7.2 cm"));
    EXPECT_EQ(sas.steps[3].text, QStringLiteral("With centre P and radius 6 cm, mark R on that line."));
    EXPECT_FALSE(Construction::make(ConKind::a60, {}).answer.has_value());
    EXPECT_TRUE(Construction::make(ConKind::a60, {}).measure.isEmpty());
}

TEST(Constructions, ExtentReachesTheEndsOfTheArcs) {
    const QList<QPointF> extent = Construction::make(ConKind::bisectLine, {}).extent();
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (QPointF p : extent) {
        minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    }
    EXPECT_NEAR(minX, 0, 1e-9);
    EXPECT_NEAR(maxX, 8, 1e-9);
    EXPECT_NEAR(minY, -4.192, 5e-4);
    EXPECT_NEAR(maxY, 4.192, 5e-4);
}

TEST(Geometry, LengthsAnglesAndMeetingCircles) {
    EXPECT_EQ(cm(8), QStringLiteral("8 cm"));
    EXPECT_EQ(cm(5.2), QStringLiteral("5.2 cm"));
    EXPECT_EQ(cm(7.96), QStringLiteral("8 cm"));
    EXPECT_EQ(cm(std::sqrt(52.0)), QStringLiteral("7.2 cm"));
    EXPECT_EQ(cm(7.25), QStringLiteral("7.3 cm"));

    const auto meet = circlesMeet({0, 0}, {8, 0}, 5.2, 5.2);
    ASSERT_EQ(meet.size(), 2);
    expectNear(meet[0], {4, 3.323});
    expectNear(meet[1], {4, -3.323});
    // From right to left the left-hand point is the lower one.
    expectNear(circlesMeet({8, 0}, {0, 0}, 5.2, 5.2)[0], {4, -3.323});
    const auto touching = circlesMeet({0, 0}, {5, 0}, 2, 3);
    ASSERT_EQ(touching.size(), 2);
    expectNear(touching[0], {2, 0});
    expectNear(touching[1], {2, 0});
    const auto inside = circlesMeet({0, 0}, {1, 0}, 3, 2); // touching from inside
    ASSERT_EQ(inside.size(), 2);
    expectNear(inside[0], {3, 0});
    EXPECT_TRUE(circlesMeet({1, 1}, {1, 1}, 2, 2).isEmpty());
    EXPECT_TRUE(circlesMeet({0, 0}, {10, 0}, 2, 3).isEmpty());
    EXPECT_TRUE(circlesMeet({0, 0}, {1, 0}, 5, 1).isEmpty());

    EXPECT_NEAR(angleOf({0, 0}, {-1, 0}), 180, 1e-12);
    EXPECT_NEAR(angleOf({0, 0}, {0, -1}), -90, 1e-12);
    EXPECT_NEAR(angleAt({0, 0}, {1, 0}, {-1, 1e-18}), 180, 1e-9);
    EXPECT_EQ(angleAt({0, 0}, {0, 0}, {1, 0}), 0); // no direction, no NaN
    expectNear(polar({1, 1}, 2, 90), {1, 3}, 1e-12);
    const ArcMark a = ArcMark::through({0, 0}, {0, 2});
    EXPECT_DOUBLE_EQ(a.radius, 2);
    EXPECT_DOUBLE_EQ(a.start, 76);
    EXPECT_DOUBLE_EQ(a.sweep, 28);
}

TEST(Constructions, FreshSidesStayInTheirRanges) {
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SeededRandom rng(seed);
        const QList<int> s = Construction::sidesFor(ConKind::sss, rng);
        ASSERT_EQ(s.size(), 3);
        EXPECT_NE(s, (QList<int>{9, 4, 4}));
        EXPECT_TRUE(s[0] >= 6 && s[0] <= 9 && s[1] >= 4 && s[1] <= 8 && s[2] >= 4 && s[2] <= 8);
        const auto c = circlesMeet({0, 0}, QPointF(s[0], 0), s[1], s[2]);
        ASSERT_FALSE(c.isEmpty());
        const QPointF a(0, 0), b(s[0], 0);
        EXPECT_GE(angleAt(a, b, c[0]), 30);
        EXPECT_GE(angleAt(b, a, c[0]), 30);
        EXPECT_GE(angleAt(c[0], a, b), 30);
        const QList<int> t = Construction::sidesFor(ConKind::sas, rng);
        ASSERT_EQ(t.size(), 2);
        EXPECT_TRUE(t[0] >= 6 && t[0] <= 9 && t[1] >= 4 && t[1] <= 8);
        EXPECT_EQ(Construction::sidesFor(ConKind::a60, rng).size(), 3); // other kinds as sss
    }
}

TEST(Measuring, ReadsTheFirstNumberWithinTheBound) {
    const Construction sas = Construction::make(ConKind::sas, {8, 6});
    const Construction sss = Construction::make(ConKind::sss, {7, 6, 5});
    const std::vector<std::tuple<const Construction*, QString, std::optional<bool>>> cases{
        {&sas, "7.2", true},       {&sas, "7.4", true},         {&sas, "about 7.2 cm", true},
        {&sas, "7.42", false},     {&sas, "7,2", false},        {&sas, "−7.2", false},
        {&sas, "-7.2", false},     {&sas, "", std::nullopt},    {&sas, "seven", std::nullopt},
        {&sas, QString(400, '9'), false},                       {&sss, "80", true},
        {&sss, "76.5", true},      {&sss, "76", false},         {&sss, "78°", true}};
    for (const auto& [con, typed, want] : cases) EXPECT_EQ(checkMeasure(*con, typed), want) << typed.toStdString();
}

// A construction run on manual ticks and a fake clock.
struct Run : ::testing::Test {
    test::ManualTickers tickers;
    test::FakeClock clock;
    ConstructionRun run{tickers.factory(), &clock};
    int frames = 0, changes = 0;

    void SetUp() override {
        run.onFrame = [this] { ++frames; };
        run.onChanged = [this] { ++changes; };
    }
    void advance(int ms) {
        for (int done = 0; done < ms; done += 16) {
            clock.advance(16);
            tickers.fire(16);
        }
    }
};

TEST_F(Run, NextDrawsAStepOverItsTimeThenRests) {
    run.next();
    EXPECT_EQ(run.step(), 1);
    EXPECT_TRUE(run.draw().running());
    EXPECT_EQ(run.t(), 0);
    advance(672);
    EXPECT_NEAR(run.t(), 672.0 / 1350, 1e-9);
    EXPECT_GT(frames, 40);
    advance(1350 - 672);
    EXPECT_EQ(run.t(), 1);
    EXPECT_TRUE(run.draw().running());
    EXPECT_EQ(changes, 0);
    advance(450);
    EXPECT_FALSE(run.draw().running());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(run.step(), 1); // not playing: no chain
}

TEST_F(Run, PlayAllChainsAndWaitsForTheStepInProgress) {
    run.next();
    advance(800);
    run.playAll(); // mid-step: the chain starts when this one completes
    EXPECT_EQ(run.step(), 1);
    advance(1000);
    EXPECT_EQ(run.step(), 2);
    advance(1800);
    EXPECT_EQ(run.step(), 3);
    advance(1800);
    EXPECT_EQ(run.step(), 4);
    EXPECT_TRUE(run.playing());
    advance(1800);
    EXPECT_EQ(run.step(), 4);
    EXPECT_FALSE(run.playing());
    EXPECT_FALSE(run.draw().running());
}

TEST_F(Run, BackDuringPlayRedrawsThatStepAndGoesOn) {
    run.playAll();
    advance(1800 + 400);
    ASSERT_EQ(run.step(), 2);
    run.backStep(); // the button: completes at once, the chain redraws step 2
    EXPECT_EQ(run.step(), 2);
    EXPECT_TRUE(run.playing());
    EXPECT_TRUE(run.draw().running());
    EXPECT_EQ(run.t(), 0);
    advance(1800);
    EXPECT_EQ(run.step(), 3);
}

TEST_F(Run, LabActionsEndThePlay) {
    run.labPlayAll();
    advance(400);
    run.labNext(); // ends the play after the step it starts
    EXPECT_EQ(run.step(), 2);
    EXPECT_FALSE(run.playing());
    advance(3600);
    EXPECT_EQ(run.step(), 2);

    run.labPlayAll();
    EXPECT_EQ(run.step(), 3);
    run.labBack();
    EXPECT_EQ(run.step(), 2);
    EXPECT_FALSE(run.playing());
    EXPECT_FALSE(run.draw().running());
    EXPECT_EQ(run.t(), 1);
    advance(3600);
    EXPECT_EQ(run.step(), 2);

    run.restart();
    run.labBack(); // nothing at step 0
    EXPECT_EQ(run.step(), 0);
    SeededRandom three(3);
    run.newMeasurements(three); // not a triangle: nothing
    EXPECT_EQ(run.sides(), (QList<int>{7, 6, 5}));
}

TEST_F(Run, MeasuringOnlyAtRestWithEveryStep) {
    run.useKind(ConKind::sas);
    EXPECT_EQ(run.sides(), (QList<int>{8, 6}));
    for (int i = 0; i < 5; ++i) run.next();
    EXPECT_EQ(run.step(), 5);
    EXPECT_FALSE(run.measuring()); // still drawing
    advance(1800);
    EXPECT_TRUE(run.measuring());
    run.setField(QStringLiteral("7.3"));
    run.checkMeasure();
    EXPECT_EQ(run.measureOk(), true);
    run.backStep();
    EXPECT_FALSE(run.measuring());
    EXPECT_EQ(run.measureOk(), true); // the verdict stays until a check or restart
    SeededRandom rng(11);
    run.newMeasurements(rng);
    EXPECT_EQ(run.step(), 0);
    EXPECT_FALSE(run.measureOk().has_value());
    EXPECT_TRUE(run.field().isEmpty());
    run.useKind(ConKind::sss);
    EXPECT_EQ(run.sides(), (QList<int>{7, 6, 5}));
}

TEST(StepDrawing, SettingTheValueReportsCompletionOnce) {
    test::ManualTickers tickers;
    test::FakeClock clock;
    int done = 0;
    {
        StepDraw draw(tickers.factory(), &clock);
        draw.onComplete = [&] { ++done; };
        draw.setValue(0);
        EXPECT_EQ(done, 0);
        draw.forward();
        draw.stop();
        EXPECT_EQ(done, 0);
        draw.setValue(1);
        draw.setValue(1);
        EXPECT_EQ(done, 1);
        draw.forward();
        EXPECT_TRUE(tickers.active(16));
    }
    EXPECT_FALSE(tickers.active(16)); // disposal stops it
}

} // namespace
} // namespace qb::geometry
