#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/foodtests/foodtests_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class ResultTile;
class ScriptText;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::foodtests {

// The food tests and microscope tool: a food and a test on a bench of test
// tubes, the light microscope's parts and magnification, and practice.
class FoodTestsTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit FoodTestsTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~FoodTestsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    int foodIndex() const { return food_; }
    const Food& food() const { return foods()[food_]; }
    FoodTest test() const { return test_; }
    Part part() const { return part_; }
    double eyepiece() const { return eyepiece_; }
    double objective() const { return objective_; }
    double image() const { return image_; }
    // The total magnification: eyepiece × objective.
    double mag() const { return eyepiece_ * objective_; }

    void setFood(int index);
    void setTest(FoodTest test);
    void setPart(Part part);
    void setEyepiece(double power);
    void setObjective(double power);
    // Whole millimetres from 2 to 60, halves away from zero.
    void setImage(double mm);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> testsLeft();
    QList<QWidget*> scopeLeft();
    QString shapeKey() const;
    void fill();
    void changed() { markNeedsRebuild(); }

    int food_ = 0;
    FoodTest test_ = FoodTest::iodine;
    Part part_ = Part::eyepiece;
    double eyepiece_ = 10;
    double objective_ = 4;
    double image_ = 20;
    QString shape_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The place of "inference" and the views a change updates in place.
    QPointer<QWidget> result_, foodChips_, testChips_, partChips_, eyepieceChips_, objectiveChips_;
    QPointer<ScriptText> observation_, inference_;
    QPointer<StyledLabel> note_;
    QPointer<ResultTile> partTile_, totalTile_, realTile_;
    QPointer<SliderRow> imageRow_;
    QPointer<WorkingLine> magLine_, realLine_;
};

} // namespace qb::foodtests
