#pragma once

// The nursery and kindergarten rubric of a class in the score book: for
// each child and term, a grade from the admin's scale and a comment against
// each item of a template grouped by areas. An immutable view over the
// book's JSON that reads it at every call; a malformed book fails the
// getter that reads it with ScoreBookError.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/scores/sheet_json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qb {

// One grade of the admin's scale.
struct RubricGrade {
    FName grade;
    FName shortName;
};

// One item a child is graded on.
struct RubricItem {
    FName area;
    FName item;
};

// A child's grade and comment for one item.
struct RubricMark {
    QString comment;
    std::optional<QString> grade; // the grade's key; none when its text is empty
    friend bool operator==(const RubricMark&, const RubricMark&) = default;
};

// One child's result for one term and part of it.
class RubricResult {
public:
    explicit RubricResult(Json json) : node_(std::move(json)) {}
    explicit RubricResult(JsonNode node) : node_(std::move(node)) {}

    QString tag() const; // required
    FName term() const;
    // "mid" or "end" (also when missing).
    QString which() const;
    QString age() const;
    QString stamp() const;
    // Item key -> mark; a later entry for an item replaces an earlier one.
    QMap<QString, RubricMark> grades() const;
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

// A class's "rubric" entry. json()'s "advanced" says the items are grouped by areas.
class Rubric {
public:
    explicit Rubric(Json json) : node_(std::move(json)) {}
    explicit Rubric(JsonNode node) : node_(std::move(node)) {}

    QList<RubricGrade> scale() const;
    // Every item the admin set.
    QList<RubricItem> itemTemplate() const;
    QList<FName> areas() const;
    QList<RubricResult> results() const;
    // The items chosen for the term: none when the term has no sheet or its
    // sheet no "items" (an empty list is a choice of none).
    std::optional<QList<RubricItem>> items(const FName& term) const;
    // "only": a comment per item and no grade; "both": both; else grades alone.
    QString comment() const;
    bool grades() const { return comment() != QLatin1String("only"); }
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

} // namespace qb
