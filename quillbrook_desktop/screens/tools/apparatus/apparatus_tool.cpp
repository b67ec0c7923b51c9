#include "quillbrook_desktop/screens/tools/apparatus/apparatus_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_paint.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCheckBox>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qb::apparatus {

namespace {

const QString kApparatus = QStringLiteral("apparatus");
const QString kMeasuring = QStringLiteral("measuring");
const QString kGases = QStringLiteral("gases");
const QString kPractise = QStringLiteral("practise");
constexpr QRgb kTileInk = 0xFF0E1233;
constexpr QRgb kGreen = 0xFF05603A;
constexpr QRgb kRed = 0xFFC01048;

QColor tint(QRgb c) { return QColor::fromRgba(c); }

const std::array<std::pair<const char*, const char*>, 3> kEyes{
    {{"above", "Eye above"}, {"level", "Eye level"}, {"below", "Eye below"}}};

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

Json text(const QString& value) { return Json(value.toStdString()); }

} // namespace

ApparatusTool::ApparatusTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    item_ = *apparatusIndex(QStringLiteral("burette"));
    practice_ = new PracticeState(ownQuestionRules<ApparatusQuestion>({.form = PracticeForm::ChoiceOnly}), seed, this);
    watch(practice_);

    screen_ = new ToolScreen(
        {.title = QStringLiteral("Laboratory apparatus"),
         .subtitle = QStringLiteral("Name the apparatus and its use, read scales without parallax error, and prepare, collect, "
                                    "dry and test gases"),
         .colour = tint(kToolColour),
         .icon = QStringLiteral("science"),
         .modes = {{.name = kApparatus, .label = QStringLiteral("Apparatus"), .left = [this] { return apparatusLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintGallery(p, s); })},
                   {.name = kMeasuring, .label = QStringLiteral("Measuring"), .left = [this] { return measuringLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintScale(p, s); })},
                   {.name = kGases, .label = QStringLiteral("Gases"), .left = [this] { return gasesLeft(); },
                    .right = [this] { return gasesRight(); }},
                   practiseMode(*practice_)},
         .onModeChanged =
             [this](const QString& mode) {
                 hookCanvas();
                 if (mode == kGases) restartFill();
                 else frames_.stop();
                 changed();
             }},
        this);
    fillTool(this, screen_);
    hookCanvas();
}

ApparatusTool::~ApparatusTool() {
    frames_.stop();
    labDetach();
}

ToolCanvas* ApparatusTool::gasCanvas() const { return gasCanvas_; }

void ApparatusTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

// --- State ------------------------------------------------------------------

void ApparatusTool::pick(int index) {
    if (index < 0 || index >= int(apparatusTable().size()) || index == item_) return;
    item_ = index;
    changed();
}

void ApparatusTool::tapGallery(const QPointF& point, const QSizeF& canvas) {
    if (const auto hit = galleryHit(canvas, point)) pick(*hit);
}

void ApparatusTool::setScale(int index) {
    if (index < 0 || index >= int(labScales().size()) || index == scale_) return;
    scale_ = index;
    changed();
}

double ApparatusTool::levelOf(const LabScale& scale) const {
    const auto index = scaleIndex(scale.id);
    return index ? levels_[std::size_t(*index)] : 0;
}

void ApparatusTool::setLevel(const LabScale& scale, double value) {
    const auto index = scaleIndex(scale.id);
    if (!index) return;
    const double stored = storedLevel(scale, value);
    if (stored == levels_[std::size_t(*index)]) return;
    levels_[std::size_t(*index)] = stored;
    changed();
}

void ApparatusTool::setEye(const QString& eye) {
    if (eye == eye_) return;
    for (const auto& [key, label] : kEyes)
        if (eye == QLatin1String(key)) {
            eye_ = eye;
            changed();
        }
}

void ApparatusTool::setGas(int index) {
    if (index < 0 || index >= int(labGases().size()) || index == gas_) return;
    gas_ = index;
    restartFill();
    changed();
}

void ApparatusTool::setDry(bool dry) {
    if (dry == dry_) return;
    dry_ = dry;
    restartFill();
    changed();
}

void ApparatusTool::restartFill() {
    // The set-up fills again from an empty vessel whenever the gas or the
    // drying changes, and when the gases page opens.
    frames_.stop();
    fill_ = 0;
    ++fillStarts_;
    if (screen_ && screen_->mode() == kGases) frames_.start();
}

void ApparatusTool::setFill(double t) {
    frames_.stop();
    fill_ = std::isfinite(t) ? safeClamp(t, 0, 1) : 1;
    if (gasCanvas_) gasCanvas_->update();
}

void ApparatusTool::onFrame(qint64 elapsedMs) {
    const double progress = safeClamp(double(elapsedMs) / kFillMs, 0, 1);
    fill_ = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress);
    if (progress >= 1) frames_.stop();
    // Only the set-up moves.
    if (gasCanvas_) gasCanvas_->update();
}

void ApparatusTool::hookCanvas() {
    if (screen_ && screen_->canvas()) screen_->canvas()->installEventFilter(this);
}

bool ApparatusTool::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && screen_ && watched == screen_->canvas() &&
        screen_->mode() == kApparatus) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) tapGallery(mouse->position(), QSizeF(screen_->canvas()->size()));
    }
    return View::eventFilter(watched, event);
}

// --- Drawings ---------------------------------------------------------------

void ApparatusTool::paintGallery(QPainter& p, const QSizeF& size) {
    paintGalleryFrame(p, size, item_, galleryLayer_);
}

void ApparatusTool::paintScale(QPainter& p, const QSizeF& size) {
    const QString key = scale().id + u'|' + layerKey({level()}) + u'|' + eye_;
    scaleLayer_.paint(p, QRectF(QPointF(0, 0), size), key,
                      [&](QPainter& q) { apparatus::paintScale(q, size, scale(), level(), eye_); });
}

void ApparatusTool::paintGas(QPainter& p, const QSizeF& size) {
    paintGasFrame(p, size, gas(), dry_, fill_, gasLayer_);
}

// --- The columns ------------------------------------------------------------

QList<QWidget*> ApparatusTool::apparatusLeft() {
    shown_.clear();
    const QColor tool = tint(kToolColour);
    nameTile_ = new ResultTile(QStringLiteral("Apparatus"), {}, std::nullopt, tool);
    useTile_ = new ResultTile(QStringLiteral("Use"), {}, QString(), tint(kTileInk));
    QList<QWidget*> chips;
    for (int i = 0; i < int(apparatusTable().size()); ++i)
        chips.append(sectionChip(apparatusTable()[std::size_t(i)].name, i == item_, [this, i] { pick(i); }));
    itemChips_ = choiceSection(QStringLiteral("PICK ONE (OR TAP IT IN THE PICTURE)"), chips);
    show();
    return {stackedColumn({{0, new Panel(stackedColumn({{0, nameTile_}, {0, dividerBand()}, {0, useTile_}}))},
                           {10, itemChips_}})};
}

SliderRow* ApparatusTool::levelSlider() {
    const LabScale& s = scale();
    const LevelRange range = levelRange(s);
    sliderScale_ = scale_;
    const int index = scale_;
    return new SliderRow({.label = range.label, .value = level(), .min = range.min, .max = range.max,
                          .divisions = range.divisions, .unit = QString(), .colour = tint(kToolColour),
                          .valueText = s.show(level()), .onChanged = [this, index](double v) {
                              setLevel(labScales()[std::size_t(index)], v);
                          }});
}

QList<QWidget*> ApparatusTool::measuringLeft() {
    shown_.clear();
    QList<QWidget*> instruments;
    for (int i = 0; i < int(labScales().size()); ++i)
        instruments.append(sectionChip(labScales()[std::size_t(i)].name, i == scale_, [this, i] { setScale(i); }));
    instrumentChips_ = choiceSection(QStringLiteral("THE INSTRUMENT"), instruments);
    auto* sliderHolder = new QWidget;
    sliderBox_ = new QVBoxLayout(sliderHolder);
    sliderBox_->setContentsMargins(0, 0, 0, 0);
    slider_ = levelSlider();
    sliderBox_->addWidget(slider_);
    QList<QWidget*> eyes;
    for (const auto& [key, label] : kEyes) {
        const QString value = QString::fromLatin1(key);
        eyes.append(sectionChip(QString::fromLatin1(label), value == eye_, [this, value] { setEye(value); }));
    }
    eyeChips_ = choiceSection(QStringLiteral("YOUR EYE"), eyes);
    seenTile_ = new ResultTile(QStringLiteral("Your reading"), {}, QString(), tint(kGreen));
    trueTile_ = new ResultTile(QStringLiteral("The true reading"), {}, std::nullopt, tint(kTileInk));
    howText_ = wrapping({}, Qb::small());
    howMark_ = new LabMark(QStringLiteral("How to read it"), howText_);
    show();
    return {stackedColumn({{0, instrumentChips_},
                           {0, sliderHolder},
                           {10, eyeChips_},
                           {0, new Panel(stackedColumn({{0, seenTile_}, {0, dividerBand()}, {0, trueTile_}}))},
                           {10, howMark_}})};
}

QList<QWidget*> ApparatusTool::gasesLeft() {
    shown_.clear();
    QList<QWidget*> chips;
    for (int i = 0; i < int(labGases().size()); ++i)
        chips.append(sectionChip(labGases()[std::size_t(i)].name, i == gas_, [this, i] { setGas(i); }));
    gasChips_ = choiceSection(QStringLiteral("THE GAS"), chips);
    drySwitch_ = new QCheckBox(QStringLiteral("Dry the gas first"));
    drySwitch_->setChecked(dry_);
    connect(drySwitch_, &QCheckBox::toggled, this, [this](bool on) { setDry(on); });
    methodTile_ = new ResultTile(QStringLiteral("Collected by"), {}, QString(), tint(kToolColour));
    drierTile_ = new ResultTile(QStringLiteral("Dried with"), {}, std::nullopt, tint(kTileInk));
    testTile_ = new ResultTile(QStringLiteral("Test"), {}, QString(), tint(kTileInk));
    show();
    return {stackedColumn({{0, gasChips_},
                           {0, drySwitch_},
                           {10, new Panel(stackedColumn({{0, methodTile_},
                                                         {0, dividerBand()},
                                                         {0, drierTile_},
                                                         {0, dividerBand()},
                                                         {0, testTile_}}))}})};
}

QWidget* ApparatusTool::gasesRight() {
    reagents_ = wrapping({}, Qb::small());
    equation_ = new ScriptText;
    equation_->setSize(19);
    equation_->setWeight(700);
    equation_->setColour(tint(kTileInk));
    auto* preparation = new LabMark(QStringLiteral("Preparation"),
                                    stackedColumn({{0, new StyledLabel(QStringLiteral("PREPARATION"), Qb::label())},
                                                   {4, reagents_},
                                                   {4, equation_}}));
    gasCanvas_ = new ToolCanvas(areaPainter([this](QPainter& p, const QSizeF& s) { paintGas(p, s); }));
    gasCanvas_->setMinimumHeight(260);
    gasCanvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(preparation);
    box->addSpacing(8);
    box->addWidget(gasCanvas_, 1);
    shown_.clear();
    return column;
}

void ApparatusTool::rebuild() {
    // The drawings follow the same state: repaint only when it moved.
    if (show()) {
        screen_->refresh();
        if (gasCanvas_) gasCanvas_->update();
    }
}

bool ApparatusTool::show() {
    const QString state = QStringList{screen_ ? screen_->mode() : QString(), QString::number(item_), QString::number(scale_),
                                      layerKey({levels_[0], levels_[1], levels_[2]}), eye_, QString::number(gas_),
                                      dry_ ? QStringLiteral("dry") : QStringLiteral("wet")}
                              .join(u'/');
    if (state == shown_) return false;
    shown_ = state;

    const Apparatus& a = item();
    if (nameTile_) nameTile_->setValue(a.name);
    if (useTile_) {
        useTile_->setValue(a.use);
        useTile_->setNote(a.note);
    }
    if (itemChips_) markChosen(itemChips_, a.name);

    const LabScale& s = scale();
    if (instrumentChips_) markChosen(instrumentChips_, s.name);
    if (eyeChips_)
        for (const auto& [key, label] : kEyes)
            if (eye_ == QLatin1String(key)) markChosen(eyeChips_, QString::fromLatin1(label));
    if (sliderBox_ && sliderScale_ != scale_) {
        // A fresh slider for another instrument.
        if (slider_) slider_->deleteLater();
        slider_ = levelSlider();
        sliderBox_->addWidget(slider_);
    } else if (slider_) {
        slider_->setValue(level(), s.show(level()));
    }
    const bool right = eye_ == QLatin1String("level");
    if (seenTile_) {
        seenTile_->setValue(s.show(seen()));
        seenTile_->setNote(readingNote(s, eye_, level()));
        seenTile_->setColour(tint(right ? kGreen : kRed));
    }
    if (trueTile_) trueTile_->setValue(s.show(level()));
    if (howText_) howText_->setText(s.how());

    const LabGas& g = gas();
    if (gasChips_) markChosen(gasChips_, g.name);
    if (drySwitch_) {
        const QSignalBlocker quiet(drySwitch_);
        drySwitch_->setChecked(dry_);
    }
    if (methodTile_) {
        methodTile_->setValue(collectLabel(g.collect(dry_)));
        methodTile_->setNote(gasMethodNote(g, dry_));
    }
    if (drierTile_) {
        drierTile_->setValue(firstUpper(g.drier));
        drierTile_->setNote(g.note.isEmpty() ? std::nullopt : std::optional<QString>(g.note));
    }
    if (testTile_) {
        testTile_->setValue(testHeadline(g.test));
        testTile_->setNote(g.test);
    }
    if (reagents_) reagents_->setText(g.reagents);
    if (equation_) equation_->setText(g.equation);
    return true;
}

// --- The lab ----------------------------------------------------------------

std::vector<LabControl> ApparatusTool::labControls() const {
    auto* self = const_cast<ApparatusTool*>(this);
    LabOptions items, instruments, eyes, gases;
    for (const Apparatus& a : apparatusTable()) items.emplace_back(a.id, a.name);
    for (const LabScale& s : labScales()) instruments.emplace_back(s.id, s.name);
    for (const auto& [key, label] : kEyes) eyes.emplace_back(QString::fromLatin1(key), QString::fromLatin1(label));
    for (const LabGas& g : labGases()) gases.emplace_back(g.id, g.name);
    const auto level = [self](const char* id, int index) {
        const LabScale& s = labScales()[std::size_t(index)];
        const LevelRange range = levelRange(s);
        return LabControl::number({.id = QString::fromLatin1(id), .label = range.label,
                                   .value = [self, index] { return self->levels_[std::size_t(index)]; }, .min = range.min,
                                   .max = range.max, .step = range.step,
                                   .set = [self, index](double v) { self->setLevel(labScales()[std::size_t(index)], v); },
                                   .unit = s.unit, .mode = kMeasuring});
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("item"), .label = QStringLiteral("The apparatus"),
                            .value = [self] { return self->item().id; }, .options = items,
                            .set = [self](const QString& v) {
                                if (const auto i = apparatusIndex(v)) self->pick(*i);
                            },
                            .mode = kApparatus}),
        LabControl::choice({.id = QStringLiteral("instrument"), .label = QStringLiteral("The instrument"),
                            .value = [self] { return self->scale().id; }, .options = instruments,
                            .set = [self](const QString& v) {
                                if (const auto i = scaleIndex(v)) self->setScale(*i);
                            },
                            .mode = kMeasuring}),
        level("cylinder_level", 0),
        level("burette_level", 1),
        level("temperature", 2),
        LabControl::choice({.id = QStringLiteral("eye"), .label = QStringLiteral("Your eye"),
                            .value = [self] { return self->eye_; }, .options = eyes,
                            .set = [self](const QString& v) { self->setEye(v); }, .mode = kMeasuring}),
        LabControl::choice({.id = QStringLiteral("gas"), .label = QStringLiteral("The gas"),
                            .value = [self] { return self->gas().id; }, .options = gases,
                            .set = [self](const QString& v) {
                                if (const auto i = gasIndex(v)) self->setGas(*i);
                            },
                            .mode = kGases}),
        LabControl::toggle({.id = QStringLiteral("dry"), .label = QStringLiteral("Dry the gas first"),
                            .value = [self] { return self->dry_; }, .set = [self](bool on) { self->setDry(on); },
                            .mode = kGases}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> ApparatusTool::labReadings() const {
    QObject* bench = screen_ ? static_cast<QObject*>(screen_->panel()) : nullptr;
    const Apparatus& a = item();
    const LabScale& s = scale();
    const LabGas& g = gas();
    std::vector<LabReading> readings{
        {.id = QStringLiteral("name"), .label = QStringLiteral("Apparatus"), .value = text(a.name), .mode = kApparatus},
        {.id = QStringLiteral("use"), .label = QStringLiteral("Use"), .value = text(a.use + u' ' + a.note), .mode = kApparatus},
        {.id = QStringLiteral("gallery"), .label = QStringLiteral("The apparatus"),
         .value = text(QStringLiteral("All ") + QString::number(apparatusTable().size()) + QStringLiteral(" pieces drawn; ") +
                       a.name + QStringLiteral(" picked out")),
         .mode = kApparatus, .anchor = bench},
        {.id = QStringLiteral("reading"), .label = QStringLiteral("Your reading"),
         .value = text(s.show(seen()) + QStringLiteral(". ") + readingNote(s, eye_, level())), .mode = kMeasuring},
        {.id = QStringLiteral("true_value"), .label = QStringLiteral("The true reading"), .value = text(s.show(level())),
         .mode = kMeasuring},
        {.id = QStringLiteral("how"), .label = QStringLiteral("How to read it"), .value = text(s.how()), .mode = kMeasuring},
        {.id = QStringLiteral("scale_view"), .label = QStringLiteral("The scale"),
         .value = text(QStringLiteral("the ") + s.name.toLower() +
                       QStringLiteral(" and, enlarged, the level with your eye and the line of sight")),
         .mode = kMeasuring, .anchor = bench},
        {.id = QStringLiteral("preparation"), .label = QStringLiteral("Preparation"),
         .value = text(g.reagents + u' ' + g.equation), .mode = kGases},
        {.id = QStringLiteral("method"), .label = QStringLiteral("Collected by"),
         .value = text(collectLabel(g.collect(dry_)) + QStringLiteral(". ") + gasMethodNote(g, dry_)), .mode = kGases},
        {.id = QStringLiteral("drying"), .label = QStringLiteral("Dried with"),
         .value = text(g.drier + QStringLiteral(". ") + g.note), .mode = kGases},
        {.id = QStringLiteral("test"), .label = QStringLiteral("Test"), .value = text(g.test), .mode = kGases},
        {.id = QStringLiteral("setup"), .label = QStringLiteral("The set-up"),
         .value = text(QStringLiteral("the flask, ") + (dry_ ? QStringLiteral("the drying agent, ") : QString()) +
                       QStringLiteral("the delivery tube and the collection, the gas filling the jar")),
         .mode = kGases, .anchor = bench},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> ApparatusTool::labDemos() const {
    return {
        {QStringLiteral("Glassware for volumes"),
         {demoStep("A burette delivers a volume you choose, accurately: read it before and after, to 0.05 cm³.",
                   {{"mode", "apparatus"}, {"item", "burette"}}, nullptr, "use"),
          demoStep("A pipette measures one fixed volume, such as 25.0 cm³, accurately.", {{"item", "pipette"}}, nullptr, "use",
                   "think"),
          demoStep("A volumetric flask makes up a solution of exact volume; a measuring cylinder gives only rough volumes.",
                   {{"item", "volumetric"}}, nullptr, "gallery", "proud")}},
        {QStringLiteral("Parallax error"),
         {demoStep("30.0 cm³ of water in a measuring cylinder. Eye level with the bottom of the meniscus: 30.0.",
                   {{"mode", "measuring"}, {"instrument", "cylinder"}, {"cylinder_level", "30"}, {"eye", "level"}}, nullptr,
                   "reading"),
          demoStep("Eye above: the line of sight meets the scale higher up, and the reading comes out too high.",
                   {{"eye", "above"}}, nullptr, "scale_view", "think"),
          demoStep("On a burette the numbers grow downwards, so the same mistake reads too low.",
                   {{"instrument", "burette"}, {"burette_level", "23.45"}}, nullptr, "reading", "proud")}},
        {QStringLiteral("Collecting gases"),
         {demoStep("Hydrogen hardly dissolves in water, so it is collected over water: it pushes the water out of the jar.",
                   {{"mode", "gases"}, {"gas", "hydrogen"}, {"dry", "false"}}, nullptr, "setup"),
          demoStep("Ammonia dissolves very well and is lighter than air: upward delivery into an upside-down jar, dried with "
                   "quicklime.",
                   {{"gas", "ammonia"}, {"dry", "true"}}, nullptr, "drying", "think"),
          demoStep("Carbon dioxide is denser than air: downward delivery, the gas filling the jar from the bottom.",
                   {{"gas", "co2"}, {"dry", "false"}}, nullptr, "method", "proud")}},
    };
}

} // namespace qb::apparatus
