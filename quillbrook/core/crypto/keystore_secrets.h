#pragma once

#include "quillbrook/core/crypto/secrets.h"

namespace qb {

// Secrets kept in the operating system's credential store (the Secret
// Service on Linux, through QtKeychain). The device's "db_key",
// "device_secret", "install_id" and "fingerprint" live here.
//
// There is deliberately no fallback: when no credential store answers, every
// read and write fails with SecretsException, rather than keeping keys in a
// plain file.
class KeystoreSecrets : public Secrets {
public:
    // `service` groups the entries in the store; tests pass their own so they
    // never touch the program's.
    explicit KeystoreSecrets(QString service = QStringLiteral("Quillbrook"));

    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<void> write(QString name, std::optional<QString> value) override;

private:
    QString service_;
};

} // namespace qb
