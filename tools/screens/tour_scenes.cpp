// The guided tour over the shell, its hole around a sidebar item, and a
// moment card at the bottom right, on a controller of their own whose
// assistant state carries the tour.
#include "tools/screens/screens.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/tour.h"
#include "testkit/async.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <memory>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void tourScenes(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.resizeWindow(ScreensContext::kWide);
    auto* host = c.find<qb::TesselHost>();
    if (!host) throw SceneFailed("no assistant host around the shell");

    qb::test::FakeService service;
    if (!service.listen()) throw SceneFailed("no fake service");
    qb::test::FakeTesselRoutes routes(service);
    const qb::Json tour = qb::Json::array(
        {{{"target", "practice"}, {"title", "Practice any subject"}, {"mood", "cheer"},
          {"text", "Pick a subject and a few topics. I mark every answer and show you the working."}},
         {{"title", "Ask me anything"}, {"text", "Press Ctrl+J whenever you are stuck."}},
         {{"title", "You are ready"}, {"text", "Let's start with today's questions."}}});
    routes.setState(qb::test::FakeTesselRoutes::availableState(
        {{"toured", false}, {"tour", tour}, {"voice", {{"available", true}, {"on", false}}}}));
    qb::ApiClient client(service.baseUrl().toString());
    client.setToken(service.token());
    qb::TesselUi ui(new qb::Tessel(client), false);
    ui.shellContext = host->child();
    qb::test::runTask(ui.tessel().load());

    {
        auto layer = std::make_unique<qb::TesselTour>(ui, &c.app());
        layer->setGeometry(c.app().rect());
        layer->show();
        layer->raise();
        c.pause(700);
        c.save(QStringLiteral("tessel-tour"));
        layer->next();
        c.pause(700);
        c.save(QStringLiteral("tessel-tour-centred"));
    }
    {
        ui.showMoment(qb::TesselMoment::fromJson(qb::Json{
            {"id", 0}, {"mood", "warm"}, {"title", "Time for chemistry"},
            {"body", "Twenty minutes on moles and equations before dinner."},
            {"actions", qb::Json::array({{{"type", "link"}, {"kind", "study"}, {"label", "Start practice"}},
                                         {{"type", "ask"}, {"kind", "ask"}, {"label", "What should I revise?"},
                                          {"question", "What should I revise today?"}}})}}));
        auto card = std::make_unique<qb::MomentCard>(ui, &c.app());
        card->show();
        card->raise();
        c.pause(700);
        c.save(QStringLiteral("tessel-moment-card"));
    }
    c.resizeWindow(windowSize);
}

} // namespace

QB_SCREEN_SCENE(545, "tessel-tour", tourScenes);
