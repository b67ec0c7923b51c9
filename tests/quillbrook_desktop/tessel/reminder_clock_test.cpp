#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_notifications.h"
#include "testkit/manual_tickers.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;

// 2026-01-05 is a Monday; 09:00 UTC is 10:00 in Lagos.
const QDateTime kMonday9 = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

ReminderRule rule(const QString& uuid, const QString& time, const QString& repeat = QStringLiteral("daily"),
                  QDate starts = QDate(2026, 1, 5)) {
    ReminderRule r;
    r.uuid = uuid;
    r.title = QStringLiteral("Study ") + uuid;
    r.body = QStringLiteral("Chemistry for 20 minutes");
    r.time = time;
    r.repeat = repeat;
    r.startsOn = starts;
    return r;
}

class ReminderClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<test::FakeLocalNotifications>(clock);
        library = fake.get();
        ReminderClock::setLibrary(std::move(fake));
    }
    void TearDown() override { ReminderClock::setLibrary(nullptr); }

    std::unique_ptr<ReminderClock> makeClock() {
        auto c = std::make_unique<ReminderClock>([this](const ReminderRule& r) { rung.append(r.uuid); },
                                                 [this] { return rules; }, clock, tickers.factory());
        return c;
    }
    // One 30-s check; waits for the plan it starts to settle.
    void check(ReminderClock& c) {
        ASSERT_EQ(tickers.fire(ReminderClock::kCheckMs), 1);
        settle();
    }
    // A plan on the fake library ends within a few turns of the event loop.
    static void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
    QList<int> scheduledIds() const {
        QList<int> ids;
        for (const auto& n : library->scheduled) ids.append(n.id);
        return ids;
    }

    test::FakeClock clock{kMonday9};
    test::ManualTickers tickers;
    test::FakeLocalNotifications* library = nullptr;
    QList<ReminderRule> rules;
    QStringList rung;
};

TEST_F(ReminderClockTest, PlansTheNextFortnightAndRingsADueRuleOnce) {
    ReminderRule noBody = rule(QStringLiteral("b"), QStringLiteral("10:30"), QStringLiteral("once"));
    noBody.body.reset();
    rules = {rule(QStringLiteral("a"), QStringLiteral("10:30")), noBody};
    auto c = makeClock();
    c->start();
    ASSERT_TRUE(waitUntil([&] { return library->scheduled.size() == 16; }));
    EXPECT_EQ(library->initialisations, 1);
    EXPECT_EQ(library->settings.appName, "Quillbrook");
    EXPECT_EQ(library->settings.appUserModelId, "Talvero.Quillbrook.Desktop");
    EXPECT_EQ(library->cancels.size(), ReminderClock::kIds);
    EXPECT_EQ(library->cancels.first(), 1000);
    EXPECT_EQ(library->cancels.last(), 1119);

    // Today's 10:30 (09:30 UTC) for both rules, then fourteen more days of "a".
    const auto& first = library->scheduled[0];
    EXPECT_EQ(first.id, 1000);
    EXPECT_EQ(first.at, QDateTime(QDate(2026, 1, 5), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(first.title, QStringLiteral("Study a"));
    EXPECT_EQ(first.body, QStringLiteral("Chemistry for 20 minutes"));
    EXPECT_EQ(first.payload, QStringLiteral(R"({"uuid":"a"})"));
    const auto& second = library->scheduled[1];
    EXPECT_EQ(second.id, 1001);
    EXPECT_EQ(second.at, first.at);
    EXPECT_EQ(second.body, ReminderClock::kNoBody);
    EXPECT_EQ(library->scheduled.last().at, QDateTime(QDate(2026, 1, 19), QTime(9, 30), Qt::UTC));

    // Rings come from the checks: nothing before 09:30, both once after.
    clock.advance(29 * 60'000);
    check(*c);
    EXPECT_TRUE(rung.isEmpty());
    clock.advance(2 * 60'000);
    check(*c);
    EXPECT_EQ(rung, (QStringList{"a", "b"}));
    clock.advance(30'000);
    check(*c);
    EXPECT_EQ(rung.size(), 2) << "rung once";
    EXPECT_EQ(library->schedules, 16) << "same rules, same day: not planned again";
}

TEST_F(ReminderClockTest, ARingWithinAMinuteIsNotScheduledButStillRings) {
    clock.setNow(kMonday9.addSecs(-30)); // 08:59:30 UTC; the rule rings at 09:00 UTC
    rules = {rule(QStringLiteral("soon"), QStringLiteral("10:00"), QStringLiteral("once"))};
    auto c = makeClock();
    c->start();
    ASSERT_TRUE(waitUntil([&] { return library->cancels.size() == ReminderClock::kIds; }));
    settle();
    EXPECT_TRUE(library->scheduled.isEmpty());
    clock.advance(31'000);
    check(*c);
    EXPECT_EQ(rung, QStringList{"soon"});
}

TEST_F(ReminderClockTest, AfterSleepRingsWhatFellOnTheLastCheckDayOrTheNextOnly) {
    rules = {rule(QStringLiteral("daily"), QStringLiteral("10:30")),
             rule(QStringLiteral("tuesday"), QStringLiteral("08:00"), QStringLiteral("once"), QDate(2026, 1, 6)),
             rule(QStringLiteral("wednesday"), QStringLiteral("08:00"), QStringLiteral("weekly"))};
    rules[2].days = {3};
    auto c = makeClock();
    c->start();
    clock.setNow(QDateTime(QDate(2026, 1, 7), QTime(12, 0), Qt::UTC)); // two days asleep
    check(*c);
    EXPECT_EQ(rung, (QStringList{"daily", "tuesday"})) << "one ring per rule; Wednesday lies beyond the day after";
}

TEST_F(ReminderClockTest, KeepsTheEarliest120AndReplansWhenTheDayOrTheRulesChange) {
    for (int i = 0; i < 10; ++i) rules.append(rule(QString::number(i), QStringLiteral("%1:00").arg(11 + i)));
    auto c = makeClock();
    c->start();
    ASSERT_TRUE(waitUntil([&] { return library->scheduled.size() == ReminderClock::kIds; }));
    settle();
    ASSERT_EQ(library->scheduled.size(), ReminderClock::kIds) << "150 ring times, 120 kept";
    EXPECT_EQ(scheduledIds().first(), 1000);
    EXPECT_EQ(scheduledIds().last(), 1119);
    EXPECT_TRUE(std::is_sorted(library->scheduled.begin(), library->scheduled.end(),
                               [](const auto& a, const auto& b) { return a.at < b.at; }));
    EXPECT_EQ(library->scheduled.last().at, QDateTime(QDate(2026, 1, 16), QTime(19, 0), Qt::UTC))
        << "12 days of ten, the last one's hour";

    // Only a body changed: the signature holds, nothing is planned.
    const int before = library->schedules;
    rules[0].body = QStringLiteral("Another text");
    check(*c);
    EXPECT_EQ(library->schedules, before);
    // A title changed: planned again.
    rules[0].title = QStringLiteral("Physics");
    check(*c);
    ASSERT_TRUE(waitUntil([&] { return library->schedules == before + ReminderClock::kIds; }));
    // A new day: planned again, the window moved on.
    clock.advance(24 * 3600'000LL);
    check(*c);
    ASSERT_TRUE(waitUntil([&] { return library->schedules == before + 2 * ReminderClock::kIds; }));
    EXPECT_EQ(library->scheduled.first().at, QDateTime(QDate(2026, 1, 6), QTime(10, 0), Qt::UTC));
    // No rules left: every id is cancelled and nothing scheduled.
    rules.clear();
    check(*c);
    ASSERT_TRUE(waitUntil([&] { return library->scheduled.isEmpty(); }));
}

TEST_F(ReminderClockTest, FailuresOfTheLibrary) {
    rules = {rule(QStringLiteral("a"), QStringLiteral("10:30"))};

    // A schedule that fails clears the plan; the next check plans from the start.
    library->failSchedule = 3;
    auto c = makeClock();
    c->start();
    ASSERT_TRUE(waitUntil([&] { return library->schedules == 3; }));
    ASSERT_TRUE(waitUntil([&] { return !c->planned(); }));
    check(*c);
    ASSERT_TRUE(waitUntil([&] { return library->scheduled.size() == 15; }));
    EXPECT_TRUE(c->planned());
}

TEST_F(ReminderClockTest, ALibraryThatCannotScheduleIsAskedOnceAndRingsGoOn) {
    library->initialiseAnswer = false;
    rules = {rule(QStringLiteral("a"), QStringLiteral("09:30"))}; // 08:30 UTC, already past
    auto c = makeClock();
    c->start();
    ASSERT_TRUE(waitUntil([&] { return library->initialisations == 1; }));
    settle();
    rules.append(rule(QStringLiteral("b"), QStringLiteral("10:20")));
    clock.advance(30 * 60'000);
    check(*c);
    EXPECT_EQ(rung, QStringList{"b"});
    EXPECT_EQ(library->initialisations, 1);
    EXPECT_EQ(library->schedules, 0);
    EXPECT_TRUE(library->cancels.isEmpty());
    EXPECT_TRUE(c->planned()) << "kept: not tried again until the rules or the day change";
}

TEST_F(ReminderClockTest, AnInitialisationThatThrowsIsNotRepeatedAndEveryPlanRetries) {
    library->initialiseThrows = true;
    rules = {rule(QStringLiteral("a"), QStringLiteral("10:30"))};
    auto c = makeClock();
    c->start();
    ASSERT_TRUE(waitUntil([&] { return library->initialisations == 1 && !c->planned(); }));
    check(*c);
    EXPECT_TRUE(waitUntil([&] { return !c->planned(); })) << "the same error again";
    EXPECT_EQ(library->initialisations, 1);
}

TEST_F(ReminderClockTest, TwoClocksShareOneInitialisationAndSignOutCancelsTheIds) {
    rules = {rule(QStringLiteral("a"), QStringLiteral("10:30"))};
    {
        auto first = makeClock();
        first->start();
        ASSERT_TRUE(waitUntil([&] { return library->scheduled.size() == 15; }));
    }
    auto second = makeClock();
    second->start();
    ASSERT_TRUE(waitUntil([&] { return library->cancels.size() == 2 * ReminderClock::kIds; }));
    ASSERT_TRUE(waitUntil([&] { return library->schedules == 30; }));
    EXPECT_EQ(library->initialisations, 1);
    EXPECT_EQ(scheduledIds().first(), 1000) << "the same ids again";

    test::runTask(ReminderClock::cancelAll());
    EXPECT_EQ(library->cancels.size(), 3 * ReminderClock::kIds);
    EXPECT_TRUE(library->scheduled.isEmpty());
}

TEST_F(ReminderClockTest, SignOutBeforeAnyPlanTouchesNothing) {
    test::runTask(ReminderClock::cancelAll());
    EXPECT_EQ(library->initialisations, 0);
    EXPECT_TRUE(library->cancels.isEmpty());
}

} // namespace
} // namespace qb
