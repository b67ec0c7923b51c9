#include "quillbrook_desktop/screens/tools/titration/titration_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/titration/titration_model.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::titration {

namespace {

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

constexpr QRgb kStand = 0xFFC3CADB;
constexpr QRgb kGlass = 0xFFE9EEF9;
constexpr QRgb kEdge = 0xFF9AA7C7;
constexpr QRgb kLiquid = 0xFFD8E6FF;
constexpr QRgb kMeniscus = 0xFF7C93C9;

QPainterPath flaskPath(double bx, double H) {
    QPainterPath p(QPointF(bx - 18, H - 134));
    p.lineTo(bx - 18, H - 108);
    p.lineTo(bx - 75, H - 30);
    p.quadTo(QPointF(bx - 75, H - 22), QPointF(bx - 65, H - 22));
    p.lineTo(bx + 65, H - 22);
    p.quadTo(QPointF(bx + 75, H - 22), QPointF(bx + 75, H - 30));
    p.lineTo(bx + 18, H - 108);
    p.lineTo(bx + 18, H - 134);
    p.closeSubpath();
    return p;
}

QRectF tubeRect(const BenchLayout& l) { return QRectF(QPointF(l.bx - 11, 26), QPointF(l.bx + 11, l.height - 186)); }

// The stand, the empty tube and the flask's glass: under everything else.
void paintBack(QPainter& p, const BenchLayout& l) {
    const double bx = l.bx, H = l.height;
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kStand));
    p.drawRect(QRectF(QPointF(bx - 120, 20), QPointF(bx - 112, H - 16)));
    p.drawRoundedRect(QRectF(QPointF(bx - 150, H - 18), QPointF(bx - 30, H - 6)), 4, 4);
    p.drawRect(QRectF(QPointF(bx - 112, l.y(12.5)), QPointF(bx - 11, l.y(12.5) + 6)));
    p.setBrush(rgba(kGlass));
    p.drawRoundedRect(tubeRect(l), 4, 4);
    p.setBrush(rgba(0xFFF6F8FD));
    p.drawPath(flaskPath(bx, H));
}

// The tube's outline, its scale, the jet, the tip and the flask's outline:
// over the liquids.
void paintFront(QPainter& p, const BenchLayout& l) {
    const double bx = l.bx, H = l.height;
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(kEdge), 1.4));
    p.drawRoundedRect(tubeRect(l), 4, 4);
    for (int v = 0; v <= 50; ++v) {
        const bool five = v % 5 == 0;
        p.setPen(strokePaint(rgba(colours::ink), five ? 1.2 : 0.8));
        p.drawLine(QPointF(bx - 10, l.y(v)), QPointF(five ? bx + 1 : bx - 5, l.y(v)));
        if (five) drawBenchText(p, QString::number(v), QPointF(bx - 17, l.y(v) - 7), 10.5, rgba(colours::ink), true);
    }
    drawBenchText(p, QStringLiteral("cm\u00B3"), QPointF(bx - 17, 8), 10, rgba(colours::muted), true);
    const QRectF jet(QPointF(bx - 5, H - 186), QPointF(bx + 5, H - 152));
    p.fillRect(jet, rgba(kGlass));
    p.setPen(QPen(rgba(kEdge), 0));
    p.drawRect(jet);
    QPainterPath tip(QPointF(bx - 4, H - 156));
    tip.lineTo(bx - 1.5, H - 144);
    tip.lineTo(bx + 1.5, H - 144);
    tip.lineTo(bx + 4, H - 156);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kEdge));
    p.drawPath(tip);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(kEdge), 1.6));
    p.drawPath(flaskPath(bx, H));
    drawBenchText(p, QStringLiteral("B + indicator"), QPointF(bx + 83, H - 46), 11, rgba(colours::muted));
}

void paintMagnifierBox(QPainter& p, const QRectF& box, int reading, bool showReading) {
    const MagnifierLayout m = magnifierLayout(box, reading);
    if (!m.drawn) return;
    p.setPen(strokePaint(rgba(0xFFCBD3E6), 1.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 16, 16);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 16, 16);
    p.setClipPath(clip);
    p.fillRect(QRectF(QPointF(m.x1, box.top()), QPointF(m.x2, box.bottom())), rgba(kGlass));
    const double middle = (m.x1 + m.x2) / 2;
    QPainterPath curve(QPointF(m.x1, m.cy - 10));
    curve.quadTo(QPointF(middle, m.cy + 10), QPointF(m.x2, m.cy - 10));
    QPainterPath liquid = curve;
    liquid.lineTo(m.x2, box.bottom());
    liquid.lineTo(m.x1, box.bottom());
    liquid.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kLiquid));
    p.drawPath(liquid);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(0xFF5A73B5), 2));
    p.drawPath(curve);
    p.setPen(strokePaint(rgba(kEdge), 1.4));
    p.drawLine(QPointF(m.x1, box.top()), QPointF(m.x1, box.bottom()));
    p.drawLine(QPointF(m.x2, box.top()), QPointF(m.x2, box.bottom()));
    for (const ScaleLine& line : m.lines) {
        p.setPen(strokePaint(rgba(colours::ink), line.width));
        p.drawLine(QPointF(m.x1, line.y), QPointF(m.x1 + line.length, line.y));
        if (line.number)
            drawBenchText(p, QString::number(*line.number), QPointF(m.x1 - 8, line.y - 9), 15, rgba(colours::ink), true, 700);
    }
    if (showReading) {
        const QColor orange = rgba(0xFFE8590C);
        p.setPen(strokePaint(orange, 1.6));
        p.drawLine(QPointF(m.x1 - 4, m.cy), QPointF(m.x2 + 14, m.cy));
        drawBenchText(p, cm3(reading), QPointF(m.x2 + 6, m.cy - 20), 12.5, orange, false, 700);
    }
    p.restore();
    drawBenchText(p, QStringLiteral("Magnified: read the bottom of the meniscus"), QPointF(box.left() + 10, box.bottom() + 6), 11,
                  rgba(colours::muted));
}

} // namespace

void drawBenchText(QPainter& painter, const QString& text, const QPointF& at, double size, QColor colour, bool right, int weight) {
    const LabelPainter label = labelPainter(text, colour, size, weight, std::nullopt, Qt::AlignLeft);
    label.paint(painter, right ? at - QPointF(label.width(), 0) : at);
}

void BenchPainter::paint(QPainter& painter, const QSizeF& size, const BenchPicture& picture) {
    const BenchLayout l = benchLayout(size, picture);
    if (!l.drawn) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double bx = l.bx, H = l.height;
    const QRectF still(QPointF(bx - 155, 0), QPointF(bx + 175, H));
    const QString key = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    back_.paint(painter, still, key, [&](QPainter& p) { paintBack(p, l); });

    if (picture.level) {
        const double top = l.y(*picture.level / 100.0);
        painter.fillRect(QRectF(QPointF(bx - 9, top), QPointF(bx + 9, H - 186)), rgba(kLiquid));
        painter.setPen(strokePaint(rgba(kMeniscus), 1.5));
        painter.drawLine(QPointF(bx - 9, top), QPointF(bx + 9, top));
    }

    painter.save();
    painter.setClipPath(flaskPath(bx, H));
    painter.fillRect(QRectF(QPointF(bx - 150, l.surface), QPointF(bx + 150, H - 22)), rgba(picture.flask));
    if (picture.flash > 0) {
        QColor flash = rgba(picture.flashColour);
        flash.setAlphaF(std::min(1.0, 0.85 * picture.flash));
        painter.setPen(Qt::NoPen);
        painter.setBrush(flash);
        painter.drawEllipse(QPointF(bx, l.surface + 10), (20 + 70 * picture.flash) / 2, 8);
    }
    painter.restore();

    front_.paint(painter, still, key, [&](QPainter& p) { paintFront(p, l); });

    // The tap: across the jet while closed, along it while open.
    const QRectF bar = picture.flowing ? QRectF(bx - 3.5, H - 189, 7, 30) : QRectF(bx - 15, H - 177.5, 30, 7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(picture.flowing ? 0xFF2563EB : 0xFF475467));
    painter.drawRoundedRect(bar, 3, 3);
    painter.setBrush(rgba(0xFF344054));
    painter.drawEllipse(QPointF(bx, H - 174), 6, 6);

    if (l.stream) {
        painter.setPen(strokePaint(rgba(0xFF9DB7EE), 2.4));
        painter.drawLine(QPointF(bx, l.tipY()), QPointF(bx, l.surface));
    } else if (l.dropCentre) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(0xFF7C9EE6));
        painter.drawEllipse(*l.dropCentre, 3, 4);
    }

    if (l.magnifier && picture.level) {
        const QRectF box = *l.magnifier;
        const QPointF point(bx + 11, l.y(*picture.level / 100.0));
        painter.setPen(strokePaint(rgba(0xFFB4BED6), 1.2));
        painter.drawLine(point, QPointF(box.left(), box.center().y()));
        const QRectF region(box.left() - 2, box.top() - 2, std::max(box.width() + 4, 300.0), box.height() + 30);
        magnifier_.paint(painter, region,
                         key + QStringLiteral("|%1|%2|%3x%4")
                                   .arg(*picture.level)
                                   .arg(picture.showReading ? 1 : 0)
                                   .arg(box.width())
                                   .arg(box.height()),
                         [&](QPainter& p) { paintMagnifierBox(p, box, *picture.level, picture.showReading); });
    }
    painter.restore();
}

void drawTitrationTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    p.setPen(Qt::NoPen);
    p.setBrush(c.ghost);
    p.drawRoundedRect(QRectF(cx - 7, 10, 14, h / 2), 3, 3);
    QColor liquid = Qt::white;
    liquid.setAlphaF(0.7);
    p.fillRect(QRectF(cx - 5, 0.18 * h + 14, 10, 0.32 * h - 6), liquid);
    for (int i = 0; i <= 5; ++i) {
        const double y = 16 + 0.07 * h * i;
        p.setPen(c.faint);
        p.drawLine(QPointF(cx - 7, y), QPointF(cx - 1, y));
    }
    p.setPen(c.goldLine);
    p.drawLine(QPointF(cx - 13, h / 2 + 14), QPointF(cx + 13, h / 2 + 14));
    p.setPen(Qt::NoPen);
    p.setBrush(c.gold);
    p.drawEllipse(QPointF(cx, h / 2 + 26), 3.5, 3.5);
    QPainterPath flask(QPointF(cx - 29, 0.82 * h));
    flask.lineTo(cx - 44, h - 12);
    flask.lineTo(cx + 44, h - 12);
    flask.lineTo(cx + 29, 0.82 * h);
    flask.closeSubpath();
    p.drawPath(flask);
    QPainterPath outline(QPointF(cx - 10, 0.62 * h));
    outline.lineTo(cx - 10, 0.68 * h);
    outline.lineTo(cx - 44, h - 12);
    outline.lineTo(cx + 44, h - 12);
    outline.lineTo(cx + 10, 0.68 * h);
    outline.lineTo(cx + 10, 0.62 * h);
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
}

} // namespace qb::titration
