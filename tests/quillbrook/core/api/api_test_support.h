#pragma once

#include "quillbrook/core/api/api_client.h"
#include "testkit/async.h"
#include "testkit/fake_service.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>

namespace qb::test {

// Short limits, so failure paths finish quickly; a test that needs one of
// them to fire sets a delay well beyond it.
inline ApiTimeouts shortTimeouts() {
    ApiTimeouts t;
    t.jsonMs = 2000;
    t.multipartMs = 2000;
    t.importReadMs = 2000;
    t.transferMs = 2000;
    t.sealedMinMs = 2000;
    return t;
}

// Awaits a task and drops its value, so tables of calls share one type.
template <class T>
QCoro::Task<void> drop(QCoro::Task<T> task) {
    co_await std::move(task);
}

inline QCoro::Task<void> drop(QCoro::Task<void> task) { co_await std::move(task); }

// Runs the task and returns the exception it failed with (none if it
// succeeded).
template <class T>
std::exception_ptr failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The failure as a typed exception, or a test failure when it is another type.
template <class E>
std::optional<E> failureAs(std::exception_ptr failure) {
    if (!failure) {
        ADD_FAILURE() << "the call succeeded";
        return std::nullopt;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "failed with another exception: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "failed with an unknown exception";
    }
    return std::nullopt;
}

} // namespace qb::test
