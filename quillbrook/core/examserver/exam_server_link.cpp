#include "quillbrook/core/examserver/exam_server_link.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/crypto/secrets.h"

#include <QNetworkAccessManager>
#include <QScopeGuard>

namespace qb {

ExamServerLink::ExamServerLink(QByteArray signingKey, ExamServer server, const Clock& clock)
    : signingKey_(std::move(signingKey)), server_(std::move(server)), clock_(clock),
      http_(std::make_shared<QNetworkAccessManager>()), client_(std::make_unique<ApiClient>(server_.url(), http_)) {}

ExamServerLink::~ExamServerLink() = default;

namespace {
int gChecksInFlight = 0;
} // namespace

int ExamServerLink::checksInFlight() { return gChecksInFlight; }

QCoro::Task<void> ExamServerLink::ensureGenuine(bool force) {
    const qint64 now = clock_.monotonicMs();
    if (!force) {
        if (passedAtMs_ && now - *passedAtMs_ < kTrustWindowMs) co_return;
        if (failedAtMs_ && now - *failedAtMs_ < kTrustWindowMs) throw OfflineException();
    }

    auto failed = [this] {
        passedAtMs_.reset();
        failedAtMs_ = clock_.monotonicMs();
    };
    try {
        auto checking = ExamServer::check(server_.url(), signingKey_, checkTimeoutMs_, http_);
        ++gChecksInFlight;
        const auto ended = qScopeGuard([] { --gChecksInFlight; });
        const ExamServer answering = co_await std::move(checking);
        if (answering.serverId() != server_.serverId() || answering.publicKey() != server_.publicKey())
            throw ExamServerException::differentServer();
    } catch (const ExamServerException& error) {
        failed();
        if (error.nothingAnswered()) throw OfflineException();
        throw;
    }
    failedAtMs_.reset();
    passedAtMs_ = clock_.monotonicMs();
}

namespace {

QCoro::Task<std::optional<QByteArray>> fetchFromMirror(ExamServerLink* link, std::shared_ptr<bool> failed,
                                                       PackEntry entry) {
    if (*failed || !entry.url.startsWith(u'/')) co_return std::nullopt;
    try {
        auto checking = link->ensureGenuine();
        co_await std::move(checking);
        ApiClient& client = link->client();
        auto fetching = client.getBytes(entry.url, {}, client.timeouts().transferMs, {}, entry.size);
        RawReply reply = co_await std::move(fetching);
        co_return std::move(reply.body);
    } catch (const QbException&) {
        *failed = true;
        co_return std::nullopt;
    }
}

} // namespace

QString ExamServerLink::tokenSecretName() const {
    return QStringLiteral("exam_server_token:%1").arg(server_.serverId());
}

QCoro::Task<void> ExamServerLink::restoreToken(Secrets& secrets) {
    if (client_->token()) co_return;
    auto read = secrets.read(tokenSecretName());
    client_->setToken(co_await std::move(read));
}

PackMirror ExamServerLink::packMirror() {
    auto failed = std::make_shared<bool>(false);
    return [this, failed](PackEntry entry) { return fetchFromMirror(this, failed, std::move(entry)); };
}

} // namespace qb
