#pragma once

// What a nursery rubric sheet shows and stores, without widgets: the items
// in force (the term's, or a setup the teacher checked or changed on either
// half of the term), typed items and their keys, area names, a child's row
// and the items done, one item's change, and the items dialog's areas,
// lines and answer.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/rubric_sheet.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// One item of a rubric sheet: Scoreloft's own, or words typed here (typed:
// no key of Scoreloft's yet).
struct SheetItem {
    FName area;
    FName item;
    bool typed = false;

    // {"area_k", "item_k"} for Scoreloft's item; {"area_k", "text"} for a typed one.
    Json toSetup() const;
    friend bool operator==(const SheetItem& a, const SheetItem& b) {
        return a.area.k == b.area.k && a.area.t == b.area.t && a.item.k == b.item.k && a.item.t == b.item.t &&
               a.typed == b.typed;
    }
};

// The name of typed words: line ends made LF and blanks trimmed for the
// text; the key is the padded base64 of the UTF-8 of that text with ' > < "
// written as Scoreloft's entities (an ampersand stays), as Scoreloft keys it.
FName typedItem(const QString& words);
// An item text from Scoreloft as shown: its four entities turned back.
QString itemText(const QString& text);

namespace rubric {

// "mid" for "end", else "end".
QString otherHalf(const QString& which);
// The draft key of a kinder sheet of the class, term and half.
QString draftKey(const FName& klass, const FName& term, const QString& which);
// The setup's "items" of the first of the drafts (this half's, then the
// other's) that has one.
std::optional<Json> pendingSetup(const std::optional<ScoreDraft>& own, const std::optional<ScoreDraft>& other);
// The text of an area key: the rubric's areas, then the template's; else
// the text the key holds in base64; else (not base64) the key itself.
QString areaName(const Rubric& rubric, const QString& key);
// The items in force: the term's in Scoreloft's order without a setup;
// else the setup's, sorted by area text and then item text.
QList<SheetItem> items(const Rubric& rubric, const FName& term, const std::optional<Json>& setupItems);
// The admin's template items, not typed.
QList<SheetItem> templateItems(const Rubric& rubric);
// The child's stored result for the term and half.
std::optional<RubricResult> resultOf(const Rubric& rubric, const FName& term, const QString& which, const QString& tag);
// The draft's row of the child, or null.
const Json* typedRow(const std::optional<ScoreDraft>& draft, const QString& tag);
// The draft's row of the child, else one made from the stored result.
Json current(const std::optional<ScoreDraft>& draft, const std::optional<RubricResult>& result, const QString& tag);
// The item's grade key (empty for none) and comment in the row.
QString gradeIn(const Json& row, const QString& itemKey);
QString commentIn(const Json& row, const QString& itemKey);
// The keys of the items with a grade or a comment.
QStringList done(const Json& row, const QList<SheetItem>& items);

// One item's change on a copy of the row: a grade, none (clear), and/or a comment.
struct Change {
    std::optional<QString> grade;
    bool clearGrade = false;
    std::optional<QString> comment;
};
Json changed(const Json& row, const QString& itemKey, const Change& change);

// The items dialog: the areas shown (one without a name unless the rubric
// is "advanced"), each with its lines.
struct DialogLine {
    std::optional<FName> original; // Scoreloft's item the line started from
    QString text;
};
struct DialogArea {
    FName area;
    QList<DialogLine> lines;
};
QList<DialogArea> dialogAreas(const Rubric& rubric, const QList<SheetItem>& start);
// The items the lines give: empty lines dropped, Scoreloft's item kept
// while its words stand, the first of each area and item.
QList<SheetItem> dialogResult(const QList<DialogArea>& areas);

} // namespace rubric

} // namespace qb
