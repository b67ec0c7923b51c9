#include "quillbrook_desktop/screens/tools/bases/bases_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qb::bases {
namespace {

using Paint = std::function<void(QPainter&, const QSizeF&)>;

TEST(BasesPaint, DrawingsReturnAtOnceWithoutRoomAndKeepCoordinatesFinite) {
    const std::pair<const char*, Paint> drawings[] = {
        {"clock", [](QPainter& p, const QSizeF& s) { paintClock(p, s, {12, ModOp::Subtract, 30, 29}); }},
        {"tile", [](QPainter& p, const QSizeF& s) {
             ToolArtCanvas canvas(p, s);
             drawBasesTile(canvas);
         }},
    };
    for (const auto& [name, paint] : drawings)
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width()));
            const test::PaintCounts counts = test::paintCounts(size, paint);
            EXPECT_EQ(counts.notFinite, 0);
            if (size.width() >= 1280) EXPECT_GT(counts.shapes + counts.texts, 0);
            else if (std::string(name) == "clock") EXPECT_EQ(counts.shapes + counts.texts, 0);
        }
}

TEST(BasesPaint, TheCountRunsRoundTheClock) {
    const QSizeF size(600, 280);
    // 5 + 4 mod 7: four steps clockwise from 5 to 2, eight segments a step.
    const auto path = clockPath(size, {7, ModOp::Add, 5, 4});
    ASSERT_EQ(path.size(), 33u);
    const auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-6; };
    EXPECT_TRUE(near(path.front(), clockPoint(size, 7, 5, 0.78)));
    EXPECT_TRUE(near(path.back(), clockPoint(size, 7, 2 + 7, 0.78)));
    // Subtraction runs anticlockwise.
    const auto back = clockPath(size, {7, ModOp::Subtract, 5, 2});
    EXPECT_TRUE(near(back.back(), clockPoint(size, 7, 3, 0.78)));
    EXPECT_TRUE(near(back[1], clockPoint(size, 7, 5 - 1.0 / 8, 0.78)));
    // A positive multiple of n is a whole turn; b = 0 and × have no path.
    EXPECT_EQ(clockPath(size, {7, ModOp::Add, 5, 14}).size(), 57u);
    EXPECT_TRUE(clockPath(size, {7, ModOp::Add, 5, 0}).empty());
    EXPECT_TRUE(clockPath(size, {7, ModOp::Multiply, 5, 4}).empty());
    // 0 stands at the top.
    EXPECT_TRUE(near(clockPoint(size, 7, 0), QPointF(300, 140 - clockRadius(size))));
}

TEST(BasesPaint, TheResultAndTheStartAreFilled) {
    QImage image(600, 280, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QSizeF size(image.size());
    {
        QPainter p(&image);
        paintClock(p, size, {7, ModOp::Add, 5, 4});
    }
    const auto fillNear = [&](int i) {
        const QPointF at = clockPoint(size, 7, i) + QPointF(0, 13);  // below the number
        return image.pixel(at.toPoint());
    };
    EXPECT_EQ(fillNear(2), 0xFF0369A1u);
    EXPECT_EQ(fillNear(5), 0xFFFDE68Au);
    EXPECT_EQ(fillNear(3), 0xFFFFFFFFu);
    QImage times(600, 280, QImage::Format_ARGB32);
    times.fill(Qt::white);
    {
        QPainter p(&times);
        paintClock(p, size, {7, ModOp::Multiply, 5, 4});
    }
    // × has no start disc: 5 stays white, 6 holds the result.
    EXPECT_EQ(times.pixel((clockPoint(size, 7, 5) + QPointF(0, 13)).toPoint()), 0xFFFFFFFFu);
    EXPECT_EQ(times.pixel((clockPoint(size, 7, 6) + QPointF(0, 13)).toPoint()), 0xFF0369A1u);
}

} // namespace
} // namespace qb::bases
