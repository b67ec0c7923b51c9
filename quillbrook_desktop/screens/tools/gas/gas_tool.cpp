#include "quillbrook_desktop/screens/tools/gas/gas_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/gas/gas_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::gas {

namespace {

const QString kExplore = QStringLiteral("explore");
const QString kRuleLabel = QStringLiteral("The law");
const QString kConstantLabel = QStringLiteral("What stays the same");

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QString temperatureText(double kelvin) { return g3Trimmed(kelvin) + QStringLiteral(" K = ") + g3Trimmed(kelvin - 273) + QStringLiteral(" \u00B0C"); }

QString heldNote(GasLaw law, double volume, double temperature) {
    switch (law) {
    case GasLaw::boyle:
        return QStringLiteral("Temperature held at ") + g3Trimmed(temperature) + QStringLiteral(" K (") + g3Trimmed(temperature - 273) +
               QStringLiteral(" \u00B0C).");
    case GasLaw::pressure: return QStringLiteral("Volume held at ") + g3Trimmed(volume) + QStringLiteral(" dm\u00B3: the can is sealed.");
    case GasLaw::charles: return QStringLiteral("Pressure held at ") + g3Trimmed(100) + QStringLiteral(" kPa: the piston moves freely.");
    case GasLaw::general: return {};
    }
    return {};
}

} // namespace

GasTool::GasTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), particles_(startingParticles()), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    practice_ = new PracticeState(
        ownQuestionRules<GasQuestion>(answerFirstRules()), seed,
        this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    texts.wrongTyped = QStringLiteral("Not quite. Remember the kelvin, then try again; or use Show me.");
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Gas laws"),
         .subtitle = QStringLiteral("Squeeze, heat and cool a gas: Boyle's law, Charles's law, the pressure law, and the general gas "
                                    "equation"),
         .colour = QColor::fromRgba(colours::tool),
         .icon = QStringLiteral("bubble_chart"),
         .modes = {{.name = kExplore, .label = QStringLiteral("Explore"), .left = [this] { return exploreLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintMode(p, r); }},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

GasTool::~GasTool() {
    frames_.stop();
    labDetach();
}

void GasTool::setFrames(TickerFactory tickers, const Clock* clock) {
    frames_.setSources(std::move(tickers), clock);
    followMotion();
}

const GasQuestion& GasTool::question() const { return practice_->questionAs<GasQuestion>(); }

void GasTool::chooseLaw(GasLaw law) {
    law_ = law;
    volume_ = 1;
    temperature_ = 300;
    changed();
}

void GasTool::setVolume(double dm3) {
    volume_ = safeClamp(dm3, 0.4, 2);
    changed();
}

void GasTool::setTemperature(double kelvin) {
    temperature_ = safeClamp(kelvin, 150, 600);
    changed();
}

QList<QWidget*> GasTool::exploreLeft() {
    lawChips_ = new QWidget;
    auto* wrap = new WrapLayout(6, 6, lawChips_);
    for (GasLaw law : kLaws) wrap->addWidget(sectionChip(lawLabel(law), law == law_, [this, law] { chooseLaw(law); }));
    rule_ = wrapping({}, Qb::text());
    volumeRow_ = new SliderRow({.label = QStringLiteral("Volume (move the piston)"), .value = volume_, .min = 0.4, .max = 2,
                                .divisions = 16, .unit = QStringLiteral("dm\u00B3"), .colour = QColor::fromRgba(colours::tool),
                                .onChanged = [this](double v) { setVolume(std::round(v * 10) / 10); }});
    temperatureRow_ = new SliderRow({.label = QStringLiteral("Temperature"), .value = temperature_, .min = 150, .max = 600,
                                     .divisions = 45, .colour = QColor::fromRgba(colours::red), .valueText = temperatureText(temperature_),
                                     .onChanged = [this](double v) { setTemperature(std::round(v)); }, .typedUnit = QStringLiteral("K")});
    note_ = wrapping({}, Qb::small());
    const QColor ink = QColor::fromRgba(colours::ink);
    pressureTile_ = new ResultTile(QStringLiteral("Pressure"), {}, std::nullopt, QColor::fromRgba(colours::tool));
    volumeTile_ = new ResultTile(QStringLiteral("Volume"), {}, std::nullopt, ink);
    temperatureTile_ = new ResultTile(QStringLiteral("Temperature"), {}, std::nullopt, ink);
    lawLine_ = wrapping({}, Qb::text(ink).withSize(14).withWeight(600).withHeight(1.5));
    auto* why = wrapping(QStringLiteral("The particles hit the walls more often when they are squeezed together, and harder when they "
                                        "are hotter: that is the pressure."),
                         Qb::small());
    auto* panel = new Panel(stackedColumn({{0, tilesRow({pressureTile_, volumeTile_, temperatureTile_})},
                                           {0, dividerBand()},
                                           {0, new LabMark(kConstantLabel, lawLine_)},
                                           {8, why}}));
    fill();
    return {lawChips_, stackedColumn({{8, new LabMark(kRuleLabel, rule_)}, {10, volumeRow_}, {0, temperatureRow_}, {0, note_}}),
            stackedColumn({{10, panel}})};
}

void GasTool::paintMode(QPainter& painter, const QRectF& area) {
    if (screen_->mode() != kExplore) return;
    painter.save();
    painter.translate(area.topLeft());
    paintGas(painter, area.size(), gas(), law_, particles_, &still_);
    painter.restore();
}

void GasTool::onFrame(qint64 elapsedMs) {
    const double dt = double(elapsedMs - lastMs_) / 1000;
    lastMs_ = elapsedMs;
    if (screen_->mode() != kExplore) return;
    // After a pause or a stall the particles do not jump.
    if (!(dt > 0) || dt > 0.2) return;
    stepParticles(particles_, dt, temperature_);
    ++frame_;
    // Only the drawing moves: the column stays as it is.
    if (screen_->canvas()) screen_->canvas()->update();
}

void GasTool::followMotion() {
    const bool motion = PrefsScope::motionIfProvided(this);
    if (motion && !frames_.running()) {
        lastMs_ = 0;
        frames_.start();
    } else if (!motion && frames_.running()) {
        frames_.stop();
    }
}

void GasTool::rebuild() {
    followMotion();
    fill();
    screen_->refresh();
}

void GasTool::fill() {
    const Gas g = gas();
    if (lawChips_) markChosen(lawChips_, lawLabel(law_));
    if (rule_) rule_->setText(lawRule(law_));
    if (volumeRow_) {
        volumeRow_->setValue(volume_, g3Trimmed(volume_) + QStringLiteral(" dm\u00B3"));
        volumeRow_->setVisible(law_ == GasLaw::boyle || law_ == GasLaw::general);
    }
    if (temperatureRow_) {
        temperatureRow_->setValue(temperature_, temperatureText(temperature_));
        temperatureRow_->setVisible(law_ != GasLaw::boyle);
    }
    if (note_) {
        note_->setText(heldNote(law_, volume_, temperature_));
        note_->setVisible(!note_->text().isEmpty());
    }
    if (pressureTile_) pressureTile_->setValue(g3Trimmed(g.pressure) + QStringLiteral(" kPa"));
    if (volumeTile_) volumeTile_->setValue(g3Trimmed(g.volume) + QStringLiteral(" dm\u00B3"));
    if (temperatureTile_) temperatureTile_->setValue(g3Trimmed(g.temperature) + QStringLiteral(" K"));
    if (lawLine_) lawLine_->setText(lawLine(law_, g));
}

std::vector<LabControl> GasTool::labControls() const {
    auto* self = const_cast<GasTool*>(this);
    LabOptions laws;
    for (GasLaw law : kLaws) laws.emplace_back(lawKey(law), lawLabel(law));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("law"),
                            .label = QStringLiteral("The gas law (choosing one starts again at 100 kPa, 1 dm\u00B3, 300 K)"),
                            .value = [self] { return lawKey(self->law_); }, .options = laws,
                            .set = [self](const QString& v) {
                                if (auto law = lawOfKey(v)) self->chooseLaw(*law);
                            },
                            .mode = kExplore}),
        // Offered under every law, also where no slider shows them.
        LabControl::number({.id = QStringLiteral("volume"), .label = QStringLiteral("Volume (move the piston)"),
                            .value = [self] { return self->volume_; }, .min = 0.4, .max = 2, .step = 0.1,
                            .set = [self](double v) { self->setVolume(v); }, .unit = QStringLiteral("dm\u00B3"), .mode = kExplore,
                            .anchor = volumeRow_ && volumeRow_->isVisible() ? static_cast<QObject*>(volumeRow_.data())
                                                                          : static_cast<QObject*>(volumeTile_.data())}),
        LabControl::number({.id = QStringLiteral("temperature"), .label = QStringLiteral("Temperature"),
                            .value = [self] { return self->temperature_; }, .min = 150, .max = 600, .step = 10,
                            .set = [self](double v) { self->setTemperature(v); }, .unit = QStringLiteral("K"), .mode = kExplore,
                            .anchor = temperatureRow_ && temperatureRow_->isVisible() ? static_cast<QObject*>(temperatureRow_.data())
                                                                                      : static_cast<QObject*>(temperatureTile_.data())}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> GasTool::labReadings() const {
    const Gas g = gas();
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("rule"), .label = kRuleLabel, .value = s(lawLabel(law_) + QStringLiteral(": ") + lawRule(law_)),
         .mode = kExplore},
        {.id = QStringLiteral("pressure"), .label = QStringLiteral("Pressure"), .value = s(g3Trimmed(g.pressure) + QStringLiteral(" kPa")),
         .mode = kExplore},
        {.id = QStringLiteral("volume_now"), .label = QStringLiteral("Volume"), .value = s(g3Trimmed(g.volume) + QStringLiteral(" dm\u00B3")),
         .mode = kExplore, .anchor = volumeTile_.data()},
        {.id = QStringLiteral("temperature_now"), .label = QStringLiteral("Temperature"),
         .value = s(g3Trimmed(g.temperature) + QStringLiteral(" K (") + g3Trimmed(g.temperature - 273) + QStringLiteral(" \u00B0C)")),
         .mode = kExplore, .anchor = temperatureTile_.data()},
        {.id = QStringLiteral("constant"), .label = kConstantLabel, .value = s(constantText(law_, g)), .mode = kExplore},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> GasTool::labDemos() const {
    return {
        {QStringLiteral("Boyle's law: squeeze the gas"),
         {demoStep("Boyle's law: a fixed mass of gas kept at 300 K. Now it is 100 kPa in 1 dm\u00B3.",
                   {{"mode", "explore"}, {"law", "boyle"}}, nullptr, "pressure"),
          demoStep("Push the piston in to half the volume. The particles hit the walls twice as often, so the pressure doubles: 200 kPa.",
                   {{"volume", "0.5"}}, nullptr, "pressure", "think"),
          demoStep("Pull it out to 2 dm\u00B3: the pressure halves, to 50 kPa. P \u00D7 V stays 100 at every volume.", {{"volume", "2"}},
                   nullptr, "constant"),
          demoStep("So P is inversely proportional to V: a graph of P against 1/V is a straight line through the origin.", {}, nullptr,
                   nullptr, "proud")}},
        {QStringLiteral("Charles's law and absolute zero"),
         {demoStep("Charles's law: the pressure held at 100 kPa, the piston free to move. At 300 K the gas fills 1 dm\u00B3.",
                   {{"mode", "explore"}, {"law", "charles"}}, nullptr, "volume_now"),
          demoStep("Heat it to 600 K: the particles move faster and push the piston out. Double the absolute temperature, double the "
                   "volume: 2 dm\u00B3.",
                   {{"temperature", "600"}}, nullptr, "volume_now", "think"),
          demoStep("But 600 K is 327 \u00B0C, not twice 27 \u00B0C. The law only works in kelvin: K = \u00B0C + 273.", {}, nullptr,
                   "temperature_now"),
          demoStep("Cool it to 150 K and the volume halves to 0.5 dm\u00B3. Follow the line down and the volume would reach zero at 0 K, "
                   "\u2212273 \u00B0C: absolute zero.",
                   {{"temperature", "150"}}, nullptr, "volume_now", "proud")}},
        {QStringLiteral("The pressure law: a sealed can"),
         {demoStep("The pressure law: a sealed can, so the volume stays 1 dm\u00B3. At 300 K the gas inside is at 100 kPa.",
                   {{"mode", "explore"}, {"law", "pressure"}}, nullptr, "pressure"),
          demoStep("Warm it to 450 K: faster particles hit the walls harder and more often, and the pressure rises to 150 kPa.",
                   {{"temperature", "450"}}, nullptr, "pressure", "think"),
          demoStep("At 600 K, twice the absolute temperature, it is 200 kPa: P \u00F7 T stays the same. That is why an aerosol can must "
                   "never be thrown in a fire.",
                   {{"temperature", "600"}}, nullptr, "pressure", "proud")}},
    };
}

} // namespace qb::gas
