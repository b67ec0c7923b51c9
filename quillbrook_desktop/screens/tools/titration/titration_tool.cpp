#include "quillbrook_desktop/screens/tools/titration/titration_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb::titration {

namespace {

const QString kTitrate = QStringLiteral("titrate");
const QString kCalculate = QStringLiteral("calculate");
const QString kTypeANumber = QStringLiteral("Type a number, like 0.0500");
const QString kLookAgain =
    QStringLiteral("Look again. Read the bottom of the meniscus, with your eye level with it. Each small line is 0.10 cm³.");

QColor argb(QRgb c) { return QColor::fromRgba(c); }

const char* const kScreenNames[] = {"Rough", "1st", "2nd", "3rd"};
const char* const kLabNames[] = {"rough", "1st", "2nd", "3rd"};
QString screenName(int run) { return QString::fromUtf8(kScreenNames[std::clamp(run, 0, 3)]); }
QString labName(int run) { return QString::fromUtf8(kLabNames[std::clamp(run, 0, 3)]); }
QString letter(int i) { return QString(QChar(char16_t(u'a' + i))); }

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const QString& text, ButtonKind kind, const QString& icon = {}, QColor iconColour = Qt::white) {
    auto* b = icon.isEmpty() ? new QPushButton(text) : new QPushButton(glyphIcon(icon, iconColour, 18), text);
    setButtonKind(b, kind);
    return b;
}

// A typing box taking the row's width, and its button after it.
QWidget* fieldRow(QWidget* field, QWidget* action, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(field, 1);
    layout->addWidget(action);
    return row;
}

Panel* card(QWidget* child, QMargins margins = QMargins(16, 16, 16, 16)) { return new Panel(child, margins); }

QString hundredths(const std::optional<int>& v) { return v ? cm3(*v) : QString(); }

} // namespace

std::optional<int> TitrationTool::Run::titre() const {
    if (!initialReading || !finalReading) return std::nullopt;
    return *finalReading - *initialReading;
}

TitrationTool::TitrationTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent),
      ToolLab(this),
      rng_(seed),
      tickers_(tickers ? std::move(tickers) : TickerFactory(&qtTicker)),
      clock_(clock ? clock : &Clock::system()),
      frames_([this](qint64) { onFrame(); }) {
    t_ = Titration::random(rng_);
    frames_.setSources(tickers_, clock_);
    auto bench = [this](QPainter& p, const QRectF& r) { paintBench(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Titration lab"),
         .subtitle = QStringLiteral("Titrate, read the burette, average the titres, then do the mole calculation"),
         .colour = argb(colours::tool),
         .icon = QStringLiteral("colorize"),
         .modes = {{.name = kTitrate, .label = QStringLiteral("Titrate"), .left = [this] { return titrateLeft(); }, .paint = bench},
                   {.name = kCalculate, .label = QStringLiteral("Calculate"), .left = [this] { return calculateLeft(); }, .paint = bench}},
         .onModeChanged =
             [this](const QString& mode) {
                 calculate_ = mode == kCalculate;
                 changed();
             },
         .switchInList = true},
        this);
    fillTool(this, screen_);
}

TitrationTool::~TitrationTool() {
    // The tap first, then the frames, then the lab.
    closeTap();
    frames_.stop();
    labDetach();
}

void TitrationTool::setFrames(TickerFactory tickers, const Clock* clock) {
    closeTap();
    tap_.reset();
    tickers_ = tickers ? std::move(tickers) : TickerFactory(&qtTicker);
    clock_ = clock ? clock : &Clock::system();
    frames_.setSources(tickers_, clock_);
    dropStart_.reset();
    flashStart_.reset();
}

void TitrationTool::setExperiment(const Titration& t) {
    newExperiment();
    t_ = t;
    changed();
}

qint64 TitrationTool::nowMs() const { return clock_->monotonicMs(); }

std::vector<int> TitrationTool::accurate() const {
    std::vector<int> titres;
    for (int i = 1; i < 4; ++i)
        if (auto t = runs_[std::size_t(i)].titre()) titres.push_back(*t);
    return titres;
}

bool TitrationTool::usesAverage() const {
    const auto c = concordance();
    return c && c->average > 0;
}

int TitrationTool::titreUsed() const {
    const auto c = concordance();
    // An average of zero or below is never divided by: the end point stands in.
    return c && c->average > 0 ? c->average : t_.endPoint;
}

BenchPicture TitrationTool::picture() const {
    BenchPicture p;
    const int E = t_.endPoint;
    if (phase_ != Phase::idle || runIndex_ > 0 || runs_[0].initialReading) p.level = level();
    p.added = added_;
    const IndicatorLook& look = titration::look(t_.reaction().indicator);
    p.flask = added_ < E ? look.before : added_ < E + 20 ? look.at : look.past;
    p.flashColour = look.at;
    p.flowing = flowing();
    p.drop = progress(dropStart_, kDropMs);
    const auto flash = progress(flashStart_, kFlashMs);
    p.flash = flash ? 1 - *flash : 0;
    p.magnify = phase_ != Phase::idle;
    p.showReading = readingShown_;
    return p;
}

void TitrationTool::setReadingText(const QString& text) {
    readingText_ = text;
    if (readingBox_ && readingBox_->text() != text) readingBox_->setText(text);
}

// The actions.

void TitrationTool::closeTap() {
    if (tap_) tap_->stop();
}

void TitrationTool::resetBox() {
    setReadingText({});
    readingError_.reset();
    readingShown_ = false;
}

void TitrationTool::restart(std::optional<qint64>& start, int durationMs) {
    Q_UNUSED(durationMs);
    // Without motion an animation jumps to its end: nothing to show.
    if (!PrefsScope::motionIfProvided(this)) {
        start.reset();
        return;
    }
    start = nowMs();
    frames_.start();
}

std::optional<double> TitrationTool::progress(const std::optional<qint64>& start, int durationMs) const {
    if (!start) return std::nullopt;
    const qint64 elapsed = nowMs() - *start;
    if (elapsed < 0 || elapsed >= durationMs) return std::nullopt;
    return double(elapsed) / durationMs;
}

void TitrationTool::onFrame() {
    if (!progress(dropStart_, kDropMs) && !progress(flashStart_, kFlashMs)) {
        dropStart_.reset();
        flashStart_.reset();
        frames_.stop();
    }
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

void TitrationTool::startRun() {
    if (phase_ != Phase::idle || runIndex_ >= 4) return;
    closeTap();
    initial_ = 5 * int(rng_.nextInt(41));
    added_ = 0;
    phase_ = Phase::readInitial;
    resetBox();
    changed();
}

void TitrationTool::record() {
    if (phase_ != Phase::readInitial && phase_ != Phase::readFinal) return;
    const int R = trueReading();
    const auto typed = parseReading(readingText_);
    if (!typed) {
        readingError_ = QStringLiteral("Type the reading to two decimal places, like ") + (R == 0 ? QStringLiteral("0.50") : cm3(R)) +
                        QStringLiteral(".");
    } else if (std::abs(*typed - R) > 5) {
        readingError_ = kLookAgain;
    } else {
        Run& run = runs_[std::size_t(runIndex_)];
        if (phase_ == Phase::readInitial) {
            run.initialReading = *typed;
            phase_ = Phase::titrating;
        } else {
            run.finalReading = *typed;
            phase_ = Phase::idle;
            ++runIndex_;
        }
        resetBox();
    }
    changed();
}

void TitrationTool::showReading() {
    if (phase_ != Phase::readInitial && phase_ != Phase::readFinal) return;
    readingShown_ = true;
    setReadingText(cm3(trueReading()));
    changed();
}

void TitrationTool::toggleTap() {
    if (flowing()) {
        closeTap();
    } else if (phase_ == Phase::titrating) {
        if (!tap_) tap_ = tickers_();
        tap_->start(kTapMs, [this] { add(10); });
    }
    changed();
}

void TitrationTool::add(int n) {
    if (level() >= 5000) {
        // Run down to the 50.00 mark: the tap closes itself.
        closeTap();
        changed();
        return;
    }
    const int before = added_;
    added_ = std::min(added_ + n, 5000 - initial_);
    const int E = t_.endPoint;
    if (before < E && E - before <= 120) restart(flashStart_, kFlashMs);
    changed();
}

void TitrationTool::addDrop() {
    if (phase_ != Phase::titrating || flowing()) return;
    restart(dropStart_, kDropMs);
    add(5);
}

void TitrationTool::finishTitrating() {
    if (phase_ != Phase::titrating) return;
    closeTap();
    phase_ = Phase::readFinal;
    resetBox();
    changed();
}

void TitrationTool::newExperiment() {
    closeTap();
    t_ = Titration::random(rng_);
    runs_ = {};
    runIndex_ = 0;
    phase_ = Phase::idle;
    added_ = 0;
    resetBox();
    for (auto& [step, text] : answers_) text.clear();
    for (auto& box : stepBoxes_)
        if (box) box->clear();
    verdicts_.clear();
    checkedTexts_.clear();
    workingShown_.clear();
    changed();
}

void TitrationTool::runNear() {
    if (phase_ != Phase::titrating) return;
    closeTap();
    added_ = std::min(std::max(added_, t_.endPoint - 100), 5000 - initial_);
    changed();
}

void TitrationTool::toEnd() {
    if (phase_ != Phase::titrating || flowing()) return;
    added_ = std::min(std::max(added_, t_.endPoint), 5000 - initial_);
    restart(flashStart_, kFlashMs);
    changed();
}

QString TitrationTool::answer(int step) const {
    const auto it = answers_.find(step);
    return it == answers_.end() ? QString() : it->second;
}

void TitrationTool::setAnswer(int step, const QString& text) {
    answers_[step] = text;
    auto& box = stepBoxes_[std::size_t(std::clamp(step, 0, 3))];
    if (box && box->text() != text) box->setText(text);
}

void TitrationTool::checkStep(int step) {
    const auto all = steps();
    if (step < 0 || step >= int(all.size())) return;
    const auto result = all[std::size_t(step)].check(answer(step));
    if (!result) {
        showMessageToast(kTypeANumber, stepBoxes_[std::size_t(step)].data(), 4000);
        return;
    }
    verdicts_[step] = *result;
    checkedTexts_[step] = answer(step).trimmed();
    changed();
}

std::optional<bool> TitrationTool::verdict(int step) const {
    const auto it = verdicts_.find(step);
    if (it == verdicts_.end()) return std::nullopt;
    return it->second;
}

void TitrationTool::setWorkingShown(int step, bool shown) {
    if (shown) workingShown_.insert(step);
    else workingShown_.erase(step);
    changed();
}

// The screen.

QWidget* TitrationTool::questionPanel() {
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new StyledLabel(QStringLiteral("THE EXPERIMENT"), Qb::label(argb(colours::violet))));
    row->addStretch(1);
    auto* newButton = button(QStringLiteral("New"), ButtonKind::text, QStringLiteral("refresh"), argb(colours::violet));
    connect(newButton, &QPushButton::clicked, this, [this] { newExperiment(); });
    row->addWidget(newButton);
    questionText_ = new ScriptText;
    questionText_->setStyle(Qb::text(argb(colours::dark)));
    equation_ = new ScriptText;
    equation_->setSize(14);
    equation_->setWeight(600);
    equation_->setColour(argb(colours::violet));
    endPointLine_ = new ScriptText;
    endPointLine_->setStyle(Qb::small(argb(colours::body)));
    auto* panel = new Panel(stackedColumn({{0, heading}, {4, questionText_}, {8, equation_}, {4, endPointLine_}}), QMargins(16, 16, 16, 16),
                            argb(0xFFF5F3FF), argb(0xFFDDD6FE));
    question_ = panel;
    return panel;
}

QList<QWidget*> TitrationTool::titrateLeft() {
    QWidget* question = questionPanel();
    // The run panel: one part for each phase, shown as the phase asks.
    idleTitle_ = wrapping({}, Qb::title());
    idleNote_ = wrapping({}, Qb::small());
    fillButton_ = button({}, ButtonKind::filled, QStringLiteral("play_arrow"));
    connect(fillButton_, &QPushButton::clicked, this, [this] { startRun(); });
    runIdle_ = stackedColumn({{0, idleTitle_}, {4, idleNote_}, {12, leftAligned(fillButton_)}});

    readingTitle_ = wrapping({}, Qb::title());
    readingHow_ = wrapping(QStringLiteral("Use the magnified view: the bottom of the meniscus, to two decimal places (the second is 0 or 5)."),
                           Qb::small());
    auto* readingField = new PracticeField;
    readingField->setSuffix(QStringLiteral("cm³"));
    readingBox_ = readingField;
    readingBox_->setPlaceholderText(QStringLiteral("e.g. 0.85"));
    readingBox_->setAccessibleName(QStringLiteral("The reading typed"));
    readingBox_->setText(readingText_);
    connect(readingBox_, &QLineEdit::textEdited, this, [this](const QString& text) { readingText_ = text; });
    connect(readingBox_, &QLineEdit::returnPressed, this, [this] { record(); });
    auto* recordButton = button(QStringLiteral("Record"), ButtonKind::filled);
    connect(recordButton, &QPushButton::clicked, this, [this] { record(); });
    QWidget* entry = fieldRow(readingBox_, recordButton, 10);
    readingErrorLabel_ = wrapping({}, Qb::small(argb(colours::red)));
    showReadingButton_ = button(QStringLiteral("Show me"), ButtonKind::text);
    connect(showReadingButton_, &QPushButton::clicked, this, [this] { showReading(); });
    auto* steps = wrapping({}, Qb::small(argb(colours::body)));
    steps->setObjectName(QStringLiteral("readingSteps"));
    runReading_ = stackedColumn({{0, readingTitle_}, {4, readingHow_}, {10, entry}, {8, readingErrorLabel_},
                                 {4, leftAligned(showReadingButton_)}, {0, steps}});

    titratingTitle_ = wrapping({}, Qb::title());
    tapButton_ = button({}, ButtonKind::filled, QStringLiteral("water_drop"));
    connect(tapButton_, &QPushButton::clicked, this, [this] { toggleTap(); });
    dropButton_ = button(QStringLiteral("One drop"), ButtonKind::outlined, QStringLiteral("water_drop"), argb(0xFF1668FF));
    connect(dropButton_, &QPushButton::clicked, this, [this] { addDrop(); });
    QWidget* pair = tilesRow({tapButton_, dropButton_});
    endButton_ = button(QStringLiteral("At the end point: read the burette"), ButtonKind::text);
    connect(endButton_, &QPushButton::clicked, this, [this] { finishTitrating(); });
    runTitrating_ = stackedColumn(
        {{0, titratingTitle_},
         {4, wrapping(QStringLiteral("Swirl the flask as A runs in. Watch for the colour of the end point where the acid lands."), Qb::small())},
         {12, pair},
         {8, leftAligned(endButton_)}});
    auto* run = card(stackedColumn({{0, runIdle_}, {0, runReading_}, {0, runTitrating_}}));

    // The results panel.
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cells_.clear();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const bool head = row == 0 || row == 3;
            auto* cell = new StyledLabel({}, Qb::text(argb(head ? colours::dark : colours::body)).withSize(12.5).withWeight(head ? 700 : 500));
            cell->setContentsMargins(3, 5, 3, 5);
            cell->setAlignment((col == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            layout->addWidget(cell, row, col);
            cells_.append(cell);
        }
    layout->setColumnStretch(0, 17);
    for (int col = 1; col < 5; ++col) layout->setColumnStretch(col, 10);
    averageLine_ = wrapping({}, Qb::text(argb(colours::green)).withSize(13.5).withWeight(700));
    accuracy_ = wrapping({}, Qb::small(argb(colours::body)));
    auto* results = card(stackedColumn({{0, new StyledLabel(QStringLiteral("RESULTS"), Qb::label())}, {8, grid}, {10, averageLine_}, {4, accuracy_}}),
                         QMargins(14, 14, 14, 14));
    table_ = results;
    fill();
    return {stackedColumn({{0, question}, {12, run}, {12, results}})};
}

QList<QWidget*> TitrationTool::calculateLeft() {
    titreLine_ = wrapping({}, Qb::small(argb(colours::body)).withWeight(600));
    std::vector<std::pair<int, QWidget*>> items{{0, questionPanel()}, {12, new LabMark(QStringLiteral("The titre the sums use"), titreLine_)}};
    for (int i = 0; i < 4; ++i) {
        const auto index = std::size_t(i);
        stepTitles_[index] = new ScriptText;
        stepTitles_[index]->setSize(14);
        stepTitles_[index]->setWeight(600);
        auto* box = new PracticeField;
        box->setAccessibleName(QStringLiteral("Answer (") + letter(i) + u')');
        box->setText(answer(i));
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) { answers_[i] = text; });
        connect(box, &QLineEdit::returnPressed, this, [this, i] { checkStep(i); });
        stepBoxes_[index] = box;
        auto* check = button(QStringLiteral("Check"), ButtonKind::filled);
        connect(check, &QPushButton::clicked, this, [this, i] { checkStep(i); });
        QWidget* entry = fieldRow(box, check, 8);
        stepVerdicts_[index] = new StyledLabel({}, Qb::text().withWeight(700));
        showButtons_[index] = button(QStringLiteral("Show me"), ButtonKind::text);
        connect(showButtons_[index], &QPushButton::clicked, this, [this, i] { setWorkingShown(i, !workingShown(i)); });
        auto* working = new QWidget;
        working->setAttribute(Qt::WA_StyledBackground);
        working->setStyleSheet(QStringLiteral("background-color: #EEF4FF; border-radius: 12px;"));
        auto* workingLayout = new QVBoxLayout(working);
        workingLayout->setContentsMargins(12, 6, 12, 8);
        workingLayout->setSpacing(0);
        workingBoxes_[index] = working;
        workingKeys_[index].clear();
        auto* panel = card(stackedColumn({{0, stepTitles_[index]},
                                          {8, entry},
                                          {6, stepVerdicts_[index]},
                                          {4, leftAligned(showButtons_[index])},
                                          {4, working}}),
                           QMargins(14, 14, 14, 14));
        stepPanels_[index] = panel;
        items.emplace_back(10, panel);
    }
    items.emplace_back(10, wrapping(QStringLiteral("Answers to three significant figures, as the practical asks."), Qb::small()));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [gap, widget] : items) {
        if (gap > 0) layout->addSpacing(gap);
        layout->addWidget(widget);
    }
    fill();
    return {column};
}

void TitrationTool::paintBench(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.translate(area.topLeft());
    painter_.paint(painter, area.size(), picture());
    painter.restore();
}

void TitrationTool::rebuild() {
    // Motion turned off: a running drop or flash is at its end.
    if (!PrefsScope::motionIfProvided(this)) {
        dropStart_.reset();
        flashStart_.reset();
        frames_.stop();
    }
    // A mode set through the lab reaches the screen here.
    const QString mode = calculate_ ? kCalculate : kTitrate;
    if (screen_->mode() != mode) screen_->setMode(mode);
    fill();
    screen_->refresh();
}

void TitrationTool::fill() {
    const Reaction& r = t_.reaction();
    const IndicatorLook& look = titration::look(r.indicator);
    if (questionText_) questionText_->setText(t_.question());
    if (equation_) equation_->setText(r.equation);
    if (endPointLine_) endPointLine_->setText(QStringLiteral("End point: ") + look.change + u'.');
    fillRun();
    fillTable();
    fillSteps();
}

void TitrationTool::fillRun() {
    if (!runIdle_) return;
    runIdle_->setVisible(phase_ == Phase::idle);
    const bool reading = phase_ == Phase::readInitial || phase_ == Phase::readFinal;
    const bool wasReading = !runReading_->isHidden();
    runReading_->setVisible(reading);
    // The box takes the focus when a reading is asked for.
    if (reading && !wasReading) readingBox_->setFocus();
    runTitrating_->setVisible(phase_ == Phase::titrating);
    const QString name = screenName(runIndex_);
    idleTitle_->setText(runIndex_ == 0   ? QStringLiteral("Start with a rough titration")
                        : runIndex_ < 4 ? QStringLiteral("Next: the ") + name + QStringLiteral(" titration")
                                        : QStringLiteral("All four titrations are done."));
    idleNote_->setText(runIndex_ == 0 ? QStringLiteral("Run A in quickly to find roughly where the end point is. The accurate titrations then "
                                                       "go slowly near it, drop by drop.")
                       : runIndex_ < 4 ? QStringLiteral("Fill the burette, read it, then run A in quickly to about 1 cm³ before the rough "
                                                        "titre, and finish drop by drop.")
                                       : QStringLiteral("Use New for another experiment, or go to Calculate."));
    fillButton_->setText(runIndex_ == 0 ? QStringLiteral("Fill the burette") : QStringLiteral("Fill the burette again"));
    fillButton_->parentWidget()->setVisible(runIndex_ < 4);

    readingTitle_->setText(phase_ == Phase::readFinal ? QStringLiteral("Read the final burette reading")
                                                      : QStringLiteral("Read the initial burette reading"));
    if (readingBox_->text() != readingText_) readingBox_->setText(readingText_);
    readingErrorLabel_->setText(readingError_.value_or(QString()));
    readingErrorLabel_->setVisible(readingError_.has_value());
    if (auto* steps = runReading_->findChild<StyledLabel*>(QStringLiteral("readingSteps"))) {
        steps->setText(readingSteps(trueReading()));
        steps->setVisible(readingShown_);
    }

    titratingTitle_->setText(name + QStringLiteral(" titration"));
    const bool open = flowing();
    tapButton_->setText(open ? QStringLiteral("Close the tap") : QStringLiteral("Open the tap"));
    tapButton_->setIcon(glyphIcon(open ? QStringLiteral("stop") : QStringLiteral("water_drop"), Qt::white, 18));
    tapButton_->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }")
                                  .arg(argb(open ? 0xFFC01048 : 0xFF1668FF).name()));
    dropButton_->setEnabled(!open);
    endButton_->setEnabled(!open);
}

void TitrationTool::fillTable() {
    if (cells_.size() != 20) return;
    const QStringList firsts{QStringLiteral("Burette (cm³)"), QStringLiteral("Final reading"), QStringLiteral("Initial reading"),
                             QStringLiteral("Volume of A")};
    for (int row = 0; row < 4; ++row) {
        if (cells_[row * 5]) cells_[row * 5]->setText(firsts[row]);
        for (int col = 1; col < 5; ++col) {
            const Run& run = runs_[std::size_t(col - 1)];
            QString text;
            if (row == 0) text = screenName(col - 1);
            else if (row == 1) text = hundredths(run.finalReading);
            else if (row == 2) text = hundredths(run.initialReading);
            else text = hundredths(run.titre());
            if (cells_[row * 5 + col]) cells_[row * 5 + col]->setText(text);
        }
    }
    const auto c = concordance();
    if (!averageLine_) return;
    averageLine_->setVisible(c.has_value());
    accuracy_->setTextStyle(Qb::small(argb(c ? colours::body : colours::muted)));
    if (c) {
        QStringList used;
        for (int u : c->used) used << cm3(u);
        averageLine_->setText(QStringLiteral("Average titre = (") + used.join(QStringLiteral(" + ")) + QStringLiteral(") ÷ ") +
                              QString::number(c->used.size()) + QStringLiteral(" = ") + cm3(c->average) + QStringLiteral(" cm³"));
        accuracy_->setText(accuracyNote(c->average, t_.endPoint));
    } else if (accurate().size() < 2) {
        accuracy_->setText(QStringLiteral("The average uses the accurate titres that agree within 0.20 cm³ (not the rough one)."));
    } else {
        accuracy_->setText(QStringLiteral("No two accurate titres agree within 0.20 cm³ yet: do another."));
    }
}

void TitrationTool::fillSteps() {
    if (!titreLine_) return;
    const int T = titreUsed();
    titreLine_->setText(usesAverage() ? QStringLiteral("Your average titre: ") + cm3(T) + QStringLiteral(" cm³")
                                      : QStringLiteral("Average titre: ") + cm3(T) + QStringLiteral(" cm³ (given; titrate to use your own)"));
    const auto all = steps();
    for (int i = 0; i < 4; ++i) {
        const auto index = std::size_t(i);
        if (!stepPanels_[index]) continue;
        const bool present = i < int(all.size());
        stepPanels_[index]->setVisible(present);
        if (!present) continue;
        const CalcStep& step = all[index];
        stepTitles_[index]->setText(u'(' + letter(i) + QStringLiteral(") ") + step.title);
        if (stepBoxes_[index]->text() != answer(i)) stepBoxes_[index]->setText(answer(i));
        static_cast<PracticeField*>(stepBoxes_[index].data())->setSuffix(step.unit);
        const auto v = verdict(i);
        stepVerdicts_[index]->setVisible(v.has_value());
        if (v) {
            stepVerdicts_[index]->setText(*v ? QStringLiteral("Right") : QStringLiteral("Not quite"));
            stepVerdicts_[index]->setTextStyle(Qb::text(argb(*v ? colours::green : colours::red)).withWeight(700));
        }
        const bool shown = workingShown(i);
        showButtons_[index]->setText(shown ? QStringLiteral("Hide the working") : QStringLiteral("Show me"));
        QWidget* box = workingBoxes_[index];
        box->setVisible(shown);
        // The working lines, made anew only when what they say changes.
        QString key;
        for (const auto& [label, text] : step.working) key += label + u'\x1f' + text + u'\x1e';
        key += step.answerText();
        if (shown && key != workingKeys_[index]) {
            workingKeys_[index] = key;
            auto* layout = box->layout();
            while (QLayoutItem* item = layout->takeAt(0)) {
                if (item->widget()) item->widget()->deleteLater();
                delete item;
            }
            for (const auto& [label, text] : step.working) layout->addWidget(new WorkingLine(label, text));
            layout->addWidget(new WorkingLine(QStringLiteral("Answer"), step.answerText(), true));
        }
    }
}

QString TitrationTool::benchNow() const {
    const QString name = labName(runIndex_);
    switch (phase_) {
    case Phase::idle:
        return runIndex_ < 4 ? QStringLiteral("ready for the ") + name + QStringLiteral(" titration: fill the burette")
                             : QStringLiteral("all four titrations are done");
    case Phase::readInitial:
        return QStringLiteral("the ") + name + QStringLiteral(" titration: reading the initial burette reading");
    case Phase::readFinal:
        return QStringLiteral("the ") + name + QStringLiteral(" titration: reading the final burette reading");
    case Phase::titrating: break;
    }
    const int E = t_.endPoint;
    const QString flask = added_ < E - 120 ? QStringLiteral("is still the colour of the base")
                          : added_ < E     ? QStringLiteral("is near the end point (the colour flashes where A lands)")
                          : added_ < E + 20 ? QStringLiteral("is at the end point")
                                            : QStringLiteral("is past the end point");
    return QStringLiteral("the ") + name + QStringLiteral(" titration: ") + cm3(added_) + QStringLiteral(" cm³ of A run in; the flask ") + flask +
           (flowing() ? QStringLiteral("; the tap is open") : QString());
}

std::vector<LabControl> TitrationTool::labControls() const {
    auto* self = const_cast<TitrationTool*>(this);
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::action({.id = QStringLiteral("new"), .label = QStringLiteral("New"), .run = [self] { self->newExperiment(); }}),
        LabControl::action({.id = QStringLiteral("fill"),
                            .label = runIndex_ == 0 ? QStringLiteral("Fill the burette") : QStringLiteral("Fill the burette again"),
                            .run = [self] { self->startRun(); }, .mode = kTitrate}),
        LabControl::text({.id = QStringLiteral("reading"), .label = QStringLiteral("The reading typed"),
                          .value = [self] { return self->readingText_; },
                          .set = [self](const QString& v) {
                              if (parseNumber(v)) self->setReadingText(v.trimmed());
                          },
                          .mode = kTitrate, .anchor = readingBox_.data()}),
        LabControl::action({.id = QStringLiteral("show_reading"), .label = QStringLiteral("Show me"), .run = [self] { self->showReading(); },
                            .mode = kTitrate, .anchor = showReadingButton_.data()}),
        LabControl::action({.id = QStringLiteral("record"), .label = QStringLiteral("Record"), .run = [self] { self->record(); },
                            .mode = kTitrate}),
        LabControl::action({.id = QStringLiteral("run_near"), .label = QStringLiteral("Run A in quickly, to 1 cm³ before the end point"),
                            .run = [self] { self->runNear(); }, .mode = kTitrate, .anchor = tapButton_.data()}),
        LabControl::action({.id = QStringLiteral("drop"), .label = QStringLiteral("One drop"), .run = [self] { self->addDrop(); },
                            .mode = kTitrate}),
        LabControl::action({.id = QStringLiteral("to_end"), .label = QStringLiteral("Drop by drop to the end point"),
                            .run = [self] { self->toEnd(); }, .mode = kTitrate, .anchor = dropButton_.data()}),
        LabControl::action({.id = QStringLiteral("read_end"), .label = QStringLiteral("At the end point: read the burette"),
                            .run = [self] { self->finishTitrating(); }, .mode = kTitrate}),
    };
    for (int i = 0; i < 4; ++i)
        controls.push_back(LabControl::action({.id = QStringLiteral("show_") + letter(i),
                                               .label = QStringLiteral("Show me (") + letter(i) + u')',
                                               .run = [self, i] {
                                                   if (i < int(self->steps().size())) self->setWorkingShown(i, true);
                                               },
                                               .mode = kCalculate, .anchor = showButtons_[std::size_t(i)].data()}));
    return controls;
}

std::vector<LabReading> TitrationTool::labReadings() const {
    const Reaction& r = t_.reaction();
    const IndicatorLook& look = titration::look(r.indicator);
    const int E = t_.endPoint;
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const QString question =
        r.hydrated ? QStringLiteral("A: ") + r.acid + QStringLiteral(", ") + threeFigures(t_.given) + QStringLiteral(" g dm⁻³; B: washing soda ") +
                         r.base + QStringLiteral(", ") + threeFigures(t_.hydratedMassConc()) + QStringLiteral(" g dm⁻³; ") +
                         Titration::pipetteText() + QStringLiteral(" cm³ of B each time; ") + look.label
                   : QStringLiteral("A: ") + r.acid + QStringLiteral(", concentration unknown; B: ") + r.base + QStringLiteral(", ") +
                         threeFigures(t_.given) + QStringLiteral(" g dm⁻³; ") + Titration::pipetteText() +
                         QStringLiteral(" cm³ of B each time; ") + look.label;
    QStringList table;
    for (int i = 0; i < 4; ++i) {
        const Run& run = runs_[std::size_t(i)];
        if (!run.initialReading) continue;
        QString line = labName(i) + QStringLiteral(": ") + cm3(*run.initialReading) + QStringLiteral(" to ") +
                       (run.finalReading ? cm3(*run.finalReading) : QStringLiteral("…"));
        if (auto t = run.titre()) line += QStringLiteral(", titre ") + cm3(*t);
        table << line;
    }
    const auto c = concordance();
    QString average = QStringLiteral("not yet: two accurate titres must agree within 0.20 cm³");
    if (c) {
        QStringList used;
        for (int u : c->used) used << cm3(u);
        average = cm3(c->average) + QStringLiteral(" cm³ from ") + used.join(QStringLiteral(", "));
    }
    const bool filled = !(phase_ == Phase::idle && !runs_[0].initialReading);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("question"), .label = QStringLiteral("The experiment"), .value = s(question), .anchor = question_.data()},
        {.id = QStringLiteral("equation"), .label = QStringLiteral("The reaction"),
         .value = s(r.equation + QStringLiteral("; end point ") + look.change), .anchor = question_.data()},
        {.id = QStringLiteral("bench"), .label = QStringLiteral("At the bench"), .value = s(benchNow()), .anchor = screen_->panel()},
        {.id = QStringLiteral("true_reading"), .label = QStringLiteral("The burette reading now (their practice: let them read it)"),
         .value = s(filled ? cm3(trueReading()) + QStringLiteral(" cm³") : QStringLiteral("not filled yet")), .mode = kTitrate,
         .anchor = screen_->panel()},
        {.id = QStringLiteral("end_point"), .label = QStringLiteral("The true end point (their practical: let them find it)"),
         .value = s(cm3(E) + QStringLiteral(" cm³"))},
        {.id = QStringLiteral("table"), .label = QStringLiteral("Results"),
         .value = s(table.isEmpty() ? QStringLiteral("nothing recorded yet") : table.join(QStringLiteral("; "))), .mode = kTitrate,
         .anchor = table_.data()},
        {.id = QStringLiteral("average"), .label = QStringLiteral("Average titre"), .value = s(average), .mode = kTitrate,
         .anchor = table_.data()},
        {.id = QStringLiteral("titre_used"), .label = QStringLiteral("The titre the sums use"),
         .value = s(usesAverage() ? QStringLiteral("their average, ") + cm3(titreUsed()) + QStringLiteral(" cm³")
                                  : QStringLiteral("the true end point, ") + cm3(E) + QStringLiteral(" cm³ (they have no average yet)")),
         .mode = kCalculate},
    };
    const auto all = steps();
    for (int i = 0; i < 4; ++i) {
        QString value = QStringLiteral("no such step in this experiment");
        if (i < int(all.size())) {
            const CalcStep& step = all[std::size_t(i)];
            const QString typed = answer(i).trimmed();
            // A verdict belongs to the text it was given for: once the box
            // is edited, the new text is reported as not checked.
            const auto checked = checkedTexts_.find(i);
            const bool stillChecked = checked != checkedTexts_.end() && checked->second == typed;
            const auto v = stillChecked ? verdict(i) : std::nullopt;
            const QString theirs = typed.isEmpty() ? QStringLiteral("none yet")
                                                   : typed + QStringLiteral(", ") +
                                                         (!v ? QStringLiteral("not checked") : *v ? QStringLiteral("right") : QStringLiteral("not right"));
            value = step.title + QStringLiteral(". Theirs: ") + theirs + QStringLiteral(". Answer (guide, do not tell): ") + step.answerText();
        }
        readings.push_back({.id = QStringLiteral("calc_") + letter(i), .label = u'(' + letter(i) + u')', .value = s(value),
                            .mode = kCalculate, .anchor = stepPanels_[std::size_t(i)].data()});
    }
    return readings;
}

std::vector<LabDemo> TitrationTool::labDemos() const {
    return {
        {QStringLiteral("A titration, start to finish"),
         {demoStep("A fresh experiment: the acid A goes in the burette, and 25.0 cm³ of B with a few drops of indicator in the flask.",
                   {{"mode", "titrate"}}, "new", "question"),
          demoStep("Fill the burette and read it: the bottom of the meniscus, eye level with it, to two decimal places.", {}, "fill", "bench"),
          demoStep("This is the initial reading.", {}, "show_reading", "reading"),
          demoStep("Record it in the table.", {}, "record", "table"),
          demoStep("The first run is the rough titration: run A in quickly, swirling the flask.", {}, "run_near", "bench"),
          demoStep("Near the end the colour flashes where A lands. Now drop by drop, until one drop changes the colour for good.", {},
                   "to_end", "bench", "think"),
          demoStep("Stop, and read the burette again.", {}, "read_end", "bench"),
          demoStep("The final reading.", {}, "show_reading", "reading"),
          demoStep("Final minus initial is the titre. Repeat until two accurate titres agree within 0.20 cm³, and average those, never "
                   "the rough one.",
                   {}, "record", "table", "proud")}},
        {QStringLiteral("The mole calculation"),
         {demoStep("The sums use the average titre: with none yet, the tool gives the true one.", {{"mode", "calculate"}}, nullptr,
                   "titre_used"),
          demoStep("First the solution whose mass is given: g dm⁻³ ÷ molar mass = mol dm⁻³.", {}, "show_a", "calc_a", "think"),
          demoStep("Then the mole ratio from the equation: C_A × V_A ÷ (C_B × V_B) = moles of A ÷ moles of B. Rearrange for the "
                   "unknown.",
                   {}, "show_b", "calc_b"),
          demoStep("Last, back to grams: mol dm⁻³ × molar mass. With washing soda, the molar mass gives x in Na₂CO₃·xH₂O.", {},
                   "show_c", "calc_c", "proud")}},
    };
}

} // namespace qb::titration
