#pragma once

#include "quillbrook_desktop/screens/tools/organic/organic_model.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::organic {

// The displayed formula of a molecule that can exist, fitted and centred in
// `area` at no more than `largestUnit` pixels a bond; with `numbers` the
// main chain carries its locants in blue. Nothing for a molecule with a
// problem or an area without room.
void drawMolecule(QPainter& painter, const Molecule& molecule, const QRectF& area, double largestUnit,
                  bool numbers = false);

// The three drawings of the tool's panel, each painting from its origin into
// `size` and clipping to it; nothing where there is no room.
// The molecule being built: its name, formulas and numbered displayed
// formula, or why it cannot exist.
void paintBuild(QPainter& painter, const QSizeF& size, const Molecule& molecule);
// An isomer set, one card a member.
void paintIsomers(QPainter& painter, const QSizeF& size, const IsomerSet& set);
// A reaction's molecules with an arrow, and the tube or flame at t (0 … 1).
void paintReaction(QPainter& painter, const QSizeF& size, const OrganicReaction& reaction, double t);
// Its two parts: the still molecules and arrow, and the moving tube or flame.
void paintReactionMolecules(QPainter& painter, const QSizeF& size, const OrganicReaction& reaction);
void paintReactionApparatus(QPainter& painter, const QSizeF& size, const OrganicReaction& reaction, double t);

// The catalogue tile: a zigzag carbon chain with a group hanging below.
void drawOrganicTile(ToolArtCanvas& canvas);

} // namespace qb::organic
