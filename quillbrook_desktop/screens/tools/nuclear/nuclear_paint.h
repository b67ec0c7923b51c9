#pragma once

#include "quillbrook_desktop/screens/tools/nuclear/nuclear_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <QImage>
#include <QRgb>
#include <QSizeF>

#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::nuclear {

namespace colours {
inline constexpr QRgb tool = 0xFF854D0E;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb body = 0xFF3B4170;
inline constexpr QRgb pale = 0xFFE3E7F7;
inline constexpr QRgb teal = 0xFF0E7490;
inline constexpr QRgb crimson = 0xFF9F1239;
inline constexpr QRgb green = 0xFF047857;
} // namespace colours

// The half-life picture's parts that stay while the time moves (axes,
// markers, ticks, the formula's curve, the half-life and the legend), kept
// as a layer for one canvas size, isotope and pixel ratio, and the two dots
// of the grid as raster images. A frame of a play then paints only the
// grid, the sample's curve and the point.
class DecayCache {
public:
    CachedLayer& still() { return still_; }
    const QImage& dot(bool filled, double cell, double ratio);

private:
    CachedLayer still_;
    QImage dots_[2];
    double dotCell_ = -1;
    double dotRatio_ = 0;
};

// The half-life picture: the 20 × 20 grid of the sample at time t (half-
// lives) beside or above the graph of the count. Nothing without room. With
// a cache the still parts come from it.
void paintDecay(QPainter& painter, const QSizeF& size, const Sample& sample, double t, const Isotope& isotope,
                DecayCache* cache = nullptr);

// One nuclear symbol with its numbers, its left edge and middle at `at`;
// draws nothing with `measure`. Its width either way.
double paintNuclide(QPainter* painter, const QPointF& at, int massNumber, int atomicNumber, const QString& symbol,
                    QRgb colour);

// The equations picture: the latest decay's equation with its balance
// lines (or the starting nucleus), and the chart of how far each radiation
// gets.
void paintEquation(QPainter& painter, const QSizeF& size, const std::vector<Nuclide>& steps, const std::vector<Decay>& decays);

// The catalogue tile: a nucleus giving out alpha, beta and gamma.
void drawNuclearTile(ToolArtCanvas& canvas);

} // namespace qb::nuclear
