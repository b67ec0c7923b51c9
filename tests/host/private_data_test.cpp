#include "host/platform/process_setup.h"
#include "host/single_instance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qb::host {
namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

void writeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("saved work");
}

// Puts the process's umask back however the test ends.
struct UmaskKept {
    mode_t before = ::umask(022);
    ~UmaskKept() { ::umask(before); }
};

TEST(PrivateDataTest, AnOpenFolderIsTightenedAndWhatComesAfterIsTheUsersAlone) {
    const UmaskKept umask;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // A folder an earlier version made under the usual umask, with a link
    // out of it to a file that is not the program's to change.
    const QString folder = base.filePath("Quillbrook");
    ASSERT_TRUE(QDir().mkpath(folder + "/accounts/s-1/materials"));
    writeFile(folder + "/accounts.db");
    writeFile(folder + "/accounts/s-1/materials/notes.pdf");
    writeFile(base.filePath("elsewhere.txt"));
    ASSERT_TRUE(QFile::link(base.filePath("elsewhere.txt"), folder + "/link"));
    ASSERT_EQ(modeOf(folder), 0755u);
    ASSERT_EQ(modeOf(folder + "/accounts.db"), 0644u);

    keepUserDataPrivate(folder);

    for (const QString dir : {"", "/accounts", "/accounts/s-1", "/accounts/s-1/materials"})
        EXPECT_EQ(modeOf(folder + dir), 0700u) << dir.toStdString();
    EXPECT_EQ(modeOf(folder + "/accounts.db"), 0600u);
    EXPECT_EQ(modeOf(folder + "/accounts/s-1/materials/notes.pdf"), 0600u);
    EXPECT_EQ(modeOf(base.filePath("elsewhere.txt")), 0644u);

    // What the program makes afterwards: the lock, a new student's folder and
    // its files.
    SingleInstance instance(folder);
    ASSERT_EQ(instance.claim(0), SingleInstance::Claim::first);
    EXPECT_EQ(modeOf(folder + "/quillbrook.lock"), 0600u);
    ASSERT_TRUE(QDir().mkpath(folder + "/accounts/s-2/materials"));
    writeFile(folder + "/accounts/s-2/materials/book.pdf");
    EXPECT_EQ(modeOf(folder + "/accounts/s-2"), 0700u);
    EXPECT_EQ(modeOf(folder + "/accounts/s-2/materials"), 0700u);
    EXPECT_EQ(modeOf(folder + "/accounts/s-2/materials/book.pdf"), 0600u);
}

TEST(PrivateDataTest, AMissingFolderIsMadeTheUsersAlone) {
    const UmaskKept umask;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString folder = base.filePath("share/Quillbrook");
    keepUserDataPrivate(folder);
    EXPECT_EQ(modeOf(folder), 0700u);
}

} // namespace
} // namespace qb::host
