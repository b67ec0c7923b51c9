#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::electrolysis {

namespace {

const QString kCellsMode = QStringLiteral("cells");
const QString kFaradayMode = QStringLiteral("faraday");
const QString kPractiseMode = QStringLiteral("practise");

QColor argb(QRgb c) { return QColor::fromRgba(c); }

ScriptText* script(double size, QRgb colour, int weight = 500) {
    auto* text = new ScriptText;
    text->setSize(size);
    text->setColour(argb(colour));
    text->setWeight(weight);
    return text;
}

// A drop-down under its label, as the lab finds it by the chosen item.
QWidget* labelledMenu(const QString& label, QComboBox* menu) {
    return stackedColumn({{0, new StyledLabel(label, Qb::label())}, {6, menu}});
}

} // namespace

ElectrolysisTool::ElectrolysisTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    PracticeSetup setup{.next = practiceMaker(&ElectroQuestion::random),
                        .check = [](const PracticeQuestion& q, const QString& typed) {
                            return static_cast<const ElectroQuestion&>(q).check(typed);
                        },
                        .answerText = [](const PracticeQuestion& q) { return static_cast<const ElectroQuestion&>(q).answerText(); },
                        .shortTheirAnswer = true,
                        .questionAnswerReading = false,
                        .workingAfterWrong = false,
                        .workingAfterPick = true};
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have answered, or ask to be shown.");
    PracticeLook look{.texts = texts,
                      .verdict = [](const PracticeState& state) {
                          if (state.right().value_or(false)) return QStringLiteral("Right: ") + state.answerText() + u'.';
                          return state.question().isChoice() ? QStringLiteral("Not quite.")
                                                             : QStringLiteral("Not quite. Try again, or use Show me.");
                      },
                      .rightFill = 0xFFDCFCE7,
                      .wrongFill = 0xFFFFF1F3};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Electrolysis"),
         .subtitle = QStringLiteral("What forms at each electrode and why, Faraday's laws, and questions"),
         .colour = argb(colours::tool),
         .icon = QStringLiteral("battery_charging_full"),
         .modes = {{.name = kCellsMode, .label = QStringLiteral("The cell"), .left = [this] { return cellLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintCell(p, r); }},
                   {.name = kFaradayMode, .label = QStringLiteral("Faraday's laws"), .left = [this] { return faradayLeft(); },
                    .right = [this] { return faradayRight(); }},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

ElectrolysisTool::~ElectrolysisTool() {
    frames_.stop();
    labDetach();
}

void ElectrolysisTool::setFrames(TickerFactory tickers, const Clock* clock) {
    frames_.setSources(std::move(tickers), clock);
    followMotion();
}

void ElectrolysisTool::setCell(int index) {
    if (index < 0 || index >= int(cells().size())) return;
    cell_ = index;
    changed();
}

void ElectrolysisTool::setCurrentOn(bool on) {
    currentOn_ = on;
    changed();
}

void ElectrolysisTool::setMetal(int index) {
    if (index < 0 || index >= int(metals().size())) return;
    metal_ = index;
    changed();
}

void ElectrolysisTool::setCurrent(double amps) {
    current_ = safeClamp(std::round(amps * 2) / 2, 0.5, 10);
    changed();
}

void ElectrolysisTool::setMinutes(double minutes) {
    minutes_ = safeClamp(std::round(minutes), 5, 120);
    changed();
}

QList<QWidget*> ElectrolysisTool::cellLeft() {
    cellMenu_ = new QComboBox;
    for (const Cell& c : cells()) cellMenu_->addItem(c.name);
    cellMenu_->setCurrentIndex(cell_);
    connect(cellMenu_, &QComboBox::activated, this, [this](int i) { setCell(i); });
    currentSwitch_ = new QCheckBox(QStringLiteral("Current on"));
    currentSwitch_->setChecked(currentOn_);
    QFont bold = currentSwitch_->font();
    bold.setBold(true);
    currentSwitch_->setFont(bold);
    connect(currentSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != currentOn_) setCurrentOn(on);
    });

    electrodes_ = wrappedText({}, Qb::text());
    ions_ = script(14, 0xFF3B4170);
    cathodeProduct_ = wrappedText({}, Qb::text(argb(0xFF0E1233)).withSize(16).withWeight(700));
    cathodeEquation_ = script(14, 0xFF3B4170);
    anodeProduct_ = wrappedText({}, Qb::text(argb(0xFF0E1233)).withSize(16).withWeight(700));
    anodeEquation_ = script(14, 0xFF3B4170);
    why_ = script(14, 0xFF3B4170);
    after_ = script(12.5, 0xFF3B4170);
    auto* panel = new Panel(stackedColumn({
        {0, new LabMark(QStringLiteral("Electrodes"), electrodes_)},
        {6, new LabMark(QStringLiteral("Ions present"), ions_)},
        {0, dividerBand()},
        {0, new LabMark(QStringLiteral("Cathode (\u2212): reduction"),
                        stackedColumn({{0, new StyledLabel(QStringLiteral("CATHODE (\u2212): REDUCTION"), Qb::label(argb(colours::cathode)))},
                                       {4, cathodeProduct_},
                                       {2, cathodeEquation_}}))},
        {10, new LabMark(QStringLiteral("Anode (+): oxidation"),
                         stackedColumn({{0, new StyledLabel(QStringLiteral("ANODE (+): OXIDATION"), Qb::label(argb(colours::anode)))},
                                        {4, anodeProduct_},
                                        {2, anodeEquation_}}))},
        {0, dividerBand()},
        {0, new LabMark(QStringLiteral("Why"), why_)},
        {6, new LabMark(QStringLiteral("What happens to the electrolyte"), after_)},
    }));
    auto* note = wrappedText(QStringLiteral("Positive ions (cations) go to the cathode and gain electrons; negative ions (anions) go to the "
                                         "anode and lose them. Which ion is discharged depends on the electrochemical series, the "
                                         "concentration, and the electrodes."),
                          Qb::small());
    fill();
    return {stackedColumn({{0, labelledMenu(QStringLiteral("The electrolyte"), cellMenu_)}, {10, currentSwitch_}, {10, panel}, {10, note}})};
}

QList<QWidget*> ElectrolysisTool::faradayLeft() {
    metalMenu_ = new QComboBox;
    for (const Metal& m : metals()) metalMenu_->addItem(metalWords(m));
    metalMenu_->setCurrentIndex(metal_);
    connect(metalMenu_, &QComboBox::activated, this, [this](int i) { setMetal(i); });
    const QColor tool = argb(colours::tool);
    currentRow_ = new SliderRow({.label = QStringLiteral("Current"), .value = current_, .min = 0.5, .max = 10, .divisions = 19,
                                 .unit = QStringLiteral("A"), .colour = tool, .onChanged = [this](double v) { setCurrent(v); }});
    timeRow_ = new SliderRow({.label = QStringLiteral("Time"), .value = minutes_, .min = 5, .max = 120, .divisions = 23,
                              .unit = QStringLiteral("min"), .colour = tool, .onChanged = [this](double v) { setMinutes(v); }});
    lawNote_ = wrappedText({}, Qb::small());
    fill();
    return {stackedColumn({{0, labelledMenu(QStringLiteral("The metal deposited"), metalMenu_)},
                           {10, currentRow_},
                           {4, timeRow_},
                           {10, lawNote_}})};
}

QWidget* ElectrolysisTool::faradayRight() {
    massHeading_ = new StyledLabel({}, Qb::label());
    mass_ = new StyledLabel({}, Qb::big(40, argb(colours::tool)));
    massMark_ = new LabMark({}, mass_);
    chargeLine_ = new WorkingLine(QStringLiteral("Charge Q = It"), {});
    electronsLine_ = new WorkingLine(QStringLiteral("Moles of electrons"), {});
    molesLine_ = new WorkingLine({}, {});
    massLine_ = new WorkingLine(QStringLiteral("Mass"), {}, true);
    auto* column = stackedColumn({{0, massHeading_},
                                  {6, massMark_},
                                  {0, dividerBand()},
                                  {0, new LabMark(QStringLiteral("Charge Q = It"), chargeLine_)},
                                  {0, electronsLine_},
                                  {0, molesLine_},
                                  {0, massLine_}});
    auto* right = new QWidget;
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
    layout->addStretch(1);
    fill();
    return right;
}

void ElectrolysisTool::paintCell(QPainter& painter, const QRectF& area) {
    ++paints_;
    painter.save();
    painter.translate(area.topLeft());
    painter_.paint(painter, area.size(), cell(), currentOn_, clock_);
    painter.restore();
}

void ElectrolysisTool::onFrame(qint64 elapsedMs) {
    clock_ = double(elapsedMs) / 1000;
    // Only the drawing moves: the column stays as it is.
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

void ElectrolysisTool::followMotion() {
    const bool motion = PrefsScope::maybeOf(this) && PrefsScope::motion(this);
    if (motion && !frames_.running()) frames_.start();
    else if (!motion && frames_.running()) frames_.stop();
}

void ElectrolysisTool::rebuild() {
    followMotion();
    fill();
    screen_->refresh();
}

void ElectrolysisTool::fill() {
    const Cell& c = cell();
    if (cellMenu_ && cellMenu_->currentIndex() != cell_) cellMenu_->setCurrentIndex(cell_);
    if (currentSwitch_ && currentSwitch_->isChecked() != currentOn_) currentSwitch_->setChecked(currentOn_);
    if (electrodes_) electrodes_->setText(QStringLiteral("Electrodes: ") + c.electrodes);
    if (ions_) ions_->setText(QStringLiteral("Ions present: ") + c.ions);
    if (cathodeProduct_) cathodeProduct_->setText(c.cathodeProduct);
    if (cathodeEquation_) cathodeEquation_->setText(c.cathodeEquation);
    if (anodeProduct_) anodeProduct_->setText(c.anodeProduct);
    if (anodeEquation_) anodeEquation_->setText(c.anodeEquation);
    if (why_) why_->setText(c.why);
    if (after_) after_->setText(c.after);

    const Metal& m = metal();
    const Faraday f = faradayNow();
    const QString z = QString::number(m.charge);
    if (metalMenu_ && metalMenu_->currentIndex() != metal_) metalMenu_->setCurrentIndex(metal_);
    if (currentRow_) currentRow_->setValue(current_);
    if (timeRow_) timeRow_->setValue(minutes_);
    if (lawNote_)
        lawNote_->setText(QStringLiteral("First law: the mass deposited is proportional to the charge passed (Q = It). Second law: one "
                                         "mole of electrons (96,500 C, the faraday) deposits 1/z mole of an ion of charge z, so for ") +
                          m.name + QStringLiteral(", ") + e3(m.mass) + QStringLiteral(" g needs ") + z + QStringLiteral(" \u00D7 96,500 C."));
    if (massHeading_) massHeading_->setText(QStringLiteral("MASS OF ") + m.name.toUpper() + QStringLiteral(" DEPOSITED"));
    if (mass_) mass_->setText(e3(f.mass) + QStringLiteral(" g"));
    if (massMark_) massMark_->setLabel(QStringLiteral("Mass of ") + m.name + QStringLiteral(" deposited"));
    if (chargeLine_)
        chargeLine_->setText(e3(current_) + QStringLiteral(" \u00D7 ") + e3(minutes_) + QStringLiteral(" \u00D7 60 = ") + e3(f.charge) +
                             QStringLiteral(" C"));
    if (electronsLine_)
        electronsLine_->setText(e3(f.charge) + QStringLiteral(" \u00F7 96,500 = ") + fourPlaces(f.electrons) + QStringLiteral(" mol"));
    if (molesLine_) {
        molesLine_->setLabel(QStringLiteral("Moles of ") + m.name + QStringLiteral(" (") + m.symbol + QStringLiteral(", charge ") + z +
                             QStringLiteral("+)"));
        molesLine_->setText(fourPlaces(f.electrons) + QStringLiteral(" \u00F7 ") + z + QStringLiteral(" = ") + fourPlaces(f.moles) +
                            QStringLiteral(" mol"));
    }
    if (massLine_)
        massLine_->setText(fourPlaces(f.moles) + QStringLiteral(" \u00D7 ") + e3(m.mass) + QStringLiteral(" = ") + e3(f.mass) +
                           QStringLiteral(" g"));
}

std::vector<LabControl> ElectrolysisTool::labControls() const {
    auto* self = const_cast<ElectrolysisTool*>(this);
    LabOptions cellOptions, metalOptions;
    for (std::size_t i = 0; i < cells().size(); ++i) cellOptions.emplace_back(cellIds()[qsizetype(i)], cells()[i].name);
    for (const Metal& m : metals()) metalOptions.emplace_back(m.name, metalWords(m));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("electrolyte"), .label = QStringLiteral("The electrolyte"),
                            .value = [self] { return cellIds()[self->cell_]; }, .options = cellOptions,
                            .set = [self](const QString& v) {
                                if (auto i = electrolysis::cellIndex(v)) self->setCell(*i);
                            },
                            .mode = kCellsMode}),
        LabControl::toggle({.id = QStringLiteral("current_on"), .label = QStringLiteral("Current on"),
                            .value = [self] { return self->currentOn_; }, .set = [self](bool on) { self->setCurrentOn(on); },
                            .mode = kCellsMode}),
        LabControl::choice({.id = QStringLiteral("metal"), .label = QStringLiteral("The metal deposited"),
                            .value = [self] { return self->metal().name; }, .options = metalOptions,
                            .set = [self](const QString& v) {
                                if (auto i = electrolysis::metalIndex(v)) self->setMetal(*i);
                            },
                            .mode = kFaradayMode}),
        LabControl::number({.id = QStringLiteral("current"), .label = QStringLiteral("Current"), .value = [self] { return self->current_; },
                            .min = 0.5, .max = 10, .step = 0.5, .set = [self](double v) { self->setCurrent(v); },
                            .unit = QStringLiteral("A"), .mode = kFaradayMode}),
        LabControl::number({.id = QStringLiteral("time"), .label = QStringLiteral("Time"), .value = [self] { return self->minutes_; },
                            .min = 5, .max = 120, .step = 5, .set = [self](double v) { self->setMinutes(v); },
                            .unit = QStringLiteral("min"), .mode = kFaradayMode}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> ElectrolysisTool::labReadings() const {
    const Cell& c = cell();
    const Metal& m = metal();
    const Faraday f = faradayNow();
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("electrodes"), .label = QStringLiteral("Electrodes"), .value = s(c.electrodes), .mode = kCellsMode},
        {.id = QStringLiteral("ions"), .label = QStringLiteral("Ions present"), .value = s(c.ions), .mode = kCellsMode},
        {.id = QStringLiteral("cathode"), .label = QStringLiteral("Cathode (\u2212): reduction"),
         .value = s(c.cathodeProduct + QStringLiteral(": ") + c.cathodeEquation), .mode = kCellsMode},
        {.id = QStringLiteral("anode"), .label = QStringLiteral("Anode (+): oxidation"),
         .value = s(c.anodeProduct + QStringLiteral(": ") + c.anodeEquation), .mode = kCellsMode},
        {.id = QStringLiteral("why"), .label = QStringLiteral("Why"), .value = s(c.why), .mode = kCellsMode},
        {.id = QStringLiteral("after"), .label = QStringLiteral("What happens to the electrolyte"), .value = s(c.after), .mode = kCellsMode},
        {.id = QStringLiteral("mass"), .label = QStringLiteral("Mass of ") + m.name + QStringLiteral(" deposited"),
         .value = s(e3(f.mass) + QStringLiteral(" g")), .mode = kFaradayMode},
        {.id = QStringLiteral("charge"), .label = QStringLiteral("Charge Q = It"),
         .value = s(e3(f.charge) + QStringLiteral(" C, ") + fourPlaces(f.electrons) + QStringLiteral(" mol of electrons, ") +
                    fourPlaces(f.moles) + QStringLiteral(" mol of ") + m.name + QStringLiteral(" (") + m.symbol +
                    QStringLiteral(", charge ") + QString::number(m.charge) + QStringLiteral("+)")),
         .mode = kFaradayMode},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> ElectrolysisTool::labDemos() const {
    return {
        {QStringLiteral("What forms at each electrode, and why"),
         {demoStep("Acidified water between platinum electrodes. Positive ions go to the cathode and gain electrons; negative ions "
                   "go to the anode and lose them.",
                   {{"mode", "cells"}, {"current_on", "true"}, {"electrolyte", "acid_water"}}, nullptr, nullptr),
          demoStep("Hydrogen at the cathode and oxygen at the anode, two volumes of hydrogen to one of oxygen. OH⁻ is discharged "
                   "rather than SO₄²⁻: it is lower in the electrochemical series.",
                   {}, nullptr, "anode", "think"),
          demoStep("Copper(II) sulphate with inert electrodes: copper coats the cathode, because Cu²⁺ is lower in the series than "
                   "H⁺. Oxygen still forms at the anode, and the blue fades.",
                   {{"electrolyte", "cuso4_inert"}}, nullptr, "cathode"),
          demoStep("With copper electrodes the copper anode dissolves instead, as fast as copper is deposited: the blue stays. "
                   "That is how copper is purified and things are electroplated.",
                   {{"electrolyte", "cuso4_copper"}}, nullptr, "anode"),
          demoStep("Brine: hydrogen at the cathode, and chlorine at the anode, because Cl⁻ is so concentrated. Sodium hydroxide is "
                   "left behind.",
                   {{"electrolyte", "brine"}}, nullptr, "after"),
          demoStep("Molten lead(II) bromide has only its own two ions, so lead and bromine form. As a solid it does not conduct: "
                   "its ions cannot move.",
                   {{"electrolyte", "lead_bromide"}}, nullptr, nullptr, "proud")}},
        {QStringLiteral("Faraday's laws"),
         {demoStep("Copper deposited by a current of 2 A for 30 minutes.",
                   {{"mode", "faraday"}, {"metal", "copper"}, {"current", "2"}, {"time", "30"}}, nullptr, nullptr),
          demoStep("Charge $Q = It = 2 \\times 30 \\times 60 = 3600$ C. Cu²⁺ needs 2 × 96,500 C for each mole, 64 g, so the mass "
                   "is $\\frac{3600}{2 \\times 96500} \\times 64 = 1.19$ g.",
                   {}, nullptr, "mass", "think"),
          demoStep("Double the time and the charge doubles, and so does the copper: 2.39 g. The mass is proportional to the "
                   "charge: the first law.",
                   {{"time", "60"}}, nullptr, "mass"),
          demoStep("Silver, Ag⁺, needs only one faraday a mole. Back to 30 minutes: the same charge deposits 4.03 g of silver.",
                   {{"metal", "silver"}, {"time", "30"}}, nullptr, "mass"),
          demoStep("Aluminium, Al³⁺, needs three: only 0.336 g. The second law: the charge on the ion decides how much one faraday "
                   "deposits.",
                   {{"metal", "aluminium"}}, nullptr, "mass", "proud")}},
    };
}

} // namespace qb::electrolysis
