#pragma once

#include "quillbrook/core/crypto/secrets.h"

#include <QMap>
#include <QString>

namespace qb::test {

// A Secrets held in memory: what the tests and the demo run give the session
// objects in place of the operating system's credential store.
class MemorySecrets : public qb::Secrets {
public:
    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<void> write(QString name, std::optional<QString> value) override;

    // What is stored now, for a test to look at or set up directly.
    QMap<QString, QString> values;
    // Counts of calls, to show what was read or written.
    int reads = 0;
    int writes = 0;
};

} // namespace qb::test
