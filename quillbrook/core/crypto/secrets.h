#pragma once

#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// A secrets store failed: the credential store did not answer, refused
// access, or holds a value that cannot be what was stored. The message never
// contains a secret.
class SecretsException : public QbException {
public:
    using QbException::QbException;

    // The credential store did not answer (in time, or at all).
    static SecretsException noAnswer();
};

// The abstract store of named secret texts. Each session object is given one.
class Secrets {
public:
    virtual ~Secrets();

    // The text stored under `name`, or nullopt when there is none.
    virtual QCoro::Task<std::optional<QString>> read(QString name) = 0;
    // Stores `value` under `name`; nullopt removes the entry.
    virtual QCoro::Task<void> write(QString name, std::optional<QString> value) = 0;
};

namespace SecretValues {

// The base64 decoding of the value under `name` when there is one; otherwise
// `length` fresh random bytes, stored under `name` as base64 and returned.
// A stored value that is not base64 fails with SecretsException rather than
// being replaced: it may be the only copy of a key that opens data.
QCoro::Task<QByteArray> bytesOnce(Secrets& secrets, QString name, int length);

// The bytes of a value bytesOnce stored; SecretsException when it is not
// base64.
QByteArray bytesOf(const QString& stored);

} // namespace SecretValues

} // namespace qb
