#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace qb::test {

// A file system for SQLite that passes everything to the real one and
// records what it sees: every file opened, and every write that puts a plain
// database header ("SQLite format 3") on disk; it can fail writes. Installed
// as the default while it lives.
class SpyVfs {
public:
    SpyVfs();
    ~SpyVfs();
    SpyVfs(const SpyVfs&) = delete;
    SpyVfs& operator=(const SpyVfs&) = delete;

    struct Opened {
        std::string name; // empty for a nameless temporary file
        int flags = 0;
    };
    std::vector<Opened> opened;
    std::vector<std::string> plainHeaderWrites;
    // When set, every write that reaches this offset fails as a full disk.
    sqlite3_int64 failWritesFrom = -1;

    sqlite3_vfs* real = nullptr;

private:
    sqlite3_vfs vfs_{};
};

} // namespace qb::test
