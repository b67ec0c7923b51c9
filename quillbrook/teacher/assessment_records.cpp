#include "quillbrook/teacher/assessment_records.h"

#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/teacher/record_json.h"

namespace qb {

using namespace records;

namespace {

std::optional<QDateTime> schoolTimeAt(const Json& json, std::string_view key) { return schoolTime(valueAt(json, key)); }

Json timeJson(const std::optional<QDateTime>& time) { return time ? Json(isoUtc(*time)) : Json(); }

// "class_ids" and "student_ids": numbers taken whole, anything else skipped.
QList<qint64> numbersIn(const Json& json, std::string_view key) {
    QList<qint64> out;
    const Json& list = valueAt(json, key);
    if (!list.is_array()) return out;
    for (const Json& element : list) {
        if (!element.is_number()) continue;
        if (element.is_number_integer()) {
            out.append(element.is_number_unsigned() ? qint64(element.get<quint64>()) : element.get<qint64>());
        } else if (auto whole = intFromDouble(element.get<double>(), std::numeric_limits<qint64>::min(),
                                              std::numeric_limits<qint64>::max())) {
            out.append(*whole);
        }
    }
    return out;
}

} // namespace

// ---- QuestionRef -------------------------------------------------------------------

QuestionRef QuestionRef::fromJson(const Json& json) {
    if (!valueAt(json, "uuid").is_null()) return ofUuid(requiredText(json, "uuid"));
    const std::optional<qint64> id = optWhole(json, "id");
    if (!id) throw JsonError("id", "the question reference names no question");
    return ofId(*id);
}

Json QuestionRef::toJson() const {
    if (uuid) return Json{{"uuid", *uuid}};
    return Json{{"id", orNull(id)}};
}

size_t qHash(const QuestionRef& ref, size_t seed) noexcept {
    return qHashMulti(seed, ref.uuid.value_or(QString()), ref.uuid.has_value(), ref.id.value_or(0), ref.id.has_value());
}

// ---- TAssessment -------------------------------------------------------------------

TAssessment::TAssessment(QString uuid, std::optional<qint64> authorId, qint64 subjectId, QString kind, qint64 term,
                         std::optional<qint64> seasonId, qint64 durationMinutes, std::optional<Json> settings)
    : uuid(std::move(uuid)),
      authorId(authorId),
      kind(std::move(kind)),
      subjectId(subjectId),
      term(term),
      seasonId(seasonId),
      durationMinutes(durationMinutes),
      settings(settings ? std::move(*settings) : defaultsFor(this->kind)) {}

TAssessment TAssessment::fromJson(const Json& json) {
    TAssessment a;
    a.uuid = requiredText(json, "uuid");
    a.version = optWhole(json, "version").value_or(0);
    a.dirty = flag(json, "dirty");
    a.deleted = flag(json, "deleted");
    a.authorId = optWhole(json, "author_id");
    if (const Json& delegates = valueAt(json, "delegate_ids"); delegates.is_array()) {
        QList<qint64> ids;
        for (std::size_t i = 0; i < delegates.size(); ++i) {
            const Json one{{"delegate_ids", delegates[i]}};
            const std::optional<qint64> id = delegates[i].is_number() ? optTruncated(one, "delegate_ids") : std::nullopt;
            if (!id) throw JsonError("delegate_ids", "delegate_ids holds something that is not a number");
            ids.append(*id);
        }
        a.delegateIds = std::move(ids);
    }
    a.title = optString(json, "title").value_or(QString());
    a.kind = optString(json, "kind").value_or(QStringLiteral("exam"));
    a.subjectId = optWhole(json, "subject_id").value_or(0);
    a.term = optWhole(json, "term").value_or(1);
    a.seasonId = optWhole(json, "season_id");
    a.instructions = optString(json, "instructions");
    a.classIds = numbersIn(json, "class_ids");
    a.studentIds = numbersIn(json, "student_ids");
    a.durationMinutes = optTruncated(json, "duration_minutes").value_or(40);
    a.opensAt = schoolTimeAt(json, "opens_at");
    a.closesAt = schoolTimeAt(json, "closes_at");
    const Json& settings = valueAt(json, "settings");
    a.settings = settings.is_null() ? defaultsFor(a.kind) : jsonMap(settings);
    if (const Json* list = optList(json, "questions")) {
        for (const Json& element : *list) {
            if (!element.is_object()) throw JsonError("questions", "a question of the assessment is not an object");
            a.questions.append(QuestionRef::fromJson(element));
        }
    }
    a.publishedAt = schoolTimeAt(json, "published_at");
    a.releasedAt = schoolTimeAt(json, "results_released_at");
    a.sat = optWhole(json, "sat").value_or(0);
    a.locked = flag(json, "locked");
    a.publish = optBool(json, "publish");
    a.close = flag(json, "close");
    a.release = flag(json, "release");
    a.refused = optString(json, "refused");
    return a;
}

namespace {

Json questionList(const QList<QuestionRef>& refs) {
    Json out = Json::array();
    for (const QuestionRef& ref : refs) out.push_back(ref.toJson());
    return out;
}

} // namespace

// The keys the stored and the upload form share, in their order.
void TAssessment::writeContent(Json& out) const {
    out["title"] = title;
    out["kind"] = kind;
    out["subject_id"] = subjectId;
    out["term"] = term;
    out["season_id"] = orNull(seasonId);
    out["instructions"] = orNull(instructions);
    out["class_ids"] = intArray(classIds);
    out["student_ids"] = intArray(studentIds);
    out["duration_minutes"] = durationMinutes;
    out["opens_at"] = timeJson(opensAt);
    out["closes_at"] = timeJson(closesAt);
    out["settings"] = settings;
    out["questions"] = questionList(questions);
}

Json TAssessment::toJson() const {
    Json out = Json::object();
    out["uuid"] = uuid;
    out["version"] = version;
    out["dirty"] = dirty;
    out["deleted"] = deleted;
    out["author_id"] = orNull(authorId);
    out["delegate_ids"] = delegateIds ? intArray(*delegateIds) : Json();
    writeContent(out);
    out["published_at"] = timeJson(publishedAt);
    out["results_released_at"] = timeJson(releasedAt);
    out["sat"] = sat;
    out["locked"] = locked;
    out["publish"] = orNull(publish);
    out["close"] = close;
    out["release"] = release;
    if (refused) out["refused"] = *refused;
    return out;
}

Json TAssessment::toUpload() const {
    Json out = Json::object();
    out["uuid"] = uuid;
    out["base_version"] = version;
    if (deleted) out["deleted"] = true;
    writeContent(out);
    if (delegateIds) out["delegate_ids"] = intArray(*delegateIds);
    if (publish) out["published"] = *publish;
    if (close) out["close"] = true;
    if (release) out["release"] = true;
    return out;
}

Json TAssessment::defaultsFor(const QString& kind) {
    const bool practice = kind == QLatin1String("practice");
    Json out = Json::object();
    out["shuffle_questions"] = true;
    out["shuffle_options"] = true;
    out["attempts"] = practice ? 0 : 1;
    out["results_release"] = practice ? "immediate" : "manual";
    out["fullscreen"] = !practice;
    out["answer_any"] = 0;
    return out;
}

QString TAssessment::statusAt(const QDateTime& now) const {
    if (publish == false || (!publish && !publishedAt)) return QStringLiteral("draft");
    if (close) return QStringLiteral("closed");
    if (opensAt && now < *opensAt) return QStringLiteral("scheduled");
    if (closesAt && now > *closesAt) return QStringLiteral("closed");
    return QStringLiteral("open");
}

bool TAssessment::released() const {
    if (release || releasedAt) return true;
    const Json& how = settings.is_object() ? valueAt(settings, "results_release") : Json();
    return how.is_string() && how.get<QString>() == QLatin1String("immediate");
}

qint64 TAssessment::attempts() const {
    if (!settings.is_object()) return 1;
    const Json& value = valueAt(settings, "attempts");
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float())
        return intFromDouble(value.get<double>(), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
            .value_or(1);
    return 1;
}

QString TAssessment::termLabel() const {
    switch (term) {
    case 1: return QStringLiteral("First term");
    case 2: return QStringLiteral("Second term");
    case 3: return QStringLiteral("Third term");
    default: return QString();
    }
}

// ---- TResult -----------------------------------------------------------------------

TResult TResult::fromJson(const Json& json) {
    requiredText(json, "id");
    optString(json, "assessment_uuid");
    TResult r;
    r.studentId = optTruncated(json, "student_id").value_or(0);
    r.correct = optTruncated(json, "correct").value_or(0);
    r.total = optTruncated(json, "total").value_or(0);
    r.score = optDouble(json, "score").value_or(0);
    if (const auto text = optString(json, "submitted_at")) r.submittedAt = RecordTime::parse(*text);
    r.late = flag(json, "late");
    r.extra = flag(json, "extra");
    r.notes = textList(json, "notes");
    r.attemptNo = optWhole(json, "attempt_no");
    r.marks = optDouble(json, "marks");
    r.marksTotal = optDouble(json, "marks_total");
    r.toMark = optWhole(json, "to_mark").value_or(0);
    if (const Json* list = optList(json, "answers")) {
        r.answers.reserve(qsizetype(list->size()));
        for (const Json& element : *list) {
            if (!element.is_object()) continue;
            if (valueAt(element, "uuid").is_null() && valueAt(element, "id").is_null()) continue;
            TAnswer answer;
            answer.ref = QuestionRef::fromJson(element);
            answer.chosen = optString(element, "chosen");
            answer.correct = flag(element, "correct");
            answer.answerId = optString(element, "answer_id");
            answer.text = optString(element, "text");
            answer.marks = optDouble(element, "marks");
            answer.feedback = optString(element, "feedback");
            r.answers.append(std::move(answer));
        }
    }
    return r;
}

bool TResult::inMarks() const { return marksTotal && *marksTotal != double(total); }

std::map<qint64, TResult> TResult::counted(const QList<TResult>& results) {
    std::map<qint64, TResult> out;
    for (const TResult& r : results) {
        const auto taken = out.find(r.studentId);
        if (taken == out.end()) {
            out.emplace(r.studentId, r);
            continue;
        }
        const TResult& kept = taken->second;
        if ((kept.extra && !r.extra) || (kept.extra == r.extra && r.score > kept.score)) taken->second = r;
    }
    return out;
}

} // namespace qb
