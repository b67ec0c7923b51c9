#include "quillbrook/core/crypto/device_identity.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/json.h"

namespace qb {

QCoro::Task<DeviceIdentity> DeviceIdentity::load(Secrets& secrets) {
    DeviceIdentity identity;

    if (const std::optional<QString> stored = co_await secrets.read(QStringLiteral("device_secret"))) {
        std::optional<QByteArray> key = fromBase64(stored->toLatin1());
        if (!key || key->size() != QbCrypto::kKeyBytes)
            throw SecretsException(QStringLiteral("This computer's device key in the credential store is damaged."));
        identity.secretKey = std::move(*key);
    } else {
        identity.secretKey = QbCrypto::newX25519Secret();
        co_await secrets.write(QStringLiteral("device_secret"), QString::fromLatin1(base64(identity.secretKey)));
    }
    identity.publicKey = QString::fromLatin1(base64(QbCrypto::publicKeyFor(identity.secretKey)));

    if (const std::optional<QString> stored = co_await secrets.read(QStringLiteral("fingerprint"))) {
        identity.fingerprint = *stored;
    } else {
        const QByteArray installId = co_await SecretValues::bytesOnce(secrets, QStringLiteral("install_id"), 16);
        identity.fingerprint = QStringLiteral("windows-") + QString::fromLatin1(installId.toHex());
        co_await secrets.write(QStringLiteral("fingerprint"), identity.fingerprint);
    }
    co_return identity;
}

} // namespace qb
