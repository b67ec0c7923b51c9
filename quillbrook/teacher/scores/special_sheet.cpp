#include "quillbrook/teacher/scores/special_sheet.h"

#include "quillbrook/teacher/record_json.h"

namespace qb {

using namespace sheets;

SpecialSubject SpecialSubject::fromJson(const Json& json) {
    return reading([&] {
        mapOf(json);
        SpecialSubject subject;
        subject.subject = nameAt(json, "subject");
        subject.enterable = records::flag(json, "enterable");
        const Json& type = at(json, "type");
        subject.letters = type.is_string() && type.get<QString>() == QLatin1String("ABCDE");
        subject.score = optTextAt(json, "score").value_or(QStringLiteral("100"));
        subject.group = optTextAt(json, "group");
        for (const Json& entry : listAt(json, "sheets")) {
            const Json& sheet = mapOf(entry);
            SpecialSheet out{nameAt(sheet, "term"), {}, optTextAt(sheet, "exam_max")};
            for (const Json& column : listAt(sheet, "columns"))
                out.columns.append(SpecialColumn{textAt(mapOf(column), "name"), textAt(column, "max")});
            subject.sheets.append(std::move(out));
        }
        return subject;
    });
}

std::optional<SpecialSheet> SpecialSubject::sheet(const FName& term) const {
    for (const SpecialSheet& s : sheets)
        if (s.term == term) return s;
    return std::nullopt;
}

FName SpecialMark::subject() const { return nameAt(json(), "subject"); }
FName SpecialMark::term() const { return nameAt(json(), "term"); }
QString SpecialMark::tag() const { return requiredTextAt(json(), "tag"); }
QStringList SpecialMark::scores() const { return textsAt(json(), "scores"); }
QString SpecialMark::exam() const { return textAt(json(), "exam"); }
QString SpecialMark::total() const { return textAt(json(), "total"); }
QString SpecialMark::comment() const { return textAt(json(), "comment"); }
QString SpecialMark::stamp() const { return textAt(json(), "stamp"); }

QList<SpecialSubject> SpecialClass::subjects() const {
    QList<SpecialSubject> out;
    for (const Json& entry : listAt(json(), "subjects")) out.append(SpecialSubject::fromJson(entry));
    return out;
}

QList<SpecialMark> SpecialClass::marks() const { return taggedViews<SpecialMark>(node_, listAt(json(), "marks")); }

QList<TermLock> SpecialClass::locks() const { return TermLock::list(at(json(), "locks")); }

} // namespace qb
