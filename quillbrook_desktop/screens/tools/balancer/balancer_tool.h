#pragma once

#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/chemistry/equation.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace qb {

class BalancerResultArea;
class Clock;
class ToolFrame;
struct ToolArtCanvas;

// The equation balancer: a typed equation (or one of eight examples)
// balanced on Balance, shown in a growing banner with the check of the atoms
// on each side and the algebra that gives the numbers; a refusal shows its
// sentence in the banner's place.
class BalancerTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit BalancerTool(QWidget* parent = nullptr);
    ~BalancerTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // Balances the field's text: a try, which replays the result's change
    // even when the result is the same.
    void balanceNow();

    const std::optional<chem::Balanced>& result() const { return result_; }
    const std::optional<QString>& error() const { return error_; }
    int tries() const { return tries_; }

    // How the result area animates: its frames' tickers and clock, and
    // whether motion is on (none: the desktop's preference).
    void setAnimation(TickerFactory tickers, const Clock* clock, std::optional<bool> motion);

    // The parts, for tests and the lab's anchors.
    ToolFrame* frame() const { return frame_; }
    QLineEdit* field() const { return field_; }
    QPushButton* balanceButton() const { return button_; }
    BalancerResultArea* resultArea() const { return area_; }
    QWidget* examples() const { return examples_; }

    // The texts of the three readings.
    QString balancedText() const;
    QString checkText() const;
    QString workingText() const;

private:
    void showResult();
    bool motion() const;

    QLineEdit* field_;
    QPushButton* button_;
    QWidget* examples_;
    BalancerResultArea* area_;
    ToolFrame* frame_;
    std::optional<chem::Balanced> result_;
    std::optional<QString> error_;
    int tries_ = 0;
    std::optional<bool> motion_;
};

// The catalogue tile: a pair of scales holding atoms.
void drawBalancer(ToolArtCanvas& c);

} // namespace qb
