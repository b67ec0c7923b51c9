#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/waves/waves_model.h"

#include <QPointer>

#include <cstdint>

class QPushButton;

namespace qb {
class LabMark;
class ResultTile;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::waves {

// The waves and sound tool: a travelling wave, transverse or longitudinal,
// moving at its true frequency; the standing waves of strings and pipes; the
// resonance tube, where two recorded resonances give the speed of sound and
// the end correction; and practice. One clock of seconds drives the three
// drawings while motion is allowed; every value lives in the open tool only.
class WavesTool : public View, public ToolLab {
    Q_OBJECT
public:
    // Frames and time come from Qt's timer and the system clock unless given.
    explicit WavesTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                       const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~WavesTool() override;

    // Where the drawings' frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The waves page.
    bool longitudinal() const { return longitudinal_; }
    Wave wave() const { return {amplitude_, wavelength_, frequency_}; }
    void setLongitudinal(bool on);
    void setAmplitude(double m);
    void setWavelength(double m);
    void setFrequency(double hz);
    // The standing page: a medium starts at its 1st harmonic, pipes at
    // 0.5 m and the string at 0.8 m; the string's speed stays.
    Harmonic harmonic() const;
    void setMedium(Medium medium);
    void setHarmonicNumber(int n);
    void setLength(double m);
    void setStringSpeed(double speed);
    // The tube page. A fork clears the recordings and the note, even the
    // fork already chosen.
    ResonanceTube tube() const { return {fork_, 340, 0.9}; }
    double column() const { return column_; }
    const TubeRecord& recorded() const { return record_; }
    void setFork(double hz);
    void setColumn(double cm);
    void recordResonance(int which);
    void startAgain();

    // Seconds on the drawings' clock, whether it runs, and paints so far.
    double clock() const { return clock_; }
    bool running() const { return frames_.running(); }
    int paints() const { return paints_; }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const WaveQuestion& question() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> wavesLeft();
    QList<QWidget*> harmonicsLeft();
    QList<QWidget*> tubeLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void followMotion();
    void onFrame(qint64 elapsedMs);
    void fill();
    void changed() { markNeedsRebuild(); }

    QString patternText() const;
    std::optional<TubeResults> results() const;
    QString recordedText(const std::optional<double>& length) const;

    bool longitudinal_ = false;
    double amplitude_ = 0.3;
    double wavelength_ = 1.6;
    double frequency_ = 1;
    Medium medium_ = Medium::string;
    double length_ = 0.8;
    double stringSpeed_ = 200;
    int n_ = 1;
    double fork_ = 512;
    double column_ = 30;
    TubeRecord record_;
    double clock_ = 0;
    int paints_ = 0;
    FrameClock frames_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The waves column.
    QPointer<Choices<bool>> kindChoice_;
    QPointer<SliderRow> amplitudeRow_, wavelengthRow_, frequencyRow_;
    QPointer<ResultTile> speedTile_, periodTile_;
    QPointer<WorkingLine> speedLine_, periodLine_;
    QPointer<StyledLabel> waveNote_;
    // The standing column.
    QPointer<Choices<int>> mediumChoice_, harmonicChoice_;
    QPointer<SliderRow> lengthRow_, speedRow_;
    QPointer<QWidget> airNote_;
    QPointer<ResultTile> frequencyTile_, lambdaTile_;
    QPointer<WorkingLine> lambdaLine_, frequencyLine_;
    QPointer<StyledLabel> mediumNote_;
    QPointer<LabMark> patternMark_;
    // The tube column.
    QPointer<QWidget> forkChips_;
    QPointer<SliderRow> columnRow_;
    QPointer<StyledLabel> status_, note_;
    QPointer<QWidget> recordRow_;
    QPointer<WorkingLine> firstLine_, secondLine_;
    QPointer<QWidget> resultsBox_;
    QPointer<ResultTile> soundTile_, endTile_;
    QPointer<WorkingLine> tubeLambdaLine_, tubeSpeedLine_, tubeEndLine_;
    QPointer<QPushButton> startAgain_;
};

} // namespace qb::waves
