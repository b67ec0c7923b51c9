#pragma once

#include "quillbrook/practice/engine/study_guide.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qb {

class StudyApp;

// A share as the guide writes it: 0.995 or more "100%", above 0 and below
// 0.01 "under 1%", else the whole percent, halves away from zero ("13%"
// for 0.125, "0%" for 0).
QString guideShare(double share);
// The label of a topic's state: "Not yet", "Nearly", "Started", "Not started
// yet", or empty for any other state.
QString guideStateLabel(const QString& state);
// Why a next topic is worth working on, from its state and accuracy (none
// counts as 0).
QString guideWhy(const GuideTopic& topic);
// The hero's sentence, naming the exam when the guide has one.
QString guideHeroText(const std::optional<QString>& examName);
// The closing line, naming the exam when the guide has one.
QString guideClosingLine(const std::optional<QString>& examName);

// Which subjects get a panel, and which are listed as "Your other subjects":
// the active ones and the rest when some are active, else all and none.
struct GuidePanels {
    QList<GuideSubject> panels;
    QList<GuideSubject> others;
};
GuidePanels guidePanels(const QList<GuideSubject>& subjects);

// The student shell's "Study guide" page: what to study next and why, all
// from the session's study guide, rebuilt whenever the session notifies. A
// topic's "Practise 10" starts ten questions on it; "Lessons" opens its
// video lessons.
class StudyGuidePage : public View {
    Q_OBJECT
public:
    // Where the guide comes from; the session's own guide by default.
    using GuideSource = std::function<StudyGuideView(StudyApp&)>;
    // The exam-date prompt in its wide form, built by the exams screens when
    // they register one; without one its place stays empty.
    using PromptFactory = std::function<QWidget*()>;

    explicit StudyGuidePage(GuideSource source = {}, QWidget* parent = nullptr);
    ~StudyGuidePage() override;

    static void setExamDatePrompt(PromptFactory factory);
    static const PromptFactory& examDatePrompt();

    // Whether the last build asked for the exam-date prompt (the session has
    // a progress snapshot without any countdown).
    bool wantsExamDate() const { return wantsExamDate_; }

    // Ten questions on the topic; a practice page over them, or a message
    // when the topic has none.
    void practise(const GuideSubject& subject, const GuideTopic& topic);
    // The topic's video lessons on a page of their own.
    void lessons(const GuideTopic& topic);

protected:
    void rebuild() override;

private:
    QWidget* hero(const StudyGuideView& guide);
    QWidget* sessionsPanel(const StudyGuideView& guide);
    QWidget* subjectPanel(const GuideSubject& subject);
    QWidget* topicRow(const GuideSubject& subject, const GuideTopic& topic, const QString& exam);

    GuideSource source_;
    bool wantsExamDate_ = false;
    QWidget* content_ = nullptr;
    // The prompt, kept across rebuilds while it is wanted.
    QPointer<QWidget> prompt_;
};

// The page a guide topic's "Lessons" opens: "Lessons: <topic name>" over the
// video lessons of that topic, on the light page colour.
class TopicLessonsPage : public QWidget {
    Q_OBJECT
public:
    explicit TopicLessonsPage(GuideTopic topic, QWidget* parent = nullptr);

    const GuideTopic& topic() const { return topic_; }

private:
    GuideTopic topic_;
};

} // namespace qb
