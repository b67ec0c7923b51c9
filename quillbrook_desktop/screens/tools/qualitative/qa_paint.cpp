#include "quillbrook_desktop/screens/tools/qualitative/qa_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::qa {
namespace {

QColor colourOf(Argb c, double alpha = 1) {
    QColor q = QColor::fromRgba(c);
    q.setAlphaF(alpha);
    return q;
}

const Argb kGlass = 0xFF9AA7C7u;
const Argb kDarkText = 0xFF1B1F3Bu;
const Argb kGreyText = 0xFF5F6690u;
const Argb kPaleOutline = 0xFFB9BDB2u;

double luminance(Argb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const QColor q = QColor::fromRgba(c);
    return 0.2126 * channel(q.red()) + 0.7152 * channel(q.green()) + 0.0722 * channel(q.blue());
}

// A text in medium weight at most 260 px wide; its top left at the point, or
// its top centre when centred.
void text(QPainter& p, const QString& words, QPointF at, double size, bool centred = false, Argb colour = kDarkText) {
    if (words.isEmpty()) return;
    const LabelPainter l = labelPainter(words, colourOf(colour), size, 500, 260.0, centred ? Qt::AlignHCenter : Qt::AlignLeft);
    l.paint(p, {centred ? at.x() - l.width() / 2 : at.x(), at.y()});
}

void tube(QPainter& p, double x, double y, const TubeView& view, double h) {
    QPainterPath glass({x - 17, y});
    glass.lineTo(x - 17, y + h - 17);
    glass.arcTo(QRectF(x - 17, y + h - 34, 34, 34), 180, 180);
    glass.lineTo(x + 17, y);
    p.save();
    p.setClipPath(glass);
    p.fillRect(QRectF(QPointF(x - 17, y + 0.38 * h), QPointF(x + 17, y + h)), colourOf(view.liquid));
    if (view.precipitate) {
        const Argb pc = *view.precipitate;
        const bool pale = luminance(pc) > 0.8;
        const QColor outline = colourOf(pale ? kPaleOutline : pc);
        SeededRandom rng(seedOf(view.label));
        const double layerTop = y + 0.7 * h;
        p.fillRect(QRectF(QPointF(x - 17, layerTop), QPointF(x + 17, y + h)), colourOf(pc, 0.95));
        p.setPen(strokePaint(outline, 1.2));
        p.drawLine(QPointF(x - 17, layerTop), QPointF(x + 17, layerTop));
        for (int i = 0; i < 46; ++i) {
            const double gx = x - 13 + 26 * rng.nextDouble();
            const double gy = y + 0.38 * h + 6 + (0.32 * h) * rng.nextDouble();
            const double r = 1.3 + 1.7 * rng.nextDouble();
            p.setPen(pale ? strokePaint(outline, 0.8) : QPen(Qt::NoPen));
            p.setBrush(colourOf(pc, 0.85));
            p.drawEllipse(QPointF(gx, gy), r, r);
        }
        if (pale) {
            p.setPen(Qt::NoPen);
            p.setBrush(outline);
            for (int i = 0; i < 18; ++i) {
                const double dx = x - 13 + 26 * rng.nextDouble();
                const double dy = layerTop + 4 + std::max(0.0, (y + h - 4) - (layerTop + 4)) * rng.nextDouble();
                p.drawEllipse(QPointF(dx, dy), 1.2, 1.2);
            }
        }
    }
    if (view.ring) {
        p.fillRect(QRectF(x - 17, y + 0.62 * h, 34, 7), colourOf(*view.ring));
        p.fillRect(QRectF(QPointF(x - 17, y + 0.62 * h + 7), QPointF(x + 17, y + h)), colourOf(0xFFF1E9C9u));
    }
    if (view.bubbles) {
        SeededRandom rng(7);
        p.setPen(strokePaint(Qt::white, 1.2));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 14; ++i) {
            const double bx = x - 12 + 24 * rng.nextDouble();
            const double by = y + 0.38 * h + 4 + 0.55 * h * rng.nextDouble();
            const double r = 2 + 2 * rng.nextDouble();
            p.drawEllipse(QPointF(bx, by), r, r);
        }
    }
    p.restore();
    p.setPen(strokePaint(colourOf(kGlass), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
    p.setPen(strokePaint(colourOf(kGlass), 2.4));
    p.drawLine(QPointF(x - 21, y), QPointF(x + 21, y));
    text(p, view.label, {x, y + h + 8}, 11.5, true);
}

void litmus(QPainter& p, double x, double y) {
    QPainterPath strip;
    strip.addRoundedRect(QRectF(x - 9, y, 18, 92), 2, 2);
    p.fillPath(strip, colourOf(0xFFE05A5Au));
    p.save();
    p.setClipPath(strip);
    p.fillRect(QRectF(x - 9, y + 46, 18, 46), colourOf(0xFF4A7BD8u));
    p.restore();
    text(p, QStringLiteral("Damp red litmus"), {x, y + 100}, 11, true);
    text(p, QStringLiteral("turns blue"), {x, y + 115}, 11, true, 0xFF2E59B8u);
}

void limeWater(QPainter& p, double x, double y, double h) {
    tube(p, x, y, TubeView{QStringLiteral("Lime water"), 0xFFF4F6F8u, 0xFFFFFFFFu, false, {}}, 0.8 * h);
    text(p, QStringLiteral("turns milky"), {x, y + 0.8 * h + 23}, 11, true, kGreyText);
}

void burner(QPainter& p, double x, double y, Argb flame, const QString& label) {
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(QPointF(x - 11, y - 70), QPointF(x + 11, y)), colourOf(0xFF6B7280u));
    p.setBrush(colourOf(0xFF6B7280u));
    p.drawRoundedRect(QRectF(QPointF(x - 40, y - 8), QPointF(x + 40, y + 2)), 3, 3);
    QPainterPath f({x - 16, y - 72});
    f.quadTo({x - 20, y - 130}, {x, y - 190});
    f.quadTo({x + 20, y - 130}, {x + 16, y - 72});
    f.closeSubpath();
    p.setBrush(colourOf(flame, 0.9));
    p.setPen(strokePaint(colourOf(flame), 2));
    p.drawPath(f);
    p.setPen(strokePaint(colourOf(0xFF9CA3AFu), 2.4));
    p.drawLine(QPointF(x + 120, y - 160), QPointF(x + 4, y - 120));
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(0xFF8B5E3Cu));
    p.drawRoundedRect(QRectF(x + 118, y - 170, 70, 14), 4, 4);
    text(p, label, {x + 130, y - 140}, 12, false, kGreyText);
}

void swatch(QPainter& p, double x, double y, Argb colour, const QString& label) {
    p.setPen(strokePaint(colourOf(0xFFCBD5E1u), 0));
    p.setBrush(colourOf(colour));
    p.drawRoundedRect(QRectF(x, y, 26, 26), 6, 6);
    text(p, label, {x + 32, y + 5}, 12, false, kGreyText);
}

void heating(QPainter& p, const QSizeF& size, const Heating& record, Argb solutionColour) {
    const double W = size.width(), H = size.height();
    burner(p, 0.22 * W, H - 12, 0xFF7EAEFFu, {});
    p.save();
    p.translate(0.22 * W + 12, H - 162);
    p.rotate(0.2 * 180 / M_PI);
    QPainterPath glass;
    glass.moveTo(170, -15);
    glass.lineTo(-5, -15);
    glass.arcTo(QRectF(-20, -15, 30, 30), 90, 180);
    glass.lineTo(170, 15);
    glass.closeSubpath();
    p.fillPath(glass, colourOf(0xFFF6F8FDu));
    Argb solid = record.hotResidue.value_or(solutionColour);
    if (!record.hotResidue && solid == kColourless) solid = 0xFFE5E7EBu;
    QPainterPath residue;
    residue.moveTo(26, -11);
    residue.lineTo(-5, -11);
    residue.arcTo(QRectF(-20, -15, 30, 30), 90, 180);
    residue.lineTo(26, 11);
    residue.closeSubpath();
    p.save();
    p.setClipPath(glass);
    p.fillRect(QRectF(QPointF(-20, -11), QPointF(26, 11)), colourOf(solid));
    p.restore();
    if (record.water) {
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(0xFF9CC3F5u));
        for (int i = 0; i < 7; ++i) p.drawEllipse(QPointF(110 + 9 * i, -10 + 3 * (i % 2)), 2.6, 2.6);
    }
    if (record.sublimes) {
        p.setPen(strokePaint(colourOf(0xFFD1D5DBu), 0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(QPointF(100, -13), QPointF(150, -6)));
    }
    if (record.brownGas) {
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(0xFFA0522Du, 0.38));
        for (int i = 0; i < 5; ++i) p.drawEllipse(QRectF(QPointF(43 + 26 * i, -11), QPointF(77 + 26 * i, 7)));
    }
    p.setPen(strokePaint(colourOf(kGlass), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
    p.restore();

    const QStringList notes = heatingNotes(record);
    for (int i = 0; i < notes.size(); ++i) text(p, QStringLiteral("•  ") + notes[i], {0.55 * W, 30.0 + 22 * i}, 12.5);
    if (record.hotResidue && record.coldResidue) {
        const double y = 30 + 22 * notes.size() + 10;
        swatch(p, 0.55 * W, y, *record.hotResidue, QStringLiteral("hot"));
        swatch(p, 0.55 * W + 90, y, *record.coldResidue, QStringLiteral("cold"));
    }
}

} // namespace

BenchPlaces benchPlaces(const QSizeF& size, const Outcome& outcome) {
    const double W = size.width(), H = size.height();
    BenchPlaces places;
    const double B = (outcome.litmus || outcome.limeWater) ? 0.6 * W : W;
    const auto n = outcome.tubes.size();
    for (qsizetype i = 0; i < n; ++i) places.tubeX << (i + 1) * B / double(n + 1);
    places.tubeHeight = H - 52;
    if (outcome.litmus) places.litmusX = 0.72 * W;
    if (outcome.limeWater) places.limeWaterX = outcome.litmus ? 0.9 * W : 0.78 * W;
    return places;
}

QStringList heatingNotes(const Heating& h) {
    QStringList notes;
    if (h.hotResidue && h.coldResidue && *h.hotResidue != *h.coldResidue) notes << QStringLiteral("Residue: changes colour as it cools");
    if (h.oxygen) notes << QStringLiteral("A glowing splint is rekindled");
    if (h.ammonia) notes << QStringLiteral("Damp red litmus turns blue");
    if (h.carbonDioxide) notes << QStringLiteral("Lime water turns milky");
    if (h.water) notes << QStringLiteral("Droplets on the cooler part");
    if (h.sublimes) notes << QStringLiteral("A white sublimate");
    return notes;
}

void paintBench(QPainter& p, const QSizeF& size, const Outcome& outcome, Argb solutionColour) {
    const double W = size.width(), H = size.height();
    if (!std::isfinite(W) || !std::isfinite(H) || W <= 0 || H <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (outcome.flame) {
        // The burner stands 190 px tall with its wire: nothing without that room.
        if (H >= 200) burner(p, 0.3 * W, H - 14, *outcome.flame, QStringLiteral("Flame test: X on a clean nichrome wire"));
    } else if (outcome.heating) {
        if (H >= 200) heating(p, size, *outcome.heating, solutionColour);
    } else {
        const BenchPlaces places = benchPlaces(size, outcome);
        // Tubes need their rounded bottom and room for the label beneath.
        if (places.tubeHeight >= 40) {
            for (qsizetype i = 0; i < outcome.tubes.size(); ++i) tube(p, places.tubeX[i], 24, outcome.tubes[i], places.tubeHeight);
            if (places.litmusX) litmus(p, *places.litmusX, 40);
            if (places.limeWaterX) limeWater(p, *places.limeWaterX, 30, H - 60);
        }
    }
    p.restore();
}

void drawQualitativeTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    c.fillRounded(QRectF(cx - 78, 0.58 * h, 156, 10), 3, c.ghost);
    for (int i = -1; i <= 1; ++i) {
        const double x = cx + 46 * i;
        const QRectF body(x - 11, 16, 22, h - 32);
        QPainterPath outline;
        outline.moveTo(body.topLeft());
        outline.lineTo(body.left(), body.bottom() - 11);
        outline.arcTo(QRectF(body.left(), body.bottom() - 22, 22, 22), 180, 180);
        outline.lineTo(body.topRight());
        p.save();
        p.setClipPath(outline);
        p.fillRect(QRectF(QPointF(body.left(), 0.42 * h), body.bottomRight()), c.ghost);
        if (i != -1) p.fillRect(QRectF(QPointF(body.left(), 0.7 * h), body.bottomRight()), i == 0 ? c.gold : c.solid);
        p.restore();
        p.setPen(c.line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    p.restore();
}

} // namespace qb::qa
