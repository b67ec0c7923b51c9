#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/organic/organic_model.h"
#include "quillbrook_desktop/screens/tools/organic/organic_question.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class LabMark;
class ResultTile;
class ScriptText;
class SliderRow;
class ToolScreen;
} // namespace qb

namespace qb::organic {

// The organic chemistry tool: build an open-chain molecule of six series and
// see its name, formulas, alcohol class and displayed formula (or why it
// cannot exist); six sets of isomers; thirteen reactions, animated; and
// multiple-choice practice. Every value lives in the open tool only.
class OrganicTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr double kTweenMs = 2200;

    // Frames and time come from Qt's timer and the system clock unless given.
    explicit OrganicTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                         const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~OrganicTool() override;

    // Where the reaction tween's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The build page. Every setter rounds halves away from zero and clamps.
    OrganicSeries series() const { return series_; }
    int carbons() const { return carbons_; }
    int position() const { return position_; }
    int methyl1() const { return methyl1_; }
    int methyl2() const { return methyl2_; }
    void setSeries(OrganicSeries series);
    void setCarbons(double value);
    void setPosition(double value);
    void setMethyl1(double value);
    void setMethyl2(double value);
    // Whether the series has a group to place, and the highest carbon it may take.
    bool hasPosition() const;
    int maxAt() const;
    // The molecule the settings make, afresh on each call.
    Molecule molecule() const;

    const IsomerSet& isomerSet() const { return isomerSets()[std::size_t(set_)]; }
    const OrganicReaction& reaction() const { return organicReactions()[std::size_t(reaction_)]; }
    void setIsomerSet(int index);
    // Choosing another reaction restarts its animation; the same one does not.
    void setReaction(int index);
    // The reaction animation's eased progress, 0 … 1, and how often it started.
    double tween() const { return tween_; }
    int tweenStarts() const { return tweenStarts_; }
    bool tweenRunning() const { return frames_.running(); }
    // Stops the animation and shows the reaction at t (0 … 1; tests and scenes).
    void setTween(double t);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const OrganicQuestion& question() const { return practice_->questionAs<OrganicQuestion>(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> buildLeft();
    QList<QWidget*> isomersLeft();
    QList<QWidget*> reactionsLeft();
    void paintBuildPanel(QPainter& painter, const QSizeF& size);
    void paintIsomerPanel(QPainter& painter, const QSizeF& size);
    void paintReactionPanel(QPainter& painter, const QSizeF& size);
    void fit();
    void restartTween();
    void onFrame(qint64 elapsedMs);
    // Shows the state in the column; false when it was shown already.
    bool fill();
    void changed() { markNeedsRebuild(); }
    QString seriesText() const;

    OrganicSeries series_ = OrganicSeries::alkane;
    int carbons_ = 4;
    int position_ = 1;
    int methyl1_ = 2;
    int methyl2_ = 0;
    int set_ = 1;       // pentanes
    int reaction_ = 2;  // bromine water
    double tween_ = 0;
    int tweenStarts_ = 0;
    // The state the column's widgets last showed: a rebuild that changes
    // nothing there (a lab set gliding within one whole number) leaves them be.
    QString filled_;
    FrameClock frames_;
    // The still drawings, kept as images until their inputs or size change.
    CachedLayer buildLayer_, isomerLayer_, reactionLayer_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<SliderRow> carbonsRow_, positionRow_, methyl1Row_, methyl2Row_;
    QPointer<ResultTile> nameTile_, alcoholTile_;
    QPointer<QWidget> formulaBox_;
    QPointer<ScriptText> formulaValue_, formulaNote_, seriesAbout_;
    QPointer<ScriptText> isomerValue_, isomerNote_;
    QPointer<ResultTile> typeTile_, conditionsTile_, observationTile_;
};

} // namespace qb::organic
