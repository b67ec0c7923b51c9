#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"

#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qb {

template <typename T>
class Choices;
class SplitRow;
class StyledLabel;
class ToolFrame;

// The scientific calculator: an expression typed or clicked in, its live
// value, "=" to work it out into the working list (newest first, at most
// 12 lines), Ans for the last answer, and angles in degrees or radians.
class CalculatorTool : public View, public ToolLab {
    Q_OBJECT
public:
    struct Worked {
        QString expr;    // the text worked out, trimmed, as typed
        QString result;  // the answer as show() writes it
    };

    static constexpr int kMaxWorking = 12;
    static constexpr int kWorkingLimit = 190;

    explicit CalculatorTool(QWidget* parent = nullptr);
    ~CalculatorTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // A click on the key with this label ("=" excepted: see equals()).
    void press(const QString& label);
    // Puts text into the display over the selection (or at the cursor).
    void insert(const QString& text);
    // Works out the display text: its answer becomes Ans, a working line
    // and the display text; a text that cannot be worked out leaves its
    // message instead. Nothing for a blank display.
    void work();
    // work(), then the focus back to the display.
    void equals();
    // The display text's live value: empty when blank or unreadable.
    QString preview() const;

    // A new calculator opens with the working and Ans the last one left, as
    // long as the session lasts; this forgets them (at signing out).
    static void forgetWorking();

    bool degrees() const { return degrees_; }
    double ans() const { return ans_; }
    const std::vector<Worked>& working() const { return working_; }
    const std::optional<QString>& error() const { return error_; }

    // The parts, for tests.
    ToolFrame* frame() const { return frame_; }
    QLineEdit* display() const { return display_; }
    QWidget* displayBox() const { return displayBox_; }
    StyledLabel* resultLine() const { return result_; }
    StyledLabel* ansLabel() const { return ansLabel_; }
    Choices<QString>* angles() const { return angles_; }
    QPushButton* key(const QString& label) const;
    const std::vector<QPushButton*>& keys() const { return keys_; }
    QWidget* workingPanel() const { return workingPanel_; }
    const std::vector<SplitRow*>& workingRows() const { return rows_; }
    StyledLabel* nothingYet() const { return nothingYet_; }

    // Whether the display shows the answer just worked out, untouched: the
    // next digit, function or bracket starts a new expression, an operator
    // goes on from the answer.
    bool showsAnswer() const { return answered_; }

protected:
    void rebuild() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDisplay(const QString& text);
    void clear();
    // Shows why the text has no answer; `worked`: it reads as a formula.
    void fail(const QString& message, bool worked);

    bool degrees_ = true;
    double ans_ = 0;
    std::vector<Worked> working_;
    std::optional<QString> error_;
    bool focused_ = false;
    bool answered_ = false;

    ToolFrame* frame_;
    QWidget* displayBox_;
    Choices<QString>* angles_;
    StyledLabel* ansLabel_;
    QLineEdit* display_;
    StyledLabel* result_;
    std::vector<QPushButton*> keys_;
    QPushButton* equalsKey_ = nullptr;
    QPushButton* clearKey_ = nullptr;
    QWidget* workingPanel_;
    QVBoxLayout* workingColumn_;
    StyledLabel* nothingYet_;
    std::vector<SplitRow*> rows_;
};

} // namespace qb
