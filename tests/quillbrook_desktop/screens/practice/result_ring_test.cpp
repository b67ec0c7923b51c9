#include "quillbrook_desktop/screens/practice/result_ring.h"

#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/async.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <tuple>

namespace qb {
namespace {

QImage ring(double fraction) {
    QImage image(170, 170, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintScoreRing(painter, 170, fraction);
    return image;
}

bool amber(QRgb pixel) { return qRed(pixel) > 230 && qGreen(pixel) > 150 && qGreen(pixel) < 200 && qBlue(pixel) < 80; }
// The faint white track over black: a dim grey.
bool track(QRgb pixel) { return qRed(pixel) > 20 && qRed(pixel) < 45 && qRed(pixel) == qBlue(pixel); }

TEST(ScoreRingPainting, SweepsClockwiseFromTheTopOverTheTrack) {
    // Points on the ring's centre line: the inset bounds (10,10)-(160,160),
    // radius 75 around 85,85.
    const QPoint top(85, 10), right(160, 85), bottom(85, 160), left(10, 85), upperLeft(32, 32);

    const QImage empty = ring(0);
    for (QPoint p : {top, right, bottom, left}) EXPECT_TRUE(track(empty.pixel(p))) << p.x() << "," << p.y();
    EXPECT_EQ(empty.pixel(85, 85), qRgb(0, 0, 0)); // the centre stays clear
    EXPECT_EQ(empty.pixel(5, 5), qRgb(0, 0, 0));   // and the corners

    const QImage half = ring(0.5);
    EXPECT_TRUE(amber(half.pixel(top)));
    EXPECT_TRUE(amber(half.pixel(right)));
    EXPECT_TRUE(track(half.pixel(left)));
    EXPECT_TRUE(track(half.pixel(upperLeft)));

    const QImage full = ring(1.0);
    for (QPoint p : {top, right, bottom, left, upperLeft}) EXPECT_TRUE(amber(full.pixel(p))) << p.x() << "," << p.y();
    // 16 px wide: 8 px either side of the centre line, nothing beyond.
    EXPECT_TRUE(amber(full.pixel(85, 16)));
    EXPECT_TRUE(amber(full.pixel(85, 4)));
    EXPECT_EQ(full.pixel(85, 21), qRgb(0, 0, 0));
    EXPECT_EQ(full.pixel(85, 0), qRgb(0, 0, 0));
}

// (the preference "animations", the desktop asks not to animate)
class ScoreRingMotion : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(ScoreRingMotion, AnimatesOnlyWithMotionOn) {
    const auto [animations, desktopStill] = GetParam();
    PlatformMotion& platform = PlatformMotion::instance();
    const bool before = platform.disableAnimations();
    platform.setDisableAnimations(desktopStill);
    QTemporaryDir dir;
    std::unique_ptr<DeskPrefs> prefs = DeskPrefs::load(dir.path());
    prefs->update({.animations = animations});
    QWidget host;
    PrefsScope::provide(&host, prefs.get());
    auto* ring = new ScoreRing(0.75, QStringLiteral("3"), QStringLiteral("of 4 right"), &host);
    host.show();
    if (animations && !desktopStill) {
        EXPECT_TRUE(ring->animating());
        EXPECT_LT(ring->painted(), 0.75);
        EXPECT_TRUE(test::waitUntil([&] { return !ring->animating(); }, 3000));
    } else {
        EXPECT_FALSE(ring->animating());
    }
    EXPECT_DOUBLE_EQ(ring->painted(), 0.75);
    platform.setDisableAnimations(before);
}

INSTANTIATE_TEST_SUITE_P(Prefs, ScoreRingMotion, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "animations" : "noAnimations") +
                                    (std::get<1>(info.param) ? "_desktopStill" : "_desktopMoving");
                         });

} // namespace
} // namespace qb
