#include "quillbrook/teacher/scores/score_drafts.h"

#include "quillbrook/teacher/record_json.h"

namespace qb {

using namespace records;

namespace {

QString orMark(const QString& text) { return text.isEmpty() ? QStringLiteral("?") : text; }

std::string tagKey(const QString& tag) { return tag.toStdString(); }

// An object's keys (and, for conflicts, values) as texts.
Json textKeyed(const Json& value, bool textValues) {
    Json out = Json::object();
    if (!value.is_object()) return out;
    for (const auto& [key, item] : value.items()) out[key] = textValues ? Json(textOf(item)) : item;
    return out;
}

std::optional<QString> optTextOf(const Json& json, std::string_view key) {
    const Json& value = valueAt(json, key);
    if (value.is_null()) return std::nullopt;
    return textOf(value);
}

} // namespace

FName FName::of(const Json& json) {
    if (json.is_null()) return {};
    if (!json.is_object()) throw JsonError("name", "a name is not an object");
    return {optString(json, "t").value_or(QString()), optString(json, "k").value_or(QString())};
}

ScoreDraft::ScoreDraft(QString kind, FName klass, FName session, std::optional<FName> subject, FName term,
                       QString which)
    : kind(std::move(kind)), klass(std::move(klass)), subject(std::move(subject)), term(std::move(term)),
      session(std::move(session)), which(std::move(which)) {}

ScoreDraft ScoreDraft::fromJson(Json json) {
    ScoreDraft d;
    d.kind = optString(json, "kind").value_or(QStringLiteral("normal"));
    d.klass = FName::of(valueAt(json, "class"));
    if (const Json& subject = valueAt(json, "subject"); !subject.is_null()) d.subject = FName::of(subject);
    d.term = FName::of(valueAt(json, "term"));
    d.session = FName::of(valueAt(json, "session"));
    d.which = optString(json, "which").value_or(QStringLiteral("end"));
    if (const Json& setup = valueAt(json, "setup"); !setup.is_null()) d.setup = setup;
    if (const Json& maxima = valueAt(json, "maxima"); !maxima.is_null()) d.maxima = maxima;
    d.setupEdits = optTruncated(json, "setup_edits").value_or(0);
    // The rows' keys are texts already: a sheet's rows move over whole
    // instead of being copied one by one on every keystroke's read.
    if (json.is_object())
        if (const auto rows = json.find("rows"); rows != json.end() && rows->is_object()) d.rows = std::move(*rows);
    d.queued = flag(json, "queued");
    if (const Json& inflight = valueAt(json, "inflight"); !inflight.is_null()) d.inflight = inflight;
    d.conflicts = textKeyed(valueAt(json, "conflicts"), true);
    d.status = optTextOf(json, "status");
    d.message = optTextOf(json, "message");
    d.sentAt = optTextOf(json, "sent_at");
    return d;
}

Json ScoreDraft::toJson() const {
    Json out = Json::object();
    out["kind"] = kind;
    out["class"] = klass.toJson();
    out["subject"] = subject ? subject->toJson() : Json();
    out["term"] = term.toJson();
    out["session"] = session.toJson();
    out["which"] = which;
    out["setup"] = setup.value_or(Json());
    out["maxima"] = maxima.value_or(Json());
    out["setup_edits"] = setupEdits;
    out["rows"] = rows;
    out["queued"] = queued;
    out["inflight"] = inflight.value_or(Json());
    out["conflicts"] = conflicts;
    out["status"] = orNull(status);
    out["message"] = orNull(message);
    out["sent_at"] = orNull(sentAt);
    return out;
}

QString ScoreDraft::key() const { return keyOf(kind, klass, subject, term, which); }

QString ScoreDraft::keyOf(const QString& kind, const FName& klass, const std::optional<FName>& subject,
                          const FName& term, const QString& which) {
    return QStringList{kind, klass.k, subject ? subject->k : QString(), term.k, which}.join(QLatin1Char('|'));
}

QStringList ScoreDraft::sendable() const {
    QStringList out;
    for (const auto& [tag, row] : rows.items())
        if (!conflicts.contains(tag)) out << QString::fromStdString(tag);
    return out;
}

bool ScoreDraft::hasWork() const { return !sendable().isEmpty() || setup || maxima; }

QString ScoreDraft::title() const {
    QStringList parts{klass.t};
    if (subject) parts << subject->t;
    parts << term.t;
    if (kind == QLatin1String("kinder") && which == QLatin1String("mid")) parts << QStringLiteral("mid-term");
    return parts.join(QStringLiteral(" · "));
}

const Json* ScoreDraft::typedRow(const QString& tag) const {
    if (!rows.is_object()) return nullptr;
    const auto row = rows.find(tagKey(tag));
    return row != rows.end() && row->is_object() ? &*row : nullptr;
}

void ScoreDraft::setRow(const QString& tag, const QString& stamp, const Json& values) {
    Json row = values.is_object() ? values : Json::object();
    const auto existing = rows.find(tagKey(tag));
    const bool had = existing != rows.end() && existing->is_object();
    const Json oldStamp = had ? existing->value("stamp", Json()) : Json();
    row["stamp"] = oldStamp.is_null() ? Json(stamp) : oldStamp;
    qint64 edits = 0;
    if (had) {
        const Json& count = existing->value("edits", Json());
        if (count.is_number())
            edits = intFromDouble(count.get<double>(), 0, std::numeric_limits<int>::max()).value_or(0);
    }
    row["edits"] = edits + 1;
    rows[tagKey(tag)] = std::move(row);
}

void ScoreDraft::setSetup(std::optional<Json> change) {
    setup = std::move(change);
    ++setupEdits;
}

void ScoreDraft::setMaxima(Json list) {
    maxima = std::move(list);
    ++setupEdits;
}

void ScoreDraft::takeTheirs(const QString& tag) {
    rows.erase(tagKey(tag));
    conflicts.erase(tagKey(tag));
}

void ScoreDraft::keepMine(const QString& tag, const QString& stamp) {
    const auto row = rows.find(tagKey(tag));
    if (row == rows.end()) return;
    if (row->is_object()) (*row)["stamp"] = stamp;
    conflicts.erase(tagKey(tag));
}

Json ScoreDraft::payload(const QString& uuid) const {
    Json out = Json::object();
    out["uuid"] = uuid;
    out["kind"] = kind;
    out["class"] = orMark(klass.t);
    out["subject"] = subject ? Json(subject->t) : Json();
    out["term"] = orMark(term.t);
    out["session"] = orMark(session.t);
    out["k"] = Json{{"class", klass.k},
                    {"subject", subject ? Json(subject->k) : Json()},
                    {"term", term.k},
                    {"session", session.k}};
    out["which"] = which;
    if (setup) out["setup"] = *setup;
    if (maxima) out["maxima"] = *maxima;
    Json list = Json::array();
    const bool kinder = kind == QLatin1String("kinder");
    for (const QString& tag : sendable()) {
        const Json& row = rows.at(tagKey(tag));
        Json item = Json::object();
        item["tag"] = tag;
        const Json stamp = row.is_object() ? row.value("stamp", Json()) : Json();
        item["stamp"] = stamp.is_null() ? Json("") : stamp;
        if (row.is_object()) {
            for (const auto& [key, value] : row.items()) {
                if (key == "stamp" || key == "edits") continue;
                if (kinder && key == "grades") {
                    Json grades = Json::array();
                    if (value.is_object()) {
                        for (const auto& [itemKey, grade] : value.items()) {
                            const Json g = grade.is_object() ? grade : Json::object();
                            const Json comment = g.value("comment", Json());
                            grades.push_back(Json{{"item_k", itemKey},
                                                  {"grade_k", g.value("grade", Json())},
                                                  {"comment", comment.is_null() ? Json("") : comment}});
                        }
                    }
                    item["grades"] = std::move(grades);
                } else {
                    item[key] = value;
                }
            }
        }
        list.push_back(std::move(item));
    }
    out["rows"] = std::move(list);
    return out;
}

} // namespace qb
