#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/circuit/bridge.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_paint.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_question.h"
#include "quillbrook_desktop/screens/tools/circuit/network.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace qb {

// A table of texts in a light rounded border: a head row on a tint, body
// rows in medium weight, a strong row in bold; the first column left-aligned
// and `firstWeight` times as wide as each other, the others right-aligned.
class CircuitTable : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QStringList cells;
        bool head = false;
        bool strong = false;
    };
    explicit CircuitTable(double firstWeight, QWidget* parent = nullptr);
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowHeight() const;
    double firstWeight_;
    std::vector<Row> rows_;
};

// How a circuit lab is opened: the practice generator's seed, and the clock
// and tickers of its moving current (tests pass fakes).
struct CircuitToolSetup {
    std::uint64_t seed = PracticeState::openingSeed();
    Clock* clock = nullptr;   // the system clock when none
    TickerFactory tickers{};  // Qt timers when empty
};

// The circuit lab: a cell with internal resistance driving three resistors
// in series, parallel or both, drawn with moving current; the metre bridge
// practical; and examination questions judged right, close or wrong.
class CircuitTool : public View, public ToolLab {
    Q_OBJECT
public:
    using Setup = CircuitToolSetup;
    static constexpr int kFrameMs = 16;

    explicit CircuitTool(Setup setup = {}, QWidget* parent = nullptr);
    ~CircuitTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The circuit's settings.
    Layout layout = Layout::Series;
    double emf = 12;
    double internal = 1;
    std::array<double, 3> resistors{2, 3, 6};
    Network network() const;

    QString mode() const;
    BridgeState& bridge() { return bridge_; }
    const BridgeState& bridge() const { return bridge_; }
    PracticeState& practice() const { return *practice_; }
    const CircuitQuestion& question() const;
    // The verdict of the last check; none before one, or after an unreadable one.
    std::optional<Verdict> verdict() const;

    // The moving current.
    const QHash<QString, double>& phases() const { return phase_; }
    int frames() const { return frame_; }
    bool ticking() const;
    // One frame of the animation at the clock's time.
    void tick();

    // Parts, for tests and the lab.
    ToolScreen* screen() const { return screen_; }
    CircuitTable* circuitTable() const { return circuitTable_; }
    CircuitTable* bridgeTable() const { return bridgeTable_; }
    ToolCanvas* circuitCanvas() const { return circuitCanvas_; }
    ToolCanvas* figureCanvas() const { return figureCanvas_; }
    StyledLabel* balanceLine() const { return balanceLine_; }
    QPushButton* recordButton() const { return recordButton_; }
    QToolButton* towardsR() const { return towardsR_; }
    QToolButton* towardsX() const { return towardsX_; }
    QWidget* readingsBox() const { return readingsBox_; }
    StyledLabel* meanLine() const { return meanLine_; }
    StyledLabel* revealLine() const { return revealLine_; }
    StyledLabel* recordedNote() const { return recordedNote_; }
    StyledLabel* farNote() const { return farNote_; }
    PracticePanel* practicePanel() const { return practicePanel_; }
    // The practice panel's working texts shown now (label, text), then the
    // answer line; empty while the working is hidden.
    QStringList workingShown() const;

    // The practice figure of the current question: a circuit, a balanced
    // bridge, or neither (its formulas are shown instead).
    std::optional<CircuitDrawing> figureCircuit() const;
    std::optional<BridgeDrawing> figureBridge() const;

    // The circuit drawing's texts.
    QStringList resistorLabels() const;
    QString cellText() const;
    std::optional<QString> internalText() const;

protected:
    void rebuild() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<QWidget*> circuitLeft();
    QWidget* circuitRight();
    QList<QWidget*> bridgeLeft();
    QList<QWidget*> practiseLeft();
    QWidget* practiseRight();
    void refreshCircuit();
    void refreshBridge();
    void refreshPractice();
    void paintFigure(QPainter& painter, const QRectF& area) const;
    std::vector<CircuitTable::Row> circuitRows() const;
    void updateTicker();
    // The bridge drawing, while it is shown: where the balance point and X are seen.
    QObject* bridgeCanvas() const;
    // Changes made by the lab show at once, before the pointer looks.
    void applyNow();

    Clock* clock_;
    TickerFactory tickers_;
    std::unique_ptr<Ticker> ticker_;
    qint64 last_ = 0;
    QHash<QString, double> phase_;
    int frame_ = 0;

    PracticeState* practice_;
    BridgeState bridge_;
    ToolScreen* screen_;

    // Circuit mode.
    QList<QPointer<ChoicesChip>> layoutChips_;
    QPointer<StyledLabel> layoutNote_;
    QPointer<SliderRow> emfRow_, internalRow_;
    std::array<QPointer<SliderRow>, 3> resistorRows_;
    QPointer<ResultTile> externalTile_, currentTile_, terminalTile_, lostTile_;
    QPointer<QVBoxLayout> workingBox_;
    QPointer<ToolCanvas> circuitCanvas_;
    QPointer<CircuitTable> circuitTable_;

    // Bridge mode.
    QPointer<SliderRow> boxRow_, jockeyRow_;
    QPointer<QToolButton> towardsR_, towardsX_;
    QPointer<StyledLabel> balanceLine_, farNote_, recordedNote_, meanLine_, revealLine_;
    QPointer<QPushButton> recordButton_;
    QPointer<QWidget> readingsBox_, recordRow_;
    QPointer<CircuitTable> bridgeTable_;

    // Practise mode.
    QPointer<PracticePanel> practicePanel_;
    QPointer<ToolCanvas> figureCanvas_;
    QPointer<QVBoxLayout> practiceWorking_;
    int workingSerial_ = -1;
    std::optional<bool> workingShownFor_;
};

} // namespace qb
