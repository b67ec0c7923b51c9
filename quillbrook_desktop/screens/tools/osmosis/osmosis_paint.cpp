#include "quillbrook_desktop/screens/tools/osmosis/osmosis_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::osmosis {

namespace {

constexpr double kPi = std::numbers::pi;

// The osmometer and the cell need a panel of at least 60 × 40 px.
bool hasRoom(const QSizeF& size) { return size.width() >= 60 && size.height() >= 40; }

QColor rgba(QRgb c, double opacity = 1) { return paintColour(c, opacity); }

QColor blend(QRgb a, QRgb b, double t) {
    const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// A label placed by a corner or centre worked out from its measured size.
LabelPainter label(const QString& text, QRgb colour, double size, int weight = 700) {
    return labelPainter(text, rgba(colour), size, weight);
}

void openLine(QPainter& p, std::initializer_list<QPointF> points, const QPen& pen) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) path.moveTo(point);
        else path.lineTo(point);
        first = false;
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A blue arrow: its line, then a filled head whose tip is the line's end.
void arrow(QPainter& p, const QLineF& line, QRgb colour) {
    p.setPen(strokePaint(rgba(colour), 2));
    p.drawLine(line);
    const double length = line.length();
    if (!(length > 0)) return;
    const QPointF along = (line.p2() - line.p1()) / length;
    const QPointF across(-along.y(), along.x());
    const QPointF base = line.p2() - along * 7;
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colour));
    p.drawPolygon(QPolygonF{line.p2(), base + across * 4, base - across * 4});
}

} // namespace

QColor solutionTint(double t) { return blend(0xFFDDEEFB, 0xFFFDE68A, safeClamp(t, 0, 1)); }

QPointF TankLayout::disc(const QPointF& unit) const {
    return {left + 6 + unit.x() * (right - left - 12), 56 + unit.y() * (bottom - 62)};
}

std::optional<TankLayout> tankLayout(const QSizeF& size, double celsius) {
    const double w = size.width(), h = size.height();
    const TankLayout l{0.06 * w, 0.94 * w, h - 60, blend(0xFFDDEEFB, 0xFFFFE4E6, 0.5 * safeClamp((celsius - 5) / 55, 0, 1))};
    if (!(l.right - l.left - 12 > 0) || !(l.bottom - 62 > 0)) return std::nullopt;
    return l;
}

void paintTank(QPainter& p, const QSizeF& size, const std::vector<QPointF>& points, double seconds, double celsius) {
    const auto l = tankLayout(size, celsius);
    if (!l) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(l->left, 50), QPointF(l->right, l->bottom)), l->water);
    openLine(p, {{l->left, 50}, {l->left, l->bottom}, {l->right, l->bottom}, {l->right, 50}}, strokePaint(rgba(colours::slate), 3));
    const double middle = (l->left + l->right) / 2;
    p.setPen(strokePaint(rgba(0xFFCBD5E1), 1.2));
    p.drawLine(QPointF(middle, 56), QPointF(middle, l->bottom - 6));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(0xFF7C3AED, 0.85));
    for (const QPointF& unit : points) p.drawEllipse(l->disc(unit), 4, 4);

    const double g = Diffusion::rightHalfOf(points);
    const double span = l->right - l->left;
    const auto half = [&](double fraction, double x) {
        const LabelPainter text = label(num(fraction * 100, 0) + QStringLiteral("%"), colours::dark, 14);
        text.paint(p, QPointF(x - text.width() / 2, l->bottom + 10));
    };
    half(1 - g, l->left + 0.25 * span);
    half(g, l->left + 0.75 * span);
    const LabelPainter title = label(num(seconds) + QStringLiteral(" s at ") + num(celsius) + QStringLiteral(" \u00B0C"), colours::dark, 15);
    title.paint(p, QPointF((size.width() - title.width()) / 2, 12));
    p.restore();
}

std::optional<OsmometerLayout> osmometerLayout(const QSizeF& size, double inside, double outside, double minutes) {
    const double w = size.width(), h = size.height();
    if (!hasRoom(size)) return std::nullopt;
    OsmometerLayout l;
    l.axis = 0.42 * w;
    l.top = 0.5 * h;
    l.bottom = 0.94 * h;
    const double bagHeight = 0.55 * (l.bottom - l.top);
    const QPointF bagCentre(l.axis, (l.top + l.bottom) / 2 + 20);
    l.bag = QRectF(bagCentre.x() - 55, bagCentre.y() - bagHeight / 2, 110, bagHeight);
    const double bagTop = l.bag.top();
    l.start = (bagTop + 40) / 2;
    l.scale = ((bagTop - 40) / 2) / 40;
    l.rise = osmometerRise(inside, outside, minutes);
    // A large rise stops 4 px under the tube's top; a bag top above that
    // leaves the tube empty.
    l.columnTop = safeClamp(l.start - l.rise * l.scale, 44, bagTop);
    if (l.columnTop < bagTop) l.column = QRectF(QPointF(l.axis - 4, l.columnTop), QPointF(l.axis + 4, bagTop));
    if (std::abs(inside - outside) > 1e-9) {
        const bool in = inside > outside;
        for (double y : {bagTop + 30, bagCentre.y(), l.bag.bottom() - 30})
            for (double s : {-1.0, 1.0}) {
                if (in) l.arrows.emplace_back(QPointF(l.axis + 89 * s, y), QPointF(l.axis + 61 * s, y));
                else l.arrows.emplace_back(QPointF(l.axis + 49 * s, y), QPointF(l.axis + 89 * s, y));
            }
    }
    return l;
}

void paintOsmometer(QPainter& p, const QSizeF& size, double inside, double outside, double minutes) {
    const auto l = osmometerLayout(size, inside, outside, minutes);
    if (!l) return;
    const double a = l->axis, w = size.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(a - 120, l->top + 20), QPointF(a + 120, l->bottom)), solutionTint(0.8 * outside));
    openLine(p, {{a - 120, l->top}, {a - 120, l->bottom}, {a + 120, l->bottom}, {a + 120, l->top}},
             strokePaint(rgba(colours::slate), 3));
    const QColor bagTint = solutionTint(0.8 * inside);
    p.setPen(strokePaint(rgba(colours::tool), 2.4));
    p.setBrush(bagTint);
    p.drawRoundedRect(l->bag, 40, 40);
    p.setPen(strokePaint(rgba(colours::slate), 2));
    p.drawLine(QPointF(a - 5, 40), QPointF(a - 5, l->bag.top()));
    p.drawLine(QPointF(a + 5, 40), QPointF(a + 5, l->bag.top()));
    if (l->column) p.fillRect(*l->column, bagTint);

    p.setPen(strokePaint(rgba(colours::grey), 1.4));
    p.drawLine(QPointF(a - 18, l->start), QPointF(a - 8, l->start));
    const LabelPainter start = label(QStringLiteral("start"), colours::grey, 11, 600);
    start.paint(p, QPointF(a - 22 - start.width(), l->start - start.height() / 2));
    const LabelPainter reading = label((l->rise >= 0 ? QStringLiteral("+") : QString(QChar(0x2212))) +
                                           num(std::abs(l->rise), 1) + QStringLiteral(" mm"),
                                       colours::dark, 13);
    reading.paint(p, QPointF(a + 14, l->columnTop - reading.height() / 2));
    for (const QLineF& line : l->arrows) arrow(p, line, 0xFF2563EB);

    const LabelPainter legend = label(QStringLiteral("Inside: ") + num(inside, 1) + QStringLiteral(" mol/dm\u00B3 sugar\nBeaker: ") +
                                          (outside == 0 ? QStringLiteral("distilled water") : num(outside, 1) + QStringLiteral(" mol/dm\u00B3")) +
                                          QStringLiteral("\nBlue arrows: water"),
                                      colours::dark, 12, 600);
    legend.paint(p, QPointF(w - 10 - legend.width(), l->top));
    const LabelPainter title = label(QStringLiteral("After ") + num(minutes) + QStringLiteral(" minutes"), colours::dark, 15);
    title.paint(p, QPointF(w - 10 - title.width(), 12));
    p.restore();
}

std::optional<PotatoPlot> potatoPlot(const QSizeF& size) {
    const QRectF plot(QPointF(60, 40), QPointF(size.width() - 30, size.height() - 60));
    if (!(plot.width() > 0) || !(plot.height() > 0)) return std::nullopt;
    return PotatoPlot{plot};
}

QString gridLabel(int percent) {
    if (percent > 0) return QStringLiteral("+") + QString::number(percent);
    return QString::number(percent);  // a plain hyphen-minus
}

void paintPotato(QPainter& p, const QSizeF& size, const Potato& potato) {
    const auto g = potatoPlot(size);
    if (!g) return;
    const QRectF& plot = g->plot;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int percent = -30; percent <= 20; percent += 10) {
        const double y = g->y(percent);
        p.setPen(percent == 0 ? strokePaint(rgba(colours::dark), 1.6) : strokePaint(rgba(0xFFE3E7F7), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const LabelPainter text = label(gridLabel(percent), colours::grey, 11, 600);
        text.paint(p, QPointF(plot.left() - 8 - text.width(), y - text.height() / 2));
    }
    for (double c : kSolutions) {
        const LabelPainter text = label(num(c, 1), colours::grey, 11, 600);
        text.paint(p, QPointF(g->x(c) - text.width() / 2, plot.bottom() + 6));
    }
    const LabelPainter axis = label(QStringLiteral("sucrose (mol/dm\u00B3)"), colours::dark, 12, 600);
    axis.paint(p, QPointF(plot.center().x() - axis.width() / 2, plot.bottom() + 26));
    p.setPen(strokePaint(rgba(colours::dark), 1.6));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    label(QStringLiteral("% change in mass"), colours::dark, 12, 600).paint(p, QPointF(10, 14));

    QPolygonF curve;
    for (int i = 0; i <= 100; ++i) {
        const double c = i / 100.0;
        curve << QPointF(g->x(c), g->y(potato.change(c)));
    }
    p.setPen(strokePaint(rgba(colours::tool), 2.4, true));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(curve);
    p.setPen(strokePaint(rgba(colours::dark), 2));
    for (double c : kSolutions) {
        const QPointF at(g->x(c), g->y(potato.recorded(c)));
        p.drawLine(at + QPointF(-5, -5), at + QPointF(5, 5));
        p.drawLine(at + QPointF(-5, 5), at + QPointF(5, -5));
    }
    label(QStringLiteral("Water in: the strips gain mass"), colours::tool, 12, 600)
        .paint(p, QPointF(plot.left() + 0.05 * plot.width(), g->y(20)));
    label(QStringLiteral("Water out: they lose it"), 0xFFB91C1C, 12, 600).paint(p, QPointF(plot.left() + 0.6 * plot.width(), g->y(-8)));
    p.restore();
}

double fragmentStart(int i) { return 2 * kPi * i / 9 + 2; }

CellShapes cellShapes(const QSizeF& size, CellKind kind, Bathed bathed) {
    CellShapes s;
    s.centre = QPointF(size.width() / 2, size.height() / 2 + 10);
    const QPointF& c = s.centre;
    if (kind == CellKind::plant) {
        s.shrink = bathed == Bathed::water ? 0 : bathed == Bathed::isotonic ? 6 : 46;
        s.wall = QRectF(c.x() - 130, c.y() - 95, 260, 190);
        const double w = 248 - 2 * s.shrink, h = 178 - 2 * s.shrink;
        s.cytoplasm = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
        return s;
    }
    s.radius = bathed == Bathed::water ? 0 : bathed == Bathed::isotonic ? 70 : 52;
    if (bathed == Bathed::water) {
        // The same fragments at every paint.
        SeededRandom rng(5);
        for (int i = 0; i < 9; ++i) {
            const double f = 90 + 20 * rng.nextDouble();
            const double theta = 2 * kPi * i / 9;
            const QPointF at = c + f * QPointF(std::cos(theta), std::sin(theta));
            s.fragments.emplace_back(at.x() - 22, at.y() - 22, 44, 44);
        }
        return s;
    }
    for (int i = 0; i <= 72; ++i) {
        const double theta = 2 * kPi * (i % 72) / 72;
        const double r = s.radius + (bathed == Bathed::strong ? 6 * std::sin(12 * theta) : 0);
        s.outline.push_back(c + r * QPointF(std::cos(theta), std::sin(theta)));
    }
    return s;
}

void paintCell(QPainter& p, const QSizeF& size, CellKind kind, Bathed bathed) {
    if (!hasRoom(size)) return;
    const int n = bathed == Bathed::water ? 0 : bathed == Bathed::isotonic ? 1 : 2;
    const CellShapes s = cellShapes(size, kind, bathed);
    const QPointF& c = s.centre;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), solutionTint(0.4 * n));
    if (kind == CellKind::plant) {
        p.setPen(strokePaint(rgba(0xFF166534), 6));
        p.setBrush(rgba(0xFFDCFCE7));
        p.drawRect(s.wall);
        if (bathed == Bathed::strong) p.fillRect(s.wall.adjusted(3, 3, -3, -3), rgba(0xFFFDE68A));
        p.setPen(strokePaint(rgba(0xFF15803D), 1.6));
        p.setBrush(rgba(0xFFBBF7D0));
        p.drawRoundedRect(s.cytoplasm, s.shrink + 10, s.shrink + 10);
        const double f = bathed == Bathed::water ? 1 : bathed == Bathed::isotonic ? 0.85 : 0.45;
        p.setPen(strokePaint(rgba(0xFF0369A1), 1.4));
        p.setBrush(rgba(0xFFE0F2FE));
        p.drawEllipse(c, 95 * f, 60 * f);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(0xFF86198F, 0.7));
        p.drawEllipse(c + QPointF(s.shrink - 90, s.shrink - 50), 16, 16);
        label(QStringLiteral("cell wall"), colours::dark, 12, 600).paint(p, QPointF(s.wall.right() + 10, s.wall.top()));
        const LabelPainter vacuole = label(QStringLiteral("vacuole"), 0xFF0369A1, 12, 600);
        vacuole.paint(p, c - QPointF(vacuole.width() / 2, vacuole.height() / 2));
    } else if (bathed == Bathed::water) {
        p.setPen(strokePaint(rgba(0xFFB91C1C), 3));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < int(s.fragments.size()); ++i) {
            // Qt's arcs turn anticlockwise on screen; these angles turn clockwise.
            const double start = fragmentStart(i);
            QPainterPath arc;
            arc.arcMoveTo(s.fragments[std::size_t(i)], -start * 180 / kPi);
            arc.arcTo(s.fragments[std::size_t(i)], -start * 180 / kPi, -1.4 * 180 / kPi);
            p.drawPath(arc);
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(0xFFEF4444));
        p.drawPolygon(QPolygonF(QList<QPointF>(s.outline.begin(), s.outline.end())));
        if (bathed == Bathed::isotonic) {
            p.setBrush(rgba(0xFFF87171));
            p.drawEllipse(c, 0.45 * s.radius, 0.45 * s.radius);
        }
    }
    const LabelPainter caption = label(cellLabel(kind) + QStringLiteral(" in ") + bathedLabel(bathed).toLower() + QStringLiteral(": ") +
                                           cellIn(kind, bathed).state,
                                       colours::dark, 15);
    caption.paint(p, QPointF((size.width() - caption.width()) / 2, 12));
    p.restore();
}

void drawOsmosisTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(cx - 80, 0.42 * h), QPointF(cx + 80, h - 14)), c.ghost);
    openLine(p, {{cx - 80, 0.3 * h}, {cx - 80, h - 14}, {cx + 80, h - 14}, {cx + 80, 0.3 * h}}, c.line);
    QPen bag = c.line;
    bag.setWidthF(3);
    p.setPen(bag);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(cx - 32, 0.66 * h - 0.17 * h, 64, 0.34 * h), 22, 22);
    QPen tube = c.line;
    tube.setWidthF(2);
    c.stroke(QPointF(cx - 3, 12), QPointF(cx - 3, 0.49 * h), tube);
    c.stroke(QPointF(cx + 3, 12), QPointF(cx + 3, 0.49 * h), tube);
    c.stroke(QPointF(cx, 0.2 * h), QPointF(cx, 0.49 * h), c.goldLine);
    p.setPen(Qt::NoPen);
    for (const auto& [dx, fy] : {std::pair{-58.0, 0.55}, {-54.0, 0.78}, {52.0, 0.6}, {58.0, 0.82}, {-12.0, 0.62}, {10.0, 0.72}}) {
        p.setBrush(std::abs(dx) > 30 ? c.solid : c.gold);
        p.drawEllipse(QPointF(cx + dx, fy * h), 3.5, 3.5);
    }
    p.restore();
}

} // namespace qb::osmosis
