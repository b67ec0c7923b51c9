#include "quillbrook_desktop/screens/tools/atom/atom_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::atom {

namespace {
bool finite(double x) { return std::isfinite(x); }
} // namespace

BohrLayout bohrLayout(const Atom& atom, double width, double height, double turn) {
    BohrLayout layout;
    if (!finite(width) || !finite(height) || width <= kStripWidth || height <= 0) return layout;
    if (!finite(turn)) turn = 0;
    const int z = std::max(0, atom.protons);
    const int a = std::max(0, atom.protons + atom.neutrons);
    const std::vector<int> shells = atom.shells();
    const int n = int(shells.size());

    const double modelWidth = width - kStripWidth;
    layout.centre = QPointF(modelWidth / 2, height / 2);
    layout.reach = std::min(0.46 * modelWidth, 0.45 * height);
    if (layout.reach <= 0) return layout;
    layout.step = layout.reach / (std::max(n, 1) + 1.2);
    const double root = std::sqrt(double(std::max(a, 1)));
    layout.particle = std::min(std::clamp(0.14 * layout.step, 4.0, 10.0), 1.2 * layout.step / (1.1 * root + 1.3));
    const double r = layout.particle;
    layout.nucleus = 1.3 * r + 1.1 * r * root;
    layout.drawn = true;

    const QPointF c = layout.centre;
    layout.nucleons.reserve(std::size_t(a));
    for (int i = 0; i < a; ++i) {
        const double angle = 2.39996 * i;
        const double distance = a == 1 ? 0 : std::sqrt((i + 0.5) / a) * 1.1 * r * root;
        // Whole-number quotients spread the protons evenly through the nucleus.
        const bool proton = (z * (i + 1)) / a != (z * i) / a;
        layout.nucleons.push_back({c + QPointF(distance * std::cos(angle), distance * std::sin(angle)), proton});
    }
    for (int k = 0; k < n; ++k) {
        Ring ring;
        ring.radius = (k + 1.6) * layout.step;
        const int m = shells[std::size_t(k)];
        for (int j = 0; j < m; ++j) {
            const double angle = j * 2 * std::numbers::pi / m + (0.6 / (k + 1)) * turn - std::numbers::pi / 2;
            ring.electrons.push_back(c + QPointF(ring.radius * std::cos(angle), ring.radius * std::sin(angle)));
        }
        layout.rings.push_back(std::move(ring));
    }
    return layout;
}

double scaleX(double mass, int lo, int hi, double width) {
    if (hi <= lo) return 40;
    return 40 + (mass - lo) * (width - 80) / (hi - lo);
}

IsotopeLayout isotopeLayout(const Isotopes& isotopes, double width, double height) {
    IsotopeLayout layout;
    if (isotopes.empty() || !finite(width) || !finite(height)) return layout;
    layout.baseline = height - 76;
    // No room for a scale or bars: nothing is drawn.
    if (width <= 80 || layout.baseline <= 60) return layout;
    layout.lo = isotopes.front().mass - 1;
    layout.hi = isotopes.back().mass + 1;
    if (layout.hi <= layout.lo) return layout;
    layout.drawn = true;
    for (int m = layout.lo; m <= layout.hi; ++m) layout.ticks.push_back(scaleX(m, layout.lo, layout.hi, width));
    const double tallest = layout.baseline - 60;
    for (const Isotope& i : isotopes) {
        const double share = finite(i.abundance) ? std::clamp(i.abundance, 0.0, 100.0) : 0.0;
        const double x = scaleX(i.mass, layout.lo, layout.hi, width);
        const double h = tallest * share / 100;
        layout.bars.push_back({i.mass, share, x, QRectF(x - 26, layout.baseline - h, 52, h)});
    }
    layout.balance = ram(isotopes);
    if (layout.balance) layout.balanceX = scaleX(*layout.balance, layout.lo, layout.hi, width);
    return layout;
}

} // namespace qb::atom
