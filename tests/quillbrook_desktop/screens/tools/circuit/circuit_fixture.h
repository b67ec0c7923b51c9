#pragma once

#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "testkit/fake_clock.h"
#include "testkit/lab_harness.h"
#include "testkit/manual_tickers.h"

#include <QCoreApplication>
#include <QEvent>

namespace qb::test {

// The circuit lab opened as the app opens it, in a ToolHost under the lab
// harness at 1280 × 800, its moving current on a fake clock and tickers.
struct CircuitScene {
    explicit CircuitScene(std::uint64_t seed = 7)
        : harness(
              [this, seed] {
                  return new CircuitTool({.seed = seed, .clock = &clock, .tickers = tickers.factory()});
              },
              [](View* tool) {
                  auto* host = new ToolHost(QStringLiteral("circuit"), QStringLiteral("Circuit lab"), tool);
                  return LabHarness::Placed{host, host->controller()};
              }) {
        settle();
    }

    CircuitTool& tool() const { return *static_cast<CircuitTool*>(harness.view()); }

    void settle() { LabHarness::settleWithDeletes(); }
    bool set(const char* id, const Json& value) { return harness.set(QString::fromUtf8(id), value); }
    bool press(const char* id) {
        const bool done = harness.tool()->labPress(QString::fromUtf8(id));
        settle();
        return done;
    }
    Json reading(const char* id) const { return harness.reading(QString::fromUtf8(id)); }
    Json control(const char* id) const {
        const Json state = harness.tool()->labState();
        for (const auto& c : state["controls"])
            if (c["id"] == id) return c["value"];
        return nullptr;
    }
    // One animation frame `ms` after the last; the number of tickers that ran.
    int frame(qint64 ms) {
        clock.advance(ms);
        return tickers.fire(CircuitTool::kFrameMs);
    }
    // Draws questions until one of this kind is current.
    void questionOfKind(int kind) {
        while (tool().question().kind != kind) tool().practice().nextQuestion();
        settle();
    }

    FakeClock clock;
    ManualTickers tickers;
    mutable LabHarness harness;
};

} // namespace qb::test
