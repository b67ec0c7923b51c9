#include "quillbrook_desktop/screens/tools/farm/farm_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/farm/farm_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::farm {

namespace {

const QString kFeed = QStringLiteral("feed");
const QString kSpacing = QStringLiteral("spacing");
const QString kFert = QStringLiteral("fertiliser");
const QString kSoil = QStringLiteral("soil");

constexpr QRgb kFarmGreen = 0xFF4D7C0F;
constexpr QRgb kFarmBlue = 0xFF1668FF;
constexpr QRgb kFarmInk = 0xFF0E1233;
constexpr QRgb kFarmRed = 0xFFC01048;

Json jsonText(const QString& value) { return Json(value.toStdString()); }

SliderRow* farmSlider(const QString& label, double min, double max, int divisions, QRgb colour,
                      std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .min = min, .max = max, .divisions = divisions, .colour = QColor::fromRgba(colour),
                          .onChanged = std::move(onChanged)});
}

ResultTile* farmTile(const QString& label, QRgb colour) { return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour)); }

StyledLabel* smallNote(const QString& words, QColor colour = {}) {
    auto* label = new StyledLabel(words, colour.isValid() ? Qb::small(colour) : Qb::small());
    label->setWordWrap(true);
    return label;
}

template <std::size_t N>
QWidget* linesOf(std::array<QPointer<WorkingLine>, N>& lines) {
    QList<QWidget*> items;
    for (auto& line : lines) items << (line = new WorkingLine({}, {}));
    return tool_column::column(items, 4);
}

template <std::size_t N>
void setLine(std::array<QPointer<WorkingLine>, N>& lines, std::size_t i, const QString& label, const QString& text) {
    if (!lines[i]) return;
    lines[i]->setLabel(label);
    lines[i]->setText(text);
}

QString feedChip(const Feedstuff& f) { return f.name + QStringLiteral(" (") + fixedText(f.protein) + QStringLiteral("%)"); }

double half(double v) { return std::round(v * 2) / 2; }
double fives(double v) { return std::round(v / 5) * 5; }

} // namespace

FarmTool::FarmTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<FarmQuestion>({.workingAfterWrong = true}), seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Farm calculations"),
         .subtitle = QStringLiteral("Feed by the Pearson square, plant population, fertiliser rates, and the soil textural triangle"),
         .colour = QColor::fromRgba(kFarmGreen),
         .icon = QStringLiteral("agriculture"),
         .modes = {{.name = kFeed,
                    .label = QStringLiteral("Feed"),
                    .left = [this] { return feedLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintSquare(p, size, pearson()); })},
                   {.name = kSpacing,
                    .label = QStringLiteral("Plant population"),
                    .left = [this] { return spacingLeft(); },
                    .paint = areaPainter(
                        [this](QPainter& p, const QSizeF& size) { paintPlot(p, size, between_, within_, perStand_); })},
                   {.name = kFert,
                    .label = QStringLiteral("Fertiliser"),
                    .left = [this] { return fertLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintBags(p, size, need().total, fertilisers()[std::size_t(fert_)]);
                    })},
                   {.name = kSoil,
                    .label = QStringLiteral("Soil texture"),
                    .left = [this] { return soilLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintTriangle(p, size, sand_, silt_, 100 - sand_ - silt_, triangle_);
                    })},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

FarmTool::~FarmTool() { labDetach(); }

Pearson FarmTool::pearson() const {
    return {feedstuffs()[std::size_t(low_)], feedstuffs()[std::size_t(high_)], target_, batch_};
}

void FarmTool::setLow(int index) {
    low_ = std::clamp(index, 0, 7);
    changed();
}
void FarmTool::setHigh(int index) {
    high_ = std::clamp(index, 0, 7);
    changed();
}
void FarmTool::setTarget(double percent) {
    target_ = std::clamp(percent, 10.0, 30.0);
    changed();
}
void FarmTool::setBatch(double kg) {
    batch_ = std::clamp(kg, 50.0, 1000.0);
    changed();
}
void FarmTool::useCrop(int index) {
    crop_ = std::clamp(index, 0, 5);
    const Crop& c = crops()[std::size_t(crop_)];
    between_ = c.rows;
    within_ = c.within;
    perStand_ = c.seeds;
    changed();
}
void FarmTool::setBetween(double cm) {
    between_ = std::clamp(cm, 20.0, 150.0);
    changed();
}
void FarmTool::setWithin(double cm) {
    within_ = std::clamp(cm, 10.0, 150.0);
    changed();
}
void FarmTool::setPerStand(double seeds) {
    perStand_ = std::clamp(int(std::lround(seeds)), 1, 4);
    changed();
}
void FarmTool::setHectares(double ha) {
    hectares_ = std::clamp(ha, 0.5, 10.0);
    changed();
}
void FarmTool::setFertiliser(int index) {
    fert_ = std::clamp(index, 0, 5);
    changed();
}
void FarmTool::setRate(double kg) {
    rate_ = std::clamp(kg, 10.0, 150.0);
    changed();
}
void FarmTool::setFertHa(double ha) {
    fertHa_ = std::clamp(ha, 0.5, 10.0);
    changed();
}
void FarmTool::setSand(double percent) {
    sand_ = std::clamp(percent, 0.0, 100.0);
    if (sand_ + silt_ > 100) silt_ = 100 - sand_;
    changed();
}
void FarmTool::setSilt(double percent) {
    silt_ = std::clamp(percent, 0.0, 100.0);
    if (sand_ + silt_ > 100) sand_ = 100 - silt_;
    changed();
}

QList<QWidget*> FarmTool::feedLeft() {
    QList<QWidget*> lows, highs;
    for (int i = 0; i < int(feedstuffs().size()); ++i) {
        lows << sectionChip(feedChip(feedstuffs()[std::size_t(i)]), i == low_, [this, i] { setLow(i); });
        highs << sectionChip(feedChip(feedstuffs()[std::size_t(i)]), i == high_, [this, i] { setHigh(i); });
    }
    lowChips_ = choiceSection(QStringLiteral("THE LOW-PROTEIN FEED (ENERGY)"), lows);
    highChips_ = choiceSection(QStringLiteral("THE HIGH-PROTEIN FEED"), highs);
    targetRow_ = farmSlider(QStringLiteral("Crude protein wanted"), 10, 30, 20, kFarmGreen,
                            [this](double v) { setTarget(std::round(v)); });
    batchRow_ = farmSlider(QStringLiteral("Feed to make"), 50, 1000, 19, kFarmBlue,
                           [this](double v) { setBatch(std::round(v / 50) * 50); });
    refusalTile_ = farmTile({}, kFarmRed);
    highTile_ = farmTile({}, kFarmGreen);
    lowTile_ = farmTile({}, kFarmInk);
    mixBox_ = stackedColumn({{0, tilesRow({highTile_, lowTile_})}, {0, dividerBand()}, {0, linesOf(feedLines_)}});
    auto* results = new Panel(stackedColumn({{0, refusalTile_}, {0, mixBox_}}));
    fill();
    return {lowChips_, highChips_, targetRow_, batchRow_, stackedColumn({{6, results}})};
}

QList<QWidget*> FarmTool::spacingLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < int(crops().size()); ++i) chips << sectionChip(crops()[std::size_t(i)].name, i == crop_, [this, i] { useCrop(i); });
    cropChips_ = choiceSection(QStringLiteral("THE CROP"), chips);
    betweenRow_ = farmSlider(QStringLiteral("Between rows"), 20, 150, 26, kFarmGreen, [this](double v) { setBetween(fives(v)); });
    withinRow_ = farmSlider(QStringLiteral("Within a row"), 10, 150, 28, kFarmGreen, [this](double v) { setWithin(fives(v)); });
    perStandRow_ = farmSlider(QStringLiteral("Seeds a stand"), 1, 4, 3, kFarmBlue, [this](double v) { setPerStand(v); });
    hectaresRow_ = farmSlider(QStringLiteral("Farm size"), 0.5, 10, 19, kFarmBlue, [this](double v) { setHectares(half(v)); });
    populationTile_ = farmTile(QStringLiteral("Plant population"), kFarmGreen);
    standsTile_ = farmTile(QStringLiteral("Stands"), kFarmInk);
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({populationTile_, standsTile_})},
         {0, dividerBand()},
         {0, linesOf(spacingLines_)},
         {8, smallNote(QStringLiteral("1 hectare = 10,000 m². Spacing balances using the land fully against crowding: too "
                                      "close and plants compete for light, water and nutrients; too far and land and yield "
                                      "are wasted."))}}));
    fill();
    return {stackedColumn({{0, cropChips_}}), betweenRow_, withinRow_, perStandRow_, hectaresRow_, stackedColumn({{6, results}})};
}

QList<QWidget*> FarmTool::fertLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < int(fertilisers().size()); ++i)
        chips << sectionChip(fertilisers()[std::size_t(i)].name, i == fert_, [this, i] { setFertiliser(i); });
    fertChips_ = choiceSection(QStringLiteral("THE FERTILISER"), chips);
    rateRow_ = farmSlider(QStringLiteral("Nutrient needed a hectare"), 10, 150, 28, kFarmGreen, [this](double v) { setRate(fives(v)); });
    fertHaRow_ = farmSlider(QStringLiteral("Area to fertilise"), 0.5, 10, 19, kFarmBlue, [this](double v) { setFertHa(half(v)); });
    fertTile_ = farmTile(QStringLiteral("Fertiliser needed"), kFarmGreen);
    bagsTile_ = farmTile(QStringLiteral("50 kg bags"), kFarmInk);
    auto* results = new Panel(stackedColumn(
        {{0, tilesRow({fertTile_, bagsTile_})},
         {0, dividerBand()},
         {0, linesOf(fertLines_)},
         {8, smallNote(QStringLiteral("N, P and K are the major nutrients: nitrogen for leafy growth, phosphorus for roots and "
                                      "seeds, potassium for strong stems and disease resistance. An NPK grade gives the per cent "
                                      "of N, P₂O₅ and K₂O in that order."))}}));
    fill();
    return {fertChips_, rateRow_, fertHaRow_, stackedColumn({{6, results}})};
}

QList<QWidget*> FarmTool::soilLeft() {
    sandRow_ = farmSlider(QStringLiteral("Sand"), 0, 100, 100, 0xFFD97706, [this](double v) { setSand(std::round(v)); });
    siltRow_ = farmSlider(QStringLiteral("Silt"), 0, 100, 100, 0xFF78716C, [this](double v) { setSilt(std::round(v)); });
    clayTile_ = farmTile(QStringLiteral("Clay"), kFarmInk);
    classTile_ = farmTile(QStringLiteral("Textural class"), kFarmGreen);
    auto* tiles = new QWidget;
    auto* row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(clayTile_, 1);
    row->addWidget(classTile_, 2);
    notesLabel_ = smallNote({}, QColor::fromRgba(0xFF3B4170));
    auto* results = new Panel(stackedColumn(
        {{0, tiles},
         {8, notesLabel_},
         {8, smallNote(QStringLiteral("Sand, silt and clay always add up to 100%, so two of them fix the third. Particles: sand "
                                      "2–0.05 mm, silt 0.05–0.002 mm, clay below 0.002 mm (the USDA sizes the triangle uses)."))}}));
    fill();
    return {sandRow_, siltRow_, stackedColumn({{6, results}})};
}

void FarmTool::rebuild() {
    fill();
    screen_->refresh();
}

void FarmTool::fill() {
    const auto f = [](double v, int places = 2) { return fixedText(v, places); };
    // Feed.
    const Pearson sq = pearson();
    markChosen(lowChips_, feedChip(sq.low));
    markChosen(highChips_, feedChip(sq.high));
    if (targetRow_) targetRow_->setValue(target_, f(target_) + u'%');
    if (batchRow_) batchRow_->setValue(batch_, f(batch_) + QStringLiteral(" kg"));
    if (refusalTile_) {
        refusalTile_->setVisible(!sq.possible());
        mixBox_->setVisible(sq.possible());
        refusalTile_->setLabel(sq.high.name);
        refusalTile_->setValue(QStringLiteral("cannot be made"));
        refusalTile_->setNote(QStringLiteral("The protein wanted must lie between the two feeds: ") + f(sq.low.protein) +
                              QStringLiteral("% < ") + f(target_) + QStringLiteral("% < ") + f(sq.high.protein) +
                              QStringLiteral("%."));
        if (sq.possible()) {
            highTile_->setLabel(sq.high.name);
            highTile_->setValue(f(sq.highKg(), 1) + QStringLiteral(" kg"));
            lowTile_->setLabel(sq.low.name);
            lowTile_->setValue(f(sq.lowKg(), 1) + QStringLiteral(" kg"));
            setLine(feedLines_, 0, QStringLiteral("Parts of ") + sq.high.name.toLower(),
                    f(target_) + QStringLiteral(" − ") + f(sq.low.protein) + QStringLiteral(" = ") + f(sq.highParts()));
            setLine(feedLines_, 1, QStringLiteral("Parts of ") + sq.low.name.toLower(),
                    f(sq.high.protein) + QStringLiteral(" − ") + f(target_) + QStringLiteral(" = ") + f(sq.lowParts()));
            setLine(feedLines_, 2, QStringLiteral("In ") + f(batch_) + QStringLiteral(" kg"),
                    f(sq.highParts()) + QStringLiteral(" ÷ ") + f(sq.totalParts()) + QStringLiteral(" × ") + f(batch_) +
                        QStringLiteral(" = ") + f(sq.highKg(), 1) + QStringLiteral(" kg; ") + f(sq.lowParts()) +
                        QStringLiteral(" ÷ ") + f(sq.totalParts()) + QStringLiteral(" × ") + f(batch_) + QStringLiteral(" = ") +
                        f(sq.lowKg(), 1) + QStringLiteral(" kg"));
            setLine(feedLines_, 3, QStringLiteral("Check"),
                    QStringLiteral("(") + f(sq.highKg(), 1) + QStringLiteral(" × ") + f(sq.high.protein) + QStringLiteral(" + ") +
                        f(sq.lowKg(), 1) + QStringLiteral(" × ") + f(sq.low.protein) + QStringLiteral(") ÷ ") + f(batch_) +
                        QStringLiteral(" = ") + f(sq.check(), 1) + QStringLiteral("% protein"));
        }
    }
    // Plant population.
    const Population pop = population();
    markChosen(cropChips_, crops()[std::size_t(crop_)].name);
    if (betweenRow_) betweenRow_->setValue(between_, f(between_) + QStringLiteral(" cm"));
    if (withinRow_) withinRow_->setValue(within_, f(within_) + QStringLiteral(" cm"));
    if (perStandRow_) perStandRow_->setValue(perStand_, QString::number(perStand_));
    if (hectaresRow_) hectaresRow_->setValue(hectares_, f(hectares_) + QStringLiteral(" ha"));
    if (populationTile_) populationTile_->setValue(f(pop.plants, 0) + QStringLiteral(" plants"));
    if (standsTile_) standsTile_->setValue(f(pop.stands, 0));
    setLine(spacingLines_, 0, QStringLiteral("One stand"),
            f(between_ / 100) + QStringLiteral(" m × ") + f(within_ / 100) + QStringLiteral(" m = ") + f(pop.standArea, 4) +
                QStringLiteral(" m²"));
    setLine(spacingLines_, 1, QStringLiteral("Stands"),
            f(hectares_ * 10000) + QStringLiteral(" m² ÷ ") + f(pop.standArea, 4) + QStringLiteral(" m² = ") + f(pop.stands, 0));
    setLine(spacingLines_, 2, QStringLiteral("Plants"),
            f(pop.stands, 0) + QStringLiteral(" × ") + QString::number(perStand_) + QStringLiteral(" = ") + f(pop.plants, 0));
    // Fertiliser.
    const Fertiliser& fert = fertilisers()[std::size_t(fert_)];
    const FertiliserNeed n = need();
    markChosen(fertChips_, fert.name);
    if (rateRow_) rateRow_->setValue(rate_, f(rate_) + QStringLiteral(" kg ") + fert.nutrient);
    if (fertHaRow_) fertHaRow_->setValue(fertHa_, f(fertHa_) + QStringLiteral(" ha"));
    if (fertTile_) fertTile_->setValue(f(n.total, 1) + QStringLiteral(" kg"));
    if (bagsTile_) bagsTile_->setValue(f(n.bags, 1));
    setLine(fertLines_, 0, fert.name + QStringLiteral(" is ") + f(fert.percent) + QStringLiteral("% ") + fert.nutrient,
            QStringLiteral("in 100 kg there are ") + f(fert.percent) + QStringLiteral(" kg of ") + fert.nutrient);
    setLine(fertLines_, 1, QStringLiteral("A hectare"),
            f(rate_) + QStringLiteral(" × 100 ÷ ") + f(fert.percent) + QStringLiteral(" = ") + f(n.perHectare, 1) +
                QStringLiteral(" kg"));
    setLine(fertLines_, 2, f(fertHa_) + QStringLiteral(" ha"),
            f(n.perHectare, 1) + QStringLiteral(" × ") + f(fertHa_) + QStringLiteral(" = ") + f(n.total, 1) + QStringLiteral(" kg"));
    // Soil.
    const double clay = 100 - sand_ - silt_;
    const QString cls = textureClass(sand_, silt_, clay);
    if (sandRow_) sandRow_->setValue(sand_, f(sand_) + u'%');
    if (siltRow_) siltRow_->setValue(silt_, f(silt_) + u'%');
    if (clayTile_) clayTile_->setValue(f(clay) + u'%');
    if (classTile_) classTile_->setValue(cls);
    if (notesLabel_) notesLabel_->setText(textureNotes(cls));
}

std::vector<LabControl> FarmTool::labControls() const {
    auto* self = const_cast<FarmTool*>(this);
    auto number = [](const char* id, const char* label, std::function<double()> value, double min, double max, double step,
                     const char* unit, const QString& mode, std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(value),
                                   .min = min, .max = max, .step = step, .set = std::move(set),
                                   .unit = QString::fromUtf8(unit), .mode = mode});
    };
    LabOptions feeds, cropOptions, fertOptions;
    for (const Feedstuff& f : feedstuffs()) feeds.emplace_back(f.id, feedChip(f));
    for (const Crop& c : crops()) cropOptions.emplace_back(c.id, c.name);
    for (const Fertiliser& f : fertilisers()) fertOptions.emplace_back(f.id, f.name);
    auto indexOf = [](const auto& table, const QString& id) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].id == id) return int(i);
        return -1;
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("low"), .label = QStringLiteral("The low-protein feed"),
                            .value = [self] { return feedstuffs()[std::size_t(self->low_)].id; }, .options = feeds,
                            .set = [self, indexOf](const QString& id) { self->setLow(indexOf(feedstuffs(), id)); },
                            .mode = kFeed}),
        LabControl::choice({.id = QStringLiteral("high"), .label = QStringLiteral("The high-protein feed"),
                            .value = [self] { return feedstuffs()[std::size_t(self->high_)].id; }, .options = feeds,
                            .set = [self, indexOf](const QString& id) { self->setHigh(indexOf(feedstuffs(), id)); },
                            .mode = kFeed}),
        number("target", "Crude protein wanted", [self] { return self->target_; }, 10, 30, 1, "%", kFeed,
               [self](double v) { self->setTarget(v); }),
        number("batch", "Feed to make", [self] { return self->batch_; }, 50, 1000, 50, "kg", kFeed,
               [self](double v) { self->setBatch(v); }),
        LabControl::choice({.id = QStringLiteral("crop"), .label = QStringLiteral("The crop"),
                            .value = [self] { return crops()[std::size_t(self->crop_)].id; }, .options = cropOptions,
                            .set = [self, indexOf](const QString& id) { self->useCrop(indexOf(crops(), id)); },
                            .mode = kSpacing}),
        number("between", "Between rows", [self] { return self->between_; }, 20, 150, 5, "cm", kSpacing,
               [self](double v) { self->setBetween(v); }),
        number("within", "Within a row", [self] { return self->within_; }, 10, 150, 5, "cm", kSpacing,
               [self](double v) { self->setWithin(v); }),
        number("per_stand", "Seeds a stand", [self] { return double(self->perStand_); }, 1, 4, 1, "", kSpacing,
               [self](double v) { self->setPerStand(v); }),
        number("hectares", "Farm size", [self] { return self->hectares_; }, 0.5, 10, 0.5, "ha", kSpacing,
               [self](double v) { self->setHectares(v); }),
        LabControl::choice({.id = QStringLiteral("fertiliser"), .label = QStringLiteral("The fertiliser"),
                            .value = [self] { return fertilisers()[std::size_t(self->fert_)].id; }, .options = fertOptions,
                            .set = [self, indexOf](const QString& id) { self->setFertiliser(indexOf(fertilisers(), id)); },
                            .mode = kFert}),
        number("rate", "Nutrient needed a hectare", [self] { return self->rate_; }, 10, 150, 5, "kg", kFert,
               [self](double v) { self->setRate(v); }),
        number("fert_ha", "Area to fertilise", [self] { return self->fertHa_; }, 0.5, 10, 0.5, "ha", kFert,
               [self](double v) { self->setFertHa(v); }),
        number("sand", "Sand", [self] { return self->sand_; }, 0, 100, 1, "%", kSoil, [self](double v) { self->setSand(v); }),
        number("silt", "Silt", [self] { return self->silt_; }, 0, 100, 1, "%", kSoil, [self](double v) { self->setSilt(v); }),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> FarmTool::labReadings() const {
    const Pearson sq = pearson();
    const bool ok = sq.possible();
    const Population pop = population();
    const FertiliserNeed n = need();
    const double clay = 100 - sand_ - silt_;
    const QString cls = textureClass(sand_, silt_, clay);
    QWidget* canvas = screen_->canvas();
    std::vector<LabReading> readings{
        {.id = QStringLiteral("high_kg"), .label = sq.high.name,
         .value = jsonText(ok ? fixedText(sq.highKg(), 1) + QStringLiteral(" kg")
                              : QStringLiteral("cannot be made: the target must lie between the two feeds")),
         .mode = kFeed, .anchor = ok ? highTile_.data() : refusalTile_.data()},
        {.id = QStringLiteral("low_kg"), .label = sq.low.name,
         .value = jsonText(ok ? fixedText(sq.lowKg(), 1) + QStringLiteral(" kg") : QStringLiteral("cannot be made")),
         .mode = kFeed, .anchor = ok ? lowTile_.data() : refusalTile_.data()},
        {.id = QStringLiteral("square"), .label = QStringLiteral("The square"),
         .value = jsonText(ok ? QStringLiteral("parts: ") + fixedText(sq.highParts()) +
                                    QStringLiteral(" of the high-protein feed (target − low), ") + fixedText(sq.lowParts()) +
                                    QStringLiteral(" of the low (high − target), ") + fixedText(sq.totalParts()) +
                                    QStringLiteral(" in all")
                              : QStringLiteral("the target is not between the two feeds")),
         .mode = kFeed, .anchor = screen_->mode() == kFeed ? canvas : nullptr},
        {.id = QStringLiteral("population"), .label = QStringLiteral("Plant population"),
         .value = jsonText(fixedText(pop.plants, 0) + QStringLiteral(" plants")), .mode = kSpacing,
         .anchor = populationTile_.data()},
        {.id = QStringLiteral("stands"), .label = QStringLiteral("Stands"), .value = jsonText(fixedText(pop.stands, 0)),
         .mode = kSpacing, .anchor = standsTile_.data()},
        {.id = QStringLiteral("fert_kg"), .label = QStringLiteral("Fertiliser needed"),
         .value = jsonText(fixedText(n.total, 1) + QStringLiteral(" kg")), .mode = kFert, .anchor = fertTile_.data()},
        {.id = QStringLiteral("bags"), .label = QStringLiteral("50 kg bags"), .value = jsonText(fixedText(n.bags, 1)),
         .mode = kFert, .anchor = bagsTile_.data()},
        {.id = QStringLiteral("clay"), .label = QStringLiteral("Clay"), .value = jsonText(fixedText(clay) + u'%'), .mode = kSoil,
         .anchor = clayTile_.data()},
        {.id = QStringLiteral("class"), .label = QStringLiteral("Textural class"), .value = jsonText(cls), .mode = kSoil,
         .anchor = classTile_.data()},
        {.id = QStringLiteral("soil_notes"), .label = QStringLiteral("Its nature"), .value = jsonText(textureNotes(cls)),
         .mode = kSoil, .anchor = screen_->mode() == kSoil ? canvas : nullptr},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> FarmTool::labDemos() const {
    return {
        {QStringLiteral("The Pearson square"),
         {demoStep("A broiler feed of 18% crude protein, 100 kg of it, from maize (9%) and soybean meal (44%).",
                   {{"mode", "feed"}, {"low", "maize"}, {"high", "soya"}, {"target", "18"}, {"batch", "100"}}, nullptr, "square"),
          demoStep("Write 18 in the middle, the feeds at the left corners, and subtract across each diagonal: 44 − 18 = 26 "
                   "parts of maize, 18 − 9 = 9 parts of soybean meal: 35 parts in all.",
                   {}, nullptr, "square", "think"),
          demoStep("So soybean meal is 9/35 of 100 kg = 25.7 kg, and maize is 26/35 = 74.3 kg.", {}, nullptr, "high_kg"),
          demoStep("A layer feed of 16% needs less of the protein feed: 20 kg of soybean meal.", {{"target", "16"}}, nullptr,
                   "high_kg", "proud")}},
        {QStringLiteral("Plant population"),
         {demoStep("Maize at 75 cm between rows and 25 cm within the row, one seed a stand, on one hectare.",
                   {{"mode", "spacing"}, {"crop", "maize"}, {"hectares", "1"}}, nullptr, "stands"),
          demoStep("Each stand takes 0.75 m × 0.25 m = 0.1875 m², and a hectare is 10,000 m²: 10,000 ÷ 0.1875 = 53,333 plants.",
                   {}, nullptr, "population", "think"),
          demoStep("Cowpea at 60 cm × 20 cm with two seeds a stand: 83,333 stands and 166,667 plants.", {{"crop", "cowpea"}},
                   nullptr, "population", "proud")}},
        {QStringLiteral("How much fertiliser?"),
         {demoStep("The crop needs 60 kg of nitrogen a hectare. Urea is 46% nitrogen.",
                   {{"mode", "fertiliser"}, {"fertiliser", "urea"}, {"rate", "60"}, {"fert_ha", "1"}}, nullptr, "fert_kg"),
          demoStep("Every 100 kg of urea holds 46 kg of N, so 60 kg of N needs 60 × 100 ÷ 46 = 130.4 kg of urea: about two and "
                   "a half 50 kg bags.",
                   {}, nullptr, "bags", "think"),
          demoStep("Sulphate of ammonia is only 21% N: 285.7 kg for the same nitrogen.", {{"fertiliser", "soa"}}, nullptr,
                   "fert_kg", "proud")}},
        {QStringLiteral("The soil textural triangle"),
         {demoStep("A soil of 40% sand, 40% silt and 20% clay: on the triangle it falls in loam, the farmer's favourite.",
                   {{"mode", "soil"}, {"sand", "40"}, {"silt", "40"}}, nullptr, "class"),
          demoStep("Make it 85% sand and 10% silt, 5% clay: a loamy sand, quick to drain and poor at holding water.",
                   {{"sand", "85"}, {"silt", "10"}}, nullptr, "soil_notes", "think"),
          demoStep("Now 20% sand, 20% silt, 60% clay: clay, sticky when wet and hard when dry.", {{"sand", "20"}, {"silt", "20"}},
                   nullptr, "class", "proud")}},
    };
}

} // namespace qb::farm
