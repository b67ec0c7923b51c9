#pragma once

#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/summary.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace qb {

// ---- The history's rows and texts, from plain inputs -------------------------

// The Lagos day of a moment: "YYYY-MM-DD".
QString lagosDay(const QDateTime& time);
// "Today, HH:MM" on the Lagos day of `now`, else the short date, both in Lagos time.
QString historyWhen(const QDateTime& time, const QDateTime& now);
// The service's rows, and the local rows it does not list (the service's row
// wins per id), newest first.
QList<HistoryRow> mergeHistory(const QList<HistoryRow>& service, const QList<HistoryItem>& local);
// The rows under a filter key: "all", or the mode ("exam" also shows "mock").
QList<HistoryRow> filterHistory(const QList<HistoryRow>& rows, const QString& filter);
// The calendar's days and the Lagos day of every row.
QSet<QString> studyDays(const QSet<QString>& calendar, const QList<HistoryRow>& rows);
// The study days whose Lagos midnight lies within the last 112 days of `now`.
int daysStudied(const QSet<QString>& days, const QDateTime& now);
// "Daily Tessel", "Study Mode", ... or the mode itself.
QString modeName(const QString& mode);
// The score text, else "<correct> / <questions>".
QString resultText(const HistoryRow& row);

struct ResultPill {
    std::optional<AceState> state;
    std::optional<double> score;
    std::optional<QString> label;
};
// "Done" for daily; the state of correct / questions for other modes with questions; none otherwise.
std::optional<ResultPill> resultPill(const HistoryRow& row, const Rules& rules);

// Opens a past sitting again: the exam result, the study result or the
// review, after loading its questions. Failures end in a message on screen;
// completes when the opened page closes, or at once when nothing opens.
QCoro::Task<void> openPastSitting(QWidget* context, QString id);

// ---- The page ------------------------------------------------------------------

// The student shell's history: the days studied in the last 16 weeks and a
// table of past sittings from the service and this computer, filtered by kind.
class HistoryPage : public View {
    Q_OBJECT
public:
    explicit HistoryPage(QWidget* parent = nullptr);
    ~HistoryPage() override;

    const QString& filter() const { return filter_; }
    void setFilter(const QString& filter);
    // The rows the table shows, as last built.
    const QList<HistoryRow>& shownRows() const { return shown_; }

protected:
    void rebuild() override;

private:
    QString filter_ = QStringLiteral("all");
    QList<HistoryRow> shown_;
    QWidget* content_ = nullptr;
};

} // namespace qb
