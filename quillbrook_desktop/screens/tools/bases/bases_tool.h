#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/bases/bases_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace qb {
class ScriptText;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::bases {

// The columns of the sum being worked, or why there are none.
struct SumWork {
    enum class Status { Ok, NotInBase, TooBig } status = Status::NotInBase;
    std::vector<SumColumn> columns;
    std::int64_t p = 0, q = 0;  // the two numbers' values
    QString a, b;               // the two numbers rewritten in the base
};

// The number bases tool: conversions with place values and the ladder of
// divisions, column sums in a base, modular arithmetic round a clock, and
// practice of eight kinds.
class BasesTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit BasesTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~BasesTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    SumWork sum() const;
    int step() const { return step_; }

    void setNumber(const QString& text);
    void setFrom(int base);
    void setTo(int base);
    void setSumBase(int base);
    void setSubtract(bool on);
    void setFirst(const QString& text);
    void setSecond(const QString& text);
    void nextColumn();
    void showAll();
    void startAgain();
    void setModulus(double v);
    void setA(double v);
    void setB(double v);
    void setOp(ModOp op);

protected:
    void rebuild() override;

private:
    QList<QWidget*> convertLeft();
    QList<QWidget*> sumsLeft();
    QList<QWidget*> modularLeft();
    QWidget* rightHost();
    void fill();
    void fillConvertRight(QVBoxLayout* box);
    void fillSumsRight(QVBoxLayout* box);
    void fillModularRight(QVBoxLayout* box);
    void fillSumsSteps(QVBoxLayout* box);
    QString resultText() const;
    QString workingText() const;
    QString columnsText() const;
    QString sumText() const;
    void changed() { markNeedsRebuild(); }

    QString number_ = QStringLiteral("1011");
    int from_ = 2, to_ = 10;
    int sumBase_ = 2;
    bool subtract_ = false;
    QString first_ = QStringLiteral("1011"), second_ = QStringLiteral("111");
    int step_ = 0;
    int modulus_ = 7, a_ = 5, b_ = 4;
    ModOp op_ = ModOp::Add;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<QLineEdit> numberField_, firstField_, secondField_;
    QPointer<QComboBox> fromMenu_, toMenu_, sumBaseMenu_;
    QPointer<StyledLabel> secondLabel_;
    QPointer<Choices<bool>> operationChoice_;
    QPointer<QVBoxLayout> stepsBox_, rightBox_;
    QPointer<SliderRow> modulusRow_, aRow_, bRow_;
    QPointer<Choices<ModOp>> opChoice_;
    QPointer<ScriptText> equation_;
    QPointer<StyledLabel> rawLine_, reduceLine_, modNote_;
};

} // namespace qb::bases
