#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/chemistry/formula_reader.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qb {

class StyledLabel;
struct ToolArtCanvas;
class ToolFrame;

// One result line of the moles card: a label, the value large and a note
// under it. The lab player finds it by its label.
class MolarOut : public QWidget, public LabLabelled {
    Q_OBJECT
public:
    explicit MolarOut(const QString& label, QWidget* parent = nullptr);
    void set(const QString& value, const QString& note);

    QString label() const;
    QString value() const;
    QString note() const;

    unsigned labKinds() const override { return LabLabelled::Reading; }
    QString labLabel() const override { return label(); }

private:
    StyledLabel* label_;
    StyledLabel* value_;
    StyledLabel* note_;
};

// The molar tool: a typed formula's molar mass worked element by element
// (exam or precise masses), and a mass turned into moles (or moles into a
// mass) with the particles and the volume of a gas at s.t.p.
class MolarTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit MolarTool(QWidget* parent = nullptr);
    ~MolarTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // What the four fields give now.
    chem::Worked worked() const;
    chem::Amounts amounts() const;
    bool exam() const { return exam_; }
    bool massGiven() const { return massGiven_; }

    // The parts, for tests and the lab's anchors.
    ToolFrame* frame() const { return frame_; }
    QLineEdit* formulaBox() const { return formula_; }
    QLineEdit* amountBox() const { return amount_; }
    StyledLabel* unitLabel() const { return unit_; }
    QWidget* steps() const { return steps_; }
    StyledLabel* errorLine() const { return error_; }
    QWidget* molarRow() const { return molarRow_; }
    StyledLabel* molarValue() const { return molarValue_; }
    const std::array<MolarOut*, 4>& outs() const { return outs_; }
    QWidget* formulaCard() const { return formulaCard_; }
    QWidget* molesCard() const { return molesCard_; }
    // The rows of the step list: symbol, name, "n × m" and "= n·m".
    QStringList stepTexts() const;

protected:
    void rebuild() override;
    void showEvent(QShowEvent* event) override;

private:
    void setExam(bool exam);
    void setGiven(bool massGiven);
    QString stepsReading(const chem::Worked& worked) const;
    // Why the typed amount is worked out to nothing (a negative one, or
    // text that is no number), or none when it stands.
    std::optional<QString> amountRefusal(const chem::Amounts& amounts) const;

    bool exam_ = true;
    bool massGiven_ = true;
    bool focused_ = false;

    ToolFrame* frame_;
    QWidget* formulaCard_;
    QWidget* molesCard_;
    QLineEdit* formula_;
    QLineEdit* amount_;
    StyledLabel* unit_;
    Choices<bool>* masses_;
    Choices<bool>* given_;
    QWidget* steps_;
    QVBoxLayout* stepRows_;
    StyledLabel* error_;
    StyledLabel* notWorked_;
    QWidget* divider_;
    QWidget* molarRow_;
    StyledLabel* molarValue_;
    std::array<MolarOut*, 4> outs_{};
};

// The catalogue tile: a small molecule beside n = m ÷ M.
void drawMolar(ToolArtCanvas& c);

} // namespace qb
