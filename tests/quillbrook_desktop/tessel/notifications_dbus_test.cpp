#include "quillbrook_desktop/tessel/local_notifications.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_notification_service.h"
#include "testkit/manual_tickers.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::runTask;
using test::waitUntil;

// Runs under dbus-run-session: the session bus is the test's own.
class NotificationsDbusTest : public ::testing::Test {
protected:
    void SetUp() override {
        address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (address.isEmpty()) GTEST_SKIP() << "no session bus (run through dbus-run-session)";
    }

    // The program's side on a connection of its own.
    std::unique_ptr<FreedesktopNotifications> client() {
        static int n = 0;
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("client-%1").arg(++n));
        return std::make_unique<FreedesktopNotifications>(bus, clock, tickers.factory());
    }

    static LocalNotification at(int id, const QDateTime& when, const QString& title = QStringLiteral("Study")) {
        return LocalNotification{id, title, QStringLiteral("Open Quillbrook to start."), when, QStringLiteral("{}")};
    }

    QString address;
    test::FakeClock clock;
    test::ManualTickers tickers;
};

TEST_F(NotificationsDbusTest, WithoutAServiceItDoesNotInitialiseAndRefusesEverything) {
    auto notes = client();
    EXPECT_FALSE(runTask(notes->initialise(NotificationSettings{})));
    EXPECT_THROW(runTask(notes->schedule(at(1000, clock.nowUtc().addSecs(60)))), NotificationError);
    EXPECT_THROW(runTask(notes->cancel(1000)), NotificationError);
}

TEST_F(NotificationsDbusTest, ShowsEachItemWhenItComesDueAndCancelsByIdentifier) {
    test::FakeNotificationService service;
    ASSERT_TRUE(service.registerOn(address));
    auto notes = client();
    ASSERT_TRUE(runTask(notes->initialise(NotificationSettings{})));

    const QDateTime now = clock.nowUtc();
    EXPECT_THROW(runTask(notes->schedule(at(1000, now))), NotificationError) << "a time not in the future";
    runTask(notes->schedule(at(1001, now.addSecs(600), QStringLiteral("Later"))));
    runTask(notes->schedule(at(1000, now.addSecs(10), QStringLiteral("Soon"))));
    runTask(notes->schedule(at(1002, now.addSecs(20), QStringLiteral("Dropped"))));
    EXPECT_EQ(notes->waiting(), (QList<int>{1000, 1002, 1001}));
    EXPECT_EQ(notes->nextCheckMs(), 10'000) << "aimed at the first item";
    runTask(notes->cancel(1002));
    runTask(notes->cancel(4242)); // unknown: no error
    EXPECT_EQ(notes->waiting(), (QList<int>{1000, 1001}));

    clock.advance(10'000);
    EXPECT_EQ(tickers.fire(10'000), 1);
    ASSERT_TRUE(waitUntil([&] { return service.shown.size() == 1; }));
    EXPECT_EQ(service.shown[0].summary, QStringLiteral("Soon"));
    EXPECT_EQ(service.shown[0].body, QStringLiteral("Open Quillbrook to start."));
    EXPECT_EQ(service.shown[0].app, QStringLiteral("Quillbrook"));
    EXPECT_EQ(notes->nextCheckMs(), FreedesktopNotifications::kRecheckMs) << "600 s away: looked at every 30 s";

    // A clock that jumped (the computer slept): the next look shows it.
    clock.advance(3600'000);
    EXPECT_EQ(tickers.fire(FreedesktopNotifications::kRecheckMs), 1);
    ASSERT_TRUE(waitUntil([&] { return service.shown.size() == 2; }));
    EXPECT_EQ(service.shown[1].summary, QStringLiteral("Later"));
    EXPECT_TRUE(notes->waiting().isEmpty());
    EXPECT_EQ(notes->nextCheckMs(), 0);

    // Cancelling a shown one closes it at the service.
    const uint shownId = service.shown[0].id;
    ASSERT_TRUE(waitUntil([&] { return notes->isShown(1000); }));
    runTask(notes->cancel(1000));
    ASSERT_TRUE(waitUntil([&] { return service.closed.size() == 1; }));
    EXPECT_EQ(service.closed[0], shownId);
}

} // namespace
} // namespace qb
