#include "quillbrook/school/school_test.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/practice/question.h"

#include <QCryptographicHash>

#include <cmath>
#include <limits>

namespace qb {
namespace {

// Lenient readers: a server's value of the wrong kind counts as missing.
std::optional<QString> textOf(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    return it->get<QString>();
}

// A whole number from a peer, only within [lo, hi]: a value outside is
// taken as missing, so no later cast or product can leave its type.
std::optional<qint64> wholeOf(const Json& obj, const char* key, qint64 lo = std::numeric_limits<qint64>::min(),
                              qint64 hi = std::numeric_limits<qint64>::max()) {
    const auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    std::optional<qint64> value;
    if (it->is_number_unsigned()) {
        const quint64 u = it->get<quint64>();
        if (u <= quint64(std::numeric_limits<qint64>::max())) value = qint64(u);
    } else if (it->is_number_integer()) {
        value = it->get<qint64>();
    } else if (it->is_number_float()) {
        value = intFromDouble(it->get<double>(), lo, hi);
    } else if (it->is_string()) {
        bool ok = false;
        const qint64 parsed = it->get<QString>().toLongLong(&ok);
        if (ok) value = parsed;
    }
    if (!value || *value < lo || *value > hi) return std::nullopt;
    return value;
}

// Counts, positions and minutes: whole numbers that fit an int with room.
constexpr qint64 kLargestCount = 1'000'000;
std::optional<int> countOf(const Json& obj, const char* key) {
    const auto value = wholeOf(obj, key, -kLargestCount, kLargestCount);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

std::optional<double> realOf(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    double value = 0;
    if (it->is_number()) {
        value = it->get<double>();
    } else if (it->is_string()) {
        bool ok = false;
        value = it->get<QString>().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // "inf", "nan" and numbers past any paper's marks count as missing.
    if (!std::isfinite(value) || std::abs(value) > 1e9) return std::nullopt;
    return value;
}

bool flagOf(const Json& obj, const char* key, bool fallback = false) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

Json optJson(const std::optional<QString>& value) { return value ? Json(*value) : Json(nullptr); }
Json optJson(const std::optional<qint64>& value) { return value ? Json(*value) : Json(nullptr); }
Json optJson(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }
Json optJson(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }
Json optJson(const std::optional<bool>& value) { return value ? Json(*value) : Json(nullptr); }
Json optTimeJson(const std::optional<QDateTime>& value) { return value ? Json(isoUtc(*value)) : Json(nullptr); }

QString plural(int n, const char* one, const char* many) {
    return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

} // namespace

std::optional<QDateTime> schoolTime(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const QString text = value.get<QString>().trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (auto zoned = parseIso(text)) return zoned;
    // No zone: the computer's own local time, as the server's form means it.
    for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        QDateTime local = QDateTime::fromString(text, format);
        if (local.isValid()) return local.toUTC();
    }
    return std::nullopt;
}

// ---- SchoolQuestion ------------------------------------------------------------

bool SchoolQuestion::hasKey() const {
    if (!accepted.isEmpty()) return true;
    for (const SchoolOption& option : options)
        if (option.right) return true;
    return false;
}

Json SchoolQuestion::toJson() const {
    Json opts = Json::array();
    for (const SchoolOption& option : options)
        opts.push_back(Json{{"label", option.label}, {"body", option.body}, {"right", option.right},
                            {"why_wrong", optJson(option.whyWrong)}});
    Json acceptedJson = Json::array();
    for (const QString& answer : accepted) acceptedJson.push_back(answer);
    return Json{{"uuid", uuid},
                {"pack_id", optJson(packId)},
                {"subject_id", optJson(subjectId)},
                {"stem", stem},
                {"options", opts},
                {"instruction", optJson(instruction)},
                {"passage", optJson(passage)},
                {"explanation", optJson(explanation)},
                {"accepted", acceptedJson},
                {"type", type},
                {"marks", marks},
                {"instruction_template", optJson(instructionTemplate)},
                {"group_uuid", optJson(groupUuid)},
                {"group_position", optJson(groupPosition)},
                {"shuffle_within_group", shuffleWithinGroup},
                {"keep_options", keepOptions}};
}

SchoolQuestion SchoolQuestion::fromJson(const Json& json) {
    SchoolQuestion q;
    if (!json.is_object()) throw JsonError("uuid", "a school question is not an object");
    if (const auto uuid = textOf(json, "uuid")) q.uuid = *uuid;
    else if (const auto id = wholeOf(json, "uuid")) q.uuid = QString::number(*id);
    else throw JsonError("uuid", "a school question has no uuid");
    q.packId = wholeOf(json, "pack_id");
    q.subjectId = wholeOf(json, "subject_id");
    q.stem = textOf(json, "stem").value_or(QString());
    const std::optional<QString> correct = textOf(json, "correct");
    if (const auto opts = json.find("options"); opts != json.end() && opts->is_object()) {
        // The teacher's form: letter -> markup, the right letter under "correct".
        for (const auto& [label, body] : opts->items()) {
            SchoolOption option;
            option.label = QString::fromStdString(label);
            option.body = body.is_string() ? body.get<QString>() : QString();
            option.right = correct && *correct == option.label;
            q.options.append(option);
        }
    } else if (opts != json.end() && opts->is_array())
        for (const Json& entry : *opts) {
            if (!entry.is_object()) continue;
            SchoolOption option;
            option.label = textOf(entry, "label").value_or(QString());
            option.body = textOf(entry, "body").value_or(QString());
            option.right = flagOf(entry, "right") || (correct && *correct == option.label);
            option.whyWrong = textOf(entry, "why_wrong");
            q.options.append(option);
        }
    q.instruction = textOf(json, "instruction");
    q.passage = textOf(json, "passage");
    q.explanation = textOf(json, "explanation");
    for (const char* key : {"accepted", "answers"})
        if (const auto list = json.find(key); list != json.end() && list->is_array())
            for (const Json& answer : *list)
                if (answer.is_string()) q.accepted.append(answer.get<QString>());
    q.type = textOf(json, "type").value_or(QStringLiteral("single_choice"));
    q.marks = realOf(json, "marks").value_or(1);
    q.instructionTemplate = textOf(json, "instruction_template");
    q.groupUuid = textOf(json, "group_uuid");
    if (const auto position = countOf(json, "group_position")) q.groupPosition = *position;
    q.shuffleWithinGroup = flagOf(json, "shuffle_within_group");
    q.keepOptions = flagOf(json, "keep_options");
    // The teacher's form: the set the question belongs to as "group".
    if (const auto group = json.find("group"); group != json.end() && group->is_object()) {
        if (!q.groupUuid) q.groupUuid = textOf(*group, "uuid");
        q.shuffleWithinGroup = q.shuffleWithinGroup || flagOf(*group, "shuffle_within");
        if (!q.instructionTemplate) q.instructionTemplate = textOf(*group, "instruction");
        if (!q.passage) q.passage = textOf(*group, "passage");
    }
    return q;
}

QList<SchoolQuestion> SchoolQuestion::listFromJson(const Json& list) {
    if (!list.is_array()) throw JsonError("questions", "the questions are not a list");
    QList<SchoolQuestion> questions;
    for (const Json& entry : list) questions.append(fromJson(entry));
    return questions;
}

Json SchoolQuestion::listToJson(const QList<SchoolQuestion>& questions) {
    Json list = Json::array();
    for (const SchoolQuestion& q : questions) list.push_back(q.toJson());
    return list;
}

Question SchoolQuestion::toQuestion(qint64 localId, const QStringList& order,
                                    const std::optional<QString>& laidOutInstruction) const {
    Question q;
    q.id = localId;
    q.subjectId = subjectId.value_or(0);
    q.stemQbm = stem;
    q.kind = type == QLatin1String("gap") || type == QLatin1String("theory") ? type : QStringLiteral("single_choice");
    q.marks = marks;
    q.acceptedAnswers = accepted;
    q.instructionQbm = laidOutInstruction;
    q.passageBody = passage;
    q.detailedQbm = explanation;
    q.summaryQbm = explanation;
    static const QString kLabels = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int shown = 0;
    for (const QString& label : order) {
        for (const SchoolOption& option : options) {
            if (option.label != label) continue;
            QuestionOption out;
            out.label = shown < kLabels.size() ? QString(kLabels.at(shown)) : option.label;
            out.bodyQbm = option.body;
            out.isCorrect = option.right;
            out.whyWrongQbm = option.whyWrong;
            q.options.append(out);
            ++shown;
            break;
        }
    }
    return q;
}

qint64 schoolLocalId(const QString& questionUuid) {
    const QByteArray digest = QCryptographicHash::hash(questionUuid.toUtf8(), QCryptographicHash::Sha256);
    qint64 value = 0;
    for (int i = 0; i < 6; ++i) value = (value << 8) | qint64(quint8(digest.at(i)));
    return -(value + 1); // 48 bits: far below every pack id's sign and never 0
}

// ---- SealedPaper -------------------------------------------------------------

std::optional<SealedPaper> SealedPaper::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto version = wholeOf(json, "version");
    const auto data = textOf(json, "data");
    if (!version || !data) return std::nullopt;
    return SealedPaper{*version, *data};
}

QList<SchoolQuestion> SealedPaper::open(const QByteArray& key) const {
    const std::optional<QByteArray> bytes = fromBase64(data.toLatin1());
    if (!bytes) throw QbCryptoException::malformed();
    const QByteArray plain = QbCrypto::secretboxOpen(*bytes, key);
    return SchoolQuestion::listFromJson(parseJson(plain));
}

SealedPaper SealedPaper::seal(const Json& questions, const QByteArray& key, qint64 version) {
    return SealedPaper{version, QString::fromLatin1(base64(QbCrypto::secretboxSeal(dumpJson(questions), key)))};
}

// ---- SchoolTest --------------------------------------------------------------

bool SchoolTest::setting(const char* key) const {
    if (!settings.is_object()) return true;
    const auto it = settings.find(key);
    return it == settings.end() || !it->is_boolean() || it->get<bool>();
}

bool SchoolTest::locked() const { return !isPractice() && setting("fullscreen"); }

QString SchoolTest::kindLabel() const {
    if (kind == QLatin1String("test")) return QStringLiteral("Test");
    if (kind == QLatin1String("practice")) return QStringLiteral("Practice");
    return QStringLiteral("Examination");
}

int SchoolTest::answerAny() const {
    if (!settings.is_object()) return 0;
    return countOf(settings, "answer_any").value_or(0);
}

std::optional<QString> SchoolTest::answerAnyLine() const {
    const int n = answerAny();
    int m = 0;
    if (questions)
        for (const SchoolQuestion& q : *questions)
            if (q.isTheory()) ++m;
    if (n <= 0 || n >= m) return std::nullopt;
    return QStringLiteral("Answer any %1 of the %2 theory questions: your best %1 count.").arg(n).arg(m);
}

QString SchoolTest::resultsRelease() const {
    if (isPractice()) return QStringLiteral("immediate");
    if (settings.is_object())
        if (const auto value = textOf(settings, "results_release")) return *value;
    return QStringLiteral("manual");
}

int SchoolTest::attempts() const {
    if (!settings.is_object()) return 1;
    return countOf(settings, "attempts").value_or(1);
}

QList<SchoolQuestion> SchoolTest::keyedQuestions() const {
    QList<SchoolQuestion> list = questions.value_or(QList<SchoolQuestion>());
    if (!keys.is_object()) return list;
    for (SchoolQuestion& q : list) {
        const auto key = keys.find(q.uuid.toStdString());
        if (key == keys.end() || !key->is_object()) continue;
        if (const auto right = textOf(*key, "right"))
            for (SchoolOption& option : q.options) option.right = option.label == *right;
        if (const auto accepted = key->find("accepted"); accepted != key->end() && accepted->is_array()) {
            q.accepted.clear();
            for (const Json& answer : *accepted)
                if (answer.is_string()) q.accepted.append(answer.get<QString>());
        }
    }
    return list;
}

Json SchoolTest::toJson() const {
    return Json{{"uuid", uuid},
                {"version", version},
                {"title", title},
                {"kind", kind},
                {"subject", optJson(subject)},
                {"subject_code", optJson(subjectCode)},
                {"teacher", optJson(teacher)},
                {"question_count", questionCount},
                {"instructions", optJson(instructions)},
                {"duration_minutes", durationMinutes},
                {"opens_at", optTimeJson(opensAt)},
                {"closes_at", optTimeJson(closesAt)},
                {"settings", settings.is_object() ? settings : Json::object()},
                {"release", release},
                {"attempts_used", attemptsUsed},
                {"questions", questions ? SchoolQuestion::listToJson(*questions) : Json(nullptr)},
                {"keys", keys},
                {"sealed_keys", sealedKeys},
                {"sealed_paper", sealedPaper ? sealedPaper->toJson() : Json(nullptr)},
                {"source", source}};
}

SchoolTest SchoolTest::fromJson(const Json& json) {
    SchoolTest t;
    if (!json.is_object()) throw JsonError("uuid", "a school test is not an object");
    if (const auto uuid = textOf(json, "uuid")) t.uuid = *uuid;
    else throw JsonError("uuid", "a school test has no uuid");
    t.version = wholeOf(json, "version").value_or(0);
    if (const auto title = textOf(json, "title"); title && !title->trimmed().isEmpty()) t.title = *title;
    if (const auto kind = textOf(json, "kind"); kind && !kind->isEmpty()) t.kind = *kind;
    t.subject = textOf(json, "subject");
    t.subjectCode = textOf(json, "subject_code");
    t.teacher = textOf(json, "teacher");
    t.questionCount = countOf(json, "question_count").value_or(0);
    t.instructions = textOf(json, "instructions");
    t.durationMinutes = countOf(json, "duration_minutes").value_or(0);
    t.opensAt = schoolTime(json.value("opens_at", Json()));
    t.closesAt = schoolTime(json.value("closes_at", Json()));
    if (const auto settings = json.find("settings"); settings != json.end() && settings->is_object())
        t.settings = *settings;
    t.release = json.value("release", Json());
    t.attemptsUsed = countOf(json, "attempts_used").value_or(0);
    if (const auto list = json.find("questions"); list != json.end() && list->is_array())
        t.questions = SchoolQuestion::listFromJson(*list);
    t.keys = json.value("keys", Json());
    t.sealedKeys = json.value("sealed_keys", Json());
    if (const auto paper = json.find("sealed_paper"); paper != json.end()) t.sealedPaper = SealedPaper::fromJson(*paper);
    if (const auto source = textOf(json, "source"); source && *source == QLatin1String("exam_server"))
        t.source = *source;
    return t;
}

// ---- SchoolResult ------------------------------------------------------------

bool SchoolResult::inMarks() const { return marksTotal && total && *marksTotal != double(*total); }

Json SchoolResult::toJson() const {
    Json list = Json::array();
    for (const SchoolAnswer& a : answers) {
        Json entry = Json::object();
        if (a.questionKey.startsWith(QLatin1String("pool-"))) entry["id"] = a.questionKey.mid(5).toLongLong();
        else entry["uuid"] = a.questionKey;
        entry.update(Json{{"chosen", optJson(a.chosen)},
                            {"text", optJson(a.text)},
                            {"correct", optJson(a.correct)},
                          {"feedback", optJson(a.feedback)},
                          {"marks", optJson(a.marks)}});
        list.push_back(entry);
    }
    return Json{{"id", id},
                {"assessment_uuid", testUuid},
                {"released", released},
                {"attempt_no", optJson(attemptNo)},
                {"submitted_at", optTimeJson(submittedAt)},
                {"correct", optJson(correct)},
                {"total", optJson(total)},
                {"marks", optJson(marks)},
                {"marks_total", optJson(marksTotal)},
                {"to_mark", toMark},
                {"late", late},
                {"answers", list}};
}

SchoolResult SchoolResult::fromJson(const Json& json) {
    SchoolResult r;
    if (!json.is_object()) throw JsonError("id", "a school result is not an object");
    if (const auto id = textOf(json, "id")) r.id = *id;
    else if (const auto number = wholeOf(json, "id")) r.id = QString::number(*number);
    else throw JsonError("id", "a school result has no id");
    r.testUuid = textOf(json, "assessment_uuid").value_or(QString());
    r.released = flagOf(json, "released");
    if (const auto n = countOf(json, "attempt_no")) r.attemptNo = *n;
    r.submittedAt = schoolTime(json.value("submitted_at", Json()));
    if (const auto n = countOf(json, "correct")) r.correct = *n;
    if (const auto n = countOf(json, "total")) r.total = *n;
    r.marks = realOf(json, "marks");
    r.marksTotal = realOf(json, "marks_total");
    r.toMark = countOf(json, "to_mark").value_or(0);
    r.late = flagOf(json, "late");
    if (const auto list = json.find("answers"); list != json.end() && list->is_array())
        for (const Json& entry : *list) {
            if (!entry.is_object()) continue;
            SchoolAnswer a;
            // A teacher's question is keyed by its uuid, a pack question by "pool-" + its id.
            if (const auto uuid = textOf(entry, "uuid")) a.questionKey = *uuid;
            else if (const auto id = wholeOf(entry, "id")) a.questionKey = QStringLiteral("pool-%1").arg(*id);
            else continue;
            a.chosen = textOf(entry, "chosen");
            a.text = textOf(entry, "text");
            if (const auto c = entry.find("correct"); c != entry.end() && c->is_boolean()) a.correct = c->get<bool>();
            a.feedback = textOf(entry, "feedback");
            a.marks = realOf(entry, "marks");
            r.answers.append(a);
        }
    return r;
}

// ---- testMeta ----------------------------------------------------------------

QString testMeta(const SchoolTest& test, bool attempts) {
    QStringList parts;
    if (test.teacher && !test.teacher->trimmed().isEmpty()) parts.append(*test.teacher);
    parts.append(plural(test.questionCount, "question", "questions"));
    const int minutes = test.durationMinutes;
    if (minutes < 1) parts.append(QStringLiteral("no time limit"));
    else if (minutes < 60) parts.append(plural(minutes, "minute", "minutes"));
    else {
        QString time = QString::number(minutes / 60) + QStringLiteral(" h");
        if (minutes % 60) time += u' ' + QString::number(minutes % 60);
        parts.append(time);
    }
    if (attempts) {
        const int n = test.attempts();
        parts.append(n == 0 ? QStringLiteral("try it as often as you like")
                     : n == 1 ? QStringLiteral("one attempt")
                              : QString::number(n) + QStringLiteral(" attempts"));
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace qb
