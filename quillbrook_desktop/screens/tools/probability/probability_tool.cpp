#include "quillbrook_desktop/screens/tools/probability/probability_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/probability/probability_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace qb::probability {

namespace {

const QString kExperimentMode = QStringLiteral("experiment");
const QString kTreeMode = QStringLiteral("tree");
const QString kTrialsLabel = QStringLiteral("Trials");
const QString kTableLabel = QStringLiteral("Outcomes: times, relative frequency, probability");
const QString kBranchesLabel = QStringLiteral("The branches");
constexpr std::array<int, 3> kRuns{10, 100, 1000};

QColor rgb(QRgb c) { return QColor::fromRgba(c); }

int whole(double v) { return std::isfinite(v) ? std::clamp(int(std::lround(v)), 1, 9) : 1; }

QString eventPLabel(int event) { return QStringLiteral("P(") + eventLabel(event) + QStringLiteral(")"); }

TextStyle headerStyle() { return Qb::small(rgb(colours::grey)).withSize(12.5).withHeight(1.4); }

LabStep waited(LabStep step, qint64 ms) {
    step.wait = ms;
    return step;
}

// The practice view's right area: the working at the height its lines need
// and, when the question has one, its tree filling what is left under it.
// The working scrolls only when it would need more than three fifths of the
// area (a small window); without a tree it has the whole area.
class WorkingOverTree : public QWidget {
public:
    WorkingOverTree(QScrollArea* area, QWidget* working, QWidget* tree) : area_(area), working_(working), tree_(tree) {
        area_->setParent(this);
        tree_->setParent(this);
        working_->installEventFilter(this);
        tree_->installEventFilter(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if ((watched == working_ && t == QEvent::LayoutRequest) ||
            (watched == tree_ && (t == QEvent::ShowToParent || t == QEvent::HideToParent)))
            place();
        return false;
    }

private:
    void place() {
        const QRect r = rect();
        if (!tree_->isVisibleTo(this)) {
            area_->setGeometry(r);
            return;
        }
        const int wanted = working_->hasHeightForWidth() ? working_->heightForWidth(r.width())
                                                         : working_->sizeHint().height();
        const int h = std::clamp(wanted, 0, r.height() * 3 / 5);
        area_->setGeometry(0, 0, r.width(), h);
        tree_->setGeometry(0, h, r.width(), r.height() - h);
    }

    QScrollArea* area_;
    QWidget* working_;
    QWidget* tree_;
};

} // namespace

ProbabilityTool::ProbabilityTool(std::uint64_t seed, TickerFactory tickers, QWidget* parent)
    : View(parent), ToolLab(this) {
    PracticeLook look;
    look.texts.hint = QStringLiteral("A fraction such as 3/8, or a decimal");
    look.texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    // The assistant learns only whether the learner was right; a wrong answer
    // keeps the working hidden.
    practice_ = new PracticeState(ownQuestionRules<ProbQuestion>({.shortTheirAnswer = true,
                                                                  .questionAnswerReading = false,
                                                                  .workingAfterWrong = false}),
                                  seed, this);
    watch(practice_);
    ticker_ = tickers ? tickers() : qtTicker();

    ToolMode practise = practiseMode(*practice_, look, look.texts);
    practise.right = [this] { return practiseRight(); };
    practise.ownRight = true;
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Probability"),
         .subtitle = QStringLiteral("Run experiments and watch the frequencies settle, tree diagrams with and without "
                                    "replacement, and questions"),
         .colour = rgb(colours::tool),
         .icon = QStringLiteral("casino"),
         .modes = {{.name = kExperimentMode,
                    .label = QStringLiteral("Experiments"),
                    .left = [this] { return experimentLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintExperiment(p, r); }},
                   {.name = kTreeMode,
                    .label = QStringLiteral("Tree diagrams"),
                    .left = [this] { return treeLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintBagTree(p, r); }},
                   practise},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

ProbabilityTool::~ProbabilityTool() {
    // The run stops before anything it ticks into goes.
    if (ticker_) ticker_->stop();
    ticker_.reset();
    labDetach();
}

void ProbabilityTool::start(std::int64_t n) {
    run_.start(n);
    if (motionOff()) {
        finishRun();
    } else {
        ticker_->start(kTickMs, [this] { tick(); });
    }
    changed();
}

bool ProbabilityTool::motionOff() const {
    auto* self = const_cast<ProbabilityTool*>(this);
    return PrefsScope::maybeRead(self) && !PrefsScope::motion(self);
}

void ProbabilityTool::finishRun() {
    // Without motion a run is over at once: every batch in one change. The
    // batches draw from the generator in the order the ticks would have, so
    // the counts are the ones the run would have ended on; only the bars'
    // growing is left out.
    while (run_.step(practice_->rng())) {
    }
    ticker_->stop();
}

void ProbabilityTool::tick() {
    if (!run_.step(practice_->rng())) {
        ticker_->stop();
        return;
    }
    changed();
}

bool ProbabilityTool::running() const { return ticker_ && ticker_->isActive(); }

void ProbabilityTool::clear() {
    run_.clear();
    changed();
}

void ProbabilityTool::choose(Experiment e) {
    run_.choose(e);
    changed();
}

void ProbabilityTool::setRed(double v) {
    red_ = whole(v);
    changed();
}

void ProbabilityTool::setBlue(double v) {
    blue_ = whole(v);
    changed();
}

void ProbabilityTool::setReplace(bool replace) {
    replace_ = replace;
    changed();
}

void ProbabilityTool::setEvent(int event) {
    if (event >= 0 && event < kEvents) event_ = event;
    changed();
}

Bag ProbabilityTool::bag() const { return {{red_, blue_}, replace_}; }

QString ProbabilityTool::trialsText() const {
    QString text = QString::number(run_.trials());
    if (run_.pending() > 0) text += QStringLiteral(" (still running)");
    return text;
}

QString ProbabilityTool::tableText() const {
    const QStringList names = outcomes(run_.experiment());
    const QList<Frac> odds = chances(run_.experiment());
    const std::int64_t t = run_.trials();
    QStringList rows;
    for (int i = 0; i < names.size(); ++i)
        rows << names[i] + QStringLiteral(": ") + QString::number(run_.counts()[i]) + QStringLiteral(", ") +
                    relativeFrequencyText(run_.counts()[i], t) + QStringLiteral(", ") + odds[i].toString();
    return rows.join(QStringLiteral("; "));
}

QString ProbabilityTool::branchesText() const {
    const Bag b = bag();
    return QStringLiteral("first pick: red ") + b.first(0).toString() + QStringLiteral(", blue ") + b.first(1).toString() +
           QStringLiteral("; after red: red ") + b.second(0, 0).toString() + QStringLiteral(", blue ") +
           b.second(0, 1).toString() + QStringLiteral("; after blue: red ") + b.second(1, 0).toString() +
           QStringLiteral(", blue ") + b.second(1, 1).toString();
}

QList<QWidget*> ProbabilityTool::experimentLeft() {
    experimentBox_ = new QComboBox;
    experimentBox_->setAccessibleName(QStringLiteral("The experiment"));
    for (Experiment e : kExperiments) experimentBox_->addItem(experimentLabel(e), experimentKey(e));
    connect(experimentBox_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(kExperiments.size())) choose(kExperiments[std::size_t(index)]);
    });

    auto* runs = new QWidget;
    auto* runRow = new QHBoxLayout(runs);
    runRow->setContentsMargins(0, 0, 0, 0);
    runRow->setSpacing(8);
    for (int n : kRuns) {
        auto* button = kindButton(QStringLiteral("Run ") + QString::number(n), ButtonKind::tonal);
        connect(button, &QPushButton::clicked, this, [this, n] { start(n); });
        runRow->addWidget(button, 1);
    }
    clearButton_ = kindButton(QStringLiteral("Clear"), ButtonKind::text);
    connect(clearButton_, &QPushButton::clicked, this, [this] { clear(); });

    trialsLabel_ = new StyledLabel({}, Qb::text(rgb(colours::tool)).withSize(18).withWeight(800));
    tableBox_ = new QWidget;
    table_ = new QGridLayout(tableBox_);
    table_->setContentsMargins(0, 0, 0, 0);
    table_->setHorizontalSpacing(8);
    table_->setVerticalSpacing(6);
    // The outcome column is 1.4 times as wide as each of the others.
    table_->setColumnStretch(0, 14);
    for (int c = 1; c < 4; ++c) table_->setColumnStretch(c, 10);
    const QStringList heads{QStringLiteral("Outcome"), QStringLiteral("Times"), QStringLiteral("Relative frequency"),
                            QStringLiteral("Probability")};
    for (int c = 0; c < 4; ++c) {
        auto* head = new StyledLabel(heads[c], headerStyle());
        head->setWordWrap(true);
        table_->addWidget(head, 0, c);
    }
    rows_.clear();
    auto* panel = new Panel(stackedColumn(
        {{0, new LabMark(kTrialsLabel, trialsLabel_)},
         {10, new LabMark(kTableLabel, tableBox_)},
         {10, wrappedText(QStringLiteral("Relative frequency = times it happened ÷ number of trials. The more trials, the "
                                         "closer it comes to the probability."),
                          Qb::small())}}));
    fill();
    return {stackedColumn({{0, new StyledLabel(QStringLiteral("The experiment"), Qb::label())}, {4, experimentBox_}}),
            stackedColumn({{10, runs}, {6, leftAligned(clearButton_)}, {6, panel}})};
}

void ProbabilityTool::fillTable() {
    if (!table_) return;
    const QStringList names = outcomes(run_.experiment());
    if (rows_.size() != names.size()) {
        for (auto& row : rows_)
            for (auto& cell : row)
                if (cell) cell->deleteLater();
        rows_.clear();
        for (int i = 0; i < names.size(); ++i) {
            std::array<QPointer<StyledLabel>, 4> row;
            for (int c = 0; c < 4; ++c) {
                row[std::size_t(c)] = new StyledLabel({}, c == 0 ? Qb::text(rgb(colours::ink)).withWeight(600)
                                                                 : Qb::text(rgb(colours::ink)));
                table_->addWidget(row[std::size_t(c)], i + 1, c);
            }
            rows_.append(row);
        }
    }
    const QList<Frac> odds = chances(run_.experiment());
    const std::int64_t t = run_.trials();
    for (int i = 0; i < names.size(); ++i) {
        const auto& row = rows_[i];
        if (!row[0]) continue;
        row[0]->setText(names[i]);
        row[1]->setText(QString::number(run_.counts()[i]));
        row[2]->setText(relativeFrequencyText(run_.counts()[i], t));
        row[3]->setText(probabilityText(odds[i]));
    }
}

QList<QWidget*> ProbabilityTool::treeLeft() {
    redRow_ = new SliderRow({.label = QStringLiteral("Red balls"), .value = double(red_), .min = 1, .max = 9,
                             .divisions = 8, .colour = rgb(colours::red), .onChanged = [this](double v) { setRed(v); }});
    blueRow_ = new SliderRow({.label = QStringLiteral("Blue balls"), .value = double(blue_), .min = 1, .max = 9,
                              .divisions = 8, .colour = rgb(colours::blue), .onChanged = [this](double v) { setBlue(v); }});
    replaceSwitch_ = new Choices<bool>({{false, QStringLiteral("Without replacement")}, {true, QStringLiteral("With replacement")}},
                                       replace_, [this](const bool& v) { setReplace(v); });
    QList<QWidget*> chips;
    for (int e = 0; e < kEvents; ++e) chips << sectionChip(eventLabel(e), e == event_, [this, e] { setEvent(e); });
    eventChips_ = chipWrap(chips);
    eventLine_ = new StyledLabel({}, Qb::text(rgb(colours::tool)).withSize(20).withWeight(800));
    eventLine_->setWordWrap(true);
    eventMark_ = new LabMark(eventPLabel(event_), eventLine_);
    replaceText_ = wrappedText({}, Qb::text());
    auto* panel = new Panel(stackedColumn(
        {{0, eventMark_},
         {8, replaceText_},
         {8, wrappedText(QStringLiteral("Multiply along a branch; add the branches that make the event (they are marked)."),
                         Qb::small())}}));
    fill();
    return {redRow_, blueRow_, replaceSwitch_,
            stackedColumn({{10, new StyledLabel(QStringLiteral("THE EVENT"), Qb::label())}, {6, eventChips_}, {10, panel}})};
}

QWidget* ProbabilityTool::practiseRight() {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    auto* working = new PracticeWorking(*practice_, texts);
    area->setWidget(working);
    // The panel's white shows through (setWidget turns the content's own fill on).
    working->setAutoFillBackground(false);
    // The question's tree, with its event's branches marked, under the working.
    practiceTree_ = new ToolCanvas([this](QPainter& p, const QRectF& r) {
        const ProbQuestion& q = question();
        if (!q.bag) return;
        const QRectF region(QPointF(0, 0), r.size());
        const Bag b = *q.bag;
        p.save();
        p.translate(r.topLeft());
        practiceLayer_.paint(p, region,
                             layerKey({double(b.counts[0]), double(b.counts[1]), double(b.replaced), double(q.treeEvent()),
                                       double(practice_->serial())}),
                             [&](QPainter& layer) { paintTree(layer, r.size(), b, q.treeEvent()); });
        p.restore();
    });
    auto* box = new WorkingOverTree(area, working, practiceTree_);
    fill();
    return new Panel(box);
}

void ProbabilityTool::paintExperiment(QPainter& p, const QRectF& area) {
    p.save();
    p.translate(area.topLeft());
    paintBars(p, area.size(), run_.experiment(), run_.counts());
    p.restore();
}

void ProbabilityTool::paintBagTree(QPainter& p, const QRectF& area) {
    // The tree changes only with the bag and the event, not with a run's ticks.
    const Bag b = bag();
    p.save();
    p.translate(area.topLeft());
    tree_.paint(p, QRectF(QPointF(0, 0), area.size()),
                layerKey({double(b.counts[0]), double(b.counts[1]), double(b.replaced), double(event_)}),
                [&](QPainter& layer) { paintTree(layer, area.size(), b, event_); });
    p.restore();
}

void ProbabilityTool::rebuild() {
    // Motion turned off mid-run.
    if (running() && motionOff()) finishRun();
    fill();
    screen_->refresh();
}

void ProbabilityTool::fill() {
    if (experimentBox_) {
        const QSignalBlocker quiet(experimentBox_);
        experimentBox_->setCurrentIndex(experimentBox_->findData(experimentKey(run_.experiment())));
    }
    if (clearButton_) clearButton_->setEnabled(run_.trials() > 0);
    if (trialsLabel_)
        trialsLabel_->setText(QString::number(run_.trials()) +
                              (run_.trials() == 1 ? QStringLiteral(" trial") : QStringLiteral(" trials")));
    fillTable();

    if (redRow_) redRow_->setValue(red_, QString::number(red_));
    if (blueRow_) blueRow_->setValue(blue_, QString::number(blue_));
    if (auto* c = static_cast<Choices<bool>*>(replaceSwitch_.data())) c->setSelected(replace_);
    if (eventChips_) markChosen(eventChips_, eventLabel(event_));
    if (eventMark_) eventMark_->setLabel(eventPLabel(event_));
    if (eventLine_) eventLine_->setText(eventPLabel(event_) + QStringLiteral(" = ") + eventChance(event_, bag()).toString());
    if (replaceText_)
        replaceText_->setText(replace_ ? QStringLiteral("The first ball goes back, so the second pick has the same chances "
                                                        "as the first.")
                                       : QStringLiteral("The first ball stays out, so there is one ball fewer for the "
                                                        "second pick, and one fewer of the colour that came out."));

    if (practiceTree_) {
        practiceTree_->setVisible(practice_->workingShown() && question().bag.has_value());
        practiceTree_->update();
    }
}

std::vector<LabControl> ProbabilityTool::labControls() const {
    auto* self = const_cast<ProbabilityTool*>(this);
    LabOptions experiments;
    for (Experiment e : kExperiments) experiments.emplace_back(experimentKey(e), experimentLabel(e));
    LabOptions events;
    for (int e = 0; e < kEvents; ++e) events.emplace_back(eventKey(e), eventLabel(e));
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("experiment"),
                            .label = QStringLiteral("The experiment (choosing one clears the counts)"),
                            .value = [self] { return experimentKey(self->run_.experiment()); },
                            .options = experiments,
                            .set = [self](const QString& v) {
                                if (const auto e = experimentFromKey(v)) self->choose(*e);
                            },
                            .mode = kExperimentMode,
                            .anchor = experimentBox_.data()}),
    };
    for (int n : kRuns)
        controls.push_back(LabControl::action({.id = QStringLiteral("run_") + QString::number(n),
                                               .label = QStringLiteral("Run ") + QString::number(n),
                                               .run = [self, n] { self->start(n); },
                                               .mode = kExperimentMode}));
    controls.push_back(LabControl::action({.id = QStringLiteral("clear"), .label = QStringLiteral("Clear"),
                                           .run = [self] { self->clear(); }, .mode = kExperimentMode}));
    controls.push_back(LabControl::number({.id = QStringLiteral("red"), .label = QStringLiteral("Red balls"),
                                           .value = [self] { return double(self->red_); }, .min = 1, .max = 9, .step = 1,
                                           .set = [self](double v) { self->setRed(v); }, .mode = kTreeMode}));
    controls.push_back(LabControl::number({.id = QStringLiteral("blue"), .label = QStringLiteral("Blue balls"),
                                           .value = [self] { return double(self->blue_); }, .min = 1, .max = 9, .step = 1,
                                           .set = [self](double v) { self->setBlue(v); }, .mode = kTreeMode}));
    controls.push_back(LabControl::choice(
        {.id = QStringLiteral("replace"), .label = QStringLiteral("The first ball"),
         .value = [self] { return self->replace_ ? QStringLiteral("with") : QStringLiteral("without"); },
         .options = {{QStringLiteral("without"), QStringLiteral("Without replacement")},
                     {QStringLiteral("with"), QStringLiteral("With replacement")}},
         .set = [self](const QString& v) { self->setReplace(v == QStringLiteral("with")); }, .mode = kTreeMode,
         .anchor = replaceSwitch_.data()}));
    controls.push_back(LabControl::choice({.id = QStringLiteral("event"), .label = QStringLiteral("The event"),
                                           .value = [self] { return eventKey(self->event_); }, .options = events,
                                           .set = [self](const QString& v) {
                                               if (const auto e = eventFromKey(v)) self->setEvent(*e);
                                           },
                                           .mode = kTreeMode, .anchor = eventChips_.data()}));
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> ProbabilityTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("trials"), .label = kTrialsLabel, .value = s(trialsText()), .mode = kExperimentMode},
        {.id = QStringLiteral("table"), .label = kTableLabel, .value = s(tableText()), .mode = kExperimentMode},
        {.id = QStringLiteral("event_p"), .label = eventPLabel(event_), .value = s(eventChance(event_, bag()).toString()),
         .mode = kTreeMode},
        {.id = QStringLiteral("branches"), .label = kBranchesLabel, .value = s(branchesText()), .mode = kTreeMode,
         .anchor = screen_->mode() == kTreeMode ? screen_->canvas() : nullptr},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> ProbabilityTool::labDemos() const {
    return {
        {QStringLiteral("Relative frequency settles on the probability"),
         {demoStep("Toss a coin. The probability of a head is 1/2.", {{"mode", "experiment"}, {"experiment", "coin"}},
                   "clear", nullptr),
          waited(demoStep("Ten tosses: the heads can easily come out as 3, or 7. Ten is too few to trust.", {}, "run_10",
                          "table"),
                 1500),
          waited(demoStep("A thousand more: the relative frequency of heads settles close to 0.5. The more trials, the "
                          "closer it comes to the probability.",
                          {}, "run_1000", "table", "think"),
                 2500),
          waited(demoStep("Two dice: a sum of 7 is the likeliest, 6 ways out of 36; 2 and 12 the rarest, 1 way each.",
                          {{"experiment", "two_dice"}}, "run_1000", "table", "proud"),
                 2500)}},
        {QStringLiteral("Tree diagrams, with and without replacement"),
         {demoStep("A bag of 3 red and 5 blue balls. Pick one, keep it out, then pick another.",
                   {{"mode", "tree"}, {"red", "3"}, {"blue", "5"}, {"replace", "without"}, {"event", "both_red"}}, nullptr,
                   nullptr),
          demoStep("Both red: 3/8 for the first, then 2/7, since one red ball is gone. Multiply along the branch: 3/8 × 2/7 "
                   "= 3/28.",
                   {}, nullptr, "event_p", "think"),
          demoStep("Put the first ball back, and the second pick is 3/8 again: 3/8 × 3/8 = 9/64.", {{"replace", "with"}},
                   nullptr, "event_p"),
          demoStep("At least one red is easier as 1 − P(both blue). Without replacement, 1 − 5/8 × 4/7 = 9/14.",
                   {{"replace", "without"}, {"event", "at_least_one_red"}}, nullptr, "event_p", "proud")}},
    };
}

} // namespace qb::probability
