#include "testkit/async.h"

#include <QEventLoop>
#include <QThread>

#include <stdexcept>
#include <string>

namespace qb::test {

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done()) QThread::msleep(1);
    }
    return true;
}

void runTask(QCoro::Task<void> task, int timeoutMs) {
    struct State {
        std::exception_ptr error;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    auto wrapper = [](QCoro::Task<void> t, std::shared_ptr<State> s) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            s->error = std::current_exception();
        }
        s->finished = true;
    };
    auto running = wrapper(std::move(task), state);
    if (!waitUntil([&] { return state->finished; }, timeoutMs)) detail::taskTimedOut(timeoutMs);
    if (state->error) std::rethrow_exception(state->error);
}

namespace detail {
void taskTimedOut(int timeoutMs) {
    throw std::runtime_error("task did not finish within " + std::to_string(timeoutMs) + " ms");
}
} // namespace detail

} // namespace qb::test
