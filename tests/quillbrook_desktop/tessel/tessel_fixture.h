#pragma once

#include "quillbrook/core/api/api_client.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "testkit/async.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"
#include "testkit/lab_harness.h"
#include "testkit/lab_sample_tool.h"

#include <QPointer>

#include <memory>

namespace qb::test {

// A TesselUi on the fake service with the fake player, its waits on the
// lab harness's fake clock, and the sample tool open as "gas".
struct TesselFixture {
    TesselFixture() {
        if (!service.listen()) throw std::runtime_error("no port");
        client = std::make_unique<ApiClient>(service.baseUrl().toString());
        client->setToken(service.token());
        ApiTimeouts t;
        t.jsonMs = t.multipartMs = 5000;
        client->setTimeouts(t);
        ui = std::make_unique<TesselUi>(new Tessel(*client), false);
        // The 180-s cap of a clip waits apart, so driving the clock through
        // a script never reaches it by accident; fireCaps() ends those waits.
        ui->setSleeper([this, lab = harness.time().sleeper()](int ms) {
            if (ms < TesselUi::kSayLimitMs) return lab(ms);
            Completer<bool> cap;
            caps.push_back(cap);
            return capWait(cap);
        });
        ui->setPlayerFactory([this] {
            auto made = std::make_unique<FakeAudioPlayer>();
            player = made.get();
            return made;
        });
    }

    void openTool(const QString& id = QStringLiteral("gas")) {
        ui->tool = TesselTool{id, QStringLiteral("Gas lab"), &harness.controller(), [this] { ++toolOpens; }};
    }

    LabSampleTool& sample() { return *static_cast<LabSampleTool*>(harness.view()); }

    // Runs the event loop and the fake clock until `done` holds: real
    // replies are waited for, fake waits resumed in order.
    bool drive(const std::function<bool()>& done, int rounds = 4000) {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (done()) return true;
            if (harness.time().pending() > 0) harness.time().advance(20);
            else waitUntil([&] { return done() || harness.time().pending() > 0; }, 5000);
        }
        return done();
    }

    static QCoro::Task<void> capWait(Completer<bool> cap) { co_await cap.future(); }
    void fireCaps() {
        for (auto& cap : caps) cap.complete(true);
        caps.clear();
    }

    // Starts a task and leaves it running; `finished` turns true at its end.
    std::shared_ptr<bool> start(QCoro::Task<void> task) {
        auto finished = std::make_shared<bool>(false);
        [](QCoro::Task<void> t, std::shared_ptr<bool> f) -> QCoro::Task<void> {
            co_await std::move(t);
            *f = true;
        }(std::move(task), finished);
        return finished;
    }

    FakeService service;
    FakeTesselRoutes routes{service};
    std::unique_ptr<ApiClient> client;
    LabHarness harness{[] { return new LabSampleTool; }};
    std::unique_ptr<TesselUi> ui;
    QPointer<FakeAudioPlayer> player;
    int toolOpens = 0;
    std::vector<Completer<bool>> caps;
};

} // namespace qb::test
