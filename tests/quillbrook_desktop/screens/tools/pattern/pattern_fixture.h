#pragma once

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "testkit/lab_harness.h"
#include "testkit/pattern_sample_tool.h"

#include <QCoreApplication>
#include <QEvent>

namespace qb::test {

// The sample study tool opened as the app opens a tool: in a ToolHost with
// its own controller, under the lab harness at 1280 × 800.
struct PatternScene {
    explicit PatternScene(std::uint64_t seed = 7)
        : harness([seed] { return new PatternSampleTool(seed); },
                  [](View* tool) {
                      auto* host = new ToolHost(QStringLiteral("sample"), QStringLiteral("Sample lab"), tool);
                      return LabHarness::Placed{host, host->controller()};
                  }) {}

    PatternSampleTool& tool() const { return *static_cast<PatternSampleTool*>(harness.view()); }
    PracticeState& practice() const { return tool().practice(); }

    void settle() {
        LabHarness::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LabHarness::settle();
    }
    void set(const char* id, const Json& value) {
        harness.tool()->labSet(QString::fromUtf8(id), value);
        settle();
    }
    // The first shown widget of this type in the tool.
    template <typename W>
    W* shown() const {
        for (W* w : harness.view()->findChildren<W*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
    PracticePanel* panel() const { return shown<PracticePanel>(); }
    PracticeWorking* working() const { return shown<PracticeWorking>(); }
    // Draws questions until one of this kind is current.
    void questionOfKind(int kind) {
        while (practice().question().kind != kind) practice().nextQuestion();
        settle();
    }
    // A reading's value in the tool's lab state; null when not reported.
    Json reading(const char* id) const {
        const Json state = harness.tool()->labState();
        for (const auto& r : state["readings"])
            if (r["id"] == id) return r["value"];
        return nullptr;
    }

    mutable LabHarness harness;
};

} // namespace qb::test
