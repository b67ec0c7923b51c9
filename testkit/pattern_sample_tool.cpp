#include "testkit/pattern_sample_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace qb::test {

namespace {
constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kRed = 0xFFB91C1C;
constexpr double kArm = 2;  // m
constexpr double kG = 10;   // N/kg

const LabOptions kBobs{{QStringLiteral("steel"), QStringLiteral("Steel")}, {QStringLiteral("wood"), QStringLiteral("Wood")}};

double periodOf(double length) { return 2 * std::numbers::pi * std::sqrt(length / kG); }
} // namespace

PatternSampleTool::PatternSampleTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState({.next = practiceMaker(&PatternSampleTool::random),
                                   .tolerance = {.fraction = 0.01, .floor = 0.01},
                                   .places = 2,
                                   .workingAfterWrong = true},
                                  seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Sample lab"),
         .subtitle = QStringLiteral("Moments, a pendulum, and questions"),
         .colour = QColor::fromRgba(0xFF7C2D12),
         .icon = QStringLiteral("science"),
         .modes = {{.name = QStringLiteral("moments"),
                    .label = QStringLiteral("Moments"),
                    .left = [this] { return momentsLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintBeam(p, r); }},
                   {.name = QStringLiteral("pendulum"),
                    .label = QStringLiteral("Pendulum"),
                    .left = [this] { return pendulumLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintPendulum(p, r); }},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { markNeedsRebuild(); }},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen_);
}

PatternSampleTool::~PatternSampleTool() { labDetach(); }

PracticeQuestion PatternSampleTool::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

PracticeQuestion PatternSampleTool::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double force = pick(rng, {10.0, 20.0, 30.0});
        const double distance = pick(rng, {0.5, 1.5, 2.0});
        const double moment = force * distance;
        return {.kind = 0,
                .text = QStringLiteral("A force of %1 N acts %2 m from the pivot. What is its moment?")
                            .arg(fixedText(force, 2), fixedText(distance, 2)),
                .working = {QStringLiteral("Moment = force × distance"),
                            QStringLiteral("= %1 × %2 = %3 N m")
                                .arg(fixedText(force, 2), fixedText(distance, 2), fixedText(moment, 2))},
                .answer = moment,
                .unit = QStringLiteral("N m")};
    }
    case 1: {
        const double length = pick(rng, {0.4, 0.9, 1.6});
        const double period = periodOf(length);
        return {.kind = 1,
                .text = QStringLiteral("A pendulum is %1 m long and g = 10 m/s^{2}. What is its period?")
                            .arg(fixedText(length, 2)),
                .working = {QStringLiteral("T = 2π √(L ÷ g)"),
                            QStringLiteral("= 2π √(%1 ÷ 10) = %2 s").arg(fixedText(length, 2), fixedText(period, 2))},
                .answer = period,
                .unit = QStringLiteral("s")};
    }
    default:
        return {.kind = 2,
                .text = QStringLiteral("Which of these quantities is a vector?"),
                .working = {QStringLiteral("A vector has a size and a direction."),
                            QStringLiteral("A force pushes or pulls one way; mass, energy and time have no direction.")},
                .choices = shuffledChoices(rng, {QStringLiteral("Force"), QStringLiteral("Mass"),
                                                 QStringLiteral("Energy"), QStringLiteral("Time")}),
                .correct = QStringLiteral("Force")};
    }
}

QString PatternSampleTool::momentText() const { return fixedText(load * kArm, 2) + QStringLiteral(" N m"); }

QString PatternSampleTool::periodText() const { return threeFigures(periodOf(length)) + QStringLiteral(" s"); }

QList<QWidget*> PatternSampleTool::momentsLeft() {
    loadRow_ = new SliderRow({.label = QStringLiteral("Load"),
                              .value = load,
                              .min = 10,
                              .max = 100,
                              .divisions = 9,
                              .unit = QStringLiteral("N"),
                              .colour = QColor::fromRgba(kRed),
                              .onChanged = [this](double v) {
                                  load = std::round(v / 10) * 10;
                                  markNeedsRebuild();
                              }});
    momentTile_ = new ResultTile(QStringLiteral("Moment"), momentText());
    return {loadRow_, momentTile_};
}

QList<QWidget*> PatternSampleTool::pendulumLeft() {
    lengthRow_ = new SliderRow({.label = QStringLiteral("Length"),
                                .value = length,
                                .min = 0.1,
                                .max = 2,
                                .divisions = 19,
                                .unit = QStringLiteral("m"),
                                .onChanged = [this](double v) {
                                    length = std::round(v * 10) / 10;
                                    markNeedsRebuild();
                                }});
    periodTile_ = new ResultTile(QStringLiteral("Period"), periodText());
    QList<QWidget*> chips;
    for (const auto& [value, label] : kBobs)
        chips << sectionChip(label, bob == value, [this, value] {
            bob = value;
            markNeedsRebuild();
        });
    bobSection_ = choiceSection(QStringLiteral("THE BOB"), chips);
    return {lengthRow_, periodTile_, bobSection_};
}

void PatternSampleTool::rebuild() {
    if (loadRow_) loadRow_->setValue(load);
    if (momentTile_) momentTile_->setValue(momentText());
    if (lengthRow_) lengthRow_->setValue(length);
    if (periodTile_) periodTile_->setValue(periodText());
    if (bobSection_)
        for (auto* chip : bobSection_->findChildren<QAbstractButton*>())
            chip->setChecked(chip->text().toLower() == bob);
    screen_->refresh();
}

void PatternSampleTool::paintBeam(QPainter& painter, const QRectF& area) {
    ++beamPaints;
    const double y = area.center().y();
    const double left = area.left() + 40, right = area.right() - 40;
    painter.setPen(strokePaint(QColor::fromRgba(kInk), 6));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    const double x = left + (right - left) * 0.75;
    const double drop = safeClamp(load, 10, area.height() / 3);
    painter.setPen(strokePaint(QColor::fromRgba(kRed), 2));
    painter.drawLine(QPointF(x, y), QPointF(x, y + drop));
    const LabelPainter label = labelPainter(fixedText(load, 2) + QStringLiteral(" N"), QColor::fromRgba(kRed), 13);
    label.paint(painter, QPointF(x - label.width() / 2, y + drop + 6));
}

void PatternSampleTool::paintPendulum(QPainter& painter, const QRectF& area) const {
    const QPointF pivot(area.center().x(), area.top() + 20);
    const double scale = (area.height() - 80) / 2;
    const QPointF bob(pivot.x(), pivot.y() + length * scale);
    painter.setPen(strokePaint(QColor::fromRgba(kInk), 2));
    painter.drawLine(pivot, bob);
    painter.setBrush(QColor::fromRgba(kRed));
    painter.drawEllipse(bob, 12, 12);
    const LabelPainter label = labelPainter(QStringLiteral("T = ") + periodText(), QColor::fromRgba(kInk), 14);
    label.paint(painter, QPointF(bob.x() - label.width() / 2, bob.y() + 18));
}

std::vector<LabControl> PatternSampleTool::labControls() const {
    auto* self = const_cast<PatternSampleTool*>(this);
    return {screen_->modeControl(),
            LabControl::number({.id = QStringLiteral("load"),
                                .label = QStringLiteral("Load"),
                                .value = [self] { return self->load; },
                                .min = 10,
                                .max = 100,
                                .step = 10,
                                .set = [self](double v) { self->load = v; },
                                .unit = QStringLiteral("N"),
                                .mode = QStringLiteral("moments")}),
            LabControl::number({.id = QStringLiteral("length"),
                                .label = QStringLiteral("Length"),
                                .value = [self] { return self->length; },
                                .min = 0.1,
                                .max = 2,
                                .step = 0.1,
                                .set = [self](double v) { self->length = v; },
                                .unit = QStringLiteral("m"),
                                .mode = QStringLiteral("pendulum")}),
            LabControl::choice({.id = QStringLiteral("bob"),
                                .label = QStringLiteral("Bob"),
                                .value = [self] { return self->bob; },
                                .options = kBobs,
                                .set = [self](const QString& v) { self->bob = v; },
                                .mode = QStringLiteral("pendulum")}),
            practice_->newQuestionControl()};
}

std::vector<LabReading> PatternSampleTool::labReadings() const {
    std::vector<LabReading> readings{
        {.id = QStringLiteral("moment"), .label = QStringLiteral("Moment"), .value = momentText(),
         .mode = QStringLiteral("moments")},
        {.id = QStringLiteral("period"), .label = QStringLiteral("Period"), .value = periodText(),
         .mode = QStringLiteral("pendulum")},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> PatternSampleTool::labDemos() const {
    auto step = [](const char* json) { return LabStep::fromJson(Json::parse(json)); };
    return {
        {QStringLiteral("Load the beam"),
         {step(R"({"set": {"mode": "moments"}, "say": "Here is a beam on a pivot."})"),
          step(R"({"set": {"load": 40}, "say": "Twice the load gives twice the moment.", "point": "moment"})"),
          step(R"({"point": "load", "wait": 400})")}},
        {QStringLiteral("Swing the pendulum"),
         {step(R"({"set": {"mode": "pendulum"}, "say": "A longer string swings more slowly."})"),
          step(R"({"set": {"length": 1.6}, "point": "period"})"),
          step(R"({"set": {"bob": "Wood"}, "say": "A wooden bob keeps the same time."})")}},
    };
}

} // namespace qb::test
