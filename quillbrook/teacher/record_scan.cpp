#include "quillbrook/teacher/record_scan.h"

#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/teacher/json_scan.h"

namespace qb {

namespace {

using namespace jsonscan;

// ---- Hand-ins ----------------------------------------------------------------------

// Nesting of the values read: the hand-in's own (1), the answers' elements
// (2) and their values (3).
constexpr int kInHandIn = 1;
constexpr int kInAnswers = 2;
constexpr int kInAnswer = 3;

// An element of "answers" as it is read: kept when it names a question.
struct AnswerRead {
    TAnswer answer;
    std::optional<QString> uuid;
    std::optional<qint64> id;
};

constexpr jsonscan::Field<AnswerRead> kAnswerFields[] = {
    {"uuid", [](Scan& s, AnswerRead& a) { return s.optText(a.uuid); }},
    {"id", [](Scan& s, AnswerRead& a) { return optNumber(s, a.id, wholeNumber); }},
    {"chosen", [](Scan& s, AnswerRead& a) { return s.optText(a.answer.chosen); }},
    {"correct", [](Scan& s, AnswerRead& a) { return flagValue(s, a.answer.correct, kInAnswer); }},
    {"answer_id", [](Scan& s, AnswerRead& a) { return s.optText(a.answer.answerId); }},
    {"text", [](Scan& s, AnswerRead& a) { return s.optText(a.answer.text); }},
    {"marks", [](Scan& s, AnswerRead& a) { return optNumber(s, a.answer.marks, realNumber); }},
    {"feedback", [](Scan& s, AnswerRead& a) { return s.optText(a.answer.feedback); }},
};

bool readAnswers(Scan& scan, QList<TAnswer>& out) {
    if (scan.word("null")) return true;
    // Counted first: an answer record is large, and growing the list as it
    // is read would move each several times.
    const std::optional<qsizetype> size = scan.listSize(kInHandIn);
    if (!size) return false;
    out.reserve(*size);
    return scan.elements([&] {
        if (!scan.peek('{')) return scan.skip(kInAnswers);
        AnswerRead read;
        if (!readFields(scan, read, kAnswerFields, kInAnswer)) return false;
        if (!read.uuid && !read.id) return true; // names no question
        read.answer.ref = read.uuid ? QuestionRef::ofUuid(std::move(*read.uuid)) : QuestionRef::ofId(*read.id);
        out.append(std::move(read.answer));
        return true;
    });
}

struct HandInRead {
    TResult result;
    bool named = false; // "id" is a text
};

bool readTime(Scan& scan, std::optional<RecordTime>& out) {
    std::optional<QString> text;
    if (!scan.optText(text)) return false;
    if (text) out = RecordTime::parse(*text);
    return true;
}

constexpr jsonscan::Field<HandInRead> kHandInFields[] = {
    {"id", [](Scan& s, HandInRead& h) { return h.named = s.passText(); }},
    {"assessment_uuid", [](Scan& s, HandInRead&) { return s.word("null") || s.passText(); }},
    {"student_id", [](Scan& s, HandInRead& h) { return numberOr<qint64>(s, h.result.studentId, 0, truncatedNumber); }},
    {"correct", [](Scan& s, HandInRead& h) { return numberOr<qint64>(s, h.result.correct, 0, truncatedNumber); }},
    {"total", [](Scan& s, HandInRead& h) { return numberOr<qint64>(s, h.result.total, 0, truncatedNumber); }},
    {"score", [](Scan& s, HandInRead& h) { return numberOr<double>(s, h.result.score, 0, realNumber); }},
    {"submitted_at", [](Scan& s, HandInRead& h) { return readTime(s, h.result.submittedAt); }},
    {"late", [](Scan& s, HandInRead& h) { return flagValue(s, h.result.late, kInHandIn); }},
    {"extra", [](Scan& s, HandInRead& h) { return flagValue(s, h.result.extra, kInHandIn); }},
    {"notes", [](Scan& s, HandInRead& h) { return s.texts(h.result.notes); }},
    {"attempt_no", [](Scan& s, HandInRead& h) { return optNumber(s, h.result.attemptNo, wholeNumber); }},
    {"marks", [](Scan& s, HandInRead& h) { return optNumber(s, h.result.marks, realNumber); }},
    {"marks_total", [](Scan& s, HandInRead& h) { return optNumber(s, h.result.marksTotal, realNumber); }},
    {"to_mark", [](Scan& s, HandInRead& h) { return numberOr<qint64>(s, h.result.toMark, 0, wholeNumber); }},
    {"answers", [](Scan& s, HandInRead& h) { return readAnswers(s, h.result.answers); }},
};

// ---- Assessments -------------------------------------------------------------------

// Nesting of the values read: the assessment's own (1), the elements of
// its lists (2) and the values of its questions' references (3).
constexpr int kInAssessment = 1;
constexpr int kInAssessmentList = 2;
constexpr int kInQuestionRef = 3;

struct AssessmentRead {
    TAssessment a;
    bool named = false;                     // "uuid" is a text
    std::optional<std::string_view> settings; // the text of a "settings" that is not null
};

// A text or null, `fallback` for none.
bool textOr(Scan& scan, QString& out, const QString& fallback) {
    std::optional<QString> text;
    if (!scan.optText(text)) return false;
    out = text.value_or(fallback);
    return true;
}

// A time of the school's: a text read as schoolTime reads it; a value of
// any other kind is none.
bool schoolTimeValue(Scan& scan, std::optional<QDateTime>& out) {
    if (!scan.peek('"')) {
        out.reset();
        return scan.skip(kInAssessment);
    }
    QString text;
    if (!scan.text(text)) return false;
    out = schoolTime(Json(text));
    return true;
}

// "class_ids" and "student_ids": a list's numbers taken whole (those that
// cannot be are left out), its other elements passed over; anything but a
// list is an empty one.
bool lenientNumbers(Scan& scan, QList<qint64>& out) {
    out.clear();
    if (!scan.peek('[')) return scan.skip(kInAssessment);
    return scan.elements([&] {
        if (!scan.atNumber()) return scan.skip(kInAssessmentList);
        Number n;
        if (!scan.number(n)) return false;
        if (const std::optional<qint64> whole = truncatedNumber(n)) out.append(*whole);
        return true;
    });
}

// "delegate_ids": a list of numbers, each taken with its fraction dropped;
// anything but a list is none.
bool delegates(Scan& scan, std::optional<QList<qint64>>& out) {
    if (!scan.peek('[')) {
        out.reset();
        return scan.skip(kInAssessment);
    }
    QList<qint64> ids;
    const bool read = scan.elements([&] {
        Number n;
        if (!scan.number(n)) return false;
        const std::optional<qint64> id = truncatedNumber(n);
        if (id) ids.append(*id);
        return id.has_value();
    });
    out = std::move(ids);
    return read;
}

struct RefRead {
    std::optional<QString> uuid;
    std::optional<qint64> id;
};

constexpr jsonscan::Field<RefRead> kRefFields[] = {
    {"uuid", [](Scan& s, RefRead& r) { return s.optText(r.uuid); }},
    {"id", [](Scan& s, RefRead& r) { return optNumber(s, r.id, wholeNumber); }},
};

// "questions": a list of references, each an object naming a question.
bool questionRefs(Scan& scan, QList<QuestionRef>& out) {
    if (scan.word("null")) return true;
    return scan.elements([&] {
        RefRead ref;
        if (!readFields(scan, ref, kRefFields, kInQuestionRef) || (!ref.uuid && !ref.id)) return false;
        out.append(ref.uuid ? QuestionRef::ofUuid(std::move(*ref.uuid)) : QuestionRef::ofId(*ref.id));
        return true;
    });
}

bool optBoolValue(Scan& scan, std::optional<bool>& out) {
    if (scan.word("null")) out.reset();
    else if (scan.word("true")) out = true;
    else if (scan.word("false")) out = false;
    else return false;
    return true;
}

constexpr jsonscan::Field<AssessmentRead> kAssessmentFields[] = {
    {"uuid", [](Scan& s, AssessmentRead& r) { return r.named = s.text(r.a.uuid); }},
    {"version", [](Scan& s, AssessmentRead& r) { return numberOr<qint64>(s, r.a.version, 0, wholeNumber); }},
    {"dirty", [](Scan& s, AssessmentRead& r) { return flagValue(s, r.a.dirty, kInAssessment); }},
    {"deleted", [](Scan& s, AssessmentRead& r) { return flagValue(s, r.a.deleted, kInAssessment); }},
    {"author_id", [](Scan& s, AssessmentRead& r) { return optNumber(s, r.a.authorId, wholeNumber); }},
    {"delegate_ids", [](Scan& s, AssessmentRead& r) { return delegates(s, r.a.delegateIds); }},
    {"title", [](Scan& s, AssessmentRead& r) { return textOr(s, r.a.title, QString()); }},
    {"kind", [](Scan& s, AssessmentRead& r) { return textOr(s, r.a.kind, QStringLiteral("exam")); }},
    {"subject_id", [](Scan& s, AssessmentRead& r) { return numberOr<qint64>(s, r.a.subjectId, 0, wholeNumber); }},
    {"term", [](Scan& s, AssessmentRead& r) { return numberOr<qint64>(s, r.a.term, 1, wholeNumber); }},
    {"season_id", [](Scan& s, AssessmentRead& r) { return optNumber(s, r.a.seasonId, wholeNumber); }},
    {"instructions", [](Scan& s, AssessmentRead& r) { return s.optText(r.a.instructions); }},
    {"class_ids", [](Scan& s, AssessmentRead& r) { return lenientNumbers(s, r.a.classIds); }},
    {"student_ids", [](Scan& s, AssessmentRead& r) { return lenientNumbers(s, r.a.studentIds); }},
    {"duration_minutes",
     [](Scan& s, AssessmentRead& r) { return numberOr<qint64>(s, r.a.durationMinutes, 40, truncatedNumber); }},
    {"opens_at", [](Scan& s, AssessmentRead& r) { return schoolTimeValue(s, r.a.opensAt); }},
    {"closes_at", [](Scan& s, AssessmentRead& r) { return schoolTimeValue(s, r.a.closesAt); }},
    {"settings",
     [](Scan& s, AssessmentRead& r) {
         if (s.word("null")) return true;
         std::string_view text;
         if (!s.valueText(text, kInAssessment)) return false;
         r.settings = text;
         return true;
     }},
    {"questions", [](Scan& s, AssessmentRead& r) { return questionRefs(s, r.a.questions); }},
    {"published_at", [](Scan& s, AssessmentRead& r) { return schoolTimeValue(s, r.a.publishedAt); }},
    {"results_released_at", [](Scan& s, AssessmentRead& r) { return schoolTimeValue(s, r.a.releasedAt); }},
    {"sat", [](Scan& s, AssessmentRead& r) { return numberOr<qint64>(s, r.a.sat, 0, wholeNumber); }},
    {"locked", [](Scan& s, AssessmentRead& r) { return flagValue(s, r.a.locked, kInAssessment); }},
    {"publish", [](Scan& s, AssessmentRead& r) { return optBoolValue(s, r.a.publish); }},
    {"close", [](Scan& s, AssessmentRead& r) { return flagValue(s, r.a.close, kInAssessment); }},
    {"release", [](Scan& s, AssessmentRead& r) { return flagValue(s, r.a.release, kInAssessment); }},
    {"refused", [](Scan& s, AssessmentRead& r) { return s.optText(r.a.refused); }},
};

// The whole text read as one record, which names itself.
template <class Read, std::size_t N>
bool readWhole(QByteArrayView json, Read& read, const jsonscan::Field<Read> (&fields)[N]) {
    std::optional<Scan> scan = Scan::ofJson(json);
    return scan && readFields(*scan, read, fields, 1) && scan->atEnd() && read.named;
}

} // namespace

std::optional<TResult> scanStoredHandIn(QByteArrayView json) {
    HandInRead read;
    if (!readWhole(json, read, kHandInFields)) return std::nullopt;
    return std::move(read.result);
}

std::optional<TAssessment> scanStoredAssessment(QByteArrayView json) {
    AssessmentRead read;
    if (!readWhole(json, read, kAssessmentFields)) return std::nullopt;
    // Known once the whole record is read: the kind gives the defaults.
    if (!read.settings) {
        read.a.settings = TAssessment::defaultsFor(read.a.kind);
        return std::move(read.a);
    }
    try {
        read.a.settings = jsonMap(parseJson(QByteArrayView(read.settings->data(), qsizetype(read.settings->size()))));
    } catch (const JsonError&) {
        return std::nullopt; // the scan has already checked it; should the parser differ, it decides
    }
    return std::move(read.a);
}

} // namespace qb
