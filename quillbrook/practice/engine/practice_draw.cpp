#include "quillbrook/practice/engine/practice_draw.h"

#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/engine/study_day.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

// Shuffled, then the least seen first (stable, so the shuffle breaks ties).
// When only the first `needed` are wanted and that many were never seen,
// they are the first unseen ones in shuffled order: nothing is sorted.
void leastSeenFirst(QList<qint64>& ids, const ProgressView& progress, SeededRandom& random,
                    std::optional<qsizetype> needed = std::nullopt) {
    random.shuffle(ids);
    if (needed) {
        QList<qint64> first;
        for (const qint64 id : ids) {
            if (first.size() >= *needed) break;
            if (progress.seenCount(id) <= 0) first.append(id);
        }
        if (first.size() >= *needed) {
            ids = std::move(first);
            return;
        }
    }
    // A (nonsense) negative count is counted as none, as above.
    QHash<qint64, int> seen;
    for (const qint64 id : ids) seen.insert(id, std::max(0, progress.seenCount(id)));
    std::stable_sort(ids.begin(), ids.end(), [&](qint64 a, qint64 b) { return seen.value(a) < seen.value(b); });
}

Json sortedList(const auto& set) {
    QList<qint64> values(set.cbegin(), set.cend());
    std::sort(values.begin(), values.end());
    Json list = Json::array();
    for (const qint64 v : values) list.push_back(v);
    return list;
}

} // namespace

QList<qint64> drawPractice(const QList<QuestionMeta>& metas, const PracticeChoice& choice,
                           const ProgressView& progress, SeededRandom& random) {
    QList<qint64> ids;
    // The bank gives a subject's questions in id order, which cannot repeat
    // one: the set is made only once an id comes out of order.
    std::optional<QSet<qint64>> taken;
    for (const QuestionMeta& meta : metas) {
        if (!meta.inExam(choice.examBody) || !meta.upToClass(choice.upToClass)) continue;
        if (!choice.topicIds.isEmpty()
            && std::none_of(meta.topicIds.cbegin(), meta.topicIds.cend(),
                            [&](qint64 t) { return choice.topicIds.contains(t); }))
            continue;
        if (!choice.years.isEmpty() && (!meta.year || !choice.years.contains(*meta.year))) continue;
        if (!taken && (ids.isEmpty() || meta.id > ids.last())) {
            ids.append(meta.id);
            continue;
        }
        if (!taken) taken.emplace(ids.cbegin(), ids.cend());
        if (!taken->contains(meta.id)) {
            taken->insert(meta.id);
            ids.append(meta.id);
        }
    }

    if (choice.order == QLatin1String("review")) {
        const auto& mistakes = progress.mistakes();
        ids.erase(std::remove_if(ids.begin(), ids.end(), [&](qint64 id) { return !mistakes.contains(id); }),
                  ids.end());
        std::stable_sort(ids.begin(), ids.end(), [&](qint64 a, qint64 b) {
            const QDateTime& da = mistakes.value(a).dueAt;
            const QDateTime& db = mistakes.value(b).dueAt;
            return da != db ? da < db : a < b;
        });
    } else if (choice.order == QLatin1String("any")) {
        random.shuffle(ids);
    } else {
        leastSeenFirst(ids, progress, random, qsizetype(std::max(0, choice.count)));
    }
    return ids.mid(0, std::max(0, choice.count));
}

Json practiceFilters(const PracticeChoice& choice) {
    Json filters = Json::object();
    if (choice.examBody == QStringLiteral("Quillbrook")) filters["origin"] = "generated";
    else if (choice.examBody) filters["exam_body"] = *choice.examBody;
    if (choice.upToClass) filters["classes"] = "mine";
    if (!choice.topicIds.isEmpty()) filters["topics"] = sortedList(choice.topicIds);
    if (!choice.years.isEmpty()) filters["years"] = sortedList(choice.years);
    filters["order"] = choice.order;
    return filters;
}

QList<qint64> paperQuestionIds(PackStore& packs, qint64 subjectId, qint64 paperId) {
    QList<QString> kinds;
    for (const InstalledPack& pack : packs.installed())
        if (pack.subjectId == subjectId) kinds.append(pack.kind);
    if (kinds.contains(QStringLiteral("full"))) kinds = {QStringLiteral("full")};
    QList<std::pair<std::pair<qint64, qint64>, qint64>> rows; // ((number, id), id)
    QSet<qint64> seen;
    for (const QString& kind : kinds) {
        Db* db = packs.db(subjectId, kind);
        if (!db) continue;
        Stmt stmt = db->query("SELECT id, question_number FROM questions WHERE paper_id = ?1 AND deleted = 0",
                              paperId);
        while (stmt.next()) {
            const qint64 id = stmt.int64(0);
            if (seen.contains(id)) continue;
            seen.insert(id);
            const qint64 number = stmt.optInt64(1).value_or(std::numeric_limits<qint64>::max());
            rows.append({{number, id}, id});
        }
    }
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (const auto& row : rows) ids.append(row.second);
    return ids;
}

Json DailyPlan::toJson() const {
    Json ids = Json::array();
    for (const qint64 id : questionIds) ids.push_back(id);
    return Json{{"kind", kind}, {"question_ids", ids}};
}

std::optional<DailyPlan> DailyPlan::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto kind = json.find("kind");
    const auto ids = json.find("question_ids");
    if (kind == json.end() || !kind->is_string() || ids == json.end() || !ids->is_array()) return std::nullopt;
    DailyPlan plan;
    plan.kind = kind->get<QString>();
    for (const Json& id : *ids)
        if (id.is_number_integer()) plan.questionIds.append(id.get<qint64>());
    return plan;
}

std::optional<DailyPlan> serviceDaily(const ProgressView& progress, const QSet<qint64>& present, const QDate& today) {
    const ProgressSnapshot* snapshot = progress.snapshot();
    if (!snapshot || !snapshot->daily() || snapshot->daily()->day != today) return std::nullopt;
    DailyPlan plan;
    plan.kind = snapshot->daily()->kind;
    // Measured against the set's own size: a warm-up is smaller than a
    // daily set and is still taken whole.
    QSet<qint64> distinct;
    for (const qint64 id : snapshot->daily()->questionIds) {
        if (distinct.contains(id)) continue;
        distinct.insert(id);
        if (present.contains(id)) plan.questionIds.append(id);
    }
    const double enough = double(distinct.size()) * 0.8;
    if (plan.questionIds.isEmpty() || double(plan.questionIds.size()) < enough) return std::nullopt;
    return plan;
}

DailyPlan dueFirst(DailyPlan plan, const ProgressView& progress, const QSet<qint64>& present, const QDateTime& now) {
    if (plan.isWarmup()) return plan;
    const qsizetype size = plan.questionIds.size();
    QList<qint64> ids;
    for (const qint64 id : progress.dueMistakes(now))
        if (present.contains(id) && !ids.contains(id)) ids.append(id);
    for (const qint64 id : plan.questionIds)
        if (!ids.contains(id)) ids.append(id);
    plan.questionIds = ids.mid(0, size);
    return plan;
}

bool needsWarmup(const ProgressView& progress, const QDate& today) {
    std::optional<QDate> last;
    if (progress.lastPracticeAt())
        last = studyDayOf(*progress.lastPracticeAt(), progress.rules().streakDayStartHour);
    if (progress.snapshot() && progress.snapshot()->streak().lastDay) {
        const QDate streakDay = *progress.snapshot()->streak().lastDay;
        if (!last || streakDay > *last) last = streakDay;
    }
    return last && last->daysTo(today) >= progress.rules().warmupAfterDays;
}

DailyPlan composeDaily(const ProgressView& progress, const QList<QuestionMeta>& metas, const QDate& today,
                       const QDateTime& now, const QString& studentKey) {
    const Rules& rules = progress.rules();
    SeededRandom random(seedOf(dayText(today) + QLatin1Char(':') + studentKey));

    QList<qint64> all;
    QHash<qint64, const QuestionMeta*> byId;
    for (const QuestionMeta& meta : metas) {
        if (byId.contains(meta.id)) continue;
        byId.insert(meta.id, &meta);
        all.append(meta.id);
    }

    DailyPlan plan;
    if (needsWarmup(progress, today)) {
        plan.kind = QStringLiteral("warmup");
        QList<qint64> pool = all;
        leastSeenFirst(pool, progress, random);
        plan.questionIds = pool.mid(0, std::max(0, rules.warmupSize));
        return plan;
    }

    const int size = std::max(0, rules.dailySetSize);
    QSet<qint64> chosen;
    auto take = [&](qint64 id) {
        if (plan.questionIds.size() >= size || chosen.contains(id)) return false;
        chosen.insert(id);
        plan.questionIds.append(id);
        return true;
    };

    for (const qint64 id : progress.dueMistakes(now))
        if (byId.contains(id)) take(id);

    QHash<qint64, bool> weakTopic;
    auto isWeak = [&](qint64 topic) {
        const auto found = weakTopic.constFind(topic);
        if (found != weakTopic.constEnd()) return *found;
        const auto state = progress.topicState(topic);
        const bool weak = state && *state != AceState::aced;
        weakTopic.insert(topic, weak);
        return weak;
    };
    QList<qint64> stretch;
    for (const qint64 id : all) {
        if (chosen.contains(id)) continue;
        const QList<qint64>& topics = byId.value(id)->topicIds;
        if (std::any_of(topics.cbegin(), topics.cend(), isWeak)) stretch.append(id);
    }
    leastSeenFirst(stretch, progress, random);
    int stretched = 0;
    for (const qint64 id : stretch) {
        if (stretched >= rules.stretchQuestions) break;
        if (take(id)) ++stretched;
    }

    QList<qint64> rest;
    for (const qint64 id : all)
        if (!chosen.contains(id)) rest.append(id);
    leastSeenFirst(rest, progress, random);
    for (const qint64 id : rest)
        if (!take(id)) break;
    return plan;
}

} // namespace qb
