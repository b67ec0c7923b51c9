#include "quillbrook_desktop/screens/tools/nerves/nerves_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/shape_rebuild.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qb::nerves {
namespace {

const QString kReflex = QStringLiteral("reflex");
const QString kEye = QStringLiteral("eye");
const QString kBrain = QStringLiteral("brain");

constexpr quint32 kTool = 0xFF0F766E;

QColor colourOf(quint32 c) { return QColor::fromRgba(c); }

QString objectLabel(bool near) { return near ? QStringLiteral("A near object") : QStringLiteral("A distant object"); }
QString lightLabel(bool bright) { return bright ? QStringLiteral("Bright light") : QStringLiteral("Dim light"); }

// Checks every chip under `chips` whose text is one of `labels`.
void markAllChosen(QWidget* chips, const QStringList& labels) {
    if (!chips) return;
    for (auto* chip : chips->findChildren<QAbstractButton*>()) chip->setChecked(labels.contains(chip->text()));
}


// A card of the brain: its name over its job, tinted when picked; a click
// picks it.
class BrainCard : public QWidget {
public:
    BrainCard(const BrainPart& part, bool picked, std::function<void()> onPick) : onPick_(std::move(onPick)) {
        setFixedWidth(230);
        setCursor(Qt::PointingHandCursor);
        auto* name = new StyledLabel(part.name, Qb::text(colourOf(picked ? kTool : 0xFF0E1233)).withWeight(700));
        auto* job = new StyledLabel(part.job, Qb::small(colourOf(0xFF3B4170)));
        job->setWordWrap(true);
        name->setWordWrap(true);
        auto* panel = new Panel(stackedColumn({{0, name}, {4, job}}), QMargins(12, 12, 12, 12),
                                colourOf(picked ? 0xFFF0FDFA : 0xFFFFFFFF), colourOf(picked ? kTool : 0xFFE3E7F7), 14);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(panel);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onPick_) onPick_();
    }

private:
    std::function<void()> onPick_;
};

// The ruled table of nervous and hormonal coordination.
QWidget* coordinationGrid() {
    auto* grid = new QWidget;
    grid->setAutoFillBackground(true);
    QPalette lines = grid->palette();
    lines.setColor(QPalette::Window, colourOf(0xFFCBD5E1));
    grid->setPalette(lines);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    const auto& rows = coordinationTable();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c) {
            const bool header = r == 0;
            TextStyle style = Qb::text(colourOf(header ? kTool : 0xFF0E1233)).withSize(13.5);
            if (header || c == 0) style = style.withWeight(700);
            auto* cell = new StyledLabel(rows[r][std::size_t(c)], style);
            cell->setWordWrap(true);
            cell->setContentsMargins(8, 6, 8, 6);
            cell->setAutoFillBackground(true);
            QPalette fill = cell->palette();
            fill.setColor(QPalette::Window, colourOf(header ? 0xFFF0FDFA : 0xFFFFFFFF));
            cell->setPalette(fill);
            layout->addWidget(cell, r, c);
        }
    layout->setColumnStretch(0, 11);
    layout->setColumnStretch(1, 10);
    layout->setColumnStretch(2, 10);
    return grid;
}

} // namespace

NervesTool::NervesTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    practice_ = new PracticeState(ownQuestionRules<NerveQuestion>({.form = PracticeForm::ChoiceOnly}), seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Nerves and the eye"),
         .subtitle = QStringLiteral("The reflex arc impulse by impulse, the eye: its parts, focusing near and far, short and long "
                                    "sight, the pupil reflex; and the brain"),
         .colour = colourOf(kTool),
         .icon = QStringLiteral("visibility"),
         .modes = {{.name = kReflex, .label = QStringLiteral("Reflex arc"), .left = [this] { return reflexLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintReflex(p, s, position_, &still_); })},
                   {.name = kEye, .label = QStringLiteral("The eye"), .left = [this] { return eyeLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) {
                        paintEye(p, s, part_, near_, glasses_, bright_, sight_);
                    })},
                   {.name = kBrain, .label = QStringLiteral("Brain"), .left = [this] { return brainLeft(); },
                    .right = [this] { return brainRight(); }},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
    shape_ = shapeKey();
    shownStep_ = step();
}

NervesTool::~NervesTool() {
    frames_.stop();
    labDetach();
}

void NervesTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

int NervesTool::step() const { return std::min(int(std::floor(position_)), 6); }

void NervesTool::fire() {
    frames_.stop();
    position_ = 0;
    frames_.start();  // reports 0 at once
    changed();
}

void NervesTool::goTo(int k) {
    if (k < 0 || k > 6) return;
    frames_.stop();
    position_ = k + 0.999;
    changed();
}

void NervesTool::onFrame(qint64 ms) {
    position_ = safeClamp(double(ms) / kRunMs * 7, 0, 7);
    if (position_ >= 7) frames_.stop();
    if (step() != shownStep_) changed();
    else screen_->refresh();  // only the arc moves within a stage
}

void NervesTool::setPart(EyePart part) {
    part_ = part;
    changed();
}
void NervesTool::setNear(bool near) {
    near_ = near;
    changed();
}
void NervesTool::setGlasses(bool on) {
    glasses_ = on;
    changed();
}
void NervesTool::setBright(bool bright) {
    bright_ = bright;
    changed();
}
void NervesTool::setSight(Sight sight) {
    sight_ = sight;
    changed();
}
void NervesTool::setBrain(int index) {
    if (index < 0 || index >= brainParts().size()) return;
    brain_ = index;
    changed();
}

QString NervesTool::focusText() const { return focusOf(sight_, near_, glasses_).text; }

QList<QWidget*> NervesTool::reflexLeft() {
    auto* send = new QPushButton(QStringLiteral("Send the impulse"));
    setButtonKind(send, ButtonKind::filled);
    send->setIcon(glyphIcon(QStringLiteral("bolt"), Qt::white, 18));
    connect(send, &QPushButton::clicked, this, [this] { fire(); });
    QList<QWidget*> chips;
    for (int k = 0; k < reflexSteps().size(); ++k) chips << sectionChip(reflexSteps()[k].name, k == step(), [this, k] { goTo(k); });
    stepChips_ = choiceSection(QStringLiteral("STEP BY STEP"), chips);
    nowTile_ = new ResultTile(QStringLiteral("Now"), {}, QString(), colourOf(kTool));
    fill();
    return {stackedColumn({{0, send},
                           {14, stepChips_},
                           {0, new Panel(nowTile_)},
                           {10, tool_column::note(QStringLiteral(
                                    "A reflex action is fast, automatic and protective, and the same every time; it is not "
                                    "thought out. A voluntary action is controlled by the brain and can be learned and changed. "
                                    "Other reflexes: blinking, the knee jerk, the pupil reflex, sneezing."))}})};
}

QList<QWidget*> NervesTool::eyeLeft() {
    QList<QWidget*> sights, views, parts;
    for (Sight s : allSights()) sights << sectionChip(labelOf(s), s == sight_, [this, s] { setSight(s); });
    views << sectionChip(objectLabel(false), !near_, [this] { setNear(false); })
          << sectionChip(objectLabel(true), near_, [this] { setNear(true); })
          << sectionChip(lightLabel(true), bright_, [this] { setBright(true); })
          << sectionChip(lightLabel(false), !bright_, [this] { setBright(false); });
    for (EyePart part : allEyeParts()) parts << sectionChip(labelOf(part), part == part_, [this, part] { setPart(part); });
    sightChips_ = choiceSection(QStringLiteral("THE EYE"), sights);
    viewChips_ = chipWrap(views);
    partChips_ = choiceSection(QStringLiteral("THE PARTS"), parts);

    lensSwitch_ = new QCheckBox(QStringLiteral("Correcting lens"));
    lensSwitch_->setCursor(Qt::PointingHandCursor);
    connect(lensSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != glasses_) setGlasses(on);
    });

    focusTile_ = new ResultTile(QStringLiteral("Light focuses"), {}, QString(), colourOf(kTool));
    accommodationTile_ = new ResultTile(QStringLiteral("Accommodation"), {}, QString());
    pupilTile_ = new ResultTile(QStringLiteral("The pupil"), {}, QString());
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(10);
    cardColumn->addWidget(focusTile_);
    cardColumn->addWidget(accommodationTile_);
    cardColumn->addWidget(pupilTile_);
    sightDetail_ = nullptr;
    if (sight_ != Sight::normal) {
        cardColumn->addWidget(dividerBand());
        sightDetail_ = tool_column::note({});
        cardColumn->addWidget(sightDetail_);
    }
    partTile_ = new ResultTile(QStringLiteral("What it does"), {}, QString(), colourOf(0xFF1D3A8A));
    fill();
    return {stackedColumn({{0, sightChips_},
                           {0, viewChips_},
                           {10, lensSwitch_},
                           {8, new Panel(card)},
                           {14, partChips_},
                           {0, new Panel(partTile_, QMargins(14, 14, 14, 14), colourOf(0xFFEFF6FF), colourOf(0xFFBFDBFE), 20)}})};
}

QList<QWidget*> NervesTool::brainLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < brainParts().size(); ++i) chips << sectionChip(brainParts()[i].name, i == brain_, [this, i] { setBrain(i); });
    brainChips_ = choiceSection(QStringLiteral("THE PARTS"), chips);
    brainTile_ = new ResultTile(QStringLiteral("What it controls"), {}, QString(), colourOf(kTool));
    fill();
    return {stackedColumn({{0, brainChips_},
                           {0, new Panel(brainTile_)},
                           {10, tool_column::note(QStringLiteral(
                                    "The central nervous system is the brain and the spinal cord; the nerves outside them make "
                                    "the peripheral nervous system. A neurone has dendrites that receive impulses, a cell body, "
                                    "and an axon (often in a fatty myelin sheath) that carries them on; neurones meet at "
                                    "synapses."))}})};
}

QWidget* NervesTool::brainRight() {
    auto* cards = new QWidget;
    auto* flow = new WrapLayout(10, 10, cards);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < brainParts().size(); ++i) {
        auto* card = new BrainCard(brainParts()[i], i == brain_, [this, i] { setBrain(i); });
        card->setParent(cards);
        flow->addWidget(card);
    }
    return stackedColumn({{0, new StyledLabel(QStringLiteral("NERVES AND HORMONES"), Qb::label())},
                          {8, coordinationGrid()},
                          {18, new StyledLabel(QStringLiteral("THE BRAIN"), Qb::label())},
                          {8, cards}});
}

QString NervesTool::shapeKey() const {
    // The eye's card gains the sight's detail for short and long sight, and
    // the brain's cards tint the part picked; the rest fills in place.
    const QString mode = screen_->mode();
    QString key = mode;
    if (mode == kEye) key += u'|' + QString::number(int(sight_ != Sight::normal));
    if (mode == kBrain) key += u'|' + QString::number(brain_);
    return key;
}

void NervesTool::rebuild() { rebuildByShape(*screen_, shape_, shapeKey(), [this] { fill(); }); }

void NervesTool::fill() {
    const int k = step();
    shownStep_ = k;
    markChosen(stepChips_, reflexSteps()[k].name);
    if (nowTile_) {
        nowTile_->setValue(reflexSteps()[k].name);
        nowTile_->setNote(reflexSteps()[k].detail);
    }
    markChosen(sightChips_, labelOf(sight_));
    markAllChosen(viewChips_, {objectLabel(near_), lightLabel(bright_)});
    markChosen(partChips_, labelOf(part_));
    if (lensSwitch_) {
        const QSignalBlocker quiet(lensSwitch_);
        lensSwitch_->setChecked(glasses_);
        lensSwitch_->setEnabled(sight_ != Sight::normal);
    }
    const Focus focus = focusOf(sight_, near_, glasses_);
    if (focusTile_) {
        focusTile_->setValue(focus.place);
        focusTile_->setNote(focus.text);
    }
    if (accommodationTile_) {
        accommodationTile_->setValue(near_ ? QStringLiteral("Lens thick") : QStringLiteral("Lens thin"));
        accommodationTile_->setNote(
            near_ ? QStringLiteral("Near: ciliary muscles contract, suspensory ligaments slacken, the elastic lens bulges.")
                  : QStringLiteral("Distant: ciliary muscles relax, suspensory ligaments pulled taut, the lens pulled thin."));
    }
    if (pupilTile_) {
        pupilTile_->setValue(bright_ ? QStringLiteral("Small") : QStringLiteral("Wide"));
        pupilTile_->setNote(bright_ ? QStringLiteral("Bright light: the circular muscles of the iris contract.")
                                    : QStringLiteral("Dim light: the radial muscles of the iris contract."));
    }
    if (sightDetail_) sightDetail_->setText(detailOf(sight_));
    if (partTile_) {
        partTile_->setValue(labelOf(part_));
        partTile_->setNote(jobOf(part_));
    }
    markChosen(brainChips_, brainParts()[brain_].name);
    if (brainTile_) {
        brainTile_->setValue(brainParts()[brain_].name);
        brainTile_->setNote(brainParts()[brain_].job);
    }
}

std::vector<LabControl> NervesTool::labControls() const {
    auto* self = const_cast<NervesTool*>(this);
    LabOptions steps, parts, sights, brains;
    for (int k = 0; k < reflexSteps().size(); ++k) steps.emplace_back(QString::number(k), reflexSteps()[k].name);
    for (EyePart part : allEyeParts()) parts.emplace_back(nameOf(part), labelOf(part));
    for (Sight s : allSights()) sights.emplace_back(nameOf(s), labelOf(s));
    for (const BrainPart& b : brainParts()) brains.emplace_back(b.key, b.name);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("step"), .label = QStringLiteral("The step"),
                            .value = [self] { return QString::number(self->step()); }, .options = steps,
                            .set = [self](const QString& v) { self->goTo(v.toInt()); }, .mode = kReflex}),
        LabControl::action({.id = QStringLiteral("fire"), .label = QStringLiteral("Send the impulse"),
                            .run = [self] { self->fire(); }, .mode = kReflex}),
        LabControl::choice({.id = QStringLiteral("part"), .label = QStringLiteral("The part"),
                            .value = [self] { return nameOf(self->part_); }, .options = parts,
                            .set = [self](const QString& v) {
                                if (auto part = eyePartNamed(v)) self->setPart(*part);
                            },
                            .mode = kEye}),
        LabControl::choice({.id = QStringLiteral("object"), .label = QStringLiteral("Looking at"),
                            .value = [self] { return self->near_ ? QStringLiteral("near") : QStringLiteral("distant"); },
                            .options = {{QStringLiteral("distant"), objectLabel(false)}, {QStringLiteral("near"), objectLabel(true)}},
                            .set = [self](const QString& v) { self->setNear(v == QLatin1String("near")); }, .mode = kEye}),
        LabControl::choice({.id = QStringLiteral("sight"), .label = QStringLiteral("The eye"),
                            .value = [self] { return nameOf(self->sight_); }, .options = sights,
                            .set = [self](const QString& v) {
                                if (auto s = sightNamed(v)) self->setSight(*s);
                            },
                            .mode = kEye}),
        LabControl::toggle({.id = QStringLiteral("glasses"), .label = QStringLiteral("Correcting lens"),
                            .value = [self] { return self->glasses_; }, .set = [self](bool on) { self->setGlasses(on); },
                            .mode = kEye, .anchor = lensSwitch_.data()}),
        LabControl::choice({.id = QStringLiteral("light"), .label = QStringLiteral("The light"),
                            .value = [self] { return self->bright_ ? QStringLiteral("bright") : QStringLiteral("dim"); },
                            .options = {{QStringLiteral("bright"), lightLabel(true)}, {QStringLiteral("dim"), lightLabel(false)}},
                            .set = [self](const QString& v) { self->setBright(v == QLatin1String("bright")); }, .mode = kEye}),
        LabControl::choice({.id = QStringLiteral("brain"), .label = QStringLiteral("The part of the brain"),
                            .value = [self] { return brainParts()[self->brain_].key; }, .options = brains,
                            .set = [self](const QString& v) {
                                if (auto i = brainIndex(v)) self->setBrain(*i);
                            },
                            .mode = kBrain}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> NervesTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const ReflexStep& now = reflexSteps()[step()];
    const BrainPart& brain = brainParts()[brain_];
    QString view = labelOf(sight_) + (near_ ? QStringLiteral(", a near object") : QStringLiteral(", a distant object"));
    if (glasses_) view += QStringLiteral(", with a correcting lens");
    std::vector<LabReading> readings{
        {.id = QStringLiteral("now"), .label = QStringLiteral("Now"), .value = s(now.name + QStringLiteral(": ") + now.detail),
         .mode = kReflex},
        {.id = QStringLiteral("arc"), .label = QStringLiteral("The reflex arc"),
         .value = s(QStringLiteral("the impulse at the ") + now.name.toLower()), .mode = kReflex, .anchor = screen_->panel()},
        {.id = QStringLiteral("part_job"), .label = QStringLiteral("What it does"),
         .value = s(labelOf(part_) + QStringLiteral(": ") + jobOf(part_)), .mode = kEye},
        {.id = QStringLiteral("accommodation"), .label = QStringLiteral("Accommodation"),
         .value = s(near_ ? QStringLiteral("near object: ciliary muscles contract, ligaments slacken, the lens thickens")
                          : QStringLiteral("distant object: ciliary muscles relax, ligaments taut, the lens thin")),
         .mode = kEye},
        {.id = QStringLiteral("focus"), .label = QStringLiteral("Light focuses"), .value = s(focusText()), .mode = kEye},
        {.id = QStringLiteral("pupil"), .label = QStringLiteral("The pupil"),
         .value = s(bright_ ? QStringLiteral("small: circular muscles of the iris contracted")
                            : QStringLiteral("wide: radial muscles of the iris contracted")),
         .mode = kEye},
        {.id = QStringLiteral("eye_view"), .label = QStringLiteral("The eye"), .value = s(view), .mode = kEye,
         .anchor = screen_->panel()},
        {.id = QStringLiteral("brain_job"), .label = QStringLiteral("What it controls"),
         .value = s(brain.name + QStringLiteral(": ") + brain.job), .mode = kBrain},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> NervesTool::labDemos() const {
    LabStep watch = demoStep("The finger touches something hot. Watch the impulse go round the arc.", {{"mode", "reflex"}}, "fire",
                             "arc");
    watch.wait = 5800;
    return {
        {QStringLiteral("The reflex arc"),
         {watch,
          demoStep("Receptors in the skin start an impulse in the sensory neurone, which carries it into the spinal cord.",
                   {{"step", "2"}}, nullptr, "now", "think"),
          demoStep("A relay neurone in the grey matter passes it straight to a motor neurone: the brain is not needed yet.",
                   {{"step", "3"}}, nullptr, "now"),
          demoStep("The motor neurone makes the biceps contract, and the hand is pulled away before you even feel the pain.",
                   {{"step", "6"}}, nullptr, "now", "proud")}},
        {QStringLiteral("Focusing near and far"),
         {demoStep("Looking far away, the ciliary muscles relax, the suspensory ligaments pull tight, and the lens is thin.",
                   {{"mode", "eye"}, {"object", "distant"}, {"sight", "normal"}, {"glasses", "false"}, {"part", "lens"}}, nullptr,
                   "accommodation"),
          demoStep("Now a near object: the ciliary muscles contract, the ligaments slacken, and the lens bulges to bend the light "
                   "more.",
                   {{"object", "near"}, {"part", "ciliary"}}, nullptr, "eye_view", "think"),
          demoStep("Either way, the light focuses on the retina. That change of lens shape is accommodation.", {}, nullptr, "focus",
                   "proud")}},
        {QStringLiteral("Short and long sight"),
         {demoStep("A short-sighted eye looking far: the light focuses in front of the retina, so the image is blurred.",
                   {{"mode", "eye"}, {"sight", "short"}, {"object", "distant"}, {"glasses", "false"}}, nullptr, "focus"),
          demoStep("A concave lens spreads the light a little first, and the focus moves back onto the retina.",
                   {{"glasses", "true"}}, nullptr, "eye_view", "think"),
          demoStep("A long-sighted eye reading close up: the focus falls behind the retina. A convex lens brings it forward.",
                   {{"sight", "long"}, {"object", "near"}, {"glasses", "false"}}, nullptr, "focus", "proud")}},
        {QStringLiteral("The pupil reflex"),
         {demoStep("In bright light the circular muscles of the iris contract: the pupil narrows and protects the retina.",
                   {{"mode", "eye"}, {"light", "bright"}, {"part", "iris"}}, nullptr, "pupil"),
          demoStep("In dim light the radial muscles contract: the pupil widens to let more light in.", {{"light", "dim"}}, nullptr,
                   "eye_view", "proud")}},
    };
}

} // namespace qb::nerves
