#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/machines/machines_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qb {

class ToolScreen;
struct ToolArtCanvas;

// Where the machines tool takes its practice seed, its time and its frame
// ticker from; the program's own when not given.
struct MachinesToolSetup {
    std::uint64_t seed = PracticeState::openingSeed();
    Clock* clock = nullptr;   // Clock::system() when null
    TickerFactory tickers{};  // QTimer's when empty
};

// The simple machines tool: moments on a pivoted beam with three loads, the
// VR, MA and effort of five machines, and typed practice. Its values live
// here and start afresh each time it opens.
class MachinesTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;
    static constexpr int kTiltMs = 500;

    explicit MachinesTool(MachinesToolSetup setup = {}, QWidget* parent = nullptr);
    ~MachinesTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }

    // The state, open for tests. A and B hang left of the pivot: their
    // positions are stored negated.
    std::array<machines::Load, 3> loads{{{20, -30}, {10, -15}, {30, 25}}};
    machines::Machine machine = machines::Machine::pulley;
    double first = 4;
    double second = 10;
    double load = 600;
    double efficiency = 80;  // percent

    machines::Beam beam() const { return {{loads.begin(), loads.end()}}; }
    machines::MachineSum sum() const { return {machine, first, second, load, efficiency / 100}; }
    // Takes the tilt's frames from these tickers and this clock (for tests).
    void setFrames(TickerFactory tickers, Clock* clock);

    // Picks a machine with its usual sizes (also the one already chosen).
    void choose(machines::Machine m);

    // The beam's drawn tilt now (−1 … 1 and the curve's overshoot), and
    // whether it is still moving.
    double tilt() const;
    bool tilting() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> momentsLeft();
    QList<QWidget*> machinesLeft();
    void changed();
    void aimTilt();
    void frame();

    template <typename W, typename F>
    W* keep(W* widget, F update) {
        return kept_.keep(widget, std::move(update));
    }

    MachinesToolSetup setup_;
    Clock* clock_;
    std::unique_ptr<Ticker> ticker_;
    PracticeState* practice_;
    ToolScreen* screen_;
    KeptViews kept_;
    // The tilt moves from `tiltFrom_` to `tiltTo_` from `tiltStart_` on.
    double tiltFrom_ = 0;
    double tiltTo_ = 0;
    qint64 tiltStart_ = 0;
    machines::Machine shownMachine_;
};

// The catalogue tile's drawing: a lever lifting a load.
void drawMachines(ToolArtCanvas& c);

} // namespace qb
