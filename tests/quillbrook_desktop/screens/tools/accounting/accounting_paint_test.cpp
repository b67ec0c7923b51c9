#include "quillbrook_desktop/screens/tools/accounting/accounting_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace qb::accounting {
namespace {

TEST(AccountingPaint, TheTileDrawsWithFiniteGeometryAtAnySize) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            ToolArtCanvas canvas(p, size);
            drawAccountingTile(canvas);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
    QImage image(QSize(320, 140), QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QImage blank = image;
    {
        QPainter p(&image);
        ToolArtCanvas canvas(p, QSizeF(320, 140));
        drawAccountingTile(canvas);
    }
    EXPECT_NE(image, blank);
    // The first debit bar is gold: at (cx − 60, 50) in a 320-wide tile.
    EXPECT_EQ(image.pixelColor(100, 50).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::accounting
