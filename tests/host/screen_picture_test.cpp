// The screen picture: its size rule, its encoding and the joining of monitors.
#include "host/screen_picture.h"

#include <QBuffer>
#include <QColor>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

TEST(ScreenPictureSize, ScalesToAtMost1280WideWithRoundedHeight) {
    const std::pair<QSize, QSize> cases[] = {
        {{1920, 1080}, {1280, 720}}, {{3840, 1080}, {1280, 360}}, {{1366, 768}, {1280, 720}},
        {{1280, 1024}, {1280, 1024}}, {{1024, 768}, {1024, 768}}, {{1281, 1}, {1280, 1}},
    };
    for (const auto& [screen, expected] : cases) {
        EXPECT_EQ(screenPictureSize(screen), expected) << screen.width() << "x" << screen.height();
    }
}

TEST(ScreenPictureJpeg, IsAJpegOfTheScaledScreen) {
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(QColor(200, 30, 30));
    const QByteArray jpeg = encodeScreenJpeg(screen);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const QImage back = QImage::fromData(jpeg, "JPEG");
    ASSERT_EQ(back.size(), QSize(1280, 720));
    const QColor centre = back.pixelColor(640, 360);
    EXPECT_NEAR(centre.red(), 200, 8);
    EXPECT_NEAR(centre.green(), 30, 8);

    // Quality 62: a detailed picture encodes well below the best quality.
    QImage noisy(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x) noisy.setPixel(x, y, qRgb((x * 7) ^ y, (y * 13) ^ x, (x * y) & 0xFF));
    }
    const QByteArray ours = encodeScreenJpeg(noisy);
    QByteArray best;
    {
        QBuffer buffer(&best);
        buffer.open(QIODevice::WriteOnly);
        noisy.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 100);
    }
    EXPECT_LT(ours.size(), best.size() / 2);
}

TEST(ScreenPictureJpeg, NoPictureGivesNoBytes) { EXPECT_TRUE(encodeScreenJpeg(QImage()).isEmpty()); }

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ComposeScreens, StartsAtTheLeftmostPixelEvenAtNegativeCoordinates) {
    // A monitor left of the primary one lies at negative x.
    const QImage joined = composeScreens({
        {QRect(0, 0, 1920, 1080), filled({1920, 1080}, Qt::blue)},
        {QRect(-1280, 56, 1280, 1024), filled({1280, 1024}, Qt::red)},
    });
    ASSERT_EQ(joined.size(), QSize(3200, 1080));
    EXPECT_EQ(QColor(joined.pixel(0, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(joined.pixel(1279, 1079)), QColor(Qt::red));
    EXPECT_EQ(QColor(joined.pixel(1280, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(joined.pixel(10, 10)), QColor(Qt::black)) << "no monitor there";
    EXPECT_EQ(screenPictureSize(joined.size()), QSize(1280, 432));
}

TEST(ComposeScreens, KeepsDevicePixelsOfAScaledScreen) {
    const QImage joined = composeScreens({{QRect(0, 0, 1280, 800), filled({2560, 1600}, Qt::green)}});
    EXPECT_EQ(joined.size(), QSize(2560, 1600));
}

TEST(ComposeScreens, NothingToJoinIsNull) {
    EXPECT_TRUE(composeScreens({}).isNull());
    EXPECT_TRUE(composeScreens({{QRect(0, 0, 100, 100), QImage()}}).isNull());
}

} // namespace
} // namespace qb::host
