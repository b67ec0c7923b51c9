#include "quillbrook/core/packs/pack_installer.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_file.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "testkit/pack_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

const QString kDigest = QStringLiteral("the file's size or digest is not the manifest's");

// A pack of a few megabytes, so its digest is taken over several parts
// while the image is decrypted behind it. Its image is built once.
const test::PackBuilder& largePack() {
    static const test::PackBuilder pack = test::generatedPack(5, 2500);
    return pack;
}

QByteArray largeFile(const QByteArray& packKey) {
    static const QByteArray image = largePack().image();
    return test::framePack(largePack().header(QStringLiteral("key")), image, packKey);
}

class PackInstallerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    PackStore store{dir.filePath(QStringLiteral("packs")), QbCrypto::randomBytes(32)};

    PackInstaller::Job job(const QByteArray& file, const QByteArray& packKey) {
        PackInstaller::Job job;
        job.file = file;
        job.packKey = packKey;
        job.entry.subjectId = largePack().subjectId();
        job.entry.kind = largePack().kind();
        job.entry.version = largePack().version();
        job.entry.url = QStringLiteral("/packs/files/5.qbpack");
        job.entry.keyId = QStringLiteral("key");
        job.entry.size = file.size();
        job.entry.sha256 = QbCrypto::sha256Hex(file);
        job.dbKey = store.key();
        job.installedPath = store.pathFor(5, QStringLiteral("full"));
        job.stagedPath = job.installedPath + QStringLiteral(".new");
        QDir().mkpath(store.folder());
        return job;
    }
};

TEST_F(PackInstallerTest, ALargePackIsCheckedDecryptedAndWritten) {
    const QByteArray key = QbCrypto::randomBytes(32);
    const QByteArray file = largeFile(key);
    ASSERT_GT(file.size(), 3 << 20);
    PackInstaller::Job sound = job(file, key);
    const QString staged = sound.stagedPath;
    PackInstaller::build(std::move(sound));

    Db db = SqliteSetup::openDb(staged, store.key());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM questions").value_or(0), 2500);
    Stmt check = db.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
    Stmt version = db.prepare("SELECT value FROM meta WHERE key = 'version'");
    ASSERT_TRUE(version.next());
    EXPECT_EQ(version.text(0), QString::number(largePack().version()));
}

// Each case spoils a sound job. A file whose digest is not the manifest's
// fails as that, whatever else is wrong with it; otherwise the first fault
// found is named. Nothing is left staged.
struct SpoiltCase {
    const char* name;
    std::function<void(PackInstaller::Job&)> spoil;
    QString detail;
};

QByteArray flippedNear(QByteArray bytes, double share) {
    const qsizetype at = qsizetype(double(bytes.size()) * share);
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
}

void keepDigest(PackInstaller::Job& job) { job.entry.sha256 = QbCrypto::sha256Hex(job.file); }

class PackInstallerSpoilt : public PackInstallerTest, public ::testing::WithParamInterface<SpoiltCase> {};

TEST_P(PackInstallerSpoilt, FailsAsDamagedAndStagesNothing) {
    const QByteArray key = QbCrypto::randomBytes(32);
    PackInstaller::Job spoilt = job(largeFile(key), key);
    GetParam().spoil(spoilt);
    const QString staged = spoilt.stagedPath;
    try {
        PackInstaller::build(std::move(spoilt));
        FAIL() << "installed a spoilt pack";
    } catch (const PackDamagedException& e) {
        EXPECT_EQ(e.detail(), GetParam().detail);
    }
    EXPECT_FALSE(QFile::exists(staged));
    EXPECT_FALSE(QFile::exists(staged + QStringLiteral(".part")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackInstallerSpoilt,
    ::testing::Values(
        SpoiltCase{"DigestNotTheManifests", [](PackInstaller::Job& j) { j.entry.sha256 = QString(64, u'0'); },
                   kDigest},
        SpoiltCase{"SizeNotTheManifests", [](PackInstaller::Job& j) { j.entry.size += 1; }, kDigest},
        // The tag fails near the end; the digest of the bytes as they came
        // decides how it is named.
        SpoiltCase{"FlippedLateWithTheManifestsDigest",
                   [](PackInstaller::Job& j) { j.file = flippedNear(j.file, 0.9); }, kDigest},
        SpoiltCase{"FlippedLateWithItsOwnDigest",
                   [](PackInstaller::Job& j) {
                       j.file = flippedNear(j.file, 0.9);
                       keepDigest(j);
                   },
                   QStringLiteral("the pack did not decrypt")},
        SpoiltCase{"AnotherKey", [](PackInstaller::Job& j) { j.packKey = QbCrypto::randomBytes(32); },
                   QStringLiteral("the pack did not decrypt")},
        SpoiltCase{"AnotherKeyAndAnotherDigest",
                   [](PackInstaller::Job& j) {
                       j.packKey = QbCrypto::randomBytes(32);
                       j.entry.sha256 = QString(64, u'0');
                   },
                   kDigest},
        SpoiltCase{"NotAPackFile",
                   [](PackInstaller::Job& j) {
                       j.file.replace(0, 4, "QBPX");
                       keepDigest(j);
                   },
                   QStringLiteral("not a pack file")},
        SpoiltCase{"NotAPackFileNorTheManifestsDigest", [](PackInstaller::Job& j) { j.file.replace(0, 4, "QBPX"); },
                   kDigest},
        SpoiltCase{"HeaderNotTheEntrys", [](PackInstaller::Job& j) { j.entry.version += 1; },
                   QStringLiteral("the header does not match the manifest")},
        SpoiltCase{"HeaderNotTheEntrysNorTheDigest",
                   [](PackInstaller::Job& j) {
                       j.entry.version += 1;
                       j.entry.sha256 = QString(64, u'0');
                   },
                   kDigest}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qb
