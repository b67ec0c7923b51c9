#include "testkit/memory_secrets.h"

namespace qb::test {

QCoro::Task<std::optional<QString>> MemorySecrets::read(QString name) {
    ++reads;
    if (const auto it = values.constFind(name); it != values.constEnd()) co_return *it;
    co_return std::nullopt;
}

QCoro::Task<void> MemorySecrets::write(QString name, std::optional<QString> value) {
    ++writes;
    if (value)
        values.insert(name, *value);
    else
        values.remove(name);
    co_return;
}

} // namespace qb::test
