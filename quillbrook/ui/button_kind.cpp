#include "quillbrook/ui/button_kind.h"

#include <QAbstractButton>
#include <QStyle>

namespace qb {

void setButtonKind(QAbstractButton* button, ButtonKind kind) {
    static const char* names[] = {"filled", "outlined", "text", "tonal"};
    button->setProperty("qbButton", QString::fromLatin1(names[int(kind)]));
    // Property selectors are matched when the style polishes the widget.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace qb
