#include "quillbrook_desktop/widgets/qbm_style.h"

namespace qb {

QbmTextStyle qbmStyle(const TextStyle& style) {
    QbmTextStyle q;
    q.family = style.effectiveFamily();
    q.size = style.scaledSize();
    q.weight = style.weight;
    q.height = style.height;
    q.letterSpacing = style.letterSpacing;
    if (style.color.isValid()) q.color = style.color;
    return q;
}

}  // namespace qb
