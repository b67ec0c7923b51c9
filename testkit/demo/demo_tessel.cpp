#include "testkit/demo/demo_tessel.h"

#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <memory>

namespace qb::test {

namespace {

using Reply = FakeHttpServer::Reply;

constexpr int kFirstId = 1001;
constexpr int kVoices = 200; // replies with a voice in one run of the demo

const char* kMole =
    "A **mole** is $6.02 \\times 10^{23}$ particles.\n\n"
    "To find the moles in a mass, divide by the molar mass:\n\n"
    "$$n = \\frac{m}{M} = \\frac{18\\,\\text{g}}{18\\,\\text{g mol}^{-1}} = 1\\,\\text{mol}$$\n\n"
    "So 18 g of water is one mole of water.";

Json reply(int id, const std::string& text, const char* mood) {
    return Json{{"id", id}, {"role", "assistant"}, {"text", text}, {"mood", mood}, {"cards", Json::array()}};
}

} // namespace

void installDemoTessel(FakeService& service) {
    FakeTesselRoutes routes(service);
    routes.setState(FakeTesselRoutes::availableState(
        {{"first_name", "Tolu"},
         {"voice", {{"available", true}, {"on", false}}},
         {"suggestions", Json::array({"What is a mole?", "How do I balance an equation?", "Plan my revision for this week"})}}));
    for (int id = kFirstId; id < kFirstId + kVoices; ++id) routes.serveVoice(id, 900);

    auto next = std::make_shared<int>(kFirstId);
    service.route("POST", QStringLiteral("/tessel/ask"), [next](const FakeHttpServer::Request& request) {
        Json body;
        try {
            if (request.header("Content-Type").startsWith("multipart/")) {
                body = Json::object();
                if (const auto parts = parseMultipart(request))
                    for (const auto& p : *parts)
                        if (!p.fileName) body[p.name.toStdString()] = p.body.toStdString();
            } else {
                body = parseJson(request.body);
            }
        } catch (const std::exception&) {
            return Reply::json({{"error", "bad_request"}, {"message", "The question could not be read."}}, 400);
        }
        const int id = (*next)++;
        if (body.value("talk", std::string()) == "quiet")
            return Reply::json(FakeTesselRoutes::answerOf(reply(id, "Bye for now! Well done today.", "cheer"), "demo"));
        const QString question = QString::fromStdString(body.value("question", std::string())).toLower();
        if (question.contains(QLatin1String("mole")))
            return Reply::json(FakeTesselRoutes::answerOf(reply(id, kMole, "proud"), "demo"));
        if (question.contains(QLatin1String("offline")))
            return Reply::json({{"error", "busy"}, {"message", "Tessel is busy just now. Try again in a moment."}}, 503);
        return Reply::json(FakeTesselRoutes::answerOf(
            reply(id, "Good question! Start with what you know, then take one small step at a time. "
                      "Ask me about any topic and I will explain it.",
                  "encourage"),
            "demo"));
    });
}

} // namespace qb::test
