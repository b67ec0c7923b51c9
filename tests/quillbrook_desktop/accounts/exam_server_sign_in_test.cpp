// Sign-in when the service cannot be reached: the decision table of the
// sentences, and sign-ins through the linked exam server.
#include "quillbrook_desktop/accounts/account_manager.h"

#include "accounts_env.h"
#include "testkit/fake_teacher_routes.h"

#include "quillbrook/core/api/api_exceptions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;
using test::FakeService;
using test::runTask;

class SignInTable;

struct SignInCase {
    const char* name;
    std::function<AccountManager&(SignInTable&)> arrange;
    QString login;
    QString password;
    QString expected;
    bool asSignInException = true;
};

class SignInTable : public ::testing::TestWithParam<SignInCase> {
public:
    void SetUp() override {
        exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
        ASSERT_TRUE(exam.listen());
        exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada"));
    }

    AccountManager& offline() { return started(AccountsEnv::offlineUrl()); }
    AccountManager& started(std::optional<QString> url = std::nullopt) { return env.started(std::move(url)); }
    AccountManager& linked(AccountManager& manager, std::optional<QString> url = std::nullopt) {
        runTask(manager.linkExamServer(AccountsEnv::serverOf(exam, std::move(url))));
        return manager;
    }
    // Ada has signed in here once, online, and signed out.
    AccountManager& adaKnownThenOffline() {
        AccountManager& manager = started();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        runTask(manager.signOut());
        env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
        return manager;
    }

    AccountsEnv env;
    FakeExamServer exam;
    FakeService tlsService;
};

const QString kTypeBothText = QStringLiteral("Type your login and your password.");

TEST_P(SignInTable, FailsWithItsSentence) {
    const SignInCase& row = GetParam();
    AccountManager& manager = row.arrange(*this);
    const int serviceLogins = env.requestsTo("/login");
    const AccountState before = manager.state();
    const int generation = manager.generation();
    std::optional<QString> message;
    bool signIn = false;
    try {
        runTask(manager.signIn(row.login, row.password, true));
    } catch (const SignInException& e) {
        message = e.message();
        signIn = true;
    } catch (const QbException& e) {
        message = e.message();
    }
    ASSERT_TRUE(message) << "the sign-in worked";
    EXPECT_EQ(*message, row.expected);
    EXPECT_EQ(signIn, row.asSignInException);
    EXPECT_EQ(manager.state(), before);
    EXPECT_EQ(manager.generation(), generation);
    if (row.expected == kTypeBothText) EXPECT_EQ(env.requestsTo("/login"), serviceLogins);
    // The password reaches the exam server only after it proved itself.
    if (row.expected == ExamServerException::differentServer().message())
        EXPECT_EQ(AccountsEnv::requestsTo(exam, "/login"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AccountManager, SignInTable,
    ::testing::Values(
        SignInCase{"EmptyLogin", [](SignInTable& t) -> AccountManager& { return t.started(); }, "", "secret",
                   kTypeBothText},
        SignInCase{"BlankLogin", [](SignInTable& t) -> AccountManager& { return t.started(); }, "   ", "secret",
                   kTypeBothText},
        SignInCase{"EmptyPassword", [](SignInTable& t) -> AccountManager& { return t.started(); }, "ada", "",
                   kTypeBothText},
        SignInCase{"FirstSignInOfflineAndUnlinked", [](SignInTable& t) -> AccountManager& { return t.offline(); },
                   "ada", "secret",
                   "This computer has not seen this login before. The first sign-in on a computer needs the "
                   "internet, or your school's exam server: link this computer to it below."},
        SignInCase{"KnownLoginWrongPasswordOfflineAndUnlinked",
                   [](SignInTable& t) -> AccountManager& { return t.adaKnownThenOffline(); }, "ADA ", "wrong",
                   "That password does not open this account on this computer. If you changed it recently, "
                   "connect to the internet to sign in with the new one."},
        SignInCase{"CertificateRefusedAndUnlinked",
                   [](SignInTable& t) -> AccountManager& {
                       EXPECT_TRUE(t.tlsService.listen(true));
                       return t.started(t.tlsService.baseUrl().toString());
                   },
                   "ada", "secret", ApiException::certificate().message()},
        SignInCase{"ServiceRefuses",
                   [](SignInTable& t) -> AccountManager& {
                       t.env.service.route("POST", "/login",
                                           FakeService::Reply::json({{"error", "paused"},
                                                                     {"message", "This account is paused."}},
                                                                    403));
                       return t.linked(t.started());
                   },
                   "ada", "secret", "This account is paused."},
        SignInCase{"ServiceSignsTheLoginOutAndThatPassesUp",
                   [](SignInTable& t) -> AccountManager& { return t.started(); }, "ada", "not-her-password",
                   "That login and password do not match.", false},
        SignInCase{"OfflineAndTheLinkedServerDown",
                   [](SignInTable& t) -> AccountManager& {
                       return t.linked(t.offline(), QStringLiteral("http://127.0.0.2:%1").arg(test::closedPort()));
                   },
                   "ada", "secret",
                   "Neither the internet nor Greenfield College's exam server can be reached. Check that this "
                   "computer is on the school's network."},
        SignInCase{"OfflineAndAnotherServerAnswersAtTheLinkedAddress",
                   [](SignInTable& t) -> AccountManager& {
                       AccountManager& manager = t.linked(t.offline());
                       t.exam.setKey(test::newEd25519());
                       return manager;
                   },
                   "ada", "secret", ExamServerException::differentServer().message()},
        SignInCase{"OfflineAndTheExamServerRefusesThePassword",
                   [](SignInTable& t) -> AccountManager& { return t.linked(t.offline()); }, "ada", "wrong",
                   "That login or password is not right.", false},
        SignInCase{"OfflineAndTheExamServerRefusesTheSignIn",
                   [](SignInTable& t) -> AccountManager& {
                       t.exam.route("POST", "/login",
                                    FakeExamServer::Reply::json({{"error", "closed"},
                                                                 {"message", "Sign-in is closed during the exam."}},
                                                                403));
                       return t.linked(t.offline());
                   },
                   "ada", "secret", "Sign-in is closed during the exam."}),
    [](const ::testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.name); });

// ---- Through the exam server ----------------------------------------------------------

class ExamServerSignInTest : public SignInTable {};

TEST_F(ExamServerSignInTest, AStudentSignsInThroughTheLinkedServerWhenTheServiceIsUnreachable) {
    // Once with no connection at all (Ada), once with a certificate that
    // fails (Bola); each signs in on this computer for the first time.
    ASSERT_TRUE(tlsService.listen(true));
    exam.addAccount("bola", "pw-bola", env.studentReply(42, "Bola Ade", "bola"));
    const QList<std::pair<QString, QString>> runs = {{AccountsEnv::offlineUrl(), "ada"},
                                                     {tlsService.baseUrl().toString(), "bola"}};
    for (const auto& [url, login] : runs) {
        AccountManager& manager = linked(started(url));
        runTask(manager.signIn(login, login == "ada" ? QStringLiteral("secret") : QStringLiteral("pw-bola"), true));
        EXPECT_EQ(manager.state(), AccountState::student);
        ASSERT_TRUE(manager.studyApp());
        EXPECT_EQ(manager.studyApp()->phase(), Phase::ready);
        EXPECT_EQ(manager.studyApp()->student()->signedInWith, "exam_server");
        ASSERT_TRUE(manager.studyApp()->examLink());
        EXPECT_EQ(manager.studyApp()->examLink()->client().token(), exam.token());
        EXPECT_EQ(manager.current()->key, login == "ada" ? "student:41" : "student:42");
        EXPECT_EQ(manager.current()->logins, QStringList{login});
        EXPECT_EQ(manager.generation(), 1);
        // The hello came before the password.
        const auto requests = exam.requests();
        ASSERT_GE(requests.size(), 2);
        EXPECT_EQ(requests[0].path, ExamServer::kHelloPath);
        env.closeAll();
        exam.clearRequests();
    }
}

TEST_F(ExamServerSignInTest, StaffOpenTheTeacherSessionThenTakeTheServersReply) {
    exam.addAccount("bello@greenfield.ng", "chalk", Json{{"account", AccountsEnv::staffAccount()}});
    test::FakeTeacherRoutes school(exam);
    AccountManager& manager = linked(offline());
    runTask(manager.signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("chalk"), true));
    // The first exchange goes to the exam server: no service token is held.
    ASSERT_TRUE(test::waitUntil([&] { return !manager.teacherApp()->syncRunning(); }));
    EXPECT_EQ(school.syncBodies().size(), 1);
    EXPECT_TRUE(manager.teacherApp()->syncedOnServer());
    EXPECT_EQ(manager.teacherApp()->db()->cursor("server:" + QString::number(exam.serverId())), 1);
    EXPECT_EQ(manager.state(), AccountState::teacher);
    ASSERT_TRUE(manager.teacherApp());
    EXPECT_TRUE(manager.teacherApp()->signedIn());
    EXPECT_FALSE(manager.teacherApp()->api().token());
    ASSERT_TRUE(manager.teacherApp()->account());
    EXPECT_EQ(manager.teacherApp()->account()->id, 900);
    EXPECT_EQ(manager.teacherApp()->examLink()->client().token(), exam.token());
    EXPECT_EQ(manager.current()->key, "staff:900");
    EXPECT_EQ(manager.current()->role, "teacher");

    // The next time, offline, the password opens it from this computer.
    runTask(manager.signOut());
    runTask(manager.signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("chalk"), true));
    EXPECT_EQ(manager.state(), AccountState::teacher);
    EXPECT_TRUE(manager.teacherApp()->signedIn());
    EXPECT_EQ(manager.generation(), 2);
    runTask(manager.signOut()); // waits for the session's sync, while the routes are here
}

TEST_F(ExamServerSignInTest, AReplyNamingAnotherLocalStudentIsRefusedAndChangesNothing) {
    // Ada has an account here, with data in her folder.
    AccountManager& manager = linked(started());
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    runTask(manager.signOut());
    const AccountRecord before = manager.accounts().front();
    const QString folder = env.folderOf("student:41");
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    ASSERT_FALSE(filesBefore.isEmpty());

    // Offline, an answer in the exam server's place names Ada for another
    // login and password.
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
    exam.addAccount("mallory", "evil", env.studentReply(41, "Ada Obi", "mallory"));
    try {
        runTask(manager.signIn(QStringLiteral("mallory"), QStringLiteral("evil"), true));
        ADD_FAILURE() << "the forged reply opened Ada's account";
    } catch (const SignInException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("That password does not open this account on this computer. If you "
                                              "changed it recently, connect to the internet to sign in with the new "
                                              "one."));
    }
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    const QList<AccountRecord> after = manager.accounts();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.front().logins, before.logins);
    EXPECT_EQ(after.front().remembered, before.remembered);
    EXPECT_TRUE(runTask(after.front().unlock(QStringLiteral("secret"))));
    EXPECT_FALSE(runTask(after.front().unlock(QStringLiteral("evil"))));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), filesBefore);
}

} // namespace
} // namespace qb
