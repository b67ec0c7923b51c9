#pragma once

#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/probability/probability_model.h"
#include "quillbrook_desktop/screens/tools/probability/probability_question.h"

#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QGridLayout;
class QPainter;
class QPushButton;

namespace qb {
class LabMark;
class SliderRow;
class StyledLabel;
} // namespace qb

namespace qb::probability {

// The probability tool: runs of trials whose relative frequencies settle on
// the chances, the two-pick tree of a bag with and without replacement, and
// practice with exact answers. A run plays out on a frame ticker, a batch a
// tick, and goes on while another page is shown; closing the tool stops it.
// With motion turned off a run is over at once.
class ProbabilityTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kTickMs = 16;

    // `tickers` drive the run (the program's timers when empty).
    explicit ProbabilityTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                             QWidget* parent = nullptr);
    ~ProbabilityTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The run: n more trials of the current experiment.
    void start(std::int64_t n);
    // Fresh zero counts; a run in progress goes on into them.
    void clear();
    // Another experiment: fresh zero counts and nothing pending.
    void choose(Experiment e);
    const TrialRun& run() const { return run_; }
    // Whether the run's ticker is going.
    bool running() const;

    // The tree: red and blue held at whole numbers from 1 to 9.
    void setRed(double v);
    void setBlue(double v);
    void setReplace(bool replace);
    void setEvent(int event);
    Bag bag() const;
    int chosenEvent() const { return event_; }

    const ProbQuestion& question() const { return practice_->questionAs<ProbQuestion>(); }
    PracticeState& practice() const { return *practice_; }
    ToolScreen* screen() const { return screen_; }
    // How often the tree was drawn anew into its layer (tests).
    int treeRenders() const { return tree_.renders(); }
    // The practice view's tree; null outside the practise page.
    ToolCanvas* practiceTree() const { return practiceTree_; }

    // The readings' texts.
    QString trialsText() const;
    QString tableText() const;
    QString branchesText() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> experimentLeft();
    QList<QWidget*> treeLeft();
    QWidget* practiseRight();
    void paintExperiment(QPainter& p, const QRectF& area);
    void paintBagTree(QPainter& p, const QRectF& area);
    void tick();
    // Whether the learner turned motion off (a run then plays out at once).
    bool motionOff() const;
    void finishRun();
    void fill();
    void fillTable();
    void changed() { markNeedsRebuild(); }

    TrialRun run_;
    int red_ = 3, blue_ = 5;
    bool replace_ = false;
    int event_ = 0;

    PracticeState* practice_ = nullptr;
    std::unique_ptr<Ticker> ticker_;
    ToolScreen* screen_ = nullptr;
    CachedLayer tree_;
    CachedLayer practiceLayer_;

    QPointer<QComboBox> experimentBox_;
    QPointer<QPushButton> clearButton_;
    QPointer<StyledLabel> trialsLabel_;
    QPointer<QWidget> tableBox_;
    QPointer<QGridLayout> table_;
    QList<std::array<QPointer<StyledLabel>, 4>> rows_;

    QPointer<SliderRow> redRow_, blueRow_;
    QPointer<QWidget> replaceSwitch_;
    QPointer<QWidget> eventChips_;
    QPointer<LabMark> eventMark_;
    QPointer<StyledLabel> eventLine_, replaceText_;

    QPointer<ToolCanvas> practiceTree_;
};

} // namespace qb::probability
