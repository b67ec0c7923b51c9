#include "quillbrook_desktop/screens/tools/tool_art_canvas.h"

#include "quillbrook_desktop/theme/text_style.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {
namespace {

constexpr QRgb kGold = 0xFFFFD27A;

QColor whiteAt(qreal opacity) {
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace

ToolArtCanvas::ToolArtCanvas(QPainter& painter, const QSizeF& size)
    : p(painter), cx(size.width() / 2), h(size.height()), cy(size.height() / 2),
      line(QBrush(Qt::white), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
      faint(QBrush(whiteAt(0.45)), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin),
      solid(Qt::white), ghost(whiteAt(0.22)), gold(QColor::fromRgba(kGold)),
      goldLine(QBrush(QColor::fromRgba(kGold)), 3, Qt::SolidLine, Qt::RoundCap) {}

void ToolArtCanvas::text(const QString& text, const QPointF& at, QColor colour, qreal size) const {
    // Not TextStyle::font(): that applies the text scale, which the pictures
    // leave out so that they keep fitting their banner.
    QFont font;
    font.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
    font.setWeight(QFont::Bold);
    setPixelSizeF(font, size);
    p.save();
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF metrics(font, p.device());
    p.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
    p.restore();
}

qreal ToolArtCanvas::side(qreal y) const { return 14 + 48 * (y - 0.42 * h) / (h - 34 - 0.42 * h); }

void ToolArtCanvas::block(int col, int row, int w, int hgt, const QBrush& brush) const {
    fillRounded(QRectF(cx - 81 + 9 * col, 14 + 9 * row, 9 * w - 1.5, 9 * hgt - 1.5), 1.5, brush);
}

void ToolArtCanvas::fillRounded(const QRectF& rect, qreal radius, const QBrush& brush) const {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, brush);
}

void ToolArtCanvas::stroke(const QPointF& from, const QPointF& to, const QPen& pen) const {
    p.save();
    p.setPen(pen);
    p.drawLine(from, to);
    p.restore();
}

} // namespace qb
