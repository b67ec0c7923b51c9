#include "quillbrook_desktop/screens/tools/market/market_diagram.h"

#include <algorithm>
#include <cmath>

namespace qb::market {

namespace {

constexpr double kLeft = 60;
constexpr double kTop = 24;
constexpr double kMaxQuantity = 130;
constexpr double kMaxPrice = 55;

DiagramCurve sampled(const Market& m, bool demand, std::uint32_t colour, bool dashed, const MarketDiagram& d) {
    DiagramCurve curve{{}, colour, dashed};
    for (int i = 0; i <= int(kMaxPrice * 2); ++i) {
        const double p = i * 0.5;
        const double q = demand ? m.demandAt(p) : m.supplyAt(p);
        if (q < 0 || !std::isfinite(q)) continue;
        curve.points.append({d.xOf(q), d.yOf(p)});
    }
    return curve;
}

QPointF labelPoint(const MarketDiagram& d, double q, double p, QPointF offset) {
    return QPointF(d.xOf(q), d.yOf(p)) + offset;
}

} // namespace

double MarketDiagram::xOf(double q) const { return plot.left() + plot.width() * q / kMaxQuantity; }
double MarketDiagram::yOf(double p) const { return plot.bottom() - plot.height() * p / kMaxPrice; }

MarketDiagram marketDiagram(double width, double height, const Market& now, const std::optional<Market>& before,
                            const std::optional<PriceControl>& control) {
    MarketDiagram d;
    if (!std::isfinite(width) || !std::isfinite(height)) return d;
    const double right = width - 24;
    const double bottom = height - 44;
    if (right - kLeft < 1 || bottom - kTop < 1) return d;
    d.empty = false;
    d.plot = QRectF(QPointF(kLeft, kTop), QPointF(right, bottom));

    using Align = DiagramLabel::Align;
    // The axis title stands left of the price axis, above its figures, where
    // no curve (all at quantities of 0 and more) or curve label can reach.
    d.labels.append({QStringLiteral("Price (₦)"), {kLeft - 4, kTop - 10}, kGuideGrey, 1, 12.5, Align::End});
    d.labels.append({QStringLiteral("Quantity"), {right, bottom + 26}, kGuideGrey, 1, 12.5, Align::End});
    for (int p = 10; p <= 50; p += 10)
        d.labels.append({QString::number(p), {50, d.yOf(p)}, kGuideGrey, 1, 11, Align::End});
    for (int q = 20; q <= 120; q += 20)
        d.labels.append({QString::number(q), {d.xOf(q), bottom + 14}, kGuideGrey, 1, 11, Align::Centre});

    const bool demandMoved = before && before->a != now.a;
    const bool supplyMoved = before && before->c != now.c;
    if (before) {
        d.curves.append(sampled(*before, true, kDemandBlue, true, d));
        d.curves.append(sampled(*before, false, kSupplyRed, true, d));
    }
    d.curves.append(sampled(now, true, kDemandBlue, false, d));
    d.curves.append(sampled(now, false, kSupplyRed, false, d));

    const QPointF demandOffset(13, -13);
    const QPointF supplyOffset(10, 0);
    d.labels.append({demandMoved ? QStringLiteral("D_2") : QStringLiteral("D"),
                     labelPoint(d, now.demandAt(6), 6, demandOffset), kDemandBlue});
    d.labels.append({supplyMoved ? QStringLiteral("S_2") : QStringLiteral("S"),
                     labelPoint(d, now.supplyAt(48), 48, supplyOffset), kSupplyRed});
    if (demandMoved)
        d.labels.append({QStringLiteral("D_1"), labelPoint(d, before->demandAt(6), 6, demandOffset), kDemandBlue, 0.5});
    if (supplyMoved)
        d.labels.append({QStringLiteral("S_1"), labelPoint(d, before->supplyAt(48), 48, supplyOffset), kSupplyRed, 0.5});

    const double price = now.price();
    const double quantity = now.quantity();
    const QPointF equilibrium(d.xOf(quantity), d.yOf(price));
    if (!control) {
        if (before)
            d.marks.append({{d.xOf(before->quantity()), d.yOf(before->price())}, kGuideGrey, QStringLiteral("E_1")});
        d.marks.append({equilibrium, kEquilibriumPurple,
                        (before ? QStringLiteral("E_2") : QStringLiteral("E")) + "  " + priceText(price) + ", "
                            + num2(quantity)});
        return d;
    }

    const double y = d.yOf(control->price);
    d.controlY = y;
    d.labels.append({(control->maximum ? QStringLiteral("maximum price ") : QStringLiteral("minimum price "))
                         + priceText(control->price),
                     {right, y - 12}, kEquilibriumPurple, 1, 12.5, Align::End});
    d.marks.append({equilibrium, kGuideGrey, QStringLiteral("E")});
    if (control->bindsOn(now)) {
        const double qd = now.demandAt(control->price);
        const double qs = now.supplyAt(control->price);
        const double x0 = d.xOf(std::min(qd, qs));
        const double x1 = d.xOf(std::max(qd, qs));
        d.dots.append({{d.xOf(qd), y}, kDemandBlue});
        d.dots.append({{d.xOf(qs), y}, kSupplyRed});
        d.bar = DiagramBar{x0, x1, y + 18,
                           {(control->maximum ? QStringLiteral("shortage ") : QStringLiteral("surplus "))
                                + num2(std::abs(qd - qs)),
                            {(x0 + x1) / 2, y + 34}, kGapBrown, 1, 13, Align::Centre}};
    }
    return d;
}

} // namespace qb::market
