// Small JSON calls through ApiClient against the fake service on loopback,
// next to the same calls made with a bare QNetworkAccessManager: the bare
// calls are the limit, and the client's own work (headers, time-out, reply
// decoding, failure mapping) should stay within 5% of it, in time and in
// CPU (BM_ApiClientOverBare).
#include "bench/cpu_time.h"
#include "bench/qt_bench_main.h"
#include "quillbrook/core/api/api_client.h"
#include "testkit/fake_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using qb::test::FakeService;

const qb::Json kAnswer = {{"ok", true}, {"server_time", "2026-01-05T09:00:00.000Z"}, {"count", 3}};

void serve(FakeService& service) {
    service.route("GET", "/ping", FakeService::Reply::json(kAnswer));
}

QCoro::Task<void> callOnce(qb::ApiClient& client, QEventLoop& loop, qb::Json& out) {
    out = co_await client.json("GET", QStringLiteral("/ping"));
    loop.quit();
}

// The fake service and the HTTP client the calls go through. The ratio's
// two sides share one of each: the same HTTP thread and kept-alive
// connection then serve both, so only the client's own work tells them
// apart, not where the system placed two sets of threads.
struct Line {
    Line() : http(std::make_shared<QNetworkAccessManager>()) {
        listening = service.listen();
        if (listening) serve(service);
    }
    FakeService service;
    std::shared_ptr<QNetworkAccessManager> http;
    bool listening = false;
};

class ClientCalls {
public:
    explicit ClientCalls(Line& line) : line_(line) {
        if (!line_.listening) return;
        qb::ApiClient::setAppTag(QStringLiteral("windows 0.9.43"));
        client_ = std::make_unique<qb::ApiClient>(line_.service.baseUrl().toString(), line_.http);
        client_->setToken(line_.service.token());
    }
    ~ClientCalls() { qb::ApiClient::setAppTag(std::nullopt); }
    bool listening() const { return line_.listening; }
    void call() {
        QEventLoop loop;
        auto call = callOnce(*client_, loop, answer_);
        loop.exec();
        benchmark::DoNotOptimize(answer_);
    }

private:
    Line& line_;
    std::unique_ptr<qb::ApiClient> client_;
    qb::Json answer_;
};

class BareCalls {
public:
    explicit BareCalls(Line& line) : line_(line) {
        if (!line_.listening) return;
        request_ = QNetworkRequest(QUrl(line_.service.baseUrl().toString() + "/api/app/v1/ping"));
        request_.setRawHeader("X-Quillbrook-App", "windows 0.9.43");
        request_.setRawHeader("Authorization", "Bearer " + line_.service.token().toUtf8());
        request_.setRawHeader("Accept", "application/json");
    }
    bool listening() const { return line_.listening; }
    void call() {
        QEventLoop loop;
        QNetworkReply* reply = line_.http->get(request_);
        QByteArray body;
        // Read and let go in its finished handler, as a program does inside
        // its running event loop; let go after the loop returned, a reply
        // spares the next loop a turn that no program is spared.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            body = reply->readAll();
            reply->deleteLater();
            loop.quit();
        });
        loop.exec();
        benchmark::DoNotOptimize(body);
    }

private:
    Line& line_;
    QNetworkRequest request_;
};

// One call an iteration through `Calls` (the client's or the bare ones).
template <class Calls>
void timeCalls(benchmark::State& state) {
    Line line;
    Calls calls(line);
    if (!calls.listening()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    for (auto _ : state) calls.call();
    state.SetItemsProcessed(state.iterations());
}

void BM_ApiClientSmallJson(benchmark::State& state) { timeCalls<ClientCalls>(state); }
BENCHMARK(BM_ApiClientSmallJson)->UseRealTime();

void BM_BareNetworkAccessManager(benchmark::State& state) { timeCalls<BareCalls>(state); }
BENCHMARK(BM_BareNetworkAccessManager)->UseRealTime();

// The goal as one figure: a batch of client calls over a batch of bare ones,
// taken in turns so a busy machine slows both alike; "ratio" (wall time) and
// "cpu_ratio" (this process's CPU, which holds the fake service's too) stand
// beside their "limit". Both sides go through one fake service and one HTTP
// client (BM_ApiClientOverBare); BM_ApiClientOverBareApart gives each side
// its own, as the benchmark first did, where the two sets of threads' places
// on a loaded machine move the figure from run to run.
template <bool kShared>
void compareCalls(benchmark::State& state) {
    constexpr int kBatch = 50;
    Line line, otherLine;
    ClientCalls client(line);
    BareCalls bare(kShared ? line : otherLine);
    if (!client.listening() || !bare.listening()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    for (int i = 0; i < kBatch; ++i) {
        client.call();
        bare.call();
    }
    double clientWall = 0, bareWall = 0, clientCpu = 0, bareCpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = qb::bench::processCpuSeconds();
        for (int i = 0; i < kBatch; ++i) client.call();
        clientWall += double(timer.nsecsElapsed());
        clientCpu += qb::bench::processCpuSeconds() - cpu;
        timer.restart();
        cpu = qb::bench::processCpuSeconds();
        for (int i = 0; i < kBatch; ++i) bare.call();
        bareWall += double(timer.nsecsElapsed());
        bareCpu += qb::bench::processCpuSeconds() - cpu;
    }
    const double calls = double(state.iterations()) * kBatch;
    state.counters["client_us"] = clientWall / calls / 1e3;
    state.counters["bare_us"] = bareWall / calls / 1e3;
    state.counters["ratio"] = clientWall / bareWall;
    state.counters["cpu_ratio"] = clientCpu / bareCpu;
    state.counters["limit"] = 1.05;
}

void BM_ApiClientOverBare(benchmark::State& state) { compareCalls<true>(state); }
BENCHMARK(BM_ApiClientOverBare)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_ApiClientOverBareApart(benchmark::State& state) { compareCalls<false>(state); }
BENCHMARK(BM_ApiClientOverBareApart)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv); }
