#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

namespace qb {

// One line of script text laid out for painting. Sizes are the style's own,
// never multiplied by the application's text scale: a drawing keeps its
// proportions whatever the reader's text size.
struct ScriptLayout {
    struct Piece {
        QString text;
        double size;   // pixels: the style's size, or 0.64 of it in a group
        double shift;  // added to the baseline: down (+) for "_{…}", up (−) for "^{…}"
        double x;      // left edge
        double width;  // advance
    };
    std::vector<Piece> pieces;
    double baseline = 0;  // the common alphabetic baseline
    double width = 0;     // all pieces together
};

// Lays out `text` (Unicode scripts are first rewritten with
// scriptMarkup) around `point` in `style`: `align` -1 ends the line at
// the point, 1 starts it there, 0 centres it; vertically the style's "Hg"
// line is centred on the point. Groups "_{…}" and "^{…}" are set at 0.64 of
// the size, lowered by 0.24 or raised by 0.42 of it; a marker without a
// complete group stays plain text.
ScriptLayout layoutScript(const QString& text, QPointF point, const TextStyle& style, int align = 0);

// Draws the layout's pieces in the style's colour.
void paintScript(QPainter& painter, const QString& text, QPointF point, const TextStyle& style, int align = 0);

} // namespace qb
