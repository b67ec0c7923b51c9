#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <vector>

namespace qb::electrolysis {

// Where the cell drawing's parts fall on a W × H canvas: the beaker from
// (0.14 W, 0.32 H) to (0.86 W, 0.92 H), the two electrodes 16 px wide a
// fifth of the beaker in from its sides. Nothing is drawn without room.
struct CellLayout {
    bool drawn = false;
    double width = 0, height = 0;
    double a = 0, b = 0, c = 0, d = 0;  // the beaker's left, top, right and bottom
    QRectF cathode, anode;              // the two electrodes
    double rodTop() const { return b - 40; }
    double rodBottom() const { return b - 40 + 0.78 * (d - b); }
    double wire() const { return 0.1 * height; }
};

CellLayout cellLayout(const QSizeF& size);

// One ion on its way across: a positive one drifts to the cathode.
struct Ion {
    QPointF centre;
    bool positive;
};

// The six positive and six negative ions at t seconds, each crossing in
// 1 ÷ 0.12 s and starting again. None when the beaker is too short for
// their rows (under about 200 px of canvas) or the electrodes leave no gap.
std::vector<Ion> ionsAt(const CellLayout& layout, double t);

struct Bubble {
    QPointF centre;
    double radius;
};

// The 8 bubbles rising on the electrode `rod` at t seconds, each from the
// rod's foot to just under the surface in 2 s. A generator made afresh from
// `seed` places them, so each keeps its column, size and phase.
std::vector<Bubble> bubblesAt(const CellLayout& layout, const QRectF& rod, std::uint64_t seed, double t);

} // namespace qb::electrolysis
