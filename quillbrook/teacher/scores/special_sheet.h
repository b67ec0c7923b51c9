#pragma once

// The special mark sheets of a class in the score book: per subject and
// term its own columns with their maxima, an exam maximum and a full score,
// letter grades, and subjects that group others. Immutable views over the
// book's JSON that read it at every call; a malformed book fails the getter
// that reads it with ScoreBookError.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/scores/sheet_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// One column of a special sheet.
struct SpecialColumn {
    QString name;
    QString max; // the column's highest score
};

// One term's sheet of a subject.
struct SpecialSheet {
    FName term;
    QList<SpecialColumn> columns;
    std::optional<QString> examMax;
};

// One subject of a class's special sheets.
struct SpecialSubject {
    FName subject;
    bool enterable = false; // false for a group, which Scoreloft adds up
    bool letters = false;   // graded A to E ("type" "ABCDE")
    QString score = QStringLiteral("100"); // the full score, columns and exam together
    std::optional<QString> group;          // the group it is part of
    QList<SpecialSheet> sheets;

    static SpecialSubject fromJson(const Json& json);
    // The first sheet of the term, or none.
    std::optional<SpecialSheet> sheet(const FName& term) const;
};

// One student's stored mark for one subject and term. json() is the mark
// as the book has it ("ca_total" is read there).
class SpecialMark {
public:
    explicit SpecialMark(Json json) : node_(std::move(json)) {}
    explicit SpecialMark(JsonNode node) : node_(std::move(node)) {}

    FName subject() const;
    FName term() const;
    QString tag() const;       // required
    QStringList scores() const; // the typed column scores, in column order
    QString exam() const;
    QString total() const;
    QString comment() const;
    QString stamp() const;
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

// A class's "special" entry.
class SpecialClass {
public:
    explicit SpecialClass(Json json) : node_(std::move(json)) {}
    explicit SpecialClass(JsonNode node) : node_(std::move(node)) {}

    QList<SpecialSubject> subjects() const;
    QList<SpecialMark> marks() const;
    QList<TermLock> locks() const;
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

} // namespace qb
