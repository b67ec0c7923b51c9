#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace qb {

class ScriptText;
class StyledLabel;

// The practice views' words; a tool changes only those its practice words
// differently. "%1" stands for the answer text.
struct PracticeTexts {
    QString heading = QStringLiteral("QUESTION");
    QString another = QStringLiteral("Another question");  // the refresh button's tooltip
    QString field = QStringLiteral("Your answer");
    QString hint{};  // a small line beneath the answer field; empty for none
    QString check = QStringLiteral("Check");
    QString showMe = QStringLiteral("Show me");
    QString right = QStringLiteral("Right: %1.");
    QString wrongTyped = QStringLiteral("Not quite. Try again, or use Show me.");
    QString wrongPicked = QStringLiteral("Not quite: %1.");
    // The line the working's place shows before it opens; empty: the one
    // that fits the practice (waitingText).
    QString waiting{};
    QString waitingChoice = QStringLiteral("The explanation appears here once you answer.");
    QString working = QStringLiteral("THE WORKING");
    QString why = QStringLiteral("WHY");
    QString answer = QStringLiteral("Answer: %1");
    // The style of the explanation lines of a choice-only practice, in place
    // of the body style (a tool whose lines hold phonetic symbols).
    std::optional<TextStyle> lineStyle{};
    // The size of a typed question and of its working lines; the answer line
    // is set 2 px larger.
    int scriptSize = 15;
    // Pixels between the working's heading and its first line.
    int workingGap = 0;
    // The size of a typed question's working lines, in place of scriptSize.
    std::optional<int> workingSize{};
};

// The working's waiting line of a practice that does not name its own: one
// whose wrong check opens the working says "once you answer", one that
// waits for the answer says "once you have the answer".
QString waitingText(const PracticeSetup& setup);

// The colours of the practice views.
namespace practice_colours {
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb green = 0xFF05603A;
inline constexpr QRgb red = 0xFFC01048;
inline constexpr QRgb rightFill = 0xFFECFDF3;
inline constexpr QRgb wrongFill = 0xFFFFF1F3;
} // namespace practice_colours

struct PracticeLook {
    PracticeTexts texts{};
    // A widget under the question text (a figure), made with the panel.
    std::function<QWidget*()> underQuestion{};
    // The verdict line in the tool's own words, in place of the common one:
    // called only once the question has a verdict.
    std::function<QString(const PracticeState&)> verdict{};
    // Its colour, in place of green for right and red otherwise.
    std::function<QColor(const PracticeState&)> verdictColour{};
    // The answer field's prefix and suffix for a question, in place of no
    // prefix and the question's unit.
    std::function<std::pair<QString, QString>(const PracticeQuestion&)> fieldAffixes{};
    // The small line under the answer field for a question, in place of
    // the fixed `texts.hint`; empty: no line for that question.
    std::function<QString(const PracticeQuestion&)> hintFor{};
    // The style of a choice-only question's text, in place of the body
    // style in ink.
    std::optional<TextStyle> questionStyle{};
    // The tints of a right and a wrong pick.
    QRgb rightFill = practice_colours::rightFill;
    QRgb wrongFill = practice_colours::wrongFill;
    // Once answered, the wrong pick and the other options keep their ink
    // labels instead of fading.
    bool inkWhenAnswered = false;
};


// The answer field: dense, its unit as a suffix inside the box.
class PracticeField : public QLineEdit {
    Q_OBJECT
public:
    explicit PracticeField(QWidget* parent = nullptr);
    void setSuffix(const QString& unit);
    QString suffix() const;
    // Text inside the box before the typing ("₦ "); empty for none.
    void setPrefix(const QString& text);
    QString prefix() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSuffix();
    StyledLabel* suffix_;
    StyledLabel* prefix_;
};

// One option of a choice question: a full-width outlined button, its text at
// the start and wrapping; once the question is answered, disabled and filled
// green for the right option and pink for a wrong pick.
class PracticeOption : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Open, Right, WrongPick, Rest };
    explicit PracticeOption(const QString& text, QWidget* parent = nullptr);
    void setLook(Look look);
    // An option that stays pressable whatever its look; its text keeps the
    // ink colour after a wrong pick.
    void setPressable(bool pressable);
    void setFills(QRgb right, QRgb wrong);
    // Answered options other than the right one keep the ink colour.
    void setKeepsInk(bool keeps);
    Look look() const { return look_; }
    QColor fill() const;
    QColor textColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_ = Look::Open;
    bool pressable_ = false;
    bool keepsInk_ = false;
    QRgb rightFill_ = practice_colours::rightFill;
    QRgb wrongFill_ = practice_colours::wrongFill;
};

// The practise mode's left item: one Panel (padding 16) with the heading
// "QUESTION" and the refresh button, the question, then the answer field
// with "Check" and "Show me" or one button per option, and the verdict line.
// It watches the state and keeps itself current; the field keeps its text
// across rebuilds, and a new question clears it.
class PracticePanel : public View {
    Q_OBJECT
public:
    explicit PracticePanel(PracticeState& state, PracticeLook look = {}, QWidget* parent = nullptr);

    PracticeState& state() const { return *state_; }
    QToolButton* anotherButton() const { return another_; }
    QWidget* questionView() const { return question_; }
    PracticeField* field() const { return field_; }
    QPushButton* checkButton() const { return check_; }
    QPushButton* showMeButton() const { return showMe_; }
    QList<PracticeOption*> options() const;
    StyledLabel* verdictLabel() const { return verdict_; }
    // The line under the answer field; null when the tool has none.
    StyledLabel* hintLabel() const { return hint_; }
    // The verdict line shown now; none while hidden.
    std::optional<QString> verdictText() const;

protected:
    void rebuild() override;

private:
    void buildAnswer();
    void setQuestionText();

    QPointer<PracticeState> state_;
    PracticeLook look_;
    int shownSerial_ = 0;
    QVBoxLayout* column_ = nullptr;
    QToolButton* another_ = nullptr;
    QWidget* question_ = nullptr;
    QWidget* answerBox_ = nullptr;
    QVBoxLayout* answerColumn_ = nullptr;
    QWidget* typedBox_ = nullptr;
    PracticeField* field_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* showMe_ = nullptr;
    QWidget* optionsBox_ = nullptr;
    QList<PracticeOption*> options_;
    QWidget* verdictGap_ = nullptr;
    StyledLabel* verdict_ = nullptr;
    StyledLabel* hint_ = nullptr;
};

// The practise mode's right column: until there is a verdict (or "Show me"),
// the waiting line; then "THE WORKING", each working line, and "Answer: "
// with the answer in green. In the choice-only form: "WHY", the explanation
// in the body style, and "Answer: " with the right option.
class PracticeWorking : public View {
    Q_OBJECT
public:
    explicit PracticeWorking(PracticeState& state, PracticeTexts texts = {}, QWidget* parent = nullptr);

    // The texts shown now, top to bottom (for tests and the gallery).
    QStringList shownTexts() const;
    QWidget* answerLine() const { return answer_; }

protected:
    void rebuild() override;

private:
    QPointer<PracticeState> state_;
    PracticeTexts texts_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> answer_;
};

// The "Practise" mode a tool's switch ends with: the practice panel on the
// left, the working on the right. `state` outlives the tool's screen.
ToolMode practiseMode(PracticeState& state, PracticeLook look = {}, PracticeTexts texts = {});

} // namespace qb
