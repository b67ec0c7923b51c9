// The teacher's session object as the account manager uses it.
#include "quillbrook/teacher/teacher_app.h"

#include "accounts_env.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook_desktop/accounts/account_record.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;
using test::runTask;

class TeacherAppTest : public ::testing::Test {
protected:
    std::unique_ptr<TeacherApp> make() {
        TeacherAppOptions options;
        options.serviceUrl = AccountsEnv::offlineUrl();
        options.clock = &clock;
        return std::make_unique<TeacherApp>(
            folder(), keystore, [this]() -> QCoro::Task<void> {
                ++signOutCalls;
                co_return;
            },
            dir.filePath("packs"), secrets, AccountsEnv::signingKey(), options);
    }
    QString folder() const { return dir.filePath("staff-900"); }

    QTemporaryDir dir;
    test::FakeClock clock;
    test::MemorySecrets keystore;
    QByteArray accountKey = QbCrypto::randomBytes(32);
    AccountSecrets secrets{dir.filePath("staff-900"), accountKey};
    int signOutCalls = 0;
};

TEST_F(TeacherAppTest, KeepsTheStaffAccountAndTokensInItsEncryptedDatabase) {
    clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
    auto app = make();
    runTask(app->start());
    EXPECT_FALSE(app->signedIn());
    EXPECT_FALSE(app->account());

    QSignalSpy notices(app.get(), &TeacherApp::changed);
    runTask(app->acceptLogin(Json{{"token", "t-1"},
                                  {"account", AccountsEnv::staffAccount(900, 7)},
                                  {"server_time", "2026-03-02T10:00:00.000Z"}}));
    EXPECT_TRUE(app->signedIn());
    EXPECT_EQ(app->account()->schoolId, 7);
    EXPECT_EQ(app->account()->schoolName, "Greenfield College");
    EXPECT_EQ(app->account()->id, 900);
    // Kept flat under "staff" in teacher.db, whose record tables are there.
    EXPECT_EQ(app->db()->getJson("staff"), app->account()->toJson());
    EXPECT_EQ(app->pendingCount(), 0);
    EXPECT_TRUE(app->db()->questions().isEmpty());
    EXPECT_EQ(app->api().token(), "t-1");
    EXPECT_EQ(app->serverTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    EXPECT_GE(notices.count(), 1);
    runTask(app->close());
    app.reset();

    // teacher.db is keyed with the account key: nothing else opens it.
    SqliteSetup::ensure();
    EXPECT_THROW(SqliteSetup::openDb(QDir(folder()).filePath("teacher.db"), QbCrypto::randomBytes(32)), DbException);

    auto again = make();
    runTask(again->start());
    EXPECT_TRUE(again->signedIn());
    EXPECT_EQ(again->account()->id, 900);
    EXPECT_EQ(again->account()->name, "Mrs Bello");
    EXPECT_EQ(again->api().token(), "t-1");
    runTask(again->close());
    EXPECT_EQ(again->db(), nullptr);
    EXPECT_EQ(again->pendingCount(), 0);
}

TEST_F(TeacherAppTest, TakesAnExamServerTokenOnlyWithALinkAndAnExamServerReply) {
    FakeExamServer exam;
    exam.setIdentity(55);
    const ExamServer server = AccountsEnv::serverOf(exam, QStringLiteral("http://127.0.0.2:9"));
    auto app = make();
    runTask(app->start());
    const Json reply = {{"token", "e-1"}, {"exam_server", true}, {"account", AccountsEnv::staffAccount()}};

    runTask(app->acceptExamServerLogin(reply)); // no link: nothing happens
    EXPECT_FALSE(runTask(secrets.read("exam_server_token:55")));

    runTask(app->adoptExamServer(std::make_shared<ExamServerLink>(AccountsEnv::signingKey(), server, clock)));
    Json notFromServer = reply;
    notFromServer["exam_server"] = false;
    runTask(app->acceptExamServerLogin(notFromServer));
    EXPECT_FALSE(app->examLink()->client().token());

    runTask(app->acceptServerSignIn(reply));
    EXPECT_TRUE(app->signedIn());
    EXPECT_EQ(app->examLink()->client().token(), "e-1");
    EXPECT_EQ(runTask(secrets.read("exam_server_token:55")), "e-1");

    // A new link to the same server is given the stored token.
    runTask(app->adoptExamServer(std::make_shared<ExamServerLink>(AccountsEnv::signingKey(), server, clock)));
    EXPECT_EQ(app->examLink()->client().token(), "e-1");
    runTask(app->adoptExamServer(nullptr));
    EXPECT_FALSE(app->examLink());
    runTask(app->close());
}

TEST_F(TeacherAppTest, ASessionTheServiceSignedOutDropsItsTokenAndCallsBackOnce) {
    auto app = make();
    runTask(app->start());
    runTask(app->acceptLogin(Json{{"token", "t-1"}, {"account", AccountsEnv::staffAccount()}}));
    runTask(app->signedOut());
    runTask(app->signedOut());
    EXPECT_EQ(signOutCalls, 1);
    EXPECT_TRUE(app->signedIn()); // the staff stays known until the manager closes the session
    EXPECT_FALSE(app->api().token());
    EXPECT_FALSE(runTask(secrets.read("api_token")));
    runTask(app->close());
}

} // namespace
} // namespace qb
