#include "quillbrook/teacher/question_scan.h"

#include "quillbrook/teacher/json_scan.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace qb {

namespace {

using jsonscan::Scan;

enum Field : unsigned {
    kUuid = 1u << 0,
    kSubject = 1u << 1,
    kDeleted = 1u << 2,
    kStatus = 1u << 3,
    kTopic = 1u << 4,
    kExplanation = 1u << 5,
    kUpdated = 1u << 6,
    kStem = 1u << 7,
    kOptions = 1u << 8,
    kAnswers = 1u << 9,
};

Field fieldOf(std::string_view key) {
    static constexpr std::pair<std::string_view, Field> fields[] = {
        {"uuid", kUuid},   {"subject_id", kSubject}, {"deleted", kDeleted},   {"status", kStatus},
        {"topic", kTopic}, {"explanation", kExplanation}, {"updated_at", kUpdated}, {"stem", kStem},
        {"options", kOptions}, {"answers", kAnswers},
    };
    for (const auto& [name, field] : fields)
        if (name == key) return field;
    return Field(0);
}

bool readField(Scan& scan, Field field, ScannedQuestion& q) {
    std::vector<std::string_view> letters; // of the options, each once
    switch (field) {
    case kUuid: return scan.text(q.uuid);
    case kSubject: return scan.word("null") ? (q.subjectId = 0, true) : scan.whole(q.subjectId);
    case kDeleted:
        if (scan.word("true")) return q.deleted = true;
        return scan.word("false") || scan.word("null");
    case kStatus: return scan.word("null") ? (q.status = QStringLiteral("draft"), true) : scan.text(q.status);
    case kTopic: return scan.optText(q.topic);
    case kExplanation: return scan.optText(q.explanation);
    case kUpdated: return scan.optText(q.updatedAt);
    case kStem: return scan.word("null") ? (q.stem.clear(), true) : scan.text(q.stem);
    case kOptions:
        if (scan.word("null")) return true;
        if (!scan.take('{')) return false;
        if (scan.take('}')) return true;
        do {
            const std::optional<std::string_view> letter = scan.key();
            if (!letter || !scan.take(':')) return false;
            if (std::find(letters.begin(), letters.end(), *letter) != letters.end()) return false;
            letters.push_back(*letter);
            if (scan.word("null")) continue;
            QString body;
            if (!scan.text(body)) return false;
            q.options.append(std::move(body));
        } while (scan.take(','));
        return scan.take('}');
    case kAnswers: return scan.texts(q.answers);
    }
    return false;
}

} // namespace

std::optional<ScannedQuestion> scanStoredQuestion(QByteArrayView json, std::optional<qint64> onlySubject) {
    std::optional<Scan> text = Scan::ofJson(json);
    if (!text) return std::nullopt;
    Scan& scan = *text;
    ScannedQuestion q;
    unsigned seen = 0;
    if (!scan.take('{')) return std::nullopt;
    if (!scan.peek('}')) {
        do {
            const std::optional<std::string_view> key = scan.key();
            if (!key || !scan.take(':')) return std::nullopt;
            const Field field = fieldOf(*key);
            if (!field) {
                if (!scan.skip(1)) return std::nullopt;
                continue;
            }
            if ((seen & field) || !readField(scan, field, q)) return std::nullopt;
            seen |= field;
            if (field == kSubject && onlySubject && q.subjectId != *onlySubject && (seen & kUuid)) return q;
        } while (scan.take(','));
    }
    if (!scan.take('}') || !scan.atEnd() || !(seen & kUuid)) return std::nullopt;
    return q;
}

} // namespace qb
