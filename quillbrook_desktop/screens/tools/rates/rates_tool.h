#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/rates/rates_model.h"
#include "quillbrook_desktop/screens/tools/rates/rates_paint.h"
#include "quillbrook_desktop/screens/tools/rates/rates_question.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace qb {
class ResultTile;
class ScriptText;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::rates {

// The rates and equilibrium tool: marble in acid filling a gas syringe with
// its volume–time graph and up to three kept curves, the energy profile with
// a catalyst, Le Chatelier's principle on four reversible reactions, and
// practice. Every value lives in the open tool only.
class RatesTool : public View, public ToolLab {
    Q_OBJECT
public:
    // 300 s of reaction play in this long.
    static constexpr double kRunMs = 8000;
    static constexpr double kRunSeconds = 300;
    static constexpr std::size_t kMostKept = 3;

    // Frames and time come from Qt's timer and the system clock unless given.
    explicit RatesTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                       const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~RatesTool() override;

    // Where the run's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The rates page. A change of conditions stops the run and rewinds it.
    RateRun now() const { return {conc_, temp_, mass_, size_}; }
    double time() const { return time_; }
    bool running() const { return frames_.running(); }
    const std::vector<RateRun>& kept() const { return kept_; }
    void setConc(double value);
    void setTemp(double value);
    void setMass(double value);
    void setSize(ChipSize size);
    // Starts (from 0 once finished) or pauses; without motion a start jumps
    // to the end at once.
    void startOrPause();
    // Shows the run stopped at this time, 0 … 300 s (tests and scenes).
    void setTime(double seconds);
    // Keeps the current curve while fewer than three are kept.
    void keep();
    void clearKept();

    // The energy page.
    const EnergyProfile& energy() const { return energy_; }
    void setDh(double value);
    void setEa(double value);
    void setCatalyst(bool on);

    // The equilibrium page. Choosing a reaction, the same one too, resets it.
    const Equilibrium& equilibrium() const { return equilibria()[std::size_t(eqIndex_)]; }
    const EquilibriumHistory& history() const { return history_; }
    void chooseReaction(int index);
    void disturb(Disturbance d);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const RateQuestion& question() const;
    QPushButton* startButton() const { return startButton_; }
    QPushButton* keepButton() const { return keepButton_; }
    QPushButton* clearButton() const { return clearButton_; }
    const CachedLayer& layers() const { return layers_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> ratesLeft();
    QList<QWidget*> energyLeft();
    QList<QWidget*> equilibriumLeft();
    void changed() { markNeedsRebuild(); }
    void conditionsChanged();
    void stopRun();
    void onFrame(qint64 elapsedMs);
    // What a frame of the run changes: the drawing, the tiles and the button.
    void fillRun();
    void fill();
    void fillHistory();

    double conc_ = 1;
    double temp_ = 20;
    double mass_ = 0.25;
    ChipSize size_ = ChipSize::chips;
    double time_ = 0;
    double runFrom_ = 0;
    std::vector<RateRun> kept_;
    FrameClock frames_;
    CachedLayer layers_;  // the rate picture's still parts
    EnergyProfile energy_;
    int eqIndex_ = 0;
    EquilibriumHistory history_;
    int historySerial_ = 0;
    int historyShown_ = -1;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The rates column.
    QPointer<SliderRow> concRow_, tempRow_, massRow_;
    QPointer<Choices<ChipSize>> sizeChoice_;
    QPointer<QPushButton> startButton_, keepButton_, clearButton_;
    QPointer<ResultTile> gasTile_, rateTile_, endTile_, overTile_;
    QPointer<WorkingLine> gasLine_;
    // The energy column.
    QPointer<SliderRow> dhRow_, eaRow_;
    QPointer<QCheckBox> catalystSwitch_;
    QPointer<ResultTile> heatTile_, humpTile_;
    QPointer<WorkingLine> signLine_, reverseLine_, catalystLine_;
    // The equilibrium column.
    QPointer<QWidget> reactionChips_;
    QPointer<ScriptText> equation_;
    QPointer<StyledLabel> dhText_;
    std::array<QPointer<QPushButton>, 7> changeButtons_{};
    QPointer<QWidget> historyBox_;
    QPointer<QVBoxLayout> historyList_;
    QPointer<ScriptText> principle_;
};

} // namespace qb::rates
