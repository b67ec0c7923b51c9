#pragma once

#include "quillbrook_desktop/screens/tools/vernier/vernier_model.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace qb::vernier {

// The drawings' lines, numbers and highlights as plain geometry, worked out
// before painting and checked by the tests. A view without room is left out.

struct ScaleLine {
    QLineF line;
    double value = 0;  // the millimetre, vernier line or thimble line it marks
    bool orange = false;
    double width = 1.3;
};

struct ScaleText {
    QString text;
    QPointF at;  // the point the text hangs from (see `centre`)
    double size = 11.5;
    bool orange = false;
    bool centre = true;  // centred on `at`; else its top-left corner is `at`
    int weight = 700;
    bool caption = false;  // the unit's name, in the caption colour
};

// The magnified scales of a caliper: the main scale above, the vernier plate
// below it.
struct VernierScales {
    QRectF rect;
    QRectF band;  // the main scale
    std::vector<ScaleLine> mainLines;
    std::vector<ScaleLine> vernierLines;
    std::vector<ScaleText> texts;
    QRectF plate;
    std::optional<ScaleLine> meeting;  // the main-scale line the aligned vernier line meets
};
// The vernier's 0 at zv mm, p pixels per mm, the first millimetre shown m0,
// and the aligned vernier line (none: nothing highlighted).
VernierScales vernierScales(const QRectF& rect, std::optional<int> aligned, double zv, double p, double m0);

// The magnified scales of a micrometer: the sleeve up to the thimble's edge
// and the thimble's lines.
struct MicrometerScales {
    QRectF rect;
    QRectF sleeve;
    QLineF datum;
    std::vector<ScaleLine> sleeveLines;  // value: the millimetre (x.5 for a half)
    std::vector<ScaleLine> thimbleLines;  // value: the thimble line's number
    std::vector<ScaleText> texts;
    double edge = 0;  // xt
    QRectF thimble;
};
// The reading r mm with thimble line nd on the datum line, p pixels per mm,
// the first millimetre shown m0; `shown` turns the reading's lines orange.
MicrometerScales micrometerScales(const QRectF& rect, int nd, bool shown, double r, double p, double m0);

// A whole drawing: the views' rectangles and their scales. `drawn` is false
// without room for the instrument at all.
struct VernierDrawing {
    bool drawn = false;
    double c = 0;      // pixels per millimetre of the instrument above
    double x0 = 0;     // the main scale's 0
    double xv = 0;     // the slide
    double jawEnd = 0; // 0.36 H − 8
    std::optional<VernierScales> magnified;
    std::optional<VernierScales> closed;
    QRectF closedRect;
};
VernierDrawing vernierDrawing(double w, double h, const Gauge& gauge, bool shown);

struct MicrometerDrawing {
    bool drawn = false;
    double c = 0, d = 0, axis = 0;
    double wireRadius = 0;
    std::optional<MicrometerScales> magnified;
    std::optional<MicrometerScales> closed;
    QRectF closedRect;
};
MicrometerDrawing micrometerDrawing(double w, double h, const Gauge& gauge, bool shown);

} // namespace qb::vernier
