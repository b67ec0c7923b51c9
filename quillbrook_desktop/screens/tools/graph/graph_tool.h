#pragma once

#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/tools/graph/graph_model.h"
#include "quillbrook_desktop/screens/tools/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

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

    // How long the view rests after a wheel or drag step before the points
    // panel is worked out again.
    static constexpr int kSettleMs = 150;

    // The settling wait's ticker comes from Qt's timer unless given.
    explicit GraphTool(TickerFactory tickers = {}, QWidget* parent = nullptr);
    ~GraphTool() override;
    void setTickers(TickerFactory tickers);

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
    // Whether the panel waits for a moving view to settle.
    bool settling() const { return settling_; }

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
    // Any change but a wheel or drag step lists the points at once.
    void changed();
    // A wheel or drag step: repaints now, lists the points once the view
    // has rested for kSettleMs.
    void moved();
    void settled();

    GraphState state_;
    TickerFactory tickers_;
    std::unique_ptr<Ticker> settle_;
    bool settling_ = false;
    ToolFrame* frame_ = nullptr;
    GraphPlot* plot_ = nullptr;
    QVBoxLayout* rowsBox_ = nullptr;
    std::vector<Row> rows_;
    QString rowsShape_;
    QPushButton* add_ = nullptr;
    Choices<bool>* angles_ = nullptr;
    QVBoxLayout* pointsBox_ = nullptr;
    QStringList shownPoints_;
    QPointer<StyledLabel> noPoints_;
};

} // namespace qb::graph
