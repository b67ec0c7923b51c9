#pragma once

#include "quillbrook_desktop/screens/tools/market/market_model.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace qb::market {

// The demand and supply diagram worked out as plain geometry, so the painter
// only draws it and tests can read what it would draw. Colours are ARGB.
struct DiagramCurve {
    QList<QPointF> points;  // kept samples, every half naira, no negative quantity
    std::uint32_t colour = 0;
    bool dashed = false;    // an earlier curve: dashes between samples 1–2, 3–4 …, 40 % opacity
};

struct DiagramLabel {
    enum class Align { Start, Centre, End };
    QString text;           // "D_2" draws its digit as a subscript
    QPointF at;             // the vertical centre of the text
    std::uint32_t colour = 0;
    double opacity = 1;
    double size = 14;
    Align align = Align::Centre;
};

// An equilibrium mark: guides to both axes, a dot of radius 6, the label
// 14 px to its right.
struct DiagramMark {
    QPointF at;
    std::uint32_t colour = 0;
    QString label;
};

struct DiagramDot {
    QPointF at;
    std::uint32_t colour = 0;
};

// The amber bar of a binding control, with its "shortage 24" text.
struct DiagramBar {
    double x0 = 0;
    double x1 = 0;
    double y = 0;
    DiagramLabel text;
};

struct MarketDiagram {
    bool empty = true;       // no room for a plot: nothing is drawn
    QRectF plot;             // from (60, 24) to (width − 24, height − 44)
    QList<DiagramCurve> curves;
    QList<DiagramLabel> labels;   // axis titles, ticks' numbers and curve labels
    QList<DiagramMark> marks;
    std::optional<double> controlY;
    QList<DiagramDot> dots;
    std::optional<DiagramBar> bar;

    // Plot coordinates of a quantity (0 … 130) and a price (0 … ₦55).
    double xOf(double q) const;
    double yOf(double p) const;
};

inline constexpr std::uint32_t kDemandBlue = 0xFF2563EB;
inline constexpr std::uint32_t kSupplyRed = 0xFFDC2626;
inline constexpr std::uint32_t kEquilibriumPurple = 0xFF7E22CE;
inline constexpr std::uint32_t kGuideGrey = 0xFF5F6690;
inline constexpr std::uint32_t kBarAmber = 0xFFF59E0B;
inline constexpr std::uint32_t kGapBrown = 0xFFB45309;

// The diagram of `now` at this size, with an earlier market drawn dashed
// behind it, or a control price with its line, its bar when it binds, and the
// equilibrium in grey.
MarketDiagram marketDiagram(double width, double height, const Market& now, const std::optional<Market>& before,
                            const std::optional<PriceControl>& control);

} // namespace qb::market
