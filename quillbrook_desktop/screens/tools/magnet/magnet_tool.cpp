#include "quillbrook_desktop/screens/tools/magnet/magnet_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::magnet {

namespace {

constexpr QRgb kColour = 0xFFBE185D;
constexpr QRgb kTileInk = 0xFF0E1233;

const QString kFields = QStringLiteral("fields");
const QString kForce = QStringLiteral("force");
const QString kTransformer = QStringLiteral("transformer");
const QString kPractise = QStringLiteral("practise");
const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kOver = QStringLiteral(" \u00F7 ");
constexpr double kSendVolts[] = {400, 11000, 33000, 330000};

QString g(double x, int places = 2) { return groupedText(x, places); }

StyledLabel* words(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

SliderRow* slider(const QString& label, double value, double min, double max, int divisions, double scale,
                  std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions,
                          .colour = QColor::fromRgba(kColour), .onChanged = std::move(onChanged), .scale = scale});
}

ResultTile* tile(const QString& label, QRgb colour) {
    return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour));
}

// A wrap of chips, 6 px apart, without a heading.
QWidget* chipWrap(const QList<QWidget*>& chips) {
    auto* wrap = new QWidget;
    auto* flow = new WrapLayout(6, 6, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* chip : chips) {
        chip->setParent(wrap);
        flow->addWidget(chip);
    }
    return wrap;
}

std::vector<std::pair<bool, QString>> directions() {
    return {{true, QStringLiteral("Current out of the page")}, {false, QStringLiteral("Current into the page")}};
}

// The stored value of a slider: the nearest multiple of its step.
double multiple(double value, double step) { return std::round(value / step) * step; }

} // namespace

MagnetTool::MagnetTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(
        answerFirstRules(
            {.next = practiceMaker(&MagnetQuestion::random),
             .check = [](const PracticeQuestion& q, const QString& typed) {
                 const auto& question = static_cast<const MagnetQuestion&>(q);
                 return question.isChoice() ? choiceCheck(typed, question.correct) : question.check(typed);
             },
             .answerText = [](const PracticeQuestion& q) { return static_cast<const MagnetQuestion&>(q).answerText(); },
             .openOptions = true}),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    texts.waitingChoice = texts.waiting;
    PracticeLook look{.texts = texts, .rightFill = 0xFFDCFCE7, .wrongFill = 0xFFFFE4E6};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Electromagnetism"),
         .subtitle = QStringLiteral("Magnetic fields, the force on a current, motors, and transformers"),
         .colour = QColor::fromRgba(kColour),
         .icon = QStringLiteral("electric_bolt"),
         .modes = {{.name = kFields,
                    .label = QStringLiteral("Fields"),
                    .left = [this] { return fieldsLeft(); },
                    .paint = areaPainter([this](QPainter& p, QSizeF size) {
                        paintFields(p, size, MagneticField(source_, fieldOut_), fieldCache_);
                    })},
                   {.name = kForce,
                    .label = QStringLiteral("Force"),
                    .left = [this] { return forceLeft(); },
                    .paint = areaPainter([this](QPainter& p, QSizeF size) { paintForce(p, size, wireOut_, b_, forceCache_); })},
                   {.name = kTransformer,
                    .label = QStringLiteral("Induction"),
                    .left = [this] { return transformerLeft(); },
                    .paint = areaPainter([this](QPainter& p, QSizeF size) { paintTransformer(p, size, tf()); })},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

MagnetTool::~MagnetTool() { labDetach(); }

const MagnetQuestion& MagnetTool::question() const { return practice_->questionAs<MagnetQuestion>(); }

void MagnetTool::setNumber(double& field, double value) {
    field = value;
    changed();
}

QList<QWidget*> MagnetTool::fieldsLeft() {
    QList<QWidget*> chips;
    for (int s = 0; s < kSources; ++s)
        chips << sectionChip(sourceLabel(FieldSource(s)), FieldSource(s) == source_, [this, s] {
            source_ = FieldSource(s);
            changed();
        });
    sourceChips_ = chipWrap(chips);
    fieldCurrent_ = new Choices<bool>(directions(), fieldOut_, [this](const bool& out) {
        fieldOut_ = out;
        changed();
    });
    explanation_ = words({}, Qb::text());
    fill();
    return {stackedColumn({{0, sourceChips_}, {10, fieldCurrent_}}), new Panel(explanation_)};
}

QList<QWidget*> MagnetTool::forceLeft() {
    wireCurrent_ = new Choices<bool>(directions(), wireOut_, [this](const bool& out) {
        wireOut_ = out;
        changed();
    });
    bRow_ = slider(QStringLiteral("Field B"), b_, 0.1, 1.5, 14, 1, [this](double v) { setNumber(b_, multiple(v, 0.1)); });
    iRow_ = slider(QStringLiteral("Current I"), i_, 0.5, 10, 19, 1, [this](double v) { setNumber(i_, multiple(v, 0.5)); });
    // Typed in centimetres; stored in metres to the nearest 5 cm.
    lRow_ = slider(QStringLiteral("Length in the field L"), l_, 0.05, 0.5, 9, 100,
                   [this](double v) { setNumber(l_, multiple(v, 0.05)); });
    angleRow_ = slider(QStringLiteral("Angle between wire and field"), angle_, 0, 90, 6, 1,
                       [this](double v) { setNumber(angle_, multiple(v, 15)); });
    forceTile_ = tile(QStringLiteral("Force"), kColour);
    pushedTile_ = tile(QStringLiteral("Pushed"), kTileInk);
    forceLine_ = new WorkingLine(QStringLiteral("F = BIL sin \u03B8"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({forceTile_, pushedTile_})},
         {0, dividerBand()},
         {0, forceLine_},
         {8, words(QStringLiteral("Fleming's left-hand rule: hold the thumb, first finger and second finger at right "
                                  "angles. First finger along the Field (N to S), seCond finger along the Current, and "
                                  "the thuMb gives the Motion. The wire's own field adds to the magnet's on one side and "
                                  "cancels it on the other; the crowded lines push it towards the weaker side, like a "
                                  "catapult. This force turns the coil of a motor."),
                   Qb::small())}}));
    fill();
    return {wireCurrent_, bRow_, iRow_, lRow_, angleRow_, panel};
}

QList<QWidget*> MagnetTool::transformerLeft() {
    npRow_ = slider(QStringLiteral("Primary turns Np"), np_, 50, 2000, 39, 1,
                    [this](double v) { setNumber(np_, multiple(v, 50)); });
    nsRow_ = slider(QStringLiteral("Secondary turns Ns"), ns_, 50, 2000, 39, 1,
                    [this](double v) { setNumber(ns_, multiple(v, 50)); });
    vpRow_ = slider(QStringLiteral("Primary voltage Vp"), vp_, 12, 240, 19, 1,
                    [this](double v) { setNumber(vp_, multiple(v, 12)); });
    ipRow_ = slider(QStringLiteral("Primary current Ip"), ip_, 0.5, 10, 19, 1,
                    [this](double v) { setNumber(ip_, multiple(v, 0.5)); });
    // Typed in per cent; stored as a fraction to the nearest 5 %.
    efficiencyRow_ = slider(QStringLiteral("Efficiency"), efficiency_, 0.5, 1, 10, 100,
                            [this](double v) { setNumber(efficiency_, multiple(v, 0.05)); });
    vsTile_ = tile(tf().vsLabel(), kColour);
    isTile_ = tile(QStringLiteral("Secondary current Is"), kTileInk);
    vsLine_ = new WorkingLine(QStringLiteral("Vs = Vp \u00D7 Ns \u00F7 Np"), {});
    inLine_ = new WorkingLine(QStringLiteral("Power in = Vp \u00D7 Ip"), {});
    outLine_ = new WorkingLine(QStringLiteral("Power out = efficiency \u00D7 power in"), {});
    isLine_ = new WorkingLine(QStringLiteral("Is = power out \u00F7 Vs"), {});
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({vsTile_, isTile_})}, {0, dividerBand()}, {0, vsLine_}, {0, inLine_}, {0, outLine_}, {0, isLine_}}));
    QList<QWidget*> chips;
    for (double volts : kSendVolts)
        chips << sectionChip(voltsChip(volts), volts == sendVolts_, [this, volts] { setNumber(sendVolts_, volts); });
    voltChips_ = choiceSection(QStringLiteral("SENDING 100 kW DOWN 0.5 \u03A9 OF CABLE"), chips);
    currentLine_ = new WorkingLine(QStringLiteral("Current I = P \u00F7 V"), {});
    heatLine_ = new WorkingLine(QStringLiteral("Lost as heat = I\u00B2R"), {});
    auto* cable = new Panel(stackedColumn(
        {{0, currentLine_},
         {0, heatLine_},
         {8, words(QStringLiteral("Transformers step the voltage up for the long journey, so the current and the heat "
                                  "lost (I\u00B2R) are small, then step it down again for homes."),
                   Qb::small())}}));
    fill();
    return {npRow_, nsRow_, vpRow_, ipRow_, efficiencyRow_, results, stackedColumn({{6, voltChips_}}), cable};
}

void MagnetTool::rebuild() {
    fill();
    screen_->refresh();
}

void MagnetTool::fill() {
    markChosen(sourceChips_, sourceLabel(source_));
    const bool hasCurrent = source_ == FieldSource::wire || source_ == FieldSource::solenoid;
    if (fieldCurrent_) {
        fieldCurrent_->setSelected(fieldOut_);
        fieldCurrent_->setVisible(hasCurrent);
    }
    if (explanation_) explanation_->setText(fieldExplanation(source_, fieldOut_));

    const double f = force();
    if (wireCurrent_) wireCurrent_->setSelected(wireOut_);
    if (bRow_) bRow_->setValue(b_, g(b_) + QStringLiteral(" T"));
    if (iRow_) iRow_->setValue(i_, g(i_) + QStringLiteral(" A"));
    if (lRow_) lRow_->setValue(l_, g(100 * l_) + QStringLiteral(" cm"));
    if (angleRow_) angleRow_->setValue(angle_, g(angle_) + QStringLiteral("\u00B0"));
    if (forceTile_) forceTile_->setValue(g(f, 3) + QStringLiteral(" N"));
    if (pushedTile_) pushedTile_->setValue(pushedText(wireOut_, angle_));
    if (forceLine_)
        forceLine_->setText(g(b_) + kTimes + g(i_) + kTimes + g(l_) + QStringLiteral(" \u00D7 sin ") + g(angle_) +
                            QStringLiteral("\u00B0 = ") + g(f, 3) + QStringLiteral(" N"));

    const PowerTransformer t = tf();
    if (npRow_) npRow_->setValue(np_, g(np_));
    if (nsRow_) nsRow_->setValue(ns_, g(ns_));
    if (vpRow_) vpRow_->setValue(vp_, g(vp_) + QStringLiteral(" V"));
    if (ipRow_) ipRow_->setValue(ip_, g(ip_) + QStringLiteral(" A"));
    if (efficiencyRow_) efficiencyRow_->setValue(efficiency_, g(100 * efficiency_) + QStringLiteral("%"));
    if (vsTile_) {
        vsTile_->setLabel(t.vsLabel());
        vsTile_->setValue(g(t.vs()) + QStringLiteral(" V"));
    }
    if (isTile_) isTile_->setValue(g(t.is()) + QStringLiteral(" A"));
    if (vsLine_)
        vsLine_->setText(g(vp_) + kTimes + g(ns_) + kOver + g(np_) + QStringLiteral(" = ") + g(t.vs()) + QStringLiteral(" V"));
    if (inLine_) inLine_->setText(g(vp_) + kTimes + g(ip_) + QStringLiteral(" = ") + g(t.powerIn()) + QStringLiteral(" W"));
    if (outLine_)
        outLine_->setText(g(efficiency_) + kTimes + g(t.powerIn()) + QStringLiteral(" = ") + g(t.powerOut()) +
                          QStringLiteral(" W"));
    if (isLine_)
        isLine_->setText(g(t.powerOut()) + kOver + g(t.vs()) + QStringLiteral(" = ") + g(t.is()) + QStringLiteral(" A"));
    markChosen(voltChips_, voltsChip(sendVolts_));
    const Transmission send{sendVolts_};
    if (currentLine_)
        currentLine_->setText(g(Transmission::kPower) + kOver + g(sendVolts_) + QStringLiteral(" = ") +
                              g(send.current(), 3) + QStringLiteral(" A"));
    if (heatLine_)
        heatLine_->setText(g(send.current(), 3) + QStringLiteral("\u00B2 \u00D7 0.5 = ") + g(send.heat(), 1) +
                           QStringLiteral(" W, ") + g(send.share(), 3) + QStringLiteral("% of what is sent"));
}

std::vector<LabControl> MagnetTool::labControls() const {
    auto* self = const_cast<MagnetTool*>(this);
    auto number = [self](const char* id, const char* label, double MagnetTool::*field, double min, double max,
                         double step, const char* unit, const QString& mode) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->*field; }, .min = min, .max = max, .step = step,
                                   .set = [self, field](double v) { self->setNumber(self->*field, v); },
                                   .unit = QString::fromUtf8(unit), .mode = mode});
    };
    const LabOptions currentOptions{{QStringLiteral("out"), QStringLiteral("Current out of the page")},
                                    {QStringLiteral("in"), QStringLiteral("Current into the page")}};
    auto direction = [self, currentOptions](const char* id, const char* label, bool MagnetTool::*field,
                                            const QString& mode) {
        return LabControl::choice({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->*field ? QStringLiteral("out") : QStringLiteral("in"); },
                                   .options = currentOptions,
                                   .set = [self, field](const QString& key) {
                                       self->*field = key == QLatin1String("out");
                                       self->changed();
                                   },
                                   .mode = mode});
    };
    LabOptions sources;
    for (int s = 0; s < kSources; ++s) sources.emplace_back(sourceKey(FieldSource(s)), sourceLabel(FieldSource(s)));
    LabOptions volts;
    for (double v : kSendVolts) volts.emplace_back(QString::number(qint64(v)), voltsChip(v));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("source"), .label = QStringLiteral("What makes the field"),
                            .value = [self] { return sourceKey(self->source_); }, .options = sources,
                            .set = [self](const QString& key) {
                                if (const auto s = sourceFromKey(key)) {
                                    self->source_ = *s;
                                    self->changed();
                                }
                            },
                            .mode = kFields}),
        direction("field_current", "Current in the wire or coil", &MagnetTool::fieldOut_, kFields),
        direction("wire_current", "Current in the wire", &MagnetTool::wireOut_, kForce),
        number("field_b", "Field B", &MagnetTool::b_, 0.1, 1.5, 0.1, "T", kForce),
        number("current", "Current I", &MagnetTool::i_, 0.5, 10, 0.5, "A", kForce),
        // The lab speaks centimetres; the tool keeps metres.
        LabControl::number({.id = QStringLiteral("length"), .label = QStringLiteral("Length in the field L"),
                            .value = [self] { return double(std::lround(self->l_ * 100)); }, .min = 5, .max = 50,
                            .step = 5, .set = [self](double v) { self->setNumber(self->l_, v / 100); },
                            .unit = QStringLiteral("cm"), .mode = kForce}),
        number("angle", "Angle between wire and field", &MagnetTool::angle_, 0, 90, 15, "\u00B0", kForce),
        number("np", "Primary turns Np", &MagnetTool::np_, 50, 2000, 50, "", kTransformer),
        number("ns", "Secondary turns Ns", &MagnetTool::ns_, 50, 2000, 50, "", kTransformer),
        number("vp", "Primary voltage Vp", &MagnetTool::vp_, 12, 240, 12, "V", kTransformer),
        number("ip", "Primary current Ip", &MagnetTool::ip_, 0.5, 10, 0.5, "A", kTransformer),
        // Per cent in the lab; a fraction in the tool.
        LabControl::number({.id = QStringLiteral("efficiency"), .label = QStringLiteral("Efficiency"),
                            .value = [self] { return double(std::lround(self->efficiency_ * 100)); }, .min = 50,
                            .max = 100, .step = 5, .set = [self](double v) { self->setNumber(self->efficiency_, v / 100); },
                            .unit = QStringLiteral("%"), .mode = kTransformer}),
        LabControl::choice({.id = QStringLiteral("send_voltage"), .label = QStringLiteral("Voltage the 100 kW is sent at"),
                            .value = [self] { return QString::number(qint64(std::llround(self->sendVolts_))); },
                            .options = volts,
                            .set = [self](const QString& key) { self->setNumber(self->sendVolts_, key.toDouble()); },
                            .mode = kTransformer}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> MagnetTool::labReadings() const {
    const PowerTransformer t = tf();
    const Transmission send{sendVolts_};
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    // The picture shows the poles and the circles' sense.
    QObject* picture = screen_->canvas();
    std::vector<LabReading> readings{
        {.id = QStringLiteral("north_end"), .label = QStringLiteral("North pole of the solenoid"),
         .value = text(northEndText(source_, fieldOut_)), .mode = kFields, .anchor = picture},
        {.id = QStringLiteral("field_direction"), .label = QStringLiteral("Field lines round the wire"),
         .value = text(circlesText(source_, fieldOut_)), .mode = kFields, .anchor = picture},
        {.id = QStringLiteral("force"), .label = QStringLiteral("Force"), .value = text(g(force(), 3) + QStringLiteral(" N")),
         .mode = kForce},
        {.id = QStringLiteral("pushed"), .label = QStringLiteral("Pushed"), .value = text(pushedText(wireOut_, angle_)),
         .mode = kForce},
        {.id = QStringLiteral("vs"), .label = t.vsLabel(), .value = text(g(t.vs()) + QStringLiteral(" V")),
         .mode = kTransformer},
        {.id = QStringLiteral("is"), .label = QStringLiteral("Secondary current Is"),
         .value = text(g(t.is()) + QStringLiteral(" A")), .mode = kTransformer},
        {.id = QStringLiteral("power"), .label = QStringLiteral("Power in and out"),
         .value = text(g(t.powerIn()) + QStringLiteral(" W in, ") + g(t.powerOut()) + QStringLiteral(" W out")),
         .mode = kTransformer},
        {.id = QStringLiteral("cable"), .label = QStringLiteral("Sending 100 kW down 0.5 \u03A9 of cable"),
         .value = text(send.text()), .mode = kTransformer},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> MagnetTool::labDemos() const {
    auto waiting = [](LabStep step, qint64 ms) {
        step.wait = ms;
        return step;
    };
    return {
        {QStringLiteral("Field lines and the grip rule"),
         {demoStep("A bar magnet first. Watch the field lines: they leave the north pole and curve round into the south "
                   "pole.",
                   {{"mode", "fields"}, {"source", "magnet"}}, nullptr, nullptr),
          waiting(demoStep("They crowd together at the poles, where the field is strongest, and they never cross. A "
                           "compass needle points along them.",
                           {}, nullptr, nullptr),
                  600),
          demoStep("Now two north poles facing each other. Like poles repel, so the lines push apart.",
                   {{"source", "repel"}}, nullptr, nullptr),
          waiting(demoStep("Between them is the neutral point, X: the two fields cancel there, so a compass would not "
                           "settle.",
                           {}, nullptr, nullptr),
                  800),
          demoStep("A straight wire, with the current coming out of the page. Its field lines are circles round it.",
                   {{"source", "wire"}, {"field_current", "out"}}, nullptr, nullptr),
          demoStep("Grip the wire with your right hand, thumb along the current: your fingers curl the way the field "
                   "goes. Watch it turn round when the current goes into the page.",
                   {{"field_current", "in"}}, nullptr, nullptr),
          demoStep("A solenoid is a coil, cut through here. Outside, its field is like a bar magnet's; inside, it is "
                   "strong and uniform. Its north pole is the end where the current flows anticlockwise as you face it.",
                   {{"source", "solenoid"}}, nullptr, nullptr, "proud")}},
        {QStringLiteral("The force on a current: F = BIL"),
         {demoStep("A wire carrying a current, between the poles of a magnet. B is 0.5 T, the current 2 A, and 20 cm of "
                   "the wire is in the field, at right angles to it.",
                   {{"mode", "force"}, {"wire_current", "out"}, {"field_b", "0.5"}, {"current", "2"}, {"length", "20"},
                    {"angle", "90"}},
                   nullptr, nullptr),
          demoStep("$F = BIL = 0.5 \\times 2 \\times 0.2 = 0.2$ N. Put the length in metres: 20 cm is 0.2 m.", {},
                   nullptr, "force", "think"),
          demoStep("Double the current to 4 A and watch the force double too: F is proportional to I.",
                   {{"current", "4"}}, nullptr, "force"),
          demoStep("Turn the wire to 30\u00B0 from the field. Only the part across the field counts: $F = BIL\\sin\\theta$, "
                   "and sin 30\u00B0 is a half, so the force halves to 0.2 N.",
                   {{"angle", "30"}}, nullptr, "force"),
          demoStep("Lay the wire along the field, at 0\u00B0, and there is no force at all.", {{"angle", "0"}}, nullptr,
                   "force"),
          demoStep("Back to 90\u00B0, and reverse the current. Fleming's left-hand rule: First finger the Field, seCond "
                   "finger the Current, thuMb the Motion. Reverse the current and the push reverses: downwards now.",
                   {{"angle", "90"}, {"wire_current", "in"}}, nullptr, "pushed", "proud")}},
        {QStringLiteral("Transformers and the national grid"),
         {demoStep("A transformer: 200 turns on the primary coil and 1000 on the secondary, with 240 V in.",
                   {{"mode", "transformer"}, {"np", "200"}, {"ns", "1000"}, {"vp", "240"}, {"ip", "2"},
                    {"efficiency", "95"}},
                   nullptr, nullptr),
          demoStep("The voltages go as the turns: $V_s = V_p \\times \\frac{N_s}{N_p} = 240 \\times \\frac{1000}{200} = "
                   "1200$ V. More turns on the secondary: a step-up transformer.",
                   {}, nullptr, "vs", "think"),
          demoStep("Cut the secondary to 100 turns, and it steps down instead: to 120 V.", {{"ns", "100"}}, nullptr, "vs"),
          demoStep("Power out is 95% of the 480 W put in: 456 W. At 120 V that is 3.8 A. Step the voltage down and the "
                   "current goes up.",
                   {}, nullptr, "is"),
          demoStep("Why does the grid send power at high voltage? Here 100 kW goes down 0.5 \u03A9 of cable at 400 V: the "
                   "current is 250 A, and $I^2R$ wastes 31,250 W as heat.",
                   {{"send_voltage", "400"}}, nullptr, nullptr),
          demoStep("At 330 kV the current is only 0.3 A, and the heat lost is a tiny fraction of a watt. So transformers "
                   "step the voltage up for the journey, and down again for our homes.",
                   {{"send_voltage", "330000"}}, nullptr, nullptr, "proud")}},
    };
}

} // namespace qb::magnet
