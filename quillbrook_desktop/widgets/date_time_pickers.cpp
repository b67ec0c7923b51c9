#include "quillbrook_desktop/widgets/date_time_pickers.h"

#include "quillbrook/ui/dialogs.h"
#include "quillbrook_desktop/theme/calendar_look.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace qb {

namespace {

DatePicker::Picker& replacedDate() {
    static DatePicker::Picker picker;
    return picker;
}

TimePicker::Picker& replacedTime() {
    static TimePicker::Picker picker;
    return picker;
}

// A dialog with a title line, the picking widget and the theme's Cancel and
// OK; its padding is the theme's.
QDialog* pickerDialog(QWidget* parent, const QString& title, QWidget* body) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("pickerDialog"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(14);
    auto* heading = new StyledLabel(title, Qb::title(), dialog);
    heading->setObjectName(QStringLiteral("pickerTitle"));
    layout->addWidget(heading);
    body->setParent(dialog);
    layout->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    setButtonKind(cancel, ButtonKind::text);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("pickerOk"));
    setButtonKind(ok, ButtonKind::filled);
    cancel->setAutoDefault(false);
    ok->setAutoDefault(false);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return dialog;
}

QCoro::Task<std::optional<QDate>> dateDialog(QWidget* parent, DateChoice choice) {
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("pickerCalendar"));
    if (choice.first.isValid()) calendar->setMinimumDate(choice.first);
    if (choice.last.isValid()) calendar->setMaximumDate(choice.last);
    calendar->setSelectedDate(choice.initial); // held within the range by the calendar
    themeCalendar(calendar);
    QDialog* dialog = pickerDialog(parent, choice.title, calendar);
    QPointer<QCalendarWidget> alive = calendar;
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // Read the choice before awaitDialog deletes the dialog.
    auto chosen = std::make_shared<QDate>();
    QObject::connect(dialog, &QDialog::accepted, calendar, [calendar, chosen] { *chosen = calendar->selectedDate(); });
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !chosen->isValid()) co_return std::nullopt;
    co_return *chosen;
}

QCoro::Task<std::optional<QTime>> timeDialog(QWidget* parent, QTime initial) {
    auto* edit = new QTimeEdit(initial.isValid() ? initial : QTime(9, 0));
    edit->setObjectName(QStringLiteral("pickerTime"));
    edit->setDisplayFormat(QStringLiteral("H:mm")); // as timeOfDay writes it
    // As tall as the theme's fields (a style sheet sizes spin boxes itself).
    edit->setMinimumHeight(deskTheme().input.fieldHeight(edit->font()));
    edit->setMinimumWidth(160);
    QDialog* dialog = pickerDialog(parent, QStringLiteral("Choose a time"), edit);
    // The time is typed at once ("22:00", "9:30"): the box holds the focus
    // when the dialog shows, and Enter in it is the dialog's OK.
    dialog->setFocusProxy(edit);
    edit->setFocus(Qt::OtherFocusReason);
    auto chosen = std::make_shared<QTime>();
    QObject::connect(dialog, &QDialog::accepted, edit, [edit, chosen] { *chosen = edit->time(); });
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !chosen->isValid()) co_return std::nullopt;
    co_return QTime(chosen->hour(), chosen->minute());
}

} // namespace

QCoro::Task<std::optional<QDate>> DatePicker::pick(QWidget* parent, DateChoice choice) {
    if (choice.first.isValid() && choice.initial < choice.first) choice.initial = choice.first;
    if (choice.last.isValid() && choice.initial > choice.last) choice.initial = choice.last;
    if (replacedDate()) return replacedDate()(parent, std::move(choice));
    return dateDialog(parent, std::move(choice));
}

void DatePicker::setPicker(Picker picker) { replacedDate() = std::move(picker); }

QCoro::Task<std::optional<QTime>> TimePicker::pick(QWidget* parent, QTime initial) {
    if (replacedTime()) return replacedTime()(parent, initial);
    return timeDialog(parent, initial);
}

void TimePicker::setPicker(Picker picker) { replacedTime() = std::move(picker); }

} // namespace qb
