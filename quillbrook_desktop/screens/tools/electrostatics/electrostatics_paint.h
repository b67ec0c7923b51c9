#pragma once

#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_model.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::electrostatics {

// The charges page: the traced field lines (from the cache), the two charges
// with their labels, the force arrows and the caption.
void paintCharges(QPainter& painter, const QSizeF& size, double q1, double q2, double rCm, FieldCache& cache);
// The electroscope page: the jar, cap, stem and leaves, their charges, the
// rod and the earth.
void paintScope(QPainter& painter, const QSizeF& size, const Electroscope& scope);
// The capacitors page: the supply and the three capacitors as joined.
void paintBank(QPainter& painter, const QSizeF& size, const Bank& bank);
// The plates page: the plates, the slab of dielectric, the field and charges.
void paintPlates(QPainter& painter, const QSizeF& size, double areaCm2, double gapMm, const Dielectric& dielectric);

// One charge sign: red "+" for a positive sign, blue "−" otherwise.
void mark(QPainter& painter, const QPointF& centre, int sign, double size = 5);

// The tile: two charges joined by field lines.
void drawElectrostaticsTile(ToolArtCanvas& canvas);

} // namespace qb::electrostatics
