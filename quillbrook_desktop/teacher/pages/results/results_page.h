#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"
#include "quillbrook/teacher/question_records.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QVariantAnimation>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace qb {

class AssessmentList;
class PageBody;
class StatTile;
class TeacherApp;

// How the scores fall into five bands: per band its count, a rounded bar
// and its label, the bars coloured from weak (red) to strong (green). A
// bar is 4 + 120 × count / largest count px high; when first shown the bars
// grow from 4 px over 600 ms (ease-out cubic) while motion is on.
class ScoreBands : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGrowMs = 600;

    explicit ScoreBands(const QList<double>& scores, QWidget* parent = nullptr);

    const std::array<int, 5>& counts() const { return counts_; }
    // A bar's height as drawn now.
    double shownHeight(int band) const;
    QVariantAnimation* growth() const { return growth_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, 5> counts_{};
    int largest_ = 1;
    double grown_ = 1;
    bool started_ = false;
    QPointer<QVariantAnimation> growth_;
};

// One assessment's results: what it is, the actions on them, four figures,
// the students with and without a hand-in, the score bands, the topics to
// teach again and how each question went. Made afresh at every redraw of
// the results page.
class ResultsView : public QWidget {
    Q_OBJECT
public:
    // When shown in a scroll area, the rows of how each question went are
    // made once they are scrolled within two screens of sight (`whenNear`);
    // otherwise they are made at once.
    enum class QuestionRows { atOnce, whenNear };
    ResultsView(TeacherApp& app, TAssessment assessment, QWidget* parent = nullptr,
                QuestionRows questionRows = QuestionRows::atOnce);

    const TAssessment& assessment() const { return assessment_; }
    const QList<TResult>& ranked() const { return ranked_; }

    // The actions behind the buttons; each runs to its end.
    QCoro::Task<void> release();
    QCoro::Task<void> remark();
    QCoro::Task<void> exportResults();
    QCoro::Task<void> saveParentsFile();
    QCoro::Task<void> openSlips();
    QCoro::Task<void> openPaper();
    // Opens the student's answers over the teacher window.
    void openAnswers(const TResult& result);

    // The zone the results file writes times in (this computer's by default).
    static void setExportZone(std::optional<QTimeZone> zone);

    // Whether the rows of how each question went are made.
    bool questionRowsMade() const { return itemLines_.isEmpty(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One row of how a question went, worked out with the view, its widgets
    // made later.
    struct ItemLine {
        double share = 2; // above 1: nobody answered it
        QString stem;
        std::optional<std::pair<QString, int>> mostWrong;
    };
    void arrange();
    QWidget* header(const Roster& roster, const QList<TResult>& stored);
    QWidget* studentList(const Roster& roster, const QList<TResult>& stored);
    QWidget* topicsSection(const QHash<qint64, Question>& pack);
    QWidget* itemRows(const QHash<qint64, Question>& pack);
    void makeItemRows();
    void makeItemRowsIfNear();
    // The teacher's own question, read once for the view's life; the
    // pointer holds until the next call.
    const TQuestion* localQuestion(const QString& uuid);
    QCoro::Task<void> openLink(const QString& busy, const QString& failed, bool slips);

    TeacherApp& app_;
    TAssessment assessment_;
    QList<TResult> ranked_;
    QHash<QString, std::optional<TQuestion>> questions_;
    QList<StatTile*> tiles_;
    QWidget* tileBox_ = nullptr;
    QGridLayout* tileGrid_ = nullptr;
    QWidget* students_ = nullptr;
    QWidget* bands_ = nullptr;
    QWidget* pair_ = nullptr;
    QGridLayout* pairGrid_ = nullptr;
    int tilesPerRow_ = 0;
    int side_ = -1;
    QWidget* items_ = nullptr;
    QList<ItemLine> itemLines_; // emptied once their rows are made
    QuestionRows questionRows_;
    QPointer<QAbstractScrollArea> scroller_;
};

// The results section: on the left the assessments that have hand-ins,
// on the right the chosen one's results. An assessment handed over with
// the section (its uuid) is taken while none is remembered. A redraw that
// finds nothing written to the teacher's database, no pack changed and the
// shown assessment's status and marking right as they were keeps what it
// shows: everything on it comes from those.
class ResultsPage : public View {
    Q_OBJECT
public:
    explicit ResultsPage(QWidget* parent = nullptr);

    const std::optional<QString>& remembered() const { return uuid_; }
    // Remembers the assessment and redraws.
    void choose(const QString& uuid);
    // The assessments listed on the left, and the view shown now.
    const QList<TAssessment>& listed() const { return listed_; }
    ResultsView* results() const { return view_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the page was last built from.
    struct Sources {
        const void* db = nullptr;
        std::int64_t changes = 0;
        quint64 packs = 0;
        std::optional<QString> uuid;
        QString status;
        bool canMark = false;
        friend bool operator==(const Sources&, const Sources&) = default;
    };
    Sources sourcesNow(TeacherApp& app, std::int64_t changes) const;

    std::optional<QString> uuid_;
    std::optional<Sources> builtFrom_;
    QList<TAssessment> listed_;
    QHBoxLayout* row_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
    QPointer<AssessmentList> list_;
    QPointer<ResultsView> view_;
};

} // namespace qb
