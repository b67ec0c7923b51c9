#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb::test {

// Spins the event loop until `done` holds or `timeoutMs` passes; returns
// whether it held. Tests wait on real sockets and timers with this. The
// default limit is only a safety net for a wait that would never end: it
// returns as soon as `done` holds, and CI's machine may be heavily loaded.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs a task to completion on the event loop and returns its value,
// rethrowing its exception. Fails the calling test on time-out.
template <class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 60000);

void runTask(QCoro::Task<void> task, int timeoutMs = 60000);

// Implementation -----------------------------------------------------------

namespace detail {
[[noreturn]] void taskTimedOut(int timeoutMs);
}

template <class T>
T runTask(QCoro::Task<T> task, int timeoutMs) {
    // Shared, so a task that outlives a timed-out wait writes into live memory.
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    auto wrapper = [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<void> {
        try {
            s->value.emplace(co_await std::move(t));
        } catch (...) {
            s->error = std::current_exception();
        }
        s->finished = true;
    };
    auto running = wrapper(std::move(task), state);
    if (!waitUntil([&] { return state->finished; }, timeoutMs)) detail::taskTimedOut(timeoutMs);
    if (state->error) std::rethrow_exception(state->error);
    return std::move(*state->value);
}

} // namespace qb::test
