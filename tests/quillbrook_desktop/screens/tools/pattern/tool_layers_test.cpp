#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qb {
namespace {

QImage blank(QSize size = QSize(200, 120), qreal ratio = 1) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) most = std::max(most, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return most;
}

TEST(PaintFaded, LooksAsTheStrokesPaintedAtTheOpacity) {
    // A bent line and a separate one: laid on as a layer they come out as
    // painted translucent, at either pixel ratio.
    QPainterPath lines;
    lines.moveTo(20, 20);
    lines.lineTo(90, 60);
    lines.lineTo(180, 30);
    lines.moveTo(20, 100);
    lines.lineTo(180, 90);
    const QColor violet(0x7C, 0x3A, 0xED);
    for (qreal ratio : {1.0, 2.0}) {
        QImage expected = blank(QSize(200, 120), ratio), faded = blank(QSize(200, 120), ratio);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            QColor c = violet;
            c.setAlphaF(0.6f);
            p.strokePath(lines, QPen(c, 3));
        }
        {
            QPainter p(&faded);
            p.setRenderHint(QPainter::Antialiasing);
            paintFaded(p, 0.6, [&](QPainter& layer) { layer.strokePath(lines, QPen(violet, 3)); });
        }
        EXPECT_LE(largestDifference(expected, faded), 2) << ratio;
    }
}

TEST(PaintFaded, StrokesOfTheLayerDoNotDarkenEachOtherWhereTheyCross) {
    QImage image = blank();
    {
        QPainter p(&image);
        paintFaded(p, 0.5, [](QPainter& layer) {
            layer.fillRect(QRectF(20, 50, 160, 20), QColor(0x25, 0x63, 0xEB));
            layer.fillRect(QRectF(90, 10, 20, 100), QColor(0x25, 0x63, 0xEB));
        });
    }
    EXPECT_NE(image.pixel(40, 60), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 60), image.pixel(40, 60));
    EXPECT_EQ(image.pixel(100, 20), image.pixel(40, 60));
}

TEST(PaintFaded, FollowsThePaintersTransformAndStaysWithinItsBounds) {
    QImage expected = blank(), faded = blank(), bounded = blank();
    const QRectF box(10, 10, 40, 30);
    auto paint = [&](QImage& image, auto draw) {
        QPainter p(&image);
        p.translate(30, 20);
        p.scale(1.5, 1.5);
        draw(p);
    };
    paint(expected, [&](QPainter& p) { p.fillRect(box, QColor(220, 38, 38, 128)); });
    paint(faded, [&](QPainter& p) { paintFaded(p, 128 / 255.0, [&](QPainter& l) { l.fillRect(box, QColor(220, 38, 38)); }); });
    EXPECT_LE(largestDifference(expected, faded), 1);
    // What is drawn outside the bounds given is not laid on.
    paint(bounded, [&](QPainter& p) {
        paintFaded(p, 0.5, [&](QPainter& l) { l.fillRect(QRectF(0, 0, 200, 120), Qt::red); }, box);
    });
    EXPECT_NE(bounded.pixel(45 + 30, 40), qRgb(255, 255, 255));
    EXPECT_EQ(bounded.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(bounded.pixel(190, 110), qRgb(255, 255, 255));
}

TEST(PaintFaded, PaintsStraightOnADeviceWithoutPixels) {
    QPicture picture;
    {
        QPainter p(&picture);
        paintFaded(p, 0.5, [](QPainter& l) { l.fillRect(QRectF(0, 0, 20, 20), Qt::red); });
    }
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 20, 20));
}

TEST(DrawSegments, LooksAsTheJoinedLineWithAnOpaquePen) {
    std::vector<QPointF> arc;
    for (int i = 0; i <= 40; ++i) arc.emplace_back(10 + 4.5 * i, 100 - 0.11 * (i - 20) * (i - 20) - 40);
    for (Qt::PenCapStyle cap : {Qt::RoundCap, Qt::FlatCap, Qt::SquareCap}) {
        QImage joined = blank(), segments = blank();
        QPen pen(QColor(196, 50, 10), 3.5, Qt::SolidLine, cap, Qt::MiterJoin);
        {
            QPainter p(&joined);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(pen);
            p.drawPolyline(arc.data(), int(arc.size()));
        }
        {
            QPainter p(&segments);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(pen);
            drawSegments(p, arc);
            EXPECT_EQ(p.pen(), pen);  // the painter's pen is left as it was
        }
        // Edge pixels shade a little differently; no pixel is left out or added.
        int apart = 0;
        for (int y = 0; y < joined.height(); ++y)
            for (int x = 0; x < joined.width(); ++x)
                apart += std::abs(qGray(joined.pixel(x, y)) - qGray(segments.pixel(x, y))) > 96;
        EXPECT_LE(apart, 6) << cap;
    }
}

TEST(CachedLayer, PaintsAnewOnlyWhenItsKeyOrThePixelRatioChange) {
    CachedLayer cache;
    int painted = 0;
    QColor colour = Qt::blue;
    auto frame = [&](QImage& image, double key) {
        QPainter p(&image);
        cache.paint(p, QRectF(0, 0, 200, 120), layerKey({key}), [&](QPainter& layer) {
            ++painted;
            layer.fillRect(QRectF(20, 20, 60, 40), colour);
        });
    };
    QImage image = blank();
    frame(image, 1);
    frame(image, 1);
    EXPECT_EQ(cache.renders(), 1);
    EXPECT_EQ(image.pixel(50, 40), QColor(Qt::blue).rgb());

    colour = Qt::red;
    frame(image, 2);
    EXPECT_EQ(cache.renders(), 2);
    EXPECT_EQ(image.pixel(50, 40), QColor(Qt::red).rgb());

    QImage sharp = blank(QSize(200, 120), 2);
    frame(sharp, 2);
    EXPECT_EQ(cache.renders(), 3);
    EXPECT_EQ(sharp.pixel(100, 80), QColor(Qt::red).rgb());
    EXPECT_EQ(painted, 3);

    // A transform beyond a shift, or a device without pixels, paints in place.
    {
        QPainter p(&image);
        p.scale(2, 2);
        cache.paint(p, QRectF(0, 0, 200, 120), layerKey({2}), [&](QPainter&) { ++painted; });
    }
    QPicture picture;
    {
        QPainter p(&picture);
        cache.paint(p, QRectF(0, 0, 200, 120), layerKey({2}), [&](QPainter&) { ++painted; });
    }
    EXPECT_EQ(painted, 5);
    EXPECT_EQ(cache.renders(), 3);
}

} // namespace
} // namespace qb
