#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

class QCheckBox;

namespace qb {
class ResultTile;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::nerves {

// The nerves and eye tool: the reflex arc with an impulse that runs round
// it, the eye focusing near and far with short and long sight corrected,
// the brain, and practice.
class NervesTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr double kRunMs = 5600;  // the impulse's run, 800 ms a stage

    explicit NervesTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                        const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~NervesTool() override;

    // Where the impulse's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The impulse's position, 0 to 7, and the stage shown (at most 6).
    double position() const { return position_; }
    int step() const;
    bool running() const { return frames_.running(); }
    EyePart part() const { return part_; }
    bool near() const { return near_; }
    bool glasses() const { return glasses_; }
    bool bright() const { return bright_; }
    Sight sight() const { return sight_; }
    int brain() const { return brain_; }

    // Runs the impulse from the stimulus; a run in progress starts again.
    void fire();
    // Shows the end of a stage (position k + 0.999), stopping a run.
    void goTo(int step);
    void setPart(EyePart part);
    void setNear(bool near);
    void setGlasses(bool on);
    void setBright(bool bright);
    void setSight(Sight sight);
    void setBrain(int index);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const CachedLayer& stillLayer() const { return still_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> reflexLeft();
    QList<QWidget*> eyeLeft();
    QList<QWidget*> brainLeft();
    QWidget* brainRight();
    QString shapeKey() const;
    QString focusText() const;
    void onFrame(qint64 ms);
    void fill();
    void changed() { markNeedsRebuild(); }

    double position_ = 0.999;
    EyePart part_ = EyePart::lens;
    bool near_ = false;
    bool glasses_ = false;
    bool bright_ = true;
    Sight sight_ = Sight::normal;
    int brain_ = 0;
    int shownStep_ = 0;
    QString shape_;

    FrameClock frames_;
    CachedLayer still_;
    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<QWidget> stepChips_, sightChips_, viewChips_, partChips_, brainChips_;
    QPointer<ResultTile> nowTile_, focusTile_, accommodationTile_, pupilTile_, partTile_, brainTile_;
    QPointer<StyledLabel> sightDetail_;
    QPointer<QCheckBox> lensSwitch_;
};

} // namespace qb::nerves
