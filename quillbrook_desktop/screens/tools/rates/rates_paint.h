#pragma once

#include "quillbrook_desktop/screens/tools/rates/rates_model.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
}

namespace qb::rates {

// The colours of the tool's drawings and columns.
namespace colours {
inline constexpr QRgb tool = 0xFFB91C1C;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb dark = 0xFF0E1233;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb body = 0xFF3B4170;
inline constexpr QRgb slate = 0xFF64748B;
inline constexpr QRgb blue = 0xFF2563EB;
inline constexpr QRgb green = 0xFF16A34A;
} // namespace colours

inline QColor rgba(QRgb c) { return QColor::fromRgba(c); }

// The tool's bold text style: Lexend (with its fallbacks) at weight 700.
TextStyle rateStyle(QRgb colour, double size);

// The flask of marble in acid, the gas syringe and the volume–time graph
// of `run` at `time` seconds, with the kept runs' curves. Nothing without
// room. With `still` (the caller's, one per canvas), the still parts (the
// acid, the syringe's barrel and scale, the axes, the kept curves and the
// run's faint whole curve) are kept as a picture, painted again only when
// the run, the kept curves, the size or the pixel ratio change: a running
// reaction repaints every frame.
void paintRates(QPainter& painter, const QSizeF& size, const RateRun& run, double time, const std::vector<RateRun>& kept,
                CachedLayer* still = nullptr);

// Where the energy profile's parts fall on a canvas of this size.
struct EnergyLayout {
    struct Arrow {
        QPointF from;
        QPointF to;
    };
    bool drawn = false;
    double bottom = 0;  // the time axis; the energy axis rises from it to 40
    double lo = 0, hi = 0;
    double x1 = 0, x2 = 0, x3 = 0, x4 = 0, x5 = 0;
    Arrow ea;                       // red, from the reactants up to the hump
    std::optional<Arrow> dh;        // blue, from the reactants to the products; none at ΔH 0
    std::optional<double> catalysedPeak;  // the dashed hump's peak energy, with the catalyst
    double y(double energy) const;
};
EnergyLayout energyLayout(const QSizeF& size, const EnergyProfile& profile);

// The energy profile: the levels, the hump, the arrows and labels, and with
// the catalyst a dashed lower hump. Nothing without room.
void paintEnergy(QPainter& painter, const QSizeF& size, const EnergyProfile& profile);

// The fill of the equilibrium's box: NO₂ browns it and I₂ makes it violet.
QColor boxFill(const Equilibrium& equilibrium, const std::vector<int>& counts);

// The particles of a reversible reaction in its box, the legend with the
// counts, the position bar and the equation. Nothing without room.
void paintEquilibrium(QPainter& painter, const QSizeF& size, const Equilibrium& equilibrium, double position);

// The catalogue tile: a steep and a gentle volume–time curve on a pair of axes.
void drawRatesTile(ToolArtCanvas& canvas);

} // namespace qb::rates
