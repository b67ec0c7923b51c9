#pragma once

#include "quillbrook_desktop/screens/tools/nerves/nerves_model.h"

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::nerves {

// The point at fraction t (held to 0..1) of the length of the path's first
// contour; a path without length gives its start.
QPointF along(const QPainterPath& path, double t);

// Where the reflex arc's moving parts stand at an impulse position (0 to 7).
struct ReflexPose {
    double radius = 0;  // the cord's; nothing is drawn at 0 or below
    QPointF centre;     // the cord's
    int stage = 0;      // the stage shown, 0 to 6
    double lift = 0;    // how far the hand has risen
    QPointF hand;
    // The impulse's dot: at the receptor in stage 1, along the neurone of
    // stages 2 to 4, none otherwise.
    std::optional<QPointF> impulse;
};
ReflexPose reflexPose(const QSizeF& size, double position);

// The eye's geometry for its settings.
struct EyeLayout {
    double radius = 0;  // the eyeball's; nothing is drawn at 0 or below
    QPointF centre;
    double lensX = 0, lensWidth = 0, lensHeight = 0;
    double pupilGap = 0;  // the gap between the iris bars: 0.2 R bright, 0.52 R dim
    double ratio = 1;     // the focus rule's
    QPointF focus;        // the focal point
    double retinaX = 0;   // where the rays meet the retina
};
EyeLayout eyeLayout(const QSizeF& size, bool near, bool glasses, bool bright, Sight sight);

// The reflex arc in a section of the spinal cord, the arm pulled from a
// flame and the impulse at `position`. The still parts of a stage are kept
// in `still`, so a frame of a run paints them from an image.
void paintReflex(QPainter& painter, const QSizeF& size, double position, CachedLayer* still = nullptr);
// A side section of the eye focusing near or far, with the picked part red.
void paintEye(QPainter& painter, const QSizeF& size, EyePart part, bool near, bool glasses, bool bright, Sight sight);

// The catalogue tile: an eye with its iris and pupil.
void drawNervesTile(ToolArtCanvas& canvas);

} // namespace qb::nerves
