#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include "quillbrook_desktop/theme/text_style.h"

#include <QFont>
#include <QHash>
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

struct LabelPainter::Laid {
    QTextLayout layout;
    double width = 0;
    double height = 0;
};

namespace {

// Lays a label out: each line in a box of the line height, the extra
// leading shared above and below, placed across within the widest line.
void layOut(QTextLayout& layout, double& width, double& height, double size, std::optional<double> maxWidth,
            Qt::Alignment alignment) {
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(maxWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double lineWidth = maxWidth ? std::max(*maxWidth, 0.0) : std::numeric_limits<float>::max() / 4;
    const double lineHeight = kLineHeight * size;

    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    if (maxWidth) width = std::min(width, *maxWidth);

    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const double free = width - line.naturalTextWidth();
        double x = 0;
        if (alignment & Qt::AlignHCenter) x = free / 2;
        else if (alignment & Qt::AlignRight) x = free;
        line.setPosition(QPointF(x, i * lineHeight + (lineHeight - line.height()) / 2));
    }
    height = layout.lineCount() * lineHeight;
}

// The kept layouts. A drawing shows a few dozen labels, some with numbers
// that change as it moves, and a chart of a long data set one per value (the
// statistics tool's bar chart of 2,000 numbers); past the limit the lot is
// dropped and kept anew.
constexpr int kKeptLayouts = 4096;

} // namespace

LabelPainter::LabelPainter(const QString& text, const QColor& colour, double size, int weight,
                           std::optional<double> maxWidth, Qt::Alignment alignment)
    : colour_(colour) {
    static QHash<QString, std::shared_ptr<const Laid>> kept;
    QString key = text;
    key += QChar(0);
    key += QString::number(size, 'g', 17) + u' ' + QString::number(weight) + u' ' +
           (maxWidth ? QString::number(*maxWidth, 'g', 17) : QStringLiteral("-")) + u' ' +
           QString::number(int(alignment));
    auto it = kept.constFind(key);
    if (it == kept.constEnd()) {
        if (kept.size() >= kKeptLayouts) kept.clear();
        QString laidText = text;
        laidText.replace(u'\n', QChar::LineSeparator);
        auto laid = std::make_shared<Laid>();
        laid->layout.setText(laidText);
        laid->layout.setFont(labelFont(size, weight));
        layOut(laid->layout, laid->width, laid->height, size, maxWidth, alignment);
        it = kept.insert(key, std::move(laid));
    }
    laid_ = *it;
    width_ = laid_->width;
    height_ = laid_->height;
}

LabelPainter::~LabelPainter() = default;
LabelPainter::LabelPainter(LabelPainter&&) noexcept = default;
LabelPainter& LabelPainter::operator=(LabelPainter&&) noexcept = default;

int LabelPainter::lineCount() const { return laid_ ? laid_->layout.lineCount() : 0; }

void LabelPainter::paint(QPainter& painter, const QPointF& topLeft) const {
    if (!laid_) return;
    const QPen before = painter.pen();
    painter.setPen(colour_);
    laid_->layout.draw(&painter, topLeft);
    painter.setPen(before);
}

LabelPainter labelPainter(const QString& text, const QColor& colour, double size, int weight,
                          std::optional<double> maxWidth, Qt::Alignment alignment) {
    return LabelPainter(text, colour, size, weight, maxWidth, alignment);
}

} // namespace qb
