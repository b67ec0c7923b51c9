#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/farm/farm_model.h"
#include "quillbrook_desktop/screens/tools/farm/farm_question.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

namespace qb {
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::farm {

// The farm calculations tool: a feed mixed by the Pearson square, a plant
// population from its spacing, a fertiliser quantity, the soil textural
// triangle, and practice. Every value lives in the open tool.
class FarmTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit FarmTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~FarmTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Pearson pearson() const;
    void setLow(int index);
    void setHigh(int index);
    void setTarget(double percent);
    void setBatch(double kg);
    // A crop's spacing and seeds; the farm size stays.
    void useCrop(int index);
    void setBetween(double cm);
    void setWithin(double cm);
    void setPerStand(double seeds);
    void setHectares(double ha);
    void setFertiliser(int index);
    void setRate(double kg);
    void setFertHa(double ha);
    // The slider moved wins: the other gives way so that clay stays ≥ 0.
    void setSand(double percent);
    void setSilt(double percent);

    int crop() const { return crop_; }
    double sand() const { return sand_; }
    double silt() const { return silt_; }
    Population population() const { return plantPopulation(hectares_, between_, within_, perStand_); }
    FertiliserNeed need() const { return fertiliserNeed(rate_, fertilisers()[std::size_t(fert_)], fertHa_); }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const FarmQuestion& question() const { return practice_->questionAs<FarmQuestion>(); }
    const CachedLayer& triangleLayer() const { return triangle_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> feedLeft();
    QList<QWidget*> spacingLeft();
    QList<QWidget*> fertLeft();
    QList<QWidget*> soilLeft();
    void changed() { markNeedsRebuild(); }
    void fill();

    int low_ = 1;
    int high_ = 5;
    double target_ = 18;
    double batch_ = 100;
    int crop_ = 0;
    double between_ = 75;
    double within_ = 25;
    int perStand_ = 1;
    double hectares_ = 1;
    int fert_ = 0;
    double rate_ = 60;
    double fertHa_ = 1;
    double sand_ = 40;
    double silt_ = 40;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    CachedLayer triangle_;

    // The feed column.
    QPointer<QWidget> lowChips_, highChips_, mixBox_;
    QPointer<SliderRow> targetRow_, batchRow_;
    QPointer<ResultTile> refusalTile_, highTile_, lowTile_;
    std::array<QPointer<WorkingLine>, 4> feedLines_{};
    // The plant population column.
    QPointer<QWidget> cropChips_;
    QPointer<SliderRow> betweenRow_, withinRow_, perStandRow_, hectaresRow_;
    QPointer<ResultTile> populationTile_, standsTile_;
    std::array<QPointer<WorkingLine>, 3> spacingLines_{};
    // The fertiliser column.
    QPointer<QWidget> fertChips_;
    QPointer<SliderRow> rateRow_, fertHaRow_;
    QPointer<ResultTile> fertTile_, bagsTile_;
    std::array<QPointer<WorkingLine>, 3> fertLines_{};
    // The soil column.
    QPointer<SliderRow> sandRow_, siltRow_;
    QPointer<ResultTile> clayTile_, classTile_;
    QPointer<StyledLabel> notesLabel_;
};

} // namespace qb::farm
