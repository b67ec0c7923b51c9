#include "quillbrook_desktop/screens/tools/market/market_diagram.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::market {
namespace {

const DiagramLabel* labelWith(const MarketDiagram& d, const QString& text) {
    for (const DiagramLabel& l : d.labels)
        if (l.text == text) return &l;
    return nullptr;
}

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

TEST(MarketDiagram, StartingMarketHasDAndSAndOneEquilibrium) {
    const auto d = marketDiagram(1280, 800, kStartMarket, std::nullopt, std::nullopt);
    ASSERT_FALSE(d.empty);
    EXPECT_EQ(d.plot, QRectF(QPointF(60, 24), QPointF(1256, 756)));
    ASSERT_EQ(d.curves.size(), 2);
    EXPECT_FALSE(d.curves[0].dashed);
    EXPECT_EQ(d.curves[0].colour, kDemandBlue);
    EXPECT_EQ(d.curves[1].colour, kSupplyRed);
    // Demand reaches zero quantity at ₦50: the samples above it are dropped.
    EXPECT_EQ(d.curves[0].points.size(), 101);
    EXPECT_EQ(d.curves[1].points.size(), 111);
    EXPECT_TRUE(labelWith(d, "D"));
    EXPECT_TRUE(labelWith(d, "S"));
    EXPECT_FALSE(labelWith(d, "D_1"));
    ASSERT_EQ(d.marks.size(), 1);
    EXPECT_EQ(d.marks[0].label, QStringLiteral("E  ₦30, 40"));
    EXPECT_EQ(d.marks[0].colour, kEquilibriumPurple);
    EXPECT_EQ(d.marks[0].at, QPointF(d.xOf(40), d.yOf(30)));
    EXPECT_FALSE(d.bar);
}

TEST(MarketDiagram, ShiftedDemandOverTheFadedEarlierOne) {
    const Market now = kStartMarket.shifted(21, 0);
    const auto d = marketDiagram(1280, 800, now, kStartMarket, std::nullopt);
    ASSERT_EQ(d.curves.size(), 4);
    EXPECT_TRUE(d.curves[0].dashed && d.curves[1].dashed);
    EXPECT_FALSE(d.curves[2].dashed || d.curves[3].dashed);
    ASSERT_TRUE(labelWith(d, "D_2"));
    ASSERT_TRUE(labelWith(d, "D_1"));
    EXPECT_DOUBLE_EQ(labelWith(d, "D_1")->opacity, 0.5);
    EXPECT_TRUE(labelWith(d, "S"));       // supply did not move
    EXPECT_FALSE(labelWith(d, "S_1"));
    ASSERT_EQ(d.marks.size(), 2);
    EXPECT_EQ(d.marks[0].label, QStringLiteral("E_1"));
    EXPECT_EQ(d.marks[0].colour, kGuideGrey);
    EXPECT_EQ(d.marks[0].at, QPointF(d.xOf(40), d.yOf(30)));
    EXPECT_EQ(d.marks[1].label, QStringLiteral("E_2  ₦37, 47"));
    EXPECT_EQ(d.marks[1].colour, kEquilibriumPurple);
}

// The price axis's title is clear of every curve and curve label, whatever
// the event or shift, at the sizes the tool's canvas takes.
TEST(MarketDiagram, NoCurveOrLabelCrossesThePriceTitle) {
    QList<std::pair<double, double>> shifts{{30, 0}, {-30, 0}, {0, 30}, {0, -30}, {30, -30}, {-30, 30}};
    for (const Shock& shock : shocks()) shifts.append({shock.demandShift, shock.supplyShift});
    for (const QSizeF canvas : {QSizeF(560, 580), QSizeF(820, 680)}) {
        for (const auto& [demand, supply] : shifts) {
            const Market now = kStartMarket.shifted(demand, supply);
            const auto d = marketDiagram(canvas.width(), canvas.height(), now, kStartMarket, std::nullopt);
            const DiagramLabel* title = labelWith(d, QStringLiteral("Price (₦)"));
            ASSERT_TRUE(title);
            // The title's box, at most 70 px wide and 16 high, with room for a
            // curve's 3 px stroke.
            const double left = title->align == DiagramLabel::Align::End ? title->at.x() - 70 : title->at.x();
            const QRectF box = QRectF(left, title->at.y() - 8, 70, 16).adjusted(-2, -2, 2, 2);
            const std::string what = std::to_string(int(canvas.width())) + " " + std::to_string(int(demand)) + "/" +
                                     std::to_string(int(supply));
            for (const DiagramCurve& curve : d.curves)
                for (const QPointF& p : curve.points) EXPECT_FALSE(box.contains(p)) << what;
            for (const DiagramLabel& l : d.labels)
                if (l.text.startsWith(u'D') || l.text.startsWith(u'S'))
                    EXPECT_FALSE(box.intersects(QRectF(l.at - QPointF(14, 10), QSizeF(28, 20)))) << what;
        }
    }
}

TEST(MarketDiagram, ABindingControlHasItsBarAndDots) {
    const auto ceiling = marketDiagram(1280, 800, kStartMarket, std::nullopt, PriceControl{true, 22});
    ASSERT_TRUE(ceiling.bar);
    EXPECT_DOUBLE_EQ(ceiling.bar->x0, ceiling.xOf(32));
    EXPECT_DOUBLE_EQ(ceiling.bar->x1, ceiling.xOf(56));
    EXPECT_DOUBLE_EQ(ceiling.bar->y, ceiling.yOf(22) + 18);
    EXPECT_EQ(ceiling.bar->text.text, QStringLiteral("shortage 24"));
    EXPECT_EQ(ceiling.dots.size(), 2);
    EXPECT_TRUE(labelWith(ceiling, "maximum price ₦22"));
    ASSERT_EQ(ceiling.marks.size(), 1);
    EXPECT_EQ(ceiling.marks[0].label, QStringLiteral("E"));
    EXPECT_EQ(ceiling.marks[0].colour, kGuideGrey);

    const auto floor = marketDiagram(1280, 800, kStartMarket, std::nullopt, PriceControl{false, 38});
    ASSERT_TRUE(floor.bar);
    EXPECT_EQ(floor.bar->text.text, QStringLiteral("surplus 24"));

    for (const PriceControl slack : {PriceControl{true, 40}, PriceControl{true, 30}, PriceControl{false, 22}}) {
        const auto d = marketDiagram(1280, 800, kStartMarket, std::nullopt, slack);
        EXPECT_FALSE(d.bar) << slack.price;
        EXPECT_TRUE(d.dots.isEmpty());
        EXPECT_TRUE(d.controlY);
    }
}

TEST(MarketDiagram, TinySizesDrawNothingAndOthersStayFinite) {
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{0, 0}, {1, 1}, {60, 40}, {84, 68}, {NAN, 800}})
        EXPECT_TRUE(marketDiagram(w, h, kStartMarket, std::nullopt, PriceControl{true, 22}).empty) << w << "×" << h;
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{86, 70}, {200, 120}, {1280, 800}}) {
        const auto d = marketDiagram(w, h, kStartMarket.shifted(-30, 30), kStartMarket, std::nullopt);
        ASSERT_FALSE(d.empty);
        for (const auto& c : d.curves)
            for (const QPointF p : c.points) EXPECT_TRUE(finite(p));
        for (const auto& l : d.labels) EXPECT_TRUE(finite(l.at));
        for (const auto& m : d.marks) EXPECT_TRUE(finite(m.at));
    }
}

} // namespace
} // namespace qb::market
