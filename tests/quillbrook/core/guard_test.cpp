#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "testkit/async.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace qb {
namespace {

class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageSink([this](const QString& m) { shown.append(m); });
    }
    void TearDown() override { setMessageSink({}); }
    QStringList shown;
};

class Emitter : public QObject {
    Q_OBJECT
signals:
    void fired(int value);
};

TEST_F(GuardTest, ExceptionInSlotIsShownAndTheProcessLives) {
    Emitter emitter;
    QObject context;
    int after = 0;
    connectGuarded(&emitter, &Emitter::fired, &context, [](int v) {
        if (v == 1) throw QbException(QStringLiteral("That test is closed."));
        throw std::runtime_error("internal");
    });
    QObject::connect(&emitter, &Emitter::fired, &context, [&](int) { ++after; });
    emit emitter.fired(1);
    emit emitter.fired(2);  // not a QbException: logged, not shown
    EXPECT_EQ(shown, QStringList{QStringLiteral("That test is closed.")});
    EXPECT_EQ(after, 2);  // the later slot still ran each time
}

TEST_F(GuardTest, ExceptionInTimerCallbackIsCaught) {
    bool ran = false;
    QTimer::singleShot(0, guard([&] {
        ran = true;
        throw QbException(QStringLiteral("Timer failed."));
    }));
    ASSERT_TRUE(test::waitUntil([&] { return ran; }));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Timer failed.")});
}

QCoro::Task<void> failLater(bool& reached) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
    reached = true;
    throw QbException(QStringLiteral("Sync did not finish."));
}

TEST_F(GuardTest, SpawnedTaskFailureIsReportedNotLost) {
    bool reached = false;
    spawn(failLater(reached), "sync");
    EXPECT_TRUE(shown.isEmpty());  // still running
    ASSERT_TRUE(test::waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_TRUE(reached);
    EXPECT_EQ(shown.first(), QStringLiteral("Sync did not finish."));
}

TEST(Guarded, ReturnsWhetherTheWorkSucceeded) {
    EXPECT_TRUE(guarded([] {}));
    EXPECT_FALSE(guarded([] { throw 42; }));
}

} // namespace
} // namespace qb

#include "guard_test.moc"
