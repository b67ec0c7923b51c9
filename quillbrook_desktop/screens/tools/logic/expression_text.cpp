#include "quillbrook_desktop/screens/tools/logic/expression_text.h"

#include "quillbrook_desktop/theme/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qb::logic {

namespace {

TextStyle styleOf(double size) {
    TextStyle s;
    s.size = size;
    s.weight = 700;
    return s;
}

} // namespace

ExpressionText::ExpressionText(Segments segments, double size, QColor colour, Qt::Alignment align, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), size_(size), colour_(colour), align_(align) {
    setAccessibleName(plainText());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ExpressionText::sizeHint() const {
    const QFontMetricsF m(styleOf(size_).font());
    QString all;
    for (const Segment& s : segments_) all += s.text;
    return {int(std::ceil(m.horizontalAdvance(all))) + 2, int(std::ceil(1.75 * styleOf(size_).scaledSize()))};
}

double ExpressionText::startX() const {
    const double w = sizeHint().width() - 2;
    if (align_ & Qt::AlignHCenter) return std::max(0.0, (width() - w) / 2);
    if (align_ & Qt::AlignRight) return std::max(0.0, width() - w);
    return 0;
}

std::vector<std::pair<double, double>> ExpressionText::barRuns() const {
    const QFontMetricsF m(styleOf(size_).font());
    std::vector<std::pair<double, double>> runs;
    double x = startX();
    bool open = false;
    for (const Segment& s : segments_) {
        const double w = m.horizontalAdvance(s.text);
        if (s.barred && open) runs.back().second = x + w;
        else if (s.barred) runs.push_back({x, x + w});
        open = s.barred;
        x += w;
    }
    return runs;
}

void ExpressionText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = styleOf(size_).font();
    const QFontMetricsF m(font);
    p.setFont(font);
    p.setPen(colour_);
    const double baseline = (height() - (m.ascent() + m.descent())) / 2 + m.ascent();
    double x = startX();
    for (const Segment& s : segments_) {
        p.drawText(QPointF(x, baseline), s.text);
        x += m.horizontalAdvance(s.text);
    }
    const double barY = baseline - m.capHeight() - 3;
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    for (const auto& [from, to] : barRuns()) p.drawRect(QRectF(from, barY - 1.6, to - from, 1.6));
}

TableCell::TableCell(const QString& text, QColor textColour, QColor fill, int weight, QWidget* parent)
    : QAbstractButton(parent), colour_(textColour), fill_(fill), weight_(weight) {
    setText(text);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSize TableCell::sizeHint() const {
    TextStyle s;
    s.size = 15;
    s.weight = weight_;
    const QFontMetricsF m(s.font());
    return {std::max(44, int(std::ceil(m.horizontalAdvance(text()))) + 20), 34};
}

void TableCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(QColor::fromRgba(0xFFE3E7F7));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    TextStyle s;
    s.size = 15;
    s.weight = weight_;
    p.setFont(s.font());
    p.setPen(colour_);
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace qb::logic
