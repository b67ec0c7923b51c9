// The theme's text styles for qbm views: a QbmView's base style from a
// TextStyle of the theme (Qb::text() and friends), at the current text scale.
#pragma once

#include "quillbrook/core/qbm/qbm_text_style.h"
#include "quillbrook_desktop/theme/text_style.h"

namespace qb {

QbmTextStyle qbmStyle(const TextStyle& style);

}  // namespace qb
