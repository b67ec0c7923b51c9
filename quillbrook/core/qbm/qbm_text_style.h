// The text style a QbmView is given: each field optional, so it can be
// merged over the view's own font and colour (the fields it sets win). Sizes
// and letter spacing are logical pixels; the line height is a multiple of the
// size. The desktop theme's TextStyle converts to it (qbmStyle in
// quillbrook_desktop/widgets/qbm_style.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace qb {

struct QbmTextStyle {
    std::optional<QString> family;
    std::optional<qreal> size;
    std::optional<int> weight;  // 100 to 900
    std::optional<bool> italic;
    std::optional<QColor> color;
    std::optional<qreal> height;         // line height, a multiple of size
    std::optional<qreal> letterSpacing;  // logical pixels

    // This style with every field that `over` sets taken from `over`.
    QbmTextStyle merge(const QbmTextStyle& over) const;

    // `base` with this style's font fields applied.
    QFont font(QFont base) const;

    bool operator==(const QbmTextStyle&) const = default;
};

// The logical pixel size of a font, whether it was given in pixels or points.
qreal fontPx(const QFont& font);

// Sets a font's size in logical pixels; fractions are kept (through the point
// size at the screen's logical resolution).
void setFontPx(QFont& font, qreal px);

}  // namespace qb
