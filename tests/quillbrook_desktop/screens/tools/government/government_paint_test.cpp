#include "quillbrook_desktop/screens/tools/government/government_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::government {
namespace {

const QSizeF kScreen(1280, 800);

const BillStop* stopOf(const BillLayout& layout, const char* id, std::optional<int> lane = std::nullopt) {
    for (const BillStop& stop : layout.stops)
        if (stop.stage.id == s(id) && (!lane || stop.stage.lane == *lane)) return &stop;
    return nullptr;
}

TEST(BillPainter, ADefeatedBillEndsBetweenTheLanesWithTheActHollow) {
    Bill b;
    b.passesSecondReading = false;
    b.toEnd();
    const BillLayout layout = billLayout(kScreen, b, b.stop);
    EXPECT_EQ(layout.status, s("Dead: defeated"));
    const BillStop* dead = stopOf(layout, "dead");
    ASSERT_NE(dead, nullptr);
    EXPECT_TRUE(dead->reached);
    EXPECT_DOUBLE_EQ(dead->radius, 19);
    EXPECT_DOUBLE_EQ(dead->centre.y(), 92 + layout.laneGap / 2) << "halfway between the first two lanes";
    const BillStop* act = stopOf(layout, "act");
    ASSERT_NE(act, nullptr);
    EXPECT_FALSE(act->routeIndex.has_value()) << "the act is drawn hollow and grey";
    EXPECT_FALSE(layout.sheet) << "settled at the end: no sheet";
    EXPECT_EQ(layout.track.size(), 3u);
}

TEST(BillPainter, StopsAreReachedUpToTheProgressAndTheSheetMovesWithIt) {
    Bill b;
    const BillLayout start = billLayout(kScreen, b, 0);
    EXPECT_EQ(start.status, s("Stop 1 of 12: First reading"));
    EXPECT_FALSE(stopOf(start, "harmonise")->routeIndex.has_value());
    EXPECT_FALSE(stopOf(start, "override")->routeIndex.has_value());
    EXPECT_TRUE(stopOf(start, "first")->reached);
    EXPECT_FALSE(stopOf(start, "second")->reached);
    EXPECT_TRUE(start.sheet);

    const BillLayout between = billLayout(kScreen, b, 3.5);
    EXPECT_TRUE(stopOf(between, "report")->reached);
    EXPECT_FALSE(stopOf(between, "third")->reached);
    const QPointF report = stopOf(between, "report")->centre, third = stopOf(between, "third")->centre;
    EXPECT_NEAR(between.bill.x(), (report.x() + third.x()) / 2, 1e-9);
    EXPECT_EQ(between.progressLine.size(), 5u);

    b.toEnd();
    EXPECT_TRUE(billLayout(kScreen, b, 10.6).sheet) << "still moving to the last stop";
    const BillLayout settled = billLayout(kScreen, b, 11);
    EXPECT_FALSE(settled.sheet);
    EXPECT_EQ(settled.status, s("Law: an Act of the National Assembly"));
    EXPECT_TRUE(stopOf(settled, "act")->reached);
}

TEST(BillPainter, AHouseFirstBillPaintsItsLanesTheOtherWayRound) {
    EXPECT_EQ(houseColour(true), 0xFFB91C1Cu);
    EXPECT_EQ(houseColour(false), 0xFF15803Du);
    Bill b;
    b.startsInSenate = false;
    b.stop = 1;
    QImage image(kScreen.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintBill(p, kScreen, b, 1);
    }
    const BillLayout layout = billLayout(kScreen, b, 1);
    EXPECT_EQ(layout.lanes[0].name, s("THE HOUSE OF REPRESENTATIVES: 360 MEMBERS"));
    EXPECT_EQ(layout.lanes[0].colour, 0xFF15803Du);
    EXPECT_EQ(layout.lanes[1].name, s("THE SENATE: 109 SENATORS"));
    EXPECT_EQ(layout.lanes[1].colour, 0xFFB91C1Cu);
    EXPECT_EQ(layout.lanes[2].name, s("TO THE PRESIDENT"));
    EXPECT_EQ(billLayout(kScreen, Bill{}, 0).lanes[0].name, s("THE SENATE: 109 SENATORS"));
    // The first stop, passed, is filled with the first house's colour: green.
    const QPoint first = stopOf(layout, "first")->centre.toPoint() + QPoint(-9, 9);
    const QColor at = image.pixelColor(first);
    EXPECT_GT(at.green(), at.red()) << at.name().toStdString();
}

// A drawing painted on white at the size of the screen, to read its pixels.
template <typename Paint>
QImage painted(Paint paint) {
    QImage image(kScreen.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paint(p, kScreen);
    }
    return image;
}

QRgb at(const QImage& image, QPointF point) { return image.pixel(point.toPoint()) | 0xFF000000u; }

TEST(BillPainter, ReachedStopsAreFilledAndTheEndsMarked) {
    constexpr QRgb white = 0xFFFFFFFF;
    const QPointF above(0, -12);  // inside a disc, clear of its tick, cross or word
    Bill law;
    law.toEnd();
    const double end = law.stop;
    const BillLayout settled = billLayout(kScreen, law, end);
    const QImage done = painted([&](QPainter& p, const QSizeF& z) { paintBill(p, z, law, end); });
    EXPECT_EQ(at(done, stopOf(settled, "first")->centre + QPointF(0, -10)), 0xFFB91C1Cu) << "a reached stop in its lane's red";
    EXPECT_EQ(at(done, stopOf(settled, "other_first")->centre + QPointF(0, -10)), 0xFF15803Du) << "the other house's green";
    const QPointF act = stopOf(settled, "act")->centre;
    EXPECT_EQ(at(done, act + QPointF(0, -14)), 0xFFB45309u) << "the act filled amber";
    int whiteInWord = 0;
    for (int dx = -10; dx <= 10; ++dx) whiteInWord += at(done, act + QPointF(dx, 0)) == white;
    EXPECT_GT(whiteInWord, 0) << "ACT written in white across it";
    EXPECT_EQ(at(done, stopOf(settled, "harmonise")->centre + above), white) << "a road not taken stays hollow";

    // At the start only the first stop is reached and the sheet covers the track.
    const QImage start = painted([&](QPainter& p, const QSizeF& z) { paintBill(p, z, law, 0); });
    EXPECT_EQ(at(start, stopOf(settled, "second")->centre + above), white);
    EXPECT_EQ(at(start, act + QPointF(0, -14)), white) << "the act not reached yet";
    const BillLayout moving = billLayout(kScreen, law, 0.5);
    const QImage slide = painted([&](QPainter& p, const QSizeF& z) { paintBill(p, z, law, 0.5); });
    EXPECT_EQ(at(slide, moving.bill + QPointF(10, 0)), white) << "the sheet lies over the track";

    Bill defeated;
    defeated.passesSecondReading = false;
    defeated.toEnd();
    const QPointF dead = stopOf(billLayout(kScreen, defeated, 2), "dead")->centre;
    const QImage died = painted([&](QPainter& p, const QSizeF& z) { paintBill(p, z, defeated, 2); });
    EXPECT_EQ(at(died, dead + above), 0xFFDC2626u) << "the dead stop filled red";
    EXPECT_EQ(at(died, dead), white) << "with a white cross through its centre";
    const QImage before = painted([&](QPainter& p, const QSizeF& z) { paintBill(p, z, defeated, 1); });
    EXPECT_EQ(at(before, dead + above), white) << "not reached: hollow";
}

TEST(ChecksPainter, TheSelectedArmsArrowsAndPills) {
    const ChecksLayout judiciary = checksLayout(kScreen, Arm::judiciary, 1);
    EXPECT_FALSE(judiciary.presidential);
    QStringList pills;
    for (const CheckArrow& a : judiciary.arrows)
        if (a.selected) pills << armName(a.to) + u':' + a.pill + (a.dashed ? s(" dashed") : QString());
    EXPECT_EQ(pills, QStringList({"legislature:none dashed", "executive:1 check"}));

    const ChecksLayout legislature = checksLayout(kScreen, Arm::legislature, 0);
    pills.clear();
    for (const CheckArrow& a : legislature.arrows)
        if (a.selected) pills << armName(a.to) + u':' + a.pill;
    EXPECT_EQ(pills, QStringList({"executive:5 checks", "judiciary:3 checks"}));
    EXPECT_EQ(legislature.title, s("Separation of powers: three arms, three sets of people"));
    // The two directions between a pair bow to opposite sides.
    const auto& arrows = legislature.arrows;
    const auto there = std::find_if(arrows.begin(), arrows.end(),
                                    [](const CheckArrow& a) { return a.from == Arm::legislature && a.to == Arm::executive; });
    const auto back = std::find_if(arrows.begin(), arrows.end(),
                                   [](const CheckArrow& a) { return a.from == Arm::executive && a.to == Arm::legislature; });
    ASSERT_NE(there, arrows.end());
    ASSERT_NE(back, arrows.end());
    EXPECT_GT(std::hypot(there->control.x() - back->control.x(), there->control.y() - back->control.y()), 50);
}

TEST(ChecksPainter, TheExecutiveMovesWithTheMorphAndTheRadiusStaysInItsRange) {
    const ChecksLayout apart = checksLayout(kScreen, Arm::legislature, 0);
    const ChecksLayout fused = checksLayout(kScreen, Arm::legislature, 1);
    const double r = apart.radius;
    EXPECT_DOUBLE_EQ(r, 80);
    EXPECT_EQ(apart.centres[1], QPointF(20 + r, 800 - r - 10));
    EXPECT_EQ(fused.centres[1], fused.centres[0] + QPointF(-1.2 * r, 0.9 * r));
    const ChecksLayout half = checksLayout(kScreen, Arm::legislature, 0.5);
    EXPECT_EQ(half.centres[1], (apart.centres[1] + fused.centres[1]) / 2);
    EXPECT_FALSE(half.presidential);
    EXPECT_DOUBLE_EQ(checksLayout(QSizeF(60, 40), Arm::executive, 0).radius, 40);
}

TEST(ElectionPainter, CardsGoCompactUnderAHundredAndTenPixels) {
    const Election close{ElectionResult::presets()[0].votes(0)};
    EXPECT_FALSE(compactCards(1280 - 56));
    EXPECT_TRUE(compactCards(500));
    EXPECT_EQ(cardLines(close, 0, VoteSystem::simple, false), std::pair(s("Party A wins"), s("with 40%")));
    EXPECT_EQ(cardLines(close, 0, VoteSystem::simple, true), std::pair(s("A wins"), s("40%")));
    EXPECT_EQ(cardLines(close, 1, VoteSystem::absolute, false), std::pair(s("2nd ballot"), s("B v A")));
    EXPECT_EQ(cardLines(close, 0, VoteSystem::pr, true), std::pair(s("48,000"), s("votes")));
    const Election landslide{ElectionResult::presets()[1].votes(0)};
    EXPECT_EQ(cardLines(landslide, 0, VoteSystem::absolute, false), std::pair(s("Party A: 56%"), s("a majority")));
    EXPECT_EQ(cardLines(landslide, 0, VoteSystem::absolute, true), std::pair(s("A: 56%"), s("majority")));
    EXPECT_EQ(cardLines(landslide, 4, VoteSystem::absolute, true), std::pair(s("2nd ballot"), s("A v B")));
}

TEST(ElectionPainter, TheHouseAndTheBarsShowTheSeats) {
    const Election close{ElectionResult::presets()[0].votes(0)};
    const double w = kScreen.width(), h = kScreen.height();
    const QPointF house(0.21 * w, h - 26);
    const double radius = std::min(0.21 * w - 18, 0.44 * h - 70);
    auto seatColours = [&](const QImage& image) {
        QList<QRgb> out;
        for (int k = 0; k < kSeats; ++k) {
            const double theta = std::numbers::pi - (k + 0.5) * std::numbers::pi / kSeats;
            out << at(image, house + QPointF(radius * std::cos(theta), -radius * std::sin(theta)));
        }
        return out;
    };
    constexpr QRgb A = 0xFF2563EB, B = 0xFFDC2626, C = 0xFFD97706, white = 0xFFFFFFFF;
    // A band just above the house's centre, where the second-ballot count stands.
    auto inkAboveCentre = [&](const QImage& image) {
        int ink = 0;
        for (int x = int(house.x()) - 70; x <= int(house.x()) + 70; ++x)
            for (int y = int(house.y()) - 16; y < int(house.y()) - 2; ++y) ink += at(image, QPointF(x, y)) != white;
        return ink;
    };

    const QImage simple = painted([&](QPainter& p, const QSizeF& z) { paintElection(p, z, close, VoteSystem::simple); });
    EXPECT_EQ(seatColours(simple), (QList<QRgb>{A, A, A, A, A, A, A, B, B, B})) << "party by party, left to right";
    EXPECT_EQ(inkAboveCentre(simple), 0) << "no second ballots under simple majority";
    const QImage pr = painted([&](QPainter& p, const QSizeF& z) { paintElection(p, z, close, VoteSystem::pr); });
    EXPECT_EQ(seatColours(pr), (QList<QRgb>{A, A, A, A, B, B, B, B, C, C}));
    const QImage absolute = painted([&](QPainter& p, const QSizeF& z) { paintElection(p, z, close, VoteSystem::absolute); });
    EXPECT_EQ(seatColours(absolute), QList<QRgb>(kSeats, white)) << "no seat won outright";
    EXPECT_GT(inkAboveCentre(absolute), 0) << "10 to a second ballot";

    // Party A's seats bar runs to 7 of 10 of its length, its votes bar to its share.
    const double q = (h - 6 - (0.56 * h + 34)) / 4, t = std::min(q / 3.2, 9.0);
    const double x0 = 0.48 * w + 22, full = w - 6 - 0.48 * w - 22 - 58, cy = 0.56 * h + 34 + q / 2;
    const double seatsEnd = x0 + full * 0.7, votesEnd = x0 + full * close.share(0) / 100;
    EXPECT_EQ(at(simple, QPointF(seatsEnd - 3, cy + 1 + t / 2)), A);
    EXPECT_EQ(at(simple, QPointF(seatsEnd + 3, cy + 1 + t / 2)), white);
    const QColor votes = QColor::fromRgb(at(simple, QPointF(votesEnd - 3, cy - 1 - t / 2)));
    EXPECT_GT(votes.blue(), votes.red()) << "light blue, the party's colour at 0.35";
    EXPECT_NE(votes.rgb(), A);
    EXPECT_EQ(at(simple, QPointF(votesEnd + 3, cy - 1 - t / 2)), white);
}

TEST(GovernmentPainters, EverySizeReturnsAtOnceAndStaysFinite) {
    const Election close{ElectionResult::presets()[0].votes(0)};
    const Election empty{std::vector<Counts>(10, Counts{})};
    Bill moving;
    moving.stop = 4;
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), kScreen}) {
        const auto counts = {
            test::paintCounts(size, [&](QPainter& p, const QSizeF& z) { paintBill(p, z, moving, 3.4); }),
            test::paintCounts(size, [&](QPainter& p, const QSizeF& z) { paintChecks(p, z, Arm::judiciary, 0.3); }),
            test::paintCounts(size, [&](QPainter& p, const QSizeF& z) { paintElection(p, z, close, VoteSystem::absolute); }),
            test::paintCounts(size, [&](QPainter& p, const QSizeF& z) { paintElection(p, z, empty, VoteSystem::pr); }),
            test::paintCounts(size,
                              [&](QPainter& p, const QSizeF& z) {
                                  ToolArtCanvas canvas(p, z);
                                  drawGovernmentTile(canvas);
                              }),
        };
        for (const auto& c : counts) EXPECT_EQ(c.notFinite, 0) << size.width();
    }
    // At full size each drawing draws.
    EXPECT_GT(test::paintCounts(kScreen, [&](QPainter& p, const QSizeF& z) { paintBill(p, z, moving, 3.4); }).shapes, 20);
    EXPECT_GT(test::paintCounts(kScreen, [&](QPainter& p, const QSizeF& z) {
                  paintElection(p, z, close, VoteSystem::simple);
              }).texts, 20);
    // No room between the lanes: nothing at all.
    EXPECT_EQ(test::paintCounts(QSizeF(60, 40), [&](QPainter& p, const QSizeF& z) { paintBill(p, z, moving, 3.4); }).shapes, 0);
}

} // namespace
} // namespace qb::government
