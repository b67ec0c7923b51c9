#include "quillbrook_desktop/screens/tools/oral/oral_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace qb::oral {

namespace {


struct Place {
    const char* key;
    double x, y;
    double toX = -1, toY = -1;
};

// The pure vowels in drawing order, then the diphthongs' glides.
constexpr Place kPlaces[] = {
    {"ee", 0.04, 0.04},  {"i", 0.2, 0.17},          {"e", 0.12, 0.42},         {"ae", 0.18, 0.8},
    {"uh", 0.6, 0.72},   {"ar", 0.9, 0.96},         {"o", 0.97, 0.8},          {"or", 0.92, 0.48},
    {"u", 0.76, 0.17},   {"oo", 0.96, 0.04},        {"er", 0.5, 0.44},         {"schwa", 0.5, 0.58},
    {"ei", 0.12, 0.42, 0.2, 0.17}, {"ai", 0.3, 0.97, 0.2, 0.17},  {"oi", 0.92, 0.48, 0.2, 0.17},
    {"ou", 0.5, 0.58, 0.76, 0.17}, {"au", 0.45, 0.97, 0.76, 0.17}, {"ia", 0.2, 0.17, 0.5, 0.58},
    {"ea", 0.12, 0.42, 0.5, 0.58}, {"ua", 0.76, 0.17, 0.5, 0.58},
};

void drawText(QPainter& p, const TextStyle& style, const QPointF& topLeft, const QString& text) {
    style.draw(p, topLeft, text);
}

} // namespace

QStringList ipaFamilies() { return fontFamiliesFor(QStringLiteral("Segoe UI")) << QStringLiteral("DejaVu Sans"); }

TextStyle ipa(const QColor& colour, double size, int weight) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.height = 1.2;
    style.family = QStringLiteral("Segoe UI");
    style.color = colour;
    style.moreFamilies = {QStringLiteral("DejaVu Sans")};
    return style;
}

std::optional<ChartPlace> chartPlace(const QString& key) {
    for (const Place& p : kPlaces)
        if (key == QLatin1String(p.key)) {
            ChartPlace out{QPointF(p.x, p.y)};
            if (p.toX >= 0) out.glideTo = QPointF(p.toX, p.toY);
            return out;
        }
    return std::nullopt;
}

QPointF VowelChart::point(QPointF place) const {
    const double l = left(place.y());
    return {l + place.x() * (right() - l), 56 + place.y() * height()};
}

TextStyle symbolStyle(bool chosen) { return chosen ? ipa(argb(kRed), 22, 800) : ipa(argb(kInk), 17, 600); }

QRectF VowelChart::symbolBox(QPointF place, const QString& symbol, bool chosen) const {
    const QPointF at = point(place);
    const QSizeF size = symbolStyle(chosen).measure(symbol);
    // Above and to the right of the dot; below it at the top edge and to
    // its left at the back edge, so that no outline runs through a symbol.
    QRectF box(at + QPointF(10, -26), size);
    if (box.top() < 56 + kSymbolGap) box.moveTop(at.y() + (chosen ? 9 : 5) + 1);
    if (box.right() > right() - kSymbolGap) box.moveRight(at.x() - 10);
    return box;
}

QString chartCaption(const Phoneme& selected) {
    return selected.kind == SoundKind::diphthong
               ? QStringLiteral("The diphthong ") + selected.slashed() + QStringLiteral(" glides along the arrow")
               : QStringLiteral("The pure vowel ") + selected.slashed();
}

void paintVowelChart(QPainter& p, const QSizeF& size, const Phoneme& selected) {
    const VowelChart chart{size};
    if (!chart.hasRoom() || !std::isfinite(chart.width()) || !std::isfinite(chart.height())) return;
    const double w = chart.width(), h = chart.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), size));

    p.setPen(QPen(argb(0xFF94A3B8), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(70, 56), QPointF(70 + w, 56), QPointF(70 + w, 56 + h), QPointF(70 + 0.4 * w, 56 + h)}));

    p.setPen(QPen(argb(0xFFE2E8F0), 1));
    for (double y : {1.0 / 3, 2.0 / 3}) p.drawLine(QPointF(chart.left(y), 56 + y * h), QPointF(chart.right(), 56 + y * h));
    p.drawLine(chart.point({0.5, 0}), chart.point({0.5, 1}));

    const TextStyle column = ipa(argb(kMuted), 12, 600);
    const char* columns[] = {"front", "central", "back"};
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::fromLatin1(columns[i]);
        const QPointF at = chart.point({0.5 * i, 0});
        drawText(p, column, QPointF(at.x() - column.measure(text).width() / 2, 56 - 34), text);
    }
    const TextStyle row = ipa(argb(kMuted), 11.5, 600);
    const char* rows[] = {"close", "half-close", "half-open", "open"};
    for (int i = 0; i < 4; ++i) {
        const double y = i / 3.0;
        const QString text = QString::fromLatin1(rows[i]);
        const QSizeF s = row.measure(text);
        drawText(p, row, QPointF(chart.left(y) - s.width() - 10, 56 + y * h - s.height() / 2), text);
    }
    const QString lips = QStringLiteral("lips rounded at the back");
    drawText(p, row, QPointF(chart.right() - row.measure(lips).width(), 56 + h + 12), lips);

    for (const Place& place : kPlaces) {
        if (place.toX >= 0) continue;
        const Phoneme* v = Phoneme::byKey(QString::fromLatin1(place.key));
        if (!v) continue;
        const bool chosen = v == &selected;
        const QPointF at = chart.point({place.x, place.y});
        p.setPen(Qt::NoPen);
        p.setBrush(argb(chosen ? kRed : 0xFF475569));
        const double r = chosen ? 9 : 5;
        p.drawEllipse(at, r, r);
        drawText(p, symbolStyle(chosen), chart.symbolBox({place.x, place.y}, v->symbol, chosen).topLeft(), v->symbol);
    }

    if (const auto glide = chartPlace(selected.key); glide && glide->glideTo) {
        const QPointF v = chart.point(glide->at), e = chart.point(*glide->glideTo);
        const QPointF d = e - v;
        const double length = std::hypot(d.x(), d.y());
        if (length > 0) {
            const QPointF u = d / length, n(-u.y(), u.x());
            QColor faint = argb(kRed);
            faint.setAlphaF(0.35);
            p.setPen(Qt::NoPen);
            p.setBrush(faint);
            p.drawEllipse(v, 8, 8);
            p.setPen(QPen(argb(kRed), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(v, e - 12 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(argb(kRed));
            p.drawPolygon(QPolygonF({e, e - 18 * u + 9 * n, e - 18 * u - 9 * n}));
            const TextStyle big = ipa(argb(kRed), 26, 800);
            const QString text = selected.slashed();
            const QSizeF s = big.measure(text);
            const QPointF mid = (v + e) / 2 + 26 * n;
            drawText(p, big, mid - QPointF(s.width() / 2, s.height() / 2), text);
        }
    }

    const TextStyle caption = ipa(argb(kInk), 15, 700);
    const QString text = chartCaption(selected);
    drawText(p, caption, QPointF((size.width() - caption.measure(text).width()) / 2, 4), text);
    p.restore();
}

void drawOralTile(ToolArtCanvas& c) {
    const double cx = c.cx, h = c.h;
    for (int i = 0; i < 3; ++i) {
        const double tall = (i == 1 ? 0.62 : 0.34) * h;
        c.fillRounded(QRectF(cx - 80 + 46 * i, h - 16 - tall, 38, tall), 8, i == 1 ? c.gold : c.ghost);
    }
    c.p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    c.p.setBrush(Qt::NoBrush);
    for (double r : {12.0, 24.0, 36.0}) {
        const QRectF box(cx + 64 - r, h / 2 - r, 2 * r, 2 * r);
        // From −0.8 to +0.8 radians, opening to the right (Qt's angles run
        // anticlockwise in sixteenths of a degree).
        const double degrees = 0.8 * 180 / M_PI;
        c.p.drawArc(box, int(std::lround(-degrees * 16)), int(std::lround(2 * degrees * 16)));
    }
}

} // namespace qb::oral
