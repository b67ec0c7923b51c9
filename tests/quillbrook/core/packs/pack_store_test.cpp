#include "quillbrook/core/packs/pack_store.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_schema.h"
#include "testkit/pack_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::installPack;
using test::PackBuilder;

TEST(PackSchemaTest, FileNamesRoundTripAndRefuseOthers) {
    EXPECT_EQ(PackSchema::fileName(12, u"full"), QStringLiteral("pack_12_full.db"));
    qint64 subject = 0;
    QString kind;
    ASSERT_TRUE(PackSchema::parseFileName(u"pack_12_past_papers.db", &subject, &kind));
    EXPECT_EQ(subject, 12);
    EXPECT_EQ(kind, QStringLiteral("past_papers"));
    for (const char16_t* name : {u"pack_12_full.db.new", u"pack__full.db", u"pack_x_full.db", u"pack_12_.db",
                                 u"pack_12_Full.db", u"pack_012_full.db", u"download_ab.part", u"pack_1_a.b.db"})
        EXPECT_FALSE(PackSchema::parseFileName(QString::fromUtf16(name), &subject, &kind))
            << QString::fromUtf16(name).toStdString();
}

class PackStoreTest : public ::testing::Test {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("packs")); }

    QTemporaryDir dir;
    QByteArray key = QbCrypto::randomBytes(32);
    PackStore store{folder(), key};
};

TEST_F(PackStoreTest, StartsWithNothingOpenAndNoFolder) {
    EXPECT_TRUE(store.installed().isEmpty());
    EXPECT_FALSE(store.version(1, QStringLiteral("full")));
    EXPECT_EQ(store.db(1, QStringLiteral("full")), nullptr);
}

TEST_F(PackStoreTest, ListsThePacksThatOpenWithItsKey) {
    installPack(store, PackBuilder(3, QStringLiteral("full"), 5).subject(QStringLiteral("Biology")));
    installPack(store, PackBuilder(1, QStringLiteral("lessons"), 2));
    // A pack keyed for another computer, and files that are not packs.
    {
        PackStore other(folder(), QbCrypto::randomBytes(32));
        installPack(other, PackBuilder(2, QStringLiteral("full"), 1));
    }
    QFile(QDir(folder()).filePath(QStringLiteral("pack_4_full.db.new"))).open(QIODevice::WriteOnly);
    QFile(QDir(folder()).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);

    const QList<InstalledPack> packs = store.installed();
    ASSERT_EQ(packs.size(), 2);
    EXPECT_EQ(packs[0].subjectId, 1);
    EXPECT_EQ(packs[0].kind, QStringLiteral("lessons"));
    EXPECT_EQ(packs[0].version, 2);
    EXPECT_EQ(packs[1].subjectId, 3);
    EXPECT_EQ(packs[1].version, 5);
    EXPECT_FALSE(store.version(2, QStringLiteral("full")));

    // Encrypted on disk: no plain SQLite header.
    QFile file(store.pathFor(3, QStringLiteral("full")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
}

TEST_F(PackStoreTest, ReplaceSwapsThePackAndRaisesTheGeneration) {
    installPack(store, PackBuilder(3).simpleQuestion(1, QStringLiteral("Old")));
    Db* before = store.db(3, QStringLiteral("full"));
    ASSERT_NE(before, nullptr);
    const quint64 generation = store.generation();

    installPack(store, PackBuilder(3, QStringLiteral("full"), 2).simpleQuestion(1, QStringLiteral("New")));
    EXPECT_GT(store.generation(), generation);
    EXPECT_EQ(store.version(3, QStringLiteral("full")), 2);
    Stmt stem = store.db(3, QStringLiteral("full"))->query("SELECT stem_qbm FROM questions WHERE id = 1");
    ASSERT_TRUE(stem.next());
    EXPECT_EQ(stem.text(0), QStringLiteral("New"));
    EXPECT_FALSE(QFile::exists(store.pathFor(3, QStringLiteral("full")) + QStringLiteral(".new")));
}

TEST_F(PackStoreTest, CloseClosesEveryPackAndTheyReopen) {
    installPack(store, PackBuilder(3));
    ASSERT_NE(store.db(3, QStringLiteral("full")), nullptr);
    store.close();
    EXPECT_EQ(store.version(3, QStringLiteral("full")), 1);
}

} // namespace
} // namespace qb
