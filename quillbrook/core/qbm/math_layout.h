// The mathematics layout engine: math nodes to a tree of boxes with
// baselines, in the manner of TeX (styles, inter-atom spacing, fraction and
// script placement), painted with QPainter in Latin Modern Math.
//
// Coordinates are logical pixels; y grows downwards and a box's origin is the
// left end of its baseline. A box reaches `ascent` above and `descent` below
// its baseline; `pos` is its origin relative to its parent's origin.
#pragma once

#include "quillbrook/core/qbm/qbm_document.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

namespace qb {

// What a box is within its formula; tests and hit testing read it.
enum class MathRole : quint8 {
    None,
    Numerator,
    Denominator,
    FractionBar,
    Base,
    Superscript,
    Subscript,
    Radicand,
    RootIndex,
    Radical,
    Delimiter,
    Accent,
    Cell,
    Source,  // a construct outside the subset, shown as its source
};

struct MathBox {
    enum class Kind : quint8 { List, Glyph, Rule, Path, Source };

    Kind kind = Kind::List;
    MathRole role = MathRole::None;
    qreal width = 0, ascent = 0, descent = 0;
    QPointF pos;
    QString text;        // Glyph, Source
    QFont font;          // Glyph, Source
    std::vector<QGlyphRun> glyphs;  // Glyph, Source: the shaped text, from the origin
    QPainterPath path;   // Path, relative to the origin
    qreal stroke = 0;    // Path: pen width, or 0 to fill it
    std::vector<MathBox> children;

    qreal height() const { return ascent + descent; }
    // The box's extent around its own origin.
    QRectF rect() const { return QRectF(0, -ascent, width, ascent + descent); }
};

struct MathOptions {
    qreal size = 16;        // the formula's font size in logical pixels
    bool display = false;   // display style ($$...$$)
    QFont textFont;         // the surrounding text's font, for \text
    bool chemistryInText = false;  // a \ce group in running text: its letters in textFont
};

// Lays out a formula. Results are cached by source, options and size, so
// laying out the same formula again costs a lookup.
std::shared_ptr<const MathBox> layoutMath(const MathList& math, const MathOptions& options);
std::shared_ptr<const MathBox> layoutMathCached(const QString& cacheKey, const MathList& math,
                                                const MathOptions& options);

// Forgets every cached formula layout.
void clearMathLayoutCache();

// Paints a laid-out formula with its baseline origin at `origin`, in the
// painter's pen colour.
void paintMath(QPainter& painter, QPointF origin, const MathBox& box);

// Every box of a role with its origin relative to the formula's origin, in
// drawing order.
std::vector<std::pair<QPointF, const MathBox*>> mathBoxesWithRole(const MathBox& root, MathRole role);

// The family of the mathematics font: Latin Modern Math, loaded on first use
// from data/fonts beside the program, $QB_FONTS_DIR or the system's
// fonts-lmodern; a serif face when none is found.
QString mathFontFamily();

}  // namespace qb
