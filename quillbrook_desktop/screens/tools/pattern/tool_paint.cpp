#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include "quillbrook_desktop/theme/text_style.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace qb {

QPen strokePaint(const QColor& colour, double width, bool roundJoins) {
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, roundJoins ? Qt::RoundJoin : Qt::MiterJoin);
    pen.setMiterLimit(4);
    return pen;
}

QColor paintColour(QRgb rgba, double opacity) {
    QColor colour = QColor::fromRgba(rgba);
    colour.setAlphaF(float(opacity));
    return colour;
}

namespace {
constexpr double kLineHeight = 1.2;

// Drawings lay out many labels in few sizes: each font is made once.
const QFont& labelFont(double size, int weight) {
    static std::map<std::pair<double, int>, QFont> fonts;
    auto it = fonts.find({size, weight});
    if (it == fonts.end()) {
        QFont font;
        font.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
        setPixelSizeF(font, size);
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        it = fonts.emplace(std::make_pair(size, weight), font).first;
    }
    return it->second;
}
} // namespace

LabelPainter::LabelPainter(const QString& text, const QColor& colour, double size, int weight,
                           std::optional<double> maxWidth, Qt::Alignment alignment)
    : colour_(colour) {
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(laid, labelFont(size, weight));
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(maxWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    const double lineWidth = maxWidth ? std::max(*maxWidth, 0.0) : std::numeric_limits<float>::max() / 4;
    const double lineHeight = kLineHeight * size;

    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(lineWidth);
        width_ = std::max(width_, line.naturalTextWidth());
    }
    layout_->endLayout();
    if (maxWidth) width_ = std::min(width_, *maxWidth);

    // Each line in a box of the line height, the extra leading shared above
    // and below; placed across within the widest line.
    for (int i = 0; i < layout_->lineCount(); ++i) {
        QTextLine line = layout_->lineAt(i);
        const double free = width_ - line.naturalTextWidth();
        double x = 0;
        if (alignment & Qt::AlignHCenter) x = free / 2;
        else if (alignment & Qt::AlignRight) x = free;
        line.setPosition(QPointF(x, i * lineHeight + (lineHeight - line.height()) / 2));
    }
    height_ = layout_->lineCount() * lineHeight;
}

LabelPainter::~LabelPainter() = default;
LabelPainter::LabelPainter(LabelPainter&&) noexcept = default;
LabelPainter& LabelPainter::operator=(LabelPainter&&) noexcept = default;

int LabelPainter::lineCount() const { return layout_ ? layout_->lineCount() : 0; }

void LabelPainter::paint(QPainter& painter, const QPointF& topLeft) const {
    if (!layout_) return;
    const QPen before = painter.pen();
    painter.setPen(colour_);
    layout_->draw(&painter, topLeft);
    painter.setPen(before);
}

LabelPainter labelPainter(const QString& text, const QColor& colour, double size, int weight,
                          std::optional<double> maxWidth, Qt::Alignment alignment) {
    return LabelPainter(text, colour, size, weight, maxWidth, alignment);
}

} // namespace qb
