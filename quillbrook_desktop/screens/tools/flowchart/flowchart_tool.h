#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_model.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QPushButton;

namespace qb {
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::flowchart {

// The trace table of a run: "#" 26 px wide, then the box, one column per
// variable of the chart and the output sharing the rest 3 : 1.2 each : 1.6.
class TraceTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;

    explicit TraceTable(QWidget* parent = nullptr);
    void setRun(const FlowRun* run);

    // The header cells, and the cells of each row as shown.
    QStringList header() const;
    std::vector<QStringList> rows() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FlowRun* run_ = nullptr;
};

// The flowchart tool: the built-in charts stepped box by box with the
// variables, the output and a trace table; the six symbols and the rules;
// and practice questions made by running the charts.
class FlowchartTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit FlowchartTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~FlowchartTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const FlowChart& chart() const { return *chart_; }
    const FlowRun& run() const { return *run_; }
    const QMap<QString, double>& inputs() const { return inputs_; }
    FlowSymbol symbol() const { return symbol_; }

    // Chooses the chart of that key (nothing for an unknown one) and starts
    // a fresh run.
    void setChart(const QString& key);
    // Sets an input, snapped to its step and held in its range, and starts
    // a fresh run (nothing for an unknown key or a value that is no number).
    void setInput(const QString& key, double value);
    void step();
    void runAll();
    void again();
    void setSymbol(FlowSymbol symbol);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const FlowQuestion& question() const { return practice_->questionAs<FlowQuestion>(); }
    TraceTable* traceTable() const { return trace_; }
    // The chart drawn above the practice working; null outside practice.
    ToolCanvas* practiceChart() const { return practiceChart_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> runLeft();
    QList<QWidget*> symbolsLeft();
    QWidget* practiseRight();
    void reset();
    void fill();
    void changed() { markNeedsRebuild(); }

    const FlowChart* chart_;
    QMap<QString, double> inputs_;
    std::unique_ptr<FlowRun> run_;
    FlowSymbol symbol_ = FlowSymbol::decision;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The run column.
    QPointer<QWidget> chartChips_;
    QPointer<StyledLabel> about_;
    std::vector<std::pair<QString, QPointer<SliderRow>>> sliders_;
    QPointer<QPushButton> stepButton_, runButton_, againButton_;
    QPointer<ResultTile> outputTile_;
    QPointer<QWidget> varsBox_;
    QPointer<TraceTable> trace_;
    QPointer<StyledLabel> noTrace_;
    // The symbols column.
    QPointer<QWidget> symbolChips_;
    QPointer<ResultTile> useTile_;
    // The practice panel's chart.
    QPointer<ToolCanvas> practiceChart_;
    QPointer<QWidget> practiceDivider_;
};

} // namespace qb::flowchart
