#include "quillbrook/core/packs/update_packs.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/sealed_channel.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_file.h"
#include "quillbrook/core/packs/pack_installer.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <sqlite3.h>

#include <exception>
#include <memory>

namespace qb {
namespace {

constexpr double kProgressStep = 0.01;

QString partFileName(const PackEntry& entry) {
    return QStringLiteral("download_") + entry.sha256 + QStringLiteral(".part");
}

[[noreturn]] void throwDamaged(const QString& detail) {
    qWarning("A pack download was damaged: %s", qPrintable(detail));
    throw ApiException(500, packDamagedSentence());
}

[[noreturn]] void throwUnchecked(const QString& detail) {
    qWarning("The pack list could not be checked: %s", qPrintable(detail));
    throw ApiException(500, packListUncheckedSentence());
}

// Parts of downloads that the current plan no longer needs.
void removeStaleParts(const QString& folder, const QList<PackPlan>& plans) {
    QSet<QString> wanted;
    for (const PackPlan& plan : plans)
        for (const PackEntry& entry : plan.files) wanted.insert(partFileName(entry));
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("download_*.part")}, QDir::Files))
        if (!wanted.contains(name)) dir.remove(name);
}

// "bytes <first>-<last>/<total>"; total may be "*".
bool parseContentRange(const QByteArray& value, qint64* first, qint64* last, std::optional<qint64>* total) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*bytes\s+(\d+)-(\d+)/(\d+|\*)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(value));
    if (!match.hasMatch()) return false;
    *first = match.captured(1).toLongLong();
    *last = match.captured(2).toLongLong();
    *total = match.captured(3) == u"*" ? std::nullopt : std::optional<qint64>(match.captured(3).toLongLong());
    return *last >= *first;
}

void writePart(const QString& path, const QByteArray& bytes, bool append) {
    QFile file(path);
    if (!file.open(append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate))
        || file.write(bytes) != bytes.size() || !file.flush())
        throw QbException(QStringLiteral("The data on this computer could not be read or saved."));
}

// Whether `url` is a path under the client's API root or an address on the
// client's own origin (where the bearer token goes).
bool onServiceOrigin(const ApiClient& client, const QString& url) {
    if (!url.startsWith(u"http://", Qt::CaseInsensitive) && !url.startsWith(u"https://", Qt::CaseInsensitive))
        return true;
    const QUrl target(url), base(client.baseUrl());
    const auto port
        = [](const QUrl& u) { return u.port(u.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80); };
    return target.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0
           && target.host().compare(base.host(), Qt::CaseInsensitive) == 0 && port(target) == port(base);
}

// Downloads the file in ranges into `partPath`, going on from what an
// earlier run left there, and returns its bytes. `received` gets the bytes
// held so far.
QCoro::Task<QByteArray> download(ApiClient& client, PackEntry entry, QString partPath, qint64 chunkBytes,
                                 std::function<void(qint64)> received) {
    qint64 have = QFileInfo(partPath).isFile() ? QFileInfo(partPath).size() : 0;
    if (have > entry.size) {
        QFile::remove(partPath);
        have = 0;
    }
    if (have == 0) writePart(partPath, {}, false);
    received(have);
    const int timeoutMs = client.timeouts().transferMs;
    std::unique_ptr<ApiClient> relaxed;
    while (have < entry.size) {
        const qint64 last = std::min(have + std::max<qint64>(chunkBytes, 1), entry.size) - 1;
        const QByteArray range = "bytes=" + QByteArray::number(have) + '-' + QByteArray::number(last);
        const qint64 start = have;
        HttpHeaders headers;
        headers.append({QByteArray("Range"), range});
        std::function<void(qint64, qint64)> onBytes = [&](qint64 bytes, qint64) { received(start + bytes); };
        RawReply reply;
        bool certificateRefused = false;
        // The range asked for; a server without ranges may answer the whole
        // file, which it can only do in place of the first range.
        const qint64 limit = have == 0 ? entry.size : last - have + 1;
        try {
            reply = co_await (relaxed ? *relaxed : client).getBytes(entry.url, headers, timeoutMs, onBytes, limit);
        } catch (const ApiException& e) {
            if (e.errorKey() == QLatin1String("too_large")) {
                // Start again from the first byte next time.
                QFile::remove(partPath);
                throwDamaged(QStringLiteral("a reply larger than the range asked for"));
            }
            if (e.status() == 495 && !relaxed && !onServiceOrigin(client, entry.url)) {
                certificateRefused = true;
            } else if (e.status() == 416) {
                // The server's file ends before the manifest says it should.
                QFile::remove(partPath);
                throwDamaged(QStringLiteral("the range %1 lies beyond the file").arg(QString::fromLatin1(range)));
            } else {
                throw;
            }
        }
        if (certificateRefused) {
            // A file host whose certificate does not verify may still serve
            // the file: it is checked against the signed manifest before it
            // is used. Only that host is let off, and no token goes to it.
            const QUrl target(entry.url);
            relaxed = std::make_unique<ApiClient>(
                target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                    .toString(),
                std::shared_ptr<QNetworkAccessManager>(SealedChannel::relaxedFor(target.host())));
            relaxed->setTimeouts(client.timeouts());
            continue;
        }
        if (reply.status == 206) {
            qint64 first = 0, end = 0;
            std::optional<qint64> total;
            if (!parseContentRange(reply.header("Content-Range"), &first, &end, &total) || first != have
                || end - first + 1 != reply.body.size() || end > last || (total && *total != entry.size)
                || reply.body.isEmpty()) {
                QFile::remove(partPath);
                throwDamaged(QStringLiteral("a range reply that is not the range asked for"));
            }
            writePart(partPath, reply.body, true);
            have += reply.body.size();
        } else if (reply.status == 200) {
            // The whole file at once: a server that does not do ranges.
            if (reply.body.size() != entry.size) {
                QFile::remove(partPath);
                throwDamaged(QStringLiteral("the file has %1 bytes, not %2").arg(reply.body.size()).arg(entry.size));
            }
            writePart(partPath, reply.body, false);
            have = reply.body.size();
        } else {
            QFile::remove(partPath);
            throwDamaged(QStringLiteral("a reply of status %1 to a file download").arg(reply.status));
        }
        received(have);
    }
    QFile file(partPath);
    if (!file.open(QIODevice::ReadOnly))
        throw QbException(QStringLiteral("The data on this computer could not be read or saved."));
    co_return file.readAll();
}

QByteArray openPackKey(const PackList& list, const PackEntry& entry, const QByteArray& deviceSecret) {
    const auto sealed = list.sealedKeys.find(entry.keyId);
    if (sealed == list.sealedKeys.end()) throwUnchecked(QStringLiteral("no key ") + entry.keyId);
    QByteArray key;
    try {
        key = QbCrypto::sealedBoxOpen(*sealed, deviceSecret);
    } catch (const QbCryptoException&) {
        throwUnchecked(QStringLiteral("the key ") + entry.keyId + QStringLiteral(" does not open on this computer"));
    }
    if (key.size() != QbCrypto::kKeyBytes)
        throwUnchecked(QStringLiteral("the key ") + entry.keyId + QStringLiteral(" is not 32 bytes"));
    return key;
}

struct BuildOutcome {
    std::exception_ptr error;
};

bool mirrorBytesFit(QByteArray bytes, PackEntry entry) { return PackInstaller::matches(bytes, entry); }

// The worker's whole task; a failure comes back as a value, since only
// QException subclasses cross a QFuture.
BuildOutcome buildOnWorker(PackInstaller::Job job) {
    BuildOutcome result;
    try {
        PackInstaller::build(std::move(job));
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

} // namespace

QString packListUncheckedSentence() { return QStringLiteral("The list of downloads could not be checked."); }

QString packDamagedSentence() { return PackDamagedException::sentence(); }

QCoro::Task<void> updatePacks(ApiClient& client, QByteArray deviceSecret, PackProgress& progress,
                              std::function<void()> onProgress, PackStore& store, QByteArray signingKey,
                              std::function<bool(qint64)> only, PackMirror mirror, PackDownloadOptions options) {
    const Json reply = co_await client.packs();
    const std::optional<PackList> list = PackList::check(reply, signingKey);
    if (!list) throwUnchecked(QStringLiteral("the manifest's signature or entries"));

    const QList<PackPlan> plans =
        planPacks(*list, [&](qint64 subjectId, const QString& kind) { return store.version(subjectId, kind); }, only);
    if (!QDir().mkpath(store.folder()))
        throw QbException(QStringLiteral("The data on this computer could not be read or saved."));
    removeStaleParts(store.folder(), plans);

    // Subjects in plan order, each with its plans and bytes.
    QList<qint64> subjects;
    for (const PackPlan& plan : plans)
        if (!subjects.contains(plan.subjectId)) subjects.append(plan.subjectId);

    auto notify = [&] {
        if (onProgress) onProgress();
    };

    for (const qint64 subjectId : subjects) {
        qint64 totalBytes = 0;
        for (const PackPlan& plan : plans)
            if (plan.subjectId == subjectId)
                for (const PackEntry& entry : plan.files) totalBytes += entry.size;
        qint64 doneBytes = 0;
        double shown = 0;
        progress[subjectId] = 0;
        notify();
        auto share = [&](qint64 bytes) {
            const double value = totalBytes > 0 ? std::clamp(double(bytes) / double(totalBytes), 0.0, 1.0) : 0.0;
            if (value - shown < kProgressStep) return;
            shown = value;
            progress[subjectId] = value;
            notify();
        };

        for (const PackPlan& plan : plans) {
            if (plan.subjectId != subjectId) continue;
            for (const PackEntry& entry : plan.files) {
                const QString partPath = QDir(store.folder()).filePath(partFileName(entry));
                // First, so that a key that is not there costs no download.
                QByteArray packKey = openPackKey(*list, entry, deviceSecret);
                std::optional<QByteArray> bytes;
                if (mirror) {
                    try {
                        bytes = co_await mirror(entry);
                    } catch (const QbException&) {
                        bytes.reset();
                    }
                    if (bytes) {
                        QFuture<bool> checking = QtConcurrent::run(mirrorBytesFit, *bytes, entry);
                        const bool fits = co_await checking;
                        if (!fits) bytes.reset();
                    }
                }
                if (!bytes)
                    bytes = co_await download(client, entry, partPath, options.chunkBytes,
                                              [&, base = doneBytes](qint64 have) { share(base + have); });
                share(doneBytes + entry.size);

                PackInstaller::Job job;
                job.file = std::move(*bytes);
                job.entry = entry;
                job.packKey = std::move(packKey);
                job.dbKey = store.key();
                job.installedPath = store.pathFor(entry.subjectId, entry.kind);
                job.stagedPath = job.installedPath + QStringLiteral(".new");
                const QString staged = job.stagedPath;
                QFuture<BuildOutcome> building = QtConcurrent::run(buildOnWorker, std::move(job));
                const BuildOutcome outcome = co_await building;
                if (outcome.error) {
                    try {
                        std::rethrow_exception(outcome.error);
                    } catch (const PackDamagedException& e) {
                        QFile::remove(partPath);
                        throwDamaged(e.detail());
                    } catch (const DbException& e) {
                        qWarning("A pack could not be installed: %s", qPrintable(e.detail()));
                        // Only the pack's own new file was being written:
                        // the student's work is not touched by a full disk here.
                        if ((e.code() & 0xff) == SQLITE_FULL)
                            throw DbException(QStringLiteral("This computer's disk is full, so a download could not be "
                                                             "installed. Your work is untouched: free some space and "
                                                             "it is installed at the next sync."),
                                              e.code(), e.detail());
                        throw;
                    }
                }
                store.replace(entry.subjectId, entry.kind, staged);
                QFile::remove(partPath);
                doneBytes += entry.size;
            }
        }
        progress[subjectId] = 1;
        notify();
    }
}

} // namespace qb
