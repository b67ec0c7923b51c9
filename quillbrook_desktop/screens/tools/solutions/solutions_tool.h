#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_model.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_question.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

namespace qb {
class ResultTile;
class StyledLabel;
class ToolCanvas;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::solutions {

// The solutions and pH tool: a standard solution made from a weighed solid,
// a dilution by C₁V₁ = C₂V₂, thirteen solutions on the pH scale in four
// indicators, the pH curve as alkali runs into acid, and practice. Every
// value lives in the open tool only.
class SolutionsTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit SolutionsTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~SolutionsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The setters store a value on its slider's steps, within its range.
    Made made() const { return {solutes()[std::size_t(solute_)], mass_, volume_}; }
    void setSolute(int index);
    void setMass(double grams);
    void setVolume(double cm3);
    Dilution dilution() const { return {stock_, pipetted_, madeUp_}; }
    void setStock(double c);
    void setPipetted(double cm3);
    void setMadeUp(double cm3);
    const PhSolution& solution() const { return phSolutions()[std::size_t(solution_)]; }
    double strength() const { return strength_; }
    double ph() const { return solution().ph(strength_); }
    void setSolution(int index);
    void setStrength(double c);
    double base() const { return base_; }
    double added() const { return added_; }
    PhIndicator indicator() const { return indicator_; }
    void setBase(double c);
    void setAdded(double cm3);
    void setIndicator(PhIndicator indicator);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const SolutionQuestion& question() const;
    // The pH mode's concentration chips (hidden for a solution of fixed pH).
    QWidget* strengthChips() const { return strengthSection_; }
    QWidget* indicatorsPanel() const { return indicatorsPanel_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> makeLeft();
    QList<QWidget*> diluteLeft();
    QList<QWidget*> phLeft();
    QList<QWidget*> curveLeft();
    void changed() { markNeedsRebuild(); }
    void fill();

    int solute_ = 0;
    double mass_ = 4.0;
    double volume_ = 250;
    double stock_ = 1.0;
    double pipetted_ = 25;
    double madeUp_ = 250;
    int solution_ = 0;
    double strength_ = 0.1;
    double base_ = 0.1;
    double added_ = 0;
    PhIndicator indicator_ = PhIndicator::phenolphthalein;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    CachedLayer phScale_;
    CachedLayer curveChart_;

    // The make column.
    QPointer<QWidget> soluteChips_;
    QPointer<SliderRow> massRow_, volumeRow_;
    QPointer<ResultTile> amountTile_, concTile_, massConcTile_;
    std::array<QPointer<WorkingLine>, 5> makeLines_{};
    // The dilute column.
    QPointer<SliderRow> stockRow_, pipettedRow_, madeUpRow_;
    QPointer<ResultTile> newConcTile_, factorTile_, takenTile_;
    std::array<QPointer<WorkingLine>, 2> diluteLines_{};
    // The pH column.
    QPointer<QWidget> solutionChips_, strengthSection_, strengthChips_;
    QPointer<ResultTile> phTile_, hIonTile_, natureTile_;
    std::array<QPointer<WorkingLine>, 2> phLines_{};
    QPointer<QWidget> indicatorsPanel_;
    std::array<QPointer<ToolCanvas>, 4> swatches_{};
    std::array<QPointer<StyledLabel>, 4> swatchWords_{};
    // The curve column.
    QPointer<QWidget> baseChips_, indicatorChips_;
    QPointer<SliderRow> addedRow_;
    QPointer<ResultTile> phNowTile_, neutralTile_, flaskTile_;
    std::array<QPointer<WorkingLine>, 3> curveLines_{};
};

} // namespace qb::solutions
