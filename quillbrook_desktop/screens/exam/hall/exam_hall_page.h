#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QPainter;
class QRectF;

namespace qb {

class StudyApp;

// ---- What the hall works out, from plain inputs ------------------------------

// The question count a subject's papers are measured against: the counts
// sorted ascending, the one at index n / 2 (the upper of two middle
// values); 0 without papers.
int referenceCount(const QList<PaperInfo>& papers);
// Whether only part of the paper is here: fewer questions than 0.6 of the
// reference count of the subject's papers of the same exam body.
bool isPartialPaper(const PaperInfo& paper, const QList<PaperInfo>& papers);
// A paper chip's text: the paper's label without its first "<body> ".
QString paperChipLabel(const PaperInfo& paper);
// "1 year", "12 years".
QString yearsText(int years);
// A finished exam's score: "31 / 40" for a past paper, "268 / 400" for a
// UTME mock (100 a section), worked out again now.
QString examScoreText(StudyApp& app, const Sitting& sitting);
// The newest remembered UTME mock (skin "jamb", kind not "paper"), or none.
std::optional<Sitting> lastMock(const QList<Sitting>& recent);

// The little monitor beside the UTME card showing the national CBT screen,
// drawn from `box`'s top-left at its natural size (300 x 198).
void paintCbtPicture(QPainter& painter, const QRectF& box);

// Asks the student to confirm the paper and starts it: the running exam, or
// a new one, on the page of its skin. The dialog is parented to `card`;
// nothing is started or shown once the card has gone. Completes when the
// dialog is refused, or when the exam page it opened has closed. A paper
// that cannot start shows its sentence as a toast.
QCoro::Task<void> confirmPaper(QWidget* card, SubjectInfo subject, PaperInfo paper, QList<PaperInfo> papers);

// ---- The page ------------------------------------------------------------------

// One exam body's past papers: a subject selector, up to 12 paper chips and
// the button that sits the shown paper. Keeps the chosen subject and paper
// by id while it is on screen; a choice no longer on its lists falls back
// to the first.
class PapersCard : public View {
    Q_OBJECT
public:
    struct Look {
        QString examBody;
        QString title;
        QString letters;
        QRgb badge;
        QRgb ink;
    };
    static const QList<Look>& looks(); // WAEC, NECO, JAMB, BECE

    explicit PapersCard(Look look, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    // What the last build showed.
    std::optional<SubjectInfo> shownSubject() const { return shownSubject_; }
    std::optional<PaperInfo> shownPaper() const { return shownPaper_; }
    const QList<PaperInfo>& papers() const { return papers_; }

    void chooseSubject(qint64 subjectId);
    void choosePaper(qint64 paperId);
    // The card's button: confirms and starts the shown paper.
    void sit();

protected:
    void rebuild() override;

private:
    Look look_;
    std::optional<qint64> chosenSubject_;
    std::optional<qint64> chosenPaper_;
    std::optional<SubjectInfo> shownSubject_;
    std::optional<PaperInfo> shownPaper_;
    QList<PaperInfo> papers_;
    QWidget* content_ = nullptr;
};

// The student shell's Exam Mode section: the rules, a running exam to carry
// on, the UTME card, the past-paper cards of the student's stage, the way to
// school tests and the latest results. Rebuilt whenever the StudyApp
// notifies; the paper cards stay (with their choices) while shown.
class ExamHallPage : public View {
    Q_OBJECT
public:
    explicit ExamHallPage(QWidget* parent = nullptr);

    // Whether any of the student's subjects has a JAMB past paper.
    static bool hasJambPapers(StudyApp& app);
    // The paper card of an exam body shown now, or null.
    PapersCard* card(const QString& examBody) const;

protected:
    void rebuild() override;
    // Shown again (back from an exam page): the minutes left move on.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* content_ = nullptr;
    QHash<QString, QPointer<PapersCard>> cards_;
};

} // namespace qb
