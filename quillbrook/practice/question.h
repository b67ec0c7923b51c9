#pragma once

#include "quillbrook/core/qbm/qbm_document.h"

#include <QList>
#include <QString>

#include <optional>

namespace qb {

// One option of a question, in label order.
struct QuestionOption {
    QString label;
    QString bodyQbm;
    bool isCorrect = false;
    std::optional<QString> whyWrongQbm;
};

// A question as the players, reviews and the teacher's pages read it. Pack
// questions are always "single_choice", worth 1 mark, with no accepted
// answers; school questions carry their own kind, marks and answers, and
// their options relabelled A to E in the order shown.
struct Question {
    qint64 id = 0;
    qint64 subjectId = 0;
    qint64 contentVersion = 1;
    QString stemQbm;
    QList<QuestionOption> options;
    QList<qint64> topicIds;
    std::optional<int> year;
    std::optional<QString> examBody;
    std::optional<int> questionNumber;
    std::optional<QString> classLevel;
    std::optional<QString> instructionQbm;
    std::optional<QString> passageTitle;
    std::optional<QString> passageBody;
    std::optional<QString> summaryQbm;
    std::optional<QString> detailedQbm;
    std::optional<QString> tipQbm;
    DiagramMap assets;
    QString kind = QStringLiteral("single_choice"); // "single_choice", "gap" or "theory"
    double marks = 1;
    QList<QString> acceptedAnswers;

    // The label of the first option marked correct, or none.
    std::optional<QString> correctLabel() const;
    // True when `label` is the correct label; false for none.
    bool isRight(const std::optional<QString>& label) const;
    // Answered by typing: "gap" or "theory".
    bool isTyped() const;
    // The exam body, the year and "Q" + the number, those present, joined
    // by " · "; empty when none is.
    QString source() const;
};

// What selecting questions needs of a pack question, without loading it.
struct QuestionMeta {
    qint64 id = 0;
    qint64 subjectId = 0;
    QList<qint64> topicIds;
    std::optional<QString> classLevel;
    std::optional<int> year;          // its paper's
    std::optional<QString> examBody;  // its paper's
    std::optional<qint64> paperId;    // none for the app's own questions

    // True for none; for "Quillbrook", whether the question has no paper;
    // otherwise whether its exam body is the key.
    bool inExam(const std::optional<QString>& key) const;
    // False only when `level` is one of JSS1..SS3, the question has no paper
    // and its own class level comes later in that order; true otherwise.
    bool upToClass(const std::optional<QString>& level) const;
};

// One installed subject, as the bank reads it.
struct SubjectInfo {
    qint64 subjectId = 0;
    QString name;  // the pack's "subject", else "Subject <id>"
    QString code;  // the pack's "subject_code" ("mathematics"), else empty
    QString kind;
    qint64 version = 0;
    int questionCount = 0; // live questions
};

struct TopicInfo {
    qint64 id = 0;
    QString name;
};

// A dated past paper of a subject.
struct PaperInfo {
    qint64 paperId = 0;
    QString examBody; // empty when the paper names none
    int year = 0;
    std::optional<QString> series;
    std::optional<int> paperNumber;
    int questionCount = 0; // live questions

    // "WAEC 2019 Nov Paper 2": the exam body, the year, the series when not
    // empty and "Paper <n>" when n is above 1, joined by single blanks.
    QString label() const;
};

// A run of questions of one label in a paper: 1-based, inclusive.
struct PaperPart {
    int from = 0;
    QString label; // "Objectives" or "Theory"
    int to = 0;

    bool operator==(const PaperPart&) const = default;
};

// The parts of a paper from one flag per question (true: theory); empty
// when fewer than two different labels occur.
QList<PaperPart> paperParts(const QList<bool>& theoryFlags);

// The first part holding the 0-based question `index`, or none.
std::optional<PaperPart> partOf(const QList<PaperPart>& parts, int index);

// "junior" for NURSERY, PRIMARY…, JSS1-JSS3; "senior" for SS1-SS3 (trimmed,
// upper-cased); none for anything else.
std::optional<QString> examStage(const std::optional<QString>& classLevel);

// Whether a past paper of `examBody` suits a student of `stage`: a junior
// student sits BECE papers only, a senior one everything but BECE, and an
// unknown stage everything.
bool suitsStage(const std::optional<QString>& examBody, const std::optional<QString>& stage);

} // namespace qb
