// The account manager and the student's session under faults: a disk that
// will not take the sign-in, a keyring that forgets or loses the device key,
// a damaged or read-only database.
#include "quillbrook_desktop/accounts/account_manager.h"

#include "accounts_env.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "testkit/faults.h"
#include "testkit/study_session.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeService;
using test::runTask;
using test::waitUntil;

const QString kTooManyDevicesText = QStringLiteral(
    "You were signed out because your account was used on too many devices. Sign in again to carry on.");

// The sentence of a failed sign-in, or none when it worked.
std::optional<QString> signInFails(AccountManager& manager, const QString& password = QStringLiteral("secret")) {
    try {
        runTask(manager.signIn(QStringLiteral("ada"), password, true));
    } catch (const QbException& e) {
        return e.message();
    }
    return std::nullopt;
}

class AccountFaultsTest : public ::testing::Test {
protected:
    AccountFaultsTest() { env.keyring = &keyring; }

    // Ada signed in on this computer once, then the program ended with her
    // session still remembered.
    void adaWasHere(bool keep = true) {
        AccountManager& manager = env.started();
        runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), keep));
        ASSERT_TRUE(waitUntil([&] { return manager.studyApp()->syncStatus() != SyncStatus::syncing; }));
        manager.studyApp()->db()->putText(QStringLiteral("marker"), QStringLiteral("kept only here"));
        env.quit();
    }

    QString adaFolder() const { return env.folderOf(QStringLiteral("student:41")); }

    // Ada's session is open on a fresh folder after a sign-in through the
    // service, her unreadable folder set aside (at 2026-03-04 08:30), and the
    // session says the work kept only here could not be read.
    void expectOpenedAfresh(AccountManager& manager) {
        ASSERT_EQ(manager.state(), AccountState::student);
        StudyApp* study = manager.studyApp();
        EXPECT_EQ(study->phase(), Phase::ready);
        ASSERT_TRUE(waitUntil([&] { return study->syncStatus() != SyncStatus::syncing; }));
        EXPECT_EQ(study->syncStatus(), SyncStatus::idle);
        ASSERT_TRUE(study->syncProblem());
        EXPECT_TRUE(study->syncProblem()->startsWith(QStringLiteral("The work kept only on this computer could not be read")));
        // It says how many sittings that had not gone up it held, here
        // that its damaged file no longer says.
        EXPECT_TRUE(study->dataNotice()->contains(
            QStringLiteral("How many sittings it held that had not gone up yet could not be read.")))
            << study->dataNotice()->toStdString();
        EXPECT_FALSE(study->db()->getText(QStringLiteral("marker")));
        EXPECT_TRUE(QFile::exists(QDir(adaFolder() + ".forgotten-20260304-083000").filePath("app.db")));
    }

    test::ForgetfulKeyring keyring;
    AccountsEnv env;
};

// ---- A sync always ends ----------------------------------------------------------------

TEST_F(AccountFaultsTest, ASignOutThatCannotWipeTheTokenStillEndsTheSyncAndSignsOut) {
    AccountManager& manager = env.started();
    runTask(manager.signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    StudyApp* study = manager.studyApp();
    ASSERT_TRUE(waitUntil([&] { return study->syncStatus() != SyncStatus::syncing; }));

    // The service signs the session out while the disk under "secrets.bin"
    // is full.
    env.service.setToken(QStringLiteral("a token from another device"));
    test::FullDisk full(adaFolder());
    runTask(study->sync(), 20'000);

    ASSERT_TRUE(waitUntil([&] { return manager.state() == AccountState::signedOut; }));
    EXPECT_EQ(manager.studyApp(), nullptr);
    EXPECT_GT(full.refused, 0);
    ASSERT_TRUE(manager.reason());
    EXPECT_TRUE(manager.reason()->startsWith(kTooManyDevicesText)) << manager.reason()->toStdString();
    EXPECT_TRUE(manager.reason()->contains(
        QStringLiteral("This computer could not wipe your old sign-in, but you are signed out all the same.")))
        << manager.reason()->toStdString();
    // Not remembered any more: the next start shows the sign-in page.
    EXPECT_FALSE(manager.vault()->byKey(QStringLiteral("student:41"))->remembered);
}

// ---- A lost device key never locks the computer ----------------------------------------

TEST_F(AccountFaultsTest, AKeyringThatHasJustStartedIsAskedAgainAndKeepsTheDeviceKey) {
    adaWasHere();
    const QString deviceKey = keyring.values.value(QStringLiteral("db_key"));
    ASSERT_FALSE(deviceKey.isEmpty());

    keyring.forgetFor(QStringLiteral("db_key"), 2);
    AccountManager& manager = env.started();
    EXPECT_EQ(keyring.values.value(QStringLiteral("db_key")), deviceKey);
    EXPECT_EQ(env.waits, (QList<int>{250, 500}));
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.studyApp()->db()->getText(QStringLiteral("marker")), QStringLiteral("kept only here"));
    EXPECT_FALSE(manager.reason());
}

TEST_F(AccountFaultsTest, ANewComputerMakesItsDeviceKeyWithoutWaiting) {
    AccountManager& manager = env.started();
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_TRUE(env.waits.isEmpty());
    EXPECT_EQ(keyring.readsOf(QStringLiteral("db_key")), 1);
    EXPECT_FALSE(manager.reason());
}

TEST_F(AccountFaultsTest, ASlowKeyringNeverCostsTheKeyStartSaysItHasNotAnsweredAndTryAgainOpens) {
    adaWasHere();
    const QString deviceKey = keyring.values.value(QStringLiteral("db_key"));
    // Longer than every pause of the asking again.
    keyring.forgetFor(QStringLiteral("db_key"), 100);
    AccountManager& manager = env.make();
    std::optional<QString> failure;
    try {
        runTask(manager.start());
    } catch (const QbException& e) {
        failure = e.message();
    }
    ASSERT_TRUE(failure) << "the start does not go on without the key";
    EXPECT_TRUE(failure->startsWith(QStringLiteral("This computer's system keyring has not answered")))
        << failure->toStdString();
    EXPECT_EQ(manager.state(), AccountState::loading);
    EXPECT_EQ(keyring.values.value(QStringLiteral("db_key")), deviceKey) << "no new key over the entry";
    EXPECT_FALSE(QDir(env.base).entryList().join(' ').contains("forgotten"));

    // The keyring answers at last: trying again opens Ada's work.
    keyring.forgetFor(QStringLiteral("db_key"), 0);
    runTask(manager.start());
    EXPECT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.studyApp()->db()->getText(QStringLiteral("marker")), QStringLiteral("kept only here"));
    EXPECT_FALSE(manager.reason());
}

TEST_F(AccountFaultsTest, ADeviceKeyGoneForGoodResetsTheSavedSignInsOnlyAtTheUsersChoice) {
    adaWasHere();
    keyring.values.remove(QStringLiteral("db_key"));
    env.clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(8, 30, 0), Qt::UTC));

    AccountManager& manager = env.make();
    EXPECT_THROW(runTask(manager.start()), QbException);
    EXPECT_EQ(env.waits, (QList<int>{250, 500, 1000, 2000, 4000}));
    EXPECT_FALSE(keyring.values.contains(QStringLiteral("db_key")));

    runTask(manager.resetSignIns());
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    EXPECT_TRUE(manager.accounts().isEmpty());
    ASSERT_TRUE(manager.reason());
    EXPECT_TRUE(manager.reason()->startsWith(QStringLiteral("This computer's saved sign-ins were reset")))
        << manager.reason()->toStdString();
    // Moved aside, never deleted.
    EXPECT_TRUE(QFile::exists(QDir(env.base).filePath("accounts.db.forgotten-20260304-083000")));
    EXPECT_TRUE(QFile::exists(QDir(env.base).filePath("accounts.db")));

    // Signing in through the service brings the account back; the folder
    // its lost key opened is set aside, and the session says so.
    ASSERT_FALSE(signInFails(manager));
    expectOpenedAfresh(manager);
    EXPECT_FALSE(manager.reason());

    // And the computer opens it by itself again at the next start.
    env.quit();
    env.waits.clear();
    AccountManager& again = env.started();
    EXPECT_TRUE(env.waits.isEmpty());
    EXPECT_EQ(again.state(), AccountState::student);
}

TEST_F(AccountFaultsTest, SignInsSetAsideComeBackWhenTheKeyringGivesTheirKeyAgain) {
    // An earlier start reset the saved sign-ins under a key the keyring had
    // not given: Ada's are in a file set aside, and accounts.db is keyed by
    // a key that is gone.
    adaWasHere();
    const QString vault = QDir(env.base).filePath("accounts.db");
    ASSERT_TRUE(QFile::rename(vault, vault + ".forgotten-20260301-080000"));
    {
        Db other = SqliteSetup::openDb(vault, QbCrypto::randomBytes(QbCrypto::kKeyBytes));
        other.script("CREATE TABLE IF NOT EXISTS accounts (key TEXT PRIMARY KEY, json TEXT NOT NULL);");
    }

    AccountManager& manager = env.started();
    ASSERT_EQ(manager.state(), AccountState::student);
    EXPECT_EQ(manager.current()->key, QStringLiteral("student:41"));
    EXPECT_EQ(manager.studyApp()->db()->getText(QStringLiteral("marker")), QStringLiteral("kept only here"));
    // Taken back once, not again at every start.
    EXPECT_FALSE(QFile::exists(vault + ".forgotten-20260301-080000"));
}

// The saved sign-ins were reset while Ada had sittings that had not gone up
// (the keyring had lost the device key), and she signed in again through
// the service, which set her folder aside; then the keyring gave the old key
// again. Her folder comes back with her sign-in, and its sittings go up.
class KeyComesBackTest : public AccountFaultsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyComesBackTest, TheFolderSetAsideWithTheSignInsComesBackAndItsWorkGoesUp) {
    const bool remembered = GetParam();
    const QStringList ids{"s-1", "s-2", "s-3", "s-4", "s-5"};
    env.adaLeftWork(ids);
    if (!remembered) {
        env.routes->failSyncAfter(0);
        AccountManager& manager = env.started();
        ASSERT_TRUE(waitUntil([&] { return !manager.studyApp()->syncRunning(); }));
        runTask(manager.signOut());
        env.quit();
    }
    const QString oldKey = keyring.values.value(QStringLiteral("db_key"));
    keyring.values.remove(QStringLiteral("db_key"));
    env.clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(8, 30, 0), Qt::UTC));
    {
        AccountManager& manager = env.make();
        EXPECT_THROW(runTask(manager.start()), DeviceKeyNotGivenException);
        runTask(manager.resetSignIns());
        ASSERT_FALSE(signInFails(manager));
        ASSERT_TRUE(waitUntil([&] { return !manager.studyApp()->syncRunning(); }));
        if (!remembered) runTask(manager.signOut());
    }
    env.quit();
    for (const QString& id : ids) ASSERT_FALSE(env.routes->sittings().contains(id));
    const QString setAside = adaFolder() + ".forgotten-20260304-083000";
    ASSERT_TRUE(QFile::exists(QDir(setAside).filePath("app.db")));

    keyring.values.insert(QStringLiteral("db_key"), oldKey);
    env.clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(8, 30, 0), Qt::UTC));
    AccountManager& manager = env.started();
    ASSERT_TRUE(manager.reason());
    EXPECT_TRUE(manager.reason()->startsWith(QStringLiteral("The sign-ins this computer had set aside are back")))
        << manager.reason()->toStdString();
    if (!remembered) {
        EXPECT_EQ(manager.state(), AccountState::signedOut);
        env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
        ASSERT_FALSE(signInFails(manager)) << "the old password opens it on this computer";
    }
    ASSERT_EQ(manager.state(), AccountState::student);
    StudyApp* study = manager.studyApp();
    ASSERT_TRUE(waitUntil([&] { return !study->syncRunning(); }));
    for (const QString& id : ids) EXPECT_TRUE(env.routes->sittings().contains(id)) << id.toStdString();
    EXPECT_EQ(study->pendingCount(), 0);
    // Back in place, not set aside again; the folder made after the reset,
    // keyed by a key gone with the reset sign-ins, is set aside in its turn.
    EXPECT_FALSE(QFile::exists(setAside));
    EXPECT_TRUE(QFile::exists(QDir(adaFolder() + ".forgotten-20260305-083000").filePath("app.db")));
    EXPECT_EQ(QDir(env.base + "/accounts").entryList({"student-41.forgotten-*"}, QDir::Dirs).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(AccountFaults, KeyComesBackTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Remembered" : "SignedOut"; });

// ---- A damaged account database does not lock its student out ------------------------

TEST_F(AccountFaultsTest, ADamagedDatabaseSendsItsStudentToTheServiceAndSaysSo) {
    adaWasHere(false);
    test::damageFile(QDir(adaFolder()).filePath("app.db"), 200, 8);
    env.clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(8, 30, 0), Qt::UTC));
    AccountManager& manager = env.started();
    const int logins = env.requestsTo("/login");

    ASSERT_FALSE(signInFails(manager));
    EXPECT_EQ(env.requestsTo("/login"), logins + 1) << "the service was asked";
    expectOpenedAfresh(manager);

    // The password still opens the account offline afterwards.
    runTask(manager.signOut());
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});
    ASSERT_FALSE(signInFails(manager));
    EXPECT_EQ(manager.state(), AccountState::student);
}

TEST_F(AccountFaultsTest, ADamagedDatabaseOfflineSaysTheLocalWorkCouldNotBeRead) {
    adaWasHere(false);
    test::damageFile(QDir(adaFolder()).filePath("app.db"), 200, 8);
    AccountManager& manager = env.started();
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});

    const std::optional<QString> failure = signInFails(manager);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("The work kept only on this computer could not be read")))
        << failure->toStdString();
    EXPECT_TRUE(failure->contains(QStringLiteral("Connect to the internet")));
    EXPECT_EQ(manager.state(), AccountState::signedOut);
}

// ---- A read-only database says so -------------------------------------------------------

TEST_F(AccountFaultsTest, AReadOnlyDatabaseIsRefusedWithItsSentence) {
    adaWasHere(false);
    AccountManager& manager = env.started();
    test::ReadOnlyFiles readOnly;
    readOnly.add(QDir(adaFolder()).filePath("app.db"));
    env.service.route("POST", "/login", FakeService::Reply{.dropConnection = true});

    EXPECT_EQ(signInFails(manager), readOnlyDatabaseSentence());
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    // Nothing was set aside: the file is whole, only not writable.
    EXPECT_TRUE(QFile::exists(QDir(adaFolder()).filePath("app.db")));
    EXPECT_FALSE(QDir(env.base).entryList().join(' ').contains("forgotten"));
    EXPECT_FALSE(QDir(env.base + "/accounts").entryList().join(' ').contains("forgotten"));
}

TEST_F(AccountFaultsTest, ARememberedAccountThatDoesNotOpenShowsTheSignInPageWithItsReason) {
    adaWasHere();
    test::ReadOnlyFiles readOnly;
    readOnly.add(QDir(adaFolder()).filePath("app.db"));
    AccountManager& manager = env.started();
    EXPECT_EQ(manager.state(), AccountState::signedOut);
    ASSERT_TRUE(manager.reason());
    EXPECT_TRUE(manager.reason()->contains(readOnlyDatabaseSentence())) << manager.reason()->toStdString();
}

// ---- Damage met after the open -----------------------------------------------------------

// Ada's session opened on a file whose damaged page the open does not read:
// the first sync or hand-in that meets it ends the session, the file is put
// aside with what still reads of her unsent work kept anew, and she signs in
// through the service to carry on.
class DamageAfterOpenTest : public AccountFaultsTest {
protected:
    // Ada's session opened on a file whose history page is damaged, its
    // first sync refused by the service; null when it did not open.
    StudyApp* openedOnDamagedHistory() {
        env.adaLeftWorkAndDamaged("history");
        env.routes->failSyncAfter(0);
        StudyApp* study = env.started().studyApp();
        if (!study || !waitUntil([&] { return !study->syncRunning(); })) return nullptr;
        return study;
    }

    // The session ended for the damage and the sign-in page says so plainly,
    // without a word that damaged work goes up.
    void expectEndedForDamage(AccountManager& manager, const QString& kept) {
        ASSERT_TRUE(waitUntil([&] { return manager.state() == AccountState::signedOut; }));
        EXPECT_EQ(manager.studyApp(), nullptr);
        ASSERT_TRUE(manager.reason());
        const QString reason = *manager.reason();
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Quillbrook closed your session: the data kept for you on this "
                                                     "computer turned out to be damaged, so it was put aside.")))
            << reason.toStdString();
        EXPECT_TRUE(reason.contains(kept)) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("next sync"))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(kTooManyDevicesText)) << reason.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(adaFolder() + ".forgotten-20260304-083000").filePath("app.db")));
        // Not reopened by itself: the next start asks for a sign-in.
        EXPECT_FALSE(manager.vault()->byKey(QStringLiteral("student:41"))->remembered);
    }

    // Signing in again goes through the service, and the work that still
    // read goes up from the new folder.
    void expectSignedInAgainAndSent(AccountManager& manager, const QStringList& ids) {
        const int logins = env.requestsTo("/login");
        ASSERT_FALSE(signInFails(manager));
        EXPECT_EQ(env.requestsTo("/login"), logins + 1) << "signed in through the service";
        ASSERT_EQ(manager.state(), AccountState::student);
        StudyApp* study = manager.studyApp();
        ASSERT_TRUE(waitUntil([&] { return !study->syncRunning(); }));
        for (const QString& id : ids) EXPECT_TRUE(env.routes->sittings().contains(id)) << id.toStdString();
        EXPECT_EQ(study->pendingCount(), 0);
        ASSERT_TRUE(study->dataNotice());
        EXPECT_TRUE(study->dataNotice()->startsWith(
            QStringLiteral("The work kept only on this computer could not be read (its file is damaged)")))
            << study->dataNotice()->toStdString();
        EXPECT_FALSE(study->syncProblem()->contains(QStringLiteral("next sync")));
    }
};

TEST_F(DamageAfterOpenTest, ASyncThatMeetsDamageEndsTheSessionAndTheWorkThatReadsGoesUpAfterSigningInAgain) {
    env.adaLeftWorkAndDamaged("reports");
    AccountManager& manager = env.started();
    // The open does not read that page: the session opens, and its sync meets it.
    expectEndedForDamage(manager, QStringLiteral("1 sitting that had not gone up yet still read"));
    EXPECT_FALSE(env.routes->sittings().contains(QStringLiteral("s-kept")));
    expectSignedInAgainAndSent(manager, {QStringLiteral("s-kept")});
}

TEST_F(DamageAfterOpenTest, AHandInThatMeetsDamageEndsTheSessionAndKeepsTheSittingJustHandedIn) {
    StudyApp* study = openedOnDamagedHistory();
    ASSERT_NE(study, nullptr);
    AccountManager& manager = *env.managers.back();

    try {
        study->finish(AccountsEnv::practice(QStringLiteral("s-new"), QStringLiteral("Acids")));
        ADD_FAILURE() << "the hand-in did not say it met damage";
    } catch (const QbException& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("next sync"))) << e.message().toStdString();
        EXPECT_NE(e.message(), QStringLiteral("The data on this computer is damaged."));
    }
    expectEndedForDamage(manager, QStringLiteral("2 sittings that had not gone up yet still read"));
    expectSignedInAgainAndSent(manager, {QStringLiteral("s-kept"), QStringLiteral("s-new")});
}

TEST_F(DamageAfterOpenTest, WorkThatCannotBeSavedAgainIsSaidToStayInTheCopyPutAsideOrToBeLost) {
    StudyApp* study = openedOnDamagedHistory();
    ASSERT_NE(study, nullptr);
    AccountManager& manager = *env.managers.back();

    // No folder can be made where the new database would go.
    test::FullDisk full(QDir(env.base).filePath("accounts"));
    EXPECT_THROW(study->finish(AccountsEnv::practice(QStringLiteral("s-new"), QStringLiteral("Acids"))), QbException);
    expectEndedForDamage(manager, QStringLiteral("2 sittings that had not gone up yet still read, but could not be "
                                                 "saved again on this computer"));
    EXPECT_TRUE(manager.reason()->contains(QStringLiteral("The copy put aside still holds 1 of them.")));
    EXPECT_TRUE(manager.reason()->contains(QStringLiteral("The sitting just handed in could not be kept.")));
    EXPECT_FALSE(manager.reason()->contains(QStringLiteral("kept to go up")));
}

TEST_F(DamageAfterOpenTest, EverySittingThatStillReadsByItsRowGoesUpWhenTheDamageStopsEveryScan) {
    // The page the outbox is listed by, oldest first.
    QStringList ids;
    for (int n = 1; n <= 40; ++n) ids << QStringLiteral("s-%1").arg(n);
    env.adaLeftWork(ids, "outbox_queued");
    AccountManager& manager = env.started();
    expectEndedForDamage(manager, QStringLiteral("40 sittings that had not gone up yet still read, so they were kept"));
    expectSignedInAgainAndSent(manager, ids);
}

// ---- Another student on the same folder ------------------------------------------------

// Ada's session on its own folder with its secrets file as the program keeps
// it: signed in on the service and on her school's exam server, a school
// note kept as a favourite with its file saved, and a sitting that has not
// gone up yet.
class AnotherStudentTest : public ::testing::Test {
protected:
    AnotherStudentTest() : secrets(session.accountFolder(), QbCrypto::randomBytes(QbCrypto::kKeyBytes)) {
        app = &session.open(std::nullopt, std::nullopt, &secrets);
        runTask(app->acceptLogin(session.routes->loginReply()));
        runTask(app->sync());

        exam.setIdentity(31);
        const auto server = ExamServer::fromCertificate(QStringLiteral("http://127.0.0.2:9"), exam.certificate(),
                                                        test::serviceSigningKey().publicKey);
        runTask(secrets.write(QStringLiteral("exam_server_token:31"), QStringLiteral("ada-at-school")));
        runTask(app->adoptExamServer(
            std::make_shared<ExamServerLink>(test::serviceSigningKey().publicKey, *server, session.clock)));

        SchoolMaterial note;
        note.uuid = QStringLiteral("m-1");
        note.title = QStringLiteral("Cells");
        app->materials().put(note);
        app->setFavourite(note, true);
        const QString materials = QDir(session.accountFolder()).filePath(QStringLiteral("materials"));
        QDir().mkpath(materials);
        QFile file(QDir(materials).filePath(QStringLiteral("m-1.pdf")));
        file.open(QIODevice::WriteOnly);
        file.write("%PDF Ada's notes");
        file.close();
        app->materials().setSaved(QStringLiteral("m-1"), QStringLiteral("m-1.pdf"), session.clock.nowUtc());

        session.service.route("POST", "/sync", FakeService::Reply{.dropConnection = true});
        Sitting sitting;
        sitting.id = QStringLiteral("ada-sitting");
        sitting.mode = QStringLiteral("practice");
        sitting.title = QStringLiteral("Chemistry");
        sitting.questionIds = {101};
        app->finish(sitting);
        EXPECT_TRUE(test::waitUntil([&] { return !app->syncRunning(); }));
    }

    // The session closes while its secrets are still here.
    ~AnotherStudentTest() override { session.close(*app); }

    static Json bola(test::StudySession& session) {
        Json reply = session.routes->loginReply();
        reply["token"] = "bola-token";
        reply["student"]["id"] = 52;
        reply["student"]["name"] = "Bola Ade";
        return reply;
    }

    // "/sync" requests that carried Ada's sitting with Bola's sign-in.
    int adasWorkUnderBola() const {
        int n = 0;
        for (const auto& request : session.service.requests())
            if (request.path == FakeService::apiPath("/sync") && request.body.contains("ada-sitting")
                && request.header("Authorization") == "Bearer bola-token")
                ++n;
        return n;
    }

    test::StudySession session;
    AccountSecrets secrets;
    test::FakeExamServer exam;
    StudyApp* app = nullptr;
};

TEST_F(AnotherStudentTest, AFolderThatCannotBeClearedIsLeftSignedOutAndNothingOfTheFirstGoesUp) {
    ASSERT_EQ(app->pendingCount(), 1);
    {
        test::FullDisk full(session.accountFolder());
        EXPECT_THROW(runTask(app->acceptLogin(bola(session))), QbException);
    }
    EXPECT_EQ(app->phase(), Phase::signedOut);
    EXPECT_FALSE(app->api().token());
    EXPECT_FALSE(app->examLink()->client().token());
    runTask(app->sync());
    EXPECT_EQ(adasWorkUnderBola(), 0);
}

TEST_F(AnotherStudentTest, TheNextStudentFindsNothingOfTheFirstNotEvenTheirSchoolSignInOrMaterials) {
    runTask(app->acceptLogin(bola(session)));
    EXPECT_EQ(app->student()->name, QStringLiteral("Bola Ade"));
    EXPECT_EQ(app->pendingCount(), 0);
    EXPECT_EQ(adasWorkUnderBola(), 0);
    EXPECT_EQ(app->api().token(), QStringLiteral("bola-token"));
    EXPECT_EQ(runTask(secrets.read(QStringLiteral("api_token"))), QStringLiteral("bola-token"));
    // Her exam-server sign-in, in memory and kept.
    EXPECT_FALSE(app->examLink()->client().token());
    EXPECT_FALSE(runTask(secrets.read(QStringLiteral("exam_server_token:31"))));
    // Her materials, favourites and saved files.
    EXPECT_TRUE(app->materials().all().isEmpty());
    EXPECT_TRUE(app->favouriteMaterials().isEmpty());
    EXPECT_TRUE(app->savedMaterials().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(session.accountFolder()).filePath(QStringLiteral("materials/m-1.pdf"))));
}

} // namespace
} // namespace qb
