#pragma once

#include <QRectF>

#include <optional>

class QPainter;

namespace qb {

// The pulsing ring around what a playing script points at: a soft glow and
// a ring in the assistant's blue that breathe with the host's 1200-ms pulse
// (still with motion off).
struct LabRing {
    std::optional<QRectF> rect{};  // in the painter's coordinates
    double pulse = 0;            // 0 .. 1
    bool motion = true;

    static constexpr unsigned kColour = 0xFF1668FF;
    static constexpr double kGlowRadius = 17;
    static constexpr double kRingRadius = 14;
    static constexpr double kRingWidth = 2.5;
    static constexpr double kGlowSigma = 6;

    // The breath: 0.5 + 0.5 sin(2π pulse) with motion, 0.5 without.
    double breath() const;
    double glowGrowth() const { return 4 * breath() + 3; }
    double glowOpacity() const { return 0.1 + 0.1 * breath(); }
    double ringOpacity() const { return 0.75 + 0.25 * breath(); }

    // Nothing without a rect. The glow's blur is approximated by layered
    // fills, fainter as they grow.
    void paint(QPainter& painter) const;

    // A new ring repaints when its rect or pulse differs; motion alone does
    // not.
    bool shouldRepaint(const LabRing& old) const { return rect != old.rect || pulse != old.pulse; }
};

} // namespace qb
