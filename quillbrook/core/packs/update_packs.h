#pragma once

#include "quillbrook/core/packs/pack_manifest.h"

#include <QByteArray>
#include <QMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qb {

class ApiClient;
class PackStore;

// Subject id -> share of its pack download done, 0 to 1.
using PackProgress = QMap<qint64, double>;

// A second source of pack files (the school's exam server): the file's bytes,
// or none when it cannot give them. Bytes that fail the entry's check are
// ignored and the file is downloaded from the service instead.
using PackMirror = std::function<QCoro::Task<std::optional<QByteArray>>(PackEntry)>;

struct PackDownloadOptions {
    // Files are fetched in ranges of this many bytes, each kept in a part
    // file in the pack folder as it arrives, so a download cut short goes on
    // from there at the next update instead of starting again.
    qint64 chunkBytes = 4 * 1024 * 1024;
};

// Brings the installed packs up to the service's signed manifest.
//
// Fetches the pack list from `client` (GET "/packs") and checks the manifest
// with `signingKey`; a list that fails the check throws ApiException 500 "The
// list of downloads could not be checked." and installs nothing. Then, for
// each subject that `only` admits (all when it is empty) and each of its
// kinds, installs the planned delta chain or full pack (planPacks): each file
// from `mirror` when that gives bytes that pass the entry's check, else
// downloaded from the service; its key is opened from the list's sealed box
// with the device's X25519 `deviceSecret`. Checking, decryption and writing
// run on a worker thread; the pack is then swapped in (PackStore::replace).
//
// While a subject's packs install, progress[subject] is set to 0, then to
// the share of its bytes received, then to 1 once all are installed, and
// `onProgress` is called at each change.
//
// Packs run one after another. A damaged file (wrong size or digest, a bad
// frame or header, failed decryption, not a pack database) throws
// ApiException 500 "A download was damaged. It will be fetched again at the
// next sync." and ends the run; packs installed before it stay installed.
// Network failures come as the client's OfflineException or ApiException.
//
// `client`, `progress` and `store` must outlive the task; run one update at
// a time per store (the session objects keep theirs single-flight).
QCoro::Task<void> updatePacks(ApiClient& client, QByteArray deviceSecret, PackProgress& progress,
                              std::function<void()> onProgress, PackStore& store, QByteArray signingKey,
                              std::function<bool(qint64 subjectId)> only = {}, PackMirror mirror = {},
                              PackDownloadOptions options = {});

// The sentences of updatePacks' own failures.
QString packListUncheckedSentence();
QString packDamagedSentence();

} // namespace qb
