#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/mensuration/mensuration_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace qb {
class ResultTile;
class SliderRow;
class ToolScreen;
class WorkingLine;
template <typename T>
class Choices;
} // namespace qb

namespace qb::mensuration {

// The mensuration tool: seven solids with their volumes, surface areas,
// drawings and nets; the arc, area, perimeter, chord and segment of a
// sector; and eight kinds of practice question. π (22/7 or 3.142) is shared
// by the first two pages; changing the page resets nothing.
class MensurationTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit MensurationTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~MensurationTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Measure measure() const { return {solid_, lengths_, pi_}; }
    Sector sector() const { return {r_, theta_, pi_}; }
    Solid solid() const { return solid_; }
    const std::array<double, 3>& lengths() const { return lengths_; }
    bool net() const { return net_; }
    Pi pi() const { return pi_; }

    void setSolid(Solid s);
    void setLength(int i, double cm);
    void setNet(bool net);
    void setPi(Pi pi);
    void setRadius(double cm);
    void setTheta(double degrees);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const SolidQuestion& question() const { return practice_->questionAs<SolidQuestion>(); }
    SliderRow* sizeRow(int i) const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> solidsLeft();
    QList<QWidget*> circlesLeft();
    QWidget* piChoice(QPointer<Choices<Pi>>& slot);
    void fill();
    void changed() { markNeedsRebuild(); }

    Pi pi_ = Pi::Sevenths;
    Solid solid_ = Solid::Cylinder;
    std::array<double, 3> lengths_{7, 10, 4};
    bool net_ = false;
    double r_ = 7;
    double theta_ = 90;
    Solid shownSolid_ = Solid::Cylinder;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<QWidget> solidChips_;
    std::array<QPointer<SliderRow>, 3> sizeRows_{};
    QPointer<Choices<Pi>> solidsPi_, circlesPi_;
    QPointer<Choices<bool>> view_;
    QPointer<ResultTile> volumeTile_, surfaceTile_, arcTile_, areaTile_;
    QPointer<WorkingLine> volumeLine_, surfaceLine_, arcLine_, areaLine_, perimeterLine_, chordLine_, segmentLine_;
    QPointer<SliderRow> radiusRow_, thetaRow_;
};

} // namespace qb::mensuration
