#include "quillbrook/tessel/tessel.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "testkit/async.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeHttpServer;
using test::FakeService;
using test::FakeTesselRoutes;
using test::runTask;
using Reply = FakeHttpServer::Reply;

QCoro::Task<void> askAndMark(Tessel& tessel, QString question, bool& done) {
    co_await tessel.ask(question);
    done = true;
}

class TesselTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listen());
        client = std::make_unique<ApiClient>(service.baseUrl().toString());
        client->setToken(service.token());
        ApiTimeouts t;
        t.jsonMs = t.multipartMs = 3000;
        client->setTimeouts(t);
        tessel = std::make_unique<Tessel>(*client);
    }

    Json lastAsk() { return parseJson(service.lastRequest("POST", "/tessel/ask").body); }

    FakeService service;
    FakeTesselRoutes routes{service};
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<Tessel> tessel;
};

TEST_F(TesselTest, LoadTakesTheStateInItsOrder) {
    routes.setState(FakeTesselRoutes::availableState(
        {{"switch", {{"self_on", false}, {"locked_by", "parent"}}},
         {"voice", {{"available", true}, {"on", true}}},
         {"listen", {{"server", true}}},
         {"tour", Json::array({{{"target", "home"}, {"title", "Home"}}})},
         {"conversation", {{"id", "c9"}, {"messages", Json::array({{{"id", 1}, {"text", "Old"}}, 5})}}}}));
    int notified = 0;
    QObject::connect(tessel.get(), &Notifier::changed, [&] { ++notified; });
    runTask(tessel->load());
    EXPECT_TRUE(tessel->loaded());
    EXPECT_FALSE(tessel->loading());
    EXPECT_TRUE(tessel->available());
    EXPECT_FALSE(tessel->selfOn());
    EXPECT_EQ(tessel->lockedBy(), "parent");
    EXPECT_TRUE(tessel->voiceAvailable() && tessel->voiceOn() && tessel->listenServer());
    EXPECT_EQ(tessel->firstName(), "Ada");
    ASSERT_EQ(tessel->tour().size(), 1);
    EXPECT_EQ(tessel->tour()[0].target, "home");
    EXPECT_EQ(tessel->suggestions(), QStringList({"What is a mole?", "Plan my week"}));
    EXPECT_EQ(tessel->conversationId(), "c9");
    ASSERT_EQ(tessel->messages().size(), 1);
    EXPECT_FALSE(tessel->messages()[0].fresh);
    EXPECT_EQ(notified, 2);

    // A later state without "toured" or "name", and with another
    // conversation while messages are on screen.
    routes.setState(Json{{"available", true}, {"conversation", {{"id", "c10"}, {"messages", Json::array()}}}});
    runTask(tessel->load());
    EXPECT_FALSE(tessel->toured());
    EXPECT_EQ(tessel->name(), "Tessel");
    EXPECT_EQ(tessel->conversationId(), "c9");
    EXPECT_EQ(tessel->messages().size(), 1);
    EXPECT_TRUE(tessel->selfOn());
    EXPECT_TRUE(tessel->tour().isEmpty());
}

TEST_F(TesselTest, LoadFailures) {
    service.route("GET", "/tessel/state", Reply::json({{"message", "Not for your school."}}, 403));
    runTask(tessel->load());
    EXPECT_FALSE(tessel->available());
    EXPECT_EQ(tessel->message(), "Not for your school.");
    EXPECT_FALSE(tessel->loaded());

    service.route("GET", "/tessel/state", Reply{.dropConnection = true});
    runTask(tessel->load());
    EXPECT_TRUE(tessel->offline());

    // A malformed reply and a signed-out one reach the caller, flags cleared.
    service.route("GET", "/tessel/state", Reply::json({{"available", "yes"}}));
    EXPECT_THROW(runTask(tessel->load()), JsonError);
    EXPECT_FALSE(tessel->loading());
    EXPECT_TRUE(tessel->offline()) << "a malformed reply changes nothing";
    service.route("GET", "/tessel/state", Reply::json({{"error", "signed_out"}}, 401));
    EXPECT_THROW(runTask(tessel->load()), SignedOutException);
    EXPECT_FALSE(tessel->loading());
}

TEST_F(TesselTest, QuestionBodiesKeepTheServiceOrder) {
    runTask(tessel->load());
    routes.answer(FakeTesselRoutes::answerOf({{"id", 2}, {"text", "A"}}, "c1"));
    runTask(tessel->ask("  first  "));
    EXPECT_EQ(lastAsk().dump(), R"({"question":"first"})");

    TesselToolContext tool{"gas", Json{{"controls", {{"volume", 4}}}}};
    runTask(tessel->ask("second", tool, {.questionId = 77, .lessonId = 5, .talk = true}));
    EXPECT_EQ(lastAsk().dump(),
              R"({"question":"second","conversation":"c1","question_id":77,"lesson_id":5,"talk":"turn",)"
              R"("tool":"gas","tool_state":"{\"controls\":{\"volume\":4}}"})");
    runTask(tessel->ask("third", TesselToolContext{"calc", Json::object()}));
    EXPECT_EQ(lastAsk()["tool_state"], "{}");

    // With a photo: the same keys as text fields and the file part.
    runTask(tessel->ask("", TesselToolContext{"calc", Json::object()}, {.questionId = 9, .photo = QByteArray("PNG")}));
    const auto parts = test::parseMultipart(service.lastRequest("POST", "/tessel/ask"));
    ASSERT_TRUE(parts);
    QStringList names;
    for (const auto& p : *parts) names << QString::fromUtf8(p.name) + "=" + (p.fileName ? *p.fileName : QString::fromUtf8(p.body));
    EXPECT_EQ(names.join("|"),
              "question=Explain this question.|conversation=c1|question_id=9|tool=calc|tool_state={}|image=photo.jpg");
    EXPECT_EQ(parts->last().body, "PNG");
}

TEST_F(TesselTest, GoodbyeAndPreferenceBodies) {
    runTask(tessel->goodbye());
    EXPECT_EQ(routes.asks().size(), 0) << "no conversation, no farewell";
    runTask(tessel->ask("hi"));
    routes.answer(Json{{"message", {{"id", 9}, {"text", "Bye!"}, {"mood", "cheer"}}}, {"refresh", Json::array({"plan"})}});
    QStringList refreshed;
    tessel->onRefresh = [&](const QStringList& names) { refreshed = names; };
    const auto farewell = runTask(tessel->goodbye());
    ASSERT_TRUE(farewell);
    EXPECT_EQ(lastAsk().dump(), R"({"talk":"quiet","conversation":"c1"})");
    EXPECT_EQ(tessel->conversationId(), "c1") << "a farewell keeps the conversation id";
    EXPECT_EQ(tessel->mood(), "cheer");
    EXPECT_EQ(refreshed, QStringList{"plan"});

    QStringList bodies;
    runTask(tessel->setOn(false));
    bodies << QString::fromUtf8(service.lastRequest("POST", "/tessel/prefs").body);
    runTask(tessel->setVoice(true));
    bodies << QString::fromUtf8(service.lastRequest("POST", "/tessel/prefs").body);
    runTask(tessel->markToured());
    bodies << QString::fromUtf8(service.lastRequest("POST", "/tessel/prefs").body);
    EXPECT_EQ(bodies, QStringList({R"({"off":true})", R"({"voice":true})", R"({"toured":true})"}));
    EXPECT_TRUE(tessel->voiceOn());
}

TEST_F(TesselTest, BlankQuestionsAndASecondQuestionSendNothing) {
    EXPECT_FALSE(runTask(tessel->ask("   ")));
    EXPECT_TRUE(tessel->messages().isEmpty());
    EXPECT_EQ(routes.asks().size(), 0);

    service.routeOnce("POST", "/tessel/ask",
                      Reply{.body = FakeTesselRoutes::answerOf({{"id", 3}, {"text", "Slow"}}).dump().c_str(),
                            .headers = {{"Content-Type", "application/json"}},
                            .delayMs = 300});
    bool firstDone = false;
    auto first = askAndMark(*tessel, "one", firstDone);
    EXPECT_TRUE(tessel->thinking());
    EXPECT_EQ(tessel->mood(), "think");
    EXPECT_FALSE(runTask(tessel->ask("two")));
    ASSERT_EQ(tessel->messages().size(), 1);
    EXPECT_EQ(tessel->messages()[0].text, "one");
    ASSERT_TRUE(test::waitUntil([&] { return firstDone; }));
    EXPECT_EQ(routes.asks().size(), 1);
    EXPECT_EQ(tessel->messages().size(), 2);
}

TEST_F(TesselTest, FailedQuestionsAreHeldOnlyWhenWorthRetrying) {
    struct Case {
        const char* name;
        Reply reply;
        bool held;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"404", Reply::json({{"error", "gone"}, {"message", "No such thing."}}, 404), false, "No such thing."},
        {"busy 429", Reply::json({{"error", "busy"}, {"message", "Busy."}}, 429), true, "Busy."},
        {"500", Reply::json(Json::object(), 500), true, "The server had a problem. Try again in a few minutes."},
        {"offline", Reply{.dropConnection = true}, true,
         "Tessel needs the internet to think. Check the connection and try again."},
    };
    for (const auto& c : cases) {
        tessel->restart();
        service.route("POST", "/tessel/ask", c.reply);
        EXPECT_FALSE(runTask(tessel->ask("why?"))) << c.name;
        EXPECT_EQ(tessel->error(), c.error) << c.name;
        EXPECT_EQ(tessel->retryQuestion().has_value(), c.held) << c.name;
        EXPECT_EQ(tessel->mood(), "calm") << c.name;
        EXPECT_FALSE(tessel->thinking()) << c.name;
        EXPECT_EQ(tessel->messages().size(), 1) << c.name;
    }
}

TEST_F(TesselTest, RetryAsksAgainWithItsContext) {
    service.routeOnce("POST", "/tessel/ask", Reply::json({{"error", "busy"}}, 503));
    const TesselToolContext tool{"gas", Json{{"a", 1}}};
    runTask(tessel->ask("why?", tool, {.questionId = 4, .lessonId = 8, .photo = QByteArray("JPG"), .talk = true}));
    ASSERT_EQ(tessel->retryQuestion(), "why?");
    const auto reply = runTask(tessel->retry());
    ASSERT_TRUE(reply);
    ASSERT_EQ(tessel->messages().size(), 2) << "the failed message was replaced";
    EXPECT_EQ(tessel->messages()[0].text, "why?");
    const auto parts = test::parseMultipart(service.lastRequest("POST", "/tessel/ask"));
    ASSERT_TRUE(parts);
    QStringList names;
    for (const auto& p : *parts) names << QString::fromUtf8(p.name);
    EXPECT_EQ(names.join(","), "question,question_id,tool,tool_state,image") << "no lesson, no talk";
    EXPECT_EQ(parts->last().body, "JPG");
    EXPECT_FALSE(tessel->error());
}

TEST_F(TesselTest, AnAnswerWithoutConversationStartsANewOne) {
    routes.answer(FakeTesselRoutes::answerOf({{"id", 1}}, "c5"));
    runTask(tessel->ask("a"));
    EXPECT_EQ(tessel->conversationId(), "c5");
    routes.answer(Json{{"message", {{"id", 2}, {"mood", "proud"}}}});
    runTask(tessel->ask("b"));
    EXPECT_FALSE(tessel->conversationId());
    EXPECT_EQ(tessel->mood(), "proud");

    // A malformed answer reaches the caller with the flags cleared.
    routes.answer(Json{{"conversation", "c6"}});
    EXPECT_THROW(runTask(tessel->ask("c")), JsonError);
    EXPECT_FALSE(tessel->thinking());
}

TEST_F(TesselTest, TranscriptionVoicesMomentsAndTheSwitch) {
    service.route("POST", "/tessel/transcribe", Reply::json({{"text", "   "}}));
    EXPECT_FALSE(runTask(tessel->transcribe("RIFF")));
    service.route("POST", "/tessel/transcribe", Reply::json({{"text", " a mole "}}));
    EXPECT_EQ(runTask(tessel->transcribe("RIFF")), "a mole");
    service.route("POST", "/tessel/transcribe", Reply{.dropConnection = true});
    EXPECT_FALSE(runTask(tessel->transcribe("RIFF")));
    EXPECT_EQ(tessel->error(), "Tessel needs the internet to hear you. Check the connection and try again.");

    const QString url = routes.serveVoice(7);
    EXPECT_EQ(runTask(tessel->voiceFor(7)), url);
    service.route("POST", "/tessel/messages/8/voice", Reply::json({{"message", "No voice today."}}, 422));
    EXPECT_FALSE(runTask(tessel->voiceFor(8)));
    EXPECT_EQ(tessel->error(), "No voice today.");
    service.route("POST", "/tessel/tour/student/2/voice", Reply::json({{"url", "u"}}));
    EXPECT_EQ(runTask(tessel->tourVoice(2)), "u");

    EXPECT_FALSE(runTask(tessel->moment()));
    service.route("GET", "/tessel/moment", Reply::json({{"moment", {{"id", 5}, {"title", "Well done"}}}}));
    EXPECT_EQ(runTask(tessel->moment())->title, "Well done");
    service.route("POST", "/tessel/moments/5/dismissed", Reply::json(Json::object()));
    runTask(tessel->momentSeen(5, false));
    EXPECT_EQ(routes.count("POST", "/tessel/moments/5/dismissed"), 1);

    service.route("POST", "/tessel/prefs", Reply{.dropConnection = true});
    EXPECT_FALSE(runTask(tessel->setOn(false)));
    EXPECT_TRUE(tessel->selfOn());
    service.route("POST", "/tessel/prefs", Reply::json(Json::object()));
    routes.setState(FakeTesselRoutes::availableState({{"switch", {{"self_on", false}}}}));
    EXPECT_TRUE(runTask(tessel->setOn(false)));
    EXPECT_FALSE(tessel->selfOn());
    EXPECT_TRUE(tessel->loaded());
}

} // namespace
} // namespace qb
