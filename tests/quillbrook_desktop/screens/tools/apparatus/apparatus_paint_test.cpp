#include "quillbrook_desktop/screens/tools/apparatus/apparatus_paint.h"

#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::apparatus {
namespace {

const LabScale& scaleNamed(const char* id) { return labScales()[std::size_t(*scaleIndex(QString::fromUtf8(id)))]; }
const LabGas& gasCalled(const char* id) { return labGases()[std::size_t(*gasIndex(QString::fromUtf8(id)))]; }

QImage drawn(const QString& id, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawApparatus(p, id, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The columns holding any painted pixel.
std::pair<int, int> paintedColumns(const QImage& image) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

TEST(ApparatusDrawings, EveryPieceStaysInTheCentredSquare) {
    EXPECT_EQ(apparatusSquare(QRectF(0, 0, 200, 100)), QRectF(50, 0, 100, 100));
    QStringList ids{QStringLiteral("kettle")};
    for (const Apparatus& a : apparatusTable()) ids.append(a.id);
    for (const QString& id : ids) {
        const auto [left, right] = paintedColumns(drawn(id, QSize(200, 100)));
        EXPECT_GE(left, 49) << id.toStdString();
        EXPECT_LE(right, 150) << id.toStdString();
        EXPECT_LE(left, right) << id.toStdString() << " draws something";
    }
    EXPECT_EQ(drawn(QStringLiteral("kettle"), QSize(120, 120)), drawn(QStringLiteral("dropper"), QSize(120, 120)));
    EXPECT_NE(drawn(QStringLiteral("kettle"), QSize(120, 120)), drawn(QStringLiteral("beaker"), QSize(120, 120)));
    EXPECT_EQ(drawn(QStringLiteral("desiccator"), QSize(150, 150)), drawn(QStringLiteral("desiccator"), QSize(150, 150)))
        << "the beads keep their places";
}

TEST(ApparatusDrawings, PenMinimaLongTicksAndTheCondenserLabels) {
    EXPECT_DOUBLE_EQ(outlineWidth(50), 1.2);
    EXPECT_DOUBLE_EQ(outlineWidth(100), 1.8);
    EXPECT_DOUBLE_EQ(thinWidth(80), 0.8);
    EXPECT_DOUBLE_EQ(thinWidth(100), 0.9);

    // The cylinder's marks: i = 0 at y 0.14 runs on to x 0.484, i = 1 stops at 0.46.
    const QImage cylinder = drawn(QStringLiteral("cylinder"), QSize(500, 500));
    EXPECT_LT(qGray(cylinder.pixel(236, 70)), 120) << "the long mark";
    EXPECT_GT(qGray(cylinder.pixel(236, 86)), 200) << "a short one stops before";

    const auto texts = [](double s) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            drawApparatus(p, QStringLiteral("condenser"), QRectF(0, 0, s, s));
        }
        return device.engine.texts;
    };
    EXPECT_GT(texts(141), 0);
    EXPECT_EQ(texts(140), 0);
}

TEST(ApparatusGallery, NarrowCardsUseTheSmallNameAndAWrappedNameShortensTheDrawing) {
    const GalleryCard wide = galleryCard(QSizeF(1200, 700), 0);
    EXPECT_EQ(wide.card, QRectF(3, 3, 194, 134));
    EXPECT_EQ(wide.fontSize, 11);
    const QSizeF narrow(600, 500);
    const GalleryCard stand = galleryCard(narrow, *apparatusIndex(QStringLiteral("stand")));
    const GalleryCard spatula = galleryCard(narrow, *apparatusIndex(QStringLiteral("spatula")));
    EXPECT_EQ(stand.fontSize, 9.5);
    EXPECT_EQ(stand.nameLines, 2);
    EXPECT_EQ(spatula.nameLines, 1);
    EXPECT_LT(stand.drawing.height(), spatula.drawing.height());
    EXPECT_DOUBLE_EQ(stand.name.bottom(), stand.card.bottom() - 4);
    EXPECT_DOUBLE_EQ(stand.drawing.bottom(), stand.name.top() - 6);
    EXPECT_DOUBLE_EQ(stand.drawing.left(), stand.card.left() + 4);
    EXPECT_FALSE(galleryCard(QSizeF(40, 30), 0).drawn()) << "no room for a name";
}

TEST(ScaleDrawing, TheLineOfSightMeetsTheScaleWhereTheEyeReads) {
    const QSizeF size(900, 700);
    const ScaleWindow level = scaleWindow(size, scaleNamed("cylinder"), 30, QStringLiteral("level"));
    ASSERT_TRUE(level.valid);
    EXPECT_DOUBLE_EQ(level.sight.y(), level.cy);
    EXPECT_DOUBLE_EQ(level.eye.y(), level.cy) << "eye level: a flat line";
    EXPECT_DOUBLE_EQ(level.k, (630 - 16) / 9.0);
    const ScaleWindow above = scaleWindow(size, scaleNamed("cylinder"), 30, QStringLiteral("above"));
    EXPECT_NEAR(above.sight.y(), above.cy - above.k, 1e-9) << "one unit higher";
    EXPECT_LT(above.eye.y(), above.sight.y()) << "the line rises on to the eye";
    const ScaleWindow burette = scaleWindow(size, scaleNamed("burette"), 23.45, QStringLiteral("above"));
    EXPECT_DOUBLE_EQ(burette.k, (630 - 16) / 1.6);
    EXPECT_NEAR(burette.sight.y(), burette.cy - 0.2 * burette.k, 1e-9) << "23.25 stands above 23.45 on a burette";
    EXPECT_NEAR(burette.valueY(scaleNamed("burette"), 23.45, 23.55), burette.cy + 0.1 * burette.k, 1e-9)
        << "its numbers grow downwards";
    EXPECT_FALSE(scaleWindow(QSizeF(60, 40), scaleNamed("cylinder"), 30, QStringLiteral("level")).valid);
    EXPECT_FALSE(scaleWindow(QSizeF(900, 86), scaleNamed("cylinder"), 30, QStringLiteral("level")).valid) << "k = 0";
}

TEST(GasDrawing, EachGasGetsItsPieces) {
    const QSizeF size(1000, 600);
    const GasParts hydrogen = gasParts(size, gasCalled("hydrogen"), false, 0.5);
    EXPECT_TRUE(hydrogen.flatFlask);
    EXPECT_TRUE(hydrogen.burners.empty());
    EXPECT_EQ(hydrogen.drier, Drier::none);
    EXPECT_EQ(hydrogen.method, Collect::water);
    EXPECT_EQ(hydrogen.bubbles.size(), 6u);
    EXPECT_NEAR(hydrogen.gas.height(), 0.9 * 0.42 * 600 * 0.5, 1e-9);

    const GasParts hydrogenDry = gasParts(size, gasCalled("hydrogen"), true, 1);
    EXPECT_EQ(hydrogenDry.drier, Drier::washBottle);
    EXPECT_EQ(hydrogenDry.method, Collect::upward);
    EXPECT_EQ(hydrogenDry.gas.top(), hydrogenDry.vessel.top()) << "the light gas fills from the top";

    const GasParts ammonia = gasParts(size, gasCalled("ammonia"), true, 1);
    EXPECT_TRUE(ammonia.tubeOfSolids);
    EXPECT_EQ(ammonia.drier, Drier::quicklime);
    EXPECT_EQ(ammonia.burners, std::vector<double>{100});
    EXPECT_EQ(ammonia.method, Collect::upward);
    EXPECT_EQ(gasParts(size, gasCalled("ammonia"), false, 1).method, Collect::upward);

    const GasParts nitrogen = gasParts(size, gasCalled("nitrogen"), true, 1);
    EXPECT_EQ(nitrogen.method, Collect::syringe);
    EXPECT_NEAR(nitrogen.gas.width(), 0.8 * nitrogen.vessel.width(), 1e-9);

    const GasParts chlorine = gasParts(size, gasCalled("chlorine"), true, 1);
    EXPECT_FALSE(chlorine.flatFlask);
    EXPECT_EQ(chlorine.burners, std::vector<double>{130});
    EXPECT_EQ(chlorine.method, Collect::downward);
    EXPECT_EQ(chlorine.gas, chlorine.vessel) << "the jar full";
    EXPECT_EQ(gasParts(size, gasCalled("chlorine"), true, 0).gas.height(), 0) << "empty at the start";
}

TEST(ApparatusPainters, NothingWithoutRoomAndOnlyFiniteCoordinates) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paintGallery(p, size, 7);
            for (const LabScale& s : labScales())
                for (const char* eye : {"above", "level", "below"}) paintScale(p, size, s, 30, QString::fromUtf8(eye));
            for (const LabGas& g : labGases())
                for (const bool dry : {false, true}) paintGasSetup(p, size, g, dry, 0.5);
            drawApparatus(p, QStringLiteral("beaker"), QRectF(QPointF(0, 0), size));
        }
        if (size.width() == 0) {
            EXPECT_EQ(device.engine.shapes, 0) << size.width();
            EXPECT_EQ(device.engine.texts, 0) << size.width();
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width() << 'x' << size.height();
    }
    test::CheckingPaintDevice device;
    {
        QPainter p(&device);
        paintScale(p, QSizeF(800, 600), scaleNamed("burette"), std::nan(""), QStringLiteral("above"));
        paintGasSetup(p, QSizeF(800, 600), gasCalled("co2"), false, std::nan(""));
    }
    EXPECT_EQ(device.engine.notFinite, 0);
}

} // namespace
} // namespace qb::apparatus
