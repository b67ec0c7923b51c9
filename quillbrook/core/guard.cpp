#include "quillbrook/core/guard.h"

#include "quillbrook/core/qb_exception.h"

#include <QDebug>
#include <QLoggingCategory>

namespace qb {

Q_LOGGING_CATEGORY(lcGuard, "qb.guard")

namespace {

MessageSink& sink() {
    static MessageSink s;
    return s;
}

QCoro::Task<void> runReported(QCoro::Task<void> task, const char* where) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportCurrentException(where);
    }
}

} // namespace

void setMessageSink(MessageSink s) { sink() = std::move(s); }
bool hasMessageSink() { return bool(sink()); }

void reportCurrentException(const char* where) noexcept {
    const QString place = where ? QString::fromUtf8(where) : QStringLiteral("a task");
    try {
        throw;
    } catch (const QbException& e) {
        try {
            if (sink()) {
                sink()(e.message());
            } else {
                qCWarning(lcGuard).noquote() << place << "failed:" << e.message();
            }
        } catch (...) {
            qCCritical(lcGuard).noquote() << "the message sink itself failed while reporting" << e.message();
        }
    } catch (const std::exception& e) {
        qCCritical(lcGuard).noquote() << place << "failed unexpectedly:" << e.what();
    } catch (...) {
        qCCritical(lcGuard).noquote() << place << "failed with an unknown exception";
    }
}

void spawn(QCoro::Task<void>&& task, const char* where) {
    // The wrapper is eager and owns the task; dropping its handle lets the
    // coroutine finish on its own.
    runReported(std::move(task), where);
}

} // namespace qb
