#include "quillbrook_desktop/accounts/account_record.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "testkit/async.h"
#include "testkit/kdf_cost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::runTask;

AccountRecord studentRecord() {
    AccountRecord record;
    record.key = QStringLiteral("student:41");
    record.kind = QStringLiteral("student");
    record.name = QStringLiteral("Ada Obi");
    record.dir = AccountRecord::dirFor(record.key);
    record.logins = {QStringLiteral("ada"), QStringLiteral("ada@greenfield.ng")};
    return record;
}

// ---- The record's JSON ------------------------------------------------------------

TEST(AccountRecordTest, WritesAllThirteenKeysInOrderWithNulls) {
    AccountRecord record = studentRecord();
    record.lastSignedInAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    const Json json = record.toJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "kind", "name", "dir", "logins", "school", "role", "salt",
                                              "verifier", "wrapped_key", "remembered", "keystore",
                                              "last_signed_in_at"}));
    EXPECT_EQ(json["dir"], "accounts\\student-41");
    EXPECT_TRUE(json["salt"].is_null());
    EXPECT_EQ(json["keystore"], false);
    EXPECT_EQ(json["last_signed_in_at"], "2026-03-02T09:00:00.000Z");

    const AccountRecord back = AccountRecord::fromJson(json);
    EXPECT_EQ(back.toJson(), json);
}

TEST(AccountRecordTest, ReadsLooseValuesAndRefusesMissingRequiredOnes) {
    const Json loose = {{"key", "staff:9"}, {"kind", "staff"}, {"dir", "accounts\\staff-9"},
                        {"logins", {"t@x.ng", 12}}, {"keystore", "true"}};
    const AccountRecord record = AccountRecord::fromJson(loose);
    EXPECT_TRUE(record.isStaff());
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.logins, (QStringList{"t@x.ng", "12"}));
    EXPECT_FALSE(record.keystore); // only exactly true counts
    EXPECT_FALSE(record.lastSignedInAt);

    for (const char* required : {"key", "kind", "dir"}) {
        Json broken = loose;
        broken.erase(required);
        EXPECT_THROW(AccountRecord::fromJson(broken), JsonError) << required;
        broken[required] = 5;
        EXPECT_THROW(AccountRecord::fromJson(broken), JsonError) << required;
    }
}

TEST(AccountRecordTest, FolderNamesComeOnlyFromSafeCharacters) {
    EXPECT_EQ(AccountRecord::dirFor("student:123"), "accounts\\student-123");
    EXPECT_EQ(AccountRecord::dirFor("staff:ab-9_x.y"), "accounts\\staff-ab-9_x.y");
    // An id from a server must not reach outside the accounts folder.
    EXPECT_EQ(AccountRecord::dirFor("student:..\\..\\x/y"), "accounts\\student-.._.._x_y");
}

// ---- Password keys --------------------------------------------------------------

TEST(AccountRecordTest, LockingTwiceGivesNewValuesThatBothUnlock) {
    const QByteArray accountKey = QbCrypto::randomBytes(32);
    AccountRecord first = studentRecord();
    runTask(first.lock(QStringLiteral("päss word"), accountKey));
    AccountRecord second = first;
    runTask(second.lock(QStringLiteral("päss word"), accountKey));

    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.verifier, second.verifier);
    EXPECT_NE(first.wrappedKey, second.wrappedKey);
    EXPECT_EQ(fromBase64(first.salt->toLatin1())->size(), 16);
    EXPECT_EQ(first.verifier->size(), 64);
    EXPECT_EQ(*first.verifier, first.verifier->toLower());
    EXPECT_EQ(first.wrappedKey->size(), 96);

    EXPECT_EQ(runTask(first.unlock(QStringLiteral("päss word"))), accountKey);
    EXPECT_EQ(runTask(second.unlock(QStringLiteral("päss word"))), accountKey);
    EXPECT_FALSE(runTask(first.unlock(QStringLiteral("pass word"))));
}

TEST(AccountRecordTest, TheSchemeIsPbkdf2WithTheHalvesAsSpecifiedOnDisk) {
    const test::ProgramPbkdf2Cost programCost;
    const QByteArray accountKey = QbCrypto::randomBytes(32);
    AccountRecord record = studentRecord();
    runTask(record.lock(QStringLiteral("secret"), accountKey));
    const QByteArray derived = QbCrypto::pbkdf2Sha256("secret", *fromBase64(record.salt->toLatin1()), 120000, 64);
    EXPECT_EQ(*record.verifier, QbCrypto::sha256Hex(derived.mid(32)));
    EXPECT_EQ(QbCrypto::open(*fromBase64(record.wrappedKey->toLatin1()), derived.first(32)), accountKey);
}

TEST(AccountRecordTest, UnlockGivesNoneForMissingOrDamagedKeys) {
    const QByteArray accountKey = QbCrypto::randomBytes(32);
    AccountRecord locked = studentRecord();
    runTask(locked.lock(QStringLiteral("secret"), accountKey));

    AccountRecord noSalt = locked;
    noSalt.salt.reset();
    EXPECT_FALSE(runTask(noSalt.unlock(QStringLiteral("secret"))));

    // The verifier still matches; the wrapped key's tag does not.
    AccountRecord damaged = locked;
    QByteArray wrapped = *fromBase64(damaged.wrappedKey->toLatin1());
    wrapped[wrapped.size() - 1] = char(wrapped.back() ^ 0x01);
    damaged.wrappedKey = QString::fromLatin1(base64(wrapped));
    EXPECT_FALSE(runTask(damaged.unlock(QStringLiteral("secret"))));

    AccountRecord shortVerifier = locked;
    shortVerifier.verifier = shortVerifier.verifier->left(10);
    EXPECT_FALSE(runTask(shortVerifier.unlock(QStringLiteral("secret"))));

    AccountRecord notBase64 = locked;
    notBase64.salt = QStringLiteral("not base64!");
    EXPECT_FALSE(runTask(notBase64.unlock(QStringLiteral("secret"))));
}

// ---- The vault ------------------------------------------------------------------

class AccountVaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        SqliteSetup::ensure();
        vault = std::make_unique<AccountVault>(SqliteSetup::openDb(dir.filePath("accounts.db"), key));
    }

    QTemporaryDir dir;
    QByteArray key = QbCrypto::randomBytes(32);
    std::unique_ptr<AccountVault> vault;
};

TEST_F(AccountVaultTest, FindsByTrimmedLowerCaseLoginButNotByName) {
    vault->save(studentRecord());
    AccountRecord other = studentRecord();
    other.key = QStringLiteral("student:42");
    other.name = QStringLiteral("Bola");
    other.logins = {QStringLiteral("bola")};
    vault->save(other);

    ASSERT_TRUE(vault->byLogin(QStringLiteral("  ADA@Greenfield.NG ")));
    EXPECT_EQ(vault->byLogin(QStringLiteral("  ADA@Greenfield.NG "))->key, "student:41");
    EXPECT_EQ(vault->byLogin(QStringLiteral("Bola"))->key, "student:42");
    EXPECT_FALSE(vault->byLogin(QStringLiteral("Ada Obi")));
    EXPECT_FALSE(vault->byLogin(QStringLiteral("ad")));
    EXPECT_EQ(vault->byKey(QStringLiteral("student:42"))->name, "Bola");
    EXPECT_FALSE(vault->byKey(QStringLiteral("student:43")));

    vault->remove(QStringLiteral("student:42"));
    EXPECT_EQ(vault->all().size(), 1);
}

TEST_F(AccountVaultTest, SavingTwiceKeepsOneRowWithTheSecondJson) {
    AccountRecord record = studentRecord();
    vault->save(record);
    record.name = QStringLiteral("Ada O.");
    vault->save(record);
    EXPECT_EQ(vault->db().scalar("SELECT count(*) FROM accounts"), 1);
    EXPECT_EQ(vault->all().first().name, "Ada O.");
    // The vault is encrypted with its key and both tables exist.
    EXPECT_EQ(vault->db().scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('accounts', 'kv')"), 2);
    vault.reset();
    EXPECT_THROW(SqliteSetup::openDb(dir.filePath("accounts.db"), QbCrypto::randomBytes(32)), DbException);
}

TEST_F(AccountVaultTest, ARowThatDoesNotDecodeIsSkippedNotFatal) {
    vault->save(studentRecord());
    vault->db().execute("INSERT INTO accounts (key, json) VALUES ('student:99', '{\"key\": 5}')");
    vault->db().execute("INSERT INTO accounts (key, json) VALUES ('student:98', 'not json')");
    ASSERT_EQ(vault->all().size(), 1) << "the damaged rows are left out";
    EXPECT_EQ(vault->byLogin(QStringLiteral("ada@greenfield.ng"))->key, "student:41");
    EXPECT_FALSE(vault->byKey(QStringLiteral("student:99")));
}

// ---- Account secrets ------------------------------------------------------------

class AccountSecretsTest : public ::testing::Test {
protected:
    QString file() const { return dir.filePath("acct/secrets.bin"); }

    QTemporaryDir dir;
    QByteArray key = QbCrypto::randomBytes(32);
};

TEST_F(AccountSecretsTest, DbKeyIsTheAccountKeyAndNeverTouchesTheFile) {
    AccountSecrets secrets(dir.filePath("acct"), key);
    EXPECT_EQ(runTask(secrets.read("db_key")), QString::fromLatin1(base64(key)));
    runTask(secrets.write("db_key", QStringLiteral("something else")));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(runTask(secrets.read("db_key")), QString::fromLatin1(base64(key)));
}

TEST_F(AccountSecretsTest, ValuesAreSealedWithTheAccountKeyAndNoneRemoves) {
    {
        AccountSecrets secrets(dir.filePath("acct"), key);
        EXPECT_FALSE(runTask(secrets.read("api_token")));
        runTask(secrets.write("api_token", QStringLiteral("t-1")));
        runTask(secrets.write("exam_server_token:101", QStringLiteral("e-1")));
        runTask(secrets.write("exam_server_token:101", std::nullopt));
    }
    QFile sealed(file());
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    const Json stored = parseJson(QbCrypto::open(sealed.readAll(), key));
    EXPECT_EQ(stored, (Json{{"api_token", "t-1"}}));
    // Nothing but the sealed file is left behind by the write.
    EXPECT_EQ(QDir(dir.filePath("acct")).entryList(QDir::Files | QDir::Hidden), QStringList{"secrets.bin"});

    AccountSecrets again(dir.filePath("acct"), key);
    EXPECT_EQ(runTask(again.read("api_token")), "t-1");
    EXPECT_FALSE(runTask(again.read("exam_server_token:101")));
}

TEST_F(AccountSecretsTest, ADamagedFileReadsEmptyUntilTheNextWrite) {
    QDir().mkpath(dir.filePath("acct"));
    {
        QFile damaged(file());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QbCrypto::seal("{\"api_token\":\"x\"}", QbCrypto::randomBytes(32)));
    }
    AccountSecrets secrets(dir.filePath("acct"), key);
    EXPECT_FALSE(runTask(secrets.read("api_token")));
    runTask(secrets.write("api_token", QStringLiteral("fresh")));
    AccountSecrets again(dir.filePath("acct"), key);
    EXPECT_EQ(runTask(again.read("api_token")), "fresh");
}

TEST_F(AccountSecretsTest, AFileHoldingAnythingButTextsReadsEmpty) {
    for (const char* held : {R"({"api_token":"x","tries":5})", R"({"api_token":"x","more":{"a":"b"}})",
                             R"({"api_token":"x","gone":null})", R"(["api_token","x"])"}) {
        SCOPED_TRACE(held);
        QDir().mkpath(dir.filePath("acct"));
        {
            QFile odd(file());
            ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
            odd.write(QbCrypto::seal(held, key));
        }
        AccountSecrets secrets(dir.filePath("acct"), key);
        EXPECT_FALSE(runTask(secrets.read("api_token")));
    }
}

TEST_F(AccountSecretsTest, AFailedWriteIsReportedAndTheSessionKeepsTheNewValue) {
    // The account folder's place is taken by a file: nothing can be written.
    QFile blocker(dir.filePath("acct"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AccountSecrets secrets(dir.filePath("acct"), key);
    EXPECT_THROW(runTask(secrets.write("api_token", QStringLiteral("t-2"))), SecretsException);
    EXPECT_EQ(runTask(secrets.read("api_token")), "t-2");
    EXPECT_THROW(runTask(secrets.write("api_token", std::nullopt)), SecretsException);
    EXPECT_FALSE(runTask(secrets.read("api_token")));
}

} // namespace
} // namespace qb
