#include "quillbrook_desktop/lab/lab_ring.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

double LabRing::breath() const { return motion ? 0.5 + 0.5 * std::sin(2 * std::numbers::pi * pulse) : 0.5; }

void LabRing::paint(QPainter& painter) const {
    if (!rect) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue = QColor::fromRgba(kColour);

    // A Gaussian blur of sigma s spreads the glow's edge over about 2s on
    // each side. Layers from 2s inside the edge to 2s outside it, each with
    // the share of opacity that makes all of them together the glow's full
    // opacity, leave the middle at that opacity, the edge at about half and
    // the outside fading, as the blur does.
    const double grow = glowGrowth();
    const QRectF glow = rect->adjusted(-grow, -grow, grow, grow);
    constexpr int kLayers = 8;
    const double spread = 2 * kGlowSigma;
    QColor layerColour = blue;
    layerColour.setAlphaF(float(1 - std::pow(1 - glowOpacity(), 1.0 / kLayers)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(layerColour);
    for (int i = 0; i < kLayers; ++i) {
        const double d = -spread + 2 * spread * i / (kLayers - 1);  // -2s .. +2s
        const QRectF layer = glow.adjusted(-d, -d, d, d);
        if (layer.width() <= 0 || layer.height() <= 0) continue;
        const double radius = std::max(0.0, kGlowRadius + d);
        painter.drawRoundedRect(layer, radius, radius);
    }

    QColor ring = blue;
    ring.setAlphaF(float(ringOpacity()));
    QPen pen(ring, kRingWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(*rect, kRingRadius, kRingRadius);
    painter.restore();
}

} // namespace qb
