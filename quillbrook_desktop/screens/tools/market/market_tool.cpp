#include "quillbrook_desktop/screens/tools/market/market_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/market/market_paint.h"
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

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb::market {

namespace {

constexpr QRgb kMarketGold = 0xFFA16207;
constexpr QRgb kTextInk = 0xFF0E1233;

const QString kMarketMode = QStringLiteral("market");
const QString kControlsMode = QStringLiteral("controls");
const QString kElasticityMode = QStringLiteral("elasticity");
const QString kPractiseMode = QStringLiteral("practise");

const std::array<const char*, 4> kFieldIds{"x1", "x2", "q1", "q2"};

QColor argb(QRgb c) { return QColor::fromRgba(c); }
Json jsonText(const QString& text) { return Json(text.toStdString()); }

QString shiftText(double units) {
    const int whole = int(std::lround(units));
    return (whole > 0 ? QStringLiteral("+") : QString()) + QString::number(whole) + QStringLiteral(" units");
}

QString controlLabel(bool maximum) {
    return maximum ? QStringLiteral("Maximum price (a ceiling)") : QStringLiteral("Minimum price (a floor)");
}

QString capitals(const QString& s) { return s.toUpper(); }

// The working lines of the shifted market: 14 px, line height 1.55.
StyledLabel* workingText() {
    auto* label = new StyledLabel({}, Qb::text(argb(kTextInk)).withHeight(1.55));
    label->setWordWrap(true);
    return label;
}

// The lines that tell what a control on the starting market does.
struct ControlWords {
    QString headline;  // the shortage or surplus line; empty when it does not bind
    QString body;
};

ControlWords controlWords(const PriceControl& c) {
    const Market& m = kStartMarket;
    const QString p = priceText(m.price());
    if (!c.bindsOn(m))
        return {{},
                "The equilibrium price is " + p + ". A "
                    + (c.maximum ? QStringLiteral("maximum price above") : QStringLiteral("minimum price below"))
                    + " it changes nothing: the market clears at " + p + "."};
    const QString qd = num2(m.demandAt(c.price));
    const QString qs = num2(m.supplyAt(c.price));
    const QString gap = num2(c.gapOn(m));
    if (c.maximum)
        return {"Shortage (excess demand): " + qd + " − " + qs + " = " + gap,
                "Set below the equilibrium of " + p
                    + ", to protect buyers. Less is supplied than is wanted, so expect queues, rationing, hoarding and "
                      "a black market."};
    return {"Surplus (excess supply): " + qs + " − " + qd + " = " + gap,
            "Set above the equilibrium of " + p
                + ", to protect producers (or workers, as a minimum wage). More is supplied than is bought: the "
                  "government may buy and store the surplus."};
}

QString promptFor(ElasticityKind kind) {
    return "Give both values of each, the first not zero, and a change in the " + elasticityInfo(kind).cause + ".";
}

} // namespace

MarketTool::MarketTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<MarketQuestion>({.shortTheirAnswer = true,
                                                                    .questionAnswerReading = false,
                                                                    .workingAfterWrong = false,
                                                                    .workingAfterPick = true,
                                                                    .choiceAnswerLine = false}),
                                  seed, this);
    watch(practice_);

    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have answered, or ask to be shown.");
    PracticeLook look{.texts = texts,
                      .verdict = [](const PracticeState& state) {
                          if (state.right().value_or(false)) return QStringLiteral("Right.");
                          return state.question().isChoice() ? QStringLiteral("Not quite.")
                                                             : QStringLiteral("Not quite. Try again, or use Show me.");
                      },
                      .fieldAffixes = [](const PracticeQuestion& q) {
                          return std::pair<QString, QString>(q.unit == QStringLiteral("₦") ? QStringLiteral("₦ ") : QString(),
                                                             QString());
                      },
                      .rightFill = 0xFFDCFCE7,
                      .wrongFill = 0xFFFFF1F3};
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Demand and supply"),
         .subtitle = QStringLiteral("Shift the curves and find the new equilibrium, price controls, elasticity, and questions"),
         .colour = argb(kMarketGold),
         .icon = QStringLiteral("ssid_chart"),
         .modes = {{.name = kMarketMode,
                    .label = QStringLiteral("Market"),
                    .left = [this] { return marketLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        const Drawn d = drawn(kMarketMode);
                        paintMarket(p, size, d.now, d.before, d.control);
                    })},
                   {.name = kControlsMode,
                    .label = QStringLiteral("Controls"),
                    .left = [this] { return controlsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        const Drawn d = drawn(kControlsMode);
                        paintMarket(p, size, d.now, d.before, d.control);
                    })},
                   {.name = kElasticityMode,
                    .label = QStringLiteral("Elasticity"),
                    .left = [this] { return elasticityLeft(); },
                    .right = [this] { return elasticityRight(); }},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

MarketTool::~MarketTool() { labDetach(); }

MarketTool::Drawn MarketTool::drawn(const QString& mode) const {
    if (mode == kControlsMode) return {kStartMarket, std::nullopt, control_};
    return {now(), shifted() ? std::optional<Market>(kStartMarket) : std::nullopt, std::nullopt};
}

MarketDiagram MarketTool::diagram(const QString& mode, const QSizeF& size) const {
    const Drawn d = drawn(mode);
    return marketDiagram(size.width(), size.height(), d.now, d.before, d.control);
}

void MarketTool::chooseEvent(std::optional<int> index) {
    if (index && (*index < 0 || *index >= int(shocks().size()))) return;
    event_ = index;
    demandShift_ = index ? shocks()[*index].demandShift : 0;
    supplyShift_ = index ? shocks()[*index].supplyShift : 0;
    changed();
}

void MarketTool::setDemandShift(double units) {
    demandShift_ = safeClamp(std::round(units), -30, 30);
    event_.reset();
    changed();
}

void MarketTool::setSupplyShift(double units) {
    supplyShift_ = safeClamp(std::round(units), -30, 30);
    event_.reset();
    changed();
}

void MarketTool::backToStart() {
    demandShift_ = 0;
    supplyShift_ = 0;
    changed();
}

void MarketTool::setControlKind(bool maximum) {
    control_ = {maximum, maximum ? 22.0 : 38.0};
    changed();
}

void MarketTool::setControlPrice(double price) {
    control_.price = safeClamp(std::round(price), 5, 48);
    changed();
}

void MarketTool::setElasticity(ElasticityKind kind) {
    kind_ = kind;
    changed();
}

void MarketTool::setFieldText(Field field, const QString& text) {
    texts_[field] = text;
    if (QLineEdit* view = fields_[field]; view && view->text() != text) view->setText(text);
    if (QLineEdit* view = fields_[field]) view->deselect();
    changed();
}

std::optional<ElasticityFigures> MarketTool::figures() const {
    return elasticityFrom(texts_[X1], texts_[X2], texts_[Q1], texts_[Q2], kind_);
}

QList<QWidget*> MarketTool::marketLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < int(shocks().size()); ++i)
        chips << sectionChip(shocks()[i].name, event_ == i, [this, i] { chooseEvent(i); });
    QWidget* events = kept_.keep(choiceSection(QStringLiteral("WHAT HAPPENS?"), chips), [this](QWidget* section) {
        markChosen(section, event_ ? shocks()[*event_].name : QString());
    });

    auto shiftRow = [this](const char* label, QRgb colour, bool demand) {
        return kept_.keep(new SliderRow({.label = QString::fromUtf8(label),
                                         .min = -30,
                                         .max = 30,
                                         .divisions = 60,
                                         .colour = argb(colour),
                                         .onChanged = [this, demand](double v) {
                                             demand ? setDemandShift(v) : setSupplyShift(v);
                                         }}),
                          [this, demand](SliderRow* row) {
                              const double v = demand ? demandShift_ : supplyShift_;
                              row->setValue(v, shiftText(v));
                          });
    };
    QWidget* demandRow = shiftRow("Demand shifts by", kDemandBlue, true);
    QWidget* supplyRow = shiftRow("Supply shifts by", kSupplyRed, false);
    QPushButton* back = kindButton(QStringLiteral("Back to the start"), ButtonKind::text);
    connect(back, &QPushButton::clicked, this, [this] { backToStart(); });
    QWidget* backRow = kept_.keep(leftAligned(back), [this](QWidget* row) { row->setVisible(shifted()); });

    auto* priceTile = kept_.keep(new ResultTile(QStringLiteral("Equilibrium price"), {}, std::nullopt, argb(kMarketGold)),
                                 [this](ResultTile* tile) {
                                     tile->setValue(priceText(now().price()));
                                     tile->setNote(shifted() ? std::optional<QString>("was " + priceText(kStartMarket.price()))
                                                             : std::nullopt);
                                 });
    auto* quantityTile = kept_.keep(new ResultTile(QStringLiteral("Equilibrium quantity"), {}, std::nullopt, argb(kTextInk)),
                                    [this](ResultTile* tile) {
                                        tile->setValue(num2(now().quantity()));
                                        tile->setNote(shifted() ? std::optional<QString>("was " + num2(kStartMarket.quantity()))
                                                                : std::nullopt);
                                    });
    auto* why = new StyledLabel({}, Qb::text());
    why->setWordWrap(true);
    auto* whyMark = kept_.keep(new LabMark(QStringLiteral("Why"), why), [this, why](LabMark* mark) {
        why->setText(event_ ? shocks()[*event_].explanation : QString());
        mark->setVisible(event_.has_value());
    });
    auto* lines = new QWidget;
    auto* linesBox = new QVBoxLayout(lines);
    linesBox->setContentsMargins(0, 0, 0, 0);
    linesBox->setSpacing(2);
    std::array<StyledLabel*, 4> working{};
    for (auto*& line : working) linesBox->addWidget(line = workingText());
    kept_.keep(lines, [this, working](QWidget*) {
        const QStringList texts = now().working();
        for (int i = 0; i < 4; ++i) working[std::size_t(i)]->setText(texts.value(i));
    });
    auto* results = new Panel(stackedColumn({{0, tilesRow({priceTile, quantityTile})},
                                             {10, whyMark},
                                             {0, dividerBand()},
                                             {0, new StyledLabel(QStringLiteral("THE WORKING"), Qb::label())},
                                             {8, new LabMark(QStringLiteral("The curves now"), lines)}}));
    return {events, demandRow, supplyRow, backRow, stackedColumn({{10, results}})};
}

QList<QWidget*> MarketTool::controlsLeft() {
    auto* kind = kept_.keep(new Choices<bool>({{true, QStringLiteral("Maximum price")}, {false, QStringLiteral("Minimum price")}},
                                              control_.maximum, [this](const bool& maximum) { setControlKind(maximum); }),
                            [this](Choices<bool>* choices) { choices->setSelected(control_.maximum); });
    auto* priceRow = kept_.keep(new SliderRow({.label = controlLabel(control_.maximum),
                                               .min = 5,
                                               .max = 48,
                                               .divisions = 43,
                                               .colour = argb(kMarketGold),
                                               .onChanged = [this](double v) { setControlPrice(v); }}),
                                [this](SliderRow* row) {
                                    if (row->setup().label != controlLabel(control_.maximum)) {
                                        SliderRowSetup setup = row->setup();
                                        setup.label = controlLabel(control_.maximum);
                                        row->setSetup(setup);
                                    }
                                    row->setValue(control_.price, priceText(control_.price));
                                });
    auto* qd = kept_.keep(new ResultTile(QStringLiteral("Quantity demanded"), {}, std::nullopt, argb(kTextInk)),
                          [this](ResultTile* tile) { tile->setValue(num2(kStartMarket.demandAt(control_.price))); });
    auto* qs = kept_.keep(new ResultTile(QStringLiteral("Quantity supplied"), {}, std::nullopt, argb(kTextInk)),
                          [this](ResultTile* tile) { tile->setValue(num2(kStartMarket.supplyAt(control_.price))); });
    auto* headline = new StyledLabel({}, Qb::text(argb(kMarketGold)).withSize(16).withWeight(700));
    headline->setWordWrap(true);
    auto* body = new StyledLabel({}, Qb::text());
    body->setWordWrap(true);
    auto* outcome = kept_.keep(new LabMark(QStringLiteral("What it does"), stackedColumn({{0, headline}, {6, body}})),
                               [this, headline, body](LabMark*) {
                                   const ControlWords words = controlWords(control_);
                                   headline->setText(words.headline);
                                   headline->setVisible(!words.headline.isEmpty());
                                   body->setText(words.body);
                               });
    auto* results = new Panel(stackedColumn({{0, tilesRow({qd, qs})}, {12, outcome}}));
    return {kind, stackedColumn({{10, priceRow}}), stackedColumn({{10, results}})};
}

QLineEdit* MarketTool::makeField(Field field) {
    auto* edit = new QLineEdit(texts_[field]);
    edit->setObjectName(QString::fromLatin1(kFieldIds[field]));
    edit->setAccessibleName(field == X1 || field == Q1 ? QStringLiteral("Before") : QStringLiteral("After"));
    edit->setPlaceholderText(edit->accessibleName());
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        texts_[field] = text;
        changed();
    });
    fields_[field] = edit;
    return edit;
}

QList<QWidget*> MarketTool::elasticityLeft() {
    auto* menu = new QComboBox;
    for (ElasticityKind k : elasticityKinds()) menu->addItem(elasticityInfo(k).label);
    connect(menu, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < int(elasticityKinds().size())) setElasticity(elasticityKinds()[i]);
    });
    kept_.keep(menu, [this](QComboBox* box) {
        if (box->currentIndex() != int(kind_)) box->setCurrentIndex(int(kind_));
    });

    auto pair = [this](Field before, Field after, bool cause) {
        auto* heading = kept_.keep(new StyledLabel({}, Qb::label()), [this, cause](StyledLabel* label) {
            const ElasticityInfo& info = elasticityInfo(kind_);
            label->setText("THE " + capitals(cause ? info.cause : info.response));
        });
        auto labelled = [](const QString& label, QLineEdit* edit) {
            return stackedColumn({{0, new StyledLabel(label, Qb::small())}, {4, edit}});
        };
        return stackedColumn({{0, heading},
                              {6, tool_column::row({labelled(QStringLiteral("Before"), makeField(before)),
                                                    labelled(QStringLiteral("After"), makeField(after))})}});
    };
    auto* formula = kept_.keep(tool_column::note({}), [this](StyledLabel* label) {
        const ElasticityInfo& info = elasticityInfo(kind_);
        label->setText("Elasticity = % change in " + info.response + " ÷ % change in " + info.cause
                       + ", each change taken from the original value.");
    });
    return {stackedColumn({{0, new StyledLabel(QStringLiteral("Which elasticity"), Qb::label())},
                           {6, menu},
                           {16, pair(X1, X2, true)},
                           {14, pair(Q1, Q2, false)},
                           {14, formula}})};
}

QWidget* MarketTool::elasticityRight() {
    auto* heading = new StyledLabel({}, Qb::label());
    auto* value = new StyledLabel({}, Qb::big(40, argb(kMarketGold)).withWeight(800));
    auto* valueMark = new LabMark({}, value);
    auto* responseLine = new WorkingLine({}, {});
    auto* causeLine = new WorkingLine({}, {});
    auto* eLine = new WorkingLine(QStringLiteral("Elasticity"), {}, true);
    auto* meaningText = new StyledLabel({}, Qb::text(argb(kTextInk)).withSize(15).withWeight(600).withHeight(1.5));
    meaningText->setWordWrap(true);
    auto* revenue = new StyledLabel({}, Qb::text());
    revenue->setWordWrap(true);
    auto* revenueMark = new LabMark(QStringLiteral("Total revenue"), revenue);
    auto* results = stackedColumn({{0, heading},
                                   {6, valueMark},
                                   {0, dividerBand()},
                                   {0, responseLine},
                                   {6, causeLine},
                                   {6, eLine},
                                   {14, new LabMark(QStringLiteral("What it means"), meaningText)},
                                   {12, revenueMark}});
    auto* prompt = new StyledLabel({}, Qb::text());
    prompt->setWordWrap(true);
    valueView_ = valueMark;
    promptView_ = prompt;

    auto* right = new QWidget;
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(results);
    layout->addWidget(prompt);
    layout->addStretch(1);
    kept_.keep(right, [=, this](QWidget*) {
        const ElasticityInfo& info = elasticityInfo(kind_);
        const auto f = figures();
        results->setVisible(f.has_value());
        prompt->setVisible(!f);
        prompt->setText(promptFor(kind_));
        valueMark->setLabel(info.label);
        if (!f) return;
        heading->setText(capitals(info.label));
        value->setText(num2(f->e));
        responseLine->setLabel("% change in " + info.response);
        responseLine->setText("(" + num2(f->q2) + " − " + num2(f->q1) + ") ÷ " + num2(f->q1) + " × 100 = "
                              + num2(f->responsePct) + "%");
        causeLine->setLabel("% change in " + info.cause);
        causeLine->setText("(" + num2(f->x2) + " − " + num2(f->x1) + ") ÷ " + num2(f->x1) + " × 100 = " + num2(f->causePct)
                           + "%");
        eLine->setText(num2(f->responsePct) + " ÷ " + num2(f->causePct) + " = " + num2(f->e));
        meaningText->setText(meaning(kind_, f->e));
        const bool price = kind_ == ElasticityKind::Price;
        revenueMark->setVisible(price);
        revenue->setText("Total revenue: " + priceText(f->revenueBefore()) + " before, " + priceText(f->revenueAfter())
                         + " after. " + revenueRule(f->e));
    });
    return right;
}

void MarketTool::rebuild() {
    for (int i = 0; i < 4; ++i)
        if (QLineEdit* view = fields_[std::size_t(i)]; view && view->text() != texts_[std::size_t(i)])
            view->setText(texts_[std::size_t(i)]);
    kept_.refresh();
    screen_->refresh();
}

std::vector<LabControl> MarketTool::labControls() const {
    auto* self = const_cast<MarketTool*>(this);
    LabOptions events{{QStringLiteral("none"), QStringLiteral("none")}};
    for (const Shock& s : shocks()) events.emplace_back(s.id, s.name);
    LabOptions kinds;
    for (ElasticityKind k : elasticityKinds()) kinds.emplace_back(elasticityName(k), elasticityInfo(k).label);
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("event"),
                            .label = QStringLiteral("What happens (none: back to the start)"),
                            .value = [self] { return self->event_ ? shocks()[*self->event_].id : QStringLiteral("none"); },
                            .options = events,
                            .set = [self](const QString& id) {
                                const Shock* s = shockById(id);
                                self->chooseEvent(s ? std::optional<int>(int(s - shocks().data())) : std::nullopt);
                            },
                            .mode = kMarketMode}),
        LabControl::number({.id = QStringLiteral("demand_shift"), .label = QStringLiteral("Demand shifts by"),
                            .value = [self] { return self->demandShift_; }, .min = -30, .max = 30, .step = 1,
                            .set = [self](double v) { self->setDemandShift(v); }, .unit = QStringLiteral("units"),
                            .mode = kMarketMode}),
        LabControl::number({.id = QStringLiteral("supply_shift"), .label = QStringLiteral("Supply shifts by"),
                            .value = [self] { return self->supplyShift_; }, .min = -30, .max = 30, .step = 1,
                            .set = [self](double v) { self->setSupplyShift(v); }, .unit = QStringLiteral("units"),
                            .mode = kMarketMode}),
        LabControl::choice({.id = QStringLiteral("control_kind"),
                            .label = QStringLiteral("The control (choosing one starts it at ₦22 or ₦38)"),
                            .value = [self] { return self->control_.maximum ? QStringLiteral("maximum") : QStringLiteral("minimum"); },
                            .options = {{QStringLiteral("maximum"), QStringLiteral("Maximum price")},
                                        {QStringLiteral("minimum"), QStringLiteral("Minimum price")}},
                            .set = [self](const QString& v) { self->setControlKind(v == QStringLiteral("maximum")); },
                            .mode = kControlsMode}),
        LabControl::number({.id = QStringLiteral("price_control"), .label = controlLabel(control_.maximum),
                            .value = [self] { return self->control_.price; }, .min = 5, .max = 48, .step = 1,
                            .set = [self](double v) { self->setControlPrice(v); }, .unit = QStringLiteral("₦"),
                            .mode = kControlsMode}),
        LabControl::choice({.id = QStringLiteral("elasticity"), .label = QStringLiteral("Which elasticity"),
                            .value = [self] { return elasticityName(self->kind_); }, .options = kinds,
                            .set = [self](const QString& v) {
                                if (const auto k = elasticityFromName(v)) self->setElasticity(*k);
                            },
                            .mode = kElasticityMode}),
    };
    for (int i = 0; i < 4; ++i) {
        const auto field = Field(i);
        controls.push_back(LabControl::text({.id = QString::fromLatin1(kFieldIds[std::size_t(i)]),
                                             .label = field == X1 || field == Q1 ? QStringLiteral("Before") : QStringLiteral("After"),
                                             .value = [self, field] { return self->texts_[field]; },
                                             .set = [self, field](const QString& text) { self->setFieldText(field, text); },
                                             .mode = kElasticityMode,
                                             .anchor = fields_[std::size_t(i)].data()}));
    }
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> MarketTool::labReadings() const {
    const Market m = now();
    const Market& start = kStartMarket;
    const auto f = figures();
    const ElasticityInfo& info = elasticityInfo(kind_);
    auto reading = [](const char* id, const QString& label, const QString& value, const QString& mode,
                      QObject* anchor = nullptr) {
        return LabReading{.id = QString::fromUtf8(id), .label = label, .value = jsonText(value), .mode = mode, .anchor = anchor};
    };
    std::vector<LabReading> readings{
        reading("price", QStringLiteral("Equilibrium price"),
                priceText(m.price()) + " (it starts at " + priceText(start.price()) + ")", kMarketMode),
        reading("quantity", QStringLiteral("Equilibrium quantity"),
                num2(m.quantity()) + " (it starts at " + num2(start.quantity()) + ")", kMarketMode),
        reading("curves", QStringLiteral("The curves now"), m.curvesText(), kMarketMode),
        reading("why", QStringLiteral("Why"), event_ ? shocks()[*event_].explanation : QStringLiteral("no event chosen"),
                kMarketMode),
        reading("qd", QStringLiteral("Quantity demanded"), num2(start.demandAt(control_.price)), kControlsMode),
        reading("qs", QStringLiteral("Quantity supplied"), num2(start.supplyAt(control_.price)), kControlsMode),
        reading("outcome", QStringLiteral("What it does"), controlOutcome(control_), kControlsMode),
        reading("value", info.label, f ? num2(f->e) : "needs both values of each, a change in the " + info.cause,
                kElasticityMode, f ? valueView_.data() : promptView_.data()),
        reading("meaning", QStringLiteral("What it means"), f ? meaning(kind_, f->e) : QStringLiteral("—"), kElasticityMode),
        reading("revenue", QStringLiteral("Total revenue"),
                f && kind_ == ElasticityKind::Price
                    ? priceText(f->revenueBefore()) + " before, " + priceText(f->revenueAfter()) + " after"
                    : QStringLiteral("for price elasticity of demand only"),
                kElasticityMode),
    };
    for (auto& r : practice_->labReadings()) readings.push_back(std::move(r));
    return readings;
}

std::vector<LabDemo> MarketTool::labDemos() const {
    return {
        {QStringLiteral("Shifts in demand and supply"),
         {demoStep("A market where demand is Qd = 100 − 2P and supply is Qs = 10 + P. They meet at ₦30, with 40 units "
                   "bought and sold.",
                   {{"mode", "market"}, {"demand_shift", "0"}, {"supply_shift", "0"}}, nullptr, "price"),
          demoStep("Incomes rise, and this is a normal good: demand rises by 21 at every price. The curve shifts right; "
                   "the price rises to ₦37 and the quantity to 47.",
                   {{"event", "income_normal"}}, nullptr, "price", "think"),
          demoStep("Instead, better technology: supply rises by 21 at every price. The price falls to ₦23, and the "
                   "quantity rises to 54.",
                   {{"event", "technology"}}, nullptr, "price"),
          demoStep("A tax on producers is a cost to them: supply falls by 12, the price rises to ₦34, and only 32 are "
                   "sold.",
                   {{"event", "tax"}}, nullptr, "quantity", "proud")}},
        {QStringLiteral("Price controls"),
         {demoStep("A maximum price, a ceiling, of ₦22: set below the equilibrium of ₦30 to protect buyers.",
                   {{"mode", "controls"}, {"control_kind", "maximum"}, {"price_control", "22"}}, nullptr, nullptr),
          demoStep("At ₦22 buyers want 56 but sellers offer only 32: a shortage of 24. Expect queues, rationing and a "
                   "black market.",
                   {}, nullptr, "outcome", "think"),
          demoStep("A minimum price, a floor, of ₦38, above the equilibrium to protect producers: 48 offered, only 24 "
                   "bought, a surplus of 24.",
                   {{"control_kind", "minimum"}, {"price_control", "38"}}, nullptr, "outcome"),
          demoStep("A ceiling above the equilibrium changes nothing: the market still clears at ₦30.",
                   {{"control_kind", "maximum"}, {"price_control", "40"}}, nullptr, "outcome", "proud")}},
        {QStringLiteral("Price elasticity of demand"),
         {demoStep("The price rises from ₦20 to ₦25, and the quantity demanded falls from 100 to 70.",
                   {{"mode", "elasticity"},
                    {"elasticity", "price"},
                    {"x1", "20"},
                    {"x2", "25"},
                    {"q1", "100"},
                    {"q2", "70"}},
                   nullptr, "value"),
          demoStep("That is −30% over +25%: −1.2. More than 1, ignoring the sign, so demand is elastic, and total "
                   "revenue falls, from ₦2,000 to ₦1,750.",
                   {}, nullptr, "meaning", "think"),
          demoStep("Had the quantity fallen only to 90, it would be −10% ÷ 25% = −0.4: inelastic, and revenue would "
                   "rise, to ₦2,250.",
                   {{"q2", "90"}}, nullptr, "value", "proud")}},
    };
}

} // namespace qb::market
