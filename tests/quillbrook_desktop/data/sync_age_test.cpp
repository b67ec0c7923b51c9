#include "quillbrook_desktop/data/sync_age.h"

#include "testkit/fake_clock.h"
#include "testkit/manual_tickers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(SyncAge, MovesOnWithTheMinutesAndTellsOnlyWhenTheAgeReadsDifferently) {
    test::FakeClock clock;
    clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    test::ManualTickers tickers;
    Notifier session;
    std::optional<QDateTime> last;
    SyncAge age(session, [&] { return last; }, clock, tickers.factory());
    QSignalSpy told(&age, &Notifier::changed);
    EXPECT_EQ(age.age(), std::nullopt);

    last = clock.nowUtc();
    session.notifyListeners();
    EXPECT_EQ(age.age(), QStringLiteral("just now"));
    EXPECT_EQ(told.count(), 1);

    clock.advance(30'000);
    EXPECT_EQ(tickers.fire(SyncAge::kLookMs), 1);
    EXPECT_EQ(told.count(), 1) << "still just now";
    clock.advance(40'000);
    tickers.fire(SyncAge::kLookMs);
    EXPECT_EQ(age.age(), QStringLiteral("1 min ago"));
    EXPECT_EQ(age.at(), clock.nowUtc());
    EXPECT_EQ(told.count(), 2);
}

TEST(SyncAge, ReadsNothingOnceTheSessionIsGone) {
    test::FakeClock clock;
    test::ManualTickers tickers;
    auto session = std::make_unique<Notifier>();
    SyncAge age(*session, [] { return std::optional<QDateTime>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)); },
                clock, tickers.factory());
    session.reset();
    EXPECT_FALSE(tickers.active(SyncAge::kLookMs));
}

} // namespace
} // namespace qb
