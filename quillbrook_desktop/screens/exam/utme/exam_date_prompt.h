#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QCalendarWidget;
class QVariantAnimation;

namespace qb {

class Clock;

// The exam bodies the student can set a date for, as sent and as shown.
struct ExamBodyChoice {
    QString key;
    QString label;
};
const QList<ExamBodyChoice>& examBodyChoices();

// A date as the program writes dates, in English whatever the system
// locale: "2 Mar 2026".
QString examDateText(const QDate& date);

// The calendar tile of the prompt: white at 18 % with a calendar icon and a
// glow that swells and fades every 2400 ms while motion is on.
class DatePulse : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTile = 46;
    static constexpr int kCycleMs = 2400;
    explicit DatePulse(QWidget* parent = nullptr);

    bool pulsing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* animation_ = nullptr;
    double phase_ = 0;
};

// The dialog of the exam and its date. Its answer is the chosen body and
// the picked date; "Save" waits for a date.
class ExamDateDialog : public QDialog {
    Q_OBJECT
public:
    struct Answer {
        QString examBody;
        QDate date;
    };

    explicit ExamDateDialog(const Clock& clock, QWidget* parent = nullptr);

    const QString& examBody() const { return body_; }
    const std::optional<QDate>& date() const { return date_; }
    // Set when the dialog closed with "Save".
    std::shared_ptr<std::optional<Answer>> answer() const { return answer_; }

    // The picker's range, worked out again from the clock each time: the
    // first date is tomorrow by the Lagos calendar, the last 1095 days
    // later; it opens on the picked date, else 120 days after the first.
    QDate firstDate() const;
    QDate lastDate() const { return firstDate().addDays(1095); }
    QDate shownFirst() const { return date_.value_or(firstDate().addDays(120)); }

    void chooseBody(const QString& key);
    void pickDate(const QDate& date);
    QCoro::Task<void> openPicker();

    void done(int result) override;

private:
    void refresh();

    const Clock& clock_;
    QString body_ = QStringLiteral("JAMB");
    std::optional<QDate> date_;
    std::shared_ptr<std::optional<Answer>> answer_ = std::make_shared<std::optional<Answer>>();
    QList<QAbstractButton*> chips_;
    QAbstractButton* dateButton_ = nullptr;
    QAbstractButton* save_ = nullptr;
};

// The calendar in which the date is picked, limited to a range and opened
// on a given date.
class ExamDatePicker : public QDialog {
    Q_OBJECT
public:
    ExamDatePicker(QDate first, QDate last, QDate shown, QWidget* parent = nullptr);
    QCalendarWidget* calendar() const { return calendar_; }

private:
    QCalendarWidget* calendar_;
};

// The card that asks the student when their exam is: the pulse tile, the
// title and text, and "Set my exam date", which runs ask(). It enters over
// 500 ms (fading in while rising 12 units) when motion is on. Its places
// show it while StudyApp::needsExamDate holds, so it goes by itself once a
// date is saved.
class ExamDatePrompt : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryMs = 500;
    // The picker's today comes from `clock` (the system's when null).
    explicit ExamDatePrompt(const Clock* clock = nullptr, QWidget* parent = nullptr);

    // Shows the dialog over `caller`'s window and saves its answer with
    // StudyApp::setExamDate; the outcome is told in 4 s toasts (offline, the
    // service's refusal, or saved). Completes when the save has ended.
    static QCoro::Task<void> ask(QWidget* caller, const Clock& clock);

    double entry() const { return entry_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setEntry(double value);

    const Clock& clock_;
    QWidget* card_ = nullptr;
    QVariantAnimation* entryAnimation_ = nullptr;
    double entry_ = 1;
    bool shown_ = false;
};

} // namespace qb
