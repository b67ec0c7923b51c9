#include "quillbrook_desktop/screens/tools/separation/separation_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/separation/separation_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::separation {
namespace {

const QString kChoose = QStringLiteral("choose");
const QString kChroma = QStringLiteral("chromatography");
const QString kDistil = QStringLiteral("distil");
const QString kPractise = QStringLiteral("practise");

constexpr quint32 kViolet = 0xFF7C3AED;

QColor toolColour(quint32 c) { return QColor::fromRgba(c); }

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

ScriptText* script(const QString& text, double size = 15, quint32 colour = 0xFF0E1233, int weight = 500) {
    auto* view = new ScriptText(text);
    view->setSize(size);
    view->setColour(toolColour(colour));
    view->setWeight(weight);
    return view;
}

Panel* tintedPanel(QWidget* child, quint32 fill, quint32 border) {
    return new Panel(child, QMargins(14, 14, 14, 14), toolColour(fill), toolColour(border), 20);
}

QString thermometerText(double minutes) { return n(distilAt(minutes).temperature, 1) + QStringLiteral(" °C"); }

QString collectedText(double minutes) {
    const DistilState d = distilAt(minutes);
    return QStringLiteral("ethanol ") + n(d.ethanol) + QStringLiteral(" cm³, water ") + n(d.water) + QStringLiteral(" cm³");
}

} // namespace

SeparationTool::SeparationTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    PracticeSetup setup{.next = practiceMaker(&randomQuestion),
                        .check = [](const PracticeQuestion& q, const QString& given) { return checkAnswer(q, given); },
                        .answerText = [](const PracticeQuestion& q) { return questionAnswerText(q); },
                        .workingAfterWrong = true};
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    PracticeTexts texts;
    texts.wrongPicked = QStringLiteral("Not quite: it is %1.");
    PracticeLook look{.texts = texts};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Separation techniques"),
         .subtitle = QStringLiteral("Pick the method for a mixture and see the apparatus, run a chromatogram, and watch a fractional "
                                    "distillation"),
         .colour = toolColour(kViolet),
         .icon = QStringLiteral("filter_alt"),
         .modes = {{.name = kChoose, .label = QStringLiteral("Which method?"), .left = [this] { return chooseLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintApparatus(p, s, drawn(), mixture()); })},
                   {.name = kChroma, .label = QStringLiteral("Chromatography"), .left = [this] { return chromaLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintChromatogram(p, s, front_); })},
                   {.name = kDistil, .label = QStringLiteral("Distillation"), .left = [this] { return distilLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) {
                        if (crude_) paintTower(p, s);
                        else paintHeatingCurve(p, s, minutes_);
                    })},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
    shape_ = shapeKey();
}

SeparationTool::~SeparationTool() { labDetach(); }

std::optional<SepMethod> SeparationTool::drawn() const { return showBest_ ? std::optional(mixture().best) : method_; }

void SeparationTool::setMixture(int index) {
    if (index < 0 || index >= mixtures().size()) return;
    mixture_ = index;
    method_.reset();
    showBest_ = false;
    changed();
}

void SeparationTool::setMethod(std::optional<SepMethod> method) {
    method_ = method;
    showBest_ = false;
    changed();
}

void SeparationTool::showBest() {
    showBest_ = true;
    changed();
}

void SeparationTool::setFront(double cm) {
    front_ = safeClamp(toHalf(cm), 0, 12);
    changed();
}

void SeparationTool::setCrude(bool crude) {
    crude_ = crude;
    changed();
}

void SeparationTool::setMinutes(double minutes) {
    minutes_ = safeClamp(toHalf(minutes), 0, 30);
    changed();
}

QList<QWidget*> SeparationTool::chooseLeft() {
    QList<QWidget*> mixtureChips;
    for (int i = 0; i < mixtures().size(); ++i)
        mixtureChips << sectionChip(mixtures()[i].name, i == mixture_, [this, i] { setMixture(i); });
    QList<QWidget*> methodChips;
    for (SepMethod m : allMethods())
        methodChips << sectionChip(labelOf(m), method_ == m, [this, m] { setMethod(m); });
    methodChips_ = choiceSection(QStringLiteral("TRY A METHOD"), methodChips);

    QWidget* verdict = nullptr;
    if (!method_) {
        verdict = new Panel(wrapping(QStringLiteral("Pick a method to see if it works on this mixture."), Qb::small()));
    } else {
        const auto [works, text] = mixture().tryWith(*method_);
        const quint32 ink = works ? 0xFF05603A : 0xFFC01048;
        const QString heading = labelOf(*method_) + (!works                     ? QStringLiteral(" will not work")
                                                     : *method_ == mixture().best ? QStringLiteral(": the best method")
                                                                                  : QStringLiteral(" works"));
        verdict = tintedPanel(stackedColumn({{0, wrapping(heading, Qb::text(toolColour(ink)).withWeight(800))}, {4, script(text, 15, ink)}}),
                              works ? 0xFFECFDF3 : 0xFFFFF1F3, works ? 0xFFABEFC6 : 0xFFFECDD6);
    }
    verdictPanel_ = verdict;

    auto* best = new QPushButton(QStringLiteral("Show me the best method"));
    setButtonKind(best, ButtonKind::text);
    connect(best, &QPushButton::clicked, this, [this] { showBest(); });
    QWidget* bestRow = leftAligned(best);

    auto* column = stackedColumn({{0, choiceSection(QStringLiteral("THE MIXTURE"), mixtureChips)},
                                  {8, script(mixture().why)},
                                  {12, methodChips_},
                                  {10, verdict},
                                  {8, bestRow}});
    QList<QWidget*> items{column};
    if (showBest_) {
        const SepMixture& m = mixture();
        items << stackedColumn({{6, tintedPanel(script(labelOf(m.best) + QStringLiteral(": ") + m.worksText(m.best)), 0xFFEEF4FF,
                                                0xFFD0E0FF)}});
    }
    return items;
}

QList<QWidget*> SeparationTool::chromaLeft() {
    auto* intro = tintedPanel(wrapping(QStringLiteral("Spots of an unknown X and four known dyes, P, Q, R and S, and of black ink, sit "
                                                      "on a pencil base line 1 cm above the solvent. Lift the solvent front and watch "
                                                      "the dyes separate."),
                                       Qb::small(toolColour(0xFF5B21B6))),
                              0xFFF5F3FF, 0xFFDDD6FE);
    frontRow_ = new SliderRow({.label = QStringLiteral("Solvent front"), .value = front_, .min = 0, .max = 12, .divisions = 24,
                               .colour = toolColour(kViolet), .valueText = n(front_) + QStringLiteral(" cm"),
                               .onChanged = [this](double v) { setFront(v); }});
    frontTile_ = new ResultTile(QStringLiteral("Solvent front"), {}, std::nullopt, toolColour(kViolet));
    spotRows_.clear();
    QList<std::pair<int, QWidget*>> rows;
    for (const ChromaSample& s : chromaSamples()) {
        for (const Dye& d : s.dyes) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 3, 0, 3);
            line->setSpacing(8);
            auto* disc = new QWidget;
            disc->setFixedSize(12, 12);
            disc->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(toolColour(d.colour).name()));
            auto* name = new StyledLabel(s.name + QStringLiteral(": ") + d.name, Qb::text().withSize(13.5));
            name->setFixedWidth(90);
            auto* value = new StyledLabel({}, Qb::text().withSize(13.5).withWeight(600));
            spotRows_ << value;
            line->addWidget(disc);
            line->addWidget(name);
            line->addWidget(value, 1);
            rows.append({0, row});
        }
    }
    auto* spots = new QWidget;
    auto* spotsLayout = new QVBoxLayout(spots);
    spotsLayout->setContentsMargins(0, 0, 0, 0);
    spotsLayout->setSpacing(0);
    spotsLayout->addWidget(frontTile_);
    spotsLayout->addWidget(dividerBand());
    spotsLayout->addWidget(new StyledLabel(QStringLiteral("THE SPOTS"), Qb::label()));
    spotsLayout->addSpacing(6);
    for (const auto& r : rows) spotsLayout->addWidget(r.second);
    spotsLayout->addSpacing(8);
    spotsLayout->addWidget(wrapping(QStringLiteral("The same dye has the same Rf in the same solvent, so X, with spots level with P "
                                                   "and R, contains P and R. The ink is three dyes: yellow, blue and red."),
                                    Qb::small()));
    auto* panel = new Panel(spots);
    spotsPanel_ = panel;
    fill();
    return {stackedColumn({{0, intro}, {10, frontRow_}, {6, panel}})};
}

QList<QWidget*> SeparationTool::distilLeft() {
    QList<QWidget*> chips{sectionChip(QStringLiteral("Ethanol and water"), !crude_, [this] { setCrude(false); }),
                          sectionChip(QStringLiteral("Crude oil"), crude_, [this] { setCrude(true); })};
    QWidget* below = nullptr;
    minutesRow_ = nullptr;
    thermometerTile_ = collectedTile_ = nullptr;
    if (crude_) {
        QList<std::pair<int, QWidget*>> lines;
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        distillingTile_ = new ResultTile(QStringLiteral("Distilling"), QStringLiteral("seven fractions"),
                                         QStringLiteral("each condenses at its own height in the tower"), toolColour(kViolet));
        layout->addWidget(distillingTile_);
        layout->addWidget(dividerBand());
        for (const Fraction& f : crudeFractions())
            layout->addWidget(new WorkingLine(f.name + QStringLiteral(" (") + f.range + QStringLiteral(")"), f.uses));
        layout->addSpacing(8);
        layout->addWidget(wrapping(QStringLiteral("Crude oil is heated to about 400 °C and its vapour rises up the tower, cooler towards "
                                                  "the top. Each fraction condenses where the temperature falls below its boiling range. "
                                                  "The ranges are approximate: books differ a little."),
                                   Qb::small()));
        below = new Panel(box);
    } else {
        minutesRow_ = new SliderRow({.label = QStringLiteral("Heating time"), .value = minutes_, .min = 0, .max = 30, .divisions = 60,
                                     .colour = toolColour(kViolet), .valueText = n(minutes_, 1) + QStringLiteral(" min"),
                                     .onChanged = [this](double v) { setMinutes(v); }});
        thermometerTile_ = new ResultTile(QStringLiteral("Thermometer at the top"), {}, std::nullopt, toolColour(kViolet));
        collectedTile_ = new ResultTile(QStringLiteral("Collected"), {}, std::nullopt, toolColour(0xFF0E1233));
        distillingTile_ = new ResultTile(QStringLiteral("Distilling"), {}, std::nullopt, toolColour(0xFF0E1233));
        auto* panel = new Panel(stackedColumn(
            {{0, tilesRow({thermometerTile_, collectedTile_})},
             {10, distillingTile_},
             {8, wrapping(QStringLiteral("50 cm³ of ethanol (boiling point 78 °C) and 50 cm³ of water (100 °C), heated steadily. The "
                                         "thermometer's bulb sits level with the side arm, where the vapour leaves. Fractional "
                                         "distillation of ethanol and water gives about 95% ethanol at best."),
                          Qb::small())}}));
        below = stackedColumn({{0, minutesRow_}, {6, panel}});
    }
    fill();
    return {stackedColumn({{0, choiceSection(QStringLiteral("IN THE COLUMN"), chips)}, {0, below}})};
}

QString SeparationTool::shapeKey() const {
    return screen_->mode() + u'|' + QString::number(mixture_) + u'|' + (method_ ? nameOf(*method_) : QString()) + u'|' +
           QString::number(int(showBest_)) + u'|' + QString::number(int(crude_));
}

void SeparationTool::rebuild() {
    const QString shape = shapeKey();
    if (shape != shape_) {
        shape_ = shape;
        screen_->remake();
    } else {
        fill();
    }
    screen_->refresh();
}

void SeparationTool::fill() {
    if (frontRow_) frontRow_->setValue(front_, n(front_) + QStringLiteral(" cm"));
    if (frontTile_) frontTile_->setValue(n(front_) + QStringLiteral(" cm from the base line"));
    int row = 0;
    for (const ChromaSample& s : chromaSamples())
        for (const Dye& d : s.dyes) {
            if (row < spotRows_.size() && spotRows_[row]) spotRows_[row]->setText(spotRowText(d, front_));
            ++row;
        }
    if (minutesRow_) minutesRow_->setValue(minutes_, n(minutes_, 1) + QStringLiteral(" min"));
    if (thermometerTile_) thermometerTile_->setValue(thermometerText(minutes_));
    if (collectedTile_) collectedTile_->setValue(collectedText(minutes_));
    if (distillingTile_ && !crude_) distillingTile_->setValue(distilAt(minutes_).distilling);
}

std::vector<LabControl> SeparationTool::labControls() const {
    auto* self = const_cast<SeparationTool*>(this);
    LabOptions mixtureOptions, methodOptions{{QStringLiteral("none"), QStringLiteral("none yet")}};
    for (const SepMixture& m : mixtures()) mixtureOptions.emplace_back(m.key, m.name);
    for (SepMethod m : allMethods()) methodOptions.emplace_back(nameOf(m), labelOf(m));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("mixture"), .label = QStringLiteral("The mixture"),
                            .value = [self] { return self->mixture().key; }, .options = mixtureOptions,
                            .set = [self](const QString& v) {
                                if (auto i = separation::mixtureIndex(v)) self->setMixture(*i);
                            },
                            .mode = kChoose}),
        LabControl::choice({.id = QStringLiteral("method"), .label = QStringLiteral("The method tried"),
                            .value = [self] { return self->method_ ? nameOf(*self->method_) : QStringLiteral("none"); },
                            .options = methodOptions,
                            .set = [self](const QString& v) { self->setMethod(methodNamed(v)); },
                            .mode = kChoose, .anchor = methodChips_.data()}),
        LabControl::action({.id = QStringLiteral("show_best"), .label = QStringLiteral("Show me the best method"),
                            .run = [self] { self->showBest(); }, .mode = kChoose}),
        LabControl::number({.id = QStringLiteral("front"), .label = QStringLiteral("Solvent front"), .value = [self] { return self->front_; },
                            .min = 0, .max = 12, .step = 0.5, .set = [self](double v) { self->setFront(v); },
                            .unit = QStringLiteral("cm"), .mode = kChroma}),
        LabControl::choice({.id = QStringLiteral("column"), .label = QStringLiteral("In the column"),
                            .value = [self] { return self->crude_ ? QStringLiteral("crude") : QStringLiteral("ethanol"); },
                            .options = {{QStringLiteral("ethanol"), QStringLiteral("Ethanol and water")},
                                        {QStringLiteral("crude"), QStringLiteral("Crude oil")}},
                            .set = [self](const QString& v) { self->setCrude(v == QLatin1String("crude")); },
                            .mode = kDistil}),
        LabControl::number({.id = QStringLiteral("minutes"), .label = QStringLiteral("Heating time"),
                            .value = [self] { return self->minutes_; }, .min = 0, .max = 30, .step = 0.5,
                            .set = [self](double v) { self->setMinutes(v); }, .unit = QStringLiteral("min"), .mode = kDistil}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> SeparationTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const SepMixture& m = mixture();
    QString verdict = QStringLiteral("none tried yet");
    if (method_) {
        const auto [works, text] = m.tryWith(*method_);
        verdict = labelOf(*method_) + QStringLiteral(": ") + (works ? QStringLiteral("works") : QStringLiteral("does not work")) +
                  QStringLiteral(". ") + text;
    }
    const DistilState d = distilAt(minutes_);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("mixture_is"), .label = QStringLiteral("The mixture"), .value = s(m.why), .mode = kChoose},
        {.id = QStringLiteral("verdict"), .label = QStringLiteral("The method tried"), .value = s(verdict), .mode = kChoose,
         .anchor = verdictPanel_.data()},
        {.id = QStringLiteral("best"), .label = QStringLiteral("The best method (theirs to find: guide, do not tell until they have tried)"),
         .value = s(labelOf(m.best) + QStringLiteral(": ") + m.worksText(m.best)), .mode = kChoose},
        {.id = QStringLiteral("apparatus"), .label = QStringLiteral("The apparatus drawn"),
         .value = s(drawn() ? labelOf(*drawn()) : QStringLiteral("none yet")), .anchor = screen_->panel()},
        {.id = QStringLiteral("solvent"), .label = QStringLiteral("Solvent front"), .value = s(n(front_) + QStringLiteral(" cm")),
         .mode = kChroma},
        {.id = QStringLiteral("spots"), .label = QStringLiteral("The spots"), .value = s(spotsReading(front_)), .mode = kChroma,
         .anchor = spotsPanel_.data()},
        {.id = QStringLiteral("x_is"), .label = QStringLiteral("X (from its spots)"),
         .value = s(QStringLiteral("yellow (Rf 0.3, as P) and red (Rf 0.8, as R): X contains P and R")), .mode = kChroma},
        {.id = QStringLiteral("thermometer"), .label = QStringLiteral("Thermometer at the top"),
         .value = s(crude_ ? QStringLiteral("not used for crude oil") : thermometerText(minutes_)), .mode = kDistil},
        {.id = QStringLiteral("distilling"), .label = QStringLiteral("Distilling"),
         .value = s(crude_ ? QStringLiteral("crude oil fractions, each at its own height") : d.distilling), .mode = kDistil},
        {.id = QStringLiteral("collected"), .label = QStringLiteral("Collected"),
         .value = s(crude_ ? QStringLiteral("see the tower") : collectedText(minutes_)), .mode = kDistil},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> SeparationTool::labDemos() const {
    return {
        {QStringLiteral("Choosing a method"),
         {demoStep("Sand and water: sand does not dissolve, so it can be held back by filter paper.",
                   {{"mode", "choose"}, {"mixture", "sand"}, {"method", "filtration"}}, nullptr, "verdict"),
          demoStep("The sand left on the paper is the residue; the water that runs through is the filtrate.", {}, nullptr, "apparatus",
                   "think"),
          demoStep("Now salt solution. Filtration fails: the salt is dissolved and goes straight through the paper.",
                   {{"mixture", "salt"}, {"method", "filtration"}}, nullptr, "verdict"),
          demoStep("Evaporation works: the water goes off as steam and the salt is left in the dish.", {{"method", "evaporation"}}, nullptr,
                   "apparatus"),
          demoStep("But for sea water, when it is the water we want, we distil: the steam is condensed and collected pure.",
                   {{"mixture", "sea"}, {"method", "distillation"}}, nullptr, "apparatus", "proud")}},
        {QStringLiteral("Paper chromatography"),
         {demoStep("Spots of X and four dyes, P, Q, R and S, on a pencil base line above the solvent. Pencil, because ink would run "
                   "with the solvent.",
                   {{"mode", "chromatography"}, {"front", "0"}}, nullptr, "spots"),
          demoStep("The solvent soaks up the paper and carries each dye its own distance.", {{"front", "10"}}, nullptr, "spots", "think"),
          demoStep("Rf = distance moved by the dye ÷ distance moved by the solvent. R moved 8 cm while the solvent moved 10 cm: Rf = "
                   "0.8.",
                   {}, nullptr, "solvent"),
          demoStep("X splits into two spots, level with P and R: same Rf, same dye. X contains P and R.", {}, nullptr, "spots",
                   "proud")}},
        {QStringLiteral("Fractional distillation"),
         {demoStep("Ethanol and water mix completely, so a separating funnel cannot part them. We heat them under a fractionating "
                   "column.",
                   {{"mode", "distil"}, {"column", "ethanol"}, {"minutes", "0"}}, nullptr, "thermometer"),
          demoStep("The thermometer at the top climbs, then stays at 78 °C, ethanol's boiling point, while ethanol distils over.",
                   {{"minutes", "9"}}, nullptr, "thermometer", "think"),
          demoStep("When the ethanol is gone it climbs again, to 100 °C, and water distils: change the receiver for the second "
                   "fraction.",
                   {{"minutes", "22"}}, nullptr, "collected"),
          demoStep("Crude oil is separated the same way, in a tall tower: the fractions with the lowest boiling points condense "
                   "nearest the top.",
                   {{"column", "crude"}}, nullptr, "distilling", "proud")}},
    };
}

} // namespace qb::separation
