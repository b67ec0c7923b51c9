#include "quillbrook_desktop/screens/tools/energy/energy_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/energy/energy_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCheckBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qb::energy {

namespace {

const QString kHeat = QStringLiteral("heat");
const QString kBonds = QStringLiteral("bonds");
const QString kHess = QStringLiteral("hess");
const QString kHeatLabel = QStringLiteral("Heat, q = mcΔT");
const QString kAmount = QStringLiteral("Amount");
const QString kDataBook = QStringLiteral("Data book");

template <typename T>
std::size_t indexOf(const std::vector<T>& list, const QString& id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return list.size();
}

ScriptText* smallScript(QRgb colour = colours::muted) {
    auto* text = new ScriptText;
    text->setStyle(Qb::small(rgb(colour)));
    return text;
}

// The heat line: m × 4.2 × |ΔT| = q.
QString heatText(const HeatRun& r) {
    return num(r.mass) + QStringLiteral(" g × 4.2 J/g/°C × ") + placesText(std::abs(r.change), 1) + QStringLiteral(" °C = ") +
           comma(r.heat()) + QStringLiteral(" J");
}

QString legText(const QList<HessTerm>& leg) {
    return HessCycle::terms(leg) + QStringLiteral(" = ") + signed3(HessCycle::sum(leg)) + QStringLiteral(" kJ");
}

} // namespace

EnergyTool::EnergyTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    PracticeLook look;
    look.hintFor = [](const PracticeQuestion& q) {
        return static_cast<const EnergyQuestion&>(q).needsSign ? QStringLiteral("With its sign: −57.1 or +25.6") : QString();
    };
    look.verdict = [](const PracticeState& s) {
        const auto& q = s.questionAs<EnergyQuestion>();
        return q.verdict(s.picked() ? *s.picked() : s.checked(), s.right().value_or(false));
    };
    practice_ = new PracticeState(ownQuestionRules<EnergyQuestion>({.workingAfterWrong = true}), seed, this);
    watch(practice_);
    auto drawing = [this](QPainter& p, const QRectF& r) { paintMode(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Energy changes"),
         .subtitle = QStringLiteral("Heats of neutralisation, combustion and solution measured, bond energies, and Hess's law"),
         .colour = rgb(colours::tool),
         .icon = QStringLiteral("local_fire_department"),
         .modes = {{.name = kHeat, .label = QStringLiteral("Calorimetry"), .left = [this] { return heatLeft(); }, .paint = drawing},
                   {.name = kBonds, .label = QStringLiteral("Bond energies"), .left = [this] { return bondsLeft(); },
                    .paint = drawing},
                   {.name = kHess, .label = QStringLiteral("Hess's law"), .left = [this] { return hessLeft(); }, .paint = drawing},
                   practiseMode(*practice_, look, look.texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

EnergyTool::~EnergyTool() { labDetach(); }

const EnergyQuestion& EnergyTool::question() const { return practice_->questionAs<EnergyQuestion>(); }

WorkingLine* EnergyTool::dhLine() const { return dhLine_; }

HeatRun EnergyTool::run() const {
    switch (experiment_) {
    case Calorimetry::neutralisation: return neutralise(acid(), conc_, volume_);
    case Calorimetry::combustion: return burnFuel(fuel(), burnt_, canWater_, losses_);
    case Calorimetry::dissolving: break;
    }
    return dissolveSalt(salt(), dissolved_, cupWater_);
}

void EnergyTool::setExperiment(Calorimetry e) {
    experiment_ = e;
    changed();
}

void EnergyTool::setAcid(const QString& id) {
    if (const std::size_t i = indexOf(acids(), id); i < acids().size()) acid_ = i;
    changed();
}

void EnergyTool::setFuel(const QString& id) {
    if (const std::size_t i = indexOf(fuels(), id); i < fuels().size()) fuel_ = i;
    changed();
}

void EnergyTool::setSalt(const QString& id) {
    if (const std::size_t i = indexOf(salts(), id); i < salts().size()) salt_ = i;
    changed();
}

void EnergyTool::setReaction(const QString& id) {
    if (const std::size_t i = indexOf(bondReactions(), id); i < bondReactions().size()) reaction_ = i;
    changed();
}

void EnergyTool::setCycle(const QString& id) {
    if (const std::size_t i = indexOf(hessCycles(), id); i < hessCycles().size()) cycle_ = i;
    changed();
}

void EnergyTool::setStage(Stage s) {
    stage_ = s;
    changed();
}

// The settings stay inside their sliders' ranges, so no run divides by zero.
void EnergyTool::setConc(double v) {
    conc_ = safeClamp(v, 0.5, 2);
    changed();
}
void EnergyTool::setVolume(double v) {
    volume_ = safeClamp(v, 25, 100);
    changed();
}
void EnergyTool::setBurnt(double v) {
    burnt_ = safeClamp(v, 0.1, 0.8);
    changed();
}
void EnergyTool::setCanWater(double v) {
    canWater_ = safeClamp(v, 100, 400);
    changed();
}
void EnergyTool::setLosses(bool on) {
    losses_ = on;
    changed();
}
void EnergyTool::setDissolved(double v) {
    dissolved_ = safeClamp(v, 1, 10);
    changed();
}
void EnergyTool::setCupWater(double v) {
    cupWater_ = safeClamp(v, 50, 200);
    changed();
}

QList<QWidget*> EnergyTool::heatLeft() {
    const QColor tool = rgb(colours::tool);
    QList<QWidget*> experiments;
    for (Calorimetry e : kExperiments)
        experiments << sectionChip(experimentLabel(e), e == experiment_, [this, e] { setExperiment(e); });
    experimentChips_ = choiceSection(QStringLiteral("THE EXPERIMENT"), experiments);

    const auto slider = [&](const QString& label, double value, double min, double max, int divisions, double step,
                            void (EnergyTool::*set)(double)) {
        return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions, .colour = tool,
                              .onChanged = [this, step, set](double v) { (this->*set)(toStep(v, step)); }});
    };

    QList<QWidget*> acidChips;
    for (const HeatAcid& a : acids()) acidChips << sectionChip(a.name, false, [this, id = a.id] { setAcid(id); });
    acidChips_ = choiceSection(QStringLiteral("THE ACID"), acidChips);
    concRow_ = slider(QStringLiteral("Sodium hydroxide concentration"), conc_, 0.5, 2, 6, 0.25, &EnergyTool::setConc);
    volumeRow_ = slider(QStringLiteral("Volume of each solution"), volume_, 25, 100, 3, 25, &EnergyTool::setVolume);
    acidNote_ = smallScript();
    acidBox_ = stackedColumn({{0, acidChips_}, {0, concRow_}, {0, volumeRow_}, {0, acidNote_}});

    QList<QWidget*> fuelChips;
    for (const HeatFuel& f : fuels()) fuelChips << sectionChip(f.name, false, [this, id = f.id] { setFuel(id); });
    fuelChips_ = choiceSection(QStringLiteral("THE FUEL"), fuelChips);
    burntRow_ = slider(QStringLiteral("Fuel burnt"), burnt_, 0.1, 0.8, 35, 0.02, &EnergyTool::setBurnt);
    canRow_ = slider(QStringLiteral("Water in the can"), canWater_, 100, 400, 30, 10, &EnergyTool::setCanWater);
    lossesSwitch_ = new QCheckBox(QStringLiteral("Heat lost to the air"));
    connect(lossesSwitch_, &QCheckBox::toggled, this, [this](bool on) { setLosses(on); });
    lossesNote_ = wrappedText({}, Qb::small());
    fuelBox_ = stackedColumn({{0, fuelChips_},
                              {0, burntRow_},
                              {0, canRow_},
                              {4, lossesSwitch_},
                              {2, lossesNote_},
                              {8, wrappedText(QStringLiteral("The fuel burnt is the burner weighed before and after."), Qb::small())}});

    QList<QWidget*> saltChips;
    for (const HeatSalt& s : salts()) saltChips << sectionChip(s.name, false, [this, id = s.id] { setSalt(id); });
    saltChips_ = choiceSection(QStringLiteral("THE SALT"), saltChips);
    dissolvedRow_ = slider(QStringLiteral("Mass dissolved"), dissolved_, 1, 10, 18, 0.5, &EnergyTool::setDissolved);
    cupRow_ = slider(QStringLiteral("Water in the cup"), cupWater_, 50, 200, 15, 10, &EnergyTool::setCupWater);
    saltBox_ = stackedColumn({{0, saltChips_}, {0, dissolvedRow_}, {0, cupRow_}});

    changeTile_ = new ResultTile(QStringLiteral("Temperature change"), {}, std::nullopt, rgb(colours::red));
    dhTile_ = new ResultTile(QStringLiteral("ΔH"), {}, std::nullopt, tool);
    heatLine_ = new WorkingLine(kHeatLabel, {});
    amountLine_ = new WorkingLine(kAmount, {});
    dhLine_ = new WorkingLine({}, {}, true);
    bookNote_ = smallScript(colours::body);
    auto* panel = new Panel(stackedColumn({{0, tilesRow({changeTile_, dhTile_})},
                                           {0, dividerBand()},
                                           {0, new LabMark(kHeatLabel, heatLine_)},
                                           {0, new LabMark(kAmount, amountLine_)},
                                           {0, dhLine_},
                                           {8, new LabMark(kDataBook, bookNote_)}}));
    fill();
    return {experimentChips_, stackedColumn({{2, acidBox_}, {0, fuelBox_}, {0, saltBox_}}), stackedColumn({{10, panel}})};
}

QList<QWidget*> EnergyTool::bondsLeft() {
    QList<QWidget*> reactions;
    for (const BondReaction& r : bondReactions()) reactions << sectionChip(r.name, false, [this, id = r.id] { setReaction(id); });
    reactionChips_ = choiceSection(QStringLiteral("THE REACTION"), reactions);
    QList<QWidget*> stages;
    for (Stage s : kStages) stages << sectionChip(stageLabel(s), false, [this, s] { setStage(s); });
    stageChips_ = choiceSection(QStringLiteral("THE DIAGRAM SHOWS"), stages);
    bondsEquation_ = new ScriptText;
    bondsEquation_->setStyle(Qb::text(rgb(colours::ink)).withWeight(700).withSize(17));
    brokenTile_ = new ResultTile(QStringLiteral("Bonds broken"), {}, std::nullopt, rgb(colours::red));
    madeTile_ = new ResultTile(QStringLiteral("Bonds made"), {}, std::nullopt, rgb(colours::green));
    bondsDhTile_ = new ResultTile(QStringLiteral("ΔH from bond energies"), {}, QString(), rgb(colours::tool));
    brokenLine_ = new WorkingLine(QStringLiteral("Broken (taken in)"), {});
    madeLine_ = new WorkingLine(QStringLiteral("Made (given out)"), {});
    bondsDhLine_ = new WorkingLine(QStringLiteral("ΔH = broken − made"), {}, true);
    bondsNote_ = smallScript();
    bondList_ = wrappedText({}, Qb::small(rgb(colours::body)));
    auto* panel = new Panel(stackedColumn({{0, bondsEquation_},
                                           {8, tilesRow({brokenTile_, madeTile_})},
                                           {8, bondsDhTile_},
                                           {0, dividerBand()},
                                           {0, brokenLine_},
                                           {0, madeLine_},
                                           {0, bondsDhLine_},
                                           {6, bondsNote_}}));
    fill();
    return {reactionChips_, stageChips_, panel,
            stackedColumn({{12, new StyledLabel(QStringLiteral("BOND ENERGIES USED, kJ/mol"), Qb::label())}, {4, bondList_}})};
}

QList<QWidget*> EnergyTool::hessLeft() {
    QList<QWidget*> cycles;
    for (const HessCycle& c : hessCycles()) cycles << sectionChip(c.name, false, [this, id = c.id] { setCycle(id); });
    cycleChips_ = choiceSection(QStringLiteral("THE CYCLE"), cycles);
    cycleEquation_ = new ScriptText;
    cycleEquation_->setStyle(Qb::text(rgb(colours::ink)).withWeight(700).withSize(16));
    leftTile_ = new ResultTile({}, {}, std::nullopt, rgb(colours::tool));
    rightTile_ = new ResultTile({}, {}, std::nullopt, rgb(colours::tool));
    hessDhTile_ = new ResultTile(QStringLiteral("ΔH by Hess's law"), {}, QString(), rgb(colours::blue));
    dataLine_ = new WorkingLine({}, {});
    ruleLine_ = new WorkingLine({}, {}, true);
    cycleNote_ = smallScript();
    auto* panel = new Panel(stackedColumn({{0, cycleEquation_},
                                           {8, tilesRow({leftTile_, rightTile_})},
                                           {8, hessDhTile_},
                                           {0, dividerBand()},
                                           {0, dataLine_},
                                           {0, ruleLine_},
                                           {6, cycleNote_}}));
    fill();
    return {cycleChips_, panel,
            stackedColumn({{12, wrappedText(QStringLiteral("Hess's law: the enthalpy change from the same start to the same finish "
                                                        "is the same, whatever the route. So ΔH round the cycle equals ΔH "
                                                        "straight across."),
                                         Qb::small())}})};
}

void EnergyTool::paintMode(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.translate(area.topLeft());
    const QString& mode = screen_->mode();
    const QSizeF size = area.size();
    const QRectF region(QPointF(0, 0), size);
    if (mode == kHeat) {
        const QString equation = experiment_ == Calorimetry::neutralisation ? acid().equation
                                 : experiment_ == Calorimetry::combustion   ? fuel().equation
                                                                            : salt().equation;
        const HeatRun r = run();
        // Only the experiment, ΔT, the mass, the equation and the losses
        // change the bench.
        const QString key = QStringLiteral("heat|%1|%2|%3|%4|%5")
                                .arg(experimentName(experiment_))
                                .arg(r.change)
                                .arg(r.mass)
                                .arg(equation)
                                .arg(losses_);
        drawing_.paint(painter, region, key, [&](QPainter& p) { paintBench(p, size, experiment_, r, equation, losses_); });
    } else if (mode == kBonds) {
        drawing_.paint(painter, region, QStringLiteral("bonds|") + reaction().id + u'|' + stageName(stage_),
                       [&](QPainter& p) { paintLadder(p, size, reaction(), stage_); });
    } else if (mode == kHess) {
        drawing_.paint(painter, region, QStringLiteral("hess|") + cycle().id,
                       [&](QPainter& p) { paintCycle(p, size, cycle()); });
    }
    painter.restore();
}

void EnergyTool::rebuild() {
    fill();
    screen_->refresh();
}

void EnergyTool::fill() {
    // The calorimetry column, in place.
    const HeatRun r = run();
    if (experimentChips_) markChosen(experimentChips_, experimentLabel(experiment_));
    if (acidBox_) acidBox_->setVisible(experiment_ == Calorimetry::neutralisation);
    if (fuelBox_) fuelBox_->setVisible(experiment_ == Calorimetry::combustion);
    if (saltBox_) saltBox_->setVisible(experiment_ == Calorimetry::dissolving);
    if (acidChips_) markChosen(acidChips_, acid().name);
    if (fuelChips_) markChosen(fuelChips_, fuel().name);
    if (saltChips_) markChosen(saltChips_, salt().name);
    if (concRow_) concRow_->setValue(conc_, num(conc_) + QStringLiteral(" mol/dm³"));
    if (volumeRow_) volumeRow_->setValue(volume_, num(volume_) + QStringLiteral(" cm³"));
    if (burntRow_) burntRow_->setValue(burnt_, num(burnt_) + QStringLiteral(" g"));
    if (canRow_) canRow_->setValue(canWater_, num(canWater_) + QStringLiteral(" g"));
    if (dissolvedRow_) dissolvedRow_->setValue(dissolved_, num(dissolved_) + QStringLiteral(" g"));
    if (cupRow_) cupRow_->setValue(cupWater_, num(cupWater_) + QStringLiteral(" g"));
    if (lossesSwitch_) {
        const QSignalBlocker quiet(lossesSwitch_);
        lossesSwitch_->setChecked(losses_);
    }
    if (lossesNote_)
        lossesNote_->setText(losses_ ? QStringLiteral("As in a school laboratory: 40% of the heat misses the water")
                                     : QStringLiteral("Ideal: every joule warms the water"));
    if (acidNote_)
        acidNote_->setText(acid().basicity == 2
                               ? QStringLiteral("The sulphuric acid at ") + num(conc_ / 2) +
                                     QStringLiteral(" mol/dm³: it is dibasic (H₂SO₄ gives two H⁺), so half the concentration "
                                                    "neutralises the alkali exactly.")
                               : QStringLiteral("The acid at ") + num(conc_) +
                                     QStringLiteral(" mol/dm³ too, so neither is left over. Polystyrene lets little heat out."));
    const bool warmed = r.change >= 0;
    if (changeTile_) {
        changeTile_->setValue(signed1(r.change) + QStringLiteral(" °C"));
        changeTile_->setColour(rgb(warmed ? colours::red : colours::blue));
    }
    if (dhTile_) dhTile_->setValue(signed3(r.dh()) + QStringLiteral(" kJ/mol"));
    if (heatLine_) heatLine_->setText(heatText(r));
    if (amountLine_) amountLine_->setText(r.amountText);
    if (dhLine_) {
        dhLine_->setLabel(warmed ? QStringLiteral("ΔH = −q ÷ n") : QStringLiteral("ΔH = +q ÷ n"));
        dhLine_->setText((warmed ? QStringLiteral("−") : QStringLiteral("+")) + num(r.heat() / 1000, 3) + QStringLiteral(" kJ ÷ ") +
                         num(r.moles, 4) + QStringLiteral(" mol = ") + signed3(r.dh()) + QStringLiteral(" kJ/mol ") + r.perText);
    }
    if (bookNote_) {
        QString note;
        switch (experiment_) {
        case Calorimetry::dissolving:
            note = warmed ? QStringLiteral("The salt gave heat to the water: exothermic, so ΔH is negative.")
                          : QStringLiteral("The salt took heat from the water: endothermic, so ΔH is positive.");
            break;
        case Calorimetry::combustion:
            note = losses_ ? QStringLiteral("Less than the data book: heat warms the air, the can and the thermometer, and some "
                                            "fuel burns to soot, so less reaches the water.")
                           : QStringLiteral("With no heat lost, the result matches the data book, to the rounding of the "
                                            "thermometer reading.");
            break;
        case Calorimetry::neutralisation:
            note = acid().weak ? QStringLiteral("Less exothermic than −57.3 kJ/mol: some of the energy goes into ionising the "
                                                "weak acid.")
                               : QStringLiteral("Every strong acid with a strong alkali gives about −57 kJ/mol: the reaction is "
                                                "always H⁺ + OH⁻ → H₂O.");
            break;
        }
        bookNote_->setText(QStringLiteral("Data book: ") + signed3(r.dataBook) + QStringLiteral(" kJ/mol. ") + note);
    }

    // The bonds column.
    const BondReaction& b = reaction();
    if (reactionChips_) markChosen(reactionChips_, b.name);
    if (stageChips_) markChosen(stageChips_, stageLabel(stage_));
    if (bondsEquation_) bondsEquation_->setText(b.equation);
    if (brokenTile_) brokenTile_->setValue(u'+' + comma(b.brokenEnergy()) + QStringLiteral(" kJ"));
    if (madeTile_) madeTile_->setValue(QStringLiteral("−") + comma(b.madeEnergy()) + QStringLiteral(" kJ"));
    if (bondsDhTile_) {
        bondsDhTile_->setValue(signed3(b.dh()) + QStringLiteral(" kJ"));
        bondsDhTile_->setNote(b.dh() >= 0 ? QStringLiteral("Endothermic: breaking the old bonds takes in more than making the "
                                                           "new ones gives out.")
                                          : QStringLiteral("Exothermic: making the new bonds gives out more than breaking the "
                                                           "old ones takes in."));
    }
    if (brokenLine_)
        brokenLine_->setText(BondReaction::terms(b.broken) + QStringLiteral(" = ") + comma(b.brokenEnergy()) + QStringLiteral(" kJ"));
    if (madeLine_) madeLine_->setText(BondReaction::terms(b.made) + QStringLiteral(" = ") + comma(b.madeEnergy()) + QStringLiteral(" kJ"));
    if (bondsDhLine_)
        bondsDhLine_->setText(comma(b.brokenEnergy()) + QStringLiteral(" − ") + comma(b.madeEnergy()) + QStringLiteral(" = ") +
                              signed3(b.dh()) + QStringLiteral(" kJ"));
    if (bondsNote_) {
        bondsNote_->setText(b.note);
        bondsNote_->setVisible(!b.note.isEmpty());
    }
    if (bondList_) bondList_->setText(b.bondList(QStringLiteral("   ·   ")));

    // The Hess column.
    const HessCycle& c = cycle();
    if (cycleChips_) markChosen(cycleChips_, c.name);
    if (cycleEquation_) cycleEquation_->setText(c.equation);
    if (leftTile_) {
        leftTile_->setLabel(c.leftLabel());
        leftTile_->setValue(signed3(c.leftSum()) + QStringLiteral(" kJ"));
    }
    if (rightTile_) {
        rightTile_->setLabel(c.rightLabel());
        rightTile_->setValue(signed3(c.rightSum()) + QStringLiteral(" kJ"));
    }
    if (hessDhTile_) {
        hessDhTile_->setValue(signed3(c.dh()) + QStringLiteral(" kJ/mol"));
        hessDhTile_->setNote(QStringLiteral("Data book: ") + signed3(c.dataBook) + QStringLiteral(" kJ/mol"));
    }
    if (dataLine_) {
        QStringList data;
        for (const auto* leg : {&c.leftLeg, &c.rightLeg})
            for (const HessTerm& t : *leg) data << t.species + u' ' + signed3(t.perMole);
        dataLine_->setLabel(c.formation ? QStringLiteral("Enthalpies of formation") : QStringLiteral("Enthalpies of combustion"));
        dataLine_->setText(data.join(QStringLiteral(", ")));
    }
    if (ruleLine_) {
        ruleLine_->setLabel(c.ruleLabel());
        ruleLine_->setText(c.subtraction());
    }
    if (cycleNote_) cycleNote_->setText(c.note);
}

std::vector<LabControl> EnergyTool::labControls() const {
    auto* self = const_cast<EnergyTool*>(this);
    const auto options = [](const auto& list) {
        LabOptions out;
        for (const auto& item : list) out.emplace_back(item.id, item.name);
        return out;
    };
    LabOptions experiments, stages;
    for (Calorimetry e : kExperiments) experiments.emplace_back(experimentName(e), experimentLabel(e));
    for (Stage s : kStages) stages.emplace_back(stageName(s), stageLabel(s));
    const auto choice = [](const char* id, const char* label, std::function<QString()> get, LabOptions opts,
                           std::function<void(const QString&)> set, const QString& mode) {
        return LabControl::choice({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(get),
                                   .options = std::move(opts), .set = std::move(set), .mode = mode});
    };
    const auto number = [self](const char* id, const char* label, double EnergyTool::*field, double min, double max, double step,
                               void (EnergyTool::*set)(double), const char* unit) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->*field; }, .min = min, .max = max, .step = step,
                                   .set = [self, set](double v) { (self->*set)(v); }, .unit = QString::fromUtf8(unit),
                                   .mode = kHeat});
    };
    return {
        screen_->modeControl(),
        choice("experiment", "The experiment", [self] { return experimentName(self->experiment_); }, experiments,
               [self](const QString& v) {
                   for (Calorimetry e : kExperiments)
                       if (experimentName(e) == v) self->setExperiment(e);
               },
               kHeat),
        choice("acid", "The acid", [self] { return self->acid().id; }, options(acids()), [self](const QString& v) { self->setAcid(v); },
               kHeat),
        number("conc", "Sodium hydroxide concentration", &EnergyTool::conc_, 0.5, 2, 0.25, &EnergyTool::setConc, "mol/dm³"),
        number("volume", "Volume of each solution", &EnergyTool::volume_, 25, 100, 25, &EnergyTool::setVolume, "cm³"),
        choice("fuel", "The fuel", [self] { return self->fuel().id; }, options(fuels()), [self](const QString& v) { self->setFuel(v); },
               kHeat),
        number("burnt", "Fuel burnt", &EnergyTool::burnt_, 0.1, 0.8, 0.02, &EnergyTool::setBurnt, "g"),
        number("can", "Water in the can", &EnergyTool::canWater_, 100, 400, 10, &EnergyTool::setCanWater, "g"),
        LabControl::toggle({.id = QStringLiteral("losses"), .label = QStringLiteral("Heat lost to the air"),
                            .value = [self] { return self->losses_; }, .set = [self](bool on) { self->setLosses(on); },
                            .mode = kHeat}),
        choice("salt", "The salt", [self] { return self->salt().id; }, options(salts()), [self](const QString& v) { self->setSalt(v); },
               kHeat),
        number("dissolved", "Mass dissolved", &EnergyTool::dissolved_, 1, 10, 0.5, &EnergyTool::setDissolved, "g"),
        number("cup", "Water in the cup", &EnergyTool::cupWater_, 50, 200, 10, &EnergyTool::setCupWater, "g"),
        choice("reaction", "The reaction", [self] { return self->reaction().id; }, options(bondReactions()),
               [self](const QString& v) { self->setReaction(v); }, kBonds),
        choice("stage", "How far", [self] { return stageName(self->stage_); }, stages,
               [self](const QString& v) {
                   for (Stage s : kStages)
                       if (stageName(s) == v) self->setStage(s);
               },
               kBonds),
        choice("cycle", "The cycle", [self] { return self->cycle().id; }, options(hessCycles()),
               [self](const QString& v) { self->setCycle(v); }, kHess),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> EnergyTool::labReadings() const {
    const HeatRun r = run();
    const BondReaction& b = reaction();
    const HessCycle& c = cycle();
    QObject* bench = screen_->panel();
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const double t = r.finalTemperature();
    std::vector<LabReading> readings{
        {.id = QStringLiteral("thermometer"), .label = QStringLiteral("Thermometer"),
         .value = s(QStringLiteral("from 25.0 °C to ") + placesText(t, 1) + QStringLiteral(" °C (") +
                    (r.change >= 0 ? QStringLiteral("the highest") : QStringLiteral("the lowest")) + QStringLiteral(" reading)")),
         .mode = kHeat, .anchor = bench},
        {.id = QStringLiteral("change"), .label = QStringLiteral("Temperature change"),
         .value = s(signed1(r.change) + QStringLiteral(" °C")), .mode = kHeat},
        {.id = QStringLiteral("heat"), .label = kHeatLabel, .value = s(heatText(r)), .mode = kHeat},
        {.id = QStringLiteral("amount"), .label = kAmount, .value = s(r.amountText), .mode = kHeat},
        {.id = QStringLiteral("dh"), .label = QStringLiteral("ΔH"),
         .value = s(signed3(r.dh()) + QStringLiteral(" kJ/mol ") + r.perText + QStringLiteral(" (") +
                    (r.dh() >= 0 ? QStringLiteral("endothermic: heat taken in") : QStringLiteral("exothermic: heat given out")) +
                    u')'),
         .mode = kHeat},
        {.id = QStringLiteral("book"), .label = kDataBook, .value = s(signed3(r.dataBook) + QStringLiteral(" kJ/mol")), .mode = kHeat},
        {.id = QStringLiteral("broken"), .label = QStringLiteral("Bonds broken"),
         .value = s(u'+' + comma(b.brokenEnergy()) + QStringLiteral(" kJ taken in: ") + BondReaction::terms(b.broken)),
         .mode = kBonds},
        {.id = QStringLiteral("made"), .label = QStringLiteral("Bonds made"),
         .value = s(QStringLiteral("−") + comma(b.madeEnergy()) + QStringLiteral(" kJ given out: ") + BondReaction::terms(b.made)),
         .mode = kBonds},
        {.id = QStringLiteral("dh_bonds"), .label = QStringLiteral("ΔH from bond energies"),
         .value = s(signed3(b.dh()) + QStringLiteral(" kJ (") +
                    (b.dh() >= 0 ? QStringLiteral("endothermic") : QStringLiteral("exothermic")) + u')'),
         .mode = kBonds},
        {.id = QStringLiteral("ladder"), .label = QStringLiteral("The energy diagram"),
         .value = s(QStringLiteral("shows: ") + stageLabel(stage_).toLower()), .mode = kBonds, .anchor = bench},
        {.id = QStringLiteral("leg1"), .label = c.leftLabel(), .value = s(legText(c.leftLeg)), .mode = kHess},
        {.id = QStringLiteral("leg2"), .label = c.rightLabel(), .value = s(legText(c.rightLeg)), .mode = kHess},
        {.id = QStringLiteral("dh_hess"), .label = QStringLiteral("ΔH by Hess's law"),
         .value = s(signed3(c.dh()) + QStringLiteral(" kJ/mol (data book ") + signed3(c.dataBook) + u')'), .mode = kHess},
        {.id = QStringLiteral("cycle_shown"), .label = QStringLiteral("The cycle"),
         .value = s(c.equation + QStringLiteral(", by ") + (c.formation ? QStringLiteral("formation") : QStringLiteral("combustion")) +
                    QStringLiteral(" data")),
         .mode = kHess, .anchor = bench},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> EnergyTool::labDemos() const {
    return {
        {QStringLiteral("Neutralisation in a polystyrene cup"),
         {demoStep("50 cm³ of 1.0 mol/dm³ hydrochloric acid and 50 cm³ of 1.0 mol/dm³ sodium hydroxide, mixed in a polystyrene "
                   "cup. The temperature rises 6.8 °C.",
                   {{"mode", "heat"}, {"experiment", "neutralisation"}, {"acid", "hcl"}, {"conc", "1.0"}, {"volume", "50"}}, nullptr,
                   "change"),
          demoStep("The heat: 100 g of solution × 4.2 J/g/°C × 6.8 °C = 2,856 J.", {}, nullptr, "heat", "think"),
          demoStep("0.05 mol of water formed, so ΔH = −2.856 kJ ÷ 0.05 mol = −57.1 kJ/mol. Negative: heat was given out.", {},
                   nullptr, "dh"),
          demoStep("Double both volumes: twice the heat, but twice the solution to warm, so the rise stays 6.8 °C.",
                   {{"volume", "100"}}, nullptr, "change", "think"),
          demoStep("Ethanoic acid is weak: some of the energy goes into ionising it, so ΔH comes out a little less exothermic, "
                   "about −56 kJ/mol.",
                   {{"acid", "ethanoic"}, {"volume", "50"}}, nullptr, "dh", "proud")}},
        {QStringLiteral("Burning a fuel under a copper can"),
         {demoStep("0.46 g of ethanol, 0.01 mol, burns under 200 g of water. The water warms by 9.8 °C.",
                   {{"mode", "heat"}, {"experiment", "combustion"}, {"fuel", "ethanol"}, {"burnt", "0.46"}, {"can", "200"},
                    {"losses", "true"}},
                   nullptr, "change"),
          demoStep("q = 200 × 4.2 × 9.8 = 8,232 J, so ΔH = −8.232 kJ ÷ 0.01 mol = −823 kJ/mol.", {}, nullptr, "dh", "think"),
          demoStep("The data book says −1,367 kJ/mol. Heat warmed the air and the can, and some ethanol burnt to soot, so less "
                   "reached the water.",
                   {}, nullptr, "book"),
          demoStep("With no heat lost, the rise would be 16.3 °C, and ΔH close to the data book.", {{"losses", "false"}}, nullptr,
                   "dh", "think"),
          demoStep("Butan-1-ol, a bigger molecule, gives out more heat per mole: −2,676 kJ/mol. Each extra CH₂ adds about 650 "
                   "kJ/mol.",
                   {{"fuel", "butanol"}}, nullptr, "book", "proud")}},
        {QStringLiteral("Cold packs and hot packs"),
         {demoStep("8 g of ammonium nitrate, 0.1 mol, dissolves in 100 g of water. The temperature falls 6.1 °C.",
                   {{"mode", "heat"}, {"experiment", "dissolving"}, {"salt", "nh4no3"}, {"dissolved", "8"}, {"cup", "100"}}, nullptr,
                   "change"),
          demoStep("Heat was taken from the water, so ΔH is positive: +25.6 kJ/mol. That is how a cold pack works.", {}, nullptr,
                   "dh", "think"),
          demoStep("Sodium hydroxide does the opposite: 8 g, 0.2 mol, warms the water by 21.2 °C, and ΔH is negative.",
                   {{"salt", "naoh"}}, nullptr, "change", "proud")}},
        {QStringLiteral("Bond energies: break, then make"),
         {demoStep("Hydrogen and chlorine. First every bond in the reactants is broken: H–H and Cl–Cl, 436 + 242 = 678 kJ taken "
                   "in.",
                   {{"mode", "bonds"}, {"reaction", "hcl"}, {"stage", "breaking"}}, nullptr, "broken"),
          demoStep("Then the atoms join as two H–Cl bonds: 2 × 431 = 862 kJ given out.", {{"stage", "making"}}, nullptr, "made"),
          demoStep("More is given out than taken in: ΔH = 678 − 862 = −184 kJ. Exothermic.", {{"stage", "whole"}}, nullptr,
                   "dh_bonds", "think"),
          demoStep("Ammonia breaking up: six N–H bonds take in 2,346 kJ, but only 2,253 kJ comes back. ΔH = +93 kJ: endothermic.",
                   {{"reaction", "split"}}, nullptr, "dh_bonds", "proud")}},
        {QStringLiteral("Hess's law"),
         {demoStep("Carbon cannot be burnt to carbon monoxide alone, so this ΔH cannot be measured. A cycle finds it.",
                   {{"mode", "hess"}, {"cycle", "co"}}, nullptr, "cycle_shown"),
          demoStep("Burn the carbon straight to carbon dioxide: −394 kJ.", {}, nullptr, "leg1"),
          demoStep("Or make carbon monoxide first, then burn it: that second step gives −283 kJ.", {}, nullptr, "leg2", "think"),
          demoStep("Both routes end in the same place with the same total, so ΔH = −394 − (−283) = −111 kJ/mol.", {}, nullptr,
                   "dh_hess", "proud")}},
    };
}

} // namespace qb::energy
