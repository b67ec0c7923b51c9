#include "quillbrook/core/qbm/qbm_text_style.h"

#include <QGuiApplication>
#include <QScreen>

namespace qb {
namespace {

qreal logicalDpi() {
    if (auto* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchY();
    return 96.0;
}

}  // namespace

QbmTextStyle QbmTextStyle::merge(const QbmTextStyle& over) const {
    QbmTextStyle out = *this;
    if (over.family) out.family = over.family;
    if (over.size) out.size = over.size;
    if (over.weight) out.weight = over.weight;
    if (over.italic) out.italic = over.italic;
    if (over.color) out.color = over.color;
    if (over.height) out.height = over.height;
    if (over.letterSpacing) out.letterSpacing = over.letterSpacing;
    return out;
}

QFont QbmTextStyle::font(QFont base) const {
    if (family) {
        // The named family first; the base's families stay behind it as fallbacks.
        QStringList families{*family};
        for (const QString& f : base.families()) {
            if (!families.contains(f)) families << f;
        }
        base.setFamilies(families);
    }
    if (size) setFontPx(base, *size);
    if (weight) base.setWeight(QFont::Weight(std::clamp(*weight, 100, 900)));
    if (italic) base.setItalic(*italic);
    if (letterSpacing) base.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return base;
}

qreal fontPx(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

void setFontPx(QFont& font, qreal px) {
    px = std::max<qreal>(px, 1.0);
    if (std::abs(px - std::round(px)) < 1e-6) {
        font.setPixelSize(int(std::round(px)));
    } else {
        font.setPointSizeF(px * 72.0 / logicalDpi());
    }
}

}  // namespace qb
