#include "quillbrook_desktop/screens/tools/tool_art.h"

#include "quillbrook_desktop/theme/text_style.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb {
namespace {

QImage paintArt(const QString& id, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ToolArt(id).paint(painter, QSizeF(size));
    return image;
}

// The painted columns' first and last x, or {-1, -1} when nothing is painted.
std::pair<int, int> paintedColumns(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(ToolArt, AnIdWithoutADrawingPaintsNothing) {
    for (const char* id : {"", "Units", "unit"}) {
        EXPECT_EQ(paintedColumns(paintArt(QString::fromUtf8(id), {400, 128})), std::make_pair(-1, -1))
            << id;
    }
}

TEST(ToolArt, DrawingsKeepTheirWidthAboutTheCentreLine) {
    struct Case {
        const char* id;
        int halfSpan;
    } cases[] = {{"units", 92}, {"calculator", 38}};
    for (const Case& c : cases) {
        for (int width : {300, 500}) {
            const auto [first, last] = paintedColumns(paintArt(QString::fromUtf8(c.id), {width, 128}));
            SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(width));
            // Anti-aliasing may touch the pixel columns on either edge.
            EXPECT_NEAR(first, width / 2 - c.halfSpan, 1);
            EXPECT_NEAR(last + 1, width / 2 + c.halfSpan, 1);
        }
    }
}

TEST(ToolArt, TheCircuitTileSpansItsCellToItsLamp) {
    for (int width : {300, 500}) {
        const auto [first, last] = paintedColumns(paintArt(QStringLiteral("circuit"), {width, 128}));
        // From the cell's long plate (x − 101, its round cap 2 px more) to the lamp's rim (x + 99).
        EXPECT_NEAR(first, width / 2 - 103, 1) << width;
        EXPECT_NEAR(last + 1, width / 2 + 99, 1) << width;
    }
}

TEST(ToolArt, ATallerBannerGrowsOnlyTheCalculatorsBody) {
    const QImage normal = paintArt(QStringLiteral("calculator"), {300, 128});
    const QImage tall = paintArt(QStringLiteral("calculator"), {300, 200});
    // The body runs from 10 to h − 20 + 10 in both.
    EXPECT_GT(qAlpha(normal.pixel(150, 112)), 0);
    EXPECT_EQ(qAlpha(normal.pixel(150, 125)), 0);
    EXPECT_GT(qAlpha(tall.pixel(150, 185)), 0);
    EXPECT_EQ(qAlpha(tall.pixel(150, 195)), 0);
    // The display and the keys keep their distances from the top.
    const QRect keys(150 - 30, 18, 60, 48 + 15 * 3 + 10 - 18);
    EXPECT_EQ(normal.copy(keys), tall.copy(keys));
}

TEST(ToolArt, TheTextScaleDoesNotChangeThePictures) {
    const QImage before = paintArt(QStringLiteral("units"), {300, 128});
    TextScale::instance().set(1.5);
    const QImage scaled = paintArt(QStringLiteral("units"), {300, 128});
    TextScale::instance().set(1.0);
    EXPECT_EQ(before, scaled);
}

TEST(ToolArt, RepaintsOnlyForAnotherId) {
    const ToolArt units(QStringLiteral("units"));
    EXPECT_FALSE(units.shouldRepaint(ToolArt(QStringLiteral("units"))));
    EXPECT_TRUE(units.shouldRepaint(ToolArt(QStringLiteral("calculator"))));
}

} // namespace
} // namespace qb
