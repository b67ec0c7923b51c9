#pragma once

#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <QSizeF>

#include <optional>
#include <vector>

namespace qb::titration {

// What the bench picture shows; the tool decides every value.
struct BenchPicture {
    std::optional<int> level;  // the true burette reading (hundredths); none: never filled
    int added = 0;             // A run into the flask this run (hundredths)
    int pipette = 2500;        // B in the flask
    std::uint32_t flask = 0xFFE35BB8;
    std::uint32_t flashColour = 0xFFEDF1FA;
    bool flowing = false;          // the tap is open
    std::optional<double> drop{};  // a falling drop's progress, 0 .. 1
    double flash = 0;              // the flash's strength, 0 .. 1
    bool magnify = false;
    bool showReading = false;
};

// Where the bench's parts fall on a W × H canvas (y downwards): the burette
// on x = 0.3 W with s = (H − 236) ÷ 50 px a cm³ from y = 40. Nothing is
// drawn without room (H ≤ 236 or no width).
struct BenchLayout {
    bool drawn = false;
    double width = 0, height = 0;
    double bx = 0;  // the burette's axis
    double s = 0;   // px a cm³
    double fill = 0;     // the flask's share of 90 cm³, 0.15 .. 0.8
    double surface = 0;  // the flask liquid's top
    bool stream = false;  // the tap runs: a stream, and no drop
    std::optional<QPointF> dropCentre{};
    std::optional<QRectF> magnifier{};  // the box; none without a level or room

    double y(double cm3) const { return 40 + cm3 * s; }
    double tipY() const { return height - 144; }
};

BenchLayout benchLayout(const QSizeF& size, const BenchPicture& picture);

// One line of the magnified scale.
struct ScaleLine {
    double y;
    double length;
    double width;
    std::optional<int> number;  // the whole cm³ written beside it
};

// The magnifier: 1.6 cm³ of scale in the box's height, the reading at its
// vertical centre on the meniscus's lowest point; lines only from 0 to 50.
struct MagnifierLayout {
    bool drawn = false;
    double k = 0;  // px a cm³
    double cy = 0;
    double x1 = 0, x2 = 0;  // the magnified tube's walls
    std::vector<ScaleLine> lines;
};

MagnifierLayout magnifierLayout(const QRectF& box, int reading);

} // namespace qb::titration
