#pragma once

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/forces/forces_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "testkit/lab_harness.h"
#include "testkit/manual_tickers.h"

#include <QCoreApplication>

#include <string>

namespace qb::test {

// The tool as the app opens it, in a ToolHost under the lab harness, on the
// harness's fake clock and with tickers that tick only when told.
struct ForcesScene {
    ForcesScene()
        : harness([this] { return new ForcesTool({.seed = 7, .clock = &harness.clock(), .tickers = tickers.factory()}); },
                  [](View* tool) {
                      auto* host = new ToolHost(QStringLiteral("forces"), QStringLiteral("Forces and momentum"), tool);
                      return LabHarness::Placed{host, host->controller()};
                  }) {}

    ForcesTool& tool() const { return *static_cast<ForcesTool*>(harness.view()); }

    void settle() { LabHarness::settleWithDeletes(); }
    bool set(const char* id, const Json& value) { return harness.set(QString::fromUtf8(id), value); }
    Json control(const char* id) const { return harness.tool()->labControl(QString::fromUtf8(id))->value(); }
    std::string reading(const char* id) const {
        const Json value = harness.reading(QString::fromUtf8(id));
        return value.is_null() ? "(none)" : value.get<std::string>();
    }
    // Moves the fake clock and gives the run one frame.
    void frameAfter(qint64 ms) {
        harness.clock().advance(ms);
        tickers.fire(ForcesTool::kFrameMs);
        settle();
    }

    test::ManualTickers tickers;
    mutable LabHarness harness;
};

} // namespace qb::test
