#include "quillbrook_desktop/teacher/views/list_controls.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>

namespace qb {

namespace {

// The search box beside the page's buttons while both have room; narrower,
// the buttons go under the box, so the box never shrinks to a letter or two.
class SearchRowBox : public QWidget {
public:
    SearchRowBox(QLineEdit* search, QWidget* buttons)
        : search_(search), buttons_(buttons), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(10);
        layout_->addWidget(search_, 1);
        layout_->addWidget(buttons_, 0, Qt::AlignLeft);
    }

    QSize minimumSizeHint() const override {
        return QSize(kSearchNarrowest, QWidget::minimumSizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const bool beside = width() >= kSearchNarrowest + layout_->spacing() + buttons_->sizeHint().width();
        const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (layout_->direction() != direction) layout_->setDirection(direction);
    }

private:
    static constexpr int kSearchNarrowest = 300;
    QLineEdit* search_;
    QWidget* buttons_;
    QBoxLayout* layout_;
};

} // namespace

SearchRow makeSearchRow(const QString& placeholder) {
    auto* search = new QLineEdit;
    search->setObjectName(QStringLiteral("searchBox"));
    search->setPlaceholderText(placeholder);
    search->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(palette::muted), 18), QLineEdit::LeadingPosition);
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("searchRowButtons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    return {new SearchRowBox(search, buttons), row, search};
}

void addStatusChips(QLayout* into, QWidget* parent, const StatusChoices& statuses, const QString& current,
                    std::function<void(const QString&)> pick) {
    for (const auto& [key, label] : statuses) {
        auto* chip = new ChoiceChip(label, parent);
        chip->setObjectName(QStringLiteral("status-") + key);
        chip->setCheckable(true);
        chip->setChecked(current == key);
        QObject::connect(chip, &ChoiceChip::clicked, chip, [chip, key, pick] {
            chip->setChecked(true);
            pick(key);
        });
        into->addWidget(chip);
    }
}

ChoiceChip* makeMineOnlyChip(QWidget* parent, bool on, std::function<void(bool)> toggled) {
    auto* mine = new ChoiceChip(QStringLiteral("Mine only"), parent);
    mine->setObjectName(QStringLiteral("mineOnly"));
    mine->setCheckable(true);
    mine->setChecked(on);
    QObject::connect(mine, &ChoiceChip::toggled, mine, std::move(toggled));
    return mine;
}

void addStatusFilters(QLayout* into, QWidget* parent, const StatusChoices& statuses, QString& status, bool& mineOnly,
                      std::function<void()> changed) {
    addStatusChips(into, parent, statuses, status, [&status, changed](const QString& key) {
        status = key;
        changed();
    });
    into->addWidget(makeMineOnlyChip(parent, mineOnly, [&mineOnly, changed](bool on) {
        mineOnly = on;
        changed();
    }));
}

QWidget* makeEmptyListNote(const QString& icon, const QString& text, QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new Icon(icon, 26, QColor::fromRgba(palette::muted)), 0, Qt::AlignTop);
    auto* label = new StyledLabel(text, Qb::text());
    label->setObjectName(QStringLiteral("emptyText"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return new Panel(content, QMargins(18, 18, 18, 18), QColor::fromRgba(palette::white),
                     QColor::fromRgba(palette::cardBorder), 20, parent);
}

} // namespace qb
