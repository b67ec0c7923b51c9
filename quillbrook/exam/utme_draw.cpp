#include "quillbrook/exam/utme_draw.h"

#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/practice/question_bank.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

namespace qb {

QList<PoolQuestion> examPool(QuestionBank& bank, qint64 subjectId, int maxOptions) {
    // Option counts from the packs the bank reads for the subject.
    QList<QString> kinds;
    for (const InstalledPack& pack : bank.packs().installed())
        if (pack.subjectId == subjectId) kinds.append(pack.kind);
    if (kinds.contains(QStringLiteral("full"))) kinds = {QStringLiteral("full")};
    QHash<qint64, int> options;
    for (const QString& kind : kinds) {
        Db* db = bank.packs().db(subjectId, kind);
        if (!db) continue;
        Stmt stmt = db->query("SELECT question_id, COUNT(*) FROM options GROUP BY question_id");
        while (stmt.next()) {
            const qint64 id = stmt.int64(0);
            if (!options.contains(id)) options.insert(id, stmt.int32(1));
        }
    }
    QList<PoolQuestion> pool;
    QSet<qint64> seen;
    for (const QuestionMeta& meta : bank.metas(QSet<qint64>{subjectId})) {
        if (!meta.paperId || meta.subjectId != subjectId || seen.contains(meta.id)) continue;
        if (options.value(meta.id, 0) > maxOptions) continue;
        seen.insert(meta.id);
        pool.append({meta.id, meta.examBody});
    }
    return pool;
}

UtmeDraw drawUtme(const QList<UtmePlanEntry>& plan, const std::function<QList<PoolQuestion>(qint64)>& pool,
                  const QString& preferExamBody, SeededRandom& random) {
    UtmeDraw draw;
    QSet<qint64> taken;
    for (const UtmePlanEntry& entry : plan) {
        QList<qint64> preferred;
        QList<qint64> others;
        for (const PoolQuestion& q : pool(entry.subject.subjectId)) {
            if (taken.contains(q.id)) continue;
            (q.examBody == preferExamBody ? preferred : others).append(q.id);
        }
        if (preferred.size() + others.size() < entry.count)
            throw UtmeChoiceException(
                QStringLiteral("Only %1 %2 questions are available for you yet; this format needs %3.")
                    .arg(preferred.size() + others.size())
                    .arg(entry.subject.name)
                    .arg(entry.count));
        random.shuffle(preferred);
        random.shuffle(others);
        const QList<qint64> ids = (preferred + others).mid(0, entry.count);
        const int from = int(draw.questionIds.size());
        draw.sections.append({entry.subject.subjectId, entry.subject.name, from, int(ids.size())});
        for (const qint64 id : ids) taken.insert(id);
        draw.questionIds += ids;
    }
    return draw;
}

QString candidateNumber(const QString& studentId, const QString& day) {
    const QByteArray digest =
        QCryptographicHash::hash((studentId + QLatin1Char(':') + day).toUtf8(), QCryptographicHash::Sha256);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | quint8(digest[i]);
    return QStringLiteral("QB%1PR").arg(value % 100000000ULL, 8, 10, QLatin1Char('0'));
}

} // namespace qb
