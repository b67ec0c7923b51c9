#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "testkit/fake_clock.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>

#include <functional>
#include <memory>
#include <vector>

namespace qb {
class ToolLab;
class View;
} // namespace qb

namespace qb::test {

// The lab player's waits on a FakeClock: each wait is queued, and the test
// (or run()) resumes them in order of their end, moving the clock there.
// Nothing waits on real time.
class LabTime {
public:
    explicit LabTime(FakeClock& clock) : clock_(clock) {}

    LabSleeper sleeper();

    // Resumes pending waits in order of their end until `done` holds or none
    // is pending. False when `limitMs` of fake time passed first.
    bool run(const std::function<bool()>& done, qint64 limitMs = 3'600'000);

    // Moves the clock forward by ms, resuming every wait that ends by then.
    void advance(qint64 ms);

    int pending() const;
    qint64 nowMs() const { return clock_.monotonicMs(); }

    // Every wait asked for, in order (for tests of the pauses' slicing).
    const std::vector<int>& asked() const { return asked_; }

private:
    struct Wait;
    bool resumeNext(qint64 until);

    FakeClock& clock_;
    std::vector<std::shared_ptr<Wait>> waits_;
    std::vector<int> asked_;
    quint64 order_ = 0;
};

// A tool under a LabScope in a 1280 × 800 window (offscreen in tests), with
// its controller's waits on a fake clock.
class LabHarness {
public:
    // Where a tool is put: the widget shown in the window (the tool, or a
    // host holding it) and the controller that drives it.
    struct Placed {
        QWidget* widget = nullptr;
        LabController* controller = nullptr;
    };
    using Placer = std::function<Placed(View* tool)>;

    // `makeTool` builds the tool's view; the harness places it under the
    // scope and shows the window. With `place`, the tool goes where it says
    // (in a ToolHost with its own controller, as the app opens tools) and
    // that controller plays the scripts.
    explicit LabHarness(const std::function<View*()>& makeTool);
    LabHarness(const std::function<View*()>& makeTool, Placer place);
    ~LabHarness();

    LabController& controller() { return *controller_; }
    FakeClock& clock() { return clock_; }
    LabTime& time() { return time_; }
    QWidget& window() { return *window_; }
    View* view() const { return view_; }
    ToolLab* tool() const;
    // The widget shown in the window: the tool, or the host holding it.
    QWidget* placed() const { return placed_; }

    // Closes the tool (and its host) now, as leaving its page does.
    void closeTool();

    // Lets pending rebuilds and layouts run.
    static void settle();
    // settle(), then the widgets deleted later go, then settle() again: what
    // a test waits for after a change that rebuilds a tool's column.
    static void settleWithDeletes();

    // Sets a control as the lab protocol does, then settles with deletes;
    // whether the tool took the value.
    bool set(const QString& id, const Json& value);
    // A reading's value in the tool's lab state; null when not reported.
    Json reading(const QString& id) const;

    // A script started and left running: the test moves time on.
    struct Run {
        bool finished = false;
        std::exception_ptr error;
    };
    std::shared_ptr<Run> start(const std::vector<LabStep>& steps, const std::optional<QString>& title = std::nullopt,
                               std::function<void()> hush = {}, LabSpeaker speak = {});

    // Plays a script to its end on fake time; a failure is rethrown.
    void play(const std::vector<LabStep>& steps, const std::optional<QString>& title = std::nullopt,
              std::function<void()> hush = {}, LabSpeaker speak = {});

    // Replays every demo of the tool from a fresh state of the tool made by
    // `makeTool` and lists what is wrong: a set that names no control or is
    // refused, a press that is no action, a set or point that locates no
    // widget when it is reached, anything thrown. Empty when all is well.
    QStringList replayDemos();

    // The lab state in each mode of the tool ({mode: state}, or {"": state}
    // for a tool without modes), compared with the golden file at `path`;
    // QB_UPDATE_GOLDEN=1 rewrites the file instead. Empty when they agree,
    // else both texts for the failure message.
    QString goldenMismatch(const QString& path);

private:
    void build();

    std::function<View*()> makeTool_;
    Placer place_;
    QPointer<LabController> ownController_;
    QPointer<QWidget> placed_;
    FakeClock clock_;
    LabTime time_{clock_};
    std::unique_ptr<QWidget> window_;
    QPointer<LabController> controller_;
    QPointer<View> view_;
};

} // namespace qb::test
