#include "quillbrook_desktop/screens/tools/apparatus/apparatus_paint.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::apparatus {

namespace {

constexpr QRgb kOutline = 0xFF334155;
constexpr QRgb kGlass = 0xFFF1F7FD;
constexpr QRgb kLiquid = 0xFFBFDBFE;
constexpr QRgb kPorcelain = 0xFFF8FAFC;
constexpr QRgb kLightGrey = 0xFF94A3B8;
constexpr QRgb kDarkGrey = 0xFF64748B;
constexpr QRgb kInk = 0xFF1B1F3B;

QColor argb(QRgb c) { return QColor::fromRgba(c); }

bool finite(double v) { return std::isfinite(v); }

// A label of the apparatus drawings: weight 600 unless given.
LabelPainter label(const QString& text, QRgb colour, double size, int weight = 600,
                   std::optional<double> maxWidth = std::nullopt) {
    return labelPainter(text, argb(colour), size, weight, maxWidth);
}

// The unit square of one drawing.
struct Unit {
    double ox, oy, s;
    QPointF p(double x, double y) const { return {ox + x * s, oy + y * s}; }
    QRectF box(double x1, double y1, double x2, double y2) const { return QRectF(p(x1, y1), p(x2, y2)); }
};

class Piece {
public:
    Piece(QPainter& painter, const Unit& u) : p(painter), u(u) {}

    QPainter& p;
    Unit u;

    QPen outline() const { return strokePaint(argb(kOutline), outlineWidth(u.s), true); }
    QPen thin() const { return strokePaint(argb(kOutline), thinWidth(u.s), true); }

    // The box with its two bottom corners rounded by r (in units).
    QPainterPath round(double x1, double y1, double x2, double y2, double r) const {
        const QRectF b = u.box(x1, y1, x2, y2);
        const double rr = std::min({r * u.s, b.width() / 2, b.height()});
        QPainterPath path(b.topLeft());
        path.lineTo(b.left(), b.bottom() - rr);
        path.arcTo(QRectF(b.left(), b.bottom() - 2 * rr, 2 * rr, 2 * rr), 180, 90);
        path.lineTo(b.right() - rr, b.bottom());
        path.arcTo(QRectF(b.right() - 2 * rr, b.bottom() - 2 * rr, 2 * rr, 2 * rr), 270, 90);
        path.lineTo(b.topRight());
        path.closeSubpath();
        return path;
    }
    QPainterPath rounded(double x1, double y1, double x2, double y2, double r) const {
        QPainterPath path;
        path.addRoundedRect(u.box(x1, y1, x2, y2), r * u.s, r * u.s);
        return path;
    }
    QPainterPath rect(double x1, double y1, double x2, double y2) const {
        QPainterPath path;
        path.addRect(u.box(x1, y1, x2, y2));
        return path;
    }
    QPainterPath oval(double x1, double y1, double x2, double y2) const {
        QPainterPath path;
        path.addEllipse(u.box(x1, y1, x2, y2));
        return path;
    }
    QPainterPath polygon(std::initializer_list<std::pair<double, double>> points) const {
        QPolygonF poly;
        for (const auto& [x, y] : points) poly << u.p(x, y);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        return path;
    }
    // Fills the vessel below `level` with the colour.
    void liquidIn(const QPainterPath& path, double level, QRgb colour = kLiquid) const {
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        p.fillRect(u.box(0, level, 1, 1), argb(colour));
        p.restore();
    }
    void ticks(double x, double y1, double y2, int n, double len = 0.05) const {
        p.setPen(thin());
        for (int i = 0; i <= n; ++i) {
            const double y = y1 + i * (y2 - y1) / n;
            p.drawLine(u.p(x, y), u.p(x + (i % 5 == 0 ? 1.6 * len : len), y));
        }
    }
    void glass(const QPainterPath& path, QColor fill = argb(kGlass)) const {
        p.fillPath(path, fill);
        p.strokePath(path, outline());
    }
    void line(double x1, double y1, double x2, double y2, std::optional<double> width = std::nullopt) const {
        QPen pen = outline();
        if (width) pen.setWidthF(*width * u.s);
        p.setPen(pen);
        p.drawLine(u.p(x1, y1), u.p(x2, y2));
    }
};

// A circle with a neck box above it, cut flat at `cut` when given.
QPainterPath flaskShape(const Piece& a, double cx, double cy, double r, const QRectF& neck, std::optional<double> cut) {
    QPainterPath shape;
    shape.addEllipse(a.u.p(cx, cy), r * a.u.s, r * a.u.s);
    QPainterPath neckPath;
    neckPath.addRect(neck);
    shape = shape.united(neckPath);
    if (cut) shape = shape.intersected(a.rect(0, 0, 1, *cut));
    return shape.simplified();
}

void drawPiece(QPainter& p, const QString& id, const Unit& u) {
    const Piece a(p, u);
    const QColor clear(Qt::transparent);
    if (id == QLatin1String("beaker")) {
        const auto body = a.round(0.27, 0.2, 0.73, 0.86, 0.05);
        a.p.fillPath(body, argb(kGlass));
        a.liquidIn(body, 0.55);
        a.glass(body, clear);
        a.ticks(0.62, 0.35, 0.7, 4);
        a.line(0.27, 0.2, 0.23, 0.16);
    } else if (id == QLatin1String("conical")) {
        QPainterPath open(u.p(0.43, 0.14));
        open.lineTo(u.p(0.43, 0.36));
        open.lineTo(u.p(0.22, 0.84));
        open.quadTo(u.p(0.21, 0.88), u.p(0.26, 0.88));
        open.lineTo(u.p(0.74, 0.88));
        open.quadTo(u.p(0.79, 0.88), u.p(0.78, 0.84));
        open.lineTo(u.p(0.57, 0.36));
        open.lineTo(u.p(0.57, 0.14));
        QPainterPath closed = open;
        closed.closeSubpath();
        p.fillPath(closed, argb(kGlass));
        a.liquidIn(closed, 0.66);
        p.strokePath(open, a.outline());
        a.line(0.41, 0.14, 0.59, 0.14);
    } else if (id == QLatin1String("round") || id == QLatin1String("flat")) {
        const auto shape = flaskShape(a, 0.5, 0.64, 0.25, u.box(0.44, 0.1, 0.56, 0.45),
                                      id == QLatin1String("flat") ? std::optional<double>(0.85) : std::nullopt);
        p.fillPath(shape, argb(kGlass));
        a.liquidIn(shape, 0.66);
        p.strokePath(shape, a.outline());
    } else if (id == QLatin1String("testtube") || id == QLatin1String("boilingtube")) {
        const bool boiling = id == QLatin1String("boilingtube");
        const double m = boiling ? 0.09 : 0.06;
        const auto tube = a.round(0.5 - m, 0.1, 0.5 + m, 0.88, m);
        p.fillPath(tube, argb(kGlass));
        a.liquidIn(tube, 0.62);
        a.glass(tube, clear);
        if (boiling) a.line(0.5 - m - 0.02, 0.1, 0.5 + m + 0.02, 0.1);
    } else if (id == QLatin1String("cylinder")) {
        const auto tube = a.round(0.4, 0.08, 0.6, 0.84, 0.02);
        p.fillPath(tube, argb(kGlass));
        a.liquidIn(tube, 0.4);
        a.glass(tube, clear);
        a.glass(a.polygon({{0.3, 0.9}, {0.36, 0.84}, {0.64, 0.84}, {0.7, 0.9}}));
        a.ticks(0.42, 0.14, 0.8, 20, 0.04);
        a.line(0.4, 0.08, 0.37, 0.05);
    } else if (id == QLatin1String("burette")) {
        const auto tube = a.rect(0.47, 0.03, 0.53, 0.78);
        p.fillPath(tube, argb(kGlass));
        a.liquidIn(tube, 0.25);
        a.glass(tube, clear);
        a.ticks(0.47, 0.06, 0.76, 25, 0.025);
        a.glass(a.rect(0.44, 0.78, 0.56, 0.82));
        a.line(0.56, 0.8, 0.66, 0.8, 0.03);
        a.glass(a.polygon({{0.48, 0.82}, {0.52, 0.82}, {0.505, 0.95}, {0.495, 0.95}}));
    } else if (id == QLatin1String("pipette")) {
        a.glass(a.rect(0.485, 0.04, 0.515, 0.38));
        a.glass(a.oval(0.43, 0.38, 0.57, 0.64), argb(kLiquid));
        a.glass(a.polygon({{0.485, 0.64}, {0.515, 0.64}, {0.503, 0.96}, {0.497, 0.96}}));
        a.line(0.47, 0.2, 0.53, 0.2);
    } else if (id == QLatin1String("volumetric")) {
        const auto shape = flaskShape(a, 0.5, 0.7, 0.2, u.box(0.46, 0.12, 0.54, 0.55), 0.87);
        p.fillPath(shape, argb(kGlass));
        a.liquidIn(shape, 0.3);
        p.strokePath(shape, a.outline());
        a.line(0.44, 0.3, 0.56, 0.3);
        a.glass(a.rounded(0.45, 0.06, 0.55, 0.12, 0.02), argb(kLightGrey));
    } else if (id == QLatin1String("funnel")) {
        a.glass(a.polygon({{0.22, 0.18}, {0.78, 0.18}, {0.54, 0.52}, {0.54, 0.9}, {0.46, 0.9}, {0.46, 0.52}}));
        const auto paper = a.polygon({{0.28, 0.2}, {0.72, 0.2}, {0.5, 0.5}});
        p.fillPath(paper, Qt::white);
        p.strokePath(paper, a.thin());
    } else if (id == QLatin1String("thistle")) {
        QPainterPath path(u.p(0.36, 0.12));
        path.quadTo(u.p(0.36, 0.3), u.p(0.48, 0.32));
        path.lineTo(u.p(0.48, 0.96));
        path.lineTo(u.p(0.52, 0.96));
        path.lineTo(u.p(0.52, 0.32));
        path.quadTo(u.p(0.64, 0.3), u.p(0.64, 0.12));
        a.glass(path);
        p.setPen(a.outline());
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(u.box(0.36, 0.1, 0.64, 0.15));
    } else if (id == QLatin1String("separating")) {
        QPainterPath pear(u.p(0.46, 0.14));
        pear.quadTo(u.p(0.22, 0.3), u.p(0.3, 0.5));
        pear.lineTo(u.p(0.48, 0.68));
        pear.lineTo(u.p(0.52, 0.68));
        pear.lineTo(u.p(0.7, 0.5));
        pear.quadTo(u.p(0.78, 0.3), u.p(0.54, 0.14));
        pear.closeSubpath();
        p.fillPath(pear, argb(kGlass));
        p.save();
        p.setClipPath(pear, Qt::IntersectClip);
        p.fillRect(u.box(0, 0.32, 1, 0.44), argb(0xFFFDE68A));
        p.fillRect(u.box(0, 0.44, 1, 1), argb(kLiquid));
        p.restore();
        p.strokePath(pear, a.outline());
        a.glass(a.rounded(0.45, 0.06, 0.55, 0.14, 0.02), argb(kLightGrey));
        a.glass(a.rect(0.48, 0.68, 0.52, 0.94));
        a.glass(a.rect(0.42, 0.74, 0.58, 0.78), argb(kLightGrey));
    } else if (id == QLatin1String("condenser")) {
        p.save();
        const QPointF centre = u.p(0.5, 0.5);
        p.translate(centre);
        p.rotate(0.35 * 180 / M_PI);
        p.translate(-centre);
        a.glass(a.rounded(0.12, 0.41, 0.88, 0.59, 0.04), argb(0xFFDBEAFE));
        a.glass(a.rect(0.02, 0.475, 0.98, 0.525));
        a.glass(a.rect(0.76, 0.59, 0.8, 0.7));
        a.glass(a.rect(0.2, 0.3, 0.24, 0.41));
        p.restore();
        if (condenserLabelled(u.s)) {
            label(QStringLiteral("water in"), kDarkGrey, 0.06 * u.s).paint(p, u.p(0.7, 0.82));
            label(QStringLiteral("water out"), kDarkGrey, 0.06 * u.s).paint(p, u.p(0.08, 0.1));
        }
    } else if (id == QLatin1String("dish")) {
        QPainterPath bowl(u.p(0.16, 0.46));
        bowl.quadTo(u.p(0.2, 0.74), u.p(0.5, 0.74));
        bowl.quadTo(u.p(0.8, 0.74), u.p(0.84, 0.46));
        bowl.closeSubpath();
        a.glass(bowl, argb(kPorcelain));
        a.line(0.16, 0.46, 0.12, 0.42);
    } else if (id == QLatin1String("crucible")) {
        a.glass(a.polygon({{0.34, 0.4}, {0.66, 0.4}, {0.6, 0.82}, {0.4, 0.82}}), argb(kPorcelain));
        a.glass(a.rounded(0.3, 0.33, 0.7, 0.38, 0.02), argb(kPorcelain));
        a.glass(a.oval(0.46, 0.26, 0.54, 0.33), argb(kPorcelain));
    } else if (id == QLatin1String("watchglass")) {
        QPainterPath lens(u.p(0.14, 0.48));
        lens.quadTo(u.p(0.5, 0.66), u.p(0.86, 0.48));
        lens.quadTo(u.p(0.5, 0.6), u.p(0.14, 0.48));
        lens.closeSubpath();
        a.glass(lens);
    } else if (id == QLatin1String("bunsen")) {
        QPainterPath flame(u.p(0.45, 0.36));
        flame.quadTo(u.p(0.42, 0.2), u.p(0.5, 0.08));
        flame.quadTo(u.p(0.58, 0.2), u.p(0.55, 0.36));
        flame.closeSubpath();
        p.fillPath(flame, paintColour(0xFF60A5FA, 0.6));
        a.glass(a.rect(0.45, 0.36, 0.55, 0.84), argb(kLightGrey));
        a.glass(a.rect(0.43, 0.68, 0.57, 0.74), argb(kDarkGrey));
        p.setPen(Qt::NoPen);
        p.setBrush(argb(kInk));
        p.drawEllipse(u.p(0.5, 0.71), 0.015 * u.s, 0.015 * u.s);
        a.glass(a.rounded(0.3, 0.84, 0.7, 0.9, 0.02), argb(kDarkGrey));
        a.glass(a.rect(0.55, 0.78, 0.74, 0.81), argb(kLightGrey));
    } else if (id == QLatin1String("tripod")) {
        a.line(0.3, 0.44, 0.24, 0.92);
        a.line(0.5, 0.44, 0.5, 0.92);
        a.line(0.7, 0.44, 0.76, 0.92);
        const auto gauze = a.polygon({{0.18, 0.44}, {0.36, 0.36}, {0.82, 0.36}, {0.64, 0.44}});
        p.fillPath(gauze, argb(0xFFE2E8F0));
        p.save();
        p.setClipPath(gauze, Qt::IntersectClip);
        p.setPen(a.thin());
        for (int i = 0; i < 14; ++i) p.drawLine(u.p(0.14 + 0.05 * i, 0.46), u.p(0.32 + 0.05 * i, 0.34));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(u.box(0.42, 0.375, 0.58, 0.425));
        p.restore();
        p.strokePath(gauze, a.outline());
    } else if (id == QLatin1String("stand")) {
        a.glass(a.rounded(0.18, 0.88, 0.82, 0.94, 0.015), argb(kDarkGrey));
        a.glass(a.rect(0.29, 0.05, 0.32, 0.88), argb(kLightGrey));
        a.glass(a.rect(0.27, 0.32, 0.35, 0.4), argb(kDarkGrey));
        a.glass(a.rect(0.35, 0.345, 0.62, 0.375), argb(kLightGrey));
        p.setPen(a.outline());
        p.setBrush(Qt::NoBrush);
        p.drawArc(u.box(0.6, 0.3, 0.72, 0.42), 90 * 16, -180 * 16);
    } else if (id == QLatin1String("desiccator")) {
        a.glass(a.polygon({{0.2, 0.5}, {0.28, 0.9}, {0.72, 0.9}, {0.8, 0.5}}));
        SeededRandom rng(3);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 18; ++i) {
            const double bx = 0.32 + 0.36 * rng.nextDouble();
            const double by = 0.78 + 0.08 * rng.nextDouble();
            p.setBrush(argb(i % 2 == 0 ? 0xFF60A5FA : 0xFFF59E0B));
            p.drawEllipse(u.p(bx, by), 0.014 * u.s, 0.014 * u.s);
        }
        a.line(0.25, 0.68, 0.75, 0.68);
        QPainterPath dome(u.p(0.17, 0.5));
        dome.quadTo(u.p(0.2, 0.22), u.p(0.5, 0.22));
        dome.quadTo(u.p(0.8, 0.22), u.p(0.83, 0.5));
        dome.closeSubpath();
        a.glass(dome);
        a.glass(a.rounded(0.45, 0.13, 0.55, 0.22, 0.02));
    } else if (id == QLatin1String("gasjar")) {
        a.glass(a.round(0.32, 0.2, 0.68, 0.9, 0.02));
        a.glass(a.rect(0.28, 0.16, 0.74, 0.2), argb(0xFFE0F2FE));
    } else if (id == QLatin1String("beehive")) {
        QPainterPath dome(u.p(0.22, 0.78));
        dome.quadTo(u.p(0.24, 0.44), u.p(0.5, 0.44));
        dome.quadTo(u.p(0.76, 0.44), u.p(0.78, 0.78));
        dome.closeSubpath();
        a.glass(dome, argb(0xFFFED7AA));
        const auto hole = a.oval(0.45, 0.45, 0.55, 0.5);
        p.fillPath(hole, Qt::white);
        p.strokePath(hole, a.thin());
        p.setPen(a.outline());
        p.setBrush(Qt::NoBrush);
        p.drawArc(u.box(0.6, 0.62, 0.74, 0.9), 0, 180 * 16);
    } else if (id == QLatin1String("spatula")) {
        a.line(0.2, 0.8, 0.8, 0.2, 0.025);
        QPainterPath blade, scoop;
        blade.addEllipse(u.p(0.8, 0.2), 0.03 * u.s, 0.05 * u.s);
        scoop.addEllipse(u.p(0.2, 0.8), 0.025 * u.s, 0.06 * u.s);
        a.glass(blade, argb(kLightGrey));
        a.glass(scoop, argb(kLightGrey));
    } else if (id == QLatin1String("thermometer")) {
        a.glass(a.round(0.47, 0.04, 0.53, 0.86, 0.03));
        p.fillRect(u.box(0.49, 0.45, 0.51, 0.86), argb(0xFFDC2626));
        QPainterPath bulb;
        bulb.addEllipse(u.p(0.5, 0.88), 0.045 * u.s, 0.045 * u.s);
        a.glass(bulb, argb(0xFFDC2626));
        a.ticks(0.53, 0.08, 0.8, 24, 0.025);
    } else if (id == QLatin1String("mortar")) {
        QPainterPath bowl(u.p(0.2, 0.52));
        bowl.quadTo(u.p(0.22, 0.9), u.p(0.5, 0.9));
        bowl.quadTo(u.p(0.78, 0.9), u.p(0.8, 0.52));
        bowl.closeSubpath();
        a.glass(bowl, argb(kPorcelain));
        p.save();
        const QPointF centre = u.p(0.56, 0.36);
        p.translate(centre);
        p.rotate(0.5 * 180 / M_PI);
        QPainterPath pestle;
        pestle.addRoundedRect(QRectF(-0.25 * u.s, -0.05 * u.s, 0.5 * u.s, 0.1 * u.s), 0.05 * u.s, 0.05 * u.s);
        a.glass(pestle, argb(kPorcelain));
        p.restore();
    } else {
        a.glass(a.polygon({{0.48, 0.32}, {0.52, 0.32}, {0.505, 0.92}, {0.495, 0.92}}));
        a.glass(a.rounded(0.44, 0.08, 0.56, 0.34, 0.06), argb(0xFFB91C1C));
    }
}

} // namespace

QRectF apparatusSquare(const QRectF& rect) {
    const double s = std::min(rect.width(), rect.height());
    return {rect.center().x() - s / 2, rect.center().y() - s / 2, s, s};
}

double outlineWidth(double s) { return std::max(0.018 * s, 1.2); }
double thinWidth(double s) { return std::max(0.009 * s, 0.8); }
bool condenserLabelled(double s) { return s > 140; }

void drawApparatus(QPainter& painter, const QString& id, const QRectF& rect) {
    const QRectF square = apparatusSquare(rect);
    const double s = square.width();
    if (!finite(s) || !finite(square.x()) || !finite(square.y()) || s <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawPiece(painter, id, Unit{square.x(), square.y(), s});
    painter.restore();
}

// --- The gallery ------------------------------------------------------------

GalleryCard galleryCard(const QSizeF& canvas, int index) {
    GalleryCard g;
    g.card = galleryCell(canvas, index).adjusted(3, 3, -3, -3);
    if (!finite(g.card.width()) || !finite(g.card.height()) || g.card.width() - 6 <= 0 || g.card.height() <= 0) return g;
    g.fontSize = g.card.width() >= 110 ? 11 : 9.5;
    const Apparatus& a = apparatusTable()[std::size_t(index)];
    const LabelPainter name = labelPainter(a.name, Qt::black, g.fontSize, 700, g.card.width() - 6);
    g.nameLines = name.lineCount();
    g.name = QRectF(g.card.center().x() - name.width() / 2, g.card.bottom() - 4 - name.height(), name.width(), name.height());
    g.drawing = QRectF(QPointF(g.card.left() + 4, g.card.top() + 4), QPointF(g.card.right() - 4, g.name.top() - 6));
    return g;
}

void paintGallery(QPainter& p, const QSizeF& size, int picked) {
    if (!(size.width() > 0 && size.height() > 0)) return;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(apparatusTable().size()); ++i) {
        const GalleryCard g = galleryCard(size, i);
        if (!g.drawn()) continue;
        const bool chosen = i == picked;
        QPainterPath card;
        card.addRoundedRect(g.card, 10, 10);
        p.fillPath(card, argb(chosen ? 0xFFE0F2FE : 0xFFF8FAFC));
        if (chosen) p.strokePath(card, strokePaint(argb(kToolColour), 2.4, true));
        const Apparatus& a = apparatusTable()[std::size_t(i)];
        labelPainter(a.name, argb(chosen ? kToolColour : kInk), g.fontSize, 700, g.card.width() - 6).paint(p, g.name.topLeft());
        if (g.drawing.height() > 0 && g.drawing.width() > 0) drawApparatus(p, a.id, g.drawing);
    }
    p.restore();
}

void paintGalleryFrame(QPainter& p, const QSizeF& size, int picked, CachedLayer& layer) {
    layer.paint(p, QRectF(QPointF(0, 0), size), QString::number(picked), [&](QPainter& q) { paintGallery(q, size, picked); });
}

// --- The measuring scale ----------------------------------------------------

double ScaleWindow::valueY(const LabScale& scale, double level, double value) const {
    return scale.topZero ? cy + (value - level) * k : cy - (value - level) * k;
}

ScaleWindow scaleWindow(const QSizeF& size, const LabScale& scale, double level, const QString& eye) {
    ScaleWindow s;
    const double W = size.width(), H = size.height();
    if (!finite(W) || !finite(H) || !finite(level)) return s;
    const double b = std::min(0.2 * W, 110.0);
    const double e = b + 58;
    const double B = H - 70;
    const double w = W - 8 - e;
    s.k = (B - 16) / (scale.topZero ? 1.6 : 9);
    if (!(w > 0) || !(s.k > 0)) return s;
    s.valid = true;
    s.window = QRectF(e, 16, w, B - 16);
    s.cy = (16 + B) / 2;
    s.surface = QPointF(e + 0.2 * w, s.cy);
    const double G = e + 0.5 * w;
    s.sight = QPointF(G, s.valueY(scale, level, scale.read(eye, level)));
    const double slope = (s.sight.y() - s.cy) / (0.3 * w);
    s.eye = QPointF(e + 0.88 * w, s.cy + slope * 0.68 * w);
    return s;
}

void paintScale(QPainter& p, const QSizeF& size, const LabScale& scale, double level, const QString& eye) {
    const double W = size.width(), H = size.height();
    if (!(W > 0 && H > 0) || !finite(level)) return;
    const bool right = eye != QLatin1String("above") && eye != QLatin1String("below");
    const double seen = scale.read(eye, level);
    const QColor ink = argb(0xFF0E1233);
    const QPen frame = strokePaint(argb(0xFF94A3B8), 1.2);
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    // The whole instrument.
    const double b = std::min(0.2 * W, 110.0);
    const double tubeW = scale.id == QLatin1String("cylinder") ? 44 : 18;
    const double tubeH = H - 70;
    const double colMid = 18 + b / 2;
    const double top = 16 + ((H - 40) - tubeH) / 2;
    const double bottom = top + tubeH;
    const QRectF tube(colMid - tubeW / 2, top, tubeW, tubeH);
    const auto yOf = [&](double v) {
        const double f = (v - scale.min) / (scale.max - scale.min);
        return scale.topZero ? top + 10 + (tubeH - 20) * f : bottom - 10 - (tubeH - 20) * f;
    };
    const QColor liquid = argb(scale.mercury ? 0xFF94A3B8 : 0xFFBFDBFE);
    if (tubeH > 20) {
        const double ly = safeClamp(yOf(level), top, bottom);
        p.fillRect(QRectF(QPointF(tube.left() + 2, ly), QPointF(tube.right() - 2, bottom - 2)), liquid);
        if (scale.mercury) {
            p.setPen(strokePaint(ink, 1.6));
            p.setBrush(liquid);
            p.drawEllipse(QPointF(colMid, bottom + 8), 12, 12);
        }
        p.setPen(strokePaint(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tube, 6, 6);
        const double spacing = scale.mercury ? 10 : 5;
        const int marks = int(std::round((scale.max - scale.min) / spacing));
        for (int i = 0; i <= marks; ++i) {
            const double v = scale.min + i * spacing;
            const double y = yOf(v);
            p.setPen(strokePaint(ink, 1));
            p.drawLine(QPointF(tube.left(), y), QPointF(tube.left() + 8, y));
            if (int(std::round(v / spacing)) % 2 == 0) {
                const LabelPainter number = label(placesText(v, 0), 0xFF0E1233, 9.5);
                number.paint(p, QPointF(tube.left() - 4 - number.width(), y - number.height() / 2));
            }
        }
        // The magnifier round the level, joined to the window.
        const double e = b + 58;
        p.setPen(frame);
        p.drawRect(QRectF(QPointF(tube.left() - 4, ly - 14), QPointF(tube.right() + 4, ly + 14)));
        p.drawLine(QPointF(tube.right() + 4, ly - 14), QPointF(e, 16 + 14));
        p.drawLine(QPointF(tube.right() + 4, ly + 14), QPointF(e, H - 70 - 14));
    }
    const LabelPainter name = label(scale.name, 0xFF0E1233, 12, 800);
    name.paint(p, QPointF(colMid - name.width() / 2, H - name.height()));

    // The enlarged window.
    const ScaleWindow s = scaleWindow(size, scale, level, eye);
    if (s.valid) {
        const QRectF win = s.window;
        const double e = win.left(), w = win.width(), B = win.bottom(), cy = s.cy;
        QPainterPath clip;
        clip.addRoundedRect(win, 14, 14);
        p.save();
        p.setClipPath(clip, Qt::IntersectClip);
        p.fillPath(clip, argb(0xFFF8FAFC));
        const double x1 = e + 0.05 * w, x2 = e + 0.35 * w, u = e + 0.2 * w;
        const double edge = scale.mercury ? 10 : -10;
        QPainterPath surface(QPointF(x1, cy + edge));
        surface.quadTo(QPointF(u, cy - edge), QPointF(x2, cy + edge));
        QPainterPath body = surface;
        body.lineTo(x2, B);
        body.lineTo(x1, B);
        body.closeSubpath();
        p.fillPath(body, argb(scale.mercury ? 0xFFCBD5E1 : 0xFFBFDBFE));
        p.strokePath(surface, strokePaint(argb(scale.mercury ? 0xFF475569 : 0xFF2563EB), 2.4));
        p.setPen(strokePaint(ink, 1.6));
        p.drawLine(QPointF(x1, 16), QPointF(x1, B));
        p.drawLine(QPointF(x2, 16), QPointF(x2, B));
        // The scale strip and its marks.
        const double G = e + 0.5 * w;
        p.setPen(strokePaint(argb(0xFFE2E8F0), 6));
        p.drawLine(QPointF(G, 16), QPointF(G, B));
        const int count = int(std::round((scale.max - scale.min) / scale.division));
        const QPen major = strokePaint(ink, 1.8), minor = strokePaint(ink, 1.1);
        for (int i = 0; i <= count; ++i) {
            const double v = scale.min + i * scale.division;
            const double y = s.valueY(scale, level, v);
            if (y < 12 || y > B + 4) continue;
            const bool big = i % 5 == 0;
            p.setPen(big ? major : minor);
            const double half = big ? 16 : 9;
            p.drawLine(QPointF(G - half, y), QPointF(G + half, y));
            const LabelPainter number = label(placesText(v, scale.topZero ? 1 : 0), 0xFF0E1233, 12, 700);
            number.paint(p, QPointF(G + 20, y - number.height() / 2));
        }
        // The line of sight through P to the eye.
        const QColor sightColour = argb(right ? 0xFF16A34A : 0xFFDC2626);
        QPen dashed = strokePaint(sightColour, 2);
        dashed.setCapStyle(Qt::FlatCap);
        dashed.setDashPattern({3, 2});  // 6-px dashes every 10 px at width 2
        p.setPen(dashed);
        p.drawLine(s.surface, s.eye);
        p.setPen(Qt::NoPen);
        p.setBrush(sightColour);
        p.drawEllipse(s.sight, 5, 5);
        const QPointF E = s.eye;
        QPainterPath outline(QPointF(E.x() + 16, E.y() - 12));
        outline.quadTo(QPointF(E.x() - 4, E.y() - 12), QPointF(E.x() - 6, E.y()));
        outline.quadTo(QPointF(E.x() - 4, E.y() + 12), QPointF(E.x() + 16, E.y() + 12));
        p.strokePath(outline, strokePaint(ink, 2));
        p.setBrush(ink);
        p.drawEllipse(QPointF(E.x() + 2, E.y()), 5, 5);
        p.restore();
        p.setPen(strokePaint(argb(0xFFCBD5E1), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);

        // The captions under the window.
        const QString said = QStringLiteral("You read ") + scale.show(seen) +
                             (right ? QStringLiteral(": right") : QStringLiteral(" (it is ") + scale.show(level) + u')');
        const LabelPainter caption = label(said, right ? 0xFF15803D : 0xFFB91C1C, 14, 800, w);
        caption.paint(p, QPointF(e + w / 2 - caption.width() / 2, B + 10));
        const LabelPainter rule =
            label(scale.mercury ? QStringLiteral("Mercury curves up: read the top.")
                                : QStringLiteral("Water curves down: read the bottom of the meniscus."),
                  0xFF64748B, 11.5, 600, w);
        rule.paint(p, QPointF(e + w / 2 - rule.width() / 2, B + 10 + caption.height() + 4));
    }
    p.restore();
}

// --- The gas set-up ---------------------------------------------------------

namespace {

constexpr QRgb kDark = 0xFF334155;
constexpr QRgb kPaleGlass = 0xFFE0F2FE;
constexpr QRgb kGasGrey = 0xFF94A3B8;

QColor gasColour(const LabGas& gas) { return argb(gas.colour.value_or(kGasGrey)); }

// The points of a set-up that the still and the moving layers share.
struct Layout {
    double W, H, c, jw, h;
    GasParts parts;
    std::vector<QPointF> deliveries;  // the tubes as polylines, one after another
    std::vector<std::vector<QPointF>> pipes;
    QRectF shelf, trough, barrel;
    double plunger = 0;
};

double frac(double x) { return x - std::floor(x); }

Layout layout(const QSizeF& size, const LabGas& gas, bool dry, double t) {
    Layout l;
    const double W = size.width(), H = size.height();
    l.W = W;
    l.H = H;
    l.c = 0.9 * H;
    l.jw = 0.12 * W;
    l.h = 0.42 * H;
    const double c = l.c;
    GasParts& g = l.parts;
    g.bench = c;
    t = safeClamp(t, 0, 1);

    // The generator and where its gas leaves.
    QPointF out;
    if (gas.solidsInTube) {
        g.tubeOfSolids = true;
        g.burners.push_back(0.1 * W);
        out = QPointF(0.2 * W, c - 0.27 * H);
    } else {
        g.radius = 0.13 * H;
        g.flask = QPointF(0.13 * W, gas.heated ? c - 0.36 * H : c - 0.17 * H);
        g.flatFlask = !gas.heated;
        if (gas.heated) g.burners.push_back(0.13 * W);
        out = QPointF(g.flask.x() + 0.1 * g.radius, g.flask.y() - 1.8 * g.radius);
    }
    QPointF from(out.x() + 0.06 * W, out.y());
    l.pipes.push_back({out, from});

    // The drier.
    if (dry) {
        g.drierBox = QRectF(QPointF(0.33 * W, c - 0.34 * H), QPointF(0.43 * W, c));
        const QRectF d = g.drierBox;
        if (gas.id == QLatin1String("ammonia")) {
            g.drier = Drier::quicklime;
            l.pipes.push_back({from, QPointF(from.x(), c - 6), QPointF(d.left(), c - 6)});
            from = QPointF(d.right(), d.top() + 8);
        } else {
            g.drier = Drier::washBottle;
            l.pipes.push_back({from, QPointF(0.36 * W, from.y()), QPointF(0.36 * W, d.bottom() - 10)});
            const QPointF up(0.40 * W, d.top() - 4);
            l.pipes.push_back({QPointF(0.40 * W, d.top() + 0.2 * d.height()), up, QPointF(0.45 * W, up.y())});
            from = QPointF(0.45 * W, up.y());
            SeededRandom rng(6);
            for (int i = 0; i < 5; ++i)
                g.bubbles.push_back(QPointF(0.36 * W + 6 * rng.nextDouble(),
                                            d.bottom() - 16 - frac(i / 5.0 + 3 * t) * 0.17 * H));
        }
    }

    // The collection.
    g.method = gas.collect(dry);
    const double jw = l.jw, h = l.h;
    switch (g.method) {
    case Collect::syringe: {
        l.barrel = QRectF(0.6 * W, c - 0.5 * H, 0.3 * W, 0.1 * H);
        g.vessel = l.barrel;
        const double fill = 0.8 * t * l.barrel.width();
        g.gas = QRectF(l.barrel.left(), l.barrel.top(), fill, l.barrel.height());
        l.plunger = l.barrel.left() + fill;
        const double mid = l.barrel.center().y();
        l.pipes.push_back({from, QPointF(l.barrel.left() - 4, from.y()), QPointF(l.barrel.left() - 4, mid),
                           QPointF(l.barrel.left(), mid)});
        break;
    }
    case Collect::downward: {
        g.vessel = QRectF(0.72 * W, c - h, jw, h);
        g.gas = QRectF(g.vessel.left(), c - h * t, jw, h * t);
        const double x = g.vessel.center().x();
        const double y0 = std::min(from.y(), g.vessel.top() - 34);
        l.pipes.push_back({from, QPointF(from.x(), y0), QPointF(x, y0), QPointF(x, c - 12)});
        break;
    }
    case Collect::upward: {
        const double mouth = c - 0.16 * H;
        g.vessel = QRectF(0.72 * W, mouth - h, jw, h);
        g.gas = QRectF(g.vessel.left(), g.vessel.top(), jw, h * t);
        const double x = g.vessel.center().x();
        const double half = (from.x() + x) / 2;
        const double under = mouth + 0.08 * H;
        l.pipes.push_back({from, QPointF(half, from.y()), QPointF(half, under), QPointF(x, under),
                           QPointF(x, g.vessel.top() + 12)});
        break;
    }
    case Collect::water: {
        l.trough = QRectF(QPointF(0.56 * W, c - 0.26 * H), QPointF(0.96 * W, c));
        l.shelf = QRectF(l.trough.center().x() - 0.7 * jw, c - 0.1 * H, 1.4 * jw, 0.1 * H);
        g.vessel = QRectF(l.trough.center().x() - jw / 2, l.shelf.top() - h, jw, h);
        g.gas = QRectF(g.vessel.left(), g.vessel.top(), jw, 0.9 * h * t);
        l.pipes.push_back({from, QPointF(l.trough.left() - 6, from.y()), QPointF(l.trough.left() - 6, l.trough.top() - 4),
                           QPointF(l.trough.left() + 8, c - 8), QPointF(l.shelf.left() + 4, c - 8)});
        for (int i = 0; i < 6; ++i)
            g.bubbles.push_back(QPointF(l.trough.center().x() + (i % 2 == 0 ? -4 : 4),
                                        l.shelf.top() - frac(i / 6.0 + 4 * t) * 0.21 * H));
        break;
    }
    }
    return l;
}

void pipe(QPainter& p, const std::vector<QPointF>& points) {
    if (points.size() < 2) return;
    const QPolygonF line(QList<QPointF>(points.begin(), points.end()));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(argb(kDark), 5, true));
    p.drawPolyline(line);
    p.setPen(strokePaint(argb(kPaleGlass), 2.4, true));
    p.drawPolyline(line);
}

void gasLabel(QPainter& p, const QString& text, QPointF at, double canvasWidth, bool script = false) {
    // A light backing, so a tube running behind the words does not cross them.
    const LabelPainter l = label(text, kDarkGrey, 11, 700);
    const double w = script ? l.width() * 0.9 : l.width();
    // Kept whole on the canvas where there is room (the labels by the tube of
    // solids stand near the left edge).
    if (canvasWidth > w + 4) at.setX(safeClamp(at.x(), w / 2 + 2, canvasWidth - w / 2 - 2));
    QPainterPath back;
    back.addRoundedRect(QRectF(at.x() - w / 2 - 3, at.y() - l.height() / 2 - 1, w + 6, l.height() + 2), 4, 4);
    p.fillPath(back, paintColour(0xFFFFFFFF, 0.85));
    if (script) {
        TextStyle style;
        style.size = 11;
        style.weight = 700;
        style.family = QStringLiteral("Lexend");
        style.color = argb(kDarkGrey);
        paintScript(p, text, at, style);
        return;
    }
    l.paint(p, QPointF(at.x() - l.width() / 2, at.y() - l.height() / 2));
}

void burner(QPainter& p, double x, double c, double H) {
    const double barrelTop = c - 0.12 * H;
    p.setPen(strokePaint(argb(kDark), 1.5, true));
    p.setBrush(argb(kLightGrey));
    p.drawRect(QRectF(x - 6, barrelTop, 12, 0.12 * H));
    p.setBrush(argb(kDarkGrey));
    p.drawRect(QRectF(x - 20, c - 6, 40, 6));
    QPainterPath flame(QPointF(x - 6, barrelTop));
    flame.quadTo(QPointF(x - 8, barrelTop - 0.05 * H), QPointF(x, barrelTop - 0.1 * H));
    flame.quadTo(QPointF(x + 8, barrelTop - 0.05 * H), QPointF(x + 6, barrelTop));
    flame.closeSubpath();
    p.fillPath(flame, paintColour(0xFF3B82F6, 0.7));
}

QPainterPath jarPath(const QRectF& jar, bool upsideDown) {
    // A jar with the corners of its closed end rounded.
    const double r = std::min(8.0, jar.width() / 2);
    QPainterPath path;
    if (upsideDown) {
        path.moveTo(jar.bottomLeft());
        path.lineTo(jar.left(), jar.top() + r);
        path.quadTo(jar.topLeft(), QPointF(jar.left() + r, jar.top()));
        path.lineTo(jar.right() - r, jar.top());
        path.quadTo(jar.topRight(), QPointF(jar.right(), jar.top() + r));
        path.lineTo(jar.bottomRight());
    } else {
        path.moveTo(jar.topLeft());
        path.lineTo(jar.left(), jar.bottom() - r);
        path.quadTo(jar.bottomLeft(), QPointF(jar.left() + r, jar.bottom()));
        path.lineTo(jar.right() - r, jar.bottom());
        path.quadTo(jar.bottomRight(), QPointF(jar.right(), jar.bottom() - r));
        path.lineTo(jar.topRight());
    }
    return path;
}

} // namespace

GasParts gasParts(const QSizeF& size, const LabGas& gas, bool dry, double t) {
    if (!(size.width() > 0 && size.height() > 0) || !finite(size.width()) || !finite(size.height())) return {};
    return layout(size, gas, dry, finite(t) ? t : 1).parts;
}

void paintGasStill(QPainter& p, const QSizeF& size, const LabGas& gas, bool dry) {
    if (!(size.width() > 1 && size.height() > 1) || !finite(size.width()) || !finite(size.height())) return;
    const Layout l = layout(size, gas, dry, 0);
    const GasParts& g = l.parts;
    const double W = l.W, H = l.H, c = l.c;
    const QPen glassPen = strokePaint(argb(kDark), 2, true);
    // Labels go on last, over the tubes.
    struct Label {
        QString text;
        QPointF at;
        bool script = false;
    };
    std::vector<Label> labels;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(strokePaint(argb(kDark), 3));
    p.drawLine(QPointF(0, c), QPointF(W, c));

    for (const double x : g.burners) burner(p, x, c, H);
    if (g.tubeOfSolids) {
        const QPointF closed(0.05 * W, c - 0.31 * H), mouth(0.2 * W, c - 0.27 * H);
        const double length = std::hypot(mouth.x() - closed.x(), mouth.y() - closed.y());
        const double th = 0.07 * H;
        p.save();
        p.translate(closed);
        p.rotate(std::atan2(mouth.y() - closed.y(), mouth.x() - closed.x()) * 180 / M_PI);
        QPainterPath tube(QPointF(length, -th / 2));
        tube.lineTo(th / 2, -th / 2);
        tube.arcTo(QRectF(0, -th / 2, th, th), 90, 180);
        tube.lineTo(length, th / 2);
        QPainterPath closedTube = tube;
        closedTube.closeSubpath();
        p.fillPath(closedTube, argb(kGlass));
        p.save();
        p.setClipPath(closedTube, Qt::IntersectClip);
        p.fillRect(QRectF(0, -th / 2, 0.45 * length, th), argb(0xFFE7E5E4));
        p.restore();
        p.strokePath(tube, glassPen);
        p.restore();
        labels.push_back({QStringLiteral("solids, heated; the mouth a little lower"), QPointF(0.13 * W, c - 0.4 * H)});
        labels.push_back({QStringLiteral("so water cannot run back onto hot glass"), QPointF(0.13 * W, c - 0.4 * H + 14)});
    } else {
        const double r = g.radius, cx = g.flask.x(), cy = g.flask.y();
        QPainterPath shape;
        shape.addEllipse(g.flask, r, r);
        QPainterPath neck;
        neck.addRect(QRectF(cx - 0.25 * r, cy - 1.9 * r, 0.5 * r, 1.9 * r));
        shape = shape.united(neck);
        if (g.flatFlask) {
            QPainterPath keep;
            keep.addRect(QRectF(cx - 2 * r, cy - 3 * r, 4 * r, 3.85 * r));
            shape = shape.intersected(keep);
        }
        shape = shape.simplified();
        p.fillPath(shape, argb(kGlass));
        p.save();
        p.setClipPath(shape, Qt::IntersectClip);
        p.fillRect(QRectF(QPointF(cx - 2 * r, cy + 0.1 * r), QPointF(cx + 2 * r, cy + 2 * r)), argb(kLiquid));
        SeededRandom rng(2);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(kLightGrey));
        for (int i = 0; i < 9; ++i) {
            const double gx = cx + (rng.nextDouble() * 1.2 - 0.6) * r;
            const double gy = cy + (0.6 + 0.2 * rng.nextDouble()) * r;
            p.drawEllipse(QPointF(gx, gy), 3, 3);
        }
        p.restore();
        p.strokePath(shape, glassPen);
        // The thistle funnel.
        const double sx = cx - 0.08 * r;
        p.setPen(strokePaint(argb(kDark), 5));
        p.drawLine(QPointF(sx, cy - 2.5 * r), QPointF(sx, cy + 0.6 * r));
        p.setPen(glassPen);
        p.setBrush(argb(kGlass));
        p.drawEllipse(QPointF(sx, cy - 2.5 * r - 6), 0.35 * r, 7);
        labels.push_back({QStringLiteral("thistle funnel"), QPointF(sx, cy - 2.5 * r - 22)});
    }

    if (g.drier == Drier::quicklime) {
        const QRectF d = g.drierBox;
        p.setPen(glassPen);
        p.setBrush(argb(kGlass));
        p.drawRect(d);
        SeededRandom rng(4);
        p.setBrush(argb(0xFFF5F5F4));
        p.setPen(strokePaint(argb(kLightGrey), 1));
        for (int i = 0; i < 24; ++i)
            p.drawEllipse(QPointF(d.left() + 4 + rng.nextDouble() * (d.width() - 8),
                                  d.top() + 4 + rng.nextDouble() * (d.height() - 8)),
                          4, 4);
        labels.push_back({QStringLiteral("quicklime"), QPointF(d.center().x(), d.top() - 12)});
    } else if (g.drier == Drier::washBottle) {
        const QRectF d = g.drierBox;
        QPainterPath bottle;
        bottle.addRoundedRect(d, 8, 8);
        p.fillPath(bottle, argb(kGlass));
        p.save();
        p.setClipPath(bottle, Qt::IntersectClip);
        p.fillRect(QRectF(QPointF(d.left(), d.bottom() - 0.65 * d.height()), d.bottomRight()), argb(0xFFFEF3C7));
        p.restore();
        p.strokePath(bottle, glassPen);
        labels.push_back({QStringLiteral("conc. H₂SO₄"), QPointF(d.center().x(), d.top() - 12), true});
    }

    for (const auto& points : l.pipes) pipe(p, points);

    switch (g.method) {
    case Collect::syringe: {
        const QRectF b = l.barrel;
        p.setPen(glassPen);
        p.setBrush(argb(kGlass));
        p.drawRect(b);
        for (int i = 1; i <= 9; ++i) p.drawLine(QPointF(b.left() + i * b.width() / 10, b.top()),
                                                 QPointF(b.left() + i * b.width() / 10, b.top() + 8));
        labels.push_back({QStringLiteral("gas syringe"), QPointF(b.center().x(), b.bottom() + 14)});
        break;
    }
    case Collect::downward:
    case Collect::upward: {
        const bool up = g.method == Collect::upward;
        const QRectF jar = g.vessel;
        p.setPen(glassPen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(jarPath(jar, up));
        if (up) {
            const double rod = jar.right() + 26;
            p.setPen(strokePaint(argb(kDarkGrey), 4));
            p.drawLine(QPointF(rod, c), QPointF(rod, jar.top() + 10));
            p.setPen(Qt::NoPen);
            p.setBrush(argb(kDarkGrey));
            p.drawRect(QRectF(rod - 17 - 15, jar.top() + 0.35 * jar.height() - 4, 30, 8));
            p.drawRect(QRectF(rod - 22, c - 6, 44, 6));
        }
        labels.push_back({up ? QStringLiteral("jar upside down: the light gas rises into it")
                    : QStringLiteral("the dense gas sinks and pushes the air out"),
                 QPointF(jar.center().x(), jar.top() - 14)});
        break;
    }
    case Collect::water: {
        const QRectF trough = l.trough;
        p.fillRect(QRectF(QPointF(trough.left(), trough.top() + 10), trough.bottomRight()), argb(kLiquid));
        p.setPen(glassPen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{trough.topLeft(), trough.bottomLeft(), trough.bottomRight(), trough.topRight()});
        QPainterPath shelfFill = jarPath(l.shelf, true);
        shelfFill.closeSubpath();
        p.fillPath(shelfFill, argb(0xFFFED7AA));
        p.strokePath(shelfFill, glassPen);
        const QRectF jar = g.vessel;
        p.fillRect(jar, argb(kLiquid));
        p.setBrush(Qt::NoBrush);
        p.drawPath(jarPath(jar, true));
        labels.push_back({QStringLiteral("water"), QPointF(0.96 * W - 30, c - 14)});
        labels.push_back({QStringLiteral("beehive shelf"), QPointF(l.shelf.right() + 46, l.shelf.center().y() - 8)});
        // The delivery tube runs in under the shelf: drawn over the water.
        pipe(p, l.pipes.back());
        break;
    }
    }

    for (const Label& l : labels) gasLabel(p, l.text, l.at, W, l.script);
    const LabelPainter caption =
        label(collectLabel(g.method) + QStringLiteral(": ") + collectNote(g.method) + u'.', 0xFF0E1233, 12, 700, W);
    caption.paint(p, QPointF(W / 2 - caption.width() / 2, c + 6));
    p.restore();
}

void paintGasMoving(QPainter& p, const QSizeF& size, const LabGas& gas, bool dry, double t) {
    if (!(size.width() > 1 && size.height() > 1) || !finite(size.width()) || !finite(size.height())) return;
    const Layout l = layout(size, gas, dry, finite(t) ? t : 1);
    const GasParts& g = l.parts;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);
    const double opacity = g.method == Collect::downward || g.method == Collect::upward ? 0.35 : 0.3;
    if (g.gas.width() > 0 && g.gas.height() > 0) p.fillRect(g.gas, paintColour(gasColour(gas).rgba(), opacity));
    if (g.method == Collect::syringe) {
        const QRectF b = l.barrel;
        p.setPen(Qt::NoPen);
        p.setBrush(argb(kDark));
        p.drawRect(QRectF(l.plunger, b.top() + 1, 4, b.height() - 2));
        p.setPen(strokePaint(argb(kDark), 3));
        p.drawLine(QPointF(l.plunger + 4, b.center().y()), QPointF(l.plunger + 4 + 0.3 * b.width(), b.center().y()));
    }
    const bool water = g.method == Collect::water;
    p.setBrush(water ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    p.setPen(strokePaint(argb(water ? 0xFF2563EB : kDark), 1));
    for (std::size_t i = 0; i < g.bubbles.size(); ++i) {
        // The drier's five bubbles come first, the trough's six after them.
        const bool inTrough = water && i + 6 >= g.bubbles.size();
        const double r = inTrough ? 3.5 : 3;
        p.drawEllipse(g.bubbles[i], r, r);
    }
    p.restore();
}

void paintGasSetup(QPainter& p, const QSizeF& size, const LabGas& gas, bool dry, double t) {
    paintGasStill(p, size, gas, dry);
    paintGasMoving(p, size, gas, dry, t);
}

void paintGasFrame(QPainter& p, const QSizeF& size, const LabGas& gas, bool dry, double t, CachedLayer& still) {
    const QString key = gas.id + (dry ? QStringLiteral(" dried") : QStringLiteral(" wet"));
    still.paint(p, QRectF(QPointF(0, 0), size), key, [&](QPainter& q) { paintGasStill(q, size, gas, dry); });
    paintGasMoving(p, size, gas, dry, t);
}

void drawApparatusTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    p.fillRect(QRectF(QPointF(cx - 62, 0.66 * h), QPointF(cx - 14, 0.82 * h)), c.ghost);
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(cx - 44, 0.2 * h), QPointF(cx - 44, 0.42 * h), QPointF(cx - 72, 0.86 * h),
                             QPointF(cx - 4, 0.86 * h), QPointF(cx - 32, 0.42 * h), QPointF(cx - 32, 0.2 * h)});
    p.fillRect(QRectF(QPointF(cx + 35, 0.3 * h), QPointF(cx + 45, 0.78 * h)), argb(0xFFFFD27A));
    p.setPen(c.faint);
    p.drawRect(QRectF(QPointF(cx + 34, 0.08 * h), QPointF(cx + 46, 0.78 * h)));
    for (int i = 0; i <= 5; ++i) p.drawLine(QPointF(cx + 46, (0.14 + 0.1 * i) * h), QPointF(cx + 54, (0.14 + 0.1 * i) * h));
    p.setPen(c.line);
    p.drawLine(QPointF(cx + 40, 0.78 * h), QPointF(cx + 40, 0.9 * h));
    p.restore();
}

} // namespace qb::apparatus
