#include "quillbrook/teacher/hand_in_scan.h"

#include "quillbrook/teacher/json_scan.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace qb {

namespace {

using jsonscan::Number;
using jsonscan::Scan;

// The number rules of the record readers (record_json.h): optTruncated
// drops the fraction, optWhole takes a double only when it has none, and
// optDouble takes any number as a double.
std::optional<qint64> truncatedNumber(const Number& n) {
    if (n.integer) return n.whole;
    return intFromDouble(n.real, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}
std::optional<qint64> wholeNumber(const Number& n) {
    if (n.integer) return n.whole;
    if (std::trunc(n.real) != n.real) return std::nullopt;
    return truncatedNumber(n);
}
std::optional<double> realNumber(const Number& n) { return n.integer ? double(n.whole) : n.real; }

// A number that `rule` takes, or null (none).
template <class T>
bool optNumber(Scan& scan, std::optional<T>& out, std::optional<T> (*rule)(const Number&)) {
    if (scan.word("null")) {
        out.reset();
        return true;
    }
    Number n;
    if (!scan.number(n)) return false;
    out = rule(n);
    return out.has_value();
}

// True only for the value true; any other value, passed over, is false.
bool flagValue(Scan& scan, bool& out, int depth) {
    out = scan.word("true");
    return out || scan.skip(depth);
}

// A number `rule` takes or null, the record's default for none.
template <class T>
bool numberOr(Scan& scan, T& out, T fallback, std::optional<T> (*rule)(const Number&)) {
    std::optional<T> value;
    if (!optNumber(scan, value, rule)) return false;
    out = value.value_or(fallback);
    return true;
}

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

} // namespace

std::optional<TResult> scanStoredHandIn(QByteArrayView json) {
    std::optional<Scan> scan = Scan::ofJson(json);
    HandInRead read;
    if (!scan || !readFields(*scan, read, kHandInFields, kInHandIn) || !scan->atEnd() || !read.named)
        return std::nullopt;
    return std::move(read.result);
}

} // namespace qb
