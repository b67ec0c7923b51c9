#include "quillbrook_desktop/screens/tools/evolution/evolution_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/evolution/evolution_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb::evolution {

namespace {

const QString kVariation = QStringLiteral("variation");
const QString kSelection = QStringLiteral("selection");
const QString kTheories = QStringLiteral("theories");
const QString kPractise = QStringLiteral("practise");
constexpr QRgb kTool = 0xFF65A30D;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kBody = 0xFF3B4170;

QColor argb(QRgb c) { return QColor::fromRgba(c); }

QString barkText(bool sooty) {
    return sooty ? QStringLiteral("On sooty bark the pale moths stand out: birds take half of them each generation, and only one in "
                                  "ten of the dark ones.")
                 : QStringLiteral("On clean bark with lichen the dark moths stand out: birds take half of them each generation, "
                                  "and only one in ten of the pale ones.");
}

const QString kDarwinChip = QStringLiteral("Darwin: natural selection");
const QString kLamarckChip = QStringLiteral("Lamarck: use and disuse");
const QString kCleanChip = QStringLiteral("Clean bark with lichen");
const QString kSootyChip = QStringLiteral("Sooty bark");

// A numbered step of a theory: a tinted card with its number in a circle.
class StepNumber : public QWidget {
public:
    explicit StepNumber(int number) : number_(number) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(argb(kTool));
        p.drawEllipse(QRectF(0, 0, 30, 30));
        TextStyle style;
        style.size = 14;
        style.weight = 800;
        style.color = Qt::white;
        const QString text = QString::number(number_);
        const QSizeF size = style.measure(text);
        style.draw(p, QPointF(15 - size.width() / 2, 15 - size.height() / 2), text);
    }

private:
    int number_;
};

QWidget* stepCard(int number, const TitledText& step, bool red) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new StepNumber(number), 0, Qt::AlignTop);
    row->addWidget(stackedColumn({{0, wrappedText(step.title, Qb::text(argb(kInk)).withSize(17).withWeight(800))},
                                  {2, wrappedText(step.text, Qb::text(argb(kBody)).withSize(14).withHeight(1.45))}}),
                   1);
    return new Panel(content, QMargins(14, 14, 14, 14), argb(red ? 0xFFFFF1F2 : 0xFFF7FEE7), argb(red ? 0xFFFECDD3 : 0xFFD9F99D),
                     12);
}

} // namespace

EvolutionTool::EvolutionTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    PracticeSetup setup{.form = PracticeForm::ChoiceOnly,
                        .next = practiceMaker(&EvolutionQuestion::random),
                        .workingAfterPick = true};
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    screen_ = new ToolScreen(
        {.title = QStringLiteral("Variation and evolution"),
         .subtitle = QStringLiteral("Continuous and discontinuous variation in a class, natural selection in peppered moths, and "
                                    "the theories of Lamarck and Darwin"),
         .colour = argb(kTool),
         .icon = QStringLiteral("pest_control"),
         .modes = {{.name = kVariation, .label = QStringLiteral("Variation"), .left = [this] { return variationLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) {
                        chartLayer_.paint(p, QRectF(QPointF(0, 0), s), trait_->id,
                                          [&](QPainter& q) { paintChart(q, s, *trait_); });
                    })},
                   {.name = kSelection, .label = QStringLiteral("Natural selection"), .left = [this] { return selectionLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) {
                        const QString key = layerKey({world_.dark, world_.sooty ? 1.0 : 0.0, double(world_.generations())});
                        mothLayer_.paint(p, QRectF(QPointF(0, 0), s), key, [&](QPainter& q) {
                            paintMoths(q, s, world_.dark, world_.sooty, world_.curve());
                        });
                    })},
                   {.name = kTheories, .label = QStringLiteral("Theories"), .left = [this] { return theoriesLeft(); },
                    .right = [this] { return theoriesRight(); }},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
    // The first mode's parts were made while the screen was being built.
    filled_.clear();
    fill();
}

EvolutionTool::~EvolutionTool() { labDetach(); }

void EvolutionTool::setTrait(const ClassTrait& trait) {
    trait_ = &trait;
    changed();
}

void EvolutionTool::setSooty(bool sooty) {
    world_.sooty = sooty;
    changed();
}

void EvolutionTool::nextGeneration() {
    world_.next();
    changed();
}

void EvolutionTool::tenGenerations() {
    for (int i = 0; i < 10; ++i) world_.next();
    changed();
}

void EvolutionTool::startAgain() {
    world_.reset();
    changed();
}

void EvolutionTool::setDarwin(bool darwin) {
    darwin_ = darwin;
    changed();
}

QString EvolutionTool::pct() const { return placesText(world_.dark * 100, 1) + u'%'; }

QList<QWidget*> EvolutionTool::variationLeft() {
    filled_.clear();
    QList<QWidget*> chips;
    for (const ClassTrait& t : classTraits()) chips.append(sectionChip(t.name, &t == trait_, [this, &t] { setTrait(t); }));
    kindTile_ = new ResultTile(QStringLiteral("Kind of variation"), {}, QString(), argb(kTool));
    fill();
    return {stackedColumn(
        {{0, choiceSection(QStringLiteral("A CLASS OF 40: THE TRAIT"), chips)},
         {2, new Panel(kindTile_)},
         {10, wrappedText(QStringLiteral("Continuous variation: any value in a range (height, mass, hand span, skin colour); its chart "
                                      "is a histogram shaped like a hill, most near the middle. Discontinuous variation: a few "
                                      "clear groups with nothing between (blood group, tongue rolling, sex); its chart is a bar "
                                      "chart."),
                       Qb::small())}})};
}

QList<QWidget*> EvolutionTool::selectionLeft() {
    filled_.clear();
    const QList<QWidget*> chips{sectionChip(kCleanChip, !world_.sooty, [this] { setSooty(false); }),
                                sectionChip(kSootyChip, world_.sooty, [this] { setSooty(true); })};
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(8, 6, buttons);
    auto* next = kindButton(QStringLiteral("Next generation"), ButtonKind::filled);
    auto* ten = kindButton(QStringLiteral("Ten generations"), ButtonKind::outlined);
    auto* again = kindButton(QStringLiteral("Start again"), ButtonKind::text);
    connect(next, &QPushButton::clicked, this, [this] { nextGeneration(); });
    connect(ten, &QPushButton::clicked, this, [this] { tenGenerations(); });
    connect(again, &QPushButton::clicked, this, [this] { startAgain(); });
    wrap->addWidget(next);
    wrap->addWidget(ten);
    wrap->addWidget(again);
    darkTile_ = new ResultTile(QStringLiteral("Dark moths"), {}, std::nullopt, argb(kTool));
    generationTile_ = new ResultTile(QStringLiteral("Generation"), {}, std::nullopt, argb(kInk));
    auto* line = wrappedText({}, Qb::small(argb(kBody)));
    barkLine_ = line;
    fill();
    return {stackedColumn(
        {{0, choiceSection(QStringLiteral("THE BARK"), chips)},
         {0, buttons},
         {10, new Panel(stackedColumn({{0, tilesRow({darkTile_, generationTile_})}, {0, dividerBand()}, {0, line}}))},
         {10, wrappedText(QStringLiteral("The colour is inherited. Nothing makes a moth change colour: the hidden variety simply "
                                      "survives to breed more often. In England, dark moths spread as factories blackened the "
                                      "trees in the 1800s, and became rare again after the air was cleaned."),
                       Qb::small())}})};
}

QList<QWidget*> EvolutionTool::theoriesLeft() {
    filled_.clear();
    const QList<QWidget*> chips{sectionChip(kDarwinChip, darwin_, [this] { setDarwin(true); }),
                                sectionChip(kLamarckChip, !darwin_, [this] { setDarwin(false); })};
    theoryTile_ = new ResultTile(QStringLiteral("The theory"), {}, QString(), argb(kTool));
    QList<std::pair<int, QWidget*>> items;
    auto* evidenceBox = new QWidget;
    auto* column = new QVBoxLayout(evidenceBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new StyledLabel(QStringLiteral("EVIDENCE FOR EVOLUTION"), Qb::label()));
    for (const TitledText& e : evidence()) {
        auto* paragraph = new QLabel(QStringLiteral("<span style=\"font-weight:700;color:#0E1233\">") + e.title.toHtmlEscaped() +
                                     QStringLiteral(": </span><span style=\"color:#3B4170\">") + e.text.toHtmlEscaped() +
                                     QStringLiteral("</span>"));
        paragraph->setTextFormat(Qt::RichText);
        paragraph->setWordWrap(true);
        TextStyle style = Qb::text();
        style.size = 13.5;
        paragraph->setFont(style.font());
        column->addWidget(paragraph);
    }
    fill();
    return {stackedColumn({{0, choiceSection(QStringLiteral("THE THEORY"), chips)},
                           {2, new Panel(new LabMark(QStringLiteral("The theory"), theoryTile_))},
                           {12, evidenceBox}})};
}

QWidget* EvolutionTool::theoriesRight() {
    cardsShown_ = -1;
    auto* holder = new QWidget;
    cardsBox_ = new QVBoxLayout(holder);
    cardsBox_->setContentsMargins(0, 0, 0, 0);
    cardsBox_->setSpacing(10);
    fill();
    return holder;
}

void EvolutionTool::rebuild() { fill(); }

void EvolutionTool::fill() {
    if (!screen_) return;
    const QString shown = QStringList{screen_->mode(), trait_->id, layerKey({world_.dark, double(world_.generations())}),
                                      QString::number(world_.sooty), QString::number(darwin_)}
                              .join(u'/');
    if (shown == filled_) return;
    filled_ = shown;
    if (kindTile_) {
        kindTile_->setValue(trait_->continuous ? QStringLiteral("Continuous") : QStringLiteral("Discontinuous"));
        kindTile_->setNote(trait_->note);
    }
    if (darkTile_) darkTile_->setValue(pct());
    if (generationTile_) generationTile_->setValue(QString::number(world_.generations()));
    if (auto* line = qobject_cast<StyledLabel*>(barkLine_.data())) line->setText(barkText(world_.sooty));
    if (theoryTile_) {
        theoryTile_->setValue(darwin_ ? QStringLiteral("Natural selection") : QStringLiteral("Use and disuse"));
        theoryTile_->setNote(darwin_ ? QStringLiteral("Charles Darwin (1859), with Alfred Russel Wallace: accepted, and backed by "
                                                      "genetics since.")
                                     : QStringLiteral("Jean-Baptiste Lamarck (1809): rejected, because characteristics acquired "
                                                      "in a lifetime are not inherited."));
    }
    if (cardsBox_ && cardsShown_ != int(darwin_)) {
        cardsShown_ = int(darwin_);
        while (QLayoutItem* item = cardsBox_->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        cardsBox_->addWidget(new StyledLabel(darwin_ ? QStringLiteral("DARWIN'S THEORY, STEP BY STEP")
                                                     : QStringLiteral("LAMARCK'S THEORY"),
                                             Qb::label()));
        const auto& steps = darwin_ ? darwinSteps() : lamarckSteps();
        for (std::size_t i = 0; i < steps.size(); ++i)
            cardsBox_->addWidget(stepCard(int(i) + 1, steps[i], !darwin_ && i + 1 == steps.size()));
        cardsBox_->addStretch();
    }
    if (QWidget* list = screen_->list()) {
        const QString mode = screen_->mode();
        if (mode == kVariation) markChosen(list, trait_->name);
        else if (mode == kSelection) markChosen(list, world_.sooty ? kSootyChip : kCleanChip);
        else if (mode == kTheories) markChosen(list, darwin_ ? kDarwinChip : kLamarckChip);
    }
    screen_->refresh();
}

std::vector<LabControl> EvolutionTool::labControls() const {
    auto* self = const_cast<EvolutionTool*>(this);
    LabOptions traitOptions;
    for (const ClassTrait& t : classTraits()) traitOptions.emplace_back(t.id, t.name);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("trait"), .label = QStringLiteral("The trait"),
                            .value = [self] { return self->trait_->id; }, .options = traitOptions,
                            .set = [self](const QString& v) {
                                if (const ClassTrait* t = classTrait(v)) self->setTrait(*t);
                            },
                            .mode = kVariation}),
        LabControl::choice({.id = QStringLiteral("bark"), .label = QStringLiteral("The bark"),
                            .value = [self] { return self->world_.sooty ? QStringLiteral("sooty") : QStringLiteral("clean"); },
                            .options = {{QStringLiteral("clean"), kCleanChip}, {QStringLiteral("sooty"), kSootyChip}},
                            .set = [self](const QString& v) { self->setSooty(v == QLatin1String("sooty")); },
                            .mode = kSelection}),
        LabControl::action({.id = QStringLiteral("next"), .label = QStringLiteral("Next generation"),
                            .run = [self] { self->nextGeneration(); }, .mode = kSelection}),
        LabControl::action({.id = QStringLiteral("ten"), .label = QStringLiteral("Ten generations"),
                            .run = [self] { self->tenGenerations(); }, .mode = kSelection}),
        LabControl::action({.id = QStringLiteral("reset"), .label = QStringLiteral("Start again"),
                            .run = [self] { self->startAgain(); }, .mode = kSelection}),
        LabControl::choice({.id = QStringLiteral("theory"), .label = QStringLiteral("The theory"),
                            .value = [self] { return self->darwin_ ? QStringLiteral("darwin") : QStringLiteral("lamarck"); },
                            .options = {{QStringLiteral("darwin"), kDarwinChip}, {QStringLiteral("lamarck"), kLamarckChip}},
                            .set = [self](const QString& v) { self->setDarwin(v == QLatin1String("darwin")); },
                            .mode = kTheories}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> EvolutionTool::labReadings() const {
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    QObject* bench = screen_ ? static_cast<QObject*>(screen_->panel()) : nullptr;
    QStringList classes;
    for (qsizetype i = 0; i < trait_->bins.size(); ++i)
        classes.append(trait_->bins[i] + (trait_->unit.isEmpty() ? QString() : u' ' + trait_->unit) + QStringLiteral(": ") +
                       QString::number(trait_->counts[std::size_t(i)]));
    const QString tree = QStringLiteral("birds take ") + QString::number(std::lround(100 * (1 - MothWorld::kShowing))) +
                         QStringLiteral("% of the moths that stand out, ") +
                         QString::number(std::lround(100 * (1 - MothWorld::kHidden))) +
                         QStringLiteral("% of the hidden ones, each generation");
    std::vector<LabReading> readings{
        {.id = QStringLiteral("kind"), .label = QStringLiteral("Kind of variation"),
         .value = s(trait_->name + QStringLiteral(": ") +
                    (trait_->continuous ? QStringLiteral("continuous") : QStringLiteral("discontinuous")) +
                    QStringLiteral(". ") + trait_->note),
         .mode = kVariation},
        {.id = QStringLiteral("chart"), .label = QStringLiteral("The chart"),
         .value = s(classes.join(QStringLiteral(", ")) + QStringLiteral("; most common ") + trait_->mode()), .mode = kVariation,
         .anchor = bench},
        {.id = QStringLiteral("dark"), .label = QStringLiteral("Dark moths"),
         .value = s(pct() + QStringLiteral(" of the moths after ") + QString::number(world_.generations()) +
                    QStringLiteral(" generations on ") + (world_.sooty ? QStringLiteral("sooty") : QStringLiteral("clean")) +
                    QStringLiteral(" bark")),
         .mode = kSelection},
        {.id = QStringLiteral("tree"), .label = QStringLiteral("The tree"), .value = s(tree), .mode = kSelection, .anchor = bench},
        {.id = QStringLiteral("theory_steps"), .label = QStringLiteral("The theory"),
         .value = s(darwin_ ? QStringLiteral("Darwin: overproduction, variation, struggle for existence, survival of the fittest, "
                                             "inheritance")
                            : QStringLiteral("Lamarck: use and disuse, inheritance of acquired characteristics")),
         .mode = kTheories},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> EvolutionTool::labDemos() const {
    return {
        {QStringLiteral("Continuous and discontinuous"),
         {demoStep("The heights of a class of forty: every value in a range, a smooth hill of a chart. That is continuous "
                   "variation.",
                   {{"mode", "variation"}, {"trait", "height"}}, nullptr, "chart"),
          demoStep("Blood groups: O, A, B or AB, and nothing between. Discontinuous variation, set by genes alone.",
                   {{"trait", "blood"}}, nullptr, "kind", "think")}},
        {QStringLiteral("Natural selection in peppered moths"),
         {demoStep("On clean bark covered in lichen, the pale moths are hidden; only 5% of the moths are dark.",
                   {{"mode", "selection"}, {"bark", "clean"}}, "reset", "tree"),
          demoStep("Factory soot blackens the bark. Now the pale moths stand out, and birds take half of them each generation.",
                   {{"bark", "sooty"}}, nullptr, "tree", "think"),
          demoStep("Ten generations later, most of the moths are dark: the dark ones survived to breed and passed on their "
                   "colour.",
                   {}, "ten", "dark"),
          demoStep("Clean the air and the lichen comes back: now the dark moths stand out, and the pale ones return.",
                   {{"bark", "clean"}}, "ten", "dark", "proud")}},
        {QStringLiteral("Lamarck and Darwin"),
         {demoStep("Lamarck: a giraffe stretched its neck reaching for leaves, and passed the longer neck to its young. Acquired "
                   "characteristics are not inherited, so this is wrong.",
                   {{"mode", "theories"}, {"theory", "lamarck"}}, nullptr, "theory_steps"),
          demoStep("Darwin: giraffes are born with necks of different lengths; those with longer necks reach more food, survive "
                   "and breed. That is natural selection.",
                   {{"theory", "darwin"}}, nullptr, "theory_steps", "proud")}},
    };
}

} // namespace qb::evolution
