#include "quillbrook_desktop/screens/tools/organic/organic_paint.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::organic {

namespace {

QColor rgba(std::uint32_t c) { return QColor::fromRgba(c); }

TextStyle style(std::uint32_t colour, double size, int weight) {
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.family = QStringLiteral("Lexend");
    s.color = rgba(colour);
    return s;
}

QColor atomColour(const QString& label) {
    if (label == QStringLiteral("C") || label == QStringLiteral("CH₃")) return rgba(0xFF0F172A);
    if (label == QStringLiteral("O")) return rgba(0xFFDC2626);
    if (label == QStringLiteral("H")) return rgba(0xFF64748B);
    return rgba(0xFF16A34A);
}

bool roomy(const QSizeF& size) { return size.width() > 1 && size.height() > 1 && std::isfinite(size.width()) && std::isfinite(size.height()); }

// A label horizontally centred on `cx` with its bottom at `bottom`; returns its top.
double labelAbove(QPainter& p, const QString& text, std::uint32_t colour, double size, int weight, double maxWidth,
                  double cx, double bottom) {
    const LabelPainter label = labelPainter(text, rgba(colour), size, weight, std::max(1.0, maxWidth));
    const double top = bottom - label.height();
    label.paint(p, QPointF(cx - label.width() / 2, top));
    return top;
}

void row(QPainter& p, const QList<Molecule>& molecules, const QRectF& r) {
    const qsizetype n = molecules.size();
    if (n == 0 || r.width() <= 0 || r.height() <= 0) return;
    const double w = r.width() / double(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double left = r.left() + double(i) * w;
        const double nameTop = labelAbove(p, molecules[i].name(), 0xFF0E7490, 12, 800, w - 8, left + w / 2, r.bottom() - 2);
        const QRectF cell = QRectF(QPointF(left, r.top()), QPointF(left + w, nameTop - 6)).adjusted(8, 8, -8, -8);
        drawMolecule(p, molecules[i], cell, 44);
        if (i > 0) paintScript(p, QStringLiteral("+"), QPointF(left, r.center().y()), style(0xFF1B1F3B, 22, 800));
    }
}

void tube(QPainter& p, const OrganicReaction& reaction, double t, const QRectF& r) {
    const double w = std::min(0.4 * r.width(), 70.0);
    const double h = std::min(0.7 * r.height(), 260.0);
    if (w <= 16 || h <= w) return;
    const double x0 = r.center().x() - w / 2;
    const double y0 = r.top() + (r.height() - h) / 2 - 14;
    QPainterPath outline(QPointF(x0, y0));
    outline.lineTo(x0, y0 + h - w / 2);
    outline.arcTo(QRectF(x0, y0 + h - w, w, w), 180, 180);
    outline.lineTo(x0 + w, y0);
    p.save();
    QPainterPath inside = outline;
    inside.closeSubpath();
    p.setClipPath(inside, Qt::IntersectClip);
    p.fillRect(QRectF(QPointF(x0, y0 + 0.4 * h), QPointF(x0 + w, y0 + h)), rgba(tubeColour(reaction, t)));
    if (reaction.bubbles) {
        SeededRandom rng(5);
        QColor white(255, 255, 255);
        white.setAlphaF(0.9f);
        p.setPen(strokePaint(white, 1.4));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 14; ++i) {
            const double u1 = rng.nextDouble(), u2 = rng.nextDouble(), u3 = rng.nextDouble();
            const double x = x0 + 8 + u1 * (w - 16);
            const double phase = std::fmod(u2 + 2.2 * t, 1.0);
            const double y = (y0 + h) - 8 - phase * (0.6 * h - 10);
            const double radius = 2.5 + 2.5 * u3;
            p.drawEllipse(QPointF(x, y), radius, radius);
        }
    }
    p.restore();
    QColor ink = rgba(0xFF1B1F3B);
    ink.setAlphaF(0.7f);
    p.setPen(strokePaint(ink, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    const LabelPainter change = labelPainter(reaction.change.value_or(QString()), rgba(0xFF1B1F3B), 12.5, 700, r.width());
    change.paint(p, QPointF(r.center().x() - change.width() / 2, y0 + h + 10));
}

void flame(QPainter& p, double t, const QRectF& r) {
    const double cx = r.center().x();
    const double b = r.top() + 0.72 * r.height();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(0xFF94A3B8));
    p.drawRoundedRect(QRectF(cx - 32, b + 34 - 13, 64, 26), 4, 4);
    p.setBrush(rgba(0xFF64748B));
    p.drawRoundedRect(QRectF(cx - 6, b + 70 - 42, 12, 84), 4, 4);
    const double f = flameHeight(t);
    QPainterPath outer(QPointF(cx - 18, b));
    outer.quadTo(QPointF(cx - 26, b - 0.5 * f), QPointF(cx, b - f));
    outer.quadTo(QPointF(cx + 26, b - 0.5 * f), QPointF(cx + 18, b));
    outer.closeSubpath();
    QColor blue = rgba(0xFF60A5FA);
    blue.setAlphaF(0.55f);
    p.fillPath(outer, blue);
    QPainterPath inner(QPointF(cx - 9, b));
    inner.quadTo(QPointF(cx - 12, b - 0.3 * f), QPointF(cx, b - 0.55 * f));
    inner.quadTo(QPointF(cx + 12, b - 0.3 * f), QPointF(cx + 9, b));
    inner.closeSubpath();
    QColor deep = rgba(0xFF1D4ED8);
    deep.setAlphaF(0.85f);
    p.fillPath(inner, deep);
    const LabelPainter label = labelPainter(QStringLiteral("a clean blue flame"), rgba(0xFF1B1F3B), 12.5, 700, std::max(1.0, r.width()));
    label.paint(p, QPointF(cx - label.width() / 2, b + 84));
}

} // namespace

void drawMolecule(QPainter& p, const Molecule& molecule, const QRectF& area, double largestUnit, bool numbers) {
    if (!molecule.valid() || !(area.width() > 0) || !(area.height() > 0) || !(largestUnit > 0)) return;
    const MoleculeLayout layout = layoutMolecule(molecule);
    if (layout.atoms.isEmpty()) return;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Atom& a : layout.atoms) {
        minX = std::min(minX, a.point.x());
        maxX = std::max(maxX, a.point.x());
        minY = std::min(minY, a.point.y());
        maxY = std::max(maxY, a.point.y());
    }
    const double u = std::min({largestUnit, area.width() / (maxX - minX + 1.2), area.height() / (maxY - minY + 1.4)});
    if (!(u > 0)) return;
    const QPointF centre = area.center();
    const double midX = (minX + maxX) / 2.0, midY = (minY + maxY) / 2.0;
    const auto at = [&](QPoint g) { return centre + QPointF(g.x() - midX, g.y() - midY) * u; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen = strokePaint(rgba(0xFF1B1F3B), std::max(0.04 * u, 1.2));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    for (const Bond& b : layout.bonds) {
        const QPointF a = at(b.from), c = at(b.to);
        const QPointF d = (c - a) / u;  // a unit step along the bond
        const QPointF s = a + d * 0.26 * u, e = c - d * 0.26 * u;
        const QPointF normal(-d.y(), d.x());
        const std::vector<double> offsets = b.order == 3 ? std::vector<double>{-0.12, 0, 0.12}
                                            : b.order == 2 ? std::vector<double>{-0.075, 0.075}
                                                           : std::vector<double>{0};
        for (const double o : offsets) p.drawLine(s + normal * o * u, e + normal * o * u);
    }
    for (const Atom& a : layout.atoms) {
        const bool hydrogen = a.label == QStringLiteral("H");
        TextStyle ts;
        ts.size = hydrogen ? 0.32 * u : 0.36 * u;
        ts.weight = hydrogen ? 600 : 800;
        ts.family = QStringLiteral("Lexend");
        ts.color = atomColour(a.label);
        paintScript(p, a.label, at(a.point), ts);
        if (numbers && a.number >= 1) {
            labelPainter(QString::number(shownLocant(molecule, a.number)), rgba(0xFF0E7490), 0.2 * u, 800).paint(p, at(a.point) + QPointF(0.2 * u, 0.14 * u));
        }
    }
    p.restore();
}

void paintBuild(QPainter& p, const QSizeF& size, const Molecule& molecule) {
    if (!roomy(size)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    if (const auto problem = molecule.problem()) {
        const LabelPainter label =
            labelPainter(QStringLiteral("Not possible\n") + *problem, rgba(0xFFBE123C), 15, 700, 0.8 * w);
        label.paint(p, QPointF((w - label.width()) / 2, (h - label.height()) / 2));
        p.restore();
        return;
    }
    const LabelPainter name = labelPainter(molecule.name(), rgba(0xFF1B1F3B), 20, 800, w);
    name.paint(p, QPointF((w - name.width()) / 2, 4));
    paintScript(p, molecule.formula() + QStringLiteral("    ") + molecule.condensed(), QPointF(w / 2, 44),
                style(0xFF64748B, 15, 600));
    drawMolecule(p, molecule, QRectF(QPointF(10, 70), QPointF(w - 10, h - 40)), 72, true);
    labelAbove(p,
               QStringLiteral("The displayed (structural) formula: every atom and every bond. The blue numbers number the "
                              "main chain from the end that gives the lowest locants."),
               0xFF64748B, 11.5, 500, w - 20, w / 2, h - 4);
    p.restore();
}

void paintIsomers(QPainter& p, const QSizeF& size, const IsomerSet& set) {
    if (!roomy(size) || set.members.isEmpty()) return;
    const double w = size.width(), h = size.height();
    const int n = int(set.members.size());
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    paintScript(p, set.formula() + QStringLiteral(": ") + QString::number(n) + QStringLiteral(" isomers"),
                QPointF(w / 2, 12), style(0xFF1B1F3B, 17, 800));
    const Grid grid = isomerGrid(n);
    const double cellW = w / grid.columns, cellH = (h - 34) / grid.rows;
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < n; ++k) {
        const QRectF card = QRectF(k % grid.columns * cellW, 34 + k / grid.columns * cellH, cellW, cellH).adjusted(6, 6, -6, -6);
        if (card.width() <= 12 || card.height() <= 12) continue;
        const Molecule& m = set.members[k];
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(0xFFF0F9FF));
        p.drawRoundedRect(card, 12, 12);
        const double nameTop = labelAbove(p, m.name(), 0xFF0E7490, 13.5, 800, card.width() - 8, card.center().x(), card.bottom() - 6);
        paintScript(p, m.condensed(), QPointF(card.center().x(), nameTop - 18), style(0xFF64748B, 11.5, 600));
        drawMolecule(p, m, QRectF(QPointF(card.left() + 6, card.top() + 6), QPointF(card.right() - 6, nameTop - 30)), 46);
    }
    p.restore();
}

void paintReaction(QPainter& p, const QSizeF& size, const OrganicReaction& reaction, double t) {
    paintReactionMolecules(p, size, reaction);
    paintReactionApparatus(p, size, reaction, t);
}

void paintReactionMolecules(QPainter& p, const QSizeF& size, const OrganicReaction& reaction) {
    if (!roomy(size)) return;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);
    const ReactionBands bands = reactionBands(reaction, size.width(), size.height());
    row(p, reaction.reactants, bands.reactants);
    if (bands.arrowX) {
        const double x = *bands.arrowX, m = bands.reactants.bottom();
        p.setPen(strokePaint(rgba(0xFF1B1F3B), 2.2));
        p.drawLine(QPointF(x, m + 2), QPointF(x, m + 26));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{QPointF(x - 7, m + 19), QPointF(x, m + 29), QPointF(x + 7, m + 19)});
    }
    row(p, reaction.products, bands.products);
    p.restore();
}

void paintReactionApparatus(QPainter& p, const QSizeF& size, const OrganicReaction& reaction, double t) {
    if (!roomy(size)) return;
    const ReactionBands bands = reactionBands(reaction, size.width(), size.height());
    if (bands.apparatus.isEmpty()) return;
    const double time = std::isfinite(t) ? safeClamp(t, 0, 1) : 0;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);
    if (reaction.flame) flame(p, time, bands.apparatus);
    else tube(p, reaction, time, bands.apparatus);
    p.restore();
}

void drawOrganicTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    const QPolygonF chain{QPointF(cx - 72, 0.62 * h), QPointF(cx - 36, 0.38 * h), QPointF(cx, 0.62 * h),
                          QPointF(cx + 36, 0.38 * h), QPointF(cx + 72, 0.62 * h)};
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(chain);
    p.setPen(c.faint);
    p.drawLine(QPointF(cx, 0.62 * h), QPointF(cx, 0.88 * h));
    p.setPen(Qt::NoPen);
    p.setBrush(c.solid);
    for (const QPointF& point : chain) p.drawEllipse(point, 7, 7);
    p.setBrush(rgba(0xFFFFD27A));
    p.drawEllipse(QPointF(cx, 0.88 * h), 6, 6);
    p.restore();
}

} // namespace qb::organic
