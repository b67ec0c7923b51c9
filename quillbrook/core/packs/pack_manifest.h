#pragma once

#include "quillbrook/core/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace qb {

// One file of the signed manifest: a full pack (no fromVersion) or a delta
// from fromVersion to version, of one subject and kind.
struct PackEntry {
    qint64 subjectId = 0;
    QString kind;
    qint64 version = 0;
    std::optional<qint64> fromVersion;
    QString url;     // under the API root ("/…"), or an absolute http(s) address
    qint64 size = 0; // bytes of the file
    QString sha256;  // lower-case hex of the file
    QString keyId;

    bool isDelta() const { return fromVersion.has_value(); }
    Json toJson() const;
};

// The "/packs" reply once checked: {"manifest": signed token, "keys": {key
// id: base64 sealed box}}. The token's payload is {"kind":
// "quillbrook-packs", "packs": [entries]}.
struct PackList {
    QList<PackEntry> packs;
    QMap<QString, QByteArray> sealedKeys; // key id -> sealed box to this device

    static constexpr char kPayloadKind[] = "quillbrook-packs";

    // The list when the manifest's signature verifies with `signingKey` and
    // every entry is well formed: a positive subject id, a kind of 1 to 32
    // of a-z 0-9 "_" "-", positive versions (a delta's from below its
    // version), a size of at least 0, a sha256 of 64 lower-case hex digits,
    // a key id, and a url that is a path under the API root or an http(s)
    // address. Anything else gives none: a list with one bad entry is not
    // used at all, since the names in it become file names.
    static std::optional<PackList> check(const Json& reply, QByteArrayView signingKey);
};

// What to fetch for one subject and kind, in order: nothing, a chain of
// deltas leading from the installed version to the newest, or the newest
// full pack.
struct PackPlan {
    qint64 subjectId = 0;
    QString kind;
    QList<PackEntry> files;
};

// Plans every subject and kind of the list that `admits` (all when it is
// empty), in the order they first appear in the list. `installedVersion`
// gives the version installed of a subject and kind, or none. Plans with
// nothing to fetch are left out.
QList<PackPlan> planPacks(const PackList& list,
                          const std::function<std::optional<qint64>(qint64, const QString&)>& installedVersion,
                          const std::function<bool(qint64)>& admits = {});

} // namespace qb
