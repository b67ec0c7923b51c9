// A card's picture drawn as runs of one colour and copied stretches gives
// the same pixels as copying the picture, wherever it is cut or clipped.
#include "quillbrook_desktop/teacher/pages/import/card_face.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace qb {
namespace {

// Rows of long one-colour runs (filled), short ones and single pixels
// (copied), one row all of one colour.
QImage picture() {
    QImage image(90, 6, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = 0xFFFFFFFF;
            if (y == 1 && x >= 30 && x < 60) c = 0xFFCC2200;
            else if (y != 4 && (x % 7 == 0 || (y == 2 && x > 70))) c = qRgb(x * 2, y * 40, 90);
            image.setPixel(x, y, c);
        }
    return image;
}

TEST(PictureRunsTest, DrawTheSamePixelsAsACopy) {
    const QImage source = picture();
    const PictureRuns runs(source);
    struct Case {
        const char* what;
        QPoint to;
        QRect area;
    };
    const Case cases[] = {
        {"whole", {3, 2}, source.rect()},
        {"cut through runs", {0, 0}, QRect(25, 1, 40, 3)},
        {"one column", {5, 5}, QRect(45, 0, 1, 6)},
        {"past the target's edges", {70, 6}, source.rect()},
        {"from before the target", {-20, -2}, source.rect()},
        {"past the picture", {0, 0}, QRect(80, 4, 30, 10)},
    };
    for (const Case& c : cases) {
        QImage want(100, 10, QImage::Format_RGB32), got = want;
        want.fill(0xFF123456);
        got.fill(0xFF123456);
        QPainter(&want).drawImage(c.to + (c.area & source.rect()).topLeft(), source, c.area & source.rect());
        EXPECT_TRUE(runs.drawInto(got, c.to, c.area)) << c.what;
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(PictureRunsTest, AnotherFormatIsLeftToThePainter) {
    const PictureRuns runs(picture());
    QImage target(100, 10, QImage::Format_ARGB32);
    target.fill(0xFF123456);
    const QImage before = target;
    EXPECT_FALSE(runs.drawInto(target, {}, QRect(0, 0, 90, 6)));
    EXPECT_EQ(target, before);
    EXPECT_TRUE(PictureRuns(QImage(4, 4, QImage::Format_RGB16)).isNull());
}

} // namespace
} // namespace qb
