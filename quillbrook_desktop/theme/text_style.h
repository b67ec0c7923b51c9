#pragma once

#include "quillbrook/core/notifier.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// Windows' rpcndr.h defines `small`; the style of that name is meant here.
#ifdef small
#undef small
#endif

namespace qb {

// The families a font name falls back to, in order, after itself: "Segoe UI",
// "Arial", "Segoe UI Symbol".
QStringList fontFallbacks();
// The family followed by the fallbacks.
QStringList fontFamiliesFor(const QString& family);

// The text scale of the whole application, in place of the system's. The
// root view sets it from DeskPrefs::textScale; every TextStyle::font() is
// multiplied by it. Notifies when it changes, so views can lay out again.
class TextScale : public Notifier {
    Q_OBJECT
public:
    static TextScale& instance();
    double value() const { return value_; }
    void set(double scale);

private:
    TextScale() = default;
    double value_ = 1.0;
};

// A text style: sizes in logical pixels before the text scale. A style with
// no family uses the theme's body font (Lexend); a style with no line height
// uses the font's own line spacing.
struct TextStyle {
    double size = 14;
    int weight = 400;                     // 100..900, as in CSS
    std::optional<double> height;         // line height, a multiple of size
    std::optional<double> letterSpacing;  // logical pixels
    QString family;                       // empty: the theme font
    QColor color;
    QStringList moreFamilies{};           // tried after the fallbacks, in order

    TextStyle withSize(double s) const;
    TextStyle withWeight(int w) const;
    TextStyle withColor(const QColor& c) const;
    TextStyle withHeight(std::optional<double> h) const;

    // The family actually asked for: `family`, or "Lexend" when empty.
    QString effectiveFamily() const;
    // The size after the text scale.
    double scaledSize() const;
    // The font, with the fallbacks, at the scaled size.
    QFont font() const;
    // The height of one line in logical pixels after the text scale.
    double lineHeight() const;
    // The size of `text` set on one line: its advance and lineHeight().
    QSizeF measure(const QString& text) const;
    // Draws `text` on one line with its line box's top-left at topLeft, the
    // extra leading shared evenly above and below the glyphs.
    void draw(QPainter& painter, const QPointF& topLeft, const QString& text) const;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A box: fill, a border on all sides and one corner radius.
struct BoxDecoration {
    QColor fill;
    QColor border;
    double borderWidth = 0;
    double radius = 0;

    // Fills rect and draws the border inside its edge.
    void paint(QPainter& painter, const QRectF& rect) const;
};

// The type scale and the card decoration every screen uses. Each call gives
// a fresh style that callers may refine.
struct Qb {
    static TextStyle small(const QColor& color = QColor::fromRgba(palette::muted));
    static TextStyle text(const QColor& color = QColor::fromRgba(palette::body));
    // Upper-case column headings: callers write the capitals themselves.
    static TextStyle label(const QColor& color = QColor::fromRgba(palette::muted));
    static TextStyle title(const QColor& color = QColor::fromRgba(palette::ink));
    // Always ink.
    static TextStyle h2();
    static TextStyle h1(const QColor& color = QColor::fromRgba(palette::ink));
    // Large figures (a count of days, a score): the size is required.
    static TextStyle big(double size, const QColor& color = QColor::fromRgba(palette::ink));

    // White, a 1 px card-border edge, radius 20.
    static BoxDecoration card();
};

// Sets font's size to px logical pixels, which may be fractional.
void setPixelSizeF(QFont& font, double px);

} // namespace qb
