// The computer's link to the school's exam server: linking and unlinking,
// the watch, the background sign-in and the exam-server sign-in card.
#include "quillbrook_desktop/accounts/account_manager.h"

#include "accounts_env.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "testkit/exam_server_relay.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QUdpSocket>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;
using test::FakeService;
using test::runTask;
using test::waitUntil;

class ServerWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
        ASSERT_TRUE(exam.listen());
    }

    QString linkFile() const { return QDir(env.base).filePath("exam_server.json"); }
    Json fileJson() const {
        QFile file(linkFile());
        if (!file.open(QIODevice::ReadOnly)) return Json();
        return parseJson(file.readAll());
    }
    // Ada, of Greenfield College (school 7), signed in through the service.
    AccountManager& adaSignedIn(AccountManager& manager) {
        env.service.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        return manager;
    }
    // Mrs Bello, a teacher of Greenfield College (school 7), signed in
    // through the service with her login typed between spaces.
    AccountManager& belloSignedIn(AccountManager& manager) {
        env.service.addAccount(kBello, "chalk", Json{{"account", AccountsEnv::staffAccount()}});
        runTask(manager.signIn(QStringLiteral(" ") + kBello + " ", QStringLiteral("chalk"), true));
        EXPECT_EQ(manager.state(), AccountState::teacher);
        return manager;
    }
    // A UDP port free on loopback, for a probe and its responders.
    static quint16 freeUdpPort() {
        QUdpSocket probe;
        EXPECT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        return probe.localPort();
    }
    // A search that sends the probe to `targets` only and never scans.
    static ExamServerDiscovery probing(quint16 port, QList<QHostAddress> targets) {
        ExamServerDiscovery discovery;
        discovery.broadcastTargets = std::move(targets);
        discovery.port = port;
        discovery.bindAddress = QHostAddress(QHostAddress::LocalHost);
        discovery.answerWaitMs = 500;
        discovery.interfaces = QList<QHostAddress>{};
        discovery.scanPorts = {};
        return discovery;
    }
    // Waits for the pass that every open starts.
    static void settle(AccountManager& manager) {
        ASSERT_TRUE(waitUntil([&] { return !manager.looking(); }));
    }

    static inline const QString kBello = QStringLiteral("Bello@Greenfield.ng");

    AccountsEnv env;
    FakeExamServer exam;
};

using HelloFault = FakeExamServer::HelloFault;

TEST_F(ServerWatchTest, LinkingKeepsTheServerAndHandsTheOpenSessionALink) {
    AccountManager& manager = adaSignedIn(env.started());
    settle(manager);
    EXPECT_FALSE(manager.studyApp()->examLink());
    EXPECT_FALSE(manager.serverReachable());

    QSignalSpy notices(&manager, &AccountManager::changed);
    const ExamServer server = AccountsEnv::serverOf(exam);
    runTask(manager.linkExamServer(server));
    EXPECT_EQ(manager.examServer(), server);
    EXPECT_EQ(manager.examServerUrl(), exam.url());
    EXPECT_EQ(manager.serverReachable(), true);
    EXPECT_EQ(fileJson(), server.toJson());
    ASSERT_TRUE(manager.studyApp()->examLink());
    EXPECT_EQ(manager.studyApp()->examLink()->server(), server);
    EXPECT_GE(notices.count(), 1);

    // The link outlives the program: the next start loads it.
    env.quit();
    AccountManager& again = env.started();
    EXPECT_EQ(again.examServer(), server);
    ASSERT_TRUE(again.studyApp());
    ASSERT_TRUE(again.studyApp()->examLink());
    settle(again);
    EXPECT_EQ(again.serverReachable(), true);

    runTask(again.unlinkExamServer());
    EXPECT_FALSE(again.examServer());
    EXPECT_FALSE(again.serverReachable());
    EXPECT_FALSE(QFile::exists(linkFile()));
    EXPECT_FALSE(again.studyApp()->examLink());
    EXPECT_FALSE(again.serverSignInNeeded());
}

TEST_F(ServerWatchTest, AFileWhoseCertificateNoLongerVerifiesLeavesTheComputerUnlinked) {
    QDir().mkpath(env.base);
    FakeExamServer forged(QHostAddress(QStringLiteral("127.0.0.2")), test::newEd25519());
    {
        QFile file(linkFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJson(Json{{"url", "http://127.0.0.2:8080"}, {"certificate", forged.certificate()}}));
    }
    AccountManager& manager = env.started();
    EXPECT_FALSE(manager.examServer());
    EXPECT_TRUE(QFile::exists(linkFile()));
}

TEST_F(ServerWatchTest, AServerThatMovedIsOfferedAtItsNewAddressAndLinkedOnceConfirmed) {
    AccountManager& manager = adaSignedIn(env.started());
    settle(manager);
    // Linked at an address where it no longer answers.
    const QString oldUrl = QStringLiteral("http://127.0.0.2:%1").arg(test::closedPort());
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam, oldUrl)));
    FakeExamServer other(QHostAddress(QStringLiteral("127.0.0.3")));
    other.setIdentity(202, 7);
    ASSERT_TRUE(other.listen());
    env.nearby = {AccountsEnv::serverOf(other), AccountsEnv::serverOf(exam)};

    runTask(manager.lookForServer());
    // Offered, not followed: another computer could be answering for it.
    EXPECT_EQ(manager.examServer()->url(), oldUrl);
    EXPECT_EQ(manager.serverReachable(), false);
    ASSERT_TRUE(manager.offeredServer());
    EXPECT_EQ(manager.offeredServer()->url(), exam.url());
    runTask(manager.confirmOfferedServer());
    EXPECT_FALSE(manager.offeredServer());
    EXPECT_EQ(manager.examServer()->url(), exam.url());
    EXPECT_EQ(manager.examServer()->serverId(), 101);
    EXPECT_EQ(fileJson()["url"], exam.url().toStdString());
    EXPECT_EQ(manager.studyApp()->examLink()->server().url(), exam.url());
    EXPECT_EQ(manager.serverReachable(), true);

    // Gone altogether: not reachable, still linked.
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam, oldUrl)));
    env.nearby = {AccountsEnv::serverOf(other)};
    runTask(manager.lookForServer());
    EXPECT_EQ(manager.serverReachable(), false);
    EXPECT_EQ(manager.examServer()->url(), oldUrl);
    EXPECT_FALSE(manager.serverSignInNeeded());
}

TEST_F(ServerWatchTest, WithoutALinkTheServerOfTheStudentsSchoolIsOffered) {
    FakeExamServer otherSchool(QHostAddress(QStringLiteral("127.0.0.3")));
    otherSchool.setIdentity(303, 8, QStringLiteral("Hillside"));
    ASSERT_TRUE(otherSchool.listen());
    env.nearby = {AccountsEnv::serverOf(otherSchool)};
    AccountManager& manager = adaSignedIn(env.started());
    settle(manager);
    EXPECT_EQ(manager.studyApp()->schoolId(), "7");
    EXPECT_FALSE(manager.examServer());

    env.nearby = {AccountsEnv::serverOf(otherSchool), AccountsEnv::serverOf(exam)};
    runTask(manager.lookForServer());
    EXPECT_FALSE(manager.examServer());
    ASSERT_TRUE(manager.offeredServer());
    EXPECT_EQ(manager.offeredServer()->schoolId(), 7);
    runTask(manager.confirmOfferedServer());
    ASSERT_TRUE(manager.examServer());
    EXPECT_EQ(manager.examServer()->schoolId(), 7);
    EXPECT_TRUE(QFile::exists(linkFile()));
    EXPECT_TRUE(manager.studyApp()->examLink());
}

TEST_F(ServerWatchTest, TheSearchesGoToTheNetworkWhenNoneIsGiven) {
    const quint16 port = freeUdpPort();
    ASSERT_TRUE(exam.startResponder(port));
    AccountManager& manager = env.makeSearching(probing(port, {exam.address()}));
    runTask(manager.start());
    const QList<ExamServer> found = runTask(manager.findExamServers());
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().url(), exam.url());

    // The watch of a new session finds the student's school server by the probe.
    adaSignedIn(manager);
    settle(manager);
    ASSERT_TRUE(manager.offeredServer());
    EXPECT_EQ(manager.offeredServer()->serverId(), 101);
    EXPECT_GE(exam.probesReceived(), 2);
}

TEST_F(ServerWatchTest, TheWatchRunsAtEveryOpenAndPeriodicallyOneAtATime) {
    EXPECT_EQ(AccountManagerOptions{}.watchPeriodMs, 180'000);

    env.gate.emplace();
    AccountManager& manager = adaSignedIn(env.started());
    // The first pass started with the open and waits on the search.
    EXPECT_EQ(env.nearbyCalls, 1);
    EXPECT_TRUE(manager.looking());
    EXPECT_TRUE(manager.watching());
    runTask(manager.lookForServer()); // ignored, not queued
    EXPECT_EQ(env.nearbyCalls, 1);
    env.gate->complete(true);
    settle(manager);
    env.gate.reset();

    runTask(manager.signOut());
    EXPECT_FALSE(manager.watching());
    runTask(manager.lookForServer()); // no account open: nothing is looked for
    EXPECT_EQ(env.nearbyCalls, 1);
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    settle(manager);
    EXPECT_EQ(env.nearbyCalls, 2);
    env.closeAll();

    // A short period shows the timer at work.
    AccountManager& quick = env.make(std::nullopt, 30);
    runTask(quick.start());
    runTask(quick.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    EXPECT_TRUE(waitUntil([&] { return env.nearbyCalls >= 5; }));
}

TEST_F(ServerWatchTest, TheStudentIsAlsoSignedInOnTheServerInTheBackground) {
    exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    AccountManager& manager = env.started();
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    adaSignedIn(manager);
    ASSERT_TRUE(waitUntil([&] { return manager.studyApp()->examLink()->client().token().has_value(); }));
    EXPECT_EQ(manager.studyApp()->examLink()->client().token(), exam.token());
    for (const auto& request : exam.requests())
        if (request.path == FakeExamServer::apiPath("/login")) EXPECT_EQ(parseJson(request.body)["login"], "ada");
    settle(manager);
    EXPECT_FALSE(manager.serverSignInNeeded());
}

TEST_F(ServerWatchTest, TheCardShowsUntilTheAccountConnectsOrItIsDismissed) {
    AccountManager& manager = env.started();
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    adaSignedIn(manager); // the server does not know Ada yet: the background sign-in fails
    settle(manager);
    EXPECT_EQ(manager.serverReachable(), true);
    EXPECT_TRUE(manager.serverSignInNeeded());

    manager.dismissServerPrompt();
    EXPECT_FALSE(manager.serverSignInNeeded());
    runTask(manager.signOut());
    EXPECT_FALSE(manager.serverSignInNeeded());
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    settle(manager);
    EXPECT_TRUE(manager.serverSignInNeeded()); // a new session clears the dismissal
    // Both background sign-ins have been refused by now.
    ASSERT_TRUE(waitUntil([&] { return AccountsEnv::requestsTo(exam, "/login") == 2; }));

    // A wrong password: its sentence, and the server is not asked.
    exam.clearRequests();
    try {
        runTask(manager.connectToServer(QStringLiteral("nope")));
        ADD_FAILURE() << "no failure";
    } catch (const SignInException& e) {
        EXPECT_EQ(e.message(), "That is not your password.");
    }
    EXPECT_TRUE(exam.requests().isEmpty());

    exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    QSignalSpy notices(&manager, &AccountManager::changed);
    runTask(manager.connectToServer(QStringLiteral("secret")));
    EXPECT_EQ(manager.studyApp()->examLink()->client().token(), exam.token());
    EXPECT_FALSE(manager.serverSignInNeeded());
    EXPECT_GE(notices.count(), 1);
    // The forced check came before the password, and nothing else went for
    // the connection; the school sync the new token starts may be next.
    const auto requests = exam.requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0].path, ExamServer::kHelloPath);
    EXPECT_TRUE(requests[1].path.endsWith(QLatin1String("/login"))) << requests[1].path.toStdString();
    for (qsizetype i = 2; i < requests.size(); ++i)
        EXPECT_FALSE(requests[i].path == ExamServer::kHelloPath || requests[i].path.endsWith(QLatin1String("/login")))
            << requests[i].path.toStdString();

    // Unlinking hides everything at once.
    runTask(manager.unlinkExamServer());
    EXPECT_FALSE(manager.serverReachable());
    EXPECT_FALSE(manager.serverSignInNeeded());
}

TEST_F(ServerWatchTest, ConnectingWhenTheServerIsAwaySaysSo) {
    AccountManager& manager = env.started();
    runTask(manager.linkExamServer(
        AccountsEnv::serverOf(exam, QStringLiteral("http://127.0.0.2:%1").arg(test::closedPort()))));
    adaSignedIn(manager);
    settle(manager);
    try {
        runTask(manager.connectToServer(QStringLiteral("secret")));
        ADD_FAILURE() << "no failure";
    } catch (const SignInException& e) {
        EXPECT_EQ(e.message(), "The exam server cannot be reached just now. Try again in a moment.");
    }
}

TEST_F(ServerWatchTest, TheAdoptedAccountWithoutALoginIsToldToSignInAgain) {
    // The single-user layout's student, who has a password here but no login.
    QDir().mkpath(env.base);
    {
        const QByteArray deviceKey = runTask(SecretValues::bytesOnce(env.keystore, QStringLiteral("db_key"), 32));
        SqliteSetup::ensure();
        AppDb earlier(QDir(env.base).filePath("app.db"), deviceKey);
        earlier.putJson(QStringLiteral("student"), Json{{"id", 41}, {"name", "Ada Obi"}});
        earlier.close();
        AccountManager& first = env.started();
        AccountRecord adopted = *first.vault()->byKey("student:41");
        runTask(adopted.lock(QStringLiteral("secret"), deviceKey));
        first.vault()->save(adopted);
        env.quit();
    }
    AccountManager& manager = env.started();
    ASSERT_EQ(manager.state(), AccountState::student);
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    try {
        runTask(manager.connectToServer(QStringLiteral("secret")));
        ADD_FAILURE() << "no failure";
    } catch (const SignInException& e) {
        EXPECT_EQ(e.message(), "Sign out and in again to connect to the exam server.");
    }
}

TEST_F(ServerWatchTest, TypedAddressesAreCheckedWithTheirSentences) {
    AccountManager& manager = env.started();
    const ExamServer found = runTask(manager.checkExamServer(QStringLiteral(" ") + exam.url() + "/ "));
    EXPECT_EQ(found.serverId(), 101);
    try {
        runTask(manager.checkExamServer(QStringLiteral("ftp://school")));
        ADD_FAILURE() << "no failure";
    } catch (const ExamServerException& e) {
        EXPECT_EQ(e.message(), ExamServerException::notAnAddress().message());
    }
}

// ---- A server that fails its check, and the server's own sentences ----------------------

TEST_F(ServerWatchTest, TheBackgroundSignInKeepsThePasswordFromAServerThatFailsItsCheck) {
    struct Row {
        const char* name;
        std::function<void()> fault;
        int logins;
    };
    const test::Ed25519Pair ownKey = exam.key();
    const std::vector<Row> rows = {
        {"another server's certificate", [&] { exam.setHelloFault(HelloFault::ForeignCertificate); }, 0},
        {"a certificate the service did not sign", [&] { exam.setHelloFault(HelloFault::NotCertified); }, 0},
        {"the signature of an earlier hello", [&] { exam.setHelloFault(HelloFault::WrongSignature); }, 0},
        {"another machine at the address", [&] { exam.setKey(test::newEd25519()); }, 0},
        {"the linked server itself", [] {}, 1}, // the waits below would have seen a password
    };
    exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    env.service.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    AccountManager& manager = env.started();
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exam.setHelloFault(HelloFault::None);
        exam.setKey(ownKey);
        row.fault();
        exam.clearRequests();
        const int hellos = exam.hellosReceived();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        ASSERT_TRUE(manager.studyApp() && manager.studyApp()->examLink());
        const auto token = [&] { return manager.studyApp()->examLink()->client().token(); };
        if (row.logins > 0) {
            ASSERT_TRUE(waitUntil([&] { return token().has_value(); }));
        } else {
            // The watch's check and the background sign-in's have been answered
            // (or a password came without one); a password sent regardless of
            // the answer would arrive within moments.
            const auto logins = [&] { return AccountsEnv::requestsTo(exam, "/login"); };
            ASSERT_TRUE(waitUntil(
                [&] { return !manager.looking() && (exam.hellosReceived() >= hellos + 2 || logins() > 0); }));
            waitUntil([&] { return logins() > 0; }, 300);
            EXPECT_FALSE(token());
        }
        EXPECT_EQ(AccountsEnv::requestsTo(exam, "/login"), row.logins);
        runTask(manager.signOut());
    }
}

TEST_F(ServerWatchTest, ConnectingPassesOnTheSentenceOfTheServerOrOfItsCheck) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        QString expected;
        int logins;
    };
    const test::Ed25519Pair ownKey = exam.key();
    const std::vector<Row> rows = {
        {"the server refuses the sign-in",
         [&] {
             exam.route("POST", "/login",
                        FakeExamServer::Reply::json(
                            {{"error", "closed"}, {"message", "Sign-in is closed during the exam."}}, 403));
         },
         "Sign-in is closed during the exam.", 1},
        {"another machine at the address", [&] { exam.setKey(test::newEd25519()); },
         ExamServerException::differentServer().message(), 0},
        {"another server's certificate", [&] { exam.setHelloFault(HelloFault::ForeignCertificate); },
         ExamServerException::notOwnCertificate().message(), 0},
        {"a certificate the service did not sign", [&] { exam.setHelloFault(HelloFault::NotCertified); },
         ExamServerException::notCertified().message(), 0},
    };
    AccountManager& manager = env.started();
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    adaSignedIn(manager); // the server does not know Ada: the background sign-in is refused
    settle(manager);
    ASSERT_TRUE(waitUntil([&] { return AccountsEnv::requestsTo(exam, "/login") == 1; }));

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exam.setHelloFault(HelloFault::None);
        exam.setKey(ownKey);
        row.arrange();
        exam.clearRequests();
        try {
            runTask(manager.connectToServer(QStringLiteral("secret")));
            ADD_FAILURE() << "no failure";
        } catch (const SignInException& e) {
            EXPECT_EQ(e.message().toStdString(), row.expected.toStdString());
        }
        EXPECT_EQ(AccountsEnv::requestsTo(exam, "/login"), row.logins);
        EXPECT_FALSE(manager.studyApp()->examLink()->client().token());
    }
}

// ---- Teacher sessions ---------------------------------------------------------------------

TEST_F(ServerWatchTest, WithoutALinkTheServerOfTheTeachersSchoolIsOffered) {
    FakeExamServer otherSchool(QHostAddress(QStringLiteral("127.0.0.3")));
    otherSchool.setIdentity(303, 8, QStringLiteral("Hillside"));
    ASSERT_TRUE(otherSchool.listen());
    env.nearby = {AccountsEnv::serverOf(otherSchool)};
    AccountManager& manager = belloSignedIn(env.started());
    settle(manager);
    EXPECT_EQ(env.nearbyCalls, 1);
    EXPECT_FALSE(manager.examServer());

    env.nearby = {AccountsEnv::serverOf(otherSchool), AccountsEnv::serverOf(exam)};
    runTask(manager.lookForServer());
    EXPECT_FALSE(manager.examServer());
    runTask(manager.confirmOfferedServer());
    ASSERT_TRUE(manager.examServer());
    EXPECT_EQ(manager.examServer()->serverId(), 101);
    EXPECT_EQ(manager.serverReachable(), true);
    ASSERT_TRUE(manager.teacherApp()->examLink());
    EXPECT_EQ(manager.teacherApp()->examLink()->server(), *manager.examServer());
}

TEST_F(ServerWatchTest, TheTeacherSessionTakesTheLinkAndIsAlsoSignedInOnTheServer) {
    exam.addAccount(kBello, "chalk", Json{{"account", AccountsEnv::staffAccount()}});
    AccountManager& manager = env.started();
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    belloSignedIn(manager);
    TeacherApp* teacher = manager.teacherApp();
    ASSERT_TRUE(teacher->examLink());
    ASSERT_TRUE(waitUntil([&] { return teacher->examLink()->client().token().has_value(); }));
    EXPECT_EQ(teacher->examLink()->client().token(), exam.token());
    // The login as typed, trimmed, its capitals kept.
    ASSERT_EQ(AccountsEnv::requestsTo(exam, "/login"), 1);
    for (const auto& request : exam.requests())
        if (request.path == FakeExamServer::apiPath("/login")) {
            EXPECT_EQ(parseJson(request.body)["login"], kBello.toStdString());
        }
    settle(manager);
    EXPECT_FALSE(manager.serverSignInNeeded());

    // Unlinking takes the link from the session; linking again hands it a new
    // one that holds the token kept.
    runTask(manager.unlinkExamServer());
    EXPECT_FALSE(teacher->examLink());
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    ASSERT_TRUE(teacher->examLink());
    EXPECT_EQ(teacher->examLink()->client().token(), exam.token());
    EXPECT_FALSE(manager.serverSignInNeeded());

    // A sign-in on this computer signs in on the server too.
    runTask(manager.signOut());
    exam.clearRequests();
    runTask(manager.signIn(kBello, QStringLiteral("chalk"), true));
    EXPECT_EQ(manager.state(), AccountState::teacher);
    EXPECT_TRUE(waitUntil([&] { return AccountsEnv::requestsTo(exam, "/login") == 1; }));
    EXPECT_EQ(env.requestsTo("/login"), 1);
}

// ---- A computer that relays the exam server ----------------------------------------

// The real exam server on 127.0.0.2 and a relay of it on 127.0.0.3, both
// answering the probe on one port, and a manager that searches for real.
class RelayedServerTest : public ServerWatchTest {
protected:
    void SetUp() override {
        ServerWatchTest::SetUp();
        port = freeUdpPort();
        relay = std::make_unique<test::ExamServerRelay>(QHostAddress(QStringLiteral("127.0.0.3")), exam.address(),
                                                        exam.port());
        ASSERT_TRUE(relay->listen());
        ASSERT_TRUE(relay->startResponder(port));
        exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    }

    AccountManager& searching(bool realServerAnswers, bool relayAnswers = true) {
        if (realServerAnswers) EXPECT_TRUE(exam.startResponder(port));
        QList<QHostAddress> targets = {exam.address()};
        if (relayAnswers) targets << QHostAddress(QStringLiteral("127.0.0.3"));
        AccountManager& manager = env.makeSearching(probing(port, targets));
        runTask(manager.start());
        return manager;
    }

    quint16 port = 0;
    std::unique_ptr<test::ExamServerRelay> relay;
};

TEST_F(RelayedServerTest, TheRelayAloneIsOfferedNeverLinkedAndGetsNoPassword) {
    AccountManager& manager = adaSignedIn(searching(false));
    settle(manager);
    // The relay passes the check at its own address...
    ASSERT_TRUE(manager.offeredServer());
    EXPECT_EQ(manager.offeredServer()->url(), relay->url());
    // ...but nothing is linked until someone confirms it.
    EXPECT_FALSE(manager.examServer());
    EXPECT_FALSE(manager.studyApp()->examLink());
    EXPECT_FALSE(QFile::exists(linkFile()));

    // Offline, the sign-in has no exam server to go to.
    runTask(manager.signOut());
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
    EXPECT_THROW(runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("wrong"), true)), SignInException);
    EXPECT_FALSE(relay->forwarded(FakeExamServer::apiPath("/login").toUtf8()));
    EXPECT_FALSE(relay->sent().contains("secret"));
    EXPECT_FALSE(relay->sent().contains("wrong"));
}

TEST_F(RelayedServerTest, TwoComputersAnsweringForOneServerAreAConflict) {
    AccountManager& manager = adaSignedIn(searching(true));
    settle(manager);
    EXPECT_FALSE(manager.examServer());
    EXPECT_FALSE(manager.offeredServer());
    EXPECT_EQ(manager.serverConflict(),
              QStringLiteral("Two computers answer as the exam server of Greenfield College. Ask your school which "
                             "address is right, then type it."));

    // A link the user made stays when a relay appears beside it.
    runTask(manager.linkExamServer(AccountsEnv::serverOf(exam)));
    runTask(manager.lookForServer());
    EXPECT_EQ(manager.examServer()->url(), exam.url());
    EXPECT_TRUE(manager.serverConflict());
    EXPECT_FALSE(relay->forwarded(FakeExamServer::apiPath("/login").toUtf8()));

    // The dialog's search names the conflict the same way and lists neither.
    const FoundServers found = FoundServers::sortOut(runTask(manager.findExamServers()));
    EXPECT_TRUE(found.servers.isEmpty());
    ASSERT_EQ(found.conflicts.size(), 1);
    EXPECT_EQ(found.conflicts.first().serverId(), 101);
}

TEST_F(RelayedServerTest, AnHttpsLinkIsNeverReplacedByHttp) {
    AccountManager& manager = adaSignedIn(searching(false));
    settle(manager);
    // Linked over https at an address where the server no longer answers.
    const ExamServer secure =
        AccountsEnv::serverOf(exam, QStringLiteral("https://127.0.0.2:%1").arg(test::closedPort()));
    runTask(manager.linkExamServer(secure));
    runTask(manager.lookForServer());
    EXPECT_EQ(manager.examServer(), secure);
    EXPECT_FALSE(manager.offeredServer());
    EXPECT_EQ(manager.serverReachable(), false);

    // Linking the plain address by hand is refused too, until unlinked.
    const ExamServer plain = AccountsEnv::serverOf(exam);
    EXPECT_TRUE(manager.linkRefusal(plain));
    EXPECT_THROW(runTask(manager.linkExamServer(plain)), QbException);
    EXPECT_EQ(manager.examServer(), secure);
    runTask(manager.unlinkExamServer());
    EXPECT_FALSE(manager.linkRefusal(plain));
}

TEST_F(ServerWatchTest, AnHttpLinkMovesToTheSameComputersHttpsAddress) {
    // Only a server on 127.0.0.1 serves https in the fakes.
    FakeExamServer local{QHostAddress(QHostAddress::LocalHost)};
    local.setIdentity(101, 7, QStringLiteral("Greenfield College"));
    ASSERT_TRUE(local.listen());
    ASSERT_TRUE(local.listenHttps());
    const quint16 port = freeUdpPort();
    ASSERT_TRUE(local.startResponder(port));

    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(local.httpsCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    AccountManager& manager = env.makeSearching(probing(port, {local.address()}));
    runTask(manager.start());
    adaSignedIn(manager);
    settle(manager);
    runTask(manager.linkExamServer(AccountsEnv::serverOf(local)));
    runTask(manager.lookForServer());
    QSslConfiguration::setDefaultConfiguration(before);
    ASSERT_TRUE(manager.examServer());
    EXPECT_EQ(manager.examServer()->url(), *local.httpsUrl());
}

} // namespace
} // namespace qb
