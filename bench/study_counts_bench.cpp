// The topic map's grid and the mistakes list's counts for a subject of 5,000
// questions, beside QuestionBank::metas for it, which every build of either
// view reads first. The goal: each count within 2 times the metas read.
#include "bench/qt_bench_main.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/screens/study/study_counts.h"
#include "testkit/fake_study_routes.h"
#include "testkit/pack_builder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 5000;
constexpr qint64 kSubject = 1;

struct Fixture {
    QTemporaryDir dir;
    qb::PackStore store{dir.filePath(QStringLiteral("packs")), qb::QbCrypto::randomBytes(32)};
    qb::QuestionBank bank{store};
    QList<qb::TopicInfo> topics;
    QList<qb::QuestionMeta> metas;
    std::optional<qb::ProgressView> progress;
    QList<qb::SubjectInfo> subjects;
    QDateTime now{QDate(2026, 3, 2), QTime(9, 0), Qt::UTC};

    Fixture() {
        qb::test::installPack(store, qb::test::generatedPack(kSubject, kQuestions));
        subjects = bank.subjects();
        topics = bank.topics(kSubject);
        metas = bank.metas(QSet<qint64>{kSubject});
        // One question in ten is a mistake, half of them due.
        qb::Json mistakes = qb::Json::array();
        for (int i = 0; i < metas.size(); i += 10)
            mistakes.push_back({{"question_id", metas[i].id},
                                {"due_at", qb::isoUtc(now.addSecs(i % 20 == 0 ? -3600 : 3600))},
                                {"streak", 0},
                                {"step", 0}});
        progress.emplace(std::make_shared<qb::ProgressSnapshot>(
                             qb::ProgressSnapshot::fromJson(qb::Json{{"rules", qb::test::rulesFixture()}, {"mistakes", mistakes}})),
                         QList<qb::LocalAnswer>{});
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The limit: the subject's metas read from the pack (cache dropped).
void BM_MetasForSubject(benchmark::State& state) {
    qb::QuestionBank& bank = fixture().bank;
    for (auto _ : state) {
        state.PauseTiming();
        bank.forgetCache();
        bank.subjects();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bank.metas(QSet<qint64>{kSubject}));
    }
}
BENCHMARK(BM_MetasForSubject)->Unit(benchmark::kMicrosecond);

// And from the bank's cache, as every later build reads them.
void BM_MetasForSubjectCached(benchmark::State& state) {
    qb::QuestionBank& bank = fixture().bank;
    bank.metas(QSet<qint64>{kSubject});
    for (auto _ : state) benchmark::DoNotOptimize(bank.metas(QSet<qint64>{kSubject}));
}
BENCHMARK(BM_MetasForSubjectCached)->Unit(benchmark::kMicrosecond);

void BM_TopicGridAllExams(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(qb::topicGrid(f.metas, f.topics, QStringLiteral("all")));
}
BENCHMARK(BM_TopicGridAllExams)->Unit(benchmark::kMicrosecond);

void BM_TopicGridOneExam(benchmark::State& state) {
    const Fixture& f = fixture();
    const QString body = f.metas.first().examBody.value_or(QStringLiteral("WAEC"));
    for (auto _ : state) benchmark::DoNotOptimize(qb::topicGrid(f.metas, f.topics, body));
}
BENCHMARK(BM_TopicGridOneExam)->Unit(benchmark::kMicrosecond);

void BM_MistakeCounts(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(qb::mistakeCounts(f.subjects, f.metas, *f.progress, f.now));
}
BENCHMARK(BM_MistakeCounts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv, fixture); }
