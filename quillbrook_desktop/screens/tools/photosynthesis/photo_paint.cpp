#include "quillbrook_desktop/screens/tools/photosynthesis/photo_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace qb::photo {

namespace {

QColor rgba(QRgb c, double opacity = 1) { return paintColour(c, opacity); }

QColor blend(QRgb a, QRgb b, double t) {
    const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

LabelPainter label(const QString& text, const QColor& colour, double size, int weight = 700) {
    return labelPainter(text, colour, size, weight);
}

bool hasRoom(const QSizeF& size) { return size.width() >= 60 && size.height() >= 40; }

void polyline(QPainter& p, const std::vector<QPointF>& points, const QPen& pen) {
    if (points.size() < 2) return;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), int(points.size()));
}

void paintScene(QPainter& p, const PondScene& s, const Pondweed& plant) {
    p.fillRect(QRectF(QPointF(s.left + 2, s.top + 2), QPointF(s.right - 2, s.bottom - 2)), rgba(0xFFE0F2FE));
    QPainterPath glass(QPointF(s.left, s.top));
    glass.lineTo(s.left, s.bottom);
    glass.lineTo(s.right, s.bottom);
    glass.lineTo(s.right, s.top);
    p.setPen(strokePaint(rgba(colours::slate), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);

    const double a = lampBrightness(plant);
    const QPointF lamp(s.lampX, s.cy);
    p.setPen(Qt::NoPen);
    p.setBrush(blend(0xFFFEF3C7, 0xFFFDE047, a));
    p.drawEllipse(lamp, 26, 26);
    p.setBrush(rgba(0xFFF59E0B));
    p.drawEllipse(lamp, 16, 16);
    p.setPen(strokePaint(rgba(0xFFF59E0B, 0.7), 2));
    for (double angle : {-0.5, -0.25, 0.0, 0.25, 0.5}) {
        const QPointF dir(std::cos(angle), std::sin(angle));
        p.drawLine(lamp + dir * 30, lamp + dir * (30 + 28 * a));
    }
    label(num(plant.distance) + QStringLiteral(" cm"), rgba(colours::muted), 12, 600)
        .paint(p, QPointF((s.lampX + s.left) / 2 - 18, s.bottom + 8));
    p.setPen(strokePaint(rgba(0xFFE3E7F7), 1.5));
    p.drawLine(QPointF(s.lampX, s.bottom + 4), QPointF(s.left, s.bottom + 4));

    const double f = 0.32 * (s.right - s.left);
    QPainterPath funnel(QPointF(s.cx - f, s.bottom - 6));
    funnel.lineTo(s.cx - 9, s.neck);
    funnel.lineTo(s.cx + 9, s.neck);
    funnel.lineTo(s.cx + f, s.bottom - 6);
    p.setPen(strokePaint(rgba(colours::slate), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(funnel);
    // The collecting tube: rounded at its closed top, square at the neck.
    const double tubeTop = s.top - 22;
    QPainterPath tube(QPointF(s.cx - 10, s.neck));
    tube.lineTo(s.cx - 10, tubeTop + 10);
    tube.arcTo(QRectF(s.cx - 10, tubeTop, 20, 20), 180, -180);
    tube.lineTo(s.cx + 10, s.neck);
    tube.closeSubpath();
    p.drawPath(tube);

    const double by = s.bottom - 12, my = (by + s.tips) / 2;
    for (int i = 0; i < 5; ++i) {
        const QPointF base(s.cx + 7 * i - 14, by), tip(s.cx + 4 * (i - 2), s.tips);
        QPainterPath stem(base);
        stem.quadTo(QPointF(s.cx + 14 * i - 28, my), tip);
        p.setPen(strokePaint(rgba(colours::green), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(colours::green, 0.8));
        const double side = i % 2 == 0 ? 6 : -6;
        for (double t : {0.25, 0.5, 0.75}) p.drawEllipse(base + (tip - base) * t + QPointF(side, 0), 6, 2.5);
    }
    label(QStringLiteral("oxygen"), rgba(colours::blue), 12).paint(p, QPointF(s.cx + 16, s.top - 18));
    label(QStringLiteral("pondweed"), rgba(colours::green), 12).paint(p, QPointF(s.right - 62, s.bottom - 24));
}

void paintGraph(QPainter& p, const QRectF& box, const Pondweed& plant) {
    const double gl = box.left(), gt = box.top(), gr = box.right(), gb = box.bottom();
    const auto gx = [&](double v) { return gl + (gr - gl) * v / 400; };
    const auto gy = [&](double v) { return gb - (gb - gt) * v / 50; };
    const QColor muted = rgba(colours::muted);
    p.setPen(strokePaint(muted, 1.5));
    p.drawLine(QPointF(gl, gb), QPointF(gr, gb));
    p.drawLine(QPointF(gl, gb), QPointF(gl, gt));
    for (int v : {100, 200, 300, 400}) {
        const LabelPainter t = label(QString::number(v), muted, 11, 600);
        t.paint(p, QPointF(gx(v) - t.width() / 2, gb + 4));
    }
    for (int v = 0; v <= 50; v += 10) {
        const LabelPainter t = label(QString::number(v), muted, 11, 600);
        t.paint(p, QPointF(gl - t.width() - 6, gy(v) - t.height() / 2));
    }
    label(QStringLiteral("light intensity"), muted, 11.5, 600).paint(p, QPointF(gr - 90, gb + 20));
    label(QStringLiteral("bubbles a minute"), muted, 11.5, 600).paint(p, QPointF(gl - 4, gt - 20));
    if (const auto richer = richerPlant(plant)) {
        polyline(p, rateCurve(box, *richer), strokePaint(rgba(colours::green, 0.35), 2, true));
        const LabelPainter more = label(QStringLiteral("more carbon dioxide"), rgba(colours::green, 0.7), 11.5);
        more.paint(p, QPointF(gr - more.width(), gy(richer->rateAt(400)) - more.height() - 4));
    }
    polyline(p, rateCurve(box, plant), strokePaint(rgba(colours::green), 3, true));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colours::dark));
    p.drawEllipse(QPointF(gx(std::min(plant.light(), 400.0)), gy(plant.rate())), 6, 6);
}

bool graphHasRoom(const QRectF& box) { return box.width() > 0 && box.height() > 0; }

} // namespace

PondLayout pondLayout(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    PondLayout l;
    l.wide = w > 1.2 * h;
    if (l.wide) {
        l.scene = QSizeF(0.46 * w, h);
        l.graph = QRectF(QPointF(0.52 * w + 40, 50), QPointF(w - 16, h - 50));
    } else {
        l.scene = QSizeF(w, 0.5 * h);
        l.graph = QRectF(QPointF(56, 0.56 * h + 20), QPointF(w - 16, h - 40));
    }
    return l;
}

std::optional<PondScene> pondScene(const QSizeF& scene, double distance) {
    if (!hasRoom(scene)) return std::nullopt;
    const double sw = scene.width(), sh = scene.height();
    PondScene s;
    s.left = 0.55 * sw;
    s.right = s.left + 0.4 * sw;
    s.top = 0.28 * sh;
    s.bottom = s.top + 0.62 * sh;
    s.cx = (s.left + s.right) / 2;
    s.cy = (s.top + s.bottom) / 2;
    s.neck = s.top + 0.42 * (s.bottom - s.top);
    s.tips = s.top + 0.55 * (s.bottom - s.top);
    s.lampX = s.left - (s.left - 30) * distance / 50;
    return s;
}

double lampBrightness(const Pondweed& plant) { return safeClamp(plant.light() / 400, 0.08, 1); }

int bubbleCount(double rate) { return int(std::lround(safeClamp(rate / 4, 0, 14))); }

std::vector<QPointF> bubblesAt(const PondScene& s, double rate, double seconds) {
    const int n = bubbleCount(rate);
    std::vector<QPointF> bubbles;
    for (int j = 0; j < n; ++j) {
        double phase = std::fmod(seconds * rate / 30 + double(j) / n, 1.0);
        if (!(phase >= 0)) phase = 0;
        bubbles.emplace_back(s.cx + 3 * std::sin(1.7 * j), s.tips + 10 - phase * (s.tips - (s.top - 22)));
    }
    return bubbles;
}

std::vector<QPointF> rateCurve(const QRectF& box, const Pondweed& plant) {
    if (!graphHasRoom(box)) return {};
    const auto gx = [&](double v) { return box.left() + box.width() * v / 400; };
    const auto gy = [&](double v) { return box.bottom() - box.height() * v / 50; };
    std::vector<QPointF> points{{gx(0), gy(0)}};
    for (int x = 4; x <= 400; x += 4) points.emplace_back(gx(x), gy(plant.rateAt(x)));
    return points;
}

std::optional<Pondweed> richerPlant(const Pondweed& plant) {
    if (!(plant.co2 < 1.5)) return std::nullopt;
    return Pondweed{plant.distance, std::min(2 * plant.co2 + 0.2, 2.0), plant.temperature};
}

void paintPond(QPainter& p, const QSizeF& size, const Pondweed& plant, double seconds, CachedLayer* still) {
    const PondLayout l = pondLayout(size);
    const auto scene = pondScene(l.scene, plant.distance);
    const bool graph = graphHasRoom(l.graph);
    if (!scene && !graph) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto drawStill = [&](QPainter& q) {
        if (scene) paintScene(q, *scene, plant);
        if (graph) paintGraph(q, l.graph, plant);
    };
    if (still)
        still->paint(p, QRectF(QPointF(0, 0), size),
                     layerKey({plant.distance, plant.co2, plant.temperature}), drawStill);
    else drawStill(p);
    if (scene) {
        p.setPen(strokePaint(rgba(colours::blue), 1.4));
        p.setBrush(Qt::NoBrush);
        for (const QPointF& b : bubblesAt(*scene, plant.rate(), seconds)) p.drawEllipse(b, 3, 3);
    }
    p.restore();
}

EnzymeLayout enzymeLayout(const QSizeF& size, bool denatured) {
    const double w = size.width(), h = size.height();
    EnzymeLayout l;
    l.body = QRectF(0.5 * w - 95, 0.2 * h + 36 - 42, 190, 84);
    const QPointF at = denatured ? QPointF(l.body.right() + 50, l.body.top() - 26) : QPointF(0.5 * w, l.body.top() + 13);
    l.substrate = QRectF(at.x() - 28, at.y() - 12.5, 56, 25);
    const double top = l.body.bottom() + 50, bottom = h - 46, width = (w - 60 - 50) / 2;
    l.left = QRectF(QPointF(46, top), QPointF(46 + width, bottom));
    l.right = QRectF(QPointF(l.left.right() + 50, top), QPointF(l.left.right() + 50 + width, bottom));
    return l;
}

std::vector<QPointF> activityCurve(const QRectF& box, double lo, double hi, const std::function<double(double)>& activity) {
    if (!graphHasRoom(box) || !(hi > lo)) return {};
    std::vector<QPointF> points;
    for (int i = 0; i <= 140; ++i) {
        const double v = lo + (hi - lo) * i / 140;
        points.emplace_back(box.left() + (v - lo) * box.width() / (hi - lo), box.bottom() - activity(v) * box.height());
    }
    return points;
}

namespace {

void paintActivityGraph(QPainter& p, const QRectF& box, const QString& title, std::initializer_list<double> ticks, double lo, double hi,
                        const std::function<double(double)>& activity, double mark) {
    if (!graphHasRoom(box)) return;
    const double gl = box.left(), gt = box.top(), gb = box.bottom();
    const auto x = [&](double v) { return gl + (v - lo) * box.width() / (hi - lo); };
    const QColor muted = rgba(colours::muted);
    p.setPen(strokePaint(muted, 1.5));
    p.drawLine(QPointF(gl, gb), QPointF(box.right(), gb));
    p.drawLine(QPointF(gl, gb), QPointF(gl, gt));
    for (double v : ticks) {
        const LabelPainter t = label(num(v), muted, 11, 600);
        t.paint(p, QPointF(x(v) - t.width() / 2, gb + 4));
    }
    label(title, muted, 11.5, 600).paint(p, QPointF(box.center().x() - 40, gb + 20));
    label(QStringLiteral("activity"), muted, 11.5, 600).paint(p, QPointF(gl - 4, gt - 18));
    polyline(p, activityCurve(box, lo, hi, activity), strokePaint(rgba(colours::green), 3, true));
    const double mx = x(mark);
    p.setPen(strokePaint(rgba(colours::dark, 0.25), 1.5));
    p.drawLine(QPointF(mx, gt), QPointF(mx, gb));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colours::dark));
    p.drawEllipse(QPointF(mx, gb - activity(mark) * box.height()), 5.5, 5.5);
}

} // namespace

void paintEnzyme(QPainter& p, const QSizeF& size, const Enzyme& enzyme, double celsius, double ph) {
    if (!hasRoom(size)) return;
    const bool denatured = enzyme.denatured(celsius, ph);
    const EnzymeLayout l = enzymeLayout(size, denatured);
    const double c = 0.5 * size.width(), top = l.body.top();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath site(QPointF(c - (denatured ? 30 : 29), top));
    if (denatured) {
        site.quadTo(QPointF(c - 6, top + 30), QPointF(c + 4, top + 6));
        site.quadTo(QPointF(c + 18, top + 34), QPointF(c + 30, top));
    } else {
        site.lineTo(c - 29, top + 26);
        site.lineTo(c + 29, top + 26);
        site.lineTo(c + 29, top);
    }
    QPainterPath body;
    body.addRoundedRect(l.body, 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(denatured ? 0xFFFCA5A5 : 0xFF86EFAC));
    p.drawPath(body);
    QPainterPath closed = site;
    closed.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(closed);
    p.setPen(strokePaint(rgba(colours::dark), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(site);
    p.setPen(strokePaint(rgba(colours::dark), 1.8));
    p.drawPath(body);

    p.setPen(strokePaint(rgba(colours::dark), 1.5));
    p.setBrush(rgba(0xFF93C5FD));
    p.drawRoundedRect(l.substrate, 4, 4);
    const LabelPainter what = label(enzyme.substrate, rgba(colours::dark), 12);
    what.paint(p, QPointF(l.substrate.center().x() - what.width() / 2, l.substrate.top() - 14 - what.height()));
    const LabelPainter caption =
        label(enzyme.name + (denatured ? QStringLiteral(": denatured, the substrate no longer fits")
                                       : QStringLiteral(": the substrate fits the active site")),
              rgba(denatured ? colours::red : colours::dark), 13);
    caption.paint(p, QPointF(c - caption.width() / 2, l.body.bottom() + 8));

    paintActivityGraph(p, l.left, QStringLiteral("temperature / \u00B0C"), {0, 20, 37, 50, 70}, 0, 70,
                       [&](double t) { return enzyme.activity(t, ph); }, celsius);
    paintActivityGraph(p, l.right, QStringLiteral("pH"), {1, 3, 5, 7, 9, 11}, 1, 12,
                       [&](double v) { return enzyme.activity(celsius, v); }, ph);
    p.restore();
}

void drawPhotosynthesisTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double w = c.cx, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF sun(w - 74, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(c.gold);
    p.drawEllipse(sun, 15, 15);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const QPointF dir(std::cos(a), std::sin(a));
        c.stroke(sun + dir * 21, sun + dir * 29, c.goldLine);
    }
    QPainterPath leaf(QPointF(w - 34, h - 18));
    leaf.quadTo(QPointF(w - 24, 34), QPointF(w + 84, 30));
    leaf.quadTo(QPointF(w + 66, h - 26), QPointF(w - 34, h - 18));
    QPen white = c.line;
    white.setWidthF(3);
    p.setBrush(c.ghost);
    p.setPen(Qt::NoPen);
    p.drawPath(leaf);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawPath(leaf);
    c.stroke(QPointF(w - 34, h - 18), QPointF(w + 72, 38), white);
    p.restore();
}

} // namespace qb::photo
