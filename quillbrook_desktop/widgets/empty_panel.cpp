#include "quillbrook_desktop/widgets/empty_panel.h"

namespace qb {

EmptyPanel::EmptyPanel(QString icon, QColor color, QString title, QString body, QStringList points, QWidget* parent)
    : ComingPanel(std::move(icon), std::move(color), std::move(title), std::move(body), std::move(points), parent) {
    delete findChild<QWidget*>(QStringLiteral("comingChip"));
}

} // namespace qb
