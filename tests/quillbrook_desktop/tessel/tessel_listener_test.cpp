#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_recorder.h"
#include "testkit/manual_animations.h"
#include "testkit/manual_tickers.h"
#include "testkit/study_session.h"
#include "tessel_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeHttpServer;
using test::FakeRecorder;
using test::FakeTesselRoutes;
using test::LabHarness;
using test::runTask;
using test::waitUntil;

// The speech bundle laid out with the stand-in library, as an install
// leaves it.
void installStandIn(const QString& dir) {
    QDir().mkpath(dir + "/lib");
    QDir().mkpath(dir + "/model/am");
    QFile::copy(QStringLiteral(QB_STAND_IN_VOSK), dir + "/lib/libvosk.so");
}

// A host around a stand-in shell under the desktop preferences, its
// listener on the stand-in speech library and the fake microphone.
class TesselListenerTest : public ::testing::Test, public test::TesselFixture {
protected:
    void build(bool heyOn, StudyApp* study = nullptr) {
        prefs = DeskPrefs::load(data.path());
        prefs->update({.heyTessel = heyOn});
        window.resize(1280, 800);
        PrefsScope::provide(&window, prefs.get());
        if (study) AppScope::provide(&window, study);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new QWidget;
        TesselHostSeams seams;
        seams.tickers = tickers.factory();
        seams.lifecycle = &lifecycle;
        seams.players = [] { return std::make_unique<test::FakeAudioPlayer>(); };
        seams.heyBase = data.path();
        seams.listeners = [this](QString base) {
            HeyTesselSeams s;
            s.digest = QString(64, u'0');
            s.site = site;
            s.worker = QStringLiteral(QB_HEY_WORKER);
            s.clock = &clock;
            s.recorders = [this] {
                auto made = std::make_unique<FakeRecorder>();
                mic = made.get();
                return made;
            };
            return std::make_unique<HeyTessel>(base, s);
        };
        host = new TesselHost(*client, false, [] { return QList<ReminderRule>(); }, {}, shell, seams);
        host->panel()->setVoiceSeams([this] {
            auto made = std::make_unique<FakeRecorder>();
            talk = made.get();
            return made;
        }, &clock);
        layout->addWidget(host);
        window.show();
        LabHarness::settle();
    }
    void wake() {
        tickers.fire(TesselHost::kWakeMs);
        ASSERT_TRUE(waitUntil([&] { return host->ui()->tessel().loaded(); }));
        LabHarness::settle();
    }
    HeyTessel& hey() { return *host->listener(); }
    QString lastAsk() {
        const auto asks = routes.asks();
        return asks.isEmpty() ? QString() : QString::fromStdString(parseJson(asks.last().body).value("question", ""));
    }

    QTemporaryDir data;
    QString site = QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort());
    std::unique_ptr<DeskPrefs> prefs;
    test::ManualTickers tickers;
    test::ManualAnimations animations;
    ManualLifecycle lifecycle;
    test::FakeClock clock;
    QWidget window;
    QWidget* shell = nullptr;
    TesselHost* host = nullptr;
    FakeRecorder* mic = nullptr;
    FakeRecorder* talk = nullptr;
};

TEST_F(TesselListenerTest, EachWakePhraseOpensThePanelAndAsksOrListens) {
    build(false);
    wake();
    EXPECT_EQ(HeyTessel::active(), &hey());
    const QString name = host->ui()->tessel().name();
    struct Case {
        QString words;
        std::optional<QString> greeting;
        std::optional<QString> sent; // none: the panel records the question
    };
    const Case cases[] = {
        {"", std::nullopt, std::nullopt},
        {"explain", std::nullopt, std::nullopt}, // one word is as good as none
        {"", "Good morning", "Good morning, " + name + "!"},
        {"explain", "Hi", "Hi, " + name + "!"},
        {"what is  osmosis", "Hello", "Hello, " + name + "! what is  osmosis"},
        {"what is osmosis", std::nullopt, "what is osmosis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        const int asks = routes.asks().size();
        hey().onHeard(c.words, c.greeting);
        EXPECT_TRUE(host->ui()->open());
        EXPECT_TRUE(host->ui()->conversation());
        if (c.sent) {
            ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == asks + 1; }));
            EXPECT_EQ(lastAsk(), *c.sent);
            EXPECT_EQ(parseJson(routes.asks().last().body).value("talk", ""), "turn");
            ASSERT_TRUE(waitUntil([&] { return !host->ui()->tessel().thinking(); }));
        } else {
            ASSERT_TRUE(waitUntil([&] { return host->panel()->recording(); }));
            EXPECT_EQ(routes.asks().size(), asks);
        }
        // Heard again mid-conversation: ignored.
        hey().onHeard("what is osmosis", std::nullopt);
        LabHarness::settle();
        EXPECT_EQ(routes.asks().size(), asks + (c.sent ? 1 : 0));
        host->ui()->endConversation();
        host->ui()->hide();
        ASSERT_TRUE(waitUntil([&] { return !host->panel()->recording() && !host->ui()->tessel().thinking(); }));
    }
}

TEST_F(TesselListenerTest, HoldsFollowTheAssistantAndTheWindow) {
    build(false);
    lifecycle.set(Lifecycle::hidden);
    EXPECT_TRUE(hey().holds().contains("hidden"));
    lifecycle.set(Lifecycle::inactive);
    EXPECT_FALSE(hey().holds().contains("hidden"));
    host->ui()->startConversation();
    EXPECT_TRUE(hey().holds().contains("conversation"));
    host->ui()->endConversation();
    EXPECT_TRUE(hey().holds().isEmpty());
}

TEST_F(TesselListenerTest, ATestOnScreenHoldsTheListenerAndEndsTheConversation) {
    test::StudySession session;
    StudyApp& study = session.signedIn();
    build(false, &study);
    host->ui()->startConversation();
    study.setExamOnScreen(true);
    tickers.fire(TesselHost::kHoldCheckMs);
    EXPECT_TRUE(hey().holds().contains("exam"));
    EXPECT_FALSE(host->ui()->conversation());
    study.setExamOnScreen(false);
    tickers.fire(TesselHost::kHoldCheckMs);
    EXPECT_TRUE(hey().holds().isEmpty());
}

TEST_F(TesselListenerTest, AStartMarkerFromTheLastRunSwitchesThePreferenceOff) {
    build(true);
    installStandIn(hey().dir());
    QFile marker(hey().marker());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    wake();
    EXPECT_FALSE(prefs->heyTessel());
    EXPECT_EQ(hey().message(),
              "\"Hey Tessel\" stopped after a problem on this computer, so it is off. Switch it on to try again.");
    EXPECT_EQ(hey().state(), HeyState::off);
    EXPECT_FALSE(hey().enabled());
}

TEST_F(TesselListenerTest, OnAtTheWakeOrLaterItListensAndIsReArmed) {
    build(true);
    installStandIn(hey().dir());
    wake();
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::listening; }));
    lifecycle.set(Lifecycle::hidden);
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::paused; }));
    lifecycle.set(Lifecycle::resumed);
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::listening; }));
    runTask(hey().disable());

    // Switched on later, as the settings tile does: the host's check still
    // re-arms a microphone gone silent.
    runTask(hey().enable());
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::listening; }));
    const int starts = mic->starts;
    clock.advance(HeyTessel::kStaleMs + 1);
    EXPECT_EQ(tickers.fire(TesselHost::kHoldCheckMs), 2) << "the hold check, and the moment's wait on the same beat";
    ASSERT_TRUE(waitUntil([&] { return mic->starts == starts + 1; }));
}

TEST_F(TesselListenerTest, TheUnavailableAssistantNeverListens) {
    routes.setState(FakeTesselRoutes::availableState({{"available", false}}));
    build(true);
    installStandIn(hey().dir());
    wake();
    runTask(hey().settled());
    EXPECT_EQ(hey().state(), HeyState::off);
    EXPECT_EQ(mic, nullptr);
}

// ---- The settings tile ------------------------------------------------------------

TEST_F(TesselListenerTest, TheTileShowsEachStateAndHoldsItsSwitchWhileDownloading) {
    build(false);
    wake();
    auto* tile = new HeyTesselTile(&host->ui()->tessel());
    window.layout()->addWidget(tile);
    LabHarness::settle();
    ASSERT_TRUE(tile->isVisible());
    const QString name = host->ui()->tessel().name();
    EXPECT_EQ(tile->title(), "\"Hey " + name + "\"");
    EXPECT_EQ(tile->subtitle(), "Say \"Hey " + name +
                                    "\" while Quillbrook is open, and ask. It listens on this computer only: nothing "
                                    "leaves it until it hears its name, and never during a test. A 55 MB download the "
                                    "first time.");
    EXPECT_FALSE(tile->toggle()->isChecked());

    // Switching it on with no bundle reachable: the download fails, in red.
    QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    EXPECT_TRUE(prefs->heyTessel());
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::failed; }));
    LabHarness::settle();
    EXPECT_EQ(tile->subtitle(), "\"Hey Tessel\" needs the internet once to download. Try again when you are online.");
    EXPECT_TRUE(tile->subtitleRed());
    EXPECT_FALSE(tile->earListening());

    // Installed: it starts and listens.
    installStandIn(hey().dir());
    runTask(hey().enable());
    LabHarness::settle();
    EXPECT_EQ(tile->subtitle(), "Listening for \"Hey " + name + "\" while Quillbrook is open");
    EXPECT_FALSE(tile->subtitleRed());
    EXPECT_TRUE(tile->earListening());
    host->ui()->startConversation();
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::paused; }));
    LabHarness::settle();
    EXPECT_EQ(tile->subtitle(), "Resting during tests and while you talk");
    host->ui()->endConversation();

    // Off by the switch.
    QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    EXPECT_FALSE(prefs->heyTessel());
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::off; }));
}

TEST_F(TesselListenerTest, WhileDownloadingTheTileShowsItsRingAndItsSwitchTurnsItOff) {
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    std::function<void()> answer;
    server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip",
                 FakeHttpServer::Reply{.status = 404, .held = [&](std::function<void()> send) { answer = send; }});
    site = server.baseUrl().toString();
    build(false);
    wake();
    auto* tile = new HeyTesselTile(&host->ui()->tessel());
    window.layout()->addWidget(tile);
    LabHarness::settle();
    QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    ASSERT_EQ(hey().state(), HeyState::downloading);
    LabHarness::settle();
    EXPECT_EQ(tile->subtitle(), "Downloading the listener: 0% of 55 MB");
    EXPECT_TRUE(tile->showsProgress());
    // A download that does not move can be switched off.
    ASSERT_TRUE(tile->toggle()->isEnabled());
    QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    EXPECT_FALSE(prefs->heyTessel());
    ASSERT_TRUE(waitUntil([&] { return hey().state() == HeyState::off; }));
    LabHarness::settle();
    EXPECT_FALSE(tile->showsProgress());
    EXPECT_TRUE(tile->toggle()->isEnabled());
    // When the download ends at last, the listener stays off.
    ASSERT_TRUE(waitUntil([&] { return bool(answer); }));
    answer();
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(hey().archive()); }));
    runTask(hey().settled());
    LabHarness::settle();
    EXPECT_EQ(hey().state(), HeyState::off);
    EXPECT_FALSE(hey().enabled());
}

TEST_F(TesselListenerTest, TheTileIsAbsentWhileTheAssistantIsUnavailable) {
    routes.setState(FakeTesselRoutes::availableState({{"available", false}}));
    build(false);
    wake();
    auto* tile = new HeyTesselTile(&host->ui()->tessel());
    window.layout()->addWidget(tile);
    LabHarness::settle();
    EXPECT_FALSE(tile->isVisible());
    auto* none = new HeyTesselTile(nullptr);
    window.layout()->addWidget(none);
    LabHarness::settle();
    EXPECT_FALSE(none->isVisible());
}

} // namespace
} // namespace qb
