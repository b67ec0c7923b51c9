#include "quillbrook_desktop/screens/tools/plot_paint.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kGridLine = 0xFFEEF0F8;
constexpr QRgb kAxis = 0xFF3B4170;
constexpr QRgb kGridLabel = 0xFF5F6690;
constexpr double kGridLabelPx = 11;
// Enough lines for any canvas; a window whose step vanishes against its
// values (1e17 + 10) stops here instead of looping.
constexpr int kMaxGridLines = 4096;

QFont gridLabelFont() {
    QFont f;
    f.setFamilies(fontFamiliesFor(QString::fromUtf8(kBodyFamily)));
    setPixelSizeF(f, kGridLabelPx);
    return f;
}

// Kept within lo..hi; lo for not-a-number.
double keptWithin(double v, double lo, double hi) { return v >= lo ? std::min(v, hi) : lo; }

// Grid values from the first multiple of step at or after lo up to hi.
template <typename Visit>
void forGridValues(double lo, double hi, double step, Visit visit) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    int count = 0;
    for (double v = std::ceil(lo / step) * step; v <= hi && count < kMaxGridLines; v += step, ++count) {
        visit(v);
        if (v + step == v) return;
    }
}

} // namespace

GridPicture gridPicture(QSizeF size, const PlotView& view) {
    const double width = size.width();
    const double height = size.height();
    const QFontMetricsF metrics(gridLabelFont());
    auto box = [&](const QString& text, double left, double top) {
        return GridPicture::Label{text, QRectF(left, top, metrics.horizontalAdvance(text), metrics.height())};
    };

    GridPicture g;
    g.stepX = niceStep((view.xMax - view.xMin) / (width / 90));
    g.stepY = niceStep((view.yMax - view.yMin) / (height / 70));
    const QPointF origin = view.toScreen(size, 0, 0);
    g.axisX = keptWithin(origin.x(), 0, width);
    g.axisY = keptWithin(origin.y(), 0, height);

    // x labels hang 3 px below the x axis, kept 16 px clear of the bottom.
    const double labelTop = std::min(std::max(g.axisY, 0.0), height - 16) + 3;
    forGridValues(view.xMin, view.xMax, g.stepX, [&](double x) {
        const double sx = view.toScreen(size, x, 0).x();
        if (!std::isfinite(sx)) return;
        g.xs.push_back(sx);
        if (std::fabs(x) > g.stepX / 1e6 && sx > 14 && sx < width - 14) {
            const QString text = axisLabel(x, g.stepX);
            g.labels.push_back(box(text, sx - metrics.horizontalAdvance(text) / 2, labelTop));
        }
    });
    // y labels end 4 px left of the y axis, or of x = 30 when the axis is
    // nearer the left edge than that.
    const double labelRight = std::min(std::max(g.axisX, 30.0), width) - 4;
    forGridValues(view.yMin, view.yMax, g.stepY, [&](double y) {
        const double sy = view.toScreen(size, 0, y).y();
        if (!std::isfinite(sy)) return;
        g.ys.push_back(sy);
        if (std::fabs(y) > g.stepY / 1e6 && sy > 8 && sy < height - 8) {
            const QString text = axisLabel(y, g.stepY);
            g.labels.push_back(box(text, labelRight - metrics.horizontalAdvance(text), sy - 4));
        }
    });

    const QString x = QStringLiteral("x");
    g.labels.push_back(box(x, width - 16 - metrics.horizontalAdvance(x), g.axisY - 2 - metrics.height()));
    const QString y = QStringLiteral("y");
    g.labels.push_back(box(y, g.axisX + 14 - metrics.horizontalAdvance(y) / 2, 7));
    return g;
}

void paintGrid(QPainter& painter, QSizeF size, const PlotView& view) {
    const GridPicture g = gridPicture(size, view);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen grid(QColor::fromRgba(kGridLine));
    grid.setWidthF(0);  // cosmetic: one device pixel
    painter.setPen(grid);
    for (const double sx : g.xs) painter.drawLine(QPointF(sx, 0), QPointF(sx, size.height()));
    for (const double sy : g.ys) painter.drawLine(QPointF(0, sy), QPointF(size.width(), sy));

    painter.setPen(QPen(QColor::fromRgba(kAxis), 1.6));
    painter.drawLine(QPointF(0, g.axisY), QPointF(size.width(), g.axisY));
    painter.drawLine(QPointF(g.axisX, 0), QPointF(g.axisX, size.height()));

    for (const GridPicture::Label& label : g.labels) paintGridLabel(painter, label);
    painter.restore();
}

void paintGridLabel(QPainter& painter, const GridPicture::Label& label, std::optional<QColor> backing) {
    const QFont font = gridLabelFont();
    painter.save();
    if (backing) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*backing);
        painter.drawRoundedRect(label.box.adjusted(-2, 0, 2, 0), 3, 3);
    }
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kGridLabel));
    painter.drawText(QPointF(label.box.left(), label.box.top() + QFontMetricsF(font).ascent()), label.text);
    painter.restore();
}

void paintCurve(QPainter& painter, QSizeF size, const PlotView& view, const std::function<double(double)>& f,
                const QPen& pen) {
    QPainterPath path;
    for (const std::vector<QPointF>& line : curvePolylines(size, view, f)) {
        path.moveTo(line.front());
        for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(line[i]);
    }
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace qb
