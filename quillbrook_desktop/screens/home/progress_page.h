#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/data/summary.h"
#include "quillbrook_desktop/screens/home/home_art.h"

#include <QColor>
#include <QString>

#include <optional>

class QVariantAnimation;

namespace qb {

// The service's weeks with the answers it has not seen laid over them: each
// answer given without a tip counts in the week (Lagos day) that holds it,
// and weeks after the service's last one are added up to the answer's, so
// the chart moves with the student's week before the next sync.
QList<SummaryWeek> weeksWithLocal(QList<SummaryWeek> weeks, const QList<LocalAnswer>& answers);

// "1 day" / "<n> days".
QString streakDays(int current);
// "streak · longest <l>", then " · <f> freeze" for any count of one or more.
QString streakCaption(const StreakInfo& streak);

// A topic chip's order: aced 0, nearly 1, not yet or too few answers 2, no result 3.
int topicRank(const ProgressView& progress, qint64 topicId);

struct ChipLook {
    QColor fill;
    QColor border; // invalid: none
};
// The fill and border of a topic chip from its result text.
ChipLook chipLook(const QString& results, const Rules& rules);

// The weeks chart as a widget: its line rises from the 30% floor over 1400 ms
// (ease-out cubic) once, when the chart is first shown.
class WeeksChartView : public QWidget {
    Q_OBJECT
public:
    explicit WeeksChartView(WeeksChart chart, QWidget* parent = nullptr);
    const WeeksChart& chart() const { return chart_; }
    void setT(double t);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WeeksChart chart_;
};

// The student shell's progress page: the week's figures, the streak, the
// mistakes due, accuracy week by week, every subject's coverage, state and
// readiness, and the topic map of one chosen subject.
class ProgressPage : public View {
    Q_OBJECT
public:
    explicit ProgressPage(QWidget* parent = nullptr);
    ~ProgressPage() override;

    // The subject the topic map shows, as last built.
    std::optional<qint64> shownSubject() const { return shown_; }
    void choose(qint64 subjectId);
    double chartT() const { return chartT_; }

protected:
    void rebuild() override;

private:
    std::optional<qint64> chosen_;
    std::optional<qint64> shown_;
    std::optional<qint64> highlighted_; // the row highlighted in the last build
    double chartT_ = 0;
    QVariantAnimation* chartRise_ = nullptr;
    WeeksChartView* chartView_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace qb
