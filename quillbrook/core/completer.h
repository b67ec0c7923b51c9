#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qb {

// A one-shot promise whose result a coroutine awaits:
//
//   Completer<int> done;
//   connect(button, &QPushButton::clicked, this, [done]() mutable { done.complete(1); });
//   std::optional<int> r = co_await done.future();   // nullopt when cancelled
//
// Copies share one promise. The first complete() or cancel() settles it and
// later ones are ignored; when the last copy dies unsettled, it cancels, so an
// awaiting task never hangs on a promise nobody can keep any more.
//
// Waiting coroutines are resumed from the event loop, never from inside
// complete(): the code that completes (often a slot of the widget about to be
// deleted) finishes its own work before the awaiting task runs on.
// Meant for the GUI thread, like the widgets that complete it.
template <class T>
class Completer {
    struct Waiter {
        std::coroutine_handle<> handle;
        // Cleared when the awaiting frame is destroyed before its resumption
        // runs, so a queued resume never touches a dead coroutine.
        std::shared_ptr<bool> alive;
    };

    struct State {
        std::optional<T> value;
        bool completed = false;
        std::vector<Waiter> waiters;

        void settle(std::optional<T> result) {
            if (completed) return;
            completed = true;
            value = std::move(result);
            auto pending = std::move(waiters);
            waiters.clear();
            for (auto& w : pending) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [handle = w.handle, alive = w.alive] {
                        if (*alive) handle.resume();
                    },
                    Qt::QueuedConnection);
            }
        }
    };

    // One Owner per promise, shared by the copies of the Completer only (not
    // by futures), so its destruction means "the last copy died".
    struct Owner {
        std::shared_ptr<State> state = std::make_shared<State>();
        Owner() = default;
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() { state->settle(std::nullopt); }
    };

public:
    // What co_await works on; satisfies QCoro's Awaitable concept, so it can
    // be awaited inside a QCoro::Task.
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        Awaiter(Awaiter&&) noexcept = default;
        Awaiter& operator=(Awaiter&&) noexcept = default;
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (alive_) *alive_ = false;
        }

        bool await_ready() const noexcept { return state_->completed; }

        void await_suspend(std::coroutine_handle<> handle) {
            alive_ = std::make_shared<bool>(true);
            state_->waiters.push_back(Waiter{handle, alive_});
        }

        std::optional<T> await_resume() const { return state_->value; }

    private:
        std::shared_ptr<State> state_;
        std::shared_ptr<bool> alive_;
    };

    Completer() : owner_(std::make_shared<Owner>()) {}
    // Copies share the promise. Moves copy too, so no Completer is ever left
    // without one.
    Completer(const Completer&) = default;
    Completer& operator=(const Completer&) = default;

    // Settles the promise with a value; ignored when already settled.
    void complete(T value) { owner_->state->settle(std::optional<T>(std::move(value))); }

    // Settles the promise without a value: awaiters get nullopt.
    void cancel() { owner_->state->settle(std::nullopt); }

    bool isCompleted() const { return owner_->state->completed; }

    // May be awaited any number of times, before or after settling.
    Awaiter future() const { return Awaiter(owner_->state); }

private:
    std::shared_ptr<Owner> owner_;
};

} // namespace qb
