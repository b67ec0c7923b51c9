#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/motion/motion_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QPushButton;

namespace qb {
class ChoicesChip;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::motion {

// The motion tool: a three-phase journey on a velocity–time graph with a car
// that drives it, the equations of motion, and practice questions. Every
// value lives in the open tool only.
class MotionTool : public View, public ToolLab {
    Q_OBJECT
public:
    // A whole drive lasts this long, whatever the journey's total time.
    static constexpr double kDriveMs = 6000;

    explicit MotionTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~MotionTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Journey3 journey() const { return {top_, t1_, t2_, t3_}; }
    const Equation& equation() const { return equation_; }

    // Journey values, stored as given; each puts the drive back to time 0.
    void setTop(double v);
    void setT1(double v);
    void setT2(double v);
    void setT3(double v);
    void setEquation(Suvat eq);
    void setU(double v);
    void setA(double v);
    void setT(double v);
    void setS(double v);

    // The drive: its value 0 → 1 over 6 s, and the journey's time at it.
    double driveValue() const { return drive_; }
    bool driving() const { return frames_.running(); }
    double currentTime() const { return drive_ * journey().total(); }
    // Continues a paused drive, restarts a finished one, or pauses a running one.
    void driveOrPause();
    // Sets the drive's value, stopping a running drive (tests and resets).
    void setDriveValue(double value);
    // Where frames and time come from (tests hand in manual ones).
    void setFrames(TickerFactory tickers, const Clock* clock);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const MotionQuestion& question() const;
    QPushButton* driveButton() const;
    // The equations mode's sliders of t and s (one is hidden).
    SliderRow* timeRow() const;
    SliderRow* distanceRow() const;
    StyledLabel* resultLabel() const;
    StyledLabel* backwardsLabel() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> graphLeft();
    QList<QWidget*> equationsLeft();
    QWidget* equationsRight();
    void onFrame(qint64 ms);
    void journeyChanged();
    // The drive's readouts, button and drawing: all a frame repaints.
    void fillDrive();
    void fill();
    void changed() { markNeedsRebuild(); }

    double top_ = 20, t1_ = 5, t2_ = 10, t3_ = 4;
    Equation equation_{};
    double drive_ = 0;
    double driveFrom_ = 0;
    FrameClock frames_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The graph column.
    QPointer<SliderRow> topRow_, t1Row_, t2Row_, t3Row_;
    QPointer<QPushButton> driveButton_;
    QPointer<ResultTile> timeTile_, speedTile_, distanceTile_;
    std::array<QPointer<WorkingLine>, 7> working_{};
    // The equations column and panel.
    std::array<QPointer<ChoicesChip>, 3> chips_{};
    QPointer<SliderRow> uRow_, aRow_, tRow_, sRow_;
    QPointer<StyledLabel> formula_, finds_, substitution_, result_, backwards_;
};

} // namespace qb::motion
