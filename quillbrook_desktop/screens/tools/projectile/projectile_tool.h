#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_model.h"

#include <QPointer>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;

namespace qb {
class ChoiceBox;
template <typename T>
class Choices;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolCanvas;
class ToolFrame;
class WorkingLine;
} // namespace qb

namespace qb::projectile {

// The projectile tool: a ball launched at a speed, angle and height under
// g, its flight read and worked, four earlier paths kept, the complementary
// angle drawn beside it, and a moment scrubbed through it. No modes, no
// practice; every value lives in the open tool only.
class ProjectileTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 350;

    explicit ProjectileTool(QWidget* parent = nullptr);
    ~ProjectileTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Flight flight() const { return flight_; }
    const std::vector<Flight>& kept() const { return kept_; }
    bool partnerShown() const { return partnerShown_; }
    // The partner drawn now: only while shown and drawable.
    std::optional<Flight> partner() const;

    // Each replaces the flight and shows it whole (stopping a launch).
    void set(const Flight& f);
    void setPartnerShown(bool on);
    void clearPaths();
    // Keeps the flight and plays it (or shows it whole without motion).
    void launch();
    void choosePreset(int index);

    // The moment: the fraction of the flight shown, and its time.
    double moment() const { return c_; }
    double momentTime() const { return c_ * flight_.time(); }
    // Sets the moment, stopping a launch; nothing while the flight does not fly.
    void setMoment(double fraction);
    bool launching() const { return frames_.running(); }
    int launchMs() const { return launchMs_; }
    void setFrames(TickerFactory tickers, const Clock* clock);

    QPushButton* launchButton() const { return launchButton_; }
    QCheckBox* partnerBox() const { return partnerBox_; }
    StyledLabel* noFlightLabel() const { return noFlight_; }
    ResultTile* landingTile() const { return landingTile_; }
    const std::array<WorkingLine*, 4>& workingLines() const { return working_; }
    ToolCanvas* canvas() const { return canvas_; }

protected:
    void rebuild() override;

private:
    QWidget* leftColumn();
    QWidget* rightColumn();
    void onFrame(qint64 ms);
    void setMomentValue(double fraction);
    void changed() { markNeedsRebuild(); }

    Flight flight_{};
    bool partnerShown_ = false;
    std::vector<Flight> kept_;
    double c_ = 1;
    int launchMs_ = 900;
    FrameClock frames_;
    CachedLayer field_;  // the field under the flight

    ToolFrame* frame_ = nullptr;
    SliderRow* speedRow_ = nullptr;
    SliderRow* angleRow_ = nullptr;
    SliderRow* heightRow_ = nullptr;
    Choices<double>* gChoice_ = nullptr;
    QPushButton* launchButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QCheckBox* partnerBox_ = nullptr;
    QWidget* results_ = nullptr;
    StyledLabel* noFlight_ = nullptr;
    ResultTile* timeTile_ = nullptr;
    ResultTile* topTile_ = nullptr;
    ResultTile* rangeTile_ = nullptr;
    ResultTile* landingTile_ = nullptr;
    std::array<WorkingLine*, 4> working_{};
    std::array<ChoiceBox*, 4> presetBoxes_{};
    ToolCanvas* canvas_ = nullptr;
    SliderRow* momentRow_ = nullptr;
    ResultTile* acrossTile_ = nullptr;
    ResultTile* upTile_ = nullptr;
    ResultTile* vxTile_ = nullptr;
    ResultTile* vyTile_ = nullptr;
};

} // namespace qb::projectile
