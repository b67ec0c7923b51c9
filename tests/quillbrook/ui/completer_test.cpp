#include "quillbrook/core/completer.h"

#include "testkit/async.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qb {
namespace {

// Awaits the future and writes down what it got.
QCoro::Task<void> awaitInto(Completer<int>::Awaiter future, std::vector<std::optional<int>>* got) {
    got->push_back(co_await std::move(future));
}

TEST(Completer, ResumesTheAwaiterFromTheEventLoopNotFromComplete) {
    Completer<int> completer;
    std::vector<std::optional<int>> got;
    auto task = awaitInto(completer.future(), &got);

    completer.complete(7);
    EXPECT_TRUE(completer.isCompleted());
    EXPECT_TRUE(got.empty()) << "resumed inside complete()";

    ASSERT_TRUE(test::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<std::optional<int>>{7}));
}

TEST(Completer, FirstSettlementWinsAndLateAwaitersGetIt) {
    Completer<int> completer;
    Completer<int> copy = completer;
    copy.complete(1);
    completer.complete(2);
    completer.cancel();
    EXPECT_TRUE(completer.isCompleted());

    // Awaited after it settled: no suspension, same value.
    EXPECT_EQ(test::runTask([](Completer<int> c) -> QCoro::Task<std::optional<int>> {
                  co_return co_await c.future();
              }(completer)),
              std::optional<int>(1));
}

TEST(Completer, CancelGivesNullopt) {
    Completer<int> completer;
    std::vector<std::optional<int>> got;
    auto task = awaitInto(completer.future(), &got);
    completer.cancel();
    ASSERT_TRUE(test::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got.front(), std::nullopt);
}

TEST(Completer, LastCopyDyingUnsettledCancels) {
    std::vector<std::optional<int>> got;
    QCoro::Task<void> task;
    {
        Completer<int> completer;
        task = awaitInto(completer.future(), &got);
        {
            Completer<int> copy = completer;
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(got.empty()) << "a surviving copy still holds the promise";
    }
    ASSERT_TRUE(test::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got.front(), std::nullopt);
}

TEST(Completer, EveryAwaiterIsResumed) {
    Completer<int> completer;
    std::vector<std::optional<int>> got;
    auto a = awaitInto(completer.future(), &got);
    auto b = awaitInto(completer.future(), &got);
    completer.complete(3);
    ASSERT_TRUE(test::waitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::optional<int>>{3, 3}));
}

} // namespace
} // namespace qb
