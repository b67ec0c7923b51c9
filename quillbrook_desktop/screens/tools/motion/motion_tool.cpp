#include "quillbrook_desktop/screens/tools/motion/motion_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/motion/motion_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qb::motion {

namespace {

constexpr QRgb kTool = 0xFF57534E;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kCrimson = 0xFFC01048;

const QString kGraph = QStringLiteral("graph");
const QString kEquations = QStringLiteral("equations");
const QString kPractise = QStringLiteral("practise");

SliderRow* slider(const QString& label, double value, double min, double max, int divisions, QRgb colour,
                  std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions,
                          .colour = QColor::fromRgba(colour), .onChanged = std::move(onChanged)});
}

StyledLabel* wrapped(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

} // namespace

MotionTool::MotionTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }) {
    practice_ = new PracticeState(
        ownQuestionRules<MotionQuestion>(answerFirstRules()),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Motion"),
         .subtitle = QStringLiteral(
             "Velocity–time graphs with their gradients and areas, the equations of motion, and questions"),
         .colour = QColor::fromRgba(kTool),
         .icon = QStringLiteral("speed"),
         .modes = {{.name = kGraph,
                    .label = QStringLiteral("Graph"),
                    .left = [this] { return graphLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintMotion(p, size, journey(), currentTime());
                    })},
                   {.name = kEquations,
                    .label = QStringLiteral("Equations"),
                    .left = [this] { return equationsLeft(); },
                    .right = [this] { return equationsRight(); }},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

MotionTool::~MotionTool() {
    frames_.stop();
    labDetach();
}

QPushButton* MotionTool::driveButton() const { return driveButton_; }
SliderRow* MotionTool::timeRow() const { return tRow_; }
SliderRow* MotionTool::distanceRow() const { return sRow_; }
StyledLabel* MotionTool::resultLabel() const { return result_; }
StyledLabel* MotionTool::backwardsLabel() const { return backwards_; }

const MotionQuestion& MotionTool::question() const { return practice_->questionAs<MotionQuestion>(); }

void MotionTool::setTop(double v) {
    top_ = v;
    journeyChanged();
}
void MotionTool::setT1(double v) {
    t1_ = v;
    journeyChanged();
}
void MotionTool::setT2(double v) {
    t2_ = v;
    journeyChanged();
}
void MotionTool::setT3(double v) {
    t3_ = v;
    journeyChanged();
}
void MotionTool::setEquation(Suvat eq) {
    equation_.eq = eq;
    changed();
}
void MotionTool::setU(double v) {
    equation_.u = v;
    changed();
}
void MotionTool::setA(double v) {
    equation_.a = v;
    changed();
}
void MotionTool::setT(double v) {
    equation_.t = v;
    changed();
}
void MotionTool::setS(double v) {
    equation_.s = v;
    changed();
}

void MotionTool::journeyChanged() {
    setDriveValue(0);
    changed();
}

void MotionTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

void MotionTool::driveOrPause() {
    if (frames_.running()) {
        frames_.stop();
    } else {
        driveFrom_ = drive_ >= 1 ? 0 : drive_;
        drive_ = driveFrom_;
        frames_.start();
    }
    changed();
}

void MotionTool::setDriveValue(double value) {
    frames_.stop();
    drive_ = safeClamp(value, 0, 1);
    fillDrive();
}

void MotionTool::onFrame(qint64 ms) {
    drive_ = std::min(1.0, driveFrom_ + double(ms) / kDriveMs);
    if (drive_ >= 1) frames_.stop();
    fillDrive();
}

QList<QWidget*> MotionTool::graphLeft() {
    auto whole = [this](void (MotionTool::*set)(double)) {
        return [this, set](double v) { (this->*set)(toWhole(v)); };
    };
    topRow_ = slider(QStringLiteral("Top speed"), top_, 5, 30, 25, kTool, whole(&MotionTool::setTop));
    t1Row_ = slider(QStringLiteral("Speeding up for"), t1_, 1, 15, 14, 0xFF16A34A, whole(&MotionTool::setT1));
    t2Row_ = slider(QStringLiteral("Steady for"), t2_, 0, 30, 30, 0xFF64748B, whole(&MotionTool::setT2));
    t3Row_ = slider(QStringLiteral("Slowing down for"), t3_, 1, 15, 14, 0xFFDC2626, whole(&MotionTool::setT3));

    driveButton_ = new QPushButton;
    setButtonKind(driveButton_, ButtonKind::filled);
    connect(driveButton_, &QPushButton::clicked, this, [this] { driveOrPause(); });

    timeTile_ = new ResultTile(QStringLiteral("Time"), {}, std::nullopt, QColor::fromRgba(kInk));
    speedTile_ = new ResultTile(QStringLiteral("Speed"), {}, std::nullopt, QColor::fromRgba(kTool));
    distanceTile_ = new ResultTile(QStringLiteral("Distance"), {}, std::nullopt, QColor::fromRgba(kInk));
    auto* tiles = new QWidget;
    auto* row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* tile : {timeTile_.data(), speedTile_.data(), distanceTile_.data()}) row->addWidget(tile, 1);

    QList<WorkingRow> rows = journey().working();
    QList<QWidget*> items{topRow_, t1Row_, t2Row_, t3Row_, stackedColumn({{6, driveButton_}}),
                          stackedColumn({{10, new Panel(tiles, QMargins(12, 12, 12, 12))}}),
                          stackedColumn({{14, new StyledLabel(QStringLiteral("THE WORKING"), Qb::label())}})};
    for (int i = 0; i < 7; ++i) {
        working_[std::size_t(i)] = new WorkingLine(rows[i].label, rows[i].text);
        // The lines that readings share are marked, so a pointer finds them.
        const bool marked = i == 0 || i == 1 || i == 5 || i == 6;
        items << (marked ? static_cast<QWidget*>(new LabMark(rows[i].label, working_[std::size_t(i)]))
                         : working_[std::size_t(i)].data());
    }
    fill();
    return items;
}

QList<QWidget*> MotionTool::equationsLeft() {
    QList<QWidget*> chips;
    for (std::size_t i = 0; i < kSuvats.size(); ++i) {
        const Suvat eq = kSuvats[i];
        chips_[i] = sectionChip(suvatFormula(eq), equation_.eq == eq, [this, eq] { setEquation(eq); });
        chips << chips_[i];
    }
    auto* section = choiceSection({}, chips);
    uRow_ = slider(QStringLiteral("Initial velocity u"), equation_.u, 0, 30, 30, kTool,
                   [this](double v) { setU(toWhole(v)); });
    aRow_ = slider(QStringLiteral("Acceleration a"), equation_.a, -5, 10, 30, kTool, [this](double v) { setA(toHalf(v)); });
    // Both rows stand in the column; the equation shows one, and the hidden
    // one keeps its value.
    tRow_ = slider(QStringLiteral("Time t"), equation_.t, 0, 20, 40, kTool, [this](double v) { setT(toHalf(v)); });
    sRow_ = slider(QStringLiteral("Distance s"), equation_.s, 0, 200, 40, kTool, [this](double v) { setS(toWhole(v)); });
    auto* note = wrapped(QStringLiteral("u is the starting velocity, v the final velocity, a the acceleration (negative "
                                        "when slowing), t the time and s the distance. They hold only when the "
                                        "acceleration is uniform."),
                         Qb::small());
    fill();
    return {section, uRow_, aRow_, tRow_, sRow_, stackedColumn({{8, note}})};
}

QWidget* MotionTool::equationsRight() {
    formula_ = new StyledLabel({}, Qb::big(30, QColor::fromRgba(kTool)).withWeight(800));
    finds_ = new StyledLabel({}, Qb::label());
    substitution_ = wrapped({}, Qb::text(QColor::fromRgba(kInk)).withSize(18));
    result_ = wrapped({}, Qb::big(22, QColor::fromRgba(kInk)).withWeight(800));
    backwards_ = wrapped({}, Qb::text());
    auto* column = new QWidget;
    // The panel's scroll area paints its own grey; the answer sits on white.
    QPalette white = column->palette();
    white.setColor(QPalette::Window, Qt::white);
    column->setPalette(white);
    column->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(formula_);
    layout->addSpacing(10);
    layout->addWidget(finds_);
    layout->addSpacing(6);
    layout->addWidget(substitution_);
    layout->addSpacing(10);
    layout->addWidget(new LabMark(QStringLiteral("The answer"), result_));
    layout->addSpacing(10);
    layout->addWidget(backwards_);
    layout->addStretch(1);
    fill();
    return column;
}

void MotionTool::rebuild() {
    fill();
    screen_->refresh();
}

void MotionTool::fillDrive() {
    const Journey3 j = journey();
    const double time = currentTime();
    if (driveButton_) {
        const bool running = frames_.running();
        driveButton_->setText(running ? QStringLiteral("Pause") : QStringLiteral("Drive it"));
        driveButton_->setIcon(glyphIcon(running ? QStringLiteral("pause") : QStringLiteral("directions_car"), Qt::white, 18));
    }
    if (timeTile_) timeTile_->setValue(g3(time) + QStringLiteral(" s"));
    if (speedTile_) speedTile_->setValue(g3(j.speedAt(time)) + QStringLiteral(" m/s"));
    if (distanceTile_) distanceTile_->setValue(g3(j.distanceAt(time)) + QStringLiteral(" m"));
    if (screen_) screen_->refresh();
}

void MotionTool::fill() {
    if (topRow_) topRow_->setValue(top_, g3(top_) + QStringLiteral(" m/s"));
    if (t1Row_) t1Row_->setValue(t1_, g3(t1_) + QStringLiteral(" s"));
    if (t2Row_) t2Row_->setValue(t2_, g3(t2_) + QStringLiteral(" s"));
    if (t3Row_) t3Row_->setValue(t3_, g3(t3_) + QStringLiteral(" s"));
    const QList<WorkingRow> rows = journey().working();
    for (int i = 0; i < 7; ++i)
        if (working_[std::size_t(i)]) working_[std::size_t(i)]->setText(rows[i].text);

    for (std::size_t i = 0; i < kSuvats.size(); ++i)
        if (chips_[i]) chips_[i]->setChecked(equation_.eq == kSuvats[i]);
    if (uRow_) uRow_->setValue(equation_.u, g3(equation_.u) + QStringLiteral(" m/s"));
    if (aRow_) aRow_->setValue(equation_.a, g3(equation_.a) + QStringLiteral(" m/s²"));
    if (tRow_) tRow_->setValue(equation_.t, g3(equation_.t) + QStringLiteral(" s"));
    if (sRow_) sRow_->setValue(equation_.s, g3(equation_.s) + QStringLiteral(" m"));
    if (tRow_) tRow_->setVisible(equation_.eq != Suvat::V2);
    if (sRow_) sRow_->setVisible(equation_.eq == Suvat::V2);
    if (formula_) formula_->setText(suvatFormula(equation_.eq));
    if (finds_) finds_->setText(QStringLiteral("To find the ") + suvatQuantity(equation_.eq) + QStringLiteral(":"));
    if (substitution_) substitution_->setText(equation_.substitution());
    if (result_) {
        result_->setText(equation_.result());
        result_->setTextStyle(Qb::big(22, QColor::fromRgba(equation_.negativeSquare() ? kCrimson : kInk)).withWeight(800));
    }
    if (backwards_) {
        backwards_->setText(equation_.backwardsNote());
        backwards_->setVisible(!equation_.backwardsNote().isEmpty());
    }
    fillDrive();
}

std::vector<LabControl> MotionTool::labControls() const {
    auto* self = const_cast<MotionTool*>(this);
    auto number = [self](const char* id, const char* label, std::function<double()> value, double min, double max,
                         double step, const char* unit, const QString& mode, void (MotionTool::*set)(double)) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = std::move(value), .min = min, .max = max, .step = step,
                                   .set = [self, set](double v) { (self->*set)(v); }, .unit = QString::fromUtf8(unit),
                                   .mode = mode});
    };
    LabOptions equations;
    for (const Suvat eq : kSuvats) equations.emplace_back(suvatKey(eq), suvatFormula(eq));
    return {
        screen_->modeControl(),
        number("top", "Top speed", [self] { return self->top_; }, 5, 30, 1, "m/s", kGraph, &MotionTool::setTop),
        number("t1", "Speeding up for", [self] { return self->t1_; }, 1, 15, 1, "s", kGraph, &MotionTool::setT1),
        number("t2", "Steady for", [self] { return self->t2_; }, 0, 30, 1, "s", kGraph, &MotionTool::setT2),
        number("t3", "Slowing down for", [self] { return self->t3_; }, 1, 15, 1, "s", kGraph, &MotionTool::setT3),
        LabControl::action({.id = QStringLiteral("drive"),
                            .label = driving() ? QStringLiteral("Pause") : QStringLiteral("Drive it"),
                            .run = [self] { self->driveOrPause(); },
                            .mode = kGraph,
                            .anchor = driveButton_.data()}),
        LabControl::choice({.id = QStringLiteral("equation"), .label = QStringLiteral("The equation"),
                            .value = [self] { return suvatKey(self->equation_.eq); }, .options = equations,
                            .set = [self](const QString& k) {
                                if (const auto eq = suvatFromKey(k)) self->setEquation(*eq);
                            },
                            .mode = kEquations}),
        number("u", "Initial velocity u", [self] { return self->equation_.u; }, 0, 30, 1, "m/s", kEquations, &MotionTool::setU),
        number("a", "Acceleration a", [self] { return self->equation_.a; }, -5, 10, 0.5, "m/s²", kEquations, &MotionTool::setA),
        number("t", "Time t", [self] { return self->equation_.t; }, 0, 20, 0.5, "s", kEquations, &MotionTool::setT),
        number("s", "Distance s", [self] { return self->equation_.s; }, 0, 200, 5, "m", kEquations, &MotionTool::setS),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> MotionTool::labReadings() const {
    const Journey3 j = journey();
    const double time = currentTime();
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("time"), .label = QStringLiteral("Time"), .value = text(g3(time) + QStringLiteral(" s")),
         .mode = kGraph},
        {.id = QStringLiteral("speed"), .label = QStringLiteral("Speed"),
         .value = text(g3(j.speedAt(time)) + QStringLiteral(" m/s")), .mode = kGraph},
        {.id = QStringLiteral("distance"), .label = QStringLiteral("Distance"),
         .value = text(g3(j.distanceAt(time)) + QStringLiteral(" m")), .mode = kGraph},
        {.id = QStringLiteral("acceleration"), .label = QString::fromUtf8(kAccelerationLabel),
         .value = text(g3(top_ / t1_) + QStringLiteral(" m/s²")), .mode = kGraph},
        {.id = QStringLiteral("deceleration"), .label = QString::fromUtf8(kDecelerationLabel),
         .value = text(g3(top_ / t3_) + QStringLiteral(" m/s²")), .mode = kGraph},
        {.id = QStringLiteral("total_distance"), .label = QString::fromUtf8(kTotalDistanceLabel),
         .value = text(g3(j.distance()) + QStringLiteral(" m in ") + g3(j.total()) + QStringLiteral(" s")),
         .mode = kGraph},
        {.id = QStringLiteral("average_speed"), .label = QString::fromUtf8(kAverageSpeedLabel),
         .value = text(g3(j.average()) + QStringLiteral(" m/s")), .mode = kGraph},
        {.id = QStringLiteral("answer"), .label = QStringLiteral("The answer"), .value = text(equation_.reading()),
         .mode = kEquations},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> MotionTool::labDemos() const {
    LabStep drive = demoStep("Watch it drive. The speed is the height of the graph; the distance gone is the area under it.",
                             {}, "drive", nullptr);
    drive.wait = 6500;
    return {
        {QStringLiteral("A journey on a velocity–time graph"),
         {demoStep("A car starts from rest, speeds up to 20 m/s in 5 s, holds that speed for 10 s, then stops in 4 s.",
                   {{"mode", "graph"}, {"top", "20"}, {"t1", "5"}, {"t2", "10"}, {"t3", "4"}}, nullptr, nullptr),
          drive,
          demoStep("The gradient of the first slope is the acceleration: 20 ÷ 5 = 4 m/s². The last slope is a "
                   "retardation of 20 ÷ 4 = 5 m/s².",
                   {}, nullptr, "acceleration", "think"),
          demoStep("The area is a triangle of 50 m, a rectangle of 200 m and a triangle of 40 m: 290 m in 19 s, an "
                   "average speed of 15.3 m/s.",
                   {}, nullptr, "total_distance"),
          demoStep("Make the steady part twice as long, 20 s: the rectangle doubles, so the car goes 490 m in 29 s.",
                   {{"t2", "20"}}, nullptr, "total_distance", "proud")}},
        {QStringLiteral("The equations of motion"),
         {demoStep("v = u + at: a car at 5 m/s speeds up at 2 m/s² for 4 s, so v = 5 + 2 × 4 = 13 m/s.",
                   {{"mode", "equations"}, {"equation", "v"}, {"u", "5"}, {"a", "2"}, {"t", "4"}}, nullptr, "answer"),
          demoStep("$s = ut + \\frac{1}{2}at^2$: in those 4 s it goes 5 × 4 + ½ × 2 × 4² = 36 m.", {{"equation", "s"}},
                   nullptr, "answer", "think"),
          demoStep("When the time is not given, v² = u² + 2as: from 5 m/s over 50 m at 2 m/s², v² = 25 + 200 = 225, so "
                   "v = 15 m/s.",
                   {{"equation", "v2"}, {"s", "50"}}, nullptr, "answer"),
          demoStep("Braking is a negative acceleration. From 20 m/s at −2 m/s² it stops within 100 m, so ask for 150 m "
                   "and v² comes out negative: it has already stopped.",
                   {{"u", "20"}, {"a", "-2"}, {"s", "150"}}, nullptr, "answer", "proud")}},
    };
}

} // namespace qb::motion
