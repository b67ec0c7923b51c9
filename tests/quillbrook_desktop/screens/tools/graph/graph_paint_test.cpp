#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qb::graph {
namespace {

TEST(GraphPlot, OddSizesStayFiniteAndTheMarkerDraws) {
    GraphState g;
    g.add(QStringLiteral("1/x"));
    g.add(QStringLiteral("tan(x)"));
    const std::vector<const Curve*> curves = g.visibleCurves();
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
        for (const std::optional<QPointF> hover :
             {std::optional<QPointF>(), std::optional<QPointF>(QPointF(size.width() / 2, size.height() / 2)),
              std::optional<QPointF>(QPointF(1e9, -1e9))}) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintGraph(p, size, g.view(), curves, hover);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height();
            if (size.width() == 0) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
        }
    }

    // Over the parabola's vertex (0, −4) the marker is drawn in blue there.
    const QSizeF size(800, 560);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QPointF vertex = g.view().toScreen(size, 0, -4);
    {
        QPainter p(&image);
        paintGraph(p, size, g.view(), {&g.curves()[0]}, vertex + QPointF(0, 20));
    }
    EXPECT_EQ(QColor(image.pixel(vertex.toPoint())).rgb(), QColor::fromRgba(kPalette[0]).rgb());
}

TEST(GraphPlot, AHoverMovePaintsOnlyTheMarker) {
    GraphState g;
    StillLayer still;
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    const auto frame = [&](std::optional<QPointF> hover) {
        image.fill(Qt::white);
        QPainter p(&image);
        paintGraph(p, image.size(), g.view(), g.visibleCurves(), hover, &still, g.degrees());
    };
    frame(QPointF(100, 100));
    const QImage straight = image;
    frame(QPointF(100, 100));
    // The kept picture looks as the one painted straight, but for rounding.
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = straight.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
    frame(QPointF(120, 140));
    frame(std::nullopt);
    EXPECT_EQ(still.straight, 1);
    EXPECT_EQ(still.renders(), 1);
    // Each change paints straight once; only a picture painted again is kept.
    g.zoomIn();
    frame(QPointF(120, 140));
    g.setDegrees(true);
    frame(QPointF(120, 140));
    g.setText(1, QStringLiteral("3x"));
    frame(QPointF(120, 140));
    EXPECT_EQ(still.straight, 4);
    EXPECT_EQ(still.renders(), 1);
    frame(QPointF(130, 140));
    EXPECT_EQ(still.renders(), 2);
}

TEST(GraphTile, DrawsOnTheBanner) {
    QImage image(320, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        ToolArtCanvas canvas(p, QSizeF(image.size()));
        drawGraphTile(canvas);
    }
    // The drawing stays on the banner's centre band and leaves its edges dark.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lit += QColor(image.pixel(x, y)).lightness() > 40 ? 1 : 0;
    EXPECT_GT(lit, 500);
    EXPECT_EQ(QColor(image.pixel(2, 2)).lightness(), 0);
    EXPECT_EQ(QColor(image.pixel(317, 125)).lightness(), 0);
}

} // namespace
} // namespace qb::graph
