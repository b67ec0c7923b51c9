#include "quillbrook_desktop/screens/tools/graph/graph_model.h"

#include "quillbrook/core/qb_exception.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace qb::graph {

std::function<double(double)> Curve::fn() const {
    if (!formula) return {};
    // One binding made with the function and written at each call: a
    // binding built per call would cost more than the formula's own steps,
    // and a curve is worked out thousands of times a frame.
    struct Binding {
        Formula formula;
        Formula::Values values{{QStringLiteral("x"), 0.0}};
        double* x = nullptr;
    };
    auto b = std::make_shared<Binding>(Binding{*formula});
    b->x = &b->values.begin().value();
    return [b](double x) {
        *b->x = x;
        return b->formula.at(b->values);
    };
}

std::function<double(double)> difference(std::function<double(double)> f, std::function<double(double)> g) {
    return [f = std::move(f), g = std::move(g)](double x) { return f(x) - g(x); };
}

namespace {

// A curve's value, or nothing when it fails or is not finite.
std::optional<double> valueOf(const std::function<double(double)>& f, double x) {
    try {
        const double y = f(x);
        if (std::isfinite(y)) return y;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

std::optional<HoverMark> hoverMark(const std::vector<const Curve*>& curves, const PlotView& view, QSizeF size,
                                   QPointF pointer) {
    if (curves.empty() || !(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
    const double x = view.toWorld(pointer, size).first;
    if (!std::isfinite(x)) return std::nullopt;
    std::optional<HoverMark> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!curves[i]->visible()) continue;
        const std::optional<double> y = valueOf(curves[i]->fn(), x);
        if (!y) continue;
        const double height = (view.yMax - *y) / (view.yMax - view.yMin) * size.height();
        const double distance = std::abs(height - pointer.y());
        if (!std::isfinite(distance)) continue;
        if (!best || distance < bestDistance) {
            best = HoverMark{int(i), x, *y, view.toScreen(size, x, *y)};
            bestDistance = distance;
        }
    }
    if (!best || bestDistance > 60) return std::nullopt;
    return best;
}

QString hoverLabel(const HoverMark& mark) {
    return QStringLiteral("(%1, %2)").arg(fmt(mark.x, 3), fmt(mark.y, 3));
}

QRectF hoverLabelBox(QPointF at, QSizeF text, QSizeF canvas) {
    const double left = std::min(at.x() + 12, canvas.width() - text.width() - 20);
    const double top = std::max(at.y() - 36, 4.0);
    return {left, top, text.width() + 16, text.height() + 8};
}

PlotView startView() { return PlotView{-10, 10, -7, 7}; }

const std::vector<Preset>& presets() {
    static const std::vector<Preset> all{
        {QStringLiteral("x³ − 3x"), QStringLiteral("x^3 - 3x"), false, std::nullopt},
        {QStringLiteral("1 ÷ x"), QStringLiteral("1/x"), false, std::nullopt},
        {QStringLiteral("2ˣ"), QStringLiteral("2^x"), false, std::nullopt},
        {QStringLiteral("sin x"), QStringLiteral("sin(x)"), false, std::nullopt},
        {QStringLiteral("2 sin x, 0° to 360°"), QStringLiteral("2sin(x)"), true, PlotView{-20, 380, -3, 3}},
        {QStringLiteral("√x"), QStringLiteral("sqrt(x)"), false, std::nullopt},
    };
    return all;
}

GraphState::GraphState() : view_(startView()) {
    add(QStringLiteral("x^2 - 4"));
    add(QStringLiteral("2x + 1"));
}

std::vector<const Curve*> GraphState::visibleCurves() const {
    std::vector<const Curve*> out;
    for (const Curve& c : curves_)
        if (c.visible()) out.push_back(&c);
    return out;
}

void GraphState::parse(Curve& curve) {
    curve.formula.reset();
    curve.error.reset();
    if (curve.text.trimmed().isEmpty()) return;
    try {
        curve.formula = Formula::parse(curve.text, degrees_, 0, {QStringLiteral("x")});
    } catch (const QbException& e) {
        curve.error = e.message();
    } catch (const std::exception& e) {
        curve.error = QString::fromUtf8(e.what());
    }
}

bool GraphState::add(const QString& text) {
    if (int(curves_.size()) >= kMaxCurves) return false;
    std::uint32_t colour = kPalette[0];
    for (std::uint32_t c : kPalette) {
        if (std::none_of(curves_.begin(), curves_.end(), [c](const Curve& k) { return k.colour == c; })) {
            colour = c;
            break;
        }
    }
    Curve curve;
    curve.text = text;
    curve.colour = colour;
    parse(curve);
    curves_.push_back(std::move(curve));
    changed();
    return true;
}

void GraphState::remove(int index) {
    if (index < 0 || index >= int(curves_.size())) return;
    curves_.erase(curves_.begin() + index);
    changed();
}

void GraphState::setText(int index, const QString& text) {
    if (index < 0 || index >= int(curves_.size())) return;
    curves_[std::size_t(index)].text = text;
    parse(curves_[std::size_t(index)]);
    changed();
}

void GraphState::setShown(int index, bool shown) {
    if (index < 0 || index >= int(curves_.size())) return;
    curves_[std::size_t(index)].shown = shown;
    changed();
}

void GraphState::setDegrees(bool degrees) {
    degrees_ = degrees;
    reparseAll();
}

void GraphState::reparseAll() {
    for (Curve& c : curves_) parse(c);
    changed();
}

void GraphState::preset(const Preset& p) {
    degrees_ = p.degrees;
    if (curves_.empty()) add(p.text);
    else curves_.front().text = p.text;
    reparseAll();
    if (p.view) {
        view_ = *p.view;
        changed();
    } else {
        backToStart();
    }
}

void GraphState::backToStart() {
    view_ = startView();
    if (size_.width() > 0 && size_.height() > 0) view_.squareUp(size_);
    changed();
}

void GraphState::layout(QSizeF size) {
    if (size == size_ && squared_) return;
    size_ = size;
    if (!squared_ && size.width() > 0 && size.height() > 0) {
        view_.squareUp(size);
        squared_ = true;
        changed();
    }
}

bool GraphState::tryView(const PlotView& next) {
    const double w = next.xMax - next.xMin;
    const double h = next.yMax - next.yMin;
    for (double b : {next.xMin, next.xMax, next.yMin, next.yMax})
        if (!std::isfinite(b)) return false;
    for (double span : {w, h})
        if (!(span >= 1e-6 && span <= 1e7)) return false;
    view_ = next;
    changed();
    return true;
}

bool GraphState::zoomIn() {
    PlotView next = view_;
    next.zoom(QPointF(size_.width() / 2, size_.height() / 2), size_, 1 / 1.4);
    return tryView(next);
}

bool GraphState::zoomOut() {
    PlotView next = view_;
    next.zoom(QPointF(size_.width() / 2, size_.height() / 2), size_, 1.4);
    return tryView(next);
}

bool GraphState::wheel(QPointF at, double deltaY) {
    PlotView next = view_;
    next.zoom(at, size_, deltaY > 0 ? 1.15 : 1 / 1.15);
    return tryView(next);
}

bool GraphState::pan(QPointF drag) {
    PlotView next = view_;
    next.pan(drag, size_);
    return tryView(next);
}

void GraphState::setPlace(int n, const QString& text) {
    if (n < 1 || n > kMaxCurves) return;
    while (int(curves_.size()) < n) add();
    Curve& curve = curves_[std::size_t(n - 1)];
    curve.text = text;
    curve.shown = true;
    parse(curve);
    changed();
}

QStringList GraphState::curveReadings() const {
    QStringList out;
    for (const Curve& c : curves_) {
        QString value = QStringLiteral("y = ") + c.text;
        if (c.error) value += QStringLiteral(" (not understood: %1)").arg(*c.error);
        if (!c.shown) value += QStringLiteral(" (hidden)");
        out << value;
    }
    return out;
}

QString GraphState::pointsReading() const {
    const std::vector<GraphPoint>& all = points();
    if (all.empty()) return QStringLiteral("none in view");
    QStringList texts;
    for (std::size_t k = 0; k < all.size() && k < std::size_t(kMaxListed); ++k) texts << all[k].text;
    return texts.join(QStringLiteral("; "));
}

QString GraphState::viewReading() const {
    return QStringLiteral("x from %1 to %2, y from %3 to %4")
        .arg(fmt(view_.xMin, 2), fmt(view_.xMax, 2), fmt(view_.yMin, 2), fmt(view_.yMax, 2));
}

const std::vector<GraphPoint>& GraphState::points() const {
    if (!points_) {
        points_ = workPoints();
        ++pointRuns_;
    }
    return *points_;
}

namespace {

// zerosOf samples its range at this many even steps, x_i = a + (b − a)·i ÷ 600.
constexpr int kZeroSteps = 600;

// A curve's function that answers the sample points of zerosOf over [a, b]
// from values worked out once: the crossings of a curve and its meetings
// with every other curve all sample the same points, so each curve is worked
// out there once rather than once per pair. A failure is kept as a value
// that is not a number, which zerosOf reads as it reads a failure. zerosOf
// asks for its samples in order, from a, with halving steps strictly
// between two of them, so the next sample is looked for first; any other x
// is worked out afresh.
std::function<double(double)> sampled(std::function<double(double)> f, double a, double b) {
    struct Samples {
        std::function<double(double)> f;
        std::vector<double> xs, ys;
        std::size_t next = 0;
    };
    auto s = std::make_shared<Samples>();
    s->xs.resize(std::size_t(kZeroSteps) + 1);
    s->ys.resize(std::size_t(kZeroSteps) + 1);
    for (int i = 0; i <= kZeroSteps; ++i) {
        const double x = i == 0 ? a : a + (b - a) * i / kZeroSteps;
        s->xs[std::size_t(i)] = x;
        try {
            s->ys[std::size_t(i)] = f(x);
        } catch (...) {
            s->ys[std::size_t(i)] = std::numeric_limits<double>::quiet_NaN();
        }
    }
    s->f = std::move(f);
    return [s](double x) {
        if (s->next < s->xs.size() && s->xs[s->next] == x) return s->ys[s->next++];
        if (s->xs.front() == x) {
            s->next = 1;
            return s->ys.front();
        }
        return s->f(x);
    };
}

} // namespace

std::vector<GraphPoint> GraphState::workPoints() const {
    std::vector<GraphPoint> out;
    const std::vector<const Curve*> visible = visibleCurves();
    const double a = view_.xMin, b = view_.xMax;
    const auto zeros = [&](const std::function<double(double)>& f) {
        try {
            return zerosOf(f, a, b);
        } catch (...) {
            return std::vector<double>{};
        }
    };
    std::vector<std::function<double(double)>> fns;
    fns.reserve(visible.size());
    for (const Curve* c : visible) fns.push_back(sampled(c->fn(), a, b));
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const std::vector<double> xs = zeros(fns[i]);
        for (std::size_t k = 0; k < xs.size() && k < 6; ++k)
            out.push_back({QStringLiteral("Crosses the x-axis at x = %1").arg(fmt(xs[k], 3)), visible[i]->colour});
    }
    for (std::size_t i = 0; i < visible.size(); ++i) {
        for (std::size_t j = i + 1; j < visible.size(); ++j) {
            const std::vector<double> xs = zeros(difference(fns[i], fns[j]));
            for (std::size_t k = 0; k < xs.size() && k < 4; ++k) {
                const std::optional<double> y = valueOf(fns[i], xs[k]);
                out.push_back({QStringLiteral("Graphs meet at (%1, %2)")
                                   .arg(fmt(xs[k], 3), y ? fmt(*y, 3) : QStringLiteral("—")),
                               kMeetInk});
            }
        }
    }
    return out;
}

} // namespace qb::graph
