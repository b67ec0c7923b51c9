#include "quillbrook_desktop/screens/tools/ecology/ecology_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::ecology {

namespace {

constexpr QRgb kLeaf = 0xFF4D7C0F;
constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kCard = 0xFFE3E7F7;

QColor rgb(QRgb c, double opacity = 1) { return paintColour(c, opacity); }

bool roomy(const QSizeF& size) { return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 1 && size.height() >= 1; }

QString link(const QString& food, const QString& feeder) { return food + u'>' + feeder; }

// Along a box towards x: a quarter of the way from its centre, kept 8 px
// inside its sides.
double along(const QRectF& box, double x) {
    const double half = std::max(0.0, box.width() / 2 - 8);
    return box.center().x() + safeClamp((x - box.center().x()) * 0.25, -half, half);
}

void arrow(QPainter& p, const QRectF& food, const QRectF& feeder, const QColor& colour, double width) {
    const bool up = feeder.center().y() < food.center().y();
    const QPointF start(along(food, feeder.center().x()), up ? food.top() : food.bottom());
    const QPointF end(along(feeder, food.center().x()), up ? feeder.bottom() : feeder.top());
    const QPointF d = end - start;
    const double length = std::hypot(d.x(), d.y());
    if (!(length >= 1) || !std::isfinite(length)) return;
    const QPointF u = d / length, n(-u.y(), u.x());
    const QPointF tip = end - 2 * u;
    p.setPen(strokePaint(colour, width));
    p.drawLine(start, tip - 8 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{tip, tip - 10 * u + 5 * n, tip - 10 * u - 5 * n});
}

void centred(QPainter& p, const LabelPainter& label, QPointF centre) {
    label.paint(p, centre - QPointF(label.width() / 2, label.height() / 2));
}

QColor mix(QRgb a, QRgb b, double t) {
    const QColor x = QColor::fromRgba(a), y = QColor::fromRgba(b);
    auto lerp = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
    return QColor(lerp(x.red(), y.red()), lerp(x.green(), y.green()), lerp(x.blue(), y.blue()));
}

} // namespace

std::vector<QRectF> webLayout(const FoodWeb& web, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    int top = 0;
    for (const Organism& o : web.organisms) top = std::max(top, o.row);
    std::vector<QRectF> boxes;
    for (const Organism& o : web.organisms) {
        const double b = labelPainter(o.key, Qt::black, 13.5, 700).width() + 22;
        const double half = b / 2;
        const double x = safeClamp(half + 24 + (w - 48 - b) * o.across, half + 4, w - half - 4);
        const double y = h - 45 - (h - 94) * (top > 0 ? double(o.row) / top : 0);
        boxes.emplace_back(x - half, y - 15, b, 30);
    }
    return boxes;
}

std::optional<QString> webAt(const FoodWeb& web, const std::vector<QRectF>& boxes, const QPointF& point) {
    for (std::size_t i = 0; i < boxes.size() && i < web.organisms.size(); ++i) {
        const QRectF grown = boxes[i].adjusted(-4, -4, 4, 4);
        if (point.x() >= grown.left() && point.x() < grown.right() && point.y() >= grown.top() && point.y() < grown.bottom())
            return web.organisms[i].key;
    }
    return std::nullopt;
}

bool WebLights::linkLit(const QString& food, const QString& feeder) const { return links.contains(link(food, feeder)); }

WebLights webLights(const FoodWeb& web, const std::optional<QString>& picked) {
    WebLights lights;
    lights.boxes.assign(web.organisms.size(), !picked);
    if (!picked || !web.has(*picked)) {
        lights.boxes.assign(web.organisms.size(), true);
        return lights;
    }
    for (const Chain& chain : web.chainsThrough(*picked)) {
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) lights.links.insert(link(chain[i], chain[i + 1]));
        for (std::size_t k = 0; k < web.organisms.size(); ++k)
            if (chain.contains(web.organisms[k].key)) lights.boxes[k] = true;
    }
    return lights;
}

void paintWeb(QPainter& p, const QSizeF& size, const FoodWeb& web, const std::optional<QString>& picked) {
    if (!roomy(size)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const std::vector<QRectF> boxes = webLayout(web, size);
    const bool anyPicked = picked && web.has(*picked);
    const WebLights lights = webLights(web, anyPicked ? picked : std::nullopt);
    auto boxOf = [&](const QString& key) {
        for (std::size_t i = 0; i < web.organisms.size(); ++i)
            if (web.organisms[i].key == key) return boxes[i];
        return QRectF();
    };
    for (const auto& [feeder, food] : web.eats)
        for (const QString& f : food) {
            if (!anyPicked) arrow(p, boxOf(f), boxOf(feeder), rgb(kLeaf, 0.75), 2);
            else if (lights.linkLit(f, feeder)) arrow(p, boxOf(f), boxOf(feeder), rgb(kLeaf), 3);
            else arrow(p, boxOf(f), boxOf(feeder), rgb(kCard), 2);
        }
    for (std::size_t i = 0; i < web.organisms.size(); ++i) {
        const Organism& o = web.organisms[i];
        const bool isPicked = anyPicked && o.key == *picked;
        const bool lit = lights.boxes[i];
        const bool producer = web.isProducer(o.key);
        const QRgb fill = isPicked ? kLeaf : !lit ? 0xFFF1F5F9 : producer ? 0xFFDCFCE7 : 0xFFFEF3C7;
        const QRgb border = !lit ? kCard : producer ? kLeaf : 0xFF92400E;
        p.setPen(QPen(rgb(border), 1.5));
        p.setBrush(rgb(fill));
        p.drawRoundedRect(boxes[i], 9, 9);
        const QRgb text = isPicked ? 0xFFFFFFFF : lit ? kInk : kMuted;
        centred(p, labelPainter(o.key, rgb(text), 13.5, 700), boxes[i].center());
    }
    const LabelPainter hint = labelPainter(anyPicked ? s("Tap it again to see the whole web") : s("Tap an organism"), rgb(kMuted),
                                           12.5, 600);
    hint.paint(p, {size.width() - 6 - hint.width(), 4});
    p.restore();
}

std::vector<QRectF> pyramidBars(const QSizeF& size, const std::vector<double>& values) {
    const double w = size.width(), h = size.height();
    const int n = int(values.size());
    if (n == 0 || !roomy(size)) return {};
    const double wmax = 0.62 * (w - 130);
    const double r = std::min((h - 120) / n, 62.0);
    if (!(wmax >= 46) || !(r > 6)) return {};
    double lo = INFINITY, hi = -INFINITY;
    for (double v : values) {
        const double l = std::log10(std::max(v, 1e-12));
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    const double y0 = std::min(h - 50, (n * r + h) / 2 + 10);
    const double cx = 130 + 0.4 * (w - 130);
    std::vector<QRectF> bars;
    for (int i = 0; i < n; ++i) {
        const double l = std::log10(std::max(values[std::size_t(i)], 1e-12));
        const double width = hi - lo > 1e-12 ? 46 + (l - lo) * (wmax - 46) / (hi - lo) : wmax;
        const double cy = y0 - (i + 0.5) * r;
        bars.emplace_back(cx - width / 2, cy - (r - 6) / 2, width, r - 6);
    }
    return bars;
}

QString pyramidLabel(const PyramidChain& chain, PyramidKind kind, int level, double value) {
    const QString unit = kind == PyramidKind::numbers ? QString() : kind == PyramidKind::biomass ? s(" g") : s(" kJ");
    return chain.members.value(level) + s(": ") + count(value) + unit;
}

void paintPyramid(QPainter& p, const QSizeF& size, const PyramidChain& chain, PyramidKind kind, double energy, double percent) {
    const std::vector<double> values = chain.values(kind, energy, percent);
    const std::vector<QRectF> bars = pyramidBars(size, values);
    if (bars.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(bars.size());
    for (int i = 0; i < n; ++i) {
        const QRectF& bar = bars[std::size_t(i)];
        p.setPen(QPen(rgb(kInk, 0.5), 1.2));
        p.setBrush(mix(0xFF86EFAC, 0xFFF59E0B, n > 1 ? double(i) / (n - 1) : 0));
        p.drawRoundedRect(bar, 5, 5);
        const LabelPainter label = labelPainter(pyramidLabel(chain, kind, i, values[std::size_t(i)]), rgb(kInk), 13.5, 700);
        if (label.width() + 16 < bar.width()) centred(p, label, bar.center());
        else label.paint(p, {bar.right() + 10, bar.center().y() - label.height() / 2});
        const LabelPainter role = labelPainter(levelName(i + 1), rgb(kMuted), 12, 600);
        role.paint(p, {122 - role.width(), bar.center().y() - role.height() / 2});
    }
    const LabelPainter title = labelPainter(s("Pyramid of ") + kindName(kind) + s(": ") + chain.name.toLower(), rgb(kInk), 15, 700);
    title.paint(p, {size.width() / 2 - title.width() / 2, 8});
    const LabelPainter foot = labelPainter(s("Bar widths on a log scale, so every level shows."), rgb(kMuted), 12, 600);
    centred(p, foot, {size.width() / 2, size.height() - 28});
    p.restore();
}

FieldFrame fieldFrame(const QSizeF& size) {
    if (!roomy(size)) return {};
    const double scale = std::min((size.width() - 40) / Field::width, (size.height() - 70) / Field::height);
    if (!(scale > 0)) return {};
    return {scale, {(size.width() - Field::width * scale) / 2, std::max((size.height() - Field::height * scale) / 2, 40.0)}};
}

QString fieldCaption(int quadrats) {
    return s("20 m × 10 m field, from above: ") + QString::number(quadrats) + (quadrats == 1 ? s(" quadrat") : s(" quadrats")) +
           s(" thrown");
}

void paintField(QPainter& p, const QSizeF& size, const Field& field, const std::vector<Quadrat>& thrown, bool reveal) {
    const FieldFrame f = fieldFrame(size);
    if (f.scale <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(f.topLeft, QSizeF(Field::width * f.scale, Field::height * f.scale));
    p.setPen(QPen(rgb(kLeaf), 2));
    p.setBrush(rgb(0xFFF0FDF4));
    p.drawRect(area);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(kLeaf, reveal ? 1 : 0.8));
    for (const QPointF& plant : field.plants) p.drawEllipse(f.topLeft + plant * f.scale, 2.2, 2.2);
    for (const Quadrat& q : thrown) {
        const QRectF square(f.topLeft + QPointF(q.left, q.top) * f.scale, QSizeF(f.scale, f.scale));
        p.setPen(QPen(rgb(0xFF92400E), 2));
        p.setBrush(QColor::fromRgba(0x33F59E0B));
        p.drawRect(square);
        const LabelPainter n = labelPainter(QString::number(field.count(q)), rgb(0xFF92400E), 12.5, 700);
        n.paint(p, {square.center().x() - n.width() / 2, square.top() - 1 - n.height()});
    }
    const LabelPainter caption = labelPainter(fieldCaption(int(thrown.size())), rgb(kMuted), 13.5, 600);
    caption.paint(p, {size.width() / 2 - caption.width() / 2, area.top() - 12 - caption.height()});
    p.restore();
}

PondFish pondFish(const QSizeF& size, const Pond& pond, int marked, bool reveal) {
    PondFish fish;
    const double wp = size.width() - 60, hp = size.height() - 110;
    if (!roomy(size) || !(wp > 0) || !(hp > 0) || pond.size <= 0) return fish;
    const int c = reveal || pond.size < 160 ? pond.size : 160;
    SeededRandom rng(std::uint64_t(pond.size) + 55433);
    for (int i = 0; i < c; ++i) {
        const double a = 2 * std::numbers::pi * rng.nextDouble();
        const double f = 0.9 * std::sqrt(rng.nextDouble());
        fish.centres.emplace_back(30 + wp / 2 + std::cos(a) * wp / 2 * f, 50 + hp / 2 + std::sin(a) * hp / 2 * f);
    }
    const double share = double(c) * marked / pond.size;
    for (int i = 0; i < c; ++i)
        if (i < share) ++fish.ringed;
    return fish;
}

QString pondTitle(int marked, std::optional<std::pair<int, int>> second) {
    if (second)
        return s("Second catch: ") + QString::number(second->first) + s(" fish, ") + QString::number(second->second) +
               s(" of them marked");
    if (marked > 0) return QString::number(marked) + s(" fish marked (ringed in red) and let go");
    return s("A pond of fish: how many?");
}

void paintPond(QPainter& p, const QSizeF& size, const Pond& pond, int marked, std::optional<std::pair<int, int>> second,
               bool reveal) {
    const double w = size.width(), h = size.height();
    if (!roomy(size) || !(w - 60 > 0) || !(h - 110 > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rgb(0xFF0369A1), 2));
    p.setBrush(rgb(0xFFBAE6FD));
    p.drawEllipse(QRectF(QPointF(30, 50), QPointF(w - 30, h - 60)));
    const PondFish fish = pondFish(size, pond, marked, reveal);
    const QColor slate = rgb(0xFF475569);
    for (std::size_t i = 0; i < fish.centres.size(); ++i) {
        const QPointF c = fish.centres[i];
        p.setPen(Qt::NoPen);
        p.setBrush(slate);
        p.drawEllipse(c, 7, 3);
        p.drawPolygon(QPolygonF{c + QPointF(7, 0), c + QPointF(12, -4), c + QPointF(12, 4)});
        if (int(i) < fish.ringed) {
            p.setPen(QPen(rgb(0xFFDC2626), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 6, 6);
        }
    }
    const LabelPainter title = labelPainter(pondTitle(marked, second), rgb(kInk), 14, 700);
    centred(p, title, {w / 2, 12 + title.height() / 2});
    if (!reveal) centred(p, labelPainter(s("Not every fish is drawn: the pond is too full to count."), rgb(kMuted), 12, 600),
                         {w / 2, h - 40});
    p.restore();
}

void drawEcologyTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    const std::array<QPointF, 5> nodes{QPointF(cx - 60, h - 26), QPointF(cx + 60, h - 26), QPointF(cx - 40, h / 2),
                                       QPointF(cx + 40, h / 2), QPointF(cx, 26)};
    p.setPen(strokePaint(Qt::white, 3, true));
    for (const auto& [a, b] : std::array<std::pair<int, int>, 5>{{{0, 2}, {1, 2}, {1, 3}, {2, 4}, {3, 4}}})
        p.drawLine(nodes[std::size_t(a)], nodes[std::size_t(b)]);
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        p.setBrush(i < 2 ? QColor::fromRgba(0xFFFFD27A) : QColor(Qt::white));
        p.drawEllipse(nodes[i], 11, 11);
    }
    p.restore();
}

} // namespace qb::ecology
