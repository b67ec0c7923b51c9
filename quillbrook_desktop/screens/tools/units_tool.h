#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/units.h"

#include <QComboBox>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QVBoxLayout;

namespace qb {

class SplitRow;
class StyledLabel;
class ToolFrame;

// A drop-down of a quantity's units, each shown as "name (symbol)".
// Choosing one calls onChanged with it; choosing nothing is ignored.
class UnitMenu : public QComboBox {
    Q_OBJECT
public:
    explicit UnitMenu(QWidget* parent = nullptr);
    void setUnits(const std::vector<Unit>& units, const Unit& value);
    std::function<void(const Unit&)> onChanged;

private:
    std::vector<Unit> units_;
};

// The unit converter: a quantity, a typed number, the unit it is in and the
// unit wanted; the answer, the rule, the SI unit and the number in every
// unit of the quantity.
class UnitsTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit UnitsTool(QWidget* parent = nullptr);
    ~UnitsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The state.
    const Quantity& quantity() const;
    const Unit& from() const;
    const Unit& to() const;
    // The typed number, read as a person types one (either minus sign,
    // commas between thousands), 0 when it does not read.
    double value() const;
    // Whether the typed text is no number: nothing is converted from it.
    bool unreadable() const;

    // Chooses a quantity from the list: its first unit becomes "from", its
    // second "to"; the typed number stays.
    void pick(int quantityIndex);
    // Sets one end to the unit named by `text` (findUnit); a unit of another
    // quantity switches the quantity, and the other end becomes its first
    // other unit. Nothing for an unknown unit. Does not rebuild.
    void setUnit(const QString& text, bool fromEnd);
    void swap();

    // The parts, for tests and the lab's anchors.
    ToolFrame* frame() const { return frame_; }
    QListWidget* quantityList() const { return list_; }
    QLineEdit* input() const { return input_; }
    UnitMenu* fromMenu() const { return fromMenu_; }
    UnitMenu* toMenu() const { return toMenu_; }
    QToolButton* swapButton() const { return swap_; }
    QLabel* answer() const { return answer_; }
    StyledLabel* rule() const { return rule_; }
    StyledLabel* heading() const { return heading_; }
    QWidget* every() const { return every_; }
    const std::vector<SplitRow*>& everyRows() const { return rows_; }

    // The texts the tool shows, also read by the lab.
    QString ruleText() const;
    QString everyReading() const;

protected:
    void rebuild() override;
    void showEvent(QShowEvent* event) override;

private:
    void setQuantity(int index);
    // The typed number in `unit`: "—" below absolute zero or when the
    // typing is no number.
    QString readingOf(const Unit& unit) const;
    // The place of a unit of the current quantity in its list.
    int unitIndex(const Unit& unit) const;

    int quantity_ = 0;
    int from_ = 0;
    int to_ = 1;
    bool focused_ = false;
    bool building_ = false;

    ToolFrame* frame_;
    QListWidget* list_;
    QLineEdit* input_;
    UnitMenu* fromMenu_;
    UnitMenu* toMenu_;
    QToolButton* swap_;
    QWidget* answerBox_;
    QLabel* answer_;
    StyledLabel* rule_;
    StyledLabel* heading_;
    QWidget* every_;
    QVBoxLayout* everyColumn_;
    std::vector<SplitRow*> rows_;
    int rowsFor_ = -1;
};

} // namespace qb
