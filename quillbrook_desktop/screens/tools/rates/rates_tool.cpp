#include "quillbrook_desktop/screens/tools/rates/rates_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qb::rates {

namespace {

const QString kRates = QStringLiteral("rates");
const QString kEnergy = QStringLiteral("energy");
const QString kEquilibrium = QStringLiteral("equilibrium");
const QString kPractise = QStringLiteral("practise");


QString f(double x, int places = 1) { return fixedText(x, places); }
Json text(const QString& s) { return Json(s.toStdString()); }

SliderRow* slider(const QString& label, double min, double max, int divisions, std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .min = min, .max = max, .divisions = divisions, .colour = rgba(colours::tool),
                          .onChanged = std::move(onChanged)});
}

StyledLabel* wrapped(const QString& words, const TextStyle& style) {
    auto* label = new StyledLabel(words, style);
    label->setWordWrap(true);
    return label;
}

ScriptText* script(const QString& words, const TextStyle& style) {
    auto* view = new ScriptText(words);
    view->setStyle(style);
    return view;
}

QPushButton* button(const QString& label, ButtonKind kind) {
    auto* b = new QPushButton(label);
    setButtonKind(b, kind);
    return b;
}

QWidget* wrapRow(const QList<QWidget*>& items, int spacing) {
    auto* row = new QWidget;
    auto* layout = new WrapLayout(spacing, spacing, row);
    for (QWidget* item : items) layout->addWidget(item);
    return row;
}

QString gasLabel(double time) { return QStringLiteral("Gas after ") + f(time, 0) + QStringLiteral(" s"); }

} // namespace

RatesTool::RatesTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    PracticeSetup setup = ownQuestionRules<RateQuestion>(answerFirstRules({.openOptions = true}));
    // A pick is judged as the option it is; a typed text never answers a choice.
    setup.check = [](const PracticeQuestion& q, const QString& given) {
        const auto& question = static_cast<const RateQuestion&>(q);
        return question.isChoice() ? choiceCheck(given, question.correct) : question.check(given);
    };
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    texts.waitingChoice = texts.waiting;
    const PracticeLook look{.texts = texts, .rightFill = 0xFFDCFCE7, .wrongFill = 0xFFFFE4E6};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Rates and equilibrium"),
         .subtitle = QStringLiteral(
             "What speeds a reaction up, energy profiles and catalysts, and Le Chatelier's principle"),
         .colour = rgba(colours::tool),
         .icon = QStringLiteral("speed"),
         .modes = {{.name = kRates,
                    .label = QStringLiteral("Rates"),
                    .left = [this] { return ratesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintRates(p, size, now(), time_, kept_, &layers_); })},
                   {.name = kEnergy,
                    .label = QStringLiteral("Energy"),
                    .left = [this] { return energyLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintEnergy(p, size, energy_); })},
                   {.name = kEquilibrium,
                    .label = QStringLiteral("Equilibria"),
                    .left = [this] { return equilibriumLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintEquilibrium(p, size, equilibrium(), history_.position);
                    })},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged =
             [this](const QString&) {
                 // Another page stops the run where it is.
                 stopRun();
                 changed();
             }},
        this);
    fillTool(this, screen_);
}

RatesTool::~RatesTool() {
    frames_.stop();
    labDetach();
}

void RatesTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

const RateQuestion& RatesTool::question() const { return practice_->questionAs<RateQuestion>(); }

void RatesTool::stopRun() {
    frames_.stop();
    fillRun();
}

void RatesTool::conditionsChanged() {
    frames_.stop();
    time_ = 0;
    fillRun();
    changed();
}

void RatesTool::setConc(double value) {
    conc_ = value;
    conditionsChanged();
}
void RatesTool::setTemp(double value) {
    temp_ = value;
    conditionsChanged();
}
void RatesTool::setMass(double value) {
    mass_ = value;
    conditionsChanged();
}
void RatesTool::setSize(ChipSize size) {
    size_ = size;
    conditionsChanged();
}

void RatesTool::startOrPause() {
    if (frames_.running()) {
        frames_.stop();
    } else {
        runFrom_ = time_ >= 299 ? 0 : time_ / kRunSeconds;
        if (PrefsScope::motionIfProvided(this)) {
            time_ = runFrom_ * kRunSeconds;
            frames_.start();
        } else {
            // Without motion the run is over at once.
            time_ = kRunSeconds;
        }
    }
    fillRun();
    changed();
}

void RatesTool::setTime(double seconds) {
    frames_.stop();
    time_ = safeClamp(seconds, 0, kRunSeconds);
    fillRun();
    changed();
}

void RatesTool::keep() {
    if (kept_.size() >= kMostKept) return;
    kept_.push_back(now());
    changed();
}

void RatesTool::clearKept() {
    kept_.clear();
    changed();
}

void RatesTool::onFrame(qint64 elapsedMs) {
    const double value = std::min(1.0, runFrom_ + double(elapsedMs) / kRunMs);
    time_ = kRunSeconds * value;
    if (value >= 1) frames_.stop();
    fillRun();
}

void RatesTool::setDh(double value) {
    energy_.setDh(value);
    changed();
}
void RatesTool::setEa(double value) {
    energy_.setEa(value);
    changed();
}
void RatesTool::setCatalyst(bool on) {
    energy_.catalyst = on;
    changed();
}

void RatesTool::chooseReaction(int index) {
    eqIndex_ = std::clamp(index, 0, int(equilibria().size()) - 1);
    history_.reset();
    ++historySerial_;
    changed();
}

void RatesTool::disturb(Disturbance d) {
    history_.disturb(equilibrium(), d);
    ++historySerial_;
    changed();
}

QList<QWidget*> RatesTool::ratesLeft() {
    concRow_ = slider(QStringLiteral("Acid concentration"), 0.5, 2, 6, [this](double v) { setConc(snapConc(v)); });
    tempRow_ = slider(QStringLiteral("Temperature"), 20, 60, 8, [this](double v) { setTemp(snapTemp(v)); });
    massRow_ = slider(QStringLiteral("Mass of marble"), 0.1, 0.4, 6, [this](double v) { setMass(snapMass(v)); });
    std::vector<Choices<ChipSize>::Option> sizes;
    for (ChipSize s : kChipSizes) sizes.emplace_back(s, chipLabel(s));
    sizeChoice_ = new Choices<ChipSize>(sizes, size_, [this](const ChipSize& s) { setSize(s); });

    startButton_ = button(QStringLiteral("Start the reaction"), ButtonKind::filled);
    connect(startButton_, &QPushButton::clicked, this, [this] { startOrPause(); });
    keepButton_ = button(QStringLiteral("Keep this curve"), ButtonKind::outlined);
    connect(keepButton_, &QPushButton::clicked, this, [this] { keep(); });
    clearButton_ = button(QStringLiteral("Clear kept curves"), ButtonKind::text);
    connect(clearButton_, &QPushButton::clicked, this, [this] { clearKept(); });

    gasTile_ = new ResultTile(gasLabel(0), {}, std::nullopt, rgba(colours::tool));
    rateTile_ = new ResultTile(QStringLiteral("Rate at the start"), {}, std::nullopt, rgba(colours::dark));
    endTile_ = new ResultTile(QStringLiteral("In the end"), {}, std::nullopt, rgba(colours::dark));
    overTile_ = new ResultTile(QStringLiteral("Nearly over by"), {}, std::nullopt, rgba(colours::dark));
    gasLine_ = new WorkingLine(QStringLiteral("The gas in the end comes from the marble, which runs out first"), {});
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({gasTile_, rateTile_})},
         {6, tilesRow({endTile_, overTile_})},
         {0, dividerBand()},
         {0, gasLine_},
         {8, wrapped(QStringLiteral("Particles react only when they collide with enough energy. Stronger acid packs more "
                                    "particles into each cm³; a higher temperature makes them faster, and more of their "
                                    "collisions have enough energy; smaller pieces open more surface to the acid. Each means "
                                    "more successful collisions every second, so a steeper curve, but the marble still gives "
                                    "the same gas in the end."),
                     Qb::small())}}));
    fill();
    return {concRow_, tempRow_, massRow_, sizeChoice_,
            stackedColumn({{10, wrapRow({startButton_, keepButton_, clearButton_}, 8)}, {10, results}})};
}

QList<QWidget*> RatesTool::energyLeft() {
    dhRow_ = slider(QStringLiteral("Enthalpy change ΔH"), -300, 300, 60, [this](double v) { setDh(v); });
    eaRow_ = slider(QStringLiteral("Activation energy Ea"), 20, 320, 30, [this](double v) { setEa(v); });
    catalystSwitch_ = new QCheckBox(QStringLiteral("Add a catalyst"));
    catalystSwitch_->setCursor(Qt::PointingHandCursor);
    QFont font = catalystSwitch_->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    catalystSwitch_->setFont(font);
    connect(catalystSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != energy_.catalyst) setCatalyst(on);
    });

    heatTile_ = new ResultTile(energy_.heatLabel(), {}, std::nullopt, rgba(colours::tool));
    humpTile_ = new ResultTile(QStringLiteral("Ea"), {}, std::nullopt, rgba(colours::dark));
    signLine_ = new WorkingLine(QStringLiteral("ΔH = energy of products − energy of reactants"), {});
    reverseLine_ = new WorkingLine(QStringLiteral("Ea of the reverse reaction = Ea − ΔH"), {});
    catalystLine_ = new WorkingLine(QStringLiteral("A catalyst lowers the hump, not ΔH"), {});
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({heatTile_, humpTile_})},
         {0, dividerBand()},
         {0, signLine_},
         {6, reverseLine_},
         {6, catalystLine_},
         {8, wrapped(QStringLiteral("The activation energy is the least energy colliding particles need to react: the hump "
                                    "between reactants and products. A catalyst gives the reaction another path with a lower "
                                    "hump, so more collisions succeed; it is not used up and does not change ΔH."),
                     Qb::small())}}));
    fill();
    return {dhRow_, eaRow_, catalystSwitch_, stackedColumn({{8, results}})};
}

QList<QWidget*> RatesTool::equilibriumLeft() {
    QList<QWidget*> chips;
    const auto& table = equilibria();
    for (int i = 0; i < int(table.size()); ++i)
        chips << sectionChip(table[std::size_t(i)].name, i == eqIndex_, [this, i] { chooseReaction(i); });
    reactionChips_ = choiceSection({}, chips);
    equation_ = script(equilibrium().equation, Qb::text(rgba(colours::dark)).withWeight(700).withSize(17));
    dhText_ = wrapped({}, Qb::small(rgba(colours::body)));

    QList<QWidget*> buttons;
    for (std::size_t i = 0; i < kDisturbances.size(); ++i) {
        const Disturbance d = kDisturbances[i];
        changeButtons_[i] = button(disturbanceLabel(d, equilibrium()), ButtonKind::outlined);
        connect(changeButtons_[i], &QPushButton::clicked, this, [this, d] { disturb(d); });
        buttons << changeButtons_[i];
    }

    auto* list = new QWidget;
    historyList_ = new QVBoxLayout(list);
    historyList_->setContentsMargins(0, 0, 0, 0);
    historyList_->setSpacing(0);
    historyBox_ = list;
    historyShown_ = -1;
    principle_ = script({}, Qb::small());
    auto* panel = new Panel(stackedColumn({{0, list}, {0, dividerBand()}, {0, principle_}}));
    fill();
    return {reactionChips_, stackedColumn({{0, equation_}, {0, dhText_}}),
            stackedColumn({{10, wrapRow(buttons, 8)}, {10, panel}})};
}

void RatesTool::rebuild() {
    if (frames_.running() && !PrefsScope::motionIfProvided(this)) {
        // Motion turned off mid-run: the run is over at once.
        frames_.stop();
        time_ = kRunSeconds;
    }
    fill();
    screen_->refresh();
}

void RatesTool::fillRun() {
    const RateRun run = now();
    if (startButton_) {
        const bool going = frames_.running();
        startButton_->setText(going ? QStringLiteral("Pause") : QStringLiteral("Start the reaction"));
        startButton_->setIcon(glyphIcon(going ? QStringLiteral("pause") : QStringLiteral("play_arrow"), Qt::white, 18));
    }
    if (gasTile_) {
        gasTile_->setLabel(gasLabel(time_));
        gasTile_->setValue(f(run.volume(time_)) + QStringLiteral(" cm³"));
    }
    if (screen_ && screen_->canvas() && screen_->mode() == kRates) screen_->canvas()->update();
}

void RatesTool::fill() {
    const RateRun run = now();
    if (concRow_) concRow_->setValue(conc_, f(conc_, 2) + QStringLiteral(" mol/dm³"));
    if (tempRow_) tempRow_->setValue(temp_, f(temp_) + QStringLiteral(" °C"));
    if (massRow_) massRow_->setValue(mass_, f(mass_, 2) + QStringLiteral(" g"));
    if (sizeChoice_) sizeChoice_->setSelected(size_);
    if (keepButton_) keepButton_->setEnabled(kept_.size() < kMostKept);
    if (clearButton_) clearButton_->setVisible(!kept_.empty());
    if (rateTile_) rateTile_->setValue(f(run.rate(0), 2) + QStringLiteral(" cm³/s"));
    if (endTile_) endTile_->setValue(f(run.vend()) + QStringLiteral(" cm³"));
    if (overTile_) overTile_->setValue(f(run.finished(), 0) + QStringLiteral(" s"));
    if (gasLine_)
        gasLine_->setText(f(mass_, 2) + QStringLiteral(" g ÷ 100 g/mol × 24,000 cm³ = ") + f(run.vend()) + QStringLiteral(" cm³"));
    fillRun();

    const EnergyProfile& e = energy_;
    if (dhRow_) dhRow_->setValue(e.dh, f(e.dh) + QStringLiteral(" kJ/mol"));
    if (eaRow_) eaRow_->setValue(e.ea, f(e.ea) + QStringLiteral(" kJ/mol"));
    if (catalystSwitch_) {
        const QSignalBlocker quiet(catalystSwitch_);
        catalystSwitch_->setChecked(e.catalyst);
    }
    if (heatTile_) {
        heatTile_->setLabel(e.heatLabel());
        heatTile_->setValue(f(e.dh) + QStringLiteral(" kJ/mol"));
    }
    if (humpTile_) {
        humpTile_->setLabel(e.catalyst ? QStringLiteral("Ea with the catalyst") : QStringLiteral("Ea"));
        humpTile_->setValue(f(e.shownEa()) + QStringLiteral(" kJ/mol"));
    }
    if (signLine_)
        signLine_->setText(e.dh < 0   ? QStringLiteral("negative: heat is given out to the surroundings")
                           : e.dh > 0 ? QStringLiteral("positive: heat is taken in from the surroundings")
                                      : QStringLiteral("zero"));
    if (reverseLine_)
        reverseLine_->setText(f(e.ea) + QStringLiteral(" − (") + f(e.dh) + QStringLiteral(") = ") + f(e.reverseEa()) +
                              QStringLiteral(" kJ/mol"));
    if (catalystLine_) {
        catalystLine_->setVisible(e.catalyst);
        catalystLine_->setText(QStringLiteral("Ea falls from ") + f(e.ea) + QStringLiteral(" to about ") + f(0.55 * e.ea) +
                               QStringLiteral(" kJ/mol; ΔH stays ") + f(e.dh) + QStringLiteral(" kJ/mol"));
    }

    const Equilibrium& q = equilibrium();
    markChosen(reactionChips_, q.name);
    if (equation_) equation_->setText(q.equation);
    if (dhText_)
        dhText_->setText(QStringLiteral("ΔH = ") + f(q.dH, 0) + QStringLiteral(" kJ/mol: ") +
                         (q.dH < 0 ? QStringLiteral("the forward reaction gives out heat")
                                   : QStringLiteral("the forward reaction takes in heat")));
    for (std::size_t i = 0; i < kDisturbances.size(); ++i)
        if (changeButtons_[i]) changeButtons_[i]->setText(disturbanceLabel(kDisturbances[i], q));
    if (principle_)
        principle_->setText(QStringLiteral("Le Chatelier's principle: when a condition of a system at equilibrium is changed, "
                                           "the equilibrium moves so as to oppose the change. ") +
                            q.note);
    fillHistory();
}

void RatesTool::fillHistory() {
    if (!historyList_ || historyShown_ == historySerial_) return;
    historyShown_ = historySerial_;
    while (QLayoutItem* item = historyList_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (history_.changes.empty()) {
        historyList_->addWidget(
            wrapped(QStringLiteral("Change a condition to see which way the equilibrium moves, and why."), Qb::text()));
        return;
    }
    for (const auto& change : history_.changes) {
        historyList_->addWidget(wrapped(disturbanceLabel(change.disturbance, equilibrium()) + QStringLiteral(": ") +
                                            shiftWords(change.shift),
                                        Qb::text(rgba(colours::dark)).withWeight(700)));
        historyList_->addWidget(script(change.explanation, Qb::small(rgba(colours::body))));
        historyList_->addSpacing(10);
    }
}

std::vector<LabControl> RatesTool::labControls() const {
    auto* self = const_cast<RatesTool*>(this);
    auto number = [](const char* id, const char* label, std::function<double()> value, double min, double max,
                         double step, const char* unit, const QString& mode, std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(value),
                                   .min = min, .max = max, .step = step, .set = std::move(set),
                                   .unit = QString::fromUtf8(unit), .mode = mode});
    };
    auto action = [](const char* id, const QString& label, const QString& mode, std::function<void()> run,
                         QObject* anchor = nullptr) {
        return LabControl::action(
            {.id = QString::fromUtf8(id), .label = label, .run = std::move(run), .mode = mode, .anchor = anchor});
    };
    LabOptions sizes;
    for (ChipSize s : kChipSizes) sizes.emplace_back(chipKey(s), chipLabel(s));
    LabOptions reactions;
    for (const Equilibrium& e : equilibria()) reactions.emplace_back(e.key, e.name);
    const Equilibrium& chosen = equilibrium();
    std::vector<LabControl> controls{
        screen_->modeControl(),
        number("conc", "Acid concentration", [self] { return self->conc_; }, 0.5, 2, 0.25, "mol/dm³", kRates,
               [self](double v) { self->setConc(v); }),
        number("temp", "Temperature", [self] { return self->temp_; }, 20, 60, 5, "°C", kRates,
               [self](double v) { self->setTemp(v); }),
        number("mass", "Mass of marble", [self] { return self->mass_; }, 0.1, 0.4, 0.05, "g", kRates,
               [self](double v) { self->setMass(v); }),
        LabControl::choice({.id = QStringLiteral("size"), .label = QStringLiteral("Size of the marble pieces"),
                            .value = [self] { return chipKey(self->size_); }, .options = sizes,
                            .set = [self](const QString& key) {
                                if (const auto s = chipFromKey(key)) self->setSize(*s);
                            },
                            .mode = kRates}),
        action("start", running() ? QStringLiteral("Pause") : QStringLiteral("Start the reaction"), kRates,
               [self] { self->startOrPause(); }, startButton_.data()),
        action("keep", QStringLiteral("Keep this curve"), kRates, [self] { self->keep(); }, keepButton_.data()),
        action("clear_kept", QStringLiteral("Clear kept curves"), kRates, [self] { self->clearKept(); }),
        number("dh", "Enthalpy change ΔH", [self] { return self->energy_.dh; }, -300, 300, 10, "kJ/mol", kEnergy,
               [self](double v) { self->setDh(v); }),
        number("ea", "Activation energy Ea", [self] { return self->energy_.ea; }, 20, 320, 10, "kJ/mol", kEnergy,
               [self](double v) { self->setEa(v); }),
        LabControl::toggle({.id = QStringLiteral("catalyst"), .label = QStringLiteral("Add a catalyst"),
                            .value = [self] { return self->energy_.catalyst; },
                            .set = [self](bool on) { self->setCatalyst(on); }, .mode = kEnergy,
                            .anchor = catalystSwitch_.data()}),
        LabControl::choice({.id = QStringLiteral("equilibrium"), .label = QStringLiteral("The equilibrium"),
                            .value = [self] { return self->equilibrium().key; }, .options = reactions,
                            .set = [self](const QString& key) {
                                const auto& table = equilibria();
                                for (std::size_t i = 0; i < table.size(); ++i)
                                    if (table[i].key == key) self->chooseReaction(int(i));
                            },
                            .mode = kEquilibrium}),
    };
    const std::array<const char*, 7> ids{"hotter", "cooler", "more_pressure", "less_pressure", "add_reactant",
                                         "remove_product", "add_catalyst"};
    for (std::size_t i = 0; i < kDisturbances.size(); ++i) {
        const Disturbance d = kDisturbances[i];
        controls.push_back(action(ids[i], disturbanceLabel(d, chosen), kEquilibrium, [self, d] { self->disturb(d); },
                                  changeButtons_[i].data()));
    }
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> RatesTool::labReadings() const {
    const RateRun run = now();
    const EnergyProfile& e = energy_;
    const Equilibrium& q = equilibrium();
    QStringList keptLabels;
    for (const RateRun& k : kept_) keptLabels << k.label();
    const QString state = running()       ? QStringLiteral("running")
                          : time_ >= 299  ? QStringLiteral("finished (300 s)")
                          : time_ > 0     ? QStringLiteral("paused")
                                          : QStringLiteral("not started");
    QString last = QStringLiteral("none yet");
    if (!history_.changes.empty()) {
        const auto& c = history_.changes.front();
        last = disturbanceName(c.disturbance) + QStringLiteral(": ") + shiftName(c.shift) + QStringLiteral(". ") + c.explanation;
    }
    QObject* drawing = screen_ ? screen_->canvas() : nullptr;
    std::vector<LabReading> readings{
        {.id = QStringLiteral("gas"), .label = gasLabel(time_), .value = text(f(run.volume(time_)) + QStringLiteral(" cm³")),
         .mode = kRates},
        {.id = QStringLiteral("running"), .label = QStringLiteral("The reaction"), .value = text(state), .mode = kRates,
         .anchor = startButton_.data()},
        {.id = QStringLiteral("rate0"), .label = QStringLiteral("Rate at the start"),
         .value = text(f(run.rate(0), 2) + QStringLiteral(" cm³/s")), .mode = kRates},
        {.id = QStringLiteral("final"), .label = QStringLiteral("In the end"),
         .value = text(f(mass_ / 100 * 24000) + QStringLiteral(" cm³")), .mode = kRates},
        {.id = QStringLiteral("finished"), .label = QStringLiteral("Nearly over by"),
         .value = text(f(run.finished(), 0) + QStringLiteral(" s")), .mode = kRates},
        {.id = QStringLiteral("kept"), .label = QStringLiteral("Curves kept for comparison"),
         .value = text(keptLabels.isEmpty() ? QStringLiteral("none") : keptLabels.join(QStringLiteral("; "))), .mode = kRates,
         .anchor = drawing},
        {.id = QStringLiteral("heat"), .label = e.heatLabel(), .value = text(f(e.dh, 0) + QStringLiteral(" kJ/mol")),
         .mode = kEnergy},
        {.id = QStringLiteral("hump"), .label = e.catalyst ? QStringLiteral("Ea with the catalyst") : QStringLiteral("Ea"),
         .value = text(f(e.shownEa(), 0) + QStringLiteral(" kJ/mol")), .mode = kEnergy},
        {.id = QStringLiteral("reverse"), .label = QStringLiteral("Ea of the reverse reaction"),
         .value = text(f(e.reverseEa(), 0) + QStringLiteral(" kJ/mol")), .mode = kEnergy, .anchor = reverseLine_.data()},
        {.id = QStringLiteral("equation"), .label = QStringLiteral("The equation"),
         .value = text(q.equation + QStringLiteral(", ΔH = ") + f(q.dH, 0) + QStringLiteral(" kJ/mol; moles of gas: ") +
                       QString::number(q.gasLeft) + QStringLiteral(" left, ") + QString::number(q.gasRight) +
                       QStringLiteral(" right")),
         .mode = kEquilibrium, .anchor = equation_.data()},
        {.id = QStringLiteral("position"), .label = QStringLiteral("Where the equilibrium lies"),
         .value = text(positionText(history_.position)), .mode = kEquilibrium, .anchor = drawing},
        {.id = QStringLiteral("last_change"), .label = QStringLiteral("The last change"), .value = text(last),
         .mode = kEquilibrium, .anchor = historyBox_.data()},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> RatesTool::labDemos() const {
    LabStep watch = demoStep("Watch the syringe fill.", {}, "start", nullptr);
    watch.wait = 8500;
    LabStep powder = demoStep("Now crush the same marble to powder: far more surface for the acid to reach.",
                              {{"size", "powder"}}, "start", nullptr);
    powder.wait = 8500;
    return {
        {QStringLiteral("What speeds a reaction up"),
         {demoStep("Marble chips, 0.25 g, in acid of 1 mol/dm³ at 20 °C. The carbon dioxide goes into a gas syringe.",
                   {{"mode", "rates"}, {"conc", "1"}, {"temp", "20"}, {"mass", "0.25"}, {"size", "chips"}}, nullptr, nullptr),
          watch,
          demoStep("Fast at first, then slower as the marble is used up, and it stops at 60 cm³.", {}, nullptr, "final"),
          demoStep("Keep that curve to compare.", {}, "keep", nullptr),
          powder,
          demoStep("A much steeper start, 6 cm³/s instead of 1.5. But the same 60 cm³ in the end: the mass of marble decides "
                   "how much gas, not how fast.",
                   {}, nullptr, "rate0", "think"),
          demoStep("Warm the acid by 10 °C and the rate doubles again, to 12 cm³/s: faster particles collide more often, and "
                   "more of them with enough energy.",
                   {{"temp", "30"}}, nullptr, "rate0", "proud")}},
        {QStringLiteral("Energy profiles and catalysts"),
         {demoStep("An exothermic reaction: ΔH = −90 kJ/mol. The products sit lower than the reactants, and heat is given out.",
                   {{"mode", "energy"}, {"catalyst", "false"}, {"ea", "120"}, {"dh", "-90"}}, nullptr, "heat"),
          demoStep("The hump is the activation energy, 120 kJ/mol: the least energy colliding particles need to react.", {},
                   nullptr, "hump", "think"),
          demoStep("Add a catalyst. It gives the reaction another path with a lower hump, about 66 kJ/mol, so more collisions "
                   "succeed. ΔH does not change.",
                   {{"catalyst", "true"}}, nullptr, "hump"),
          demoStep("Make it endothermic, ΔH = +40 kJ/mol: the products sit higher now, and heat is taken in.",
                   {{"catalyst", "false"}, {"dh", "40"}}, nullptr, "heat"),
          demoStep("The reverse reaction climbs from the products to the same peak: $E_a - \\Delta H = 120 - 40 = 80$ kJ/mol.",
                   {}, nullptr, "reverse", "proud")}},
        {QStringLiteral("Le Chatelier's principle: the Haber process"),
         {demoStep("The Haber process: nitrogen and hydrogen make ammonia, and the forward reaction gives out heat, ΔH = "
                   "−92 kJ/mol.",
                   {{"mode", "equilibrium"}, {"equilibrium", "haber"}}, nullptr, nullptr),
          demoStep("Raise the pressure. There are 4 moles of gas on the left and 2 on the right, so the equilibrium moves right "
                   "to lower the pressure: more ammonia.",
                   {}, "more_pressure", "position"),
          demoStep("Raise the temperature. The backward reaction takes in heat, so it is favoured: the equilibrium moves left, "
                   "and there is less ammonia.",
                   {}, "hotter", "position", "think"),
          demoStep("Take the ammonia away as it forms: more is made to replace it, so the equilibrium moves right.", {},
                   "remove_product", "position"),
          demoStep("A catalyst speeds both reactions equally: equilibrium comes sooner, but it does not move. So industry uses "
                   "about 450 °C, 200 atm and iron: a fair yield, made fast enough.",
                   {}, "add_catalyst", nullptr, "proud")}},
    };
}

} // namespace qb::rates
