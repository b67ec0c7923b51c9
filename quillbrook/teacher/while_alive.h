#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace qb {

// Awaits a request made for an object that may be destroyed while it runs
// (a session dropped without being closed). When `alive` is false by the
// time the request ends, the awaiting coroutine is never resumed: its frame
// is left behind, and nothing touches the destroyed object. `keep` holds
// what the request itself uses (its client) until it has ended.
template <class T>
QCoro::Task<T> whileAlive(std::shared_ptr<const bool> alive, QCoro::Task<T> task,
                          std::shared_ptr<const void> keep = nullptr) {
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_await std::suspend_always{};
    keep.reset();
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*value);
}

inline QCoro::Task<void> whileAlive(std::shared_ptr<const bool> alive, QCoro::Task<void> task,
                                    std::shared_ptr<const void> keep = nullptr) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_await std::suspend_always{};
    keep.reset();
    if (failure) std::rethrow_exception(failure);
}

} // namespace qb
