// A teacher's exchange of 5,000 changed questions (200 of them with a
// 100 KB picture) with the fake service on loopback, next to the fake's own
// rate for the same request bodies posted with a bare HTTP client: that rate
// is the limit, and the session's exchange should stay within two times of
// it. The memory counters show that the exchange holds one round at a time,
// so it stays flat however many rounds there are.
#include "bench/event_loop_task.h"
#include "bench/qt_bench_main.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using qb::Json;
using qb::test::FakeService;

constexpr int kQuestions = 5000;
constexpr int kWithPictures = 200;
constexpr int kPictureBytes = 100 * 1024;

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The fake's "/school/sync" for both benchmarks: it reads the body and
// accepts every question, keeping nothing (not even its request logs), so
// the memory measured is the session's. `bodies`, when given, keeps the bodies.
void serveExchange(FakeService& service, QList<QByteArray>* bodies = nullptr) {
    service.route("POST", "/school/sync", [&service, bodies](const FakeService::Request& request) {
        service.clearRequests();
        service.http().clearRequests();
        if (bodies) bodies->append(request.body);
        const Json body = qb::parseJson(request.body);
        Json accepted = Json::array();
        for (const Json& question : body.at("questions"))
            accepted.push_back(Json{{"kind", "question"}, {"uuid", question.at("uuid")}, {"version", 1}});
        return FakeService::Reply::json(Json{{"accepted", accepted}, {"roster_hash", "r"}, {"cursor", 1},
                                             {"more", false}});
    });
}

// The changed questions, written as the question editor writes them: one in
// 25 with a picture.
void writeQuestions(qb::TeacherDb& db, int count = kQuestions) {
    const QByteArray picture(kPictureBytes, 'p');
    for (int n = 0; n < count; ++n) {
        qb::TQuestion q = qb::test::teacherQuestion(QStringLiteral("q-%1").arg(n, 5, 10, QLatin1Char('0')));
        if (n % (kQuestions / kWithPictures) == 0) {
            q.imageKey = QStringLiteral("fig");
            q.stem += QStringLiteral("\n![](asset:fig)");
            db.editQuestion(q, picture);
        } else {
            db.editQuestion(q);
        }
    }
}

// The argument is the number of questions: the memory growth of 2,500 and
// of 5,000 is the same, since the exchange holds one round at a time.
void BM_TeacherExchange(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<qb::test::TeacherSession>();
        qb::TeacherApp& app = session->signedIn();
        serveExchange(session->service);
        writeQuestions(*app.db(), count);
        const double rssStart = residentMb();
        double rssPeak = rssStart;
        int rounds = 0;
        QObject::connect(&app, &qb::TeacherApp::changed, &app, [&] {
            rssPeak = std::max(rssPeak, residentMb());
            if (app.syncStep() == qb::TeacherApp::stepExchange() && app.syncFraction() > 0.05) ++rounds;
        });
        state.ResumeTiming();

        QElapsedTimer syncing;
        syncing.start();
        qb::bench::runInEventLoop(app.sync(false));
        const double seconds = syncing.nsecsElapsed() / 1e9;

        state.PauseTiming();
        if (app.pendingCount() != 0) {
            qWarning("%d left; %s", app.pendingCount(), qPrintable(app.syncProblem().value_or("")));
            state.SkipWithError("not every question went up");
            return;
        }
        state.counters["questions_per_s"] = count / seconds;
        state.counters["rss_growth_mb"] = rssPeak - rssStart;
        state.counters["rounds"] = rounds;
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TeacherExchange)->Arg(2500)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: the very request bodies the session sent, posted one after the
// other with a bare QNetworkAccessManager to the same route.
void BM_FakeServiceExchangeLimit(benchmark::State& state) {
    QList<QByteArray> bodies;
    {
        qb::test::TeacherSession session;
        qb::TeacherApp& app = session.signedIn();
        serveExchange(session.service, &bodies);
        writeQuestions(*app.db());
        qb::test::runTask(app.sync(false), 600000);
    }
    qint64 total = 0;
    for (const QByteArray& body : bodies) total += body.size();

    FakeService service;
    if (!service.listen()) {
        state.SkipWithError("the fake service could not listen");
        return;
    }
    serveExchange(service);
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(service.baseUrl().toString() + "/api/app/v1/school/sync"));
    request.setRawHeader("Authorization", "Bearer " + service.token().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (auto _ : state) {
        for (const QByteArray& body : bodies) {
            QEventLoop loop;
            QNetworkReply* reply = http.post(request, body);
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            QByteArray answer = reply->readAll();
            benchmark::DoNotOptimize(answer);
            reply->deleteLater();
        }
    }
    state.counters["questions_per_s"] =
        benchmark::Counter(double(state.iterations()) * kQuestions, benchmark::Counter::kIsRate);
    state.counters["rounds"] = double(bodies.size());
    state.counters["body_mb"] = total / 1048576.0;
}
BENCHMARK(BM_FakeServiceExchangeLimit)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv); }
