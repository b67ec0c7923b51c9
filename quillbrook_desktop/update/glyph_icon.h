#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace qb {

// An icon-font glyph (a Material Symbols name) as a button icon of size ×
// size logical pixels, drawn at twice the resolution.
QIcon glyphIcon(const QString& name, QColor color, int size = 18);

} // namespace qb
