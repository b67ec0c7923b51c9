#pragma once

#include "quillbrook_desktop/theme/desk_theme.h"

#include <QColor>
#include <QString>

class QPushButton;

namespace qb {

class StyledLabel;
struct TextStyle;

// Small pieces of a tool's column that are written the same way in every
// tool.

// A label in `style` that wraps at the column's width.
StyledLabel* wrappedText(const QString& text, const TextStyle& style);

// A push button of a kind (filled, outlined, text), with an optional icon of
// 18 px in `iconColour` before its text.
QPushButton* kindButton(const QString& text, ButtonKind kind, const QString& icon = {}, const QColor& iconColour = {});

} // namespace qb
