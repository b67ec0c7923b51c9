#pragma once

#include "quillbrook_desktop/screens/tools/separation/separation_model.h"

#include <QSizeF>

#include <optional>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::separation {

// The drawings of the separation tool, each painting an area of the given
// size from its own origin. None draws without room, and no coordinate is
// ever NaN or infinite.

// The paper chromatogram with the solvent front at `front` cm.
void paintChromatogram(QPainter& painter, const QSizeF& size, double front);
// The heating curve of ethanol and water up to `minutes`, with the two
// receiving cylinders.
void paintHeatingCurve(QPainter& painter, const QSizeF& size, double minutes);
// The crude-oil fractionating tower.
void paintTower(QPainter& painter, const QSizeF& size);
// The apparatus of a method for a mixture; with no method, the prompt to pick one.
void paintApparatus(QPainter& painter, const QSizeF& size, std::optional<SepMethod> method, const SepMixture& mixture);

// The catalogue tile: a filter funnel with its paper and residue over the
// dripping filtrate.
void drawSeparationTile(ToolArtCanvas& canvas);

} // namespace qb::separation
