#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/evolution/evolution_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

class QVBoxLayout;

namespace qb {
class ResultTile;
class ToolScreen;
} // namespace qb

namespace qb::evolution {

// The variation and evolution tool: a class of 40 charted for five traits,
// peppered moths bred a generation at a time on clean or sooty bark,
// Lamarck against Darwin with the evidence, and choice practice.
class EvolutionTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit EvolutionTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~EvolutionTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const ClassTrait& trait() const { return *trait_; }
    void setTrait(const ClassTrait& trait);
    const MothWorld& world() const { return world_; }
    void setSooty(bool sooty);
    void nextGeneration();
    void tenGenerations();
    void startAgain();
    bool darwin() const { return darwin_; }
    void setDarwin(bool darwin);
    // The dark percentage with one decimal: "5.0%".
    QString pct() const;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    // How often each drawing was painted anew (tests).
    int chartRenders() const { return chartLayer_.renders(); }
    int mothRenders() const { return mothLayer_.renders(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> variationLeft();
    QList<QWidget*> selectionLeft();
    QList<QWidget*> theoriesLeft();
    QWidget* theoriesRight();
    void fill();
    void changed() { markNeedsRebuild(); }

    const ClassTrait* trait_ = &classTraits()[0];
    MothWorld world_;
    bool darwin_ = true;
    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    CachedLayer chartLayer_, mothLayer_;
    QString filled_;
    int cardsShown_ = -1;

    QPointer<ResultTile> kindTile_, darkTile_, generationTile_, theoryTile_;
    QPointer<QWidget> barkLine_;
    QPointer<QVBoxLayout> cardsBox_;
};

} // namespace qb::evolution
