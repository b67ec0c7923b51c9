#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

struct Question;

// A refusal to open or start a school test: one finished sentence for the
// student.
class SchoolTestException : public QbException {
public:
    using QbException::QbException;
};

// The time a server's JSON value names: a text that reads as an ISO-8601
// time (one without a zone is taken as this computer's local time), turned
// into UTC. None for anything else; never fails.
std::optional<QDateTime> schoolTime(const Json& value);

// One option of a school question, under the label the teacher gave it.
struct SchoolOption {
    QString label;
    QString body;
    bool right = false;
    std::optional<QString> whyWrong;
};

// A question of a school paper. Stored form: "uuid", "pack_id",
// "subject_id", "stem", "options" [{"label", "body", "right", "why_wrong"}],
// "instruction", "passage", "explanation", "accepted", "type", "marks",
// "instruction_template", "group_uuid", "group_position",
// "shuffle_within_group", "keep_options".
struct SchoolQuestion {
    QString uuid;
    std::optional<qint64> packId;
    std::optional<qint64> subjectId;
    QString stem;
    QList<SchoolOption> options;
    std::optional<QString> instruction;
    std::optional<QString> passage;
    std::optional<QString> explanation;
    QStringList accepted;
    QString type = QStringLiteral("single_choice"); // "single_choice", "gap" or "theory"
    double marks = 1;
    std::optional<QString> instructionTemplate;
    std::optional<QString> groupUuid;
    std::optional<int> groupPosition;
    bool shuffleWithinGroup = false;
    bool keepOptions = false;

    bool isTheory() const { return type == QLatin1String("theory"); }
    // An option marked right, or accepted answers: the key is on this computer.
    bool hasKey() const;

    Json toJson() const;
    // "uuid" is required; anything else missing takes the defaults above.
    static SchoolQuestion fromJson(const Json& json);
    static QList<SchoolQuestion> listFromJson(const Json& list);
    static Json listToJson(const QList<SchoolQuestion>& questions);

    // The question as the exam pages show it: the stable local id (below
    // zero), the options in `order` (labels of this question) relabelled A,
    // B, C… as shown, and `instruction` as laid out for the paper.
    Question toQuestion(qint64 localId, const QStringList& order, const std::optional<QString>& instruction) const;
};

// The local id of a school question: below zero, the same on every run for
// the same question uuid, so sittings and reviews keep finding it.
qint64 schoolLocalId(const QString& questionUuid);

// A school paper sealed with a NaCl secretbox until the server gives its
// key: base64 of nonce (24 bytes) ‖ box over the JSON list of questions.
struct SealedPaper {
    qint64 version = 0;
    QString data; // base64

    Json toJson() const { return Json{{"version", version}, {"data", data}}; }
    // None unless "version" is a whole number and "data" a text.
    static std::optional<SealedPaper> fromJson(const Json& json);

    // The questions, opened with the 32-byte key. QbCryptoException for a
    // wrong key or broken data, JsonError for a list that cannot be read.
    QList<SchoolQuestion> open(const QByteArray& key) const;
    // Seals a JSON list of questions (the server's side, and tests').
    static SealedPaper seal(const Json& questions, const QByteArray& key, qint64 version);
};

// A school test as stored on this computer (JSON keys: "uuid", "version",
// "title", "kind", "subject", "subject_code", "teacher", "question_count",
// "instructions", "duration_minutes", "opens_at", "closes_at", "settings",
// "release", "attempts_used", "questions", "keys", "sealed_keys",
// "sealed_paper", and "source": "exam_server" or "service", where the paper
// came from).
struct SchoolTest {
    QString uuid;
    qint64 version = 0;
    QString title = QStringLiteral("School test");
    QString kind = QStringLiteral("exam");
    std::optional<QString> subject;
    std::optional<QString> subjectCode;
    std::optional<QString> teacher;
    int questionCount = 0;
    std::optional<QString> instructions;
    int durationMinutes = 0;
    std::optional<QDateTime> opensAt;
    std::optional<QDateTime> closesAt;
    Json settings = Json::object();
    Json release;
    int attemptsUsed = 0;
    std::optional<QList<SchoolQuestion>> questions;
    Json keys;
    Json sealedKeys;
    std::optional<SealedPaper> sealedPaper;
    QString source = QStringLiteral("service");

    bool isPractice() const { return kind == QLatin1String("practice"); }
    // Never for a practice test; otherwise unless the settings' "fullscreen" is false.
    bool locked() const;
    // "Examination", "Test" or "Practice".
    QString kindLabel() const;
    // The settings' "answer_any", 0 when absent.
    int answerAny() const;
    // "Answer any N of the M theory questions: your best N count." when
    // 0 < N < M, else none.
    std::optional<QString> answerAnyLine() const;
    // "immediate" for practice, else the settings' "results_release" ("manual").
    QString resultsRelease() const;
    // The settings' "attempts"; 1 when absent, 0 for unlimited.
    int attempts() const;
    // The settings' flag, true unless it says false.
    bool setting(const char* key) const;
    // Whether the paper came from the school's exam server.
    bool fromExamServer() const { return source == QLatin1String("exam_server"); }

    // The questions with the answer keys of "keys" laid over them
    // ({question uuid: {"right": label, "accepted": [texts]}}).
    QList<SchoolQuestion> keyedQuestions() const;

    Json toJson() const;
    // "uuid" is required; anything else unreadable takes its default.
    static SchoolTest fromJson(const Json& json);
};

// One answer of a school result.
struct SchoolAnswer {
    std::optional<QString> chosen;
    std::optional<QString> text;
    std::optional<bool> correct;
    std::optional<QString> feedback;
    std::optional<double> marks;
    QString questionKey; // a teacher question's uuid, or "pool-" + a pack question's id
};

// The result of one hand-in ("id", "assessment_uuid", "released",
// "attempt_no", "submitted_at", "correct", "total", "marks", "marks_total",
// "to_mark", "late", "answers" [{"uuid" (or "id" of a pack question),
// "chosen", "text", "correct", "feedback", "marks"}]).
struct SchoolResult {
    QString id;
    QString testUuid;
    bool released = false;
    std::optional<int> attemptNo;
    std::optional<QDateTime> submittedAt;
    std::optional<int> correct;
    std::optional<int> total;
    std::optional<double> marks;
    std::optional<double> marksTotal;
    int toMark = 0;
    bool late = false;
    QList<SchoolAnswer> answers;

    // A marks total and a total are both given and differ.
    bool inMarks() const;

    Json toJson() const;
    static SchoolResult fromJson(const Json& json);
};

// One entry of the done list of school tests.
struct DoneItem {
    std::optional<SchoolTest> test;
    std::optional<SchoolResult> result;
    bool waiting = false;
    std::optional<QString> refusal;
    std::optional<QDateTime> time;
};

// The test's line of facts: the teacher, "N questions", the time and, with
// attempts, how often it may be tried, joined by " · ".
QString testMeta(const SchoolTest& test, bool attempts = true);

} // namespace qb
