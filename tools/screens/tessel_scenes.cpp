// The assistant against the demo's canned service: the panel over the shell
// with its greeting, a conversation with worked mathematics and an error
// card, the panel's other forms (waking up, needing the internet, resting)
// and the six faces.
#include "tools/screens/screens.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/tessel/face.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void ask(ScreensContext& c, qb::TesselPanel* panel, const QString& text) {
    panel->input()->setPlainText(text);
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    c.waitFor([&] { return !panel->ui().tessel().thinking(); }, QStringLiteral("the reply to ") + text);
    c.pause(600);
}

void tesselScenes(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.resizeWindow(ScreensContext::kWide);
    auto* host = c.find<qb::TesselHost>();
    if (!host || !host->ui()) throw SceneFailed("no assistant around the shell");
    qb::TesselUi* ui = host->ui();
    c.waitFor([&] { return ui->tessel().loaded(); }, QStringLiteral("the assistant's wake-up"));
    host->toggle();
    c.pause(700);
    c.save(QStringLiteral("tessel-panel-over-shell"));

    ask(c, host->panel(), QStringLiteral("What is a mole?"));
    ask(c, host->panel(), QStringLiteral("Can you work offline?"));
    c.save(QStringLiteral("tessel-conversation"));
    host->toggle();
    c.pause(600);

    // The other forms, side by side, on controllers of their own.
    qb::test::FakeService resting;
    if (!resting.listen()) throw SceneFailed("no fake service");
    qb::test::FakeTesselRoutes restingRoutes(resting);
    restingRoutes.setState(qb::test::FakeTesselRoutes::availableState(
        {{"available", false}, {"message", "Your school has paused Tessel during exams."}}));
    qb::ApiClient restingClient(resting.baseUrl().toString());
    restingClient.setToken(resting.token());
    qb::ApiClient offlineClient(QStringLiteral("http://127.0.0.1:%1").arg(qb::test::closedPort()));
    offlineClient.setToken(QStringLiteral("t"));
    qb::TesselUi waking(new qb::Tessel(restingClient), false);
    qb::TesselUi offline(new qb::Tessel(offlineClient), false);
    qb::TesselUi unavailable(new qb::Tessel(restingClient), false);
    qb::spawn(offline.tessel().load(), "scene");
    qb::spawn(unavailable.tessel().load(), "scene");
    c.waitFor([&] { return offline.tessel().offline() && unavailable.tessel().loaded(); },
              QStringLiteral("the other forms"));
    {
        auto layer = std::make_unique<QWidget>(&c.app());
        layer->setGeometry(c.app().rect());
        layer->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(layer.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        for (qb::TesselUi* u : {&waking, &offline, &unavailable}) row->addWidget(new qb::TesselPanel(*u));
        layer->show();
        layer->raise();
        c.pause(600);
        c.save(QStringLiteral("tessel-panel-forms"));
    }

    // The six faces.
    {
        auto layer = std::make_unique<QWidget>(&c.app());
        layer->setGeometry(c.app().rect());
        layer->setAutoFillBackground(true);
        auto* grid = new QGridLayout(layer.get());
        grid->setRowStretch(0, 1);
        grid->setRowStretch(3, 1);
        grid->setVerticalSpacing(16);
        const QStringList moods = {"warm", "cheer", "proud", "calm", "think", "encourage"};
        for (int i = 0; i < moods.size(); ++i) {
            grid->addWidget(new qb::TesselFaceView(moods[i], 160, false, false), 1, i, Qt::AlignCenter);
            grid->addWidget(new qb::StyledLabel(moods[i], qb::Qb::title()), 2, i, Qt::AlignHCenter | Qt::AlignTop);
        }
        layer->show();
        layer->raise();
        c.pause(300);
        c.save(QStringLiteral("tessel-faces"));
    }
    c.resizeWindow(windowSize);
}

} // namespace

QB_SCREEN_SCENE(540, "tessel", tesselScenes);
