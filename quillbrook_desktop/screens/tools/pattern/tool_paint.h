#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace qb {

// The pen of a drawing's stroked lines: the colour and width, round caps,
// and mitre joins with limit 4 (set here, since Qt's pen defaults to bevel
// joins and a limit of 2), or round joins when asked.
QPen strokePaint(const QColor& colour, double width, bool roundJoins = false);

// A drawing's colour from its ARGB constant at an opacity (0 to 1).
QColor paintColour(QRgb rgba, double opacity = 1);

// A text drawn on a tool's canvas, laid out once when made: Lexend with the
// fallbacks at `size` pixels (not multiplied by the text scale, so drawings
// keep their proportions), line height 1.2, lines centred (or aligned as
// asked) within the widest line. A caller reads width() and height() to
// place it, then paints it at its top-left corner. Drawings paint the same
// labels frame after frame, so layouts are kept and shared by their text,
// size, weight, width and alignment (the colour is the painter's).
class LabelPainter {
public:
    LabelPainter(const QString& text, const QColor& colour, double size, int weight = 700,
                 std::optional<double> maxWidth = std::nullopt, Qt::Alignment alignment = Qt::AlignHCenter);
    ~LabelPainter();
    LabelPainter(LabelPainter&&) noexcept;
    LabelPainter& operator=(LabelPainter&&) noexcept;

    double width() const { return width_; }
    double height() const { return height_; }
    QSizeF size() const { return {width_, height_}; }
    int lineCount() const;

    void paint(QPainter& painter, const QPointF& topLeft) const;

private:
    struct Laid;
    std::shared_ptr<const Laid> laid_;
    QColor colour_;
    double width_ = 0;
    double height_ = 0;
};

// labelPainter(text, colour, size, weight = 700, maxWidth, alignment).
LabelPainter labelPainter(const QString& text, const QColor& colour, double size, int weight = 700,
                          std::optional<double> maxWidth = std::nullopt, Qt::Alignment alignment = Qt::AlignHCenter);

} // namespace qb
