#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_model.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_paint.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

class QCheckBox;
class QComboBox;

namespace qb {
class LabMark;
class ScriptText;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::electrolysis {

// The electrolysis tool: five cells animated with what forms at each
// electrode and why, Faraday's laws worked for a metal, a current and a
// time, and practice questions. The cell's clock runs while motion is
// allowed; a tick repaints only the drawing.
class ElectrolysisTool : public View, public ToolLab {
    Q_OBJECT
public:
    // Frames and time come from Qt's timer and the system clock unless given.
    explicit ElectrolysisTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                              const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~ElectrolysisTool() override;

    // Where the cell's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    int cellIndex() const { return cell_; }
    const Cell& cell() const { return cells()[std::size_t(cell_)]; }
    bool currentOn() const { return currentOn_; }
    int metalIndex() const { return metal_; }
    const Metal& metal() const { return metals()[std::size_t(metal_)]; }
    double current() const { return current_; }
    double minutes() const { return minutes_; }
    Faraday faradayNow() const { return faraday(metal(), current_, minutes_); }
    void setCell(int index);
    void setCurrentOn(bool on);
    void setMetal(int index);
    void setCurrent(double amps);
    void setMinutes(double minutes);

    // Seconds on the cell's clock, whether it runs, and paints so far.
    double clock() const { return clock_; }
    bool running() const { return frames_.running(); }
    int paints() const { return paints_; }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const ElectroQuestion& question() const { return practice_->questionAs<ElectroQuestion>(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> cellLeft();
    QList<QWidget*> faradayLeft();
    QWidget* faradayRight();
    void paintCell(QPainter& painter, const QRectF& area);
    void followMotion();
    void onFrame(qint64 elapsedMs);
    void fill();
    void changed() { markNeedsRebuild(); }

    int cell_ = 0;
    bool currentOn_ = true;
    int metal_ = 0;
    double current_ = 2;
    double minutes_ = 30;
    double clock_ = 0;
    int paints_ = 0;
    FrameClock frames_;
    CellPainter painter_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The cell column.
    QPointer<QComboBox> cellMenu_;
    QPointer<QCheckBox> currentSwitch_;
    QPointer<StyledLabel> electrodes_, cathodeProduct_, anodeProduct_;
    QPointer<ScriptText> ions_, cathodeEquation_, anodeEquation_, why_, after_;
    // The Faraday column and panel.
    QPointer<QComboBox> metalMenu_;
    QPointer<SliderRow> currentRow_, timeRow_;
    QPointer<StyledLabel> lawNote_, massHeading_, mass_;
    QPointer<LabMark> massMark_;
    QPointer<WorkingLine> chargeLine_, electronsLine_, molesLine_, massLine_;
};

} // namespace qb::electrolysis
