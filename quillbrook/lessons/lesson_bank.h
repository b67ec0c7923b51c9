#pragma once

#include "quillbrook/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qb {

class Db;
class PackStore;
class Stmt;

struct LessonInfo {
    qint64 id = 0;
    QString uuid;
    std::optional<qint64> topicId;
    qint64 subjectId = 0;
    QString subjectName;
    QString classLevel;
    QString title;
    QString intro;
};

struct Lesson {
    LessonInfo info;
    Json body = Json::object(); // "blocks", "key_points", ...
    Json theory = Json::array(); // the topic's written questions

    // What the lesson page is sent: {"lesson": uuid, "title", "intro",
    // "class_level", "subject_name", the body's keys, "theory"}.
    Json forPlayer() const;
};

// A subject with lessons, for the lessons page's grid.
struct LessonSubject {
    int count = 0;
    QString subjectName;
    qint64 subjectId = 0;
};

// The lessons that come down inside the subject packs. A lesson found in two
// packs of one subject counts once (the bank's first pack: "full" before
// other kinds).
class LessonBank {
public:
    explicit LessonBank(PackStore& packs, std::optional<QString> classLevel = std::nullopt);

    // The student's class level, whose exam stage decides the levels.
    void setClassLevel(std::optional<QString> classLevel) { classLevel_ = std::move(classLevel); }

    // SS1-SS3 for a senior student, JSS1-JSS3 for a junior one, all six
    // otherwise.
    QStringList levels() const;

    // The lessons (not deleted) at the student's levels, of one subject when
    // given, of one level when given, ordered by level and then topic. With
    // a search text, only lessons holding every word in their title or
    // intro, those holding them all in the title first.
    QList<LessonInfo> list(const std::optional<QString>& level = std::nullopt,
                           std::optional<qint64> subjectId = std::nullopt, const QString& q = {});

    // The lesson with its topic's written questions, or none.
    std::optional<Lesson> load(qint64 id);
    // The lesson with that uuid that is not deleted, or none.
    std::optional<Lesson> loadByUuid(const QString& uuid);

    struct Neighbours {
        std::optional<LessonInfo> previous;
        std::optional<LessonInfo> next;
    };
    // The lessons just before and after it in list() of its level and
    // subject; both none when it is not in that list.
    Neighbours neighbours(const LessonInfo& info);

    // The subjects with lessons (not deleted) at the student's levels,
    // sorted by name.
    QList<LessonSubject> subjects();

private:
    struct Pack {
        qint64 subjectId = 0;
        QString kind;
        QString subjectName;
    };
    QList<Pack> packsInOrder();
    // Every lesson not deleted at the student's levels, one per id.
    QList<LessonInfo> live();
    std::optional<Lesson> loadOne(const std::function<Stmt(Db&)>& find);

    PackStore& packs_;
    std::optional<QString> classLevel_;
};

} // namespace qb
