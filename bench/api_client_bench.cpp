// Small JSON calls through ApiClient against the fake service on loopback,
// next to the same calls made with a bare QNetworkAccessManager: the bare
// calls are the limit, and the client's own work (headers, time-out, reply
// decoding, failure mapping) should stay within 10% of it.
#include "bench/qt_bench_main.h"
#include "quillbrook/core/api/api_client.h"
#include "testkit/fake_service.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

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

void BM_ApiClientSmallJson(benchmark::State& state) {
    FakeService service;
    if (!service.listen()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    serve(service);
    qb::ApiClient::setAppTag(QStringLiteral("windows 0.9.43"));
    qb::ApiClient client(service.baseUrl().toString());
    client.setToken(service.token());

    qb::Json answer;
    for (auto _ : state) {
        QEventLoop loop;
        auto call = callOnce(client, loop, answer);
        loop.exec();
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations());
    qb::ApiClient::setAppTag(std::nullopt);
}
BENCHMARK(BM_ApiClientSmallJson)->UseRealTime();

void BM_BareNetworkAccessManager(benchmark::State& state) {
    FakeService service;
    if (!service.listen()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    serve(service);
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(service.baseUrl().toString() + "/api/app/v1/ping"));
    request.setRawHeader("X-Quillbrook-App", "windows 0.9.43");
    request.setRawHeader("Authorization", "Bearer " + service.token().toUtf8());
    request.setRawHeader("Accept", "application/json");

    for (auto _ : state) {
        QEventLoop loop;
        QNetworkReply* reply = http.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray body = reply->readAll();
        benchmark::DoNotOptimize(body);
        reply->deleteLater();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareNetworkAccessManager)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv); }
