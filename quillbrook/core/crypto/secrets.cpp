#include "quillbrook/core/crypto/secrets.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/json.h"

namespace qb {

Secrets::~Secrets() = default;

SecretsException SecretsException::noAnswer() {
    return SecretsException(QStringLiteral(
        "This computer's credential store did not answer. Start or unlock the system keyring, then try again."));
}

namespace SecretValues {

QByteArray bytesOf(const QString& stored) {
    if (std::optional<QByteArray> bytes = fromBase64(stored.toLatin1()); bytes && !stored.isEmpty()) return *bytes;
    throw SecretsException(QStringLiteral("A key kept in this computer's credential store is damaged."));
}

QCoro::Task<QByteArray> bytesOnce(Secrets& secrets, QString name, int length) {
    if (const std::optional<QString> stored = co_await secrets.read(name)) co_return bytesOf(*stored);
    QByteArray fresh = QbCrypto::randomBytes(length);
    co_await secrets.write(name, QString::fromLatin1(base64(fresh)));
    co_return fresh;
}

} // namespace SecretValues
} // namespace qb
