#include "quillbrook_desktop/screens/tools/market/market_paint.h"

#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::market {
namespace {

TEST(MarketPaint, OddSizesStayFiniteAndTinyOnesDrawNothing) {
    const std::optional<Market> before = kStartMarket;
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paintMarket(p, size, kStartMarket.shifted(21, 0), before, std::nullopt);
            paintMarket(p, size, kStartMarket, std::nullopt, PriceControl{true, 22});
        }
        EXPECT_EQ(device.engine.shapes + device.engine.texts, 0) << size.width();
    }
    test::CheckingPaintDevice full;
    {
        QPainter p(&full);
        paintMarket(p, QSizeF(1280, 800), kStartMarket.shifted(-30, 30), before, std::nullopt);
        paintMarket(p, QSizeF(1280, 800), kStartMarket, std::nullopt, PriceControl{false, 38});
    }
    EXPECT_EQ(full.engine.notFinite, 0);
    EXPECT_GT(full.engine.texts, 20);
}

TEST(MarketPaint, ShortageBarShowsOnlyWhenTheCeilingBinds) {
    auto amberUnderThePrice = [](double price) {
        QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintMarket(p, QSizeF(image.size()), kStartMarket, std::nullopt, PriceControl{true, price});
        }
        // The bar runs 18 px under the control line, between the two quantities.
        const double plotH = 800 - 44 - 24;
        const int y = int(756 - plotH * price / 55 + 18);
        const int x = int(60 + (1256 - 60) * 44.0 / 130);
        return image.pixelColor(x, y) == QColor::fromRgba(0xFFF59E0B);
    };
    EXPECT_TRUE(amberUnderThePrice(22));
    EXPECT_FALSE(amberUnderThePrice(40));
}

} // namespace
} // namespace qb::market
