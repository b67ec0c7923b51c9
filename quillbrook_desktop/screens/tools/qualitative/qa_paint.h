#pragma once

#include "quillbrook_desktop/screens/tools/qualitative/qa_model.h"

#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::qa {

// The bench: one outcome drawn as test tubes (with litmus paper or a
// lime-water tube beside them), a burner's flame, or a tube heated over a
// burner with its notes. `solutionColour` colours a heated solid that has no
// residue colour. Grains and bubbles come from fixed seeds, so a repaint is
// the same picture. Nothing is drawn without room.
void paintBench(QPainter& painter, const QSizeF& size, const Outcome& outcome, Argb solutionColour);

// Where the bench puts its tubes and what stands beside them, for an area of
// this size (also read by tests).
struct BenchPlaces {
    QList<double> tubeX;          // top centres at y 24
    double tubeHeight = 0;
    std::optional<double> litmusX;     // the strip's centre, top at y 40
    std::optional<double> limeWaterX;  // its top centre at y 30
};
BenchPlaces benchPlaces(const QSizeF& size, const Outcome& outcome);

// The notes written beside a heated tube, in order.
QStringList heatingNotes(const Heating& heating);

// The catalogue tile: a rack of three test tubes.
void drawQualitativeTile(ToolArtCanvas& canvas);

} // namespace qb::qa
