#include "quillbrook_desktop/screens/tools/density/density_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/density/density_paint.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::density {

namespace {

constexpr QRgb kTeal = 0xFF0F766E;
constexpr QRgb kTileInk = 0xFF0E1233;

const QString kDensity = QStringLiteral("density");
const QString kPressure = QStringLiteral("pressure");
const QString kUpthrust = QStringLiteral("upthrust");

using tool_column::note;

SliderRow* slider(const QString& label, double value, double min, double max, int divisions, double scale,
                  std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .value = value, .min = min, .max = max, .divisions = divisions,
                          .colour = QColor::fromRgba(kTeal), .onChanged = std::move(onChanged), .scale = scale});
}

ResultTile* tile(const QString& label, QRgb colour) {
    return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour));
}

} // namespace

DensityTool::DensityTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(
        ownQuestionRules<DensityQuestion>(answerFirstRules()),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Density and pressure"),
         .subtitle = QStringLiteral("Density and floating, pressure in liquids, and upthrust: Archimedes' principle"),
         .colour = QColor::fromRgba(kTeal),
         .icon = QStringLiteral("water_drop"),
         .modes = {{.name = kDensity,
                    .label = QStringLiteral("Density"),
                    .left = [this] { return densityLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintTank(p, size, blockBody(), length_, height_);
                    })},
                   {.name = kPressure,
                    .label = QStringLiteral("Pressure"),
                    .left = [this] { return pressureLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintDepth(p, size, liquids()[std::size_t(liquid_)], depth_);
                    })},
                   {.name = kUpthrust,
                    .label = QStringLiteral("Upthrust"),
                    .left = [this] { return upthrustLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintBalance(p, size, hungBody());
                    })},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

DensityTool::~DensityTool() { labDetach(); }

const DensityQuestion& DensityTool::question() const { return practice_->questionAs<DensityQuestion>(); }

Immersed DensityTool::blockBody() const {
    return {solids()[std::size_t(block_)], liquids()[std::size_t(liquid_)], length_ * width_ * height_ * 1e-6};
}

Immersed DensityTool::hungBody() const {
    return {solids()[std::size_t(hung_)], liquids()[std::size_t(liquid_)], volume_ * 1e-6};
}

void DensityTool::setBlock(int index) {
    block_ = std::clamp(index, 0, int(solids().size()) - 1);
    changed();
}

void DensityTool::setLiquid(int index) {
    liquid_ = std::clamp(index, 0, int(liquids().size()) - 1);
    changed();
}

void DensityTool::setHung(int index) {
    hung_ = std::clamp(index, 0, int(solids().size()) - 1);
    changed();
}

void DensityTool::setLength(double cm) {
    length_ = cm;
    changed();
}

void DensityTool::setWidth(double cm) {
    width_ = cm;
    changed();
}

void DensityTool::setHeight(double cm) {
    height_ = cm;
    changed();
}

void DensityTool::setDepth(double m) {
    depth_ = m;
    changed();
}

void DensityTool::setVolume(double cm3) {
    volume_ = cm3;
    changed();
}

QString DensityTool::inLiquidLabel() const {
    const Substance& l = liquids()[std::size_t(liquid_)];
    return QStringLiteral("In ") + l.name.toLower() + QStringLiteral(" (") + n(l.density) + QStringLiteral(" kg/m\u00B3)");
}

QString DensityTool::inLiquidText() const {
    const double rho = solids()[std::size_t(block_)].density, rhoL = liquids()[std::size_t(liquid_)].density;
    if (rhoL <= rho) return QStringLiteral("it sinks: it is denser than the liquid");
    return QStringLiteral("it floats, ") + n(rho / rhoL * 100, 0) + QStringLiteral("% under the surface");
}

double DensityTool::pressure() const { return depth_ * liquids()[std::size_t(liquid_)].density * kG; }

QString DensityTool::hungLabel() const {
    return hungBody().sinks() ? QStringLiteral("Weight in the liquid") : QStringLiteral("It floats");
}

QWidget* DensityTool::solidChips(const QString& title, int chosen, std::function<void(int)> pick,
                                  QPointer<QWidget>& keep) {
    QList<QWidget*> chips;
    for (int i = 0; i < int(solids().size()); ++i)
        chips << sectionChip(solids()[std::size_t(i)].name, i == chosen, [pick, i] { pick(i); });
    keep = choiceSection(title, chips);
    return keep;
}

QWidget* DensityTool::liquidChips(const QString& title, QPointer<QWidget>& keep) {
    QList<QWidget*> chips;
    for (int i = 0; i < int(liquids().size()); ++i)
        chips << sectionChip(liquids()[std::size_t(i)].name, i == liquid_, [this, i] { setLiquid(i); });
    keep = choiceSection(title, chips);
    return keep;
}

QList<QWidget*> DensityTool::densityLeft() {
    QWidget* blocks = solidChips(QStringLiteral("THE BLOCK"), block_, [this](int i) { setBlock(i); }, blockChips_);
    auto side = [this](const QString& label, double value, void (DensityTool::*set)(double)) {
        return slider(label, value, 1, 10, 9, 1, [this, set](double v) { (this->*set)(std::round(v)); });
    };
    lengthRow_ = side(QStringLiteral("Length"), length_, &DensityTool::setLength);
    widthRow_ = side(QStringLiteral("Width"), width_, &DensityTool::setWidth);
    heightRow_ = side(QStringLiteral("Height"), height_, &DensityTool::setHeight);
    QWidget* liquid = liquidChips(QStringLiteral("THE LIQUID"), densityLiquids_);

    massTile_ = tile(QStringLiteral("Mass"), kTeal);
    densityTile_ = tile(QStringLiteral("Density"), kTileInk);
    relativeTile_ = tile(QStringLiteral("Relative density"), kTileInk);
    volumeLine_ = new WorkingLine(QStringLiteral("Volume = length \u00D7 width \u00D7 height"), {});
    densityLine_ = new WorkingLine(QStringLiteral("Density = mass \u00F7 volume"), {});
    inLiquidLine_ = new WorkingLine({}, {});
    inLiquidMark_ = new LabMark(inLiquidLabel(), inLiquidLine_);
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({massTile_, densityTile_, relativeTile_})},
         {0, dividerBand()},
         {0, volumeLine_},
         {0, densityLine_},
         {0, inLiquidMark_},
         {8, note(QStringLiteral("Density does not depend on the size of the block: double every side and the mass and "
                                 "volume both grow eight times. Relative density compares it with water, so it has no "
                                 "unit."))}}));
    fill();
    return {blocks, lengthRow_, widthRow_, heightRow_, liquid, panel};
}

QList<QWidget*> DensityTool::pressureLeft() {
    QWidget* liquid = liquidChips(QStringLiteral("THE LIQUID"), pressureLiquids_);
    // Typed in centimetres; stored to the nearest 5 cm.
    depthRow_ = slider(QStringLiteral("Depth"), depth_, 0, 1, 20, 100,
                       [this](double v) { setDepth(std::round(v * 20) / 20); });
    pressureTile_ = tile(QStringLiteral("Pressure from the liquid"), kTeal);
    airTile_ = tile(QStringLiteral("With the air above"), kTileInk);
    hpgLine_ = new WorkingLine(QStringLiteral("p = h\u03C1g"), {});
    airLine_ = new WorkingLine(QStringLiteral("The atmosphere presses on the surface too"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({pressureTile_, airTile_})},
         {0, dividerBand()},
         {0, hpgLine_},
         {0, airLine_},
         {8, note(QStringLiteral("Pressure in a liquid grows with depth and with the liquid's density, acts equally in "
                                 "all directions, and does not depend on the shape of the container: that is why dams "
                                 "are thicker at the bottom."))}}));
    fill();
    return {liquid, depthRow_, stackedColumn({{6, panel}})};
}

QList<QWidget*> DensityTool::upthrustLeft() {
    QWidget* hung =
        solidChips(QStringLiteral("HUNG FROM THE SPRING BALANCE"), hung_, [this](int i) { setHung(i); }, hungChips_);
    volumeRow_ = slider(QStringLiteral("Its volume"), volume_, 50, 500, 9, 1,
                        [this](double v) { setVolume(std::round(v / 50) * 50); });
    QWidget* liquid = liquidChips(QStringLiteral("LOWERED INTO"), upthrustLiquids_);
    weightTile_ = tile(QStringLiteral("Weight in air"), kTileInk);
    apparentTile_ = tile(hungLabel(), kTeal);
    upthrustTile_ = tile(QStringLiteral("Upthrust"), kTileInk);
    weightLine_ = new WorkingLine(QStringLiteral("Weight = \u03C1Vg"), {});
    upthrustLine_ = new WorkingLine(QStringLiteral("Upthrust = weight of liquid pushed aside"), {});
    overflowLine_ = new WorkingLine(QStringLiteral("Liquid that overflows into the can"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({weightTile_, apparentTile_, upthrustTile_})},
         {0, dividerBand()},
         {0, weightLine_},
         {0, upthrustLine_},
         {0, new LabMark(QStringLiteral("Liquid that overflows into the can"), overflowLine_)},
         {8, note(QStringLiteral("Archimedes' principle: a body wholly or partly in a fluid feels an upthrust equal to "
                                 "the weight of the fluid it displaces. A body floats when that upthrust can equal its "
                                 "weight before it is fully under."))}}));
    fill();
    return {hung, volumeRow_, liquid, panel};
}

void DensityTool::rebuild() {
    fill();
    screen_->refresh();
}

void DensityTool::fill() {
    const Substance& s = solids()[std::size_t(block_)];
    const Substance& l = liquids()[std::size_t(liquid_)];
    const double rho = s.density;
    const double v = length_ * width_ * height_;
    const double m = rho / 1000 * v;
    const QString cm = QStringLiteral(" cm");
    markChosen(blockChips_, s.name);
    for (QWidget* chips : {densityLiquids_.data(), pressureLiquids_.data(), upthrustLiquids_.data()}) markChosen(chips, l.name);
    if (lengthRow_) lengthRow_->setValue(length_, n(length_) + cm);
    if (widthRow_) widthRow_->setValue(width_, n(width_) + cm);
    if (heightRow_) heightRow_->setValue(height_, n(height_) + cm);
    if (massTile_) massTile_->setValue(n(m) + QStringLiteral(" g"));
    if (densityTile_) densityTile_->setValue(n(rho / 1000, 3) + QStringLiteral(" g/cm\u00B3"));
    if (relativeTile_) relativeTile_->setValue(n(rho / 1000, 3));
    if (volumeLine_)
        volumeLine_->setText(n(length_) + QStringLiteral(" \u00D7 ") + n(width_) + QStringLiteral(" \u00D7 ") + n(height_) +
                             QStringLiteral(" = ") + n(v) + QStringLiteral(" cm\u00B3"));
    if (densityLine_)
        densityLine_->setText(n(m) + QStringLiteral(" \u00F7 ") + n(v) + QStringLiteral(" = ") + n(rho / 1000, 3) +
                              QStringLiteral(" g/cm\u00B3 = ") + n(rho) + QStringLiteral(" kg/m\u00B3"));
    if (inLiquidLine_) {
        inLiquidLine_->setLabel(inLiquidLabel());
        inLiquidLine_->setText(inLiquidText());
    }
    if (inLiquidMark_) inLiquidMark_->setLabel(inLiquidLabel());

    const double p = pressure();
    if (depthRow_) depthRow_->setValue(depth_, n(depth_ * 100, 0) + cm);
    if (pressureTile_) pressureTile_->setValue(n(p, 0) + QStringLiteral(" Pa"));
    if (airTile_) airTile_->setValue(n(p + kAir, 0) + QStringLiteral(" Pa"));
    if (hpgLine_)
        hpgLine_->setText(n(depth_, 2) + QStringLiteral(" \u00D7 ") + n(l.density) + QStringLiteral(" \u00D7 10 = ") +
                          n(p, 0) + QStringLiteral(" Pa"));
    if (airLine_)
        airLine_->setText(n(p, 0) + QStringLiteral(" + 101,000 = ") + n(p + kAir, 0) + QStringLiteral(" Pa"));

    const Immersed b = hungBody();
    markChosen(hungChips_, b.solid.name);
    if (volumeRow_) volumeRow_->setValue(volume_, n(volume_) + QStringLiteral(" cm\u00B3"));
    if (weightTile_) weightTile_->setValue(n(b.weight()) + QStringLiteral(" N"));
    if (apparentTile_) {
        apparentTile_->setLabel(hungLabel());
        apparentTile_->setValue(n(b.apparentWeight()) + QStringLiteral(" N"));
    }
    if (upthrustTile_) upthrustTile_->setValue(n(b.upthrust()) + QStringLiteral(" N"));
    if (weightLine_)
        weightLine_->setText(n(b.solid.density) + QStringLiteral(" \u00D7 ") + n(b.volume, 6) +
                             QStringLiteral(" \u00D7 10 = ") + n(b.weight()) + QStringLiteral(" N"));
    if (upthrustLine_)
        upthrustLine_->setText(b.sinks() ? n(b.liquid.density) + QStringLiteral(" \u00D7 ") + n(b.volume, 6) +
                                               QStringLiteral(" \u00D7 10 = ") + n(b.upthrust()) + QStringLiteral(" N")
                                         : QStringLiteral("it floats: upthrust = its weight = ") + n(b.upthrust()) +
                                               QStringLiteral(" N"));
    if (overflowLine_)
        overflowLine_->setText(n(b.overflowGrams()) + QStringLiteral(" g, weighing ") + n(b.upthrust()) +
                               QStringLiteral(" N"));
}

std::vector<LabControl> DensityTool::labControls() const {
    auto* self = const_cast<DensityTool*>(this);
    auto number = [self](const char* id, const char* label, double DensityTool::*field, double min, double max,
                         double step, const char* unit, const QString& mode, void (DensityTool::*set)(double)) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->*field; }, .min = min, .max = max, .step = step,
                                   .set = [self, set](double v) { (self->*set)(v); }, .unit = QString::fromUtf8(unit),
                                   .mode = mode});
    };
    auto solid = [self](const char* id, const char* label, int DensityTool::*field, const QString& mode,
                        void (DensityTool::*set)(int)) {
        return LabControl::choice({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return key(solids()[std::size_t(self->*field)].name); },
                                   .options = solidOptions(),
                                   .set = [self, set](const QString& k) {
                                       if (const auto i = solidIndex(k)) (self->*set)(*i);
                                   },
                                   .mode = mode});
    };
    return {
        screen_->modeControl(),
        solid("block", "The block", &DensityTool::block_, kDensity, &DensityTool::setBlock),
        number("length", "Length", &DensityTool::length_, 1, 10, 1, "cm", kDensity, &DensityTool::setLength),
        number("width", "Width", &DensityTool::width_, 1, 10, 1, "cm", kDensity, &DensityTool::setWidth),
        number("height", "Height", &DensityTool::height_, 1, 10, 1, "cm", kDensity, &DensityTool::setHeight),
        LabControl::choice({.id = QStringLiteral("liquid"),
                            .label = QStringLiteral("The liquid (on the density, pressure and upthrust pages)"),
                            .value = [self] { return key(liquids()[std::size_t(self->liquid_)].name); },
                            .options = liquidOptions(),
                            .set = [self](const QString& k) {
                                if (const auto i = liquidIndex(k)) self->setLiquid(*i);
                            }}),
        // The lab speaks centimetres; the tool keeps metres.
        LabControl::number({.id = QStringLiteral("depth"), .label = QStringLiteral("Depth"),
                            .value = [self] { return double(std::lround(self->depth_ * 100)); }, .min = 0, .max = 100,
                            .step = 5, .set = [self](double v) { self->setDepth(v / 100); }, .unit = QStringLiteral("cm"),
                            .mode = kPressure}),
        solid("hung", "Hung from the spring balance", &DensityTool::hung_, kUpthrust, &DensityTool::setHung),
        number("volume", "Its volume", &DensityTool::volume_, 50, 500, 50, "cm\u00B3", kUpthrust, &DensityTool::setVolume),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> DensityTool::labReadings() const {
    const double rho = solids()[std::size_t(block_)].density;
    const double v = length_ * width_ * height_;
    const double p = pressure();
    const Immersed b = hungBody();
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("volume_block"), .label = QStringLiteral("Volume of the block"),
         .value = text(n(v) + QStringLiteral(" cm\u00B3")), .mode = kDensity},
        {.id = QStringLiteral("mass"), .label = QStringLiteral("Mass"), .value = text(n(v * rho / 1000) + QStringLiteral(" g")),
         .mode = kDensity},
        {.id = QStringLiteral("density"), .label = QStringLiteral("Density"),
         .value = text(n(rho / 1000, 3) + QStringLiteral(" g/cm\u00B3 = ") + n(rho) + QStringLiteral(" kg/m\u00B3")),
         .mode = kDensity},
        {.id = QStringLiteral("relative_density"), .label = QStringLiteral("Relative density"),
         .value = text(n(rho / 1000, 3)), .mode = kDensity},
        {.id = QStringLiteral("in_liquid"), .label = inLiquidLabel(), .value = text(inLiquidText()), .mode = kDensity},
        {.id = QStringLiteral("pressure"), .label = QStringLiteral("Pressure from the liquid"),
         .value = text(n(p, 0) + QStringLiteral(" Pa")), .mode = kPressure},
        {.id = QStringLiteral("with_air"), .label = QStringLiteral("With the air above"),
         .value = text(n(p + kAir, 0) + QStringLiteral(" Pa")), .mode = kPressure},
        {.id = QStringLiteral("weight_air"), .label = QStringLiteral("Weight in air"),
         .value = text(n(volume_ * 1e-6 * b.solid.density * kG) + QStringLiteral(" N")), .mode = kUpthrust},
        {.id = QStringLiteral("weight_liquid"), .label = hungLabel(), .value = text(n(b.apparentWeight()) + QStringLiteral(" N")),
         .mode = kUpthrust},
        {.id = QStringLiteral("upthrust"), .label = QStringLiteral("Upthrust"), .value = text(n(b.upthrust()) + QStringLiteral(" N")),
         .mode = kUpthrust},
        {.id = QStringLiteral("overflow"), .label = QStringLiteral("Liquid that overflows into the can"),
         .value = text(n(b.overflowGrams()) + QStringLiteral(" g")), .mode = kUpthrust},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> DensityTool::labDemos() const {
    return {
        {QStringLiteral("Density: does the size matter?"),
         {demoStep("An iron block, 5 cm by 4 cm by 3 cm: a volume of 60 cm\u00B3.",
                   {{"mode", "density"}, {"block", "iron"}, {"length", "5"}, {"width", "4"}, {"height", "3"},
                    {"liquid", "water"}},
                   nullptr, nullptr),
          demoStep("Iron is 7.9 g/cm\u00B3, so its mass is 7.9 \u00D7 60 = 474 g.", {}, nullptr, "mass", "think"),
          demoStep("Double every side. The volume becomes 8 times as big, 480 cm\u00B3, and so does the mass, 3,792 g. "
                   "The density stays 7.9 g/cm\u00B3: it belongs to the material, not to its size.",
                   {{"length", "10"}, {"width", "8"}, {"height", "6"}}, nullptr, "density"),
          demoStep("In water, iron sinks: 7.9 g/cm\u00B3 is more than water's 1 g/cm\u00B3. Now cork, 0.24 g/cm\u00B3: "
                   "it floats, with only 24% under the surface.",
                   {{"block", "cork"}}, nullptr, "in_liquid"),
          demoStep("Ice is 0.92 g/cm\u00B3, so it floats with 92% under. That is why most of an iceberg is hidden.",
                   {{"block", "ice"}}, nullptr, "in_liquid", "proud")}},
        {QStringLiteral("Pressure grows with depth"),
         {demoStep("Water, 40 cm down: $p = h\\rho g = 0.4 \\times 1000 \\times 10 = 4000$ Pa. The depth goes in metres.",
                   {{"mode", "pressure"}, {"liquid", "water"}, {"depth", "40"}}, nullptr, "pressure", "think"),
          demoStep("Twice as deep, twice the pressure: 8,000 Pa at 80 cm.", {{"depth", "80"}}, nullptr, "pressure"),
          demoStep("At the same depth in mercury, 13.6 times as dense as water: 108,800 Pa.", {{"liquid", "mercury"}},
                   nullptr, "pressure"),
          demoStep("The air presses on the surface too, about 101,000 Pa, so the total down there is the two added "
                   "together.",
                   {}, nullptr, "with_air"),
          demoStep("So dams are built thicker at the bottom, and divers feel the water press on their ears as they go "
                   "down.",
                   {{"liquid", "water"}}, nullptr, nullptr, "proud")}},
        {QStringLiteral("Archimedes: weighing a block in water"),
         {demoStep("An aluminium block of 200 cm\u00B3 hangs from a spring balance: it weighs 5.4 N in air.",
                   {{"mode", "upthrust"}, {"hung", "aluminium"}, {"volume", "200"}, {"liquid", "water"}}, nullptr,
                   "weight_air"),
          demoStep("Lowered into water, it pushes aside 200 cm\u00B3 of water, which weighs 2 N. That is the upthrust, so "
                   "the balance reads 5.4 \u2212 2 = 3.4 N.",
                   {}, nullptr, "upthrust", "think"),
          demoStep("Swap in lead, the same size: far heavier at 22.6 N, but the upthrust is still 2 N. Upthrust depends "
                   "on the volume pushed aside, not on what the body is made of.",
                   {{"hung", "lead"}}, nullptr, "upthrust"),
          demoStep("Now aluminium in mercury, which is denser than aluminium: it floats. The balance reads nothing, "
                   "because the upthrust equals its whole weight.",
                   {{"hung", "aluminium"}, {"liquid", "mercury"}}, nullptr, "weight_liquid", "proud")}},
    };
}

} // namespace qb::density
