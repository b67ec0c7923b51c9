#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/gas/gas_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::gas {

// The gas-laws tool: a fixed mass of gas under a piston, squeezed, heated
// and cooled under Boyle's law, Charles's law, the pressure law or the
// general gas law, with 40 moving particles, a gauge and the law's graph;
// and practice. One frame clock moves the particles in "Explore" while
// motion is allowed; every value lives in the open tool only.
class GasTool : public View, public ToolLab {
    Q_OBJECT
public:
    // Frames and time come from Qt's timer and the system clock unless given.
    explicit GasTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {}, const Clock* clock = nullptr,
                     QWidget* parent = nullptr);
    ~GasTool() override;

    // Where the particles' frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    GasLaw law() const { return law_; }
    double volume() const { return volume_; }
    double temperature() const { return temperature_; }
    Gas gas() const { return gasOf(law_, volume_, temperature_); }
    // Choosing a law, even the one chosen, starts again at 1 dm³ and 300 K.
    void chooseLaw(GasLaw law);
    void setVolume(double dm3);
    void setTemperature(double kelvin);

    const std::vector<Particle>& particles() const { return particles_; }
    // Steps of the particles so far; the drawing repaints with each.
    int frames() const { return frame_; }
    bool running() const { return frames_.running(); }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const GasQuestion& question() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> exploreLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void onFrame(qint64 elapsedMs);
    void followMotion();
    void fill();
    void changed() { markNeedsRebuild(); }

    GasLaw law_ = GasLaw::boyle;
    double volume_ = 1;
    double temperature_ = 300;
    std::vector<Particle> particles_;
    int frame_ = 0;
    qint64 lastMs_ = 0;
    FrameClock frames_;
    CachedLayer still_;  // the drawing but its particles

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<QWidget> lawChips_;
    QPointer<StyledLabel> rule_, note_, lawLine_;
    QPointer<SliderRow> volumeRow_, temperatureRow_;
    QPointer<ResultTile> pressureTile_, volumeTile_, temperatureTile_;
};

} // namespace qb::gas
