#include "quillbrook_desktop/teacher/views/pickers.h"

#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

QStringList searchWords(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.trimmed().toLower().split(space, Qt::SkipEmptyParts);
}

bool matchesWords(const QString& searchText, const QStringList& words) {
    const QString haystack = searchText.toLower();
    for (const QString& word : words)
        if (!haystack.contains(word)) return false;
    return true;
}

namespace {

QPushButton* pickerButton(const QString& text, ButtonKind kind, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonKind(button, kind);
    button->setAutoDefault(false);
    return button;
}

} // namespace

PickerDialog::PickerDialog(const QString& title, const QString& hint, QList<qint64> ticked, QWidget* parent)
    : QDialog(parent) {
    for (qint64 id : ticked)
        if (!picked_.contains(id)) picked_.append(id);
    setObjectName(QStringLiteral("picker"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(12);
    auto* heading = new StyledLabel(title, Qb::title(), this);
    heading->setObjectName(QStringLiteral("pickerTitle"));
    column->addWidget(heading);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("pickerSearch"));
    search_->setPlaceholderText(hint);
    search_->setAccessibleName(hint);
    search_->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(palette::muted)), QLineEdit::LeadingPosition);
    QAction* clear = search_->addAction(glyphIcon(QStringLiteral("close"), QColor::fromRgba(palette::muted)),
                                        QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setToolTip(QStringLiteral("Clear"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, search_, &QLineEdit::clear);
    connect(search_, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        refresh();
    });
    column->addWidget(search_);

    countRow_ = new QWidget(this);
    auto* countRow = new QHBoxLayout(countRow_);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(8);
    count_ = new StyledLabel(QString(), Qb::small(), countRow_);
    count_->setObjectName(QStringLiteral("pickerCount"));
    countRow->addWidget(count_, 1);
    column->addWidget(countRow_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pickerList"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setMinimumSize(440, 320);
    // The dialog's white shows through.
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = pickerButton(QStringLiteral("Cancel"), ButtonKind::text, "pickerCancel", this);
    choose_ = pickerButton(QString(), ButtonKind::filled, "pickerChoose", this);
    actions->addWidget(cancel_);
    actions->addWidget(choose_);
    column->addLayout(actions);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(choose_, &QPushButton::clicked, this, [this] {
        choice_ = picked_;
        accept();
    });
    // Focused when the dialog opens.
    setFocusProxy(search_);
}

void PickerDialog::toggle(qint64 id, bool on) {
    if (on && !picked_.contains(id)) picked_.append(id);
    if (!on) picked_.removeAll(id);
    // Not at once: the box that was clicked is still handling its click.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void PickerDialog::refresh() {
    const QString trimmed = search_->text().trimmed();
    const QStringList words = searchWords(search_->text());
    const QList<PickGroup> groups = shownGroups(words);
    QList<qint64> found;
    for (const PickGroup& group : groups)
        for (const PickEntry& entry : group.entries) found.append(entry.id);

    QString count = QString::number(picked_.size()) + QStringLiteral(" chosen");
    if (!words.isEmpty()) count += QStringLiteral(" · ") + QString::number(found.size()) + QStringLiteral(" found");
    count_->setText(count);
    auto* row = static_cast<QHBoxLayout*>(countRow_->layout());
    delete tickAll_;
    tickAll_ = nullptr;
    delete clearAll_;
    clearAll_ = nullptr;
    if (!words.isEmpty() && !found.isEmpty()) {
        // Once every one found is ticked the button takes them off again
        // (the ticks the search hides stay).
        const bool allTicked =
            std::all_of(found.cbegin(), found.cend(), [this](qint64 id) { return picked_.contains(id); });
        tickAll_ = pickerButton((allTicked ? QStringLiteral("Untick all ") : QStringLiteral("Tick all ")) +
                                    QString::number(found.size()),
                                ButtonKind::text, "tickAll", countRow_);
        connect(tickAll_, &QPushButton::clicked, this, [this, found, allTicked] {
            for (qint64 id : found) {
                if (allTicked) picked_.removeAll(id);
                else if (!picked_.contains(id)) picked_.append(id);
            }
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
        row->addWidget(tickAll_);
    }
    if (!picked_.isEmpty()) {
        clearAll_ = pickerButton(QStringLiteral("Clear all"), ButtonKind::text, "clearAll", countRow_);
        connect(clearAll_, &QPushButton::clicked, this, [this] {
            picked_.clear();
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
        row->addWidget(clearAll_);
    }
    choose_->setText(QStringLiteral("Choose ") + QString::number(picked_.size()));

    rows_.clear();
    headings_.clear();
    empty_.clear();
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("pickerRows"));
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(2);
    if (groups.isEmpty()) {
        empty_ = nothingText(trimmed);
        auto* text = new StyledLabel(empty_, Qb::text(), list);
        text->setObjectName(QStringLiteral("pickerEmpty"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(text);
        column->addStretch(1);
    }
    for (const PickGroup& group : groups) {
        if (group.heading) {
            headings_ << *group.heading;
            auto* heading = new StyledLabel(*group.heading, Qb::label(), list);
            heading->setObjectName(QStringLiteral("pickerHeading"));
            column->addSpacing(8);
            column->addWidget(heading);
        }
        for (const PickEntry& entry : group.entries) {
            auto* box = new QCheckBox(entry.title, list);
            box->setObjectName(QStringLiteral("pick-") + QString::number(entry.id));
            box->setChecked(picked_.contains(entry.id));
            const qint64 id = entry.id;
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) { toggle(id, on); });
            column->addWidget(box);
            rows_.append(box);
            if (entry.subtitle) {
                auto* sub = new StyledLabel(*entry.subtitle, Qb::small(), list);
                sub->setObjectName(QStringLiteral("pickSubtitle"));
                sub->setContentsMargins(26, 0, 0, 4);
                column->addWidget(sub);
            }
        }
    }
    if (!groups.isEmpty()) column->addStretch(1);
    // The old list goes at once, so the new one takes its place.
    delete scroll_->takeWidget();
    scroll_->setWidget(list);
}

QCoro::Task<std::optional<QList<qint64>>> PickerDialog::ask() {
    QPointer<PickerDialog> self(this);
    co_await awaitDialog(this);
    co_return self ? self->choice_ : std::nullopt;
}

// ---- StudentPicker -----------------------------------------------------------------

StudentPicker::StudentPicker(Roster roster, QList<qint64> ticked, QWidget* parent)
    : PickerDialog(QStringLiteral("Students by name"), QStringLiteral("Find a student by name or admission number"),
                   std::move(ticked), parent),
      roster_(std::move(roster)) {
    setObjectName(QStringLiteral("studentPicker"));
    refresh();
}

QList<PickGroup> StudentPicker::shownGroups(const QStringList& words) const {
    QList<PickGroup> groups;
    for (const RosterClass& klass : roster_.classes) {
        PickGroup group{klass.name, {}};
        for (const RosterStudent& student : roster_.inClass(klass.id)) {
            const QString admission = student.admissionNo.value_or(QString());
            if (matchesWords(student.name + QLatin1Char(' ') + admission, words))
                group.entries.append({student.id, student.name, student.admissionNo});
        }
        if (!group.entries.isEmpty()) groups.append(group);
    }
    return groups;
}

QString StudentPicker::nothingText(const QString& trimmed) const {
    if (roster_.students.isEmpty()) return QStringLiteral("The class lists come with the first sync.");
    return QStringLiteral("No student matches \"") + trimmed + QStringLiteral("\".");
}

// ---- MultiPicker --------------------------------------------------------------------

MultiPicker::MultiPicker(const QString& title, QList<PickItem> items, QList<qint64> ticked, const QString& hint,
                         QString emptyText, QWidget* parent)
    : PickerDialog(title, hint, std::move(ticked), parent), items_(std::move(items)), emptyText_(std::move(emptyText)) {
    setObjectName(QStringLiteral("multiPicker"));
    refresh();
}

QList<PickGroup> MultiPicker::shownGroups(const QStringList& words) const {
    QList<PickGroup> groups;
    for (const PickItem& item : items_) {
        const QString text = item.label + QLatin1Char(' ') + item.detail.value_or(QString()) + QLatin1Char(' ') +
                             item.group.value_or(QString());
        if (!matchesWords(text, words)) continue;
        auto at = std::find_if(groups.begin(), groups.end(), [&](const PickGroup& g) { return g.heading == item.group; });
        if (at == groups.end()) {
            groups.append(PickGroup{item.group, {}});
            at = groups.end() - 1;
        }
        at->entries.append({item.id, item.label, item.detail});
    }
    return groups;
}

QString MultiPicker::nothingText(const QString& trimmed) const {
    if (items_.isEmpty()) return emptyText_;
    return QStringLiteral("Nothing matches \"") + trimmed + QStringLiteral("\".");
}

} // namespace qb
