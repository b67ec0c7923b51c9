#include "quillbrook_desktop/screens/tools/venn/venn_paint.h"

#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::venn {
namespace {

const SetExpr& threeSet(const QString& name) {
    for (const SetExpr& e : SetExpr::three())
        if (e.name == name) return e;
    throw std::logic_error("no such expression");
}

QImage painted(const QSizeF& size, const VennDrawing& d) {
    QImage image(size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintVenn(p, size, d);
    return image;
}

TEST(VennDrawing, ShadesExactlyTheExpressionsRegions) {
    const SetExpr& e = threeSet("(A ∪ B) ∩ C");
    const QSizeF size(1280, 800);
    const QImage image = painted(size, {3, {"A", "B", "C"}, e.shaded(), {}, std::nullopt, std::nullopt});
    const VennLayout l = vennLayout(size, 3, false);
    const QList<Region> shaded = e.shaded();
    int pink = 0;
    for (const auto& [region, at] : l.points) {
        const bool isPink = image.pixelColor(at.toPoint()) == QColor::fromRgba(colours::shade);
        EXPECT_EQ(isPink, shaded.contains(region)) << regionName(region, 3, {"A", "B", "C"}).toStdString();
        pink += isPink ? 1 : 0;
    }
    EXPECT_EQ(pink, 3);
    // Two sets: the outside alone for (A ∪ B)′.
    const QImage two = painted(size, {2, {"A", "B"}, {Region{}}, {}, std::nullopt, std::nullopt});
    const VennLayout l2 = vennLayout(size, 2, false);
    EXPECT_EQ(two.pixelColor(l2.points.at(Region{}).toPoint()), QColor::fromRgba(colours::shade));
    EXPECT_NE(two.pixelColor(l2.points.at(Region{true, true, false}).toPoint()), QColor::fromRgba(colours::shade));
    // Regions kept from one size are not reused at another: the same three
    // regions again at a smaller size and with a title.
    const QSizeF small(640, 480);
    const QImage again = painted(small, {3, {"A", "B", "C"}, e.shaded(), {}, QStringLiteral("(A ∪ B) ∩ C"), std::nullopt});
    for (const auto& [region, at] : vennLayout(small, 3, true).points)
        EXPECT_EQ(again.pixelColor(at.toPoint()) == QColor::fromRgba(colours::shade), shaded.contains(region))
            << regionName(region, 3, {"A", "B", "C"}).toStdString();
}

TEST(VennDrawing, TitleLowersTheTopAndTheOutsideSitsInTheCorner) {
    const QSizeF size(1280, 800);
    EXPECT_EQ(vennLayout(size, 2, true).universal.top(), 44);
    EXPECT_EQ(vennLayout(size, 2, false).universal.top(), 12);
    EXPECT_EQ(vennLayout(size, 3, false).points.at(Region{}), QPointF(1280 - 14 - 40, 800 - 14 - 26));
    // The rectangle's outline moves with the title.
    const QImage titled = painted(size, {2, {"A", "B"}, {}, {}, QStringLiteral("A ∪ B"), std::nullopt});
    const QColor outline = titled.pixelColor(640, 44);
    EXPECT_LT(outline.lightness(), 128);
    EXPECT_EQ(titled.pixelColor(640, 12), QColor(Qt::white));
}

TEST(VennDrawing, OddSizesStayFiniteAndTinyOnesDrawNothing) {
    VennDrawing full{3, {"Physics", "Chemistry", "Biology"}, regions(3), {}, QStringLiteral("title"), 40};
    for (const Region& r : regions(3)) full.values[r] = QStringLiteral("7");
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
        for (int sets : {2, 3}) {
            full.sets = sets;
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintVenn(p, size, full);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "×" << size.height();
            if (size.width() < 30) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
        }
    }
}

} // namespace
} // namespace qb::venn

#include "quillbrook_desktop/screens/tools/tool_art.h"

namespace qb::venn {
namespace {

TEST(VennTile, CommonRegionInGoldInsideWhiteCircles) {
    QImage image(QSize(300, 200), QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(colours::tool));
    {
        QPainter p(&image);
        ToolArtCanvas canvas(p, QSizeF(300, 200));
        drawVennTile(canvas);
    }
    const QColor gold = QColor::fromRgba(0xFFFFD27A);
    EXPECT_EQ(image.pixelColor(150, 100), gold);
    // Inside A alone: not gold; the banner shows through.
    EXPECT_EQ(image.pixelColor(int(150 - 19.052 - 20), 100 - 7 - 10), QColor::fromRgba(colours::tool));
    // The circles are centred at (cx ∓ 19.052, cy − 7) and (cx, cy + 26): the
    // middle of the common region is just above the centre, and the lower
    // circle's outline crosses 36 px below its centre.
    EXPECT_EQ(image.pixelColor(150, 100 + 26 + 36), QColor(Qt::white));
}

} // namespace
} // namespace qb::venn
