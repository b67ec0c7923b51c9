#include "quillbrook_desktop/screens/tools/periodic/periodic_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qb::periodic {

namespace {

const QString kHeading = QStringLiteral("Bricolage Grotesque");

QFont fontOf(const QString& family, double px, int weight) {
    QFont font;
    font.setFamilies(fontFamiliesFor(family));
    setPixelSizeF(font, px);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont bodyFont(double px, int weight) { return fontOf(QStringLiteral("Lexend"), px, weight); }

// One line of text in a rectangle; nothing below one pixel, so no font of
// size 0 is ever asked for.
void text(QPainter& p, const QRectF& rect, const QString& words, const QFont& font, const QColor& colour, int flags) {
    if (font.pixelSize() < 1 && font.pointSizeF() <= 0) return;
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, flags | Qt::TextDontClip, words);
}

QColor withAlpha(QRgb rgb, double alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

} // namespace

void paintTable(QPainter& p, int s, const TableLook& look) {
    if (s < 1) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool large = largeCells(s);
    const double radius = 0.12 * s;

    for (const Placeholder& holder : placeholders(s)) {
        const QRectF box = holder.rect.adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(QColor::fromRgba(0xFFE3E7F7), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, radius, radius);
        if (0.2 * s >= 1) text(p, box, holder.text, bodyFont(0.2 * s, 500), QColor::fromRgba(0xFF5F6690), Qt::AlignCenter);
    }

    // The cells' three fonts, made once for the whole table.
    const QFont numberFont = bodyFont(std::max(0.19 * s, 1.0), 600);
    const double symbolSize = large ? 0.36 * s : 0.4 * s;
    const QFont symbolFont = fontOf(kHeading, std::max(symbolSize, 1.0), 800);
    const double symbolLine = QFontMetricsF(symbolFont).height();
    const QFont massFont = bodyFont(std::max(0.15 * s, 1.0), 500);
    const double massLine = QFontMetricsF(massFont).height();
    const double symbolAlign = large ? 0.05 : 0.35;

    for (const ElementInfo& e : ElementInfo::all()) {
        const Colours colours = coloursOf(e, look.colourBy);
        const QRectF box = cellRect(e, s).adjusted(1.5, 1.5, -1.5, -1.5);
        if (box.width() <= 0 || box.height() <= 0) continue;
        p.setOpacity(matches(e, look.filter, look.search) ? 1.0 : 0.22);
        const bool selected = look.selected == &e;
        if (selected) {
            // A soft shadow of the text colour, 2 px down.
            p.setPen(Qt::NoPen);
            for (int i = 3; i >= 1; --i) {
                p.setBrush(withAlpha(colours.ink, 0.3 / 3));
                p.drawRoundedRect(box.translated(0, 2).adjusted(-i, -i, i, i), radius + i, radius + i);
            }
        }
        p.setPen(selected ? QPen(QColor::fromRgba(colours.ink), 2) : QPen(Qt::NoPen));
        p.setBrush(QColor::fromRgba(colours.fill));
        p.drawRoundedRect(selected ? box.adjusted(1, 1, -1, -1) : box, radius, radius);

        const double w = box.width(), h = box.height();
        if (0.19 * s >= 1)
            text(p, QRectF(box.left() + 0.08 * s, box.top() + 0.05 * s, w, 0.19 * s * 1.3), QString::number(e.z),
                 numberFont, withAlpha(colours.ink, 0.8), Qt::AlignLeft | Qt::AlignTop);
        if (symbolSize >= 1) {
            const double top = box.top() + (h - symbolLine) * (symbolAlign + 1) / 2;
            text(p, QRectF(box.left(), top, w, symbolLine), e.symbol, symbolFont, QColor::fromRgba(colours.ink),
                 Qt::AlignHCenter | Qt::AlignTop);
        }
        if (large && !e.mass.isEmpty() && 0.15 * s >= 1)
            text(p, QRectF(box.left(), box.bottom() - 0.05 * s - massLine, w, massLine), e.mass, massFont,
                 withAlpha(colours.ink, 0.75), Qt::AlignHCenter | Qt::AlignTop);
    }
    p.setOpacity(1);
    p.restore();
}

LegendLayout legendLayout(const QString& colourBy, int s) {
    LegendLayout legend;
    if (s < 1) return legend;
    const double size = std::max(0.22 * s, 10.0);
    const double padX = 0.16 * s, padY = 0.06 * s;
    const double boxWidth = 9.6 * s;
    const QFontMetricsF metrics(bodyFont(size, 600));

    std::vector<std::pair<QString, std::pair<Colours, std::optional<Family>>>> items;
    if (colourBy == u"block") {
        for (const char* b : {"s", "p", "d", "f"})
            items.push_back({QString::fromLatin1(b) + QStringLiteral("-block"), {blockColours(QString::fromLatin1(b)), {}}});
    } else if (colourBy == u"state") {
        const std::pair<const char*, const char*> states[] = {{"Solid", "s"}, {"Liquid", "l"}, {"Gas", "g"}, {"Not known", "?"}};
        for (const auto& [label, letter] : states)
            items.push_back({QString::fromLatin1(label), {stateColours(QString::fromLatin1(letter)), {}}});
    } else {
        for (Family f : families()) {
            const FamilyLook& look = familyLook(f);
            items.push_back({look.plural, {Colours{look.fill, look.ink}, f}});
        }
    }

    double x = 0, y = 0, rowHeight = 0, widest = 0;
    auto place = [&](double w, double h) {
        if (x > 0 && x + w > boxWidth) {
            x = 0;
            y += rowHeight + 6;
            rowHeight = 0;
        }
        const QRectF rect(x, y, w, h);
        x += w + 6;
        rowHeight = std::max(rowHeight, h);
        widest = std::max(widest, rect.right());
        return rect;
    };
    for (const auto& [label, rest] : items) {
        const double w = metrics.horizontalAdvance(label) + 2 * padX;
        const double h = metrics.height() + 2 * padY;
        legend.chips.push_back({label, rest.first, place(w, h), rest.second, size});
    }
    if (colourBy != u"block" && colourBy != u"state") {
        legend.note = QStringLiteral("Click a family to pick it out");
        legend.noteSize = std::max(0.2 * s, 10.0);
        const QFontMetricsF noteMetrics(bodyFont(legend.noteSize, 500));
        legend.noteRect = place(noteMetrics.horizontalAdvance(legend.note), noteMetrics.height());
    }
    const double height = y + rowHeight;
    const QRectF box = legendRect(s);
    double scale = 1;
    if (height > 0) scale = std::min(scale, box.height() / height);
    if (widest > 0) scale = std::min(scale, box.width() / widest);
    legend.scale = std::isfinite(scale) && scale > 0 ? scale : 0;
    return legend;
}

void paintLegend(QPainter& p, int s, const LegendLayout& legend, std::optional<Family> filter) {
    if (s < 1 || legend.scale <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(legendRect(s).topLeft());
    p.scale(legend.scale, legend.scale);
    for (const LegendChip& chip : legend.chips) {
        const bool picked = chip.family && filter == chip.family;
        const double r = chip.rect.height() / 2;
        p.setPen(picked ? QPen(QColor::fromRgba(chip.colours.ink), 1.5) : QPen(Qt::NoPen));
        p.setBrush(QColor::fromRgba(chip.colours.fill));
        p.drawRoundedRect(chip.rect, r, r);
        text(p, chip.rect, chip.text, bodyFont(chip.textSize, 600), QColor::fromRgba(chip.colours.ink), Qt::AlignCenter);
    }
    if (!legend.note.isEmpty())
        text(p, legend.noteRect, legend.note, bodyFont(legend.noteSize, 500), QColor::fromRgba(0xFF5F6690),
             Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();
}

std::optional<Family> legendFamilyAt(const LegendLayout& legend, int s, const QPointF& at) {
    if (s < 1 || legend.scale <= 0) return std::nullopt;
    const QPointF local = (at - legendRect(s).topLeft()) / legend.scale;
    for (const LegendChip& chip : legend.chips)
        if (chip.family && chip.rect.contains(local)) return chip.family;
    return std::nullopt;
}

void paintShells(QPainter& p, const QSizeF& size, const ElementInfo& element, const Colours& colours, double t) {
    const ShellsLayout layout = shellsLayout(element, size.width(), size.height(), t);
    if (!layout.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const ShellRing& ring : layout.rings) {
        p.setPen(QPen(QColor::fromRgba(0xFFD5DAF0), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(layout.centre, ring.radius, ring.radius);
    }
    for (const ShellRing& ring : layout.rings) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(ring.outer ? 0xFF1668FF : 0xFF3B4170));
        for (const QPointF& e : ring.electrons) p.drawEllipse(e, ring.dot, ring.dot);
    }
    p.setPen(QPen(QColor::fromRgba(colours.ink), 1.5));
    p.setBrush(QColor::fromRgba(colours.fill));
    p.drawEllipse(layout.centre, 18, 18);
    text(p, QRectF(layout.centre - QPointF(18, 18), QSizeF(36, 36)), element.symbol, fontOf(kHeading, 14, 800),
         QColor::fromRgba(colours.ink), Qt::AlignCenter);
    QStringList shells;
    for (int n : element.shells()) shells << QString::number(n);
    text(p, QRectF(0, 0, size.width(), size.height()), shells.join(QStringLiteral(", ")), bodyFont(11, 500),
         QColor::fromRgba(0xFF5F6690), Qt::AlignRight | Qt::AlignBottom);
    p.restore();
}

void drawPeriodicTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double left = c.cx - 81;
    auto cell = [&](int row, int col, const QColor& colour) {
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(left + 9 * col, 14 + 9 * row, 7.5, 7.5), 1.5, 1.5);
    };
    QColor strong(Qt::white), faint(Qt::white);
    strong.setAlphaF(0.6f);
    faint.setAlphaF(0.22f);
    cell(0, 0, strong);
    cell(0, 17, strong);
    for (int row = 1; row <= 6; ++row) {
        for (int col : {0, 1}) cell(row, col, strong);
        for (int col = 12; col <= 17; ++col) cell(row, col, strong);
    }
    for (int row = 3; row <= 6; ++row)
        for (int col = 2; col <= 11; ++col)
            cell(row, col, row == 3 && col == 10 ? QColor::fromRgba(0xFFFFD27A) : faint);
    for (int col = 3; col <= 16; ++col) cell(8, col, faint);
    p.restore();
}

} // namespace qb::periodic
