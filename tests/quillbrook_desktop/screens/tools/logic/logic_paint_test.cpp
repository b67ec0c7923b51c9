#include "quillbrook_desktop/screens/tools/logic/logic_geometry.h"
#include "quillbrook_desktop/screens/tools/logic/logic_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace qb::logic {
namespace {

using Paint = std::function<void(QPainter&, const QSizeF&)>;

TEST(LogicPaint, DrawingsReturnAtOnceWithoutRoomAndKeepCoordinatesFinite) {
    const std::pair<const char*, Paint> drawings[] = {
        {"gate", [](QPainter& p, const QSizeF& s) { paintGatePicture(p, s, {Gate::Xnor, true, false, true}); }},
        {"symbol", [](QPainter& p, const QSizeF& s) { paintGatePicture(p, s, {Gate::Not, {}, {}, false}); }},
        {"circuit", [](QPainter& p, const QSizeF& s) { paintCircuit(p, s, circuits()[4]); }},
        {"tile", [](QPainter& p, const QSizeF& s) {
             ToolArtCanvas canvas(p, s);
             drawLogicTile(canvas);
         }},
    };
    for (const auto& [name, paint] : drawings)
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width()));
            const test::PaintCounts counts = test::paintCounts(size, paint);
            EXPECT_EQ(counts.notFinite, 0);
            if (size.width() >= 1280) EXPECT_GT(counts.shapes, 0);
            else if (std::string(name) != "tile") EXPECT_EQ(counts.shapes + counts.texts, 0);
        }
}

TEST(LogicPaint, PinsOfNotAndOfOr) {
    const QRectF box(100, 50, 120, 84);
    const GatePins not_ = gatePins(Gate::Not, box);
    ASSERT_EQ(not_.inputs.size(), 1u);
    EXPECT_EQ(not_.inputs[0], QPointF(100, 92));
    EXPECT_EQ(not_.output, QPointF(220, 92));
    const GatePins or_ = gatePins(Gate::Or, box);
    ASSERT_EQ(or_.inputs.size(), 2u);
    EXPECT_DOUBLE_EQ(or_.inputs[0].x(), 100 + 0.11 * 120);
    EXPECT_DOUBLE_EQ(or_.inputs[0].y(), 50 + 0.28 * 84);
    EXPECT_DOUBLE_EQ(or_.inputs[1].y(), 134 - 0.28 * 84);
    // NOR's body ends short of its bubble, so its inset is of the shorter body.
    EXPECT_DOUBLE_EQ(gatePins(Gate::Nor, box).inputs[0].x(), 100 + 0.11 * 110);
    EXPECT_DOUBLE_EQ(gatePins(Gate::Nand, box).inputs[0].x(), 100);
}

TEST(LogicPaint, CircuitColumnsKeepTheirGapsOnANarrowCanvas) {
    const CircuitLayout narrow = circuitLayout(circuits()[0], QSizeF(200, 200));
    EXPECT_DOUBLE_EQ(narrow.gx, 30 + 2 * 34 + 90);
    EXPECT_DOUBLE_EQ(narrow.ox, narrow.gx + 150);
    const CircuitLayout wide = circuitLayout(circuits()[0], QSizeF(1000, 200));
    EXPECT_DOUBLE_EQ(wide.gx, 420);
    EXPECT_DOUBLE_EQ(wide.ox, 700);
}

TEST(LogicPaint, MiddleGatesStandAtTheirHeights) {
    const CircuitLayout one = circuitLayout(circuits()[0], QSizeF(800, 200));
    ASSERT_EQ(one.middle.size(), 1u);
    EXPECT_DOUBLE_EQ(one.middle[0].box.center().y(), 72);
    const CircuitLayout two = circuitLayout(circuits()[1], QSizeF(800, 200));
    ASSERT_EQ(two.middle.size(), 2u);
    EXPECT_DOUBLE_EQ(two.middle[0].box.center().y(), 52);
    EXPECT_DOUBLE_EQ(two.middle[1].box.center().y(), 148);
    EXPECT_DOUBLE_EQ(two.output.box.center().y(), 100);
}

TEST(LogicPaint, NotAOrBTakesPByAnElbowAndBStraightFromItsLine) {
    const CircuitLayout c3 = circuitLayout(circuits()[3], QSizeF(800, 200));
    // P's input comes from A's line with a dot; X's upper input from P.
    const QPointF p = c3.middle[0].pins.output;
    const QPointF upper = c3.output.pins.inputs[0], lower = c3.output.pins.inputs[1];
    const double elbow = p.x() + 0.55 * (upper.x() - p.x());
    const std::vector<QPointF> elbowWire{p, {elbow, p.y()}, {elbow, upper.y()}, upper};
    const std::vector<QPointF> straight{{64, lower.y()}, lower};
    EXPECT_NE(std::find(c3.wires.begin(), c3.wires.end(), elbowWire), c3.wires.end());
    EXPECT_NE(std::find(c3.wires.begin(), c3.wires.end(), straight), c3.wires.end());
    EXPECT_NE(std::find(c3.dots.begin(), c3.dots.end(), QPointF(64, lower.y())), c3.dots.end());
    EXPECT_EQ(c3.dots.size(), 2u);  // A into P, B into X
}

// The gate picture on a white canvas 600 × 170: its box spans x 240 to 360.
QImage pictureImage(const GatePicture& picture) {
    QImage image(600, 170, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintGatePicture(p, image.size(), picture);
    }
    return image;
}

TEST(LogicPaint, TheLampGlowsOnlyWhenXIsOne) {
    const auto lampPixel = [](GatePicture picture) {
        const QImage image = pictureImage(picture);
        // The lamp's centre: the box's right edge, the 80 px wire and 20 more.
        return image.pixel(300 + 60 + 80 + 20, 85);
    };
    EXPECT_EQ(lampPixel({Gate::And, true, true, false}), 0xFFFDE047u);
    EXPECT_EQ(lampPixel({Gate::And, true, false, false}), 0xFFE5E7EBu);
    // A quiz symbol has no lamp.
    EXPECT_EQ(lampPixel({Gate::And, {}, {}, false}), 0xFFFFFFFFu);
}

TEST(LogicPaint, WiresAtOneAreGreenAndASymbolsWiresGrey) {
    const auto wirePixels = [](GatePicture picture) {
        const QImage image = pictureImage(picture);
        // Halfway along each input wire (the box's left edge is at 240), and on the output wire.
        const int upper = int(85 - 42 + 0.28 * 84), lower = int(85 + 42 - 0.28 * 84);
        return std::array<QRgb, 3>{image.pixel(190, upper), image.pixel(190, lower), image.pixel(400, 85)};
    };
    constexpr QRgb green = 0xFF16A34A, grey = 0xFF475467;
    EXPECT_EQ(wirePixels({Gate::Or, true, false, false}), (std::array<QRgb, 3>{green, grey, green}));
    EXPECT_EQ(wirePixels({Gate::And, true, false, false}), (std::array<QRgb, 3>{green, grey, grey}));
    // A symbol's wires stay grey, whatever its gate gives for 0 and 0.
    EXPECT_EQ(wirePixels({Gate::Nand, {}, {}, true}), (std::array<QRgb, 3>{grey, grey, grey}));
}

} // namespace
} // namespace qb::logic
