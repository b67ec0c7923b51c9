#include "quillbrook_desktop/screens/tools/mensuration/mensuration_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/mensuration/mensuration_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::mensuration {

namespace {

constexpr QRgb kTool = 0xFF9D174D;
constexpr QRgb kInk = 0xFF0E1233;
const QString kSolids = QStringLiteral("solids");
const QString kCircles = QStringLiteral("circles");
const QString kPerimeter = QStringLiteral("Perimeter of the sector");


QString chordReading(const Sector& s) {
    if (!s.hasChord()) return QStringLiteral("shown for angles under 180°");
    return QStringLiteral("chord ") + twoPlaces(s.chord()) + QStringLiteral(" cm, segment ") + twoPlaces(s.segment()) + QStringLiteral(" cm²");
}

} // namespace

MensurationTool::MensurationTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(
        ownQuestionRules<SolidQuestion>({.shortTheirAnswer = true, .questionAnswerReading = false, .workingAfterWrong = false}),
        seed, this);
    watch(practice_);
    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Mensuration"),
         .subtitle = QStringLiteral("Volumes and surface areas of solids with their nets, arcs and sectors, and questions"),
         .colour = QColor::fromRgba(kTool),
         .icon = QStringLiteral("view_in_ar"),
         .modes = {{.name = kSolids, .label = QStringLiteral("Solids"), .left = [this] { return solidsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintSolid(p, size, measure(), net_); })},
                   {.name = kCircles, .label = QStringLiteral("Arcs and sectors"), .left = [this] { return circlesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintSector(p, size, sector()); })},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

MensurationTool::~MensurationTool() { labDetach(); }

SliderRow* MensurationTool::sizeRow(int i) const { return i >= 0 && i < 3 ? sizeRows_[std::size_t(i)].data() : nullptr; }

void MensurationTool::setSolid(Solid s) {
    solid_ = s;
    changed();
}
void MensurationTool::setLength(int i, double cm) {
    if (i < 0 || i > 2 || !std::isfinite(cm)) return;
    lengths_[std::size_t(i)] = safeClamp(cm, 1, 21);
    changed();
}
void MensurationTool::setNet(bool net) {
    net_ = net;
    changed();
}
void MensurationTool::setPi(Pi pi) {
    pi_ = pi;
    changed();
}
void MensurationTool::setRadius(double cm) {
    if (!std::isfinite(cm)) return;
    r_ = safeClamp(cm, 1, 21);
    changed();
}
void MensurationTool::setTheta(double degrees) {
    if (!std::isfinite(degrees)) return;
    theta_ = safeClamp(degrees, 5, 355);
    changed();
}

QWidget* MensurationTool::piChoice(QPointer<Choices<Pi>>& slot) {
    slot = new Choices<Pi>({{Pi::Sevenths, QStringLiteral("π = 22/7")}, {Pi::Decimal, QStringLiteral("π = 3.142")}}, pi_,
                           [this](const Pi& pi) { setPi(pi); });
    return slot;
}

QList<QWidget*> MensurationTool::solidsLeft() {
    shownSolid_ = solid_;
    solidChips_ = new QWidget;
    auto* wrap = new WrapLayout(6, 6, solidChips_);
    for (int i = 0; i < kSolidCount; ++i)
        wrap->addWidget(sectionChip(solidLabel(Solid(i)), Solid(i) == solid_, [this, i] { setSolid(Solid(i)); }));
    const int used = int(solidSizes(solid_).size());
    for (int i = 0; i < 3; ++i) {
        sizeRows_[std::size_t(i)] = nullptr;
        if (i >= used) continue;
        sizeRows_[std::size_t(i)] =
            new SliderRow({.label = sizeLabel(solid_, i), .value = lengths_[std::size_t(i)], .min = 1, .max = 21, .divisions = 40,
                           .unit = QStringLiteral("cm"), .colour = QColor::fromRgba(kTool),
                           .onChanged = [this, i](double v) { setLength(i, nearestHalf(v)); }});
    }
    view_ = new Choices<bool>({{false, QStringLiteral("The solid")}, {true, QStringLiteral("Its net")}}, net_,
                              [this](const bool& net) { setNet(net); });
    volumeTile_ = new ResultTile(QStringLiteral("Volume"), {}, std::nullopt, QColor::fromRgba(kTool));
    surfaceTile_ = new ResultTile(QStringLiteral("Surface area"), {}, std::nullopt, QColor::fromRgba(kInk));
    volumeLine_ = new WorkingLine({}, {});
    surfaceLine_ = new WorkingLine({}, {});
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({volumeTile_, surfaceTile_})}, {0, dividerBand()}, {0, volumeLine_}, {0, surfaceLine_}}));
    auto* sizes = new QWidget;
    auto* sizeList = new QVBoxLayout(sizes);
    sizeList->setContentsMargins(0, 0, 0, 0);
    sizeList->setSpacing(0);
    for (const auto& row : sizeRows_)
        if (row) sizeList->addWidget(row);
    fill();
    return {solidChips_, stackedColumn({{10, sizes}, {0, piChoice(solidsPi_)}, {8, view_}, {10, panel}})};
}

QList<QWidget*> MensurationTool::circlesLeft() {
    radiusRow_ = new SliderRow({.label = QStringLiteral("Radius r"), .value = r_, .min = 1, .max = 21, .divisions = 40,
                                .unit = QStringLiteral("cm"), .colour = QColor::fromRgba(kTool),
                                .onChanged = [this](double v) { setRadius(nearestHalf(v)); }});
    thetaRow_ = new SliderRow({.label = QStringLiteral("Angle at the centre θ"), .value = theta_, .min = 5, .max = 355,
                               .divisions = 70, .colour = QColor::fromRgba(kTool), .valueText = twoPlaces(theta_) + QStringLiteral("°"),
                               .onChanged = [this](double v) { setTheta(std::round(v)); }, .typedUnit = QStringLiteral("°")});
    arcTile_ = new ResultTile(QStringLiteral("Arc length"), {}, std::nullopt, QColor::fromRgba(kTool));
    areaTile_ = new ResultTile(QStringLiteral("Sector area"), {}, std::nullopt, QColor::fromRgba(kInk));
    arcLine_ = new WorkingLine(QStringLiteral("Arc = θ/360 × 2πr"), {});
    areaLine_ = new WorkingLine(QStringLiteral("Sector = θ/360 × πr²"), {});
    perimeterLine_ = new WorkingLine(kPerimeter, {});
    chordLine_ = new WorkingLine(QStringLiteral("Chord = 2r sin(θ/2)"), {});
    segmentLine_ = new WorkingLine(QStringLiteral("Segment = sector − triangle"), {});
    auto* panel = new Panel(stackedColumn({{0, tilesRow({arcTile_, areaTile_})},
                                           {0, dividerBand()},
                                           {0, arcLine_},
                                           {0, areaLine_},
                                           {0, new LabMark(kPerimeter, perimeterLine_)},
                                           {0, chordLine_},
                                           {0, segmentLine_}}));
    fill();
    return {radiusRow_, thetaRow_, stackedColumn({{0, piChoice(circlesPi_)}, {10, panel}})};
}

void MensurationTool::rebuild() {
    // Another solid brings other sliders: the column is made anew; else
    // only its texts change.
    if (screen_->mode() == kSolids && shownSolid_ != solid_) screen_->remake();
    fill();
    screen_->refresh();
}

void MensurationTool::fill() {
    const Measure m = measure();
    const Formula V = m.volume(), A = m.surface();
    if (solidChips_) markChosen(solidChips_, solidLabel(solid_));
    for (int i = 0; i < 3; ++i)
        if (auto* row = sizeRows_[std::size_t(i)].data()) row->setValue(lengths_[std::size_t(i)]);
    for (Choices<Pi>* c : {solidsPi_.data(), circlesPi_.data()})
        if (c) c->setSelected(pi_);
    if (view_) view_->setSelected(net_);
    if (volumeTile_) volumeTile_->setValue(twoPlaces(V.value) + QStringLiteral(" cm³"));
    if (surfaceTile_) surfaceTile_->setValue(twoPlaces(A.value) + QStringLiteral(" cm²"));
    if (volumeLine_) {
        volumeLine_->setLabel(V.label);
        volumeLine_->setText(V.working + QStringLiteral(" = ") + twoPlaces(V.value) + QStringLiteral(" cm³"));
    }
    if (surfaceLine_) {
        surfaceLine_->setLabel(A.label);
        surfaceLine_->setText(A.working + QStringLiteral(" = ") + twoPlaces(A.value) + QStringLiteral(" cm²"));
    }

    const Sector s = sector();
    const QString P = piText(pi_);
    if (radiusRow_) radiusRow_->setValue(r_);
    if (thetaRow_) thetaRow_->setValue(theta_, twoPlaces(theta_) + QStringLiteral("°"));
    if (arcTile_) arcTile_->setValue(twoPlaces(s.arc()) + QStringLiteral(" cm"));
    if (areaTile_) areaTile_->setValue(twoPlaces(s.area()) + QStringLiteral(" cm²"));
    if (arcLine_)
        arcLine_->setText(twoPlaces(theta_) + QStringLiteral("/360 × 2 × ") + P + QStringLiteral(" × ") + twoPlaces(r_) + QStringLiteral(" = ") +
                          twoPlaces(s.arc()) + QStringLiteral(" cm"));
    if (areaLine_)
        areaLine_->setText(twoPlaces(theta_) + QStringLiteral("/360 × ") + P + QStringLiteral(" × ") + twoPlaces(r_) + QStringLiteral("² = ") +
                           twoPlaces(s.area()) + QStringLiteral(" cm²"));
    if (perimeterLine_)
        perimeterLine_->setText(twoPlaces(s.arc()) + QStringLiteral(" + 2 × ") + twoPlaces(r_) + QStringLiteral(" = ") + twoPlaces(s.perimeter()) +
                                QStringLiteral(" cm"));
    if (chordLine_) {
        chordLine_->setVisible(s.hasChord());
        chordLine_->setText(QStringLiteral("2 × ") + twoPlaces(r_) + QStringLiteral(" × sin ") + twoPlaces(theta_ / 2) + QStringLiteral("° = ") +
                            twoPlaces(s.chord()) + QStringLiteral(" cm"));
    }
    if (segmentLine_) {
        segmentLine_->setVisible(s.hasChord());
        segmentLine_->setText(twoPlaces(s.area()) + QStringLiteral(" − ½ × ") + twoPlaces(r_) + QStringLiteral("² × sin ") + twoPlaces(theta_) +
                              QStringLiteral("° = ") + twoPlaces(s.segment()) + QStringLiteral(" cm²"));
    }
}

std::vector<LabControl> MensurationTool::labControls() const {
    auto* self = const_cast<MensurationTool*>(this);
    LabOptions solids;
    for (int i = 0; i < kSolidCount; ++i) solids.emplace_back(solidName(Solid(i)), solidLabel(Solid(i)));
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("solid"), .label = QStringLiteral("The solid"),
                            .value = [self] { return solidName(self->solid_); }, .options = solids,
                            .set = [self](const QString& v) {
                                if (auto s = solidFromName(v)) self->setSolid(*s);
                            },
                            .mode = kSolids}),
    };
    for (int i = 0; i < 3; ++i)
        controls.push_back(LabControl::number({.id = QStringLiteral("size%1").arg(i + 1), .label = sizeLabel(solid_, i),
                                               .value = [self, i] { return self->lengths_[std::size_t(i)]; }, .min = 1,
                                               .max = 21, .step = 0.5, .set = [self, i](double v) { self->setLength(i, v); },
                                               .unit = QStringLiteral("cm"), .mode = kSolids,
                                               .anchor = sizeRows_[std::size_t(i)].data()}));
    controls.push_back(LabControl::choice({.id = QStringLiteral("view"), .label = QStringLiteral("The solid or its net"),
                                           .value = [self] { return self->net_ ? QStringLiteral("net") : QStringLiteral("solid"); },
                                           .options = {{QStringLiteral("solid"), QStringLiteral("The solid")},
                                                       {QStringLiteral("net"), QStringLiteral("Its net")}},
                                           .set = [self](const QString& v) { self->setNet(v == QLatin1String("net")); },
                                           .mode = kSolids}));
    controls.push_back(LabControl::choice(
        {.id = QStringLiteral("pi"), .label = QStringLiteral("π (on the solids and the arcs and sectors pages)"),
         .value = [self] { return piName(self->pi_); },
         .options = {{piName(Pi::Sevenths), QStringLiteral("π = 22/7")}, {piName(Pi::Decimal), QStringLiteral("π = 3.142")}},
         .set = [self](const QString& v) {
             if (v == piName(Pi::Sevenths)) self->setPi(Pi::Sevenths);
             else if (v == piName(Pi::Decimal)) self->setPi(Pi::Decimal);
         }}));
    controls.push_back(LabControl::number({.id = QStringLiteral("r"), .label = QStringLiteral("Radius r"),
                                           .value = [self] { return self->r_; }, .min = 1, .max = 21, .step = 0.5,
                                           .set = [self](double v) { self->setRadius(v); }, .unit = QStringLiteral("cm"),
                                           .mode = kCircles, .anchor = radiusRow_.data()}));
    controls.push_back(LabControl::number({.id = QStringLiteral("theta"), .label = QStringLiteral("Angle at the centre θ"),
                                           .value = [self] { return self->theta_; }, .min = 5, .max = 355, .step = 5,
                                           .set = [self](double v) { self->setTheta(v); }, .unit = QStringLiteral("°"),
                                           .mode = kCircles, .anchor = thetaRow_.data()}));
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> MensurationTool::labReadings() const {
    const Measure m = measure();
    const Formula V = m.volume(), A = m.surface();
    const Sector s = sector();
    const auto str = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("volume"), .label = QStringLiteral("Volume"),
         .value = str(twoPlaces(V.value) + QStringLiteral(" cm³: ") + V.label + QStringLiteral(" = ") + V.working), .mode = kSolids},
        {.id = QStringLiteral("surface"), .label = QStringLiteral("Surface area"),
         .value = str(twoPlaces(A.value) + QStringLiteral(" cm²: ") + A.label + QStringLiteral(" = ") + A.working), .mode = kSolids},
        {.id = QStringLiteral("arc"), .label = QStringLiteral("Arc length"), .value = str(twoPlaces(s.arc()) + QStringLiteral(" cm")),
         .mode = kCircles},
        {.id = QStringLiteral("area"), .label = QStringLiteral("Sector area"), .value = str(twoPlaces(s.area()) + QStringLiteral(" cm²")),
         .mode = kCircles},
        {.id = QStringLiteral("perimeter"), .label = kPerimeter, .value = str(twoPlaces(s.perimeter()) + QStringLiteral(" cm")),
         .mode = kCircles},
        {.id = QStringLiteral("chord"), .label = QStringLiteral("Chord and segment"), .value = str(chordReading(s)),
         .mode = kCircles},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> MensurationTool::labDemos() const {
    return {
        {QStringLiteral("Volume and surface area"),
         {demoStep("A cylinder of radius 7 cm and height 10 cm, with π = 22/7.",
                   {{"mode", "solids"}, {"solid", "cylinder"}, {"size1", "7"}, {"size2", "10"}, {"pi", "sevenths"}, {"view", "solid"}},
                   nullptr, nullptr),
          demoStep("$V = \\pi r^2 h = \\frac{22}{7} \\times 7^2 \\times 10 = 1540$ cm³.", {}, nullptr, "volume", "think"),
          demoStep("Open it out into its net: two circles and a rectangle as long as the circumference. A = 2πr² + 2πrh = 308 + 440 = "
                   "748 cm².",
                   {{"view", "net"}}, nullptr, "surface"),
          demoStep("A cone on the same base and height holds a third as much: 513.33 cm³.", {{"solid", "cone"}, {"view", "solid"}},
                   nullptr, "volume"),
          demoStep("A sphere of radius 7 cm: $V = \\frac{4}{3}\\pi r^3 = 1437.33$ cm³, and $A = 4\\pi r^2 = 616$ cm².",
                   {{"solid", "sphere"}}, nullptr, "volume", "proud")}},
        {QStringLiteral("Arcs and sectors"),
         {demoStep("A sector of radius 7 cm with 90° at the centre: a quarter of the circle.",
                   {{"mode", "circles"}, {"r", "7"}, {"theta", "90"}, {"pi", "sevenths"}}, nullptr, nullptr),
          demoStep("Arc = θ/360 × 2πr = ¼ × 44 = 11 cm. Sector area = θ/360 × πr² = ¼ × 154 = 38.5 cm².", {}, nullptr, "arc",
                   "think"),
          demoStep("Its perimeter adds the two radii: 11 + 14 = 25 cm.", {}, nullptr, "perimeter"),
          demoStep("Double the angle to 180°: a semicircle, with twice the arc, 22 cm, and twice the area, 77 cm².",
                   {{"theta", "180"}}, nullptr, "area", "proud")}},
    };
}

} // namespace qb::mensuration
