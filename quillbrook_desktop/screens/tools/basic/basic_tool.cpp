#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace qb {

namespace {

constexpr QRgb kColour = 0xFF334155;
constexpr QRgb kConsole = 0xFF0E1438;
constexpr QRgb kConsoleMuted = 0xFF8A92C9;
constexpr QRgb kErrorText = 0xFFFFA4A4;
constexpr QRgb kDue = 0xFFFFF3C4;
constexpr QRgb kNextToRun = 0xFF1D3A8A;
constexpr QRgb kGreen = 0xFF05603A;
constexpr QRgb kRed = 0xFFC01048;

const QString kLabFailed = QStringLiteral("The lab could not run this program.");
const QString kRunPrompt = QStringLiteral("Run the program to see what it prints.");
const QString kHidden = QStringLiteral("The output appears here once you check, or ask to be shown.");
const QString kRun = QStringLiteral("run");
const QString kPractise = QStringLiteral("practise");

QColor rgba(QRgb value) { return QColor::fromRgba(value); }

QFont mono(double pixels, int weight = 400) {
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(qRound(pixels));
    font.setWeight(QFont::Weight(weight));
    return font;
}

const QString kClear = QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; }");

// A text in monospace with its line height, borderless on a clear ground.
QTextEdit* monoText(double pixels, double lineHeight, bool readOnly = true, QWidget* parent = nullptr) {
    auto* text = new QTextEdit(parent);
    text->setReadOnly(readOnly);
    text->setAcceptRichText(false);
    text->setFrameShape(QFrame::NoFrame);
    text->setFont(mono(pixels));
    text->setLineWrapMode(QTextEdit::NoWrap);
    text->viewport()->setAutoFillBackground(false);
    text->setStyleSheet(kClear);
    text->document()->setDocumentMargin(0);
    text->setProperty("lineHeight", lineHeight);
    return text;
}

void setLineHeight(QTextEdit* text, double lineHeight) {
    QTextCursor cursor(text->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

// Sets a read-only text and its colour, leaving it alone when unchanged.
void showText(QTextEdit* text, const QString& value, QColor colour) {
    if (!text) return;
    QPalette palette = text->palette();
    if (palette.color(QPalette::Text) != colour) {
        palette.setColor(QPalette::Text, colour);
        text->setPalette(palette);
    }
    if (text->toPlainText() != value) {
        text->setPlainText(value);
        setLineHeight(text, text->property("lineHeight").toDouble());
    }
}

// The dark box of the console and of the practice output.
class ConsoleBox : public QWidget {
public:
    explicit ConsoleBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(kConsole));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// A column layout on `owner` with these margins and gap.
QVBoxLayout* columnOf(QWidget* owner, int gap, QMargins margins = {}) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margins);
    column->setSpacing(gap);
    return column;
}

// The dark output box: "OUTPUT" over a monospace text, which `text` receives.
QWidget* outputBox(QPointer<QTextEdit>& text) {
    auto* box = new ConsoleBox();
    auto* column = columnOf(box, 8, QMargins(16, 14, 16, 14));
    column->addWidget(new StyledLabel(QStringLiteral("OUTPUT"), Qb::label(rgba(kConsoleMuted)), box));
    text = monoText(14, 1.45, true, box);
    column->addWidget(text, 1);
    return box;
}

QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Clear through to the panel: the application's style sheet would fill
    // the area and its viewport.
    area->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"));
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

// The array's line: its name, `between` and its elements joined by ", ",
// cut with "…" after BasicTool::kShownElements of them or once the line is
// past BasicTool::kShownLine characters.
QString arrayLine(const QString& name, const std::vector<BasicValue>& values, const QString& between) {
    QString line = name + between;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += QStringLiteral(", ");
        if (i == std::size_t(BasicTool::kShownElements) || line.size() > BasicTool::kShownLine) {
            line += QStringLiteral("…");
            break;
        }
        line += basic::shown(values[i]);
    }
    return line;
}

} // namespace

// ---------------------------------------------------------------- listing

BasicListing::BasicListing(QWidget* parent) : QWidget(parent) {
    setFont(mono(14));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void BasicListing::setCode(const QString& code) {
    QStringList lines;
    for (const QString& line : code.split(u'\n'))
        if (!line.trimmed().isEmpty()) lines << line;
    if (lines == lines_) return;
    lines_ = lines;
    updateGeometry();
    update();
}

void BasicListing::setDue(std::optional<std::int64_t> number) {
    int at = -1;
    if (number) {
        const QString prefix = QString::number(*number) + u' ';
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].trimmed().startsWith(prefix)) {
                at = i;
                break;
            }
    }
    if (at == highlighted_) return;
    highlighted_ = at;
    update();
}

int BasicListing::lineHeight() const { return 21; }  // 14 px at 1.5

QSize BasicListing::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : lines_) widest = std::max(widest, metrics.horizontalAdvance(line));
    return {widest + 16, int(lines_.size()) * lineHeight() + 8};
}

void BasicListing::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(font());
    const int h = lineHeight();
    const int first = std::max(0, (event->rect().top() - 4) / h);
    const int last = std::min(int(lines_.size()) - 1, (event->rect().bottom() - 4) / h);
    for (int i = first; i <= last; ++i) {
        const QRect row(0, 4 + i * h, width(), h);
        if (i == highlighted_) painter.fillRect(row, rgba(kDue));
        painter.setPen(rgba(palette::ink));
        painter.drawText(row.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, lines_[i]);
    }
}

// ---------------------------------------------------------------- variables

BasicVariablesView::BasicVariablesView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void BasicVariablesView::setRows(std::vector<Row> rows) {
    const bool same = rows.size() == rows_.size() &&
                      std::equal(rows.begin(), rows.end(), rows_.begin(), [](const Row& a, const Row& b) {
                          return a.name == b.name && a.value == b.value;
                      });
    if (same) return;
    rows_ = std::move(rows);
    updateGeometry();
    update();
}

namespace {
constexpr int kRowHeight = 26;  // 20 px of text and 3 px above and below
}

QSize BasicVariablesView::sizeHint() const { return {200, int(rows_.size()) * kRowHeight}; }

void BasicVariablesView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setPen(rgba(palette::ink));
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last = std::min(int(rows_.size()) - 1, event->rect().bottom() / kRowHeight);
    for (int i = first; i <= last; ++i) {
        const Row& row = rows_[std::size_t(i)];
        const QRect box(0, i * kRowHeight + 3, width(), kRowHeight - 6);
        if (row.name.isEmpty()) {
            painter.setFont(mono(12.5));
            painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, row.value);
        } else {
            painter.setFont(mono(14, 700));
            painter.drawText(box.adjusted(0, 0, -(box.width() - 60), 0), Qt::AlignVCenter | Qt::AlignLeft, row.name);
            painter.setFont(mono(14));
            painter.drawText(box.adjusted(60, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, row.value);
        }
    }
}

// ---------------------------------------------------------------- the tool

std::uint64_t BasicTool::openingSeed() { return PracticeState::openingSeed(); }

BasicTool::BasicTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this), rng_(seed) {
    const BasicSample& first = basicSamples().front();
    code_ = first.code;
    inputs_ = first.inputs.join(u'\n');
    drawQuestion();
    screen_ = new ToolScreen(
        {.title = QStringLiteral("BASIC runner"),
         .subtitle = QStringLiteral("Run a BASIC program, or step through it line by line and watch the variables"),
         .colour = rgba(kColour),
         .icon = QStringLiteral("terminal"),
         .modes = {{.name = kRun,
                    .label = QStringLiteral("Run a program"),
                    .left = [this] { return runLeft(); },
                    .right = [this] { return runRight(); },
                    .ownRight = true},
                   {.name = kPractise,
                    .label = QStringLiteral("What is the output?"),
                    .left = [this] { return practiseLeft(); },
                    .right = [this] { return practiseRight(); },
                    .ownRight = true}},
         .onModeChanged =
             [this](const QString& mode) {
                 practising_ = mode == kPractise;
                 markNeedsRebuild();
             },
         .switchInList = true},
        this);
    fillTool(this, screen_);
    rebuild();
}

BasicTool::~BasicTool() { labDetach(); }

template <typename F>
void BasicTool::guarded(F&& action) {
    try {
        action();
    } catch (const BasicError& e) {
        error_ = e.toString();
        program_.reset();
    } catch (...) {
        // Whatever else goes wrong stays inside the tool.
        error_ = kLabFailed;
        program_.reset();
    }
    markNeedsRebuild();
}

QStringList BasicTool::inputList() const { return basic::inputList(inputs_); }

void BasicTool::reset() {
    program_.reset();
    output_.clear();
    error_.reset();
    markNeedsRebuild();
}

void BasicTool::runProgram() {
    reset();
    guarded([this] { output_ = BasicProgram(code_, inputList()).run(); });
}

void BasicTool::stepProgram() {
    error_.reset();
    guarded([this] {
        if (!program_) {
            program_ = std::make_unique<BasicProgram>(code_, inputList());
            output_.clear();
            return;
        }
        program_->step();
        output_ = program_->output();
    });
}

void BasicTool::useSample(int index) {
    if (index < 0 || index >= int(basicSamples().size())) return;
    const BasicSample& s = basicSamples()[std::size_t(index)];
    sample_ = index;
    code_ = s.code;
    inputs_ = s.inputs.join(u'\n');
    reset();
}

void BasicTool::setCode(const QString& code) {
    if (code == code_) return;
    code_ = code;
    reset();
}

void BasicTool::setInputsText(const QString& text) {
    if (text == inputs_) return;
    inputs_ = text;
    reset();
}

void BasicTool::setPractising(bool practising) { screen_->setMode(practising ? kPractise : kRun); }

void BasicTool::drawQuestion() {
    question_ = OutputQuestion::random(rng_);
    try {
        expected_ = question_.output();
    } catch (...) {
        expected_ = kLabFailed;
    }
}

void BasicTool::nextQuestion() {
    drawQuestion();
    answer_.clear();
    verdict_.reset();
    shown_ = false;
    markNeedsRebuild();
}

void BasicTool::setAnswer(const QString& answer) { answer_ = answer; }

void BasicTool::check() {
    try {
        verdict_ = question_.matches(answer_);
    } catch (...) {
        verdict_ = false;
    }
    markNeedsRebuild();
}

void BasicTool::showMe() {
    shown_ = true;
    markNeedsRebuild();
}

std::optional<std::int64_t> BasicTool::dueLine() const {
    if (!program_ || program_->finished() || program_->pc() >= int(program_->lines().size())) return std::nullopt;
    return program_->lines()[std::size_t(program_->pc())].number;
}

std::vector<BasicVariablesView::Row> BasicTool::variableRows() const {
    std::vector<BasicVariablesView::Row> rows;
    if (!program_) return rows;
    const std::size_t total = std::size_t(program_->variables().size() + program_->arrays().size());
    for (const auto& [name, value] : program_->variables().entries()) {
        if (rows.size() == std::size_t(kShownRows)) break;
        rows.push_back({name, basic::shown(value)});
    }
    for (const auto& [name, values] : program_->arrays().entries()) {
        if (rows.size() == std::size_t(kShownRows)) break;
        rows.push_back({QString(), arrayLine(name, values, QStringLiteral("( ): "))});
    }
    if (rows.size() < total) rows.push_back({QString(), QStringLiteral("…")});
    return rows;
}

QString BasicTool::variablesReading() const {
    if (!program_) return QStringLiteral("shown while stepping");
    if (program_->variables().empty() && program_->arrays().empty()) return QStringLiteral("none yet");
    QString reading;
    auto add = [&reading](const QString& entry) {
        if (reading.size() > kShownReading) return false;
        if (!reading.isEmpty()) reading += QStringLiteral("; ");
        reading += entry;
        return true;
    };
    bool whole = true;
    for (const auto& [name, value] : program_->variables().entries())
        if (!(whole = add(name + QStringLiteral(" = ") + basic::shown(value)))) break;
    if (whole)
        for (const auto& [name, values] : program_->arrays().entries())
            if (!(whole = add(arrayLine(name, values, QStringLiteral("() = "))))) break;
    if (!whole) reading += QStringLiteral("; …");
    return reading;
}

// ---------------------------------------------------------------- run mode

QList<QWidget*> BasicTool::runLeft() {
    auto* column = new QWidget();
    auto* box = columnOf(column, 8);

    box->addWidget(new StyledLabel(QStringLiteral("Load a program"), Qb::label(), column));
    sampleList_ = new QComboBox(column);
    sampleList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sampleList_->setMinimumContentsLength(20);
    for (const BasicSample& s : basicSamples()) sampleList_->addItem(s.title);
    sampleList_->setCurrentIndex(sample_);
    connect(sampleList_, &QComboBox::activated, this, [this](int index) { useSample(index); });
    box->addWidget(sampleList_);
    box->addSpacing(8);

    box->addWidget(new StyledLabel(QStringLiteral("Inputs for INPUT, one per line"), Qb::label(), column));
    inputsField_ = new QPlainTextEdit(column);
    inputsField_->setAccessibleName(QStringLiteral("Inputs for INPUT, one per line"));
    inputsField_->setFont(mono(14));
    inputsField_->setPlainText(inputs_);
    const int line = QFontMetrics(inputsField_->font()).lineSpacing();
    inputsField_->setMinimumHeight(2 * line + 16);
    inputsField_->setMaximumHeight(4 * line + 16);
    connect(inputsField_, &QPlainTextEdit::textChanged, this, [this] {
        if (inputsField_) setInputsText(inputsField_->toPlainText());
    });
    box->addWidget(inputsField_);
    box->addWidget(new StyledLabel(QStringLiteral("Given before running, in the order INPUT asks."), Qb::small(), column));
    box->addSpacing(8);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    runButton_ = new QPushButton(QStringLiteral("Run"), column);
    setButtonKind(runButton_, ButtonKind::filled);
    runButton_->setIcon(glyphIcon(QStringLiteral("play_arrow"), Qt::white, 20));
    connect(runButton_, &QPushButton::clicked, this, [this] { runProgram(); });
    stepButton_ = new QPushButton(QStringLiteral("Step"), column);
    setButtonKind(stepButton_, ButtonKind::outlined);
    stepButton_->setIcon(glyphIcon(QStringLiteral("skip_next"), rgba(kColour), 20));
    connect(stepButton_, &QPushButton::clicked, this, [this] { stepProgram(); });
    buttons->addWidget(runButton_, 1);
    buttons->addWidget(stepButton_, 1);
    box->addLayout(buttons);

    startAgain_ = new QPushButton(QStringLiteral("Start again"), column);
    setButtonKind(startAgain_, ButtonKind::text);
    connect(startAgain_, &QPushButton::clicked, this, [this] { reset(); });
    box->addWidget(startAgain_, 0, Qt::AlignLeft);
    box->addSpacing(8);

    auto* note = new StyledLabel(
        QStringLiteral("This lab runs the BASIC of the syllabus: LET, PRINT, INPUT, IF … THEN, GOTO, FOR … NEXT with "
                       "STEP, READ and DATA, DIM, REM and END, with SQR, INT, ABS, LEN, LEFT$, RIGHT$ and MID$. As in "
                       "GW-BASIC, a number prints with a space before it (for its sign) and one after."),
        Qb::small(), column);
    note->setWordWrap(true);
    box->addWidget(new Panel(note, QMargins(12, 12, 12, 12), QColor(0xF1, 0xF5, 0xF9), QColor(0xE2, 0xE8, 0xF0), 14,
                             column));
    return {column};
}

QWidget* BasicTool::runRight() {
    auto* side = new QWidget();
    auto* column = columnOf(side, 14);

    auto* program = new QWidget();
    auto* programBox = columnOf(program, 8);
    auto* head = new QHBoxLayout();
    head->addWidget(new StyledLabel(QStringLiteral("PROGRAM"), Qb::label(), program));
    head->addStretch(1);
    nextToRun_ = new StyledLabel(QString(), Qb::small(rgba(kNextToRun)).withWeight(600), program);
    head->addWidget(nextToRun_);
    programBox->addLayout(head);

    editor_ = monoText(14, 1.5, false, program);
    editor_->setAccessibleName(QStringLiteral("The program (lines separated by new lines)"));
    editor_->setPlainText(code_);
    setLineHeight(editor_, 1.5);
    connect(editor_, &QTextEdit::textChanged, this, [this] {
        if (editor_) setCode(editor_->toPlainText());
    });
    programBox->addWidget(editor_, 1);

    listing_ = new BasicListing();
    listingArea_ = scrolling(listing_);
    programBox->addWidget(listingArea_, 1);

    auto* programPanel = new Panel(program, QMargins(14, 14, 14, 14));
    codePanel_ = programPanel;
    column->addWidget(programPanel, 5);

    auto* row = new QHBoxLayout();
    row->setSpacing(14);
    row->addWidget(console(), 3);

    auto* vars = new QWidget();
    auto* varsBox = columnOf(vars, 8);
    varsBox->addWidget(new StyledLabel(QStringLiteral("VARIABLES"), Qb::label(), vars));
    noneYet_ = new StyledLabel(QStringLiteral("None yet."), Qb::small(), vars);
    varsBox->addWidget(noneYet_);
    variablesView_ = new BasicVariablesView();
    variablesArea_ = scrolling(variablesView_);
    varsBox->addWidget(variablesArea_, 1);
    variablesPanel_ = new Panel(vars, QMargins(14, 14, 14, 14));
    row->addWidget(variablesPanel_, 2);
    column->addLayout(row, 4);
    rebuild();
    return side;
}

QWidget* BasicTool::console() {
    QWidget* box = outputBox(consoleText_);
    consoleBox_ = box;
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    ended_ = new StyledLabel(QStringLiteral("The program has ended."), Qb::small(rgba(kConsoleMuted)), box);
    column->addWidget(ended_);
    return box;
}

QString BasicTool::consoleShown() const {
    if (error_) return *error_;
    if (!output_.isEmpty()) return output_;
    return program_ ? QString() : kRunPrompt;
}

// ---------------------------------------------------------------- practise mode

QList<QWidget*> BasicTool::practiseLeft() {
    auto* content = new QWidget();
    auto* box = columnOf(content, 10);
    box->addWidget(new StyledLabel(QStringLiteral("What does this program print?"), Qb::title(), content));
    auto* hint = new StyledLabel(QStringLiteral("Write each printed line on its own line. Spacing does not count."),
                                 Qb::small(), content);
    hint->setWordWrap(true);
    box->addWidget(hint);
    answerField_ = new QPlainTextEdit(content);
    answerField_->setFont(mono(14));
    answerField_->setPlaceholderText(QStringLiteral("The output"));
    answerField_->setAccessibleName(QStringLiteral("The output"));
    answerField_->setPlainText(answer_);
    const int line = QFontMetrics(answerField_->font()).lineSpacing();
    answerField_->setMinimumHeight(3 * line + 16);
    answerField_->setMaximumHeight(8 * line + 16);
    connect(answerField_, &QPlainTextEdit::textChanged, this, [this] {
        if (answerField_) setAnswer(answerField_->toPlainText());
    });
    box->addWidget(answerField_);

    auto* buttons = new QHBoxLayout();
    auto* checkButton = new QPushButton(QStringLiteral("Check"), content);
    setButtonKind(checkButton, ButtonKind::filled);
    connect(checkButton, &QPushButton::clicked, this, [this] { check(); });
    auto* showButton = new QPushButton(QStringLiteral("Show me"), content);
    setButtonKind(showButton, ButtonKind::text);
    connect(showButton, &QPushButton::clicked, this, [this] { showMe(); });
    auto* another = new QToolButton(content);
    another->setIcon(glyphIcon(QStringLiteral("refresh"), rgba(palette::muted), 20));
    another->setIconSize(QSize(20, 20));
    another->setToolTip(QStringLiteral("Another program"));
    another->setAutoRaise(true);
    connect(another, &QToolButton::clicked, this, [this] { nextQuestion(); });
    buttons->addWidget(checkButton);
    buttons->addWidget(showButton);
    buttons->addStretch(1);
    buttons->addWidget(another);
    box->addLayout(buttons);

    verdictLabel_ = new StyledLabel(QString(), Qb::text().withWeight(700), content);
    verdictLabel_->setWordWrap(true);
    box->addWidget(verdictLabel_);
    rebuild();
    return {new Panel(content, QMargins(16, 16, 16, 16))};
}

QWidget* BasicTool::practiseRight() {
    auto* side = new QWidget();
    auto* column = columnOf(side, 14);

    auto* program = new QWidget();
    auto* programBox = columnOf(program, 8);
    programBox->addWidget(new StyledLabel(QStringLiteral("PROGRAM"), Qb::label(), program));
    questionText_ = monoText(15, 1.55, true, program);
    programBox->addWidget(questionText_, 1);
    auto* panel = new Panel(program, QMargins(14, 14, 14, 14));
    questionPanel_ = panel;
    column->addWidget(panel, 5);

    column->addWidget(outputBox(expectedText_), 3);
    rebuild();
    return side;
}

// ---------------------------------------------------------------- rebuild

void BasicTool::rebuild() {
    if (!screen_) return;
    screen_->refresh();
    const bool steppingNow = stepping();

    // Run column.
    if (sampleList_ && sampleList_->currentIndex() != sample_) sampleList_->setCurrentIndex(sample_);
    if (inputsField_ && inputsField_->toPlainText() != inputs_) inputsField_->setPlainText(inputs_);
    if (stepButton_) {
        stepButton_->setText(steppingNow ? QStringLiteral("Next line") : QStringLiteral("Step"));
        stepButton_->setEnabled(!steppingNow || !program_->finished());
    }
    if (startAgain_) startAgain_->setVisible(steppingNow);

    // Program panel.
    if (editor_ && editor_->toPlainText() != code_) {
        editor_->setPlainText(code_);
        setLineHeight(editor_, 1.5);
    }
    if (editor_) editor_->setVisible(!steppingNow);
    if (listingArea_) listingArea_->setVisible(steppingNow);
    const auto due = dueLine();
    if (listing_) {
        listing_->setCode(code_);
        listing_->setDue(due);
        if (steppingNow && listing_->highlighted() >= 0 && listingArea_)
            listingArea_->ensureVisible(0, 4 + listing_->highlighted() * listing_->lineHeight(), 0,
                                        listing_->lineHeight());
    }
    if (nextToRun_) {
        nextToRun_->setText(due ? QStringLiteral("Next to run: line ") + QString::number(*due) : QString());
        nextToRun_->setVisible(due.has_value());
    }

    // Console and variables.
    showText(consoleText_, consoleShown(),
             error_ ? rgba(kErrorText) : (output_.isEmpty() ? rgba(kConsoleMuted) : QColor(Qt::white)));
    if (ended_) ended_->setVisible(steppingNow && program_->finished());
    if (variablesPanel_) variablesPanel_->setVisible(steppingNow);
    if (steppingNow && variablesView_) {
        const bool none = program_->variables().empty() && program_->arrays().empty();
        noneYet_->setVisible(none);
        variablesArea_->setVisible(!none);
        variablesView_->setRows(variableRows());
    }

    // Practise.
    showText(questionText_, question_.code, rgba(palette::ink));
    if (expectedText_) {
        const bool reveal = shown_ || verdict_.value_or(false);
        showText(expectedText_, reveal ? expected_ : kHidden, reveal ? QColor(Qt::white) : rgba(kConsoleMuted));
    }
    if (answerField_ && answerField_->toPlainText() != answer_) answerField_->setPlainText(answer_);
    if (verdictLabel_) {
        verdictLabel_->setVisible(verdict_.has_value());
        if (verdict_) {
            verdictLabel_->setText(*verdict_ ? QStringLiteral("Right.")
                                             : QStringLiteral("Not quite. Step through it in your head, or use Show me."));
            verdictLabel_->setTextStyle(Qb::text(rgba(*verdict_ ? kGreen : kRed)).withWeight(700));
        }
    }
}

// ---------------------------------------------------------------- lab

std::vector<LabControl> BasicTool::labControls() const {
    auto* self = const_cast<BasicTool*>(this);
    LabOptions samples;
    for (std::size_t i = 0; i < basicSamples().size(); ++i)
        samples.emplace_back(QStringLiteral("p%1").arg(i), basicSamples()[i].title);
    const bool steppingNow = stepping();
    // A text of the run mode: a backslash and n become a line break (and for
    // the code " | " too); the text is stored and the tool reset.
    auto textControl = [self](QString id, QString label, QString BasicTool::*field,
                              void (BasicTool::*store)(const QString&), bool bars, QObject* anchor) {
        return LabControl::text({.id = std::move(id),
                                 .label = std::move(label),
                                 .value = [self, field] { return self->*field; },
                                 .set =
                                     [self, store, bars](const QString& v) {
                                         QString text = v;
                                         text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                                         if (bars) text.replace(QStringLiteral(" | "), QStringLiteral("\n"));
                                         (self->*store)(text);
                                         self->reset();
                                     },
                                 .mode = kRun,
                                 .anchor = anchor});
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("program"),
                            .label = QStringLiteral("Load a program"),
                            .value = [self] { return QStringLiteral("p%1").arg(self->sample_); },
                            .options = samples,
                            .set = [self](const QString& v) { self->useSample(v.mid(1).toInt()); },
                            .mode = kRun,
                            .anchor = sampleList_.data()}),
        textControl(QStringLiteral("code"), QStringLiteral("The program (lines separated by new lines)"), &BasicTool::code_,
                    &BasicTool::setCode, true, codePanel_.data()),
        textControl(QStringLiteral("inputs"), QStringLiteral("Inputs for INPUT, one per line"), &BasicTool::inputs_,
                    &BasicTool::setInputsText, false, inputsField_.data()),
        LabControl::action({.id = QStringLiteral("run"),
                            .label = QStringLiteral("Run"),
                            .run = [self] { self->runProgram(); },
                            .mode = kRun,
                            .anchor = runButton_.data()}),
        LabControl::action({.id = QStringLiteral("step"),
                            .label = steppingNow ? QStringLiteral("Next line") : QStringLiteral("Step"),
                            .run =
                                [self] {
                                    if (!self->program_ || !self->program_->finished()) self->stepProgram();
                                },
                            .mode = kRun,
                            .anchor = stepButton_.data()}),
        LabControl::action({.id = QStringLiteral("start_again"),
                            .label = QStringLiteral("Start again"),
                            .run =
                                [self] {
                                    if (self->program_) self->reset();
                                },
                            .mode = kRun,
                            .anchor = startAgain_.data()}),
        LabControl::action({.id = QStringLiteral("another_program"),
                            .label = QStringLiteral("Another program"),
                            .run = [self] { self->nextQuestion(); },
                            .mode = kPractise}),
        LabControl::action({.id = QStringLiteral("show_output"),
                            .label = QStringLiteral("Show me"),
                            .run = [self] { self->showMe(); },
                            .mode = kPractise}),
    };
}

std::vector<LabReading> BasicTool::labReadings() const {
    const QStringList chunks = basic::codeChunks(code_);
    const QString first = chunks.value(0).isEmpty() ? QStringLiteral("empty") : chunks.value(0);
    const QString second = chunks.size() > 1 ? chunks[1] : QStringLiteral("nothing more");
    const QString third = chunks.size() > 2 ? chunks.mid(2).join(QStringLiteral(" | ")) : QStringLiteral("nothing more");

    QString output;
    if (error_) output = *error_;
    else if (!output_.isEmpty()) output = basic::oneLine(output_);
    else output = QStringLiteral("nothing printed yet");

    QString next;
    if (!program_) next = QStringLiteral("not stepping");
    else if (program_->finished()) next = QStringLiteral("the program has ended");
    else if (const auto due = dueLine()) next = QStringLiteral("line %1 runs next").arg(*due);
    else next = QStringLiteral("no line left: one more step ends it");

    const QString variables = variablesReading();

    const QString expected = basic::oneLine(expected_);
    QString theirs = QStringLiteral("none yet");
    if (!answer_.trimmed().isEmpty()) {
        theirs = basic::oneLine(answer_.trimmed());
        if (verdict_) theirs += *verdict_ ? QStringLiteral(": right") : QStringLiteral(": not right");
    }

    return {
        {.id = QStringLiteral("listing"), .label = QStringLiteral("The program"), .value = first, .mode = kRun,
         .anchor = codePanel_.data()},
        {.id = QStringLiteral("listing_2"), .label = QStringLiteral("The program, continued"), .value = second,
         .mode = kRun},
        {.id = QStringLiteral("listing_3"), .label = QStringLiteral("The program, continued"), .value = third,
         .mode = kRun},
        {.id = QStringLiteral("output"), .label = QStringLiteral("Output"), .value = output, .mode = kRun,
         .anchor = consoleBox_.data()},
        {.id = QStringLiteral("next_line"), .label = QStringLiteral("Stepping"), .value = next, .mode = kRun,
         .anchor = codePanel_.data()},
        {.id = QStringLiteral("variables"), .label = QStringLiteral("Variables"), .value = variables, .mode = kRun,
         .anchor = variablesPanel_.data()},
        {.id = QStringLiteral("question"), .label = QStringLiteral("The program to work out"),
         .value = basic::oneLine(question_.code), .mode = kPractise, .anchor = questionPanel_.data()},
        {.id = QStringLiteral("question_output"), .label = QStringLiteral("What it prints (their practice: guide, do not tell)"),
         .value = expected, .mode = kPractise},
        {.id = QStringLiteral("their_answer"), .label = QStringLiteral("Their answer"), .value = theirs,
         .mode = kPractise, .anchor = answerField_.data()},
    };
}

std::vector<LabDemo> BasicTool::labDemos() const {
    return {
        {QStringLiteral("A FOR loop, line by line"),
         {demoStep("This program adds 1 + 2 + … + 10. S starts at 0, and the FOR loop runs line 40 ten times.",
                   {{"mode", "run"}, {"program", "p0"}}, nullptr, "listing"),
          demoStep("Run it: SUM = 55.", {}, "run", "output"),
          demoStep("Now step through it. The highlighted line is the next to run.", {}, "step", "next_line"),
          demoStep("REM is a remark for people reading the program: the computer does nothing with it.", {}, "step",
                   "next_line"),
          demoStep("LET S = 0 makes a variable S and stores 0 in it.", {}, "step", "variables", "think"),
          demoStep("FOR I = 1 TO 10 starts the loop with I = 1.", {}, "step", "variables"),
          demoStep("S = S + I takes the old S, adds I, and stores the answer back in S: now 1.", {}, "step",
                   "variables", "think"),
          demoStep("NEXT I adds 1 to I and goes back while I is 10 or less. Ten times round, S ends at 55.", {},
                   "step", "variables", "proud")}},
        {QStringLiteral("IF and GOTO: counting down"),
         {demoStep("X starts at 5. The program prints it, takes 2 away, and line 40 jumps back to line 20 while X is "
                   "above 0.",
                   {{"mode", "run"}, {"program", "p6"}}, nullptr, "listing"),
          demoStep("So it prints 5, 3 and 1. Then X becomes −1, the IF fails, and the program carries on to print "
                   "DONE.",
                   {}, "run", "output", "proud")}},
        {QStringLiteral("INPUT: values from the keyboard"),
         {demoStep("INPUT asks for values as the program runs. Here the inputs box gives them in order: 7, 19 and 4 "
                   "for A, B and C.",
                   {{"mode", "run"}, {"program", "p2"}}, nullptr, "inputs"),
          demoStep("L starts as A, and each IF replaces it with anything bigger: the largest is 19.", {}, "run",
                   "output", "think"),
          demoStep("Change the inputs and run it again: with 7, 3 and 25 it finds 25.", {{"inputs", "7\n3\n25"}}, "run",
                   "output", "proud")}},
    };
}

} // namespace qb
