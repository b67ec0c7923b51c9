#pragma once

#include "quillbrook/core/crypto/secrets.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qb {

// This computer as the online service knows it: a fingerprint sent at
// sign-in, and an X25519 key pair to which content-pack keys are sealed.
struct DeviceIdentity {
    // "windows-" + 32 lower-case hex digits. The prefix is what the service
    // expects of every desktop client, whatever the operating system.
    QString fingerprint;
    // 32-byte X25519 private key. Stays in memory and in the secrets store.
    QByteArray secretKey;
    // Base64 of the 32-byte X25519 public key; sent as "public_key".
    QString publicKey;

    // Reads, or creates and keeps, "device_secret" (the private key, base64)
    // and "fingerprint" (from "install_id", 16 random bytes kept once). A
    // stored "device_secret" that is not a 32-byte key fails with
    // SecretsException rather than being replaced.
    static QCoro::Task<DeviceIdentity> load(Secrets& secrets);
};

} // namespace qb
