#include "quillbrook_desktop/accounts/account_manager.h"

#include "accounts_env.h"
#include "testkit/fake_teacher_routes.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;
using test::FakeService;
using test::runTask;

const QString kUnknownLoginText = QStringLiteral(
    "This computer has not seen this login before. The first sign-in on a computer needs the internet, or your "
    "school's exam server: link this computer to it below.");
const QString kWrongHereText = QStringLiteral(
    "That password does not open this account on this computer. If you changed it recently, connect to the "
    "internet to sign in with the new one.");

// The sentence of a failed sign-in, and whether it came as SignInException.
struct Failure {
    QString message;
    bool signIn = false;
};

std::optional<Failure> signInFails(AccountManager& manager, const QString& login, const QString& password,
                                   bool keep = true) {
    try {
        runTask(manager.signIn(login, password, keep));
    } catch (const SignInException& e) {
        return Failure{e.message(), true};
    } catch (const QbException& e) {
        return Failure{e.message(), false};
    }
    return std::nullopt;
}

class AccountManagerTest : public ::testing::Test {
protected:
    AccountsEnv env;
};

// ---- Creating, signing out and in again ---------------------------------------------

TEST_F(AccountManagerTest, AStudentIsCreatedOnlineThenOpensOfflineWithTheSamePassword) {
    AccountManager& manager = env.started();
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_EQ(manager.generation(), 0);

    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    EXPECT_EQ(manager.state(), AccountState::student);
    ASSERT_TRUE(manager.studyApp());
    EXPECT_EQ(manager.studyApp()->phase(), Phase::ready);
    EXPECT_EQ(manager.generation(), 1);
    ASSERT_TRUE(manager.current());
    const AccountRecord record = *manager.current();
    EXPECT_EQ(record.key, "student:41");
    EXPECT_EQ(record.dir, "accounts\\student-41");
    EXPECT_EQ(record.name, "Ada Obi");
    EXPECT_EQ(record.logins, QStringList{"ada"});
    EXPECT_EQ(record.role, "student");
    EXPECT_TRUE(record.verifier && record.wrappedKey && record.remembered);
    EXPECT_EQ(record.lastSignedInAt, env.clock.nowUtc());
    // The account's own folder, joined with this system's separator.
    EXPECT_EQ(manager.accountFolder(record), QDir::toNativeSeparators(env.folderOf("student:41")));
    EXPECT_TRUE(QFile::exists(QDir(env.folderOf("student:41")).filePath("app.db")));
    EXPECT_TRUE(QFile::exists(QDir(env.folderOf("student:41")).filePath("secrets.bin")));
    // The service's token lives in the account's sealed secrets, not the credential store.
    EXPECT_FALSE(env.keystore.values.contains("api_token"));

    runTask(manager.signOut());
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_EQ(manager.studyApp(), nullptr);
    EXPECT_EQ(manager.generation(), 1);
    EXPECT_FALSE(manager.vault()->byKey("student:41")->remembered);

    // Offline now: the service cannot be reached, and is not even asked.
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
    const int logins = env.requestsTo("/login");
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.studyApp()->phase(), Phase::ready);
    EXPECT_EQ(manager.studyApp()->student()->name, "Ada Obi");
    EXPECT_EQ(manager.generation(), 2);
    EXPECT_EQ(env.requestsTo("/login"), logins);

    // A wrong password offline: the sentence for a known account.
    runTask(manager.signOut());
    const auto wrong = signInFails(manager, QStringLiteral("ada"), QStringLiteral("Secret"));
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->signIn);
    EXPECT_EQ(wrong->message, kWrongHereText);
    EXPECT_EQ(manager.state(), AccountState::signedOut);
}

TEST_F(AccountManagerTest, StartReopensTheRememberedAccountOnlyWhenKept) {
    {
        AccountManager& manager = env.started();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        const AccountRecord kept = *manager.vault()->byKey("student:41");
        ASSERT_TRUE(kept.remembered);
        EXPECT_EQ(fromBase64(kept.remembered->toLatin1())->size(), 72);
        env.quit();
    }
    {
        AccountManager& manager = env.make();
        QSignalSpy notices(&manager, &AccountManager::changed);
        runTask(manager.start());
        EXPECT_EQ(manager.state(), AccountState::student);
        ASSERT_TRUE(manager.studyApp());
        EXPECT_EQ(manager.studyApp()->phase(), Phase::ready);
        EXPECT_EQ(manager.generation(), 1);
        EXPECT_EQ(manager.current()->key, "student:41");
        EXPECT_GE(notices.count(), 1);

        // Signing in again with the keep flag off clears the remembered form.
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        EXPECT_FALSE(manager.vault()->byKey("student:41")->remembered);
        env.quit();
    }
    AccountManager& manager = env.started();
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_EQ(manager.generation(), 0);
}

TEST_F(AccountManagerTest, TwoRememberedAccountsOpenNewestFirstAndFallBackWhenItFails) {
    env.service.addAccount("bola", "pw-bola", env.studentReply(42, "Bola Ade", "bola"));
    {
        AccountManager& manager = env.started();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        env.clock.advance(60'000);
        runTask(manager.signIn(QStringLiteral("bola"), QStringLiteral("pw-bola"), true));
        EXPECT_EQ(manager.generation(), 2);
        const QList<AccountRecord> order = manager.accounts();
        ASSERT_EQ(order.size(), 2);
        EXPECT_EQ(order[0].key, "student:42");
        EXPECT_EQ(order[1].key, "student:41");
        env.quit();
    }
    {
        AccountManager& manager = env.started();
        EXPECT_EQ(manager.current()->key, "student:42");
        env.quit();
    }
    // Bola's database is damaged: start goes on with Ada.
    QFile::remove(QDir(env.folderOf("student:42")).filePath("app.db"));
    QFile damaged(QDir(env.folderOf("student:42")).filePath("app.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    AccountManager& manager = env.started();
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.current()->key, "student:41");
    EXPECT_EQ(manager.generation(), 1);
}

TEST_F(AccountManagerTest, LoginsAreSentTrimmedWithCapitalsAndStoredLowerCase) {
    env.service.addAccount("Ada.Obi", "secret", env.studentReply(41, "Ada Obi", "ADA"));
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("  Ada.Obi  "), QStringLiteral("secret"), true));
    const Json sent = parseJson(env.service.lastRequest("POST", "/login").body);
    EXPECT_EQ(sent["login"], "Ada.Obi");
    EXPECT_EQ(sent["password"], "secret");
    EXPECT_EQ(sent["device"]["platform"], "windows");
    EXPECT_EQ(sent["device"]["fingerprint"].get<QString>(), manager.identity()->fingerprint);
    EXPECT_EQ(sent["device"]["public_key"].get<QString>(), manager.identity()->publicKey);
    EXPECT_EQ(manager.current()->logins, (QStringList{"ada.obi", "ada"}));
    EXPECT_EQ(manager.vault()->byLogin(QStringLiteral("ADA "))->key, "student:41");
}

TEST_F(AccountManagerTest, GenerationRisesOncePerOpenAndNotOnSignOut) {
    AccountManager& manager = env.started();
    std::vector<std::pair<AccountState, bool>> seen;
    QObject::connect(&manager, &AccountManager::changed, &manager, [&] {
        seen.emplace_back(manager.state(), manager.studyApp() != nullptr);
    });
    for (int round = 1; round <= 3; ++round) {
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        EXPECT_EQ(manager.generation(), round);
        runTask(manager.signOut(QStringLiteral("Because.")));
        EXPECT_EQ(manager.generation(), round);
        EXPECT_EQ(manager.reason(), "Because.");
    }
    // Every notification saw state and session agree.
    for (const auto& [state, hasApp] : seen) EXPECT_EQ(state == AccountState::student, hasApp);
}

TEST_F(AccountManagerTest, ASessionThatFailsToOpenAfterTheOldOneClosedLeavesSignedOut) {
    env.service.addAccount("bola", "pw-bola", env.studentReply(42, "Bola Ade", "bola"));
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    ASSERT_EQ(manager.state(), AccountState::student);

    // Bola's folder cannot be made: a file stands where it would go.
    QDir().mkpath(QDir(env.base).filePath("accounts"));
    QFile blocker(env.folderOf("student:42"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    std::vector<std::pair<AccountState, bool>> seen;
    QObject::connect(&manager, &AccountManager::changed, &manager, [&] {
        seen.emplace_back(manager.state(), manager.studyApp() != nullptr || manager.teacherApp() != nullptr);
    });
    EXPECT_THROW(runTask(manager.signIn(QStringLiteral("bola"), QStringLiteral("pw-bola"), true)), QbException);
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_EQ(manager.studyApp(), nullptr);
    EXPECT_FALSE(manager.current());
    EXPECT_EQ(manager.generation(), 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(AccountState::signedOut, false));
}

TEST_F(AccountManagerTest, AStudentSessionWithoutAServiceTokenFallsThroughToTheService) {
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    // The service signs the session out (another device): tokens dropped,
    // the manager signs out with its reason.
    env.service.setToken(QStringLiteral("another-token"));
    runTask(manager.studyApp()->sync());
    ASSERT_TRUE(test::waitUntil([&] { return manager.state() == AccountState::signedOut; }));
    EXPECT_EQ(manager.reason(), "You were signed out because your account was used on too many devices. Sign in "
                                "again to carry on.");
    EXPECT_EQ(manager.generation(), 1);

    // Offline, the right password opens the account, but its session holds no
    // token: it is closed again and the sign-in fails as for a known account.
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
    const auto offline = signInFails(manager, QStringLiteral("ada"), QStringLiteral("secret"));
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->message, kWrongHereText);
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_EQ(manager.studyApp(), nullptr);

    // Online again, the service signs the student in.
    env.service.route("POST", "/login", [&](const FakeService::Request&) {
        return FakeService::Reply::json(env.routes->loginReply());
    });
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.studyApp()->phase(), Phase::ready);
}

TEST_F(AccountManagerTest, ANewPasswordRelocksAndKeepsTheDataWhenTheKeyIsRemembered) {
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    manager.studyApp()->db()->putText(QStringLiteral("marker"), QStringLiteral("kept"));
    runTask(manager.signOut());
    // Signed out, the remembered form is gone; sign in to keep it again.
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));

    env.service.addAccount("ada", "new-secret", env.routes->loginReply());
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("new-secret"), true));
    EXPECT_EQ(manager.studyApp()->db()->getText(QStringLiteral("marker")), "kept");
    const AccountRecord record = *manager.vault()->byKey("student:41");
    EXPECT_TRUE(runTask(record.unlock(QStringLiteral("new-secret"))));
    EXPECT_FALSE(runTask(record.unlock(QStringLiteral("secret"))));
}

TEST_F(AccountManagerTest, ANewPasswordWithoutARememberedKeyMovesTheOldDataAside) {
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
    manager.studyApp()->db()->putText(QStringLiteral("marker"), QStringLiteral("old"));
    runTask(manager.signOut());

    env.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(10, 11, 12), Qt::UTC));
    env.service.addAccount("ada", "new-secret", env.routes->loginReply());
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("new-secret"), false));
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_FALSE(manager.studyApp()->db()->getText(QStringLiteral("marker")));
    // The old folder, with its unsent work, is still on the disk.
    const QString aside = env.folderOf("student:41") + ".forgotten-20260303-101112";
    EXPECT_TRUE(QFile::exists(QDir(aside).filePath("app.db")));
    EXPECT_TRUE(QFile::exists(QDir(aside).filePath("secrets.bin")));
}

// ---- The older single-user layout ----------------------------------------------------

class AdoptionTest : public AccountManagerTest {
protected:
    // The single-user layout: app.db in the data folder, keyed with the device key.
    void writeEarlierDb(const Json& student) {
        QDir().mkpath(env.base);
        const QByteArray deviceKey = runTask(SecretValues::bytesOnce(env.keystore, QStringLiteral("db_key"), 32));
        SqliteSetup::ensure();
        AppDb db(QDir(env.base).filePath("app.db"), deviceKey);
        db.putJson(QStringLiteral("student"), student);
        db.close();
    }
};

TEST_F(AdoptionTest, AnEarlierDatabaseIsAdoptedIntoAnEmptyVaultAndLockedAtTheFirstServiceSignIn) {
    writeEarlierDb({{"id", 41}, {"name", "Ada Obi"}, {"class_level", "SS2"}});
    AccountManager& manager = env.started();
    const QList<AccountRecord> records = manager.accounts();
    ASSERT_EQ(records.size(), 1);
    const AccountRecord adopted = records.first();
    EXPECT_EQ(adopted.key, "student:41");
    EXPECT_EQ(adopted.dir, ".");
    EXPECT_EQ(adopted.remembered, "keystore");
    EXPECT_TRUE(adopted.keystore);
    EXPECT_TRUE(adopted.logins.isEmpty());
    EXPECT_FALSE(adopted.salt);
    // It reopened at once, on the data folder itself, with no token yet.
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.accountFolder(adopted), QDir::toNativeSeparators(QDir::cleanPath(env.base)));
    EXPECT_EQ(manager.studyApp()->phase(), Phase::signedOut);

    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    const AccountRecord locked = *manager.vault()->byKey("student:41");
    EXPECT_TRUE(locked.keystore);
    EXPECT_EQ(locked.dir, ".");
    EXPECT_EQ(locked.remembered, "keystore");
    EXPECT_EQ(locked.logins, QStringList{"ada"});
    EXPECT_EQ(runTask(locked.unlock(QStringLiteral("secret"))),
              runTask(SecretValues::bytesOnce(env.keystore, QStringLiteral("db_key"), 32)));
    EXPECT_EQ(manager.studyApp()->phase(), Phase::ready);
    EXPECT_EQ(manager.accounts().size(), 1);
}

TEST_F(AdoptionTest, AnEarlierDatabaseIsIgnoredWhenTheVaultHoldsARecord) {
    {
        AccountManager& manager = env.started();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        env.closeAll();
    }
    writeEarlierDb({{"id", 77}, {"name", "Someone"}});
    AccountManager& manager = env.started();
    EXPECT_EQ(manager.accounts().size(), 1);
    EXPECT_FALSE(manager.vault()->byKey("student:77"));
}

TEST_F(AdoptionTest, AnEarlierDatabaseThatDoesNotOpenIsSkippedSilently) {
    QDir().mkpath(env.base);
    QFile junk(QDir(env.base).filePath("app.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, '\x07'));
    junk.close();
    AccountManager& manager = env.started();
    EXPECT_TRUE(manager.accounts().isEmpty());
    EXPECT_EQ(manager.state(), AccountState::signedOut);
}

// ---- Teachers -------------------------------------------------------------------------

TEST_F(AccountManagerTest, ATeacherIsCreatedSignedInAndOut) {
    Json reply = {{"account", AccountsEnv::staffAccount()},
                  {"server_time", "2026-03-02T09:00:00.000Z"}};
    env.service.addAccount("Bello@Greenfield.ng", "chalk", reply);
    test::FakeTeacherRoutes school(env.service);
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("Bello@Greenfield.ng"), QStringLiteral("chalk"), true));
    // The sign-in returns before the first exchange, which follows.
    ASSERT_TRUE(test::waitUntil([&] { return !manager.teacherApp()->syncRunning(); }));
    ASSERT_EQ(school.syncBodies().size(), 1);
    EXPECT_EQ(school.syncBodies()[0]["cursor"], 0);
    EXPECT_EQ(manager.teacherApp()->syncStatus(), SyncStatus::idle);
    EXPECT_EQ(manager.teacherApp()->db()->cursor("central"), 1);
    EXPECT_EQ(manager.state(), AccountState::teacher);
    ASSERT_TRUE(manager.teacherApp());
    EXPECT_EQ(manager.studyApp(), nullptr);
    EXPECT_TRUE(manager.teacherApp()->signedIn());
    EXPECT_EQ(manager.teacherApp()->account()->name, "Mrs Bello");
    EXPECT_EQ(manager.teacherApp()->account()->schoolId, 7);
    EXPECT_EQ(manager.teacherApp()->api().token(), env.service.token());
    const AccountRecord record = *manager.current();
    EXPECT_EQ(record.key, "staff:900");
    EXPECT_TRUE(record.isStaff());
    EXPECT_EQ(record.role, "teacher");
    EXPECT_EQ(record.school, "Greenfield College");
    EXPECT_EQ(record.logins, QStringList{"bello@greenfield.ng"});
    EXPECT_TRUE(QFile::exists(QDir(env.folderOf("staff:900")).filePath("teacher.db")));
    EXPECT_EQ(manager.generation(), 1);

    runTask(manager.signOut());
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_EQ(manager.teacherApp(), nullptr);

    // Offline, the password opens the teacher's session from this computer.
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
    runTask(manager.signIn(QStringLiteral("BELLO@greenfield.ng"), QStringLiteral("chalk"), false));
    EXPECT_EQ(manager.state(), AccountState::teacher);
    EXPECT_TRUE(manager.teacherApp()->signedIn());
    EXPECT_EQ(manager.teacherApp()->account()->name, "Mrs Bello");
    EXPECT_EQ(manager.generation(), 2);
    runTask(manager.signOut()); // waits for the session's sync, while the routes are here
}

TEST_F(AccountManagerTest, ATeacherTheServiceSignedOutIsSignedOutWithTheReason) {
    env.service.addAccount("bello@greenfield.ng", "chalk", Json{{"account", AccountsEnv::staffAccount()}});
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("chalk"), true));
    ASSERT_EQ(manager.state(), AccountState::teacher);
    const int generation = manager.generation();

    runTask(manager.teacherApp()->signedOut());
    ASSERT_TRUE(test::waitUntil([&] { return manager.state() == AccountState::signedOut; }));
    EXPECT_FALSE(manager.teacherApp());
    EXPECT_FALSE(manager.current());
    EXPECT_EQ(manager.reason(), "You were signed out of Quillbrook online. Sign in again to carry on.");
    EXPECT_EQ(manager.generation(), generation);
    // It was kept signed in; it no longer reopens by itself.
    env.quit();
    EXPECT_EQ(env.started().state(), AccountState::signedOut);
}

// ---- Small parts --------------------------------------------------------------------

TEST_F(AccountManagerTest, ReadySubjectsCountsDistinctSubjectsOfPackFiles) {
    AccountManager& manager = env.make();
    EXPECT_EQ(manager.readySubjects(), 0);
    QDir packs(manager.packDir());
    ASSERT_TRUE(packs.mkpath("."));
    for (const char* name : {"pack_7_questions.db", "pack_7_lessons.db", "pack_12_questions.db", "notes.txt",
                             "pack_x_questions.db", "pack_8_questions.db-journal"}) {
        QFile file(packs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    packs.mkpath("pack_9_questions.db"); // a folder, not a pack
    EXPECT_EQ(manager.readySubjects(), 2);
}

TEST_F(AccountManagerTest, TheDataFolderFollowsLocalAppDataElseTheUsersDataFolder) {
    const QByteArray saved = qgetenv("LOCALAPPDATA");
    qputenv("LOCALAPPDATA", QDir(env.tmp.path()).filePath("Local").toUtf8());
    EXPECT_EQ(AccountManager::defaultDataFolder(),
              QDir::toNativeSeparators(QDir(env.tmp.path()).filePath("Local/Quillbrook")));
    qunsetenv("LOCALAPPDATA");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(AccountManager::defaultDataFolder(), QDir::toNativeSeparators(QDir(data).filePath("Quillbrook")));
    EXPECT_FALSE(AccountManager::defaultDataFolder().startsWith(QDir::tempPath()));
    if (!saved.isEmpty()) qputenv("LOCALAPPDATA", saved);
}

TEST_F(AccountManagerTest, ARecordsFolderNeverLeavesTheDataFolder) {
    AccountManager& manager = env.make();
    AccountRecord record;
    record.dir = QStringLiteral("accounts\\..\\..\\elsewhere");
    EXPECT_THROW(manager.accountFolder(record), QbException);
    record.dir = QStringLiteral("accounts\\student-5");
    EXPECT_EQ(manager.accountFolder(record), QDir::toNativeSeparators(env.folderOf("student:5")));
}

} // namespace
} // namespace qb
