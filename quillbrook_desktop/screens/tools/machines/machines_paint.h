#pragma once

#include "quillbrook_desktop/screens/tools/machines/machines_model.h"

#include <QRectF>

#include <array>

class QPainter;

namespace qb::machines {

// The machines tool's two drawings. Each paints into `area` and draws
// nothing where the area has no room.

// The beam with its loads A, B, C, tilted by `tilt` (−1 … 1 is 0.26 rad
// either way), and which way it turns.
void paintBeam(QPainter& painter, const QRectF& area, const std::array<Load, 3>& loads, double tilt);
// A machine with its load and effort arrows and captions.
void paintMachine(QPainter& painter, const QRectF& area, const MachineSum& sum);

} // namespace qb::machines
