#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_model.h"

#include <QPointer>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qb {
class Panel;
class StyledLabel;
class ToolCanvas;
class ToolFrame;
template <typename T>
class Choices;
} // namespace qb

namespace qb::vernier {

class VerdictBox;

// The vernier caliper and micrometer: the instrument closed on a random
// block or wire, its scales magnified, an optional zero error; the learner
// types the corrected reading, checks it or asks to be shown, and a score
// counts first checks made before "Show me".
class VernierTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 360;

    explicit VernierTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~VernierTool() override;

    // Where the verdict box's growth takes its frames and time (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The reading on screen, drawn when first needed.
    const Gauge& gauge() const;
    bool micrometer() const { return micrometer_; }
    bool withZeroError() const { return zeroError_; }
    std::optional<bool> verdict() const { return verdict_; }
    bool shown() const { return shown_; }
    int tries() const { return tries_; }
    int rightCount() const { return right_; }

    void setMicrometer(bool micrometer);
    void setWithZeroError(bool on);
    // A new random reading; the answer, verdict and "shown" cleared.
    void newReading();
    // Judges the typed text; unreadable text clears the verdict and asks
    // for a number.
    void check();
    void showMe();
    // Shows a reading of this typed size (kept within range, no zero error);
    // text that does not read changes nothing.
    void measure(const QString& typed);
    // Shows this reading, the answer, verdict and "shown" cleared.
    void showGauge(const Gauge& gauge);

    QLineEdit* field() const { return field_; }
    QPushButton* checkButton() const { return checkButton_; }
    QPushButton* showMeButton() const { return showMeButton_; }
    QPushButton* newButton() const { return newButton_; }
    Panel* scales() const { return scales_; }
    VerdictBox* verdictBox() const { return box_; }
    StyledLabel* scoreLabel() const { return score_; }
    ToolFrame* frame() const { return frame_; }

protected:
    void rebuild() override;

private:
    void fresh();
    QString unit() const { return micrometer_ ? QStringLiteral("mm") : QStringLiteral("cm"); }
    QString example() const { return micrometer_ ? QStringLiteral("5.78") : QStringLiteral("2.37"); }

    SeededRandom rng_;
    bool micrometer_ = false;
    bool zeroError_ = false;
    mutable std::optional<Gauge> gauge_;
    std::optional<bool> verdict_;
    bool shown_ = false;
    int tries_ = 0;
    int right_ = 0;

    ToolFrame* frame_ = nullptr;
    Choices<bool>* instrument_ = nullptr;
    QCheckBox* zeroSwitch_ = nullptr;
    StyledLabel* question_ = nullptr;
    StyledLabel* giveIt_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QPushButton* showMeButton_ = nullptr;
    QPushButton* newButton_ = nullptr;
    VerdictBox* box_ = nullptr;
    StyledLabel* score_ = nullptr;
    StyledLabel* method_ = nullptr;
    Panel* scales_ = nullptr;
    ToolCanvas* canvas_ = nullptr;
};

// The verdict, the reading's steps and the correction, on a tint that tells
// the verdict. It grows into place over 220 ms when it appears, while
// animations are allowed.
class VerdictBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGrowMs = 220;

    explicit VerdictBox(QWidget* parent = nullptr);
    void setFrames(TickerFactory tickers, const Clock* clock);

    // The texts and tint; `open` shows or hides the box.
    void present(bool open, const QColor& tint, const QStringList& lines, const QColor& headColour);
    bool open() const { return open_; }
    QStringList texts() const;
    QColor tint() const { return tint_; }
    // 0 to 1 while growing; 1 when still.
    double growth() const { return growth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame(qint64 ms);

    QColor tint_;
    QWidget* content_;
    bool open_ = false;
    double growth_ = 1;
    FrameClock frames_;
};

} // namespace qb::vernier
