#include "quillbrook_desktop/screens/tools/series/series_geometry.h"

#include "quillbrook_desktop/screens/tools/script_text.h"

#include <algorithm>
#include <cmath>

namespace qb::series {
namespace {

// The vertical scale shared by both progressions: bottom at h − 44, top at 54.
struct Scale {
    double bottom = 0, span = 1, h = 0;
    double y(double v) const { return (h - 44) - (v - bottom) / span * (h - 98); }
};

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

ApLayout apLayout(const Ap& ap, int n, double w, double h) {
    ApLayout out;
    const double slot = n > 0 ? (w - 64) / n : 0;
    if (n < 1 || !finite({w, h}) || 0.72 * slot < 1 || h <= 98) return out;
    std::vector<double> t(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) t[std::size_t(i)] = toDouble(ap.term(i + 1));
    const double lo = *std::min_element(t.begin(), t.end()), hi = *std::max_element(t.begin(), t.end());
    out.pairing = n > 1 && lo >= 0;
    double top = 0;
    if (out.pairing) top = t.front() + t.back();
    else for (double v : t) top = std::max(top, std::abs(v));
    top = std::max(top, hi);
    Scale s;
    s.h = h;
    s.bottom = std::min(0.0, lo);
    s.span = top - s.bottom == 0 ? 1 : top - s.bottom;
    out.zeroY = s.y(0);
    out.pairY = s.y(t.front() + t.back());
    const bool every = n <= 15;
    for (int i = 0; i < n; ++i) {
        SeriesBar bar;
        bar.x = 44 + i * slot + 0.14 * slot;
        bar.width = 0.72 * slot;
        bar.y0 = out.zeroY;
        bar.y1 = s.y(t[std::size_t(i)]);
        bar.stackTop = out.pairing ? s.y(t[std::size_t(i)] + t[std::size_t(n - 1 - i)]) : bar.y1;
        bar.last = i == n - 1;
        if (every || i == 0 || bar.last) {
            bar.value = showFrac(ap.a + Frac(i) * ap.d);
            bar.number = QString::number(i + 1);
        }
        out.bars.push_back(bar);
    }
    const Frac first = ap.term(1), last = ap.term(n);
    if (out.pairing)
        out.caption = QStringLiteral("Each pair makes ") + showFrac(first) + QStringLiteral(" + ") + showFrac(last) +
                      QStringLiteral(" = ") + showFrac(first + last) + QStringLiteral("; ") + QString::number(n) +
                      QStringLiteral(" of them make ") + showFrac(Frac(n) * (first + last)) +
                      QStringLiteral(", twice the sum");
    else
        out.caption = QStringLiteral("The terms: each one is the one before ") +
                      (ap.d.numerator() < 0 ? QStringLiteral("minus ") + showFrac(Frac(0) - ap.d)
                                            : QStringLiteral("plus ") + showFrac(ap.d));
    out.drawn = true;
    return out;
}

GpLayout gpLayout(const Gp& gp, int n, double w, double h) {
    GpLayout out;
    const double slot = n > 0 ? (w - 80) / n : 0;
    if (n < 1 || !finite({w, h}) || 0.6 * slot < 1 || h <= 98) return out;
    std::vector<double> t, sums;
    double lo = 0, hi = 0;
    for (int i = 1; i <= n; ++i) {
        t.push_back(toDouble(gp.term(i)));
        sums.push_back(toDouble(gp.sum(i)));
        lo = std::min({lo, t.back(), sums.back()});
        hi = std::max({hi, t.back(), sums.back()});
    }
    const std::optional<Frac> infinity = gp.toInfinity();
    if (infinity) {
        lo = std::min(lo, toDouble(*infinity));
        hi = std::max(hi, toDouble(*infinity));
    }
    Scale s;
    s.h = h;
    s.bottom = lo;
    s.span = hi - lo == 0 ? 1 : hi - lo;
    out.zeroY = s.y(0);
    for (int i = 0; i < n; ++i) {
        SeriesBar bar;
        bar.x = 50 + i * slot + 0.2 * slot;
        bar.width = 0.6 * slot;
        bar.y0 = out.zeroY;
        bar.y1 = s.y(t[std::size_t(i)]);
        bar.stackTop = bar.y1;
        bar.last = i == n - 1;
        bar.number = QString::number(i + 1);
        out.bars.push_back(bar);
        out.sumX.push_back((i + 0.5) * slot + 50);
        out.sumY.push_back(s.y(sums[std::size_t(i)]));
    }
    if (infinity) {
        out.infinityY = s.y(toDouble(*infinity));
        out.infinityLabel = QStringLiteral("S∞ = ") + showFrac(*infinity);
        for (double x = 50; x < w - 30; x += 14) out.dashes.emplace_back(x, std::min(x + 8, w - 30));
    }
    out.caption = QStringLiteral("a = ") + showFrac(gp.a) + QStringLiteral(", r = ") + showFrac(gp.r) +
                  QStringLiteral(": each term is r times the one before");
    out.drawn = true;
    return out;
}

PascalLayout pascalLayout(int n, int k, double w, double h) {
    PascalLayout out;
    out.rows = std::max(6, n);
    out.caption = QStringLiteral("Pascal's triangle: row ") + QString::number(n) +
                  QStringLiteral(" gives the coefficients of (1 + x)") + sup(std::max(n, 0));
    if (!finite({w, h})) return out;
    const double c = std::min((w - 40) / (out.rows + 1), (h - 70) / (out.rows + 1));
    out.cell = c;
    if (c <= 0) return out;
    for (int i = 0; i <= out.rows; ++i) {
        for (int j = 0; j <= i; ++j) {
            PascalCell cell;
            cell.row = i;
            cell.column = j;
            cell.x = w / 2 + (j - i / 2.0) * c;
            cell.y = 40 + (i + 0.5) * c;
            cell.radius = 0.44 * c;
            cell.text = QString::number(choose(i, j));
            cell.fontSize = std::min(15.0, (cell.text.size() < 3 ? 0.38 : 0.3) * c);
            cell.onRow = i == n;
            cell.highlighted = i == n && j == k;
            out.cells.push_back(cell);
        }
    }
    out.drawn = true;
    return out;
}

} // namespace qb::series
