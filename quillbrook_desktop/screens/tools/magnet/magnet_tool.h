#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_geometry.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_model.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

class QLabel;

namespace qb {
class ResultTile;
class SliderRow;
class ToolScreen;
class WorkingLine;
template <typename T>
class Choices;
} // namespace qb

namespace qb::magnet {

// The electromagnetism tool: field lines round magnets, a wire and a
// solenoid; the force on a current in a field; a transformer and the grid's
// transmission; and practice. Every value lives in the open tool only.
class MagnetTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit MagnetTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~MagnetTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    FieldSource source() const { return source_; }
    bool fieldOut() const { return fieldOut_; }
    bool wireOut() const { return wireOut_; }
    double b() const { return b_; }
    double i() const { return i_; }
    double l() const { return l_; }
    double angle() const { return angle_; }
    double sendVolts() const { return sendVolts_; }
    double efficiency() const { return efficiency_; }
    PowerTransformer tf() const { return {np_, ns_, vp_, ip_, efficiency_}; }
    double force() const { return forceNewtons(b_, i_, l_, angle_); }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const MagnetQuestion& question() const;
    // How many times each picture's lines were traced, for tests.
    int fieldTraces() const { return fieldCache_.traces(); }
    int forceTraces() const { return forceCache_.traces(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> fieldsLeft();
    QList<QWidget*> forceLeft();
    QList<QWidget*> transformerLeft();
    void fill();
    void changed() { markNeedsRebuild(); }
    void setNumber(double& field, double value);

    FieldSource source_ = FieldSource::magnet;
    bool fieldOut_ = true;
    double b_ = 0.5, i_ = 4, l_ = 0.2, angle_ = 90;
    bool wireOut_ = true;
    double np_ = 200, ns_ = 1000, vp_ = 240, ip_ = 2, efficiency_ = 0.95;
    double sendVolts_ = 11000;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    FieldLineCache fieldCache_;
    ForceLineCache forceCache_;

    // The fields column.
    QPointer<QWidget> sourceChips_;
    QPointer<Choices<bool>> fieldCurrent_;
    QPointer<QLabel> explanation_;
    // The force column.
    QPointer<Choices<bool>> wireCurrent_;
    QPointer<SliderRow> bRow_, iRow_, lRow_, angleRow_;
    QPointer<ResultTile> forceTile_, pushedTile_;
    QPointer<WorkingLine> forceLine_;
    // The induction column.
    QPointer<SliderRow> npRow_, nsRow_, vpRow_, ipRow_, efficiencyRow_;
    QPointer<ResultTile> vsTile_, isTile_;
    QPointer<WorkingLine> vsLine_, inLine_, outLine_, isLine_, currentLine_, heatLine_;
    QPointer<QWidget> voltChips_;
};

} // namespace qb::magnet
