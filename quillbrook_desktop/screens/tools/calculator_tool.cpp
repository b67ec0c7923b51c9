#include "quillbrook_desktop/screens/tools/calculator_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/expression.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/split_row.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/units.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kCalculatorColour = 0xFF0E1438;
constexpr QRgb kAmber = 0xFFFFB020;
const char* const kDelete = "⌫";

const char* const kKeyRows[5][7] = {
    {"sin", "cos", "tan", "(", ")", "AC", "="},
    {"sin⁻¹", "cos⁻¹", "tan⁻¹", "7", "8", "9", "÷"},
    {"log", "ln", "√", "4", "5", "6", "×"},
    {"x²", "xʸ", "π", "1", "2", "3", "−"},
    {"e", "n!", "Ans", "0", ".", "⌫", "+"},
};

// The look of a key by its class: background, label colour, label size.
struct KeyLook {
    const char* background;
    const char* label;
    int size;
};

KeyLook keyLook(const QString& label) {
    if (label == QStringLiteral("=")) return {"#FFB020", "#0E1438", 18};
    if (label == QStringLiteral("AC")) return {"#FDE2E2", "#C62828", 16};
    if (label == QStringLiteral(".") || (label.size() == 1 && label[0].isDigit())) return {"#FFFFFF", "#0E1233", 20};
    if (QString::fromUtf8("÷×−+").contains(label) && label.size() == 1) return {"#E6EEFF", "#1668FF", 18};
    return {"#F7F8FC", "#0E1233", 16};
}

// The working and Ans of the calculator last used, for the next one opened
// in the same session (signing out forgets them).
struct KeptWorking {
    std::vector<CalculatorTool::Worked> working;
    double ans = 0;
};

KeptWorking& kept() {
    static KeptWorking k;
    return k;
}

} // namespace

void CalculatorTool::forgetWorking() { kept() = {}; }

CalculatorTool::CalculatorTool(QWidget* parent)
    : View(parent), ToolLab(this), ans_(kept().ans), working_(kept().working) {
    auto* body = new QWidget();
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(24, 16, 24, 24);
    columns->setSpacing(16);

    auto* calculator = new QWidget(body);
    auto* column = new QVBoxLayout(calculator);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The display box, in the tool's colour.
    displayBox_ = new QWidget(calculator);
    displayBox_->setObjectName(QStringLiteral("display"));
    displayBox_->setAttribute(Qt::WA_StyledBackground);
    displayBox_->setStyleSheet(QStringLiteral("#display { background: #0E1438; border-radius: 18px; }"));
    auto* box = new QVBoxLayout(displayBox_);
    box->setContentsMargins(18, 12, 18, 12);
    box->setSpacing(4);
    auto* top = new QHBoxLayout();
    angles_ = new Choices<QString>({{QStringLiteral("deg"), QStringLiteral("DEG")},
                                    {QStringLiteral("rad"), QStringLiteral("RAD")}},
                                   QStringLiteral("deg"),
                                   [this](const QString& value) {
                                       degrees_ = value == QStringLiteral("deg");
                                       markNeedsRebuild();
                                   },
                                   displayBox_);
    // The switch sits on a light pill, so both segments read on the navy.
    auto* pill = new QWidget(displayBox_);
    pill->setObjectName(QStringLiteral("anglesPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("#anglesPill { background: white; border-radius: 18px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(0, 0, 0, 0);
    angles_->setParent(pill);
    angles_->setFixedWidth(180);
    pillRow->addWidget(angles_);
    top->addWidget(pill);
    top->addStretch(1);
    ansLabel_ = new StyledLabel(QString(), Qb::small(QColor(0xB8, 0xC0, 0xE0)), displayBox_);
    top->addWidget(ansLabel_);
    box->addLayout(top);

    display_ = new QLineEdit(displayBox_);
    display_->setObjectName(QStringLiteral("expression"));
    display_->setAccessibleName(QStringLiteral("What is typed"));
    display_->setPlaceholderText(QStringLiteral("e.g. sin(30) + 2^3"));
    display_->setFrame(false);
    display_->setFont(Qb::big(34, Qt::white).font());
    display_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
    connect(display_, &QLineEdit::textEdited, this, [this] {
        error_.reset();
        markNeedsRebuild();
    });
    connect(display_, &QLineEdit::returnPressed, this, [this] { equals(); });
    display_->installEventFilter(this);
    box->addWidget(display_);

    result_ = new StyledLabel(QStringLiteral(" "), Qb::big(26, QColor::fromRgba(kAmber)), displayBox_);
    result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    result_->setElide(Qt::ElideLeft);
    box->addWidget(result_);
    column->addWidget(displayBox_);

    // The keypad: five rows of equal height, keys of equal width.
    auto* keypad = new QWidget(calculator);
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int r = 0; r < 5; ++r) {
        grid->setRowStretch(r, 1);
        for (int c = 0; c < 7; ++c) {
            const QString label = QString::fromUtf8(kKeyRows[r][c]);
            const KeyLook look = keyLook(label);
            auto* key = new QPushButton(keypad);
            key->setObjectName(label);
            key->setFocusPolicy(Qt::NoFocus);
            key->setCursor(Qt::PointingHandCursor);
            key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            key->setMinimumHeight(40);
            key->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #E3E7F7;"
                                              " border-radius: 12px; font-size: %3px; }"
                                              "QPushButton:pressed { background: #DCE3F7; }")
                                   .arg(QLatin1String(look.background), QLatin1String(look.label))
                                   .arg(look.size));
            if (label == QString::fromUtf8(kDelete)) {
                key->setIcon(glyphIcon(QStringLiteral("backspace"), QColor(QLatin1String(look.label)), 22));
                key->setIconSize(QSize(22, 22));
                key->setAccessibleName(QStringLiteral("Delete"));
                key->setToolTip(QStringLiteral("Delete"));
            } else {
                key->setText(label);
            }
            if (label == QStringLiteral("=")) {
                equalsKey_ = key;
                connect(key, &QPushButton::clicked, this, [this] { equals(); });
            } else {
                if (label == QStringLiteral("AC")) clearKey_ = key;
                connect(key, &QPushButton::clicked, this, [this, label] { press(label); });
            }
            grid->addWidget(key, r, c);
            keys_.push_back(key);
        }
    }
    for (int c = 0; c < 7; ++c) grid->setColumnStretch(c, 1);
    column->addWidget(keypad, 1);
    columns->addWidget(calculator, 1);

    // The working panel.
    auto* panelBody = new QWidget();
    auto* panelColumn = new QVBoxLayout(panelBody);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(4);
    panelColumn->addWidget(new StyledLabel(QStringLiteral("Your working"), Qb::title(), panelBody));
    panelColumn->addWidget(new StyledLabel(QStringLiteral("Click a line to use it again."), Qb::small(), panelBody));
    auto* scroll = new QScrollArea(panelBody);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget();
    workingColumn_ = new QVBoxLayout(list);
    workingColumn_->setContentsMargins(0, 6, 0, 0);
    workingColumn_->setSpacing(2);
    nothingYet_ = new StyledLabel(QStringLiteral("Nothing yet"), Qb::small(), list);
    nothingYet_->setAlignment(Qt::AlignCenter);
    workingColumn_->addWidget(nothingYet_);
    for (int i = 0; i < kMaxWorking; ++i) {
        auto* row = new SplitRow(list);
        row->setCheckable(false);
        row->hide();
        connect(row, &QPushButton::clicked, this, [this, i] {
            if (size_t(i) < working_.size()) insert(working_[size_t(i)].expr);
        });
        workingColumn_->addWidget(row);
        rows_.push_back(row);
    }
    workingColumn_->addStretch(1);
    scroll->setWidget(list);
    panelColumn->addWidget(scroll, 1);
    workingPanel_ = new Panel(panelBody);
    workingPanel_->setObjectName(QStringLiteral("working"));
    workingPanel_->setFixedWidth(320);
    columns->addWidget(workingPanel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new ToolFrame(QStringLiteral("Scientific calculator"),
                           QStringLiteral("Type, or click the keys. Enter works it out."),
                           QColor::fromRgba(kCalculatorColour), QStringLiteral("calculate"), body, this);
    layout->addWidget(frame_);
    rebuild();
}

CalculatorTool::~CalculatorTool() { labDetach(); }

QPushButton* CalculatorTool::key(const QString& label) const {
    for (QPushButton* k : keys_)
        if (k->objectName() == label) return k;
    return nullptr;
}

void CalculatorTool::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (!focused_) {
        focused_ = true;
        display_->setFocus();
    }
}

namespace {

// Whether an entry after an answer goes on from it, as an operator does
// ("+2", "²", "!"), rather than starting a new expression.
bool continuesAnswer(const QString& entry) {
    static const QString operators = QString::fromUtf8("+-−×÷*/^²!%)");
    return !entry.isEmpty() && operators.contains(entry.front());
}

} // namespace

bool CalculatorTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched == display_ && answered_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool printable = !typed.isEmpty() && typed.front().isPrint();
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const bool modifierOnly = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control ||
                                      key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta ||
                                      key->key() == Qt::Key_AltGr;
            // Typed over a fresh answer: the answer goes first, unless the
            // key is an operator that works on it. Any other key (an arrow,
            // Backspace) edits the answer as it stands.
            if (printable && !continuesAnswer(typed)) display_->clear();
            if (!enter && !modifierOnly) answered_ = false;
        } else if (event->type() == QEvent::MouseButtonPress) {
            answered_ = false;
        }
    }
    return View::eventFilter(watched, event);
}

void CalculatorTool::setDisplay(const QString& text) {
    display_->setText(text);
    display_->setCursorPosition(int(text.size()));
    answered_ = false;
}

void CalculatorTool::clear() {
    display_->clear();
    answered_ = false;
    error_.reset();
}

void CalculatorTool::press(const QString& label) {
    if (label == QStringLiteral("AC")) {
        clear();
        markNeedsRebuild();
        display_->setFocus();
        return;
    }
    if (label == QString::fromUtf8(kDelete)) {
        const QString text = display_->text();
        if (!text.isEmpty()) {
            setDisplay(text.left(text.size() - 1));
            markNeedsRebuild();
        }
        display_->setFocus();
        return;
    }
    static const QStringList opening = {QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tan"),
                                        QStringLiteral("log"), QStringLiteral("ln")};
    if (opening.contains(label)) return insert(label + QLatin1Char('('));
    if (label.endsWith(QString::fromUtf8("⁻¹"))) return insert(QLatin1Char('a') + label.left(3) + QLatin1Char('('));
    if (label == QString::fromUtf8("√")) return insert(QString::fromUtf8("√("));
    if (label == QString::fromUtf8("x²")) return insert(QString::fromUtf8("²"));
    if (label == QString::fromUtf8("xʸ")) return insert(QStringLiteral("^"));
    if (label == QStringLiteral("n!")) return insert(QStringLiteral("!"));
    insert(label);
}

void CalculatorTool::insert(const QString& text) {
    // A key clicked after an answer: a digit, a function or a bracket starts
    // afresh, an operator goes on from the answer.
    if (answered_ && !continuesAnswer(text)) display_->clear();
    answered_ = false;
    const QString current = display_->text();
    int start = int(current.size());
    int end = start;
    if (display_->hasSelectedText()) {
        start = display_->selectionStart();
        end = display_->selectionEnd();
    } else {
        start = end = display_->cursorPosition();
    }
    if (start < 0 || end < 0) start = end = int(current.size());
    const QString next = current.left(start) + text + current.mid(end);
    display_->setText(next);
    display_->setCursorPosition(start + int(text.size()));
    error_.reset();
    markNeedsRebuild();
    display_->setFocus();
}

QString CalculatorTool::preview() const {
    if (display_->text().trimmed().isEmpty()) return {};
    try {
        return qb::show(Expression{display_->text(), degrees_, ans_}.value());
    } catch (const std::exception&) {
        return {};
    }
}

void CalculatorTool::work() {
    const QString text = display_->text().trimmed();
    if (text.isEmpty()) return;
    const Expression expression{text, degrees_, ans_};
    double value = 0;
    try {
        value = expression.value();
    } catch (const FormulaException& failure) {
        fail(failure.message(), expression.reads());
        return;
    }
    if (!std::isfinite(value)) {
        fail(expression.whyNoAnswer(), true);
        return;
    }
    ans_ = value;
    const QString shown = qb::show(value);
    working_.insert(working_.begin(), Worked{text, shown});
    if (working_.size() > size_t(kMaxWorking)) working_.pop_back();
    kept() = {working_, ans_};
    // The power-of-ten form cannot be typed back; its shortest decimal can.
    setDisplay(shown.contains(QChar(0x00D7)) ? numberText(value).replace(QChar(0x2212), QLatin1Char('-')) : shown);
    answered_ = true;
    error_.reset();
    markNeedsRebuild();
}

void CalculatorTool::fail(const QString& message, bool worked) {
    error_ = message;
    // A text that reads but has no answer is done with: it is selected, so
    // what is typed next replaces it rather than running on from it. A text
    // that does not read stays as it is for mending ("2+" wants its end).
    if (worked) display_->selectAll();
    markNeedsRebuild();
}

void CalculatorTool::equals() {
    work();
    display_->setFocus();
}

void CalculatorTool::rebuild() {
    angles_->setSelected(degrees_ ? QStringLiteral("deg") : QStringLiteral("rad"));
    ansLabel_->setText(QStringLiteral("Ans = ") + qb::show(ans_));
    if (error_) {
        result_->setTextStyle(Qb::small(QColor(0xFF, 0x9E, 0x9E)));
        result_->setText(*error_);
    } else {
        result_->setTextStyle(Qb::big(26, QColor::fromRgba(kAmber)));
        const QString live = preview();
        result_->setText(live.isEmpty() ? QStringLiteral(" ") : QStringLiteral("= ") + live);
    }
    nothingYet_->setVisible(working_.empty());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (i < working_.size()) {
            rows_[i]->setTexts(working_[i].expr, QStringLiteral("= ") + working_[i].result);
            rows_[i]->show();
        } else {
            rows_[i]->hide();
        }
    }
}

std::vector<LabControl> CalculatorTool::labControls() const {
    auto* self = const_cast<CalculatorTool*>(this);
    return {
        LabControl::choice({.id = QStringLiteral("angles"),
                            .label = QStringLiteral("Angles in"),
                            .value = [self] { return self->degrees_ ? QStringLiteral("deg") : QStringLiteral("rad"); },
                            .options = {{QStringLiteral("deg"), QStringLiteral("DEG")},
                                        {QStringLiteral("rad"), QStringLiteral("RAD")}},
                            .set = [self](const QString& v) { self->degrees_ = v == QStringLiteral("deg"); }}),
        LabControl::text({.id = QStringLiteral("expression"),
                          .label = QStringLiteral("What is typed"),
                          .value = [self] { return self->display_->text(); },
                          .set =
                              [self](const QString& v) {
                                  self->setDisplay(v);
                                  self->error_.reset();
                              },
                          .anchor = displayBox_}),
        LabControl::action({.id = QStringLiteral("equals"),
                            .label = QStringLiteral("="),
                            .run = [self] { self->work(); },
                            .anchor = equalsKey_}),
        LabControl::action({.id = QStringLiteral("clear"),
                            .label = QStringLiteral("AC"),
                            .run = [self] { self->clear(); },
                            .anchor = clearKey_}),
    };
}

std::vector<LabReading> CalculatorTool::labReadings() const {
    QString typed = QStringLiteral("nothing typed");
    const QString text = display_->text();
    if (!text.trimmed().isEmpty()) {
        const QString live = preview();
        typed = text + QStringLiteral("  ") +
                (error_ ? *error_ : !live.isEmpty() ? QStringLiteral("= ") + live : QStringLiteral("(not finished)"));
    }
    QString lines = QStringLiteral("nothing yet");
    if (!working_.empty()) {
        QStringList kept;
        int total = 0;
        for (const Worked& w : working_) {
            const QString line = w.expr + QStringLiteral(" = ") + w.result;
            total += int(line.size()) + 2;
            if (total > kWorkingLimit) break;
            kept << line;
        }
        lines = kept.join(QStringLiteral("; "));
    }
    return {
        {.id = QStringLiteral("typed"), .label = QStringLiteral("On the display"), .value = typed,
         .anchor = displayBox_},
        {.id = QStringLiteral("ans"), .label = QStringLiteral("Ans"), .value = qb::show(ans_), .anchor = displayBox_},
        {.id = QStringLiteral("working"), .label = QStringLiteral("Their working, newest first"), .value = lines,
         .anchor = workingPanel_},
    };
}

std::vector<LabDemo> CalculatorTool::labDemos() const {
    return {
        {QStringLiteral("Degrees and radians"),
         {demoStep("In degrees, sin 30° is exactly 0.5.", {{"angles", "deg"}, {"expression", "sin(30)"}}, "equals",
                         "working"),
          demoStep("The same keys in radians give −0.988: 30 radians is almost five whole turns. Check DEG "
                         "before any trigonometry question.",
                         {{"angles", "rad"}, {"expression", "sin(30)"}}, "equals", "working", "think"),
          demoStep("In radians, 30° is π/6, and sin(π/6) is 0.5 again.", {{"expression", "sin(π/6)"}}, "equals",
                         "working"),
          demoStep("Back to degrees for the exam.", {{"angles", "deg"}}, nullptr, "angles", "proud")}},
        {QStringLiteral("Logarithms"),
         {demoStep("log means log to base ten: log 1000 = 3, because 10³ = 1000.",
                         {{"angles", "deg"}, {"expression", "log(1000)"}}, "equals", "working"),
          demoStep("Adding logs multiplies the numbers: log 2 + log 5 = log 10 = 1.",
                         {{"expression", "log(2)+log(5)"}}, "equals", "working", "think"),
          demoStep("ln is the log to base e, about 2.718: ln(e²) = 2.", {{"expression", "ln(e^2)"}}, "equals",
                         "working", "proud")}},
        {QStringLiteral("The order of operations, and Ans"),
         {demoStep("2 + 3 × 4: multiplication comes before addition (BODMAS), so it is 2 + 12 = 14, not 20.",
                         {{"expression", "2+3×4"}}, "equals", "working", "think"),
          demoStep("Brackets first: (2 + 3) × 4 = 20.", {{"expression", "(2+3)×4"}}, "equals", "working"),
          demoStep("Ans keeps the last answer, so a long sum can go on in steps: Ans ÷ 5 = 4.",
                         {{"expression", "Ans÷5"}}, "equals", "ans", "proud")}},
    };
}

} // namespace qb
