#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_model.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_question.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QCheckBox;
class QVBoxLayout;

namespace qb {
class LabMark;
class ResultTile;
class ScriptText;
class SliderRow;
class StyledLabel;
class ToolCanvas;
class ToolScreen;
} // namespace qb

namespace qb::apparatus {

// The laboratory apparatus tool: a drawn gallery of 27 pieces of apparatus,
// three measuring scales read from above, level or below with the parallax
// error drawn, eight gases prepared, dried, collected and tested with an
// animated set-up, and multiple-choice practice. Every value lives in the
// open tool only.
class ApparatusTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr double kFillMs = 2400;

    // Frames and time come from Qt's timer and the system clock unless given.
    explicit ApparatusTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                           const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~ApparatusTool() override;

    // Where the set-up animation's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const Apparatus& item() const { return apparatusTable()[std::size_t(item_)]; }
    // Picks a piece by its index in the table (a chip never unpicks).
    void pick(int index);
    // A tap on the gallery at a point of a canvas of this size.
    void tapGallery(const QPointF& point, const QSizeF& canvas);

    const LabScale& scale() const { return labScales()[std::size_t(scale_)]; }
    void setScale(int index);
    // The true level of an instrument, and of the one shown.
    double levelOf(const LabScale& scale) const;
    double level() const { return levelOf(scale()); }
    // Stores a level for that instrument, shown or not, on its step.
    void setLevel(const LabScale& scale, double value);
    const QString& eye() const { return eye_; }
    void setEye(const QString& eye);
    // The reading taken from the eye's place.
    double seen() const { return scale().read(eye_, level()); }

    const LabGas& gas() const { return labGases()[std::size_t(gas_)]; }
    void setGas(int index);
    bool dry() const { return dry_; }
    void setDry(bool dry);
    // The set-up animation's eased progress, 0 … 1, and how often it started.
    double fill() const { return fill_; }
    int fillStarts() const { return fillStarts_; }
    bool filling() const { return frames_.running(); }
    // Stops the animation and shows the set-up at t (scenes).
    void setFill(double t);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const ApparatusQuestion& question() const { return practice_->questionAs<ApparatusQuestion>(); }
    // The gas set-up's canvas while the gases mode is shown.
    ToolCanvas* gasCanvas() const;
    // How often each drawing's still layer was painted anew (tests).
    int galleryRenders() const { return galleryLayer_.renders(); }
    int gasRenders() const { return gasLayer_.renders(); }

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> apparatusLeft();
    QList<QWidget*> measuringLeft();
    QList<QWidget*> gasesLeft();
    QWidget* gasesRight();
    SliderRow* levelSlider();
    void paintGallery(QPainter& painter, const QSizeF& size);
    void paintScale(QPainter& painter, const QSizeF& size);
    void paintGas(QPainter& painter, const QSizeF& size);
    void hookCanvas();
    void restartFill();
    void onFrame(qint64 elapsedMs);
    // Shows the state in the column; false when it was shown already.
    bool show();
    void changed() { markNeedsRebuild(); }

    int item_ = 0;
    int scale_ = 0;
    std::array<double, 3> levels_{30.0, 23.45, 36.5};  // by the scales' order
    QString eye_ = QStringLiteral("level");
    int gas_ = 0;
    bool dry_ = false;
    double fill_ = 0;
    int fillStarts_ = 0;
    QString shown_;
    FrameClock frames_;
    CachedLayer galleryLayer_, scaleLayer_, gasLayer_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<ResultTile> nameTile_, useTile_;
    QPointer<QWidget> itemChips_;
    QPointer<QWidget> instrumentChips_, eyeChips_;
    QPointer<QVBoxLayout> sliderBox_;
    QPointer<SliderRow> slider_;
    int sliderScale_ = -1;
    QPointer<ResultTile> seenTile_, trueTile_;
    QPointer<LabMark> howMark_;
    QPointer<StyledLabel> howText_;
    QPointer<QWidget> gasChips_;
    QPointer<QCheckBox> drySwitch_;
    QPointer<ResultTile> methodTile_, drierTile_, testTile_;
    QPointer<StyledLabel> reagents_;
    QPointer<ScriptText> equation_;
    QPointer<ToolCanvas> gasCanvas_;
};

} // namespace qb::apparatus
