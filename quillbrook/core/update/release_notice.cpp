#include "quillbrook/core/update/release_notice.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/api/http_transport.h"
#include "quillbrook/core/api/sealed_channel.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/core/crypto/signed_token.h"
#include "quillbrook/core/json.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qb {

namespace {

const QString kMismatch = QStringLiteral("The download does not match the release Quillbrook announced.");

// An integer written as digits with an optional sign and nothing else; 0
// for anything else, as a version's part counts.
qint64 strictInteger(QStringView text) {
    if (text.isEmpty()) return 0;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i >= text.size()) return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return 0;
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

QList<qint64> versionParts(QStringView text, bool withBuild) {
    const qsizetype plus = text.indexOf(u'+');
    const QStringView head = plus < 0 ? text : text.left(plus);
    QList<qint64> parts;
    for (const QStringView piece : head.split(u'.')) parts.append(strictInteger(piece.trimmed()));
    if (withBuild) {
        QStringView build = text.mid(plus + 1);
        const qsizetype second = build.indexOf(u'+');
        if (second >= 0) build = build.left(second);
        parts.append(strictInteger(build));
    }
    return parts;
}

bool isHttpAddress(const QString& url) {
    return url.startsWith(QLatin1String("https://")) || url.startsWith(QLatin1String("http://"));
}

QCoro::Task<void> timerSleep(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::max(0, ms));
    co_await timer;
}

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// What one GET of a round brought.
struct RoundAnswer {
    enum class Kind { Answered, TlsFailure, Unreachable, WriteFailed } kind = Kind::Unreachable;
    int status = 0;
    QByteArray contentRange;
    QByteArray retryAfter;
    bool wrote = false;    // the body went into the part file
    qint64 written = 0;    // bytes in the part file after the body, when it wrote
    bool complete = false; // the body arrived whole (or was stopped past the size on purpose)
};

// One GET of a round. The head is awaited for at most `headTimeoutMs` and
// each further piece for `pieceTimeoutMs`. `accept` decides from the status
// and headers whether the body goes into the part file: appended after
// `have` bytes, from the start, or not at all (read and dropped).
enum class BodyMode { Discard, Append, Rewrite };

QCoro::Task<RoundAnswer> getRound(ReleaseNotice::Client client, QUrl url, qint64 have, qint64 size,
                                  QString partFile, ReleaseNotice::Progress progress,
                                  std::function<BodyMode(int status, const QByteArray& contentRange)> accept,
                                  int headTimeoutMs, int pieceTimeoutMs) {
    QNetworkRequest request(url);
    if (have > 0) request.setRawHeader("Range", "bytes=" + QByteArray::number(have) + '-');
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(client->get(request));
    reply->setReadBufferSize(256 * 1024);

    struct State {
        RoundAnswer answer;
        bool headSeen = false;
        bool timedOut = false;
        bool stopped = false; // more than `size` written: stopped on purpose
        BodyMode mode = BodyMode::Discard;
        QFile file;
        Completer<bool> done;
    };
    auto state = std::make_shared<State>();
    QTimer timer;
    timer.setSingleShot(true);
    QNetworkReply* r = reply.get();

    const auto head = [state, r, have, &partFile, &accept] {
        if (state->headSeen) return;
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) return;
        state->headSeen = true;
        state->answer.status = status.toInt();
        state->answer.contentRange = r->rawHeader("content-range");
        state->answer.retryAfter = r->rawHeader("retry-after");
        state->mode = accept(state->answer.status, state->answer.contentRange);
        if (state->mode == BodyMode::Discard) return;
        state->file.setFileName(partFile);
        const bool opened = state->mode == BodyMode::Append
                                ? state->file.open(QIODevice::WriteOnly | QIODevice::Append)
                                : state->file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        state->answer.wrote = true;
        state->answer.written = state->mode == BodyMode::Append ? have : 0;
        if (!opened) {
            state->answer.kind = RoundAnswer::Kind::WriteFailed;
            state->stopped = true;
            r->abort();
        }
    };
    const auto takeBody = [state, r, size, &progress] {
        while (!state->stopped && r->bytesAvailable() > 0) {
            const QByteArray piece = r->read(std::min<qint64>(r->bytesAvailable(), 256 * 1024));
            if (state->mode == BodyMode::Discard) continue;
            if (state->file.write(piece) != piece.size()) {
                state->answer.kind = RoundAnswer::Kind::WriteFailed;
                state->stopped = true;
                r->abort();
                return;
            }
            state->answer.written += piece.size();
            if (progress) {
                const double fraction =
                    size < 1 ? 0.0 : std::clamp(double(state->answer.written) / double(size), 0.0, 1.0);
                progress(fraction);
            }
            if (state->answer.written > size) {
                state->stopped = true;
                state->answer.complete = true;
                r->abort();
                return;
            }
        }
    };

    QObject::connect(&timer, &QTimer::timeout, r, [state, r] {
        state->timedOut = true;
        r->abort();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &timer, [&timer, head, pieceTimeoutMs] {
        head();
        timer.start(std::max(0, pieceTimeoutMs));
    });
    QObject::connect(r, &QNetworkReply::readyRead, &timer, [&timer, head, takeBody, pieceTimeoutMs] {
        head();
        takeBody();
        timer.start(std::max(0, pieceTimeoutMs));
    });
    timer.start(std::max(0, headTimeoutMs));

    co_await r;
    timer.stop();
    head();
    RoundAnswer answer = state->answer;
    if (answer.kind == RoundAnswer::Kind::WriteFailed) {
        state->file.close();
        co_return answer;
    }
    const QNetworkReply::NetworkError error = r->error();
    if (!state->stopped && !state->timedOut && error == QNetworkReply::NoError) takeBody();
    if (state->file.isOpen()) {
        if (!state->file.flush()) answer.kind = RoundAnswer::Kind::WriteFailed;
        state->file.close();
    }
    answer.written = state->answer.written;
    answer.complete = state->answer.complete;
    if (answer.kind == RoundAnswer::Kind::WriteFailed || state->answer.kind == RoundAnswer::Kind::WriteFailed) {
        answer.kind = RoundAnswer::Kind::WriteFailed;
        co_return answer;
    }
    if (state->stopped) {
        answer.kind = RoundAnswer::Kind::Answered;
        co_return answer;
    }
    if (state->timedOut) {
        answer.kind = RoundAnswer::Kind::Unreachable;
        co_return answer;
    }
    if (error == QNetworkReply::SslHandshakeFailedError) {
        answer.kind = RoundAnswer::Kind::TlsFailure;
        co_return answer;
    }
    if (!state->headSeen) {
        answer.kind = RoundAnswer::Kind::Unreachable;
        co_return answer;
    }
    // A status arrived; a network error below 200 means the body was cut off.
    answer.kind = RoundAnswer::Kind::Answered;
    answer.complete = error == QNetworkReply::NoError || int(error) >= 200;
    co_return answer;
}

int busyWaitSeconds(const QByteArray& retryAfter) {
    const QString text = QString::fromLatin1(retryAfter).trimmed();
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    return int(std::clamp<qint64>(ok ? seconds : 15, 1, 60));
}

bool fileMatches(const QString& path, qint64 size, const QString& sha256) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return false;
    return QString::fromLatin1(hash.result().toHex()) == sha256;
}

qint64 fileLength(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

} // namespace

QCoro::Task<std::optional<ReleaseNotice>> ReleaseNotice::fetch(Client client, QString base, QByteArray signingKey,
                                                               int timeoutMs) {
    if (base.endsWith(u'/')) base.chop(1);
    HttpCall call;
    call.method = "GET";
    call.url = QUrl(base + QLatin1String(kReleasePath));
    call.headers = {{"Accept", "application/json"}};
    call.timeoutMs = timeoutMs;
    HttpOutcome outcome = co_await performHttp(client, call);
    if (outcome.kind == HttpOutcome::Kind::TlsFailure) {
        std::shared_ptr<QNetworkAccessManager> relaxed = SealedChannel::relaxedFor(call.url.host());
        outcome = co_await performHttp(relaxed, call);
    }
    if (outcome.kind != HttpOutcome::Kind::Answered) throw OfflineException();
    if (outcome.reply.status != 200) co_return std::nullopt;
    Json body;
    try {
        body = parseJson(outcome.reply.body);
    } catch (const std::exception&) {
        throw ReleaseFormatError(QStringLiteral("The release notice could not be read."));
    }
    if (!body.is_object()) co_return std::nullopt;
    const auto release = body.find("release");
    if (release == body.end() || !release->is_string()) co_return std::nullopt;
    std::optional<QString> local;
    const auto path = body.find("local_path");
    if (path != body.end() && path->is_string()) {
        const QString text = QString::fromStdString(path->get<std::string>());
        if (text.startsWith(u'/')) local = base + text;
    }
    co_return read(QString::fromStdString(release->get<std::string>()), signingKey, local);
}

std::optional<ReleaseNotice> ReleaseNotice::read(QStringView token, QByteArrayView signingKey,
                                                 std::optional<QString> localUrl) {
    const std::optional<Json> payload = verifySignedToken(token, signingKey);
    if (!payload) return std::nullopt;
    const Json& p = *payload;
    const auto text = [&p](const char* key) -> std::optional<QString> {
        const auto found = p.find(key);
        if (found == p.end() || !found->is_string()) return std::nullopt;
        return QString::fromStdString(found->get<std::string>());
    };
    if (text("kind") != QStringLiteral("quillbrook-release")) return std::nullopt;
    if (text("platform") != QStringLiteral("windows")) return std::nullopt;
    const auto version = text("version");
    const auto url = text("url");
    const auto sha256 = text("sha256");
    const auto file = text("file");
    const auto size = p.find("size");
    if (!version || !url || !sha256 || !file || size == p.end() || !size->is_number_integer()) return std::nullopt;
    if (!isHttpAddress(*url)) return std::nullopt;
    ReleaseNotice notice;
    const auto notes = p.find("notes");
    if (notes != p.end() && !notes->is_null()) {
        if (!notes->is_string()) return std::nullopt;
        notice.notes = QString::fromStdString(notes->get<std::string>());
    }
    notice.version = *version;
    notice.url = *url;
    notice.size = size->is_number_unsigned() && size->get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                      ? INT64_MAX
                      : size->get<qint64>();
    notice.sha256 = sha256->toLower();
    notice.file = *file;
    notice.localUrl = std::move(localUrl);
    // A name of dots alone would name the update folder or the one above it.
    const QString safe = notice.safeFileName();
    if (safe.isEmpty() || std::all_of(safe.begin(), safe.end(), [](QChar c) { return c == u'.'; }))
        return std::nullopt;
    return notice;
}

std::optional<ReleaseNotice> ReleaseNotice::newest(const QList<std::optional<ReleaseNotice>>& notices) {
    std::optional<ReleaseNotice> kept;
    const QString running = QString::fromLatin1(kRunningVersion);
    for (const auto& notice : notices) {
        if (!notice || compareVersions(notice->version, running) <= 0) continue;
        if (!kept) {
            kept = notice;
            continue;
        }
        const int order = compareVersions(notice->version, kept->version);
        if (order > 0 || (order == 0 && notice->localUrl && !kept->localUrl)) kept = notice;
    }
    return kept;
}

int ReleaseNotice::compareVersions(QStringView a, QStringView b) {
    const bool builds = a.contains(u'+') && b.contains(u'+');
    const QList<qint64> left = versionParts(a, builds);
    const QList<qint64> right = versionParts(b, builds);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 x = i < left.size() ? left[i] : 0;
        const qint64 y = i < right.size() ? right[i] : 0;
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

QString ReleaseNotice::safeFileName() const {
    QString safe = file;
    for (QChar& c : safe) {
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'-';
        if (!kept) c = u'_';
    }
    return safe;
}

QCoro::Task<QString> ReleaseNotice::download(Client client, QString folder, Progress progress, Waits waits) const {
    // Everything is copied first: the notice may be replaced while this runs.
    const ReleaseNotice notice = *this;
    const QString name = notice.safeFileName();
    if (name.isEmpty() || std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.'; }))
        throw ReleaseDownloadError(QStringLiteral("Nothing to download from."));
    if (!QDir().mkpath(folder)) throw ReleaseDownloadError(QStringLiteral("The update folder could not be made."));
    const QString target = QDir(folder).filePath(name);
    const QString part = target + QStringLiteral(".part");

    QStringList sources;
    if (notice.localUrl) sources.append(*notice.localUrl);
    sources.append(notice.url);

    std::exception_ptr last;
    for (const QString& source : sources) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            Client through = client;
            if (attempt == 1) through = SealedChannel::relaxedFor(QUrl(source).host());
            bool tlsFailure = false;
            bool repeated = false;
            for (;;) {
                bool resumed = false;
                try {
                    resumed = co_await notice.take(through, source, part, progress, waits);
                } catch (const ReleaseTlsFailure&) {
                    last = std::current_exception();
                    tlsFailure = true;
                    break;
                } catch (...) {
                    last = std::current_exception();
                    break;
                }
                if (fileMatches(part, notice.size, notice.sha256)) {
                    if (QFile::exists(target)) QFile::remove(target);
                    if (!QFile::rename(part, target))
                        throw ReleaseDownloadError(QStringLiteral("The update could not be saved."));
                    co_return target;
                }
                QFile::remove(part);
                // A part file kept from an earlier try may have come from a
                // different file: one fresh start before giving up.
                if (resumed && !repeated) {
                    repeated = true;
                    continue;
                }
                last = std::make_exception_ptr(ReleaseFormatError(kMismatch));
                break;
            }
            if (!tlsFailure || attempt == 1 || !source.startsWith(QLatin1String("https://"))) break;
        }
    }
    if (last) std::rethrow_exception(last);
    throw ReleaseDownloadError(QStringLiteral("Nothing to download from."));
}

QCoro::Task<bool> ReleaseNotice::take(Client client, QString address, QString partFile, Progress progress,
                                      Waits waits) const {
    const qint64 size = this->size;
    const Sleep sleep = waits.sleep ? waits.sleep : Sleep(timerSleep);
    qint64 have = fileLength(partFile);
    if (have > size) {
        QFile::remove(partFile);
        have = 0;
    }
    const bool resumed = have > 0;
    if (!QFile::exists(partFile)) {
        QFile create(partFile);
        if (!create.open(QIODevice::WriteOnly)) throw ReleaseDownloadError(QStringLiteral("The update could not be saved."));
    }

    int round = 0;
    int busy = 0;
    int stalled = 0;
    while (have < size) {
        ++round;
        const qint64 from = have;
        const auto accept = [from](int status, const QByteArray& contentRange) {
            if (status == 200) return BodyMode::Rewrite;
            if (status == 206 && from >= 1 && contentRange.startsWith("bytes " + QByteArray::number(from) + '-'))
                return BodyMode::Append;
            return BodyMode::Discard;
        };
        const RoundAnswer answer = co_await getRound(client, QUrl(address), have, size, partFile, progress, accept,
                                                     waits.headTimeoutMs, waits.pieceTimeoutMs);
        std::exception_ptr failure;
        qint64 now = 0;
        if (answer.kind == RoundAnswer::Kind::TlsFailure) throw ReleaseTlsFailure();
        if (answer.kind == RoundAnswer::Kind::WriteFailed)
            throw ReleaseDownloadError(QStringLiteral("The update could not be saved."));
        if (answer.kind == RoundAnswer::Kind::Unreachable) {
            failure = std::make_exception_ptr(OfflineException());
            now = fileLength(partFile);
        } else if (answer.status == 429 || answer.status == 503) {
            if (++busy >= 4) throw ReleaseBusy();
            co_await sleep(busyWaitSeconds(answer.retryAfter) * 1000);
            continue;
        } else if (answer.wrote) {
            now = answer.written;
            if (!answer.complete) {
                failure = std::make_exception_ptr(
                    ReleaseDownloadError(QStringLiteral("The download stopped before the end.")));
                now = fileLength(partFile);
            }
        } else {
            if (have > 0) QFile(partFile).resize(0);
            failure = std::make_exception_ptr(ReleaseDownloadError(
                QStringLiteral("The download answered ") + QString::number(answer.status) + QStringLiteral(".")));
            now = fileLength(partFile);
        }
        if (now >= size) co_return resumed;
        stalled = now > have ? 0 : stalled + 1;
        if (now > 0 && stalled < 2 && round <= kMaxRounds) {
            co_await sleep(kRoundGapMs);
            have = now;
            continue;
        }
        if (failure) std::rethrow_exception(failure);
        throw ReleaseDownloadError(QStringLiteral("The download stopped before the end."));
    }
    co_return resumed;
}

} // namespace qb
