#include "quillbrook_desktop/data/summary.h"

#include <QDate>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace qb {

Q_LOGGING_CATEGORY(lcSummary, "qb.summary")

namespace {

[[noreturn]] void bad(std::string_view key, const char* what) {
    throw JsonError(std::string(key), std::string("\"") + std::string(key) + "\" " + what);
}

const Json* find(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

// A number truncated toward zero, kept within int.
int truncated(double v) {
    const double t = std::trunc(v);
    if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(t);
}

std::optional<int> optTruncated(const Json& obj, std::string_view key) {
    const Json* v = find(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) bad(key, "is not a number");
    return truncated(v->get<double>());
}

std::optional<double> optNumber(const Json& obj, std::string_view key) {
    const Json* v = find(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) bad(key, "is not a number");
    return v->get<double>();
}

std::optional<QString> optText(const Json& obj, std::string_view key) {
    const Json* v = find(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) bad(key, "is not a text");
    return v->get<QString>();
}

// An ISO-8601 date-time with its offset, or a bare date (midnight UTC).
QDateTime requiredTime(const Json& obj, std::string_view key) {
    const std::optional<QString> text = optText(obj, key);
    if (!text) bad(key, "is missing");
    if (const std::optional<QDateTime> t = parseIso(*text)) return *t;
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dateOnly.match(*text).hasMatch()) {
        const QDate d = QDate::fromString(*text, Qt::ISODate);
        if (d.isValid()) return QDateTime(d, QTime(0, 0), Qt::UTC);
    }
    bad(key, "is not an ISO-8601 date");
}

std::optional<AceState> stateOf(const Json& obj) {
    const Json* v = find(obj, "state");
    if (!v || !v->is_string()) return std::nullopt;
    const std::string& s = v->get_ref<const std::string&>();
    if (s == "aced") return AceState::aced;
    if (s == "nearly") return AceState::nearly;
    if (s == "not_yet") return AceState::notYet;
    return std::nullopt;
}

// Reads every element with `read`, leaving out (and logging) the ones it
// refuses.
template <class T, class Read>
QList<T> readAll(const QList<const Json*>& elements, const char* what, Read read) {
    QList<T> out;
    out.reserve(elements.size());
    for (const Json* e : elements) {
        try {
            out.append(read(*e));
        } catch (const JsonError& err) {
            qCWarning(lcSummary).noquote() << "left out a" << what << "of the progress summary:" << err.what();
        }
    }
    return out;
}

// A single value that cannot be read counts as missing.
template <class Read>
auto orMissing(const char* what, Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const JsonError& err) {
        qCWarning(lcSummary).noquote() << "read" << what << "of the progress summary as missing:" << err.what();
        return std::nullopt;
    }
}

} // namespace

HistoryRow HistoryRow::fromJson(const Json& json) {
    if (!json.is_object()) throw JsonError({}, "a history row is not an object");
    HistoryRow row;
    const std::optional<QString> id = optText(json, "id");
    if (!id) bad("id", "is missing");
    row.id = *id;
    row.mode = optText(json, "mode").value_or(QStringLiteral("practice"));
    row.title = optText(json, "title").value_or(QString());
    row.questions = optTruncated(json, "questions").value_or(0);
    row.correct = optTruncated(json, "correct").value_or(0);
    row.score = optText(json, "score");
    row.submittedAt = requiredTime(json, "submitted_at");
    return row;
}

std::optional<Summary> Summary::of(const ProgressSnapshot* snapshot) {
    if (!snapshot) return std::nullopt;
    return ofRaw(snapshot->raw());
}

std::optional<Summary> Summary::ofRaw(const Json& snapshotRaw) {
    if (!snapshotRaw.is_object()) return std::nullopt;
    const auto it = snapshotRaw.find("summary");
    if (it == snapshotRaw.end() || !it->is_object()) return std::nullopt;
    return Summary(*it);
}

QList<const Json*> Summary::list(const char* key) const {
    QList<const Json*> out;
    const Json* v = find(json_, key);
    if (!v || !v->is_array()) return out;
    for (const Json& e : *v) {
        if (e.is_object()) out.append(&e);
    }
    return out;
}

const Json& Summary::map(const char* key) const {
    static const Json empty = Json::object();
    const Json* v = find(json_, key);
    return v && v->is_object() ? *v : empty;
}

QSet<QString> Summary::calendar() const {
    QSet<QString> days;
    const Json* v = find(json_, "calendar");
    if (!v || !v->is_array()) return days;
    for (const Json& e : *v) days.insert(e.is_string() ? e.get<QString>() : QString::fromUtf8(dumpJson(e)));
    return days;
}

QList<HistoryRow> Summary::history() const {
    return readAll<HistoryRow>(list("history"), "history row", [](const Json& e) { return HistoryRow::fromJson(e); });
}

QList<SummaryWeek> Summary::weeks() const {
    return readAll<SummaryWeek>(list("weeks"), "week", [](const Json& e) {
        SummaryWeek week;
        week.start = requiredTime(e, "start");
        week.accuracy = optNumber(e, "accuracy");
        week.questions = optTruncated(e, "questions").value_or(0);
        return week;
    });
}

int Summary::weekDays() const {
    return orMissing("the week's days", [&] { return optTruncated(map("week"), "days"); }).value_or(0);
}

int Summary::weekQuestions() const {
    return orMissing("the week's questions", [&] { return optTruncated(map("week"), "questions"); }).value_or(0);
}

std::map<qint64, SummarySubject> Summary::subjects() const {
    std::map<qint64, SummarySubject> out;
    const auto rows = readAll<std::pair<qint64, SummarySubject>>(list("subjects"), "subject", [](const Json& e) {
        const std::optional<double> id = optNumber(e, "id");
        if (!id) bad("id", "is missing");
        if (!(std::abs(*id) < 9.0e15)) bad("id", "is out of range");
        SummarySubject subject;
        subject.accuracy = optNumber(e, "accuracy");
        subject.coverage = optNumber(e, "coverage").value_or(0.0);
        subject.readiness = optNumber(e, "readiness");
        subject.state = stateOf(e);
        return std::pair{qint64(std::trunc(*id)), subject};
    });
    for (const auto& [id, subject] : rows) out[id] = subject;
    return out;
}

QList<SummaryAchievement> Summary::achievements() const {
    return readAll<SummaryAchievement>(list("achievements"), "achievement", [](const Json& e) {
        SummaryAchievement a;
        a.type = optText(e, "type").value_or(QString());
        a.title = optText(e, "title").value_or(QString());
        a.detail = optText(e, "detail").value_or(QString());
        a.earnedAt = requiredTime(e, "earned_at");
        return a;
    });
}

std::optional<QString> Summary::school() const {
    return orMissing("the school", [&] { return optText(map("plan"), "school"); });
}

std::optional<QString> Summary::className() const {
    return orMissing("the class", [&] { return optText(map("plan"), "class"); });
}

} // namespace qb
