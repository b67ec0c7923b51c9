#include "quillbrook_desktop/screens/tools/bases/bases_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/label_at.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::bases {

namespace {

int mod(int a, int n) { return ((a % n) + n) % n; }

} // namespace

double clockRadius(const QSizeF& size) { return std::min(size.width(), size.height()) / 2 - 34; }

QPointF clockPoint(const QSizeF& size, int n, double i, double k) {
    const double theta = 2 * std::numbers::pi * i / std::max(1, n) - std::numbers::pi / 2;
    const double r = k * clockRadius(size);
    return QPointF(size.width() / 2, size.height() / 2) + QPointF(r * std::cos(theta), r * std::sin(theta));
}

std::vector<QPointF> clockPath(const QSizeF& size, const Clock& c) {
    if (c.n < 1 || c.b <= 0 || c.op == ModOp::Multiply) return {};
    int g = mod(c.b, c.n);
    if (g == 0) g = c.n;
    const int s = mod(c.a, c.n);
    const double direction = c.op == ModOp::Add ? 1 : -1;
    std::vector<QPointF> points{clockPoint(size, c.n, s, 0.78)};
    for (int j = 1; j <= 8 * g; ++j) points.push_back(clockPoint(size, c.n, s + direction * j / 8.0, 0.78));
    return points;
}

void paintClock(QPainter& p, const QSizeF& size, const Clock& c) {
    const double radius = clockRadius(size);
    if (!(radius > 0) || c.n < 1) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2, size.height() / 2);
    p.setBrush(paintColour(colours::face));
    p.setPen(QPen(paintColour(colours::rim), 3));
    p.drawEllipse(centre, radius, radius);

    const std::vector<QPointF> path = clockPath(size, c);
    if (path.size() > 1) {
        p.setPen(strokePaint(paintColour(colours::path), 4, true));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(path.data(), int(path.size()));
    }
    const int s = mod(c.a, c.n);
    const int r = int(modApply(c.op, c.a, c.b, c.n));
    for (int i = 0; i < c.n; ++i) {
        const QPointF at = clockPoint(size, c.n, i);
        const bool result = i == r, start = i == s && c.op != ModOp::Multiply;
        p.setBrush(paintColour(result ? colours::tool : start ? colours::start : 0xFFFFFFFF));
        p.setPen(QPen(paintColour(colours::tool), 2));
        p.drawEllipse(at, 19, 19);
        paintLabelAt(p, QString::number(i), at, result ? 0xFFFFFFFF : colours::ink, 16);
    }
    p.setPen(strokePaint(paintColour(colours::tool), 5, true));
    p.drawLine(centre, clockPoint(size, c.n, r, 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colours::tool));
    p.drawEllipse(centre, 7, 7);
    p.restore();
}

void drawBasesTile(ToolArtCanvas& c) {
    const QColor gold = QColor::fromRgba(0xFFFFD27A);
    c.text(QStringLiteral("1011"), QPointF(c.cx - 104, c.cy - 22), Qt::white, 30);
    c.text(QStringLiteral("2"), QPointF(c.cx - 28, c.cy + 4), gold, 15);
    c.text(QStringLiteral("="), QPointF(c.cx - 6, c.cy - 21), Qt::white, 28);
    c.text(QStringLiteral("11"), QPointF(c.cx + 22, c.cy - 22), Qt::white, 30);
    c.text(QStringLiteral("10"), QPointF(c.cx + 58, c.cy + 4), gold, 15);
}

} // namespace qb::bases
