#include "quillbrook/core/durable_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

// The operating system's calls, logged by kind and name relative to the
// folder, with one kind made to fail.
class LoggedCalls : public FileCalls {
public:
    explicit LoggedCalls(QString root) : root_(std::move(root)) { setFileCalls(this); }
    ~LoggedCalls() override { setFileCalls(nullptr); }

    bool write(const QString& path, QByteArrayView bytes) override {
        return step("write " + name(path)) && systemFileCalls().write(path, bytes);
    }
    bool syncFile(const QString& path) override {
        return step("sync " + name(path)) && systemFileCalls().syncFile(path);
    }
    bool rename(const QString& from, const QString& to) override {
        return step("rename " + name(from) + " " + name(to)) && systemFileCalls().rename(from, to);
    }
    bool syncFolder(const QString& path) override {
        return step("sync folder " + name(path)) && systemFileCalls().syncFolder(path);
    }
    bool makeFolder(const QString& path) override {
        return step("make " + name(path)) && systemFileCalls().makeFolder(path);
    }
    bool remove(const QString& path) override {
        log.append("remove " + name(path));
        return systemFileCalls().remove(path);
    }

    QStringList log;
    QString failing; // the first word(s) of the call that fails

private:
    QString name(const QString& path) const {
        const QString relative = QDir(root_).relativeFilePath(path);
        return relative == "." ? QStringLiteral("/") : relative;
    }
    bool step(const QString& call) {
        log.append(call);
        return failing.isEmpty() || !call.startsWith(failing);
    }
    QString root_;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(DurableFile, WritesAPartSyncsItRenamesAndSyncsTheFolder) {
    QTemporaryDir tmp;
    LoggedCalls calls(tmp.path());
    const QString path = tmp.filePath("a/b/secrets.bin");
    ASSERT_TRUE(DurableFile::write(path, "new"));
    EXPECT_EQ(contents(path), "new");
    // Each folder made is named in its parent, and the parent synced.
    EXPECT_EQ(calls.log, (QStringList{"make a", "sync folder /", "make a/b", "sync folder a", "write a/b/secrets.bin.part",
                                      "sync a/b/secrets.bin.part", "rename a/b/secrets.bin.part a/b/secrets.bin",
                                      "sync folder a/b"}));

    calls.log.clear();
    ASSERT_TRUE(DurableFile::write(path, "newer"));
    EXPECT_EQ(contents(path), "newer");
    EXPECT_EQ(calls.log.size(), 4);
    EXPECT_EQ(QDir(tmp.filePath("a/b")).entryList(QDir::Files), QStringList{"secrets.bin"});
}

TEST(DurableFile, AFailedStepLeavesTheOldFileAndNoPart) {
    const QStringList steps{"write", "sync a", "rename"};
    for (const QString& failing : steps) {
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath("a"));
        const QString path = tmp.filePath("a/desktop.json");
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        LoggedCalls calls(tmp.path());
        calls.failing = failing;
        EXPECT_FALSE(DurableFile::write(path, "new")) << qPrintable(failing);
        EXPECT_EQ(contents(path), "old") << qPrintable(failing);
        EXPECT_EQ(QDir(tmp.filePath("a")).entryList(QDir::Files), QStringList{"desktop.json"}) << qPrintable(failing);
    }
}

TEST(DurableFile, AFolderThatCannotBeMadeOrSyncedFails) {
    for (const QString& failing : {QStringLiteral("make"), QStringLiteral("sync folder")}) {
        QTemporaryDir tmp;
        LoggedCalls calls(tmp.path());
        calls.failing = failing;
        EXPECT_FALSE(DurableFile::makeFolder(tmp.filePath("x/y"))) << qPrintable(failing);
        EXPECT_FALSE(DurableFile::write(tmp.filePath("x/y/z"), "b")) << qPrintable(failing);
    }
    QTemporaryDir tmp;
    LoggedCalls calls(tmp.path());
    EXPECT_TRUE(DurableFile::makeFolder(tmp.path()));
    EXPECT_TRUE(calls.log.isEmpty()); // already there: nothing to sync
}

TEST(DurableFile, RemoveSyncsTheFolderAndAMissingFileCountsAsGone) {
    QTemporaryDir tmp;
    LoggedCalls calls(tmp.path());
    ASSERT_TRUE(DurableFile::write(tmp.filePath("f"), "x"));
    calls.log.clear();
    EXPECT_TRUE(DurableFile::remove(tmp.filePath("f")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("f")));
    EXPECT_EQ(calls.log, (QStringList{"remove f", "sync folder /"}));
    EXPECT_TRUE(DurableFile::remove(tmp.filePath("f")));
}

} // namespace
} // namespace qb
