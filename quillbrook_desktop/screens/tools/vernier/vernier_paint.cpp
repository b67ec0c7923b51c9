#include "quillbrook_desktop/screens/tools/vernier/vernier_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace qb::vernier {

namespace {

constexpr QRgb kLightSteel = 0xFFDDE2EE;
constexpr QRgb kSteel = 0xFFB7C0DB;
constexpr QRgb kPlate = 0xFFC9D2EA;
constexpr QRgb kDarkSteel = 0xFF9AA3BF;
constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kOrange = 0xFFE8590C;
constexpr QRgb kCaption = 0xFF5F6690;
constexpr QRgb kCaptionDark = 0xFF3B4170;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

// A drawing's text: its top-left corner at `at`, moved left by its whole
// width when `right`, else by half of it when `centre`.
void label(QPainter& p, const QString& text, const QPointF& at, double size, bool centre = true,
           QRgb colour = kInk, bool right = false, int weight = 500) {
    const LabelPainter painter = labelPainter(text, rgba(colour), size, weight);
    const double shift = right ? painter.width() : centre ? painter.width() / 2 : 0;
    painter.paint(p, QPointF(at.x() - shift, at.y()));
}

void fill(QPainter& p, const QRectF& r, QRgb colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colour));
    p.drawRect(r);
}

void polygon(QPainter& p, std::initializer_list<QPointF> points, QRgb colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colour));
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void lines(QPainter& p, const std::vector<ScaleLine>& list) {
    for (const ScaleLine& l : list) {
        p.setPen(strokePaint(rgba(l.orange ? kOrange : kInk), l.width));
        p.drawLine(l.line);
    }
}

void texts(QPainter& p, const std::vector<ScaleText>& list) {
    for (const ScaleText& t : list)
        label(p, t.text, t.at, t.size, t.centre, t.caption ? kCaption : t.orange ? kOrange : kInk,
              false, t.weight);
}

// A rectangle with only its lower (or right) corners rounded.
QPainterPath roundedBelow(const QRectF& r, double radius, bool right) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    QPainterPath square;
    square.addRect(right ? QRectF(r.left(), r.top(), r.width() / 2, r.height())
                         : QRectF(r.left(), r.top(), r.width(), r.height() / 2));
    return path.united(square);
}

void paintVernierScales(QPainter& p, const VernierScales& s) {
    p.save();
    p.setClipRect(s.rect);
    fill(p, s.band, kLightSteel);
    lines(p, s.mainLines);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kPlate));
    p.drawPath(roundedBelow(s.plate, 6, false));
    lines(p, s.vernierLines);
    if (s.meeting) lines(p, {*s.meeting});
    texts(p, s.texts);
    p.restore();
}

void paintMicrometerScales(QPainter& p, const MicrometerScales& s) {
    p.save();
    p.setClipRect(s.rect);
    fill(p, s.sleeve, kLightSteel);
    p.setPen(strokePaint(rgba(kInk), 1.3));
    p.drawLine(s.datum);
    lines(p, s.sleeveLines);
    QLinearGradient steel(s.thimble.topLeft(), s.thimble.bottomLeft());
    steel.setColorAt(0, rgba(kSteel));
    steel.setColorAt(0.5, rgba(0xFFE9ECF6));
    steel.setColorAt(1, rgba(kSteel));
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    if (s.thimble.width() > 0) p.drawPath(roundedBelow(s.thimble, 10, true));
    p.setPen(strokePaint(rgba(kDarkSteel), 2));
    p.drawLine(QLineF(s.edge, s.rect.top() + 4, s.edge, s.rect.bottom() - 4));
    lines(p, s.thimbleLines);
    texts(p, s.texts);
    p.restore();
}

} // namespace

void paintVernier(QPainter& p, const QSizeF& size, const Gauge& gauge, bool shown) {
    const VernierDrawing v = vernierDrawing(size.width(), size.height(), gauge, shown);
    if (!v.drawn) return;
    const double c = v.c, x0 = v.x0, xv = v.xv, jaw = v.jawEnd;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The beam and its centimetre ticks.
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kLightSteel));
    p.drawRoundedRect(QRectF(QPointF(20, 26), QPointF(20 + 140 * c, 48)), 4, 4);
    p.setPen(strokePaint(rgba(kDarkSteel), 1.3));
    for (int i = 0; i <= 13; ++i) p.drawLine(QPointF(x0 + 10 * i * c, 40), QPointF(x0 + 10 * i * c, 48));
    // The fixed jaw, the slide and the moving jaw.
    fill(p, QRectF(QPointF(20, 16), QPointF(x0, 48)), kSteel);
    polygon(p, {QPointF(x0 - 14, 48), QPointF(x0, 48), QPointF(x0, jaw), QPointF(x0 - 6, jaw)}, kSteel);
    fill(p, QRectF(QPointF(xv, 20), QPointF(xv + 46, 62)), kPlate);
    polygon(p, {QPointF(xv + 14, 62), QPointF(xv, 62), QPointF(xv, jaw), QPointF(xv + 6, jaw)}, kSteel);
    // The block between the jaws, with its grain.
    const double blockBottom = 0.36 * size.height() - 14;
    if (xv > x0 && blockBottom > 70) {
        fill(p, QRectF(QPointF(x0, 70), QPointF(xv, blockBottom)), 0xFFE3B47C);
        p.setPen(strokePaint(rgba(0xFFC98F52), 1.2));
        for (int i = 1; i <= 3; ++i) {
            const double y = 70 + i * (0.36 * size.height() - 84) / 4;
            p.drawLine(QPointF(x0 + 3, y), QPointF(xv - 3, y + 2));
        }
    }
    label(p, QStringLiteral("The scales, magnified below"), QPointF(size.width() - 4, 0), 11.5, false, kCaption, true);
    if (v.magnified) paintVernierScales(p, *v.magnified);
    if (v.closed) {
        label(p, QStringLiteral("With the jaws closed"), v.closedRect.topLeft() - QPointF(0, 20), 12, false, kCaptionDark,
              false, 600);
        paintVernierScales(p, *v.closed);
    }
    p.restore();
}

void paintMicrometer(QPainter& p, const QSizeF& size, const Gauge& gauge, bool shown) {
    const MicrometerDrawing m = micrometerDrawing(size.width(), size.height(), gauge, shown);
    if (!m.drawn) return;
    const double c = m.c, d = m.d, a = m.axis, r = m.wireRadius;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.moveTo(c + 30, a);
    frame.lineTo(c, a);
    frame.lineTo(c, d - 12);
    frame.lineTo(c + 170, d - 12);
    frame.lineTo(c + 170, a + 8);
    p.setPen(strokePaint(rgba(0xFF2E3A6E), 14));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    fill(p, QRectF(QPointF(c + 22, a - 9), QPointF(c + 42, a + 9)), kDarkSteel);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(0xFFFF9F1C));
    p.drawEllipse(QPointF(c + 42 + r, a), r, r);
    fill(p, QRectF(QPointF(c + 42 + 2 * r, a - 7), QPointF(c + 180, a + 7)), kLightSteel);
    fill(p, QRectF(QPointF(c + 160, a - 14), QPointF(c + 300, a + 14)), kLightSteel);
    p.setBrush(rgba(kSteel));
    p.drawRoundedRect(QRectF(QPointF(c + 300, a - 22), QPointF(c + 400, a + 22)), 8, 8);
    p.setBrush(rgba(kDarkSteel));
    p.drawRoundedRect(QRectF(QPointF(c + 400, a - 12), QPointF(c + 440, a + 12)), 5, 5);
    label(p, QStringLiteral("The scales, magnified below"), QPointF(size.width() - 4, 0), 11.5, false, kCaption, true);
    if (m.magnified) paintMicrometerScales(p, *m.magnified);
    if (m.closed) {
        label(p, QStringLiteral("Closed"), m.closedRect.topLeft() - QPointF(0, 20), 12, false, kCaptionDark, false, 600);
        paintMicrometerScales(p, *m.closed);
    }
    p.restore();
}

void drawVernierTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double top = 0.32 * c.h;
    c.fillRounded(QRectF(QPointF(c.cx - 92, top), QPointF(c.cx + 92, top + 20)), 3, c.ghost);
    for (int i = 0; i <= 17; ++i) {
        const double x = c.cx - 84 + 9.5 * i;
        c.stroke(QPointF(x, top), QPointF(x, top + (i % 5 == 0 ? 10 : 6)), c.faint);
    }
    c.stroke(QPointF(c.cx - 88, top), QPointF(c.cx - 88, 0.82 * c.h), c.line);
    c.fillRounded(QRectF(QPointF(c.cx - 6, top + 20), QPointF(c.cx + 58, top + 36)), 3, c.solid);
    c.stroke(QPointF(c.cx - 2, top + 36), QPointF(c.cx - 2, 0.82 * c.h), c.line);
    p.restore();
}

} // namespace qb::vernier
