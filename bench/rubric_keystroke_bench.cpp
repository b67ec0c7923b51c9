// One keystroke in a comment field of a nursery rubric of 40 children and
// 40 items, as the editor does it: the child's row from the stored draft as
// the score sync keeps it, the comment changed and the draft written to
// teacher.db, then the card shown again over the new row and the children's
// items done counted for the list. The limit is saving the same draft once
// (a save that writes); the goal is to stay within three times of it.
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/teacher/pages/scores/rubric_sheet_editor.h"
#include "quillbrook/teacher/scores/rubric_sheet_model.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_db.h"
#include "testkit/fake_clock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

const QByteArray kDbKey(32, '\x25');
constexpr int kChildren = 40;
constexpr int kItems = 40;

qb::Json named(const std::string& text, const std::string& key) { return qb::Json{{"t", text}, {"k", key}}; }

struct Rubric {
    Rubric() {
        qb::Json items = qb::Json::array();
        for (int i = 0; i < kItems; ++i)
            items.push_back(qb::Json{{"area", named("Area " + std::to_string(i / 8), "a" + std::to_string(i / 8))},
                                     {"item", named("Item number " + std::to_string(i), "i" + std::to_string(i))}});
        qb::Json scale = qb::Json::array();
        for (const char* g : {"Excellent", "Good", "Fair", "Needs help"})
            scale.push_back(qb::Json{{"grade", named(g, g)}, {"short", named(std::string(1, g[0]), g)}});
        rubric.emplace(qb::Json{{"advanced", true}, {"comment", "both"}, {"scale", scale}, {"template", items},
                                {"sheets", qb::Json::array({qb::Json{{"term", named("T1", "T1")}, {"items", items}}})}});
        term = qb::FName{"T1", "T1"};
        draft = qb::ScoreDraft(QStringLiteral("kinder"), {"Nursery 1", "k"}, {"2026", "s"}, std::nullopt, term);
        for (int c = 0; c < kChildren; ++c) {
            qb::Json grades = qb::Json::object();
            for (int i = 0; i < kItems; ++i)
                grades["i" + std::to_string(i)] = qb::Json{{"grade", i % 3 ? qb::Json("Good") : qb::Json()},
                                                           {"comment", "Getting there with this one"}};
            draft.setRow(QStringLiteral("c%1").arg(c), QString(), qb::Json{{"age", "4"}, {"grades", grades}});
        }
        db.emplace(qb::TeacherDb::pathIn(dir.path()), kDbKey, clock);
        db->saveScoreDraft(draft);
        items_ = qb::rubric::items(*rubric, term, std::nullopt);
        for (int c = 0; c < kChildren; ++c)
            children.append(qb::ScoreStudent{QStringLiteral("c%1").arg(c), QStringLiteral("Child %1").arg(c)});
        qb::RubricCard::Setup setup{children.first(), items_, rubric->scale(), true, true, true, false};
        card = std::make_unique<qb::RubricCard>(setup, qb::RubricCard::Actions{});
    }
    QTemporaryDir dir;
    qb::test::FakeClock clock;
    std::optional<qb::TeacherDb> db;
    std::optional<qb::Rubric> rubric;
    qb::FName term;
    qb::ScoreDraft draft;
    QList<qb::SheetItem> items_;
    QList<qb::ScoreStudent> children;
    std::unique_ptr<qb::RubricCard> card;
};

std::unique_ptr<Rubric> fixture;

void BM_CommentKeystroke(benchmark::State& state) {
    Rubric& r = *fixture;
    QStringList notices;
    qb::ScoreSync sync(*r.db, notices, [&r] { return r.clock.nowUtc(); });
    const QString key = r.draft.key();
    const QString tag = r.children.first().tag;
    int n = 0;
    for (auto _ : state) {
        // The change: the row from a copy of the stored draft, the comment
        // set, the draft written to teacher.db and kept.
        std::optional<qb::ScoreDraft> typed = *sync.storedDraft(key);
        const qb::Json row = qb::rubric::current(typed, std::nullopt, tag);
        typed->setRow(tag, QString(),
                     qb::rubric::changed(row, QStringLiteral("i%1").arg(n % kItems),
                                         {.comment = QStringLiteral("Comment %1").arg(n)}));
        const qb::StoredDraft saved = sync.saveKept(std::move(*typed));
        // The rebuild over the kept draft: the card over the new row, the list's counts.
        r.card->show(qb::rubric::current(*saved, std::nullopt, tag), nullptr);
        qsizetype done = 0;
        for (const qb::ScoreStudent& child : r.children)
            done += qb::rubric::done(*qb::rubric::typedRow(*saved, child.tag), r.items_).size();
        benchmark::DoNotOptimize(done);
        ++n;
    }
}
BENCHMARK(BM_CommentKeystroke)->Unit(benchmark::kMillisecond);

// A save that leaves the stored bytes as they are is skipped by SQLite (no
// page written, encrypted or synced), which a keystroke's save never is: the
// limit saves the same draft with one comment changed back and forth, so
// that each save writes, as a keystroke's does.
void BM_SaveDraftLimit(benchmark::State& state) {
    Rubric& r = *fixture;
    qb::ScoreDraft other = r.draft;
    other.rows["c0"]["grades"]["i0"]["comment"] = "Getting there with this One";
    const qb::ScoreDraft* both[] = {&r.draft, &other};
    int n = 0;
    for (auto _ : state) r.db->saveScoreDraft(*both[n++ % 2]);
}
BENCHMARK(BM_SaveDraftLimit)->Unit(benchmark::kMillisecond);

// For comparison: saving the very draft that is stored, which writes nothing.
void BM_SaveUnchangedDraft(benchmark::State& state) {
    Rubric& r = *fixture;
    for (auto _ : state) r.db->saveScoreDraft(r.draft);
}
BENCHMARK(BM_SaveUnchangedDraft)->Unit(benchmark::kMillisecond);

// The parts of a keystroke on their own: reading the draft back from
// teacher.db (which a keystroke no longer does), the card shown again, and
// the list's counts.
void BM_ReadDraft(benchmark::State& state) {
    Rubric& r = *fixture;
    const QString key = r.draft.key();
    for (auto _ : state) benchmark::DoNotOptimize(r.db->scoreDraft(key));
}
BENCHMARK(BM_ReadDraft)->Unit(benchmark::kMillisecond);

void BM_CardShow(benchmark::State& state) {
    Rubric& r = *fixture;
    const qb::Json row = qb::rubric::current(std::optional(r.draft), std::nullopt, r.children.first().tag);
    for (auto _ : state) r.card->show(row, nullptr);
}
BENCHMARK(BM_CardShow)->Unit(benchmark::kMillisecond);

void BM_ListCounts(benchmark::State& state) {
    Rubric& r = *fixture;
    const std::optional<qb::ScoreDraft> draft = r.draft;
    for (auto _ : state) {
        qsizetype done = 0;
        for (const qb::ScoreStudent& child : r.children)
            done += qb::rubric::done(*qb::rubric::typedRow(draft, child.tag), r.items_).size();
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_ListCounts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
