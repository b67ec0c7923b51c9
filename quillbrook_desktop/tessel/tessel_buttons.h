#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace qb {

// The assistant's flat icon button: a 20-px glyph in ink with a tooltip
// that is also its accessible name, the click cursor.
QToolButton* tesselIconButton(const QString& icon, const QString& tip, QWidget* parent);

} // namespace qb
