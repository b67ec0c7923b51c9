#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/basic/basic.h"
#include "quillbrook_desktop/screens/tools/basic/basic_samples.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTextEdit>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

class ToolScreen;

// The stepped program's listing: the code's lines as typed (blank ones left
// out), monospace, the line due to run highlighted. Paints only what shows.
class BasicListing : public QWidget {
    Q_OBJECT
public:
    explicit BasicListing(QWidget* parent = nullptr);
    void setCode(const QString& code);
    // Highlights the line whose trimmed text begins with this number and a
    // blank; none: no highlight.
    void setDue(std::optional<std::int64_t> number);

    const QStringList& lines() const { return lines_; }
    // The highlighted line's position in lines(), or -1.
    int highlighted() const { return highlighted_; }
    int lineHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    int highlighted_ = -1;
};

// The variables panel's list: every simple variable (name, value) in the
// order first set, then every array as one line. Paints only what shows.
class BasicVariablesView : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString name;   // empty for an array's line
        QString value;  // the value, or the array's whole line
    };
    explicit BasicVariablesView(QWidget* parent = nullptr);
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Row> rows_;
};

// The BASIC runner: type or load a line-numbered program, run it, or step
// through it watching its variables; or work out what a generated program
// prints. Programs run on the UI thread and always end promptly in output or
// a numbered message.
class BasicTool : public View, public ToolLab {
    Q_OBJECT
public:
    // At most this many elements of an array are written out, and an array's
    // line stops once past kShownLine characters; the rest are summed up as
    // "…".
    static constexpr int kShownElements = 100;
    static constexpr int kShownLine = 400;
    // The variables panel lists at most this many rows, and the "variables"
    // reading stops once past kShownReading characters, each ending in "…":
    // a program may hold ten thousand names, and the pointer's ring reads the
    // readings on every frame.
    static constexpr int kShownRows = 200;
    static constexpr int kShownReading = 4000;

    explicit BasicTool(std::uint64_t seed = openingSeed(), QWidget* parent = nullptr);
    ~BasicTool() override;

    static std::uint64_t openingSeed();

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The operations of the buttons and the lab (each asks for a rebuild).
    void runProgram();
    void stepProgram();
    void reset();
    void useSample(int index);
    void setCode(const QString& code);
    void setInputsText(const QString& text);
    void setPractising(bool practising);
    void nextQuestion();
    void setAnswer(const QString& answer);
    void check();
    void showMe();

    // State.
    bool practising() const { return practising_; }
    int sample() const { return sample_; }
    const QString& code() const { return code_; }
    const QString& inputsText() const { return inputs_; }
    QStringList inputList() const;
    const QString& output() const { return output_; }
    const std::optional<QString>& error() const { return error_; }
    const BasicProgram* program() const { return program_.get(); }
    bool stepping() const { return program_ != nullptr; }
    // The number of the line due to run while stepping, if any.
    std::optional<std::int64_t> dueLine() const;
    const OutputQuestion& question() const { return question_; }
    const QString& answer() const { return answer_; }
    const std::optional<bool>& verdict() const { return verdict_; }
    bool shown() const { return shown_; }

    // The variables as the panel lists them (long texts and arrays cut).
    std::vector<BasicVariablesView::Row> variableRows() const;
    // The variables as the "variables" reading writes them, while stepping.
    QString variablesReading() const;

    // The parts, for tests (null while their mode is not shown).
    ToolScreen* screen() const { return screen_; }
    QTextEdit* editor() const { return editor_; }
    BasicListing* listing() const { return listing_; }
    StyledLabel* nextToRun() const { return nextToRun_; }
    QTextEdit* consoleText() const { return consoleText_; }
    StyledLabel* ended() const { return ended_; }
    QWidget* variablesPanel() const { return variablesPanel_; }
    StyledLabel* noneYet() const { return noneYet_; }
    BasicVariablesView* variablesView() const { return variablesView_; }
    QComboBox* sampleList() const { return sampleList_; }
    QPlainTextEdit* inputsField() const { return inputsField_; }
    QPushButton* runButton() const { return runButton_; }
    QPushButton* stepButton() const { return stepButton_; }
    QPushButton* startAgainButton() const { return startAgain_; }
    QPlainTextEdit* answerField() const { return answerField_; }
    StyledLabel* verdictLabel() const { return verdictLabel_; }
    QTextEdit* questionText() const { return questionText_; }
    QTextEdit* expectedText() const { return expectedText_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> runLeft();
    QList<QWidget*> practiseLeft();
    QWidget* runRight();
    QWidget* practiseRight();
    QWidget* console();
    QString consoleShown() const;
    // A new question, and its output worked out once: the lab reads it often
    // (the pointer's ring asks for the readings on every frame).
    void drawQuestion();
    // Runs an action of the program and keeps every failure inside the tool.
    template <typename F>
    void guarded(F&& action);

    SeededRandom rng_;
    bool practising_ = false;
    int sample_ = 0;
    QString code_;
    QString inputs_;
    QString output_;
    std::optional<QString> error_;
    std::unique_ptr<BasicProgram> program_;
    OutputQuestion question_;
    QString expected_;
    QString answer_;
    std::optional<bool> verdict_;
    bool shown_ = false;

    ToolScreen* screen_ = nullptr;
    QPointer<QWidget> codePanel_;
    QPointer<QTextEdit> editor_;
    QPointer<QScrollArea> listingArea_;
    QPointer<BasicListing> listing_;
    QPointer<StyledLabel> nextToRun_;
    QPointer<QWidget> consoleBox_;
    QPointer<QTextEdit> consoleText_;
    QPointer<StyledLabel> ended_;
    QPointer<QWidget> variablesPanel_;
    QPointer<StyledLabel> noneYet_;
    QPointer<QScrollArea> variablesArea_;
    QPointer<BasicVariablesView> variablesView_;
    QPointer<QComboBox> sampleList_;
    QPointer<QPlainTextEdit> inputsField_;
    QPointer<QPushButton> runButton_;
    QPointer<QPushButton> stepButton_;
    QPointer<QPushButton> startAgain_;
    QPointer<QWidget> questionPanel_;
    QPointer<QTextEdit> questionText_;
    QPointer<QTextEdit> expectedText_;
    QPointer<QPlainTextEdit> answerField_;
    QPointer<StyledLabel> verdictLabel_;
};

} // namespace qb
