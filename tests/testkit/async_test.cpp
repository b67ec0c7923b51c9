#include "testkit/async.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace qb::test {
namespace {

QCoro::Task<int> answerAfter(int ms, int value) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    if (value < 0) throw std::invalid_argument("negative");
    co_return value;
}

TEST(RunTask, ReturnsValueAndRethrows) {
    EXPECT_EQ(runTask(answerAfter(5, 42)), 42);
    EXPECT_THROW(runTask(answerAfter(5, -1)), std::invalid_argument);
}

TEST(RunTask, TimesOut) {
    EXPECT_THROW(runTask(answerAfter(2000, 1), 50), std::runtime_error);
}

} // namespace
} // namespace qb::test
