#include "quillbrook_desktop/screens/tools/atom/atom_paint.h"

#include "quillbrook_desktop/screens/tools/atom/atom_geometry.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::atom {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kNeutron = 0xFF94A3B8;
constexpr QRgb kBody = colours::body;
constexpr QRgb kProton = colours::proton;
constexpr QRgb kElectron = colours::electron;
constexpr QRgb kMass = colours::mass;

// The drawings' text: Lexend, laid out without a width limit.
LabelPainter tp(const QString& text, QRgb colour, double size, int weight = 700) {
    return labelPainter(text, QColor::fromRgba(colour), size, weight);
}

void disc(QPainter& p, const QPointF& at, double radius, QRgb fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill));
    p.drawEllipse(at, radius, radius);
}

} // namespace

void paintAtom(QPainter& p, const QSizeF& size, const Atom& atom, double turn) {
    const double w = size.width(), h = size.height();
    const BohrLayout layout = bohrLayout(atom, w, h, turn);
    if (!layout.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    disc(p, layout.centre, layout.nucleus, 0xFFFEF2F2);
    for (const Nucleon& n : layout.nucleons) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor::fromRgba(n.proton ? kProton : kNeutron));
        p.drawEllipse(n.at, layout.particle, layout.particle);
    }
    const LabelPainter minus = tp(QStringLiteral("\u2212"), 0xFFFFFFFF, 10);
    for (const Ring& ring : layout.rings) {
        p.setPen(QPen(QColor::fromRgba(0xFFE3E7F7), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(layout.centre, ring.radius, ring.radius);
        for (const QPointF& e : ring.electrons) {
            disc(p, e, kElectronRadius, kElectron);
            minus.paint(p, e - QPointF(minus.width() / 2, minus.height() / 2));
        }
    }

    // The element box in the right strip.
    const ElementInfo& element = atom.element();
    const LabelPainter symbol = tp(element.symbol, kInk, 60, 800);
    const QPointF symbolAt(w - 85 - symbol.width() / 2, 0.34 * h - symbol.height() / 2);
    symbol.paint(p, symbolAt);
    const double left = symbolAt.x(), top = symbolAt.y(), bottom = top + symbol.height();
    const LabelPainter mass = tp(QString::number(atom.massNumber()), kMass, 22);
    mass.paint(p, QPointF(left - 2 - mass.width(), top + 2));
    const LabelPainter number = tp(QString::number(atom.protons), kProton, 22);
    number.paint(p, QPointF(left - 2 - number.width(), bottom - 4 - number.height()));
    if (atom.electrons != atom.protons) {
        const LabelPainter charge = tp(atom.chargeText(), kElectron, 22);
        charge.paint(p, QPointF(left + symbol.width() + 2, top + 2));
    }

    // The particle legend.
    const struct {
        const char* label;
        int count;
        QRgb colour;
    } rows[] = {{"protons", atom.protons, kProton}, {"neutrons", atom.neutrons, kNeutron}, {"electrons", atom.electrons, kElectron}};
    for (int i = 0; i < 3; ++i) {
        const double y = 0.34 * h + symbol.height() / 2 + 30 + 26 * i;
        disc(p, QPointF(w - 137, y), 7, rows[i].colour);
        const LabelPainter text =
            tp(QString::fromLatin1(rows[i].label) + QStringLiteral(": ") + QString::number(rows[i].count), kBody, 13.5, 600);
        text.paint(p, QPointF(w - 123, y - text.height() / 2));
    }
    p.restore();
}

void paintIsotopes(QPainter& p, const QSizeF& size, const QString& name, const Isotopes& isotopes) {
    const double w = size.width();
    const IsotopeLayout layout = isotopeLayout(isotopes, w, size.height());
    if (!layout.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double y0 = layout.baseline;
    const QColor ink = QColor::fromRgba(kInk);

    p.setPen(strokePaint(ink, 2));
    p.drawLine(QPointF(40, y0), QPointF(w - 40, y0));
    for (double x : layout.ticks) p.drawLine(QPointF(x, y0), QPointF(x, y0 + 5));

    for (const IsotopeBar& bar : layout.bars) {
        if (bar.rect.height() > 0) {
            const double radius = std::min(6.0, bar.rect.height());
            QPainterPath path;
            path.moveTo(bar.rect.bottomLeft());
            path.lineTo(bar.rect.left(), bar.rect.top() + radius);
            path.quadTo(bar.rect.topLeft(), QPointF(bar.rect.left() + radius, bar.rect.top()));
            path.lineTo(bar.rect.right() - radius, bar.rect.top());
            path.quadTo(bar.rect.topRight(), QPointF(bar.rect.right(), bar.rect.top() + radius));
            path.lineTo(bar.rect.bottomRight());
            path.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(0xFFC4B5FD));
            p.drawPath(path);
        }
        const LabelPainter label = tp(QStringLiteral("mass ") + QString::number(bar.mass), kBody, 13.5, 600);
        label.paint(p, QPointF(bar.x - label.width() / 2, y0 + 25));
    }

    if (layout.balanceX) {
        const double xb = *layout.balanceX;
        const QColor red = QColor::fromRgba(kProton);
        p.setPen(strokePaint(red, 2.5));
        p.drawLine(QPointF(xb, 42), QPointF(xb, y0));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        const QPointF triangle[] = {{xb, y0 + 2}, {xb - 11, y0 + 20}, {xb + 11, y0 + 20}};
        p.drawPolygon(triangle, 3);
        const LabelPainter label = tp(QStringLiteral("average ") + a2(*layout.balance) + QStringLiteral(": the balance point"),
                                      kProton, 14, 700);
        label.paint(p, QPointF(safeClamp(xb - label.width() / 2, 0, w - label.width()), y0 + 48));
    }

    // The shares go on top of the balance line, so that they stay readable.
    for (const IsotopeBar& bar : layout.bars) {
        const LabelPainter share = tp(a2(bar.abundance) + u'%', kInk, 13.5, 700);
        const QPointF at(bar.x - share.width() / 2, bar.rect.top() - 20);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(at, share.size()).adjusted(-3, -3, 3, 3), 4, 4);
        share.paint(p, at);
    }

    const LabelPainter title = tp(QStringLiteral("The isotopes of ") + name.toLower(), kMuted, 14, 600);
    title.paint(p, QPointF((w - title.width()) / 2, 10));
    p.restore();
}

void drawAtomTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(c.cx, c.h / 2);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(60.0 * i);
        QPen pen(Qt::white, 3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 66, 22);
        const double t = 2 * i + 1.1;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(66 * std::cos(t), 22 * std::sin(t)), 6, 6);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.drawEllipse(centre, 13, 13);
    p.restore();
}

} // namespace qb::atom
