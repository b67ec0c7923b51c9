#include "quillbrook_desktop/screens/tools/logic/logic_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/logic/expression_text.h"
#include "quillbrook_desktop/screens/tools/logic/logic_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::logic {

namespace {

const QString kGates = QStringLiteral("gates");
const QString kCircuits = QStringLiteral("circuits");
const QString kQuiz = QStringLiteral("quiz");

constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kBlue = 0xFFEEF2FF;
constexpr QRgb kGreen = 0xFFDCFCE7;
constexpr QRgb kPink = 0xFFFFF1F3;
constexpr QRgb kRed = 0xFFC01048;
constexpr QRgb kRightText = 0xFF05603A;
constexpr QRgb kHead = 0xFFF7F8FD;

QColor rgb(QRgb c) { return QColor::fromRgba(c); }
QString bit(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString cellKey(int row, const QString& name) { return QString::number(row) + u'|' + name; }

StyledLabel* text(const QString& s, const TextStyle& style) {
    auto* label = new StyledLabel(s, style);
    label->setWordWrap(true);
    return label;
}

TableCell* cell(const QString& s, bool head, QRgb fill = 0xFFFFFFFF, QRgb colour = kInk) {
    return new TableCell(s, rgb(colour), rgb(fill), head ? 700 : 500);
}

// Cells in a grid without gaps, centred in a row of their own.
QWidget* grid(const std::vector<std::vector<QWidget*>>& rows) { return tool_column::centred(tool_column::grid(rows)); }

// The gate's own truth table; `shaded` marks the row whose inputs equal it.
QWidget* gateTable(Gate gate, std::optional<int> shaded) {
    std::vector<std::vector<QWidget*>> rows;
    std::vector<QWidget*> head{cell(QStringLiteral("A"), true, kHead)};
    if (!isSingle(gate)) head.push_back(cell(QStringLiteral("B"), true, kHead));
    head.push_back(cell(QStringLiteral("X"), true, kHead));
    rows.push_back(head);
    const std::vector<bool> column = gateColumn(gate);
    for (int i = 0; i < int(column.size()); ++i) {
        const QRgb fill = shaded == i ? (column[std::size_t(i)] ? kGreen : kBlue) : 0xFFFFFFFF;
        std::vector<QWidget*> row;
        if (isSingle(gate)) row.push_back(cell(bit(i), false, fill));
        else row.insert(row.end(), {cell(bit(i >> 1), false, fill), cell(bit(i & 1), false, fill)});
        row.push_back(cell(bit(column[std::size_t(i)]), true, fill));
        rows.push_back(row);
    }
    return grid(rows);
}

QWidget* panelOf(const QList<QWidget*>& items, int spacing = 8) {
    return new Panel(tool_column::column(items, spacing));
}

QWidget* headed(const QString& title, QWidget* side) {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new StyledLabel(title, Qb::label()), 1);
    if (side) h->addWidget(side);
    return box;
}

QString outputText(Gate gate, bool a, bool b) {
    return QStringLiteral("A = ") + bit(a) + (isSingle(gate) ? QString() : QStringLiteral(", B = ") + bit(b)) +
           QStringLiteral(": X = ") + bit(applyGate(gate, a, b));
}

Segments xEquals(const Segments& e) {
    Segments out{{QStringLiteral("X = "), false}};
    out.insert(out.end(), e.begin(), e.end());
    return out;
}

Segments abExpression(Gate gate) {
    return gateExpression(gate, {{QStringLiteral("A"), false}}, {{QStringLiteral("B"), false}});
}

} // namespace

std::uint64_t LogicTool::openingSeed() { return PracticeState::openingSeed(); }

LogicTool::LogicTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this), rng_(seed) {
    circuit_ = int(rng_.nextInt(8));
    q_ = WhichGate::random(rng_);
    const auto mode = [this](const QString& name, const char* label) {
        return ToolMode{.name = name,
                        .label = QString::fromUtf8(label),
                        .left = [this] {
                            QWidget* w = host(leftHost_, leftBox_);
                            fillLeft(leftBox_);
                            return QList<QWidget*>{w};
                        },
                        .right = [this] {
                            QWidget* w = host(rightHost_, rightBox_);
                            fillRight(rightBox_);
                            return w;
                        }};
    };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Logic gates"),
         .subtitle = QStringLiteral("Try each gate, work out a circuit's truth table, and name gates from their tables and "
                                    "symbols"),
         .colour = rgb(colours::tool),
         .icon = QStringLiteral("memory"),
         .modes = {mode(kGates, "Gates"), mode(kCircuits, "Circuits"), mode(kQuiz, "Which gate?")},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

LogicTool::~LogicTool() { labDetach(); }

QWidget* LogicTool::host(QPointer<QWidget>& slot, QPointer<QVBoxLayout>& box) {
    auto* w = new QWidget;
    box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    slot = w;
    return w;
}

std::optional<bool> LogicTool::answer(int row, const QString& gate) const {
    const auto it = answers_.constFind(cellKey(row, gate));
    if (it == answers_.constEnd()) return std::nullopt;
    return *it;
}

int LogicTool::wrongCells() const {
    int wrong = 0;
    const auto rows = circuit().rows();
    for (int r = 0; r < int(rows.size()); ++r)
        for (const CircuitGate& g : circuit().gates)
            if (answer(r, g.name) != rows[std::size_t(r)].values.value(g.name)) ++wrong;
    return wrong;
}

void LogicTool::setGate(Gate gate) {
    gate_ = gate;
    changed();
}
void LogicTool::setA(bool on) {
    a_ = on;
    changed();
}
void LogicTool::setB(bool on) {
    b_ = on;
    changed();
}
void LogicTool::setCircuit(int index) {
    if (index < 0 || index >= int(circuits().size())) return;
    circuit_ = index;
    answers_.clear();
    checked_ = false;
    changed();
}
void LogicTool::newCircuit() {
    int k = circuit_;
    while (k == circuit_) k = int(rng_.nextInt(std::uint32_t(circuits().size())));
    setCircuit(k);
}
void LogicTool::check() {
    checked_ = true;
    changed();
}
void LogicTool::showCircuit() {
    const auto rows = circuit().rows();
    for (int r = 0; r < int(rows.size()); ++r)
        for (const CircuitGate& g : circuit().gates) answers_[cellKey(r, g.name)] = rows[std::size_t(r)].values.value(g.name);
    checked_ = true;
    changed();
}
void LogicTool::tap(int row, const QString& gate) {
    const QString key = cellKey(row, gate);
    const auto now = answer(row, gate);
    if (!now) answers_[key] = false;
    else if (!*now) answers_[key] = true;
    else answers_.remove(key);
    checked_ = false;
    changed();
}
void LogicTool::pick(Gate gate) {
    if (picked_) return;
    picked_ = gate;
    ++asked_;
    if (gate == q_.gate) ++rightPicks_;
    changed();
}
void LogicTool::nextQuestion() {
    q_ = WhichGate::random(rng_, q_);
    picked_.reset();
    changed();
}

void LogicTool::rebuild() { fill(); }

void LogicTool::fill() {
    if (leftBox_) {
        tool_column::clearColumn(leftBox_);
        fillLeft(leftBox_);
    }
    if (rightBox_) {
        tool_column::clearColumn(rightBox_);
        fillRight(rightBox_);
    }
}

void LogicTool::fillLeft(QVBoxLayout* box) {
    const QString& mode = screen_ ? screen_->mode() : kGates;
    if (mode == kCircuits) fillCircuitsLeft(box);
    else if (mode == kQuiz) fillQuizLeft(box);
    else fillGatesLeft(box);
}

void LogicTool::fillRight(QVBoxLayout* box) {
    const QString& mode = screen_ ? screen_->mode() : kGates;
    if (mode == kCircuits) fillCircuitsRight(box);
    else if (mode == kQuiz) fillQuizRight(box);
    else fillGatesRight(box);
}

void LogicTool::fillGatesLeft(QVBoxLayout* box) {
    QList<QWidget*> chips;
    for (Gate g : allGates()) chips << sectionChip(gateLabel(g), g == gate_, [this, g] { setGate(g); });
    box->addWidget(chipWrap(chips));

    auto* expression = new ExpressionText(xEquals(abExpression(gate_)), 20, rgb(colours::name));
    box->addWidget(new LabMark(
        QStringLiteral("The gate"),
        panelOf({text(QStringLiteral("The ") + gateLabel(gate_) + QStringLiteral(" gate"), Qb::title()),
                 text(gateRule(gate_), Qb::text()), new LabMark(QStringLiteral("As an expression"), expression),
                 text(QStringLiteral("Its symbol: ") + gateShape(gate_) + u'.', Qb::small())})));

    QList<QWidget*> inputs{new StyledLabel(QStringLiteral("INPUTS: SWITCH THEM ON AND OFF"), Qb::label())};
    auto* a = new QCheckBox(QStringLiteral("A = ") + bit(a_));
    a->setChecked(a_);
    connect(a, &QCheckBox::toggled, this, [this](bool on) { setA(on); });
    inputs << a;
    if (!isSingle(gate_)) {
        auto* b = new QCheckBox(QStringLiteral("B = ") + bit(b_));
        b->setChecked(b_);
        connect(b, &QCheckBox::toggled, this, [this](bool on) { setB(on); });
        inputs << b;
    }
    box->addWidget(panelOf(inputs));
    box->addStretch(1);
}

void LogicTool::fillGatesRight(QVBoxLayout* box) {
    const GatePicture picture{gate_, a_, isSingle(gate_) ? std::nullopt : std::optional<bool>(b_), true};
    auto* drawing = new ToolCanvas(areaPainter([picture](QPainter& p, const QSizeF& s) { paintGatePicture(p, s, picture); }));
    drawing->setFixedHeight(170);
    box->addWidget(new LabMark(QStringLiteral("Output X now"), drawing));
    box->addWidget(new StyledLabel(QStringLiteral("TRUTH TABLE: THE ROW YOU HAVE SET IS SHADED"), Qb::label()));
    const int setRow = isSingle(gate_) ? int(a_) : int(a_) * 2 + int(b_);
    box->addWidget(new LabMark(QStringLiteral("Its truth table, X from 00 up"), gateTable(gate_, setRow)));
    box->addWidget(new StyledLabel(QStringLiteral("EVERY TWO-INPUT GATE AT A GLANCE"), Qb::label()));
    std::vector<std::vector<QWidget*>> rows;
    std::vector<QWidget*> head{cell(QStringLiteral("A"), true, kHead), cell(QStringLiteral("B"), true, kHead)};
    for (Gate g : allGates())
        if (!isSingle(g)) head.push_back(cell(gateLabel(g), true, g == gate_ ? kBlue : kHead));
    rows.push_back(head);
    for (int i = 0; i < 4; ++i) {
        std::vector<QWidget*> row{cell(bit(i >> 1), false), cell(bit(i & 1), false)};
        for (Gate g : allGates())
            if (!isSingle(g)) {
                const bool mine = g == gate_;
                row.push_back(cell(bit(gateColumn(g)[std::size_t(i)]), mine, mine ? kBlue : 0xFFFFFFFF));
            }
        rows.push_back(row);
    }
    box->addWidget(grid(rows));
    box->addStretch(1);
}

void LogicTool::fillCircuitsLeft(QVBoxLayout* box) {
    const Circuit& c = circuit();
    auto* again = kindButton(QStringLiteral("New circuit"), ButtonKind::text, QStringLiteral("refresh"), rgb(colours::tool));
    connect(again, &QPushButton::clicked, this, [this] { newCircuit(); });
    QStringList middle;
    for (const CircuitGate& g : c.middle()) middle << g.name;
    TextStyle title = Qb::text(rgb(kInk)).withSize(17).withWeight(700);
    auto* panel = panelOf({headed(QStringLiteral("THE CIRCUIT"), again), text(c.title, title),
                           new ExpressionText(xEquals(c.expression()), 17, rgb(colours::name)),
                           text(QStringLiteral("Fill in the truth table one column at a time: ") +
                                    middle.join(QStringLiteral(" and ")) +
                                    QStringLiteral(" first, then X. Tap a cell once for 0, again for 1."),
                                Qb::small())});
    circuitPanel_ = new LabMark(QStringLiteral("The circuit"), panel);
    box->addWidget(circuitPanel_);

    auto* checkButton = kindButton(QStringLiteral("Check"), ButtonKind::filled);
    connect(checkButton, &QPushButton::clicked, this, [this] { check(); });
    auto* show = kindButton(QStringLiteral("Show me"), ButtonKind::outlined);
    connect(show, &QPushButton::clicked, this, [this] { showCircuit(); });
    box->addWidget(tool_column::row({checkButton, show}));

    if (checked_) {
        const int wrong = wrongCells();
        QWidget* verdict;
        if (wrong > 0) {
            QStringList gates;
            verdict = tool_column::column(
                {text(QString::number(wrong) + (wrong == 1 ? QStringLiteral(" cell is") : QStringLiteral(" cells are")) +
                          QStringLiteral(" not right yet (in red)."),
                      Qb::text(rgb(kRed)).withWeight(600)),
                 text(QStringLiteral("Work each gate on its own row: ") + c.gatesText() + u'.', Qb::small())},
                6);
        } else {
            QList<QWidget*> lines{text(QStringLiteral("Right: every cell."), Qb::text(rgb(kRightText)).withWeight(600))};
            if (!c.note.isEmpty()) lines << text(c.note, Qb::text());
            verdict = tool_column::column(lines, 6);
        }
        box->addWidget(new LabMark(QStringLiteral("Worth seeing"), verdict));
    }
    box->addStretch(1);
}

void LogicTool::fillCircuitsRight(QVBoxLayout* box) {
    const Circuit& c = circuit();
    const int index = circuit_;
    auto* drawing = new ToolCanvas(
        areaPainter([index](QPainter& p, const QSizeF& s) { paintCircuit(p, s, circuits()[std::size_t(index)]); }));
    drawing->setFixedHeight(200);
    box->addWidget(drawing);

    std::vector<std::vector<QWidget*>> rows;
    std::vector<QWidget*> head;
    for (const QString& in : c.inputs) head.push_back(cell(in, true, kHead));
    for (const CircuitGate& g : c.gates) {
        auto* top = new QWidget;
        top->setAutoFillBackground(true);
        QPalette pal = top->palette();
        pal.setColor(QPalette::Window, rgb(kHead));
        top->setPalette(pal);
        auto* v = new QVBoxLayout(top);
        v->setContentsMargins(6, 4, 6, 2);
        v->setSpacing(0);
        auto* name = new StyledLabel(g.name, Qb::text(rgb(kInk)).withWeight(700));
        name->setAlignment(Qt::AlignCenter);
        v->addWidget(name);
        v->addWidget(new ExpressionText(g.local(), 11.5, rgb(kMuted), Qt::AlignHCenter));
        head.push_back(top);
    }
    rows.push_back(head);
    const auto truth = c.rows();
    for (int r = 0; r < int(truth.size()); ++r) {
        std::vector<QWidget*> row;
        for (bool v : truth[std::size_t(r)].inputs) row.push_back(cell(bit(v), false));
        for (const CircuitGate& g : c.gates) {
            const std::optional<bool> mine = answer(r, g.name);
            const bool wrong = checked_ && mine != truth[std::size_t(r)].values.value(g.name);
            QRgb fill = mine ? kBlue : 0xFFFFFFFF;
            QRgb colour = mine ? kInk : kMuted;
            if (wrong) {
                fill = kPink;
                colour = kRed;
            }
            auto* tapCell = new TableCell(mine ? bit(*mine) : QStringLiteral("·"), rgb(colour), rgb(fill), 700);
            tapCell->setObjectName(QStringLiteral("cell-") + QString::number(r) + u'-' + g.name);
            tapCell->setCursor(Qt::PointingHandCursor);
            const QString name = g.name;
            connect(tapCell, &QAbstractButton::clicked, this, [this, r, name] { tap(r, name); });
            row.push_back(tapCell);
        }
        rows.push_back(row);
    }
    box->addWidget(new LabMark(QStringLiteral("Its truth table"), grid(rows)));
    box->addStretch(1);
}

void LogicTool::fillQuizLeft(QVBoxLayout* box) {
    StyledLabel* count = nullptr;
    if (asked_ > 0)
        count = new StyledLabel(QString::number(rightPicks_) + QStringLiteral(" of ") + QString::number(asked_) +
                                    QStringLiteral(" right"),
                                Qb::label(rgb(colours::tool)));
    QList<QWidget*> items{headed(QStringLiteral("WHICH GATE?"), count),
                          text(q_.bySymbol ? QStringLiteral("Which gate is this symbol?")
                                           : QStringLiteral("Which gate gives this truth table?"),
                               Qb::text(rgb(kInk)).withWeight(600))};
    for (Gate g : allGates()) {
        auto* option = new PracticeOption(gateLabel(g));
        option->setFills(kGreen, kPink);
        if (picked_) {
            option->setLook(g == q_.gate         ? PracticeOption::Look::Right
                            : g == *picked_      ? PracticeOption::Look::WrongPick
                                                 : PracticeOption::Look::Rest);
            option->setEnabled(false);
        }
        connect(option, &QAbstractButton::clicked, this, [this, g] { pick(g); });
        items << option;
    }
    box->addWidget(panelOf(items));
    if (picked_) {
        const bool right = *picked_ == q_.gate;
        box->addWidget(new LabMark(QStringLiteral("Their pick"),
                                   text(q_.answer(*picked_), Qb::text(rgb(right ? kRightText : kRed)).withWeight(600))));
        auto* next = kindButton(QStringLiteral("Next question"), ButtonKind::filled);
        connect(next, &QPushButton::clicked, this, [this] { nextQuestion(); });
        box->addWidget(next);
    }
    box->addStretch(1);
}

void LogicTool::fillQuizRight(QVBoxLayout* box) {
    QWidget* shown;
    if (q_.bySymbol) {
        const GatePicture picture{q_.gate, std::nullopt, std::nullopt, picked_.has_value()};
        auto* drawing =
            new ToolCanvas(areaPainter([picture](QPainter& p, const QSizeF& s) { paintGatePicture(p, s, picture); }));
        drawing->setFixedHeight(260);
        shown = drawing;
    } else {
        shown = gateTable(q_.gate, std::nullopt);
    }
    box->addWidget(new LabMark(QStringLiteral("Which gate? (their quiz: guide them, do not tell)"), shown));
    box->addStretch(1);
}

QString LogicTool::tableReading() const {
    if (checked_ && wrongCells() == 0) {
        QStringList rows;
        const Circuit& c = circuit();
        for (const CircuitRow& row : c.rows()) {
            QStringList ins, outs;
            for (const QString& in : c.inputs) ins << in + u'=' + bit(row.values.value(in));
            for (const CircuitGate& g : c.gates) outs << g.name + u'=' + bit(row.values.value(g.name));
            rows << ins.join(u' ') + QStringLiteral(": ") + outs.join(u' ');
        }
        return rows.join(QStringLiteral("; "));
    }
    return QStringLiteral("their practice: they fill it in; guide them gate by gate, row by row (") +
           (checked_ ? QString::number(wrongCells()) + QStringLiteral(" cells not right yet")
                     : QStringLiteral("not checked yet")) +
           u')';
}

std::vector<LabControl> LogicTool::labControls() const {
    auto* self = const_cast<LogicTool*>(this);
    LabOptions gates, keys;
    for (Gate g : allGates()) gates.emplace_back(gateName(g), gateLabel(g));
    for (std::size_t k = 0; k < circuits().size(); ++k) keys.emplace_back(QStringLiteral("c") + QString::number(k), circuits()[k].title);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("gate"), .label = QStringLiteral("The gate"),
                            .value = [self] { return gateName(self->gate_); }, .options = gates,
                            .set = [self](const QString& v) {
                                if (auto g = gateNamed(v)) self->setGate(*g);
                            },
                            .mode = kGates}),
        LabControl::toggle({.id = QStringLiteral("a"), .label = QStringLiteral("A = ") + bit(a_),
                            .value = [self] { return self->a_; }, .set = [self](bool on) { self->setA(on); },
                            .mode = kGates}),
        LabControl::toggle({.id = QStringLiteral("b"), .label = QStringLiteral("B = ") + bit(b_),
                            .value = [self] { return self->b_; }, .set = [self](bool on) { self->setB(on); },
                            .mode = kGates}),
        LabControl::choice({.id = QStringLiteral("circuit"), .label = QStringLiteral("The circuit"),
                            .value = [self] { return QStringLiteral("c") + QString::number(self->circuit_); },
                            .options = keys,
                            .set = [self](const QString& v) {
                                bool ok = false;
                                const int k = v.mid(1).toInt(&ok);
                                if (v.startsWith(u'c') && ok) self->setCircuit(k);
                            },
                            .mode = kCircuits, .anchor = circuitPanel_.data()}),
        LabControl::action({.id = QStringLiteral("new_circuit"), .label = QStringLiteral("New circuit"),
                            .run = [self] { self->newCircuit(); }, .mode = kCircuits}),
        LabControl::action({.id = QStringLiteral("check"), .label = QStringLiteral("Check"),
                            .run = [self] { self->check(); }, .mode = kCircuits}),
        LabControl::action({.id = QStringLiteral("show_circuit"), .label = QStringLiteral("Show me"),
                            .run = [self] { self->showCircuit(); }, .mode = kCircuits}),
    };
}

std::vector<LabReading> LogicTool::labReadings() const {
    auto s = [](const QString& t) { return Json(t.toStdString()); };
    const Circuit& c = circuit();
    QStringList column;
    return {
        {.id = QStringLiteral("rule"), .label = QStringLiteral("The gate"),
         .value = s(gateLabel(gate_) + QStringLiteral(": ") + gateRule(gate_) + QStringLiteral(" Its symbol: ") +
                    gateShape(gate_) + u'.'),
         .mode = kGates},
        {.id = QStringLiteral("expression"), .label = QStringLiteral("As an expression"),
         .value = s(QStringLiteral("X = ") + segText(abExpression(gate_))), .mode = kGates},
        {.id = QStringLiteral("output"), .label = QStringLiteral("Output X now"), .value = s(outputText(gate_, a_, b_)),
         .mode = kGates},
        {.id = QStringLiteral("truth"), .label = QStringLiteral("Its truth table, X from 00 up"),
         .value = s(columnText(gateColumn(gate_))), .mode = kGates},
        {.id = QStringLiteral("circuit_now"), .label = QStringLiteral("The circuit"),
         .value = s(c.title + QStringLiteral(": X = ") + segText(c.expression()) + QStringLiteral("; gates ") + c.gatesText()),
         .mode = kCircuits},
        {.id = QStringLiteral("table"), .label = QStringLiteral("Its truth table"), .value = s(tableReading()),
         .mode = kCircuits},
        {.id = QStringLiteral("note"), .label = QStringLiteral("Worth seeing"),
         .value = s(c.note.isEmpty() ? QStringLiteral("nothing special") : c.note), .mode = kCircuits},
        {.id = QStringLiteral("quiz"), .label = QStringLiteral("Which gate? (their quiz: guide them, do not tell)"),
         .value = s(q_.bySymbol ? QStringLiteral("a symbol: ") + gateShape(q_.gate)
                                : QStringLiteral("a truth table, X: ") + columnText(gateColumn(q_.gate))),
         .mode = kQuiz},
        {.id = QStringLiteral("quiz_answer"), .label = QStringLiteral("Their pick"),
         .value = s(!picked_ ? QStringLiteral("not chosen yet")
                             : gateLabel(*picked_) + QStringLiteral(", ") +
                                   (*picked_ == q_.gate ? QStringLiteral("right") : QStringLiteral("not right"))),
         .mode = kQuiz},
    };
}

std::vector<LabDemo> LogicTool::labDemos() const {
    return {
        {QStringLiteral("The gates, one by one"),
         {demoStep("An AND gate: the output is 1 only when both inputs are 1. Both off: X = 0.",
                   {{"mode", "gates"}, {"gate", "and"}, {"a", "false"}, {"b", "false"}}, nullptr, "output"),
          demoStep("Switch A on: still 0, because B is off.", {{"a", "true"}}, nullptr, "output"),
          demoStep("Switch B on too: both are 1 now, so X = 1. Think of two switches in series.", {{"b", "true"}},
                   nullptr, "output", "think"),
          demoStep("An OR gate gives 1 when either input is 1, like two switches side by side. Turn B off: X stays 1.",
                   {{"gate", "or"}, {"b", "false"}}, nullptr, "output"),
          demoStep("XOR, exclusive OR, gives 1 only when the inputs differ. Both on: X = 0.",
                   {{"gate", "xor"}, {"b", "true"}}, nullptr, "output"),
          demoStep("A NOT gate turns its input over: A = 1 gives X = 0. A small bubble on any symbol means NOT.",
                   {{"gate", "not"}}, nullptr, "output", "proud")}},
        {QStringLiteral("A circuit's truth table"),
         {demoStep("This circuit is NOT (A AND B): an AND gate, P = A · B, then a NOT.",
                   {{"mode", "circuits"}, {"circuit", "c2"}}, nullptr, "circuit_now"),
          demoStep("Fill the table a column at a time: first P for every row, then X, the opposite of P.", {},
                   "show_circuit", "table", "think"),
          demoStep("Look at X: 1, 1, 1, 0. That is the NAND gate's table: an AND followed by a NOT is a NAND.", {},
                   nullptr, "note", "proud")}},
    };
}

} // namespace qb::logic
