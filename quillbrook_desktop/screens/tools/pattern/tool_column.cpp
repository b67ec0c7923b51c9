#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"

#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qb::tool_column {

QWidget* column(const QList<QWidget*>& items, int spacing) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) layout->addWidget(item);
    return box;
}

QWidget* row(const QList<QWidget*>& items) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* item : items) layout->addWidget(item, 1);
    return box;
}

QWidget* gap(int height) {
    auto* space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

QWidget* results(const QList<QWidget*>& items) {
    return new Panel(column(items), QMargins(14, 14, 14, 14), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFE3E7F7),
                     20);
}

StyledLabel* note(const QString& text) {
    auto* label = new StyledLabel(text, Qb::small());
    label->setWordWrap(true);
    return label;
}

QVBoxLayout* bareColumn(QWidget* box, int spacing) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void clearColumn(QVBoxLayout* box) {
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Out of the tree at once, so nothing that walks the tool's
            // widgets meets it again before it is deleted.
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

QWidget* centred(QWidget* child) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(child);
    layout->addStretch(1);
    return box;
}

QWidget* grid(const std::vector<std::vector<QWidget*>>& rows, int spacing) {
    auto* table = new QWidget;
    auto* layout = new QGridLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c)
            if (QWidget* w = rows[std::size_t(r)][std::size_t(c)]) layout->addWidget(w, r, c);
    return table;
}

} // namespace qb::tool_column
