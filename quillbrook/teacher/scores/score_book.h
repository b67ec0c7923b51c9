#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/rubric_sheet.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/scores/special_sheet.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qb {

// One student of a class in the score book.
struct ScoreStudent {
    QString tag;
    QString name;

    // "tag" (a text, required) and "name" (empty when missing); JsonError
    // otherwise.
    static ScoreStudent fromJson(const Json& json);
};

// One class of the score book, a view over its JSON object.
class ScoreClass {
public:
    explicit ScoreClass(Json json) : node_(std::move(json)) {}
    explicit ScoreClass(JsonNode node) : node_(std::move(node)) {}

    // "normal" (also when missing), "special" or "kinder".
    QString kind() const;
    // FName::of the class's "class".
    FName name() const;
    // Each entry of "students", in order; empty when missing.
    QList<ScoreStudent> students() const;
    // The class's sheets of each kind, each only over an object.
    std::optional<NormalClass> normal() const;
    std::optional<SpecialClass> special() const;
    std::optional<Rubric> rubric() const;
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

// What Scoreloft holds for the teacher's scores, as the service last gave
// it: a read-only view over the stored reply of GET "/school/scores". The
// getters read the JSON at every call and cache nothing.
class ScoreBook {
public:
    explicit ScoreBook(Json json) : node_(json.is_object() ? std::move(json) : Json::object()) {}

    // True only for the JSON value true.
    bool enabled() const;
    std::optional<QString> message() const;
    // The "book" object, or an empty object when missing or null.
    const Json& book() const;
    FName session() const;
    std::optional<FName> currentTerm() const;
    QList<FName> terms() const;
    QList<FName> subjects() const;
    QList<ScoreClass> classes() const;
    // A student's id in this system (-1 when the key is not a whole number)
    // -> the student's tag in the book.
    QMap<qint64, QString> tagsByStudent() const;
    QMap<QString, qint64> subjectIds() const;
    QMap<QString, qint64> classIds() const;
    const Json& json() const { return node_.get(); }

private:
    QList<FName> names(const char* key) const;
    QMap<QString, qint64> idMap(const char* key) const;

    JsonNode node_;
};

} // namespace qb
