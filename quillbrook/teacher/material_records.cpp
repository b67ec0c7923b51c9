#include "quillbrook/teacher/material_records.h"

#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/core/size_text.h"
#include "quillbrook/teacher/record_json.h"

#include <QRegularExpression>

#include <cmath>

namespace qb {

using namespace records;

namespace {

// A list whose every element must be a number, each taken whole.
QList<qint64> wholeNumbers(const Json& json, std::string_view key) {
    QList<qint64> out;
    if (const Json* list = optList(json, key)) {
        for (const Json& element : *list) {
            const Json one{{std::string(key), element}};
            const std::optional<qint64> n = element.is_number() ? optTruncated(one, key) : std::nullopt;
            if (!n) throw JsonError(std::string(key), std::string(key) + " holds something that is not a number");
            out.append(*n);
        }
    }
    return out;
}

// The value of the nested object's key when it is not null, else the flat
// key's (both read by `read`).
template <class Read>
auto nestedOrFlat(const Json& json, std::string_view object, std::string_view nested, std::string_view flat,
                  Read read) {
    const Json inner = jsonMap(valueAt(json, object));
    if (!valueAt(inner, nested).is_null()) return read(inner, nested);
    return read(json, flat);
}

std::optional<QString> textAt(const Json& json, std::string_view key) { return optString(json, key); }

} // namespace

// ---- TMaterial ---------------------------------------------------------------------

TMaterial TMaterial::fromJson(const Json& json) {
    TMaterial m;
    m.uuid = requiredText(json, "uuid");
    m.version = optTruncated(json, "version").value_or(0);
    m.kind = optString(json, "kind").value_or(QStringLiteral("note"));
    m.title = optString(json, "title").value_or(QString());
    m.description = optString(json, "description");
    m.subjectId = optTruncated(json, "subject_id");
    m.classIds = wholeNumbers(json, "class_ids");
    m.studentIds = wholeNumbers(json, "student_ids");
    m.term = optTruncated(json, "term");
    m.seasonId = optTruncated(json, "season_id");
    m.body = optString(json, "body");
    m.link = optString(json, "link");
    m.fileName = nestedOrFlat(json, "file", "name", "file_name", textAt);
    m.fileSize = nestedOrFlat(json, "file", "size", "file_size", optTruncated);
    m.rights = optString(json, "rights");
    m.published = !valueAt(json, "published_at").is_null() || flag(json, "published");
    const std::optional<bool> wish = optBool(json, "publish");
    m.publish = wish ? *wish : m.published;
    m.deleted = flag(json, "deleted");
    m.createdBy = optTruncated(json, "created_by");
    m.author = optString(json, "author");
    return m;
}

// The keys the stored and the upload form share, in their order.
void TMaterial::writeContent(Json& out) const {
    out["kind"] = kind;
    out["title"] = title;
    out["description"] = orNull(description);
    out["subject_id"] = orNull(subjectId);
    out["class_ids"] = intArray(classIds);
    out["student_ids"] = intArray(studentIds);
    out["term"] = orNull(term);
    out["season_id"] = orNull(seasonId);
    out["body"] = orNull(body);
    out["link"] = orNull(link);
}

Json TMaterial::toJson() const {
    Json out = Json::object();
    out["uuid"] = uuid;
    out["version"] = version;
    writeContent(out);
    out["file_name"] = orNull(fileName);
    out["file_size"] = orNull(fileSize);
    out["rights"] = orNull(rights);
    out["published"] = published;
    out["publish"] = orNull(publish);
    out["deleted"] = deleted;
    out["created_by"] = orNull(createdBy);
    out["author"] = orNull(author);
    return out;
}

Json TMaterial::toUpload() const {
    Json out = Json::object();
    out["uuid"] = uuid;
    out["base_version"] = version;
    writeContent(out);
    if (link) out["rights"] = orNull(rights);
    out["published"] = orNull(publish);
    if (deleted) out["deleted"] = true;
    return out;
}

std::optional<QString> TMaterial::fileLabel() const {
    if (!fileName) return std::nullopt;
    const qsizetype dot = fileName->lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QStringLiteral("FILE") : fileName->mid(dot + 1).toUpper();
    const double size = double(std::max<qint64>(fileSize.value_or(0), 0));
    QString amount;
    if (size < 1048576.0) {
        amount = kilobytesText(qint64(size));
    } else {
        const qint64 tenths = qint64(std::round(size / 1048576.0 * 10.0));
        amount = QStringLiteral("%1.%2 MB").arg(tenths / 10).arg(tenths % 10);
    }
    return extension + QStringLiteral(" · ") + amount;
}

// ---- StaffInfo ---------------------------------------------------------------------

StaffInfo StaffInfo::fromJson(const Json& json) {
    StaffInfo s;
    const std::optional<qint64> id = optWhole(json, "id");
    if (!id) throw JsonError("id", "the staff account has no id");
    s.id = *id;
    s.name = optString(json, "name").value_or(QStringLiteral("Teacher"));
    s.role = optString(json, "role").value_or(QStringLiteral("teacher"));
    s.schoolId = nestedOrFlat(json, "school", "id", "school_id", optWhole).value_or(0);
    s.schoolName = nestedOrFlat(json, "school", "name", "school_name", textAt).value_or(QString());
    s.schoolCode = nestedOrFlat(json, "school", "code", "school_code", textAt);
    return s;
}

Json StaffInfo::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    out["role"] = role;
    out["school_id"] = schoolId;
    out["school_name"] = schoolName;
    out["school_code"] = orNull(schoolCode);
    return out;
}

QString StaffInfo::firstName() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

// ---- Roster ------------------------------------------------------------------------

namespace {

template <class Each>
void eachObject(const Json& json, std::string_view key, Each each) {
    if (const Json* list = optList(json, key)) {
        for (const Json& element : *list) {
            if (!element.is_object()) throw JsonError(std::string(key), "an entry of " + std::string(key) + " is not an object");
            each(element);
        }
    }
}

qint64 requiredWhole(const Json& json, std::string_view key) {
    const std::optional<qint64> value = optWhole(json, key);
    if (!value) throw JsonError(std::string(key), std::string(key) + " is missing");
    return *value;
}

} // namespace

Roster Roster::fromJson(const Json& json) {
    Roster r;
    eachObject(json, "classes", [&](const Json& c) {
        r.classes.append({requiredWhole(c, "id"), requiredText(c, "name"), optString(c, "class_level")});
    });
    eachObject(json, "students", [&](const Json& s) {
        r.students.append({requiredWhole(s, "id"), optString(s, "name").value_or(QStringLiteral("Student")),
                           optString(s, "admission_no"), optWhole(s, "class_id")});
    });
    eachObject(json, "staff", [&](const Json& s) {
        const qint64 id = requiredWhole(s, "id");
        r.staff.insert(id, optString(s, "name").value_or(QString()));
    });
    eachObject(json, "topics", [&](const Json& t) {
        optWhole(t, "id");
        r.topics.append({requiredWhole(t, "subject_id"), requiredText(t, "name")});
    });
    return r;
}

std::optional<RosterClass> Roster::classOf(qint64 classId) const {
    for (const RosterClass& c : classes)
        if (c.id == classId) return c;
    return std::nullopt;
}

std::optional<RosterStudent> Roster::student(qint64 studentId) const {
    for (const RosterStudent& s : students)
        if (s.id == studentId) return s;
    return std::nullopt;
}

QList<RosterStudent> Roster::inClass(qint64 classId) const {
    QList<RosterStudent> out;
    for (const RosterStudent& s : students)
        if (s.classId == classId) out.append(s);
    return out;
}

} // namespace qb
