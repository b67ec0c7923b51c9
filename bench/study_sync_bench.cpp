// Finishing practice sittings and syncing them to the fake service on
// loopback, next to the fake's own rate for "/sync" bodies of the same size
// (200 sittings a request): that rate is the limit, and the session's sync
// should stay within 1.5 times of it (BM_SyncOverFakeRate; "cpu_ratio" is
// the same in CPU time, without the waits for the disk). The memory counters show that the sync
// reads the outbox a batch at a time, so it stays flat as the outbox grows.
#include "bench/cpu_time.h"
#include "bench/event_loop_task.h"
#include "bench/qt_bench_main.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/frame_source.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_service.h"
#include "testkit/fake_study_routes.h"
#include "testkit/memory_secrets.h"
#include "testkit/pack_builder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using qb::Json;
using qb::test::FakeService;

class NoFrames : public qb::FrameSource {
public:
    QCoro::Task<std::optional<QByteArray>> screen() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> camera() override { co_return std::nullopt; }
    QCoro::Task<void> release() override { co_return; }
};

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

constexpr int kQuestions = 10;

// The fake's "/sync" for both benchmarks: it reads the body and accepts
// every sitting, answering with a full progress snapshot. It keeps nothing
// (not even its request log), so the memory measured is the session's. It
// stands for the service, so it reads with the JSON library's own parser:
// through the program's reader its rate, the limit, would move with the
// program's own work (a faster reader speeds up the limit as much as the
// sync it parses the sittings of).
void serveSync(FakeService& service, const Json& progress, int* arrived = nullptr) {
    service.route("POST", "/sync", [&service, progress, arrived](const FakeService::Request& request) {
        service.clearRequests();
        const Json body = Json::parse(request.body.begin(), request.body.end());
        Json accepted = Json::array();
        for (const Json& sitting : body.at("sittings")) accepted.push_back(sitting.at("id"));
        if (arrived) *arrived += int(accepted.size());
        return FakeService::Reply::json(Json{{"accepted", accepted}, {"duplicates", Json::array()},
                                             {"rejected", Json::array()}, {"reports_accepted", Json::array()},
                                             {"progress", progress}, {"server_time", progress.at("server_time")}});
    });
}

// A practice sitting of ten questions, every one answered.
qb::Sitting sittingFor(const qb::Clock& clock, int n) {
    qb::Sitting s;
    s.id = qb::uuidV7(clock);
    s.mode = QStringLiteral("practice");
    s.title = QStringLiteral("Chemistry");
    s.startedAt = clock.nowUtc();
    for (int q = 0; q < kQuestions; ++q) {
        const qint64 id = 1000 + q;
        s.questionIds.append(id);
        qb::AnswerDraft& draft = s.answerFor(id, 1, clock);
        draft.chosenLabel = (n + q) % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B");
        draft.timeMs = 12000 + q * 100;
        draft.checked = true;
    }
    s.criteria = Json{{"subject_id", 7}, {"filters", {{"order", "unseen"}}}, {"feedback", "each"}};
    return s;
}

// One run: a signed-in session with `count` finished sittings in its
// outbox, synced to the fake service. `durability` is the account
// database's: 1 the program's (a rollback journal, synchronous=EXTRA), 0
// SQLite's default (synchronous=FULL, which a power cut can undo), 2 the
// other power-safe form (WAL with synchronous=FULL).
struct SyncRun {
    std::optional<QString> failure;
    double finishSeconds = 0;
    double syncSeconds = 0;
    double syncCpuSeconds = 0; // the process's, the fake service's included
    double rssQueuedMb = 0;
    double rssSyncGrowthMb = 0;
};

SyncRun finishAndSync(int count, int durability) {
    SyncRun run;
    qb::SqliteSetup::setPowerSafeCommits(durability == 1);
    struct Restore {
        ~Restore() { qb::SqliteSetup::setPowerSafeCommits(true); }
    } restore;
    QTemporaryDir dir;
    qb::test::FakeClock clock;
    FakeService service;
    if (!service.listen()) {
        run.failure = QStringLiteral("the fake service could not listen");
        return run;
    }
    qb::test::FakeStudyRoutes routes(service);
    qb::test::MemorySecrets keystore, secrets;
    NoFrames frames;
    {
        const QByteArray key = qb::test::runTask(qb::SecretValues::bytesOnce(keystore, "db_key", 32));
        qb::PackStore store(dir.filePath("packs"), key);
        qb::test::PackBuilder pack(7);
        pack.subject("Chemistry", "chemistry").topic(1, "Equations");
        for (int q = 0; q < kQuestions; ++q) pack.simpleQuestion(1000 + q, QStringLiteral("Q%1").arg(q), {1});
        qb::test::installPack(store, pack);
        store.close();
    }
    qb::StudyAppOptions options;
    options.serviceUrl = service.baseUrl().toString();
    options.clock = &clock;
    qb::StudyApp app(dir.filePath("account"), keystore, frames, []() -> QCoro::Task<void> { co_return; },
                     dir.filePath("packs"), secrets, qb::test::serviceSigningKey().publicKey, options);
    qb::test::runTask(app.start());
    if (durability == 2) {
        app.db()->db().prepare("PRAGMA journal_mode=WAL").run();
        app.db()->db().prepare("PRAGMA synchronous=FULL").run();
    }
    qb::test::runTask(app.acceptLogin(routes.loginReply()));
    qb::test::runTask(app.sync());
    int arrived = 0;
    serveSync(service, service.progress(), &arrived);
    QList<qb::Sitting> sittings;
    for (int n = 0; n < count; ++n) sittings.append(sittingFor(clock, n));
    const double rssStart = residentMb();

    // Finished without a token, so no sync starts while the loop below
    // holds the event loop (a player finishes one sitting at a time).
    const std::optional<QString> token = app.api().token();
    app.api().setToken(std::nullopt);
    QElapsedTimer finishing;
    finishing.start();
    for (const qb::Sitting& s : sittings) app.finish(s);
    run.finishSeconds = finishing.nsecsElapsed() / 1e9;
    app.api().setToken(token);

    sittings.clear();
    const double rssQueued = residentMb();
    double rssPeak = rssQueued;
    QObject::connect(&app, &qb::StudyApp::changed, &app, [&] { rssPeak = std::max(rssPeak, residentMb()); });

    QElapsedTimer syncing;
    syncing.start();
    const double cpuStart = qb::bench::processCpuSeconds();
    qb::bench::runInEventLoop(app.sync());
    run.syncCpuSeconds = qb::bench::processCpuSeconds() - cpuStart;
    run.syncSeconds = syncing.nsecsElapsed() / 1e9;

    if (app.pendingCount() != 0 || arrived != count) {
        qWarning("%d left in the outbox, %d arrived; sync status %d, %s, %s", app.pendingCount(), arrived,
                 int(app.syncStatus()), qPrintable(app.syncProblem().value_or("")),
                 qPrintable(app.syncProblemDetail().value_or("")));
        run.failure = QStringLiteral("not every sitting went up");
    }
    run.rssQueuedMb = rssQueued - rssStart;
    run.rssSyncGrowthMb = rssPeak - rssQueued;
    qb::test::runTask(app.close());
    return run;
}

// The second argument is the account database's durability (see
// finishAndSync), to show what each costs.
void BM_FinishAndSync(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        const SyncRun run = finishAndSync(count, int(state.range(1)));
        if (run.failure) {
            state.SkipWithError(qPrintable(*run.failure));
            return;
        }
        state.SetIterationTime(run.finishSeconds + run.syncSeconds);
        state.counters["finished_per_s"] = count / run.finishSeconds;
        state.counters["synced_per_s"] = count / run.syncSeconds;
        state.counters["rss_queued_mb"] = run.rssQueuedMb;
        state.counters["rss_sync_growth_mb"] = run.rssSyncGrowthMb;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FinishAndSync)
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Args({2000, 2})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The limit: "/sync" requests carrying 200 such sittings, posted with a bare
// QNetworkAccessManager to a route that answers at once.
class FakeLimit {
public:
    FakeLimit() {
        if (!service_.listen()) return;
        listening_ = true;
        qb::test::FakeClock clock;
        Json body = {{"sittings", Json::array()}, {"reports", Json::array()}, {"app_errors", Json::array()}};
        for (int n = 0; n < qb::StudyApp::kBatch; ++n) body["sittings"].push_back(sittingFor(clock, n).toJson());
        serveSync(service_, qb::test::progressFixture(clock.nowUtc()));
        bytes_ = qb::dumpJson(body);
        request_ = QNetworkRequest(QUrl(service_.baseUrl().toString() + "/api/app/v1/sync"));
        request_.setRawHeader("Authorization", "Bearer " + service_.token().toUtf8());
        request_.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    }
    bool listening() const { return listening_; }
    qsizetype bodyBytes() const { return bytes_.size(); }

    void post() {
        QEventLoop loop;
        QNetworkReply* reply = http_.post(request_, bytes_);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray answer = reply->readAll();
        benchmark::DoNotOptimize(answer);
        reply->deleteLater();
    }
    // Seconds for the requests that carry `sittings` sittings; `cpu` gets
    // the process's CPU seconds for them.
    double secondsFor(int sittings, double* cpu = nullptr) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = qb::bench::processCpuSeconds();
        for (int sent = 0; sent < sittings; sent += qb::StudyApp::kBatch) post();
        if (cpu) *cpu = qb::bench::processCpuSeconds() - cpuStart;
        return timer.nsecsElapsed() / 1e9;
    }

private:
    FakeService service_;
    bool listening_ = false;
    QByteArray bytes_;
    QNetworkAccessManager http_;
    QNetworkRequest request_;
};

void BM_FakeServiceSyncLimit(benchmark::State& state) {
    FakeLimit limit;
    if (!limit.listening()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    for (auto _ : state) limit.post();
    state.counters["sittings_per_s"] =
        benchmark::Counter(double(state.iterations()) * qb::StudyApp::kBatch, benchmark::Counter::kIsRate);
    state.counters["body_kb"] = limit.bodyBytes() / 1024.0;
}
BENCHMARK(BM_FakeServiceSyncLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The goal as one figure: the session's sync of 10,000 sittings over the
// fake's own time for the same sittings, each measured right after the
// other in every iteration so a busy machine slows both alike. "ratio"
// stands beside its "limit".
void BM_SyncOverFakeRate(benchmark::State& state) {
    constexpr int kSittings = 10000;
    constexpr double kLimit = 1.5;
    FakeLimit limit;
    if (!limit.listening()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    double syncSeconds = 0, limitSeconds = 0, syncCpu = 0, limitCpu = 0;
    for (auto _ : state) {
        const SyncRun run = finishAndSync(kSittings, 1);
        if (run.failure) {
            state.SkipWithError(qPrintable(*run.failure));
            return;
        }
        syncSeconds += run.syncSeconds;
        syncCpu += run.syncCpuSeconds;
        double cpu = 0;
        limitSeconds += limit.secondsFor(kSittings, &cpu);
        limitCpu += cpu;
        state.SetIterationTime(run.syncSeconds);
    }
    const double n = double(state.iterations());
    state.counters["sync_ms"] = syncSeconds / n * 1e3;
    state.counters["fake_ms"] = limitSeconds / n * 1e3;
    state.counters["ratio"] = syncSeconds / limitSeconds;
    // The same in CPU: what the sync costs besides waiting for the disk.
    state.counters["cpu_ratio"] = syncCpu / limitCpu;
    state.counters["limit"] = kLimit;
}
BENCHMARK(BM_SyncOverFakeRate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv); }
