#pragma once

#include "quillbrook_desktop/screens/tools/waves/waves_model.h"

#include <QRgb>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::waves {

// The colours of the tool's drawings and columns.
namespace colours {
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb pale = 0xFFE3E7F7;
inline constexpr QRgb teal = 0xFF0E7C86;
inline constexpr QRgb amber = 0xFFB45309;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb tool = 0xFF0284C7;
inline constexpr QRgb dark = 0xFF0E1233;
inline constexpr QRgb body = 0xFF3B4170;
} // namespace colours

// A travelling wave at time t (s): 8 m of it, transverse or longitudinal,
// over the red particle's displacement against time. Nothing without room.
void paintWave(QPainter& painter, const QSizeF& size, const Wave& wave, bool longitudinal, double t);

// The standing wave of a string or pipe, swinging with t. Nothing without room.
void paintHarmonic(QPainter& painter, const QSizeF& size, const Harmonic& harmonic, double t);

// The resonance tube in water with the fork over it, the air column of
// `columnCm`, its sound and the loudness meter. Nothing without room.
void paintTube(QPainter& painter, const QSizeF& size, const ResonanceTube& tube, double columnCm, double t);

// The catalogue tile: two wavelengths of a transverse wave over three rows
// of crowding and spreading dots.
void drawWavesTile(ToolArtCanvas& canvas);

} // namespace qb::waves
