#include "quillbrook_desktop/screens/tools/waves/waves_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_polyline.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/waves/waves_geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace qb::waves {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

QColor c(QRgb rgba, double opacity = 1) {
    QColor colour = QColor::fromRgba(rgba);
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

LabelPainter tp(const QString& text, QRgb colour, double size, int weight = 700) {
    return labelPainter(text, c(colour), size, weight);
}

// Puts a laid-out label at a point: horizontally below −0.35 it ends there,
// above 0.35 it begins there, else it is centred; vertically below −0.35 it
// stands above the point, above 0.35 below it, else centred.
QPointF placed(const LabelPainter& label, const QPointF& at, double ax, double ay) {
    const double x = ax < -0.35 ? at.x() - label.width() : ax > 0.35 ? at.x() : at.x() - label.width() / 2;
    const double y = ay < -0.35 ? at.y() - label.height() : ay > 0.35 ? at.y() : at.y() - label.height() / 2;
    return {x, y};
}

void put(QPainter& p, const LabelPainter& label, const QPointF& at, double ax, double ay) {
    label.paint(p, placed(label, at, ax, ay));
}

void triangle(QPainter& p, const QPointF& tip, const QPointF& along, double back, double halfWidth, const QColor& colour) {
    const QPointF normal(-along.y(), along.x());
    const QPointF base = tip - along * back;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, base + normal * halfWidth, base - normal * halfWidth}));
}

// A double-headed measuring arrow.
void span(QPainter& p, const QPointF& from, const QPointF& to, QRgb colour) {
    p.setPen(strokePaint(c(colour), 1.8));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 8) return;
    const QPointF along = d / length;
    triangle(p, to, along, 8, 4, c(colour));
    triangle(p, from, -along, 8, 4, c(colour));
}

// 6-px dashes with 6-px gaps from `from`, the last cut at `to`.
void dashed(QPainter& p, const QPointF& from, const QPointF& to, const QPen& pen) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0)) return;
    const QPointF along = d / length;
    p.setPen(pen);
    for (double s = 0; s < length; s += 12) p.drawLine(from + along * s, from + along * std::min(s + 6, length));
}

// A label on a white plate at 92 %: its left edge at the point's x, its
// middle at the point's y.
void plate(QPainter& p, const LabelPainter& label, const QPointF& at) {
    const QPointF topLeft(at.x(), at.y() - label.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c(0xFFFFFFFF, 0.92));
    p.drawRoundedRect(QRectF(topLeft, label.size()).adjusted(-3, -3, 3, 3), 4, 4);
    label.paint(p, topLeft);
}

void dot(QPainter& p, const QPointF& at, double radius, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at, radius, radius);
}

void travelArrow(QPainter& p, double w) {
    p.setPen(strokePaint(c(colours::muted), 1.8));
    p.drawLine(QPointF(w - 90, 16), QPointF(w - 26, 16));
    triangle(p, QPointF(w - 20, 16), QPointF(1, 0), 9, 5, c(colours::muted));
    put(p, tp(QStringLiteral("travels"), colours::muted, 12.5, 600), QPointF(w - 96, 16), -1, 0);
}

void transverse(QPainter& p, const WaveBands& b, const Wave& wave, double t) {
    const double w = b.width;
    dashed(p, QPointF(40, b.y0), QPointF(w - 20, b.y0), strokePaint(c(colours::pale), 1.5));
    auto y = [&](double s) { return b.y0 - b.k * s; };
    std::vector<QPointF> line;
    line.reserve(401);
    for (int i = 0; i <= 400; ++i) {
        const double x = i * 0.02;
        line.emplace_back(b.x(x), y(wave.at(x, t)));
    }
    p.setPen(strokePaint(c(colours::teal), 3));
    p.setBrush(Qt::NoBrush);
    drawSegments(p, simplified(line, 0.25));
    for (int i = 0; i <= 40; ++i) {
        const double x = i * 0.2;
        dot(p, QPointF(b.x(x), y(wave.at(x, t))), 3.2, c(colours::ink));
    }
    const double a = wave.amplitude;
    dashed(p, QPointF(b.x(kRedParticle), y(a)), QPointF(b.x(kRedParticle), y(-a)), strokePaint(c(colours::red, 0.4), 1.5));
    dot(p, QPointF(b.x(kRedParticle), y(wave.at(kRedParticle, t))), 7, c(colours::red));

    const double xc = crestAt(wave, t), l = wave.wavelength;
    const double yc = y(a);
    const QPen tick = strokePaint(c(colours::muted), 1.2);
    dashed(p, QPointF(b.x(xc), yc), QPointF(b.x(xc), yc - 22), tick);
    dashed(p, QPointF(b.x(xc + l), yc), QPointF(b.x(xc + l), yc - 22), tick);
    span(p, QPointF(b.x(xc), yc - 16), QPointF(b.x(xc + l), yc - 16), colours::ink);
    put(p, tp(QStringLiteral("\u03BB = ") + w3(l) + QStringLiteral(" m"), colours::ink, 13.5), QPointF(b.x(xc + l / 2), yc - 20), 0, -1);
    if (crestWordShown(b, wave))
        put(p, tp(QStringLiteral("crest"), colours::muted, 12.5, 600), QPointF(b.x(xc) - 8, yc - 4), -1, -1);

    const double xm = b.x(xc + l / 2);
    span(p, QPointF(xm, b.y0), QPointF(xm, y(-a)), colours::amber);
    plate(p, tp(QStringLiteral("A = ") + w3(a) + QStringLiteral(" m"), colours::amber, 13), QPointF(xm + 8, b.y0 + b.k * a / 2));
    put(p, tp(QStringLiteral("trough"), colours::muted, 12.5, 600), QPointF(xm, y(-a) + 6), 0, 1);
}

void longitudinal(QPainter& p, const WaveBands& b, const Wave& wave, double t) {
    const double g = b.rowGap;
    for (int i = 0; i < 7; ++i) {
        const double row = b.y0 + (i - 3) * g;
        for (int j = 0; j <= 80; ++j) {
            const double x = j * 0.1;
            const bool red = i == 3 && j == 20;
            dot(p, QPointF(b.x(longitudinalPlace(wave, x, t)), row), red ? 6 : 2.6, c(red ? colours::red : colours::ink));
        }
    }
    const LabelPainter cLetter = tp(QStringLiteral("C"), colours::teal, 15);
    const LabelPainter rLetter = tp(QStringLiteral("R"), colours::amber, 15);
    for (double x : compressions(wave, t)) put(p, cLetter, QPointF(b.x(x), b.y0 - 3 * g - 10), 0, -1);
    for (double x : rarefactions(wave, t)) put(p, rLetter, QPointF(b.x(x), b.y0 - 3 * g - 10), 0, -1);
    const double xC = firstCompression(wave, t), l = wave.wavelength;
    span(p, QPointF(b.x(xC), b.y0 + 3 * g + 18), QPointF(b.x(xC + l), b.y0 + 3 * g + 18), colours::ink);
    put(p, tp(QStringLiteral("\u03BB = ") + w3(l) + QStringLiteral(" m"), colours::ink, 13.5),
        QPointF(b.x(xC + l / 2), b.y0 + 3 * g + 24), 0, 1);
}

void lowerBand(QPainter& p, const WaveBands& b, const Wave& wave, double t) {
    const double w = b.width, h = b.height, T = wave.period();
    put(p, tp(QStringLiteral("The red particle: displacement against time"), colours::muted, 13, 600),
        QPointF(40, 0.68 * h - 26), 1, -1);
    const QPen axis = strokePaint(c(colours::muted), 1.5);
    p.setPen(axis);
    p.drawLine(QPointF(40, b.y1), QPointF(w - 20, b.y1));
    p.drawLine(QPointF(40, 0.68 * h), QPointF(40, h - 30));
    for (int i = 1; i <= 3; ++i) {
        const double x = b.timeX(i * T, T);
        p.setPen(axis);
        p.drawLine(QPointF(x, b.y1 - 4), QPointF(x, b.y1 + 4));
        put(p, tp(w3(i * T) + QStringLiteral(" s"), colours::muted, 12, 600), QPointF(x, h - 26), 0, 1);
    }
    const double a = wave.amplitude;
    auto y = [&](double tau) { return b.y1 - b.k2 * a * std::sin(kTwoPi * (kRedParticle / wave.wavelength - wave.frequency * tau)); };
    std::vector<QPointF> curve;
    curve.reserve(301);
    for (int i = 0; i <= 300; ++i) {
        const double tau = 3 * T * i / 300;
        curve.emplace_back(b.timeX(tau, T), y(tau));
    }
    p.setPen(strokePaint(c(colours::red), 2.5));
    p.setBrush(Qt::NoBrush);
    drawSegments(p, simplified(curve, 0.25));
    const double tau0 = firstPeakMoment(wave);
    const double top = b.y1 - b.k2 * a;
    span(p, QPointF(b.timeX(tau0, T), top - 10), QPointF(b.timeX(tau0 + T, T), top - 10), colours::ink);
    put(p, tp(QStringLiteral("T = ") + w3(T) + QStringLiteral(" s"), colours::ink, 13), QPointF(b.timeX(tau0 + T / 2, T), top - 14), 0, -1);
    const double tauC = momentShown(wave, t);
    const double xc = b.timeX(tauC, T);
    p.setPen(strokePaint(c(colours::ink, 0.25), 1.5));
    p.drawLine(QPointF(xc, 0.68 * h), QPointF(xc, h - 30));
    dot(p, QPointF(xc, y(tauC)), 6, c(colours::red));
}

} // namespace

void paintWave(QPainter& p, const QSizeF& size, const Wave& wave, bool isLongitudinal, double t) {
    const WaveBands b = waveBands(size.width(), size.height());
    if (!b.drawn || !(wave.wavelength > 0) || !(wave.frequency > 0) || !std::isfinite(t)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    put(p,
        tp(isLongitudinal ? QStringLiteral("The particles, and where they crowd and spread")
                          : QStringLiteral("Displacement against distance, at this moment"),
           colours::muted, 13, 600),
        QPointF(40, 6), 1, 1);
    travelArrow(p, b.width);
    if (isLongitudinal) longitudinal(p, b, wave, t);
    else transverse(p, b, wave, t);
    lowerBand(p, b, wave, t);
    p.restore();
}

void paintHarmonic(QPainter& p, const QSizeF& size, const Harmonic& h, double t) {
    const HarmonicLayout l = harmonicLayout(size.width(), size.height(), h.medium);
    if (!l.drawn || !(h.length > 0) || h.n < 1 || !std::isfinite(t)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double W = size.width(), yM = l.middle, d = l.half, L = h.length;
    const double swing = standingSwing(t);
    auto x = [&](double m) { return l.x(m, L); };
    if (h.medium == Medium::string) {
        p.setPen(Qt::NoPen);
        p.setBrush(c(colours::ink));
        p.drawRect(QRectF(60 - 6, yM - 28, 12, 56));
        p.drawRect(QRectF(W - 60 - 6, yM - 28, 12, 56));
        QPolygonF upper, lower, string;
        for (int i = 0; i <= 200; ++i) {
            const double m = L * i / 200, s = h.shape(m) * d;
            upper << QPointF(x(m), yM - s);
            lower << QPointF(x(m), yM + s);
            string << QPointF(x(m), yM - s * swing);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(c(colours::teal, 0.35), 1.5, true));
        p.drawPolyline(upper);
        p.drawPolyline(lower);
        p.setPen(strokePaint(c(colours::teal), 3.5, true));
        p.drawPolyline(string);
    } else {
        p.setPen(strokePaint(c(colours::ink), 3));
        p.drawLine(QPointF(60, yM - d), QPointF(W - 60, yM - d));
        p.drawLine(QPointF(60, yM + d), QPointF(W - 60, yM + d));
        if (h.medium == Medium::closedPipe) {
            p.setPen(QPen(c(colours::ink), 8, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(60, yM - d - 6), QPointF(60, yM + d + 6));
        }
        QPolygonF upper, lower;
        for (int i = 0; i <= 200; ++i) {
            const double m = L * i / 200, s = 0.8 * d * std::fabs(h.shape(m));
            upper << QPointF(x(m), yM - s);
            lower << QPointF(x(m), yM + s);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(c(colours::teal), 2, true));
        p.drawPolyline(upper);
        p.drawPolyline(lower);
        const double shift = std::min((W - 120) / 40, 14.0);
        const QColor air = c(colours::ink, 0.7);
        for (int i = 0; i < 5; ++i)
            for (int j = 1; j <= 39; ++j) {
                const double m = j * L / 40;
                dot(p, QPointF(x(m) + h.shape(m) * shift * swing, yM + (i - 2) * 0.36 * d), 2.4, air);
            }
    }
    const LabelPainter n = tp(QStringLiteral("N"), colours::red, 15);
    const LabelPainter a = tp(QStringLiteral("A"), colours::teal, 15);
    for (double m : h.nodes()) put(p, n, QPointF(x(m), yM + d + 12), 0, 1);
    for (double m : h.antinodes()) put(p, a, QPointF(x(m), yM - d - 12), 0, -1);
    span(p, QPointF(60, yM + d + 52), QPointF(W - 60, yM + d + 52), colours::ink);
    put(p, tp(QStringLiteral("L = ") + w3(L) + QStringLiteral(" m"), colours::ink, 13.5), QPointF(W / 2, yM + d + 58), 0, 1);
    const LabelPainter lambda = tp(wavelengthText(h), colours::amber, 13.5);
    if (wavelengthArrow(h)) {
        const double end = x(h.wavelength());
        span(p, QPointF(60, yM - d - 50), QPointF(end, yM - d - 50), colours::amber);
        put(p, lambda, QPointF((60 + end) / 2, yM - d - 56), 0, -1);
    } else {
        put(p, lambda, QPointF(W / 2, yM - d - 56), 0, -1);
    }
    put(p, tp(harmonicHeading(h), colours::ink, 15), QPointF(W / 2, 12), 0, 1);
    p.restore();
}

void paintTube(QPainter& p, const QSizeF& size, const ResonanceTube& tube, double columnCm, double t) {
    const TubeLayout l = tubeLayout(size.width(), size.height(), columnCm);
    if (!l.drawn || !(tube.fork > 0) || !std::isfinite(t)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double W = size.width(), H = size.height(), b = l.axis, yW = l.water, yT = l.mouth;
    p.setPen(Qt::NoPen);
    p.setBrush(c(0xFFBAE6FD));
    p.drawRect(QRectF(QPointF(b - 70, H - 46), QPointF(b + 70, H)));
    p.setPen(strokePaint(c(colours::ink), 2));
    p.drawLine(QPointF(b - 70, H - 72), QPointF(b - 70, H));
    p.drawLine(QPointF(b + 70, H - 72), QPointF(b + 70, H));
    put(p, tp(QStringLiteral("water"), 0xFF0369A1, 12.5, 600), QPointF(b + 62, H - 38), -1, 1);

    p.setPen(Qt::NoPen);
    p.setBrush(c(0xFFF1F5F9));
    p.drawRect(QRectF(QPointF(b - 17, yT), QPointF(b + 17, yW)));
    p.setPen(strokePaint(c(colours::ink), 2.5));
    p.drawLine(QPointF(b - 17, yT), QPointF(b - 17, H));
    p.drawLine(QPointF(b + 17, yT), QPointF(b + 17, H));

    const double loud = tube.loudness(columnCm);
    if (soundShown(loud)) {
        const double lambda = tube.wavelengthCm();
        QPolygonF left, right;
        for (int j = 0; j <= 80; ++j) {
            const double a = j * columnCm / 80;
            const double dx = 14 * loud * std::fabs(std::sin(kTwoPi * a / lambda));
            left << QPointF(b - dx, yW - a * l.scale);
            right << QPointF(b + dx, yW - a * l.scale);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(c(colours::teal, 0.75 * loud + 0.25), 2, true));
        p.drawPolyline(left);
        p.drawPolyline(right);
    }

    const double prong = prongSwing(t);
    QPen fork = strokePaint(c(0xFF64748B), 5, true);
    p.setPen(fork);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(b - 9 - prong, yT - 14), QPointF(b - 9 - prong, yT - 60));
    p.drawLine(QPointF(b + 9 + prong, yT - 14), QPointF(b + 9 + prong, yT - 60));
    p.drawArc(QRectF(b - 9, yT - 69, 18, 18), 0, 180 * 16);
    p.drawLine(QPointF(b, yT - 69), QPointF(b, yT - 94));
    put(p, tp(w3(tube.fork) + QStringLiteral(" Hz"), colours::ink, 13), QPointF(b + 22, yT - 54), 1, 0);

    span(p, QPointF(b - 43, yT), QPointF(b - 43, yW), colours::amber);
    put(p, tp(QStringLiteral("L = ") + cm1(columnCm) + QStringLiteral(" cm"), colours::amber, 13.5), QPointF(b - 51, (yT + yW) / 2), -1, 0);

    const QRectF bar(QPointF(W - 70, 0.22 * H), QPointF(W - 44, 0.72 * H));
    p.setPen(Qt::NoPen);
    p.setBrush(c(colours::pale));
    p.drawRoundedRect(bar, 6, 6);
    const double fill = std::clamp(loud, 0.0, 1.0) * bar.height();
    p.setBrush(c(meterColour(loud)));
    p.drawRoundedRect(QRectF(bar.left(), bar.bottom() - fill, bar.width(), fill), 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(c(colours::ink), 1.5));
    p.drawRoundedRect(bar, 6, 6);
    put(p, tp(QStringLiteral("loudness"), colours::muted, 12.5, 600), QPointF(bar.center().x(), 0.72 * H + 8), 0, 1);
    p.restore();
}

void drawWavesTile(ToolArtCanvas& canvas) {
    QPainter& p = canvas.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = canvas.cx, h = canvas.h;
    QPainterPath path(QPointF(cx - 100, 0.34 * h));
    for (int i = 1; i <= 50; ++i) path.lineTo(cx - 100 + 4 * i, 0.34 * h - 18 * std::sin(kTwoPi * i / 25));
    p.setPen(canvas.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    for (int i = 0; i <= 25; ++i) {
        const double x = cx - 100 + 8 * i + 5 * std::sin(kTwoPi * i / 13);
        for (int row = -1; row <= 1; ++row) {
            p.setBrush(row == 0 ? canvas.gold : canvas.solid);
            p.drawEllipse(QPointF(x, 0.72 * h + 9 * row), 2.4, 2.4);
        }
    }
    p.restore();
}

} // namespace qb::waves
