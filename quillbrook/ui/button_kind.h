#pragma once

class QAbstractButton;

namespace qb {

// A kind of button, picked per button with setButtonKind; the theme's style
// sheet draws each kind. Here, below the theme, so that widgets which do not
// depend on the theme (the qbm boxes and their equation dialog) still get
// the theme's buttons.
enum class ButtonKind { filled, outlined, text, tonal };

// Marks a button as filled, outlined, tonal or a text button.
void setButtonKind(QAbstractButton* button, ButtonKind kind);

} // namespace qb
