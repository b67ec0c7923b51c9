#pragma once

#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"

#include <QList>
#include <QString>

#include <optional>

namespace qb {

class QuestionBank;

struct GuideTopic {
    qint64 topicId = 0;
    QString name;                    // "Topic" when the bank has none
    double weight = 0;               // share of past questions, 4 decimals
    QString state;                   // "new", "started", "aced", "nearly", "not_yet"
    std::optional<double> accuracy;  // 2 decimals
    double priority = 0;             // 5 decimals
};

struct GuideSubject {
    SubjectInfo subject;
    bool active = false;
    std::optional<QString> examName; // when the weights came from that exam's papers
    int weightedTopics = 0;
    double acedShare = 0;      // 3 decimals
    double practisedShare = 0; // 3 decimals
    QList<GuideTopic> strengths;  // up to three aced topics
    QList<GuideTopic> nextTopics; // up to three topics to work on
};

struct GuideSession {
    SubjectInfo subject;
    GuideTopic topic;
};

// What to study next, and why: each topic weighed by its share of past
// exam questions and by where the student stands in it.
struct StudyGuideView {
    std::optional<QString> examName;
    std::optional<int> daysToExam;
    QList<GuideSubject> subjects;
    QList<GuideSession> sessions; // at most seven
};

// The name students know an exam by: "WASSCE" for WAEC, "NECO SSCE" for
// NECO, "UTME" for JAMB, others as they are.
QString examName(const QString& examBody);

// Builds the guide for `subjects` (the visible ones) from the bank's past
// questions, the first countdown (or none) and the progress.
StudyGuideView buildStudyGuide(QuestionBank& bank, const std::optional<QString>& classLevel,
                               const std::optional<Countdown>& countdown, const ProgressView& progress,
                               const QList<SubjectInfo>& subjects);

} // namespace qb
