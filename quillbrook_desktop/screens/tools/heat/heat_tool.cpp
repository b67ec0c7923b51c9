#include "quillbrook_desktop/screens/tools/heat/heat_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/heat/heat_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qb::heat {

namespace {

const QString kCurve = QStringLiteral("curve");
const QString kMixtures = QStringLiteral("mixtures");
const QString kStagesLabel = QStringLiteral("The heat for each stage");
const QString kWorkingLabel = QStringLiteral("The working");

double rounded(double x, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(x * scale) / scale;
}

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QString stageText(const Stage& s) { return s.working + QStringLiteral(" = ") + joules(s.energy) + QStringLiteral(" J"); }

LabStep waitAfter(LabStep step, qint64 ms) {
    step.wait = ms;
    return step;
}

} // namespace

HeatTool::HeatTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    practice_ = new PracticeState(
        ownQuestionRules<HeatQuestion>(answerFirstRules()),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    auto drawing = [this](QPainter& p, const QRectF& r) { paintMode(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Heat lab"),
         .subtitle = QStringLiteral("Heat ice to steam and watch the curve, mix hot and cold, and the specific and latent heat questions"),
         .colour = QColor::fromRgba(colours::tool),
         .icon = QStringLiteral("thermostat"),
         .modes = {{.name = kCurve, .label = QStringLiteral("Heating curve"), .left = [this] { return curveLeft(); }, .paint = drawing},
                   {.name = kMixtures, .label = QStringLiteral("Mixtures"), .left = [this] { return mixLeft(); }, .paint = drawing},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

HeatTool::~HeatTool() {
    frames_.stop();
    labDetach();
}

void HeatTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

const HeatQuestion& HeatTool::question() const { return practice_->questionAs<HeatQuestion>(); }

void HeatTool::rewind() {
    frames_.stop();
    supplied_ = 0;
    changed();
}

void HeatTool::setIceMass(double kg) {
    iceMass_ = safeClamp(kg, 0.1, 2);
    rewind();
}

void HeatTool::setStart(double celsius) {
    start_ = safeClamp(celsius, -30, 0);
    rewind();
}

void HeatTool::setEnd(double celsius) {
    end_ = safeClamp(celsius, 100, 140);
    rewind();
}

void HeatTool::setPower(double watts) {
    power_ = safeClamp(watts, 500, 3000);
    changed();
}

void HeatTool::setSupplied(double fraction) {
    frames_.stop();
    supplied_ = safeClamp(fraction, 0, 1);
    changed();
}

void HeatTool::heatOrPause() {
    if (frames_.running()) {
        frames_.stop();
        changed();
        return;
    }
    runFrom_ = supplied_ >= 1 ? 0 : supplied_;
    supplied_ = runFrom_;
    if (PrefsScope::motionIfProvided(this)) frames_.start();
    else supplied_ = 1;  // without motion the heating jumps to its end
    changed();
}

QString HeatTool::heatLabel() const {
    if (frames_.running()) return QStringLiteral("Pause");
    return supplied_ > 0 && supplied_ < 1 ? QStringLiteral("Carry on heating") : QStringLiteral("Heat it");
}

void HeatTool::onFrame(qint64 elapsedMs) {
    // A run always goes at a tenth of all the heat a second, so from x it
    // lasts (1 − x) × 10 s.
    supplied_ = std::min(1.0, runFrom_ + double(elapsedMs) / kRunMs);
    if (supplied_ >= 1) frames_.stop();
    changed();
}

void HeatTool::setMetal(const Stuff& metal) {
    metal_ = metal;
    changed();
}

void HeatTool::setMetalMass(double kg) {
    metalMass_ = safeClamp(kg, 0.05, 1);
    changed();
}

void HeatTool::setMetalTemp(double celsius) {
    metalTemp_ = safeClamp(celsius, 40, 200);
    changed();
}

void HeatTool::setWaterMass(double kg) {
    waterMass_ = safeClamp(kg, 0.05, 1);
    changed();
}

void HeatTool::setWaterTemp(double celsius) {
    waterTemp_ = safeClamp(celsius, 0, 40);
    changed();
}

void HeatTool::setCup(double kg) {
    cup_ = safeClamp(kg, 0, 0.3);
    changed();
}

QList<QWidget*> HeatTool::curveLeft() {
    const QColor red = QColor::fromRgba(colours::tool), blue = QColor::fromRgba(colours::blue);
    massRow_ = new SliderRow({.label = QStringLiteral("Mass of ice"), .value = iceMass_, .min = 0.1, .max = 2, .divisions = 19,
                              .unit = QStringLiteral("kg"), .colour = red,
                              .onChanged = [this](double v) { setIceMass(rounded(v, 1)); }});
    startRow_ = new SliderRow({.label = QStringLiteral("Starting temperature"), .value = start_, .min = -30, .max = 0, .divisions = 30,
                               .unit = QStringLiteral("\u00B0C"), .colour = red,
                               .onChanged = [this](double v) { setStart(std::round(v)); }});
    endRow_ = new SliderRow({.label = QStringLiteral("Heat until the steam is at"), .value = end_, .min = 100, .max = 140,
                             .divisions = 8, .unit = QStringLiteral("\u00B0C"), .colour = red,
                             .onChanged = [this](double v) { setEnd(std::round(v)); }});
    powerRow_ = new SliderRow({.label = QStringLiteral("Heater power"), .value = power_, .min = 500, .max = 3000, .divisions = 25,
                               .unit = QStringLiteral("W"), .colour = blue,
                               .onChanged = [this](double v) { setPower(std::round(v)); }});
    heatButton_ = new QPushButton;
    setButtonKind(heatButton_, ButtonKind::filled);
    connect(heatButton_, &QPushButton::clicked, this, [this] { heatOrPause(); });
    suppliedRow_ = new SliderRow({.label = QStringLiteral("Heat supplied so far"), .value = supplied_, .min = 0, .max = 1,
                                  .colour = blue, .valueText = QStringLiteral("0 J"),
                                  .onChanged = [this](double v) { setSupplied(v); }, .typedUnit = QStringLiteral("J")});
    temperatureTile_ = new ResultTile(QStringLiteral("Temperature"), {}, std::nullopt, red);
    timeTile_ = new ResultTile(QStringLiteral("Time at 2,000 W"), {}, std::nullopt, QColor::fromRgba(colours::ink));
    auto* tiles = new Panel(tilesRow({temperatureTile_, timeTile_}), QMargins(12, 12, 12, 12));

    auto* lines = new QWidget;
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(0);
    for (auto& line : stageLines_) {
        line = new WorkingLine({}, {});
        linesLayout->addWidget(line);
    }
    altogether_ = new WorkingLine(QStringLiteral("Altogether"), {}, true);
    linesLayout->addWidget(altogether_);
    stagesBox_ = new LabMark(kStagesLabel, lines);
    auto* note = wrapping(QStringLiteral("The flat parts: while ice melts or water boils, the heat goes into changing the state, not "
                                         "the temperature. That is latent (\u201Chidden\u201D) heat."),
                          Qb::small());
    fill();
    return {stackedColumn({{0, massRow_}, {0, startRow_}, {0, endRow_}, {0, powerRow_}, {6, heatButton_}, {0, suppliedRow_}}),
            stackedColumn({{0, tiles},
                           {10, new StyledLabel(kStagesLabel.toUpper(), Qb::label())},
                           {4, stagesBox_},
                           {6, note}})};
}

QList<QWidget*> HeatTool::mixLeft() {
    const QColor red = QColor::fromRgba(colours::tool), blue = QColor::fromRgba(colours::blue);
    metalBox_ = new QComboBox;
    metalBox_->setAccessibleName(QStringLiteral("The hot block"));
    for (const Stuff& s : metals()) metalBox_->addItem(s.label(), s.name);
    connect(metalBox_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(metals().size())) setMetal(metals()[std::size_t(index)]);
    });
    auto row = [](const QString& label, double value, double min, double max, int divisions, const QString& unit, const QColor& colour,
                  std::function<void(double)> set) {
        return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions, .unit = unit,
                              .colour = colour, .onChanged = std::move(set)});
    };
    const QString kg = QStringLiteral("kg"), celsius = QStringLiteral("\u00B0C");
    metalMassRow_ = row(QStringLiteral("Its mass"), metalMass_, 0.05, 1, 19, kg, red, [this](double v) { setMetalMass(rounded(v, 2)); });
    metalTempRow_ = row(QStringLiteral("Its temperature"), metalTemp_, 40, 200, 32, celsius, red,
                        [this](double v) { setMetalTemp(std::round(v)); });
    waterMassRow_ = row(QStringLiteral("Mass of water"), waterMass_, 0.05, 1, 19, kg, blue,
                        [this](double v) { setWaterMass(rounded(v, 2)); });
    waterTempRow_ = row(QStringLiteral("Water temperature"), waterTemp_, 0, 40, 40, celsius, blue,
                        [this](double v) { setWaterTemp(std::round(v)); });
    cupRow_ = row(QStringLiteral("Copper calorimeter (0 to leave it out)"), cup_, 0, 0.3, 6, kg, blue,
                  [this](double v) { setCup(rounded(v, 2)); });
    settleTile_ = new ResultTile(QStringLiteral("They settle at"), {}, std::nullopt, red);
    auto* lines = new QWidget;
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(4);
    for (auto& line : workingLines_) {
        line = wrapping({}, Qb::text().withSize(13.5).withHeight(1.45));
        linesLayout->addWidget(line);
    }
    workingBox_ = new LabMark(kWorkingLabel, lines);
    auto* panel = new Panel(stackedColumn({{0, settleTile_},
                                           {0, dividerBand()},
                                           {0, new StyledLabel(kWorkingLabel.toUpper(), Qb::label())},
                                           {4, workingBox_}}));
    fill();
    return {stackedColumn({{0, new StyledLabel(QStringLiteral("The hot block"), Qb::label())}, {4, metalBox_}}),
            stackedColumn({{8, metalMassRow_}, {0, metalTempRow_}, {0, waterMassRow_}, {0, waterTempRow_}, {0, cupRow_}}),
            stackedColumn({{6, panel}})};
}

void HeatTool::paintMode(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.translate(area.topLeft());
    if (screen_->mode() == kCurve) paintCurve(painter, area.size(), stages(), supplied_, power_, &curveScale_);
    else if (screen_->mode() == kMixtures) paintMix(painter, area.size(), mixture());
    painter.restore();
}

void HeatTool::rebuild() {
    // Motion turned off part way: the run jumps to its end. (Read on every
    // rebuild, so a change of the preference rebuilds the tool.)
    const bool motion = PrefsScope::motionIfProvided(this);
    if (frames_.running() && !motion) {
        frames_.stop();
        supplied_ = 1;
    }
    fill();
    screen_->refresh();
}

void HeatTool::fill() {
    // The curve column, in place: a frame of the heating comes here too.
    const auto curve = stages();
    const double total = totalEnergy(curve), q = supplied_ * total;
    const HeatState now = stateAfter(curve, q);
    if (massRow_) massRow_->setValue(iceMass_, sig(iceMass_) + QStringLiteral(" kg"));
    if (startRow_) startRow_->setValue(start_, sig(start_) + QStringLiteral(" \u00B0C"));
    if (endRow_) endRow_->setValue(end_, sig(end_) + QStringLiteral(" \u00B0C"));
    if (powerRow_) powerRow_->setValue(power_, sig(power_) + QStringLiteral(" W"));
    if (heatButton_) {
        const QString label = heatLabel();
        if (heatButton_->text() != label) {
            heatButton_->setText(label);
            heatButton_->setIcon(glyphIcon(frames_.running() ? QStringLiteral("pause") : QStringLiteral("local_fire_department"), Qt::white, 20));
        }
    }
    if (suppliedRow_) {
        // A typed value is in joules of this curve's total.
        const double scale = total > 0 ? total : 1;
        if (suppliedRow_->setup().scale != scale) {
            SliderRowSetup setup = suppliedRow_->setup();
            setup.scale = scale;
            suppliedRow_->setSetup(setup);
        }
        suppliedRow_->setValue(supplied_, joules(q) + QStringLiteral(" J"));
    }
    if (temperatureTile_) {
        temperatureTile_->setValue(sig(now.temperature) + QStringLiteral(" \u00B0C"));
        temperatureTile_->setNote(now.note.isEmpty() ? std::nullopt : std::optional<QString>(now.note));
    }
    const QString at = QStringLiteral("Time at ") + joules(power_) + QStringLiteral(" W");
    if (timeTile_) {
        timeTile_->setLabel(at);
        timeTile_->setValue(sig(q / power_) + QStringLiteral(" s"));
    }
    for (std::size_t i = 0; i < stageLines_.size(); ++i) {
        WorkingLine* line = stageLines_[i];
        if (!line) continue;
        line->setVisible(i < curve.size());
        if (i < curve.size()) {
            line->setLabel(curve[i].label);
            line->setText(stageText(curve[i]));
        }
    }
    if (altogether_)
        altogether_->setText(joules(total) + QStringLiteral(" J, which takes ") + sig(total / power_) + QStringLiteral(" s at ") +
                             joules(power_) + QStringLiteral(" W"));

    // The mixtures column.
    const Mixture mix = mixture();
    if (metalBox_) {
        const QSignalBlocker quiet(metalBox_);
        metalBox_->setCurrentIndex(metalBox_->findData(metal_.name));
    }
    if (metalMassRow_) metalMassRow_->setValue(metalMass_, sig(metalMass_) + QStringLiteral(" kg"));
    if (metalTempRow_) metalTempRow_->setValue(metalTemp_, sig(metalTemp_) + QStringLiteral(" \u00B0C"));
    if (waterMassRow_) waterMassRow_->setValue(waterMass_, sig(waterMass_) + QStringLiteral(" kg"));
    if (waterTempRow_) waterTempRow_->setValue(waterTemp_, sig(waterTemp_) + QStringLiteral(" \u00B0C"));
    if (cupRow_) cupRow_->setValue(cup_, sig(cup_) + QStringLiteral(" kg"));
    if (settleTile_) settleTile_->setValue(sig(mix.finalTemp()) + QStringLiteral(" \u00B0C"));
    const QStringList working = mix.working();
    for (std::size_t i = 0; i < workingLines_.size(); ++i)
        if (auto* line = qobject_cast<StyledLabel*>(workingLines_[i].data())) line->setText(working.value(qsizetype(i)));
}

std::vector<LabControl> HeatTool::labControls() const {
    auto* self = const_cast<HeatTool*>(this);
    LabOptions metalOptions;
    for (const Stuff& s : metals()) metalOptions.emplace_back(s.name, s.label());
    auto number = [](const char* id, const char* label, std::function<double()> get, double min, double max, double step,
                     std::function<void(double)> set, const char* unit, const QString& mode, QPointer<QObject> anchor = {}) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(get), .min = min,
                                   .max = max, .step = step, .set = std::move(set), .unit = QString::fromUtf8(unit), .mode = mode,
                                   .anchor = anchor});
    };
    return {
        screen_->modeControl(),
        number("ice_mass", "Mass of ice", [self] { return self->iceMass_; }, 0.1, 2, 0.1, [self](double v) { self->setIceMass(v); },
               "kg", kCurve),
        number("start", "Starting temperature", [self] { return self->start_; }, -30, 0, 1, [self](double v) { self->setStart(v); },
               "\u00B0C", kCurve),
        number("end", "Heat until the steam is at", [self] { return self->end_; }, 100, 140, 5, [self](double v) { self->setEnd(v); },
               "\u00B0C", kCurve),
        number("power", "Heater power", [self] { return self->power_; }, 500, 3000, 100, [self](double v) { self->setPower(v); }, "W",
               kCurve),
        LabControl::action({.id = QStringLiteral("heat"), .label = heatLabel(), .run = [self] { self->heatOrPause(); }, .mode = kCurve}),
        number("heat_supplied", "Heat supplied so far", [self] { return double(std::lround(100 * self->supplied_)); }, 0, 100, 1,
               [self](double v) { self->setSupplied(v / 100); }, "% of all the heat", kCurve),
        LabControl::choice({.id = QStringLiteral("metal"), .label = QStringLiteral("The hot block"),
                            .value = [self] { return self->metal_.name; }, .options = metalOptions,
                            .set = [self](const QString& v) {
                                if (auto m = metalNamed(v)) self->setMetal(*m);
                            },
                            .mode = kMixtures, .anchor = metalBox_.data()}),
        number("metal_mass", "Its mass", [self] { return self->metalMass_; }, 0.05, 1, 0.05, [self](double v) { self->setMetalMass(v); },
               "kg", kMixtures),
        number("metal_temp", "Its temperature", [self] { return self->metalTemp_; }, 40, 200, 5,
               [self](double v) { self->setMetalTemp(v); }, "\u00B0C", kMixtures),
        number("water_mass", "Mass of water", [self] { return self->waterMass_; }, 0.05, 1, 0.05,
               [self](double v) { self->setWaterMass(v); }, "kg", kMixtures),
        number("water_temp", "Water temperature", [self] { return self->waterTemp_; }, 0, 40, 1,
               [self](double v) { self->setWaterTemp(v); }, "\u00B0C", kMixtures),
        number("cup", "Copper calorimeter (0 to leave it out)", [self] { return self->cup_; }, 0, 0.3, 0.05,
               [self](double v) { self->setCup(v); }, "kg", kMixtures),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> HeatTool::labReadings() const {
    const auto curve = stages();
    const double total = totalEnergy(curve), q = supplied_ * total;
    const HeatState now = stateAfter(curve, q);
    const Mixture mix = mixture();
    QStringList stageTexts;
    for (const Stage& s : curve) stageTexts << s.label + QStringLiteral(": ") + stageText(s);
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("temperature"), .label = QStringLiteral("Temperature"),
         .value = s(sig(now.temperature) + QStringLiteral(" \u00B0C") +
                    (now.note.isEmpty() ? QString() : QStringLiteral(" (") + now.note + u')')),
         .mode = kCurve},
        {.id = QStringLiteral("time"), .label = QStringLiteral("Time at ") + joules(power_) + QStringLiteral(" W"),
         .value = s(sig(q / power_) + QStringLiteral(" s")), .mode = kCurve},
        {.id = QStringLiteral("supplied"), .label = QStringLiteral("Heat supplied so far"),
         .value = s(joules(q) + QStringLiteral(" J of ") + joules(total) + QStringLiteral(" J")), .mode = kCurve,
         .anchor = suppliedRow_.data()},
        {.id = QStringLiteral("stages"), .label = kStagesLabel, .value = s(stageTexts.join(QStringLiteral("; "))), .mode = kCurve},
        {.id = QStringLiteral("settle"), .label = QStringLiteral("They settle at"), .value = s(sig(mix.finalTemp()) + QStringLiteral(" \u00B0C")),
         .mode = kMixtures},
        {.id = QStringLiteral("mix_working"), .label = kWorkingLabel, .value = s(mix.working().join(u' ')), .mode = kMixtures},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> HeatTool::labDemos() const {
    return {
        {QStringLiteral("The heating curve and latent heat"),
         {demoStep("Half a kilogram of ice at \u221220 \u00B0C, heated by a 2000 W heater until the steam reaches 120 \u00B0C.",
                   {{"mode", "curve"}, {"ice_mass", "0.5"}, {"start", "-20"}, {"end", "120"}, {"power", "2000"}}, nullptr, nullptr),
          waitAfter(demoStep("Watch the temperature as the heat goes in.", {}, "heat", nullptr), 10500),
          demoStep("The flat parts are changes of state. Melting the ice takes 0.5 \u00D7 336,000 = 168,000 J, with no rise in "
                   "temperature at all: latent heat.",
                   {{"heat_supplied", "8"}}, nullptr, "temperature", "think"),
          demoStep("Boiling takes far more: 1,130,000 J, over five times what it took to warm the water from 0 \u00B0C to 100 \u00B0C.",
                   {{"heat_supplied", "60"}}, nullptr, "temperature"),
          demoStep("Altogether 1,549,000 J. At 2000 W that takes about 775 s, nearly 13 minutes.", {{"heat_supplied", "100"}}, nullptr,
                   "time", "proud")}},
        {QStringLiteral("Mixtures: heat lost equals heat gained"),
         {demoStep("A copper block, 0.2 kg at 100 \u00B0C, dropped into 0.3 kg of water at 20 \u00B0C.",
                   {{"mode", "mixtures"},
                    {"metal", "copper"},
                    {"metal_mass", "0.2"},
                    {"metal_temp", "100"},
                    {"water_mass", "0.3"},
                    {"water_temp", "20"},
                    {"cup", "0"}},
                   nullptr, "settle"),
          demoStep("Heat lost by the copper equals heat gained by the water: 0.2 \u00D7 400 \u00D7 (100 \u2212 \u03B8) = 0.3 \u00D7 4200 "
                   "\u00D7 (\u03B8 \u2212 20), so \u03B8 = 24.8 \u00B0C. The water hardly warms: its specific heat capacity is over "
                   "ten times copper's.",
                   {}, nullptr, "settle", "think"),
          demoStep("Aluminium, c = 900 J/kg K, holds more than twice as much heat as copper: the same block warms the water to 30 \u00B0C.",
                   {{"metal", "aluminium"}}, nullptr, "settle"),
          demoStep("Put the water in a 0.1 kg copper calorimeter. The can takes some heat too, so they settle a little lower, at "
                   "29.7 \u00B0C.",
                   {{"cup", "0.1"}}, nullptr, "settle", "proud")}},
    };
}

} // namespace qb::heat
