#pragma once

#include "quillbrook_desktop/teacher/pages/reminders/reminder_request.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qb {

class ChoiceChip;
class StyledLabel;
class TeacherApp;

// "New reminder": what to be reminded of, how it repeats (with the days for
// "Some days"), from which date, at what time and until when, the page its
// button opens and a note. "Set it" sends the reminder to the service and
// waits for a sync, so the rules on this computer follow; the dialog then
// finishes Accepted. "Cancel" finishes with kCancelled; any other close is
// Rejected. A refusal shows the service's words in red and keeps everything
// typed. Answers that come after the dialog closed change nothing.
class NewReminderDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCancelled = 2;

    explicit NewReminderDialog(TeacherApp& app, QWidget* parent = nullptr);

    // The values as they stand, the boxes' texts included.
    ReminderForm form() const;
    bool saving() const { return saving_; }
    const std::optional<QString>& error() const { return error_; }

    QLineEdit* titleBox() const { return title_; }
    QPlainTextEdit* noteBox() const { return note_; }
    QPushButton* repeatButton(const QString& value) const { return repeats_.value(value); }
    ChoiceChip* dayChip(const QString& key) const { return days_.value(key); }
    QWidget* dayChips() const { return dayRow_; }
    QPushButton* dateButton() const { return date_; }
    QPushButton* timeButton() const { return time_; }
    QPushButton* endButton() const { return end_; }
    QComboBox* opensBox() const { return opens_; }
    StyledLabel* errorLine() const { return errorLine_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    void setRepeat(const QString& value);
    void toggleDay(const QString& key, bool on);
    QCoro::Task<void> pickDate();
    QCoro::Task<void> pickTime();
    QCoro::Task<void> pickEnd();
    QCoro::Task<void> save();

private:
    // Shows the state: buttons' words, chips, error, saving.
    void refresh();
    QDateTime now() const;
    bool stillOpen() const { return isVisible(); }

    QPointer<TeacherApp> app_;
    ReminderForm form_;
    std::optional<QString> error_;
    bool saving_ = false;

    QLineEdit* title_;
    QPlainTextEdit* note_;
    QMap<QString, QPushButton*> repeats_;
    QMap<QString, ChoiceChip*> days_;
    QWidget* dayRow_;
    QPushButton* date_;
    QPushButton* time_;
    QPushButton* end_;
    QComboBox* opens_;
    StyledLabel* errorLine_;
    QPushButton* save_;
    QPushButton* cancel_;
};

} // namespace qb
