#pragma once

#include <QPixmap>
#include <QRgb>
#include <QString>

namespace qb {

// The product's name and its word mark: the name in the heading font, its
// first half white and its second half light blue, as the splash screen and
// the sidebars show it.
inline constexpr const char* kProductName = "Quillbrook";
inline constexpr QRgb kWordMarkSecondColor = 0xFF4FA3FF;
QString wordMarkFirst();   // "Quill"
QString wordMarkSecond();  // "brook"

// The product mark image (asset "assets/brand/quillbrook-mark.webp") at
// size × size logical pixels for a device pixel ratio. Null when the image
// cannot be read.
QPixmap brandMark(int size, qreal devicePixelRatio = 1.0);

} // namespace qb
