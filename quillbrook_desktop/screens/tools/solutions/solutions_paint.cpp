#include "quillbrook_desktop/screens/tools/solutions/solutions_paint.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::solutions {

namespace {

QColor c(QRgb rgba) { return QColor::fromRgba(rgba); }

// A text with its top-left corner at `at`.
void textAt(QPainter& p, const QString& s, QColor colour, double size, int weight, const QPointF& at) {
    labelPainter(s, colour, size, weight).paint(p, at);
}

// A text centred on x, its top at `top`; returns its height.
double centred(QPainter& p, const QString& s, QColor colour, double size, int weight, double x, double top) {
    const LabelPainter label = labelPainter(s, colour, size, weight);
    label.paint(p, {x - label.width() / 2, top});
    return label.height();
}

// A line of width 2 with a filled head whose tip is `to`, its back corners
// 9 px back and 5 px to either side.
void arrow(QPainter& p, const QPointF& from, const QPointF& to, QColor colour) {
    p.setPen(strokePaint(colour, 2));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0) return;
    const QPointF u = d / len;
    const QPointF nrm(-u.y(), u.x());
    const QPointF back = to - u * 9;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{to, back + nrm * 5, back - nrm * 5});
}

bool noRoom(const QSizeF& size) { return !(size.width() > 0 && size.height() > 0); }

} // namespace

void drawFlask(QPainter& p, const QPointF& base, const QColor& fill, const QString& label, double r) {
    if (!(r > 0) || !std::isfinite(r)) return;
    const QPointF o = base - QPointF(0, r);
    QPainterPath outline(QPointF(o.x() - 0.22 * r, o.y() - 2.3 * r));
    outline.lineTo(o.x() - 0.22 * r, o.y() - 0.92 * r);
    const double start = std::atan2(0.92, -0.22) * 180 / M_PI;
    const double end = std::atan2(0.92, 0.22) * 180 / M_PI + 360;
    outline.arcTo(QRectF(o.x() - r, o.y() - r, 2 * r, 2 * r), start, end - start);
    outline.lineTo(o.x() + 0.22 * r, o.y() - 0.92 * r);
    outline.lineTo(o.x() + 0.22 * r, o.y() - 2.3 * r);
    const double mark = o.y() - 1.55 * r;

    p.save();
    QPainterPath liquid = outline;
    liquid.closeSubpath();
    p.setClipRect(QRectF(QPointF(o.x() - r - 2, mark), QPointF(o.x() + r + 2, base.y() + 2)), Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(liquid);
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::line), 2.6));
    p.drawPath(outline);
    p.setPen(strokePaint(c(colours::line), 1.6));
    p.drawLine(QPointF(o.x() - 0.22 * r - 6, mark), QPointF(o.x() + 0.22 * r + 6, mark));
    const LabelPainter text = labelPainter(label, c(colours::dark), 12, 600);
    text.paint(p, {o.x() + 0.22 * r + 10, mark - text.height() / 2});
}

void paintMake(QPainter& p, const QSizeF& size, const Made& made) {
    if (noRoom(size)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF b(0.2 * w, 0.62 * h);

    // The balance and its pan.
    const QRectF balance(b.x() - 75, b.y() + 34 - 20, 150, 40);
    p.setPen(strokePaint(c(colours::line), 1.6));
    p.setBrush(c(colours::lightGrey));
    p.drawRoundedRect(balance, 8, 8);
    const LabelPainter readOut = labelPainter(n(made.mass, 2) + QStringLiteral(" g"), c(colours::dark), 15);
    readOut.paint(p, balance.center() - QPointF(readOut.width() / 2, readOut.height() / 2));
    p.setPen(strokePaint(c(colours::dark), 3));
    p.drawLine(QPointF(b.x() - 60, b.y() + 8), QPointF(b.x() + 60, b.y() + 8));

    // The heap grows with the square root of the mass.
    const double e = std::sqrt(safeClamp(made.mass, 0, 1e6) / 50) * 30 + 12;
    QPainterPath curve(QPointF(b.x() - 1.4 * e, b.y() + 6));
    curve.quadTo(QPointF(b.x(), b.y() + 6 - 1.6 * e), QPointF(b.x() + 1.4 * e, b.y() + 6));
    QPainterPath heap = curve;
    heap.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c(made.solute.colour.value_or(0xFFF8FAFC)));
    p.drawPath(heap);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::line), 1.2));
    p.drawPath(curve);
    centred(p, made.solute.name, c(colours::dark), 13, 700, b.x(), b.y() + 62);

    arrow(p, {0.36 * w, 0.55 * h}, {0.48 * w, 0.55 * h}, c(colours::grey));

    const double conc = made.concentration();
    const QPointF base(0.7 * w, 0.86 * h);
    const double r = std::min(0.16 * w, 0.2 * h) * (std::sqrt(safeClamp(made.volume, 0, 1e6) / 1000) * 0.45 + 0.55);
    drawFlask(p, base, argb(tint(made.solute.colour, conc)), n(made.volume) + QStringLiteral(" cm³"), r);
    centred(p, threeFigures(conc) + QStringLiteral(" mol/dm³"), c(colours::tool), 16, 700, 0.7 * w, base.y() + 8);
    centred(p, n(made.mass, 2) + QStringLiteral(" g made up to ") + n(made.volume) + QStringLiteral(" cm³"), c(colours::dark),
            15, 700, w / 2, 8);
    p.restore();
}

void paintDilute(QPainter& p, const QSizeF& size, const Dilution& d) {
    if (noRoom(size)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int count = particleCount(d);
    const auto dots = [&](const QRectF& area, double inset) {
        // A fresh generator per beaker: both show the same scatter.
        SeededRandom rng(7);
        p.setPen(Qt::NoPen);
        p.setBrush(c(colours::dark));
        for (int i = 0; i < count; ++i) {
            const double fx = rng.nextDouble();
            const double fy = rng.nextDouble();
            p.drawEllipse(QPointF(area.left() + inset + fx * (area.width() - 2 * inset),
                                  area.top() + inset + fy * (area.height() - 2 * inset)),
                          3.2, 3.2);
        }
    };

    const QRectF stock(0.1 * w, 0.28 * h, 0.18 * w, 0.45 * h);
    p.setPen(strokePaint(c(colours::line), 2));
    p.setBrush(argb(tint(colours::tool, d.stock)));
    p.drawRoundedRect(stock, 10, 10);
    dots(stock, 8);
    centred(p, n(d.pipetted) + QStringLiteral(" cm³ of ") + n(d.stock) + QStringLiteral(" mol/dm³"), c(colours::dark), 13, 700,
            stock.center().x(), stock.bottom() + 12);

    const double mid = stock.center().y();
    arrow(p, {stock.right() + 16, mid}, {0.44 * w, mid}, c(colours::grey));
    centred(p, QStringLiteral("+ water"), c(colours::grey), 12, 600, (stock.right() + 16 + 0.44 * w) / 2, mid - 22);

    const QRectF beaker(QPointF(0.48 * w, 0.14 * h), QPointF(0.92 * w, 0.80 * h));
    const double fraction = safeClamp(std::sqrt(d.madeUp / 1000), 0.3, 1.0);
    const QRectF liquid(beaker.left(), beaker.bottom() - beaker.height() * fraction, beaker.width(), beaker.height() * fraction);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(tint(colours::tool, d.diluted())));
    p.drawRoundedRect(liquid, 10, 10);
    dots(liquid, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::line), 2));
    p.drawRoundedRect(beaker, 10, 10);
    centred(p, n(d.madeUp) + QStringLiteral(" cm³ of ") + threeFigures(d.diluted()) + QStringLiteral(" mol/dm³"),
            c(colours::dark), 13, 700, beaker.center().x(), beaker.bottom() + 12);
    centred(p, QStringLiteral("The same particles, in ") + n(d.factor(), 2) + QStringLiteral(" times the volume"),
            c(colours::dark), 15, 700, w / 2, 8);
    p.restore();
}

void paintPh(QPainter& p, const QSizeF& size, double ph, const QString& name, CachedLayer* still) {
    if (noRoom(size)) return;
    const double w = size.width(), h = size.height();
    const double left = 0.06 * w, width = 0.88 * w;
    const double at = safeClamp(ph, 0, 14);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const auto scale = [=](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        for (int i = 0; i < 140; ++i) {
            const double x0 = left + width * i / 140;
            const double x1 = left + width * (i + 1) / 140 + 0.5;
            q.setBrush(argb(colour(PhIndicator::universal, i / 10.0)));
            q.drawRect(QRectF(QPointF(x0, 40), QPointF(x1, 70)));
        }
        q.setBrush(Qt::NoBrush);
        q.setPen(strokePaint(c(colours::line), 1.2));
        q.drawRoundedRect(QRectF(left, 40, width, 30), 4, 4);
        for (int i = 0; i <= 14; ++i)
            centred(q, QString::number(i), c(colours::dark), 12, 600, left + width * i / 14, 74);
        const std::array<std::pair<const char*, double>, 3> words{{{"acidic", 3.5}, {"neutral", 7.0}, {"alkaline", 10.5}}};
        for (const auto& [word, at] : words)
            centred(q, QString::fromUtf8(word), c(colours::grey), 11.5, 600, left + width * at / 14, 22);
    };
    const QRectF band(0, 0, w, 92);
    if (still)
        still->paint(p, band, QStringLiteral("ph %1").arg(w), scale);
    else
        scale(p);

    const double x = left + width * at / 14;
    p.setPen(Qt::NoPen);
    p.setBrush(c(colours::dark));
    p.drawPolygon(QPolygonF{QPointF(x, 92), QPointF(x - 8, 106), QPointF(x + 8, 106)});

    const QRectF beaker(QPointF(0.08 * w, 0.38 * h), QPointF(0.38 * w, 0.86 * h));
    p.setBrush(argb(colour(PhIndicator::universal, ph)));
    p.drawRect(QRectF(QPointF(beaker.left(), beaker.top() + beaker.height() / 5), beaker.bottomRight()));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::line), 3));
    p.drawPolyline(QPolygonF{beaker.topLeft(), beaker.bottomLeft(), beaker.bottomRight(), beaker.topRight()});
    centred(p, name + QStringLiteral(": pH ") + n(ph, 2), c(colours::dark), 14, 700, beaker.center().x(), beaker.bottom() + 10);

    for (std::size_t i = 0; i < kIndicators.size(); ++i) {
        const PhIndicator indicator = kIndicators[i];
        const double tl = 0.48 * w + 0.12 * w * double(i);
        const double top = 0.42 * h, bottom = 0.76 * h;
        QPainterPath tube(QPointF(tl, top));
        tube.lineTo(tl, bottom - 15);
        tube.arcTo(QRectF(tl, bottom - 30, 30, 30), 180, 180);
        tube.lineTo(tl + 30, top);
        QPainterPath closed = tube;
        closed.closeSubpath();
        p.save();
        p.setClipRect(QRectF(QPointF(tl - 2, top + 0.35 * (bottom - top)), QPointF(tl + 32, bottom + 2)), Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(colour(indicator, ph)));
        p.drawPath(closed);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(c(colours::line), 2));
        p.drawPath(closed);
        QString words = label(indicator);
        const qsizetype space = words.indexOf(u' ');
        if (space >= 0) words[space] = u'\n';
        const double below = centred(p, words, c(colours::dark), 11, 600, tl + 15, bottom + 8);
        centred(p, colourWord(indicator, ph), c(colours::grey), 11, 600, tl + 15, bottom + 8 + below + 2);
    }
    p.restore();
}

void paintCurve(QPainter& p, const QSizeF& size, double base, double v, PhIndicator indicator, CachedLayer* still) {
    if (noRoom(size)) return;
    const double w = size.width(), h = size.height();
    const double plotW = w - 206, plotH = h - 86;
    if (!(plotW > 0 && plotH > 0) || !(base > 0)) return;
    const auto x = [=](double u) { return 56 + plotW * u / 50; };
    const auto y = [=](double q) { return (h - 50) - plotH * q / 14; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const auto chart = [=](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        if (const auto range = changeRange(indicator)) {
            const QColor fill = argb(colour(indicator, (range->first + range->second) / 2));
            QColor faint = fill;
            faint.setAlphaF(0.22f);
            q.setPen(Qt::NoPen);
            q.setBrush(faint);
            q.drawRect(QRectF(QPointF(56, y(range->second)), QPointF(w - 150, y(range->first))));
            const LabelPainter text = labelPainter(label(indicator) + QStringLiteral(" changes"), c(colours::grey), 11, 600);
            text.paint(q, {w - 150 - 4 - text.width(), y(range->second) - 2 - text.height()});
        }
        for (int ph = 0; ph <= 14; ph += 2) {
            q.setPen(strokePaint(c(colours::lightGrey), 1));
            q.drawLine(QPointF(56, y(ph)), QPointF(w - 150, y(ph)));
            const LabelPainter num = labelPainter(QString::number(ph), c(colours::grey), 11, 600);
            num.paint(q, {56 - 8 - num.width(), y(ph) - num.height() / 2});
        }
        for (int u = 0; u <= 50; u += 10) centred(q, QString::number(u), c(colours::grey), 11, 600, x(u), y(0) + 6);
        q.setPen(strokePaint(c(colours::dark), 1.6));
        q.drawLine(QPointF(56, y(0)), QPointF(w - 150, y(0)));
        q.drawLine(QPointF(56, y(0)), QPointF(56, y(14)));
        centred(q, QStringLiteral("NaOH added (cm³)"), c(colours::dark), 12, 600, 56 + plotW / 2, y(0) + 24);
        textAt(q, QStringLiteral("pH"), c(colours::dark), 12, 700, {16, 12});

        const double e = endPoint(base);
        if (e <= 50) {
            q.setPen(strokePaint(c(0xFF7A8BB8), 1.2));
            q.drawLine(QPointF(x(e), y(0)), QPointF(x(e), y(14)));
            textAt(q, QStringLiteral("end point ") + n(e, 1) + QStringLiteral(" cm³"), c(colours::grey), 11, 600,
                   {x(e) + 6, y(14)});
        }
        QPainterPath curve(QPointF(x(0), y(curvePh(base, 0))));
        for (int i = 1; i <= 1000; ++i) {
            const double u = 0.05 * i;
            curve.lineTo(x(u), y(curvePh(base, u)));
        }
        q.setBrush(Qt::NoBrush);
        q.setPen(strokePaint(c(colours::tool), 2.6));
        q.drawPath(curve);
    };
    if (still)
        still->paint(p, QRectF(0, 0, w - 140, h), QStringLiteral("curve %1 %2 %3 %4").arg(base).arg(key(indicator)).arg(w).arg(h),
                     chart);
    else
        chart(p);

    const double now = curvePh(base, v);
    p.setPen(strokePaint(Qt::white, 2));
    p.setBrush(c(colours::red));
    p.drawEllipse(QPointF(x(v), y(now)), 7, 7);

    const double fx = w - 75, fy = 0.62 * h;
    QPainterPath flask(QPointF(fx - 12, fy - 110));
    flask.lineTo(fx - 12, fy - 70);
    flask.lineTo(fx - 52, fy);
    flask.lineTo(fx + 52, fy);
    flask.lineTo(fx + 12, fy - 70);
    flask.lineTo(fx + 12, fy - 110);
    QPainterPath closed = flask;
    closed.closeSubpath();
    p.save();
    p.setClipRect(QRectF(QPointF(fx - 60, fy - 45), QPointF(fx + 60, fy + 1)), Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(colour(indicator, now)));
    p.drawPath(closed);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::line), 2.4));
    p.drawPath(flask);
    centred(p, QStringLiteral("pH ") + n(now, 2), c(colours::dark), 13, 700, fx, fy + 10);
    p.restore();
}

void drawSolutionsTile(ToolArtCanvas& canvas) {
    QPainter& p = canvas.p;
    const double cx = canvas.cx, h = canvas.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double shoulder = 0.42 * h, floor = h - 34;
    const auto half = [&](double yy) { return 14 + (yy - shoulder) * 48 / (floor - shoulder); };
    QPainterPath liquid(QPointF(cx - half(0.64 * h), 0.64 * h));
    liquid.lineTo(cx - 62, floor);
    liquid.lineTo(cx + 62, floor);
    liquid.lineTo(cx + half(0.64 * h), 0.64 * h);
    liquid.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(canvas.ghost);
    p.drawPath(liquid);
    p.setBrush(Qt::NoBrush);
    p.setPen(canvas.line);
    p.drawPolyline(QPolygonF{QPointF(cx - 14, 20), QPointF(cx - 14, shoulder), QPointF(cx - 62, floor), QPointF(cx + 62, floor),
                             QPointF(cx + 14, shoulder), QPointF(cx + 14, 20)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.drawEllipse(QPointF(cx, 8), 4.5, 4.5);

    QPen amber = strokePaint(QColor::fromRgba(0xFFFFD27A), 3);
    amber.setCapStyle(Qt::RoundCap);
    p.setPen(amber);
    p.drawLine(QPointF(cx - 84, h - 14), QPointF(cx + 84, h - 14));
    QColor faint(Qt::white);
    faint.setAlphaF(0.45f);
    p.setPen(strokePaint(faint, 2));
    for (int i = 0; i < 15; ++i) {
        const double mx = cx - 84 + 12 * i;
        p.drawLine(QPointF(mx, h - 14), QPointF(mx, (i == 0 || i == 7 || i == 14) ? h - 25 : h - 20));
    }
    p.restore();
}

} // namespace qb::solutions
