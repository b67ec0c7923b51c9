#include "quillbrook_desktop/screens/tools/machines/machines_tool.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/machines/machines_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

using machines::Load;
using machines::Machine;
using machines::m2;
using machines::machineInfo;

namespace {

using namespace tool_column;

constexpr QRgb kColour = 0xFF0F4C5C;
constexpr QRgb kBlue = 0xFF1668FF;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kGreen = 0xFF05603A;

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

const char* const kNames[] = {"A (left)", "B (left)", "C (right)"};
const char* const kLetters[] = {"A", "B", "C"};

// The size a control of `m` reads: the chosen machine's own, else the usual.
double sizeOf(const MachinesTool& tool, Machine m, bool second) {
    if (tool.machine == m) return second ? tool.second : tool.first;
    return second ? machineInfo(m).second : machineInfo(m).first;
}

} // namespace

MachinesTool::MachinesTool(MachinesToolSetup setup, QWidget* parent)
    : View(parent), ToolLab(this), setup_(std::move(setup)), clock_(setup_.clock ? setup_.clock : &Clock::system()),
      shownMachine_(machine) {
    ticker_ = setup_.tickers ? setup_.tickers() : qtTicker();
    tiltFrom_ = tiltTo_ = beam().tiltTarget();
    practice_ = new PracticeState(
        answerFirstRules(
            {.next = practiceMaker(&machines::MachineQuestion::random),
             .check = [](const PracticeQuestion& q,
                         const QString& text) { return static_cast<const machines::MachineQuestion&>(q).check(text); },
             .answerText =
                 [](const PracticeQuestion& q) { return static_cast<const machines::MachineQuestion&>(q).answerText(); }}),
        setup_.seed, this);
    watch(practice_);
    PracticeTexts texts = waitingForAnswerTexts();
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Simple machines"),
         .subtitle = QStringLiteral(
             "Moments on a beam, and levers, pulleys, slopes, wheels and screws: VR, MA and efficiency"),
         .colour = rgb(kColour),
         .icon = QStringLiteral("settings_suggest"),
         .modes = {{.name = QStringLiteral("moments"),
                    .label = QStringLiteral("Moments"),
                    .left = [this] { return momentsLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { machines::paintBeam(p, r, loads, tilt()); }},
                   {.name = QStringLiteral("machines"),
                    .label = QStringLiteral("Machines"),
                    .left = [this] { return machinesLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { machines::paintMachine(p, r, sum()); }},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { markNeedsRebuild(); }},
        this);
    fillTool(this, screen_);
}

MachinesTool::~MachinesTool() {
    if (ticker_) ticker_->stop();
    ticker_.reset();
    labDetach();
}

void MachinesTool::setFrames(TickerFactory tickers, Clock* clock) {
    if (ticker_) ticker_->stop();
    ticker_ = tickers ? tickers() : qtTicker();
    clock_ = clock ? clock : &Clock::system();
    tiltStart_ = clock_->monotonicMs() - kTiltMs;
}

void MachinesTool::choose(Machine m) {
    machine = m;
    first = machineInfo(m).first;
    second = machineInfo(m).second;
}

double MachinesTool::tilt() const {
    const double elapsed = double(clock_->monotonicMs() - tiltStart_);
    if (elapsed >= kTiltMs || tiltFrom_ == tiltTo_) return tiltTo_;
    const double progress = std::max(0.0, elapsed / kTiltMs);
    return tiltFrom_ + (tiltTo_ - tiltFrom_) * QEasingCurve(QEasingCurve::OutBack).valueForProgress(progress);
}

bool MachinesTool::tilting() const {
    return tiltFrom_ != tiltTo_ && clock_->monotonicMs() - tiltStart_ < kTiltMs;
}

// Heads the tilt for the beam's new target, from where it stands; with
// motion off it takes the target at once.
void MachinesTool::aimTilt() {
    const double target = beam().tiltTarget();
    if (target == tiltTo_) return;
    const bool still = PrefsScope::maybeRead(this) && !PrefsScope::motion(this);
    tiltFrom_ = still ? target : tilt();
    tiltTo_ = target;
    tiltStart_ = clock_->monotonicMs();
    if (!still && screen_->mode() == u"moments") ticker_->start(kFrameMs, [this] { frame(); });
}

// One frame of the tilt: the drawing alone.
void MachinesTool::frame() {
    screen_->refresh();
    if (!tilting()) ticker_->stop();
}

void MachinesTool::changed() { markNeedsRebuild(); }

void MachinesTool::rebuild() {
    aimTilt();
    // A new machine brings its own sliders.
    if (machine != shownMachine_ && screen_->mode() == u"machines") screen_->remake();
    shownMachine_ = machine;
    kept_.refresh();
    screen_->refresh();
}

QList<QWidget*> MachinesTool::momentsLeft() {
    QList<QWidget*> items;
    for (std::size_t i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(kNames[i]);
        const bool left = i < 2;
        items << keep(new SliderRow({.label = "Load " + name,
                                     .min = 0,
                                     .max = 50,
                                     .divisions = 50,
                                     .unit = QStringLiteral("N"),
                                     .colour = rgb(kColour),
                                     .onChanged =
                                         [this, i](double v) {
                                             loads[i].weight = std::round(v);
                                             changed();
                                         }}),
                      [this, i](SliderRow* r) { r->setValue(loads[i].weight, m2(loads[i].weight) + " N"); });
        items << keep(new SliderRow({.label = "  " + QString::fromLatin1(kLetters[i]) + "'s distance from the pivot",
                                     .min = 5,
                                     .max = 50,
                                     .divisions = 45,
                                     .unit = QStringLiteral("cm"),
                                     .colour = rgb(kBlue),
                                     .onChanged =
                                         [this, i, left](double v) {
                                             loads[i].position = left ? -std::round(v) : std::round(v);
                                             changed();
                                         }}),
                      [this, i](SliderRow* r) {
                          const double d = std::abs(loads[i].position);
                          r->setValue(d, m2(d) + " cm");
                      });
    }
    auto* anticlockwise = keep(new WorkingLine(QStringLiteral("Anticlockwise moments"), {}), [this](WorkingLine* l) {
        l->setText(machines::beamTexts(loads).anticlockwise);
    });
    auto* clockwise = keep(new WorkingLine(QStringLiteral("Clockwise moments"), {}),
                           [this](WorkingLine* l) { l->setText(machines::beamTexts(loads).clockwise); });
    auto* verdict = keep(new StyledLabel({}, Qb::text(rgb(kInk)).withWeight(700)), [this](StyledLabel* l) {
        const bool balanced = beam().balanced();
        l->setTextStyle(Qb::text(rgb(balanced ? kGreen : kInk)).withWeight(700));
        l->setText(machines::beamTexts(loads).verdict);
    });
    verdict->setWordWrap(true);
    auto* hint = keep(note({}), [this](StyledLabel* l) {
        const auto h = machines::beamTexts(loads).hint;
        l->setVisible(h.has_value());
        l->setText(h.value_or(QString()));
    });
    items << gap(10) << results({anticlockwise, clockwise, gap(8), new LabMark(QStringLiteral("The beam"), verdict), hint})
          << gap(10)
          << note(QString::fromUtf8("The moment of a force = force × its perpendicular distance from the pivot. In "
                                    "balance, the anticlockwise moments equal the clockwise moments."));
    return items;
}

QList<QWidget*> MachinesTool::machinesLeft() {
    QList<QWidget*> items;
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(6, 6, chips);
    for (Machine m : machines::kMachines)
        wrap->addWidget(keep(sectionChip(machineInfo(m).label, machine == m,
                                         [this, m] {
                                             choose(m);
                                             changed();
                                         }),
                             [this, m](QAbstractButton* chip) { chip->setChecked(machine == m); }));
    items << chips << gap(10);
    const machines::MachineInfo& info = machineInfo(machine);
    const Machine shown = machine;
    const auto firstText = [shown](double v) {
        switch (shown) {
        case Machine::incline: return m2(v) + QStringLiteral("°");
        case Machine::pulley: return m2(v);
        default: return m2(v) + QStringLiteral(" cm");
        }
    };
    items << keep(new SliderRow({.label = info.firstSlider.label,
                                 .min = info.firstSlider.min,
                                 .max = info.firstSlider.max,
                                 .divisions = info.firstSlider.divisions,
                                 .colour = rgb(kColour),
                                 .onChanged =
                                     [this](double v) {
                                         first = std::round(v);
                                         changed();
                                     }}),
                  [this, firstText](SliderRow* r) { r->setValue(first, firstText(first)); });
    if (info.secondSlider) {
        const bool pitch = machine == Machine::screw;
        items << keep(new SliderRow({.label = info.secondSlider->label,
                                     .min = info.secondSlider->min,
                                     .max = info.secondSlider->max,
                                     .divisions = info.secondSlider->divisions,
                                     .unit = QStringLiteral("cm"),
                                     .colour = rgb(kColour),
                                     .onChanged =
                                         [this, pitch](double v) {
                                             second = pitch ? std::round(v * 10) / 10 : std::round(v);
                                             changed();
                                         }}),
                      [this](SliderRow* r) { r->setValue(second, m2(second) + " cm"); });
    }
    items << keep(new SliderRow({.label = QStringLiteral("Load"),
                                 .min = 100,
                                 .max = 2000,
                                 .divisions = 19,
                                 .unit = QStringLiteral("N"),
                                 .colour = rgb(kBlue),
                                 .onChanged =
                                     [this](double v) {
                                         load = std::round(v);
                                         changed();
                                     }}),
                  [this](SliderRow* r) { r->setValue(load, m2(load) + " N"); });
    items << keep(new SliderRow({.label = QStringLiteral("Efficiency"),
                                 .min = 40,
                                 .max = 100,
                                 .divisions = 12,
                                 .unit = QStringLiteral("%"),
                                 .colour = rgb(kBlue),
                                 .onChanged =
                                     [this](double v) {
                                         efficiency = std::round(v);
                                         changed();
                                     }}),
                  [this](SliderRow* r) { r->setValue(efficiency, m2(efficiency) + " %"); });

    auto* vr = keep(new ResultTile(QStringLiteral("Velocity ratio"), {}, std::nullopt, rgb(kColour)),
                    [this](ResultTile* t) { t->setValue(m2(sum().vr())); });
    auto* ma = keep(new ResultTile(QStringLiteral("Mechanical advantage"), {}, std::nullopt, rgb(kInk)),
                    [this](ResultTile* t) { t->setValue(m2(sum().ma())); });
    auto* effort = keep(new ResultTile(QStringLiteral("Effort"), {}, std::nullopt, rgb(kInk)),
                        [this](ResultTile* t) { t->setValue(m2(load / sum().ma()) + " N"); });
    QList<QWidget*> panel{row({vr, ma, effort}), dividerBand()};
    for (std::size_t k = 0; k < 4; ++k)
        panel << keep(new WorkingLine({}, {}), [this, k](WorkingLine* l) {
            const auto working = sum().working();
            l->setLabel(working[k].first);
            l->setText(working[k].second);
        });
    panel << gap(8)
          << note(QStringLiteral("No real machine is 100% efficient: some work goes to lifting its own parts and to "
                                 "friction. So MA is always less than VR."));
    items << gap(10) << results(panel);
    return items;
}

std::vector<LabControl> MachinesTool::labControls() const {
    auto* self = const_cast<MachinesTool*>(this);
    const auto weight = [self](const char* id, std::size_t i) {
        return LabControl::number({.id = QString::fromLatin1(id),
                                   .label = "Load " + QString::fromLatin1(kNames[i]),
                                   .value = [self, i] { return self->loads[i].weight; },
                                   .min = 0,
                                   .max = 50,
                                   .step = 1,
                                   .set = [self, i](double v) { self->loads[i].weight = v; },
                                   .unit = QStringLiteral("N"),
                                   .mode = QStringLiteral("moments")});
    };
    const auto distance = [self](const char* id, std::size_t i) {
        const double sign = i < 2 ? -1 : 1;
        return LabControl::number({.id = QString::fromLatin1(id),
                                   .label = "  " + QString::fromLatin1(kLetters[i]) + "'s distance from the pivot",
                                   .value = [self, i] { return std::abs(self->loads[i].position); },
                                   .min = 5,
                                   .max = 50,
                                   .step = 1,
                                   .set = [self, i, sign](double v) { self->loads[i].position = sign * v; },
                                   .unit = QStringLiteral("cm"),
                                   .mode = QStringLiteral("moments")});
    };
    const auto size = [self](const char* id, const char* label, Machine m, bool second, double min, double max,
                             double step, const char* unit) {
        return LabControl::number({.id = QString::fromLatin1(id),
                                   .label = QString::fromUtf8(label),
                                   .value = [self, m, second] { return sizeOf(*self, m, second); },
                                   .min = min,
                                   .max = max,
                                   .step = step,
                                   .set =
                                       [self, m, second](double v) {
                                           if (self->machine != m) self->choose(m);
                                           (second ? self->second : self->first) = v;
                                       },
                                   .unit = QString::fromUtf8(unit),
                                   .mode = QStringLiteral("machines")});
    };
    LabOptions machineOptions;
    for (Machine m : machines::kMachines) machineOptions.push_back({machineInfo(m).name, machineInfo(m).label});
    return {
        screen_->modeControl(),
        weight("load_a", 0),
        distance("dist_a", 0),
        weight("load_b", 1),
        distance("dist_b", 1),
        weight("load_c", 2),
        distance("dist_c", 2),
        LabControl::choice({.id = QStringLiteral("machine"),
                            .label = QStringLiteral("The machine (its sizes start at the usual ones)"),
                            .value = [self] { return machineInfo(self->machine).name; },
                            .options = machineOptions,
                            .set =
                                [self](const QString& v) {
                                    if (const auto m = machines::machineNamed(v)) self->choose(*m);
                                },
                            .mode = QStringLiteral("machines")}),
        size("lever_effort_arm", "Effort arm", Machine::lever, false, 5, 100, 1, "cm"),
        size("lever_load_arm", "Load arm", Machine::lever, true, 5, 100, 1, "cm"),
        size("pulley_strands", "Strands holding the load", Machine::pulley, false, 1, 6, 1, ""),
        size("incline_angle", "Angle of the slope", Machine::incline, false, 5, 60, 1, "°"),
        size("wheel_radius", "Wheel radius", Machine::wheel, false, 10, 60, 1, "cm"),
        size("axle_radius", "Axle radius", Machine::wheel, true, 2, 20, 1, "cm"),
        size("screw_handle", "Handle length", Machine::screw, false, 10, 70, 1, "cm"),
        size("screw_pitch", "Pitch", Machine::screw, true, 0.2, 2, 0.1, "cm"),
        LabControl::number({.id = QStringLiteral("load"),
                            .label = QStringLiteral("Load"),
                            .value = [self] { return self->load; },
                            .min = 100,
                            .max = 2000,
                            .step = 100,
                            .set = [self](double v) { self->load = v; },
                            .unit = QStringLiteral("N"),
                            .mode = QStringLiteral("machines")}),
        LabControl::number({.id = QStringLiteral("efficiency"),
                            .label = QStringLiteral("Efficiency"),
                            .value = [self] { return self->efficiency; },
                            .min = 40,
                            .max = 100,
                            .step = 5,
                            .set = [self](double v) { self->efficiency = v; },
                            .unit = QStringLiteral("%"),
                            .mode = QStringLiteral("machines")}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> MachinesTool::labReadings() const {
    const machines::Beam b = beam();
    const machines::BeamTexts t = machines::beamTexts(loads);
    const machines::MachineSum s = sum();
    const QString moments = QStringLiteral("moments"), machinesMode = QStringLiteral("machines");
    std::vector<LabReading> readings{
        {.id = "anticlockwise", .label = "Anticlockwise moments", .value = m2(b.anticlockwise()) + " N cm",
         .mode = moments},
        {.id = "clockwise", .label = "Clockwise moments", .value = m2(b.clockwise()) + " N cm", .mode = moments},
        {.id = "verdict", .label = "The beam", .value = t.verdictReading, .mode = moments},
        {.id = "balance_c", .label = "Where C would balance it", .value = t.balanceReading, .mode = moments},
        {.id = "vr", .label = "Velocity ratio", .value = m2(s.vr()), .mode = machinesMode},
        {.id = "ma", .label = "Mechanical advantage", .value = m2(s.ma()), .mode = machinesMode},
        {.id = "effort", .label = "Effort", .value = m2(load / s.ma()) + " N", .mode = machinesMode},
        {.id = "rule", .label = "The rule", .value = machineInfo(machine).rule, .mode = machinesMode},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> MachinesTool::labDemos() const {
    using Set = std::vector<std::pair<QString, Json>>;
    auto step = [](const char* say, Set set, std::optional<QString> point,
                   std::optional<QString> mood = std::nullopt) {
        return LabStep{.say = QString::fromUtf8(say), .set = std::move(set), .point = std::move(point),
                       .mood = std::move(mood)};
    };
    const QString think = QStringLiteral("think"), proud = QStringLiteral("proud");
    return {
        {QStringLiteral("The principle of moments"),
         {step("A beam pivoted at its middle. A, 20 N, hangs 30 cm to the left; B, 10 N, 15 cm to the left; C, 30 N, "
               "25 cm to the right.",
               {{"mode", "moments"}, {"load_a", 20}, {"dist_a", 30}, {"load_b", 10}, {"dist_b", 15}, {"load_c", 30},
                {"dist_c", 25}},
               std::nullopt),
          step("Anticlockwise moments: 20 × 30 + 10 × 15 = 750 N cm. Clockwise: 30 × 25 = 750 N cm. They are equal, "
               "so the beam balances.",
               {}, QStringLiteral("verdict"), think),
          step("Move C out to 35 cm. Its moment grows to 30 × 35 = 1,050 N cm, so the beam turns clockwise.",
               {{"dist_c", 35}}, QStringLiteral("verdict")),
          step("Balance it from the other side: make A 30 N. Now 30 × 30 + 10 × 15 = 1,050 N cm each way.",
               {{"load_a", 30}}, QStringLiteral("verdict"), proud)}},
        {QStringLiteral("Machines: VR, MA and efficiency"),
         {step("A pulley system with 4 strands holding up a 600 N load. Its velocity ratio is the number of strands: 4.",
               {{"mode", "machines"}, {"pulley_strands", 4}, {"load", 600}, {"efficiency", 80}}, QStringLiteral("vr")),
          step("It is 80% efficient, so the mechanical advantage is 0.8 × 4 = 3.2, and the effort is 600 ÷ 3.2 = "
               "187.5 N.",
               {}, QStringLiteral("effort"), think),
          step("A perfect machine would need only 150 N. In a real one, part of the effort lifts the pulleys "
               "themselves and overcomes friction, so MA is always less than VR.",
               {{"efficiency", 100}}, QStringLiteral("effort")),
          step("An inclined plane at 30°: VR = 1 ÷ sin 30° = 2.", {{"incline_angle", 30}, {"efficiency", 80}},
               QStringLiteral("vr")),
          step("A gentler slope, 10°, gives a VR of 5.76: far less effort, but a much longer push.",
               {{"incline_angle", 10}}, QStringLiteral("effort")),
          step("A screw jack with a 35 cm handle and a 1 cm pitch: VR = 2π × 35 ÷ 1, about 220. That is how one "
               "person can lift a car.",
               {{"screw_handle", 35}, {"screw_pitch", 1}}, QStringLiteral("vr"), proud)}},
    };
}

void drawMachines(ToolArtCanvas& c) {
    const double cx = c.cx, cy = c.cy, h = c.h;
    QPen plank(Qt::white, 7, Qt::SolidLine, Qt::RoundCap);
    c.stroke(QPointF(cx - 96, cy + 4), QPointF(cx + 96, cy - 16), plank);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.solid);
    c.p.drawPolygon(QPolygonF({QPointF(cx - 30, cy - 2), QPointF(cx - 48, h - 26), QPointF(cx - 12, h - 26)}));
    c.p.setBrush(c.gold);
    c.p.drawRect(QRectF(QPointF(cx - 110, 28), QPointF(cx - 82, cy - 2)));
    QPen effort(c.gold.color(), 4, Qt::SolidLine, Qt::RoundCap);
    c.stroke(QPointF(cx + 92, 22), QPointF(cx + 92, cy - 22), effort);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.gold);
    c.p.drawPolygon(QPolygonF({QPointF(cx + 92, cy - 14), QPointF(cx + 84, cy - 28), QPointF(cx + 100, cy - 28)}));
}

} // namespace qb
