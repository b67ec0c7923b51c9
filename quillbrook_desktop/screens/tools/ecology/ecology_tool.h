#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_model.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QBoxLayout;
class QPushButton;

namespace qb {
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolCanvas;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::ecology {

// The ecology tool: two food webs to tap through, pyramids of numbers,
// biomass and energy, a field sampled with quadrats and a pond sampled by
// capture and recapture, and practice. Every value lives in the open tool.
class EcologyTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit EcologyTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~EcologyTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const FoodWeb& web() const { return webs()[std::size_t(web_)]; }
    const std::optional<QString>& organism() const { return organism_; }
    bool chainsShown() const { return showChains_; }
    void setWeb(int index);
    // Picks the organism, or clears the pick when it is the one picked.
    void tapOrganism(const std::optional<QString>& key);
    void toggleChains();

    void setChain(int index);
    void setKind(PyramidKind kind);
    void setEnergy(double kj);
    void setPercent(double percent);

    const Field& field() const { return field_; }
    const std::vector<Quadrat>& thrown() const { return thrown_; }
    const Pond& pond() const { return pond_; }
    void setMethod(bool quadrats);
    void throwQuadrat();
    void newField();
    void setFirst(double n);
    void setSecond(double n);
    void catchAndMark();
    void catchAgain();
    void newPond();
    void toggleReveal();

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const EcoQuestion& question() const { return practice_->questionAs<EcoQuestion>(); }
    // The drawing of the web above the practice working (kind 0 only).
    ToolCanvas* practiceWeb() const;

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> websLeft();
    QList<QWidget*> pyramidsLeft();
    QList<QWidget*> samplingLeft();
    QWidget* practiseRight();
    void paintRight(QPainter& painter, const QSizeF& size);
    void reshape();
    void hookCanvas();
    void changed() { markNeedsRebuild(); }
    void fill();
    std::vector<int> counts() const;
    QString chainsButtonText() const;

    // Webs.
    int web_ = 0;
    std::optional<QString> organism_;
    bool showChains_ = false;
    // Pyramids.
    int chain_ = 0;
    PyramidKind kind_ = PyramidKind::numbers;
    double energy_ = 10000;
    double percent_ = 10;
    // Sampling.
    bool useQuadrats_ = true;
    Field field_;
    std::vector<Quadrat> thrown_;
    bool reveal_ = false;
    Pond pond_;
    int first_ = 40;
    int second_ = 40;
    std::optional<int> marked_;
    std::optional<int> recaught_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    QPointer<QWidget> hooked_;

    // The webs column.
    QPointer<QWidget> webPanel_, eatsLine_, withoutHeading_;
    QPointer<ResultTile> chainsTile_;
    // The pyramids column.
    QPointer<QWidget> chainSwitch_, kindSwitch_, energySliders_;
    QPointer<SliderRow> energyRow_, percentRow_;
    QPointer<QWidget> levelsPanel_;
    std::array<QPointer<WorkingLine>, 4> levelLines_{};
    QPointer<StyledLabel> membersLabel_, pyramidNote_;
    // The sampling column.
    QPointer<WorkingLine> countsLine_, meanLine_, estimateLine_, markedLine_, secondLine_, lincolnLine_;
    QPointer<ResultTile> plantsTile_, actualTile_, fishTile_;
    QPointer<StyledLabel> noDivision_;
    QPointer<QPushButton> revealButton_, catchAgainButton_;
    QPointer<SliderRow> firstRow_, secondRow_;
    // The practise panel's web.
    QPointer<ToolCanvas> practiceWeb_;
    QPointer<QWidget> practiceDivider_;
};

} // namespace qb::ecology
