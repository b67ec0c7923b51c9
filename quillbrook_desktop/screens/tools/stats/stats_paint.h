#pragma once

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/stats/stats_model.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::stats {

// A chart's 11-px label with its top at `at`: ending there when `right`,
// else centred on it when `centre`, else starting there.
void paintChartLabel(QPainter& painter, const QString& text, QPointF at, bool centre = true,
                     QRgb colour = 0xFF5F6690, bool right = false);

// The values written under a chart's base line, kept from one data set to
// the next: a keystroke changes one or two of a long list's values, and
// writing every value again costs more than drawing the chart.
class ValueLabels {
public:
    // The value's text and its label, written in the labels' grey.
    const std::pair<QString, std::shared_ptr<const LabelPainter>>& of(double value);
    // A label of this text in the same grey (the frequency scale's).
    const std::shared_ptr<const LabelPainter>& ofText(const QString& text);

private:
    // By the value's bits, so that every value (-0, NaN) finds its own.
    QHash<quint64, std::pair<QString, std::shared_ptr<const LabelPainter>>> kept_;
    QHash<QString, std::shared_ptr<const LabelPainter>> byText_;
};

// A chart as the marks it draws, in drawing order, each with the area its
// pixels stay within. A repaint draws only the marks that reach the exposed
// area, and a new data set needs repainting only where its marks differ
// from the shown ones.
class ChartMarks {
public:
    explicit ChartMarks(QSizeF size = {}) : size_(size) {}

    QSizeF size() const { return size_; }
    bool empty() const { return marks_.empty(); }
    // Draws the marks that reach into `exposed` (all when it is empty).
    void paint(QPainter& painter, const QRegion& exposed = {}) const;
    // Where pictures of `a` and of `b` may differ: the areas of the marks
    // that differ, or the whole chart when the marks do not pair up one for
    // one. A line through the points changes only about the points that
    // moved (its outline elsewhere, and so its pixels, stays the same).
    static QRegion changed(const ChartMarks& a, const ChartMarks& b);

    // The builders' side.
    void line(QPointF a, QPointF b, QRgb colour, double width, bool stroke);
    void box(const QRectF& rect, QRgb colour);
    void bar(double left, double top, double width, double base, QRgb colour);
    void dot(QPointF centre, double radius, QRgb colour);
    // `painter` draws `text` in `colour`.
    void label(const QString& text, std::shared_ptr<const LabelPainter> painter, QRgb colour, QPointF topLeft);
    // The line through `points`, smooth (a cubic between each two) or
    // straight; one per chart.
    void curve(std::vector<QPointF> points, bool smooth, QRgb colour, double width);

private:
    enum class Kind : std::uint8_t { Line, Stroke, Box, Bar, Dot, Label, Curve };
    struct Mark {
        Kind kind;
        QRgb colour;
        double width;  // a line's pen, a bar's width, a dot's radius
        QPointF a;     // a line's start, a bar's top left, a dot's centre, a label's top left
        QPointF b;     // a line's end, a box's bottom right; a bar's base in y
        int label;     // index of a label
        QRectF bounds;
        bool operator==(const Mark& o) const;
    };
    QRegion curveChange(const ChartMarks& b) const;
    // The first and last point of the part of the line to stroke for
    // `exposed` (all of it when empty); first == last when none.
    std::pair<std::size_t, std::size_t> curveSpan(const QRegion& exposed) const;

    QSizeF size_;
    std::vector<Mark> marks_;
    std::vector<std::pair<QString, std::shared_ptr<const LabelPainter>>> labels_;
    std::vector<QPointF> curve_;
    bool smooth_ = false;
    double curveWidth_ = 0;
};

// The bar chart of ungrouped data, or the histogram of grouped data (bar
// heights are frequencies, never densities). Nothing without room; only the
// box when the frequency scale is not finite and positive.
ChartMarks barsMarks(QSizeF size, const Stats& stats, ValueLabels* labels = nullptr);
void paintBars(QPainter& painter, QSizeF size, const Stats& stats);

// The cumulative frequency polygon (ungrouped) or the smooth ogive (grouped,
// with its quartile marks), under the same rules.
ChartMarks ogiveMarks(QSizeF size, const Stats& stats, ValueLabels* labels = nullptr);
void paintOgive(QPainter& painter, QSizeF size, const Stats& stats);

// The catalogue tile: six faint bars under a bell curve.
void drawStatsTile(ToolArtCanvas& c);

} // namespace qb::stats
