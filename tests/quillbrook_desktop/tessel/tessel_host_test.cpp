#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "testkit/manual_animations.h"
#include "testkit/manual_tickers.h"
#include "tessel_fixture.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeTesselRoutes;
using test::LabHarness;
using test::runTask;
using test::waitUntil;

// A 1280 × 800 window holding a host around a stand-in shell.
struct HostWindow {
    HostWindow(ApiClient& client, test::ManualTickers& tickers, LifecycleSource* lifecycle = nullptr,
               std::function<QCoro::Task<void>()> sync = {}) {
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new QWidget;
        shell->setFocusPolicy(Qt::StrongFocus);
        TesselHostSeams seams;
        seams.tickers = tickers.factory();
        seams.lifecycle = lifecycle;
        seams.players = [] { return std::make_unique<test::FakeAudioPlayer>(); };
        host = new TesselHost(client, false, [] { return QList<ReminderRule>(); }, std::move(sync), shell, seams);
        layout->addWidget(host);
        window.show();
        window.activateWindow();
        QTest::qWaitForWindowActive(&window);
        LabHarness::settle();
    }
    QWidget window;
    QWidget* shell;
    TesselHost* host;
};

class TesselHostTest : public ::testing::Test, public test::TesselFixture {
protected:
    test::ManualTickers tickers;
    test::ManualAnimations animations;
};

TEST_F(TesselHostTest, WithoutATokenTheShellStandsAlone) {
    client->setToken(std::nullopt);
    HostWindow w(*client, tickers);
    EXPECT_EQ(w.host->ui(), nullptr);
    EXPECT_EQ(TesselScope::maybeRead(w.shell), nullptr);
    EXPECT_EQ(w.host->findChild<TesselPanel*>(), nullptr);
    EXPECT_FALSE(tickers.active(TesselHost::kWakeMs));
    w.host->toggle();
    EXPECT_EQ(TesselUi::active(), nullptr);
    EXPECT_EQ(w.shell->geometry(), w.host->rect());
}

TEST_F(TesselHostTest, WakesTwoSecondsAfterStartAndTogglesThePanel) {
    HostWindow w(*client, tickers);
    TesselUi* ui = w.host->ui();
    ASSERT_TRUE(ui);
    EXPECT_EQ(TesselUi::active(), ui);
    EXPECT_EQ(TesselScope::maybeRead(w.shell), ui);
    EXPECT_FALSE(w.host->column()->isVisible()) << "closed and not loaded: not laid out";
    // The wake-up and the listener's hold check share the 2-s beat.
    EXPECT_EQ(tickers.fire(TesselHost::kWakeMs), 2);
    ASSERT_TRUE(waitUntil([&] { return ui->tessel().loaded(); }));
    EXPECT_EQ(tickers.fire(TesselHost::kMomentMs), 2) << "the moment's 2 s, and the hold check";
    EXPECT_EQ(tickers.fire(TesselHost::kWakeMs), 1) << "one wake-up, one moment; the hold check goes on";
    LabHarness::settle();
    EXPECT_TRUE(w.host->column()->isVisible()) << "loaded: kept built off-screen";
    EXPECT_GE(w.host->column()->x(), w.host->width());

    w.host->toggle();
    LabHarness::settle();
    animations.advanceBy(TesselHost::kSlideMs);
    EXPECT_TRUE(ui->open());
    EXPECT_EQ(w.host->column()->geometry(), QRect(1280 - 440, 0, 440, 800));
    EXPECT_DOUBLE_EQ(w.host->scrimOpacity(), 1);

    // A tap on the scrim hides; Esc inside the panel hides; Ctrl+J toggles.
    QTest::mouseClick(w.host->scrim(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(ui->open());
    w.host->toggle();
    LabHarness::settle();
    w.host->panel()->input()->setFocus();
    QTest::keyClick(w.host->panel()->input(), Qt::Key_Escape);
    EXPECT_FALSE(ui->open());
    w.host->toggle();
    LabHarness::settle();
    w.host->panel()->input()->setFocus();
    QTest::keyClick(w.host->panel()->input(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_FALSE(ui->open());
    LabHarness::settle();
    animations.advanceBy(TesselHost::kSlideMs);
    EXPECT_EQ(w.host->column()->x(), 1280 + 20);
    EXPECT_DOUBLE_EQ(w.host->scrimOpacity(), 0);
}

TEST_F(TesselHostTest, AnOfflineWakeGoesNoFurther) {
    service.route("GET", "/tessel/state", test::FakeHttpServer::Reply{.dropConnection = true});
    HostWindow w(*client, tickers);
    tickers.fire(TesselHost::kWakeMs);
    ASSERT_TRUE(waitUntil([&] { return w.host->ui()->tessel().offline(); }));
    LabHarness::settle();
    EXPECT_EQ(routes.count("GET", "/tessel/moment"), 0);
    EXPECT_FALSE(w.host->ui()->touring());
}

TEST_F(TesselHostTest, TypedTextAndPhotoSurviveClosingAndReopening) {
    HostWindow w(*client, tickers);
    tickers.fire(TesselHost::kWakeMs);
    ASSERT_TRUE(waitUntil([&] { return w.host->ui()->tessel().loaded(); }));
    w.host->toggle();
    LabHarness::settle();
    QTest::keyClicks(w.host->panel()->input(), "half typed");
    w.host->panel()->setPhoto(QByteArray("PNG"));
    w.host->toggle();
    LabHarness::settle();
    w.host->toggle();
    LabHarness::settle();
    EXPECT_EQ(w.host->panel()->input()->toPlainText(), "half typed");
    EXPECT_EQ(w.host->panel()->photo(), QByteArray("PNG"));
}

TEST_F(TesselHostTest, HidingTheWindowEndsHandsFreeTalk) {
    ManualLifecycle lifecycle;
    HostWindow w(*client, tickers, &lifecycle);
    w.host->ui()->startConversation();
    lifecycle.set(Lifecycle::inactive);
    EXPECT_TRUE(w.host->ui()->conversation()) << "a window behind another counts as shown";
    lifecycle.set(Lifecycle::hidden);
    EXPECT_FALSE(w.host->ui()->conversation());
    lifecycle.set(Lifecycle::resumed);
    w.host->ui()->startConversation();
    lifecycle.set(Lifecycle::paused);
    EXPECT_FALSE(w.host->ui()->conversation());
}

TEST_F(TesselHostTest, DisposingAHostLeavesAnothersControllerActive) {
    auto first = std::make_unique<HostWindow>(*client, tickers);
    HostWindow second(*client, tickers);
    ASSERT_EQ(TesselUi::active(), second.host->ui());
    first.reset();
    EXPECT_EQ(TesselUi::active(), second.host->ui());
}

TEST_F(TesselHostTest, RefreshStartsOneSync) {
    int syncs = 0;
    HostWindow w(*client, tickers, nullptr, [&syncs]() -> QCoro::Task<void> {
        ++syncs;
        co_return;
    });
    routes.answer(Json{{"conversation", "c1"}, {"message", {{"id", 1}}}, {"refresh", Json::array({"plan", "progress"})}});
    runTask(w.host->ui()->send("plan my week"));
    EXPECT_EQ(syncs, 1);
}

TEST_F(TesselHostTest, BesideAsksOnlyAfterItsSyncSettles) {
    HostWindow w(*client, tickers);
    Completer<bool> synced;
    auto before = [](Completer<bool> s) -> QCoro::Task<void> { co_await s.future(); }(synced);
    auto closed = start(showTesselBeside(w.shell, *w.host->ui(), "Why is B right?", std::move(before), 42));
    ASSERT_TRUE(waitUntil([&] { return w.host->ui()->tessel().loaded(); }));
    LabHarness::settle();
    EXPECT_EQ(routes.asks().size(), 0);
    auto* layer = w.window.findChild<QWidget*>("TesselBeside");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->accessibleName(), "Close Tessel");
    auto* panel = layer->findChild<TesselPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry().width(), 440);
    EXPECT_EQ(panel->geometry().height(), 800);
    synced.complete(true);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }));
    const Json body = parseJson(routes.asks()[0].body);
    EXPECT_EQ(body["question"], "Why is B right?");
    EXPECT_EQ(body["question_id"], 42);
    EXPECT_FALSE(*closed);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(waitUntil([&] { return *closed; }));
}

} // namespace
} // namespace qb
