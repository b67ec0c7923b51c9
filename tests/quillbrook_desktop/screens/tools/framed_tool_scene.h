#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/fake_clock.h"
#include "testkit/lab_harness.h"
#include "testkit/manual_tickers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace qb::test {

// What a scene of a tool in its host offers a test: reading and driving the
// tool through the lab, as the assistant does. `Scene` has the `harness`.
template <typename Scene>
struct ToolSceneParts {
    void settle() { LabHarness::settleWithDeletes(); }
    bool set(const char* id, const Json& value) { return harness().set(QString::fromUtf8(id), value); }
    // Presses an action control; whether the tool has it.
    bool press(const char* id) {
        const bool done = harness().tool()->labPress(QString::fromUtf8(id));
        settle();
        return done;
    }
    // A reading's value; null when the tool does not report it.
    Json reading(const char* id) const { return harness().reading(QString::fromUtf8(id)); }
    // A text reading's value.
    QString text(const char* id) const {
        const Json value = reading(id);
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    }
    // Plays one demonstration step to its end.
    void play(const LabStep& step) {
        harness().play({step});
        settle();
    }
    // Plays the steps of the demonstrations from `first` on, in order, each
    // to its end; `after`(demo, step) looks at the tool after each step.
    void playDemos(const std::vector<LabDemo>& demos, const std::function<void(int demo, int step)>& after,
                   std::size_t first = 0) {
        for (std::size_t d = first; d < demos.size(); ++d)
            for (std::size_t k = 0; k < demos[d].steps.size(); ++k) {
                play(demos[d].steps[k]);
                if (after) after(int(d), int(k));
            }
    }
    // A lab control's whole state (id, label, value ...); null when the tool
    // has no such control.
    Json controlState(const char* id) const {
        const Json state = harness().tool()->labState();
        for (const Json& c : state["controls"])
            if (c["id"] == id) return c;
        return nullptr;
    }
    // A lab control's value; null when the tool has no such control.
    Json controlValue(const char* id) const {
        const Json c = controlState(id);
        return c.is_null() ? Json() : c["value"];
    }
    // The tool's slider row with this label; null when there is none.
    SliderRow* row(const QString& label) const {
        for (auto* r : harness().view()->template findChildren<SliderRow*>())
            if (r->setup().label == label) return r;
        return nullptr;
    }
    // Types a value into a slider row as a learner does: a tap on its value
    // text, the text, then Enter. False when the typing box did not open.
    bool typeIn(SliderRow* row, const QString& typed) {
        QTest::mouseClick(row->valueView(), Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!row->typing()) return false;
        row->field()->setText(typed);
        QTest::keyClick(row->field(), Qt::Key_Return);
        settle();
        return true;
    }
    // Presses "new_question" until the tool's question is of this kind (at
    // most 200 draws).
    void questionOfKind(int kind) {
        auto& tool = static_cast<Scene*>(this)->tool();
        for (int n = 0; n < 200 && tool.question().kind != kind; ++n) press("new_question");
        ASSERT_EQ(tool.question().kind, kind);
    }
    // The tool's first button with this text; null when there is none.
    QPushButton* button(const QString& text) const {
        for (auto* b : harness().view()->template findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // The tool's result tile with this label among those shown; null when
    // there is none.
    ResultTile* tile(const QString& label) const {
        QWidget* view = harness().view();
        for (auto* t : view->template findChildren<ResultTile*>())
            if (t->isVisibleTo(view) && t->label() == label) return t;
        return nullptr;
    }
    // The tool's button shown with this text (a chip, a segment); null when
    // there is none.
    QAbstractButton* chip(const QString& text) const {
        QWidget* view = harness().view();
        for (auto* b : view->template findChildren<QAbstractButton*>())
            if (b->isVisibleTo(view) && b->text() == text) return b;
        return nullptr;
    }

private:
    LabHarness& harness() const { return static_cast<const Scene*>(this)->harness; }
};

// A tool opened as the app opens a tool: in a ToolHost under the lab harness
// at 1280 × 800.
template <typename Tool>
struct HostedToolScene : ToolSceneParts<HostedToolScene<Tool>> {
    HostedToolScene(const QString& id, const QString& title, std::function<Tool*()> make)
        : harness([make] { return make(); },
                  [id, title](View* tool) {
                      auto* host = new ToolHost(id, title, tool);
                      return LabHarness::Placed{host, host->controller()};
                  }) {}

    Tool& tool() const { return *static_cast<Tool*>(harness.view()); }

    mutable LabHarness harness;
};

// A tool with an animation opened as the app opens a tool: in a ToolHost
// under the lab harness at 1280 × 800, its frames on manual tickers and a
// fake clock. `make` builds the tool; the scene hands it the frames.
template <typename Tool>
struct FramedToolScene : ToolSceneParts<FramedToolScene<Tool>> {
    FramedToolScene(const QString& id, const QString& title, std::function<Tool*()> make)
        : harness(
              [this, make] {
                  Tool* tool = make();
                  tool->setFrames(tickers.factory(), &clock);
                  return tool;
              },
              [id, title](View* tool) {
                  auto* host = new ToolHost(id, title, tool);
                  return LabHarness::Placed{host, host->controller()};
              }) {}

    Tool& tool() const { return *static_cast<Tool*>(harness.view()); }
    using ToolSceneParts<FramedToolScene<Tool>>::settle;
    // Moves the fake clock on by ms and lets the frame ticker fire once.
    void frame(qint64 ms) {
        clock.advance(ms);
        tickers.fire(FrameClock::kFrameMs);
        settle();
    }
    // Hands the tool preferences with animations on or off.
    void provideMotion(MotionPrefs& prefs) {
        PrefsScope::provide(&harness.window(), prefs.get());
        tool().markNeedsRebuild();
        settle();
    }

    ManualTickers tickers;
    FakeClock clock;
    mutable LabHarness harness;
};

} // namespace qb::test
