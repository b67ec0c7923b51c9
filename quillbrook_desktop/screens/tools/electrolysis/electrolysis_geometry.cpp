#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_geometry.h"

#include "quillbrook/core/seeded_random.h"

#include <cmath>

namespace qb::electrolysis {

namespace {
double fraction(double x) { return x - std::floor(x); }
} // namespace

CellLayout cellLayout(const QSizeF& size) {
    CellLayout l;
    const double W = size.width(), H = size.height();
    if (!std::isfinite(W) || !std::isfinite(H) || W < 160 || H < 120) return l;
    l.drawn = true;
    l.width = W;
    l.height = H;
    l.a = 0.14 * W;
    l.c = 0.86 * W;
    l.b = 0.32 * H;
    l.d = 0.92 * H;
    const double e = 0.2 * (l.c - l.a);
    const double length = 0.78 * (l.d - l.b);
    l.cathode = QRectF(l.a + e, l.rodTop(), 16, length);
    l.anode = QRectF(l.c - e - 16, l.rodTop(), 16, length);
    return l;
}

std::vector<Ion> ionsAt(const CellLayout& l, double t) {
    std::vector<Ion> ions;
    if (!l.drawn || !std::isfinite(t)) return ions;
    const double rowsPlus = l.d - l.b - 100, rowsMinus = l.d - l.b - 120;
    const double span = (l.anode.left() - l.cathode.right()) - 20;
    // No room for the rows (no modulo by zero) or for the crossing.
    if (!(rowsPlus > 0) || !(rowsMinus > 0) || !(span > 0)) return ions;
    for (int i = 0; i < 6; ++i) {
        const double f = fraction(i / 6.0 + 0.12 * t);
        ions.push_back({QPointF(l.anode.left() - 10 - f * span, l.b + 60 + std::fmod(37.0 * i, rowsPlus)), true});
        ions.push_back({QPointF(l.cathode.right() + 10 + f * span, l.b + 80 + std::fmod(53.0 * i, rowsMinus)), false});
    }
    return ions;
}

std::vector<Bubble> bubblesAt(const CellLayout& l, const QRectF& rod, std::uint64_t seed, double t) {
    std::vector<Bubble> bubbles;
    if (!l.drawn || !std::isfinite(t)) return bubbles;
    SeededRandom rng(seed);
    const double rise = l.rodBottom() - l.b - 34;
    for (int i = 0; i < 8; ++i) {
        const double u1 = rng.nextDouble(), u2 = rng.nextDouble(), u3 = rng.nextDouble();
        const double phase = fraction(u1 + 0.5 * t);
        bubbles.push_back({QPointF(rod.center().x() + (u2 - 0.5) * 26, l.rodBottom() - phase * rise), 3 + 3 * u3});
    }
    return bubbles;
}

} // namespace qb::electrolysis
