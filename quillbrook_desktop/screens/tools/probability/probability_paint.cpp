#include "quillbrook_desktop/screens/tools/probability/probability_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/label_at.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::probability {

namespace {

double value(const Frac& f) { return double(f.numerator()) / double(f.denominator()); }

// A one-line label centred vertically on the point: its right edge there for
// align −1, its left edge for 1, else centred.
void text(QPainter& p, const QString& s, const QPointF& at, int align = 0, QRgb colour = colours::ink,
          double size = 13) {
    paintLabelAt(p, s, at, colour, size,
                 align == -1 ? LabelSide::Left : align == 1 ? LabelSide::Right : LabelSide::Centre);
}

} // namespace

void paintBars(QPainter& p, const QSizeF& size, Experiment experiment, const QList<std::int64_t>& counts) {
    const QList<Frac> list = chances(experiment);
    const QStringList names = outcomes(experiment);
    const int n = int(list.size());
    const double W = size.width(), H = size.height();
    const double h = H - 60, w = W - 60;
    if (n == 0 || !(h > 0) || !(w / n >= 1)) return;
    double greatest = 0;
    for (const Frac& c : list) greatest = std::max(greatest, value(c));
    const double T = 1.6 * greatest;
    const double y0 = 12 + h;
    std::int64_t total = 0;
    for (qsizetype i = 0; i < counts.size() && i < n; ++i) total += counts[i];

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePaint(paintColour(colours::ink), 2));
    p.drawLine(QPointF(48, 12), QPointF(48, y0));
    p.drawLine(QPointF(48, y0), QPointF(48 + w, y0));
    for (int i = 1; i <= 4; ++i) {
        const double y = y0 - i * h / 4;
        p.setPen(QPen(paintColour(colours::border), 0));
        p.drawLine(QPointF(44, y), QPointF(48 + w, y));
        text(p, placesText(T * i / 4, 2), {40, y}, -1, colours::grey, 11);
    }
    const double s = w / n;
    for (int i = 0; i < n; ++i) {
        const double left = 48 + i * s + 0.18 * s, width = 0.64 * s;
        const double r = total > 0 && i < counts.size() ? double(counts[i]) / double(total) : 0;
        const double barH = h * std::clamp(r / T, 0.0, 1.0);
        if (barH > 0) {
            QPainterPath bar;
            const double radius = std::min({4.0, barH, width / 2});
            bar.moveTo(left, y0);
            bar.lineTo(left, y0 - barH + radius);
            bar.quadTo(left, y0 - barH, left + radius, y0 - barH);
            bar.lineTo(left + width - radius, y0 - barH);
            bar.quadTo(left + width, y0 - barH, left + width, y0 - barH + radius);
            bar.lineTo(left + width, y0);
            bar.closeSubpath();
            p.fillPath(bar, paintColour(colours::bar));
        }
        const double y = y0 - value(list[i]) * h / T;
        p.setPen(strokePaint(paintColour(colours::mark), 2.5));
        p.drawLine(QPointF(left - 4, y), QPointF(left + width + 4, y));
        text(p, names.value(i), {left + width / 2, y0 + 16}, 0, colours::ink, n <= 8 ? 12.5 : 11);
    }
    // The key stands on the canvas's bottom edge, its descenders inside it.
    const LabelPainter key =
        labelPainter(QStringLiteral("bars: relative frequency     line: probability"), paintColour(colours::grey), 11.5);
    key.paint(p, {48 + w / 2 - key.width() / 2, H - 1 - key.height()});
    p.restore();
}

QPointF treeFirstNode(const QSizeF& size, int i) {
    const double H = size.height();
    return {0.3 * size.width(), H / 2 + (i == 0 ? -0.25 : 0.25) * H};
}

QPointF treeSecondNode(const QSizeF& size, int i, int j) {
    const QPointF first = treeFirstNode(size, i);
    return {0.56 * size.width(), first.y() + (j == 0 ? -0.11 : 0.11) * size.height()};
}

void paintTree(QPainter& p, const QSizeF& size, const Bag& bag, int event) {
    const double W = size.width(), H = size.height();
    const double x1 = 0.3 * W, x2 = 0.56 * W;
    if (!(x1 - 30 >= 1) || !(x2 - x1 >= 1) || !(H >= 1)) return;
    const QPointF root(30, H / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    auto branchPen = [](bool marked) {
        return marked ? strokePaint(paintColour(colours::branch), 3) : strokePaint(paintColour(colours::border), 2);
    };
    for (int i = 0; i < 2; ++i) {
        const QPointF a = treeFirstNode(size, i);
        p.setPen(branchPen(firstBranchInEvent(event, i)));
        p.drawLine(root, a);
        for (int j = 0; j < 2; ++j) {
            p.setPen(branchPen(pathInEvent(event, i, j)));
            p.drawLine(a, treeSecondNode(size, i, j));
        }
    }
    for (int i = 0; i < 2; ++i) {
        const QPointF a = treeFirstNode(size, i);
        const QPointF mid = (root + a) / 2;
        text(p, bag.first(i).toString(), mid + QPointF(0, i == 0 ? -14 : 14), 0, colours::branchText, 13);
        for (int j = 0; j < 2; ++j) {
            const QPointF m = (a + treeSecondNode(size, i, j)) / 2;
            text(p, bag.second(i, j).toString(), m + QPointF(0, j == 0 ? -12 : 12), 0, colours::branchText, 12);
        }
    }
    auto disc = [&](const QPointF& at, int colour, double radius, double size) {
        p.setPen(Qt::NoPen);
        p.setBrush(paintColour(colour == 0 ? colours::red : colours::blue));
        p.drawEllipse(at, radius, radius);
        text(p, colour == 0 ? QStringLiteral("R") : QStringLiteral("B"), at, 0, 0xFFFFFFFF, size);
    };
    for (int i = 0; i < 2; ++i) {
        disc(treeFirstNode(size, i), i, 13, 12);
        for (int j = 0; j < 2; ++j) disc(treeSecondNode(size, i, j), j, 11, 11);
    }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const bool marked = pathInEvent(event, i, j);
            const double y = treeSecondNode(size, i, j).y();
            text(p, bag.pathText(i, j), {W - 16, y}, -1, marked ? colours::branch : colours::grey, 13);
            if (marked) {
                p.setPen(Qt::NoPen);
                p.setBrush(paintColour(colours::branch));
                p.drawEllipse(QPointF(x2 + 22, y), 4, 4);
            }
        }
    text(p, QStringLiteral("first pick"), {x1, 14}, 0, colours::grey, 12);
    text(p, QStringLiteral("second pick"), {x2, 14}, 0, colours::grey, 12);
    p.restore();
}

void drawProbabilityTile(ToolArtCanvas& canvas) {
    QPainter& p = canvas.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF die(canvas.cx - 36, canvas.cy);
    canvas.fillRounded(QRectF(die - QPointF(38, 38), QSizeF(76, 76)), 14, canvas.solid);
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colours::tool));
    for (const QPointF& d : {QPointF(-20, -20), QPointF(20, -20), QPointF(0, 0), QPointF(-20, 20), QPointF(20, 20)})
        p.drawEllipse(die + d, 6.5, 6.5);
    const QPointF counter(canvas.cx + 56, canvas.cy + 10);
    p.setBrush(canvas.gold);
    p.drawEllipse(counter, 28, 28);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(QColor(255, 255, 255, 128)), 2));
    p.drawEllipse(counter, 21, 21);
    p.restore();
}

} // namespace qb::probability
