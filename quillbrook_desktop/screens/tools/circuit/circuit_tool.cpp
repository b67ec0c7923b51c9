#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {
constexpr QRgb kColour = 0xFF1E40AF;
constexpr QRgb kCellAmber = 0xFFB45309;
constexpr QRgb kResistorBlue = 0xFF1668FF;
constexpr QRgb kExplain = 0xFF3B4170;
constexpr QRgb kToolInk = 0xFF1B1F3B;
constexpr QRgb kToolGreen = 0xFF15803D;
constexpr QRgb kDarkOrange = 0xFFC2410C;
constexpr QRgb kToolRed = 0xFFB91C1C;
constexpr QRgb kBrownText = 0xFF92400E;
constexpr QRgb kWarmFill = 0xFFFFF7ED;
constexpr QRgb kWarmBorder = 0xFFFED7AA;
constexpr QRgb kTableBorder = 0xFFE3E7F7;
constexpr QRgb kHeadTint = 0xFFF7F8FD;

QColor colourOf(QRgb value) { return QColor::fromRgba(value); }

const QString kCircuit = QStringLiteral("circuit");
const QString kBridge = QStringLiteral("bridge");
const QString kPractise = QStringLiteral("practise");

QString layoutExplanation(Layout layout) {
    switch (layout) {
    case Layout::Series:
        return QStringLiteral("The same current flows through every resistor. Their p.d.s add up to the terminal p.d.");
    case Layout::Parallel:
        return QStringLiteral("Every resistor has the same p.d. across it. Their currents add up to the current from the "
                              "cell.");
    case Layout::Mixed:
        return QStringLiteral("R1 carries the whole current. It then splits between R2 and R3, more through the smaller "
                              "resistance.");
    }
    return {};
}

StyledLabel* wrapped(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QWidget* rule() {
    auto* line = new QWidget();
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colourOf(kTableBorder));
    line->setPalette(palette);
    return line;
}

void clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

LabStep step(const char* json) { return LabStep::fromJson(Json::parse(json)); }
} // namespace

// ---- CircuitTable ----

CircuitTable::CircuitTable(double firstWeight, QWidget* parent) : QWidget(parent), firstWeight_(firstWeight) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CircuitTable::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    updateGeometry();
    update();
}

double CircuitTable::rowHeight() const { return std::ceil(Qb::text().withSize(13).lineHeight()) + 10; }

QSize CircuitTable::sizeHint() const { return {300, int(std::ceil(rowHeight() * double(rows_.size()))) + 2}; }

QSize CircuitTable::minimumSizeHint() const { return {120, sizeHint().height()}; }

void CircuitTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 10, 10);
    // No clip to the rounded outline: an antialiased clip path makes every
    // glyph and line of the table go through a mask, most of a frame of the
    // moving current. Only a shaded row's fill can reach the corners; it is
    // cut to the outline itself, and the texts and rules stand clear of them.
    const int columns = rows_.empty() ? 1 : int(rows_.front().cells.size());
    const double unit = frame.width() / (firstWeight_ + std::max(0, columns - 1));
    const double h = rowHeight();
    double y = frame.top();
    for (const Row& row : rows_) {
        if (row.head) {
            QPainterPath band;
            band.addRect(QRectF(frame.left(), y, frame.width(), h));
            p.fillPath(outline.intersected(band), colourOf(kHeadTint));
        }
        TextStyle style = Qb::text(colourOf(row.head ? palette::muted : kToolInk)).withSize(13);
        style = style.withWeight(row.head || row.strong ? 700 : 500);
        p.setFont(style.font());
        p.setPen(style.color);
        double x = frame.left();
        for (int i = 0; i < row.cells.size(); ++i) {
            const double width = i == 0 ? unit * firstWeight_ : unit;
            const QRectF cell = QRectF(x + 10, y + 5, width - 20, h - 10);
            p.drawText(cell, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, row.cells[i]);
            x += width;
        }
        y += h;
        if (&row != &rows_.back()) {
            p.setPen(QPen(colourOf(kTableBorder), 1));
            p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        }
    }
    p.setPen(QPen(colourOf(kTableBorder), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// ---- CircuitTool ----

CircuitTool::CircuitTool(Setup setup, QWidget* parent)
    : View(parent), ToolLab(this), clock_(setup.clock ? setup.clock : &Clock::system()),
      tickers_(std::move(setup.tickers)),
      practice_(new PracticeState(
          {.next = practiceMaker([](SeededRandom& rng, std::optional<int> previous) {
               return CircuitQuestion::random(rng, previous);
           }),
           .check = [](const PracticeQuestion& q,
                       const QString& typed) { return static_cast<const CircuitQuestion&>(q).verdict(typed) == Verdict::Right; },
           .readable = [](const PracticeQuestion&, const QString& typed) { return CircuitQuestion::parse(typed).has_value(); },
           .answerText = [](const PracticeQuestion& q) { return static_cast<const CircuitQuestion&>(q).answerText(); }},
          setup.seed, this)),
      bridge_(practice_->rng()) {
    watch(practice_);
    ticker_ = tickers_ ? tickers_() : qtTicker();
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Circuit lab"),
         .subtitle = QStringLiteral("Cells, resistors and meters: series and parallel, internal resistance, the metre "
                                    "bridge, and questions"),
         .colour = colourOf(kColour),
         .icon = QStringLiteral("electrical_services"),
         .modes = {{.name = kCircuit,
                    .label = QStringLiteral("Circuit"),
                    .left = [this] { return circuitLeft(); },
                    .right = [this] { return circuitRight(); },
                    .ownRight = true},
                   {.name = kBridge,
                    .label = QStringLiteral("Metre bridge"),
                    .left = [this] { return bridgeLeft(); },
                    .paint =
                        [this](QPainter& p, const QRectF& area) {
                            p.save();
                            p.translate(area.topLeft());
                            paintBridge(p, area.size(),
                                        {.box = bridge_.box,
                                         .jockey = bridge_.jockey,
                                         .xLabel = bridge_.revealed ? sig3(bridge_.x()) + QStringLiteral(" Ω")
                                                                    : QStringLiteral("?"),
                                         .offBalance = bridge_.jockey - bridge_.balance(),
                                         .balanced = bridge_.balanced()});
                            p.restore();
                        }},
                   {.name = kPractise,
                    .label = QStringLiteral("Practise"),
                    .left = [this] { return practiseLeft(); },
                    .right = [this] { return practiseRight(); },
                    .ownRight = true}},
         .onModeChanged = [this](const QString&) {
             updateTicker();
             markNeedsRebuild();
         }},
        this);
    fillTool(this, screen_);
    rebuild();
}

CircuitTool::~CircuitTool() {
    if (ticker_) ticker_->stop();
    ticker_.reset();
    labDetach();
}

Network CircuitTool::network() const {
    return Network(layout, emf, internal, std::vector<double>(resistors.begin(), resistors.end()));
}

QString CircuitTool::mode() const { return screen_->mode(); }

const CircuitQuestion& CircuitTool::question() const { return practice_->questionAs<CircuitQuestion>(); }

std::optional<Verdict> CircuitTool::verdict() const {
    if (!practice_->right()) return std::nullopt;
    return question().verdict(practice_->checked());
}

// ---- the moving current ----

bool CircuitTool::ticking() const { return ticker_ && ticker_->isActive(); }

void CircuitTool::updateTicker() {
    if (!ticker_) return;
    const bool run = mode() == kCircuit && isVisible();
    if (run && !ticker_->isActive()) {
        // The frame before the first: the dots move from the next frame on,
        // as they would had the frames gone on all along.
        last_ = clock_->monotonicMs();
        ticker_->start(kFrameMs, [this] { tick(); });
    } else if (!run && ticker_->isActive()) {
        ticker_->stop();
    }
}

void CircuitTool::tick() {
    const qint64 now = clock_->monotonicMs();
    const double dt = double(now - last_) / 1000;
    last_ = now;
    if (mode() != kCircuit) return;
    if (!dots::advance(phase_, network().flows(), dt)) return;
    ++frame_;
    if (circuitCanvas_) circuitCanvas_->update();
}

void CircuitTool::showEvent(QShowEvent* event) {
    View::showEvent(event);
    updateTicker();
}

void CircuitTool::hideEvent(QHideEvent* event) {
    View::hideEvent(event);
    updateTicker();
}

// ---- circuit mode ----

QStringList CircuitTool::resistorLabels() const {
    QStringList labels;
    for (std::size_t k = 0; k < resistors.size(); ++k)
        labels << QStringLiteral("R%1 %2 Ω").arg(k + 1).arg(sig3(resistors[k]));
    return labels;
}

QString CircuitTool::cellText() const { return QStringLiteral("E = ") + sig3(emf) + QStringLiteral(" V"); }

std::optional<QString> CircuitTool::internalText() const {
    if (!(internal > 0)) return std::nullopt;
    return QStringLiteral("r = ") + sig3(internal) + QStringLiteral(" Ω");
}

QList<QWidget*> CircuitTool::circuitLeft() {
    auto* chipsRow = new QWidget();
    auto* chips = new QHBoxLayout(chipsRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    layoutChips_.clear();
    for (Layout each : kLayouts) {
        auto* chip = sectionChip(layoutLabel(each), layout == each, [this, each] {
            layout = each;
            markNeedsRebuild();
        });
        layoutChips_ << chip;
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layoutNote_ = wrapped(layoutExplanation(layout), Qb::small(colourOf(kExplain)));

    auto slider = [this](const QString& label, double value, double min, double max, int divisions, const QString& unit,
                         QRgb colour, std::function<void(double)> set) {
        return new SliderRow({.label = label,
                              .value = value,
                              .min = min,
                              .max = max,
                              .divisions = divisions,
                              .unit = unit,
                              .colour = colourOf(colour),
                              .onChanged = [this, set = std::move(set)](double v) {
                                  set(v);
                                  markNeedsRebuild();
                              }});
    };
    emfRow_ = slider(QStringLiteral("E.m.f. of the cell, E"), emf, 1.5, 12, 21, QStringLiteral("V"), kCellAmber,
                     [this](double v) { emf = std::round(v * 2) / 2; });
    internalRow_ = slider(QStringLiteral("Internal resistance, r"), internal, 0, 3, 6, QStringLiteral("Ω"), kCellAmber,
                          [this](double v) { internal = std::round(v * 2) / 2; });
    QList<QWidget*> items{chipsRow, layoutNote_, emfRow_, internalRow_};
    for (std::size_t k = 0; k < resistors.size(); ++k) {
        resistorRows_[k] = slider(QStringLiteral("Resistor R%1").arg(k + 1), resistors[k], 1, 12, 11, QStringLiteral("Ω"),
                                  kResistorBlue, [this, k](double v) { resistors[k] = std::round(v); });
        items << resistorRows_[k];
    }

    auto* results = new QWidget();
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* tiles = new QGridLayout();
    tiles->setHorizontalSpacing(12);
    tiles->setVerticalSpacing(12);
    externalTile_ = new ResultTile(QStringLiteral("External resistance"), QString());
    currentTile_ = new ResultTile(QStringLiteral("Current"), QString(), std::nullopt, colourOf(kCellAmber));
    terminalTile_ = new ResultTile(QStringLiteral("Terminal p.d."), QString());
    lostTile_ = new ResultTile(QStringLiteral("Lost volts"), QString());
    tiles->addWidget(externalTile_, 0, 0);
    tiles->addWidget(currentTile_, 0, 1);
    tiles->addWidget(terminalTile_, 1, 0);
    tiles->addWidget(lostTile_, 1, 1);
    column->addLayout(tiles);
    column->addWidget(rule());
    column->addWidget(new StyledLabel(QStringLiteral("THE WORKING"), Qb::label()));
    auto* working = new QWidget();
    workingBox_ = new QVBoxLayout(working);
    workingBox_->setContentsMargins(0, 0, 0, 0);
    workingBox_->setSpacing(6);
    column->addWidget(working);
    items << new Panel(results, QMargins(16, 16, 16, 16));
    refreshCircuit();
    return items;
}

QWidget* CircuitTool::circuitRight() {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    circuitCanvas_ = new ToolCanvas([this](QPainter& p, const QRectF& area) {
        p.save();
        p.translate(area.topLeft());
        paintCircuit(p, area.size(),
                     {.network = network(),
                      .labels = resistorLabels(),
                      .cell = cellText(),
                      .internal = internalText(),
                      .ammeter = sig3(network().current()) + QStringLiteral(" A"),
                      .voltmeter = sig3(network().terminal()) + QStringLiteral(" V"),
                      .phase = phase_});
        p.restore();
    });
    circuitCanvas_->setMinimumHeight(200);
    column->addWidget(circuitCanvas_, 1);
    column->addWidget(wrapped(QStringLiteral("The dots show the conventional current, out of the + terminal and round to "
                                             "the −; electrons go the other way. Faster dots, more current."),
                              Qb::small()));
    column->addSpacing(10);
    circuitTable_ = new CircuitTable(2.2);
    column->addWidget(circuitTable_);
    refreshCircuit();
    return new Panel(content, QMargins(14, 14, 14, 14));
}

std::vector<CircuitTable::Row> CircuitTool::circuitRows() const {
    const Network net = network();
    const auto each = net.each();
    std::vector<CircuitTable::Row> rows;
    rows.push_back({{QString(), QStringLiteral("R (Ω)"), QStringLiteral("I (A)"), QStringLiteral("p.d. (V)"),
                     QStringLiteral("Power (W)")},
                    true});
    double power = 0;
    for (std::size_t k = 0; k < each.size(); ++k) {
        const auto [i, v] = each[k];
        power += i * v;
        rows.push_back({{QStringLiteral("R%1").arg(k + 1), sig3(net.resistors()[k]), sig3(i), sig3(v), sig3(i * v)}});
    }
    const double current = net.current(), lost = net.lost();
    if (internal > 0)
        rows.push_back({{QStringLiteral("r, inside the cell"), sig3(internal), sig3(current), sig3(lost),
                         sig3(current * lost)}});
    rows.push_back({{QStringLiteral("Given out by the cell, EI"), QString(), sig3(current),
                     QStringLiteral("E = ") + sig3(emf), sig3(power + current * lost)},
                    false,
                    true});
    return rows;
}

void CircuitTool::refreshCircuit() {
    const Network net = network();
    for (int i = 0; i < layoutChips_.size(); ++i)
        if (layoutChips_[i]) layoutChips_[i]->setChecked(kLayouts[i] == layout);
    if (layoutNote_) layoutNote_->setText(layoutExplanation(layout));
    if (emfRow_) emfRow_->setValue(emf);
    if (internalRow_) internalRow_->setValue(internal);
    for (std::size_t k = 0; k < resistors.size(); ++k)
        if (resistorRows_[k]) resistorRows_[k]->setValue(resistors[k]);
    if (externalTile_) externalTile_->setValue(sig3(net.external()) + QStringLiteral(" Ω"));
    if (currentTile_) currentTile_->setValue(sig3(net.current()) + QStringLiteral(" A"));
    if (terminalTile_) terminalTile_->setValue(sig3(net.terminal()) + QStringLiteral(" V"));
    if (lostTile_) lostTile_->setValue(sig3(net.lost()) + QStringLiteral(" V"));
    if (workingBox_) {
        clearLayout(workingBox_);
        for (const auto& [label, text] : net.working()) workingBox_->addWidget(new WorkingLine(label, text));
    }
    if (circuitTable_) circuitTable_->setRows(circuitRows());
    if (circuitCanvas_) circuitCanvas_->update();
}

// ---- the metre bridge ----

QList<QWidget*> CircuitTool::bridgeLeft() {
    auto* intro = wrapped(QStringLiteral("R is a resistance box and X the unknown resistor. Slide the jockey along the wire "
                                         "until the galvanometer reads zero. Then R / X = l / (100 − l), with l measured "
                                         "from the end next to R, so X = R(100 − l) / l."),
                          Qb::small(colourOf(kBrownText)));
    auto* introPanel = new Panel(intro, QMargins(14, 14, 14, 14), colourOf(kWarmFill), colourOf(kWarmBorder), 16);

    boxRow_ = new SliderRow({.label = QStringLiteral("Resistance box, R"),
                             .value = bridge_.box,
                             .min = 1,
                             .max = 15,
                             .divisions = 14,
                             .unit = QStringLiteral("Ω"),
                             .onChanged = [this](double v) {
                                 bridge_.box = std::clamp(std::round(v), 1.0, 15.0);
                                 markNeedsRebuild();
                             }});
    jockeyRow_ = new SliderRow({.label = QStringLiteral("Jockey at l"),
                                .value = bridge_.jockey,
                                .min = 0,
                                .max = 100,
                                .divisions = 1000,
                                .unit = QStringLiteral("cm"),
                                .valueText = oneDecimal(bridge_.jockey) + QStringLiteral(" cm"),
                                .onChanged = [this](double v) {
                                    bridge_.setJockey(v);
                                    markNeedsRebuild();
                                }});
    jockeyRow_->setObjectName(QStringLiteral("jockey"));

    auto* stepRow = new QWidget();
    auto* steps = new QHBoxLayout(stepRow);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(8);
    steps->addWidget(new StyledLabel(QStringLiteral("Move it 1 mm:"), Qb::small()));
    auto stepButton = [this, stepRow](const QString& icon, const QString& tip, double by) {
        auto* button = new QToolButton(stepRow);
        button->setIcon(glyphIcon(icon, colourOf(kToolInk), 20));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, by] {
            bridge_.jockey = bridge::stepJockey(bridge_.jockey, by);
            markNeedsRebuild();
        });
        return button;
    };
    towardsR_ = stepButton(QStringLiteral("chevron_left"), QStringLiteral("Towards the R end"), -0.1);
    towardsX_ = stepButton(QStringLiteral("chevron_right"), QStringLiteral("Towards the X end"), 0.1);
    steps->addWidget(towardsR_);
    steps->addWidget(towardsX_);
    steps->addStretch(1);

    balanceLine_ = wrapped(QString(), Qb::text().withWeight(700));
    balanceLine_->setObjectName(QStringLiteral("galvanometer"));
    farNote_ = wrapped(BridgeState::farText(), Qb::small(colourOf(kDarkOrange)));

    auto* recordRow = new QWidget();
    recordRow_ = recordRow;
    auto* record = new QHBoxLayout(recordRow);
    record->setContentsMargins(0, 0, 0, 0);
    record->setSpacing(10);
    recordButton_ = new QPushButton(QStringLiteral("Record this reading"), recordRow);
    setButtonKind(recordButton_, ButtonKind::filled);
    connect(recordButton_, &QPushButton::clicked, this, [this] {
        bridge_.record();
        markNeedsRebuild();
    });
    recordedNote_ = wrapped(BridgeState::recordedText(), Qb::small());
    record->addWidget(recordButton_, 0, Qt::AlignTop);
    record->addWidget(recordedNote_, 1);

    readingsBox_ = new QWidget();
    readingsBox_->setObjectName(QStringLiteral("readings"));
    auto* readings = new QVBoxLayout(readingsBox_);
    readings->setContentsMargins(0, 0, 0, 0);
    readings->setSpacing(10);
    bridgeTable_ = new CircuitTable(1);
    readings->addWidget(bridgeTable_);
    meanLine_ = wrapped(QString(), Qb::text().withWeight(600));
    readings->addWidget(meanLine_);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    auto* reveal = new QPushButton(QStringLiteral("Reveal X"));
    setButtonKind(reveal, ButtonKind::outlined);
    connect(reveal, &QPushButton::clicked, this, [this] {
        bridge_.revealed = true;
        markNeedsRebuild();
    });
    auto* another = new QPushButton(glyphIcon(QStringLiteral("refresh"), colourOf(palette::primary), 18),
                                    QStringLiteral("Another resistor"));
    setButtonKind(another, ButtonKind::text);
    connect(another, &QPushButton::clicked, this, [this] {
        bridge_.anotherResistor(practice_->rng());
        markNeedsRebuild();
    });
    buttons->addWidget(reveal);
    buttons->addWidget(another);
    buttons->addStretch(1);
    readings->addLayout(buttons);
    revealLine_ = wrapped(QString(), Qb::text(colourOf(kToolGreen)).withWeight(700));
    readings->addWidget(revealLine_);

    refreshBridge();
    return {introPanel, boxRow_, jockeyRow_, stepRow, balanceLine_, farNote_, recordRow, readingsBox_};
}

void CircuitTool::refreshBridge() {
    if (boxRow_) boxRow_->setValue(bridge_.box);
    if (jockeyRow_) jockeyRow_->setValue(bridge_.jockey, oneDecimal(bridge_.jockey) + QStringLiteral(" cm"));
    if (towardsR_) towardsR_->setEnabled(bridge_.jockey > 0);
    if (towardsX_) towardsX_->setEnabled(bridge_.jockey < 100);
    if (balanceLine_) {
        balanceLine_->setText(bridge_.balanceLine());
        balanceLine_->setTextStyle(Qb::text(colourOf(bridge_.balanced() ? kToolGreen : kToolInk)).withWeight(700));
    }
    if (farNote_) farNote_->setVisible(bridge_.farFromMiddle());
    if (recordButton_) recordButton_->setEnabled(bridge_.balanced() && !bridge_.recorded());
    if (recordedNote_) recordedNote_->setVisible(bridge_.recorded());
    const bool any = !bridge_.readings().empty();
    if (readingsBox_) readingsBox_->setVisible(any);
    if (bridgeTable_) {
        std::vector<CircuitTable::Row> rows{
            {{QStringLiteral("R (Ω)"), QStringLiteral("l (cm)"), QStringLiteral("100 − l"), QStringLiteral("X (Ω)")}, true}};
        for (const auto& [r, l] : bridge_.readings())
            rows.push_back({{sig3(r), oneDecimal(l), oneDecimal(100 - l), QString::number(bridge::readingX(r, l), 'f', 2)}});
        bridgeTable_->setRows(std::move(rows));
    }
    if (meanLine_ && any) meanLine_->setText(bridge_.meanLine());
    if (revealLine_) {
        revealLine_->setVisible(any && bridge_.revealed);
        if (any) revealLine_->setText(bridge_.revealLine());
    }
}

// ---- practice ----

QList<QWidget*> CircuitTool::practiseLeft() {
    PracticeLook look;
    look.verdict = [this](const PracticeState&) {
        switch (verdict().value_or(Verdict::Wrong)) {
        case Verdict::Right: return QStringLiteral("Right: ") + question().answerText() + QStringLiteral(".");
        case Verdict::Close: return QStringLiteral("Nearly. Keep three significant figures until the end.");
        case Verdict::Wrong: return QStringLiteral("Not quite. Try again, or use Show me.");
        }
        return QString();
    };
    look.verdictColour = [this](const PracticeState&) {
        switch (verdict().value_or(Verdict::Wrong)) {
        case Verdict::Right: return colourOf(kToolGreen);
        case Verdict::Close: return colourOf(kDarkOrange);
        case Verdict::Wrong: return colourOf(kToolRed);
        }
        return colourOf(kToolRed);
    };
    look.fieldAffixes = [](const PracticeQuestion& q) {
        if (q.unit == QStringLiteral("₦")) return std::pair<QString, QString>(QStringLiteral("₦ "), QString());
        return std::pair<QString, QString>(QString(), q.unit);
    };
    practicePanel_ = new PracticePanel(*practice_, std::move(look));
    return {practicePanel_};
}

QWidget* CircuitTool::practiseRight() {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    figureCanvas_ = new ToolCanvas([this](QPainter& p, const QRectF& area) { paintFigure(p, area); });
    figureCanvas_->setMinimumHeight(180);
    column->addWidget(figureCanvas_, 1);
    auto* working = new QWidget();
    practiceWorking_ = new QVBoxLayout(working);
    practiceWorking_->setContentsMargins(0, 0, 0, 0);
    practiceWorking_->setSpacing(6);
    column->addWidget(working);
    workingSerial_ = -1;
    refreshPractice();
    return new Panel(content, QMargins(16, 16, 16, 16));
}

std::optional<CircuitDrawing> CircuitTool::figureCircuit() const {
    const CircuitQuestion& q = question();
    if (!q.figure || !q.figure->network) return std::nullopt;
    const QuestionFigure& f = *q.figure;
    std::optional<QString> internalLabel = f.internalLabel;
    if (internalLabel == QStringLiteral("?")) internalLabel = QStringLiteral("r = ?");
    return CircuitDrawing{.network = *f.network,
                          .labels = f.labels,
                          .cell = f.emfLabel == QStringLiteral("?") ? QStringLiteral("E = ?") : f.emfLabel,
                          .internal = internalLabel,
                          .ammeter = f.ammeterLabel,
                          .voltmeter = f.voltmeterLabel};
}

std::optional<BridgeDrawing> CircuitTool::figureBridge() const {
    const CircuitQuestion& q = question();
    if (!q.figure || q.figure->network) return std::nullopt;
    return BridgeDrawing{.box = q.figure->standard.value_or(1),
                         .jockey = q.figure->balanceAt.value_or(50),
                         .xLabel = QStringLiteral("X"),
                         .offBalance = 0,
                         .balanced = true};
}

void CircuitTool::paintFigure(QPainter& p, const QRectF& area) const {
    p.save();
    p.translate(area.topLeft());
    if (const auto circuit = figureCircuit()) {
        paintCircuit(p, area.size(), *circuit);
    } else if (const auto bridge = figureBridge()) {
        paintBridge(p, area.size(), *bridge);
    } else {
        std::vector<LabelPainter> lines;
        double height = 0;
        for (const QString& formula : question().formulas) {
            lines.push_back(labelPainter(formula, colourOf(kBrownText), 20));
            height += lines.back().height() + 8;
        }
        double y = (area.height() - height) / 2;
        for (const auto& line : lines) {
            line.paint(p, QPointF((area.width() - line.width()) / 2, y));
            y += line.height() + 8;
        }
    }
    p.restore();
}

void CircuitTool::refreshPractice() {
    if (figureCanvas_) figureCanvas_->update();
    if (!practiceWorking_) return;
    const bool show = practice_->shown() || verdict() == Verdict::Right;
    if (workingSerial_ == practice_->serial() && workingShownFor_ == show) return;
    workingSerial_ = practice_->serial();
    workingShownFor_ = show;
    clearLayout(practiceWorking_);
    if (!show) return;
    practiceWorking_->addSpacing(12);
    practiceWorking_->addWidget(rule());
    practiceWorking_->addSpacing(8);
    practiceWorking_->addWidget(new StyledLabel(QStringLiteral("THE WORKING"), Qb::label()));
    const auto& steps = question().steps;
    for (std::size_t i = 0; i < steps.size(); ++i)
        practiceWorking_->addWidget(new WorkingLine(steps[i].first, steps[i].second, i + 1 == steps.size()));
    auto* answer = new StyledLabel(QStringLiteral("Answer: ") + question().answerText(),
                                   Qb::text(colourOf(kToolGreen)).withSize(16).withWeight(700));
    answer->setWordWrap(true);
    practiceWorking_->addWidget(answer);
    practice_->setAnswerAnchor(answer);
}

QStringList CircuitTool::workingShown() const {
    QStringList out;
    if (!practiceWorking_) return out;
    for (int i = 0; i < practiceWorking_->count(); ++i) {
        QWidget* w = practiceWorking_->itemAt(i)->widget();
        if (auto* line = qobject_cast<WorkingLine*>(w))
            out << line->labelView()->text() + QStringLiteral(" | ") + line->textView()->text();
        else if (auto* label = qobject_cast<StyledLabel*>(w)) out << label->text();
    }
    return out;
}

// ---- the whole tool ----

void CircuitTool::rebuild() {
    refreshCircuit();
    refreshBridge();
    refreshPractice();
    screen_->refresh();
    updateTicker();
}

void CircuitTool::applyNow() {
    rebuild();
    // Lay out what the change showed, so a pointer that follows finds it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

std::vector<LabControl> CircuitTool::labControls() const {
    auto* self = const_cast<CircuitTool*>(this);
    LabOptions layouts;
    for (Layout each : kLayouts) layouts.emplace_back(layoutName(each), layoutLabel(each));
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("layout"),
                            .label = QStringLiteral("How the resistors are joined"),
                            .value = [self] { return layoutName(self->layout); },
                            .options = layouts,
                            .set =
                                [self](const QString& name) {
                                    for (Layout each : kLayouts)
                                        if (layoutName(each) == name) self->layout = each;
                                },
                            .mode = kCircuit}),
        LabControl::number({.id = QStringLiteral("emf"),
                            .label = QStringLiteral("E.m.f. of the cell, E"),
                            .value = [self] { return self->emf; },
                            .min = 1.5,
                            .max = 12,
                            .step = 0.5,
                            .set = [self](double v) { self->emf = v; },
                            .unit = QStringLiteral("V"),
                            .mode = kCircuit}),
        LabControl::number({.id = QStringLiteral("internal"),
                            .label = QStringLiteral("Internal resistance, r"),
                            .value = [self] { return self->internal; },
                            .min = 0,
                            .max = 3,
                            .step = 0.5,
                            .set = [self](double v) { self->internal = v; },
                            .unit = QStringLiteral("Ω"),
                            .mode = kCircuit}),
    };
    for (std::size_t k = 0; k < resistors.size(); ++k)
        controls.push_back(LabControl::number({.id = QStringLiteral("r%1").arg(k + 1),
                                               .label = QStringLiteral("Resistor R%1").arg(k + 1),
                                               .value = [self, k] { return self->resistors[k]; },
                                               .min = 1,
                                               .max = 12,
                                               .step = 1,
                                               .set = [self, k](double v) { self->resistors[k] = v; },
                                               .unit = QStringLiteral("Ω"),
                                               .mode = kCircuit}));
    auto action = [self](const char* id, const char* label, std::function<void()> run, QObject* anchor = nullptr) {
        return LabControl::action({.id = QString::fromUtf8(id),
                                   .label = QString::fromUtf8(label),
                                   .run =
                                       [self, run = std::move(run)] {
                                           run();
                                           self->applyNow();
                                       },
                                   .mode = kBridge,
                                   .anchor = anchor});
    };
    controls.push_back(LabControl::number({.id = QStringLiteral("box"),
                                           .label = QStringLiteral("Resistance box, R"),
                                           .value = [self] { return self->bridge_.box; },
                                           .min = 1,
                                           .max = 15,
                                           .step = 1,
                                           .set = [self](double v) { self->bridge_.box = v; },
                                           .unit = QStringLiteral("Ω"),
                                           .mode = kBridge}));
    controls.push_back(LabControl::number({.id = QStringLiteral("jockey"),
                                           .label = QStringLiteral("Jockey at l"),
                                           .value = [self] { return self->bridge_.jockey; },
                                           .min = 0,
                                           .max = 100,
                                           .step = 0.1,
                                           .set = [self](double v) { self->bridge_.setJockey(v); },
                                           .unit = QStringLiteral("cm"),
                                           .mode = kBridge,
                                           .anchor = jockeyRow_.data()}));
    controls.push_back(action("to_balance", "Slide the jockey to the balance point", [self] { self->bridge_.toBalance(); },
                              jockeyRow_.data()));
    controls.push_back(action("record", "Record this reading", [self] { self->bridge_.record(); }));
    controls.push_back(action("reveal", "Reveal X", [self] { self->bridge_.revealed = true; }));
    controls.push_back(action("another_resistor", "Another resistor",
                              [self] { self->bridge_.anotherResistor(self->practice_->rng()); }));
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

QObject* CircuitTool::bridgeCanvas() const { return mode() == kBridge ? screen_->canvas() : nullptr; }

std::vector<LabReading> CircuitTool::labReadings() const {
    const Network net = network();
    QStringList each;
    const auto pairs = net.each();
    for (std::size_t k = 0; k < pairs.size(); ++k)
        each << QStringLiteral("R%1: %2 A, %3 V").arg(k + 1).arg(sig3(pairs[k].first), sig3(pairs[k].second));
    std::vector<LabReading> readings{
        {.id = QStringLiteral("external"), .label = QStringLiteral("External resistance"),
         .value = sig3(net.external()) + QStringLiteral(" Ω"), .mode = kCircuit},
        {.id = QStringLiteral("current"), .label = QStringLiteral("Current"),
         .value = sig3(net.current()) + QStringLiteral(" A"), .mode = kCircuit},
        {.id = QStringLiteral("terminal"), .label = QStringLiteral("Terminal p.d."),
         .value = sig3(net.terminal()) + QStringLiteral(" V"), .mode = kCircuit},
        {.id = QStringLiteral("lost"), .label = QStringLiteral("Lost volts"),
         .value = sig3(net.lost()) + QStringLiteral(" V"), .mode = kCircuit},
        {.id = QStringLiteral("each"), .label = QStringLiteral("Each resistor (current, p.d.)"),
         .value = each.join(QStringLiteral("; ")), .mode = kCircuit, .anchor = circuitTable_.data()},
        {.id = QStringLiteral("galvanometer"), .label = QStringLiteral("The galvanometer"),
         .value = bridge_.galvanometerText(), .mode = kBridge, .anchor = balanceLine_.data()},
        {.id = QStringLiteral("balance_at"), .label = QStringLiteral("The balance point (their practical: let them find it)"),
         .value = bridge_.balanceAtText(), .mode = kBridge, .anchor = bridgeCanvas()},
        {.id = QStringLiteral("readings"), .label = QStringLiteral("Readings recorded"), .value = bridge_.readingsText(),
         .mode = kBridge,
         // Before the first reading the table is not there: the pointer
         // shows where readings are recorded.
         .anchor = readingsBox_ && !bridge_.readings().empty() ? static_cast<QObject*>(readingsBox_.data())
                                                               : recordRow_.data()},
        {.id = QStringLiteral("x_true"), .label = QStringLiteral("X"), .value = bridge_.xText(), .mode = kBridge,
         .anchor = bridgeCanvas()},
    };
    const CircuitQuestion& q = question();
    for (LabReading reading : practice_->labReadings()) {
        if (reading.id == lab_ids::kQuestionAnswer) {
            QStringList steps;
            for (const auto& [label, text] : q.steps) steps << label + QStringLiteral(": ") + text;
            reading.value = q.answerText() + QStringLiteral("; working: ") + steps.join(QStringLiteral("; "));
        } else if (reading.id == lab_ids::kTheirAnswer) {
            if (const auto v = verdict()) {
                reading.value = practice_->checked().trimmed() + QStringLiteral(": ") + verdictName(*v);
            } else {
                const QString typed = practice_->typed().trimmed();
                reading.value = typed.isEmpty() ? QStringLiteral("not given yet") : typed + QStringLiteral(", not checked yet");
            }
        }
        readings.push_back(std::move(reading));
    }
    return readings;
}

std::vector<LabDemo> CircuitTool::labDemos() const {
    return {
        {QStringLiteral("Series and parallel, and lost volts"),
         {step(R"({"say": "A 12 V cell with 1 Ω of internal resistance, driving 2 Ω, 3 Ω and 6 Ω in series.",
                   "set": {"mode": "circuit", "layout": "series", "emf": 12, "internal": 1, "r1": 2, "r2": 3, "r3": 6}})"),
          step(R"({"say": "In series the resistances add: 2 + 3 + 6 = 11 Ω. With the cell's own 1 Ω, I = E ÷ (R + r) = 12 ÷ 12 = 1 A.",
                   "point": "current", "mood": "think"})"),
          step(R"({"say": "The terminal p.d. is IR = 11 V; the other 1 V is lost inside the cell, the lost volts, Ir.",
                   "point": "terminal"})"),
          step(R"({"say": "In parallel, 1/R = 1/2 + 1/3 + 1/6 = 1, so R is just 1 Ω, less than the smallest resistor. The current jumps to 12 ÷ 2 = 6 A.",
                   "set": {"layout": "parallel"}, "point": "current"})"),
          step(R"({"say": "Now 6 A × 1 Ω = 6 V is lost inside the cell: the more current a cell gives, the more volts it loses.",
                   "point": "lost", "mood": "proud"})")}},
        {QStringLiteral("The metre bridge"),
         {step(R"({"say": "A metre bridge compares an unknown resistor X with a resistance box R. Set R to 5 Ω.",
                   "set": {"mode": "bridge", "box": 5}})"),
          step(R"({"say": "Slide the jockey along the wire until the galvanometer reads zero: the balance point.",
                   "press": "to_balance", "point": "galvanometer", "mood": "think"})"),
          step(R"({"say": "At balance R ÷ X = l ÷ (100 − l), so X = R(100 − l) ÷ l. Record the reading.",
                   "press": "record", "point": "readings"})"),
          step(R"({"say": "Change R and balance again: several readings, averaged, give a better X. The balance is most accurate between 30 cm and 70 cm.",
                   "set": {"box": 8}, "press": "to_balance", "point": "galvanometer", "mood": "proud"})")}},
    };
}

} // namespace qb
