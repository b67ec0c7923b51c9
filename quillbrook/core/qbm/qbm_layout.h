// A qbm document laid out at a width: positioned fragments (runs of text,
// formulas, pictures, fills) that `paint` draws. Plain data, so a view can
// keep it per width and tests can inspect the geometry. Laying out shares
// process-wide caches (shaped words, formulas, pictures): call it on the GUI
// thread.
#pragma once

#include "quillbrook/core/qbm/math_layout.h"
#include "quillbrook/core/qbm/qbm_document.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace qb {

struct QbmLayoutOptions {
    QFont font;                       // the body text's font, sized
    QColor color = Qt::black;
    std::optional<qreal> lineHeight;  // a multiple of the font size; the font's own when none
    Qt::Alignment alignment = Qt::AlignLeft;
    DiagramMap assets;
};

struct QbmFragment {
    enum class Kind : quint8 { Text, Math, Image, Fill };

    Kind kind = Kind::Text;
    QRectF rect;          // extent in layout coordinates
    qreal baseline = 0;   // Text and Math: the baseline's y
    QString text;         // Text: what is drawn; Math: its source; Fill: its stand-in text, if any
    int font = -1;        // Text: index into QbmLayout::fonts
    std::vector<QGlyphRun> glyphs;  // Text: the shaped text, from (rect.left(), baseline)
    QColor color;
    std::shared_ptr<const MathBox> math;
    qreal scale = 1;      // Math: shrunk to fit a narrow width
    bool display = false; // Math: a display formula
    QImage image;
    int textStart = 0;    // where `text` starts in QbmLayout::plainText (selectable kinds)
    bool selectable = false;
};

struct QbmLayout {
    qreal width = 0;         // the width laid out for
    qreal height = 0;        // 0 when nothing shows
    qreal contentWidth = 0;  // the widest line
    std::vector<QFont> fonts;
    std::vector<QbmFragment> fragments;
    QString plainText;       // the text a reader sees, for copying

    bool isEmpty() const { return fragments.empty(); }
};

QbmLayout layoutQbm(const QbmDocument& doc, const QbmLayoutOptions& options, qreal width);

// Draws a layout with its top-left corner at rect's.
void paint(QPainter& painter, QRectF rect, const QbmLayout& layout);

// A picture's bytes decoded, remembered for the next layout.
QImage decodeDiagram(const QByteArray& bytes);

}  // namespace qb
