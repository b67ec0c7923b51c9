#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/crypto/timed_secrets.h"

#include "testkit/async.h"
#include "testkit/faults.h"
#include "testkit/manual_tickers.h"
#include "testkit/memory_secrets.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace qb {
namespace {

using test::runTask;

QCoro::Task<void> readOnce(Secrets& secrets) { co_await secrets.read(QStringLiteral("db_key")); }

TEST(TimedSecrets, AStoreThatNeverAnswersFailsEachCallAtItsDeadline) {
    test::ManualTickers tickers;
    auto inner = std::make_unique<test::SilentKeyring>();
    test::SilentKeyring& keyring = *inner;
    TimedSecrets timed(std::move(inner), TimedSecrets::kDeadlineMs, tickers.factory());

    // Answered calls go through, and leave no deadline behind.
    keyring.silent = false;
    runTask(timed.write(QStringLiteral("db_key"), QStringLiteral("AAAA")));
    EXPECT_EQ(runTask(timed.read(QStringLiteral("db_key"))), QStringLiteral("AAAA"));
    EXPECT_FALSE(tickers.active(TimedSecrets::kDeadlineMs));

    keyring.silent = true;
    QStringList failures;
    int ended = 0;
    const auto call = [&](QCoro::Task<void> task) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const SecretsException& e) {
            failures << e.message();
        }
        ++ended;
    };
    auto reading = call(readOnce(timed));
    auto writing = call(timed.write(QStringLiteral("db_key"), QStringLiteral("BBBB")));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0) << "no answer yet, and no deadline passed";
    EXPECT_EQ(keyring.unanswered, 2);

    EXPECT_EQ(tickers.fire(TimedSecrets::kDeadlineMs), 2);
    ASSERT_TRUE(test::waitUntil([&] { return ended == 2; }));
    EXPECT_EQ(failures, QStringList(2, SecretsException::noAnswer().message()));
    EXPECT_EQ(keyring.values.value(QStringLiteral("db_key")), QStringLiteral("AAAA"));
}

TEST(BytesOnce, MakesTheValueOnceAndKeepsItAsBase64) {
    test::MemorySecrets secrets;
    const QByteArray first = runTask(SecretValues::bytesOnce(secrets, QStringLiteral("db_key"), 32));
    const QByteArray second = runTask(SecretValues::bytesOnce(secrets, QStringLiteral("db_key"), 32));
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(first, second);
    EXPECT_EQ(secrets.values.value(QStringLiteral("db_key")), QString::fromLatin1(first.toBase64()));
    EXPECT_EQ(secrets.writes, 1);
    // Another name is another value.
    EXPECT_NE(runTask(SecretValues::bytesOnce(secrets, QStringLiteral("install_id"), 16)), first.first(16));
}

TEST(BytesOnce, ReturnsWhatIsStoredAsItIs) {
    test::MemorySecrets secrets;
    secrets.values.insert(QStringLiteral("install_id"), QStringLiteral("AAECAwQFBgcICQoLDA0ODw=="));
    EXPECT_EQ(runTask(SecretValues::bytesOnce(secrets, QStringLiteral("install_id"), 16)).toHex(),
              QByteArray("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(secrets.writes, 0);
}

TEST(BytesOnce, ADamagedValueIsNeverReplaced) {
    for (const QString& damaged : {QStringLiteral("not base64!"), QString()}) {
        test::MemorySecrets secrets;
        secrets.values.insert(QStringLiteral("db_key"), damaged);
        EXPECT_THROW(runTask(SecretValues::bytesOnce(secrets, QStringLiteral("db_key"), 32)), SecretsException);
        EXPECT_EQ(secrets.values.value(QStringLiteral("db_key")), damaged);
    }
}

TEST(DeviceIdentityLoad, CreatesThenReadsTheSameIdentity) {
    test::MemorySecrets secrets;
    const DeviceIdentity first = runTask(DeviceIdentity::load(secrets));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^windows-[0-9a-f]{32}$")).match(first.fingerprint).hasMatch())
        << first.fingerprint.toStdString();
    EXPECT_EQ(first.secretKey.size(), 32);
    EXPECT_EQ(first.publicKey, QString::fromLatin1(QbCrypto::publicKeyFor(first.secretKey).toBase64()));
    // Everything it made is kept under the names the program relies on.
    EXPECT_EQ(secrets.values.value(QStringLiteral("device_secret")), QString::fromLatin1(first.secretKey.toBase64()));
    EXPECT_EQ(secrets.values.value(QStringLiteral("fingerprint")), first.fingerprint);
    const QByteArray installId = QByteArray::fromBase64(secrets.values.value(QStringLiteral("install_id")).toLatin1());
    EXPECT_EQ(first.fingerprint, QStringLiteral("windows-") + QString::fromLatin1(installId.toHex()));

    const int writes = secrets.writes;
    const DeviceIdentity second = runTask(DeviceIdentity::load(secrets));
    EXPECT_EQ(second.fingerprint, first.fingerprint);
    EXPECT_EQ(second.publicKey, first.publicKey);
    EXPECT_EQ(second.secretKey, first.secretKey);
    EXPECT_EQ(secrets.writes, writes);
}

TEST(DeviceIdentityLoad, AStoredFingerprintIsTakenAsItIs) {
    test::MemorySecrets secrets;
    secrets.values.insert(QStringLiteral("fingerprint"), QStringLiteral("windows-00112233445566778899aabbccddeeff"));
    EXPECT_EQ(runTask(DeviceIdentity::load(secrets)).fingerprint,
              QStringLiteral("windows-00112233445566778899aabbccddeeff"));
    EXPECT_FALSE(secrets.values.contains(QStringLiteral("install_id")));
}

TEST(DeviceIdentityLoad, ADamagedDeviceKeyFailsAndIsKept) {
    test::MemorySecrets secrets;
    const QString shortKey = QString::fromLatin1(QByteArray(16, 'k').toBase64());
    secrets.values.insert(QStringLiteral("device_secret"), shortKey);
    EXPECT_THROW(runTask(DeviceIdentity::load(secrets)), SecretsException);
    EXPECT_EQ(secrets.values.value(QStringLiteral("device_secret")), shortKey);
}

} // namespace
} // namespace qb
