#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/titration/titration_model.h"
#include "quillbrook_desktop/screens/tools/titration/titration_paint.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

class QLineEdit;
class QPushButton;

namespace qb {
class LabMark;
class ScriptText;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::titration {

// The titration lab: fill the burette, read it through the magnifier, run A
// into 25.0 cm³ of B with the tap or drop by drop, read it again, for a
// rough and three accurate titrations; the concordant titres are averaged
// and the mole calculation is checked step by step. The tap runs on its own
// 60-ms ticker; the drop and the flash on a frame ticker while motion is
// allowed (without it they jump to their ends). Nothing is kept.
class TitrationTool : public View, public ToolLab {
    Q_OBJECT
public:
    enum class Phase { idle, readInitial, titrating, readFinal };
    struct Run {
        std::optional<int> initialReading, finalReading;  // as typed and recorded
        std::optional<int> titre() const;
    };
    static constexpr int kTapMs = 60;
    static constexpr int kDropMs = 280;
    static constexpr int kFlashMs = 700;

    // Tickers and time come from Qt's timer and the system clock unless given.
    explicit TitrationTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                           const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~TitrationTool() override;

    // Where the tap's and the animations' ticks and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const Titration& experiment() const { return t_; }
    void setExperiment(const Titration& t);  // tests and scenes
    Phase phase() const { return phase_; }
    int runIndex() const { return runIndex_; }
    const std::array<Run, 4>& runs() const { return runs_; }
    int initial() const { return initial_; }
    int added() const { return added_; }
    int level() const { return initial_ + added_; }
    bool flowing() const { return tap_ && tap_->isActive(); }
    bool calculating() const { return calculate_; }
    // The reading asked for: the initial one while it is read, else the level.
    int trueReading() const { return phase_ == Phase::readInitial ? initial_ : level(); }
    std::vector<int> accurate() const;
    std::optional<Concordance> concordance() const { return concordant(accurate()); }
    // The titre the sums use: a positive average, else the true end point.
    int titreUsed() const;
    bool usesAverage() const;
    std::vector<CalcStep> steps() const { return t_.steps(titreUsed()); }
    BenchPicture picture() const;

    const QString& readingText() const { return readingText_; }
    void setReadingText(const QString& text);
    const std::optional<QString>& readingError() const { return readingError_; }
    bool readingShown() const { return readingShown_; }

    // The actions.
    void startRun();
    void record();
    void showReading();
    void toggleTap();
    void add(int hundredths);
    void addDrop();
    void finishTitrating();
    void newExperiment();
    void runNear();
    void toEnd();
    // The calculation's answer boxes.
    QString answer(int step) const;
    void setAnswer(int step, const QString& text);
    // Judges step i's box: a verdict, or the toast asking for a number.
    void checkStep(int step);
    std::optional<bool> verdict(int step) const;
    bool workingShown(int step) const { return workingShown_.count(step) > 0; }
    void setWorkingShown(int step, bool shown);

    ToolScreen* screen() const { return screen_; }
    // The bench as words, as the assistant reads it.
    QString benchNow() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> titrateLeft();
    QList<QWidget*> calculateLeft();
    QWidget* questionPanel();
    void paintBench(QPainter& painter, const QRectF& area);
    void fill();
    void fillRun();
    void fillTable();
    void fillSteps();
    void changed() { markNeedsRebuild(); }
    void closeTap();
    void resetBox();
    void restart(std::optional<qint64>& start, int durationMs);
    std::optional<double> progress(const std::optional<qint64>& start, int durationMs) const;
    void onFrame();
    qint64 nowMs() const;

    SeededRandom rng_;
    Titration t_;
    bool calculate_ = false;
    Phase phase_ = Phase::idle;
    std::array<Run, 4> runs_{};
    int runIndex_ = 0;
    int initial_ = 0;
    int added_ = 0;
    QString readingText_;
    std::optional<QString> readingError_;
    bool readingShown_ = false;
    std::map<int, QString> answers_;
    std::map<int, bool> verdicts_;
    std::map<int, QString> checkedTexts_;  // each step's text as it was when its verdict was given
    std::set<int> workingShown_;

    TickerFactory tickers_;
    const Clock* clock_;
    std::unique_ptr<Ticker> tap_;
    FrameClock frames_;
    std::optional<qint64> dropStart_, flashStart_;
    BenchPainter painter_;
    ToolScreen* screen_ = nullptr;

    // The anchors and views of the column.
    QPointer<QWidget> question_;
    QPointer<ScriptText> questionText_, equation_, endPointLine_;
    QPointer<QWidget> runIdle_, runReading_, runTitrating_;
    QPointer<StyledLabel> idleTitle_, idleNote_, readingTitle_, readingErrorLabel_, readingHow_, titratingTitle_;
    QPointer<QPushButton> fillButton_, showReadingButton_, tapButton_, dropButton_, endButton_;
    QPointer<QLineEdit> readingBox_;
    QPointer<QWidget> table_;
    QList<QPointer<StyledLabel>> cells_;
    QPointer<StyledLabel> averageLine_, accuracy_;
    QPointer<StyledLabel> titreLine_;
    std::array<QPointer<QWidget>, 4> stepPanels_{};
    std::array<QPointer<ScriptText>, 4> stepTitles_{};
    std::array<QPointer<QLineEdit>, 4> stepBoxes_{};
    std::array<QPointer<StyledLabel>, 4> stepVerdicts_{};
    std::array<QPointer<QPushButton>, 4> showButtons_{};
    std::array<QPointer<QWidget>, 4> workingBoxes_{};
    std::array<QString, 4> workingKeys_{};
};

} // namespace qb::titration
