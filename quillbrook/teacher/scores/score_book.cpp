#include "quillbrook/teacher/scores/score_book.h"

#include "quillbrook/teacher/record_json.h"

#include <cmath>
#include <limits>

namespace qb {

using records::textOf;
using records::valueAt;

namespace {

const Json& listAt(const Json& obj, std::string_view key) {
    static const Json none = Json::array();
    const Json& value = valueAt(obj, key);
    return value.is_array() ? value : none;
}

const Json& objectAt(const Json& obj, std::string_view key) {
    static const Json none = Json::object();
    const Json& value = valueAt(obj, key);
    return value.is_object() ? value : none;
}

// A number cut to a whole number; none when it is not a number or does not fit.
std::optional<qint64> wholeOf(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (!value.is_number()) return std::nullopt;
    const double cut = std::trunc(value.get<double>());
    if (!std::isfinite(cut) || std::abs(cut) > 9.0e15) return std::nullopt;
    return qint64(cut);
}

} // namespace

// ---- ScoreStudent --------------------------------------------------------------

ScoreStudent ScoreStudent::fromJson(const Json& json) {
    ScoreStudent student;
    student.tag = readString(json, "tag");
    student.name = optString(json, "name").value_or(QString());
    return student;
}

// ---- ScoreClass ----------------------------------------------------------------

QString ScoreClass::kind() const {
    const Json& kind = valueAt(json(), "kind");
    return kind.is_string() ? kind.get<QString>() : QStringLiteral("normal");
}

FName ScoreClass::name() const { return FName::of(valueAt(json(), "class")); }

QList<ScoreStudent> ScoreClass::students() const {
    return sheets::reading([&] {
        QList<ScoreStudent> out;
        for (const Json& entry : listAt(json(), "students")) out << ScoreStudent::fromJson(entry);
        return out;
    });
}

std::optional<NormalClass> ScoreClass::normal() const {
    const Json& entry = sheets::at(json(), "normal");
    return entry.is_object() ? std::optional(NormalClass(node_.child(entry))) : std::nullopt;
}

std::optional<SpecialClass> ScoreClass::special() const {
    const Json& entry = sheets::at(json(), "special");
    return entry.is_object() ? std::optional(SpecialClass(node_.child(entry))) : std::nullopt;
}

std::optional<Rubric> ScoreClass::rubric() const {
    const Json& entry = sheets::at(json(), "rubric");
    return entry.is_object() ? std::optional(Rubric(node_.child(entry))) : std::nullopt;
}

// ---- ScoreBook -----------------------------------------------------------------

bool ScoreBook::enabled() const { return records::flag(json(), "enabled"); }

std::optional<QString> ScoreBook::message() const {
    const Json& message = valueAt(json(), "message");
    if (!message.is_string()) return std::nullopt;
    return message.get<QString>();
}

const Json& ScoreBook::book() const { return objectAt(json(), "book"); }

FName ScoreBook::session() const { return FName::of(valueAt(book(), "session")); }

std::optional<FName> ScoreBook::currentTerm() const {
    const Json& b = book();
    const Json& term = valueAt(b, "current_term");
    if (term.is_null()) return std::nullopt;
    return FName::of(term);
}

QList<FName> ScoreBook::names(const char* key) const {
    QList<FName> out;
    const Json& b = book();
    for (const Json& entry : listAt(b, key)) out << FName::of(entry);
    return out;
}

QList<FName> ScoreBook::terms() const { return names("terms"); }
QList<FName> ScoreBook::subjects() const { return names("subjects"); }

QList<ScoreClass> ScoreBook::classes() const {
    QList<ScoreClass> out;
    const Json& b = book();
    for (const Json& entry : listAt(b, "classes")) out << ScoreClass(node_.child(entry));
    return out;
}

QMap<qint64, QString> ScoreBook::tagsByStudent() const {
    QMap<qint64, QString> out;
    for (const auto& [key, value] : objectAt(json(), "students").items()) {
        bool ok = false;
        const qint64 id = QString::fromStdString(key).trimmed().toLongLong(&ok);
        out.insert(ok ? id : -1, textOf(value));
    }
    return out;
}

QMap<QString, qint64> ScoreBook::idMap(const char* key) const {
    QMap<QString, qint64> out;
    for (const auto& [name, value] : objectAt(json(), key).items())
        if (const auto id = wholeOf(value)) out.insert(QString::fromStdString(name), *id);
    return out;
}

QMap<QString, qint64> ScoreBook::subjectIds() const { return idMap("subject_ids"); }
QMap<QString, qint64> ScoreBook::classIds() const { return idMap("class_ids"); }

} // namespace qb
