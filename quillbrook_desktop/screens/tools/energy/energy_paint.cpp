#include "quillbrook_desktop/screens/tools/energy/energy_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::energy {

namespace {


// A centred text painted with its top-left corner placed by the caller.
LabelPainter tp(const QString& text, QRgb colour, double size, int weight = 700) {
    return labelPainter(text, rgb(colour), size, weight);
}

QRgb changeColour(double change) { return change >= 0 ? colours::red : colours::blue; }

} // namespace

TextStyle drawStyle(QRgb colour, double size, int weight) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.height = 1.2;
    style.family = QStringLiteral("Lexend");
    style.color = rgb(colour);
    return style;
}

double scriptWidth(const QString& text, const TextStyle& style) { return layoutScript(text, {0, 0}, style, 1).width; }

void paintDashed(QPainter& painter, QPointF from, QPointF to, const QPen& pen) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length >= 0.5) || !std::isfinite(length)) return;
    const QPointF u = d / length;
    painter.save();
    painter.setPen(pen);
    for (double at = 0; at < length; at += 9) painter.drawLine(from + u * at, from + u * std::min(at + 5, length));
    painter.restore();
}

void paintArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length >= 1) || !std::isfinite(length)) return;
    const QPointF u = d / length, n(-u.y(), u.x());
    painter.save();
    painter.setPen(strokePaint(colour, width));
    painter.drawLine(from, to - 8 * u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{to, to - 12 * u + 6 * n, to - 12 * u - 6 * n});
    painter.restore();
}

// ---- The bench ----

double benchFraction(Calorimetry experiment, double t) {
    if (experiment == Calorimetry::combustion) {
        if (t <= 1) return 0;
        if (t <= 6) {
            const double u = (t - 1) / 5;
            return u * (1.15 - 0.15 * u);
        }
        return 1 - 0.02 * (t - 6);
    }
    if (t <= 2) return 0;
    if (t <= 3) {
        const double u = t - 2;
        return u * u * (3 - 2 * u);
    }
    return 1 - 0.03 * (t - 3);
}

BenchLayout benchLayout(const QSizeF& size, Calorimetry experiment, const HeatRun& run, bool losses) {
    BenchLayout b;
    const double w = size.width(), h = size.height();
    if (!(w >= 120 && h >= 160)) return b;
    b.drawn = true;
    b.scale = safeClamp(std::min(w / 900, h / 560), 0.6, 1.2);
    b.origin = {0.25 * w, h - 34};
    b.graph = QRectF(QPointF(0.52 * w, std::max(0.2 * h, 70.0)), QPointF(w - 26, h - 60));
    const double t = run.finalTemperature();
    b.step = std::abs(run.change) > 25 ? 10 : 5;
    b.low = b.step * std::floor((std::min(25.0, t) - 2) / b.step);
    b.high = b.step * std::ceil((std::max(25.0, t) + 2) / b.step);
    const bool burner = experiment == Calorimetry::combustion;
    // The thermometer: bulb point and length in the apparatus frame.
    const double bulbY = burner ? -212 : -30, length = burner ? 230 : 280;
    const double zero = bulbY - 14, full = zero - (length - 22);
    const double shown = safeClamp(t, 0, 100);
    b.columnTop = b.origin.y() + b.scale * (zero + (full - zero) * shown / 100);
    b.peakMinutes = burner ? 6 : 3;
    b.lossMarks = burner && losses;
    return b;
}

double graphY(const BenchLayout& b, double celsius) {
    return b.graph.bottom() - (celsius - b.low) * b.graph.height() / (b.high - b.low);
}

namespace {

void paintThermometer(QPainter& p, QPointF bulb, double length, double t) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QRectF stem(QPointF(bulb.x() - 5, bulb.y() - length), QPointF(bulb.x() + 5, bulb.y()));
    p.drawRoundedRect(stem, 5, 5);
    const double zero = bulb.y() - 14, span = length - 22;
    p.setPen(strokePaint(rgb(colours::slate), 1));
    for (int c = 0; c <= 100; c += 10) {
        const double y = zero - span * c / 100;
        p.drawLine(QPointF(bulb.x() + 5, y), QPointF(bulb.x() + 5 + (c % 50 == 0 ? 6 : 3), y));
    }
    const double top = zero - span * safeClamp(t, 0, 100) / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(colours::red));
    p.drawRect(QRectF(QPointF(bulb.x() - 2, top), QPointF(bulb.x() + 2, zero + 10)));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgb(colours::slate), 1.4));
    p.drawRoundedRect(stem, 5, 5);
    p.setBrush(rgb(colours::red));
    p.drawEllipse(bulb, 8, 8);
}

void paintCup(QPainter& p, bool crystals, double t) {
    const QPolygonF cup{{-64, -175}, {64, -175}, {46, 0}, {-46, 0}};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(cup);
    p.save();
    QPainterPath clip;
    clip.addPolygon(cup);
    p.setClipPath(clip, Qt::IntersectClip);
    p.setBrush(QColor::fromRgba(0xFFDBEAFE));
    p.drawRect(QRectF(QPointF(-70, -112), QPointF(70, 0)));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(QColor::fromRgba(0xFFCBD5E1), 2));
    p.drawPolyline(QPolygonF{{-71, -168}, {-52, 6}, {52, 6}, {71, -168}});
    p.setPen(strokePaint(QColor::fromRgba(0xFF94A3B8), 2.2));
    p.drawPolygon(cup);
    if (crystals) {
        p.setBrush(Qt::white);
        p.setPen(strokePaint(rgb(colours::slate), 1));
        for (const QPointF c : {QPointF(-24, -10), QPointF(-8, -14), QPointF(10, -9), QPointF(24, -13), QPointF(2, -22)})
            p.drawRect(QRectF(c - QPointF(4.5, 3.5), QSizeF(9, 7)));
    }
    p.setBrush(QColor::fromRgba(0xFFE2E8F0));
    p.setPen(strokePaint(QColor::fromRgba(0xFF94A3B8), 1.4));
    p.drawRoundedRect(QRectF(QPointF(-74, -187), QPointF(74, -175)), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgb(colours::slate), 2));
    p.drawLine(QPointF(28, -250), QPointF(28, -18));
    p.drawEllipse(QPointF(28, -16), 13, 3);
    paintThermometer(p, {-14, -30}, 280, t);
}

void paintBurner(QPainter& p, bool losses, double t) {
    const QColor stand = QColor::fromRgba(0xFF94A3B8);
    p.setPen(Qt::NoPen);
    p.setBrush(stand);
    p.drawRoundedRect(QRectF(QPointF(-170, -8), QPointF(-20, 2)), 3, 3);
    p.drawRect(QRectF(QPointF(-150, -340), QPointF(-142, -6)));
    p.drawRect(QRectF(QPointF(-146, -276), QPointF(-42, -269)));
    const QRectF can(QPointF(-48, -315), QPointF(68, -195));
    p.setBrush(QColor::fromRgba(0xFFFED7AA));
    p.drawRect(can);
    p.setBrush(QColor::fromRgba(0xFFDBEAFE));
    p.drawRect(QRectF(QPointF(-44, -289), QPointF(64, -198)));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(QColor::fromRgba(0xFFB45309), 2.6));
    p.drawRect(can);
    const QRectF body(QPointF(-25, -58), QPointF(45, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFF1F5F9));
    p.drawRoundedRect(body, 12, 12);
    p.setBrush(QColor::fromRgba(0xFFE9D5FF));
    p.drawRoundedRect(QRectF(QPointF(-23, -36), QPointF(43, -4)), 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgb(colours::slate), 2));
    p.drawRoundedRect(body, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(stand);
    p.drawRect(QRectF(QPointF(2, -72), QPointF(18, -58)));
    p.setPen(strokePaint(rgb(colours::ink), 3));
    p.drawLine(QPointF(10, -72), QPointF(10, -86));
    QPainterPath flame({10, -150});
    flame.quadTo({30, -112}, {10, -86});
    flame.quadTo({-10, -112}, {10, -150});
    p.setPen(Qt::NoPen);
    p.fillPath(flame, QColor::fromRgba(0xFFF59E0B));
    QPainterPath inner({10, -126});
    inner.quadTo({20, -106}, {10, -90});
    inner.quadTo({0, -106}, {10, -126});
    QColor innerColour = QColor::fromRgba(0xFF3B82F6);
    innerColour.setAlphaF(0.7f);
    p.fillPath(inner, innerColour);
    if (losses) {
        QColor wave = rgb(colours::red);
        wave.setAlphaF(0.55f);
        p.setPen(strokePaint(wave, 2));
        p.setBrush(Qt::NoBrush);
        for (int side : {-1, 1})
            for (double d : {-150.0, -128.0, -106.0}) {
                QPainterPath path(QPointF(10 + 26 * side, d));
                for (int k = 1; k <= 4; ++k)
                    path.quadTo(QPointF(10 + (12 * k + 20) * side, k % 2 ? d - 6 : d + 6), QPointF(10 + (12 * k + 26) * side, d));
                p.drawPath(path);
            }
        const LabelPainter lost = tp(QStringLiteral("heat lost"), colours::red, 12, 600);
        lost.paint(p, {84, -150 - lost.height()});
    }
    paintThermometer(p, {10, -212}, 230, t);
}

void paintGraph(QPainter& p, const BenchLayout& b, Calorimetry experiment, const HeatRun& run) {
    const QRectF g = b.graph;
    if (!(g.width() > 0 && g.height() > 0)) return;
    const QColor ink = rgb(colours::ink), tone = rgb(changeColour(run.change));
    const TextStyle small = drawStyle(colours::muted, 11, 500);
    for (double c = b.low; c <= b.high + 1e-9; c += b.step) {
        const double y = graphY(b, c);
        p.setPen(strokePaint(QColor::fromRgba(0xFFE2E8F0), 1));
        p.drawLine(QPointF(g.left(), y), QPointF(g.right(), y));
        p.setPen(strokePaint(ink, 1.6));
        p.drawLine(QPointF(g.left() - 4, y), QPointF(g.left(), y));
        paintScript(p, num(c), {g.left() - 8, y}, small, -1);
    }
    p.setPen(strokePaint(ink, 1.6));
    p.drawLine(g.bottomLeft(), g.topLeft());
    p.drawLine(g.bottomLeft(), g.bottomRight());
    for (int m = 0; m <= 10; m += 2) {
        const LabelPainter label = tp(QString::number(m), colours::muted, 11, 500);
        label.paint(p, {g.left() + m * g.width() / 10 - label.width() / 2, g.bottom() + 5});
    }
    const LabelPainter axis = tp(QStringLiteral("temperature / °C"), colours::muted, 11.5, 600);
    axis.paint(p, {g.left(), g.top() - 6 - axis.height()});
    const LabelPainter dt = tp(QStringLiteral("ΔT = ") + signed1(run.change) + QStringLiteral(" °C"), colours::ink, 13);
    dt.paint(p, {g.right() - dt.width(), g.top() - 6 - dt.height()});
    const LabelPainter time = tp(QStringLiteral("time / min"), colours::muted, 11.5, 600);
    time.paint(p, {g.right() - time.width(), g.bottom() + 22});

    const auto x = [&](double minutes) { return g.left() + minutes * g.width() / 10; };
    std::vector<std::pair<double, QString>> events;
    if (experiment == Calorimetry::combustion) events = {{1, QStringLiteral("lit")}, {6, QStringLiteral("out")}};
    else events = {{2, experiment == Calorimetry::dissolving ? QStringLiteral("added") : QStringLiteral("mixed")}};
    for (const auto& [at, word] : events) {
        paintDashed(p, {x(at), g.bottom() - 16}, {x(at), g.top()}, strokePaint(rgb(colours::muted), 1.2));
        const LabelPainter label = tp(word, colours::muted, 11, 600);
        label.paint(p, {x(at) - label.width() / 2, g.bottom() - 2 - label.height()});
    }

    QPolygonF curve;
    for (int i = 0; i <= 200; ++i) {
        const double t = i * 0.05;
        curve << QPointF(x(t), graphY(b, kStartTemperature + benchFraction(experiment, t) * run.change));
    }
    p.setPen(strokePaint(tone, 2.6, true));
    p.drawPolyline(curve);

    const double top = graphY(b, run.finalTemperature());
    paintDashed(p, {g.left(), top}, {x(b.peakMinutes), top}, strokePaint(tone, 1.2));
    const bool rise = run.change >= 0;
    const LabelPainter extreme = tp((rise ? QStringLiteral("highest ") : QStringLiteral("lowest ")) +
                                        placesText(run.finalTemperature(), 1) + QStringLiteral(" °C"),
                                    changeColour(run.change), 12);
    extreme.paint(p, {x(b.peakMinutes) + 8, rise ? top - 4 - extreme.height() : top + 4});
}

} // namespace

void paintBench(QPainter& p, const QSizeF& size, Calorimetry experiment, const HeatRun& run, const QString& equation, bool losses) {
    const BenchLayout b = benchLayout(size, experiment, run, losses);
    if (!b.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintScript(p, equation, {size.width() / 2, 18}, drawStyle(colours::ink, 16));
    const bool burner = experiment == Calorimetry::combustion;
    p.save();
    p.translate(b.origin);
    p.scale(b.scale, b.scale);
    if (burner) paintBurner(p, losses, run.finalTemperature());
    else paintCup(p, experiment == Calorimetry::dissolving, run.finalTemperature());
    p.restore();
    const QPointF at = b.origin + b.scale * (burner ? QPointF(24, -442) : QPointF(0, -310));
    const LabelPainter final = tp(placesText(run.finalTemperature(), 1) + QStringLiteral(" °C"), changeColour(run.change), 18);
    final.paint(p, {at.x() - final.width() / 2, at.y() - final.height()});
    const LabelPainter from = tp(QStringLiteral("from 25.0 °C"), colours::muted, 12, 500);
    from.paint(p, {at.x() - from.width() / 2, at.y() - final.height() - from.height()});
    paintGraph(p, b, experiment, run);
    p.restore();
}

// ---- The ladder ----

LadderLayout ladderLayout(const QSizeF& size, const BondReaction& r, Stage stage) {
    LadderLayout l;
    const double W = size.width(), H = size.height();
    const double B = r.brokenEnergy(), dh = r.dh(), low = std::min(dh, 0.0);
    if (!(W >= 120 && H - 58 > 92) || !(B - low > 0)) return l;
    l.drawn = true;
    const auto y = [&](double e) { return 92 + (B - e) / (B - low) * ((H - 58) - 92); };
    l.atomsY = y(B);
    l.reactantsY = y(0);
    l.productsY = y(dh);
    l.products = stage != Stage::breaking;
    l.whole = stage == Stage::whole;
    if (l.whole) {
        const LabelPainter label = tp(QStringLiteral("ΔH = ") + signed3(dh) + QStringLiteral(" kJ"), colours::tool, 15);
        const double top = dh >= 0 ? l.productsY - label.height() - 26 : (l.reactantsY + l.productsY) / 2 - label.height() / 2;
        l.dhLabelBox = QRectF(W / 2 + 10, top - 3, label.width() + 12, label.height() + 6);
    }
    return l;
}

void paintLadder(QPainter& p, const QSizeF& size, const BondReaction& r, Stage stage) {
    const LadderLayout l = ladderLayout(size, r, stage);
    if (!l.drawn) return;
    const double W = size.width(), H = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintScript(p, r.equation, {W / 2, 18}, drawStyle(colours::ink, 16));
    paintArrow(p, {26, H - 38}, {26, 62}, rgb(colours::ink), 1.8);
    const LabelPainter energy = tp(QStringLiteral("energy"), colours::muted, 12, 600);
    p.save();
    p.translate(14, (H - 58 + 92) / 2);
    p.rotate(-90);
    energy.paint(p, {-energy.width() / 2, -energy.height() / 2});
    p.restore();

    const auto level = [&](double x0, double x1, double y, const QString& formula, const QString& caption, QRgb colour, bool under) {
        p.setPen(strokePaint(rgb(colour), 4));
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        paintScript(p, formula, {(x0 + x1) / 2, under ? y + 16 : y - 14}, drawStyle(colours::ink, 13.5));
        const LabelPainter c = tp(caption, colours::muted, 11.5, 500);
        c.paint(p, {(x0 + x1) / 2 - c.width() / 2, under ? y + 28 : y + 6});
    };
    level(0.06 * W, 0.32 * W, l.reactantsY, r.reactants, QStringLiteral("reactants"), colours::ink, false);
    level(0.30 * W, 0.70 * W, l.atomsY, r.atoms, QStringLiteral("separate atoms: every bond broken"), colours::slate, false);
    paintArrow(p, {0.19 * W, l.reactantsY - 30}, {0.19 * W, l.atomsY + 22}, rgb(colours::red), 3);
    const LabelPainter brk = tp(QStringLiteral("break: +") + comma(r.brokenEnergy()) + QStringLiteral(" kJ"), colours::red, 13);
    brk.paint(p, {0.19 * W + 10, (l.reactantsY + l.atomsY) / 2 - brk.height() / 2});
    if (l.products) {
        level(0.68 * W, 0.94 * W, l.productsY, r.products, QStringLiteral("products"), colours::ink, true);
        paintArrow(p, {0.81 * W, l.atomsY + 22}, {0.81 * W, l.productsY - 30}, rgb(colours::green), 3);
        const LabelPainter make = tp(QStringLiteral("make: −") + comma(r.madeEnergy()) + QStringLiteral(" kJ"), colours::green, 13);
        make.paint(p, {0.81 * W - 10 - make.width(), (l.atomsY + l.productsY) / 2 - make.height() / 2});
    }
    if (l.whole) {
        const QPen guide = strokePaint(rgb(colours::slate), 1.2);
        paintDashed(p, {0.32 * W, l.reactantsY}, {W / 2, l.reactantsY}, guide);
        paintDashed(p, {W / 2, l.productsY}, {0.68 * W, l.productsY}, guide);
        if (std::abs(r.dh()) > 1) paintArrow(p, {W / 2, l.reactantsY}, {W / 2, l.productsY}, rgb(colours::tool), 3);
        const LabelPainter label = tp(QStringLiteral("ΔH = ") + signed3(r.dh()) + QStringLiteral(" kJ"), colours::tool, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(l.dhLabelBox, 6, 6);
        label.paint(p, {W / 2 + 16, l.dhLabelBox.top() + 3});
        const LabelPainter caption = tp(r.dh() >= 0 ? QStringLiteral("endothermic: the products sit higher")
                                                     : QStringLiteral("exothermic: the products sit lower"),
                                        colours::muted, 12.5, 600);
        caption.paint(p, {W / 2 - caption.width() / 2, H - caption.height() - 6});
    }
    p.restore();
}

// ---- The cycle ----

QRectF cycleBox(const QString& text, QPointF centre) {
    const double w = scriptWidth(text, drawStyle(colours::ink, 14.5)) + 28;
    return QRectF(centre.x() - w / 2, centre.y() - 20, w, 40);
}

CycleLayout cycleLayout(const QSizeF& size, const HessCycle& c) {
    CycleLayout l;
    const double W = size.width(), H = size.height();
    if (!(W >= 120 && H >= 160)) return l;
    l.drawn = true;
    l.start = cycleBox(c.start, {0.22 * W, 0.24 * H});
    l.finish = cycleBox(c.finish, {0.78 * W, 0.24 * H});
    l.base = cycleBox(c.base, {0.5 * W, 0.7 * H});
    const QPointF p1(0.22 * W, l.start.bottom() + 4), q1(l.base.left() + 16, l.base.top() - 4);
    const QPointF p2(0.78 * W, l.finish.bottom() + 4), q2(l.base.right() - 16, l.base.top() - 4);
    if (c.formation) {
        l.leftFrom = q1, l.leftTo = p1, l.rightFrom = q2, l.rightTo = p2;
    } else {
        l.leftFrom = p1, l.leftTo = q1, l.rightFrom = p2, l.rightTo = q2;
    }
    return l;
}

void paintCycle(QPainter& p, const QSizeF& size, const HessCycle& c) {
    const CycleLayout l = cycleLayout(size, c);
    if (!l.drawn) return;
    const double W = size.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto box = [&](const QRectF& r, const QString& text, QRgb colour) {
        p.setBrush(Qt::white);
        p.setPen(strokePaint(rgb(colour), 2));
        p.drawRoundedRect(r, 10, 10);
        paintScript(p, text, r.center(), drawStyle(colours::ink, 14.5));
    };
    box(l.start, c.start, colours::ink);
    box(l.finish, c.finish, colours::ink);
    box(l.base, c.base, colours::slate);
    const double top = l.start.center().y();
    paintArrow(p, {l.start.right() + 8, top}, {l.finish.left() - 8, top}, rgb(colours::blue), 3);
    paintScript(p, QStringLiteral("ΔH = ") + signed3(c.dh()) + QStringLiteral(" kJ/mol"), {W / 2, top - 40},
                drawStyle(colours::blue, 15));
    const QColor orange = rgb(colours::tool);
    paintArrow(p, l.leftFrom, l.leftTo, orange, 3);
    paintArrow(p, l.rightFrom, l.rightTo, orange, 3);
    const QPointF m1 = (l.leftFrom + l.leftTo) / 2, m2 = (l.rightFrom + l.rightTo) / 2;
    const QString caption = c.formation ? QStringLiteral("formed from the elements") : QStringLiteral("+ O₂, burnt");
    paintScript(p, QStringLiteral("ΔH₁ = ") + signed3(c.leftSum()) + QStringLiteral(" kJ"), {m1.x() - 14, m1.y() - 10},
                drawStyle(colours::tool, 13.5), -1);
    paintScript(p, caption, {m1.x() - 14, m1.y() + 10}, drawStyle(colours::muted, 11.5, 600), -1);
    paintScript(p, QStringLiteral("ΔH₂ = ") + signed3(c.rightSum()) + QStringLiteral(" kJ"), {m2.x() + 14, m2.y() - 10},
                drawStyle(colours::tool, 13.5), 1);
    paintScript(p, caption, {m2.x() + 14, m2.y() + 10}, drawStyle(colours::muted, 11.5, 600), 1);
    const QString sum = c.formation ? QStringLiteral("ΔH = ΔH₂ − ΔH₁ = ") + c.subtraction()
                                    : QStringLiteral("ΔH = ΔH₁ − ΔH₂ = ") + c.subtraction();
    paintScript(p, sum, {W / 2, l.base.bottom() + 34}, drawStyle(colours::ink, 14.5));
    paintScript(p,
                c.formation ? QStringLiteral("The same elements make both sides: products formed − reactants formed.")
                            : QStringLiteral("Both sides burn to the same products: reactants burnt − products burnt."),
                {W / 2, l.base.bottom() + 60}, drawStyle(colours::muted, 12, 500));
    p.restore();
}

// ---- The tile ----

void drawEnergyTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    p.setPen(c.line);
    p.drawLine(QPointF(cx - 92, 0.36 * h), QPointF(cx - 38, 0.36 * h));
    p.drawLine(QPointF(cx + 14, 0.78 * h), QPointF(cx + 68, 0.78 * h));
    QPainterPath hump({cx - 38, 0.36 * h});
    hump.cubicTo({cx - 18, 0.36 * h}, {cx - 18, 16}, {cx - 8, 16});
    hump.cubicTo({cx + 2, 16}, {cx - 2, 0.78 * h}, {cx + 14, 0.78 * h});
    QColor faint(Qt::white);
    faint.setAlphaF(0.45f);
    p.setPen(strokePaint(faint, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hump);
    p.drawLine(QPointF(cx - 38, 0.36 * h), QPointF(cx + 92, 0.36 * h));
    const QColor amber = QColor::fromRgba(0xFFFFD27A);
    p.setPen(strokePaint(amber, 3));
    p.drawLine(QPointF(cx + 86, 0.36 * h), QPointF(cx + 86, 0.78 * h - 12));
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawPolygon(QPolygonF{{cx + 86, 0.78 * h}, {cx + 79, 0.78 * h - 13}, {cx + 93, 0.78 * h - 13}});
    p.restore();
}

} // namespace qb::energy
