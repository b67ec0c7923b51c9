#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/forces/force_question.h"
#include "quillbrook_desktop/screens/tools/forces/forces_model.h"
#include "quillbrook_desktop/screens/tools/forces/forces_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qb {

class SliderRow;
class ToolScreen;

// Where the forces tool takes its practice seed, its time and its frame
// ticker from; the program's own when not given.
struct ForcesToolSetup {
    std::uint64_t seed = PracticeState::openingSeed();
    Clock* clock = nullptr;     // Clock::system() when null
    TickerFactory tickers{};    // QTimer's when empty
};

// The forces and momentum tool: two forces added and resolved, a block
// pulled on a rough slope, two trolleys colliding (a 3 s run), a stone
// whirled on a string, and generated practice. All its values live here and
// start afresh each time it opens.
class ForcesTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    explicit ForcesTool(ForcesToolSetup setup = {}, QWidget* parent = nullptr);
    ~ForcesTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const forces::ForceQuestion& question() const;

    // The state of each mode, open for tests.
    double f1 = 8, f2 = 6, angle = 90;
    forces::Show drawnAs = forces::Show::parallelogram;
    double mass = 10, pull = 50, mu = 0.3, slope = 0;
    double m1 = 2, u1 = 6, m2 = 1, u2 = 0;
    bool elastic = false;
    double stoneMass = 0.5, radius = 1, speed = 4;
    bool cut = false;

    forces::PulledBlock block() const { return {mass, pull, mu, slope}; }
    forces::Collision crash() const { return {m1, u1, m2, u2, elastic}; }

    // The collision run: its value (0 to 1) now, and whether it plays.
    double runValue() const;
    double runTime() const { return 3 * runValue(); }
    bool running() const;
    // Plays the run from 0.
    void play();
    // Runs a change of a trolley setting, then stops the run at its end.
    void setTrolleys(const std::function<void()>& change);
    // Stops the run at this value (0 to 1).
    void setRun(double value);

    // The frames the run has drawn (for tests of the frame's reach).
    int runFrames() const { return runFrames_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> vectorsLeft();
    QList<QWidget*> newtonLeft();
    QList<QWidget*> momentumLeft();
    QList<QWidget*> circleLeft();
    SliderRow* numberRow(const QString& label, double* field, double min, double max, int divisions, QRgb colour,
                         const QString& suffix, double step, bool trolley = false);
    void frame();
    void changed();

    // Keeps a left item current: `update` runs now and on every rebuild
    // while the widget lives.
    template <typename W, typename F>
    W* keep(W* widget, F update) {
        return kept_.keep(widget, std::move(update));
    }

    ForcesToolSetup setup_;
    Clock* clock_;
    forces::CollisionRun run_;
    std::unique_ptr<Ticker> ticker_;
    int runFrames_ = 0;
    PracticeState* practice_;
    ToolScreen* screen_;
    KeptViews kept_;
    QPointer<SliderRow> momentRow_;
};

} // namespace qb
