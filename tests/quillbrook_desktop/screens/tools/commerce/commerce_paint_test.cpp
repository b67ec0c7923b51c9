#include "quillbrook_desktop/screens/tools/commerce/commerce_paint.h"
#include "quillbrook_desktop/screens/tools/market/market_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb {
namespace {

// Both tiles of this folder's tools: finite at every size, and drawing at
// full size.
TEST(CommerceAndMarketTiles, FiniteAtOddSizesAndDrawnAtFullSize) {
    for (const ToolDrawing draw : {&commerce::drawCommerceTile, &market::drawMarketTile}) {
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                ToolArtCanvas canvas(p, size);
                draw(canvas);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        }
        QImage image(QSize(320, 140), QImage::Format_ARGB32);
        image.fill(Qt::black);
        const QImage blank = image;
        {
            QPainter p(&image);
            ToolArtCanvas canvas(p, QSizeF(320, 140));
            draw(canvas);
        }
        EXPECT_NE(image, blank);
    }
}

} // namespace
} // namespace qb
