#pragma once

#include "quillbrook_desktop/screens/tools/flowchart/flowchart_model.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::flowchart {

namespace flow_colours {
inline constexpr QRgb highlight = 0xFF7C3AED;
inline constexpr QRgb litFill = 0xFFEDE9FE;
inline constexpr QRgb litText = 0xFF4C1D95;
inline constexpr QRgb box = 0xFF1B1F3B;
inline constexpr QRgb line = 0xFF64748B;
inline constexpr QRgb symbolName = 0xFF3B4170;
} // namespace flow_colours

// The outline of a box of this shape inside the w × h rectangle centred on
// `centre`: a stadium, a parallelogram slanted by 0.4·h, a rectangle or a
// diamond.
QPainterPath shapePath(NodeShape shape, const QPointF& centre, double w, double h);

// The tool's text: Lexend at `size` px, line height 1.15, centred; laid out
// to `width` in at most two lines, the second ending in "…" when cut, or on
// one line without a width.
class FlowText {
public:
    FlowText(const QString& text, const QColor& colour, double size, int weight = 700, std::optional<double> width = std::nullopt);

    double width() const { return width_; }
    double height() const { return height_; }
    const QStringList& lines() const { return lines_; }
    void paint(QPainter& painter, const QPointF& topLeft) const;

private:
    QFont font_;
    QColor colour_;
    double size_;
    QStringList lines_;
    std::vector<double> widths_;
    double width_ = 0;
    double height_ = 0;
};

// Where a chart's boxes stand on a canvas.
struct ChartLayout {
    double cw = 0, ch = 0;  // a grid cell
    double bw = 0, bh = 0;  // a box (a decision is 1.05 × 1.3 as large)
    double f = 10;          // the box text's size

    bool roomy() const { return cw > 0 && ch > 0 && bw > 0 && bh > 0; }
    QPointF centre(int col, double row) const;
    QSizeF boxSize(NodeShape shape) const;
    // The point on side 't', 'b', 'l' or 'r' of a box.
    QPointF side(const FlowNode& node, QChar side) const;
};
ChartLayout chartLayout(const FlowChart& chart, const QSizeF& size);
// A line's points: its first box's side, the bends, its last box's side.
std::vector<QPointF> edgePoints(const FlowChart& chart, const FlowEdge& edge, const ChartLayout& layout);
// The arrowhead at the last point, 9 long and 9 wide; none when the last
// segment has no length.
std::optional<QPolygonF> arrowhead(const std::vector<QPointF>& points);

// What a run lights on its chart: the line just travelled, the box just
// carried out (filled) and the box to come (outlined, once a step is taken).
struct ChartMarks {
    std::optional<QString> last{};
    std::optional<QString> next{};
    int steps = 0;

    bool lineIsCurrent(const FlowEdge& edge) const { return last == edge.from && next == edge.to; }
    bool isLast(const FlowNode& node) const { return last == node.key; }
    bool isNext(const FlowNode& node) const { return next == node.key && steps > 0; }
    // "Stopped after N steps" once the run has finished after a step.
    std::optional<QString> stoppedText() const;
    bool operator==(const ChartMarks&) const = default;
};

// A chart with a run's marks (or none, for the plain chart beside a
// question), drawn in whatever size it is given.
class ChartPainter {
public:
    ChartPainter(const FlowChart& chart, ChartMarks marks = {}) : chart_(&chart), marks_(std::move(marks)) {}
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const ChartPainter& previous) const { return previous.chart_ != chart_ || !(previous.marks_ == marks_); }

private:
    const FlowChart* chart_;
    ChartMarks marks_;
};

// The six symbols in two columns and three rows, one picked out.
class SymbolsPainter {
public:
    explicit SymbolsPainter(FlowSymbol symbol) : symbol_(symbol) {}
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const SymbolsPainter& previous) const { return previous.symbol_ != symbol_; }

private:
    FlowSymbol symbol_;
};

// The catalogue tile: a terminal, a decision and a process box.
void drawFlowchartTile(ToolArtCanvas& canvas);

} // namespace qb::flowchart
