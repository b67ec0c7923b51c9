// Listing the teacher's question bank: questions() reads and decodes every
// row. The limit is selecting and parsing the same json column with the bare
// connection; the goal is to stay within 1.5 times of it.
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/teacher/teacher_db.h"
#include "testkit/fake_clock.h"
#include "testkit/teacher_records.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QByteArray kKey(32, '\x42');
constexpr int kQuestions = 5000;

// 5,000 questions as the server sends them: options, a group on every tenth,
// a 20 KB main picture and a further 8 KB picture each.
struct Bank {
    Bank() {
        db.emplace(qb::TeacherDb::pathIn(dir.path()), kKey, clock);
        const QByteArray picture(20 * 1024, '\x7f');
        const qb::PictureMap further{{QStringLiteral("fig"), {QStringLiteral("A figure"), QByteArray(8 * 1024, 'f')}}};
        for (int i = 0; i < kQuestions; ++i) {
            qb::TQuestion q = qb::test::teacherQuestion(QStringLiteral("q-%1").arg(i));
            q.version = 1 + i % 7;
            q.status = QStringLiteral("approved");
            q.imageKey = QStringLiteral("main");
            q.explanation = QStringLiteral("Add the two numbers; the sum of %1 and 2 follows.").arg(i);
            q.updatedAt = qb::RecordTime::parse(u"2026-01-05T09:00:00.123Z");
            if (i % 10 == 0) q.group = qb::test::passageGroup(QStringLiteral("g-%1").arg(i / 10));
            db->takeQuestion(qb::test::serverQuestion(q, picture, further));
        }
    }
    QTemporaryDir dir;
    qb::test::FakeClock clock;
    std::optional<qb::TeacherDb> db;
};

Bank& bank() {
    static Bank b;
    return b;
}

void BM_TeacherQuestions(benchmark::State& state) {
    qb::TeacherDb& db = *bank().db;
    for (auto _ : state) {
        const QList<qb::TQuestion> all = db.questions();
        if (all.size() != kQuestions) state.SkipWithError("the bank lost questions");
        benchmark::DoNotOptimize(all.data());
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_TeacherQuestions)->Unit(benchmark::kMillisecond);

void BM_BareSelectAndParse(benchmark::State& state) {
    qb::Db raw = qb::SqliteSetup::openDb(qb::TeacherDb::pathIn(bank().dir.path()), kKey);
    for (auto _ : state) {
        std::vector<qb::Json> all;
        all.reserve(kQuestions);
        for (qb::Stmt stmt = raw.query("SELECT json, dirty FROM questions"); stmt.next();)
            all.push_back(qb::parseJson(stmt.text(0).toUtf8()));
        if (all.size() != kQuestions) state.SkipWithError("the bank lost questions");
        benchmark::DoNotOptimize(all.data());
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(BM_BareSelectAndParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
