#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_model.h"

#include <QPointer>

#include <array>
#include <vector>

namespace qb {
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolFrame;
class WorkingLine;
} // namespace qb

namespace qb::quadratic {

class EquationText;

// The quadratic explorer: a, b and c of y = ax² + bx + c on three sliders
// or six past-paper presets; the parabola with its roots, vertex and
// y-intercept, the result tiles and the whole working.
class QuadraticTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 360;
    static constexpr int kWorkingWidth = 380;

    explicit QuadraticTool(QWidget* parent = nullptr);
    ~QuadraticTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Quadratic quadratic() const { return {a_, b_, c_}; }
    // Sets the coefficients together (a preset); each is held to its range.
    void setCoefficients(double a, double b, double c);

    // The past papers' equations, in the chips' order.
    static const std::array<Quadratic, 6>& presets();

    // The parts, for tests.
    ToolFrame* frame() const { return frame_; }
    ToolCanvas* canvas() const { return canvas_; }
    const CachedLayer& graphLayer() const { return graph_; }
    QWidget* equationCard() const { return card_; }
    QString equationShown() const;
    double equationSize() const;
    ResultTile* tile(const QString& label) const;
    const std::vector<WorkingLine*>& workingLines() const { return working_; }
    QWidget* presetChips() const { return chips_; }

protected:
    void rebuild() override;

private:
    QWidget* leftColumn();
    QWidget* rightSide();
    void fill();

    double a_ = 1;
    double b_ = -2;
    double c_ = -3;
    CachedLayer graph_;
    std::array<double, 3> drawn_{};
    bool hasDrawn_ = false;

    ToolFrame* frame_ = nullptr;
    QPointer<ToolCanvas> canvas_;
    QPointer<QWidget> card_, chips_, workingBox_;
    QPointer<EquationText> equation_;
    QPointer<SliderRow> aRow_, bRow_, cRow_;
    QPointer<StyledLabel> story_;
    QPointer<ResultTile> rootsTile_, vertexTile_, axisTile_, interceptTile_, sumTile_;
    std::vector<WorkingLine*> working_;
};

} // namespace qb::quadratic
