#include "quillbrook_desktop/teacher/pages/authoring/group_panel.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

namespace qb {

namespace {

StyledLabel* smallNote(const QString& text, QWidget* parent = nullptr) {
    auto* label = new StyledLabel(text, Qb::small(), parent);
    label->setWordWrap(true);
    return label;
}

std::optional<QString> blankAsNone(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

GroupDialog::GroupDialog(const TGroup& group, QWidget* parent) : QDialog(parent), group_(group) {
    setObjectName(QStringLiteral("groupDialog"));
    setWindowTitle(QStringLiteral("Passage or instruction"));
    setFixedWidth(620);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 22, 24, 18);
    outer->setSpacing(12);
    outer->addWidget(new StyledLabel(QStringLiteral("Passage or instruction"), Qb::title(), this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(8);
    column->addWidget(new StyledLabel(QStringLiteral("Title (optional)"), Qb::label(), content));
    title_ = new QLineEdit(group.title.value_or(QString()), content);
    title_->setObjectName(QStringLiteral("groupTitle"));
    title_->setPlaceholderText(QStringLiteral("e.g. Comprehension: The farmer"));
    column->addWidget(title_);
    instruction_ = new QbmInput({2, 4, QStringLiteral("e.g. Read the passage and answer questions 1 to 5."),
                                 QStringLiteral("Instruction"), false},
                                content);
    instruction_->setObjectName(QStringLiteral("groupInstruction"));
    instruction_->setText(group.instruction.value_or(QString()));
    column->addWidget(instruction_);
    column->addWidget(smallNote(
        QStringLiteral("The question numbers in it become each student's own when questions are shuffled."), content));
    passage_ = new QbmInput({4, 12, QStringLiteral("The passage, poem or table the questions are on."),
                             QStringLiteral("Passage (optional)"), false},
                            content);
    passage_->setObjectName(QStringLiteral("groupPassage"));
    passage_->setText(group.passage.value_or(QString()));
    column->addWidget(passage_);
    shuffle_ = new QCheckBox(QStringLiteral("Shuffle its questions among themselves"), content);
    shuffle_->setObjectName(QStringLiteral("groupShuffle"));
    shuffle_->setChecked(group.shuffleWithin);
    column->addWidget(shuffle_);
    column->addWidget(smallNote(QStringLiteral("Off: they follow the passage in order."), content));
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    setButtonKind(cancel_, ButtonKind::text);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel_);
    use_ = new QPushButton(QStringLiteral("Use it"), this);
    use_->setObjectName(QStringLiteral("useIt"));
    setButtonKind(use_, ButtonKind::filled);
    // With every text blank there is nothing to use: the set stays as it was.
    connect(use_, &QPushButton::clicked, this, [this] { result() ? accept() : reject(); });
    actions->addWidget(use_);
    outer->addLayout(actions);
    resize(sizeHint());
}

void GroupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opens ready for the words: what is typed goes into the first field.
    if (!event->spontaneous()) title_->setFocus(Qt::OtherFocusReason);
}

std::optional<TGroup> GroupDialog::result() const {
    const std::optional<QString> title = blankAsNone(title_->text());
    const std::optional<QString> instruction = blankAsNone(instruction_->text());
    const std::optional<QString> passage = blankAsNone(passage_->text());
    if (!title && !instruction && !passage) return std::nullopt;
    TGroup out = group_;
    out.title = title;
    out.instruction = instruction;
    out.passage = passage;
    out.shuffleWithin = shuffle_->isChecked();
    return out;
}

QCoro::Task<std::optional<TGroup>> GroupDialog::edit(QWidget* context, TGroup group) {
    auto* dialog = new GroupDialog(group, context);
    auto used = std::make_shared<std::optional<TGroup>>();
    connect(dialog, &QDialog::accepted, dialog, [dialog, used] { *used = dialog->result(); });
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted) co_return std::nullopt;
    co_return *used;
}

GroupPanel::GroupPanel(TQuestion& working, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), q_(working), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("groupPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StyledLabel(QStringLiteral("Passage or instruction"), Qb::title(), this));
    column->addWidget(smallNote(QStringLiteral("Questions on one passage, diagram or instruction (\"Choose the word "
                                               "nearest in meaning…\") stay together when a paper is shuffled."),
                                this));
    auto* rowBox = new QWidget(this);
    auto* row = new WrapLayout(10, 8, rowBox);
    row->setCentredRows(true);
    auto* belongs = new QWidget(rowBox);
    auto* belongsColumn = new QVBoxLayout(belongs);
    belongsColumn->setContentsMargins(0, 0, 0, 0);
    belongsColumn->setSpacing(4);
    belongsColumn->addWidget(new StyledLabel(QStringLiteral("Belongs to"), Qb::label(), belongs));
    belongs_ = new QComboBox(belongs);
    belongs_->setObjectName(QStringLiteral("belongsTo"));
    belongs_->setAccessibleName(QStringLiteral("Belongs to"));
    belongs_->setFixedWidth(360);
    connect(belongs_, &QComboBox::activated, this, [this](int index) { choose(index); });
    belongsColumn->addWidget(belongs_);
    row->addWidget(belongs);
    new_ = new QPushButton(glyphIcon(QStringLiteral("add"), QColor::fromRgba(palette::primary), 18),
                           QStringLiteral("New passage or instruction"), rowBox);
    new_->setObjectName(QStringLiteral("newGroup"));
    setButtonKind(new_, ButtonKind::outlined);
    connect(new_, &QPushButton::clicked, this, [this] { newGroup(); });
    row->addWidget(new_);
    words_ = new QPushButton(glyphIcon(QStringLiteral("edit"), QColor::fromRgba(palette::primary), 18),
                             QStringLiteral("Change its words"), rowBox);
    words_->setObjectName(QStringLiteral("changeWords"));
    setButtonKind(words_, ButtonKind::text);
    connect(words_, &QPushButton::clicked, this, [this] { changeWords(); });
    row->addWidget(words_);
    column->addWidget(rowBox);
    position_ = new StyledLabel(QString(), Qb::small(), this);
    position_->setObjectName(QStringLiteral("groupPosition"));
    column->addWidget(position_);
}

void GroupPanel::present(TeacherApp& app) {
    if (app_ != &app) {
        app_ = &app;
        // A save, a sync or new words elsewhere: read the sets again.
        connect(&app, &Notifier::changed, this, [this] { groupsSubject_.reset(); });
        groupsSubject_.reset();
    }
    // Read when the subject changes, not at every keystroke.
    if (groupsSubject_ != q_.subjectId) {
        groupsSubject_ = q_.subjectId;
        groups_ = app.groups(q_.subjectId);
    }
    const QList<TGroup>& groups = groups_;
    QList<TGroup> offered;
    // A set the subject's stored questions do not carry (made here, not yet
    // saved) comes first.
    if (q_.group && std::none_of(groups.begin(), groups.end(), [this](const TGroup& g) { return g.uuid == q_.group->uuid; }))
        offered.append(*q_.group);
    offered.append(groups);
    QStringList shown;
    for (const TGroup& g : offered) shown << g.uuid + QLatin1Char('\n') + g.label();
    if (shown != shownEntries_ || belongs_->count() == 0) {
        shownEntries_ = shown;
        belongs_->clear();
        belongs_->addItem(QStringLiteral("On its own"));
        const QFontMetrics metrics(belongs_->font());
        for (const TGroup& g : offered) belongs_->addItem(metrics.elidedText(g.label(), Qt::ElideRight, 320), g.uuid);
    }
    offered_ = offered;
    belongs_->setCurrentIndex(q_.group ? belongs_->findData(q_.group->uuid) : 0);

    words_->setVisible(q_.group && app.canChange(q_.group->authorId));
    QStringList parts;
    if (q_.group && q_.groupPosition)
        parts << QStringLiteral("Question ") + QString::number(*q_.groupPosition) + QStringLiteral(" of its set");
    if (q_.group)
        parts << (q_.group->shuffleWithin ? QStringLiteral("its questions shuffle among themselves")
                                          : QStringLiteral("its questions keep their order"));
    position_->setText(parts.join(QStringLiteral(" · ")));
    position_->setVisible(q_.group.has_value());
}

void GroupPanel::choose(int index) {
    if (index < 0 || index > offered_.size()) return;
    q_.group = index == 0 ? std::nullopt : std::optional<TGroup>(offered_.at(index - 1));
    q_.groupPosition.reset();
    // Set even when the same set is chosen again.
    q_.groupChanged = true;
    changed_();
}

void GroupPanel::newGroup() {
    if (!app_) return;
    QPointer<GroupPanel> self(this);
    // The dialog is awaited; a set that comes back after the editor closed is dropped.
    spawn([](QPointer<GroupPanel> panel, TGroup fresh) -> QCoro::Task<void> {
        const std::optional<TGroup> made = co_await GroupDialog::edit(panel, std::move(fresh));
        if (!panel || !made) co_return;
        panel->q_.group = *made;
        panel->q_.groupPosition.reset();
        panel->q_.groupChanged = true;
        panel->changed_();
    }(self, app_->newGroup()), "new passage or instruction");
}

void GroupPanel::changeWords() {
    if (!app_ || !q_.group) return;
    QPointer<GroupPanel> self(this);
    // A copy, through its record, so that a cancelled dialog leaves the set untouched.
    spawn([](QPointer<GroupPanel> panel, TGroup copy) -> QCoro::Task<void> {
        const std::optional<TGroup> words = co_await GroupDialog::edit(panel, std::move(copy));
        if (!panel || !words) co_return;
        panel->q_.group = *words;
        panel->q_.groupChanged = true;
        // Every stored question of the set takes the words now, saved or not.
        panel->app_->showGroupWords(*words);
        panel->changed_();
    }(self, TGroup::fromJson(q_.group->toJson())), "change the words");
}

} // namespace qb
