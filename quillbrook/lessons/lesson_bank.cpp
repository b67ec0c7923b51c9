#include "quillbrook/lessons/lesson_bank.h"

#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/practice/question.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qb {
namespace {

const QStringList kAllLevels = {QStringLiteral("JSS1"), QStringLiteral("JSS2"), QStringLiteral("JSS3"),
                                QStringLiteral("SS1"),  QStringLiteral("SS2"),  QStringLiteral("SS3")};

LessonInfo readInfo(const Stmt& row, qint64 subjectId, const QString& subjectName) {
    LessonInfo info;
    info.id = row.int64(0);
    info.uuid = row.text(1);
    info.topicId = row.optInt64(2);
    info.subjectId = subjectId;
    info.subjectName = subjectName;
    info.classLevel = row.isNull(3) ? QString() : row.text(3);
    info.title = row.text(4);
    info.intro = row.isNull(5) ? QString() : row.text(5);
    return info;
}

QStringList searchWords(const QString& q) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return q.trimmed().toLower().split(space, Qt::SkipEmptyParts);
}

bool holdsAll(const QString& text, const QStringList& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
}

} // namespace

Json Lesson::forPlayer() const {
    Json map = {
        {"lesson", info.uuid},
        {"title", info.title},
        {"intro", info.intro},
        {"class_level", info.classLevel},
        {"subject_name", info.subjectName},
    };
    if (body.is_object())
        for (const auto& [key, value] : body.items())
            if (!map.contains(key) && key != "theory") map[key] = value;
    map["theory"] = theory.is_array() ? theory : Json::array();
    return map;
}

LessonBank::LessonBank(PackStore& packs, std::optional<QString> classLevel)
    : packs_(packs), classLevel_(std::move(classLevel)) {}

QStringList LessonBank::levels() const {
    const std::optional<QString> stage = examStage(classLevel_);
    if (stage == QStringLiteral("senior")) return kAllLevels.mid(3);
    if (stage == QStringLiteral("junior")) return kAllLevels.mid(0, 3);
    return kAllLevels;
}

QList<LessonBank::Pack> LessonBank::packsInOrder() {
    QList<Pack> result;
    for (const InstalledPack& installed : packs_.installed()) {
        Db* db = packs_.db(installed.subjectId, installed.kind);
        if (!db) continue;
        Stmt name = db->query("SELECT value FROM meta WHERE key = 'subject'");
        QString subjectName = name.next() && !name.isNull(0) ? name.text(0) : QString();
        if (subjectName.isEmpty()) subjectName = QStringLiteral("Subject ") + QString::number(installed.subjectId);
        result.append({installed.subjectId, installed.kind, subjectName});
    }
    std::stable_sort(result.begin(), result.end(), [](const Pack& a, const Pack& b) {
        if (a.subjectId != b.subjectId) return a.subjectId < b.subjectId;
        const bool aFull = a.kind == u"full", bFull = b.kind == u"full";
        if (aFull != bFull) return aFull;
        return a.kind < b.kind;
    });
    return result;
}

QList<LessonInfo> LessonBank::live() {
    const QStringList mine = levels();
    QList<LessonInfo> result;
    QSet<qint64> seen;
    for (const Pack& pack : packsInOrder()) {
        Db* db = packs_.db(pack.subjectId, pack.kind);
        if (!db) continue;
        Stmt rows = db->prepare(
            "SELECT id, uuid, topic_id, class_level, title, intro FROM lessons WHERE deleted = 0 ORDER BY id");
        while (rows.next()) {
            LessonInfo info = readInfo(rows, pack.subjectId, pack.subjectName);
            if (seen.contains(info.id) || !mine.contains(info.classLevel)) continue;
            seen.insert(info.id);
            result.append(std::move(info));
        }
    }
    return result;
}

QList<LessonInfo> LessonBank::list(const std::optional<QString>& level, std::optional<qint64> subjectId,
                                   const QString& q) {
    QList<LessonInfo> result;
    for (LessonInfo& info : live()) {
        if (level && info.classLevel != *level) continue;
        if (subjectId && info.subjectId != *subjectId) continue;
        result.append(std::move(info));
    }
    std::stable_sort(result.begin(), result.end(), [](const LessonInfo& a, const LessonInfo& b) {
        const qsizetype al = kAllLevels.indexOf(a.classLevel), bl = kAllLevels.indexOf(b.classLevel);
        if (al != bl) return al < bl;
        const qint64 at = a.topicId.value_or(0), bt = b.topicId.value_or(0);
        if (at != bt) return at < bt;
        return a.id < b.id;
    });

    const QStringList words = searchWords(q);
    if (words.isEmpty()) return result;
    QList<LessonInfo> inTitle, inIntro;
    for (LessonInfo& info : result) {
        if (holdsAll(info.title, words)) inTitle.append(std::move(info));
        else if (holdsAll(info.title + u'\n' + info.intro, words)) inIntro.append(std::move(info));
    }
    return inTitle + inIntro;
}

std::optional<Lesson> LessonBank::loadOne(const std::function<Stmt(Db&)>& find) {
    for (const Pack& pack : packsInOrder()) {
        Db* db = packs_.db(pack.subjectId, pack.kind);
        if (!db) continue;
        Stmt row = find(*db);
        if (!row.next()) continue;
        Lesson lesson;
        lesson.info = readInfo(row, pack.subjectId, pack.subjectName);
        if (!row.isNull(6)) {
            try {
                Json body = parseJson(row.text(6).toUtf8());
                if (body.is_object()) lesson.body = std::move(body);
            } catch (const JsonError&) {
                // A broken body shows as an empty lesson rather than none.
            }
        }
        if (lesson.info.topicId) {
            Stmt theory = db->query("SELECT json FROM theory_questions WHERE topic_id = ?1 ORDER BY id",
                                    *lesson.info.topicId);
            while (theory.next()) {
                try {
                    Json question = parseJson(theory.text(0).toUtf8());
                    if (question.is_object()) lesson.theory.push_back(std::move(question));
                } catch (const JsonError&) {
                }
            }
        }
        return lesson;
    }
    return std::nullopt;
}

std::optional<Lesson> LessonBank::load(qint64 id) {
    return loadOne([id](Db& db) {
        return db.query("SELECT id, uuid, topic_id, class_level, title, intro, body_json FROM lessons WHERE id = ?1",
                        id);
    });
}

std::optional<Lesson> LessonBank::loadByUuid(const QString& uuid) {
    return loadOne([&uuid](Db& db) {
        return db.query("SELECT id, uuid, topic_id, class_level, title, intro, body_json FROM lessons "
                        "WHERE uuid = ?1 AND deleted = 0 ORDER BY id LIMIT 1",
                        uuid);
    });
}

LessonBank::Neighbours LessonBank::neighbours(const LessonInfo& info) {
    const QList<LessonInfo> row = list(info.classLevel, info.subjectId);
    const auto at = std::find_if(row.begin(), row.end(), [&](const LessonInfo& l) { return l.id == info.id; });
    Neighbours result;
    if (at == row.end()) return result;
    if (at != row.begin()) result.previous = *(at - 1);
    if (at + 1 != row.end()) result.next = *(at + 1);
    return result;
}

QList<LessonSubject> LessonBank::subjects() {
    QList<LessonSubject> result;
    QHash<qint64, qsizetype> at;
    for (const LessonInfo& info : live()) {
        if (!at.contains(info.subjectId)) {
            at.insert(info.subjectId, result.size());
            result.append({0, info.subjectName, info.subjectId});
        }
        ++result[at.value(info.subjectId)].count;
    }
    std::stable_sort(result.begin(), result.end(), [](const LessonSubject& a, const LessonSubject& b) {
        const int byName = QString::compare(a.subjectName, b.subjectName, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.subjectId < b.subjectId;
    });
    return result;
}

} // namespace qb
