#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_model.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::photo {

// The photosynthesis and enzymes tool: pondweed under a lamp with its
// limiting factor and rising oxygen bubbles, digestive enzymes against
// temperature and pH, and practice. The bubbles move on a frame clock while
// motion is allowed; its frames run only while the pond is shown, its time
// running on from when motion was turned on.
class PhotosynthesisTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit PhotosynthesisTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                                const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~PhotosynthesisTool() override;

    // Where the bubbles' frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Pondweed plant() const { return {distance_, co2_, waterTemp_}; }
    const Enzyme& enzyme() const;
    double enzymeTemp() const { return enzymeTemp_; }
    double ph() const { return ph_; }
    // Seconds on the bubbles' clock.
    double clock() const { return clock_; }
    bool running() const { return frames_.running(); }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const PhotoQuestion& question() const;

protected:
    void rebuild() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<QWidget*> photoLeft();
    QList<QWidget*> enzymeLeft();
    void onFrame();
    void followMotion();
    void fill();
    void changed() { markNeedsRebuild(); }

    double distance_ = 20;
    double co2_ = 1;
    double waterTemp_ = 25;
    int enzyme_ = 0;
    double enzymeTemp_ = 37;
    double ph_ = 7;

    double clock_ = 0;
    bool motion_ = false;
    qint64 motionStartMs_ = 0;
    const Clock* time_ = nullptr;
    FrameClock frames_;
    CachedLayer still_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<SliderRow> distanceRow_, co2Row_, waterRow_, tempRow_, phRow_;
    QPointer<ResultTile> bubblesTile_, lightTile_, activityTile_, timeTile_;
    QPointer<StyledLabel> limiting_, does_, sentence_;
    QPointer<WorkingLine> lightLine_;
    QPointer<QWidget> enzymeChips_;
};

} // namespace qb::photo
