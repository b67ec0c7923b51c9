#include "quillbrook/core/api/sealed_channel.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/api/http_transport.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/json.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>

namespace qb {
namespace {

constexpr char kChannelPath[] = "/api/app/v1/channel";
constexpr int kRequestNonceBytes = 16;

QByteArray clockMessage(const QByteArray& requestNonceText, const QByteArray& nowText) {
    return "quillbrook-clock\n" + requestNonceText + "\n" + nowText;
}

QByteArray decodeBase64(const Json& value) {
    if (!value.is_string()) throw OfflineException();
    const std::string& text = value.get_ref<const std::string&>();
    auto bytes = fromBase64(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!bytes) throw OfflineException();
    return *bytes;
}

} // namespace

SealedChannel::SealedChannel(QByteArray signingPublicKey) : SealedChannel(std::move(signingPublicKey), Clock::system()) {}

SealedChannel::SealedChannel(QByteArray signingPublicKey, const Clock& clock)
    : signingKey_(std::move(signingPublicKey)), boxKey_(QbCrypto::edPublicToX25519(signingKey_)), clock_(clock) {}

SealedChannel::~SealedChannel() = default;

std::unique_ptr<QNetworkAccessManager> SealedChannel::relaxedFor(const QString& host) {
    auto client = std::make_unique<QNetworkAccessManager>();
    const QString allowed = host.toLower();
    QObject::connect(client.get(), &QNetworkAccessManager::sslErrors, client.get(),
                     [allowed](QNetworkReply* reply, const QList<QSslError>&) {
                         // reply->url() follows redirects, so a redirect to
                         // another host is verified as usual.
                         if (!allowed.isEmpty() && reply->url().host().toLower() == allowed) reply->ignoreSslErrors();
                     });
    return client;
}

bool SealedChannel::isSealing(const QString& host) const {
    const auto found = sealedUntil_.constFind(host.toLower());
    return found != sealedUntil_.constEnd() && clock_.monotonicMs() < *found;
}

void SealedChannel::startSealing(const QString& host) {
    sealedUntil_.insert(host.toLower(), clock_.monotonicMs() + kSealingWindowMs);
}

std::shared_ptr<QNetworkAccessManager> SealedChannel::relaxedClient(const QString& host) {
    auto& client = relaxed_[host.toLower()];
    if (!client) client = relaxedFor(host);
    return client;
}

QCoro::Task<RawReply> SealedChannel::send(QUrl origin, Request request, int timeoutMs) {
    // Everything the task needs after its first wait is copied here: the
    // channel lives for the process, but a key must not be read from it
    // half-way through a change.
    const QByteArray boxKey = boxKey_;
    const QByteArray signingKey = signingKey_;

    QByteArray ephemeral = QbCrypto::newX25519Secret();
    const QByteArray ephemeralPublic = QbCrypto::publicKeyFor(ephemeral);
    const QByteArray nonce = QbCrypto::randomBytes(QbCrypto::kNonceBytes);
    const QByteArray requestNonce = base64(QbCrypto::randomBytes(kRequestNonceBytes));

    Json headers = Json::object();
    for (const auto& [name, value] : request.headers)
        headers[name.toStdString()] = value.toStdString();
    const Json inner = {
        {"method", request.method.toStdString()},
        {"path", request.path.toStdString()},
        {"headers", headers},
        {"body", base64(request.body).toStdString()},
        {"request_nonce", requestNonce.toStdString()},
    };
    const QByteArray box = QbCrypto::boxSeal(dumpJson(inner), nonce, boxKey, ephemeral);
    const Json outer = {
        {"v", 1},
        {"key", base64(ephemeralPublic).toStdString()},
        {"nonce", base64(nonce).toStdString()},
        {"box", base64(box).toStdString()},
    };

    HttpCall call;
    call.method = "POST";
    call.url = origin.resolved(QUrl(QString::fromLatin1(kChannelPath)));
    call.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    call.body = dumpJson(outer);
    call.hasBody = true;
    call.timeoutMs = timeoutMs;
    call.sendOnce = request.sendOnce;
    // Base64 twice over (the box inside JSON, the body inside the box), plus
    // the headers and the clock.
    const qint64 innerLimit = std::max<qint64>(0, request.maxBodyBytes);
    call.maxBodyBytes = innerLimit / 9 * 16 + 64 * 1024;

    const HttpOutcome outcome = co_await performHttp(relaxedClient(origin.host()), std::move(call));
    const QDateTime receivedAt = clock_.nowUtc();
    if (outcome.kind != HttpOutcome::Kind::Answered || outcome.reply.status != 200) {
        QbCrypto::wipe(ephemeral);
        throw OfflineException();
    }

    Exchange exchange{boxKey, signingKey, std::move(ephemeral), nonce, requestNonce};
    try {
        OpenedReply opened = openReply(outcome.reply.body, exchange, receivedAt);
        QbCrypto::wipe(exchange.ephemeral);
        if (opened.clockOffsetMs) clockOffsetMs_ = opened.clockOffsetMs;
        co_return std::move(opened.reply);
    } catch (...) {
        QbCrypto::wipe(exchange.ephemeral);
        throw;
    }
}

SealedChannel::OpenedReply SealedChannel::openReply(QByteArrayView body, const Exchange& exchange,
                                                    const QDateTime& receivedAt) {
    const QByteArray& boxKey = exchange.boxKey;
    const QByteArray& signingKey = exchange.signingKey;
    const QByteArray& ephemeral = exchange.ephemeral;
    const QByteArray& nonce = exchange.nonce;
    const QByteArray& requestNonce = exchange.requestNonce;
    OpenedReply result;
    Json answer;
    try {
        const Json sealed = parseJson(body);
        if (!sealed.is_object() || !sealed.contains("nonce") || !sealed.contains("box")) throw OfflineException();
        const QByteArray replyNonce = decodeBase64(sealed["nonce"]);
        // The same nonce under the same key pair would reuse the key stream.
        if (replyNonce.size() != QbCrypto::kNonceBytes || replyNonce == nonce) throw OfflineException();
        const QByteArray opened = QbCrypto::boxOpen(decodeBase64(sealed["box"]), replyNonce, boxKey, ephemeral);
        answer = parseJson(opened);
    } catch (const OfflineException&) {
        throw;
    } catch (const std::exception&) {
        // Not JSON, not a box, or a box that does not open with these keys.
        throw OfflineException();
    }

    RawReply& reply = result.reply;
    try {
        if (!answer.is_object() || readString(answer, "request_nonce").toLatin1() != requestNonce)
            throw OfflineException();
        const qint64 status = readInt(answer, "status");
        if (status < 100 || status > 599) throw OfflineException();
        reply.status = int(status);
        reply.body = decodeBase64(answer.contains("body") ? answer["body"] : Json(""));
        if (auto found = answer.find("headers"); found != answer.end() && found->is_object()) {
            for (const auto& [name, value] : found->items())
                if (value.is_string())
                    reply.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value.get<std::string>())});
        }
    } catch (const OfflineException&) {
        throw;
    } catch (const std::exception&) {
        throw OfflineException();
    }

    // The clock is taken only with a valid signature over this request's
    // nonce; anything else about it is ignored, not fatal.
    if (auto clock = answer.find("clock"); clock != answer.end() && clock->is_object()) {
        const auto now = clock->find("now");
        const auto signature = clock->find("signature");
        if (now != clock->end() && now->is_string() && signature != clock->end() && signature->is_string()) {
            const QByteArray nowText = QByteArray::fromStdString(now->get<std::string>());
            const std::string& signatureText = signature->get_ref<const std::string&>();
            const auto signatureBytes = fromBase64(QByteArrayView(signatureText.data(), qsizetype(signatureText.size())));
            const auto serviceNow = parseIso(QString::fromUtf8(nowText));
            if (signatureBytes && serviceNow
                && QbCrypto::verifyEd25519(clockMessage(requestNonce, nowText), *signatureBytes, signingKey))
                result.clockOffsetMs = receivedAt.msecsTo(*serviceNow);
        }
    }
    return result;
}

} // namespace qb
