#include "quillbrook/core/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qb {
namespace {

#ifdef Q_OS_WIN

class SystemFileCalls : public FileCalls {
public:
    bool write(const QString& path, QByteArrayView bytes) override {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        return file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    }
    bool syncFile(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) return false;
        return _commit(file.handle()) == 0;
    }
    bool rename(const QString& from, const QString& to) override {
        return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                           reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    // NTFS commits folder entries with the move itself (write-through).
    bool syncFolder(const QString&) override { return true; }
    bool makeFolder(const QString& path) override { return QDir().mkdir(path); }
    bool remove(const QString& path) override { return QFile::remove(path) || !QFileInfo::exists(path); }
};

#else

int openRetrying(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool syncPath(const QString& path, int flags) {
    const int fd = openRetrying(QFile::encodeName(path), flags);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

class SystemFileCalls : public FileCalls {
public:
    bool write(const QString& path, QByteArrayView bytes) override {
        const int fd = openRetrying(QFile::encodeName(path), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0) return false;
        const char* at = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, at, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += n;
            left -= n;
        }
        return ::close(fd) == 0 && left == 0;
    }
    bool syncFile(const QString& path) override { return syncPath(path, O_RDONLY); }
    bool rename(const QString& from, const QString& to) override {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    }
    bool syncFolder(const QString& path) override { return syncPath(path, O_RDONLY | O_DIRECTORY); }
    bool makeFolder(const QString& path) override { return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0; }
    bool remove(const QString& path) override {
        return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
    }
};

#endif

std::atomic<FileCalls*> installedFileCalls{nullptr};

QString folderOfFile(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

FileCalls& systemFileCalls() {
    static SystemFileCalls calls;
    return calls;
}

FileCalls& fileCalls() {
    FileCalls* calls = installedFileCalls.load();
    return calls ? *calls : systemFileCalls();
}

void setFileCalls(FileCalls* calls) { installedFileCalls.store(calls); }

namespace DurableFile {

bool makeFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir()) return true;
    const QString parent = folderOfFile(absolute);
    if (parent == absolute || !makeFolder(parent)) return false;
    FileCalls& calls = fileCalls();
    // Another writer may have made it meanwhile; either way it must be there.
    if (!calls.makeFolder(absolute) && !QFileInfo(absolute).isDir()) return false;
    return calls.syncFolder(parent);
}

bool replace(const QString& part, const QString& path) {
    FileCalls& calls = fileCalls();
    if (calls.syncFile(part) && calls.rename(part, path)) return calls.syncFolder(folderOfFile(path));
    calls.remove(part);
    return false;
}

bool write(const QString& path, QByteArrayView bytes) {
    if (!makeFolder(folderOfFile(path))) return false;
    const QString part = path + QStringLiteral(".part");
    if (!fileCalls().write(part, bytes)) {
        fileCalls().remove(part);
        return false;
    }
    return replace(part, path);
}

bool remove(const QString& path) {
    FileCalls& calls = fileCalls();
    return calls.remove(path) && calls.syncFolder(folderOfFile(path));
}

} // namespace DurableFile

} // namespace qb
