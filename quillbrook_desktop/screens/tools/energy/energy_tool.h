#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/energy/energy_model.h"
#include "quillbrook_desktop/screens/tools/energy/energy_question.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

class QCheckBox;
class QPainter;

namespace qb {
class ResultTile;
class ScriptText;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::energy {

// The energy changes tool: heats of neutralisation, combustion and solution
// measured in a simulated calorimeter, ΔH from bond energies on an energy
// ladder, six Hess cycles, and practice that judges the sign apart from the
// size. Each experiment keeps its own settings; every value lives in the
// open tool only.
class EnergyTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit EnergyTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~EnergyTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The run of the current experiment and its settings.
    HeatRun run() const;
    Calorimetry experiment() const { return experiment_; }
    const HeatAcid& acid() const { return acids()[acid_]; }
    const HeatFuel& fuel() const { return fuels()[fuel_]; }
    const HeatSalt& salt() const { return salts()[salt_]; }
    double conc() const { return conc_; }
    double volume() const { return volume_; }
    double burnt() const { return burnt_; }
    double canWater() const { return canWater_; }
    bool losses() const { return losses_; }
    double dissolved() const { return dissolved_; }
    double cupWater() const { return cupWater_; }
    const BondReaction& reaction() const { return bondReactions()[reaction_]; }
    Stage stage() const { return stage_; }
    const HessCycle& cycle() const { return hessCycles()[cycle_]; }

    void setExperiment(Calorimetry e);
    // Ids of the tables; an unknown id changes nothing.
    void setAcid(const QString& id);
    void setFuel(const QString& id);
    void setSalt(const QString& id);
    void setReaction(const QString& id);
    void setCycle(const QString& id);
    void setStage(Stage s);
    // As given (the lab snaps to its steps); the sliders round to theirs.
    void setConc(double v);
    void setVolume(double v);
    void setBurnt(double v);
    void setCanWater(double v);
    void setLosses(bool on);
    void setDissolved(double v);
    void setCupWater(double v);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const EnergyQuestion& question() const;
    // The working line of ΔH in the calorimetry column (tests).
    WorkingLine* dhLine() const;
    // How often the right panel's drawing was painted anew (tests): only
    // when what it shows changes.
    int drawingRenders() const { return drawing_.renders(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> heatLeft();
    QList<QWidget*> bondsLeft();
    QList<QWidget*> hessLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void fill();
    void changed() { markNeedsRebuild(); }

    Calorimetry experiment_ = Calorimetry::neutralisation;
    std::size_t acid_ = 0;
    double conc_ = 1;
    double volume_ = 50;
    std::size_t fuel_ = 1;
    double burnt_ = 0.46;
    double canWater_ = 200;
    bool losses_ = true;
    std::size_t salt_ = 0;
    double dissolved_ = 8;
    double cupWater_ = 100;
    std::size_t reaction_ = 0;
    Stage stage_ = Stage::whole;
    std::size_t cycle_ = 0;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    // The drawing keyed by what it shows: nothing animates, so a change of
    // an unseen setting draws from the image.
    CachedLayer drawing_;

    // The calorimetry column.
    QPointer<QWidget> experimentChips_, acidBox_, fuelBox_, saltBox_;
    QPointer<QWidget> acidChips_, fuelChips_, saltChips_;
    QPointer<SliderRow> concRow_, volumeRow_, burntRow_, canRow_, dissolvedRow_, cupRow_;
    QPointer<QCheckBox> lossesSwitch_;
    QPointer<StyledLabel> lossesNote_;
    QPointer<ScriptText> acidNote_, bookNote_;
    QPointer<ResultTile> changeTile_, dhTile_;
    QPointer<WorkingLine> heatLine_, amountLine_, dhLine_;
    // The bonds column.
    QPointer<QWidget> reactionChips_, stageChips_;
    QPointer<ScriptText> bondsEquation_, bondsNote_;
    QPointer<ResultTile> brokenTile_, madeTile_, bondsDhTile_;
    QPointer<WorkingLine> brokenLine_, madeLine_, bondsDhLine_;
    QPointer<StyledLabel> bondList_;
    // The Hess column.
    QPointer<QWidget> cycleChips_;
    QPointer<ScriptText> cycleEquation_, cycleNote_;
    QPointer<ResultTile> leftTile_, rightTile_, hessDhTile_;
    QPointer<WorkingLine> dataLine_, ruleLine_;
};

} // namespace qb::energy
