#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace qb {

// Figures of equal width: each digit is set in a cell as wide as the font's
// widest digit, so a clock or a number that changes does not move the
// characters beside it. Other characters keep their own width. Qt has no
// switch for a font's tabular figures, so they are laid out here.
double equalFiguresWidth(const QFont& font, const QString& text);
// Draws `text` so, its baseline starting at `origin`, in the painter's font.
void drawEqualFigures(QPainter& painter, QPointF origin, const QString& text);

} // namespace qb
