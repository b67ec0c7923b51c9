#pragma once

#include "quillbrook_desktop/screens/tools/magnet/magnet_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace qb::magnet {

// The drawings' geometry as plain numbers, worked out before painting. A
// view with no room is not `drawn`, so no painter divides by zero or meets
// a NaN.

// World to pixels: k pixels a unit, the origin at the canvas centre, y up.
struct WorldView {
    bool drawn = false;
    double k = 0;
    QPointF origin;
    QPointF toScreen(double x, double y) const { return {origin.x() + x * k, origin.y() - y * k}; }
    QPointF toScreen(QPointF p) const { return toScreen(p.x(), p.y()); }
};
// k = min(W/11, H/8); not drawn when k ≤ 0 or not finite.
WorldView worldView(QSizeF size);
// The tracing bounds of the fields picture: W/k − 0.2 by H/k − 0.2 units.
WorldBounds fieldBounds(const WorldView& view, QSizeF size);

using Polyline = std::vector<QPointF>;

// The traced lines of the fields picture, in world units (none without room).
std::vector<Polyline> fieldLines(const MagneticField& field, QSizeF size);
// The 13 lines of the force picture, in world units.
std::vector<Polyline> forceLines(double b, bool wireOut);
// A line's one arrowhead on a line of over 30 points: from point n ÷ 3 to
// point n ÷ 3 + 1; none for a shorter line.
std::optional<std::pair<QPointF, QPointF>> arrowAlong(const Polyline& line);

// Traced lines kept by their inputs, since a paint comes with every expose.
class FieldLineCache {
public:
    const std::vector<Polyline>& lines(const MagneticField& field, QSizeF size);
    int traces() const { return traces_; }

private:
    std::optional<FieldSource> source_;
    bool out_ = false;
    QSizeF size_;
    std::vector<Polyline> lines_;
    int traces_ = 0;
};
class ForceLineCache {
public:
    const std::vector<Polyline>& lines(double b, bool wireOut);
    int traces() const { return traces_; }

private:
    std::optional<double> b_;
    bool out_ = false;
    std::vector<Polyline> lines_;
    int traces_ = 0;
};

// The number of ovals a coil of `turns` is drawn with: round(clamp(N ÷ 40, 2, 28)).
int ovalCount(double turns);

// The transformer picture on a canvas of w × h.
struct TransformerLayout {
    bool drawn = false;
    QRectF core;                       // the outer edge of the frame
    std::vector<QRectF> bars;          // top, bottom, left, right, 34 px wide
    std::vector<QRectF> laminations;   // inset by i × 34/6 for i = 1..5
    std::vector<QRectF> primary;       // ovals on the left limb
    std::vector<QRectF> secondary;     // ovals on the right limb
};
TransformerLayout transformerLayout(double w, double h, double np, double ns);

} // namespace qb::magnet
