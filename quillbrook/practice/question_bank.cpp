#include "quillbrook/practice/question_bank.h"

#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/db.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>

namespace qb {
namespace {

constexpr const char* kFullKind = "full";

std::optional<int> optInt32(const Stmt& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return int(row.int64(column));
}

// A LIKE pattern matching `word` anywhere, with the pattern characters
// taken literally (ESCAPE '\').
QString containsPattern(const QString& word) {
    QString escaped;
    escaped.reserve(word.size() + 2);
    escaped += u'%';
    for (QChar c : word) {
        if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

QStringList queryWords(const QString& query) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return query.trimmed().toLower().split(space, Qt::SkipEmptyParts);
}

bool nameLess(const QString& a, qint64 aId, const QString& b, qint64 bId) {
    const int byName = QString::compare(a, b, Qt::CaseInsensitive);
    if (byName != 0) return byName < 0;
    const int exact = QString::compare(a, b, Qt::CaseSensitive);
    if (exact != 0) return exact < 0;
    return aId < bId;
}

QString metaValue(Db& db, const char* key) {
    Stmt row = db.query("SELECT value FROM meta WHERE key = ?1", QString::fromLatin1(key));
    return row.next() && !row.isNull(0) ? row.text(0) : QString();
}

} // namespace

QuestionBank::QuestionBank(PackStore& packs, std::optional<QString> ownerStage)
    : packs_(packs), stage_(std::move(ownerStage)) {}

template <class F>
bool QuestionBank::reading(const Pack& pack, F&& read) {
    try {
        std::forward<F>(read)();
        return true;
    } catch (const DbException& e) {
        qWarning("A pack could not be read: %s", qPrintable(e.detail()));
        packs_.markDamaged(pack.subjectId, pack.kind);
        return false;
    }
}

void QuestionBank::forgetCache() {
    packGeneration_.reset();
    packList_.clear();
    metas_.clear();
    lastMetas_.reset();
    loaded_.clear();
}

const QList<QuestionBank::Pack>& QuestionBank::packList() {
    if (packGeneration_ == packs_.generation()) return packList_;
    forgetCache();
    for (const InstalledPack& installed : packs_.installed()) {
        Db* db = packs_.db(installed.subjectId, installed.kind);
        if (!db) continue;
        Pack pack;
        pack.subjectId = installed.subjectId;
        pack.kind = installed.kind;
        pack.version = installed.version;
        // A pack cut short or damaged under the session counts as not
        // installed, as a damaged read of its questions does.
        if (!reading(pack, [&] {
                pack.name = metaValue(*db, "subject");
                pack.code = metaValue(*db, "subject_code");
            }))
            continue;
        if (pack.name.isEmpty()) pack.name = QStringLiteral("Subject ") + QString::number(pack.subjectId);
        packList_.append(pack);
    }
    // A subject's "full" pack, when there is one, is the only one read.
    QSet<qint64> withFull;
    for (const Pack& pack : packList_)
        if (pack.kind == QLatin1String(kFullKind)) withFull.insert(pack.subjectId);
    for (Pack& pack : packList_)
        pack.read = !withFull.contains(pack.subjectId) || pack.kind == QLatin1String(kFullKind);

    // The bank's order: subjects by name (a subject's name is its first
    // pack's), "full" first within a subject, then kinds by name.
    QHash<qint64, QString> subjectName;
    for (const Pack& pack : packList_)
        if (!subjectName.contains(pack.subjectId) || pack.kind == QLatin1String(kFullKind))
            subjectName.insert(pack.subjectId, pack.name);
    std::stable_sort(packList_.begin(), packList_.end(), [&](const Pack& a, const Pack& b) {
        if (a.subjectId != b.subjectId)
            return nameLess(subjectName.value(a.subjectId), a.subjectId, subjectName.value(b.subjectId), b.subjectId);
        const bool aFull = a.kind == QLatin1String(kFullKind), bFull = b.kind == QLatin1String(kFullKind);
        if (aFull != bFull) return aFull;
        return a.kind < b.kind;
    });
    packGeneration_ = packs_.generation();
    return packList_;
}

QList<const QuestionBank::Pack*> QuestionBank::readPacks(qint64 subjectId) {
    QList<const Pack*> result;
    for (const Pack& pack : packList())
        if (pack.subjectId == subjectId && pack.read) result.append(&pack);
    return result;
}

QList<SubjectInfo> QuestionBank::subjects() {
    packList();
    QList<SubjectInfo> result;
    for (Pack& pack : packList_) {
        if (!pack.read) continue;
        if (!pack.liveCount) {
            Db* db = packs_.db(pack.subjectId, pack.kind);
            pack.liveCount = 0;
            if (db)
                reading(pack, [&] {
                    pack.liveCount = int(db->scalar("SELECT count(*) FROM questions WHERE deleted = 0").value_or(0));
                });
        }
        const int live = *pack.liveCount;
        if (live == 0) continue;
        if (!result.isEmpty() && result.last().subjectId == pack.subjectId) {
            result.last().questionCount += live;
            continue;
        }
        result.append({pack.subjectId, pack.name, pack.code, pack.kind, pack.version, live});
    }
    std::stable_sort(result.begin(), result.end(), [](const SubjectInfo& a, const SubjectInfo& b) {
        return nameLess(a.name, a.subjectId, b.name, b.subjectId);
    });
    return result;
}

QList<TopicInfo> QuestionBank::topics(qint64 subjectId) {
    QList<TopicInfo> result;
    QSet<qint64> seen;
    for (const Pack* pack : readPacks(subjectId)) {
        Db* db = packs_.db(pack->subjectId, pack->kind);
        if (!db) continue;
        Stmt rows = db->query(
            "SELECT t.id, t.name FROM topics t WHERE EXISTS (SELECT 1 FROM question_topics qt "
            "JOIN questions q ON q.id = qt.question_id WHERE qt.topic_id = t.id AND q.deleted = 0)");
        while (rows.next())
            if (!seen.contains(rows.int64(0))) {
                seen.insert(rows.int64(0));
                result.append({rows.int64(0), rows.text(1)});
            }
    }
    std::sort(result.begin(), result.end(),
              [](const TopicInfo& a, const TopicInfo& b) { return nameLess(a.name, a.id, b.name, b.id); });
    return result;
}

QList<PaperInfo> QuestionBank::papers(qint64 subjectId) {
    QList<PaperInfo> result;
    QSet<qint64> seen;
    for (const Pack* pack : readPacks(subjectId)) {
        Db* db = packs_.db(pack->subjectId, pack->kind);
        if (!db) continue;
        Stmt rows = db->query(
            "SELECT p.id, p.exam_body, p.year, p.series, p.paper_number, count(q.id) FROM papers p "
            "JOIN questions q ON q.paper_id = p.id AND q.deleted = 0 WHERE p.year IS NOT NULL GROUP BY p.id");
        while (rows.next()) {
            PaperInfo paper;
            paper.paperId = rows.int64(0);
            paper.examBody = rows.isNull(1) ? QString() : rows.text(1);
            paper.year = rows.int32(2);
            paper.series = rows.optText(3);
            paper.paperNumber = optInt32(rows, 4);
            paper.questionCount = rows.int32(5);
            if (seen.contains(paper.paperId)) continue;
            if (!suitsStage(paper.examBody, stage_)) continue;
            seen.insert(paper.paperId);
            result.append(paper);
        }
    }
    std::sort(result.begin(), result.end(), [](const PaperInfo& a, const PaperInfo& b) {
        if (a.year != b.year) return a.year > b.year;
        const QString as = a.series.value_or(QString()), bs = b.series.value_or(QString());
        if (as != bs) return as < bs;
        if (a.paperNumber.value_or(0) != b.paperNumber.value_or(0))
            return a.paperNumber.value_or(0) < b.paperNumber.value_or(0);
        return a.paperId < b.paperId;
    });
    return result;
}

const QList<QuestionMeta>& QuestionBank::metasOf(const Pack& pack) {
    const QString key = QString::number(pack.subjectId) + u':' + pack.kind + u':' + QString::number(pack.version);
    if (auto it = metas_.constFind(key); it != metas_.constEnd()) return *it;
    QList<QuestionMeta> list;
    const auto read = [&](Db& db) {
        // A paper's year and exam body, read once and shared by its
        // questions: a pack has a few hundred papers, and a join would look
        // one up for every one of its thousands of questions.
        QHash<qint64, std::pair<std::optional<int>, std::optional<QString>>> papers;
        Stmt paperRows = db.query("SELECT id, year, exam_body FROM papers");
        while (paperRows.next()) papers.insert(paperRows.int64(0), {optInt32(paperRows, 1), paperRows.optText(2)});
        paperRows = Stmt();
        list.reserve(qsizetype(db.scalar("SELECT count(*) FROM questions WHERE deleted = 0").value_or(0)));
        Stmt rows = db.query("SELECT id, class_level, paper_id FROM questions WHERE deleted = 0 ORDER BY id");
        while (rows.next()) {
            QuestionMeta& meta = list.emplace_back();
            meta.id = rows.int64(0);
            meta.subjectId = pack.subjectId;
            meta.classLevel = rows.optText(1);
            meta.paperId = rows.optInt64(2);
            if (meta.paperId) {
                if (auto paper = papers.constFind(*meta.paperId); paper != papers.constEnd()) {
                    meta.year = paper->first;
                    meta.examBody = paper->second;
                }
            }
        }
        rows = Stmt();
        // Topics in one pass in the same order of question ids; rows of
        // withdrawn questions find no meta and are passed over. A question's
        // topics are gathered first so its list is allocated once.
        Stmt topics = db.query("SELECT question_id, topic_id FROM question_topics ORDER BY question_id, topic_id");
        qsizetype at = 0;
        QVarLengthArray<qint64, 16> run;
        const auto flush = [&] {
            if (run.isEmpty()) return;
            list[at].topicIds = QList<qint64>(run.cbegin(), run.cend());
            run.clear();
        };
        while (topics.next()) {
            const qint64 questionId = topics.int64(0);
            if (at < list.size() && list[at].id < questionId) {
                flush();
                while (at < list.size() && list[at].id < questionId) ++at;
            }
            if (at < list.size() && list[at].id == questionId) run.append(topics.int64(1));
        }
        flush();
    };
    if (Db* db = packs_.db(pack.subjectId, pack.kind))
        if (!reading(pack, [&] { read(*db); })) list.clear();
    return *metas_.insert(key, std::move(list));
}

QList<QuestionMeta> QuestionBank::metas(const std::optional<QSet<qint64>>& subjectIds) {
    // The last answer is kept while the packs stay: a screen asks for the
    // same subjects' questions several times over in one build, and tens of
    // thousands of them are not copied again each time.
    const QList<Pack>& packs = packList();
    if (lastMetas_ && lastMetas_->subjectIds == subjectIds) return lastMetas_->metas;
    QList<QuestionMeta> result;
    for (const Pack& pack : packs) {
        if (!pack.read || (subjectIds && !subjectIds->contains(pack.subjectId))) continue;
        const QList<QuestionMeta>& list = metasOf(pack);
        if (!stage_) {
            if (result.isEmpty()) result = list; // shared with the cache, not copied
            else result += list;
            continue;
        }
        result.reserve(result.size() + list.size());
        for (const QuestionMeta& meta : list)
            if (!meta.paperId || suitsStage(meta.examBody, stage_)) result.append(meta);
    }
    lastMetas_ = LastMetas{subjectIds, result};
    return result;
}

QSet<qint64> QuestionBank::search(qint64 subjectId, const QString& query) {
    const QStringList words = queryWords(query);
    QSet<qint64> result;
    if (words.isEmpty()) return result;
    for (const Pack* pack : readPacks(subjectId)) {
        Db* db = packs_.db(pack->subjectId, pack->kind);
        if (!db) continue;
        Stmt matching = db->prepare(
            "SELECT q.id FROM questions q WHERE q.deleted = 0 AND ("
            "q.stem_qbm LIKE ?1 ESCAPE '\\' OR q.passage_body LIKE ?1 ESCAPE '\\' "
            "OR EXISTS (SELECT 1 FROM options o WHERE o.question_id = q.id AND o.body_qbm LIKE ?1 ESCAPE '\\') "
            "OR EXISTS (SELECT 1 FROM question_topics qt JOIN topics t ON t.id = qt.topic_id "
            "WHERE qt.question_id = q.id AND t.name LIKE ?1 ESCAPE '\\'))");
        std::optional<QSet<qint64>> inPack;
        for (const QString& word : words) {
            matching.reset();
            matching.bind(1, containsPattern(word));
            QSet<qint64> found;
            while (matching.next())
                if (!inPack || inPack->contains(matching.int64(0))) found.insert(matching.int64(0));
            inPack = std::move(found);
            if (inPack->isEmpty()) break;
        }
        result.unite(*inPack);
    }
    return result;
}

void QuestionBank::loadFrom(const Pack& pack, QList<qint64>& missing) {
    Db* db = packs_.db(pack.subjectId, pack.kind);
    if (!db) return;
    Stmt row = db->prepare(
        "SELECT q.content_version, q.stem_qbm, q.question_number, q.class_level, q.instruction_qbm, q.passage_title, "
        "q.passage_body, q.summary_qbm, q.detailed_qbm, q.tip_qbm, p.year, p.exam_body "
        "FROM questions q LEFT JOIN papers p ON p.id = q.paper_id WHERE q.id = ?1");
    Stmt options = db->prepare(
        "SELECT label, body_qbm, is_correct, why_wrong_qbm FROM options WHERE question_id = ?1 ORDER BY label");
    Stmt topics = db->prepare("SELECT topic_id FROM question_topics WHERE question_id = ?1 ORDER BY topic_id");
    Stmt assets = db->prepare("SELECT key, alt, bytes FROM assets WHERE question_id = ?1 ORDER BY rowid");

    QList<qint64> stillMissing;
    for (const qint64 id : missing) {
        row.reset();
        row.bind(1, id);
        if (!row.next()) {
            stillMissing.append(id);
            continue;
        }
        Question q;
        q.id = id;
        q.subjectId = pack.subjectId;
        q.contentVersion = row.int64(0);
        q.stemQbm = row.text(1);
        q.questionNumber = optInt32(row, 2);
        q.classLevel = row.optText(3);
        q.instructionQbm = row.optText(4);
        q.passageTitle = row.optText(5);
        q.passageBody = row.optText(6);
        q.summaryQbm = row.optText(7);
        q.detailedQbm = row.optText(8);
        q.tipQbm = row.optText(9);
        q.year = optInt32(row, 10);
        q.examBody = row.optText(11);

        options.reset();
        options.bind(1, id);
        while (options.next())
            q.options.append({options.text(0), options.text(1), options.int64(2) != 0, options.optText(3)});
        topics.reset();
        topics.bind(1, id);
        while (topics.next()) q.topicIds.append(topics.int64(0));
        assets.reset();
        assets.bind(1, id);
        while (assets.next())
            q.assets.insert(assets.text(0), Diagram{assets.isNull(1) ? QString() : assets.text(1), assets.blob(2)});
        loaded_.insert(id, std::move(q));
    }
    missing = std::move(stillMissing);
}

std::optional<Question> QuestionBank::load(qint64 id) {
    QList<Question> found = loadMany({id});
    if (found.isEmpty()) return std::nullopt;
    return std::move(found.first());
}

QList<Question> QuestionBank::loadMany(const QList<qint64>& ids) {
    // First, so that a swapped pack empties the cache before it is read.
    const QList<Pack>& packs = packList();
    QList<qint64> missing;
    QSet<qint64> asked;
    for (const qint64 id : ids)
        if (!held_.contains(id) && !loaded_.contains(id) && !asked.contains(id)) {
            asked.insert(id);
            missing.append(id);
        }
    if (!missing.isEmpty())
        for (const Pack& pack : packs) {
            reading(pack, [&] { loadFrom(pack, missing); });
            if (missing.isEmpty()) break;
        }
    QList<Question> result;
    result.reserve(ids.size());
    for (const qint64 id : ids) {
        if (auto held = held_.constFind(id); held != held_.constEnd()) result.append(*held);
        else if (auto loaded = loaded_.constFind(id); loaded != loaded_.constEnd()) result.append(*loaded);
    }
    return result;
}

void QuestionBank::hold(const QList<Question>& questions) {
    for (const Question& question : questions) held_.insert(question.id, question);
}

void QuestionBank::dropHeld() { held_.clear(); }

} // namespace qb
