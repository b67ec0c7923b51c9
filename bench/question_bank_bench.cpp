// The question bank on the 20,000-question pack beside the same queries run
// as bare SQL on the same database. The goal for the metas: within 1.05
// times the bare queries (BM_MetasOverBareSql); for the rest, 1.5 times.
// And the draw of a practice of 40 from those 20,000 questions (what "Start
// practising" does on the UI thread) beside a bare shuffle of their ids;
// the goal: within 2 times the shuffle.
#include "bench/cpu_time.h"
#include "bench/qt_bench_main.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/pack_builder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kQuestions = 20000;

struct Fixture {
    QTemporaryDir dir;
    qb::PackStore store{dir.filePath(QStringLiteral("packs")), qb::QbCrypto::randomBytes(32)};
    // Batches of 40 different ids, in a shuffled order, as a sitting asks.
    QList<QList<qint64>> batches;

    Fixture() {
        qb::test::installPack(store, qb::test::generatedPack(1, kQuestions));
        QList<qint64> ids;
        for (int i = 1; i <= kQuestions; ++i) ids.append(100000 + i);
        std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
        for (qsizetype at = 0; at + 40 <= ids.size(); at += 40) batches.append(ids.mid(at, 40));
    }
    qb::Db& db() { return *store.db(1, QStringLiteral("full")); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// ---- metas --------------------------------------------------------------------

// Cold: the metas cache is empty (the pack list itself is warm, as it is
// after the first call of a session).
void BM_MetasBank(benchmark::State& state) {
    qb::QuestionBank bank(fixture().store);
    for (auto _ : state) {
        state.PauseTiming();
        bank.forgetCache();
        bank.subjects();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bank.metas());
    }
}
BENCHMARK(BM_MetasBank)->Unit(benchmark::kMillisecond);

// The bank's two queries, stepping through every row and reading every
// column, and nothing else.
void bareMetas(qb::Db& db) {
    qint64 sum = 0;
    qb::Stmt rows = db.query(
        "SELECT q.id, q.class_level, q.paper_id, p.year, p.exam_body FROM questions q "
        "LEFT JOIN papers p ON p.id = q.paper_id WHERE q.deleted = 0 ORDER BY q.id");
    while (rows.next()) {
        sum += rows.int64(0) + rows.int64(2) + rows.int64(3);
        benchmark::DoNotOptimize(rows.optText(1));
        benchmark::DoNotOptimize(rows.optText(4));
    }
    qb::Stmt topics = db.query("SELECT question_id, topic_id FROM question_topics ORDER BY question_id, topic_id");
    while (topics.next()) sum += topics.int64(0) + topics.int64(1);
    benchmark::DoNotOptimize(sum);
}

void BM_MetasBareSql(benchmark::State& state) {
    qb::Db& db = fixture().db();
    for (auto _ : state) bareMetas(db);
}
BENCHMARK(BM_MetasBareSql)->Unit(benchmark::kMillisecond);

// The goal as one figure: the bank's cold metas over the bare queries, each
// run right after the other in every iteration so a busy machine slows both
// alike. "ratio" (wall time) and "cpu_ratio" stand beside their "limit".
void BM_MetasOverBareSql(benchmark::State& state) {
    qb::QuestionBank bank(fixture().store);
    double bankNs = 0, bareNs = 0, bankCpu = 0, bareCpu = 0;
    for (auto _ : state) {
        bank.forgetCache();
        bank.subjects();
        QElapsedTimer timer;
        timer.start();
        double cpu = qb::bench::processCpuSeconds();
        benchmark::DoNotOptimize(bank.metas());
        bankNs += double(timer.nsecsElapsed());
        bankCpu += qb::bench::processCpuSeconds() - cpu;
        timer.restart();
        cpu = qb::bench::processCpuSeconds();
        bareMetas(fixture().db());
        bareNs += double(timer.nsecsElapsed());
        bareCpu += qb::bench::processCpuSeconds() - cpu;
    }
    const double n = double(state.iterations());
    state.counters["bank_ms"] = bankNs / n / 1e6;
    state.counters["bare_ms"] = bareNs / n / 1e6;
    state.counters["ratio"] = bankNs / bareNs;
    state.counters["cpu_ratio"] = bankCpu / bareCpu;
    state.counters["limit"] = 1.05;
}
BENCHMARK(BM_MetasOverBareSql)->Unit(benchmark::kMillisecond)->Iterations(60);

// Warm: from the cache, as every later call of a session.
void BM_MetasBankCached(benchmark::State& state) {
    qb::QuestionBank bank(fixture().store);
    bank.metas();
    for (auto _ : state) benchmark::DoNotOptimize(bank.metas());
}
BENCHMARK(BM_MetasBankCached)->Unit(benchmark::kMillisecond);

// ---- loadMany(40) -----------------------------------------------------------

// Forty questions not loaded before.
void BM_LoadMany40Bank(benchmark::State& state) {
    qb::QuestionBank bank(fixture().store);
    bank.subjects();
    qsizetype next = 0;
    for (auto _ : state) {
        if (next == fixture().batches.size()) {
            state.PauseTiming();
            bank.forgetCache();
            bank.subjects();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(bank.loadMany(fixture().batches[next++]));
    }
}
BENCHMARK(BM_LoadMany40Bank)->Unit(benchmark::kMicrosecond);

// The bank's four queries per id, reading every column, and nothing else.
void BM_LoadMany40BareSql(benchmark::State& state) {
    qb::Db& db = fixture().db();
    qsizetype next = 0;
    for (auto _ : state) {
        qb::Stmt row = db.prepare(
            "SELECT q.content_version, q.stem_qbm, q.question_number, q.class_level, q.instruction_qbm, "
            "q.passage_title, q.passage_body, q.summary_qbm, q.detailed_qbm, q.tip_qbm, p.year, p.exam_body "
            "FROM questions q LEFT JOIN papers p ON p.id = q.paper_id WHERE q.id = ?1");
        qb::Stmt options = db.prepare(
            "SELECT label, body_qbm, is_correct, why_wrong_qbm FROM options WHERE question_id = ?1 ORDER BY label");
        qb::Stmt topics = db.prepare("SELECT topic_id FROM question_topics WHERE question_id = ?1 ORDER BY topic_id");
        qb::Stmt assets = db.prepare("SELECT key, alt, bytes FROM assets WHERE question_id = ?1 ORDER BY rowid");
        if (next == fixture().batches.size()) next = 0;
        for (const qint64 id : fixture().batches[next++]) {
            row.reset();
            row.bind(1, id);
            if (row.next())
                for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(row.optText(c));
            for (qb::Stmt* part : {&options, &topics, &assets}) {
                part->reset();
                part->bind(1, id);
                while (part->next())
                    for (int c = 0; c < part->columnCount(); ++c) benchmark::DoNotOptimize(part->optText(c));
            }
        }
    }
}
BENCHMARK(BM_LoadMany40BareSql)->Unit(benchmark::kMicrosecond);

// ---- drawing a practice of 40 ---------------------------------------------------

// The subject's metas as the bank gives them (cached), drawn in the order
// named by the argument: 0 "unseen" (the default), 1 "any".
void BM_DrawPractice40(benchmark::State& state) {
    qb::QuestionBank bank(fixture().store);
    const QList<qb::QuestionMeta> metas = bank.metas();
    const qb::ProgressView progress(nullptr, {});
    qb::PracticeChoice choice;
    choice.count = 40;
    choice.order = state.range(0) == 0 ? QStringLiteral("unseen") : QStringLiteral("any");
    qb::SeededRandom random(11);
    for (auto _ : state) benchmark::DoNotOptimize(qb::drawPractice(metas, choice, progress, random));
}
BENCHMARK(BM_DrawPractice40)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the ids gathered from the metas and shuffled, nothing else.
void BM_DrawBareShuffle(benchmark::State& state) {
    qb::QuestionBank bank(fixture().store);
    const QList<qb::QuestionMeta> metas = bank.metas();
    qb::SeededRandom random(11);
    for (auto _ : state) {
        QList<qint64> ids;
        ids.reserve(metas.size());
        for (const qb::QuestionMeta& meta : metas) ids.append(meta.id);
        random.shuffle(ids);
        benchmark::DoNotOptimize(ids.mid(0, 40));
    }
}
BENCHMARK(BM_DrawBareShuffle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv, fixture); }
