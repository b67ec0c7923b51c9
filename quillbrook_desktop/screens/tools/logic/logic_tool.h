#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/logic/logic_model.h"

#include <QMap>
#include <QPointer>

#include <cstdint>
#include <optional>

class QVBoxLayout;

namespace qb {
class ToolScreen;
}

namespace qb::logic {

// The logic gates tool: one gate with switchable inputs and its lamp, a
// small circuit whose truth table is filled in gate by gate, and a quiz
// naming gates from their tables or symbols.
class LogicTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit LogicTool(std::uint64_t seed = openingSeed(), QWidget* parent = nullptr);
    ~LogicTool() override;

    static std::uint64_t openingSeed();

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    Gate gate() const { return gate_; }
    bool inputA() const { return a_; }
    bool inputB() const { return b_; }
    int circuitIndex() const { return circuit_; }
    const Circuit& circuit() const { return circuits()[std::size_t(circuit_)]; }
    bool checked() const { return checked_; }
    // The learner's cell for a row and gate: none while empty.
    std::optional<bool> answer(int row, const QString& gate) const;
    int wrongCells() const;
    const WhichGate& quizItem() const { return q_; }
    std::optional<Gate> picked() const { return picked_; }
    int quizRight() const { return rightPicks_; }
    int quizAsked() const { return asked_; }

    // The actions the views and the lab share.
    void setGate(Gate gate);
    void setA(bool on);
    void setB(bool on);
    void setCircuit(int index);  // also empties the table
    void newCircuit();
    void check();
    void showCircuit();
    void tap(int row, const QString& gate);
    void pick(Gate gate);
    void nextQuestion();

protected:
    void rebuild() override;

private:
    QWidget* host(QPointer<QWidget>& slot, QPointer<QVBoxLayout>& box);
    void fill();
    void fillLeft(QVBoxLayout* box);
    void fillRight(QVBoxLayout* box);
    void fillGatesLeft(QVBoxLayout* box);
    void fillGatesRight(QVBoxLayout* box);
    void fillCircuitsLeft(QVBoxLayout* box);
    void fillCircuitsRight(QVBoxLayout* box);
    void fillQuizLeft(QVBoxLayout* box);
    void fillQuizRight(QVBoxLayout* box);
    QString tableReading() const;
    void changed() { markNeedsRebuild(); }

    SeededRandom rng_;
    Gate gate_ = Gate::And;
    bool a_ = false, b_ = false;
    int circuit_ = 0;
    QMap<QString, bool> answers_;  // "row|name"
    bool checked_ = false;
    WhichGate q_;
    std::optional<Gate> picked_;
    int rightPicks_ = 0, asked_ = 0;

    ToolScreen* screen_ = nullptr;
    QPointer<QWidget> leftHost_, rightHost_;
    QPointer<QVBoxLayout> leftBox_, rightBox_;
    QPointer<QWidget> circuitPanel_;
};

} // namespace qb::logic
