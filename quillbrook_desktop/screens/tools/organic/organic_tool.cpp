#include "quillbrook_desktop/screens/tools/organic/organic_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/organic/organic_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::organic {

namespace {

const QString kBuild = QStringLiteral("build");
const QString kIsomers = QStringLiteral("isomers");
const QString kReactions = QStringLiteral("reactions");
const QString kPractise = QStringLiteral("practise");
constexpr QRgb kTool = 0xFF0E7490;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kProblem = 0xFFC01048;

QColor argb(QRgb c) { return QColor::fromRgba(c); }

// Halves away from zero; a value that is not a number stays at `low`.
int whole(double value, int low, int high) {
    if (!std::isfinite(value)) return low;
    return int(safeClamp(std::round(value), low, high));
}

ScriptText* script(double size, QRgb colour, int weight) {
    auto* text = new ScriptText;
    text->setSize(size);
    text->setColour(argb(colour));
    text->setWeight(weight);
    return text;
}

// A tile of a value in script text under its label, with a note: the lab
// finds it by the label.
LabMark* formulaTile(const QString& label, ScriptText*& value, ScriptText*& note, QRgb colour = kInk) {
    value = script(19, colour, 700);
    note = script(12, kMuted, 500);
    return new LabMark(label, stackedColumn({{0, new StyledLabel(label, Qb::text(argb(kMuted)).withSize(12.5))},
                                             {2, value},
                                             {0, note}}));
}

QString carbonText(int n) { return n == 0 ? QStringLiteral("none") : QStringLiteral("carbon ") + QString::number(n); }

} // namespace

OrganicTool::OrganicTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    PracticeSetup setup{.form = PracticeForm::ChoiceOnly,
                        .next = practiceMaker(&OrganicQuestion::random),
                        .workingAfterPick = true};
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    PracticeLook look;
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Organic chemistry"),
         .subtitle = QStringLiteral("Homologous series, IUPAC names and structural formulas, isomers, and the reactions of "
                                    "alkanes, alkenes, alkanols and alkanoic acids"),
         .colour = argb(kTool),
         .icon = QStringLiteral("hub"),
         .modes = {{.name = kBuild, .label = QStringLiteral("Build"), .left = [this] { return buildLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintBuildPanel(p, s); })},
                   {.name = kIsomers, .label = QStringLiteral("Isomers"), .left = [this] { return isomersLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintIsomerPanel(p, s); })},
                   {.name = kReactions, .label = QStringLiteral("Reactions"), .left = [this] { return reactionsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintReactionPanel(p, s); })},
                   practiseMode(*practice_, look)},
         .onModeChanged =
             [this](const QString& mode) {
                 if (mode == kReactions) restartTween();
                 else frames_.stop();
                 changed();
             }},
        this);
    fillTool(this, screen_);
}

OrganicTool::~OrganicTool() {
    frames_.stop();
    labDetach();
}

void OrganicTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

bool OrganicTool::hasPosition() const {
    return series_ != OrganicSeries::alkane && series_ != OrganicSeries::acid;
}

int OrganicTool::maxAt() const {
    if (series_ == OrganicSeries::alkene || series_ == OrganicSeries::alkyne) return std::max(carbons_ - 1, 1);
    return carbons_;
}

void OrganicTool::fit() { position_ = int(safeClamp(position_, 1, maxAt())); }

Molecule OrganicTool::molecule() const {
    QList<int> methyls;
    if (methyl1_ > 0) methyls.append(methyl1_);
    if (methyl2_ > 0) methyls.append(methyl2_);
    return organic::molecule(series_, carbons_, hasPosition() ? position_ : 1, methyls);
}

void OrganicTool::setSeries(OrganicSeries series) {
    if (series == series_) return;
    series_ = series;
    fit();
    changed();
}

void OrganicTool::setCarbons(double value) {
    const int carbons = whole(value, 1, 8);
    if (carbons == carbons_) return;
    carbons_ = carbons;
    fit();
    changed();
}

void OrganicTool::setPosition(double value) {
    const int position = whole(value, 1, maxAt());
    if (position == position_) return;
    position_ = position;
    changed();
}

void OrganicTool::setMethyl1(double value) {
    const int methyl = whole(value, 0, 7);
    if (methyl == methyl1_) return;
    methyl1_ = methyl;
    changed();
}

void OrganicTool::setMethyl2(double value) {
    const int methyl = whole(value, 0, 7);
    if (methyl == methyl2_) return;
    methyl2_ = methyl;
    changed();
}

void OrganicTool::setIsomerSet(int index) {
    if (index < 0 || index >= int(isomerSets().size()) || index == set_) return;
    set_ = index;
    changed();
}

void OrganicTool::setReaction(int index) {
    if (index < 0 || index >= int(organicReactions().size()) || index == reaction_) return;
    reaction_ = index;
    restartTween();
    changed();
}

void OrganicTool::restartTween() {
    frames_.stop();
    ++tweenStarts_;
    const bool motion = !PrefsScope::maybeOf(this) || PrefsScope::motion(this);
    if (!motion) {
        tween_ = 1;
        return;
    }
    tween_ = 0;
    frames_.start();
}

void OrganicTool::setTween(double t) {
    frames_.stop();
    tween_ = std::isfinite(t) ? safeClamp(t, 0, 1) : 1;
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

void OrganicTool::onFrame(qint64 elapsedMs) {
    const double progress = safeClamp(double(elapsedMs) / kTweenMs, 0, 1);
    tween_ = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress);
    if (progress >= 1) frames_.stop();
    // Only the reaction drawing moves.
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

void OrganicTool::paintBuildPanel(QPainter& p, const QSizeF& size) {
    // The drawing shows only these texts and the structure they name.
    const Molecule m = molecule();
    const QString key = QStringList{m.name(), m.problem().value_or(QString()), m.formula(), m.condensed()}.join(u'|');
    buildLayer_.paint(p, QRectF(QPointF(0, 0), size), key, [&](QPainter& q) { paintBuild(q, size, m); });
}

void OrganicTool::paintIsomerPanel(QPainter& p, const QSizeF& size) {
    const IsomerSet& set = isomerSet();
    isomerLayer_.paint(p, QRectF(QPointF(0, 0), size), set.id, [&](QPainter& q) { paintIsomers(q, size, set); });
}

void OrganicTool::paintReactionPanel(QPainter& p, const QSizeF& size) {
    if (size.width() <= 1 || size.height() <= 1) return;
    const OrganicReaction& r = reaction();
    const double top = 60;
    const QSizeF below(size.width(), std::max(0.0, size.height() - top));
    reactionLayer_.paint(p, QRectF(QPointF(0, 0), size), r.id, [&](QPainter& q) {
        paintScript(q, QStringLiteral("THE EQUATION"), QPointF(0, 8), Qb::label(), 1);
        TextStyle equation;
        equation.size = 22;
        equation.weight = 700;
        equation.family = QStringLiteral("Lexend");
        equation.color = argb(kInk);
        paintScript(q, r.equation, QPointF(size.width() / 2, 36), equation);
        q.translate(0, top);
        paintReactionMolecules(q, below, r);
    });
    p.save();
    p.translate(0, top);
    paintReactionApparatus(p, below, r, tween_);
    p.restore();
}

QString OrganicTool::seriesText() const {
    const SeriesTexts& t = seriesTexts(series_);
    QString general = t.general;
    general.remove(QStringLiteral("_{")).remove(QLatin1Char('}'));
    return t.plural + QStringLiteral(": general formula ") + general + QStringLiteral(", functional group ") + t.group;
}

QList<QWidget*> OrganicTool::buildLeft() {
    filled_.clear();
    QList<QWidget*> chips;
    for (const OrganicSeries s : kSeries)
        chips.append(sectionChip(seriesTexts(s).plural, s == series_, [this, s] { setSeries(s); }));
    const QColor tool = argb(kTool);
    carbonsRow_ = new SliderRow({.label = QStringLiteral("Carbons in the chain"), .value = double(carbons_), .min = 1, .max = 8,
                                 .divisions = 7, .colour = tool, .valueText = QString::number(carbons_),
                                 .onChanged = [this](double v) { setCarbons(v); }});
    positionRow_ = new SliderRow({.label = QStringLiteral("Position of the group"), .value = double(position_), .min = 1,
                                  .max = 8, .divisions = 7, .colour = tool, .valueText = carbonText(position_),
                                  .onChanged = [this](double v) { setPosition(v); }});
    methyl1Row_ = new SliderRow({.label = QStringLiteral("A methyl branch on carbon"), .value = double(methyl1_), .min = 0,
                                 .max = 7, .divisions = 7, .colour = tool, .valueText = carbonText(methyl1_),
                                 .onChanged = [this](double v) { setMethyl1(v); }});
    methyl2Row_ = new SliderRow({.label = QStringLiteral("Another methyl on carbon"), .value = double(methyl2_), .min = 0,
                                 .max = 7, .divisions = 7, .colour = tool, .valueText = carbonText(methyl2_),
                                 .onChanged = [this](double v) { setMethyl2(v); }});
    nameTile_ = new ResultTile(QStringLiteral("IUPAC name"), {}, QString(), tool);
    ScriptText* value = nullptr;
    ScriptText* note = nullptr;
    auto* formulas = formulaTile(QStringLiteral("Formulas"), value, note);
    formulaValue_ = value;
    formulaNote_ = note;
    formulaBox_ = stackedColumn({{0, dividerBand()}, {0, formulas}});
    alcoholTile_ = new ResultTile(QStringLiteral("Kind of alcohol"), {}, std::nullopt, argb(kInk));
    seriesAbout_ = script(13, 0xFF3B4170, 500);
    auto* panel = new Panel(stackedColumn({{0, nameTile_}, {0, formulaBox_}, {0, dividerBand()}, {0, alcoholTile_}}));
    fill();
    return {stackedColumn({{0, choiceSection(QStringLiteral("THE SERIES"), chips)},
                           {0, carbonsRow_},
                           {4, positionRow_},
                           {4, methyl1Row_},
                           {4, methyl2Row_},
                           {10, panel},
                           {10, new LabMark(QStringLiteral("The series"), seriesAbout_)}})};
}

QList<QWidget*> OrganicTool::isomersLeft() {
    filled_.clear();
    QList<QWidget*> chips;
    for (int i = 0; i < int(isomerSets().size()); ++i)
        chips.append(sectionChip(isomerSets()[std::size_t(i)].name, i == set_, [this, i] { setIsomerSet(i); }));
    ScriptText* value = nullptr;
    ScriptText* note = nullptr;
    auto* tile = formulaTile(QStringLiteral("Molecular formula"), value, note, kTool);
    isomerValue_ = value;
    isomerNote_ = note;
    fill();
    return {stackedColumn(
        {{0, choiceSection(QStringLiteral("THE FORMULA"), chips)},
         {0, new Panel(tile)},
         {10, wrappedText(QStringLiteral("Isomers have the same molecular formula but different structural formulas: a straight or "
                                      "branched chain, the group in a different place, or a different functional group. Their "
                                      "physical properties differ; branched alkanes boil lower."),
                       Qb::small())}})};
}

QList<QWidget*> OrganicTool::reactionsLeft() {
    filled_.clear();
    QList<QWidget*> chips;
    for (int i = 0; i < int(organicReactions().size()); ++i)
        chips.append(sectionChip(organicReactions()[std::size_t(i)].name, i == reaction_, [this, i] { setReaction(i); }));
    typeTile_ = new ResultTile(QStringLiteral("Type"), {}, std::nullopt, argb(kTool));
    conditionsTile_ = new ResultTile(QStringLiteral("Conditions"), {}, QString(), argb(kInk));
    observationTile_ = new ResultTile(QStringLiteral("Observation"), {}, QString(), argb(kInk));
    fill();
    return {stackedColumn({{0, choiceSection(QStringLiteral("THE REACTION"), chips)},
                           {0, new Panel(stackedColumn({{0, typeTile_},
                                                        {0, dividerBand()},
                                                        {0, conditionsTile_},
                                                        {0, dividerBand()},
                                                        {0, observationTile_}}))}})};
}

void OrganicTool::rebuild() {
    // Motion turned off mid-way: the reaction stands at its end.
    const bool still = frames_.running() && PrefsScope::maybeOf(this) && !PrefsScope::motion(this);
    if (still) setTween(1);
    // The drawings follow the same state: repaint only when it moved.
    if (fill() || still) screen_->refresh();
}

bool OrganicTool::fill() {
    const QString shown = QStringList{screen_ ? screen_->mode() : QString(), QString::number(int(series_)),
                                      QString::number(carbons_), QString::number(position_), QString::number(methyl1_),
                                      QString::number(methyl2_), QString::number(set_), QString::number(reaction_)}
                              .join(u'/');
    if (shown == filled_) return false;
    filled_ = shown;
    const Molecule m = molecule();
    const auto problem = m.problem();
    if (carbonsRow_) carbonsRow_->setValue(carbons_, QString::number(carbons_));
    if (positionRow_) {
        positionRow_->setValue(position_, carbonText(position_));
        positionRow_->setVisible(hasPosition());
    }
    if (methyl1Row_) methyl1Row_->setValue(methyl1_, carbonText(methyl1_));
    if (methyl2Row_) methyl2Row_->setValue(methyl2_, carbonText(methyl2_));
    if (nameTile_) {
        nameTile_->setValue(problem ? QStringLiteral("Not possible") : m.name());
        nameTile_->setNote(problem ? *problem
                                   : QStringLiteral("Numbered from the ") +
                                         (m.reversed() ? QStringLiteral("right") : QStringLiteral("left")) +
                                         QStringLiteral("-hand end, to give the lowest numbers."));
        nameTile_->setColour(argb(problem ? kProblem : kTool));
    }
    if (formulaBox_) formulaBox_->setVisible(!problem);
    if (formulaValue_) formulaValue_->setText(m.formula());
    if (formulaNote_) formulaNote_->setText(QStringLiteral("condensed: ") + m.condensed());
    if (alcoholTile_) {
        const auto cls = m.alcoholClass();
        alcoholTile_->setValue(cls ? firstUpper(*cls) : QStringLiteral("Not an alcohol"));
        alcoholTile_->setNote(cls ? std::optional<QString>(alcoholLine(cls)) : std::nullopt);
    }
    if (seriesAbout_) {
        const SeriesTexts& t = seriesTexts(series_);
        seriesAbout_->setText(t.plural + QStringLiteral(": ") + t.general + QStringLiteral(". Functional group: ") + t.group +
                              QStringLiteral(". ") + t.about);
    }
    const IsomerSet& set = isomerSet();
    if (isomerValue_) isomerValue_->setText(set.formula());
    if (isomerNote_)
        isomerNote_->setText(QString::number(set.members.size()) +
                             QStringLiteral(" structural isomers: the same formula, different structures. ") + set.note);
    const OrganicReaction& r = reaction();
    if (typeTile_) typeTile_->setValue(r.typeLabel);
    if (conditionsTile_) {
        conditionsTile_->setValue(conditionsHeadline(r));
        conditionsTile_->setNote(r.conditions);
    }
    if (observationTile_) {
        observationTile_->setValue(observationHeadline(r));
        observationTile_->setNote(r.observation);
    }
    if (QWidget* list = screen_ ? screen_->list() : nullptr) {
        // The chips of the open section follow the state (a lab setting too).
        const QString mode = screen_->mode();
        if (mode == kBuild) markChosen(list, seriesTexts(series_).plural);
        else if (mode == kIsomers) markChosen(list, set.name);
        else if (mode == kReactions) markChosen(list, r.name);
    }
    return true;
}

std::vector<LabControl> OrganicTool::labControls() const {
    auto* self = const_cast<OrganicTool*>(this);
    LabOptions seriesOptions, setOptions, reactionOptions;
    for (const OrganicSeries s : kSeries) seriesOptions.emplace_back(seriesTexts(s).key, seriesTexts(s).plural);
    for (const IsomerSet& s : isomerSets()) setOptions.emplace_back(s.id, s.name);
    for (const OrganicReaction& r : organicReactions()) reactionOptions.emplace_back(r.id, r.name);
    const auto number = [](const char* id, const char* label, double min, double max, std::function<double()> value,
                               std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromLatin1(id), .label = QString::fromLatin1(label), .value = std::move(value),
                                   .min = min, .max = max, .step = 1, .set = std::move(set), .mode = kBuild});
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("series"), .label = QStringLiteral("The series"),
                            .value = [self] { return seriesTexts(self->series_).key; }, .options = seriesOptions,
                            .set = [self](const QString& v) {
                                if (auto s = seriesFromKey(v)) self->setSeries(*s);
                            },
                            .mode = kBuild}),
        number("carbons", "Carbons in the chain", 1, 8, [self] { return double(self->carbons_); },
               [self](double v) { self->setCarbons(v); }),
        number("position", "Position of the group", 1, 8, [self] { return double(self->position_); },
               [self](double v) { self->setPosition(v); }),
        number("methyl1", "A methyl branch on carbon", 0, 7, [self] { return double(self->methyl1_); },
               [self](double v) { self->setMethyl1(v); }),
        number("methyl2", "Another methyl on carbon", 0, 7, [self] { return double(self->methyl2_); },
               [self](double v) { self->setMethyl2(v); }),
        LabControl::choice({.id = QStringLiteral("set"), .label = QStringLiteral("The formula"),
                            .value = [self] { return self->isomerSet().id; }, .options = setOptions,
                            .set = [self](const QString& v) {
                                for (int i = 0; i < int(isomerSets().size()); ++i)
                                    if (isomerSets()[std::size_t(i)].id == v) self->setIsomerSet(i);
                            },
                            .mode = kIsomers}),
        LabControl::choice({.id = QStringLiteral("reaction"), .label = QStringLiteral("The reaction"),
                            .value = [self] { return self->reaction().id; }, .options = reactionOptions,
                            .set = [self](const QString& v) {
                                for (int i = 0; i < int(organicReactions().size()); ++i)
                                    if (organicReactions()[std::size_t(i)].id == v) self->setReaction(i);
                            },
                            .mode = kReactions}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> OrganicTool::labReadings() const {
    const Molecule m = molecule();
    const auto problem = m.problem();
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    QObject* bench = screen_ ? static_cast<QObject*>(screen_->panel()) : nullptr;
    const IsomerSet& set = isomerSet();
    QStringList members;
    for (const Molecule& member : set.members) members.append(member.name() + QStringLiteral(" (") + member.condensed() + u')');
    const OrganicReaction& r = reaction();
    std::vector<LabReading> readings{
        {.id = QStringLiteral("name"), .label = QStringLiteral("IUPAC name"),
         .value = s(problem ? QStringLiteral("not possible: ") + *problem
                            : m.name() + QStringLiteral("; numbered from the ") +
                                  (m.reversed() ? QStringLiteral("right") : QStringLiteral("left")) +
                                  QStringLiteral("-hand end as drawn")),
         .mode = kBuild},
        {.id = QStringLiteral("formulas"), .label = QStringLiteral("Formulas"),
         .value = s(problem ? QStringLiteral("none")
                            : QStringLiteral("molecular ") + m.formula() + QStringLiteral(", condensed ") + m.condensed()),
         .mode = kBuild},
        {.id = QStringLiteral("series_info"), .label = QStringLiteral("The series"), .value = s(seriesText()), .mode = kBuild},
        {.id = QStringLiteral("alcohol"), .label = QStringLiteral("Kind of alcohol"),
         .value = s(m.alcoholClass().value_or(QStringLiteral("not an alcohol"))), .mode = kBuild},
        {.id = QStringLiteral("structure"), .label = QStringLiteral("The structure"),
         .value = s(problem ? QStringLiteral("nothing drawn")
                            : QStringLiteral("the displayed formula of ") + m.name() +
                                  QStringLiteral(", every atom and bond, the main chain numbered")),
         .mode = kBuild, .anchor = bench},
        {.id = QStringLiteral("isomer_formula"), .label = QStringLiteral("Molecular formula"),
         .value = s(set.formula() + QStringLiteral(": ") + QString::number(set.members.size()) + QStringLiteral(" isomers. ") +
                    set.note),
         .mode = kIsomers},
        {.id = QStringLiteral("isomer_list"), .label = QStringLiteral("The isomers"), .value = s(members.join(QStringLiteral("; "))),
         .mode = kIsomers, .anchor = bench},
        {.id = QStringLiteral("equation"), .label = QStringLiteral("Equation"), .value = s(r.equation), .mode = kReactions,
         .anchor = bench},
        {.id = QStringLiteral("type"), .label = QStringLiteral("Type"), .value = s(r.typeLabel), .mode = kReactions},
        {.id = QStringLiteral("conditions"), .label = QStringLiteral("Conditions"), .value = s(r.conditions), .mode = kReactions},
        {.id = QStringLiteral("observation"), .label = QStringLiteral("Observation"), .value = s(r.observation),
         .mode = kReactions},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> OrganicTool::labDemos() const {
    return {
        {QStringLiteral("Naming a branched alkane"),
         {demoStep("Four carbons in a chain with a methyl branch on carbon 2: the longest chain is butane, so this is "
                   "2-methylbutane.",
                   {{"mode", "build"}, {"series", "alkane"}, {"carbons", "4"}, {"methyl1", "2"}, {"methyl2", "0"}}, nullptr,
                   "name"),
          demoStep("Move the branch to carbon 3. Number from the other end and it is on carbon 2 again: still 2-methylbutane. "
                   "Always the lowest numbers.",
                   {{"methyl1", "3"}}, nullptr, "structure", "think"),
          demoStep("A second methyl on carbon 2 gives 2,3-dimethylbutane, C₆H₁₄: an isomer of hexane.", {{"methyl2", "2"}},
                   nullptr, "name", "proud")}},
        {QStringLiteral("Where the double bond is"),
         {demoStep("Butene with the double bond between carbons 1 and 2: but-1-ene.",
                   {{"mode", "build"}, {"series", "alkene"}, {"carbons", "4"}, {"position", "1"}, {"methyl1", "0"},
                    {"methyl2", "0"}},
                   nullptr, "name"),
          demoStep("Between carbons 3 and 4 it is the same molecule, numbered from the other end: but-1-ene again.",
                   {{"position", "3"}}, nullptr, "structure", "think"),
          demoStep("In the middle, between carbons 2 and 3: but-2-ene, a position isomer.", {{"position", "2"}}, nullptr, "name",
                   "proud")}},
        {QStringLiteral("Primary, secondary and tertiary"),
         {demoStep("Propan-1-ol: the carbon with the –OH is joined to one other carbon. A primary alcohol.",
                   {{"mode", "build"}, {"series", "alkanol"}, {"carbons", "3"}, {"position", "1"}, {"methyl1", "0"},
                    {"methyl2", "0"}},
                   nullptr, "alcohol"),
          demoStep("Propan-2-ol: that carbon is joined to two others. Secondary.", {{"position", "2"}}, nullptr, "alcohol",
                   "think"),
          demoStep("Add a methyl to the same carbon: 2-methylpropan-2-ol, joined to three carbons. Tertiary.",
                   {{"methyl1", "2"}}, nullptr, "name", "proud")}},
        {QStringLiteral("Testing for a double bond"),
         {demoStep("Shake ethene with bromine water: the reddish-brown colour disappears as bromine adds across the double "
                   "bond.",
                   {{"mode", "reactions"}, {"reaction", "bromine"}}, nullptr, "observation"),
          demoStep("Methane has no double bond. With chlorine it reacts only in sunlight, swapping a hydrogen for a chlorine: "
                   "substitution.",
                   {{"reaction", "chlorine"}}, nullptr, "type", "think")}},
    };
}

} // namespace qb::organic
