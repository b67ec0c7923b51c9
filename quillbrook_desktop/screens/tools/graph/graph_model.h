#pragma once

#include "quillbrook_desktop/screens/tools/expression.h"
#include "quillbrook_desktop/screens/tools/plot.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qb::graph {

// The curve colours, given out in this order: blue, orange, green, violet.
inline constexpr std::array<std::uint32_t, 4> kPalette{0xFF1668FF, 0xFFE8590C, 0xFF079455, 0xFF7A5AF8};
inline constexpr std::uint32_t kMeetInk = 0xFF0E1233;
inline constexpr int kMaxCurves = 4;
inline constexpr int kMaxListed = 12;

// One typed graph.
struct Curve {
    QString text;
    std::uint32_t colour = kPalette[0];
    bool shown = true;
    std::optional<Formula> formula;
    std::optional<QString> error;

    // x ↦ the formula's value; empty without a formula.
    std::function<double(double)> fn() const;
    bool visible() const { return shown && formula.has_value(); }
};

// x ↦ f(x) − g(x); a failure of either reaches the caller.
std::function<double(double)> difference(std::function<double(double)> f, std::function<double(double)> g);

// A point worth knowing: its text and colour.
struct GraphPoint {
    QString text;
    std::uint32_t colour = kMeetInk;
};

// The hover marker: the nearest visible curve by screen height under the
// pointer, within 60 px (the earlier curve on a tie).
struct HoverMark {
    int curve = -1;    // index in the list given
    double x = 0;
    double y = 0;
    QPointF at;        // the screen point of (x, y)
};
std::optional<HoverMark> hoverMark(const std::vector<const Curve*>& curves, const PlotView& view, QSizeF size,
                                   QPointF pointer);

// The hover label's box, "(x, y)" at 3 places, for a text of this size.
QString hoverLabel(const HoverMark& mark);
QRectF hoverLabelBox(QPointF at, QSizeF text, QSizeF canvas);

// A preset of "Try one".
struct Preset {
    QString chip;
    QString text;
    bool degrees = false;
    std::optional<PlotView> view;  // none: the start view squared
};
const std::vector<Preset>& presets();

PlotView startView();

// The graphing calculator's state without widgets: the curves, the angle
// unit and the view with its size.
class GraphState {
public:
    GraphState();  // opens with "x^2 - 4" and "2x + 1"

    const std::vector<Curve>& curves() const { return curves_; }
    std::vector<const Curve*> visibleCurves() const;
    bool degrees() const { return degrees_; }
    const PlotView& view() const { return view_; }
    QSizeF size() const { return size_; }
    bool squared() const { return squared_; }

    // Adds a curve in the first free colour; nothing at four. Returns
    // whether one was added.
    bool add(const QString& text = {});
    void remove(int index);
    void setText(int index, const QString& text);  // and reads it again
    void setShown(int index, bool shown);
    void setDegrees(bool degrees);                  // and reads every curve again
    void reparseAll();
    void preset(const Preset& p);

    // The plotting area's size: the first one with width and height above
    // 0 squares the view, once.
    void layout(QSizeF size);

    // View steps; one that would leave a span outside 1e-6…1e7 or a bound
    // that is not finite changes nothing. Each returns whether it moved.
    bool zoomIn();
    bool zoomOut();
    bool wheel(QPointF at, double deltaY);
    bool pan(QPointF drag);
    void backToStart();

    // The lab's "yN" (N from 1): adds empty curves up to N, then sets,
    // shows and reads the Nth. N outside 1…4 changes nothing.
    void setPlace(int n, const QString& text);

    // Crossings (six per visible curve) and meetings (four per pair), in
    // order; the screen lists the first twelve. Worked out again only after
    // the view, a curve or the angle unit has changed.
    const std::vector<GraphPoint>& points() const;
    // How often the points were worked out (tests).
    int pointRuns() const { return pointRuns_; }

    // The lab readings: one per curve ("y = …", its error, "(hidden)"),
    // the listed points joined by "; " and the view at two places.
    QStringList curveReadings() const;
    QString pointsReading() const;
    QString viewReading() const;

private:
    void parse(Curve& curve);
    bool tryView(const PlotView& next);
    std::vector<GraphPoint> workPoints() const;
    void changed() { points_.reset(); }

    std::vector<Curve> curves_;
    bool degrees_ = false;
    PlotView view_;
    QSizeF size_{800, 560};
    bool squared_ = false;
    mutable std::optional<std::vector<GraphPoint>> points_;
    mutable int pointRuns_ = 0;
};

} // namespace qb::graph
