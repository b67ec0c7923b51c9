#include "host/platform/process_setup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace qb::host {

void attachConsole() {}

ComScope::ComScope() = default;
ComScope::~ComScope() = default;

void markRunning() {}

namespace {

// The entry's own mode, a link not followed; false when it is gone.
bool modeOf(const QByteArray& path, struct stat& st) { return ::lstat(path.constData(), &st) == 0; }

} // namespace

void keepUserDataPrivate(const QString& folder) {
    ::umask(077);
    QDir().mkpath(folder);
    const QByteArray top = QFile::encodeName(folder);
    struct stat st {};
    if (!modeOf(top, st) || !S_ISDIR(st.st_mode)) return;
    // A folder closed to others keeps all inside it from them: nothing to walk.
    if ((st.st_mode & 07777) == 0700) return;
    ::chmod(top.constData(), 0700);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QByteArray path = QFile::encodeName(entries.next());
        if (!modeOf(path, st) || S_ISLNK(st.st_mode)) continue;
        if (S_ISDIR(st.st_mode))
            ::chmod(path.constData(), 0700);
        else if (S_ISREG(st.st_mode))
            ::chmod(path.constData(), st.st_mode & 0100 ? 0700 : 0600);
    }
}

std::vector<std::string> entryArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return args;
}

} // namespace qb::host
