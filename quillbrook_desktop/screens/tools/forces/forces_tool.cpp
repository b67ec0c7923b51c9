#include "quillbrook_desktop/screens/tools/forces/forces_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace qb {

using forces::Collision;
using forces::forceText;
using forces::PulledBlock;
using forces::Show;

namespace {

using namespace tool_column;

constexpr QRgb kColour = 0xFF4338CA;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kOrange = 0xFFEA580C;
constexpr QRgb kGreen = 0xFF16A34A;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kMomentColour = 0xFF3B4170;

QColor rgb(QRgb value) { return QColor::fromRgba(value); }
QString n(double value, int places = 2) { return forceText(value, places); }

const LabOptions kShows{{QStringLiteral("parallelogram"), QStringLiteral("Parallelogram")},
                        {QStringLiteral("triangle"), QStringLiteral("Triangle")},
                        {QStringLiteral("components"), QStringLiteral("Components")}};
const LabOptions kCollisions{{QStringLiteral("stick"), QStringLiteral("They stick together")},
                             {QStringLiteral("elastic"), QStringLiteral("Perfectly elastic")}};

QString showName(Show show) { return kShows[std::size_t(show)].first; }
QString showLabel(Show show) { return kShows[std::size_t(show)].second; }

// Widgets side by side, sharing the row equally.
QWidget* pair(QWidget* left, QWidget* right) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return box;
}

// The vectors mode's texts, shared by its column and its readings.
struct VectorTexts {
    forces::Resultant r;
    double along = 0, across = 0;

    VectorTexts(double f1, double f2, double angle) : r(forces::forceResultant(f1, f2, angle)) {
        along = f1 + f2 * std::cos(angle * forces::kDegree);
        across = f2 * std::sin(angle * forces::kDegree);
    }
    QString resultant() const { return n(r.size) + QStringLiteral(" N"); }
    bool balanced() const { return r.size == 0; }
    QString direction() const { return n(r.direction, 1) + QStringLiteral("° from F1"); }
};

// The momentum mode's texts.
QString momentum(double value) { return n(value) + QStringLiteral(" kg m/s"); }

} // namespace

ForcesTool::ForcesTool(ForcesToolSetup setup, QWidget* parent)
    : View(parent), ToolLab(this), setup_(std::move(setup)), clock_(setup_.clock ? setup_.clock : &Clock::system()) {
    ticker_ = setup_.tickers ? setup_.tickers() : qtTicker();
    practice_ = new PracticeState(
        {.next = practiceMaker(&forces::ForceQuestion::random),
         .check = [](const PracticeQuestion& q, const QString& text) {
             return static_cast<const forces::ForceQuestion&>(q).check(text);
         },
         .places = 2,
         .answerText = [](const PracticeQuestion& q) { return static_cast<const forces::ForceQuestion&>(q).answerText(); },
         .workingAfterWrong = true},
        setup_.seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Forces and momentum"),
         .subtitle = QStringLiteral(
             "Add and resolve forces, Newton's laws with friction on a slope, collisions, and circular motion"),
         .colour = rgb(kColour),
         .icon = QStringLiteral("open_with"),
         .modes = {{.name = QStringLiteral("vectors"),
                    .label = QStringLiteral("Vectors"),
                    .left = [this] { return vectorsLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { forces::paintVectors(p, r, f1, f2, angle, drawnAs); }},
                   {.name = QStringLiteral("newton"),
                    .label = QStringLiteral("Newton's laws"),
                    .left = [this] { return newtonLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { forces::paintSlope(p, r, block()); }},
                   {.name = QStringLiteral("momentum"),
                    .label = QStringLiteral("Momentum"),
                    .left = [this] { return momentumLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { forces::paintTrack(p, r, crash(), runTime()); }},
                   {.name = QStringLiteral("circle"),
                    .label = QStringLiteral("Circular motion"),
                    .left = [this] { return circleLeft(); },
                    .paint =
                        [this](QPainter& p, const QRectF& r) { forces::paintCircle(p, r, stoneMass, radius, speed, cut); }},
                   practiseMode(*practice_)},
         .onModeChanged =
             [this](const QString& mode) {
                 // The run's frames tick only while its drawing is shown; its
                 // time is the clock's, so it goes on unseen.
                 if (mode == u"momentum" && running()) ticker_->start(kFrameMs, [this] { frame(); });
                 markNeedsRebuild();
             }},
        this);
    fillTool(this, screen_);
}

ForcesTool::~ForcesTool() {
    if (ticker_) ticker_->stop();
    ticker_.reset();
    labDetach();
}

const forces::ForceQuestion& ForcesTool::question() const { return practice_->questionAs<forces::ForceQuestion>(); }

double ForcesTool::runValue() const { return run_.value(clock_->monotonicMs()); }

bool ForcesTool::running() const { return run_.playing(clock_->monotonicMs()); }

void ForcesTool::play() {
    // The run is the lesson, started by the learner: it plays with motion
    // turned off too, as the motion tool's drive does.
    run_.play(clock_->monotonicMs());
    ticker_->start(kFrameMs, [this] { frame(); });
    markNeedsRebuild();
}

void ForcesTool::setTrolleys(const std::function<void()>& change) {
    if (change) change();
    setRun(1);
}

void ForcesTool::setRun(double value) {
    run_.set(value);
    ticker_->stop();
    markNeedsRebuild();
}

// One frame of the run: the drawing and the moment's row, not the column.
void ForcesTool::frame() {
    ++runFrames_;
    if (momentRow_) momentRow_->setValue(runValue(), QStringLiteral("t = %1 s").arg(n(runTime(), 1)));
    screen_->refresh();
    if (!running() || screen_->mode() != u"momentum") ticker_->stop();
}

void ForcesTool::changed() { markNeedsRebuild(); }

void ForcesTool::rebuild() {
    kept_.refresh();
    screen_->refresh();
}

// A slider row of one of the mode's numbers: a new value is snapped to
// `step` and stored (a trolley's through setTrolleys); its text is the
// number and `suffix`.
SliderRow* ForcesTool::numberRow(const QString& label, double* field, double min, double max, int divisions,
                                 QRgb colour, const QString& suffix, double step, bool trolley) {
    const QString typed = suffix.trimmed();
    return keep(new SliderRow({.label = label,
                               .min = min,
                               .max = max,
                               .divisions = divisions,
                               .colour = rgb(colour),
                               .onChanged =
                                   [this, field, step, trolley](double v) {
                                       const double value = std::round(v / step) * step;
                                       if (trolley) return setTrolleys([field, value] { *field = value; });
                                       *field = value;
                                       changed();
                                   },
                               .typedUnit = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed)}),
                [field, suffix](SliderRow* r) { r->setValue(*field, n(*field) + suffix); });
}

QList<QWidget*> ForcesTool::vectorsLeft() {
    QList<QWidget*> items{numberRow(QStringLiteral("Force F1"), &f1, 1, 20, 19, kBlue, QStringLiteral(" N"), 1),
                          numberRow(QStringLiteral("Force F2"), &f2, 1, 20, 19, kOrange, QStringLiteral(" N"), 1),
                          numberRow(QStringLiteral("Angle between them"), &angle, 0, 180, 36, kColour,
                                    QStringLiteral("°"), 5),
                          gap(4)};

    QList<QWidget*> chips;
    for (Show value : {Show::parallelogram, Show::triangle, Show::components})
        chips << keep(sectionChip(showLabel(value), drawnAs == value,
                                  [this, value] {
                                      drawnAs = value;
                                      changed();
                                  }),
                      [this, value](QAbstractButton* chip) { chip->setChecked(drawnAs == value); });
    items << choiceSection(QStringLiteral("DRAWN AS"), chips);

    auto* resultant = keep(new ResultTile(QStringLiteral("Resultant"), {}, {}, rgb(kGreen)),
                           [this](ResultTile* t) { t->setValue(VectorTexts(f1, f2, angle).resultant()); });
    auto* direction = keep(new ResultTile(QStringLiteral("Its direction"), {}, {}, rgb(kInk)), [this](ResultTile* t) {
        const VectorTexts texts(f1, f2, angle);
        t->setValue(texts.balanced() ? QStringLiteral("none") : texts.direction());
    });
    auto* equilibrant =
        keep(new ResultTile(QStringLiteral("Equilibrant"), {},
                            QStringLiteral("Equal and opposite to the resultant: the one force that would hold both in "
                                           "balance."),
                            rgb(kInk)),
             [this](ResultTile* t) { t->setValue(VectorTexts(f1, f2, angle).resultant()); });

    // The working: by components, or by the cosine rule.
    auto* first = new WorkingLine({}, {});
    auto* second = new WorkingLine({}, {});
    auto* third = new WorkingLine({}, {});
    keep(first, [this, second, third](WorkingLine* line) {
        const VectorTexts t(f1, f2, angle);
        if (drawnAs == Show::components) {
            line->setLabel(QStringLiteral("Along F1"));
            line->setText(QStringLiteral("%1 + %2 cos %3° = %4 N").arg(n(f1), n(f2), n(angle), n(t.along)));
            second->setLabel(QStringLiteral("Across"));
            second->setText(QStringLiteral("%1 sin %2° = %3 N").arg(n(f2), n(angle), n(t.across)));
            second->setEmphasis(false);
            third->setLabel(QStringLiteral("R = √(along² + across²)"));
            third->setText(QStringLiteral("√(%1² + %2²) = %3 N").arg(n(t.along), n(t.across), n(t.r.size)));
            third->setEmphasis(true);
        } else {
            line->setLabel(QStringLiteral("R² = F1² + F2² + 2F1F2 cos θ"));
            line->setText(
                QStringLiteral("%1 + %2 + 2 × %3 × %4 × cos %5°").arg(n(f1 * f1), n(f2 * f2), n(f1), n(f2), n(angle)));
            second->setLabel(QStringLiteral("R"));
            second->setText(QStringLiteral("√%1 = %2 N").arg(n(t.r.size * t.r.size), n(t.r.size)));
            second->setEmphasis(true);
            third->setLabel(QStringLiteral("Direction"));
            third->setText(QStringLiteral("tan α = F2 sin θ ÷ (F1 + F2 cos θ): α = %1°").arg(n(t.r.direction, 1)));
            third->setEmphasis(false);
        }
    });
    items << gap(10)
          << results({pair(resultant, direction), gap(8), equilibrant, dividerBand(),
                       new LabMark(QStringLiteral("Components"), first), second, third})
          << gap(10)
          << keep(note({}), [this](StyledLabel* label) {
                 label->setText(angle == 90 ? QStringLiteral("At right angles the resultant is just Pythagoras.")
                                            : QStringLiteral("The resultant is biggest when the forces pull together "
                                                             "(0°) and smallest when they pull apart (180°)."));
             });
    return items;
}

QList<QWidget*> ForcesTool::newtonLeft() {
    QList<QWidget*> items{
        numberRow(QStringLiteral("Mass of the block"), &mass, 1, 20, 19, kColour, QStringLiteral(" kg"), 1),
        numberRow(QStringLiteral("Pull"), &pull, 0, 200, 40, kBlue, QStringLiteral(" N"), 5),
        numberRow(QStringLiteral("Coefficient of friction, μ"), &mu, 0, 0.8, 16, kOrange, QString(), 0.05),
        numberRow(QStringLiteral("Slope"), &slope, 0, 45, 9, kColour, QStringLiteral("°"), 5)};

    auto tile = [this](QString label, QRgb colour, std::function<QString(const PulledBlock&)> value) {
        return keep(new ResultTile(label, {}, {}, rgb(colour)),
                    [this, value](ResultTile* t) { t->setValue(value(block())); });
    };
    auto* weight = tile(QStringLiteral("Weight, mg"), kInk, [](const PulledBlock& b) { return n(b.weight(), 1) + " N"; });
    auto* normal = tile(QStringLiteral("Normal reaction"), kInk, [](const PulledBlock& b) { return n(b.normal(), 1) + " N"; });
    auto* friction =
        tile(QStringLiteral("Friction"), kOrange, [](const PulledBlock& b) { return n(b.friction(), 1) + " N"; });
    auto* net = tile(QStringLiteral("Net force"), kInk, [](const PulledBlock& b) { return n(std::abs(b.net()), 1) + " N"; });
    auto* accel = keep(new ResultTile(QStringLiteral("Acceleration"), {}, QString(), rgb(kGreen)), [this](ResultTile* t) {
        const PulledBlock b = block();
        t->setValue(b.stays() ? QStringLiteral("0 m/s²") : n(std::abs(b.acceleration())) + QStringLiteral(" m/s²"));
        t->setNote(forces::accelText(b));
    });

    auto* normalLine = keep(new WorkingLine(QStringLiteral("Normal reaction, R"), {}), [this](WorkingLine* line) {
        const PulledBlock b = block();
        line->setText(b.slope > 0 ? QStringLiteral("mg cos θ = %1 × cos %2° = %3 N")
                                        .arg(n(b.weight()), n(b.slope), n(b.normal(), 1))
                                  : QStringLiteral("on level ground R = mg = %1 N").arg(n(b.weight())));
    });
    auto* downLine = keep(new WorkingLine(QStringLiteral("Down the slope"), {}), [this](WorkingLine* line) {
        const PulledBlock b = block();
        line->setVisible(b.slope > 0);
        line->setText(
            QStringLiteral("mg sin θ = %1 × sin %2° = %3 N").arg(n(b.weight()), n(b.slope), n(b.downSlope(), 1)));
    });
    auto* limitLine = keep(new WorkingLine(QStringLiteral("Friction at its limit"), {}), [this](WorkingLine* line) {
        const PulledBlock b = block();
        line->setText(QStringLiteral("μR = %1 × %2 = %3 N").arg(n(b.mu), n(b.normal(), 1), n(b.limiting(), 1)));
    });
    auto* maLine = keep(new WorkingLine(QStringLiteral("F = ma"), {}, true), [this](WorkingLine* line) {
        const PulledBlock b = block();
        line->setText(b.stays() ? QStringLiteral("net force 0, so a = 0")
                                : QStringLiteral("%1 = %2 × a, a = %3 m/s²")
                                      .arg(n(std::abs(b.net()), 1), n(b.mass), n(std::abs(b.acceleration()))));
    });
    items << results({pair(weight, normal), gap(8), pair(friction, net), gap(8), accel, dividerBand(), normalLine, downLine,
                      limitLine, maLine})
          << gap(10)
          << note(QStringLiteral(
                 "g = 10 m/s². Friction only grows as large as it must, up to μR; past that the block slides."));
    return items;
}

QList<QWidget*> ForcesTool::momentumLeft() {
    QList<QWidget*> items{
        numberRow(QStringLiteral("Mass of A"), &m1, 0.5, 5, 9, kBlue, QStringLiteral(" kg"), 0.5, true),
        numberRow(QStringLiteral("Velocity of A"), &u1, 0, 10, 20, kBlue, QStringLiteral(" m/s"), 0.5, true),
        numberRow(QStringLiteral("Mass of B"), &m2, 0.5, 5, 9, kOrange, QStringLiteral(" kg"), 0.5, true),
        numberRow(QStringLiteral("Velocity of B"), &u2, -10, 10, 40, kOrange, QStringLiteral(" m/s"), 0.5, true)};

    auto* chipBox = new QWidget;
    auto* flow = new WrapLayout(6, 6, chipBox);
    flow->setContentsMargins(0, 0, 0, 0);
    for (bool value : {false, true})
        flow->addWidget(keep(sectionChip(kCollisions[value ? 1 : 0].second, elastic == value,
                                         [this, value] { setTrolleys([this, value] { elastic = value; }); }, chipBox),
                             [this, value](QAbstractButton* chip) { chip->setChecked(elastic == value); }));
    items << chipBox << gap(8);

    auto* playButton = new QPushButton(glyphIcon(QStringLiteral("play_arrow"), Qt::white, 18),
                                       QStringLiteral("Run the collision"));
    setButtonKind(playButton, ButtonKind::filled);
    connect(playButton, &QPushButton::clicked, this, [this] { play(); });
    items << playButton << gap(10);

    momentRow_ = keep(new SliderRow({.label = QStringLiteral("Moment"),
                                     .min = 0,
                                     .max = 1,
                                     .colour = rgb(kMomentColour),
                                     .onChanged = [this](double v) { setRun(v); },
                                     .typeable = false}),
                      [this](SliderRow* r) { r->setValue(runValue(), QStringLiteral("t = %1 s").arg(n(runTime(), 1))); });
    items << momentRow_;

    auto* before = keep(new ResultTile(QStringLiteral("Momentum before"), {}, {}, rgb(kInk)),
                        [this](ResultTile* t) { t->setValue(momentum(crash().before())); });
    auto* after = keep(new ResultTile(QStringLiteral("Momentum after"), {}, {}, rgb(kGreen)),
                       [this](ResultTile* t) { t->setValue(momentum(crash().after())); });
    auto* velocities = keep(new ResultTile(QStringLiteral("Velocities after"), {}, {}, rgb(kInk)), [this](ResultTile* t) {
        const Collision c = crash();
        if (!c.meet()) {
            t->setValue(QStringLiteral("no collision"));
            t->setNote(QStringLiteral("B is as fast as A or faster, so A never catches it."));
        } else {
            t->setValue(c.elastic ? QStringLiteral("A %1, B %2 m/s").arg(n(c.v1()), n(c.v2()))
                                  : QStringLiteral("both %1 m/s").arg(n(c.v1())));
            t->setNote(std::nullopt);
        }
    });
    auto* energy = keep(new ResultTile(QStringLiteral("Kinetic energy"), {}, {}, rgb(kInk)), [this](ResultTile* t) {
        const Collision c = crash();
        t->setValue(QStringLiteral("%1 J → %2 J").arg(n(c.energyBefore(), 1), n(c.energyAfter(), 1)));
        if (!c.meet())
            t->setNote(std::nullopt);
        else if (c.elastic)
            t->setNote(QStringLiteral("Perfectly elastic: none is lost."));
        else
            t->setNote(QStringLiteral("%1 J becomes heat and sound as they crumple together.")
                           .arg(n(c.energyBefore() - c.energyAfter(), 1)));
    });
    auto* beforeLine = keep(new WorkingLine(QStringLiteral("Before"), {}), [this](WorkingLine* line) {
        const Collision c = crash();
        line->setText(QStringLiteral("m₁u₁ + m₂u₂ = %1 × %2 + %3 × %4 = %5 kg m/s")
                          .arg(n(c.massA), n(c.velocityA), n(c.massB), n(c.velocityB), n(c.before())));
    });
    auto* afterLine = keep(new WorkingLine({}, {}, true), [this](WorkingLine* line) {
        const Collision c = crash();
        line->setVisible(c.meet());
        if (c.elastic) {
            line->setLabel(QStringLiteral("After"));
            line->setText(QStringLiteral("m₁v₁ + m₂v₂ = %1 × %2 + %3 × %4 = %5 kg m/s")
                              .arg(n(c.massA), n(c.v1()), n(c.massB), n(c.v2()), n(c.after())));
        } else {
            line->setLabel(QStringLiteral("Together"));
            line->setText(
                QStringLiteral("v = %1 ÷ (%2 + %3) = %4 m/s").arg(n(c.before()), n(c.massA), n(c.massB), n(c.v1())));
        }
    });
    items << results({pair(before, after), gap(8), velocities, gap(8), energy, dividerBand(), beforeLine, afterLine})
          << gap(10)
          << note(QStringLiteral(
                 "Velocities to the right are positive. With no outside force, the total momentum never changes."));
    return items;
}

QList<QWidget*> ForcesTool::circleLeft() {
    QList<QWidget*> items{
        numberRow(QStringLiteral("Mass on the string"), &stoneMass, 0.1, 2, 19, kColour, QStringLiteral(" kg"), 0.1),
        numberRow(QStringLiteral("Radius"), &radius, 0.2, 2, 18, kColour, QStringLiteral(" m"), 0.1),
        numberRow(QStringLiteral("Speed"), &speed, 1, 10, 18, kBlue, QStringLiteral(" m/s"), 0.5)};

    auto* cutSwitch = keep(new QCheckBox(QStringLiteral("Cut the string")), [this](QCheckBox* box) {
        const QSignalBlocker quiet(box);
        box->setChecked(cut);
    });
    connect(cutSwitch, &QCheckBox::toggled, this, [this](bool on) {
        cut = on;
        changed();
    });
    items << cutSwitch;

    auto* force = keep(new ResultTile(QStringLiteral("Centripetal force"), {}, {}, rgb(kOrange)), [this](ResultTile* t) {
        t->setValue(n(forces::centripetalForce(stoneMass, speed, radius)) + QStringLiteral(" N"));
    });
    auto* accel = keep(new ResultTile(QStringLiteral("Centripetal acceleration"), {}, {}, rgb(kInk)), [this](ResultTile* t) {
        t->setValue(n(forces::centripetalAcceleration(speed, radius)) + QStringLiteral(" m/s²"));
    });
    auto* period = keep(new ResultTile(QStringLiteral("Time for one turn"), {}, {}, rgb(kInk)), [this](ResultTile* t) {
        t->setValue(n(forces::periodOfTurn(speed, radius)) + QStringLiteral(" s"));
    });
    auto* forceLine = keep(new WorkingLine(QStringLiteral("F = mv² ÷ r"), {}, true), [this](WorkingLine* line) {
        line->setText(QStringLiteral("%1 × %2² ÷ %3 = %4 N")
                          .arg(n(stoneMass), n(speed), n(radius), n(forces::centripetalForce(stoneMass, speed, radius))));
    });
    auto* accelLine = keep(new WorkingLine(QStringLiteral("a = v² ÷ r"), {}), [this](WorkingLine* line) {
        line->setText(QStringLiteral("%1 ÷ %2 = %3 m/s²")
                          .arg(n(speed * speed), n(radius), n(forces::centripetalAcceleration(speed, radius))));
    });
    auto* periodLine = keep(new WorkingLine(QStringLiteral("T = 2πr ÷ v"), {}), [this](WorkingLine* line) {
        line->setText(
            QStringLiteral("2π × %1 ÷ %2 = %3 s").arg(n(radius), n(speed), n(forces::periodOfTurn(speed, radius))));
    });
    items << results({pair(force, accel), gap(8), period, dividerBand(), forceLine, accelLine, periodLine}) << gap(10)
          << keep(note({}), [this](StyledLabel* label) {
                 label->setText(cut ? QStringLiteral("With the string cut nothing pulls it towards the centre, so it "
                                                     "carries straight on along the tangent: Newton's first law.")
                                    : QStringLiteral("The speed stays the same, but the direction keeps turning, so "
                                                     "the stone is always accelerating towards the centre. The "
                                                     "string's tension gives the force."));
             });
    return items;
}

std::vector<LabControl> ForcesTool::labControls() const {
    auto* self = const_cast<ForcesTool*>(this);
    auto number = [](const char* id, const char* label, double* field, double min, double max, double step,
                         const char* unit, const char* mode) {
        return LabControl::number({.id = QString::fromUtf8(id),
                                   .label = QString::fromUtf8(label),
                                   .value = [field] { return *field; },
                                   .min = min,
                                   .max = max,
                                   .step = step,
                                   .set = [field](double v) { *field = v; },
                                   .unit = QString::fromUtf8(unit),
                                   .mode = QString::fromUtf8(mode)});
    };
    auto trolley = [self](const char* id, const char* label, double* field, double min, double max, const char* unit) {
        return LabControl::number({.id = QString::fromUtf8(id),
                                   .label = QString::fromUtf8(label),
                                   .value = [field] { return *field; },
                                   .min = min,
                                   .max = max,
                                   .step = 0.5,
                                   .set = [self, field](double v) { self->setTrolleys([field, v] { *field = v; }); },
                                   .unit = QString::fromUtf8(unit),
                                   .mode = QStringLiteral("momentum")});
    };
    return {
        screen_->modeControl(),
        number("f1", "Force F1", &self->f1, 1, 20, 1, "N", "vectors"),
        number("f2", "Force F2", &self->f2, 1, 20, 1, "N", "vectors"),
        number("angle", "Angle between them", &self->angle, 0, 180, 5, "°", "vectors"),
        LabControl::choice({.id = QStringLiteral("show"),
                            .label = QStringLiteral("Drawn as"),
                            .value = [self] { return showName(self->drawnAs); },
                            .options = kShows,
                            .set =
                                [self](const QString& v) {
                                    for (std::size_t i = 0; i < kShows.size(); ++i)
                                        if (kShows[i].first == v) self->drawnAs = Show(i);
                                },
                            .mode = QStringLiteral("vectors")}),
        number("mass", "Mass of the block", &self->mass, 1, 20, 1, "kg", "newton"),
        number("pull", "Pull", &self->pull, 0, 200, 5, "N", "newton"),
        number("mu", "Coefficient of friction, μ", &self->mu, 0, 0.8, 0.05, "", "newton"),
        number("slope", "Slope", &self->slope, 0, 45, 5, "°", "newton"),
        trolley("m1", "Mass of A", &self->m1, 0.5, 5, "kg"),
        trolley("u1", "Velocity of A", &self->u1, 0, 10, "m/s"),
        trolley("m2", "Mass of B", &self->m2, 0.5, 5, "kg"),
        trolley("u2", "Velocity of B", &self->u2, -10, 10, "m/s"),
        LabControl::choice({.id = QStringLiteral("collision"),
                            .label = QStringLiteral("The collision"),
                            .value = [self] { return self->elastic ? QStringLiteral("elastic") : QStringLiteral("stick"); },
                            .options = kCollisions,
                            .set = [self](const QString& v) {
                                self->setTrolleys([self, v] { self->elastic = v == u"elastic"; });
                            },
                            .mode = QStringLiteral("momentum")}),
        LabControl::action({.id = QStringLiteral("play"),
                            .label = QStringLiteral("Run the collision"),
                            .run = [self] { self->play(); },
                            .mode = QStringLiteral("momentum")}),
        LabControl::number({.id = QStringLiteral("moment"),
                            .label = QStringLiteral("Moment"),
                            .value = [self] { return std::round(self->runValue() * 30) / 10; },
                            .min = 0,
                            .max = 3,
                            .step = 0.1,
                            .set = [self](double seconds) { self->setRun(seconds / 3); },
                            .unit = QStringLiteral("s"),
                            .mode = QStringLiteral("momentum")}),
        number("c_mass", "Mass on the string", &self->stoneMass, 0.1, 2, 0.1, "kg", "circle"),
        number("radius", "Radius", &self->radius, 0.2, 2, 0.1, "m", "circle"),
        number("speed", "Speed", &self->speed, 1, 10, 0.5, "m/s", "circle"),
        LabControl::toggle({.id = QStringLiteral("cut"),
                            .label = QStringLiteral("Cut the string"),
                            .value = [self] { return self->cut; },
                            .set = [self](bool v) { self->cut = v; },
                            .mode = QStringLiteral("circle")}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> ForcesTool::labReadings() const {
    const VectorTexts v(f1, f2, angle);
    const PulledBlock b = block();
    const Collision c = crash();
    const QString vectors = QStringLiteral("vectors"), newton = QStringLiteral("newton"),
                  moment = QStringLiteral("momentum"), circle = QStringLiteral("circle");
    QObject* drawing = screen_->panel();
    std::vector<LabReading> readings{
        {.id = "resultant", .label = "Resultant", .value = v.resultant(), .mode = vectors},
        {.id = "direction",
         .label = "Its direction",
         .value = v.balanced() ? QStringLiteral("none: the forces balance") : v.direction(),
         .mode = vectors},
        {.id = "equilibrant",
         .label = "Equilibrant",
         .value = v.resultant() + QStringLiteral(", opposite to the resultant: the force that would balance both"),
         .mode = vectors},
        {.id = "components",
         .label = "Components",
         .value = QStringLiteral("along F1: %1 N; across: %2 N").arg(n(v.along), n(v.across)),
         .mode = vectors},
        {.id = "diagram",
         .label = "The diagram",
         .value = QStringLiteral("drawn as ") + showLabel(drawnAs).toLower(),
         .mode = vectors,
         .anchor = drawing},
        {.id = "weight", .label = "Weight, mg", .value = n(b.weight(), 1) + QStringLiteral(" N"), .mode = newton},
        {.id = "normal", .label = "Normal reaction", .value = n(b.normal(), 1) + QStringLiteral(" N"), .mode = newton},
        {.id = "friction",
         .label = "Friction",
         .value = QStringLiteral("%1 N (its limit μR = %2 N)").arg(n(b.friction(), 1), n(b.limiting(), 1)),
         .mode = newton},
        {.id = "net", .label = "Net force", .value = n(std::abs(b.net()), 1) + QStringLiteral(" N"), .mode = newton},
        {.id = "acceleration", .label = "Acceleration", .value = forces::accelText(b), .mode = newton},
        {.id = "p_before", .label = "Momentum before", .value = momentum(c.before()), .mode = moment},
        {.id = "p_after", .label = "Momentum after", .value = momentum(c.after()), .mode = moment},
        {.id = "v_after",
         .label = "Velocities after",
         .value = c.meet() ? QStringLiteral("A %1 m/s, B %2 m/s").arg(n(c.v1()), n(c.v2()))
                           : QStringLiteral("they never meet: B is as fast as A or faster"),
         .mode = moment},
        {.id = "energy",
         .label = "Kinetic energy",
         .value = QStringLiteral("%1 J before, %2 J after").arg(n(c.energyBefore(), 1), n(c.energyAfter(), 1)),
         .mode = moment},
        {.id = "track",
         .label = "The track",
         .value = QStringLiteral("at %1 s of 3 s (they meet at 1.5 s)").arg(n(runTime(), 1)),
         .mode = moment,
         .anchor = drawing},
        {.id = "force",
         .label = "Centripetal force",
         .value = n(forces::centripetalForce(stoneMass, speed, radius)) + QStringLiteral(" N"),
         .mode = circle},
        {.id = "accel",
         .label = "Centripetal acceleration",
         .value = n(forces::centripetalAcceleration(speed, radius)) + QStringLiteral(" m/s²"),
         .mode = circle},
        {.id = "period",
         .label = "Time for one turn",
         .value = n(forces::periodOfTurn(speed, radius)) + QStringLiteral(" s"),
         .mode = circle},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> ForcesTool::labDemos() const {
    using Set = std::vector<std::pair<QString, Json>>;
    auto step = [](const char* say, Set set, std::optional<QString> point, std::optional<QString> mood = std::nullopt,
                   std::optional<QString> press = std::nullopt, std::optional<qint64> wait = std::nullopt) {
        return LabStep{.say = QString::fromUtf8(say),
                       .set = std::move(set),
                       .press = std::move(press),
                       .point = std::move(point),
                       .wait = wait,
                       .mood = std::move(mood)};
    };
    const QString think = QStringLiteral("think"), proud = QStringLiteral("proud");
    return {
        {QStringLiteral("Two forces and their resultant"),
         {step("8 N and 6 N at right angles. The parallelogram of forces: the diagonal is the resultant.",
               {{"mode", "vectors"}, {"f1", 8}, {"f2", 6}, {"angle", 90}, {"show", "parallelogram"}},
               QStringLiteral("diagram")),
          step("Pythagoras: √(8² + 6²) = 10 N, at 36.9° to the 8 N force.", {}, QStringLiteral("resultant"), think),
          step("Close the angle to 60°: the forces pull more together, and the resultant grows to 12.2 N.",
               {{"angle", 60}}, QStringLiteral("resultant")),
          step("Opposite each other, at 180°, they nearly cancel: 2 N.", {{"angle", 180}}, QStringLiteral("resultant"),
               think),
          step("Resolved into components: add the parts along F1, add the parts across, then Pythagoras again.",
               {{"angle", 60}, {"show", "components"}}, QStringLiteral("components"), proud)}},
        {QStringLiteral("Friction and F = ma"),
         {step("A 10 kg block on level ground, pulled with 50 N. Friction can give up to μR = 0.3 × 100 = 30 N.",
               {{"mode", "newton"}, {"mass", 10}, {"pull", 50}, {"mu", 0.3}, {"slope", 0}}, QStringLiteral("friction")),
          step("Net force 50 − 30 = 20 N, so a = 20 ÷ 10 = 2 m/s².", {}, QStringLiteral("acceleration"), think),
          step("Pull with only 25 N: friction holds it, giving just 25 N. It does not move.", {{"pull", 25}},
               QStringLiteral("friction")),
          step("A smooth slope at 30° with no pull: the block slides down at g sin 30° = 5 m/s², whatever its mass.",
               {{"pull", 0}, {"mu", 0}, {"slope", 30}}, QStringLiteral("acceleration"), proud)}},
        {QStringLiteral("Collisions and momentum"),
         {step("Trolley A, 2 kg at 6 m/s, runs into B, 1 kg at rest. They stick together.",
               {{"mode", "momentum"}, {"m1", 2}, {"u1", 6}, {"m2", 1}, {"u2", 0}, {"collision", "stick"}},
               QStringLiteral("track"), std::nullopt, QStringLiteral("play"), 3200),
          step("Momentum before: 2 × 6 = 12 kg m/s. After: 3 kg at 4 m/s, still 12. Momentum is conserved.", {},
               QStringLiteral("p_after"), think),
          step("But kinetic energy falls from 36 J to 24 J: 12 J became heat and sound.", {}, QStringLiteral("energy")),
          step("Make it perfectly elastic: A slows to 2 m/s and B shoots off at 8 m/s. Momentum is 12 again, and the "
               "energy stays 36 J.",
               {{"collision", "elastic"}}, QStringLiteral("v_after"), proud, QStringLiteral("play"), 3200)}},
        {QStringLiteral("Circular motion"),
         {step("Half a kilogram on a 1 m string at 4 m/s. Pulling it round takes mv² ÷ r = 0.5 × 16 ÷ 1 = 8 N towards "
               "the centre.",
               {{"mode", "circle"}, {"c_mass", 0.5}, {"radius", 1}, {"speed", 4}, {"cut", false}},
               QStringLiteral("force")),
          step("Double the speed to 8 m/s: four times the force, 32 N.", {{"speed", 8}}, QStringLiteral("force"), think),
          step("Cut the string: no force pulls it in, so it flies off in a straight line along the tangent.",
               {{"cut", true}}, QStringLiteral("force"), proud)}},
    };
}

} // namespace qb
