#pragma once

#include "quillbrook/core/json.h"
#include "testkit/demo/demo_progress.h"
#include "testkit/pack_builder.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <stdexcept>

namespace qb::test {

// The demo's sample content could not be read: the message names the file
// and what is wrong with it.
class DemoContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One subject of the demo's sample content, as its content pack.
struct DemoSubject {
    qint64 id = 0;
    QString name;
    QString code; // "mathematics", ...
    int questionCount = 0;
    int lessonCount = 0;
    PackBuilder pack{0};
    // Each question's answer and topics, to mark what students send.
    QHash<qint64, DemoAnswerKey> keys;
    // Each question as a school paper carries a past question of the packs
    // (uuid "pool-" and its id, "pack_id", options with the right one marked).
    QHash<qint64, qb::Json> schoolForms;
    // Each lesson as its file holds it, by its id.
    QHash<qint64, qb::Json> lessons;
};

// A test of the sample school, as the school routes hand it out.
struct DemoSchoolTest {
    qb::Json meta;      // the test's fields, without its times
    qb::Json questions; // its questions, in the school's question form
    bool sealed = true; // sent sealed until the student opens it
    int opensInHours = 0;
    int closesInHours = 0;

    // The fields with "opens_at" and "closes_at" counted from `now`.
    qb::Json metaAt(const QDateTime& now) const;
};

// A result of the sample school, handed in some hours before the service started.
struct DemoSchoolResult {
    qb::Json result; // the result's fields, without its hand-in time
    int handedInHoursAgo = 0;

    // The fields with "submitted_at" counted back from `now`.
    qb::Json at(const QDateTime& now) const;
};

// The sample content packs of the local demo service: original
// past-question-style items in English, mathematics, physics and chemistry,
// kept as JSON files compiled into the program (testkit/demo/content).
//
// Each file holds one subject: {"subject_id", "name", "code", "version",
// "papers": [{"id", "exam_body", "year"}], "topics": [{"id", "name"}],
// "passages": [{"key", "title", "body"}], "questions": [...]}; a question is
// {"id", "paper"?, "number"?, "class_level", "topics": [ids], "instruction"?,
// "passage"? (a passage key), "stem", "options": [four qbm texts, labelled A
// to D], "answer": "A".."D", "why_wrong"?: {label: qbm}, "summary",
// "detailed", "tip"?}. An optional "lessons" list holds the subject's lessons:
// {"id", "uuid", "topic", "class_level", "title", "intro", "blocks": [{"type":
// "text" | "callout" | "worked", ...}], "key_points": [qbm]}.
class DemoContent {
public:
    // Reads every content file; throws DemoContentError for a file that is
    // missing or malformed (an unknown paper, topic or passage, an answer
    // that names no option, a question without its explanation).
    static DemoContent load();

    // Reads one subject from its file's JSON; `file` names it in errors.
    static DemoSubject subjectFrom(const qb::Json& json, const QString& file);

    // The resource paths of the subjects' content files.
    static QStringList files();
    // The sample school's tests and results ({"school_tests": [{"meta",
    // "questions", "sealed", "opens_in_hours", "closes_in_hours"}],
    // "school_results": [{"result", "handed_in_hours_ago"}]}).
    static QString schoolFile() { return QStringLiteral(":/demo/content/school.json"); }

    const QList<DemoSubject>& subjects() const { return subjects_; }
    const QList<DemoSchoolTest>& schoolTests() const { return schoolTests_; }
    const QList<DemoSchoolResult>& schoolResults() const { return schoolResults_; }
    int questionCount() const;
    // The keys of every subject's questions.
    QHash<qint64, DemoAnswerKey> answerKeys() const;
    // The past question with this id in a school paper's form; null when no
    // subject has it.
    qb::Json pastQuestion(qint64 id) const;
    // The lesson with this id as its file holds it, with its subject's id as
    // "subject_id"; null when no subject has it.
    qb::Json lesson(qint64 id) const;

private:
    static DemoContent readFiles();

    QList<DemoSubject> subjects_;
    QList<DemoSchoolTest> schoolTests_;
    QList<DemoSchoolResult> schoolResults_;
};

} // namespace qb::test
