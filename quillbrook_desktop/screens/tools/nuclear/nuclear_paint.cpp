#include "quillbrook_desktop/screens/tools/nuclear/nuclear_paint.h"

#include "quillbrook_desktop/screens/tools/nuclear/nuclear_geometry.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <cmath>

namespace qb::nuclear {

namespace {

// Dashes `dash` long every `every` px from `from`, the last cut at `to`.
void dashed(QPainter& p, const QPointF& from, const QPointF& to, double dash, double every) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0)) return;
    const QPointF along = d / length;
    for (double s = 0; s < length; s += every) p.drawLine(from + along * s, from + along * std::min(s + dash, length));
}

// The parts of the graph that do not move with the time.
void paintStill(QPainter& p, const DecayLayout& l, const Isotope& isotope) {
    const QRectF& box = l.box;
    p.setPen(strokePaint(paintColour(colours::muted), 1.5));
    p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.left(), box.top()));

    const auto numberLabel = [&](double n) {
        const LabelPainter label = labelPainter(num(n), paintColour(colours::muted), 11.5, 600);
        const double y = l.graph(0, n).y();
        label.paint(p, QPointF(box.left() - 6 - label.width(), y - label.height() / 2));
    };
    numberLabel(Sample::kCount);
    for (int i = 1; i <= 3; ++i) {
        const double n = Sample::kCount / std::pow(2.0, i);
        const QPointF at = l.graph(i, n);
        p.setPen(strokePaint(paintColour(colours::pale), 1.2));
        dashed(p, QPointF(box.left(), at.y()), at, 5, 10);
        dashed(p, at, QPointF(at.x(), box.bottom()), 5, 10);
        numberLabel(n);
    }
    for (int i = 1; i <= 6; ++i) {
        const double x = l.graph(i, 0).x();
        p.setPen(strokePaint(paintColour(colours::muted), 1.5));
        p.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + 4));
        const LabelPainter label = labelPainter(QString::number(i) + u'T', paintColour(colours::muted), 11.5, 600);
        label.paint(p, QPointF(x - label.width() / 2, box.bottom() + 6));
    }

    QPainterPath formula(l.graph(0, Sample::kCount));
    for (int i = 1; i <= 240; ++i) {
        const double t = i * 6.0 / 240;
        formula.lineTo(l.graph(t, Sample::kCount / std::pow(2.0, t)));
    }
    p.setPen(strokePaint(paintColour(colours::teal), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(formula);

    const LabelPainter half = labelPainter(QStringLiteral("T = ") + isotope.time(1), paintColour(colours::ink), 12.5);
    half.paint(p, QPointF(box.right() - half.width(), box.top() - 6 - half.height()));

    const double y = box.top() - 12;
    const std::pair<QRgb, QString> entries[] = {{colours::teal, QStringLiteral("the formula")},
                                                {colours::crimson, QStringLiteral("this sample")}};
    double x = box.left() + 12;
    for (const auto& [colour, text] : entries) {
        QPen pen = strokePaint(paintColour(colour), 3);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + 16, y));
        const LabelPainter label = labelPainter(text, paintColour(colours::body), 12, 600);
        label.paint(p, QPointF(x + 20, y - label.height() / 2));
        x += 110;
    }
}

void paintDot(QPainter& p, const QPointF& at, bool filled, double cell) {
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(paintColour(colours::teal));
        p.drawEllipse(at, 0.36 * cell, 0.36 * cell);
    } else {
        p.setPen(strokePaint(paintColour(colours::pale), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 0.3 * cell, 0.3 * cell);
    }
}

QImage blankImage(const QSizeF& size, double ratio) {
    QImage image(std::max(1, int(std::ceil(size.width() * ratio))), std::max(1, int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

const QImage& DecayCache::dot(bool filled, double cell, double ratio) {
    if (dotCell_ != cell || dotRatio_ != ratio || dots_[0].isNull()) {
        dotCell_ = cell;
        dotRatio_ = ratio;
        for (int i = 0; i < 2; ++i) {
            dots_[i] = blankImage(QSizeF(cell, cell), ratio);
            QPainter p(&dots_[i]);
            p.setRenderHint(QPainter::Antialiasing);
            paintDot(p, QPointF(cell / 2, cell / 2), i == 1, cell);
        }
    }
    return dots_[filled ? 1 : 0];
}

void paintDecay(QPainter& p, const QSizeF& size, const Sample& sample, double t, const Isotope& isotope, DecayCache* cache) {
    const auto layout = decayLayout(size);
    if (!layout || !std::isfinite(t)) return;
    const DecayLayout& l = *layout;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;

    if (cache)
        cache->still().paint(p, QRectF(QPointF(), size), QString::fromLatin1(isotope.key),
                             [&](QPainter& q) { paintStill(q, l, isotope); });
    else
        paintStill(p, l, isotope);

    // The grid.
    const double cell = l.cell();
    const auto& lifetimes = sample.lifetimes();
    for (int i = 0; i < int(lifetimes.size()) && i < 400; ++i) {
        const bool there = lifetimes[std::size_t(i)] > t;
        const QPointF at = l.nucleus(i);
        if (cache) p.drawImage(at - QPointF(cell / 2, cell / 2), cache->dot(there, cell, ratio));
        else paintDot(p, at, there, cell);
    }
    const LabelPainter caption = labelPainter(decayCaption(sample, t), paintColour(colours::ink), 13);
    caption.paint(p, QPointF(l.grid.center().x() - caption.width() / 2, l.grid.top() - 8 - caption.height()));

    // This sample's count up to the time, the time's line and its point.
    QPainterPath count(l.graph(0, sample.count()));
    for (int i = 1; i <= 240 && i / 40.0 <= t; ++i) count.lineTo(l.graph(i / 40.0, sample.left(i / 40.0)));
    p.setPen(strokePaint(paintColour(colours::crimson), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(count);
    const QPointF now = l.graph(t, sample.left(t));
    p.setPen(strokePaint(paintColour(colours::ink, 0.25), 1.5));
    p.drawLine(QPointF(now.x(), l.box.top()), QPointF(now.x(), l.box.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colours::crimson));
    p.drawEllipse(now, 5.5, 5.5);
    p.restore();
}

double paintNuclide(QPainter* p, const QPointF& at, int massNumber, int atomicNumber, const QString& symbol, QRgb colour) {
    const QColor ink = paintColour(colour);
    const LabelPainter sym = labelPainter(symbol, ink, 40, 800);
    const LabelPainter mass = labelPainter(QString::number(massNumber), ink, 17);
    const LabelPainter atomic = labelPainter(
        atomicNumber < 0 ? QStringLiteral("\u2212") + QString::number(-atomicNumber) : QString::number(atomicNumber), ink, 17);
    const double a = std::max(mass.width(), atomic.width());
    if (p) {
        const double top = at.y() - sym.height() / 2;
        sym.paint(*p, QPointF(at.x() + a + 3, top));
        mass.paint(*p, QPointF(at.x() + a - mass.width(), top - 2));
        atomic.paint(*p, QPointF(at.x() + a - atomic.width(), top + sym.height() + 2 - atomic.height()));
    }
    return a + 3 + sym.width();
}

void paintEquation(QPainter& p, const QSizeF& size, const std::vector<Nuclide>& steps, const std::vector<Decay>& decays) {
    const double w = size.width(), h = size.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || steps.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double line = 0.2 * h;
    const EquationTexts e = equationTexts(steps, decays);
    const auto centred = [&](const QString& text, QRgb colour, double px, int weight, double top) {
        const LabelPainter label = labelPainter(text, paintColour(colour), px, weight);
        label.paint(p, QPointF((w - label.width()) / 2, top));
    };
    if (e.equation) {
        const EquationTexts::Symbol* parts[] = {&e.parent, &e.daughter, &e.particle};
        const QRgb inks[] = {colours::ink, colours::teal, colours::crimson};
        double widths[3];
        for (int i = 0; i < 3; ++i)
            widths[i] = paintNuclide(nullptr, {}, parts[i]->massNumber, parts[i]->atomicNumber, parts[i]->symbol, inks[i]);
        const LabelPainter arrow = labelPainter(QStringLiteral("\u2192"), paintColour(colours::ink), 34);
        const LabelPainter plus = labelPainter(QStringLiteral("+"), paintColour(colours::ink), 30);
        const double total = widths[0] + widths[1] + widths[2] + arrow.width() + plus.width() + 88;
        double x = (w - total) / 2;
        for (int i = 0; i < 3; ++i) {
            paintNuclide(&p, QPointF(x, line), parts[i]->massNumber, parts[i]->atomicNumber, parts[i]->symbol, inks[i]);
            const LabelPainter name = labelPainter(parts[i]->name, paintColour(colours::muted), 12.5, 600);
            name.paint(p, QPointF(x + widths[i] / 2 - name.width() / 2, line + 34));
            x += widths[i] + 22;
            if (i < 2) {
                const LabelPainter& sign = i == 0 ? arrow : plus;
                sign.paint(p, QPointF(x, line - sign.height() / 2));
                x += sign.width() + 22;
            }
        }
        centred(e.massLine, colours::green, 14, 700, line + 64);
        centred(e.atomicLine, colours::green, 14, 700, line + 86);
    } else {
        const double width = paintNuclide(nullptr, {}, e.parent.massNumber, e.parent.atomicNumber, e.parent.symbol, colours::ink);
        paintNuclide(&p, QPointF((w - width) / 2, line), e.parent.massNumber, e.parent.atomicNumber, e.parent.symbol, colours::ink);
        centred(e.startLine, colours::muted, 13.5, 600, line + 36);
    }

    if (const auto rows = chartRows(size)) {
        const ChartRows& r = *rows;
        const LabelPainter title = labelPainter(QStringLiteral("How far each gets"), paintColour(colours::ink), 13.5);
        title.paint(p, QPointF(60, r.c - 44));
        struct Absorber {
            double x, width;
            QRgb colour;
            const char* name;
        };
        const Absorber absorbers[] = {{r.paper, 4, 0xFFE5E7EB, "paper"},
                                      {r.aluminium, 10, 0xFF94A3B8, "aluminium"},
                                      {r.lead, 28, 0xFF475569, "lead"}};
        const double bottom = r.c + 2 * r.d + 16;
        for (const Absorber& a : absorbers) {
            p.setPen(Qt::NoPen);
            p.setBrush(paintColour(a.colour));
            p.drawRect(QRectF(QPointF(a.x - a.width / 2, r.c - 16), QPointF(a.x + a.width / 2, bottom)));
            const LabelPainter name = labelPainter(QString::fromUtf8(a.name), paintColour(colours::muted), 12.5, 600);
            name.paint(p, QPointF(a.x - name.width() / 2, bottom + 6));
        }
        struct Ray {
            const char* symbol;
            QRgb colour;
            double width;
            double stop;
        };
        const Ray rays[] = {{"\u03B1", 0xFFDC2626, 4, r.paper - 4},
                            {"\u03B2", 0xFF2563EB, 3, r.aluminium - 7},
                            {"\u03B3", 0xFF7E22CE, 2.5, r.lead - 14}};
        for (int i = 0; i < 3; ++i) {
            const Ray& ray = rays[i];
            const double y = r.c + i * r.d;
            const LabelPainter symbol = labelPainter(QString::fromUtf8(ray.symbol), paintColour(ray.colour), 20, 800);
            symbol.paint(p, QPointF(60 - 14 - symbol.width(), y - symbol.height() / 2));
            p.setPen(strokePaint(paintColour(ray.colour), ray.width));
            p.drawLine(QPointF(60, y), QPointF(std::max(60.0, ray.stop), y));
            if (i == 2 && w - 30 > r.lead + 14) {
                p.setPen(strokePaint(paintColour(ray.colour, 0.45), 0.7 * ray.width));
                p.drawLine(QPointF(r.lead + 14, y), QPointF(w - 30, y));
            }
        }
    }
    p.restore();
}

void drawNuclearTile(ToolArtCanvas& a) {
    QPainter& p = a.p;
    const QPointF n(a.cx - 52, a.cy);
    p.setPen(Qt::NoPen);
    p.setBrush(a.gold);
    p.drawEllipse(n, 8, 8);
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3;
        p.setBrush(i % 2 == 0 ? a.solid : a.gold);
        p.drawEllipse(n + 11 * QPointF(std::cos(angle), std::sin(angle)), 7, 7);
    }
    QPen alpha = a.line;
    alpha.setWidthF(6);
    a.stroke(n + QPointF(24, -14), n + QPointF(66, -36), alpha);
    QPen beta = a.line;
    beta.setWidthF(3);
    a.stroke(n + QPointF(26, 0), n + QPointF(112, 0), beta);
    QPainterPath gamma(n + QPointF(24, 14));
    for (int i = 1; i <= 40; ++i) gamma.lineTo(n + QPointF(24 + 3.6 * i, 14 + 0.7 * i + 5 * std::sin(0.9 * i)));
    p.setPen(a.goldLine);
    p.setBrush(Qt::NoBrush);
    p.drawPath(gamma);
}

} // namespace qb::nuclear
