#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/optics/optics_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;

namespace qb {
class ChoiceBox;
class LabMark;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolFrame;
class WorkingLine;
} // namespace qb

namespace qb::optics {

// The ray diagram: painted from the tool's optic at the size it is given;
// a press or drag reports the pointer's x.
class RayDiagram : public QWidget {
    Q_OBJECT
public:
    RayDiagram(std::function<Optic()> optic, std::function<void(const RayLayout&, double x)> onDrag, QWidget* parent = nullptr);
    RayLayout layout() const { return RayLayout(optic_(), QSizeF(size())); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::function<Optic()> optic_;
    std::function<void(const RayLayout&, double)> onDrag_;
};

// The optics tool: a lens or mirror, its focal length and the object's
// distance (slid, typed or dragged on the diagram), with the image found by
// the lens formula, described, worked and drawn.
class OpticsTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit OpticsTool(QWidget* parent = nullptr);
    ~OpticsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Optic optic() const { return {kind_, focal_, u_}; }
    void setKind(OpticKind kind);
    void setFocal(double cm);
    void setU(double cm);
    // A drag to column x of a diagram of this layout; nothing without width.
    void dragTo(const RayLayout& layout, double x);

    RayDiagram* diagram() const { return diagram_; }
    ToolFrame* frame() const { return frame_; }

protected:
    void rebuild() override;

private:
    QWidget* leftColumn();

    OpticKind kind_ = OpticKind::converging;
    double focal_ = 10;
    double u_ = 30;

    ToolFrame* frame_ = nullptr;
    RayDiagram* diagram_ = nullptr;
    QPointer<ChoiceBox> boxes_[4];
    QPointer<SliderRow> uRow_, focalRow_;
    QPointer<StyledLabel> nature_, where_, use_;
    QPointer<QWidget> usePanel_;
    QPointer<ResultTile> vTile_, mTile_;
    QPointer<WorkingLine> numbers_, image_, magnification_, note_;
};

} // namespace qb::optics
