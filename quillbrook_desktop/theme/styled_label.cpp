#include "quillbrook_desktop/theme/styled_label.h"

#include "quillbrook_desktop/theme/equal_figures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

struct Lines {
    QList<QTextLine> lines;
    double width = 0;
};

// Breaks `layout`'s text into lines no wider than `width` (or one line per
// paragraph when width < 0).
Lines breakLines(QTextLayout& layout, double width) {
    Lines out;
    QTextOption option;
    option.setWrapMode(width < 0 ? QTextOption::ManualWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width < 0 ? 1e7 : width);
        out.width = std::max(out.width, line.naturalTextWidth());
        out.lines.append(line);
    }
    layout.endLayout();
    return out;
}

} // namespace

StyledLabel::StyledLabel(const QString& text, TextStyle style, QWidget* parent)
    : QLabel(text, parent), style_(std::move(style)) {
    setTextFormat(Qt::PlainText);
    applyStyle();
    connect(&TextScale::instance(), &TextScale::changed, this, &StyledLabel::applyStyle);
}

void StyledLabel::setTextStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    applyStyle();
}

void StyledLabel::setElide(Qt::TextElideMode mode) {
    if (mode == elide_) return;
    elide_ = mode;
    updateGeometry();
    update();
}

void StyledLabel::setEqualFigures(bool on) {
    if (on == figures_) return;
    figures_ = on;
    updateGeometry();
    update();
}

void StyledLabel::setMaxLines(int lines) {
    lines = std::max(0, lines);
    if (lines == maxLines_) return;
    maxLines_ = lines;
    updateGeometry();
    update();
}

QString StyledLabel::clampedText(double width) const {
    const QString whole = text();
    if (width <= 0) return whole;
    struct Line {
        qsizetype paragraph, start, length;
    };
    const QStringList paragraphs = whole.split(QLatin1Char('\n'));
    QList<Line> lines;
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() <= maxLines_; ++p) {
        QTextLayout layout(paragraphs[p], font());
        const Lines broken = breakLines(layout, width);
        if (broken.lines.isEmpty()) lines.append({p, 0, 0});
        for (const QTextLine& line : broken.lines) lines.append({p, line.textStart(), line.textLength()});
    }
    if (lines.size() <= maxLines_) return whole;
    QStringList shown;
    for (qsizetype i = 0; i + 1 < maxLines_; ++i) {
        const Line& l = lines[i];
        QString kept = paragraphs[l.paragraph].mid(l.start, l.length);
        while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
        shown.append(kept);
    }
    // The last line shown holds the rest of the text, on one line (a pixel
    // narrower, so that the layout's own measure never wraps it again).
    const Line& last = lines[maxLines_ - 1];
    QString rest = paragraphs[last.paragraph].mid(last.start);
    for (qsizetype p = last.paragraph + 1; p < paragraphs.size(); ++p) rest += QLatin1Char(' ') + paragraphs[p];
    shown.append(QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width - 1));
    return shown.join(QLatin1Char('\n'));
}

QString StyledLabel::shownText() const {
    if (clamps()) return clampedText(contentsRect().width());
    if (!elides()) return text();
    const QFontMetricsF metrics(font());
    const double width = contentsRect().width();
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines) line = metrics.elidedText(line, elide_, width);
    return lines.join(QLatin1Char('\n'));
}

void StyledLabel::applyStyle() {
    setFont(style_.font());
    if (style_.color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, style_.color);
        // Disabled text fades, so a control that cannot be used looks it.
        QColor faded = style_.color;
        faded.setAlphaF(faded.alphaF() * 0.45f);
        p.setColor(QPalette::Disabled, QPalette::WindowText, faded);
        setPalette(p);
    }
    updateGeometry();
    update();
}

QSizeF StyledLabel::layoutSize(double width) const {
    Measures& m = measures_;
    const double lh = style_.lineHeight();
    if (m.text != text() || m.wrap != wordWrap() || m.figures != figures_ || m.lineHeight != lh || m.font != font() ||
        m.maxLines != maxLines_) {
        m.text = text();
        m.font = font();
        m.lineHeight = lh;
        m.wrap = wordWrap();
        m.figures = figures_;
        m.maxLines = maxLines_;
        m.count = 0;
        m.next = 0;
    }
    for (int i = 0; i < m.count; ++i)
        if (m.kept[i].width == width) return m.kept[i].size;
    const auto keep = [&m, this, lh](double at, QSizeF size) {
        if (clamps()) size.setHeight(std::min(size.height(), maxLines_ * lh));
        m.kept[m.next] = {at, size};
        m.next = (m.next + 1) % int(m.kept.size());
        m.count = std::min(m.count + 1, int(m.kept.size()));
        return size;
    };
    // Where every paragraph fits unwrapped with a line's height to spare (a
    // glyph's overhang stays well within it), wrapping breaks nothing: a
    // layout pass asks a changed label several such widths.
    if (wordWrap() && width >= 0) {
        const QSizeF whole = layoutSize(-1);
        if (whole.width() + QFontMetricsF(font()).height() <= width) return keep(width, whole);
    }
    // Paragraphs are laid out one by one; each line is lineHeight tall.
    const QStringList paragraphs = text().split(QLatin1Char('\n'));
    double w = 0;
    int count = 0;
    for (const QString& paragraph : paragraphs) {
        if (figures_ && !wordWrap()) {
            w = std::max(w, equalFiguresWidth(font(), paragraph));
            ++count;
            continue;
        }
        QTextLayout layout(paragraph, font());
        const Lines lines = breakLines(layout, wordWrap() ? width : -1);
        w = std::max(w, lines.width);
        count += std::max<int>(1, int(lines.lines.size()));
    }
    return keep(width, QSizeF(w, count * lh));
}

QSize StyledLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // A wrapping label prefers a moderate width, as QLabel does.
    double width = -1;
    if (wordWrap()) {
        const QSizeF one = layoutSize(-1);
        width = std::min(one.width(), 80 * QFontMetricsF(font()).averageCharWidth());
    }
    const QSizeF s = layoutSize(width);
    return QSize(int(std::ceil(s.width())) + m.left() + m.right(), int(std::ceil(s.height())) + m.top() + m.bottom());
}

QSize StyledLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    if (elides()) {
        // Room for the ellipsis alone; the height stays that of every line.
        const int dots = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(QStringLiteral("\u2026"))));
        return QSize(dots + m.left() + m.right(), sizeHint().height());
    }
    if (!wordWrap()) return sizeHint();
    return QSize(m.left() + m.right() + 1, int(std::ceil(style_.lineHeight())) + m.top() + m.bottom());
}

bool StyledLabel::hasHeightForWidth() const { return wordWrap(); }

int StyledLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const QSizeF s = layoutSize(std::max(1, width - m.left() - m.right()));
    return int(std::ceil(s.height())) + m.top() + m.bottom();
}

double StyledLabel::firstBaseline() const {
    const QRectF area = contentsRect();
    const QFontMetricsF metrics(font());
    const double lh = style_.lineHeight();
    const double lead = (lh - (metrics.ascent() + metrics.descent())) / 2;
    const Qt::Alignment align = alignment();
    double y = area.top();
    const double total = layoutSize(wordWrap() ? area.width() : -1).height();
    if (align & Qt::AlignVCenter) y += (area.height() - total) / 2;
    else if (align & Qt::AlignBottom) y += area.height() - total;
    return y + lead + metrics.ascent();
}

void StyledLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The style's own colour wins over the palette: a style sheet's repolish
    // (on a change of parent) puts back the palette the label had when first
    // polished, which would undo a later setTextStyle.
    QColor pen = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (style_.color.isValid()) {
        pen = style_.color;
        if (!isEnabled()) pen.setAlphaF(pen.alphaF() * 0.45f);
    }
    painter.setPen(pen);
    const QRectF area = contentsRect();
    const double lh = style_.lineHeight();
    const QFontMetricsF metrics(font());
    // Extra leading is shared evenly above and below the glyphs.
    const double glyphs = metrics.ascent() + metrics.descent();
    const double lead = (lh - glyphs) / 2;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());

    const QSizeF total = layoutSize(wordWrap() ? area.width() : -1);
    double y = area.top();
    if (align & Qt::AlignVCenter) y += (area.height() - total.height()) / 2;
    else if (align & Qt::AlignBottom) y += area.height() - total.height();

    for (const QString& paragraph : shownText().split(QLatin1Char('\n'))) {
        if (figures_ && !wordWrap()) {
            const double w = equalFiguresWidth(font(), paragraph);
            double x = area.left();
            if (align & Qt::AlignHCenter) x += (area.width() - w) / 2;
            else if (align & Qt::AlignRight) x += area.width() - w;
            painter.setFont(font());
            drawEqualFigures(painter, QPointF(x, y + lead + metrics.ascent()), paragraph);
            y += lh;
            continue;
        }
        QTextLayout layout(paragraph, font());
        Lines lines = breakLines(layout, wordWrap() ? area.width() : -1);
        if (lines.lines.isEmpty()) {
            y += lh;
            continue;
        }
        for (QTextLine& line : lines.lines) {
            double x = area.left();
            const double w = line.naturalTextWidth();
            if (align & Qt::AlignHCenter) x += (area.width() - w) / 2;
            else if (align & Qt::AlignRight) x += area.width() - w;
            line.draw(&painter, QPointF(x - line.x(), y + lead + metrics.ascent() - line.ascent() - line.y()));
            y += lh;
        }
    }
}

} // namespace qb
