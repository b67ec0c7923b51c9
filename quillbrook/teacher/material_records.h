#pragma once

#include "quillbrook/core/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qb {

// A note or book a teacher shares with classes or students.
struct TMaterial {
    QString uuid;
    qint64 version = 0;
    QString kind = QStringLiteral("note"); // "note" or "book"
    QString title;
    std::optional<QString> description;
    std::optional<qint64> subjectId; // none for any subject
    QList<qint64> classIds;
    QList<qint64> studentIds;
    std::optional<qint64> term;
    std::optional<qint64> seasonId;
    std::optional<QString> body;
    std::optional<QString> link; // a free copy elsewhere: nothing is uploaded
    std::optional<QString> fileName;
    std::optional<qint64> fileSize;
    std::optional<QString> rights; // "own", "open" or "permitted"
    bool published = false;        // the server published it
    std::optional<bool> publish;   // the teacher's wish
    bool deleted = false;
    std::optional<qint64> createdBy;
    std::optional<QString> author;
    bool dirty = false; // in no JSON form: set by the database

    TMaterial() = default;
    TMaterial(QString uuid, QString kind, std::optional<bool> publish, std::optional<qint64> term,
              std::optional<qint64> seasonId, std::optional<qint64> createdBy, std::optional<QString> author)
        : uuid(std::move(uuid)), kind(std::move(kind)), term(term), seasonId(seasonId), publish(publish),
          createdBy(createdBy), author(std::move(author)) {}

    // Reads the server's form (file as "file": {"name", "size"}, published
    // from "published_at") and the stored form; fails (JsonError) without a
    // text "uuid" or with a value of the wrong kind.
    static TMaterial fromJson(const Json& json);
    // The stored form: all twenty keys, absent values as null.
    Json toJson() const;
    // The form the school sync sends for a changed material.
    Json toUpload() const;
    // "PDF · 245 KB"; none without a file name.
    std::optional<QString> fileLabel() const;

private:
    void writeContent(Json& out) const;
};

// The signed-in teacher or school administrator.
struct StaffInfo {
    qint64 id = 0;
    QString name = QStringLiteral("Teacher");
    QString role = QStringLiteral("teacher"); // "teacher" or "school_admin"
    qint64 schoolId = 0;                      // 0 when no school was named
    QString schoolName;
    std::optional<QString> schoolCode;

    // Reads a sign-in reply's "account" (school nested as "school") and the
    // stored flat form; fails (JsonError) without an integer "id" or with a
    // value of the wrong kind.
    static StaffInfo fromJson(const Json& json);
    // The flat form: "id", "name", "role", "school_id", "school_name",
    // "school_code".
    Json toJson() const;

    bool isAdmin() const { return role == QLatin1String("school_admin"); }
    QString roleLabel() const { return isAdmin() ? QStringLiteral("School admin") : QStringLiteral("Teacher"); }
    // The first word of the name; empty for a blank name.
    QString firstName() const;
};

struct RosterClass {
    qint64 id = 0;
    QString name;
    std::optional<QString> classLevel;
};

struct RosterStudent {
    qint64 id = 0;
    QString name;
    std::optional<QString> admissionNo;
    std::optional<qint64> classId;
};

// One of the school's topics (unrelated to the packs' TopicInfo).
struct RosterTopic {
    qint64 subjectId = 0;
    QString name;
};

// The school's classes, students, staff names and topics, in the server's
// order, built afresh from the stored roster object.
struct Roster {
    QList<RosterClass> classes;
    QList<RosterStudent> students;
    QMap<qint64, QString> staff; // staff id -> name
    QList<RosterTopic> topics;

    // Fails (JsonError) when an element is not an object or a required value
    // is missing or of the wrong kind. An empty object gives an empty roster.
    static Roster fromJson(const Json& json);

    std::optional<RosterClass> classOf(qint64 classId) const;
    std::optional<RosterStudent> student(qint64 studentId) const;
    QList<RosterStudent> inClass(qint64 classId) const;
};

} // namespace qb
