#include "quillbrook_desktop/screens/tools/flowchart/flowchart_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qb::flowchart {

namespace {

constexpr double kLineHeight = 1.15;

QColor ink(QRgb c) { return paintColour(c); }

QPen roundPen(QRgb colour, double width) { return strokePaint(ink(colour), width, true); }

bool finiteSize(const QSizeF& size) { return std::isfinite(size.width()) && std::isfinite(size.height()); }

} // namespace

QPainterPath shapePath(NodeShape shape, const QPointF& centre, double w, double h) {
    const QRectF r(centre.x() - w / 2, centre.y() - h / 2, w, h);
    QPainterPath path;
    switch (shape) {
    case NodeShape::terminal: path.addRoundedRect(r, h / 2, h / 2); break;
    case NodeShape::io:
        path.moveTo(r.left() + 0.4 * h, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right() - 0.4 * h, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    case NodeShape::process: path.addRect(r); break;
    case NodeShape::decision:
        path.moveTo(centre.x(), r.top());
        path.lineTo(r.right(), centre.y());
        path.lineTo(centre.x(), r.bottom());
        path.lineTo(r.left(), centre.y());
        path.closeSubpath();
        break;
    }
    return path;
}

FlowText::FlowText(const QString& text, const QColor& colour, double size, int weight, std::optional<double> width)
    : colour_(colour), size_(size) {
    font_.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
    setPixelSizeF(font_, size);
    font_.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    const QFontMetricsF metrics(font_);
    if (!width) {
        lines_ << text;
    } else {
        const double room = std::max(0.0, *width);
        QTextLayout layout(text, font_);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<std::pair<int, int>> spans;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            spans.emplace_back(line.textStart(), line.textLength());
        }
        layout.endLayout();
        for (std::size_t i = 0; i < spans.size() && i < 2; ++i) {
            if (i == 1 && spans.size() > 2)
                lines_ << metrics.elidedText(text.mid(spans[1].first).trimmed(), Qt::ElideRight, room);
            else
                lines_ << text.mid(spans[i].first, spans[i].second).trimmed();
        }
    }
    for (const QString& line : lines_) {
        widths_.push_back(metrics.horizontalAdvance(line));
        width_ = std::max(width_, widths_.back());
    }
    if (width) width_ = std::min(width_, std::max(0.0, *width));
    height_ = double(lines_.size()) * kLineHeight * size;
}

void FlowText::paint(QPainter& painter, const QPointF& topLeft) const {
    const QFontMetricsF metrics(font_);
    const double lineHeight = kLineHeight * size_;
    painter.save();
    painter.setFont(font_);
    painter.setPen(colour_);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].isEmpty()) continue;
        const double x = topLeft.x() + (width_ - widths_[std::size_t(i)]) / 2;
        const double y = topLeft.y() + double(i) * lineHeight + (lineHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(x, y), lines_[i]);
    }
    painter.restore();
}

QPointF ChartLayout::centre(int col, double row) const { return {(col + 0.5) * cw + 10, (row + 0.5) * ch + 10}; }

QSizeF ChartLayout::boxSize(NodeShape shape) const {
    return shape == NodeShape::decision ? QSizeF(1.05 * bw, 1.3 * bh) : QSizeF(bw, bh);
}

QPointF ChartLayout::side(const FlowNode& node, QChar side) const {
    const QPointF c = centre(node.col, node.row);
    const QSizeF s = boxSize(node.shape);
    const double inset = node.shape == NodeShape::io ? 0.2 * s.height() : 0;
    switch (side.unicode()) {
    case 't': return {c.x(), c.y() - s.height() / 2};
    case 'b': return {c.x(), c.y() + s.height() / 2};
    case 'l': return {c.x() - s.width() / 2 + inset, c.y()};
    default: return {c.x() + s.width() / 2 - inset, c.y()};
    }
}

ChartLayout chartLayout(const FlowChart& chart, const QSizeF& size) {
    ChartLayout layout;
    if (!finiteSize(size) || chart.cols <= 0 || chart.rows <= 0) return layout;
    layout.cw = (size.width() - 20) / chart.cols;
    layout.ch = (size.height() - 20) / chart.rows;
    layout.bw = std::min(0.72 * layout.cw, 210.0);
    layout.bh = std::min(0.52 * layout.ch, 44.0);
    layout.f = safeClamp(0.36 * layout.bh, 10, 14);
    return layout;
}

std::vector<QPointF> edgePoints(const FlowChart& chart, const FlowEdge& edge, const ChartLayout& layout) {
    std::vector<QPointF> points{layout.side(chart.node(edge.from), edge.fromSide)};
    for (const FlowVia& via : edge.via) {
        const QPointF c = layout.centre(via.col, via.row);
        points.emplace_back(c.x() + via.lane * (layout.bw / 2 + 22), c.y());
    }
    points.push_back(layout.side(chart.node(edge.to), edge.toSide));
    return points;
}

std::optional<QPolygonF> arrowhead(const std::vector<QPointF>& points) {
    if (points.size() < 2) return std::nullopt;
    const QPointF tip = points.back();
    const QPointF d = tip - points[points.size() - 2];
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    const QPointF u = d / length;
    const QPointF base = tip - 9 * u;
    const QPointF n(-u.y(), u.x());
    return QPolygonF({tip, base + 4.5 * n, base - 4.5 * n});
}

std::optional<QString> ChartMarks::stoppedText() const {
    if (next || steps <= 0) return std::nullopt;
    return QStringLiteral("Stopped after ") + QString::number(steps) + QStringLiteral(" steps");
}

void ChartPainter::paint(QPainter& painter, const QSizeF& size) const {
    const ChartLayout layout = chartLayout(*chart_, size);
    if (!layout.roomy()) return;
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);

    for (const FlowEdge& edge : chart_->edges) {
        const std::vector<QPointF> points = edgePoints(*chart_, edge, layout);
        const bool current = marks_.lineIsCurrent(edge);
        const QRgb colour = current ? flow_colours::highlight : flow_colours::line;
        QPainterPath path(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(roundPen(colour, current ? 3 : 1.6));
        painter.drawPath(path);
        if (const auto head = arrowhead(points)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink(colour));
            painter.drawPolygon(*head);
        }
        if (edge.label) {
            const FlowText label(*edge.label, ink(colour), 0.9 * layout.f, 600);
            const QPointF at = points.front();
            QPointF topLeft;
            switch (edge.fromSide.unicode()) {
            case 'b': topLeft = at + QPointF(6, 3); break;
            case 'l': topLeft = at + QPointF(-label.width() - 6, -label.height() - 2); break;
            default: topLeft = at + QPointF(6, -label.height() - 2); break;
            }
            label.paint(painter, topLeft);
        }
    }

    for (const FlowNode& node : chart_->nodes) {
        const QPointF c = layout.centre(node.col, node.row);
        const QSizeF s = layout.boxSize(node.shape);
        const bool last = marks_.isLast(node);
        const bool next = marks_.isNext(node);
        const QPainterPath outline = shapePath(node.shape, c, s.width(), s.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(last ? ink(flow_colours::litFill) : QColor(Qt::white));
        painter.drawPath(outline);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(last ? roundPen(flow_colours::highlight, 3)
                            : next ? roundPen(flow_colours::highlight, 2.2) : roundPen(flow_colours::box, 1.6));
        painter.drawPath(outline);
        const double room = (node.shape == NodeShape::decision ? 0.62 : 0.86) * s.width();
        const FlowText text(node.text, ink(last ? flow_colours::litText : flow_colours::box), layout.f, 700, room);
        text.paint(painter, c - QPointF(text.width() / 2, text.height() / 2));
    }

    if (const auto stopped = marks_.stoppedText()) {
        const FlowText message(*stopped, ink(flow_colours::highlight), 12, 700);
        message.paint(painter, QPointF(size.width() - message.width() - 4, size.height() - message.height() - 2));
    }
    painter.restore();
}

void SymbolsPainter::paint(QPainter& painter, const QSizeF& size) const {
    if (!finiteSize(size) || size.width() <= 0 || size.height() <= 0) return;
    const double cw = size.width() / 2, rh = size.height() / 3;
    const double sw = std::min(0.6 * cw, 190.0), sh = std::min(0.34 * rh, 56.0);
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    static const char* examples[] = {"START", "INPUT N", "SUM = SUM + N", "IS N > 0?"};
    for (int i = 0; i < 6; ++i) {
        const FlowSymbolInfo& info = flowSymbols()[std::size_t(i)];
        const bool picked = info.symbol == symbol_;
        const QRgb colour = picked ? flow_colours::highlight : flow_colours::box;
        const QColor fill = picked ? ink(flow_colours::litFill) : QColor(Qt::white);
        const double x = (i % 2 + 0.5) * cw, y = (i / 2 + 0.42) * rh;
        const double outline = picked ? 3 : 1.8;
        if (i < 4) {
            const auto shape = NodeShape(i);
            const double h = shape == NodeShape::decision ? 1.3 * sh : sh;
            const QPainterPath path = shapePath(shape, QPointF(x, y), sw, h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPath(path);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(roundPen(colour, outline));
            painter.drawPath(path);
            const FlowText example(QString::fromUtf8(examples[i]), ink(colour), 13, 700, 0.7 * sw);
            example.paint(painter, QPointF(x - example.width() / 2, y - example.height() / 2));
        } else if (info.symbol == FlowSymbol::connector) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(QPointF(x, y), 0.45 * sh, 0.45 * sh);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(roundPen(colour, outline));
            painter.drawEllipse(QPointF(x, y), 0.45 * sh, 0.45 * sh);
            const FlowText letter(QStringLiteral("A"), ink(colour), 14, 700);
            letter.paint(painter, QPointF(x - letter.width() / 2, y - letter.height() / 2));
        } else {
            painter.setPen(roundPen(colour, picked ? 3 : 2));
            painter.drawLine(QPointF(x - sw / 2, y), QPointF(x + sw / 2 - 10, y));
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink(colour));
            painter.drawPolygon(QPolygonF({QPointF(x + sw / 2, y), QPointF(x + sw / 2 - 12, y - 6), QPointF(x + sw / 2 - 12, y + 6)}));
        }
        const FlowText label(info.label, ink(picked ? flow_colours::highlight : flow_colours::symbolName), 13, picked ? 800 : 600,
                             cw - 12);
        label.paint(painter, QPointF(x - label.width() / 2, y + 0.65 * sh + 10));
    }
    painter.restore();
}

void drawFlowchartTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double x = c.cx, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen faint = c.faint;
    faint.setCapStyle(Qt::FlatCap);
    p.setPen(faint);
    p.drawLine(QPointF(x - 40, 33), QPointF(x - 40, 0.38 * h));
    p.drawLine(QPointF(x - 2, 0.55 * h), QPointF(x + 24, 0.55 * h));
    p.drawLine(QPointF(x - 40, 0.72 * h), QPointF(x - 40, h - 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(Qt::white, 3, true));
    p.drawRoundedRect(QRectF(x - 40 - 35, 22 - 11, 70, 22), 11, 11);
    p.drawRect(QRectF(x + 56 - 32, 0.55 * h - 13, 64, 26));
    p.setPen(strokePaint(QColor::fromRgba(0xFFFFD27A), 3, true));
    p.drawPolygon(QPolygonF({QPointF(x - 40, 0.38 * h), QPointF(x - 2, 0.55 * h), QPointF(x - 40, 0.72 * h), QPointF(x - 78, 0.55 * h)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x - 40, h - 10), 5, 5);
    p.restore();
}

} // namespace qb::flowchart
