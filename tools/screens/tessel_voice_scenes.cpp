// The assistant's voice: the panel while it records a question, and the
// wake-phrase tile of the settings pages, off and after a failed download.
#include "tools/screens/screens.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_recorder.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void tesselVoiceScenes(ScreensContext& c) {
    qb::test::FakeService service;
    if (!service.listen()) throw SceneFailed("no fake service");
    qb::test::FakeTesselRoutes routes(service);
    routes.setState(qb::test::FakeTesselRoutes::availableState({{"listen", {{"server", true}}}}));
    qb::ApiClient client(service.baseUrl().toString());
    client.setToken(service.token());
    qb::TesselUi ui(new qb::Tessel(client), false);
    qb::spawn(ui.tessel().load(), "scene");
    c.waitFor([&] { return ui.tessel().loaded(); }, QStringLiteral("the assistant's state"));

    QTemporaryDir base;
    qb::HeyTesselSeams seams;
    seams.digest = QString(64, u'0');
    seams.site = QStringLiteral("http://127.0.0.1:%1").arg(qb::test::closedPort());
    qb::HeyTessel off(base.path() + QStringLiteral("/off"), seams);
    qb::HeyTessel failed(base.path() + QStringLiteral("/failed"), seams);
    qb::spawn(failed.enable(), "scene");
    c.waitFor([&] { return failed.state() == qb::HeyState::failed; }, QStringLiteral("the failed download"));

    auto layer = std::make_unique<QWidget>(&c.app());
    layer->setGeometry(c.app().rect());
    layer->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(layer.get());
    row->setContentsMargins(0, 0, 0, 0);
    auto* panel = new qb::TesselPanel(ui);
    qb::test::FakeRecorder* mic = nullptr;
    panel->setVoiceSeams([&mic] {
        auto made = std::make_unique<qb::test::FakeRecorder>();
        mic = made.get();
        return made;
    }, nullptr);
    panel->setFixedWidth(440);
    row->addWidget(panel);
    auto* tiles = new QWidget;
    auto* column = new QVBoxLayout(tiles);
    auto* offTile = new qb::HeyTesselTile(&ui.tessel());
    auto* failedTile = new qb::HeyTesselTile(&ui.tessel());
    column->addWidget(offTile);
    column->addWidget(failedTile);
    column->addStretch(1);
    row->addWidget(tiles, 1);
    layer->show();
    layer->raise();

    // Each tile shows the listener active while it is drawn.
    qb::HeyTessel::setActive(&off);
    offTile->markNeedsRebuild();
    c.pause(200);
    qb::HeyTessel::setActive(&failed);
    failedTile->markNeedsRebuild();
    c.pause(200);
    panel->startTalk(false);
    if (mic) mic->feed(qb::test::FakeRecorder::tone(400));
    c.pause(400);
    c.save(QStringLiteral("tessel-voice-recording-and-tiles"));
    qb::spawn(panel->stopTalk(true), "scene");
    c.pause(200);
    qb::HeyTessel::setActive(nullptr);
}

} // namespace

QB_SCREEN_SCENE(545, "tessel-voice", tesselVoiceScenes);
