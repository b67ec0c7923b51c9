#include "quillbrook_desktop/screens/tools/series/series_paint.h"

#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace qb::series {
namespace {

using Paint = std::function<void(QPainter&, QSizeF)>;

const std::pair<const char*, Paint> kDrawings[] = {
    {"ap", [](QPainter& p, QSizeF s) { paintAp(p, s, {Frac(2), Frac(3)}, 30); }},
    {"ap falling", [](QPainter& p, QSizeF s) { paintAp(p, s, {Frac(20), Frac(-5, 2)}, 12); }},
    {"gp", [](QPainter& p, QSizeF s) { paintGp(p, s, {Frac(8), Frac(-1, 2)}, 15); }},
    {"pascal", [](QPainter& p, QSizeF s) { paintPascal(p, s, 10, 4); }},
};

TEST(SeriesPaint, ReturnsAtOnceWithoutRoomAndKeepsCoordinatesFinite) {
    for (const auto& [name, paint] : kDrawings) {
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width()));
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paint(p, size);
            }
            EXPECT_EQ(device.engine.notFinite, 0);
            if (size.height() <= 40) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
            else EXPECT_GT(device.engine.shapes, 0);
        }
    }
}

TEST(SeriesPaint, DrawsTheLastBarDarkAmber) {
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintAp(p, image.size(), {Frac(4), Frac(-1)}, 6);  // no pairing: 4 down to −1
    }
    // The last bar (term −1) hangs below the zero line in its slot.
    const double slot = (600 - 64) / 6.0;
    const int x = int(44 + 5 * slot + 0.5 * slot);
    bool dark = false;
    for (int y = 0; y < 400; ++y) dark = dark || image.pixel(x, y) == 0xFFB45309;
    EXPECT_TRUE(dark);
}

} // namespace
} // namespace qb::series
