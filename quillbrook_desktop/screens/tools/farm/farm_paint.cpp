#include "quillbrook_desktop/screens/tools/farm/farm_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

#include <cmath>

namespace qb::farm {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kLeaf = 0xFF4D7C0F;

QColor rgb(QRgb c, double opacity = 1) { return paintColour(c, opacity); }

bool roomy(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 1 && size.height() >= 1;
}

void centredAt(QPainter& p, const LabelPainter& label, double cx, double top) { label.paint(p, {cx - label.width() / 2, top}); }

} // namespace

QRectF squareRect(const QSizeF& size) {
    if (!roomy(size)) return {};
    const double side = std::min(0.5 * size.width(), 0.6 * size.height());
    const QPointF centre(size.width() / 2, size.height() / 2 + 10);
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

void paintSquare(QPainter& p, const QSizeF& size, const Pearson& sq) {
    const QRectF r = squareRect(size);
    if (!(r.width() > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePaint(rgb(0xFF94A3B8), 1.6));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.setPen(strokePaint(rgb(kInk), 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    auto at = [&p](QPointF corner, const QString& first, const QString& second, QRgb colour = kInk, bool left = true) {
        const LabelPainter label = labelPainter(first + u'\n' + second, rgb(colour), 13, 700, std::nullopt,
                                                left ? Qt::AlignRight : Qt::AlignLeft);
        label.paint(p, {left ? corner.x() - 12 - label.width() : corner.x() + 12, corner.y() - label.height() / 2});
    };
    at(r.topLeft(), sq.low.name, fixedText(sq.low.protein) + u'%');
    at(r.bottomLeft(), sq.high.name, fixedText(sq.high.protein) + u'%');
    const LabelPainter target = labelPainter(fixedText(sq.target) + u'%', rgb(kLeaf), 18, 700);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(r.center(), target.width() / 2 + 10, target.width() / 2 + 10);
    target.paint(p, r.center() - QPointF(target.width() / 2, target.height() / 2));
    if (!sq.possible()) {
        centredAt(p, labelPainter(s("Not possible: the target must lie between the two feeds"), rgb(0xFFC01048), 13, 700),
                  r.center().x(), r.bottom() + 16);
    } else {
        at(r.topRight(), fixedText(sq.lowParts()) + s(" parts"), s("= ") + fixedText(sq.lowKg(), 1) + s(" kg"), kLeaf, false);
        at(r.bottomRight(), fixedText(sq.highParts()) + s(" parts"), s("= ") + fixedText(sq.highKg(), 1) + s(" kg"), kLeaf,
           false);
        const LabelPainter total = labelPainter(
            fixedText(sq.totalParts()) + s(" parts = ") + fixedText(sq.batch) + s(" kg"), rgb(kInk), 13, 700);
        total.paint(p, {r.right() + 12, r.center().y() - total.height() / 2});
    }
    centredAt(p, labelPainter(s("Subtract across each diagonal: bigger minus smaller"), rgb(kInk), 14, 600), size.width() / 2, 8);
    p.restore();
}

PlotLayout plotLayout(const QSizeF& size, double between, double within) {
    PlotLayout plot;
    if (!roomy(size)) return plot;
    const double w = size.width(), h = size.height();
    plot.field = QRectF(QPointF(40, 50), QPointF(w - 40, h - 50));
    plot.scale = (w - 80) / 400;
    if (!(plot.scale > 0) || !(between > 0) || !(within > 0)) return plot;
    for (double x = between / 2; plot.scale * x < w - 80; x += between) plot.rows.push_back(40 + plot.scale * x);
    for (double y = within / 2; plot.scale * y < h - 100; y += within) plot.stands.push_back(50 + plot.scale * y);
    return plot;
}

void paintPlot(QPainter& p, const QSizeF& size, double between, double within, int perStand) {
    const PlotLayout plot = plotLayout(size, between, within);
    if (!(plot.scale > 0) || !(plot.field.width() > 0) || !(plot.field.height() > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(plot.field, rgb(0xFFF5E6C8));
    p.setPen(strokePaint(rgb(0xFFD6C29A), 1.2));
    for (double x : plot.rows) p.drawLine(QPointF(x, plot.field.top()), QPointF(x, plot.field.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(kLeaf));
    for (double x : plot.rows)
        for (double y : plot.stands)
            for (int i = 0; i < perStand; ++i) p.drawEllipse(QPointF(x + (i - (perStand - 1) / 2.0) * 7, y), 4.5, 4.5);
    p.setPen(strokePaint(rgb(kInk), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot.field);
    centredAt(p,
              labelPainter(fixedText(between) + s(" cm between rows, ") + fixedText(within) +
                               s(" cm within: 4 m of field across"),
                           rgb(kInk), 13, 600),
              size.width() / 2, plot.field.bottom() + 12);
    centredAt(p,
              labelPainter(QString::number(perStand) + (perStand == 1 ? s(" plant") : s(" plants")) + s(" at each stand"), rgb(kInk),
                           15, 700),
              size.width() / 2, 12);
    p.restore();
}

std::vector<Bag> bagsLayout(const QSizeF& size, double kg) {
    std::vector<Bag> bags;
    if (!roomy(size) || !(kg > 0) || !std::isfinite(kg)) return bags;
    const double count = kg / 50;
    const double full = std::floor(count);
    const double part = count - full;
    const int columns = std::max(1, int((size.width() - 40) / 66));
    const double total = full + (part > 0 ? 1 : 0);
    for (int i = 0; i < total; ++i) {
        const QRectF box(20 + 66 * (i % columns), 60 + 90 * (i / columns), 54, 74);
        if (box.bottom() > size.height() - 10) break;
        bags.push_back({box, i < full ? 1.0 : part});
    }
    return bags;
}

QString bagLabel(const Bag& bag) { return bag.fill >= 1 ? s("50 kg") : fixedText(50 * bag.fill, 1) + s(" kg"); }

QString bagsTitle(double kg, const Fertiliser& fertiliser) {
    return fixedText(kg, 1) + s(" kg of ") + fertiliser.name.toLower() + s(": ") + fixedText(kg / 50, 1) + s(" bags of 50 kg");
}

void paintBags(QPainter& p, const QSizeF& size, double kg, const Fertiliser& fertiliser) {
    if (!roomy(size)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Bag& bag : bagsLayout(size, kg)) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xFFF1F5F9));
        p.drawRoundedRect(bag.box, 10, 10);
        const double high = bag.box.height() * bag.fill;
        p.setBrush(rgb(0xFFBEF264));
        p.drawRoundedRect(QRectF(bag.box.left(), bag.box.bottom() - high, bag.box.width(), high), 10, 10);
        p.setPen(strokePaint(rgb(kInk), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bag.box, 10, 10);
        const LabelPainter label = labelPainter(bagLabel(bag), rgb(kInk), 11, 600);
        label.paint(p, bag.box.center() - QPointF(label.width() / 2, label.height() / 2));
    }
    centredAt(p, labelPainter(bagsTitle(kg, fertiliser), rgb(kInk), 15, 700), size.width() / 2, 12);
    p.restore();
}

QPointF TriangleFrame::at(double sandPct, double siltPct, double clayPct) const {
    return sand * sandPct / 100 + silt * siltPct / 100 + clay * clayPct / 100;
}

TriangleFrame triangleFrame(const QSizeF& size) {
    if (!roomy(size)) return {};
    const double w = size.width();
    const double side = std::min(w - 120, (size.height() - 90) / 0.87);
    if (!(side > 0)) return {};
    const QPointF a((w - side) / 2, 40 + side * std::sqrt(3.0) / 2);
    return {side, a, a + QPointF(side, 0), QPointF(w / 2, 40)};
}

const std::array<TextureArea, 12>& textureAreas() {
    static const std::array<TextureArea, 12> areas{{
        {s("Sand"), 0xFFFDE68A, {{100, 0, 0}, {85, 15, 0}, {90, 0, 10}}},
        {s("Loamy sand"), 0xFFFCD34D, {{85, 15, 0}, {70, 30, 0}, {85, 0, 15}, {90, 0, 10}}},
        {s("Sandy loam"), 0xFFFBBF24,
         {{70, 30, 0}, {50, 50, 0}, {43, 50, 7}, {52, 41, 7}, {52, 28, 20}, {80, 0, 20}, {85, 0, 15}}},
        {s("Loam"), 0xFFA3E635, {{43, 50, 7}, {52, 41, 7}, {52, 28, 20}, {45, 28, 27}, {23, 50, 27}}},
        {s("Silt loam"), 0xFFD9F99D, {{50, 50, 0}, {20, 80, 0}, {8, 80, 12}, {0, 88, 12}, {0, 73, 27}, {23, 50, 27}}},
        {s("Silt"), 0xFFECFCCB, {{20, 80, 0}, {0, 100, 0}, {0, 88, 12}, {8, 80, 12}}},
        {s("Sandy clay loam"), 0xFFFDBA74, {{80, 0, 20}, {52, 28, 20}, {45, 28, 27}, {45, 20, 35}, {65, 0, 35}}},
        {s("Clay loam"), 0xFFFCA5A5, {{45, 28, 27}, {20, 53, 27}, {20, 40, 40}, {45, 15, 40}}},
        {s("Silty clay loam"), 0xFFF9A8D4, {{20, 53, 27}, {0, 73, 27}, {0, 60, 40}, {20, 40, 40}}},
        {s("Sandy clay"), 0xFFFB923C, {{45, 20, 35}, {65, 0, 35}, {45, 0, 55}}},
        {s("Silty clay"), 0xFFF472B6, {{20, 40, 40}, {0, 60, 40}, {0, 40, 60}}},
        {s("Clay"), 0xFFE11D48, {{45, 15, 40}, {20, 40, 40}, {0, 40, 60}, {0, 0, 100}, {45, 0, 55}}},
    }};
    return areas;
}

const std::array<std::array<double, 3>, 12>& textureNamePlaces() {
    static const std::array<std::array<double, 3>, 12> places = [] {
        std::array<std::array<double, 3>, 12> sums{};
        std::array<int, 12> n{};
        for (int clay = 1; clay <= 97; clay += 3)
            for (int sand = 1; sand + clay < 99; sand += 3) {
                const int silt = 100 - sand - clay;
                const QString cls = textureClass(sand, silt, clay);
                for (std::size_t i = 0; i < 12; ++i)
                    if (textureAreas()[i].name == cls) {
                        sums[i][0] += sand;
                        sums[i][1] += silt;
                        sums[i][2] += clay;
                        ++n[i];
                    }
            }
        for (std::size_t i = 0; i < 12; ++i)
            for (double& v : sums[i]) v = n[i] > 0 ? v / n[i] : 0;
        return sums;
    }();
    return places;
}

void paintTriangle(QPainter& p, const QSizeF& size, double sand, double silt, double clay, CachedLayer& layer) {
    const TriangleFrame t = triangleFrame(size);
    if (!(t.side > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    layer.paint(p, QRectF(QPointF(0, 0), size), layerKey({size.width(), size.height()}), [&t](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        for (const TextureArea& area : textureAreas()) {
            QPolygonF polygon;
            for (const auto& c : area.corners) polygon << t.at(c[0], c[1], c[2]);
            q.setPen(QPen(rgb(kInk, 0.35), 1));
            q.setBrush(rgb(area.colour, 0.7));
            q.drawPolygon(polygon);
        }
        q.setPen(strokePaint(rgb(kInk), 2));
        q.setBrush(Qt::NoBrush);
        q.drawPolygon(QPolygonF{t.sand, t.silt, t.clay});
        for (std::size_t i = 0; i < 12; ++i) {
            const auto& m = textureNamePlaces()[i];
            const LabelPainter name = labelPainter(textureAreas()[i].name.toLower(), rgb(kInk), 10.5, 600);
            name.paint(q, t.at(m[0], m[1], m[2]) - QPointF(name.width() / 2, name.height() / 2));
        }
        const LabelPainter sandLabel = labelPainter(s("100% sand"), rgb(kInk), 12, 700);
        const LabelPainter siltLabel = labelPainter(s("100% silt"), rgb(kInk), 12, 700);
        const LabelPainter clayLabel = labelPainter(s("100% clay"), rgb(kInk), 12, 700);
        centredAt(q, sandLabel, t.sand.x() - 40, t.sand.y() + 8);
        centredAt(q, siltLabel, t.silt.x() + 40, t.silt.y() + 8);
        centredAt(q, clayLabel, t.clay.x(), t.clay.y() - 22);
    });
    const QPointF point = t.at(sand, silt, clay);
    if (std::isfinite(point.x()) && std::isfinite(point.y())) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(point, 9, 9);
        p.setBrush(rgb(kInk));
        p.drawEllipse(point, 6, 6);
    }
    p.restore();
}

void drawFarmTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.drawEllipse(QPointF(cx + 70, 26), 13, 13);
    for (int i = 0; i < 4; ++i) {
        const double y = 0.45 * h + 0.14 * h * i;
        p.setPen(i % 2 == 0 ? strokePaint(rgb(0xFFFFFFFF, 0.45), 2) : strokePaint(Qt::white, 2));
        p.drawLine(QPointF(cx - 90 + 8 * i, y), QPointF(cx + 90 - 8 * i, y));
        for (double x = cx - 70 + 8 * i; x < cx + 70 - 8 * i; x += 28) {
            p.setPen(strokePaint(Qt::white, 2.5));
            p.drawLine(QPointF(x, y), QPointF(x, y - 12));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x + 5, y - 13), 2.5, 5);
        }
    }
    p.restore();
}

} // namespace qb::farm
