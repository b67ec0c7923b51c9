#pragma once

#include <QBrush>
#include <QPen>
#include <QString>

class QPainter;
class QPointF;
class QRectF;
class QSizeF;

namespace qb {

// What every tile drawing paints with: the banner's measures, the shared
// palette (made afresh for each painting) and the drawings' primitives.
// Drawings are laid out for the 128 px banner and keep their distances from
// the centre line, so a wider banner only widens the coloured margins.
struct ToolArtCanvas {
    ToolArtCanvas(QPainter& painter, const QSizeF& size);

    QPainter& p;
    qreal cx;  // half the banner's width
    qreal h;   // the banner's height
    qreal cy;  // half its height

    QPen line;      // white, 4 px, round caps and joins
    QPen faint;     // white at 45 %, 2 px, flat caps, mitred joins
    QBrush solid;   // white
    QBrush ghost;   // white at 22 %
    QBrush gold;    // warm gold
    QPen goldLine;  // gold, 3 px, round caps

    // One line of bold Lexend at a fixed pixel size (the application's text
    // scale does not apply), its box's top-left corner at at.
    void text(const QString& text, const QPointF& at, QColor colour, qreal size) const;
    // A length growing linearly from 14 at y = 0.42 h to 62 at y = h − 34.
    qreal side(qreal y) const;
    // A cell block of the 9 px grid whose column 0 starts at cx − 81 and
    // row 0 at y 14, filled with brush.
    void block(int col, int row, int w, int hgt, const QBrush& brush) const;
    // A filled rounded rectangle without an outline.
    void fillRounded(const QRectF& rect, qreal radius, const QBrush& brush) const;
    // A straight stroke.
    void stroke(const QPointF& from, const QPointF& to, const QPen& pen) const;
};

using ToolDrawing = void (*)(ToolArtCanvas&);

} // namespace qb
