#include "quillbrook_desktop/screens/tools/flowchart/flowchart_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qb::flowchart {

namespace {

const QString kRun = QStringLiteral("run");
const QString kSymbols = QStringLiteral("symbols");
const QString kPractise = QStringLiteral("practise");

constexpr QRgb kTool = 0xFF7C3AED;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kGrey = 0xFF64748B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kRule = 0xFFE3E7F7;

QString f8(const char* text) { return QString::fromUtf8(text); }
Json js(const QString& value) { return Json(value.toStdString()); }

QPushButton* actionButton(const QString& text, ButtonKind kind, const QString& icon, std::function<void()> onClick) {
    QPushButton* b = kindButton(text, kind, icon, icon.isEmpty() ? QColor() : QColor(Qt::white));
    QObject::connect(b, &QPushButton::clicked, b, [onClick = std::move(onClick)] { onClick(); });
    return b;
}

// A variable's chip: its name and value, violet when the last step changed it.
QLabel* varChip(const QString& text, bool changed) {
    auto* chip = new QLabel(text);
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: #0E1233; border-radius: 8px; padding: 4px 10px; "
                                       "font-weight: 700; }")
                            .arg(changed ? QStringLiteral("#EDE9FE") : QStringLiteral("#F1F5F9")));
    return chip;
}

QFont tableFont(double px, bool bold) {
    QFont font;
    font.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
    setPixelSizeF(font, px);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// What a step did, as the "Now doing" reading tells it.
QString doing(const TraceRow& row) {
    QString text = row.boxText();
    if (row.box->shape == NodeShape::decision) return text;
    if (!row.changed.isEmpty()) text += f8(" (") + row.changedText() + u')';
    if (row.printed) text += f8(", printing ") + *row.printed;
    return text;
}

} // namespace

TraceTable::TraceTable(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TraceTable::setRun(const FlowRun* run) {
    run_ = run;
    updateGeometry();
    update();
}

QStringList TraceTable::header() const {
    QStringList cells{f8("#"), f8("Box")};
    if (run_) cells << run_->chart().columns;
    cells << f8("Output");
    return cells;
}

std::vector<QStringList> TraceTable::rows() const {
    std::vector<QStringList> rows;
    if (!run_) return rows;
    for (const TraceRow& row : run_->trace()) {
        QStringList cells{QString::number(row.number), row.boxText()};
        for (const QString& column : run_->chart().columns) {
            QString cell;
            for (const auto& [key, value] : row.vars)
                if (key == column) cell = val(value);
            cells << cell;
        }
        cells << row.printed.value_or(QString());
        rows.push_back(cells);
    }
    return rows;
}

int TraceTable::heightForWidth(int) const { return kRowHeight * int(1 + (run_ ? run_->trace().size() : 0)); }

QSize TraceTable::sizeHint() const { return {340, heightForWidth(340)}; }

void TraceTable::paintEvent(QPaintEvent*) {
    if (!run_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double width = this->width();
    const qsizetype variables = run_->chart().columns.size();
    const double shares = 3 + 1.2 * double(variables) + 1.6;
    const double rest = std::max(0.0, width - 26);
    std::vector<double> widths{26, rest * 3 / shares};
    for (qsizetype i = 0; i < variables; ++i) widths.push_back(rest * 1.2 / shares);
    widths.push_back(rest * 1.6 / shares);

    auto cellAt = [&](int row, std::size_t column, const QString& text, QRgb colour, const QFont& font) {
        double x = 0;
        for (std::size_t c = 0; c < column; ++c) x += widths[c];
        const QRectF rect(x + 2, row * kRowHeight, std::max(0.0, widths[column] - 4), kRowHeight);
        p.setFont(font);
        p.setPen(QColor::fromRgba(colour));
        p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
    };
    const QFont head = tableFont(11.5, true), plain = tableFont(12, false), bold = tableFont(12, true);
    const QStringList top = header();
    for (qsizetype c = 0; c < top.size(); ++c) cellAt(0, std::size_t(c), top[c], kMuted, head);
    const std::vector<QStringList> cells = rows();
    const auto& trace = run_->trace();
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const int y = int(r + 1) * kRowHeight;
        p.setPen(QPen(QColor::fromRgba(kRule), 1));
        p.drawLine(QPointF(0, y + 0.5), QPointF(width, y + 0.5));
        const bool lastRow = r + 1 == cells.size();
        cellAt(int(r + 1), 0, cells[r][0], kGrey, plain);
        cellAt(int(r + 1), 1, cells[r][1], lastRow ? kInk : kGrey, lastRow ? bold : plain);
        for (qsizetype v = 0; v < variables; ++v) {
            const bool changed = trace[r].changed.contains(run_->chart().columns[v]);
            cellAt(int(r + 1), std::size_t(2 + v), cells[r][2 + v], changed ? kInk : kGrey, changed ? bold : plain);
        }
        cellAt(int(r + 1), std::size_t(2 + variables), cells[r].last(), kInk, bold);
    }
}

FlowchartTool::FlowchartTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), chart_(&FlowChart::all().front()), inputs_(startInputs()) {
    practice_ = new PracticeState(ownQuestionRules<FlowQuestion>({.workingAfterWrong = true}), seed, this);
    watch(practice_);
    reset();

    ToolMode practise = practiseMode(*practice_);
    practise.right = [this] { return practiseRight(); };
    practise.ownRight = true;
    screen_ = new ToolScreen(
        {.title = f8("Flowcharts"),
         .subtitle = f8("Step through flowcharts box by box, with the variables and a trace table; the symbols; and what is the output?"),
         .colour = QColor::fromRgba(kTool),
         .icon = f8("account_tree"),
         .modes = {{.name = kRun,
                    .label = f8("Run"),
                    .left = [this] { return runLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        ChartPainter(*chart_, {run_->last(), run_->next(), run_->steps()}).paint(p, size);
                    })},
                   {.name = kSymbols,
                    .label = f8("The symbols"),
                    .left = [this] { return symbolsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { SymbolsPainter(symbol_).paint(p, size); })},
                   practise},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

FlowchartTool::~FlowchartTool() { labDetach(); }

void FlowchartTool::reset() {
    run_ = std::make_unique<FlowRun>(*chart_, inputs_);
    if (trace_) trace_->setRun(run_.get());
}

void FlowchartTool::setChart(const QString& key) {
    for (const FlowChart& chart : FlowChart::all())
        if (chart.key == key) {
            chart_ = &chart;
            reset();
            // Another chart brings other sliders and trace columns.
            if (screen_->mode() == kRun) screen_->remake();
            changed();
            return;
        }
}

void FlowchartTool::setInput(const QString& key, double value) {
    // An unknown key or a value that is no number changes nothing: the run
    // must never meet an input it cannot read.
    const FlowInput* input = findInput(key);
    if (!input || !std::isfinite(value)) return;
    inputs_[key] = input->snap(value);
    reset();
    changed();
}

void FlowchartTool::step() {
    run_->step();
    changed();
}

void FlowchartTool::runAll() {
    run_->runAll();
    changed();
}

void FlowchartTool::again() {
    reset();
    changed();
}

void FlowchartTool::setSymbol(FlowSymbol symbol) {
    symbol_ = symbol;
    changed();
}

QList<QWidget*> FlowchartTool::runLeft() {
    QList<QWidget*> chips;
    for (const FlowChart& chart : FlowChart::all()) {
        const QString key = chart.key;
        chips << sectionChip(chart.title, &chart == chart_, [this, key] { setChart(key); });
    }
    chartChips_ = choiceSection(f8("THE FLOWCHART"), chips);
    about_ = tool_column::note(chart_->about);

    sliders_.clear();
    QList<QWidget*> column{chartChips_, new LabMark(f8("What it does"), about_)};
    for (const QString& key : chart_->inputs) {
        const FlowInput& input = flowInput(key);
        auto* row = new SliderRow({.label = input.label,
                                   .value = inputs_.value(key),
                                   .min = input.min,
                                   .max = input.max,
                                   .divisions = int(std::lround((input.max - input.min) / input.step)),
                                   .colour = QColor::fromRgba(kTool),
                                   .valueText = num(inputs_.value(key)),
                                   .onChanged = [this, key](double v) {
                                       if (flowInput(key).snap(v) != inputs_.value(key)) setInput(key, v);
                                   }});
        sliders_.emplace_back(key, row);
        column << row;
    }

    stepButton_ = actionButton(f8("Next step"), ButtonKind::filled, f8("skip_next"), [this] { step(); });
    runButton_ = actionButton(f8("Run to the end"), ButtonKind::outlined, {}, [this] { runAll(); });
    againButton_ = actionButton(f8("Start again"), ButtonKind::text, {}, [this] { again(); });
    column << wrapRow({stepButton_, runButton_, againButton_}, 8);

    outputTile_ = new ResultTile(f8("Output"), {}, std::nullopt, QColor::fromRgba(kTool));
    varsBox_ = new QWidget;
    auto* varsLayout = new QVBoxLayout(varsBox_);
    varsLayout->setContentsMargins(0, 0, 0, 0);
    column << new Panel(stackedColumn({{0, outputTile_},
                                       {10, new StyledLabel(f8("VARIABLES"), Qb::label())},
                                       {6, new LabMark(f8("Variables"), varsBox_)}}));

    trace_ = new TraceTable;
    trace_->setRun(run_.get());
    noTrace_ = tool_column::note(f8("Each step is written here as it is carried out."));
    auto* traceBox = stackedColumn({{0, noTrace_}, {0, trace_}});
    column << stackedColumn({{4, new StyledLabel(f8("TRACE TABLE"), Qb::label())}, {6, new LabMark(f8("Trace table"), traceBox)}});
    fill();
    return column;
}

QList<QWidget*> FlowchartTool::symbolsLeft() {
    QList<QWidget*> chips;
    for (const FlowSymbolInfo& info : flowSymbols()) {
        const FlowSymbol symbol = info.symbol;
        chips << sectionChip(info.label, symbol == symbol_, [this, symbol] { setSymbol(symbol); });
    }
    symbolChips_ = choiceSection(f8("THE SYMBOLS"), chips);
    useTile_ = new ResultTile(f8("What it is for"), {}, QString(), QColor::fromRgba(kTool));
    QList<QWidget*> rules{new StyledLabel(f8("RULES FOR DRAWING ONE"), Qb::label())};
    for (const char* rule : {"One START and one STOP.", "The flow runs from top to bottom and from left to right; arrows show any other way.",
                             "A decision has exactly two exits, YES and NO.", "Every box except STOP has a way out.",
                             "Keep the words in a box short; use connectors instead of long, crossing lines."})
        rules << wrappedText(f8("•  ") + f8(rule), Qb::text());
    QList<QWidget*> column{symbolChips_, new Panel(useTile_, QMargins(14, 14, 14, 14), QColor::fromRgba(0xFFF5F3FF))};
    column << tool_column::column(rules, 6) << tool_column::gap(6);
    column << wrappedText(f8("An algorithm is the method; a flowchart draws it, pseudocode writes it in structured English, and a "
                              "program (in BASIC, say) carries it out."),
                           Qb::small());
    fill();
    return column;
}

QWidget* FlowchartTool::practiseRight() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    practiceChart_ = new ToolCanvas(areaPainter([this](QPainter& p, const QSizeF& size) {
        if (question().chart) ChartPainter(FlowChart::byKey(*question().chart)).paint(p, size);
    }));
    practiceDivider_ = dividerBand();
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // The working a size below the question; the answer line stays at 17.
    PracticeTexts texts;
    texts.workingSize = 14;
    auto* working = new PracticeWorking(*practice_, texts);
    area->setWidget(working);
    working->setAutoFillBackground(false);
    column->addWidget(practiceChart_, 3);
    column->addWidget(practiceDivider_);
    column->addWidget(area, 2);
    auto* panel = new Panel(box);
    fill();
    return panel;
}

void FlowchartTool::rebuild() {
    fill();
    screen_->refresh();
}

void FlowchartTool::fill() {
    const FlowRun& run = *run_;
    if (chartChips_) markChosen(chartChips_, chart_->title);
    if (about_) about_->setText(chart_->about);
    for (const auto& [key, row] : sliders_)
        if (row) row->setValue(inputs_.value(key), num(inputs_.value(key)));
    if (stepButton_) stepButton_->setEnabled(!run.finished());
    if (runButton_) runButton_->setEnabled(!run.finished());
    if (againButton_) againButton_->setEnabled(run.steps() > 0);
    const QStringList& outputs = run.outputs();
    if (outputTile_) {
        outputTile_->setValue(!outputs.isEmpty() ? outputs.last() : run.finished() ? f8("nothing") : f8("nothing yet"));
        if (outputs.size() >= 2) outputTile_->setNote(f8("All of it: ") + outputs.join(f8("; ")));
        else if (run.finished()) outputTile_->setNote(f8("Stopped after ") + QString::number(run.steps()) + f8(" steps."));
        else outputTile_->setNote(std::nullopt);
    }
    if (varsBox_) {
        auto* layout = static_cast<QVBoxLayout*>(varsBox_->layout());
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        QList<QWidget*> chips;
        const QStringList changedNow = run.trace().empty() ? QStringList() : run.trace().back().changed;
        for (const QString& name : chart_->columns)
            if (const auto value = run.value(name)) chips << varChip(name + f8(" = ") + val(*value), changedNow.contains(name));
        if (chips.isEmpty()) layout->addWidget(new StyledLabel(f8("none yet"), Qb::small()));
        else layout->addWidget(wrapRow(chips, 6));
    }
    if (trace_) {
        trace_->setRun(run_.get());
        trace_->setVisible(!run.trace().empty());
    }
    if (noTrace_) noTrace_->setVisible(run.trace().empty());

    if (symbolChips_) markChosen(symbolChips_, symbolInfo(symbol_).label);
    if (useTile_) {
        useTile_->setValue(symbolInfo(symbol_).shortName());
        useTile_->setNote(symbolInfo(symbol_).use);
    }

    const bool drawn = question().chart.has_value();
    if (practiceChart_) practiceChart_->setVisible(drawn);
    if (practiceDivider_) practiceDivider_->setVisible(drawn);
    if (practiceChart_) practiceChart_->update();
}

std::vector<LabControl> FlowchartTool::labControls() const {
    auto* self = const_cast<FlowchartTool*>(this);
    LabOptions charts, symbols;
    for (const FlowChart& chart : FlowChart::all()) charts.emplace_back(chart.key, chart.title);
    for (const FlowSymbolInfo& info : flowSymbols()) symbols.emplace_back(info.name, info.label);
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::choice({.id = f8("chart"), .label = f8("The flowchart"), .value = [self] { return self->chart_->key; },
                            .options = charts, .set = [self](const QString& key) { self->setChart(key); }, .mode = kRun}),
    };
    for (const FlowInput& input : flowInputs()) {
        const QString key = input.key;
        controls.push_back(LabControl::number({.id = key, .label = input.label, .value = [self, key] { return self->inputs_.value(key); },
                                               .min = input.min, .max = input.max, .step = input.step,
                                               .set = [self, key](double v) { self->setInput(key, v); }, .mode = kRun}));
    }
    controls.push_back(LabControl::action({.id = f8("step"), .label = f8("Next step"), .run = [self] { self->step(); }, .mode = kRun}));
    controls.push_back(
        LabControl::action({.id = f8("run_all"), .label = f8("Run to the end"), .run = [self] { self->runAll(); }, .mode = kRun}));
    controls.push_back(LabControl::action({.id = f8("reset"), .label = f8("Start again"), .run = [self] { self->again(); }, .mode = kRun}));
    controls.push_back(LabControl::choice({.id = f8("symbol"), .label = f8("The symbol"),
                                           .value = [self] { return symbolInfo(self->symbol_).name; }, .options = symbols,
                                           .set = [self](const QString& name) {
                                               for (const FlowSymbolInfo& info : flowSymbols())
                                                   if (info.name == name) self->setSymbol(info.symbol);
                                           },
                                           .mode = kSymbols}));
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> FlowchartTool::labReadings() const {
    const FlowRun& run = *run_;
    QStringList inputs;
    for (const QString& key : chart_->inputs) inputs << key.toUpper();
    QString box = f8("nothing yet: press Next step to start");
    if (!run.trace().empty()) box = doing(run.trace().back());
    const QString next = run.finished() ? f8("none: it has stopped after ") + QString::number(run.steps()) + f8(" steps")
                                        : chart_->node(*run.next()).text;
    QStringList vars;
    for (const auto& [name, value] : run.vars()) vars << name + f8(" = ") + val(value);
    QPointer<QObject> bench = screen_->panel();
    const FlowSymbolInfo& symbol = symbolInfo(symbol_);
    std::vector<LabReading> readings{
        {.id = f8("what"), .label = f8("What it does"),
         .value = js(chart_->title + f8(": ") + chart_->about + f8(" Inputs: ") + inputs.join(f8(", ")) + u'.'), .mode = kRun},
        {.id = f8("box"), .label = f8("Now doing"), .value = js(box), .mode = kRun, .anchor = bench},
        {.id = f8("next"), .label = f8("Next box"), .value = js(next), .mode = kRun, .anchor = bench},
        {.id = f8("vars"), .label = f8("Variables"), .value = js(vars.isEmpty() ? f8("none yet") : vars.join(f8(", "))), .mode = kRun},
        {.id = f8("outputs"), .label = f8("Output"),
         .value = js(run.outputs().isEmpty() ? f8("nothing yet") : run.outputs().join(f8("; "))), .mode = kRun},
        {.id = f8("trace"), .label = f8("Trace table"), .value = js(QString::number(run.trace().size()) + f8(" rows")), .mode = kRun},
        {.id = f8("symbol_use"), .label = f8("What it is for"), .value = js(symbol.label + f8(": ") + symbol.use), .mode = kSymbols},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> FlowchartTool::labDemos() const {
    return {
        {f8("Tracing a loop"),
         {demoStep("Add up 1 to N with N = 3. Watch the variables change as each box is carried out.",
                   {{"mode", "run"}, {"chart", "sum"}, {"n", "3"}}, "reset", "what"),
          demoStep("START: the flowchart begins.", {}, "step", "box"),
          demoStep("INPUT N: N is now 3.", {}, "step", "vars"),
          demoStep("SUM starts at 0 and the counter I at 1.", {}, "step", "vars", "think"),
          demoStep("The decision: is I ≤ N? 1 ≤ 3, YES, so into the loop.", {}, "step", "box"),
          demoStep("SUM = SUM + I: SUM becomes 1.", {}, "step", "vars"),
          demoStep("I = I + 1: I becomes 2, and the flow line goes back up to the decision.", {}, "step", "box", "think"),
          demoStep("Run it to the end: 1 + 2 + 3 = 6. When I reaches 4 the answer is NO and it leaves the loop.", {}, "run_all",
                   "outputs", "proud"),
          demoStep("The trace table keeps every step: the loop body ran three times.", {}, nullptr, "trace")}},
        {f8("Decisions inside decisions"),
         {demoStep("The largest of 7, 12 and 5.", {{"mode", "run"}, {"chart", "largest"}, {"a", "7"}, {"b", "12"}, {"c", "5"}},
                   "run_all", "outputs"),
          demoStep("Is A > B? 7 > 12, NO, so B is compared with C: 12 > 5, YES. Output 12.", {}, nullptr, "trace", "think"),
          demoStep("Make A the largest, 15: now the YES path is taken, and A beats C too.", {{"a", "15"}}, "run_all", "outputs",
                   "proud")}},
        {f8("The symbols"),
         {demoStep("A decision is a diamond: a question with two ways out, YES and NO.", {{"mode", "symbols"}, {"symbol", "decision"}},
                   nullptr, "symbol_use"),
          demoStep("Input and output share the parallelogram.", {{"symbol", "io"}}, nullptr, "symbol_use", "think"),
          demoStep("Every flowchart begins and ends with the oval terminal: START and STOP.", {{"symbol", "terminal"}}, nullptr,
                   "symbol_use", "proud")}},
    };
}

} // namespace qb::flowchart
