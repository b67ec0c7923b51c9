#include "quillbrook_desktop/screens/tools/foodtests/foodtests_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/foodtests/foodtests_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/shape_rebuild.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace qb::foodtests {
namespace {

const QString kTests = QStringLiteral("tests");
const QString kScope = QStringLiteral("microscope");
const QString kPractise = QStringLiteral("practise");

constexpr quint32 kToolColour = 0xFF65A30D;

QColor rgba(quint32 c) { return QColor::fromRgba(c); }

QString lensText(double power) { return QStringLiteral("×") + n(power); }

QString realText(double image, double mag) { return n(image / mag, 4) + QStringLiteral(" mm"); }

ScriptText* scriptView(double size, int weight) {
    auto* view = new ScriptText;
    view->setSize(size);
    view->setWeight(weight);
    view->setColour(rgba(0xFF0E1233));
    return view;
}

// "Eyepiece" beside its wrap of lens chips.
QWidget* lensRow(const QString& title, QWidget* chips) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* label = new StyledLabel(title, Qb::small());
    label->setFixedWidth(70);
    line->addWidget(label);
    line->addWidget(chips, 1);
    return row;
}


} // namespace

FoodTestsTool::FoodTestsTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<FoodQuestion>({.places = 3, .workingAfterWrong = true}), seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Food tests and the microscope"),
         .subtitle = QStringLiteral("Test foods for starch, sugars, protein and fat, and use the light microscope: its parts and "
                                    "magnification"),
         .colour = rgba(kToolColour),
         .icon = QStringLiteral("biotech"),
         .modes = {{.name = kTests, .label = QStringLiteral("Food tests"), .left = [this] { return testsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintBench(p, s, food(), test_); })},
                   {.name = kScope, .label = QStringLiteral("Microscope"), .left = [this] { return scopeLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintMicroscope(p, s, part_, mag()); })},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
    shape_ = shapeKey();
}

FoodTestsTool::~FoodTestsTool() { labDetach(); }

void FoodTestsTool::setFood(int index) {
    if (index < 0 || index >= foods().size()) return;
    food_ = index;
    changed();
}

void FoodTestsTool::setTest(FoodTest test) {
    test_ = test;
    changed();
}

void FoodTestsTool::setPart(Part part) {
    part_ = part;
    changed();
}

void FoodTestsTool::setEyepiece(double power) {
    if (!eyepieces().contains(power)) return;
    eyepiece_ = power;
    changed();
}

void FoodTestsTool::setObjective(double power) {
    if (!objectives().contains(power)) return;
    objective_ = power;
    changed();
}

void FoodTestsTool::setImage(double mm) {
    if (!std::isfinite(mm)) return;
    image_ = safeClamp(std::round(mm), 2, 60);  // std::round takes halves away from zero
    changed();
}

QList<QWidget*> FoodTestsTool::testsLeft() {
    QList<QWidget*> foodChips, testChips;
    for (int i = 0; i < foods().size(); ++i) foodChips << sectionChip(foods()[i].name, i == food_, [this, i] { setFood(i); });
    for (FoodTest t : allTests()) testChips << sectionChip(labelOf(t), t == test_, [this, t] { setTest(t); });
    foodChips_ = choiceSection(QStringLiteral("THE FOOD"), foodChips);
    testChips_ = choiceSection(QStringLiteral("THE TEST"), testChips);

    const bool positive = runTest(food(), test_).positive;
    observation_ = scriptView(14.5, 600);
    inference_ = scriptView(14.5, 700);
    inference_->setColour(rgba(positive ? 0xFF05603A : 0xFF0E1233));
    auto* card = new Panel(stackedColumn({{0, new StyledLabel(QStringLiteral("OBSERVATION"), Qb::label())},
                                          {6, observation_},
                                          {12, new StyledLabel(QStringLiteral("INFERENCE"), Qb::label())},
                                          {4, inference_}}),
                           QMargins(14, 14, 14, 14), rgba(positive ? 0xFFECFDF3 : 0xFFFFFFFF),
                           rgba(positive ? 0xFFABEFC6 : 0xFFE3E7F7), 20);
    result_ = card;
    note_ = tool_column::note({});
    fill();
    return {stackedColumn({{0, foodChips_}, {4, testChips_}, {6, card}, {10, note_}})};
}

QList<QWidget*> FoodTestsTool::scopeLeft() {
    QList<QWidget*> partChips, eyeChips, objChips;
    for (Part part : allParts()) partChips << sectionChip(labelOf(part), part == part_, [this, part] { setPart(part); });
    for (double e : eyepieces()) eyeChips << sectionChip(lensText(e), e == eyepiece_, [this, e] { setEyepiece(e); });
    for (double o : objectives()) objChips << sectionChip(lensText(o), o == objective_, [this, o] { setObjective(o); });
    partChips_ = choiceSection(QStringLiteral("THE PARTS"), partChips);
    eyepieceChips_ = chipWrap(eyeChips);
    objectiveChips_ = chipWrap(objChips);
    partTile_ = new ResultTile(QStringLiteral("What it does"), {}, QString(), rgba(0xFF1D3A8A));

    imageRow_ = new SliderRow({.label = QStringLiteral("Image size measured"), .value = image_, .min = 2, .max = 60,
                               .divisions = 58, .colour = rgba(kToolColour), .valueText = n(image_) + QStringLiteral(" mm"),
                               .onChanged = [this](double v) { setImage(v); }});
    totalTile_ = new ResultTile(QStringLiteral("Total magnification"), {}, std::nullopt, rgba(kToolColour));
    realTile_ = new ResultTile(QStringLiteral("Real size"), {}, std::nullopt, rgba(0xFF0E1233));
    magLine_ = new WorkingLine(QStringLiteral("Magnification = eyepiece × objective"), {});
    realLine_ = new WorkingLine(QStringLiteral("Real size = image ÷ magnification"), {});
    fill();
    return {stackedColumn({{0, partChips_},
                           {0, new Panel(partTile_)},
                           {14, new StyledLabel(QStringLiteral("MAGNIFICATION"), Qb::label())},
                           {6, lensRow(QStringLiteral("Eyepiece"), eyepieceChips_)},
                           {6, lensRow(QStringLiteral("Objective"), objectiveChips_)},
                           {10, imageRow_},
                           {6, new Panel(stackedColumn({{0, tilesRow({totalTile_, realTile_})},
                                                         {0, dividerBand()},
                                                         {0, magLine_},
                                                         {0, realLine_}}))}})};
}

QString FoodTestsTool::shapeKey() const {
    // The result card's tint follows the verdict, so a change of verdict
    // makes the column anew; everything else is filled in place.
    return screen_->mode() + u'|' + QString::number(int(runTest(food(), test_).positive));
}

void FoodTestsTool::rebuild() { rebuildByShape(*screen_, shape_, shapeKey(), [this] { fill(); }); }

void FoodTestsTool::fill() {
    const FoodResult r = runTest(food(), test_);
    markChosen(foodChips_, food().name);
    markChosen(testChips_, labelOf(test_));
    if (observation_) observation_->setText(r.observation);
    if (inference_) inference_->setText(r.inference);
    if (note_)
        note_->setText(QStringLiteral("Each test looks for ") + looksFor(test_)
                       + QStringLiteral(". Always test a control (distilled water) the same way, so a positive result can be told "
                                        "from a negative one."));
    markChosen(partChips_, labelOf(part_));
    markChosen(eyepieceChips_, lensText(eyepiece_));
    markChosen(objectiveChips_, lensText(objective_));
    if (partTile_) {
        partTile_->setValue(labelOf(part_));
        partTile_->setNote(jobOf(part_));
    }
    if (imageRow_) imageRow_->setValue(image_, n(image_) + QStringLiteral(" mm"));
    if (totalTile_) totalTile_->setValue(lensText(mag()));
    if (realTile_) realTile_->setValue(realText(image_, mag()));
    if (magLine_) magLine_->setText(n(eyepiece_) + QStringLiteral(" × ") + n(objective_) + QStringLiteral(" = ×") + n(mag()));
    if (realLine_)
        realLine_->setText(n(image_) + QStringLiteral(" ÷ ") + n(mag()) + QStringLiteral(" = ") + n(image_ / mag(), 4)
                           + QStringLiteral(" mm = ") + n(image_ / mag() * 1000, 1) + QStringLiteral(" μm"));
}

std::vector<LabControl> FoodTestsTool::labControls() const {
    auto* self = const_cast<FoodTestsTool*>(this);
    LabOptions foodOptions, testOptions, partOptions, eyeOptions, objOptions;
    for (const Food& f : foods()) foodOptions.emplace_back(f.id, f.name);
    for (FoodTest t : allTests()) testOptions.emplace_back(nameOf(t), labelOf(t));
    for (Part part : allParts()) partOptions.emplace_back(nameOf(part), labelOf(part));
    for (double e : eyepieces()) eyeOptions.emplace_back(n(e, 0), lensText(e));
    for (double o : objectives()) objOptions.emplace_back(n(o, 0), lensText(o));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("food"), .label = QStringLiteral("The food"),
                            .value = [self] { return self->food().id; }, .options = foodOptions,
                            .set = [self](const QString& v) {
                                if (auto i = foodtests::foodIndex(v)) self->setFood(*i);
                            },
                            .mode = kTests}),
        LabControl::choice({.id = QStringLiteral("test"), .label = QStringLiteral("The test"),
                            .value = [self] { return nameOf(self->test_); }, .options = testOptions,
                            .set = [self](const QString& v) {
                                if (auto t = testNamed(v)) self->setTest(*t);
                            },
                            .mode = kTests}),
        LabControl::choice({.id = QStringLiteral("part"), .label = QStringLiteral("The part shown"),
                            .value = [self] { return nameOf(self->part_); }, .options = partOptions,
                            .set = [self](const QString& v) {
                                if (auto part = partNamed(v)) self->setPart(*part);
                            },
                            .mode = kScope}),
        LabControl::choice({.id = QStringLiteral("eyepiece"), .label = QStringLiteral("Eyepiece"),
                            .value = [self] { return n(self->eyepiece_, 0); }, .options = eyeOptions,
                            .set = [self](const QString& v) { self->setEyepiece(v.toDouble()); }, .mode = kScope,
                            .anchor = eyepieceChips_.data()}),
        LabControl::choice({.id = QStringLiteral("objective"), .label = QStringLiteral("Objective"),
                            .value = [self] { return n(self->objective_, 0); }, .options = objOptions,
                            .set = [self](const QString& v) { self->setObjective(v.toDouble()); }, .mode = kScope,
                            .anchor = objectiveChips_.data()}),
        LabControl::number({.id = QStringLiteral("image"), .label = QStringLiteral("Image size measured"),
                            .value = [self] { return self->image_; }, .min = 2, .max = 60, .step = 1,
                            .set = [self](double v) { self->setImage(v); }, .unit = QStringLiteral("mm"), .mode = kScope}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> FoodTestsTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const FoodResult r = runTest(food(), test_);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("observation"), .label = QStringLiteral("Observation"), .value = s(r.observation), .mode = kTests,
         .anchor = screen_->panel()},
        {.id = QStringLiteral("inference"), .label = QStringLiteral("Inference"), .value = s(r.inference), .mode = kTests,
         .anchor = result_.data()},
        {.id = QStringLiteral("contains"), .label = QStringLiteral("What the food really holds"), .value = s(containsText(food())),
         .mode = kTests},
        {.id = QStringLiteral("part_does"), .label = QStringLiteral("What it does"),
         .value = s(labelOf(part_) + QStringLiteral(": ") + jobOf(part_)), .mode = kScope},
        {.id = QStringLiteral("total"), .label = QStringLiteral("Total magnification"), .value = s(lensText(mag())), .mode = kScope},
        {.id = QStringLiteral("real"), .label = QStringLiteral("Real size"), .value = s(realText(image_, mag())), .mode = kScope},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> FoodTestsTool::labDemos() const {
    return {
        {QStringLiteral("Testing a food for starch and sugar"),
         {demoStep("Yam, crushed and mixed with water. Add a few drops of iodine solution.",
                   {{"mode", "tests"}, {"food", "yam"}, {"test", "iodine"}}, nullptr, "observation"),
          demoStep("The brown iodine turns blue-black: starch is present.", {}, nullptr, "inference", "think"),
          demoStep("Glucose solution with Benedict's solution, heated in a water bath: the blue turns to a brick-red precipitate, a "
                   "reducing sugar.",
                   {{"food", "glucose"}, {"test", "benedict"}}, nullptr, "observation"),
          demoStep("Sucrose gives nothing with Benedict's at first. Boiled with dilute acid it breaks into glucose and fructose; "
                   "neutralised, it then gives the brick-red precipitate.",
                   {{"food", "sucrose"}, {"test", "nonReducing"}}, nullptr, "inference", "proud")}},
        {QStringLiteral("Protein and fat"),
         {demoStep("Egg white with sodium hydroxide, then a few drops of copper(II) sulphate: the biuret test.",
                   {{"mode", "tests"}, {"food", "egg"}, {"test", "biuret"}}, nullptr, "observation"),
          demoStep("It turns purple: protein is present.", {}, nullptr, "inference", "think"),
          demoStep("Groundnut oil rubbed on paper leaves a translucent spot that stays after drying: fat.",
                   {{"food", "oil"}, {"test", "greaseSpot"}}, nullptr, "observation"),
          demoStep("Distilled water, the control, shows what a negative result looks like.", {{"food", "water"}}, nullptr,
                   "observation", "proud")}},
        {QStringLiteral("Magnification"),
         {demoStep("A ×10 eyepiece with the ×4 objective: total magnification ×10 × ×4 = ×40.",
                   {{"mode", "microscope"}, {"eyepiece", "10"}, {"objective", "4"}, {"image", "20"}}, nullptr, "total"),
          demoStep("An image 20 mm long at ×40 is really 20 ÷ 40 = 0.5 mm.", {}, nullptr, "real", "think"),
          demoStep("Turn the nosepiece to the ×40 objective: ×400. The same cell now looks ten times bigger, but you see less of the "
                   "slide.",
                   {{"objective", "40"}}, nullptr, "total"),
          demoStep("At high power, focus with the fine adjustment knob only: the coarse one could crack the slide.",
                   {{"part", "fine"}}, nullptr, "part_does", "proud")}},
    };
}

} // namespace qb::foodtests
