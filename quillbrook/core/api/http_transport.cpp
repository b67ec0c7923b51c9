#include "quillbrook/core/api/http_transport.h"

#include "quillbrook/core/crypto/qb_crypto.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <coroutine>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace qb {

namespace {

// The first header of that name, in any case; lengths first, since a
// reply's headers are looked through on every call.
const QByteArray* findHeader(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && key.compare(name, Qt::CaseInsensitive) == 0) return &value;
    return nullptr;
}

} // namespace

QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name) {
    const QByteArray* value = findHeader(headers, name);
    return value ? *value : QByteArray();
}

namespace {

// Field names and file names go inside quoted header parameters; a quote or
// a line break there would end the parameter or the header and let the name
// write its own headers. Escaped the way browsers do.
QByteArray quotedParameter(const QByteArray& raw) {
    QByteArray escaped;
    escaped.reserve(raw.size());
    for (char c : raw) {
        switch (c) {
        case '"': escaped += "%22"; break;
        case '\r': escaped += "%0D"; break;
        case '\n': escaped += "%0A"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

constexpr qint64 kReadChunk = 256 * 1024;

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// A body that can be read once only. Qt sends a request again on a fresh
// connection when the first one dropped before an answer, and rewinds the
// body to do so; this body cannot be rewound, so Qt gives up with
// ContentReSendError instead of sending the request a second time.
class OnceBody : public QIODevice {
public:
    explicit OnceBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return bytes_.size() - at_ + QIODevice::bytesAvailable(); }
    qint64 size() const override { return bytes_.size(); }
    bool seek(qint64) override { return false; }
    bool reset() override { return false; }
    bool atEnd() const override { return at_ >= bytes_.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min<qint64>(max, bytes_.size() - at_);
        if (n <= 0) return at_ >= bytes_.size() ? -1 : 0;
        std::memcpy(data, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

// Redirects a request sent once follows by itself (Qt's own would rewind
// the body), as many as Qt follows.
constexpr int kMaxOnceRedirects = 50;

int portOf(const QUrl& url) { return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80); }

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && portOf(a) == portOf(b);
}

} // namespace

std::pair<QByteArray, QByteArray> MultipartForm::encode() const {
    const QByteArray boundary = "qb-" + QbCrypto::randomBytes(16).toHex();
    QByteArray body;
    qsizetype size = 0;
    for (const auto& file : files) size += file.bytes.size() + 256;
    body.reserve(size + fields.size() * 128 + 64);
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quotedParameter(name) + "\"\r\n\r\n";
        body += value.toUtf8();
        body += "\r\n";
    }
    for (const auto& file : files) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quotedParameter(file.name) + "\"; filename=\""
                + quotedParameter(file.fileName.toUtf8()) + "\"\r\n";
        body += "Content-Type: " + (file.contentType.isEmpty() ? QByteArray("application/octet-stream") : file.contentType)
                + "\r\n\r\n";
        body += file.bytes;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return {body, "multipart/form-data; boundary=" + boundary};
}

namespace {

// What one exchange has taken in so far. Its handlers run on the reply's
// signals and write here; the coroutine owns it.
struct Intake {
    qint64 limit = 0;
    QFile* file = nullptr; // the body goes here when set, else into `body`
    QByteArray body;
    qint64 received = 0;
    bool timedOut = false;
    bool tooLarge = false;
    bool notSaved = false;
    // The handler taking bytes as they arrive.
    QMetaObject::Connection reading;

    // Takes bytes on every readyRead from now on.
    void readAsItArrives(QNetworkReply* reply) {
        if (reading) return;
        reading = QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
            if (!take(*reply)) reply->abort();
        });
    }

    // Takes what the reply holds now; false once the exchange must stop.
    bool take(QNetworkReply& reply) {
        while (!tooLarge && !notSaved) {
            const qint64 available = reply.bytesAvailable();
            if (available <= 0) break;
            if (available >= kQtReadChunk) {
                keep(reply.read(std::min<qint64>(available, kReadChunk)));
                continue;
            }
            // Asked for less than its own read chunk, Qt reads the reply
            // into a chunk it reserves in its buffer (an allocation of that
            // size) and copies out of it; asked for a whole chunk, it reads
            // straight into the memory given. A small body, all of a small
            // call's, is read that way into the stack.
            std::array<char, kQtReadChunk> scratch; // written by the read
            const qint64 got = reply.read(scratch.data(), kQtReadChunk);
            if (got <= 0) break;
            keep(QByteArray(scratch.data(), got));
        }
        return !tooLarge && !notSaved;
    }

private:
    // The chunk Qt reads a reply in when asked for less.
    static constexpr qint64 kQtReadChunk = 16 * 1024;

    void keep(const QByteArray& chunk) {
        received += chunk.size();
        if (received > limit) tooLarge = true;
        else if (file) notSaved = file->write(chunk) != chunk.size();
        else body += chunk; // shared, not copied, while the body is empty
    }
};

// What the exchanges running on one HTTP client share: their deadlines, on
// one timer set for the earliest of them, and the last request made. A timer
// made, started, stopped and deleted for every exchange, with its handler,
// costs more than the rest of the client's own work on a small call, and so
// does building the request afresh when it is the last one again (a page's
// refresh, a sync's rounds). Lives as a child of the HTTP client, in its
// thread.
class Exchanges : public QObject {
public:
    struct Entry {
        qint64 at = 0;
        QNetworkReply* reply = nullptr;
        Intake* intake = nullptr;
    };

    static Exchanges& of(QNetworkAccessManager& http) {
        // Found by its name: the class has no meta-object of its own to cast by.
        if (auto* found = http.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<Exchanges*>(found);
        return *new Exchanges(&http);
    }

    // The request for `call`'s address and headers with `policy`, shared
    // with the last one made when they are the same.
    QNetworkRequest request(const HttpCall& call, QNetworkRequest::RedirectPolicy policy) {
        if (last_ && last_->policy == policy && last_->url == call.url && last_->headers == call.headers)
            return last_->request;
        QNetworkRequest request(call.url);
        for (const auto& [name, value] : call.headers) request.setRawHeader(name, value);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
        last_ = LastRequest{call.url, call.headers, policy, request};
        return request;
    }

    // When `ms` have passed the reply is marked timed out and aborted,
    // unless its exchange was dropped first.
    void add(int ms, QNetworkReply* reply, Intake* intake) {
        entries_.push_back(Entry{clock_.elapsed() + std::max(0, ms), reply, intake});
        arm();
    }
    // The timer stays set: the next exchange most likely wants a later
    // time, and a timer that finds nothing due only sets itself again.
    void drop(const Intake* intake) {
        const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.intake == intake; });
        if (at == entries_.end()) return;
        *at = entries_.back();
        entries_.pop_back();
    }

private:
    explicit Exchanges(QObject* parent) : QObject(parent) {
        setObjectName(name());
        clock_.start();
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { expire(); });
    }

    void arm() {
        if (entries_.empty()) return;
        qint64 first = std::numeric_limits<qint64>::max();
        for (const Entry& entry : entries_) first = std::min(first, entry.at);
        if (timer_.isActive() && armedFor_ <= first) return;
        armedFor_ = first;
        timer_.start(int(std::clamp<qint64>(first - clock_.elapsed(), 0, std::numeric_limits<int>::max())));
    }

    void expire() {
        // Aborting ends the reply at once, and its exchange may start
        // another, or end the last hold on the HTTP client and with it this
        // object: each due entry leaves before its reply is aborted, and
        // nothing here is touched once this object is gone.
        const QPointer<Exchanges> alive(this);
        while (true) {
            const qint64 now = clock_.elapsed();
            const auto due = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.at <= now; });
            if (due == entries_.end()) break;
            const Entry entry = *due;
            *due = entries_.back();
            entries_.pop_back();
            entry.intake->timedOut = true;
            entry.reply->abort();
            if (!alive) return;
        }
        arm();
    }

    static const QString& name() {
        static const QString text = QStringLiteral("qb-exchanges");
        return text;
    }

    struct LastRequest {
        QUrl url;
        HttpHeaders headers;
        QNetworkRequest::RedirectPolicy policy;
        QNetworkRequest request;
    };

    QElapsedTimer clock_;
    QTimer timer_;
    // Few at a time (the calls in flight on one HTTP client): a list looked
    // through costs less than a sorted tree's node for every exchange.
    std::vector<Entry> entries_;
    qint64 armedFor_ = 0;
    std::optional<LastRequest> last_;
};

// What an exchange holds while its reply runs: its place among the
// deadlines (gone already when the deadline passed) and its handlers on the
// reply. Both are given up when the exchange ends, or when its task is
// dropped, before the reply (deleted later), the exchange's intake and its
// file go.
class ExchangeHold {
public:
    ExchangeHold(Exchanges& exchanges, int ms, QNetworkReply* reply, Intake& intake,
                 std::array<QMetaObject::Connection, 3> handlers)
        : exchanges_(exchanges), intake_(&intake), handlers_(std::move(handlers)) {
        exchanges.add(ms, reply, &intake);
    }
    ~ExchangeHold() { release(); }
    ExchangeHold(const ExchangeHold&) = delete;
    ExchangeHold& operator=(const ExchangeHold&) = delete;
    void release() {
        if (!held_) return;
        held_ = false;
        if (!intake_->timedOut) exchanges_.drop(intake_);
        for (const QMetaObject::Connection& handler : handlers_) QObject::disconnect(handler);
        QObject::disconnect(intake_->reading);
    }

private:
    Exchanges& exchanges_;
    Intake* intake_;
    std::array<QMetaObject::Connection, 3> handlers_;
    bool held_ = true;
};

// Resumes the exchange from its reply's finished signal, as the coroutine
// library's own wait does, without the guarded pointer and the wrapper that
// it makes for every wait: on a small call those are a visible part of the
// client's own work.
class Finished {
public:
    explicit Finished(QNetworkReply* reply) : reply_(reply) {}
    ~Finished() { QObject::disconnect(handler_); }
    // GCC 12 awaits a copy of the awaiter the coroutine library hands on by
    // reference; the copy is made before the wait, so it owns no handler yet
    // and never shares one.
    Finished(const Finished& other) : reply_(other.reply_) {}
    Finished& operator=(const Finished&) = delete;
    bool await_ready() const noexcept { return reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> exchange) {
        handler_ = QObject::connect(reply_, &QNetworkReply::finished, reply_, [exchange] { exchange.resume(); },
                                    Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}

private:
    QNetworkReply* reply_;
    QMetaObject::Connection handler_;
};

// The outcome of a finished reply and what was taken of it.
HttpOutcome outcomeOf(QNetworkReply& reply, Intake& in) {
    HttpOutcome outcome;
    const auto failed = [&](HttpOutcome::Kind kind) {
        if (in.file) in.file->remove();
        outcome.kind = kind;
        return outcome;
    };
    if (in.tooLarge) return failed(HttpOutcome::Kind::TooLarge);
    if (in.notSaved) return failed(HttpOutcome::Kind::NotSaved);
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (in.timedOut) return failed(HttpOutcome::Kind::Unreachable);
    if (error == QNetworkReply::SslHandshakeFailedError) return failed(HttpOutcome::Kind::TlsFailure);
    // A request sent at most once: a dropped connection leaves no status. A
    // redirect that would send the body again has one (Qt gives up on it
    // even when it is not to follow it), and is the server's answer.
    if (error == QNetworkReply::ContentReSendError && !status.isValid()) return failed(HttpOutcome::Kind::Unreachable);
    // Errors below 200 are the network's and the proxy's (refused, reset,
    // cut off mid-body): there is no whole answer even when a status came.
    // A redirect that was not followed (to another origin, or too many) is
    // the server's answer, and is reported as its status.
    const bool redirectRefused =
        error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    const bool transportError = error != QNetworkReply::NoError && int(error) < 200 && !redirectRefused;
    if (transportError || !status.isValid()) return failed(HttpOutcome::Kind::Unreachable);

    // What arrived after the last readyRead.
    if (!in.take(reply)) return failed(in.tooLarge ? HttpOutcome::Kind::TooLarge : HttpOutcome::Kind::NotSaved);
    if (in.file && !in.file->flush()) return failed(HttpOutcome::Kind::NotSaved);
    if (in.file) in.file->close();

    outcome.kind = HttpOutcome::Kind::Answered;
    outcome.reply.status = status.toInt();
    outcome.reply.body = std::move(in.body);
    outcome.reply.headers = reply.rawHeaderPairs(); // the same pairs, shared rather than copied one by one
    return outcome;
}

} // namespace

namespace {

QCoro::Task<HttpOutcome> oneExchange(std::shared_ptr<QNetworkAccessManager> http, HttpCall call) {
    Exchanges& exchanges = Exchanges::of(*http);
    const bool once = call.sendOnce && call.hasBody;
    QNetworkRequest request = exchanges.request(call, once                     ? QNetworkRequest::ManualRedirectPolicy
                                                      : call.anyOriginRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                                : QNetworkRequest::SameOriginRedirectPolicy);

    Intake intake;
    intake.limit = std::max<qint64>(0, call.maxBodyBytes);
    std::unique_ptr<QFile> file;
    if (!call.saveTo.isEmpty()) {
        file = std::make_unique<QFile>(call.saveTo);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            HttpOutcome outcome;
            outcome.kind = HttpOutcome::Kind::NotSaved;
            co_return outcome;
        }
        intake.file = file.get();
    }

    QNetworkReply* sent = nullptr;
    if (once) {
        // Streamed from a body Qt cannot rewind; the length lets it go
        // unbuffered.
        request.setHeader(QNetworkRequest::ContentLengthHeader, call.body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* body = new OnceBody(call.body);
        sent = call.method == "POST" ? http->post(request, body) : http->sendCustomRequest(request, call.method, body);
        body->setParent(sent);
    } else if (call.method == "GET" && !call.hasBody) sent = http->get(request);
    else if (call.method == "DELETE" && !call.hasBody) sent = http->deleteResource(request);
    else if (call.method == "POST") sent = http->post(request, call.body);
    else if (call.method == "PUT") sent = http->put(request, call.body);
    else sent = http->sendCustomRequest(request, call.method, call.body);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(sent);
    // Qt's buffer is bounded to one chunk and the body is taken and counted
    // as it arrives, from before the first byte: what the headers say of the
    // length cannot be trusted to bound it (a short Content-Length over a
    // chunked body, which Qt reads whole regardless, or no length at all),
    // and Qt's network thread reads ahead of the headers reaching this
    // thread. The limit then bounds what this call holds, whatever comes.
    reply->setReadBufferSize(kReadChunk);
    intake.readAsItArrives(reply.get());

    std::array<QMetaObject::Connection, 3> handlers;
    if (call.progress)
        handlers[1] = QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), call.progress);
    if (call.sent && call.hasBody && !call.body.isEmpty())
        handlers[2] = QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(),
                                       [sent = call.sent, told = false](qint64 done, qint64 total) mutable {
                                           // Qt starts again after a dropped connection; once is enough.
                                           if (told || total <= 0 || done < total) return;
                                           told = true;
                                           sent();
                                       });
    handlers[0] = QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [in = &intake, r = reply.get()] {
        // A stated length past the limit refuses the reply before its body.
        const QVariant declared = r->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > in->limit) {
            in->tooLarge = true;
            r->abort();
        }
    });
    ExchangeHold hold(exchanges, call.timeoutMs, reply.get(), intake, std::move(handlers));

    co_await Finished(reply.get());
    hold.release();
    HttpOutcome outcome = outcomeOf(*reply, intake);
    co_return outcome;
}

// A redirect that keeps the body (307, 308) on the same origin is a new
// sending that the server asked for; any other comes back as the answer.
QCoro::Task<HttpOutcome> sendOnceFollowing(std::shared_ptr<QNetworkAccessManager> http, HttpCall call) {
    for (int hops = 0;; ++hops) {
        auto sending = oneExchange(http, call);
        HttpOutcome outcome = co_await std::move(sending);
        const int status = outcome.reply.status;
        if (outcome.kind != HttpOutcome::Kind::Answered || (status != 307 && status != 308) || hops >= kMaxOnceRedirects)
            co_return outcome;
        const QUrl next = call.url.resolved(QUrl::fromEncoded(headerValue(outcome.reply.headers, "Location")));
        if (!next.isValid() || !sameOrigin(next, call.url)) co_return outcome;
        call.url = next;
    }
}

} // namespace

// Not a coroutine itself: the plain exchange's task is handed back as it
// is, one coroutine frame and one resumption fewer for every call.
QCoro::Task<HttpOutcome> performHttp(std::shared_ptr<QNetworkAccessManager> http, HttpCall call) {
    if (!call.sendOnce || !call.hasBody) return oneExchange(std::move(http), std::move(call));
    return sendOnceFollowing(std::move(http), std::move(call));
}

} // namespace qb
