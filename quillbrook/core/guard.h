#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>

namespace qb {

// No exception may cross the Qt event loop. Every slot, timer callback and
// task started from the UI runs inside guarded() or spawn(): a QbException
// becomes its message on screen (through the sink the UI installs), anything
// else a logged error, and the process goes on.

// Where user-facing messages go. The default logs them; the desktop
// application installs a sink that shows them on screen.
using MessageSink = std::function<void(const QString& message)>;
void setMessageSink(MessageSink sink);
// Whether a sink other than the log is installed.
bool hasMessageSink();

// Reports the exception being handled; call only from inside a catch block.
// `where` names the work that failed, for the log.
void reportCurrentException(const char* where = nullptr) noexcept;

// Runs fn, reporting anything it throws. Returns false when it threw.
template <class F>
bool guarded(F&& fn, const char* where = nullptr) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        reportCurrentException(where);
        return false;
    }
}

// Wraps a callable so that every call runs guarded: for connect() and timers.
template <class F>
auto guard(F fn, const char* where = nullptr) {
    return [fn = std::move(fn), where](auto&&... args) mutable {
        guarded([&] { fn(std::forward<decltype(args)>(args)...); }, where);
    };
}

// Starts a task whose failure is reported instead of lost. The task runs on
// (it is started eagerly); the caller does not await it.
void spawn(QCoro::Task<void>&& task, const char* where = nullptr);

// A connect() whose slot runs guarded.
template <class Sender, class Signal, class F>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, const QObject* context, F fn,
                                       const char* where = nullptr) {
    return QObject::connect(sender, signal, context, guard(std::move(fn), where));
}

} // namespace qb
