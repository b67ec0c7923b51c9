#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/school/school_lists.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/catalogue.h"

#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QVariantAnimation;

namespace qb {

// ---- What the home page's cards say, from plain inputs ----------------------

struct HeroTexts {
    QString headline;
    QString line;
    int circles = 0;               // one per question of today's set
    std::optional<QString> button; // none: no button
};

// The daily hero's texts from today's plan, the streak, the mistakes due and
// the practice or daily sitting in progress.
HeroTexts heroTexts(const std::optional<DailyPlan>& plan, const StreakInfo& streak, int due,
                    const std::optional<Sitting>& active);
// "about <m> minutes" with m = ⌈0.6 n⌉.
int dailyMinutes(int questions);
// The line under the streak: "<f> freeze(s) held · longest <l>".
QString streakHeld(const StreakInfo& streak);
// Whether the hero's button carries on `active` rather than starting a new
// set: a daily sitting of the plan's own kind.
bool heroReuses(const DailyPlan& plan, const std::optional<Sitting>& active);

struct CardTexts {
    QString title;
    QString text;
    bool urgent = false; // a sitting running or a test open
};
CardTexts schoolTestsTexts(const SchoolLists& lists);

// A countdown's date as shown: the long form of an ISO-8601 date, else as sent.
QString countdownDate(const QString& date);

// A topic worth practising next.
struct NextTopic {
    SubjectInfo subject;
    TopicInfo topic;
    AceState state;
    double accuracy;
};
// Every nearly or not-yet topic of the subjects, nearly first, lower accuracy first.
QList<NextTopic> nextTopics(CatalogueSource& source, const QList<SubjectInfo>& subjects);
// The same from a progress view already read.
QList<NextTopic> nextTopics(CatalogueSource& source, const QList<SubjectInfo>& subjects, const ProgressView& progress);

// The subjects by local state (aced, nearly, not yet, none), then accuracy, higher first.
QList<SubjectInfo> sortSubjects(QList<SubjectInfo> subjects, const QHash<qint64, Standing>& standings);

// ---- The page ----------------------------------------------------------------

// The student shell's home page: what asks for action today. Side by side at
// 1000 px and wider (the side column 340 px, a 3-column subject grid), else
// one list (a 2-column grid). On every notification it reads StudyApp once
// and keeps its cards: a card whose figures changed takes the new ones in
// place, one whose make-up changed (a row more, a subject added) is made
// again alone, and the rest stay as they are.
class HomePage : public View {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);
    ~HomePage() override;

    // How the last build laid the page out.
    bool wide() const { return wide_; }
    int gridColumns() const { return wide_ ? 3 : 2; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cards;
    bool wide_ = false;
    bool built_ = false;
    QWidget* content_ = nullptr;
    // The exam-date prompt, kept across rebuilds while it is wanted, so its
    // entry plays once.
    QPointer<QWidget> datePrompt_;
    std::unique_ptr<Cards> cards_;
};

// The daily set's card on the night sky: the plan, the button and the streak,
// over a sun that rises and sets a little and seven twinkling stars.
class DailyHero : public View {
    Q_OBJECT
public:
    // What the hero shows, as the home page read it for its build.
    struct Reads {
        std::optional<DailyPlan> plan;
        StreakInfo streak;
        int due = 0;
        std::optional<Sitting> active;
    };

    // The page reads the session for its hero, so the two read it once
    // between them, and hands each later read to take().
    explicit DailyHero(Reads reads, QWidget* parent = nullptr);
    ~DailyHero() override;

    // Shows these reads: changed texts in place, the card's lines made
    // again only when a row of circles or the button comes or goes.
    void take(Reads reads);

    double sunValue() const { return sun_; }
    double starPhase() const { return stars_; }
    bool moving() const;
    // Starts today's set, or carries on the one of today's kind, and opens it.
    void startToday();

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    Reads reads_;
    struct Shown;
    std::unique_ptr<Shown> shown_;
    double sun_ = 0;
    double stars_ = 0;
    QVariantAnimation* sunController_ = nullptr;
    QVariantAnimation* starController_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace qb
