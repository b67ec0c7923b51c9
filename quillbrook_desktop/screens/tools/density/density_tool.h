#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/density/density_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class LabMark;
class ResultTile;
class SliderRow;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::density {

// The density and pressure tool: a block floating or sinking in a liquid, a
// pressure probe lowered beside a gauge, a body weighed in a liquid over an
// overflow can, and practice. Every value lives in the open tool only.
class DensityTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit DensityTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~DensityTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    int block() const { return block_; }
    int liquid() const { return liquid_; }
    int hung() const { return hung_; }
    double length() const { return length_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double depth() const { return depth_; }
    double volume() const { return volume_; }
    void setBlock(int index);
    void setLiquid(int index);
    void setHung(int index);
    void setLength(double cm);
    void setWidth(double cm);
    void setHeight(double cm);
    void setDepth(double m);
    void setVolume(double cm3);

    // The block of the density page and the hung body of the upthrust page.
    Immersed blockBody() const;
    Immersed hungBody() const;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const DensityQuestion& question() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> densityLeft();
    QList<QWidget*> pressureLeft();
    QList<QWidget*> upthrustLeft();
    // A titled section of chips, one per solid or liquid; `keep` holds it.
    QWidget* solidChips(const QString& title, int chosen, std::function<void(int)> pick, QPointer<QWidget>& keep);
    QWidget* liquidChips(const QString& title, QPointer<QWidget>& keep);
    void fill();
    void changed() { markNeedsRebuild(); }

    // The texts the columns and the readings share.
    QString inLiquidLabel() const;
    QString inLiquidText() const;
    double pressure() const;
    QString hungLabel() const;

    int block_ = 1;
    int liquid_ = 1;
    double length_ = 5, width_ = 4, height_ = 3;
    double depth_ = 0.4;
    int hung_ = 4;
    double volume_ = 200;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The density column.
    QPointer<QWidget> blockChips_, densityLiquids_;
    QPointer<SliderRow> lengthRow_, widthRow_, heightRow_;
    QPointer<ResultTile> massTile_, densityTile_, relativeTile_;
    QPointer<WorkingLine> volumeLine_, densityLine_, inLiquidLine_;
    QPointer<LabMark> inLiquidMark_;
    // The pressure column.
    QPointer<QWidget> pressureLiquids_;
    QPointer<SliderRow> depthRow_;
    QPointer<ResultTile> pressureTile_, airTile_;
    QPointer<WorkingLine> hpgLine_, airLine_;
    // The upthrust column.
    QPointer<QWidget> hungChips_, upthrustLiquids_;
    QPointer<SliderRow> volumeRow_;
    QPointer<ResultTile> weightTile_, apparentTile_, upthrustTile_;
    QPointer<WorkingLine> weightLine_, upthrustLine_, overflowLine_;
};

} // namespace qb::density
