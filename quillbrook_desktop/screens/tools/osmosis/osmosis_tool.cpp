#include "quillbrook_desktop/screens/tools/osmosis/osmosis_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/osmosis/osmosis_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qb::osmosis {

namespace {

const QString kDiffusion = QStringLiteral("diffusion");
const QString kOsmosis = QStringLiteral("osmosis");
const QString kPotato = QStringLiteral("potato");
const QString kCellsMode = QStringLiteral("cells");
const QString kMol = QStringLiteral(" mol/dm\u00B3");

QColor qc(QRgb c) { return QColor::fromRgba(c); }

double toStep(double value, double step) { return std::round(value / step) * step; }
double toTenth(double value) { return std::round(value * 10) / 10; }

QString beakerText(double outside) { return outside == 0 ? QStringLiteral("distilled water") : num(outside, 1) + kMol; }

QString levelText(double rise) {
    return (rise >= 0 ? QStringLiteral("up ") : QStringLiteral("down ")) + num(std::abs(rise), 1) + QStringLiteral(" mm");
}

// The recorded change as the table writes it: "+" before a gain.
QString signedChange(double recorded) {
    const QString text = num(recorded, 1);
    return recorded > 0 && text != QStringLiteral("0") ? QStringLiteral("+") + text : text;
}

QString stripsText(const Potato& potato) {
    QStringList parts;
    for (double c : kSolutions)
        parts << num(c, 1) + QStringLiteral(": ") + num(potato.finalMass(c)) + QStringLiteral(" g (") + num(potato.recorded(c), 1) +
                     QStringLiteral("%)");
    return parts.join(QStringLiteral("; "));
}

std::optional<CellKind> cellOfKey(const QString& key) {
    for (CellKind kind : kCells)
        if (cellKey(kind) == key) return kind;
    return std::nullopt;
}

std::optional<Bathed> bathedOfKey(const QString& key) {
    for (Bathed bathed : kBaths)
        if (bathedKey(bathed) == key) return bathed;
    return std::nullopt;
}

} // namespace

OsmosisTool::OsmosisTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<OsmosisQuestion>({.workingAfterWrong = true}), seed, this);
    potato_ = Potato{pick(practice_->rng(), kSaps)};
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Osmosis and diffusion"),
         .subtitle = QStringLiteral("Particles spreading, an osmometer, the potato strips practical, and cells in solutions"),
         .colour = qc(colours::tool),
         .icon = QStringLiteral("bubble_chart"),
         .modes = {{.name = kDiffusion, .label = QStringLiteral("Diffusion"), .left = [this] { return diffusionLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintMode(p, s); })},
                   {.name = kOsmosis, .label = QStringLiteral("Osmosis"), .left = [this] { return osmosisLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintMode(p, s); })},
                   {.name = kPotato, .label = QStringLiteral("Potato strips"), .left = [this] { return potatoLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintMode(p, s); })},
                   {.name = kCellsMode, .label = QStringLiteral("Cells"), .left = [this] { return cellsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintMode(p, s); })},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

OsmosisTool::~OsmosisTool() { labDetach(); }

const OsmosisQuestion& OsmosisTool::question() const { return practice_->questionAs<OsmosisQuestion>(); }

void OsmosisTool::newPotato() {
    double sap = potato_.sap;
    while (sap == potato_.sap) sap = pick(practice_->rng(), kSaps);
    potato_ = Potato{sap};
    changed();
}

QString OsmosisTool::water() const {
    const double d = inside_ - outside_;
    if (d == 0 || std::abs(d) < 1e-9) return QStringLiteral("no net movement: the two solutions are isotonic");
    return d > 0 ? QStringLiteral("into the bag: the solution inside is more concentrated")
                 : QStringLiteral("out of the bag: the solution outside is more concentrated");
}

QList<QWidget*> OsmosisTool::diffusionLeft() {
    secondsRow_ = new SliderRow({.label = QStringLiteral("Time"), .value = seconds_, .min = 0, .max = 300, .divisions = 60,
                                 .unit = QStringLiteral("s"), .colour = qc(colours::tool),
                                 .onChanged = [this](double v) { seconds_ = safeClamp(toStep(v, 5), 0, 300); changed(); }});
    celsiusRow_ = new SliderRow({.label = QStringLiteral("Temperature"), .value = celsius_, .min = 5, .max = 60, .divisions = 11,
                                 .unit = QStringLiteral("\u00B0C"), .colour = qc(colours::blue),
                                 .onChanged = [this](double v) { celsius_ = safeClamp(toStep(v, 5), 5, 60); changed(); }});
    rightTile_ = new ResultTile(QStringLiteral("In the right half"), {}, std::nullopt, qc(colours::tool));
    spreadTile_ = new ResultTile(QStringLiteral("How far a particle has wandered"), {}, std::nullopt, qc(colours::ink));
    auto* note = wrappedText(
        QStringLiteral("Diffusion is the net movement of particles from where they are more concentrated to where they are less, "
                       "until they are evenly spread. It needs no energy from the cell. It is faster when it is warmer, when the "
                       "gradient is steeper, when the particles are smaller and over a shorter distance: gas exchange in the alveoli "
                       "and in leaves works by it."),
        Qb::small(qc(0xFF3B4170)));
    auto* panel = new Panel(stackedColumn({{0, tilesRow({rightTile_, spreadTile_})}, {8, note}}));
    fill();
    return {secondsRow_, celsiusRow_, stackedColumn({{8, panel}})};
}

QList<QWidget*> OsmosisTool::osmosisLeft() {
    insideRow_ = new SliderRow({.label = QStringLiteral("Sugar solution in the bag"), .value = inside_, .min = 0, .max = 1,
                                .divisions = 10, .colour = qc(colours::tool),
                                .onChanged = [this](double v) { inside_ = safeClamp(toTenth(v), 0, 1); changed(); },
                                .typedUnit = QStringLiteral("mol/dm\u00B3")});
    outsideRow_ = new SliderRow({.label = QStringLiteral("Solution in the beaker"), .value = outside_, .min = 0, .max = 1,
                                 .divisions = 10, .colour = qc(colours::blue),
                                 .onChanged = [this](double v) { outside_ = safeClamp(toTenth(v), 0, 1); changed(); },
                                 .typedUnit = QStringLiteral("mol/dm\u00B3")});
    minutesRow_ = new SliderRow({.label = QStringLiteral("Time"), .value = minutes_, .min = 0, .max = 60, .divisions = 12,
                                 .colour = qc(colours::blue),
                                 .onChanged = [this](double v) { minutes_ = safeClamp(toStep(v, 5), 0, 60); changed(); },
                                 .typedUnit = QStringLiteral("min")});
    levelTile_ = new ResultTile(QStringLiteral("Level in the capillary"), {}, QString(), qc(colours::tool));
    auto* note = wrappedText(QStringLiteral("Osmosis is the movement of water molecules from a dilute solution (more water) to a more "
                                         "concentrated one (less water) through a partially permeable membrane. The bigger the "
                                         "difference, the faster the level moves; it slows as the inside is diluted."),
                          Qb::small(qc(0xFF3B4170)));
    osmometerPanel_ = new Panel(stackedColumn({{0, levelTile_}, {8, note}}));
    fill();
    return {insideRow_, outsideRow_, minutesRow_, stackedColumn({{8, osmometerPanel_}})};
}

QList<QWidget*> OsmosisTool::potatoLeft() {
    auto* intro = new Panel(wrappedText(QStringLiteral("Six potato strips of 2.50 g each were blotted, weighed and left for an hour in "
                                                    "sucrose solutions from 0 to 1.0 mol/dm\u00B3, then blotted and weighed again."),
                                     Qb::small(qc(colours::note))));
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const TextStyle head = Qb::text(qc(colours::ink)).withSize(12).withWeight(700);
    const TextStyle cell = Qb::text(qc(colours::ink)).withSize(13.5);
    const QStringList heads{QStringLiteral("Sucrose (mol/dm\u00B3)"), QStringLiteral("Before (g)"), QStringLiteral("After (g)"),
                            QStringLiteral("Change (%)")};
    for (int col = 0; col < heads.size(); ++col) grid->addWidget(wrappedText(heads[col], head), 0, col);
    for (std::size_t row = 0; row < kSolutions.size(); ++row) {
        const int r = int(row) + 1;
        grid->addWidget(new StyledLabel(num(kSolutions[row], 1), cell), r, 0);
        grid->addWidget(new StyledLabel(QStringLiteral("2.50"), cell), r, 1);
        after_[row] = new StyledLabel(QString(), cell);
        change_[row] = new StyledLabel(QString(), cell);
        grid->addWidget(after_[row], r, 2);
        grid->addWidget(change_[row], r, 3);
    }
    grid->setColumnStretch(0, 13);
    for (int col = 1; col < 4; ++col) grid->setColumnStretch(col, 10);
    tablePanel_ = new Panel(table);

    auto* another = new QPushButton(glyphIcon(QStringLiteral("refresh"), qc(colours::tool), 18), QStringLiteral("Another potato"));
    setButtonKind(another, ButtonKind::text);
    connect(another, &QPushButton::clicked, this, [this] { newPotato(); });
    QWidget* buttonRow = leftAligned(another);
    auto* note = wrappedText(QStringLiteral("Plot the percentage change against the concentration. Where the line crosses 0%, the "
                                         "solution is isotonic with the cell sap: no water moves in or out. In weaker solutions "
                                         "the strips gain water and are firm (turgid); in stronger ones they lose it and go limp "
                                         "(flaccid)."),
                          Qb::small(qc(0xFF3B4170)));
    fill();
    return {intro, stackedColumn({{8, tablePanel_}, {8, buttonRow}, {4, note}})};
}

QList<QWidget*> OsmosisTool::cellsLeft() {
    QList<QWidget*> cells;
    for (CellKind kind : kCells) cells << sectionChip(cellLabel(kind), kind == cell_, [this, kind] { cell_ = kind; changed(); });
    QList<QWidget*> baths;
    for (Bathed bathed : kBaths)
        baths << sectionChip(bathedLabel(bathed), bathed == bathed_, [this, bathed] { bathed_ = bathed; changed(); });
    cellChips_ = choiceSection(QStringLiteral("THE CELL"), cells);
    bathChips_ = choiceSection(QStringLiteral("PLACED IN"), baths);
    cellTile_ = new ResultTile(QStringLiteral("The cell"), {}, QString(), qc(colours::tool));
    cellPanel_ = new Panel(cellTile_);
    fill();
    return {cellChips_, bathChips_, cellPanel_};
}

void OsmosisTool::paintMode(QPainter& painter, const QSizeF& size) {
    const QString& mode = screen_->mode();
    // The drawing is kept until what it shows, or its size, changes.
    QString key = mode;
    if (mode == kDiffusion) key += layerKey({seconds_, celsius_});
    else if (mode == kOsmosis) key += layerKey({inside_, outside_, minutes_});
    else if (mode == kPotato) key += layerKey({potato_.sap});
    else if (mode == kCellsMode) key += layerKey({double(cell_), double(bathed_)});
    else return;
    drawing_.paint(painter, QRectF(QPointF(0, 0), size), key, [&](QPainter& p) {
        if (mode == kDiffusion) paintTank(p, size, diffusion_.at(seconds_, celsius_), seconds_, celsius_);
        else if (mode == kOsmosis) paintOsmometer(p, size, inside_, outside_, minutes_);
        else if (mode == kPotato) paintPotato(p, size, potato_);
        else paintCell(p, size, cell_, bathed_);
    });
}

void OsmosisTool::rebuild() {
    fill();
    screen_->refresh();
}

void OsmosisTool::fill() {
    if (secondsRow_) secondsRow_->setValue(seconds_, num(seconds_) + QStringLiteral(" s"));
    if (celsiusRow_) celsiusRow_->setValue(celsius_, num(celsius_) + QStringLiteral(" \u00B0C"));
    if (rightTile_) rightTile_->setValue(num(diffusion_.rightHalf(seconds_, celsius_) * 100, 0) + QStringLiteral("%"));
    if (spreadTile_) spreadTile_->setValue(num(Diffusion::spread(seconds_, celsius_) * 100, 0) + QStringLiteral("% of the tank"));
    if (insideRow_) insideRow_->setValue(inside_, num(inside_, 1) + kMol);
    if (outsideRow_) outsideRow_->setValue(outside_, beakerText(outside_));
    if (minutesRow_) minutesRow_->setValue(minutes_, num(minutes_) + QStringLiteral(" min"));
    if (levelTile_) {
        levelTile_->setValue(levelText(osmometerRise(inside_, outside_, minutes_)));
        levelTile_->setNote(QStringLiteral("Water moves ") + water() + QStringLiteral("."));
    }
    for (std::size_t row = 0; row < kSolutions.size(); ++row) {
        if (after_[row]) after_[row]->setText(QString::number(potato_.finalMass(kSolutions[row]), 'f', 2));
        if (change_[row]) change_[row]->setText(signedChange(potato_.recorded(kSolutions[row])));
    }
    if (cellChips_) markChosen(cellChips_, cellLabel(cell_));
    if (bathChips_) markChosen(bathChips_, bathedLabel(bathed_));
    if (cellTile_) {
        const CellState state = cellIn(cell_, bathed_);
        cellTile_->setValue(state.state);
        cellTile_->setNote(QStringLiteral("The solution is ") + tonicity(bathed_) + QStringLiteral(". ") + state.why);
    }
}

std::vector<LabControl> OsmosisTool::labControls() const {
    auto* self = const_cast<OsmosisTool*>(this);
    LabOptions cells, baths;
    for (CellKind kind : kCells) cells.emplace_back(cellKey(kind), cellLabel(kind));
    for (Bathed bathed : kBaths) baths.emplace_back(bathedKey(bathed), bathedLabel(bathed));
    const QString mol = QStringLiteral("mol/dm\u00B3");
    return {
        screen_->modeControl(),
        LabControl::number({.id = QStringLiteral("seconds"), .label = QStringLiteral("Time"), .value = [self] { return self->seconds_; },
                            .min = 0, .max = 300, .step = 5, .set = [self](double v) { self->seconds_ = v; self->changed(); },
                            .unit = QStringLiteral("s"), .mode = kDiffusion}),
        LabControl::number({.id = QStringLiteral("celsius"), .label = QStringLiteral("Temperature"),
                            .value = [self] { return self->celsius_; }, .min = 5, .max = 60, .step = 5,
                            .set = [self](double v) { self->celsius_ = v; self->changed(); }, .unit = QStringLiteral("\u00B0C"),
                            .mode = kDiffusion}),
        LabControl::number({.id = QStringLiteral("inside"), .label = QStringLiteral("Sugar solution in the bag"),
                            .value = [self] { return self->inside_; }, .min = 0, .max = 1, .step = 0.1,
                            .set = [self](double v) { self->inside_ = v; self->changed(); }, .unit = mol, .mode = kOsmosis}),
        LabControl::number({.id = QStringLiteral("outside"), .label = QStringLiteral("Solution in the beaker"),
                            .value = [self] { return self->outside_; }, .min = 0, .max = 1, .step = 0.1,
                            .set = [self](double v) { self->outside_ = v; self->changed(); }, .unit = mol, .mode = kOsmosis}),
        LabControl::number({.id = QStringLiteral("minutes"), .label = QStringLiteral("Time"), .value = [self] { return self->minutes_; },
                            .min = 0, .max = 60, .step = 5, .set = [self](double v) { self->minutes_ = v; self->changed(); },
                            .unit = QStringLiteral("min"), .mode = kOsmosis}),
        LabControl::action({.id = QStringLiteral("new_potato"), .label = QStringLiteral("Another potato"),
                            .run = [self] { self->newPotato(); }, .mode = kPotato}),
        LabControl::choice({.id = QStringLiteral("cell"), .label = QStringLiteral("The cell"), .value = [self] { return cellKey(self->cell_); },
                            .options = cells,
                            .set = [self](const QString& v) {
                                if (auto kind = cellOfKey(v)) self->cell_ = *kind;
                                self->changed();
                            },
                            .mode = kCellsMode}),
        LabControl::choice({.id = QStringLiteral("bathed"), .label = QStringLiteral("Placed in"),
                            .value = [self] { return bathedKey(self->bathed_); }, .options = baths,
                            .set = [self](const QString& v) {
                                if (auto bathed = bathedOfKey(v)) self->bathed_ = *bathed;
                                self->changed();
                            },
                            .mode = kCellsMode}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> OsmosisTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const CellState state = cellIn(cell_, bathed_);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("right_half"), .label = QStringLiteral("In the right half"),
         .value = s(num(diffusion_.rightHalf(seconds_, celsius_) * 100, 0) + QStringLiteral("% of the particles (50% when evenly spread)")),
         .mode = kDiffusion},
        {.id = QStringLiteral("spread"), .label = QStringLiteral("How far a particle has wandered"),
         .value = s(num(Diffusion::spread(seconds_, celsius_) * 100, 0) + QStringLiteral("% of the tank")), .mode = kDiffusion},
        {.id = QStringLiteral("level"), .label = QStringLiteral("Level in the capillary"),
         .value = s(levelText(osmometerRise(inside_, outside_, minutes_))), .mode = kOsmosis},
        {.id = QStringLiteral("water_moves"), .label = QStringLiteral("Water moves"), .value = s(water()), .mode = kOsmosis,
         .anchor = osmometerPanel_.data()},
        {.id = QStringLiteral("strips"), .label = QStringLiteral("The strips"), .value = s(stripsText(potato_)), .mode = kPotato,
         .anchor = tablePanel_.data()},
        {.id = QStringLiteral("sap"), .label = QStringLiteral("The cell sap (their practical: let them read it from the graph)"),
         .value = s(QStringLiteral("about ") + num(potato_.sap) + QStringLiteral(" mol/dm\u00B3, where the line crosses 0%")),
         .mode = kPotato},
        {.id = QStringLiteral("cell_state"), .label = QStringLiteral("The cell"), .value = s(state.state), .mode = kCellsMode},
        {.id = QStringLiteral("cell_why"), .label = QStringLiteral("Why"), .value = s(tonicity(bathed_) + QStringLiteral(". ") + state.why),
         .mode = kCellsMode, .anchor = cellPanel_.data()},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> OsmosisTool::labDemos() const {
    return {
        {QStringLiteral("Diffusion"),
         {demoStep("A drop of dye at the left of a tank of still water. All the particles start crowded together.",
                   {{"mode", "diffusion"}, {"seconds", "0"}, {"celsius", "25"}}, nullptr, "right_half"),
          demoStep("Each particle moves at random. More of them move from where they are crowded to where they are few than the "
                   "other way: a net movement down the concentration gradient.",
                   {{"seconds", "120"}}, nullptr, "right_half", "think"),
          demoStep("Warm the water and the particles move faster: at 55 \u00B0C the dye spreads further in the same time.",
                   {{"celsius", "55"}}, nullptr, "spread"),
          demoStep("In the end they are spread evenly, about half on each side. They still move, but there is no longer any net "
                   "movement.",
                   {{"seconds", "300"}}, nullptr, "right_half", "proud")}},
        {QStringLiteral("Osmosis in an osmometer"),
         {demoStep("A bag of Visking tubing holding 0.5 mol/dm\u00B3 sugar solution, in a beaker of distilled water. The tubing is "
                   "partially permeable: water molecules pass, sugar molecules do not.",
                   {{"mode", "osmosis"}, {"inside", "0.5"}, {"outside", "0"}, {"minutes", "0"}}, nullptr, "water_moves"),
          demoStep("Water moves in by osmosis, from the dilute solution to the concentrated one, and the level in the capillary "
                   "tube rises.",
                   {{"minutes", "30"}}, nullptr, "level", "think"),
          demoStep("Make the beaker 0.5 mol/dm\u00B3 too: the two are isotonic, and there is no net movement.", {{"outside", "0.5"}},
                   nullptr, "level"),
          demoStep("Make the beaker stronger, 0.8 mol/dm\u00B3, and water leaves the bag: the level falls.", {{"outside", "0.8"}},
                   nullptr, "level", "proud")}},
        {QStringLiteral("Plant and animal cells"),
         {demoStep("A plant cell in distilled water takes in water by osmosis and becomes turgid; its cell wall stops it bursting.",
                   {{"mode", "cells"}, {"cell", "plant"}, {"bathed", "water"}}, nullptr, "cell_state"),
          demoStep("In a concentrated salt solution it loses water and the cytoplasm pulls away from the wall: plasmolysis.",
                   {{"bathed", "strong"}}, nullptr, "cell_state", "think"),
          demoStep("A red blood cell has no wall. In distilled water it swells and bursts: haemolysis.",
                   {{"cell", "blood"}, {"bathed", "water"}}, nullptr, "cell_state"),
          demoStep("In a concentrated solution it shrivels (crenation); in an isotonic one it stays normal, as in blood plasma.",
                   {{"bathed", "isotonic"}}, nullptr, "cell_why", "proud")}},
    };
}

} // namespace qb::osmosis
