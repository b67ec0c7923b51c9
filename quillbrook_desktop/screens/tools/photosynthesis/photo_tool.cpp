#include "quillbrook_desktop/screens/tools/photosynthesis/photo_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_paint.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QPainter>

#include <cmath>

namespace qb::photo {

namespace {

const QString kPond = QStringLiteral("photosynthesis");
const QString kEnzymes = QStringLiteral("enzymes");

QColor qc(QRgb c) { return QColor::fromRgba(c); }

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

SliderRow* slider(const QString& label, double value, double min, double max, int divisions, std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions,
                          .colour = qc(colours::tool), .onChanged = std::move(onChanged)});
}

QString lightText(const Pondweed& plant) { return num(plant.light()); }

QString activityText(double activity) { return num(activity * 100, 0) + QStringLiteral("%"); }

QString timeLabel(const Enzyme& e) {
    return e.substrate == QStringLiteral("starch") ? QStringLiteral("Starch gone in") : QStringLiteral("Rate (1 \u00F7 time)");
}

QString timeText(const Enzyme& e, double celsius, double ph) {
    const auto time = e.digestTime(celsius, ph);
    if (!time) return QStringLiteral("never");
    if (e.substrate == QStringLiteral("starch")) return num(*time, 0) + QStringLiteral(" s");
    return num(1 / *time, 4) + QStringLiteral(" s\u207B\u00B9");
}

QString doesText(const Enzyme& e) {
    return e.name + QStringLiteral(", in ") + e.place + QStringLiteral(": ") + e.substrate + QStringLiteral(" \u2192 ") + e.products;
}

QString cause(double celsius) { return celsius >= 50 ? QStringLiteral("the heat") : QStringLiteral("the wrong pH"); }

} // namespace

PhotosynthesisTool::PhotosynthesisTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), time_(clock ? clock : &Clock::system()), frames_([this](qint64) { onFrame(); }, std::move(tickers), clock) {
    PracticeSetup setup = ownQuestionRules<PhotoQuestion>(
        {.shortTheirAnswer = true, .questionAnswerReading = false, .workingAfterWrong = false, .openOptions = true});
    // A pick is judged by its place among the options.
    setup.check = [](const PracticeQuestion& q, const QString& given) {
        const auto& question = static_cast<const PhotoQuestion&>(q);
        if (question.isChoice()) return question.choices->indexOf(given) == question.correctIndex;
        return question.check(given);
    };
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    texts.waitingChoice = texts.waiting;
    const PracticeLook look{.texts = texts,
                            .fieldAffixes = [](const PracticeQuestion&) { return std::pair<QString, QString>(); },
                            .rightFill = 0xFFDCFCE7,
                            .wrongFill = 0xFFFFE4E6};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Photosynthesis and enzymes"),
         .subtitle = QStringLiteral("Limiting factors with pondweed and a lamp, and enzymes against temperature and pH"),
         .colour = qc(colours::tool),
         .icon = QStringLiteral("local_florist"),
         .modes = {{.name = kPond, .label = QStringLiteral("Pondweed"), .left = [this] { return photoLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintPond(p, s, plant(), clock_, &still_); })},
                   {.name = kEnzymes, .label = QStringLiteral("Enzymes"), .left = [this] { return enzymeLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintEnzyme(p, s, enzyme(), enzymeTemp_, ph_); })},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) {
             followMotion();
             changed();
         }},
        this);
    fillTool(this, screen_);
}

PhotosynthesisTool::~PhotosynthesisTool() {
    frames_.stop();
    labDetach();
}

void PhotosynthesisTool::setFrames(TickerFactory tickers, const Clock* clock) {
    frames_.setSources(std::move(tickers), clock);
    time_ = clock ? clock : &Clock::system();
    motion_ = false;
    followMotion();
}

const Enzyme& PhotosynthesisTool::enzyme() const { return enzymeTable()[std::size_t(enzyme_)]; }

const PhotoQuestion& PhotosynthesisTool::question() const { return practice_->questionAs<PhotoQuestion>(); }

QList<QWidget*> PhotosynthesisTool::photoLeft() {
    distanceRow_ = slider(QStringLiteral("Lamp distance"), distance_, 5, 50, 45, [this](double v) {
        distance_ = safeClamp(std::round(v), 5, 50);
        changed();
    });
    co2Row_ = slider(QStringLiteral("Sodium hydrogencarbonate (carbon dioxide)"), co2_, 0, 2, 20, [this](double v) {
        co2_ = safeClamp(std::round(v * 10) / 10, 0, 2);
        changed();
    });
    waterRow_ = slider(QStringLiteral("Water temperature"), waterTemp_, 5, 50, 45, [this](double v) {
        waterTemp_ = safeClamp(std::round(v), 5, 50);
        changed();
    });
    bubblesTile_ = new ResultTile(QStringLiteral("Bubbles a minute"), {}, std::nullopt, qc(colours::tool));
    lightTile_ = new ResultTile(QStringLiteral("Light intensity"), {}, std::nullopt, qc(colours::ink));
    limiting_ = wrapping({}, Qb::text().withWeight(700));
    lightLine_ = new WorkingLine(QStringLiteral("Light intensity \u221D 1/d\u00B2 (100 at 10 cm)"), {});
    auto* equation = new ScriptText(QStringLiteral("6CO\u2082 + 6H\u2082O \u2192 C\u2086H\u2081\u2082O\u2086 + 6O\u2082, in light, with chlorophyll"));
    equation->setStyle(Qb::text(qc(colours::ink)).withSize(15).withWeight(500));
    auto* note = wrapping(QStringLiteral("The rate is held back by whichever factor is in shortest supply: the limiting factor. Raising "
                                         "any other does nothing until that one is raised. On the graph, the rising part is limited "
                                         "by light; where it levels off, something else is."),
                          Qb::small());
    auto* panel = new Panel(stackedColumn({{0, tilesRow({bubblesTile_, lightTile_})},
                                           {8, limiting_},
                                           {0, dividerBand()},
                                           {0, lightLine_},
                                           {4, equation},
                                           {8, note}}));
    fill();
    return {distanceRow_, co2Row_, waterRow_, stackedColumn({{8, panel}})};
}

QList<QWidget*> PhotosynthesisTool::enzymeLeft() {
    QList<QWidget*> chips;
    for (std::size_t i = 0; i < enzymeTable().size(); ++i)
        chips << sectionChip(enzymeTable()[i].name, int(i) == enzyme_, [this, i] {
            enzyme_ = int(i);
            changed();
        });
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(6, 6, box);
    for (QWidget* chip : chips) wrap->addWidget(chip);
    enzymeChips_ = box;
    does_ = wrapping({}, Qb::small());
    tempRow_ = slider(QStringLiteral("Temperature"), enzymeTemp_, 0, 70, 70, [this](double v) {
        enzymeTemp_ = safeClamp(std::round(v), 0, 70);
        changed();
    });
    phRow_ = slider(QStringLiteral("pH"), ph_, 1, 12, 22, [this](double v) {
        ph_ = safeClamp(std::round(v * 2) / 2, 1, 12);
        changed();
    });
    activityTile_ = new ResultTile(QStringLiteral("Activity"), {}, std::nullopt, qc(colours::tool));
    timeTile_ = new ResultTile(timeLabel(enzyme()), {}, std::nullopt, qc(colours::ink));
    sentence_ = wrapping({}, Qb::text().withWeight(700));
    auto* note = wrapping(QStringLiteral("An enzyme is a protein catalyst. Its substrate fits its active site like a key in a lock; "
                                         "warmth makes the molecules meet more often, but too much heat, or the wrong pH, bends the "
                                         "lock out of shape."),
                          Qb::small());
    auto* panel = new Panel(stackedColumn({{0, tilesRow({activityTile_, timeTile_})}, {8, sentence_}, {8, note}}));
    fill();
    return {enzymeChips_, stackedColumn({{8, does_}, {8, tempRow_}, {0, phRow_}, {8, panel}})};
}

void PhotosynthesisTool::onFrame() {
    clock_ = double(time_->monotonicMs() - motionStartMs_) / 1000;
    // Only the pond moves: the column stays as it is.
    if (screen_->canvas()) screen_->canvas()->update();
}

void PhotosynthesisTool::followMotion() {
    const bool motion = PrefsScope::motionIfProvided(this);
    if (motion && !motion_) {
        motion_ = true;
        motionStartMs_ = time_->monotonicMs();
        clock_ = 0;
    } else if (!motion && motion_) {
        motion_ = false;  // the clock keeps its last value: the bubbles stand still
    }
    const bool run = motion_ && screen_ && screen_->mode() == kPond && isVisible();
    if (run && !frames_.running()) frames_.start();
    else if (!run && frames_.running()) frames_.stop();
}

void PhotosynthesisTool::showEvent(QShowEvent* event) {
    View::showEvent(event);
    followMotion();
}

void PhotosynthesisTool::hideEvent(QHideEvent* event) {
    View::hideEvent(event);
    followMotion();
}

void PhotosynthesisTool::rebuild() {
    followMotion();
    fill();
    screen_->refresh();
}

void PhotosynthesisTool::fill() {
    const Pondweed p = plant();
    if (distanceRow_) distanceRow_->setValue(distance_, num(distance_) + QStringLiteral(" cm"));
    if (co2Row_) co2Row_->setValue(co2_, num(co2_) + QStringLiteral("%"));
    if (waterRow_) waterRow_->setValue(waterTemp_, num(waterTemp_) + QStringLiteral(" \u00B0C"));
    if (bubblesTile_) bubblesTile_->setValue(num(p.rate()));
    if (lightTile_) lightTile_->setValue(lightText(p));
    if (limiting_) limiting_->setText(p.limiting());
    if (lightLine_) lightLine_->setText(QStringLiteral("(10 \u00F7 ") + num(distance_) + QStringLiteral(")\u00B2 \u00D7 100 = ") + lightText(p));

    const Enzyme& e = enzyme();
    if (enzymeChips_) markChosen(enzymeChips_, e.name);
    if (does_) does_->setText(doesText(e) + QStringLiteral("."));
    if (tempRow_) tempRow_->setValue(enzymeTemp_, num(enzymeTemp_) + QStringLiteral(" \u00B0C"));
    if (phRow_) phRow_->setValue(ph_, num(ph_));
    if (activityTile_) activityTile_->setValue(activityText(e.activity(enzymeTemp_, ph_)));
    if (timeTile_) {
        timeTile_->setLabel(timeLabel(e));
        timeTile_->setValue(timeText(e, enzymeTemp_, ph_));
    }
    if (sentence_) {
        if (e.denatured(enzymeTemp_, ph_))
            sentence_->setText(QStringLiteral("Denatured: ") + cause(enzymeTemp_) +
                               QStringLiteral(" has changed the shape of the active site, so the substrate no longer fits. Cooling or "
                                              "changing the pH back does not mend it."));
        else if (enzymeTemp_ >= 20)
            sentence_->setText(QStringLiteral("Best near 37 \u00B0C, body temperature, and near pH ") + num(e.bestPh) + QStringLiteral("."));
        else sentence_->setText(QStringLiteral("Cold: the enzyme is not damaged, only slow; it speeds up again when warmed."));
    }
}

std::vector<LabControl> PhotosynthesisTool::labControls() const {
    auto* self = const_cast<PhotosynthesisTool*>(this);
    LabOptions enzymes;
    for (const Enzyme& e : enzymeTable()) enzymes.emplace_back(e.key, e.name);
    const auto number = [self](const char* id, const char* label, double* field, double min, double max, double step, const char* unit,
                               const QString& mode) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = [field] { return *field; },
                                   .min = min, .max = max, .step = step,
                                   .set = [self, field](double v) {
                                       *field = v;
                                       self->changed();
                                   },
                                   .unit = QString::fromUtf8(unit), .mode = mode});
    };
    return {
        screen_->modeControl(),
        number("distance", "Lamp distance", &self->distance_, 5, 50, 1, "cm", kPond),
        number("co2", "Sodium hydrogencarbonate (carbon dioxide)", &self->co2_, 0, 2, 0.1, "%", kPond),
        number("water_temp", "Water temperature", &self->waterTemp_, 5, 50, 1, "\u00B0C", kPond),
        LabControl::choice({.id = QStringLiteral("enzyme"), .label = QStringLiteral("The enzyme"),
                            .value = [self] { return self->enzyme().key; }, .options = enzymes,
                            .set = [self](const QString& key) {
                                for (std::size_t i = 0; i < enzymeTable().size(); ++i)
                                    if (enzymeTable()[i].key == key) self->enzyme_ = int(i);
                                self->changed();
                            },
                            .mode = kEnzymes}),
        number("e_temp", "Temperature", &self->enzymeTemp_, 0, 70, 1, "\u00B0C", kEnzymes),
        number("ph", "pH", &self->ph_, 1, 12, 0.5, "", kEnzymes),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> PhotosynthesisTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const Pondweed p = plant();
    const Enzyme& e = enzyme();
    QString state;
    if (e.denatured(enzymeTemp_, ph_)) state = QStringLiteral("denatured by ") + cause(enzymeTemp_);
    else state = enzymeTemp_ >= 20 ? QStringLiteral("working") : QStringLiteral("cold: slow, not damaged");
    std::vector<LabReading> readings{
        {.id = QStringLiteral("bubbles"), .label = QStringLiteral("Bubbles a minute"), .value = s(num(p.rate())), .mode = kPond},
        {.id = QStringLiteral("light"), .label = QStringLiteral("Light intensity"), .value = s(lightText(p) + QStringLiteral(" (100 at 10 cm)")),
         .mode = kPond},
        {.id = QStringLiteral("limiting"), .label = QStringLiteral("What is holding it back"), .value = s(p.limiting()), .mode = kPond,
         .anchor = limiting_.data()},
        {.id = QStringLiteral("enzyme_does"), .label = QStringLiteral("What it does"),
         .value = s(doesText(e) + QStringLiteral("; best near 37 \u00B0C and pH ") + num(e.bestPh)), .mode = kEnzymes,
         .anchor = does_.data()},
        {.id = QStringLiteral("activity"), .label = QStringLiteral("Activity"), .value = s(activityText(e.activity(enzymeTemp_, ph_))),
         .mode = kEnzymes},
        {.id = QStringLiteral("time"), .label = timeLabel(e), .value = s(timeText(e, enzymeTemp_, ph_)), .mode = kEnzymes},
        {.id = QStringLiteral("state"), .label = QStringLiteral("The enzyme now"), .value = s(state), .mode = kEnzymes,
         .anchor = sentence_.data()},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> PhotosynthesisTool::labDemos() const {
    return {
        {QStringLiteral("Limiting factors with pondweed"),
         {demoStep("Pondweed under a lamp 40 cm away, in water at 25 \u00B0C with 1% hydrogencarbonate for carbon dioxide. Count the "
                   "oxygen bubbles: 2.3 a minute.",
                   {{"mode", "photosynthesis"}, {"co2", "1"}, {"water_temp", "25"}, {"distance", "40"}}, nullptr, "bubbles"),
          demoStep("Halve the distance to 20 cm. Light falls off with the square of the distance, so it is 4 times as bright, and the "
                   "bubbles come 4 times as fast: 9.2 a minute. Light was the limiting factor.",
                   {{"distance", "20"}}, nullptr, "bubbles", "think"),
          demoStep("Closer still, 10 cm: the rate rises to 25.9, but not 4 times. Now carbon dioxide is holding it back.",
                   {{"distance", "10"}}, nullptr, "limiting"),
          demoStep("Double the hydrogencarbonate: 29.5 a minute. Light and carbon dioxide are plentiful now, so temperature sets the "
                   "pace.",
                   {{"co2", "2"}}, nullptr, "limiting"),
          demoStep("Warm the water to 32 \u00B0C: the enzymes of photosynthesis work faster, 48 bubbles a minute.",
                   {{"water_temp", "32"}}, nullptr, "bubbles"),
          demoStep("Too hot, 45 \u00B0C: the enzymes are being damaged, and the rate falls to 16.3 whatever the light. The rate is set "
                   "by whichever factor is in shortest supply.",
                   {{"water_temp", "45"}}, nullptr, "bubbles", "proud")}},
        {QStringLiteral("Enzymes, temperature and pH"),
         {demoStep("Salivary amylase, from the mouth, digesting starch at 37 \u00B0C and pH 7: full activity, the starch gone in 60 s.",
                   {{"mode", "enzymes"}, {"enzyme", "amylase"}, {"e_temp", "37"}, {"ph", "7"}}, nullptr, "activity"),
          demoStep("Cool it to 20 \u00B0C. The molecules meet less often, so it slows to 31%, and the starch takes 195 s. The enzyme "
                   "is not damaged, only slow.",
                   {{"e_temp", "20"}}, nullptr, "time", "think"),
          demoStep("Heat it to 50 \u00B0C: the active site changes shape, the starch no longer fits, and nothing happens. It is "
                   "denatured, and cooling it again does not mend it.",
                   {{"e_temp", "50"}}, nullptr, "activity"),
          demoStep("Back to 37 \u00B0C, but at pH 2, as in the stomach: the acid denatures amylase too.",
                   {{"e_temp", "37"}, {"ph", "2"}}, nullptr, "activity"),
          demoStep("Pepsin, the stomach's own enzyme, works best right there, at pH 2.", {{"enzyme", "pepsin"}}, nullptr, "activity",
                   "proud")}},
    };
}

} // namespace qb::photo
