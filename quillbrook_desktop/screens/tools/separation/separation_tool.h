#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/separation/separation_model.h"

#include <QPointer>

#include <cstdint>
#include <optional>

namespace qb {
class Panel;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::separation {

// The separation techniques tool: which method for which mixture, with a
// verdict and the apparatus; a paper chromatogram; the fractional
// distillation of ethanol and water or the crude-oil tower; and practice.
class SeparationTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit SeparationTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~SeparationTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    int mixtureIndex() const { return mixture_; }
    const SepMixture& mixture() const { return mixtures()[mixture_]; }
    std::optional<SepMethod> method() const { return method_; }
    bool bestShown() const { return showBest_; }
    // The method whose apparatus is drawn: the best once shown, else the one tried.
    std::optional<SepMethod> drawn() const;
    double front() const { return front_; }
    bool crude() const { return crude_; }
    double minutes() const { return minutes_; }

    // Another mixture clears the tried method and hides the best.
    void setMixture(int index);
    // A method tried (none clears it) hides the best again.
    void setMethod(std::optional<SepMethod> method);
    void showBest();
    void setFront(double cm);
    void setCrude(bool crude);
    void setMinutes(double minutes);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> chooseLeft();
    QList<QWidget*> chromaLeft();
    QList<QWidget*> distilLeft();
    QString shapeKey() const;
    void fill();
    void changed() { markNeedsRebuild(); }

    int mixture_ = 0;
    std::optional<SepMethod> method_;
    bool showBest_ = false;
    double front_ = 8;
    bool crude_ = false;
    double minutes_ = 0;
    QString shape_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // Anchors of the lab pointer.
    QPointer<QWidget> spotsPanel_, verdictPanel_, methodChips_;
    // The widgets a slider change updates in place.
    QPointer<SliderRow> frontRow_, minutesRow_;
    QPointer<ResultTile> frontTile_, thermometerTile_, collectedTile_, distillingTile_;
    QList<QPointer<StyledLabel>> spotRows_;
};

} // namespace qb::separation
