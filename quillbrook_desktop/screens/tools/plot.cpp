#include "quillbrook_desktop/screens/tools/plot.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace qb {

namespace {
constexpr double kPlotLn10 = 2.302585092994046;
}

QPointF PlotView::toScreen(QSizeF size, double x, double y) const {
    return {(x - xMin) / (xMax - xMin) * size.width(), (yMax - y) / (yMax - yMin) * size.height()};
}

std::pair<double, double> PlotView::toWorld(QPointF screen, QSizeF size) const {
    return {xMin + screen.x() / size.width() * (xMax - xMin), yMax - screen.y() / size.height() * (yMax - yMin)};
}

double niceStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double p = std::pow(10.0, std::floor(std::log(raw) / kPlotLn10));
    const double r = raw / p;
    if (r < 1.5) return p;
    if (r < 3.5) return 2 * p;
    if (r < 7.5) return 5 * p;
    return 10 * p;
}

QString axisLabel(double value, double step) {
    if (std::fabs(value) < step / 1e6) return QStringLiteral("0");
    // As many decimals as the step needs, 0 to 6 (a step that is not a
    // positive number gets none).
    const double wanted = step >= 1 ? 0 : -std::floor(std::log(step) / kPlotLn10);
    const int decimals = wanted >= 0 ? static_cast<int>(std::min(wanted, 6.0)) : 0;
    QString text = fixedText(value, decimals);
    // fixedText drops trailing zeros; a label keeps them so a column of
    // labels reads alike.
    if (decimals > 0 && std::isfinite(value)) {
        qsizetype point = text.indexOf(u'.');
        if (point < 0) {
            text += u'.';
            point = text.size() - 1;
        }
        text += QString(decimals - (text.size() - 1 - point), u'0');
    }
    return text;
}

QString fmt(double value, int places) { return fixedText(value, places); }

std::vector<std::vector<QPointF>> curvePolylines(QSizeF size, const PlotView& view,
                                                 const std::function<double(double)>& f) {
    std::vector<std::vector<QPointF>> lines;
    const double width = size.width();
    const double height = size.height();
    if (!(width > 0) || !std::isfinite(width)) return lines;
    const auto n = static_cast<long long>(std::ceil(width));
    bool open = false;  // a line is being drawn
    double previousY = 0;
    for (long long i = 0; i <= 2 * n; ++i) {
        const double x = view.xMin + (view.xMax - view.xMin) * static_cast<double>(i) / static_cast<double>(2 * n);
        double y;
        try {
            y = f(x);
        } catch (const std::exception&) {
            y = std::numeric_limits<double>::quiet_NaN();
        }
        const QPointF p = std::isfinite(y) ? view.toScreen(size, x, y) : QPointF(NAN, NAN);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            open = false;
            continue;
        }
        const bool jump = open && std::fabs(p.y() - previousY) > 2 * height;
        previousY = p.y();
        const QPointF clamped(p.x(), std::clamp(p.y(), -4 * height, 5 * height));
        if (!open || jump) lines.emplace_back();
        lines.back().push_back(clamped);
        open = true;
    }
    return lines;
}

void PlotView::squareUp(QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    const double ux = (xMax - xMin) / w;
    const double uy = (yMax - yMin) / h;
    const double u = (std::isnan(ux) || std::isnan(uy)) ? std::numeric_limits<double>::quiet_NaN() : std::max(ux, uy);
    const double cx = (xMin + xMax) / 2;
    const double cy = (yMin + yMax) / 2;
    xMin = cx - w * u / 2;
    xMax = cx + w * u / 2;
    yMin = cy - u * h / 2;
    yMax = cy + u * h / 2;
}

void PlotView::zoom(QPointF offset, QSizeF size, double factor) {
    const auto [wx, wy] = toWorld(offset, size);
    xMin = (xMin - wx) * factor + wx;
    xMax = wx + (xMax - wx) * factor;
    yMin = (yMin - wy) * factor + wy;
    yMax = wy + (yMax - wy) * factor;
}

void PlotView::pan(QPointF drag, QSizeF size) {
    const double ex = drag.x() / size.width() * (xMax - xMin);
    xMin -= ex;
    xMax -= ex;
    const double ey = drag.y() / size.height() * (yMax - yMin);
    yMin += ey;
    yMax += ey;
}

namespace {

int zeroSign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

} // namespace

std::vector<double> zerosOf(const std::function<double(double)>& f, double a, double b) {
    constexpr int kSteps = 600;
    const auto safe = [&f](double x) {
        try {
            return f(x);
        } catch (...) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    };
    const double gap = (b - a) / kSteps / 2;
    std::vector<double> zeros;
    const auto add = [&zeros, gap](double x) {
        if (zeros.empty() || std::fabs(x - zeros.back()) > gap) zeros.push_back(x);
    };
    double x0 = a;
    double y0 = safe(a);
    for (int i = 1; i <= kSteps; ++i) {
        const double x1 = a + (b - a) * i / kSteps;
        const double y1 = safe(x1);
        if (std::isfinite(y0) && std::isfinite(y1)) {
            if (y0 == 0) {
                add(x0);
            } else if (y1 != 0 && zeroSign(y0) != zeroSign(y1)) {
                double lo = x0;
                double hi = x1;
                double ylo = y0;
                double yhi = y1;
                bool pole = false;
                for (int k = 0; k < 60; ++k) {
                    const double m = (lo + hi) / 2;
                    // Neighbouring doubles: every further halving would
                    // land on lo or hi again and change neither.
                    if (m == lo || m == hi) break;
                    const double ym = safe(m);
                    if (!std::isfinite(ym)) {
                        pole = true;
                        break;
                    }
                    if (zeroSign(ym) == zeroSign(ylo)) {
                        lo = m;
                        ylo = ym;
                    } else {
                        hi = m;
                        yhi = ym;
                    }
                }
                // Closing in on a zero brings the values down; closing in on
                // a pole (tan x at 90°, 1/x at 0) makes them grow without
                // bound. So the sign change is a zero only when the values
                // beside the crossing are no larger than those at the step's
                // two ends: judged against the function, not a fixed jump.
                const double ends = std::max(std::fabs(y0), std::fabs(y1));
                const double beside = std::min(std::fabs(ylo), std::fabs(yhi));
                if (!pole && beside <= ends) add((lo + hi) / 2);
            }
        }
        x0 = x1;
        y0 = y1;
    }
    if (y0 == 0) add(x0);
    return zeros;
}

} // namespace qb
