#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QAbstractButton;

namespace qb {
class LabMark;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::electrostatics {

// The electrostatics tool: two point charges with their field lines and
// force, a gold-leaf electroscope, a bank of three capacitors, a
// parallel-plate capacitor, and practice. Every value lives in the open tool
// only.
class ElectrostaticsTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit ElectrostaticsTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~ElectrostaticsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    double q1() const { return q1_; }
    double q2() const { return q2_; }
    double r() const { return r_; }
    void setQ1(double microC);
    void setQ2(double microC);
    void setR(double cm);

    const Electroscope& scope() const { return scope_; }
    // The electroscope's controls, by its rules.
    void setScopeCharge(int charge);
    void setRod(int rod);
    void setEarthed(bool on);

    Bank bank() const { return {joined_, caps_, volts_}; }
    void setJoined(Joined joined);
    void setCap(int index, double microF);
    void setVolts(double volts);

    double area() const { return area_; }
    double gap() const { return gap_; }
    int dielectric() const { return dielectric_; }
    void setArea(double cm2);
    void setGap(double mm);
    void setDielectric(int index);
    // The plates' capacitance in pF.
    double picofarads() const;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const StaticsQuestion& question() const;
    const FieldCache& fieldCache() const { return field_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> chargesLeft();
    QList<QWidget*> scopeLeft();
    QList<QWidget*> capsLeft();
    QList<QWidget*> platesLeft();
    void fill();
    void changed() { markNeedsRebuild(); }

    double force() const;
    QString scopeNow() const;
    QString eachText() const;

    double q1_ = 2, q2_ = -3, r_ = 10;
    Electroscope scope_{};
    Joined joined_ = Joined::Series;
    std::array<double, 3> caps_{3, 6, 2};
    double volts_ = 12;
    double area_ = 100, gap_ = 1;
    int dielectric_ = 0;

    FieldCache field_;
    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The charges column.
    QPointer<SliderRow> q1Row_, q2Row_, rRow_;
    QPointer<ResultTile> forceTile_, theyTile_;
    QPointer<WorkingLine> forceLine_;
    // The electroscope column.
    QPointer<QWidget> scopeChips_, rodChips_;
    QPointer<QAbstractButton> earthSwitch_;
    QPointer<ResultTile> leavesTile_, scopeTile_;
    QPointer<StyledLabel> explainLabel_;
    // The capacitors column.
    QPointer<QWidget> joinChips_;
    std::array<QPointer<SliderRow>, 3> capRows_;
    QPointer<SliderRow> voltsRow_;
    QPointer<ResultTile> totalTile_, chargeTile_, energyTile_;
    QPointer<WorkingLine> joinLine_, qLine_, wLine_;
    std::array<QPointer<WorkingLine>, 3> eachLines_;
    // The plates column.
    QPointer<SliderRow> areaRow_, gapRow_;
    QPointer<QWidget> dielectricChips_;
    QPointer<ResultTile> capacitanceTile_;
    QPointer<WorkingLine> platesLine_, picoLine_;
};

} // namespace qb::electrostatics
