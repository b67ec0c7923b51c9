#pragma once

#include "quillbrook_desktop/screens/tools/oral/oral_model.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <utility>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::oral {

// The tool's colours.
inline constexpr QRgb kRed = 0xFFBE123C;
inline constexpr QRgb kInk = 0xFF0E1233;
inline constexpr QRgb kMuted = 0xFF5F6690;
inline QColor argb(QRgb c) { return QColor::fromRgba(c); }

// The families IPA symbols are set in: "Segoe UI" with the usual fallbacks,
// then "DejaVu Sans", which has every symbol of the tables.
QStringList ipaFamilies();
// The tool's style for IPA symbols and the chart's labels: line height 1.2.
TextStyle ipa(const QColor& colour, double size, int weight = 600);

// Where a vowel sits on the chart: x from front (0) to back (1), y from
// close (0) to open (1).
struct ChartPlace {
    QPointF at;
    std::optional<QPointF> glideTo{};  // a diphthong's end
};
// The place of a vowel's key; none for a consonant.
std::optional<ChartPlace> chartPlace(const QString& key);

// The chart's area inside a canvas: 70 from the left, 50 from the right,
// 56 from the top and 70 from the bottom; and a chart place drawn in it.
struct VowelChart {
    QSizeF canvas;
    double width() const { return canvas.width() - 120; }
    double height() const { return canvas.height() - 126; }
    bool hasRoom() const { return width() > 0 && height() > 0; }
    double left(double y) const { return 70 + 0.4 * width() * y; }
    double right() const { return 70 + width(); }
    QPointF point(QPointF place) const;
    // Where a vowel's symbol is drawn beside its dot, clear of the outline.
    QRectF symbolBox(QPointF place, const QString& symbol, bool chosen) const;
};
// How far a symbol keeps from the chart's outline.
inline constexpr double kSymbolGap = 3;
// The style of a vowel's symbol on the chart, the selected one larger.
TextStyle symbolStyle(bool chosen);

QString chartCaption(const Phoneme& selected);

// The vowel chart with `selected` marked (a pure vowel's dot, a diphthong's
// glide); nothing when the canvas leaves the chart no room.
void paintVowelChart(QPainter& painter, const QSizeF& size, const Phoneme& selected);

// The catalogue tile: three syllable bars, the middle one stressed, and
// sound going out.
void drawOralTile(ToolArtCanvas& c);

} // namespace qb::oral
