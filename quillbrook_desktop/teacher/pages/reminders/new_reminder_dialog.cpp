#include "quillbrook_desktop/teacher/pages/reminders/new_reminder_dialog.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/date_time_pickers.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kErrorRed = 0xFFD92D20;

StyledLabel* caption(const QString& text) { return new StyledLabel(text, Qb::small()); }

} // namespace

NewReminderDialog::NewReminderDialog(TeacherApp& app, QWidget* parent) : QDialog(parent), app_(&app) {
    setObjectName(QStringLiteral("newReminder"));
    setWindowTitle(QStringLiteral("New reminder"));
    form_.start = now().date();

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(14);
    outer->addWidget(new StyledLabel(QStringLiteral("New reminder"), Qb::h2(), this));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    column->addWidget(caption(QStringLiteral("Remind me to")));
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("reminderTitle"));
    title_->setPlaceholderText(QStringLiteral("Mark the SS2 test"));
    column->addWidget(title_);

    auto* repeats = new QHBoxLayout;
    repeats->setSpacing(0);
    for (const ReminderChoice& choice : reminderRepeats()) {
        auto* button = new QPushButton(choice.label);
        button->setObjectName(QStringLiteral("repeat-") + choice.value);
        button->setCheckable(true);
        const QString value = choice.value;
        connect(button, &QPushButton::clicked, this, [this, value] { setRepeat(value); });
        repeats_.insert(value, button);
        repeats->addWidget(button);
    }
    repeats->addStretch(1);
    column->addLayout(repeats);

    dayRow_ = new QWidget;
    dayRow_->setObjectName(QStringLiteral("dayChips"));
    auto* dayWrap = new WrapLayout(8, 8, dayRow_);
    for (const ReminderChoice& day : reminderDays()) {
        auto* chip = new ChoiceChip(day.label, dayRow_);
        chip->setObjectName(QStringLiteral("day-") + day.value);
        chip->setCheckable(true);
        const QString key = day.value;
        connect(chip, &ChoiceChip::clicked, this, [this, key](bool on) { toggleDay(key, on); });
        days_.insert(key, chip);
        dayWrap->addWidget(chip);
    }
    column->addWidget(dayRow_);

    auto* when = new QWidget;
    auto* whenWrap = new WrapLayout(8, 8, when);
    const auto outlined = [when](const QString& icon, const char* name) {
        auto* button = new QPushButton(glyphIcon(icon, QColor::fromRgba(palette::primary), 18), QString(), when);
        button->setObjectName(QString::fromLatin1(name));
        setButtonKind(button, ButtonKind::outlined);
        return button;
    };
    date_ = outlined(QStringLiteral("calendar_month"), "dateButton");
    time_ = outlined(QStringLiteral("schedule"), "timeButton");
    end_ = outlined(QStringLiteral("event_busy"), "endButton");
    connect(date_, &QPushButton::clicked, this, [this] { spawn(pickDate(), "reminder date"); });
    connect(time_, &QPushButton::clicked, this, [this] { spawn(pickTime(), "reminder time"); });
    connect(end_, &QPushButton::clicked, this, [this] { spawn(pickEnd(), "reminder end"); });
    for (QPushButton* button : {date_, time_, end_}) whenWrap->addWidget(button);
    column->addWidget(when);

    column->addWidget(caption(QStringLiteral("Its button opens")));
    opens_ = new QComboBox;
    opens_->setObjectName(QStringLiteral("opensBox"));
    for (const ReminderChoice& page : reminderPages()) opens_->addItem(page.label, page.value);
    connect(opens_, &QComboBox::activated, this, [this](int i) {
        const QString value = opens_->itemData(i).toString();
        form_.opens = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    });
    column->addWidget(opens_);

    column->addWidget(caption(QStringLiteral("A note (optional)")));
    note_ = new QPlainTextEdit;
    note_->setObjectName(QStringLiteral("reminderNote"));
    note_->setFixedHeight(2 * note_->fontMetrics().lineSpacing() + 30);
    column->addWidget(note_);

    errorLine_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(kErrorRed)));
    errorLine_->setObjectName(QStringLiteral("reminderError"));
    errorLine_->setWordWrap(true);
    column->addWidget(errorLine_);
    column->addStretch(1);

    // The window's dialog frame scrolls the dialog when it is taller than the window.
    content->setMinimumWidth(480);
    outer->addWidget(content, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelReminder"));
    setButtonKind(cancel_, ButtonKind::text);
    connect(cancel_, &QPushButton::clicked, this, [this] { done(kCancelled); });
    save_ = new QPushButton;
    save_->setObjectName(QStringLiteral("setReminder"));
    setButtonKind(save_, ButtonKind::filled);
    connect(save_, &QPushButton::clicked, this, [this] { spawn(save(), "setting a reminder"); });
    actions->addWidget(cancel_);
    actions->addWidget(save_);
    outer->addLayout(actions);

    refresh();
    QTimer::singleShot(0, title_, qOverload<>(&QWidget::setFocus));
}

QDateTime NewReminderDialog::now() const {
    return app_ ? app_->now().toLocalTime() : QDateTime::currentDateTime();
}

ReminderForm NewReminderDialog::form() const {
    ReminderForm out = form_;
    out.title = title_->text();
    out.note = note_->toPlainText();
    return out;
}

void NewReminderDialog::setRepeat(const QString& value) {
    form_.repeat = value;
    refresh();
}

void NewReminderDialog::toggleDay(const QString& key, bool on) {
    form_.days.removeAll(key);
    if (on) form_.days.append(key);
    refresh();
}

QCoro::Task<void> NewReminderDialog::pickDate() {
    QPointer<NewReminderDialog> self(this);
    const QDateTime at = now();
    // Made before the co_await: GCC 12 destroys an aggregate made in one twice.
    DateChoice choice{form_.start, at.addSecs(-3600).date(), at.date().addDays(365)};
    const std::optional<QDate> picked = co_await DatePicker::pick(this, std::move(choice));
    if (!self || !self->stillOpen() || !picked) co_return;
    self->form_.start = *picked;
    self->refresh();
}

QCoro::Task<void> NewReminderDialog::pickTime() {
    QPointer<NewReminderDialog> self(this);
    const std::optional<QTime> picked = co_await TimePicker::pick(this, form_.time);
    if (!self || !self->stillOpen() || !picked) co_return;
    self->form_.time = *picked;
    self->refresh();
}

QCoro::Task<void> NewReminderDialog::pickEnd() {
    QPointer<NewReminderDialog> self(this);
    const QDate last = now().date().addDays(366);
    // Thirty days on from the start, held at the last date the picker offers.
    const QDate initial = form_.end ? *form_.end : std::min(form_.start.addDays(30), last);
    // Made before the co_await: GCC 12 destroys an aggregate made in one twice.
    DateChoice choice{initial, form_.start, last};
    const std::optional<QDate> picked = co_await DatePicker::pick(this, std::move(choice));
    if (!self || !self->stillOpen()) co_return;
    // Cancelling clears the end date.
    self->form_.end = picked;
    self->refresh();
}

QCoro::Task<void> NewReminderDialog::save() {
    QPointer<NewReminderDialog> self(this);
    QPointer<TeacherApp> app = app_;
    // A reminder that rings once at a time already gone would never ring.
    if (form_.repeat == QLatin1String("once") && QDateTime(form_.start, form_.time) <= now()) {
        error_ = QStringLiteral("That time has already passed. Choose a later time or day.");
        refresh();
        co_return;
    }
    saving_ = true;
    error_.reset();
    refresh();
    const Json body = reminderRequest(form());
    std::optional<QString> failure;
    try {
        if (!app) throw OfflineException();
        // Called before the co_await: GCC 12 destroys a lambda made in one twice.
        auto started = app->onServer<void>([body](ApiClient& client) { return client.setTeacherReminder(body); });
        co_await std::move(started);
        if (app) co_await app->sync(false);
    } catch (...) {
        failure = serverError(std::current_exception());
    }
    if (!self || !self->stillOpen()) co_return;
    self->saving_ = false;
    if (!failure) {
        self->accept();
        co_return;
    }
    self->error_ = failure;
    self->refresh();
}

void NewReminderDialog::refresh() {
    const bool once = form_.repeat == QLatin1String("once");
    for (auto it = repeats_.constBegin(); it != repeats_.constEnd(); ++it) {
        const bool chosen = it.key() == form_.repeat;
        it.value()->setChecked(chosen);
        setButtonKind(it.value(), chosen ? ButtonKind::filled : ButtonKind::outlined);
    }
    dayRow_->setVisible(form_.repeat == QLatin1String("weekly"));
    for (auto it = days_.constBegin(); it != days_.constEnd(); ++it) {
        it.value()->setChecked(form_.days.contains(it.key()));
        it.value()->setShowsCheck(true);
    }
    date_->setText((once ? QStringLiteral("On ") : QStringLiteral("From ")) + longDate(form_.start));
    time_->setText(QStringLiteral("At ") + timeOfDay(form_.time));
    end_->setVisible(!once);
    end_->setText(form_.end ? QStringLiteral("Until ") + longDate(*form_.end) : QStringLiteral("No end date"));
    const int page = opens_->findData(form_.opens.value_or(QString()));
    opens_->setCurrentIndex(page < 0 ? 0 : page);
    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
    save_->setText(saving_ ? QStringLiteral("Saving\u2026") : QStringLiteral("Set it"));
    save_->setEnabled(!saving_);
    cancel_->setEnabled(!saving_);
}

} // namespace qb
