#include "quillbrook/core/crypto/secrets.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/json.h"

namespace qb {

Secrets::~Secrets() = default;

namespace SecretValues {

QCoro::Task<QByteArray> bytesOnce(Secrets& secrets, QString name, int length) {
    if (const std::optional<QString> stored = co_await secrets.read(name)) {
        if (std::optional<QByteArray> bytes = fromBase64(stored->toLatin1()); bytes && !stored->isEmpty())
            co_return *bytes;
        throw SecretsException(QStringLiteral("A key kept in this computer's credential store is damaged."));
    }
    QByteArray fresh = QbCrypto::randomBytes(length);
    co_await secrets.write(name, QString::fromLatin1(base64(fresh)));
    co_return fresh;
}

} // namespace SecretValues
} // namespace qb
