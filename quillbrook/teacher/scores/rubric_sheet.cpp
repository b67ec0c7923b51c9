#include "quillbrook/teacher/scores/rubric_sheet.h"

#include "quillbrook/teacher/scores/sheet_json.h"

namespace qb {

using namespace sheets;

namespace {

RubricItem itemOf(const Json& entry) { return RubricItem{nameAt(mapOf(entry), "area"), nameAt(entry, "item")}; }

} // namespace

// ---- RubricResult ----------------------------------------------------------------

QString RubricResult::tag() const { return requiredTextAt(json(), "tag"); }
FName RubricResult::term() const { return nameAt(json(), "term"); }
QString RubricResult::which() const { return optTextAt(json(), "which").value_or(QStringLiteral("end")); }
QString RubricResult::age() const { return textAt(json(), "age"); }
QString RubricResult::stamp() const { return textAt(json(), "stamp"); }

QMap<QString, RubricMark> RubricResult::grades() const {
    QMap<QString, RubricMark> out;
    for (const Json& entry : listAt(json(), "grades")) {
        const FName grade = nameAt(mapOf(entry), "grade");
        out.insert(nameAt(entry, "item").k,
                   RubricMark{textAt(entry, "comment"), grade.t.isEmpty() ? std::nullopt : std::optional(grade.k)});
    }
    return out;
}

// ---- Rubric ----------------------------------------------------------------------

QList<RubricGrade> Rubric::scale() const {
    QList<RubricGrade> out;
    for (const Json& entry : listAt(json(), "scale"))
        out.append(RubricGrade{nameAt(mapOf(entry), "grade"), nameAt(entry, "short")});
    return out;
}

QList<RubricItem> Rubric::itemTemplate() const {
    QList<RubricItem> out;
    for (const Json& entry : listAt(json(), "template")) out.append(itemOf(entry));
    return out;
}

QList<FName> Rubric::areas() const {
    QList<FName> out;
    for (const Json& entry : listAt(json(), "areas")) out.append(reading([&] { return FName::of(entry); }));
    return out;
}

QList<RubricResult> Rubric::results() const { return taggedViews<RubricResult>(node_, listAt(json(), "results")); }

std::optional<QList<RubricItem>> Rubric::items(const FName& term) const {
    for (const Json& entry : listAt(json(), "sheets")) {
        if (nameAt(mapOf(entry), "term") != term) continue;
        if (at(entry, "items").is_null()) return std::nullopt;
        QList<RubricItem> out;
        for (const Json& item : listAt(entry, "items")) out.append(itemOf(item));
        return out;
    }
    return std::nullopt;
}

QString Rubric::comment() const { return textAt(json(), "comment"); }

} // namespace qb
