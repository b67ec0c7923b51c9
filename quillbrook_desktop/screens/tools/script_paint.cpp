#include "quillbrook_desktop/screens/tools/script_paint.h"

#include "quillbrook_desktop/screens/tools/script_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace qb {

namespace {

// The style's font at `px` pixels, whatever the application's text scale.
QFont scriptFont(const TextStyle& style, double px) {
    QFont f = style.font();
    setPixelSizeF(f, px);
    return f;
}

} // namespace

ScriptLayout layoutScript(const QString& text, QPointF point, const TextStyle& style, int align) {
    static const QRegularExpression group(QStringLiteral("([_^])\\{([^}]*)\\}"));
    const QString marked = scriptMarkup(text);
    const double base = style.size;

    ScriptLayout layout;
    auto add = [&](const QString& piece, double size, double shift) {
        const double width = QFontMetricsF(scriptFont(style, size)).horizontalAdvance(piece);
        layout.pieces.push_back({piece, size, shift, layout.width, width});
        layout.width += width;
    };
    qsizetype done = 0;
    for (auto it = group.globalMatch(marked); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > done) add(marked.mid(done, m.capturedStart() - done), base, 0);
        const bool lowered = m.captured(1) == QLatin1StringView("_");
        add(m.captured(2), 0.64 * base, lowered ? 0.24 * base : -0.42 * base);
        done = m.capturedEnd();
    }
    if (done < marked.size() || layout.pieces.empty()) add(marked.mid(done), base, 0);

    const double left = align == -1 ? point.x() - layout.width : align == 1 ? point.x() : point.x() - layout.width / 2;
    for (ScriptLayout::Piece& piece : layout.pieces) piece.x += left;

    // The reference line "Hg" in the style, centred on the point: its line
    // box as TextStyle sets one, the leading shared above and below.
    const QFontMetricsF reference(scriptFont(style, base));
    const double h = style.height ? base * *style.height : reference.lineSpacing();
    const double d = (h - reference.ascent() - reference.descent()) / 2 + reference.ascent();
    layout.baseline = point.y() - h / 2 + d;
    return layout;
}

void paintScript(QPainter& painter, const QString& text, QPointF point, const TextStyle& style, int align) {
    const ScriptLayout layout = layoutScript(text, point, style, align);
    painter.save();
    if (style.color.isValid()) painter.setPen(style.color);
    for (const ScriptLayout::Piece& piece : layout.pieces) {
        painter.setFont(scriptFont(style, piece.size));
        painter.drawText(QPointF(piece.x, layout.baseline + piece.shift), piece.text);
    }
    painter.restore();
}

} // namespace qb
