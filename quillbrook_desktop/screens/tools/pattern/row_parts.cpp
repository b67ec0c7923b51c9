#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"

#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>

namespace qb {

QWidget* leftAligned(QWidget* child) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    layout->addStretch(1);
    return row;
}

QWidget* wrapRow(const QList<QWidget*>& items, int spacing) {
    auto* box = new QWidget;
    auto* flow = new WrapLayout(spacing, spacing, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) {
        item->setParent(box);
        flow->addWidget(item);
    }
    return box;
}

} // namespace qb
