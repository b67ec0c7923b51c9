#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace qb {

// The world window of a graph, in world units. Screen points are logical
// pixels from the canvas's top left, y growing downwards.
struct PlotView {
    double xMin = -10;
    double xMax = 10;
    double yMin = -10;
    double yMax = 10;

    QPointF toScreen(QSizeF size, double x, double y) const;
    std::pair<double, double> toWorld(QPointF screen, QSizeF size) const;

    // Makes one world unit as long on both axes of a canvas of this size,
    // keeping the centre and widening the denser axis, so all of the
    // earlier window stays in view.
    void squareUp(QSizeF size);
    // Scales the window by `factor` about the world point under `offset`:
    // above 1 zooms out, below 1 zooms in; that point stays under it.
    void zoom(QPointF offset, QSizeF size, double factor);
    // Moves the window with a drag of (dx, dy) pixels: the graph follows
    // the pointer.
    void pan(QPointF drag, QSizeF size);
    PlotView copy() const { return *this; }
};

// Where f crosses the x-axis between a and b, in order from a: 600 equal
// steps, each change of sign narrowed by bisection (a jump of 1e6 or more
// is taken for a pole), a sample of exactly 0 taken as it is; a crossing
// within half a step of the one before it is dropped. A value that is not
// finite, or an f that throws, gives no crossing in the steps beside it.
std::vector<double> zerosOf(const std::function<double(double)>& f, double a, double b);

// A grid step near `raw`: 1, 2 or 5 times a power of ten. 1 for a raw step
// that is not above 0 or not finite.
double niceStep(double raw);

// The label of grid value `value` on a grid of `step`: as many decimals as
// the step needs (0 to 6), trailing zeros kept so a grid of 0.5 reads 0.5,
// 1.0, 1.5; "0" at zero.
QString axisLabel(double value, double step);

// A number for readouts: rounded to `places` decimals, trailing zeros
// dropped, "0" for anything that rounds to zero, "—" when not finite.
QString fmt(double value, int places = 4);

// y = f(x) across the window as screen polylines, sampled twice per pixel.
// A sample that is not finite, or for which f throws, ends the current line;
// so does a jump of more than twice the canvas height between neighbouring
// samples (an asymptote), which starts the next line where the curve goes
// on. Screen y is clamped to -4..5 canvas heights, so steep curves stay
// bounded. Nothing for a canvas without width.
std::vector<std::vector<QPointF>> curvePolylines(QSizeF size, const PlotView& view,
                                                 const std::function<double(double)>& f);

} // namespace qb
