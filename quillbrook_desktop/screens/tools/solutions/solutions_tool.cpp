#include "quillbrook_desktop/screens/tools/solutions/solutions_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/pattern/working_lines.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_paint.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qb::solutions {

namespace {

const QString kMake = QStringLiteral("make");
const QString kDilute = QStringLiteral("dilute");
const QString kPh = QStringLiteral("ph");
const QString kCurve = QStringLiteral("curve");
const QString kPractise = QStringLiteral("practise");

Json text(const QString& s) { return Json(s.toStdString()); }

SliderRow* slider(const QString& label, double min, double max, int divisions, QRgb colour,
                  std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .min = min, .max = max, .divisions = divisions, .colour = QColor::fromRgba(colour),
                          .onChanged = std::move(onChanged)});
}

StyledLabel* wrapped(const QString& words, const TextStyle& style) {
    auto* label = new StyledLabel(words, style);
    label->setWordWrap(true);
    return label;
}

ResultTile* tile(const QString& label, QRgb colour) {
    return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour));
}

// A strength option's key: its shortest decimal text ("0.0001", never an
// exponent form).
QString strengthKey(double c) { return numberText(c); }

} // namespace

SolutionsTool::SolutionsTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<SolutionQuestion>({.workingAfterWrong = false}), seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    const PracticeLook look{.texts = texts};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Solutions and pH"),
         .subtitle = QStringLiteral(
             "Make a standard solution, dilute it, read the pH scale with four indicators, and watch a neutralisation curve"),
         .colour = QColor::fromRgba(colours::tool),
         .icon = QStringLiteral("opacity"),
         .modes = {{.name = kMake,
                    .label = QStringLiteral("Make"),
                    .left = [this] { return makeLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintMake(p, size, made()); })},
                   {.name = kDilute,
                    .label = QStringLiteral("Dilute"),
                    .left = [this] { return diluteLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintDilute(p, size, dilution()); })},
                   {.name = kPh,
                    .label = QStringLiteral("pH"),
                    .left = [this] { return phLeft(); },
                    .paint = areaPainter(
                        [this](QPainter& p, const QSizeF& size) { paintPh(p, size, ph(), solution().name, &phScale_); })},
                   {.name = kCurve,
                    .label = QStringLiteral("Neutralise"),
                    .left = [this] { return curveLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintCurve(p, size, base_, added_, indicator_, &curveChart_);
                    })},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

SolutionsTool::~SolutionsTool() { labDetach(); }

const SolutionQuestion& SolutionsTool::question() const { return practice_->questionAs<SolutionQuestion>(); }

void SolutionsTool::setSolute(int index) {
    solute_ = std::clamp(index, 0, int(solutes().size()) - 1);
    changed();
}
void SolutionsTool::setMass(double grams) {
    mass_ = safeClamp(toStep(grams, 0.5), 0.5, 50);
    changed();
}
void SolutionsTool::setVolume(double cm3) {
    volume_ = safeClamp(toStep(cm3, 50), 50, 1000);
    changed();
}
void SolutionsTool::setStock(double c) {
    stock_ = safeClamp(toStep(c, 0.1), 0.1, 2);
    changed();
}
void SolutionsTool::setPipetted(double cm3) {
    pipetted_ = safeClamp(toStep(cm3, 5), 5, 50);
    changed();
}
void SolutionsTool::setMadeUp(double cm3) {
    madeUp_ = safeClamp(toStep(cm3, 50), 50, 1000);
    changed();
}
void SolutionsTool::setSolution(int index) {
    solution_ = std::clamp(index, 0, int(phSolutions().size()) - 1);
    changed();
}
void SolutionsTool::setStrength(double c) {
    for (double offered : strengths())
        if (offered == c) strength_ = c;
    changed();
}
void SolutionsTool::setBase(double c) {
    for (double offered : baseStrengths())
        if (offered == c) base_ = c;
    changed();
}
void SolutionsTool::setAdded(double cm3) {
    added_ = safeClamp(toStep(cm3, 0.5), 0, 50);
    changed();
}
void SolutionsTool::setIndicator(PhIndicator indicator) {
    indicator_ = indicator;
    changed();
}

QList<QWidget*> SolutionsTool::makeLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < int(solutes().size()); ++i)
        chips << sectionChip(solutes()[std::size_t(i)].name, i == solute_, [this, i] { setSolute(i); });
    soluteChips_ = choiceSection(QStringLiteral("THE SOLUTE"), chips);
    massRow_ = slider(QStringLiteral("Mass of solute"), 0.5, 50, 99, colours::tool, [this](double v) { setMass(v); });
    volumeRow_ = slider(QStringLiteral("Made up to"), 50, 1000, 19, colours::tool, [this](double v) { setVolume(v); });
    amountTile_ = tile(QStringLiteral("Amount"), colours::dark);
    concTile_ = tile(QStringLiteral("Concentration"), colours::tool);
    massConcTile_ = tile(QStringLiteral("Mass concentration"), colours::dark);
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({amountTile_, concTile_})},
         {10, massConcTile_},
         {0, dividerBand()},
         {0, workingLinesColumn(makeLines_)},
         {8, wrapped(QStringLiteral("A standard solution is one whose concentration is known exactly: weigh the solid, dissolve "
                                    "it in a little distilled water, pour it into a volumetric flask with the washings, and make "
                                    "it up to the mark."),
                     Qb::small())}}));
    fill();
    return {soluteChips_, massRow_, volumeRow_, stackedColumn({{6, results}})};
}

QList<QWidget*> SolutionsTool::diluteLeft() {
    stockRow_ = slider(QStringLiteral("Stock concentration"), 0.1, 2, 19, colours::tool, [this](double v) { setStock(v); });
    pipettedRow_ = slider(QStringLiteral("Volume pipetted"), 5, 50, 9, colours::tool, [this](double v) { setPipetted(v); });
    madeUpRow_ = slider(QStringLiteral("Diluted to"), 50, 1000, 19, colours::blue, [this](double v) { setMadeUp(v); });
    newConcTile_ = tile(QStringLiteral("New concentration"), colours::tool);
    factorTile_ = tile(QStringLiteral("Diluted"), colours::dark);
    takenTile_ = tile(QStringLiteral("Amount taken"), colours::dark);
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({newConcTile_, factorTile_})},
         {10, takenTile_},
         {0, dividerBand()},
         {0, workingLinesColumn(diluteLines_)},
         {8, wrapped(QStringLiteral("Diluting adds only water: the amount of solute stays the same, so concentration × volume "
                                    "is the same before and after. V₁ and V₂ only need the same units."),
                     Qb::small())}}));
    fill();
    return {stockRow_, pipettedRow_, madeUpRow_, stackedColumn({{6, results}})};
}

QList<QWidget*> SolutionsTool::phLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < int(phSolutions().size()); ++i)
        chips << sectionChip(phSolutions()[std::size_t(i)].name, i == solution_, [this, i] { setSolution(i); });
    solutionChips_ = choiceSection(QStringLiteral("THE SOLUTION"), chips);
    QList<QWidget*> strengthList;
    for (double c : strengths())
        strengthList << sectionChip(strengthText(c), c == strength_, [this, c] { setStrength(c); });
    strengthChips_ = choiceSection(QStringLiteral("ITS CONCENTRATION"), strengthList);
    strengthSection_ = stackedColumn({{2, strengthChips_}});

    phTile_ = tile(QStringLiteral("pH"), colours::tool);
    hIonTile_ = tile(QStringLiteral("[H⁺]"), colours::dark);
    natureTile_ = tile(QStringLiteral("It is"), colours::dark);
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({phTile_, hIonTile_})},
         {10, natureTile_},
         {0, dividerBand()},
         {0, workingLinesColumn(phLines_)},
         {8, wrapped(QStringLiteral("Below 7 is acidic, 7 is neutral, above 7 is alkaline. Each step of one on the scale is ten "
                                    "times the [H⁺]: pH 2 is ten times as acidic as pH 3."),
                     Qb::small())}}));

    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new StyledLabel(QStringLiteral("THE INDICATORS"), Qb::label()));
    for (std::size_t i = 0; i < kIndicators.size(); ++i) {
        const PhIndicator indicator = kIndicators[i];
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 3, 0, 3);
        line->setSpacing(10);
        swatches_[i] = new ToolCanvas([this, indicator](QPainter& p, const QRectF& area) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(colours::border), 1));
            p.setBrush(argb(colour(indicator, ph())));
            p.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
        });
        swatches_[i]->setFixedSize(16, 16);
        line->addWidget(swatches_[i]);
        line->addWidget(new StyledLabel(label(indicator), Qb::text(QColor::fromRgba(colours::dark)).withSize(13.5)), 1);
        swatchWords_[i] = new StyledLabel({}, Qb::text(QColor::fromRgba(colours::dark)).withSize(13.5).withWeight(700));
        line->addWidget(swatchWords_[i]);
        column->addWidget(row);
    }
    indicatorsPanel_ = new Panel(rows);
    fill();
    return {solutionChips_, strengthSection_, stackedColumn({{10, results}, {10, indicatorsPanel_}})};
}

QList<QWidget*> SolutionsTool::curveLeft() {
    auto* intro = new ScriptText(QStringLiteral("In the flask: 25.0 cm³ of 0.100 mol dm⁻³ hydrochloric acid and a few drops of "
                                                "indicator. In the burette: sodium hydroxide. HCl + NaOH → NaCl + H₂O."));
    intro->setStyle(Qb::small(QColor::fromRgba(0xFF155E75)).withSize(15).withWeight(500));
    auto* introPanel = new Panel(intro, QMargins(14, 14, 14, 14), QColor::fromRgba(0xFFECFEFF), QColor::fromRgba(0xFFA5F3FC));

    QList<QWidget*> bases;
    for (double c : baseStrengths()) bases << sectionChip(strengthText(c), c == base_, [this, c] { setBase(c); });
    baseChips_ = choiceSection(QStringLiteral("NaOH IN THE BURETTE"), bases);
    addedRow_ = slider(QStringLiteral("NaOH added"), 0, 50, 100, colours::tool, [this](double v) { setAdded(v); });
    QList<QWidget*> indicators;
    for (PhIndicator i : kIndicators) indicators << sectionChip(label(i), i == indicator_, [this, i] { setIndicator(i); });
    indicatorChips_ = choiceSection(QStringLiteral("THE INDICATOR"), indicators);

    phNowTile_ = tile(QStringLiteral("pH now"), colours::tool);
    neutralTile_ = tile(QStringLiteral("Neutral at"), colours::dark);
    flaskTile_ = tile(QStringLiteral("The flask"), colours::dark);
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({phNowTile_, neutralTile_})},
         {10, flaskTile_},
         {0, dividerBand()},
         {0, workingLinesColumn(curveLines_)},
         {8, wrapped(QStringLiteral("Near the end point one drop swings the pH by several units. An indicator that changes colour "
                                    "anywhere inside that jump marks the end point."),
                     Qb::small())}}));
    fill();
    return {introPanel, stackedColumn({{10, baseChips_}, {8, addedRow_}}), indicatorChips_, stackedColumn({{10, results}})};
}

void SolutionsTool::rebuild() {
    fill();
    screen_->refresh();
}

void SolutionsTool::fill() {
    const Made m = made();
    markChosen(soluteChips_, m.solute.name);
    if (massRow_) massRow_->setValue(mass_, n(mass_) + QStringLiteral(" g"));
    if (volumeRow_) volumeRow_->setValue(volume_, n(volume_) + QStringLiteral(" cm³"));
    if (amountTile_) amountTile_->setValue(amountText(m));
    if (concTile_) concTile_->setValue(concentrationText(m));
    if (massConcTile_) massConcTile_->setValue(massConcentrationText(m));
    showWorkingLines(makeLines_, makeWorking(m));

    const Dilution d = dilution();
    if (stockRow_) stockRow_->setValue(stock_, n(stock_) + QStringLiteral(" mol/dm³"));
    if (pipettedRow_) pipettedRow_->setValue(pipetted_, n(pipetted_) + QStringLiteral(" cm³"));
    if (madeUpRow_) madeUpRow_->setValue(madeUp_, n(madeUp_) + QStringLiteral(" cm³"));
    if (newConcTile_) newConcTile_->setValue(newConcentrationText(d));
    if (factorTile_) factorTile_->setValue(factorText(d));
    if (takenTile_) takenTile_->setValue(amountTakenText(d));
    showWorkingLines(diluteLines_, diluteWorking(d));

    const PhSolution& s = solution();
    const double p = ph();
    markChosen(solutionChips_, s.name);
    markChosen(strengthChips_, strengthText(strength_));
    if (strengthSection_) strengthSection_->setVisible(s.strong());
    if (phTile_) phTile_->setValue(n(p, 2));
    if (hIonTile_) hIonTile_->setValue(hIonText(p));
    if (natureTile_) natureTile_->setValue(natureWord(p));
    const std::vector<Line> working = phWorking(s, strength_, p);
    showWorkingLines(phLines_, working);
    for (std::size_t i = 0; i < kIndicators.size(); ++i) {
        if (swatches_[i]) swatches_[i]->update();
        if (swatchWords_[i]) swatchWords_[i]->setText(colourWord(kIndicators[i], p));
    }

    const double now = curvePh(base_, added_);
    markChosen(baseChips_, strengthText(base_));
    markChosen(indicatorChips_, label(indicator_));
    if (addedRow_) addedRow_->setValue(added_, n(added_, 1) + QStringLiteral(" cm³"));
    if (phNowTile_) phNowTile_->setValue(n(now, 2));
    if (neutralTile_) neutralTile_->setValue(n(endPoint(base_), 2) + QStringLiteral(" cm³"));
    if (flaskTile_) flaskTile_->setValue(label(indicator_) + QStringLiteral(" is ") + colourWord(indicator_, now));
    showWorkingLines(curveLines_, curveWorking(base_, added_));
}

std::vector<LabControl> SolutionsTool::labControls() const {
    auto* self = const_cast<SolutionsTool*>(this);
    auto number = [](const char* id, const char* label, std::function<double()> value, double min, double max, double step,
                     const char* unit, const QString& mode, std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(value),
                                   .min = min, .max = max, .step = step, .set = std::move(set),
                                   .unit = QString::fromUtf8(unit), .mode = mode});
    };
    LabOptions soluteOptions, solutionOptions, strengthOptions, baseOptions, indicatorOptions;
    for (const Solute& s : solutes()) soluteOptions.emplace_back(s.id, s.name);
    for (const PhSolution& s : phSolutions()) solutionOptions.emplace_back(s.id, s.name);
    for (double c : strengths()) strengthOptions.emplace_back(strengthKey(c), strengthText(c));
    for (double c : baseStrengths()) baseOptions.emplace_back(strengthKey(c), strengthText(c));
    for (PhIndicator i : kIndicators) indicatorOptions.emplace_back(key(i), label(i));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("solute"), .label = QStringLiteral("The solute"),
                            .value = [self] { return self->made().solute.id; }, .options = soluteOptions,
                            .set = [self](const QString& id) {
                                for (std::size_t i = 0; i < solutes().size(); ++i)
                                    if (solutes()[i].id == id) self->setSolute(int(i));
                            },
                            .mode = kMake}),
        number("mass", "Mass of solute", [self] { return self->mass_; }, 0.5, 50, 0.5, "g", kMake,
               [self](double v) { self->setMass(v); }),
        number("volume", "Made up to", [self] { return self->volume_; }, 50, 1000, 50, "cm³", kMake,
               [self](double v) { self->setVolume(v); }),
        number("stock", "Stock concentration", [self] { return self->stock_; }, 0.1, 2, 0.1, "mol/dm³", kDilute,
               [self](double v) { self->setStock(v); }),
        number("pipetted", "Volume pipetted", [self] { return self->pipetted_; }, 5, 50, 5, "cm³", kDilute,
               [self](double v) { self->setPipetted(v); }),
        number("made_up", "Diluted to", [self] { return self->madeUp_; }, 50, 1000, 50, "cm³", kDilute,
               [self](double v) { self->setMadeUp(v); }),
        LabControl::choice({.id = QStringLiteral("solution"), .label = QStringLiteral("The solution"),
                            .value = [self] { return self->solution().id; }, .options = solutionOptions,
                            .set = [self](const QString& id) {
                                for (std::size_t i = 0; i < phSolutions().size(); ++i)
                                    if (phSolutions()[i].id == id) self->setSolution(int(i));
                            },
                            .mode = kPh}),
        LabControl::choice({.id = QStringLiteral("strength"),
                            .label = QStringLiteral("Its concentration (strong acids and alkalis)"),
                            .value = [self] { return strengthKey(self->strength_); }, .options = strengthOptions,
                            .set = [self](const QString& k) {
                                if (const auto c = readDecimal(k)) self->setStrength(*c);
                            },
                            .mode = kPh, .anchor = strengthSection_.data()}),
        LabControl::choice({.id = QStringLiteral("base"), .label = QStringLiteral("NaOH in the burette"),
                            .value = [self] { return strengthKey(self->base_); }, .options = baseOptions,
                            .set = [self](const QString& k) {
                                if (const auto c = readDecimal(k)) self->setBase(*c);
                            },
                            .mode = kCurve}),
        number("added", "NaOH added", [self] { return self->added_; }, 0, 50, 0.5, "cm³", kCurve,
               [self](double v) { self->setAdded(v); }),
        LabControl::choice({.id = QStringLiteral("indicator"), .label = QStringLiteral("The indicator"),
                            .value = [self] { return key(self->indicator_); }, .options = indicatorOptions,
                            .set = [self](const QString& k) {
                                if (const auto i = indicatorFromKey(k)) self->setIndicator(*i);
                            },
                            .mode = kCurve}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> SolutionsTool::labReadings() const {
    const Made m = made();
    const Dilution d = dilution();
    const double p = ph();
    const double now = curvePh(base_, added_);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("amount"), .label = QStringLiteral("Amount"), .value = text(amountText(m)), .mode = kMake,
         .anchor = amountTile_.data()},
        {.id = QStringLiteral("concentration"), .label = QStringLiteral("Concentration"), .value = text(concentrationText(m)),
         .mode = kMake, .anchor = concTile_.data()},
        {.id = QStringLiteral("mass_concentration"), .label = QStringLiteral("Mass concentration"),
         .value = text(massConcentrationText(m)), .mode = kMake, .anchor = massConcTile_.data()},
        {.id = QStringLiteral("new_concentration"), .label = QStringLiteral("New concentration"),
         .value = text(newConcentrationText(d)), .mode = kDilute, .anchor = newConcTile_.data()},
        {.id = QStringLiteral("amount_taken"), .label = QStringLiteral("Amount taken"), .value = text(amountTakenText(d)),
         .mode = kDilute, .anchor = takenTile_.data()},
        {.id = QStringLiteral("factor"), .label = QStringLiteral("Diluted"), .value = text(factorText(d)), .mode = kDilute,
         .anchor = factorTile_.data()},
        {.id = QStringLiteral("ph"), .label = QStringLiteral("pH"), .value = text(n(p, 2)), .mode = kPh,
         .anchor = phTile_.data()},
        {.id = QStringLiteral("h_ion"), .label = QStringLiteral("[H⁺]"), .value = text(hIonText(p)), .mode = kPh,
         .anchor = hIonTile_.data()},
        {.id = QStringLiteral("nature"), .label = QStringLiteral("It is"), .value = text(natureWord(p)), .mode = kPh,
         .anchor = natureTile_.data()},
        {.id = QStringLiteral("indicators"), .label = QStringLiteral("The indicators"), .value = text(indicatorsText(p)),
         .mode = kPh, .anchor = indicatorsPanel_.data()},
        {.id = QStringLiteral("ph_now"), .label = QStringLiteral("pH now"), .value = text(n(now, 2)), .mode = kCurve,
         .anchor = phNowTile_.data()},
        {.id = QStringLiteral("neutral_at"), .label = QStringLiteral("Neutral at"),
         .value = text(n(endPoint(base_), 2) + QStringLiteral(" cm³")), .mode = kCurve, .anchor = neutralTile_.data()},
        {.id = QStringLiteral("flask"), .label = QStringLiteral("The flask"),
         .value = text(label(indicator_) + QStringLiteral(" is ") + colourWord(indicator_, now)), .mode = kCurve,
         .anchor = flaskTile_.data()},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> SolutionsTool::labDemos() const {
    return {
        {QStringLiteral("Making a standard solution"),
         {demoStep("4 g of sodium hydroxide, dissolved and made up to the mark of a 250 cm³ volumetric flask.",
                   {{"mode", "make"}, {"solute", "naoh"}, {"mass", "4"}, {"volume", "250"}}, nullptr, nullptr),
          demoStep("Its molar mass is 23 + 16 + 1 = 40 g/mol, so 4 g is 4 ÷ 40 = 0.1 mol.", {}, nullptr, "amount", "think"),
          demoStep("Concentration is per dm³: 250 cm³ is 0.25 dm³, so 0.1 ÷ 0.25 = 0.4 mol/dm³.", {}, nullptr,
                   "concentration"),
          demoStep("The same 4 g made up to a full dm³ is four times as dilute: 0.1 mol/dm³.", {{"volume", "1000"}}, nullptr,
                   "concentration"),
          demoStep("In grams per dm³ it is 4 g/dm³: mol/dm³ × molar mass = 0.1 × 40.", {}, nullptr, "mass_concentration",
                   "proud")}},
        {QStringLiteral("Diluting: C₁V₁ = C₂V₂"),
         {demoStep("Pipette 25 cm³ of 1.0 mol/dm³ acid into a flask and make it up to 250 cm³ with distilled water.",
                   {{"mode", "dilute"}, {"stock", "1"}, {"pipetted", "25"}, {"made_up", "250"}}, nullptr, nullptr),
          demoStep("The pipette holds 1.0 × 25 ÷ 1000 = 0.025 mol. Adding water does not change that: the same particles, "
                   "spread through more water.",
                   {}, nullptr, "amount_taken", "think"),
          demoStep("So C₂ = C₁V₁ ÷ V₂ = 1.0 × 25 ÷ 250 = 0.1 mol/dm³: ten times the volume, a tenth of the concentration.", {},
                   nullptr, "new_concentration"),
          demoStep("Make it up to 500 cm³ instead and it is diluted 20 times: 0.05 mol/dm³.", {{"made_up", "500"}}, nullptr,
                   "new_concentration", "proud")}},
        {QStringLiteral("The pH scale"),
         {demoStep("0.1 mol/dm³ hydrochloric acid. A strong acid ionises fully, so [H⁺] = 0.1 = 10⁻¹ and the pH is 1.",
                   {{"mode", "ph"}, {"solution", "hcl"}, {"strength", "0.1"}}, nullptr, "ph"),
          demoStep("Dilute it ten times, to 0.01 mol/dm³: [H⁺] = 10⁻² and the pH goes up by one, to 2.", {{"strength", "0.01"}},
                   nullptr, "ph", "think"),
          demoStep("Sulphuric acid gives two H⁺ for each H₂SO₄, so 0.05 mol/dm³ of it has [H⁺] = 0.1: pH 1 again.",
                   {{"solution", "h2so4"}, {"strength", "0.05"}}, nullptr, "ph"),
          demoStep("0.01 mol/dm³ sodium hydroxide: [OH⁻] = 10⁻², so pOH is 2 and the pH is 14 − 2 = 12.",
                   {{"solution", "naoh"}, {"strength", "0.01"}}, nullptr, "ph"),
          demoStep("Each indicator shows it its own way: universal indicator violet, litmus blue, methyl orange yellow, "
                   "phenolphthalein pink.",
                   {}, nullptr, "indicators", "proud")}},
        {QStringLiteral("Neutralisation and the end point"),
         {demoStep("25.0 cm³ of 0.100 mol/dm³ hydrochloric acid in the flask, 0.100 mol/dm³ sodium hydroxide in the burette. "
                   "Before any is added, the pH is 1.",
                   {{"mode", "curve"}, {"base", "0.1"}, {"indicator", "phenolphthalein"}, {"added", "0"}}, nullptr, "ph_now"),
          demoStep("After 20 cm³ the pH has hardly moved: still under 2. Most of the acid is used up, but what is left still "
                   "decides the pH.",
                   {{"added", "20"}}, nullptr, "ph_now", "think"),
          demoStep("At 24.5 cm³ the pH is only 3.", {{"added", "24.5"}}, nullptr, "ph_now"),
          demoStep("At 25.5 cm³ it is 11: one cm³ around the end point swings the pH by eight. That is why one drop changes the "
                   "indicator.",
                   {{"added", "25.5"}}, nullptr, "ph_now", "think"),
          demoStep("Phenolphthalein turns pink inside that jump, so it marks the end point at 25 cm³, where moles of acid equal "
                   "moles of alkali.",
                   {}, nullptr, "flask", "proud")}},
    };
}

} // namespace qb::solutions
