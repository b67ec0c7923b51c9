#include "quillbrook_desktop/screens/tools/pattern/column_text.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QPushButton>

namespace qb {

StyledLabel* wrappedText(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QPushButton* kindButton(const QString& text, ButtonKind kind, const QString& icon, const QColor& iconColour) {
    auto* button = new QPushButton(text);
    setButtonKind(button, kind);
    if (!icon.isEmpty()) button->setIcon(glyphIcon(icon, iconColour, 18));
    return button;
}

} // namespace qb
