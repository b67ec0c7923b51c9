#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/government/government_model.h"
#include "quillbrook_desktop/screens/tools/government/government_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace qb {
class LabMark;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolCanvas;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::government {

// A value that glides to its target over a fixed time on a cubic ease in and
// out, from wherever it is when the target changes.
struct Glide {
    int durationMs = 0;
    double from = 0, to = 0, value = 0;
    qint64 startMs = 0;
    bool moving = false;

    // A new target: starts gliding there at `nowMs`, or jumps without motion.
    void aim(double target, qint64 nowMs, bool motion);
    // Moves the value to where it is at `nowMs`.
    void step(qint64 nowMs);
};

// The government tool: a bill walked stop by stop through the National
// Assembly, checks and balances between the arms under the presidential and
// the parliamentary system, votes of ten constituencies turned into seats
// under three systems, and choice practice. Every value lives in the open
// tool; the marker's slide and the arms' morph run on one frame ticker only
// while they move.
class GovernmentTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 650;
    static constexpr int kMorphMs = 700;

    // Frames and time come from Qt's timer and the system clock unless given.
    explicit GovernmentTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                            const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~GovernmentTool() override;

    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // Laws.
    const Bill& bill() const { return bill_; }
    // Every change of a choice or a vote count goes through Bill::change.
    void changeBill(const std::function<void(Bill&)>& update);
    void step();
    void toEnd();
    void restart();
    // Checks.
    bool presidential() const { return presidential_; }
    void setPresidential(bool presidential);
    Arm arm() const { return arm_; }
    void setArm(Arm arm);
    // Elections.
    const ElectionResult& result() const { return ElectionResult::presets()[std::size_t(result_)]; }
    void setResult(const QString& key);
    int swing() const { return int(std::lround(swing_)); }
    void setSwing(double points);
    VoteSystem system() const { return system_; }
    void setSystem(VoteSystem system);
    // Built anew on every read.
    Election election() const { return Election{result().votes(swing())}; }

    // Where the drawings stand now: the marker in stops, the morph 0
    // (presidential) to 1 (parliamentary).
    double marker() const { return marker_.value; }
    double morph() const { return morph_.value; }
    bool moving() const { return marker_.moving || morph_.moving; }

    ToolScreen* screen() const { return screen_; }
    ToolCanvas* checksCanvas() const;
    PracticeState& practice() const { return *practice_; }
    const GovQuestion& question() const { return practice_->questionAs<GovQuestion>(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> lawLeft();
    QList<QWidget*> checksLeft();
    QWidget* checksRight();
    QList<QWidget*> electionsLeft();
    void changed() { markNeedsRebuild(); }
    void fill();
    void fillSections();
    void aimGlides();
    void onFrame();
    QWidget* bench() const;
    qint64 nowMs() const;

    Bill bill_;
    bool presidential_ = true;
    Arm arm_ = Arm::legislature;
    int result_ = 0;
    double swing_ = 0;
    VoteSystem system_ = VoteSystem::simple;

    Glide marker_{kSlideMs};
    Glide morph_{kMorphMs};
    const Clock* clock_;
    FrameClock frames_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // Laws.
    QPointer<QWidget> startChips_, secondChips_, otherChips_, presidentChips_;
    QPointer<ResultTile> whereTile_, statusTile_;
    QPointer<SliderRow> senateRow_, repsRow_;
    // Checks.
    QPointer<QWidget> systemChips_, armChips_, presidentialBox_, parliamentaryBox_;
    QPointer<ResultTile> powersTile_;
    QPointer<StyledLabel> featuresHeading_;
    QPointer<QWidget> checksPanel_;
    QPointer<ToolCanvas> checksCanvas_;
    QPointer<QVBoxLayout> sections_;
    QString sectionsShown_;
    // Elections.
    QPointer<QWidget> resultChips_, systemChoice_, ballotsBox_, prBox_;
    QPointer<StyledLabel> blurb_, explanation_;
    QPointer<SliderRow> swingRow_;
    std::array<QPointer<StyledLabel>, kParties> shares_{}, seats_{};
    QPointer<ResultTile> ballotsTile_;
    QPointer<WorkingLine> quotaLine_, largestLine_;
    std::array<QPointer<WorkingLine>, kParties> partyLines_{};
};

} // namespace qb::government
