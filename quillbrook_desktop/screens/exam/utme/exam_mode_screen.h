#pragma once

#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qb {

// The time left of a timed sitting as the running card shows it: "59:07"
// and "5:07" under an hour, "1:05:09" from one hour.
QString timeLeftText(std::chrono::milliseconds left);

// A text of the time left in a sitting that ticks every second: each tick
// rebuilds it from StudyApp::timeLeft, and when that reaches zero the timer
// stops and StudyApp::closeExpiredExam is called, once. A sitting without a
// deadline shows nothing and runs no timer.
class ExamTimeLeft : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(const QString&)>;
    ExamTimeLeft(Sitting sitting, Builder builder, TickerFactory ticker = {}, QWidget* parent = nullptr);
    ~ExamTimeLeft() override;

    bool running() const;
    const QString& shown() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void refresh();

    Sitting sitting_;
    Builder builder_;
    std::unique_ptr<Ticker> ticker_;
    QWidget* content_ = nullptr;
    QString text_;
};

// The card of a UTME practice still running: its time left and a Continue
// that opens the exam room on it.
class RunningCard : public QWidget {
    Q_OBJECT
public:
    explicit RunningCard(const Sitting& sitting, QWidget* parent = nullptr);
};

// The shared core's landing page for UTME practice, reached from the UTME
// result screen: three subjects besides Use of English and a length lead
// to the ready screen; a running practice shows its card; the recent ones
// open their result. The choices live only while the page is open; it
// writes nothing itself. Reads the StudyApp through AppScope.
class ExamModeScreen : public View {
    Q_OBJECT
public:
    explicit ExamModeScreen(QWidget* parent = nullptr);

    const QList<qint64>& chosen() const { return chosen_; }
    const std::optional<QString>& chosenLength() const { return length_; }
    const std::optional<QString>& message() const { return message_; }

    // The page's operations, as its chips, choices and button use them.
    void tapSubject(qint64 subjectId);
    void chooseLength(const QString& key);
    void continueToReady();

protected:
    void rebuild() override;

private:
    UtmeFormat currentFormat(const UtmeRules& rules) const;
    QWidget* subjectsCard();
    QWidget* lengthCard(const UtmeRules& rules);
    QWidget* recentCard();

    QList<qint64> chosen_;
    std::optional<QString> length_;
    std::optional<QString> message_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace qb
