#include "quillbrook_desktop/theme/text_style.h"

#include "quillbrook/ui/fonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace qb {

QStringList fontFallbacks() {
    return {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Segoe UI Symbol")};
}

QStringList fontFamiliesFor(const QString& family) { return QStringList{family} + fontFallbacks(); }

TextScale& TextScale::instance() {
    static TextScale* scale = new TextScale();  // lives for the process
    return *scale;
}

void TextScale::set(double scale) {
    if (!(scale > 0) || scale == value_) return;
    value_ = scale;
    notifyListeners();
}

void setPixelSizeF(QFont& font, double px) {
    // QFont takes whole pixels only; points carry fractions and become
    // pixels through the same resolution Qt uses for every font.
    int dpi = 96;
    if (QCoreApplication::instance() && QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        dpi = 96;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = qRound(screen->logicalDotsPerInchY());
    }
    font.setPointSizeF(std::max(px, 0.5) * 72.0 / dpi);
}

TextStyle TextStyle::withSize(double s) const {
    TextStyle t = *this;
    t.size = s;
    return t;
}

TextStyle TextStyle::withWeight(int w) const {
    TextStyle t = *this;
    t.weight = w;
    return t;
}

TextStyle TextStyle::withColor(const QColor& c) const {
    TextStyle t = *this;
    t.color = c;
    return t;
}

TextStyle TextStyle::withHeight(std::optional<double> h) const {
    TextStyle t = *this;
    t.height = h;
    return t;
}

QString TextStyle::effectiveFamily() const { return family.isEmpty() ? QString::fromUtf8(kBodyFamily) : family; }

double TextStyle::scaledSize() const { return size * TextScale::instance().value(); }

QFont TextStyle::font() const {
    QFont f;
    f.setFamilies(fontFamiliesFor(effectiveFamily()) + moreFamilies);
    setPixelSizeF(f, scaledSize());
    f.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    if (letterSpacing) f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return f;
}

double TextStyle::lineHeight() const {
    if (height) return scaledSize() * *height;
    return QFontMetricsF(font()).lineSpacing();
}

QSizeF TextStyle::measure(const QString& text) const {
    return {QFontMetricsF(font()).horizontalAdvance(text), lineHeight()};
}

void TextStyle::draw(QPainter& painter, const QPointF& topLeft, const QString& text) const {
    const QFont f = font();
    const QFontMetricsF metrics(f);
    const double lead = (lineHeight() - metrics.ascent() - metrics.descent()) / 2;
    painter.save();
    painter.setFont(f);
    if (color.isValid()) painter.setPen(color);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + lead + metrics.ascent()), text);
    painter.restore();
}

void BoxDecoration::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = borderWidth / 2;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    const double rr = std::max(0.0, radius - inset);
    painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    if (borderWidth > 0 && border.isValid() && border.alpha() > 0) {
        painter.setPen(QPen(border, borderWidth));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.drawRoundedRect(r, rr, rr);
    painter.restore();
}

TextStyle Qb::small(const QColor& color) { return {12.5, 400, 1.4, std::nullopt, {}, color}; }

TextStyle Qb::text(const QColor& color) { return {14, 400, 1.45, std::nullopt, {}, color}; }

TextStyle Qb::label(const QColor& color) { return {12, 600, std::nullopt, 0.8, {}, color}; }

TextStyle Qb::title(const QColor& color) { return {16, 600, std::nullopt, std::nullopt, {}, color}; }

TextStyle Qb::h2() {
    return {22, 800, 1.2, -0.2, QString::fromUtf8(kHeadingFamily), QColor::fromRgba(palette::ink)};
}

TextStyle Qb::h1(const QColor& color) { return {26, 800, 1.15, -0.4, QString::fromUtf8(kHeadingFamily), color}; }

TextStyle Qb::big(double size, const QColor& color) {
    return {size, 800, 1.05, -0.5, QString::fromUtf8(kHeadingFamily), color};
}

BoxDecoration Qb::card() {
    return {QColor::fromRgba(palette::white), QColor::fromRgba(palette::cardBorder), 1.0, 20.0};
}

} // namespace qb
