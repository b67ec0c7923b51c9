#include "quillbrook_desktop/screens/tools/geometry/bearings.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

namespace qb::geometry {
namespace {

QStringList texts(const Journey& j) {
    QStringList out;
    for (const auto& line : j.working()) out << line.second;
    return out;
}

TEST(Bearings, ThreeFigureTexts) {
    const std::vector<std::pair<double, QString>> cases{{60, "060°"},  {5, "005°"},    {359.6, "000°"}, {-0.4, "000°"},
                                                        {-90, "270°"}, {720.5, "001°"}, {150, "150°"}};
    for (const auto& [x, want] : cases) EXPECT_EQ(bearing(x), want) << x;
}

TEST(Bearings, TheDefaultJourneyAndItsWorking) {
    const Journey j;
    EXPECT_NEAR(j.distance(), 9.434, 5e-4);
    EXPECT_EQ(bearing(j.bearingOfR()), QStringLiteral("118°"));
    EXPECT_EQ(bearing(j.backBearing()), QStringLiteral("298°"));
    EXPECT_EQ(texts(j), (QStringList{"060° + 180° = 240°", "between 240° and 150°: 90.0°",
                                     "5² + 8² − 2 × 5 × 8 × cos 90.0° = 89.00", "√89.00 = 9.43 km", "∠QPR = 58.0°",
                                     "060° + 58.0° = 118°", "118° + 180° = 298°"}));
    EXPECT_EQ(j.working()[2].first, QStringLiteral("PR² = PQ² + QR² − 2·PQ·QR·cos ∠PQR"));
}

TEST(Bearings, WorkingEdges) {
    EXPECT_EQ(texts(Journey{5.5, 60, 8, 150})[2].left(14), QStringLiteral("5.5² + 8² − 2 "));
    EXPECT_EQ(legText(5), QStringLiteral("5"));
    EXPECT_EQ(legText(5.5), QStringLiteral("5.5"));
    EXPECT_EQ(texts(Journey{5, 200, 8, 150})[0], QStringLiteral("200° − 180° = 020°"));
    const Journey anticlockwise{5, 60, 8, 330};
    EXPECT_FALSE(anticlockwise.clockwise());
    EXPECT_EQ(texts(anticlockwise)[5], QStringLiteral("060° − 58.0° = 002°"));
    const Journey back{5, 60, 5, 240};
    EXPECT_LT(back.distance(), 1e-9);
    EXPECT_EQ(back.angleP(), 0);
}

TEST(Bearings, RandomJourneysAndQuestionsStayInBounds) {
    SeededRandom rng(77);
    QSet<int> kinds;
    for (int i = 0; i < 500; ++i) {
        const BearingQuestion q = BearingQuestion::random(rng);
        const Journey& j = q.journey;
        EXPECT_GE(j.angleQ(), 20);
        EXPECT_LE(j.angleQ(), 160);
        for (double d : {j.d1, j.d2}) EXPECT_TRUE(d >= 3 && d <= 12 && d == std::round(d));
        for (double b : {j.b1, j.b2}) EXPECT_TRUE(b >= 0 && b <= 355 && std::fmod(b, 5) == 0);
        kinds.insert(q.kind);
        EXPECT_TRUE(q.text().startsWith(q.who + " "));
    }
    EXPECT_EQ(kinds.size(), 3);
    const BearingQuestion q{Journey{5, 60, 8, 150}, 1, "A ship sails"};
    EXPECT_EQ(q.text(), QStringLiteral("A ship sails 5 km from P to Q on a bearing of 060°, then 8 km to R on a bearing of 150°. "
                                       "Find the bearing of R from P, to the nearest degree."));
    EXPECT_EQ(q.answerText(), QStringLiteral("118°"));
    EXPECT_EQ((BearingQuestion{Journey{}, 0, "A man walks"}.answerText()), QStringLiteral("9.4 km"));
}

// A question with a given answer: the journey is only read through answer().
struct Fixed {
    BearingQuestion q;
    Fixed(int kind, double wanted) {
        // One leg due north then nothing: bearing 0, distance d1.
        q.kind = kind;
        if (kind == 0) q.journey = Journey{wanted, 0, 0, 0};
        else q.journey = Journey{1, kind == 1 ? wanted : wanted + 180, 0, 0};
    }
};

TEST(Bearings, ChecksReadTheFirstNumberWithinTolerance) {
    const Fixed b(1, 359.6), d(0, 9.434), e(0, 4.06);
    const std::vector<std::tuple<const BearingQuestion*, QString, std::optional<bool>>> cases{
        {&b.q, "0", true},          {&b.q, "360", true},         {&b.q, "359", true},
        {&b.q, "1", false},         {&b.q, "358", false},        {&b.q, "bearing 000°", true},
        {&d.q, "9.4", true},        {&d.q, "9.5", true},         {&d.q, "9.3", false},
        {&d.q, "about 9.4 km", true}, {&d.q, "−9.4", false},     {&d.q, "nine point four", std::nullopt},
        {&d.q, "", std::nullopt},   {&d.q, QString(400, '9'), false}, {&e.q, "4.1", true},
        {&e.q, "4.12", false},      {&e.q, "4,1", false}};
    for (const auto& [q, typed, want] : cases) EXPECT_EQ(q->check(typed), want) << typed.toStdString();
    // Commas are dropped: 1,000 reads 1000.
    const Fixed k(0, 1000);
    EXPECT_EQ(k.q.check("1,000"), true);
}

} // namespace
} // namespace qb::geometry
