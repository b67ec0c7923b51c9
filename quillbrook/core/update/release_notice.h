#pragma once

#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

// The version this program is; notices and installers are compared with it.
inline constexpr const char* kRunningVersion = "0.9.43";

// A failure of a download or a notice that is about what arrived, not about
// the way there: a body that is not JSON, an installer that does not match
// its notice. Its sentence is shown as it stands.
class ReleaseFormatError : public QbException {
public:
    using QbException::QbException;
};

// The download's source kept answering "busy" (429 or 503).
class ReleaseBusy : public QbException {
public:
    ReleaseBusy() : QbException(QStringLiteral("The download's source is busy.")) {}
};

// Any other failure of a download: an unexpected status, a cut that did not
// resume, nothing to download from, no connection.
class ReleaseDownloadError : public QbException {
public:
    using QbException::QbException;
};

// The TLS handshake with the download's source failed; the download then
// tries that source once through a client that accepts its certificate,
// since the installer is trusted through its signed size and digest only.
class ReleaseTlsFailure : public ReleaseDownloadError {
public:
    ReleaseTlsFailure() : ReleaseDownloadError(QStringLiteral("The connection to the download's source could not be secured.")) {}
};

// How a download waits: between rounds and after a busy answer through
// `sleep` (a timer when unset), and at most this long for an answer's head
// and for each further piece of its body. Tests give a sleep that returns
// at once.
struct ReleaseWaits {
    std::function<QCoro::Task<void>(int ms)> sleep;
    int headTimeoutMs = 60000;
    int pieceTimeoutMs = 60000;
};

// A signed announcement of a newer version of the program for Windows. The
// online service, and a school's exam server as its mirror, answer
// "/api/app/v1/release" with {"release": <signed token>, "local_path"?}; the
// token's object holds "kind" ("quillbrook-release"), "platform"
// ("windows"), "version", "url", "size", "sha256", "file" and "notes"?.
struct ReleaseNotice {
    QString version;
    QString url;   // on the online service; http or https
    qint64 size = 0;
    QString sha256; // lower-case hex
    QString file;   // as announced
    std::optional<QString> notes;
    std::optional<QString> localUrl; // the mirror's copy, when the answering server has one

    using Client = std::shared_ptr<QNetworkAccessManager>;
    // Fraction 0…1 of the installer on disk.
    using Progress = std::function<void(double)>;
    // Waits that many milliseconds; tests give one that returns at once.
    using Sleep = std::function<QCoro::Task<void>(int ms)>;

    using Waits = ReleaseWaits;

    static constexpr const char* kReleasePath = "/api/app/v1/release";
    static constexpr int kRoundGapMs = 3000;
    static constexpr int kMaxRounds = 100;

    // Asks the server at `base` for its notice. None for any answer but a 200
    // whose JSON object carries the token as text, and for a token that does
    // not read; a body that is not JSON throws ReleaseFormatError. After a TLS
    // handshake failure the request is made once more through a client that
    // accepts the host's certificate (the notice is trusted through its
    // signature only). Other transport failures and the time-out throw.
    static QCoro::Task<std::optional<ReleaseNotice>> fetch(Client client, QString base, QByteArray signingKey,
                                                           int timeoutMs);

    // The notice in a signed token, or none when the signature, the kind,
    // the platform or any field is wrong, or the file name is empty or only
    // dots once made safe.
    static std::optional<ReleaseNotice> read(QStringView token, QByteArrayView signingKey,
                                             std::optional<QString> localUrl);

    // The notice to offer from one answer per server asked (none for a server
    // that gave nothing): the greatest version above the running one; at the
    // same version a mirror's notice is preferred.
    static std::optional<ReleaseNotice> newest(const QList<std::optional<ReleaseNotice>>& notices);

    // -1, 0 or 1. Dotted integer parts ("1.0" equals "1.0.0"); a "+build"
    // number takes part only when both texts have one.
    static int compareVersions(QStringView a, QStringView b);

    // The announced file name with every character outside A–Z, a–z, 0–9,
    // ".", "_" and "-" replaced by "_".
    QString safeFileName() const;

    // Downloads the installer into `folder` (made when missing), from the
    // mirror first when there is one, then from the service, resuming a part
    // file left by an earlier try, and checks its size and SHA-256. Returns
    // the installer's path; throws the last failure.
    QCoro::Task<QString> download(Client client, QString folder, Progress progress, Waits waits = ReleaseWaits()) const;

    // Fills `partFile` from `address` until it holds `size` bytes, in rounds
    // that resume with "Range". Returns whether it resumed an existing part
    // file; throws when it cannot finish.
    QCoro::Task<bool> take(Client client, QString address, QString partFile, Progress progress, Waits waits) const;

    bool operator==(const ReleaseNotice&) const = default;
};

} // namespace qb
