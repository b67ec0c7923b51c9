#include "quillbrook/core/crypto/signed_token.h"

#include "quillbrook/core/crypto/qb_crypto.h"

namespace qb {

std::optional<Json> verifySignedToken(QStringView token, QByteArrayView publicKey) noexcept {
    try {
        if (publicKey.size() != QbCrypto::kKeyBytes) return std::nullopt;
        // base64url text is ASCII; anything else cannot be a token, and would
        // not survive the Latin-1 conversion below unchanged.
        for (QChar c : token)
            if (c.unicode() > 0x7f) return std::nullopt;
        const qsizetype dot = token.indexOf(u'.');
        if (dot < 0 || token.indexOf(u'.', dot + 1) >= 0) return std::nullopt;
        const QByteArray head = token.first(dot).toLatin1();
        const QByteArray tail = token.sliced(dot + 1).toLatin1();

        const std::optional<QByteArray> signature = fromBase64Url(tail);
        if (!signature || !QbCrypto::verifyEd25519(head, *signature, publicKey)) return std::nullopt;

        const std::optional<QByteArray> payload = fromBase64Url(head);
        if (!payload) return std::nullopt;
        Json value = parseJson(*payload);
        if (!value.is_object()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace qb
