#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"

#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QVBoxLayout>

namespace qb {

QWidget* choiceSection(const QString& title, const QList<QWidget*>& chips, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    auto* heading = new StyledLabel(title, Qb::label(), section);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(6);
    column->addWidget(chipWrap(chips, section));
    return section;
}

QWidget* chipWrap(const QList<QWidget*>& chips, QWidget* parent) {
    auto* wrap = new QWidget(parent);
    auto* flow = new WrapLayout(6, 6, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* chip : chips) {
        chip->setParent(wrap);
        flow->addWidget(chip);
    }
    return wrap;
}

ChoicesChip* sectionChip(const QString& label, bool selected, std::function<void()> onPick, QWidget* parent) {
    auto* chip = new ChoicesChip(label, parent);
    chip->setChecked(selected);
    QObject::connect(chip, &QAbstractButton::clicked, chip, [chip, onPick = std::move(onPick)] {
        // The click's toggle undone: the chip shows what it showed before
        // (a tool may have marked it since it was made), and the selection
        // is the tool's to change. A tap on the selected chip leaves it so.
        chip->setChecked(!chip->isChecked());
        if (onPick) onPick();
    });
    return chip;
}

} // namespace qb
