#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_polyline.h"
#include "quillbrook_desktop/screens/tools/plot_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainterPath>

#include <QPainter>

#include <cmath>

namespace qb::graph {

void paintGraph(QPainter& painter, QSizeF size, const PlotView& view, const std::vector<const Curve*>& curves,
                std::optional<QPointF> hover, StillLayer* still, bool degrees) {
    if (!(size.width() > 0) || !(size.height() > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawStill = [&](QPainter& p) {
        paintGrid(p, size, view);
        for (const Curve* c : curves) {
            if (!c->visible()) continue;
            const auto f = c->fn();
            const auto safe = [&f](double x) {
                try {
                    return f(x);
                } catch (...) {
                    return std::nan("");
                }
            };
            // The sampled line thinned to the points that move it by more
            // than half a pixel, drawn as opaque segments: a joined
            // stroke of thousands of points costs far more to rasterise
            // and looks the same.
            p.save();
            p.setClipRect(QRectF(QPointF(0, 0), size));
            p.setPen(strokePaint(QColor::fromRgba(c->colour), 3.5, true));
            p.setBrush(Qt::NoBrush);
            for (const std::vector<QPointF>& line : curvePolylines(size, view, safe))
                drawSegments(p, simplified(line, 0.5));
            p.restore();
        }
    };
    if (still) {
        QString key = layerKey({view.xMin, view.xMax, view.yMin, view.yMax, size.width(), size.height(),
                                degrees ? 1.0 : 0.0});
        for (const Curve* c : curves)
            if (c->visible()) key += QLatin1Char('|') + QString::number(c->colour, 16) + QLatin1Char(':') + c->text;
        // A picture painted for the first time (a zoom or drag step) goes
        // straight to the canvas: kept as an image only once it is painted
        // again unchanged (a hover move), so a moving view pays for no image.
        if (key == still->lastKey) {
            still->layer.paint(painter, QRectF(QPointF(0, 0), size), key, drawStill);
        } else {
            still->lastKey = key;
            ++still->straight;
            drawStill(painter);
        }
    } else {
        drawStill(painter);
    }
    if (hover && std::isfinite(hover->x()) && std::isfinite(hover->y())) {
        if (const std::optional<HoverMark> mark = hoverMark(curves, view, size, *hover)) {
            const QRgb colour = curves[std::size_t(mark->curve)]->colour;
            const QPointF p = mark->at;
            if (std::isfinite(p.x()) && std::isfinite(p.y())) {
                // The vertical line in pieces of 24 rows: Qt hands a longer
                // run of translucent spans to its thread pool and waits for
                // it, which costs more than the blending. Flat ends at whole
                // rows meet without overlapping.
                QPen hair(paintColour(colour, 0.35), 1.2);
                hair.setCapStyle(Qt::FlatCap);
                painter.setPen(hair);
                for (double top = 0; top < size.height(); top += 24)
                    painter.drawLine(QPointF(p.x(), top), QPointF(p.x(), std::min(top + 24, size.height())));
                painter.drawLine(QPointF(0, p.y()), QPointF(size.width(), p.y()));
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::white);
                painter.drawEllipse(p, 8, 8);
                painter.setBrush(QColor::fromRgba(colour));
                painter.drawEllipse(p, 6, 6);
                const LabelPainter label = labelPainter(hoverLabel(*mark), Qt::white, 13, 700);
                const QRectF box = hoverLabelBox(p, label.size(), size);
                painter.setBrush(QColor::fromRgba(0xFF0E1438));
                painter.drawRoundedRect(box, 8, 8);
                label.paint(painter, box.topLeft() + QPointF(8, 4));
            }
        }
    }
    painter.restore();
}

void drawGraphTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    p.setPen(c.faint);
    p.drawLine(QPointF(cx - 95, h - 22), QPointF(cx + 95, h - 22));
    p.drawLine(QPointF(cx - 85, 12), QPointF(cx - 85, h - 12));
    QPainterPath wave(QPointF(cx - 85, h / 2));
    for (int t = 0; t <= 180; t += 4)
        wave.lineTo(cx - 85 + t, h / 2 - 34 * std::sin(2.2 * M_PI * t / 180));
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.setPen(strokePaint(QColor::fromRgba(0xFFFFD27A), 3));
    p.drawLine(QPointF(cx - 85, h - 26), QPointF(cx + 90, 22));
    p.restore();
}

} // namespace qb::graph
