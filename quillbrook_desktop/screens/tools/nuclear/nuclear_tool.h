#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_model.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace qb {
class LabMark;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::nuclear {

// The radioactivity tool: a sample of 400 nuclei decaying at random against
// the half-life formula, with a 9-second play to six half-lives; nuclear
// equations one emission at a time or a whole series; and practice.
class NuclearTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr qint64 kPlayMs = 9000;

    // Frames and time come from Qt's timer and the system clock unless given.
    explicit NuclearTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                         const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~NuclearTool() override;

    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The half-life page. Each of these stops a play.
    int isotope() const { return isotope_; }
    double time() const { return time_; }
    bool playing() const { return frames_.running(); }
    void chooseIsotope(int index);
    void setTime(double halfLives);
    void startAgainTime();
    // "Watch it decay" or "Pause": a play from the time now (from 0 at 5.99
    // or more) to 6 in 9 s; with motion off, 6 at once.
    void toggle();

    // The equations page.
    const Nuclide& parent() const { return parent_; }
    const std::vector<Decay>& chain() const { return chain_; }
    std::vector<Nuclide> steps() const { return stepsOf(parent_, chain_); }
    void chooseParent(const Nuclide& nuclide);
    // Appends a decay when the nuclide now may give it out.
    bool emitDecay(Decay decay);
    // The whole series, only from its parent with no emission yet.
    bool wholeSeries();
    void clearChain();

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const NuclearQuestion& question() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> decayLeft();
    QList<QWidget*> equationsLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void onFrame(qint64 ms);
    bool motionAllowed();
    void stopPlay() { frames_.stop(); }
    void fill();
    void fillDecay();
    void fillEquations();
    QString nowText() const;
    QString chainText() const;

    int isotope_ = 1;
    double time_ = 0;
    double from_ = 0;
    Nuclide parent_{238, 92};
    std::vector<Decay> chain_;
    FrameClock frames_;
    DecayCache cache_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The half-life column.
    QPointer<QWidget> isotopeChips_;
    QPointer<StyledLabel> isotopeLine_;
    QPointer<SliderRow> timeRow_;
    QPointer<QPushButton> watch_;
    QPointer<ResultTile> formulaTile_, sampleTile_;
    QPointer<WorkingLine> formulaLine_;
    // The equations column.
    QPointer<QWidget> parentChips_;
    QPointer<StyledLabel> heading_;
    QPointer<QPushButton> emitButtons_[3];
    QPointer<QPushButton> series_, clear_;
    QPointer<QWidget> chainBox_;
    QPointer<QVBoxLayout> chainLines_;
    QPointer<ResultTile> nowTile_;
    QPointer<StyledLabel> intro_;
    QPointer<QWidget> chainPanel_;
};

} // namespace qb::nuclear
