#pragma once

#include "quillbrook_desktop/screens/tools/atom/atom_model.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::atom {

// The colours the drawings and the columns share: protons, the mass number,
// electrons, and body text.
namespace colours {
inline constexpr QRgb proton = 0xFFDC2626;
inline constexpr QRgb mass = 0xFF6D28D9;
inline constexpr QRgb electron = 0xFF2563EB;
inline constexpr QRgb body = 0xFF3B4170;
} // namespace colours

// The Bohr model of the atom being built, its element box and particle
// legend, on a canvas of `size`; `turn` is the ticker's seconds. Draws
// nothing without room.
void paintAtom(QPainter& painter, const QSizeF& size, const Atom& atom, double turn);

// The isotopes of one element as bars on a mass scale with the relative
// atomic mass as their balance point. Draws nothing without room.
void paintIsotopes(QPainter& painter, const QSizeF& size, const QString& name, const Isotopes& isotopes);

// The atom builder's tile: three orbits with an electron each round an
// amber nucleus.
void drawAtomTile(ToolArtCanvas& canvas);

} // namespace qb::atom
