#include "tessel_fixture.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeTesselRoutes;
using test::runTask;
using Reply = test::FakeHttpServer::Reply;

Json script(const QString& tool, const Json& steps, const char* label = "Squeeze") {
    return Json{{"type", "lab"}, {"kind", "lab_script"}, {"label", label},
                {"params", {{"tool", tool}, {"steps", steps}}}};
}

TesselMessage replyWith(QList<Json> cards, bool fresh = true, qint64 id = 5) {
    Json m = {{"id", id}, {"text", "Look"}, {"cards", Json::array()}};
    for (const auto& c : cards) m["cards"].push_back(c);
    return TesselMessage::fromJson(m, fresh);
}

class TesselUiTest : public ::testing::Test, public test::TesselFixture {};

TEST_F(TesselUiTest, ShowOpensThePanelOrTheToolsOwn) {
    ui->showMoment(TesselMoment{.id = 3});
    ui->show();
    EXPECT_TRUE(ui->open());
    EXPECT_FALSE(ui->moment()) << "the moment gives way to the panel";
    ASSERT_TRUE(test::waitUntil([&] { return ui->tessel().loaded(); })) << "show without a question still loads";

    ui->hide();
    openTool();
    ui->show();
    EXPECT_EQ(toolOpens, 1);
    EXPECT_FALSE(ui->open());
}

TEST_F(TesselUiTest, ATypedQuestionEndsHandsFreeTalk) {
    ui->startConversation();
    runTask(ui->send("typed"));
    EXPECT_FALSE(ui->conversation());
    EXPECT_FALSE(parseJson(service.lastRequest("POST", "/tessel/ask").body).contains("talk"));

    ui->startConversation();
    int handsFree = 0;
    ui->onHandsFree = [&] { ++handsFree; };
    auto done = start(ui->send("spoken", std::nullopt, true));
    ASSERT_TRUE(test::waitUntil([&] { return harness.time().pending() > 0; }));
    EXPECT_EQ(parseJson(service.lastRequest("POST", "/tessel/ask").body)["talk"], "turn");
    EXPECT_EQ(handsFree, 0) << "a reply without a voice is read for 2 s first";
    harness.time().advance(TesselUi::kReadPauseMs - 1);
    EXPECT_EQ(handsFree, 0);
    harness.time().advance(1);
    ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    EXPECT_EQ(handsFree, 1);
    EXPECT_TRUE(ui->conversation());
    EXPECT_EQ(ui->turns(), 1);
}

TEST_F(TesselUiTest, HandsFreeTalkEndsWithAFarewellAfterTwelveReplies) {
    routes.setState(FakeTesselRoutes::availableState({{"voice", {{"available", true}, {"on", false}}}}));
    runTask(ui->tessel().load());
    for (int i = 1; i <= 13; ++i) routes.serveVoice(i);
    int n = 0;
    service.route("POST", "/tessel/ask", [&](const test::FakeHttpServer::Request& r) {
        ++n;
        const Json body = parseJson(r.body);
        const bool quiet = body.value("talk", "") == "quiet";
        return Reply::json(FakeTesselRoutes::answerOf({{"id", n}, {"text", quiet ? "Bye!" : "Reply"}}));
    });
    ui->startConversation();
    int turns = 0;
    ui->onHandsFree = [&] { ++turns; };
    for (int i = 0; i < 12; ++i) {
        auto done = start(ui->send("again", std::nullopt, true));
        ASSERT_TRUE(drive([&] { return *done || (player && player->isPlaying()); }));
        if (player && player->isPlaying()) player->finish(); // the reply is spoken
        if (i == 11) {
            // the farewell is spoken too
            ASSERT_TRUE(drive([&] { return *done || (player && player->isPlaying()); }));
            if (player->isPlaying()) player->finish();
        }
        ASSERT_TRUE(drive([&] { return *done; })) << i;
    }
    EXPECT_EQ(turns, 11);
    EXPECT_FALSE(ui->conversation());
    EXPECT_EQ(ui->tessel().messages().last().text, "Bye!");
    EXPECT_EQ(player->clips.size(), 13) << "twelve replies and the farewell, voice off but hands-free";
}

TEST_F(TesselUiTest, HearingNothingEndsTheConversation) {
    ui->startConversation();
    runTask(ui->heardNothing());
    EXPECT_FALSE(ui->conversation());
    EXPECT_EQ(routes.asks().size(), 0) << "no reply yet: no farewell";

    ui->startConversation();
    auto sent = start(ui->send("hi", std::nullopt, true));
    ASSERT_TRUE(drive([&] { return *sent; }));
    runTask(ui->heardNothing());
    EXPECT_FALSE(ui->conversation());
    ASSERT_EQ(routes.asks().size(), 2);
    EXPECT_EQ(parseJson(routes.asks().last().body)["talk"], "quiet");
}

TEST_F(TesselUiTest, OnlyTheNewestSayIsCurrent) {
    runTask(ui->say(std::nullopt));
    EXPECT_FALSE(player);
    const QString first = routes.serveFile("a.wav", test::toneWav(50));
    const QString second = routes.serveFile("b.wav", test::toneWav(80));
    auto one = start(ui->say(first));
    ASSERT_TRUE(test::waitUntil([&] { return player && player->isPlaying(); }));
    EXPECT_TRUE(ui->playing() && ui->saying());
    auto two = start(ui->say(second));
    ASSERT_TRUE(test::waitUntil([&] { return *one && player->clips.size() == 2; }));
    EXPECT_TRUE(ui->saying()) << "the first ending leaves the second saying";
    EXPECT_EQ(player->clips[1], test::toneWav(80));
    player->finish();
    ASSERT_TRUE(test::waitUntil([&] { return *two; }));
    EXPECT_FALSE(ui->saying() || ui->playing());

    // A clip that never completes is given up after 180 s; hush ends at once.
    auto three = start(ui->say(first));
    ASSERT_TRUE(test::waitUntil([&] { return player->clips.size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(*three);
    ASSERT_FALSE(caps.empty());
    fireCaps();
    ASSERT_TRUE(test::waitUntil([&] { return *three; }));
    auto four = start(ui->say(first));
    ASSERT_TRUE(test::waitUntil([&] { return player->clips.size() == 4; }));
    ui->hush();
    ASSERT_TRUE(test::waitUntil([&] { return *four; }));
    EXPECT_FALSE(ui->playing() || ui->saying());

    // Only web addresses are fetched; one that cannot be fetched is not said.
    runTask(ui->say(QStringLiteral("file:///etc/passwd")));
    runTask(ui->say(service.baseUrl().toString() + "/api/app/v1/tessel-audio/missing.wav"));
    EXPECT_EQ(player->clips.size(), 4);
    EXPECT_FALSE(ui->saying());
}

TEST_F(TesselUiTest, AReplyPlaysItsFirstLabCardOnly) {
    openTool();
    const Json first = script("gas", Json::array({{{"set", {{"volume", 2}}}}}));
    const Json second = script("gas", Json::array({{{"set", {{"volume", 9}}}}}));
    auto done = start(ui->speakReply(replyWith({first, second})));
    ASSERT_TRUE(drive([&] { return *done; }));
    EXPECT_EQ(sample().volume, 2);

    sample().volume = 4;
    done = start(ui->speakReply(replyWith({first}, false)));
    ASSERT_TRUE(drive([&] { return *done; }));
    EXPECT_EQ(sample().volume, 4) << "a message loaded with the state plays nothing";
}

TEST_F(TesselUiTest, AScriptForAnotherToolWaitsForIt) {
    openTool("units");
    const Json card = script("gas", Json::array({{{"set", {{"volume", 3}}}}}));
    runTask(ui->playScript(TesselCard::fromJson(card), 5));
    ASSERT_TRUE(ui->pending);
    ui->playPending("calculator");
    EXPECT_TRUE(ui->pending) << "another tool leaves it waiting";
    openTool("gas");
    ui->playPending("gas");
    EXPECT_FALSE(ui->pending);
    ASSERT_TRUE(drive([&] { return sample().volume == 3 && !harness.controller().playing(); }));
}

TEST_F(TesselUiTest, OneBadStepPlaysNothing) {
    openTool();
    const Json card = script("gas", Json::array({{{"set", {{"volume", 2}}}}, {{"say", 5}}}));
    EXPECT_THROW(runTask(ui->playScript(TesselCard::fromJson(card), 5)), JsonError);
    EXPECT_EQ(sample().volume, 4);
    EXPECT_FALSE(harness.controller().playing());
}

TEST_F(TesselUiTest, EachStepsVoiceIsFetchedOnceOneStepAhead) {
    routes.setState(FakeTesselRoutes::availableState({{"voice", {{"available", true}, {"on", true}}}}));
    runTask(ui->tessel().load());
    openTool();
    for (int i : {0, 2, 3}) routes.serveStepVoice(5, i);
    const Json card = script("gas", Json::array({{{"say", "One"}},
                                                 {{"set", {{"volume", 2}}}},
                                                 {{"say", "Three"}},
                                                 {{"say", "Four"}}}));
    auto done = start(ui->playScript(TesselCard::fromJson(card), 5));
    auto stepVoices = [&](int i) { return routes.count("POST", QStringLiteral("/tessel/messages/5/steps/%1/voice").arg(i)); };
    // Step 0 plays while step 2's voice is fetched; step 3's is not asked yet.
    ASSERT_TRUE(drive([&] { return player && player->isPlaying() && stepVoices(2) == 1; }));
    EXPECT_EQ(stepVoices(0), 1);
    EXPECT_EQ(stepVoices(3), 0);
    for (int said = 1; said <= 3; ++said) {
        ASSERT_TRUE(drive([&] { return player->clips.size() == said && player->isPlaying(); })) << said;
        player->finish();
    }
    ASSERT_TRUE(drive([&] { return *done; }));
    EXPECT_EQ(stepVoices(0) + stepVoices(2) + stepVoices(3), 3);
    EXPECT_EQ(stepVoices(1), 0);
    EXPECT_EQ(sample().volume, 2);
}

TEST_F(TesselUiTest, RectOfATourTarget) {
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* shown = new QLabel("Home", &window);
    shown->setProperty("tourId", "home");
    auto* hidden = new QLabel("Study", &window);
    hidden->setProperty("tourId", "study");
    layout->addWidget(shown);
    layout->addWidget(hidden);
    auto* shell = new QWidget(&window);
    layout->addWidget(shell);
    hidden->hide();
    window.show();
    ui->shellContext = shell;
    const auto rect = ui->rectOf(QStringLiteral("home"));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->topLeft(), shown->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(rect->size(), shown->size());
    EXPECT_FALSE(ui->rectOf(QStringLiteral("study")));
    EXPECT_FALSE(ui->rectOf(std::nullopt));
    EXPECT_FALSE(ui->rectOf(QStringLiteral("nowhere")));
}

} // namespace
} // namespace qb
