#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qb::electrostatics {

namespace {

constexpr QRgb kAmber = 0xFFB45309;
constexpr QRgb kBlueSlider = 0xFF1668FF;
constexpr QRgb kTileInk = 0xFF0E1233;
constexpr QRgb kExplain = 0xFF3B4170;

const QString kCharges = QStringLiteral("charges");
const QString kElectroscope = QStringLiteral("electroscope");
const QString kCapacitors = QStringLiteral("capacitors");
const QString kPlates = QStringLiteral("plates");

const QString kMuF = QStringLiteral(" \u03BCF");
const QString kMuC = QStringLiteral(" \u03BCC");
const QString kMuJ = QStringLiteral(" \u03BCJ");
const QString kTimes = QStringLiteral(" \u00D7 ");

StyledLabel* note(const QString& text, const TextStyle& style = Qb::small()) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

SliderRow* slider(const QString& label, double value, double min, double max, int divisions, QRgb colour,
                  std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions,
                          .colour = QColor::fromRgba(colour), .onChanged = std::move(onChanged)});
}

ResultTile* tile(const QString& label, QRgb colour) {
    return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour));
}

// The sign word of a value the electroscope's choices use.
int signOf(const QString& word, int size) {
    if (word == u"positive") return size;
    if (word == u"negative") return -size;
    return 0;
}

const std::array<std::pair<int, QString>, 3>& scopeCharges() {
    static const std::array<std::pair<int, QString>, 3> chips{{{0, QStringLiteral("Uncharged")},
                                                               {2, QStringLiteral("Positive")},
                                                               {-2, QStringLiteral("Negative")}}};
    return chips;
}

const std::array<std::pair<int, QString>, 3>& rods() {
    static const std::array<std::pair<int, QString>, 3> chips{{{0, QStringLiteral("No rod")},
                                                               {1, QStringLiteral("Positive rod")},
                                                               {-1, QStringLiteral("Negative rod")}}};
    return chips;
}

template <typename Table>
QString labelOf(const Table& table, int value) {
    for (const auto& [v, label] : table)
        if (v == value) return label;
    return {};
}

// A negative zero is stored as zero.
double plainZero(double x) { return x == 0 ? 0.0 : x; }

} // namespace

ElectrostaticsTool::ElectrostaticsTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(
        ownQuestionRules<StaticsQuestion>({.shortTheirAnswer = false, .questionAnswerReading = true, .workingAfterWrong = false}),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    texts.hint = QStringLiteral("Standard form like 8.85e-11 is fine");
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Electrostatics"),
         .subtitle = QStringLiteral("Coulomb's law and field lines, the gold-leaf electroscope, and capacitors"),
         .colour = QColor::fromRgba(kAmber),
         .icon = QStringLiteral("flash_on"),
         .modes = {{.name = kCharges,
                    .label = QStringLiteral("Charges"),
                    .left = [this] { return chargesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintCharges(p, s, q1_, q2_, r_, field_); })},
                   {.name = kElectroscope,
                    .label = QStringLiteral("Electroscope"),
                    .left = [this] { return scopeLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintScope(p, s, scope_); })},
                   {.name = kCapacitors,
                    .label = QStringLiteral("Capacitors"),
                    .left = [this] { return capsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintBank(p, s, bank()); })},
                   {.name = kPlates,
                    .label = QStringLiteral("Plates"),
                    .left = [this] { return platesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) {
                        paintPlates(p, s, area_, gap_, dielectrics()[std::size_t(dielectric_)]);
                    })},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

ElectrostaticsTool::~ElectrostaticsTool() { labDetach(); }

const StaticsQuestion& ElectrostaticsTool::question() const { return practice_->questionAs<StaticsQuestion>(); }

void ElectrostaticsTool::setQ1(double microC) {
    q1_ = plainZero(microC);
    changed();
}

void ElectrostaticsTool::setQ2(double microC) {
    q2_ = plainZero(microC);
    changed();
}

void ElectrostaticsTool::setR(double cm) {
    r_ = cm;
    changed();
}

void ElectrostaticsTool::setScopeCharge(int charge) {
    scope_ = scope_.withCharge(charge);
    changed();
}

void ElectrostaticsTool::setRod(int rod) {
    scope_ = scope_.withRod(rod);
    changed();
}

void ElectrostaticsTool::setEarthed(bool on) {
    scope_ = scope_.withEarthed(on);
    changed();
}

void ElectrostaticsTool::setJoined(Joined joined) {
    joined_ = joined;
    changed();
}

void ElectrostaticsTool::setCap(int index, double microF) {
    if (index < 0 || index > 2) return;
    caps_[std::size_t(index)] = microF;
    changed();
}

void ElectrostaticsTool::setVolts(double volts) {
    volts_ = volts;
    changed();
}

void ElectrostaticsTool::setArea(double cm2) {
    area_ = cm2;
    changed();
}

void ElectrostaticsTool::setGap(double mm) {
    gap_ = mm;
    changed();
}

void ElectrostaticsTool::setDielectric(int index) {
    dielectric_ = std::clamp(index, 0, int(dielectrics().size()) - 1);
    changed();
}

double ElectrostaticsTool::picofarads() const {
    return dielectrics()[std::size_t(dielectric_)].permittivity * 8.85e-12 * area_ * 1e-4 / (gap_ * 0.001) * 1e12;
}

double ElectrostaticsTool::force() const { return coulomb(q1_, q2_, r_ / 100); }

QString ElectrostaticsTool::scopeNow() const {
    QString text = scope_.stateText();
    if (scope_.earthed) text += QStringLiteral(", earthed by the finger");
    if (scope_.rod != 0) text += QStringLiteral(", a ") + signWord(scope_.rod) + QStringLiteral(" rod near the cap");
    return text;
}

QString ElectrostaticsTool::eachText() const {
    const auto each = bank().each();
    QStringList parts;
    for (int i = 0; i < 3; ++i)
        parts << QStringLiteral("C") + QString::number(i + 1) + QStringLiteral(": ") + sig(each[std::size_t(i)].charge) +
                     kMuC + QStringLiteral(", ") + sig(each[std::size_t(i)].volts) + QStringLiteral(" V");
    return parts.join(QStringLiteral("; "));
}

QList<QWidget*> ElectrostaticsTool::chargesLeft() {
    q1Row_ = slider(QStringLiteral("Charge q1"), q1_, -10, 10, 20, kAmber, [this](double v) { setQ1(std::round(v)); });
    q2Row_ = slider(QStringLiteral("Charge q2"), q2_, -10, 10, 20, kAmber, [this](double v) { setQ2(std::round(v)); });
    rRow_ = slider(QStringLiteral("Distance apart"), r_, 2, 50, 48, kBlueSlider, [this](double v) { setR(std::round(v)); });
    forceTile_ = tile(QStringLiteral("Force"), kAmber);
    theyTile_ = tile(QStringLiteral("They"), kTileInk);
    forceLine_ = new WorkingLine(QStringLiteral("F = kq\u2081q\u2082 \u00F7 r\u00B2"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({forceTile_, theyTile_})},
         {0, dividerBand()},
         {0, forceLine_},
         {8, note(QStringLiteral("Like charges repel, unlike charges attract. The force follows an inverse square law: "
                                 "twice the distance, a quarter of the force. Field lines start on positive charges and "
                                 "end on negative ones."))}}));
    fill();
    return {q1Row_, q2Row_, rRow_, stackedColumn({{6, panel}})};
}

QList<QWidget*> ElectrostaticsTool::scopeLeft() {
    QList<QWidget*> charges, rodChips;
    for (const auto& [value, label] : scopeCharges())
        charges << sectionChip(label, value == scope_.charge, [this, value = value] { setScopeCharge(value); });
    for (const auto& [value, label] : rods())
        rodChips << sectionChip(label, value == scope_.rod, [this, value = value] { setRod(value); });
    scopeChips_ = choiceSection(QStringLiteral("THE ELECTROSCOPE"), charges);
    rodChips_ = choiceSection(QStringLiteral("A ROD NEAR THE CAP"), rodChips);
    auto* earth = new QCheckBox(QStringLiteral("Finger on the cap (earthed)"));
    earth->setCursor(Qt::PointingHandCursor);
    QFont font = earth->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    earth->setFont(font);
    earth->setChecked(scope_.earthed);
    connect(earth, &QCheckBox::toggled, this, [this](bool on) {
        if (on != scope_.earthed) setEarthed(on);
    });
    earthSwitch_ = earth;
    leavesTile_ = tile(QStringLiteral("The leaves"), kAmber);
    scopeTile_ = tile(QStringLiteral("The electroscope"), kTileInk);
    explainLabel_ = note({}, Qb::small(QColor::fromRgba(kExplain)));
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({leavesTile_, scopeTile_})},
         {0, dividerBand()},
         {0, explainLabel_},
         {8, note(QStringLiteral("To test a charge: bring it near a charged electroscope. More divergence means the "
                                 "same sign; only an increase is a sure test. To charge by induction: rod near, earth "
                                 "the cap, remove the finger, then the rod: the charge left is opposite to the rod's."))}}));
    fill();
    return {scopeChips_, rodChips_, stackedColumn({{0, earth}, {10, panel}})};
}

QList<QWidget*> ElectrostaticsTool::capsLeft() {
    QList<QWidget*> chips;
    for (Joined j : {Joined::Series, Joined::Parallel, Joined::Mixed})
        chips << sectionChip(joinedLabel(j), j == joined_, [this, j] { setJoined(j); });
    joinChips_ = choiceSection(QStringLiteral("HOW THEY ARE JOINED"), chips);
    QList<QWidget*> items{joinChips_};
    for (int i = 0; i < 3; ++i) {
        capRows_[std::size_t(i)] =
            slider(QStringLiteral("Capacitor C") + QString::number(i + 1), caps_[std::size_t(i)], 1, 12, 11, kAmber,
                   [this, i](double v) { setCap(i, std::round(v)); });
        items << capRows_[std::size_t(i)];
    }
    voltsRow_ = slider(QStringLiteral("Supply voltage"), volts_, 1, 24, 23, kBlueSlider,
                       [this](double v) { setVolts(std::round(v)); });
    items << voltsRow_;
    totalTile_ = tile(QStringLiteral("Combined capacitance"), kAmber);
    chargeTile_ = tile(QStringLiteral("Charge from the supply"), kTileInk);
    energyTile_ = tile(QStringLiteral("Energy stored"), kTileInk);
    joinLine_ = new WorkingLine({}, {});
    qLine_ = new WorkingLine(QStringLiteral("Q = CV"), {});
    wLine_ = new WorkingLine(QStringLiteral("W = \u00BDCV\u00B2"), {});
    for (int i = 0; i < 3; ++i) eachLines_[std::size_t(i)] = new WorkingLine(QStringLiteral("C") + QString::number(i + 1), {});
    // The three lines answer the reading "each" together.
    auto* each = new LabMark(QStringLiteral("Each capacitor"),
                             stackedColumn({{0, eachLines_[0]}, {0, eachLines_[1]}, {0, eachLines_[2]}}));
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({totalTile_, chargeTile_})},
         {8, energyTile_},
         {0, dividerBand()},
         {0, joinLine_},
         {0, qLine_},
         {0, wLine_},
         {0, each},
         {8, note(QStringLiteral("In series each capacitor carries the same charge and the p.d.s add up to the supply; in "
                                 "parallel each has the full p.d. and the charges add."))}}));
    fill();
    items << stackedColumn({{6, panel}});
    return items;
}

QList<QWidget*> ElectrostaticsTool::platesLeft() {
    areaRow_ = slider(QStringLiteral("Area of each plate"), area_, 20, 400, 19, kAmber,
                      [this](double v) { setArea(std::round(v / 20) * 20); });
    gapRow_ = slider(QStringLiteral("Distance between the plates"), gap_, 0.5, 5, 9, kBlueSlider,
                     [this](double v) { setGap(std::round(2 * v) / 2); });
    QList<QWidget*> chips;
    for (int i = 0; i < int(dielectrics().size()); ++i)
        chips << sectionChip(dielectrics()[std::size_t(i)].name, i == dielectric_, [this, i] { setDielectric(i); });
    dielectricChips_ = choiceSection(QStringLiteral("BETWEEN THE PLATES"), chips);
    capacitanceTile_ = tile(QStringLiteral("Capacitance"), kAmber);
    platesLine_ = new WorkingLine(QStringLiteral("C = \u03B5\u2080\u03B5\u1D63A \u00F7 d"), {});
    picoLine_ = new WorkingLine(QStringLiteral("In picofarads"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, capacitanceTile_},
         {0, dividerBand()},
         {0, platesLine_},
         {0, picoLine_},
         {8, note(QStringLiteral("A bigger plate area or a smaller gap gives a bigger capacitance; so does a dielectric, "
                                 "by its relative permittivity \u03B5\u1D63."))}}));
    fill();
    return {areaRow_, gapRow_, dielectricChips_, panel};
}

void ElectrostaticsTool::rebuild() {
    fill();
    screen_->refresh();
}

void ElectrostaticsTool::fill() {
    const double f = force();
    if (q1Row_) q1Row_->setValue(q1_, chargeText(q1_));
    if (q2Row_) q2Row_->setValue(q2_, chargeText(q2_));
    if (rRow_) rRow_->setValue(r_, n(r_) + QStringLiteral(" cm"));
    if (forceTile_) forceTile_->setValue(sig(std::fabs(f)) + QStringLiteral(" N"));
    if (theyTile_)
        theyTile_->setValue(f > 0 ? QStringLiteral("repel") : f < 0 ? QStringLiteral("attract")
                                                                    : QStringLiteral("feel no force"));
    if (forceLine_)
        forceLine_->setText(QStringLiteral("9 \u00D7 10\u2079 \u00D7 ") + n(std::fabs(q1_)) +
                            QStringLiteral(" \u00D7 10\u207B\u2076 \u00D7 ") + n(std::fabs(q2_)) +
                            QStringLiteral(" \u00D7 10\u207B\u2076 \u00F7 ") + n(r_ / 100) + QStringLiteral("\u00B2 = ") +
                            sig(std::fabs(f)) + QStringLiteral(" N"));

    markChosen(scopeChips_, labelOf(scopeCharges(), scope_.charge));
    markChosen(rodChips_, labelOf(rods(), scope_.rod));
    if (earthSwitch_) {
        const QSignalBlocker quiet(earthSwitch_);
        earthSwitch_->setChecked(scope_.earthed);
    }
    if (leavesTile_) leavesTile_->setValue(scope_.leavesText());
    if (scopeTile_) scopeTile_->setValue(scope_.stateText());
    if (explainLabel_) explainLabel_->setText(scope_.explain());

    const Bank b = bank();
    const auto& [c1, c2, c3] = caps_;
    markChosen(joinChips_, joinedLabel(joined_));
    for (int i = 0; i < 3; ++i)
        if (capRows_[std::size_t(i)]) capRows_[std::size_t(i)]->setValue(caps_[std::size_t(i)], n(caps_[std::size_t(i)]) + kMuF);
    if (voltsRow_) voltsRow_->setValue(volts_, n(volts_) + QStringLiteral(" V"));
    if (totalTile_) totalTile_->setValue(sig(b.total()) + kMuF);
    if (chargeTile_) chargeTile_->setValue(sig(b.charge()) + kMuC);
    if (energyTile_) energyTile_->setValue(sig(b.energy()) + kMuJ);
    if (joinLine_) {
        switch (joined_) {
        case Joined::Series:
            joinLine_->setLabel(QStringLiteral("1/C = 1/C1 + 1/C2 + 1/C3"));
            joinLine_->setText(QStringLiteral("1/") + n(c1) + QStringLiteral(" + 1/") + n(c2) + QStringLiteral(" + 1/") +
                               n(c3) + QStringLiteral(", so C = ") + sig(b.total()) + kMuF);
            break;
        case Joined::Parallel:
            joinLine_->setLabel(QStringLiteral("C = C1 + C2 + C3"));
            joinLine_->setText(n(c1) + QStringLiteral(" + ") + n(c2) + QStringLiteral(" + ") + n(c3) +
                               QStringLiteral(" = ") + sig(b.total()) + kMuF);
            break;
        case Joined::Mixed:
            joinLine_->setLabel(QStringLiteral("C2 \u2225 C3, then in series with C1"));
            joinLine_->setText(n(c2) + QStringLiteral(" + ") + n(c3) + QStringLiteral(" = ") + n(c2 + c3) + kMuF +
                               QStringLiteral("; 1/C = 1/") + n(c1) + QStringLiteral(" + 1/") + n(c2 + c3) +
                               QStringLiteral(", C = ") + sig(b.total()) + kMuF);
            break;
        }
    }
    if (qLine_) qLine_->setText(sig(b.total()) + kTimes + n(volts_) + QStringLiteral(" = ") + sig(b.charge()) + kMuC);
    if (wLine_)
        wLine_->setText(QStringLiteral("\u00BD \u00D7 ") + sig(b.total()) + kTimes + n(volts_) + QStringLiteral("\u00B2 = ") +
                        sig(b.energy()) + kMuJ);
    const auto each = b.each();
    for (int i = 0; i < 3; ++i)
        if (eachLines_[std::size_t(i)])
            eachLines_[std::size_t(i)]->setText(sig(each[std::size_t(i)].charge) + QStringLiteral(" \u03BCC at ") +
                                                sig(each[std::size_t(i)].volts) + QStringLiteral(" V"));

    const Dielectric& d = dielectrics()[std::size_t(dielectric_)];
    const double farads = plateCapacitance(d.permittivity, area_, gap_);
    markChosen(dielectricChips_, d.name);
    if (areaRow_) areaRow_->setValue(area_, n(area_) + QStringLiteral(" cm\u00B2"));
    if (gapRow_) gapRow_->setValue(gap_, n(gap_) + QStringLiteral(" mm"));
    if (capacitanceTile_) capacitanceTile_->setValue(sig(farads * 1e12) + QStringLiteral(" pF"));
    if (platesLine_)
        platesLine_->setText(QStringLiteral("8.85 \u00D7 10\u207B\u00B9\u00B2 \u00D7 ") + n(d.permittivity, 1) + kTimes +
                             n(area_ * 1e-4, 4) + QStringLiteral(" \u00F7 ") + n(gap_ * 0.001, 4) + QStringLiteral(" = ") +
                             sig(farads) + QStringLiteral(" F"));
    if (picoLine_)
        picoLine_->setText(QStringLiteral("1 pF = ") + ten(-12) + QStringLiteral(" F: ") + sig(farads * 1e12) +
                           QStringLiteral(" pF"));
}

std::vector<LabControl> ElectrostaticsTool::labControls() const {
    auto* self = const_cast<ElectrostaticsTool*>(this);
    auto number = [](const char* id, const char* label, std::function<double()> value, double min, double max,
                     double step, const char* unit, const QString& mode, std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = std::move(value), .min = min, .max = max, .step = step,
                                   .set = std::move(set), .unit = QString::fromUtf8(unit), .mode = mode});
    };
    const LabOptions signs{{QStringLiteral("none"), QStringLiteral("Uncharged")},
                           {QStringLiteral("positive"), QStringLiteral("Positive")},
                           {QStringLiteral("negative"), QStringLiteral("Negative")}};
    const LabOptions rodSigns{{QStringLiteral("none"), QStringLiteral("No rod")},
                              {QStringLiteral("positive"), QStringLiteral("Positive rod")},
                              {QStringLiteral("negative"), QStringLiteral("Negative rod")}};
    std::vector<LabControl> controls{
        screen_->modeControl(),
        number("q1", "Charge q1", [self] { return self->q1_; }, -10, 10, 1, "\u03BCC", kCharges,
               [self](double v) { self->setQ1(v); }),
        number("q2", "Charge q2", [self] { return self->q2_; }, -10, 10, 1, "\u03BCC", kCharges,
               [self](double v) { self->setQ2(v); }),
        number("r", "Distance apart", [self] { return self->r_; }, 2, 50, 1, "cm", kCharges,
               [self](double v) { self->setR(v); }),
        LabControl::choice({.id = QStringLiteral("scope_charge"), .label = QStringLiteral("Charge on the electroscope"),
                            .value = [self] { return signWord(self->scope_.charge); },
                            .options = signs,
                            .set = [self](const QString& k) { self->setScopeCharge(signOf(k, 2)); },
                            .mode = kElectroscope}),
        LabControl::choice({.id = QStringLiteral("rod"), .label = QStringLiteral("Rod held near the cap"),
                            .value = [self] { return signWord(self->scope_.rod); },
                            .options = rodSigns,
                            .set = [self](const QString& k) { self->setRod(signOf(k, 1)); },
                            .mode = kElectroscope}),
        LabControl::toggle({.id = QStringLiteral("earthed"), .label = QStringLiteral("Finger on the cap (earthed)"),
                            .value = [self] { return self->scope_.earthed; },
                            .set = [self](bool on) { self->setEarthed(on); },
                            .mode = kElectroscope}),
        LabControl::choice({.id = QStringLiteral("joined"), .label = QStringLiteral("How they are joined"),
                            .value = [self] { return joinedKey(self->joined_); },
                            .options = joinedOptions(),
                            .set = [self](const QString& k) {
                                if (const auto j = joinedFromKey(k)) self->setJoined(*j);
                            },
                            .mode = kCapacitors}),
    };
    for (int i = 0; i < 3; ++i) {
        const QByteArray id = "c" + QByteArray::number(i + 1);
        const QByteArray label = "Capacitor C" + QByteArray::number(i + 1);
        controls.push_back(number(id.constData(), label.constData(), [self, i] { return self->caps_[std::size_t(i)]; },
                                  1, 12, 1, "\u03BCF", kCapacitors, [self, i](double v) { self->setCap(i, v); }));
    }
    controls.push_back(number("v", "Supply voltage", [self] { return self->volts_; }, 1, 24, 1, "V", kCapacitors,
                              [self](double v) { self->setVolts(v); }));
    controls.push_back(number("area", "Area of each plate", [self] { return self->area_; }, 20, 400, 20, "cm\u00B2",
                              kPlates, [self](double v) { self->setArea(v); }));
    controls.push_back(number("gap", "Distance between the plates", [self] { return self->gap_; }, 0.5, 5, 0.5, "mm",
                              kPlates, [self](double v) { self->setGap(v); }));
    controls.push_back(
        LabControl::choice({.id = QStringLiteral("dielectric"), .label = QStringLiteral("Between the plates"),
                            .value = [self] { return dielectrics()[std::size_t(self->dielectric_)].id; },
                            .options = dielectricOptions(),
                            .set = [self](const QString& k) {
                                if (const auto i = dielectricIndex(k)) self->setDielectric(*i);
                            },
                            .mode = kPlates}));
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> ElectrostaticsTool::labReadings() const {
    const double f = force();
    const Bank b = bank();
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("force"), .label = QStringLiteral("Force"),
         .value = text(sig(std::fabs(f)) + QStringLiteral(" N")), .mode = kCharges},
        {.id = QStringLiteral("direction"), .label = QStringLiteral("They"),
         .value = text(f > 0   ? QStringLiteral("repel: like charges")
                       : f < 0 ? QStringLiteral("attract: unlike charges")
                               : QStringLiteral("feel no force: one is uncharged")),
         .mode = kCharges},
        {.id = QStringLiteral("leaves"), .label = QStringLiteral("The leaves"), .value = text(scope_.leavesText()),
         .mode = kElectroscope, .anchor = screen_->panel()},
        {.id = QStringLiteral("scope_now"), .label = QStringLiteral("The electroscope"), .value = text(scopeNow()),
         .mode = kElectroscope},
        {.id = QStringLiteral("total"), .label = QStringLiteral("Combined capacitance"),
         .value = text(sig(b.total()) + kMuF), .mode = kCapacitors},
        {.id = QStringLiteral("charge"), .label = QStringLiteral("Charge from the supply"),
         .value = text(sig(b.charge()) + kMuC), .mode = kCapacitors},
        {.id = QStringLiteral("energy"), .label = QStringLiteral("Energy stored"), .value = text(sig(b.energy()) + kMuJ),
         .mode = kCapacitors},
        {.id = QStringLiteral("each"), .label = QStringLiteral("Each capacitor"), .value = text(eachText()),
         .mode = kCapacitors},
        {.id = QStringLiteral("capacitance"), .label = QStringLiteral("Capacitance"),
         .value = text(sig(picofarads()) + QStringLiteral(" pF")), .mode = kPlates},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> ElectrostaticsTool::labDemos() const {
    return {
        {QStringLiteral("Coulomb's law"),
         {demoStep("+2 \u03BCC and \u22123 \u03BCC, 10 cm apart. Unlike charges attract: the field lines run from the "
                   "positive charge to the negative one.",
                   {{"mode", "charges"}, {"q1", "2"}, {"q2", "-3"}, {"r", "10"}}, nullptr, "direction"),
          demoStep("F = kq\u2081q\u2082 \u00F7 r\u00B2 = 9 \u00D7 10\u2079 \u00D7 2 \u00D7 10\u207B\u2076 \u00D7 3 \u00D7 "
                   "10\u207B\u2076 \u00F7 0.1\u00B2 = 5.4 N.",
                   {}, nullptr, "force", "think"),
          demoStep("Double the distance and the force falls to a quarter, 1.35 N: an inverse square law.", {{"r", "20"}},
                   nullptr, "force"),
          demoStep("Make q\u2082 positive: like charges repel, and the lines push away from each other.", {{"q2", "3"}},
                   nullptr, "direction", "proud")}},
        {QStringLiteral("Charging an electroscope by induction"),
         {demoStep("An uncharged electroscope: its leaves hang closed.",
                   {{"mode", "electroscope"}, {"scope_charge", "none"}, {"rod", "none"}, {"earthed", "false"}}, nullptr,
                   "leaves"),
          demoStep("Bring a negative rod near the cap. It repels electrons down to the leaves, which diverge: induction, "
                   "without touching.",
                   {{"rod", "negative"}}, nullptr, "leaves", "think"),
          demoStep("Touch the cap: the repelled electrons escape to earth, and the leaves close.", {{"earthed", "true"}},
                   nullptr, "leaves"),
          demoStep("Take the finger away, then the rod. The electroscope has lost electrons: it is left positive, "
                   "opposite to the rod, and the leaves stay apart.",
                   {{"earthed", "false"}, {"rod", "none"}}, nullptr, "scope_now", "proud")}},
        {QStringLiteral("Capacitors in series and parallel"),
         {demoStep("3 \u03BCF, 6 \u03BCF and 2 \u03BCF in series across 12 V. In series, 1/C = 1/3 + 1/6 + 1/2 = 1, so C "
                   "is just 1 \u03BCF: less than the smallest.",
                   {{"mode", "capacitors"}, {"joined", "series"}, {"c1", "3"}, {"c2", "6"}, {"c3", "2"}, {"v", "12"}},
                   nullptr, "total", "think"),
          demoStep("Each carries the same charge, Q = CV = 12 \u03BCC, and the p.d.s share the 12 V: 4 V, 2 V and 6 V.",
                   {}, nullptr, "each"),
          demoStep("In parallel the capacitances simply add: 11 \u03BCF, each with the full 12 V across it.",
                   {{"joined", "parallel"}}, nullptr, "total"),
          demoStep("The energy stored is \u00BDCV\u00B2 = \u00BD \u00D7 11 \u00D7 12\u00B2 = 792 \u03BCJ.", {}, nullptr,
                   "energy", "proud")}},
        {QStringLiteral("What sets a capacitance"),
         {demoStep("Two plates of 100 cm\u00B2, 1 mm apart in air: C = \u03B5\u2080A \u00F7 d = 8.85 \u00D7 "
                   "10\u207B\u00B9\u00B2 \u00D7 0.01 \u00F7 0.001 = 88.5 pF.",
                   {{"mode", "plates"}, {"area", "100"}, {"gap", "1"}, {"dielectric", "air"}}, nullptr, "capacitance",
                   "think"),
          demoStep("Twice the area, twice the capacitance: 177 pF.", {{"area", "200"}}, nullptr, "capacitance"),
          demoStep("Halve the gap and it doubles again: 354 pF.", {{"gap", "0.5"}}, nullptr, "capacitance"),
          demoStep("Slide in mica, relative permittivity 6, and it is six times bigger still: 2,124 pF.",
                   {{"dielectric", "mica"}}, nullptr, "capacitance", "proud")}},
    };
}

} // namespace qb::electrostatics
