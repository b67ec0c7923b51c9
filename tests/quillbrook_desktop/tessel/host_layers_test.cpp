#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/reminder_clock.h"
#include "quillbrook_desktop/tessel/tour.h"
#include "testkit/fake_notifications.h"
#include "testkit/manual_tickers.h"
#include "testkit/study_session.h"
#include "tessel_fixture.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeTesselRoutes;
using test::LabHarness;
using test::waitUntil;
using Reply = test::FakeHttpServer::Reply;

// 2026-01-05 09:00 UTC, a Monday (10:00 in Lagos).
const QDateTime kStart = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

// The host's moment card, tour and reminders over a stand-in shell, with the
// reminder clock on a fake clock and the scripted notifications library.
class HostLayersTest : public ::testing::Test, public test::TesselFixture {
protected:
    HostLayersTest() {
        auto fake = std::make_unique<test::FakeLocalNotifications>(clock);
        library = fake.get();
        ReminderClock::setLibrary(std::move(fake));
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        holder = new QWidget;
        layout->addWidget(holder);
        new QVBoxLayout(holder);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
    }
    ~HostLayersTest() override {
        delete host;
        ReminderClock::setLibrary(nullptr);
    }

    TesselHost* makeHost() {
        shell = new QWidget;
        TesselHostSeams seams;
        seams.tickers = tickers.factory();
        seams.players = [] { return std::make_unique<test::FakeAudioPlayer>(); };
        seams.clock = &clock;
        host = new TesselHost(*client, false, [this] { return rules; }, {}, shell, seams);
        holder->layout()->addWidget(host);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        LabHarness::settle();
        return host;
    }
    // The listener's hold check keeps the same 2-s beat as the wake-up and
    // the moment's wait, so each fire of 2 s counts it too.
    void wake() {
        EXPECT_EQ(tickers.fire(TesselHost::kWakeMs), 2);
        ASSERT_TRUE(waitUntil([&] { return host->ui()->tessel().loaded(); }));
        LabHarness::settle();
    }
    static ReminderRule dueRule() {
        ReminderRule r = ReminderRule::fromJson(Json{{"uuid", "r1"}, {"title", "Time to study"}, {"time", "10:05"},
                                                     {"starts_on", "2026-01-05"}, {"repeat", "daily"},
                                                     {"action", {{"kind", "study"}, {"label", "Study now"}}}});
        return r;
    }
    // The 30-s check after the rule's 09:05 UTC ring time.
    void ringTime() {
        clock.advance(6 * 60'000);
        EXPECT_EQ(tickers.fire(ReminderClock::kCheckMs), 1);
        LabHarness::settle();
    }

    test::FakeClock clock{kStart};
    test::ManualTickers tickers;
    test::FakeLocalNotifications* library = nullptr;
    QList<ReminderRule> rules;
    QWidget window;
    QWidget* holder;
    QWidget* shell = nullptr;
    TesselHost* host = nullptr;
};

TEST_F(HostLayersTest, AFirstRunTourStartsAfterTheWakeAndNoMomentIsFetched) {
    routes.setState(FakeTesselRoutes::availableState(
        {{"toured", false}, {"tour", Json::array({{{"title", "Welcome"}, {"text", "Let me show you around."}}})}}));
    makeHost();
    EXPECT_FALSE(host->tour());
    wake();
    EXPECT_TRUE(host->ui()->touring());
    ASSERT_TRUE(host->tour());
    EXPECT_TRUE(host->tour()->isVisible());
    EXPECT_EQ(host->tour()->geometry(), host->rect());
    EXPECT_EQ(tickers.fire(TesselHost::kMomentMs), 1) << "no moment timer, only the hold check";
    EXPECT_EQ(routes.count("GET", "/tessel/moment"), 0);

    // A due reminder does not cover the tour.
    rules = {dueRule()};
    ringTime();
    EXPECT_FALSE(host->ui()->moment());

    QTest::mouseClick(host->tour()->nextButton(), Qt::LeftButton);
    LabHarness::settle();
    EXPECT_FALSE(host->ui()->touring());
    EXPECT_FALSE(host->tour());
}

TEST_F(HostLayersTest, AMomentComesTwoSecondsAfterTheWakeUnlessThePanelOpened) {
    const Json moment = {{"id", 5}, {"title", "Welcome back"}, {"body", "Ready?"}, {"actions", Json::array()}};
    service.route("GET", "/tessel/moment", Reply::json(Json{{"moment", moment}}));

    // Shown in the card at the bottom right.
    makeHost();
    wake();
    EXPECT_EQ(routes.count("GET", "/tessel/moment"), 0);
    EXPECT_EQ(tickers.fire(TesselHost::kMomentMs), 2);
    ASSERT_TRUE(waitUntil([&] { return host->momentCard()->shownId() == 5; }));
    EXPECT_TRUE(host->momentCard()->isVisible());
    EXPECT_FALSE(host->tour());

    // The panel opened while the moment was on its way: it is not shown.
    delete host;
    host = nullptr;
    makeHost();
    wake();
    EXPECT_EQ(tickers.fire(TesselHost::kMomentMs), 2);
    host->toggle();
    ASSERT_TRUE(waitUntil([&] { return routes.count("GET", "/tessel/moment") == 2; }));
    LabHarness::settle();
    EXPECT_FALSE(host->ui()->moment());
    EXPECT_FALSE(host->momentCard()->shownId());
}

TEST_F(HostLayersTest, ADueReminderBecomesAMomentCardUnlessSomethingCoversTheWindow) {
    routes.setState(FakeTesselRoutes::availableState({{"voice", {{"available", true}, {"on", true}}}}));
    rules = {dueRule()};
    makeHost();
    wake();
    ASSERT_TRUE(waitUntil([&] { return library->schedules > 0; })) << "planned from the start";

    ringTime();
    ASSERT_TRUE(host->ui()->moment());
    const TesselMoment& m = *host->ui()->moment();
    EXPECT_EQ(m.id, 0);
    EXPECT_EQ(m.title, "Time to study");
    EXPECT_EQ(m.body, "");
    ASSERT_EQ(m.actions.size(), 1);
    EXPECT_EQ(m.actions[0].label(), "Study now");
    EXPECT_EQ(m.actions[0].kind(), "study");
    ASSERT_EQ(host->momentCard()->shownId(), 0);
    EXPECT_EQ(host->momentCard()->hearButton(), nullptr);
    host->ui()->showMoment(std::nullopt);

    // The panel open: no card.
    host->toggle();
    clock.advance(24 * 3600'000LL);
    EXPECT_EQ(tickers.fire(ReminderClock::kCheckMs), 1);
    EXPECT_FALSE(host->ui()->moment());
    host->toggle();

    // A test on screen: no card.
    test::StudySession session;
    StudyApp& app = session.open();
    AppScope::provide(&window, &app);
    app.setExamOnScreen(true);
    clock.advance(24 * 3600'000LL);
    EXPECT_EQ(tickers.fire(ReminderClock::kCheckMs), 1);
    EXPECT_FALSE(host->ui()->moment());
    app.setExamOnScreen(false);
    clock.advance(24 * 3600'000LL);
    EXPECT_EQ(tickers.fire(ReminderClock::kCheckMs), 1);
    EXPECT_TRUE(host->ui()->moment());
    delete host;
    host = nullptr;
    AppScope::provide(&window, nullptr);
}

TEST_F(HostLayersTest, WithoutATokenRemindersArePlannedButShowNoCard) {
    client->setToken(std::nullopt);
    rules = {dueRule()};
    makeHost();
    ASSERT_TRUE(host->reminderClock());
    ASSERT_TRUE(waitUntil([&] { return library->schedules == 15; }));
    ringTime();
    EXPECT_EQ(host->momentCard(), nullptr);
    EXPECT_EQ(host->findChild<MomentCard*>(), nullptr);
}

} // namespace
} // namespace qb
