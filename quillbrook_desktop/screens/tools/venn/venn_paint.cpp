#include "quillbrook_desktop/screens/tools/venn/venn_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/label_at.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace qb::venn {

namespace {

void text(QPainter& p, const QString& s, const QPointF& at, QRgb colour, double size, bool left = false) {
    paintLabelAt(p, s, at, colour, size, left ? LabelSide::Right : LabelSide::Centre);
}

QPainterPath circle(const QPointF& c, double r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// The region of a layout: the rectangle intersected with each circle it is
// in and less each it is not. The boolean operations on curves cost far more
// than the fill, and a diagram is repainted at the same size again and
// again, so the last layout's regions are kept (painting is on one thread).
QPainterPath regionPath(const VennLayout& l, int sets, const Region& region) {
    struct Kept {
        QRectF universal;
        QList<QPointF> centres;
        double radius = 0;
        std::map<Region, QPainterPath> paths;
    };
    static thread_local Kept kept;
    if (kept.universal != l.universal || kept.centres != l.centres || kept.radius != l.radius) {
        kept = {l.universal, l.centres, l.radius, {}};
    }
    const auto found = kept.paths.find(region);
    if (found != kept.paths.end()) return found->second;
    QPainterPath shape;
    shape.addRect(l.universal);
    const bool in[3] = {region.a, region.b, region.c};
    for (int i = 0; i < sets && i < int(l.centres.size()); ++i) {
        const QPainterPath c = circle(l.centres[i], l.radius);
        shape = in[i] ? shape.intersected(c) : shape.subtracted(c);
    }
    kept.paths[region] = shape;
    return shape;
}

} // namespace

VennLayout vennLayout(const QSizeF& size, int sets, bool titled) {
    VennLayout l;
    const double W = size.width(), H = size.height();
    const double t = titled ? 44 : 12;
    l.universal = QRectF(QPointF(14, t), QPointF(W - 14, H - 14));
    const double w = l.universal.width(), h = l.universal.height();
    if (!(w > 0) || !(h > 0)) return l;
    const double cx = l.universal.center().x(), cy = l.universal.center().y();
    const QPointF outside(W - 14 - 40, H - 14 - 26);
    if (sets == 3) {
        const double u = 0.2 * std::min(w, h);
        l.radius = 1.45 * u;
        l.centres = {{cx - 0.866 * u, cy - 0.5 * u}, {cx + 0.866 * u, cy - 0.5 * u}, {cx, cy + u}};
        l.points = {
            {{true, true, true}, {cx, cy}},
            {{true, true, false}, {cx, cy - 1.25 * u}},
            {{true, false, true}, {cx - 1.08 * u, cy + 0.62 * u}},
            {{false, true, true}, {cx + 1.08 * u, cy + 0.62 * u}},
            {{true, false, false}, {cx - 1.52 * u, cy - 0.88 * u}},
            {{false, true, false}, {cx + 1.52 * u, cy - 0.88 * u}},
            {{false, false, true}, {cx, cy + 1.75 * u}},
            {{false, false, false}, outside},
        };
    } else {
        const double r = std::min(0.27 * w, 0.4 * h);
        l.radius = r;
        l.centres = {{cx - 0.55 * r, cy}, {cx + 0.55 * r, cy}};
        l.points = {
            {{true, false, false}, {cx - 1.05 * r, cy}},
            {{true, true, false}, {cx, cy}},
            {{false, true, false}, {cx + 1.05 * r, cy}},
            {{false, false, false}, outside},
        };
    }
    return l;
}

void paintVenn(QPainter& p, const QSizeF& size, const VennDrawing& d) {
    const int sets = d.sets == 3 ? 3 : 2;
    const VennLayout l = vennLayout(size, sets, d.title.has_value());
    if (!l.hasRoom()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    for (const Region& region : d.shaded) p.fillPath(regionPath(l, sets, region), paintColour(colours::shade));

    p.setPen(strokePaint(paintColour(colours::dark), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.universal);
    for (const QPointF& c : l.centres) p.drawEllipse(c, l.radius, l.radius);

    const double t = l.universal.top();
    text(p, d.universe ? QStringLiteral("U  (%1)").arg(*d.universe) : QStringLiteral("U"), {36, t + 18}, colours::dark,
         16, true);

    const double r = l.radius;
    auto name = [&](int i) { return d.names.value(i); };
    if (sets == 2) {
        text(p, name(0), l.centres[0] + QPointF(-0.62 * r, -0.9 * r), colours::name, 15);
        text(p, name(1), l.centres[1] + QPointF(0.62 * r, -0.9 * r), colours::name, 15);
    } else {
        const QPointF middle = l.universal.center();
        for (int i = 0; i < 2; ++i) {
            QPointF out = l.centres[i] - middle;
            const double len = std::hypot(out.x(), out.y());
            if (len > 0) out /= len;
            text(p, name(i), l.centres[i] + out * 1.2 * r, colours::name, 15);
        }
        text(p, name(2), l.centres[2] + QPointF(1.1 * r, 0.62 * r), colours::name, 15);
    }

    for (const auto& [region, value] : d.values) {
        const auto at = l.points.find(region);
        if (at != l.points.end()) text(p, value, at->second, colours::dark, 20);
    }
    if (d.title) text(p, *d.title, {size.width() / 2, 20}, colours::tool, 20);
    p.restore();
}

void drawVennTile(ToolArtCanvas& canvas) {
    QPainter& p = canvas.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(canvas.cx, canvas.cy);
    const QPointF offsets[3] = {{-19.052, -7}, {19.052, -7}, {0, 26}};
    QPainterPath common = circle(centre + offsets[0], 36);
    for (int i = 1; i < 3; ++i) common = common.intersected(circle(centre + offsets[i], 36));
    p.fillPath(common, canvas.gold);
    p.setPen(QPen(QBrush(Qt::white), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& o : offsets) p.drawEllipse(centre + o, 36, 36);
    p.restore();
}

} // namespace qb::venn
