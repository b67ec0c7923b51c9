#include "quillbrook/exam/exam_section.h"

#include <algorithm>

namespace qb {
namespace {
constexpr qint64 kMaxQuestions = 100000;
}

Json ExamSection::toJson() const {
    return Json{{"subject_id", subjectId}, {"name", name}, {"from", from}, {"count", count}};
}

QList<ExamSection> ExamSection::listFrom(const Json& value) {
    QList<ExamSection> sections;
    if (!value.is_array()) return sections;
    for (const Json& entry : value) {
        if (!entry.is_object()) continue;
        ExamSection section;
        if (const auto id = entry.find("subject_id"); id != entry.end() && id->is_number_integer())
            section.subjectId = id->get<qint64>();
        if (const auto name = entry.find("name"); name != entry.end() && name->is_string())
            section.name = name->get<QString>();
        // Positions and counts are kept within any paper's length.
        if (const auto from = entry.find("from"); from != entry.end() && from->is_number_integer())
            section.from = int(std::clamp<qint64>(from->get<qint64>(), 0, kMaxQuestions));
        if (const auto count = entry.find("count"); count != entry.end() && count->is_number_integer())
            section.count = int(std::clamp<qint64>(count->get<qint64>(), 0, kMaxQuestions));
        sections.append(section);
    }
    return sections;
}

Json ExamSection::listToJson(const QList<ExamSection>& sections) {
    Json list = Json::array();
    for (const ExamSection& section : sections) list.push_back(section.toJson());
    return list;
}

} // namespace qb
