#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace qb {

// Draws the Material Symbols Rounded icon called name ("home", "school",
// "timer" ...) centred in rect and sized to its height. The font turns the
// name into one glyph through its ligatures. Draws nothing (and logs once)
// when the icon font is not loaded.
void paintIcon(QPainter& painter, const QRectF& rect, const QString& name, QColor color);

// The named icon as a button icon of size × size logical pixels in `color`,
// drawn at twice the resolution for 2× screens.
QIcon glyphIcon(const QString& name, QColor color, int size = 18);

// As glyphIcon, with every space the outline closes painted in `color`: the
// icon font's outline face draws "bookmark" and "bookmark_border" alike, so
// a chosen state drawn this way differs from the plain one by its shape and
// not by colour alone.
QIcon filledGlyphIcon(const QString& name, QColor color, int size = 18);

// A size×size view showing one icon. An invalid colour means the palette's
// text colour.
class Icon : public QWidget {
    Q_OBJECT
public:
    explicit Icon(QString name, int size = 24, QColor color = QColor(), QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);

    int iconSize() const { return size_; }
    void setIconSize(int size);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    int size_;
    QColor color_;
};

} // namespace qb
