#include "quillbrook_desktop/screens/tools/magnet/magnet_geometry.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>

namespace qb::magnet {

WorldView worldView(QSizeF size) {
    WorldView view;
    const double k = std::min(size.width() / 11, size.height() / 8);
    if (!(k > 0) || !std::isfinite(k)) return view;
    view.drawn = true;
    view.k = k;
    view.origin = {size.width() / 2, size.height() / 2};
    return view;
}

WorldBounds fieldBounds(const WorldView& view, QSizeF size) {
    if (!view.drawn) return {};
    const double w = size.width() / view.k - 0.2, h = size.height() / view.k - 0.2;
    return {-w / 2, w / 2, -h / 2, h / 2};
}

std::vector<Polyline> fieldLines(const MagneticField& field, QSizeF size) {
    const WorldView view = worldView(size);
    if (!view.drawn) return {};
    const WorldBounds bounds = fieldBounds(view, size);
    std::vector<Polyline> lines;
    for (const QPointF& seed : fieldSeeds(field)) lines.push_back(traceLine(field, seed, bounds));
    return lines;
}

std::vector<Polyline> forceLines(double b, bool wireOut) {
    const CatapultField field(b, wireOut);
    std::vector<Polyline> lines;
    for (int j = 0; j < 13; ++j)
        lines.push_back(traceLine(field, {-3.85, -2.4 + 0.4 * j}, {-3.9, 3.9, -3.5, 3.5}, 600, 0.03));
    return lines;
}

std::optional<std::pair<QPointF, QPointF>> arrowAlong(const Polyline& line) {
    if (line.size() <= 30) return std::nullopt;
    const std::size_t at = line.size() / 3;
    return std::pair{line[at], line[at + 1]};
}

const std::vector<Polyline>& FieldLineCache::lines(const MagneticField& field, QSizeF size) {
    if (source_ != field.source() || out_ != field.currentOut() || size_ != size) {
        source_ = field.source();
        out_ = field.currentOut();
        size_ = size;
        lines_ = fieldLines(field, size);
        ++traces_;
    }
    return lines_;
}

const std::vector<Polyline>& ForceLineCache::lines(double b, bool wireOut) {
    if (b_ != b || out_ != wireOut) {
        b_ = b;
        out_ = wireOut;
        lines_ = forceLines(b, wireOut);
        ++traces_;
    }
    return lines_;
}

int ovalCount(double turns) { return int(std::lround(safeClamp(turns / 40, 2, 28))); }

TransformerLayout transformerLayout(double w, double h, double np, double ns) {
    TransformerLayout out;
    const double cw = std::min(0.55 * w, 360.0), ch = std::min(0.55 * h, 300.0);
    if (!(cw > 0) || !(ch > 0) || !std::isfinite(cw) || !std::isfinite(ch)) return out;
    out.drawn = true;
    out.core = QRectF(w / 2 - cw / 2, 0.45 * h - ch / 2, cw, ch);
    const QRectF& c = out.core;
    constexpr double bar = 34;
    out.bars = {QRectF(c.left(), c.top(), cw, bar), QRectF(c.left(), c.bottom() - bar, cw, bar),
                QRectF(c.left(), c.top(), bar, ch), QRectF(c.right() - bar, c.top(), bar, ch)};
    for (int i = 1; i <= 5; ++i) {
        const double inset = i * bar / 6;
        const QRectF r = c.adjusted(inset, inset, -inset, -inset);
        if (r.width() > 0 && r.height() > 0) out.laminations.push_back(r);
    }
    const double top = c.top() + 44, span = c.bottom() - 44 - top;
    if (span > 0) {
        auto coil = [&](double cx, double turns) {
            std::vector<QRectF> ovals;
            const int n = ovalCount(turns);
            for (int i = 0; i < n; ++i) {
                const double cy = top + (i + 0.5) * span / n, oh = 0.9 * span / n;
                ovals.emplace_back(cx - 28, cy - oh / 2, 56, oh);
            }
            return ovals;
        };
        out.primary = coil(c.left() + bar / 2, np);
        out.secondary = coil(c.right() - bar / 2, ns);
    }
    return out;
}

} // namespace qb::magnet
