#include "quillbrook_desktop/screens/tools/globe/globe_question.h"

#include "quillbrook_desktop/screens/tools/globe/globe_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qb::globe {
namespace {

QString t8(const char* s) { return QString::fromUtf8(s); }

// The first question of `kind` over seeds 1, 2, … that `wanted` accepts.
EarthQuestion findQuestion(int kind, const std::function<bool(const EarthQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        EarthQuestion q = EarthQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    ADD_FAILURE() << "no such question of kind " << kind;
    return {};
}

EarthQuestion answered(double answer, std::optional<QChar> letter = {}, std::optional<double> tolerance = {}) {
    EarthQuestion q;
    q.answer = answer;
    q.letter = letter;
    q.tolerance = tolerance;
    return q;
}

TEST(EarthQuestion, NeverTheSameKindTwiceAndAlwaysWorked) {
    SeededRandom rng(11);
    std::optional<int> previous;
    for (int i = 0; i < 300; ++i) {
        const EarthQuestion q = EarthQuestion::random(rng, previous);
        if (previous) ASSERT_NE(q.kind, *previous);
        ASSERT_GE(q.kind, 0);
        ASSERT_LT(q.kind, 8);
        ASSERT_EQ(q.working.size(), 2) << q.kind;
        ASSERT_TRUE(q.answer && std::isfinite(*q.answer));
        EXPECT_TRUE(q.check(QString::number(*q.answer, 'f', 6) + (q.letter ? QString(*q.letter) : QString())))
            << q.text.toStdString();
        previous = q.kind;
    }
}

TEST(EarthQuestion, LocalTimeNeverOnPsMeridian) {
    for (std::uint64_t seed = 1; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const EarthQuestion q = EarthQuestion::make(4, rng);
        const double t = *q.answer;
        EXPECT_GE(t, 3);
        EXPECT_LE(t, 21);
        EXPECT_EQ(t, std::round(t));
        EXPECT_NE(t, 12) << q.text.toStdString();
        EXPECT_EQ(q.tolerance, 0.01);
    }
    const EarthQuestion same = findQuestion(4, [](const EarthQuestion& q) { return q.text.contains(t8("P (30°E)")) && q.text.contains(t8("Q (30°W)")); });
    EXPECT_EQ(same.shown, t8("8 (8:00 a.m.)"));
    EXPECT_EQ(same.working[0], t8("Difference in longitude = 60°; each degree is 4 minutes, so 60 × 4 = 240 minutes = 4 hours"));
    EXPECT_EQ(same.working[1], t8("Q is west of P, so its time is behind: 12 − 4 = 8 (8:00 a.m.)"));
}

TEST(EarthQuestion, KindsAsTheExaminationWritesThem) {
    const EarthQuestion r = findQuestion(2, [](const EarthQuestion& q) { return q.text.contains(t8("45°N")); });
    EXPECT_EQ(r.text, t8("Find the radius of the parallel of latitude 45°N, to the nearest kilometre. (Take R = 6400 km.)"));
    EXPECT_EQ(r.working[1], t8("r = 6400 × cos 45° = 6400 × 0.7071 = 4,525.4 ≈ 4,525 km"));
    EXPECT_EQ(r.shown, t8("4,525 km"));

    const EarthQuestion pole = findQuestion(6, [](const EarthQuestion& q) { return q.text.contains(t8("(60°N")) && q.text.contains(t8("(70°N")); });
    EXPECT_TRUE(pole.working[0].endsWith(t8("= 50°")));
    EXPECT_NEAR(*pole.answer, 5587.3, 0.05);
    EXPECT_EQ(pole.shown, t8("5,587 km"));

    const EarthQuestion flight = findQuestion(7, [](const EarthQuestion& q) {
        return q.text.contains(t8("60°")) && q.text.contains(t8("800 km/h")) && q.text.contains(t8("90° of"));
    });
    EXPECT_NEAR(*flight.answer, 6.2857, 1e-4);
    EXPECT_EQ(flight.shown, t8("6.3 hours"));
    EXPECT_TRUE(flight.check(t8("6.3")));
    EXPECT_FALSE(flight.check(t8("6.2")));
    EXPECT_EQ(flight.working[1], t8("Time = distance ÷ speed = 5,028.6 ÷ 800 = 6.29 ≈ 6.3 hours"));

    // Q on the prime meridian: no side to name, and no hint.
    const EarthQuestion zero = findQuestion(5, [](const EarthQuestion& q) { return q.text.contains(t8("P (30°E), it is 10:00 a.m.")); });
    EXPECT_EQ(zero.shown, t8("0°"));
    EXPECT_FALSE(zero.letter);
    EXPECT_TRUE(zero.check(t8("0")));
    EXPECT_EQ(zero.working[1], t8("Q's time is behind, so it is west of P: 30°E − 30° = 0°"));

    // Along a meridian: either side of the equator adds, both north subtracts.
    const EarthQuestion across = findQuestion(1, [](const EarthQuestion& q) {
        return q.text.startsWith(t8("X (20°N, 35°W) and Y (40°S, 35°W)"));
    });
    EXPECT_EQ(across.working[0], t8("They are on opposite sides of the equator: add, 20° + 40° = 60°"));
    EXPECT_EQ(across.working[1], t8("A meridian is a great circle of radius R: distance = 60/360 × 2 × 22/7 × 6400 = 6,704.8 ≈ 6,705 km"));
    EXPECT_EQ(across.shown, t8("6,705 km"));
    const EarthQuestion north = findQuestion(1, [](const EarthQuestion& q) { return q.text.contains(t8("X (10°N, 50°E) and Y (45°N, 50°E)")); });
    EXPECT_EQ(north.working[0], t8("Both are north of the equator: subtract, 45° − 10° = 35°"));
    EXPECT_NEAR(*north.answer, 35.0 / 360 * 2 * 22 / 7 * 6400, 1e-9);

    const EarthQuestion miles = findQuestion(3, [](const EarthQuestion& q) { return q.text.contains(t8("latitude 60°S are 50°")); });
    EXPECT_EQ(miles.text, t8("Two towns on latitude 60°S are 50° of longitude apart. Find the distance between them along the "
                             "parallel in nautical miles, to the nearest nautical mile."));
    EXPECT_EQ(miles.working[1], t8("Distance = 60 × 50 × cos 60° = 60 × 50 × 0.5000 = 1,500 ≈ 1,500 nm"));
    EXPECT_EQ(miles.shown, t8("1,500 nm"));

    const EarthQuestion along = findQuestion(0, [](const EarthQuestion& q) { return q.text.startsWith(t8("P (30°N, 5°E) and Q (30°N, 35°E)")); });
    EXPECT_EQ(along.working[0], t8("Difference in longitude θ = 30°; radius of the parallel r = R cos 30° = 6400 × 0.8660 = 5,542.4 km"));
    EXPECT_EQ(along.working[1], t8("Distance = θ/360 × 2πr = 30/360 × 2 × 22/7 × 5,542.4 = 2,903.2 ≈ 2,903 km"));
    EXPECT_TRUE(along.text.endsWith(t8("(Take R = 6400 km and π = 22/7.)")));
}

TEST(EarthQuestion, TypedAnswersAndSides) {
    const EarthQuestion west = answered(45, u'W', 0.01);
    const EarthQuestion east = answered(45, u'E', 0.01);
    const struct {
        const EarthQuestion& q;
        const char* typed;
        bool right;
    } cases[] = {
        {west, "45", false},    {west, "45 w", true},   {west, "45°W", true},  {west, "44.995W", true},
        {west, "45.02W", false}, {west, "45 west", true}, {west, "45 E W", false}, {west, "45 east", false},
        {east, "45 west", false}, {east, "45e", true},   {east, "45 EAST", true}, {west, "W 45", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.q.check(t8(c.typed)), c.right) << c.typed;

    const EarthQuestion sixteen = answered(16, {}, 0.01);
    EXPECT_TRUE(sixteen.check(t8("16")));
    EXPECT_FALSE(sixteen.check(t8("4 p.m.")));

    // The default tolerance: 0.5 %, never under 0.6.
    const EarthQuestion radius = answered(4525.44);
    EXPECT_NEAR(radius.allowed(), 22.6272, 1e-9);
    for (const char* typed : {"4503", "4548", "4,525"}) EXPECT_TRUE(radius.check(t8(typed))) << typed;
    for (const char* typed : {"4502", "4549", "", "abc", "km"}) EXPECT_FALSE(radius.check(t8(typed))) << typed;
    const EarthQuestion small = answered(100);
    EXPECT_TRUE(small.check(t8("100.6")));
    EXPECT_FALSE(small.check(t8("100.7")));

    // Commas out, and no sign is read.
    EXPECT_TRUE(answered(2903).check(t8("2,903")));
    EXPECT_TRUE(answered(30).check(t8("−30")));
    EXPECT_TRUE(answered(30).check(t8("-30")));
    // A digit run too long for a double is infinite, and not right.
    EXPECT_FALSE(answered(30).check(QString(400, u'9')));
}

} // namespace
} // namespace qb::globe
