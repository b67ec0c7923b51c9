#include "quillbrook/app/student_info.h"

#include <QRegularExpression>

namespace qb {

QString StudentInfo::firstName() const {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return name.trimmed().split(space, Qt::SkipEmptyParts).value(0);
}

StudentInfo StudentInfo::fromJson(const Json& json) {
    if (!json.is_object()) throw JsonError("student", "the student is not an object");
    StudentInfo student;
    student.raw = json;
    if (const auto id = json.find("id"); id != json.end()) {
        if (id->is_number_integer()) student.id = QString::number(id->get<qint64>());
        else if (id->is_string()) student.id = id->get<QString>();
    }
    if (const auto name = json.find("name"); name != json.end() && name->is_string()) student.name = name->get<QString>();
    if (const auto level = json.find("class_level"); level != json.end() && level->is_string())
        student.classLevel = level->get<QString>();
    if (const auto way = json.find("sign_in"); way != json.end() && way->is_string())
        student.signedInWith = way->get<QString>();
    return student;
}

Json StudentInfo::toJson() const {
    Json json = raw.is_object() ? raw : Json::object();
    if (signedInWith) json["sign_in"] = *signedInWith;
    return json;
}

} // namespace qb
