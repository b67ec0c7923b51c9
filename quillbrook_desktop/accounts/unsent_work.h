#pragma once

#include "quillbrook/app/study_app.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qb {

// What still reads of the work that had not gone up in an account's
// database whose pages no longer all read back: the sittings waiting for
// "/sync" and the school hand-ins waiting for their server.
struct UnsentWork {
    // Oldest first, sittings before hand-ins.
    QList<UnsavedHandIn> items;
    // Rows found that did not read.
    int unreadable = 0;
    // The file opened and every row of both outboxes was found (each read
    // or counted in `unreadable`); false when the file says no more.
    bool complete = false;
};

// Reads, row by row, what still reads of the two outboxes of the database
// at `path` with `key`. Never fails: a file that does not open gives
// nothing, incomplete.
UnsentWork readUnsentWork(const QString& path, const QByteArray& key);

// Puts `items` into the outboxes of the database at `path` with `key`,
// made when it is not there, in one transaction. A row already there stays
// as it is. Fails as the database does.
void keepUnsentWork(const QString& path, const QByteArray& key, const QList<UnsavedHandIn>& items);

} // namespace qb
