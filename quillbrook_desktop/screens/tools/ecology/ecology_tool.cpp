#include "quillbrook_desktop/screens/tools/ecology/ecology_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qb::ecology {

namespace {

const QString kWebs = QStringLiteral("webs");
const QString kPyramids = QStringLiteral("pyramids");
const QString kSampling = QStringLiteral("sampling");
const QString kPractise = QStringLiteral("practise");

constexpr QRgb kTool = 0xFF047857;
constexpr QRgb kDarkInk = 0xFF0E1233;
constexpr QRgb kBody = 0xFF3B4170;

Json text(const QString& value) { return Json(value.toStdString()); }

StyledLabel* wrapped(const QString& words, const TextStyle& style) {
    auto* label = new StyledLabel(words, style);
    label->setWordWrap(true);
    return label;
}

StyledLabel* paragraph(const QString& words) {
    TextStyle style = Qb::text(QColor::fromRgba(kBody));
    style.height = 1.4;
    return wrapped(words, style);
}

QPushButton* button(const QString& label, ButtonKind kind, std::function<void()> onClick) {
    auto* b = new QPushButton(label);
    setButtonKind(b, kind);
    QObject::connect(b, &QPushButton::clicked, b, [onClick = std::move(onClick)] { onClick(); });
    return b;
}

SliderRow* slider(const QString& label, double min, double max, int divisions, std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .min = min, .max = max, .divisions = divisions, .colour = QColor::fromRgba(kTool),
                          .onChanged = std::move(onChanged)});
}

ResultTile* tile(const QString& label, const QString& value, QRgb colour) {
    return new ResultTile(label, value, std::nullopt, QColor::fromRgba(colour));
}

const std::array<QString, 3>& chainKeys() {
    static const std::array<QString, 3> keys{QStringLiteral("field"), QStringLiteral("mango"), QStringLiteral("parasites")};
    return keys;
}

QString levelValue(PyramidKind kind, double value) {
    switch (kind) {
    case PyramidKind::numbers: return count(value);
    case PyramidKind::biomass: return count(value) + QStringLiteral(" g");
    case PyramidKind::energy: break;
    }
    return count(value) + QStringLiteral(" kJ");
}

QString joinedChain(const Chain& chain) { return chain.join(QStringLiteral(" → ")); }

} // namespace

EcologyTool::EcologyTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<EcoQuestion>({.shortTheirAnswer = true,
                                                                 .questionAnswerReading = false,
                                                                 .workingAfterWrong = false}),
                                  seed, this);
    // The field and the pond come from the same generator, after the first question.
    field_ = Field::make(practice_->rng());
    pond_ = Pond::make(practice_->rng());
    watch(practice_);

    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    ToolMode practise = practiseMode(*practice_, {.texts = texts}, texts);
    practise.right = [this] { return practiseRight(); };
    practise.ownRight = true;
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Ecology"),
         .subtitle = QStringLiteral("Food chains and webs, pyramids and energy flow, and estimating populations with quadrats "
                                    "and capture–recapture"),
         .colour = QColor::fromRgba(kTool),
         .icon = QStringLiteral("eco"),
         .modes = {{.name = kWebs,
                    .label = QStringLiteral("Webs"),
                    .left = [this] { return websLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintWeb(p, size, web(), organism_); })},
                   {.name = kPyramids,
                    .label = QStringLiteral("Pyramids"),
                    .left = [this] { return pyramidsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintPyramid(p, size, pyramidChains()[std::size_t(chain_)], kind_, energy_, percent_);
                    })},
                   {.name = kSampling,
                    .label = QStringLiteral("Sampling"),
                    .left = [this] { return samplingLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        if (useQuadrats_) paintField(p, size, field_, thrown_, reveal_);
                        else
                            paintPond(p, size, pond_, marked_ ? first_ : 0,
                                      recaught_ ? std::optional<std::pair<int, int>>({second_, *recaught_}) : std::nullopt,
                                      reveal_);
                    })},
                   practise},
         .onModeChanged = [this](const QString&) {
             hookCanvas();
             changed();
         }},
        this);
    fillTool(this, screen_);
    hookCanvas();
}

EcologyTool::~EcologyTool() { labDetach(); }

ToolCanvas* EcologyTool::practiceWeb() const { return practiceWeb_; }

// A change of shape within the mode: the shown column and drawing are made
// anew, the column kept where it was scrolled to.
void EcologyTool::reshape() {
    screen_->remakeKeepingScroll();
    hookCanvas();
    changed();
}

void EcologyTool::hookCanvas() {
    if (screen_->mode() != kWebs || !screen_->canvas() || screen_->canvas() == hooked_) return;
    hooked_ = screen_->canvas();
    hooked_->installEventFilter(this);
}

bool EcologyTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hooked_ && event->type() == QEvent::MouseButtonPress && screen_->mode() == kWebs) {
        auto* canvas = static_cast<QWidget*>(watched);
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const auto key = webAt(web(), webLayout(web(), QSizeF(canvas->size())), at);
        organism_ = key && key != organism_ ? key : std::nullopt;
        showChains_ = false;
        reshape();
        return true;
    }
    return View::eventFilter(watched, event);
}

void EcologyTool::setWeb(int index) {
    web_ = std::clamp(index, 0, 1);
    organism_.reset();
    showChains_ = false;
    if (screen_->mode() == kWebs) reshape();
}

void EcologyTool::tapOrganism(const std::optional<QString>& key) {
    organism_ = key && web().has(*key) && key != organism_ ? key : std::nullopt;
    showChains_ = false;
    if (screen_->mode() == kWebs) reshape();
}

void EcologyTool::toggleChains() {
    showChains_ = !showChains_;
    if (screen_->mode() == kWebs) reshape();
}

void EcologyTool::setChain(int index) {
    chain_ = std::clamp(index, 0, 2);
    changed();
}
void EcologyTool::setKind(PyramidKind kind) {
    kind_ = kind;
    changed();
}
void EcologyTool::setEnergy(double kj) {
    energy_ = std::clamp(std::round(kj / 1000) * 1000, 1000.0, 100000.0);
    changed();
}
void EcologyTool::setPercent(double percent) {
    percent_ = std::clamp(std::round(percent), 5.0, 20.0);
    changed();
}

void EcologyTool::setMethod(bool quadrats) {
    useQuadrats_ = quadrats;
    if (screen_->mode() == kSampling) reshape();
    else changed();
}
void EcologyTool::throwQuadrat() {
    thrown_.push_back(Field::throwQuadrat(practice_->rng()));
    changed();
}
void EcologyTool::newField() {
    field_ = Field::make(practice_->rng());
    thrown_.clear();
    reveal_ = false;
    changed();
}
void EcologyTool::setFirst(double n) {
    first_ = std::clamp(int(std::lround(n)), 10, 80);
    marked_.reset();
    recaught_.reset();
    changed();
}
void EcologyTool::setSecond(double n) {
    second_ = std::clamp(int(std::lround(n)), 10, 80);
    recaught_.reset();
    changed();
}
void EcologyTool::catchAndMark() {
    marked_ = first_;
    changed();
}
void EcologyTool::catchAgain() {
    if (!marked_) return;
    recaught_ = Pond::recapture(practice_->rng(), pond_.size, first_, second_);
    changed();
}
void EcologyTool::newPond() {
    pond_ = Pond::make(practice_->rng());
    marked_.reset();
    recaught_.reset();
    reveal_ = false;
    changed();
}
void EcologyTool::toggleReveal() {
    reveal_ = !reveal_;
    changed();
}

QString EcologyTool::chainsButtonText() const {
    if (showChains_) return QStringLiteral("Hide the food chains");
    if (!organism_) return QStringLiteral("List every food chain");
    return QStringLiteral("List the chains through ") + web().of(*organism_).name;
}

QList<QWidget*> EcologyTool::websLeft() {
    const FoodWeb& w = web();
    auto* webSwitch = new Choices<int>({{0, QStringLiteral("Grassland")}, {1, QStringLiteral("Pond")}}, web_,
                                       [this](const int& i) { setWeb(i); });
    QList<QWidget*> chips;
    for (const Organism& o : w.organisms) {
        const QString key = o.key;
        chips << sectionChip(key, organism_ == key, [this, key] { tapOrganism(key); });
    }
    QList<QWidget*> inPanel;
    chainsTile_ = nullptr;
    eatsLine_ = nullptr;
    withoutHeading_ = nullptr;
    if (!organism_) {
        auto* h2 = wrapped(w.name + QStringLiteral(" food web"), Qb::h2());
        chainsTile_ = tile(QStringLiteral("Food chains in this web"), QString::number(w.chains().size()), kTool);
        inPanel = {h2,
                   wrapped(QStringLiteral("Arrows point from the food to the feeder: the way the energy flows. Tap an organism "
                                          "to follow its chains and see what would happen without it."),
                           Qb::text()),
                   dividerBand(), chainsTile_};
    } else {
        const QString key = *organism_;
        QStringList food, eaters;
        for (const QString& f : w.food(key)) food << w.of(f).name;
        for (const QString& e : w.eatenBy(key)) eaters << w.of(e).name;
        auto* eats = new WorkingLine(QStringLiteral("Eats"), w.isProducer(key) ? QStringLiteral("nothing: it makes its own food")
                                                                               : cap(joinAnd(food)));
        eatsLine_ = eats;
        withoutHeading_ = new StyledLabel(QStringLiteral("IF THERE WERE NO ") + w.of(key).name.toUpper(), Qb::label());
        inPanel = {wrapped(key, Qb::h2()),
                   wrapped(w.describe(key), Qb::text()),
                   dividerBand(),
                   eats,
                   new WorkingLine(QStringLiteral("Eaten by"),
                                   eaters.isEmpty() ? QStringLiteral("nothing here: a top consumer") : cap(joinAnd(eaters))),
                   new WorkingLine(QStringLiteral("Food chains through it"), QString::number(w.chainsThrough(key).size()) +
                                                                                 QStringLiteral(" of ") +
                                                                                 QString::number(w.chains().size())),
                   tool_column::gap(8),
                   withoutHeading_};
        for (const QString& sentence : w.withoutIt(key)) inPanel << paragraph(sentence);
    }
    webPanel_ = new Panel(tool_column::column(inPanel, 4));
    QList<QWidget*> items{webSwitch, stackedColumn({{8, wrapRow(chips, 6)}}), stackedColumn({{10, webPanel_}}),
                          stackedColumn({{6, leftAligned(button(chainsButtonText(), ButtonKind::text,
                                                                [this] { toggleChains(); }))}})};
    if (showChains_) {
        const auto list = organism_ ? w.chainsThrough(*organism_) : w.chains();
        for (const Chain& chain : list) items << paragraph(joinedChain(chain));
    }
    return items;
}

QList<QWidget*> EcologyTool::pyramidsLeft() {
    chainSwitch_ = new Choices<int>({{0, QStringLiteral("Field")}, {1, QStringLiteral("Mango tree")}, {2, QStringLiteral("Parasites")}},
                                    chain_, [this](const int& i) { setChain(i); });
    kindSwitch_ = new Choices<PyramidKind>({{PyramidKind::numbers, QStringLiteral("Numbers")},
                                            {PyramidKind::biomass, QStringLiteral("Biomass")},
                                            {PyramidKind::energy, QStringLiteral("Energy")}},
                                           kind_, [this](const PyramidKind& k) { setKind(k); });
    energyRow_ = slider(QStringLiteral("Energy in the producers"), 1000, 100000, 99, [this](double v) { setEnergy(v); });
    percentRow_ = slider(QStringLiteral("Passed on at each step"), 5, 20, 15, [this](double v) { setPercent(v); });
    energySliders_ = tool_column::column({energyRow_, percentRow_});
    QList<QWidget*> lines;
    for (auto& line : levelLines_) lines << (line = new WorkingLine({}, {}));
    pyramidNote_ = wrapped({}, Qb::small());
    membersLabel_ = wrapped({}, Qb::text().withWeight(700));
    levelsPanel_ = new Panel(stackedColumn({{0, membersLabel_},
                                            {0, dividerBand()},
                                            {0, tool_column::column(lines, 4)},
                                            {8, pyramidNote_}}));
    levelsPanel_->setObjectName(QStringLiteral("levels"));
    fill();
    return {chainSwitch_, stackedColumn({{8, kindSwitch_}}), stackedColumn({{10, energySliders_}}),
            stackedColumn({{6, levelsPanel_}})};
}

QList<QWidget*> EcologyTool::samplingLeft() {
    auto* method = new Choices<bool>({{true, QStringLiteral("Quadrats")}, {false, QStringLiteral("Capture–recapture")}},
                                     useQuadrats_, [this](const bool& q) { setMethod(q); });
    const QString revealText = reveal_ ? QStringLiteral("Hide the true number") : QStringLiteral("Show the true number");
    revealButton_ = button(revealText, ButtonKind::text, [this] { toggleReveal(); });
    countsLine_ = meanLine_ = estimateLine_ = markedLine_ = secondLine_ = lincolnLine_ = nullptr;
    plantsTile_ = fishTile_ = nullptr;
    noDivision_ = nullptr;
    catchAgainButton_ = nullptr;
    firstRow_ = secondRow_ = nullptr;
    QList<QWidget*> items{method};
    if (useQuadrats_) {
        countsLine_ = new WorkingLine(QStringLiteral("Counts"), {});
        meanLine_ = new WorkingLine(QStringLiteral("Mean per quadrat (per m²)"), {});
        estimateLine_ = new WorkingLine(QStringLiteral("Estimate = mean × area"), {});
        plantsTile_ = tile(QStringLiteral("Estimated plants"), {}, kTool);
        actualTile_ = tile(QStringLiteral("Actually in the field"), {}, kDarkInk);
        items << stackedColumn(
            {{12, wrapped(QStringLiteral("A 20 m by 10 m field: throw 1 m² quadrats at random and count the plants inside each."),
                          Qb::text())},
             {10, wrapRow({button(QStringLiteral("Throw a quadrat"), ButtonKind::filled, [this] { throwQuadrat(); }),
                          button(QStringLiteral("A new field"), ButtonKind::outlined, [this] { newField(); })},
                         8)},
             {10, new Panel(tool_column::column(
                      {countsLine_, meanLine_, estimateLine_, plantsTile_, actualTile_, leftAligned(revealButton_),
                       wrapped(QStringLiteral("More quadrats give a better estimate: plants grow in patches, so a few quadrats "
                                              "can land all in a patch or all between."),
                               Qb::small())},
                      6))}});
    } else {
        firstRow_ = slider(QStringLiteral("First catch, marked and released"), 10, 80, 70, [this](double v) { setFirst(v); });
        secondRow_ = slider(QStringLiteral("Second catch"), 10, 80, 70, [this](double v) { setSecond(v); });
        catchAgainButton_ = button(QStringLiteral("Catch again"), ButtonKind::filled, [this] { catchAgain(); });
        markedLine_ = new WorkingLine(QStringLiteral("Marked and released"), {});
        secondLine_ = new WorkingLine(QStringLiteral("Second catch"), {});
        lincolnLine_ = new WorkingLine(QStringLiteral("Lincoln index: first × second ÷ marked recaught"), {});
        fishTile_ = tile(QStringLiteral("Estimated fish"), {}, kTool);
        noDivision_ = wrapped(QStringLiteral("No marked fish were caught again, so there is nothing to divide by. Mark more, or "
                                             "catch more the second time."),
                              Qb::small(QColor::fromRgba(0xFFC01048)));
        actualTile_ = tile(QStringLiteral("Actually in the pond"), {}, kDarkInk);
        items << stackedColumn(
            {{12, wrapped(QStringLiteral("A pond of fish you cannot count: catch some, mark them and let them go; later catch "
                                         "again and see how many carry a mark."),
                          Qb::text())},
             {10, firstRow_},
             {0, secondRow_},
             {6, wrapRow({button(QStringLiteral("Catch and mark"), ButtonKind::filled, [this] { catchAndMark(); }),
                         catchAgainButton_,
                         button(QStringLiteral("A new pond"), ButtonKind::outlined, [this] { newPond(); })},
                        8)},
             {10, new Panel(tool_column::column(
                      {markedLine_, secondLine_, lincolnLine_, fishTile_, noDivision_, actualTile_, leftAligned(revealButton_),
                       wrapped(QStringLiteral("It works if the marked fish mix back in, the marks do not come off or make the "
                                              "fish easier to catch, and no fish are born, die or move away between the "
                                              "catches."),
                               Qb::small())},
                      6))}});
    }
    fill();
    return items;
}

QWidget* EcologyTool::practiseRight() {
    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    practiceWeb_ = new ToolCanvas(areaPainter([this](QPainter& p, const QSizeF& size) {
        if (question().web) paintWeb(p, size, webs()[std::size_t(*question().web)], std::nullopt);
    }));
    practiceDivider_ = dividerBand();
    practiceDivider_->setFixedHeight(18);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* working = new PracticeWorking(*practice_, texts);
    area->setWidget(working);
    working->setAutoFillBackground(false);
    column->addWidget(practiceWeb_, 3);
    column->addWidget(practiceDivider_);
    column->addWidget(area, 2);
    fill();
    return new Panel(box);
}

std::vector<int> EcologyTool::counts() const {
    std::vector<int> out;
    for (const Quadrat& q : thrown_) out.push_back(field_.count(q));
    return out;
}

void EcologyTool::rebuild() {
    fill();
    screen_->refresh();
}

void EcologyTool::fill() {
    // Pyramids.
    const PyramidChain& chain = pyramidChains()[std::size_t(chain_)];
    if (auto* c = static_cast<Choices<int>*>(chainSwitch_.data())) c->setSelected(chain_);
    if (auto* k = static_cast<Choices<PyramidKind>*>(kindSwitch_.data())) k->setSelected(kind_);
    if (energySliders_) energySliders_->setVisible(kind_ == PyramidKind::energy);
    if (energyRow_) energyRow_->setValue(energy_, count(energy_) + QStringLiteral(" kJ"));
    if (percentRow_) percentRow_->setValue(percent_, count(percent_) + QStringLiteral("%"));
    if (levelsPanel_) {
        membersLabel_->setText(chain.members.join(QStringLiteral(" → ")));
        const std::vector<double> values = chain.values(kind_, energy_, percent_);
        for (int i = 0; i < 4; ++i) {
            if (!levelLines_[std::size_t(i)]) continue;
            QString value = levelValue(kind_, values[std::size_t(i)]);
            if (kind_ == PyramidKind::energy && i > 0)
                value = count(values[std::size_t(i - 1)]) + QStringLiteral(" × ") + count(percent_) + QStringLiteral("% = ") +
                        value;
            levelLines_[std::size_t(i)]->setLabel(chain.members[i] + QStringLiteral(" (") + levelName(i + 1) + QStringLiteral(")"));
            levelLines_[std::size_t(i)]->setText(value);
        }
    }
    if (pyramidNote_)
        pyramidNote_->setText(kind_ == PyramidKind::energy
                                  ? QStringLiteral("Only a small share of the energy passes up each step; the rest is lost as heat "
                                                   "in respiration, in movement, and in parts that are not eaten or digested. So a "
                                                   "pyramid of energy is always the right way up, and food chains are seldom "
                                                   "longer than four or five links.")
                                  : chain.note);

    // Sampling.
    if (revealButton_)
        revealButton_->setText(reveal_ ? QStringLiteral("Hide the true number") : QStringLiteral("Show the true number"));
    if (countsLine_) {
        const std::vector<int> c = counts();
        QStringList digits;
        for (int n : c) digits << QString::number(n);
        const double mean = meanOf(c);
        countsLine_->setText(digits.isEmpty() ? QStringLiteral("no quadrats yet") : digits.join(QStringLiteral(", ")));
        const bool any = !c.empty();
        meanLine_->setVisible(any);
        estimateLine_->setVisible(any);
        plantsTile_->setVisible(any);
        if (any) {
            const QString sum = c.size() == 1 ? digits.front() : QStringLiteral("(") + digits.join(QStringLiteral(" + ")) + u')';
            meanLine_->setText(sum + QStringLiteral(" ÷ ") + QString::number(c.size()) + QStringLiteral(" = ") + count(mean));
            estimateLine_->setText(count(mean) + QStringLiteral(" × 200 = ") + count(mean * 200) + QStringLiteral(" plants"));
            plantsTile_->setValue(count(std::round(mean * 200)));
        }
        actualTile_->setValue(QString::number(field_.plants.size()));
        actualTile_->setVisible(reveal_);
    }
    if (markedLine_) {
        if (firstRow_) firstRow_->setValue(first_, QString::number(first_));
        if (secondRow_) secondRow_->setValue(second_, QString::number(second_));
        catchAgainButton_->setEnabled(marked_.has_value());
        markedLine_->setText(marked_ ? QString::number(first_) + QStringLiteral(" fish") : QStringLiteral("not yet"));
        secondLine_->setText(recaught_ ? QString::number(second_) + QStringLiteral(" fish, ") + QString::number(*recaught_) +
                                             QStringLiteral(" of them marked")
                                       : QStringLiteral("not yet"));
        const bool divides = recaught_ && *recaught_ > 0;
        lincolnLine_->setVisible(divides);
        fishTile_->setVisible(divides);
        noDivision_->setVisible(recaught_ && *recaught_ == 0);
        if (divides) {
            const double e = lincoln(first_, second_, *recaught_);
            lincolnLine_->setText(QString::number(first_) + QStringLiteral(" × ") + QString::number(second_) +
                                  QStringLiteral(" ÷ ") + QString::number(*recaught_) + QStringLiteral(" = ") + count(e));
            fishTile_->setValue(count(std::round(e)));
        }
        actualTile_->setValue(QString::number(pond_.size));
        actualTile_->setVisible(reveal_);
    }

    // Practise: the web above the working for a chains question.
    if (practiceWeb_) {
        const bool withWeb = question().web.has_value();
        practiceWeb_->setVisible(withWeb);
        practiceDivider_->setVisible(withWeb);
        practiceWeb_->update();
    }
}

std::vector<LabControl> EcologyTool::labControls() const {
    auto* self = const_cast<EcologyTool*>(this);
    auto action = [](const char* id, const QString& label, const QString& mode, std::function<void()> run) {
        return LabControl::action({.id = QString::fromUtf8(id), .label = label, .run = std::move(run), .mode = mode});
    };
    LabOptions organisms{{QStringLiteral("none"), QStringLiteral("none")}};
    for (const FoodWeb& w : webs())
        for (const Organism& o : w.organisms) organisms.emplace_back(keyOf(o.key), o.key);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("web"), .label = QStringLiteral("The food web"),
                            .value = [self] { return keyOf(self->web().name); },
                            .options = {{QStringLiteral("grassland"), QStringLiteral("Grassland")},
                                        {QStringLiteral("pond"), QStringLiteral("Pond")}},
                            .set = [self](const QString& v) { self->setWeb(v == QStringLiteral("pond") ? 1 : 0); },
                            .mode = kWebs}),
        LabControl::choice({.id = QStringLiteral("organism"), .label = QStringLiteral("The organism picked"),
                            .value = [self] { return self->organism_ ? keyOf(*self->organism_) : QStringLiteral("none"); },
                            .options = organisms,
                            .set = [self](const QString& v) {
                                std::optional<int> web;
                                std::optional<QString> key;
                                for (int i = 0; i < 2 && !key; ++i)
                                    for (const Organism& o : webs()[std::size_t(i)].organisms)
                                        if (keyOf(o.key) == v) {
                                            web = i;
                                            key = o.key;
                                            break;
                                        }
                                if (web) self->web_ = *web;
                                self->organism_ = key;
                                self->showChains_ = false;
                                if (self->screen_->mode() == kWebs) self->reshape();
                                else self->changed();
                            },
                            .mode = kWebs}),
        action("show_chains", chainsButtonText(), kWebs, [self] { self->toggleChains(); }),
        LabControl::choice({.id = QStringLiteral("chain"), .label = QStringLiteral("The food chain"),
                            .value = [self] { return chainKeys()[std::size_t(self->chain_)]; },
                            .options = {{chainKeys()[0], QStringLiteral("Field")},
                                        {chainKeys()[1], QStringLiteral("Mango tree")},
                                        {chainKeys()[2], QStringLiteral("Parasites")}},
                            .set = [self](const QString& v) {
                                for (int i = 0; i < 3; ++i)
                                    if (chainKeys()[std::size_t(i)] == v) self->setChain(i);
                            },
                            .mode = kPyramids}),
        LabControl::choice({.id = QStringLiteral("kind"), .label = QStringLiteral("The pyramid"),
                            .value = [self] { return kindName(self->kind_); },
                            .options = {{QStringLiteral("numbers"), QStringLiteral("Numbers")},
                                        {QStringLiteral("biomass"), QStringLiteral("Biomass")},
                                        {QStringLiteral("energy"), QStringLiteral("Energy")}},
                            .set = [self](const QString& v) {
                                for (PyramidKind k : {PyramidKind::numbers, PyramidKind::biomass, PyramidKind::energy})
                                    if (kindName(k) == v) self->setKind(k);
                            },
                            .mode = kPyramids}),
        LabControl::number({.id = QStringLiteral("energy"), .label = QStringLiteral("Energy in the producers"),
                            .value = [self] { return self->energy_; }, .min = 1000, .max = 100000, .step = 1000,
                            .set = [self](double v) { self->setEnergy(v); }, .unit = QStringLiteral("kJ"), .mode = kPyramids}),
        LabControl::number({.id = QStringLiteral("percent"), .label = QStringLiteral("Passed on at each step"),
                            .value = [self] { return self->percent_; }, .min = 5, .max = 20, .step = 1,
                            .set = [self](double v) { self->setPercent(v); }, .unit = QStringLiteral("%"), .mode = kPyramids}),
        LabControl::choice({.id = QStringLiteral("method"), .label = QStringLiteral("The method"),
                            .value = [self] { return self->useQuadrats_ ? QStringLiteral("quadrats") : QStringLiteral("recapture"); },
                            .options = {{QStringLiteral("quadrats"), QStringLiteral("Quadrats")},
                                        {QStringLiteral("recapture"), QStringLiteral("Capture–recapture")}},
                            .set = [self](const QString& v) { self->setMethod(v == QStringLiteral("quadrats")); },
                            .mode = kSampling}),
        action("throw", QStringLiteral("Throw a quadrat"), kSampling, [self] { self->throwQuadrat(); }),
        action("new_field", QStringLiteral("A new field"), kSampling, [self] { self->newField(); }),
        LabControl::number({.id = QStringLiteral("first"), .label = QStringLiteral("First catch, marked and released"),
                            .value = [self] { return double(self->first_); }, .min = 10, .max = 80, .step = 1,
                            .set = [self](double v) { self->setFirst(v); }, .mode = kSampling}),
        LabControl::number({.id = QStringLiteral("second"), .label = QStringLiteral("Second catch"),
                            .value = [self] { return double(self->second_); }, .min = 10, .max = 80, .step = 1,
                            .set = [self](double v) { self->setSecond(v); }, .mode = kSampling}),
        action("catch_mark", QStringLiteral("Catch and mark"), kSampling, [self] { self->catchAndMark(); }),
        action("catch_again", QStringLiteral("Catch again"), kSampling, [self] { self->catchAgain(); }),
        action("new_pond", QStringLiteral("A new pond"), kSampling, [self] { self->newPond(); }),
        action("reveal", reveal_ ? QStringLiteral("Hide the true number") : QStringLiteral("Show the true number"), kSampling,
               [self] { self->toggleReveal(); }),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> EcologyTool::labReadings() const {
    const FoodWeb& w = web();
    const QString dash = QStringLiteral("—");
    QString picked = QStringLiteral("none"), eats = dash, eatenBy = dash, without = dash;
    if (organism_) {
        const QString key = *organism_;
        picked = key + QStringLiteral(": ") + w.describe(key);
        eats = w.isProducer(key) ? QStringLiteral("nothing: it makes its own food") : w.food(key).join(QStringLiteral(", "));
        const QStringList by = w.eatenBy(key);
        eatenBy = by.isEmpty() ? QStringLiteral("nothing here: a top consumer") : by.join(QStringLiteral(", "));
        without = w.withoutIt(key).join(u' ');
    }
    const PyramidChain& chain = pyramidChains()[std::size_t(chain_)];
    const std::vector<double> values = chain.values(kind_, energy_, percent_);
    QStringList levels;
    for (int i = 0; i < 4; ++i)
        levels << chain.members[i] + QStringLiteral(" (") + levelName(i + 1) + QStringLiteral("): ") +
                      levelValue(kind_, values[std::size_t(i)]);
    const std::vector<int> c = counts();
    QStringList digits;
    for (int n : c) digits << QString::number(n);
    const double mean = meanOf(c);
    const QString recapture =
        recaught_ ? QString::number(second_) + QStringLiteral(" fish, ") + QString::number(*recaught_) +
                        QStringLiteral(" of them marked")
        : marked_ ? QString::number(first_) + QStringLiteral(" marked and released; not caught again yet")
                  : QStringLiteral("nothing marked yet");
    const QString estimate = recaught_ && *recaught_ > 0
                                 ? QString::number(first_) + QStringLiteral(" × ") + QString::number(second_) +
                                       QStringLiteral(" ÷ ") + QString::number(*recaught_) + QStringLiteral(" = ") +
                                       count(std::round(lincoln(first_, second_, *recaught_)))
                                 : QStringLiteral("not yet");
    const QString truth = !reveal_       ? QStringLiteral("hidden (they can show it)")
                          : useQuadrats_ ? QString::number(field_.plants.size()) + QStringLiteral(" plants")
                                         : QString::number(pond_.size) + QStringLiteral(" fish");
    std::vector<LabReading> readings{
        {.id = QStringLiteral("chains"), .label = QStringLiteral("Food chains in this web"),
         .value = text(QString::number(w.chains().size())), .mode = kWebs, .anchor = webPanel_.data()},
        {.id = QStringLiteral("picked"), .label = QStringLiteral("The organism picked"), .value = text(picked), .mode = kWebs,
         .anchor = webPanel_.data()},
        {.id = QStringLiteral("eats"), .label = QStringLiteral("Eats"), .value = text(eats), .mode = kWebs,
         .anchor = eatsLine_ ? eatsLine_.data() : webPanel_.data()},
        {.id = QStringLiteral("eaten_by"), .label = QStringLiteral("Eaten by"), .value = text(eatenBy), .mode = kWebs,
         .anchor = eatsLine_ ? eatsLine_.data() : webPanel_.data()},
        {.id = QStringLiteral("without"), .label = QStringLiteral("If it were gone"), .value = text(without), .mode = kWebs,
         .anchor = withoutHeading_ ? withoutHeading_.data() : webPanel_.data()},
        {.id = QStringLiteral("levels"), .label = QStringLiteral("The pyramid, level by level"),
         .value = text(levels.join(QStringLiteral("; "))), .mode = kPyramids, .anchor = levelsPanel_.data()},
        {.id = QStringLiteral("quadrat_counts"), .label = QStringLiteral("Plants in each quadrat"),
         .value = text(digits.isEmpty() ? QStringLiteral("no quadrats yet") : digits.join(QStringLiteral(", "))),
         .mode = kSampling, .anchor = countsLine_.data()},
        {.id = QStringLiteral("quadrat_estimate"), .label = QStringLiteral("Estimated plants"),
         .value = text(c.empty() ? QStringLiteral("not yet")
                                 : count(mean) + QStringLiteral(" a square metre × 200 m² = ") + count(std::round(mean * 200))),
         .mode = kSampling, .anchor = plantsTile_.data()},
        {.id = QStringLiteral("recapture"), .label = QStringLiteral("Second catch"), .value = text(recapture), .mode = kSampling,
         .anchor = secondLine_.data()},
        {.id = QStringLiteral("estimate"), .label = QStringLiteral("Estimated fish"), .value = text(estimate), .mode = kSampling,
         .anchor = fishTile_.data()},
        {.id = QStringLiteral("true_number"), .label = QStringLiteral("The true number"), .value = text(truth), .mode = kSampling,
         .anchor = revealButton_.data()},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> EcologyTool::labDemos() const {
    return {
        {QStringLiteral("A food web, and life without the snakes"),
         {demoStep("A grassland food web. The arrows point from the food to the feeder: the way the energy flows.",
                   {{"mode", "webs"}, {"web", "grassland"}}, nullptr, "chains"),
          demoStep("Grasshoppers eat grass and maize: herbivores, the primary consumers.", {{"organism", "grasshopper"}}, nullptr,
                   "picked"),
          demoStep("Snakes eat toads, lizards, rats and grasscutters. Depending on the chain they feed at level 3 or 4: "
                   "secondary or tertiary consumers.",
                   {{"organism", "snake"}}, nullptr, "picked", "think"),
          demoStep("Take the snakes away: toads, lizards, rats and grasscutters would increase at first, and hawks would eat "
                   "more of their other food.",
                   {}, nullptr, "without"),
          demoStep("Every chain starts with a producer, a green plant making its own food, and few chains run past four or "
                   "five links.",
                   {{"organism", "grass"}}, nullptr, "picked", "proud")}},
        {QStringLiteral("Pyramids of numbers, biomass and energy"),
         {demoStep("A field: 6,000 grass plants feed 300 grasshoppers, 12 toads and 1 snake. Fewer, larger animals at each "
                   "level: the pyramid of numbers is the right way up.",
                   {{"mode", "pyramids"}, {"chain", "field"}, {"kind", "numbers"}}, nullptr, "levels"),
          demoStep("A mango tree: one tree feeds 3,000 caterpillars, so this pyramid of numbers is narrow at the bottom.",
                   {{"chain", "mango"}}, nullptr, "levels", "think"),
          demoStep("By mass, though, the tree outweighs them all: its pyramid of biomass is the right way up.",
                   {{"kind", "biomass"}}, nullptr, "levels"),
          demoStep("Energy: 10,000 kJ in the producers, and only about 10% passed up each step. The rest is lost as heat in "
                   "respiration, in movement, and in parts not eaten.",
                   {{"kind", "energy"}, {"energy", "10000"}, {"percent", "10"}}, nullptr, "levels"),
          demoStep("By the fourth level only 10 kJ is left. A pyramid of energy is always the right way up, and that is why "
                   "food chains are short.",
                   {}, nullptr, "levels", "proud")}},
        {QStringLiteral("Estimating a population"),
         {demoStep("A pond with too many fish to count. Catch 40, mark them and let them go.",
                   {{"mode", "sampling"}, {"method", "recapture"}, {"first", "40"}}, "catch_mark", nullptr),
          demoStep("Later, catch 40 again and count how many carry a mark.", {{"second", "40"}}, "catch_again", "recapture"),
          demoStep("The Lincoln index: population = first catch × second catch ÷ marked fish caught again. It holds if the "
                   "marked fish mix back in, and none are born, die or move away in between.",
                   {}, nullptr, "estimate", "think"),
          demoStep("For plants, use quadrats: throw 1 m² frames at random, count the plants in each, and multiply the mean by "
                   "the area of the field.",
                   {{"method", "quadrats"}}, "throw", "quadrat_estimate"),
          demoStep("Throw more, and the estimate improves: plants grow in patches, so a few quadrats can land all in a patch or "
                   "all between.",
                   {}, "throw", "quadrat_estimate", "proud")}},
    };
}

} // namespace qb::ecology
