#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/heat/heat_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QComboBox;
class QPushButton;

namespace qb {
class ResultTile;
class SliderRow;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::heat {

// The heat lab: ice heated to steam along the heating curve, stage by stage,
// with the heat of each stage worked out; a hot block settling in water by
// heat lost = heat gained; and practice. The heating is a 10-second run on
// one frame clock (at once when motion is off); every value lives in the
// open tool only.
class HeatTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr qint64 kRunMs = 10000;  // a heating from nothing to the end

    // Frames and time come from Qt's timer and the system clock unless given.
    explicit HeatTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                      const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~HeatTool() override;

    // Where the heating's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The heating curve. The mass and the two temperatures rewind the
    // heating to nothing supplied; the power changes only the times.
    double iceMass() const { return iceMass_; }
    double start() const { return start_; }
    double end() const { return end_; }
    double power() const { return power_; }
    double supplied() const { return supplied_; }
    std::vector<Stage> stages() const { return heatingCurve(iceMass_, start_, end_); }
    void setIceMass(double kg);
    void setStart(double celsius);
    void setEnd(double celsius);
    void setPower(double watts);
    // Stops the heating at this fraction of all the heat.
    void setSupplied(double fraction);
    // Starts the heating (from nothing after the end), or pauses it.
    void heatOrPause();
    bool heating() const { return frames_.running(); }
    // "Pause", "Carry on heating" or "Heat it".
    QString heatLabel() const;

    // The mixture.
    Mixture mixture() const { return {metal_, metalMass_, metalTemp_, waterMass_, waterTemp_, cup_}; }
    void setMetal(const Stuff& metal);
    void setMetalMass(double kg);
    void setMetalTemp(double celsius);
    void setWaterMass(double kg);
    void setWaterTemp(double celsius);
    void setCup(double kg);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const HeatQuestion& question() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> curveLeft();
    QList<QWidget*> mixLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void onFrame(qint64 elapsedMs);
    void rewind();
    void fill();
    void changed() { markNeedsRebuild(); }

    double iceMass_ = 0.5;
    double start_ = -20;
    double end_ = 120;
    double power_ = 2000;
    double supplied_ = 0;
    double runFrom_ = 0;  // where the running heating started
    Stuff metal_ = metals().front();
    double metalMass_ = 0.2;
    double metalTemp_ = 100;
    double waterMass_ = 0.3;
    double waterTemp_ = 20;
    double cup_ = 0;
    FrameClock frames_;
    CachedLayer curveScale_;  // the heating curve's axes and pale curve

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The curve column.
    QPointer<SliderRow> massRow_, startRow_, endRow_, powerRow_, suppliedRow_;
    QPointer<QPushButton> heatButton_;
    QPointer<ResultTile> temperatureTile_, timeTile_;
    QPointer<QWidget> stagesBox_;
    std::array<QPointer<WorkingLine>, 5> stageLines_{};
    QPointer<WorkingLine> altogether_;
    // The mixtures column.
    QPointer<QComboBox> metalBox_;
    QPointer<SliderRow> metalMassRow_, metalTempRow_, waterMassRow_, waterTempRow_, cupRow_;
    QPointer<ResultTile> settleTile_;
    QPointer<QWidget> workingBox_;
    std::array<QPointer<QWidget>, 4> workingLines_{};
};

} // namespace qb::heat
