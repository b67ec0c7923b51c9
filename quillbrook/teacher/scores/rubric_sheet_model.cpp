#include "quillbrook/teacher/scores/rubric_sheet_model.h"

#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/scores/sheet_rules.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace qb {

namespace {

QString rubricText(const Json& map, const char* key) {
    if (!map.is_object()) return {};
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? QString() : records::textOf(*found);
}

const Json* entryOf(const Json& row, const QString& itemKey) {
    if (!row.is_object()) return nullptr;
    const auto grades = row.find("grades");
    if (grades == row.end() || !grades->is_object()) return nullptr;
    const auto entry = grades->find(itemKey.toStdString());
    return entry == grades->end() ? nullptr : &*entry;
}

} // namespace

Json SheetItem::toSetup() const {
    if (typed) return Json{{"area_k", area.k}, {"text", item.t}};
    return Json{{"area_k", area.k}, {"item_k", item.k}};
}

FName typedItem(const QString& words) {
    QString text = words;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = text.trimmed();
    QString keyed = text;
    keyed.replace(QLatin1Char('\''), QStringLiteral("&prime;"));
    keyed.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    keyed.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    keyed.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return FName{text, QString::fromLatin1(keyed.toUtf8().toBase64())};
}

QString itemText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("&prime;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    return out;
}

namespace rubric {

QString otherHalf(const QString& which) { return which == QLatin1String("end") ? QStringLiteral("mid") : QStringLiteral("end"); }

QString draftKey(const FName& klass, const FName& term, const QString& which) {
    return ScoreDraft::keyOf(QStringLiteral("kinder"), klass, std::nullopt, term, which);
}

std::optional<Json> pendingSetup(const std::optional<ScoreDraft>& own, const std::optional<ScoreDraft>& other) {
    for (const std::optional<ScoreDraft>* draft : {&own, &other}) {
        if (!*draft || !(*draft)->setup || !(*draft)->setup->is_object()) continue;
        const auto items = (*draft)->setup->find("items");
        if (items != (*draft)->setup->end() && items->is_array()) return *items;
    }
    return std::nullopt;
}

QString areaName(const Rubric& rubric, const QString& key) {
    for (const FName& area : rubric.areas())
        if (area.k == key) return area.t;
    for (const RubricItem& item : rubric.itemTemplate())
        if (item.area.k == key) return item.area.t;
    if (key.isEmpty()) return {};
    const auto decoded = QByteArray::fromBase64Encoding(key.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    // Not base64: the key is all there is to show.
    if (!decoded) return key;
    return QString::fromUtf8(*decoded);
}

QList<SheetItem> templateItems(const Rubric& rubric) {
    QList<SheetItem> out;
    for (const RubricItem& item : rubric.itemTemplate()) out.append(SheetItem{item.area, item.item, false});
    return out;
}

QList<SheetItem> items(const Rubric& rubric, const FName& term, const std::optional<Json>& setupItems) {
    const std::optional<QList<RubricItem>> termItems = rubric.items(term);
    QList<SheetItem> out;
    if (!setupItems) {
        if (termItems)
            for (const RubricItem& item : *termItems) out.append(SheetItem{item.area, item.item, false});
        return out;
    }
    QHash<QString, FName> names;
    for (const RubricItem& item : rubric.itemTemplate()) names.insert(item.item.k, item.item);
    if (termItems)
        for (const RubricItem& item : *termItems) names.insert(item.item.k, item.item);
    for (const Json& entry : *setupItems) {
        if (!entry.is_object()) continue;
        const QString areaKey = rubricText(entry, "area_k");
        SheetItem item{FName{areaName(rubric, areaKey), areaKey}, {}, false};
        if (!entry.contains("item_k")) {
            item.item = typedItem(rubricText(entry, "text"));
            item.typed = true;
        } else {
            const QString key = rubricText(entry, "item_k");
            item.item = names.value(key, FName{key, key});
        }
        out.append(item);
    }
    // QString's < compares UTF-16 code units.
    std::stable_sort(out.begin(), out.end(), [](const SheetItem& a, const SheetItem& b) {
        if (a.area.t != b.area.t) return a.area.t < b.area.t;
        return a.item.t < b.item.t;
    });
    return out;
}

std::optional<RubricResult> resultOf(const Rubric& rubric, const FName& term, const QString& which, const QString& tag) {
    for (const RubricResult& result : rubric.results())
        if (result.which() == which && result.term() == term && result.tag() == tag) return result;
    return std::nullopt;
}

const Json* typedRow(const std::optional<ScoreDraft>& draft, const QString& tag) {
    return draft ? draft->typedRow(tag) : nullptr;
}

Json current(const std::optional<ScoreDraft>& draft, const std::optional<RubricResult>& result, const QString& tag) {
    if (const Json* row = typedRow(draft, tag)) return *row;
    Json grades = Json::object();
    if (result)
        for (const auto& [key, mark] : result->grades().asKeyValueRange())
            grades[key.toStdString()] = Json{{"grade", mark.grade ? Json(*mark.grade) : Json()}, {"comment", mark.comment}};
    return Json{{"age", result ? result->age() : QString()}, {"grades", std::move(grades)}};
}

QString gradeIn(const Json& row, const QString& itemKey) {
    const Json* entry = entryOf(row, itemKey);
    return entry ? rubricText(*entry, "grade") : QString();
}

QString commentIn(const Json& row, const QString& itemKey) {
    const Json* entry = entryOf(row, itemKey);
    return entry ? rubricText(*entry, "comment") : QString();
}

QStringList done(const Json& row, const QList<SheetItem>& items) {
    // One pass over the row's grades: a list redraws the counts of every child.
    QSet<QString> marked;
    if (row.is_object())
        if (const auto grades = row.find("grades"); grades != row.end() && grades->is_object())
            for (auto entry = grades->cbegin(); entry != grades->cend(); ++entry)
                if (!rubricText(*entry, "grade").isEmpty() || !rubricText(*entry, "comment").isEmpty())
                    marked.insert(QString::fromStdString(entry.key()));
    QStringList out;
    for (const SheetItem& item : items)
        if (marked.contains(item.item.k)) out.append(item.item.k);
    return out;
}

Json changed(const Json& row, const QString& itemKey, const Change& change) {
    Json out = copyJson(row);
    if (!out.is_object()) out = Json::object();
    Json& grades = out["grades"];
    if (!grades.is_object()) grades = Json::object();
    Json& entry = grades[itemKey.toStdString()];
    if (!entry.is_object()) entry = Json{{"grade", nullptr}, {"comment", ""}};
    if (change.clearGrade)
        entry["grade"] = nullptr;
    else if (change.grade)
        entry["grade"] = *change.grade;
    if (change.comment) entry["comment"] = *change.comment;
    return out;
}

QList<DialogArea> dialogAreas(const Rubric& rubric, const QList<SheetItem>& start) {
    QList<DialogArea> out;
    const bool advanced = records::flag(rubric.json(), "advanced");
    if (!advanced) {
        DialogArea single;
        for (const SheetItem& item : start)
            single.lines.append(DialogLine{item.typed ? std::nullopt : std::optional(item.item), itemText(item.item.t)});
        out.append(single);
        return out;
    }
    const auto areaAt = [&out](const QString& key) -> DialogArea* {
        for (DialogArea& a : out)
            if (a.area.k == key) return &a;
        return nullptr;
    };
    for (const FName& area : rubric.areas())
        if (!areaAt(area.k)) out.append(DialogArea{area, {}});
    for (const SheetItem& item : start)
        if (!areaAt(item.area.k)) out.append(DialogArea{item.area, {}});
    for (const SheetItem& item : start)
        areaAt(item.area.k)->lines.append(DialogLine{item.typed ? std::nullopt : std::optional(item.item), itemText(item.item.t)});
    return out;
}

QList<SheetItem> dialogResult(const QList<DialogArea>& areas) {
    QList<SheetItem> out;
    QSet<QString> seen;
    for (const DialogArea& area : areas)
        for (const DialogLine& line : area.lines) {
            const QString text = line.text.trimmed();
            if (text.isEmpty()) continue; // a cleared line takes the item out
            SheetItem item{area.area, {}, false};
            if (line.original && itemText(line.original->t) == text) {
                item.item = *line.original;
            } else {
                item.item = typedItem(text);
                item.typed = true;
            }
            const QString pair = area.area.k + QLatin1Char('|') + item.item.k;
            if (seen.contains(pair)) continue;
            seen.insert(pair);
            out.append(item);
        }
    return out;
}

} // namespace rubric

} // namespace qb
