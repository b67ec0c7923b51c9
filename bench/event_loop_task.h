#pragma once

#include <qcoro/qcorotask.h>
#include <QEventLoop>

#include <exception>

namespace qb::bench {

// Runs a task to its end inside a real QEventLoop, as the program does. The
// tests' runTask polls the loop with a short sleep between turns, which
// would add that sleep to every network read of a timed exchange.
inline void runInEventLoop(QCoro::Task<void> task) {
    QEventLoop loop;
    std::exception_ptr error;
    bool finished = false;
    auto wrapper = [](QCoro::Task<void> t, QEventLoop& l, std::exception_ptr& e, bool& done) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        done = true;
        l.quit();
    };
    auto running = wrapper(std::move(task), loop, error, finished);
    if (!finished) loop.exec();
    if (error) std::rethrow_exception(error);
}

} // namespace qb::bench
