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

} // namespace qb
