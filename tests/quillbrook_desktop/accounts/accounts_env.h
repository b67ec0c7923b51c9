#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"
#include "testkit/fake_study_routes.h"
#include "testkit/faults.h"
#include "testkit/memory_secrets.h"
#include "testkit/test_keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qb::test {

// A computer for the account manager: a temporary data folder, an in-memory
// credential store, a fake clock, the fake online service with the student
// routes ("ada" / "secret", student 41), and a fake search for exam servers
// nearby. Managers made here are signed out (their sessions closed) when it
// goes.
class AccountsEnv {
public:
    AccountsEnv() {
        if (!tmp.isValid()) throw std::runtime_error("no temporary folder");
        base = QDir(tmp.path()).filePath(QStringLiteral("Quillbrook"));
        clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        service.setNow(clock.nowUtc());
        if (!service.listen()) throw std::runtime_error("the fake service could not listen");
        routes = std::make_unique<FakeStudyRoutes>(service);
    }

    ~AccountsEnv() {
        closeAll();
        // A check still on its way reads this clock when it ends.
        waitUntil([] { return ExamServerLink::checksInFlight() == 0; }, 10'000);
    }

    AccountsEnv(const AccountsEnv&) = delete;
    AccountsEnv& operator=(const AccountsEnv&) = delete;

    static QString offlineUrl() { return QStringLiteral("http://127.0.0.1:%1").arg(closedPort()); }
    QString serviceUrl() const { return service.baseUrl().toString(); }
    static QByteArray signingKey() { return serviceSigningKey().publicKey; }

    // A manager on this computer (the fake service unless `url`), not started.
    AccountManager& make(std::optional<QString> url = std::nullopt, int watchPeriodMs = AccountManager::kWatchPeriodMs) {
        AccountManagerOptions options;
        options.serviceUrl = url ? *url : serviceUrl();
        options.clock = &clock;
        options.nearby = [this] { return searchNearby(); };
        options.watchPeriodMs = watchPeriodMs;
        options.teacherTickers = teacherTickers;
        options.linkCheckTimeoutMs = 1500;
        options.wait = [this](int ms) -> QCoro::Task<void> {
            waits.append(ms);
            co_return;
        };
        managers.push_back(
            std::make_unique<AccountManager>(base, keyring ? *keyring : keystore, signingKey(), options));
        return *managers.back();
    }

    // A manager that searches the network for exam servers for real, with
    // these discovery settings.
    AccountManager& makeSearching(ExamServerDiscovery discovery) {
        AccountManagerOptions options;
        options.serviceUrl = serviceUrl();
        options.clock = &clock;
        options.discovery = std::move(discovery);
        managers.push_back(std::make_unique<AccountManager>(base, keystore, signingKey(), options));
        return *managers.back();
    }

    // As make(), and started.
    AccountManager& started(std::optional<QString> url = std::nullopt) {
        AccountManager& manager = make(std::move(url));
        runTask(manager.start());
        return manager;
    }

    // Signs out and forgets every manager, as quitting the program does.
    void closeAll() {
        for (auto& manager : managers)
            if (manager && (manager->studyApp() || manager->teacherApp())) runTask(manager->signOut());
        managers.clear();
        QCoreApplication::processEvents();
    }

    // Ends the program without signing out: the sessions close, the
    // remembered forms stay.
    void quit() {
        for (auto& manager : managers) {
            if (manager && manager->studyApp()) runTask(manager->studyApp()->close());
            if (manager && manager->teacherApp()) runTask(manager->teacherApp()->close());
        }
        managers.clear();
        QCoreApplication::processEvents();
    }

    // A student the service knows: the sign-in reply of "ada" with this id
    // and name (and school, when given).
    Json studentReply(qint64 id, const QString& name, const QString& login,
                      std::optional<qint64> schoolId = std::nullopt) const {
        Json reply = routes->loginReply();
        reply["account"] = {{"kind", "student"}, {"id", id}, {"name", name}, {"logins", {login}}, {"role", "student"}};
        reply["student"] = {{"id", id}, {"name", name}, {"class_level", "SS2"}};
        // The school only where the service names it: in the account part.
        if (schoolId) reply["account"]["school"] = {{"id", *schoolId}, {"name", "Greenfield College"}};
        return reply;
    }

    // A teacher's account part, as the service and the exam server give it
    // (the id an integer).
    static Json staffAccount(qint64 id = 900, qint64 schoolId = 7) {
        return Json{{"kind", "staff"},
                    {"id", id},
                    {"name", "Mrs Bello"},
                    {"logins", {"bello@greenfield.ng"}},
                    {"role", "teacher"},
                    {"school", {{"id", schoolId}, {"name", "Greenfield College"}}}};
    }

    // The verified exam server of a fake, at its address or another one.
    static ExamServer serverOf(const FakeExamServer& fake, std::optional<QString> url = std::nullopt) {
        const auto server = ExamServer::fromCertificate(url.value_or(fake.url()), fake.certificate(), signingKey());
        if (!server) throw std::runtime_error("the fake exam server's certificate does not verify");
        return *server;
    }

    int requestsTo(const QString& path) const {
        int n = 0;
        for (const auto& request : service.requests())
            if (request.path == FakeService::apiPath(path)) ++n;
        return n;
    }

    static int requestsTo(const FakeExamServer& exam, const QString& path) {
        int n = 0;
        for (const auto& request : exam.requests())
            if (request.path == FakeExamServer::apiPath(path)) ++n;
        return n;
    }

    QString folderOf(const QString& key) const {
        QString name = key;
        name.replace(QLatin1Char(':'), QLatin1Char('-'));
        return QDir(base).filePath(QStringLiteral("accounts/") + name);
    }

    // A practice sitting handed in with one question unanswered.
    static Sitting practice(const QString& id, const QString& title) {
        Sitting sitting;
        sitting.id = id;
        sitting.mode = QStringLiteral("practice");
        sitting.title = title;
        sitting.questionIds = {101};
        sitting.startedAt = QDateTime(QDate(2026, 3, 2), QTime(8, 40), Qt::UTC);
        return sitting;
    }

    // Ada signed in and handed sitting "s-kept" in, which the service refused
    // to take; then the program ended with her session remembered, and the
    // page of `table` in her app.db was damaged on the disk. The clock then
    // reads 2026-03-04 08:30.
    void adaLeftWorkAndDamaged(const char* table) { adaLeftWork({QStringLiteral("s-kept")}, table); }

    // Ada signed in and handed in a practice sitting for each id, each of
    // which the service refused to take; then the program ended with her
    // session remembered. With `damaged`, the root page of that table or
    // index in her app.db was then damaged on the disk (the first page,
    // which every open reads, is refused), and the clock reads 2026-03-04
    // 08:30.
    void adaLeftWork(const QStringList& ids, const char* damaged = nullptr) {
        AccountManager& manager = started();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        StudyApp* study = manager.studyApp();
        if (!study || !waitUntil([&] { return !study->syncRunning(); })) throw std::runtime_error("Ada did not sign in");
        for (const QString& id : ids) {
            routes->failSyncAfter(0);
            study->finish(practice(id, QStringLiteral("Cells")));
            if (!waitUntil([&] { return !study->syncRunning(); })) throw std::runtime_error("the sync did not end");
        }
        if (study->pendingCount() != ids.size()) throw std::runtime_error("the sittings did not stay unsent");
        qint64 page = 0, pageSize = 0;
        if (damaged) {
            Db& db = study->db()->db();
            page = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?1", QString::fromLatin1(damaged)).value_or(0);
            pageSize = db.scalar("PRAGMA page_size").value_or(0);
            if (page < 2) throw std::runtime_error("no such table");
        }
        quit();
        if (!damaged) return;
        damageFile(QDir(folderOf(QStringLiteral("student:41"))).filePath(QStringLiteral("app.db")),
                   pageSize * (page - 1) + 64, 16);
        clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(8, 30, 0), Qt::UTC));
    }

    // The fake search nearby: answers `nearby` (after `gate`, when set).
    QCoro::Task<QList<ExamServer>> searchNearby() {
        ++nearbyCalls;
        if (gate) {
            const Completer<bool> waitFor = *gate;
            co_await waitFor.future();
        }
        co_return nearby;
    }

    QTemporaryDir tmp;
    QString base;
    FakeClock clock;
    MemorySecrets keystore;
    // The credential store managers made here use, when not `keystore`.
    Secrets* keyring = nullptr;
    // The pauses managers made here took before asking the store again.
    QList<int> waits;
    // The timers of the teacher sessions of managers made here; Qt's when
    // empty.
    TickerFactory teacherTickers;
    FakeService service;
    std::unique_ptr<FakeStudyRoutes> routes;
    QList<ExamServer> nearby;
    int nearbyCalls = 0;
    std::optional<Completer<bool>> gate;
    std::vector<std::unique_ptr<AccountManager>> managers;
};

} // namespace qb::test
