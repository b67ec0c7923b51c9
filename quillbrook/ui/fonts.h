#pragma once

#include <QString>

namespace qb {

// The families shipped with the program: body text, headings and large
// figures, and icons.
inline constexpr const char* kBodyFamily = "Lexend";
inline constexpr const char* kHeadingFamily = "Bricolage Grotesque";
inline constexpr const char* kIconFamily = "Material Symbols Rounded";

// Registers every .ttf file in dir with the font database and installs the
// fallbacks of the text families. Returns false, and logs why, when no font
// could be loaded. Loading the same folder again adds nothing twice.
bool loadFonts(const QString& dir);

// Where the shipped fonts live: data/fonts beside the program, or the folder
// named by QB_FONTS_DIR when that is set.
QString fontsDirBesideProgram();

} // namespace qb
