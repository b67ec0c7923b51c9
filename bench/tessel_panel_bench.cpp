// The chat panel's update when a notification appends a message: with 200
// messages shown against one shown (the limit). The panel changes only the
// rows that changed, so the goal is at most 2× the one-message update.
// Timed: the panel's rebuild after the question is appended and its list's
// layout; the network is untimed.
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "testkit/async.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using qb::Json;

struct Panel {
    explicit Panel(int shown) : shown(shown) {
        if (!service.listen()) throw std::runtime_error("no port");
        Json messages = Json::array();
        for (int i = 0; i < shown; ++i)
            messages.push_back({{"id", i + 1},
                                {"role", i % 2 ? "assistant" : "user"},
                                {"text", i % 2 ? "The mole is $6.02 \\times 10^{23}$ particles." : "What is a mole?"}});
        routes.setState(qb::test::FakeTesselRoutes::availableState(
            {{"conversation", {{"id", "c1"}, {"messages", messages}}}}));
        client = std::make_unique<qb::ApiClient>(service.baseUrl().toString());
        client->setToken(service.token());
        ui = std::make_unique<qb::TesselUi>(new qb::Tessel(*client), false);
        window.resize(440, 800);
        panel = new qb::TesselPanel(*ui, std::nullopt, {}, &window);
        panel->resize(440, 800);
        window.show();
        reset();
    }

    void reset() {
        ui->tessel().restart();
        qb::test::runTask(ui->tessel().load());
        qb::test::waitUntil([] { return false; }, 50);
    }

    int shown;
    qb::test::FakeService service;
    qb::test::FakeTesselRoutes routes{service};
    std::unique_ptr<qb::ApiClient> client;
    std::unique_ptr<qb::TesselUi> ui;
    QWidget window;
    qb::TesselPanel* panel = nullptr;
};

void BM_AppendMessage(benchmark::State& state) {
    Panel p(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        qb::spawn(p.ui->send(QStringLiteral("And a gram of it?")), "bench");
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents(p.panel, QEvent::MetaCall);
        p.panel->scrollArea()->widget()->layout()->activate();
        state.PauseTiming();
        qb::test::waitUntil([&] { return !p.ui->tessel().thinking(); });
        qb::test::waitUntil([] { return false; }, 5);
        if (p.ui->tessel().messages().size() > p.shown + 40) p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendMessage)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
