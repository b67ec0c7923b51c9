#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/graph/graph_model.h"
#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace qb {
template <typename T>
class Choices;
class StyledLabel;
class ToolFrame;
} // namespace qb

namespace qb::graph {

class GraphTool;

// The plotting area: the grid, the curves and the hover marker of the tool's
// state. A wheel zooms about the pointer, a drag moves the view, and a hover
// move repaints this area alone.
class GraphPlot : public QWidget {
    Q_OBJECT
public:
    explicit GraphPlot(GraphTool* tool, QWidget* parent = nullptr);

    const std::optional<QPointF>& hover() const { return hover_; }
    // How often the area painted, and how often the grid and curves were
    // drawn anew rather than taken from the kept layer (tests).
    int paints() const { return paints_; }
    int stillRenders() const { return still_.renders(); }
    // The view buttons over the top right corner.
    const std::array<QToolButton*, 3>& buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GraphTool* tool_;
    std::optional<QPointF> hover_;
    std::optional<QPointF> dragFrom_;
    StillLayer still_;
    std::array<QToolButton*, 3> buttons_{};
    int paints_ = 0;
};

// The graphing calculator: up to four typed curves on a grid the learner
// drags and zooms, the presets of "Try one", and the points worth knowing in
// view. No modes, no practice.
class GraphTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 350;

    explicit GraphTool(QWidget* parent = nullptr);
    ~GraphTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const GraphState& state() const { return state_; }

    // The screen's actions, each followed by a rebuild.
    void addCurve();
    void removeCurve(int index);
    void typeCurve(int index, const QString& text);
    void toggleShown(int index);
    void setDegrees(bool degrees);
    void choosePreset(int index);
    void zoomIn();
    void zoomOut();
    void backToStart();
    void wheelAt(QPointF at, double deltaY);
    void panBy(QPointF drag);
    // The plotting area's size, from its layout.
    void plotResized(QSizeF size);

    // The parts, for tests and the lab's anchors.
    GraphPlot* plot() const { return plot_; }
    QLineEdit* field(int index) const;
    StyledLabel* errorLine(int index) const;
    QToolButton* spot(int index) const;
    QToolButton* removeButton(int index) const;
    QPushButton* addButton() const { return add_; }
    Choices<bool>* angles() const { return angles_; }
    // The texts listed under "Points worth knowing".
    QStringList listedPoints() const;

protected:
    void rebuild() override;

private:
    struct Row {
        QWidget* box = nullptr;
        QToolButton* spot = nullptr;
        QLineEdit* field = nullptr;
        StyledLabel* error = nullptr;
        QToolButton* remove = nullptr;
    };

    QWidget* leftColumn();
    QWidget* plottingPanel();
    void makeRows();
    void fillRows();
    void fillPoints();
    // Every change of the view, a curve or the angle unit rebuilds, and the
    // points are listed anew with it.
    void changed();

    GraphState state_;
    ToolFrame* frame_ = nullptr;
    GraphPlot* plot_ = nullptr;
    QVBoxLayout* rowsBox_ = nullptr;
    std::vector<Row> rows_;
    QString rowsShape_;
    QPushButton* add_ = nullptr;
    Choices<bool>* angles_ = nullptr;
    // One line per listed point (at most twelve), made once and filled
    // anew, so a zoom or drag step makes no widgets.
    struct PointLine {
        QWidget* box = nullptr;
        QLabel* dot = nullptr;
        StyledLabel* text = nullptr;
        std::uint32_t colour = 0;
    };
    QVBoxLayout* pointsBox_ = nullptr;
    std::vector<PointLine> pointLines_;
    QStringList shownPoints_;
    StyledLabel* noPoints_ = nullptr;
};

} // namespace qb::graph
