#pragma once

#include "quillbrook/practice/question.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qb {

class Db;
class PackStore;

// The past questions of the installed packs, plus the questions a school
// sitting holds in memory.
//
// Which packs it reads: for each subject the pack of kind "full" when one is
// installed, else all of the subject's packs. The bank's order is the
// subjects by name (then id), and within a subject "full" first, then the
// kinds by name. Loading by id looks in every installed pack in that order.
//
// The owner's exam stage (the student's; none for the teacher) leaves out
// past-paper questions and papers that do not suit it: a junior student
// sees BECE papers only, a senior one all but BECE.
//
// Selection data (subjects, metas) is cached; forgetCache drops it once the
// packs changed (the cache is also dropped by itself when the store swaps a
// pack in).
class QuestionBank {
public:
    explicit QuestionBank(PackStore& packs, std::optional<QString> ownerStage = std::nullopt);

    PackStore& packs() { return packs_; }
    const std::optional<QString>& ownerStage() const { return stage_; }
    void setOwnerStage(std::optional<QString> stage) {
        stage_ = std::move(stage);
        lastMetas_.reset();
    }

    void forgetCache();

    // One per subject with live questions in the packs the bank reads
    // (name, code, kind and version of its first such pack; questionCount
    // over all of them), sorted by name.
    QList<SubjectInfo> subjects();

    // The subject's topics with at least one live question, sorted by
    // name; empty when the subject has no pack.
    QList<TopicInfo> topics(qint64 subjectId);

    // The subject's dated past papers with live questions, suited to the
    // owner's stage, newest year first, then series, then paper number.
    QList<PaperInfo> papers(qint64 subjectId);

    // The live questions of the packs read for `subjectIds` (all subjects
    // when none): packs in the bank's order, ids ascending within a pack.
    // Cached per "<subject>:<kind>:<version>"; the stage filter applies on
    // top.
    QList<QuestionMeta> metas(const std::optional<QSet<qint64>>& subjectIds = std::nullopt);

    // The ids of the subject's live questions holding every word of the
    // query (trimmed, lower-cased, split at white space) somewhere in the
    // stem, an option, the passage or a topic name. "%", "_" and "\" are
    // plain characters. Empty for a query without words or a subject
    // without a pack.
    QSet<qint64> search(qint64 subjectId, const QString& query);

    // The question from memory, or from the first installed pack holding
    // it (kept once loaded); none when none does.
    std::optional<Question> load(qint64 id);

    // The questions of `ids` in that order; ids found nowhere are left out.
    QList<Question> loadMany(const QList<qint64>& ids);

    // School questions held in memory for the sitting on screen (or a
    // review): load and loadMany find them first. They stay through
    // forgetCache until dropHeld.
    void hold(const QList<Question>& questions);
    void dropHeld();

private:
    struct Pack {
        qint64 subjectId = 0;
        QString kind;
        qint64 version = 0;
        QString name;
        QString code;
        std::optional<int> liveCount; // counted when subjects() first asks
        bool read = false; // one of the packs the bank reads for its subject
    };

    const QList<Pack>& packList();
    QList<const Pack*> readPacks(qint64 subjectId);
    const QList<QuestionMeta>& metasOf(const Pack& pack);
    void loadFrom(const Pack& pack, QList<qint64>& missing);
    // Runs one read of the pack. A pack that cannot be read is damaged: it
    // is marked so in the store (to be installed afresh) and holds nothing.
    template <class F>
    bool reading(const Pack& pack, F&& read);

    PackStore& packs_;
    std::optional<QString> stage_;
    QList<Pack> packList_;
    std::optional<quint64> packGeneration_;
    QHash<QString, QList<QuestionMeta>> metas_;
    // metas()'s last answer and the subjects it was for.
    struct LastMetas {
        std::optional<QSet<qint64>> subjectIds;
        QList<QuestionMeta> metas;
    };
    std::optional<LastMetas> lastMetas_;
    QHash<qint64, Question> loaded_;
    QHash<qint64, Question> held_;
};

} // namespace qb
