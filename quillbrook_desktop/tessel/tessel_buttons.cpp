#include "quillbrook_desktop/tessel/tessel_buttons.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QToolButton>

namespace qb {

QToolButton* tesselIconButton(const QString& icon, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(glyphIcon(icon, QColor::fromRgba(palette::ink), 20));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace qb
