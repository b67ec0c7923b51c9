#include "quillbrook_desktop/screens/tools/atom/atom_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/atom/atom_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::atom {

namespace {

constexpr QRgb kNeutronGrey = 0xFF5F6690;
constexpr QRgb kNotFound = 0xFF9A3412;

const QString kShareOthers = QStringLiteral("The share of the first isotope (two-isotope elements only)");

ScriptText* script(const TextStyle& style) {
    auto* text = new ScriptText;
    text->setStyle(style);
    return text;
}

LabStep atomStep(const char* say, std::vector<std::pair<const char*, Json>> set, const char* point,
             const char* mood = nullptr) {
    LabStep s;
    s.say = QString::fromUtf8(say);
    for (auto& [id, value] : set) s.set.emplace_back(QString::fromUtf8(id), std::move(value));
    s.point = QString::fromUtf8(point);
    if (mood) s.mood = QString::fromUtf8(mood);
    return s;
}

} // namespace

AtomTool::AtomTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), isotopes_(isotopeTable().front().isotopes),
      frames_([this](qint64 ms) { onFrame(ms); }) {
    practice_ = new PracticeState(
        ownQuestionRules<AtomQuestion>({.shortTheirAnswer = true, .questionAnswerReading = false}),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    PracticeLook look{.texts = texts};
    // The hint for the shells stands under the answer field, with that kind
    // of question only.
    look.hintFor = [](const PracticeQuestion& q) {
        return q.kind == 2 ? QStringLiteral("The shells in order, like 2, 8, 1") : QString();
    };

    screen_ = new ToolScreen(
        {.title = QStringLiteral("Atom builder"),
         .subtitle = QStringLiteral("Protons, neutrons and electrons: the element, isotopes and ions, shells, and relative atomic mass"),
         .colour = QColor::fromRgba(0xFF1D4ED8),
         .icon = QStringLiteral("blur_circular"),
         .modes = {{.name = QStringLiteral("build"),
                    .label = QStringLiteral("Build an atom"),
                    .left = [this] { return buildLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintModel(p, r); }},
                   {.name = QStringLiteral("isotopes"),
                    .label = QStringLiteral("Isotopes"),
                    .left = [this] { return isotopesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintIsotopes(p, size, isotopeElement_, isotopes_);
                    })},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { markNeedsRebuild(); }},
        this);
    fillTool(this, screen_);
}

AtomTool::~AtomTool() {
    frames_.stop();
    labDetach();
}

void AtomTool::setFrames(TickerFactory tickers, const Clock* clock) {
    frames_.setSources(std::move(tickers), clock);
    followMotion();
}

const AtomQuestion& AtomTool::question() const { return practice_->questionAs<AtomQuestion>(); }

void AtomTool::changed() { markNeedsRebuild(); }

void AtomTool::setProtons(int protons) {
    protons_ = std::clamp(protons, 1, 20);
    neutrons_ = std::clamp(commonMass(protons_) - protons_, 0, 30);
    electrons_ = protons_;
    changed();
}

void AtomTool::setNeutrons(int neutrons) {
    neutrons_ = std::clamp(neutrons, 0, 30);
    changed();
}

void AtomTool::setElectrons(int electrons) {
    electrons_ = std::clamp(electrons, 0, 20);
    changed();
}

void AtomTool::setIsotopeElement(const QString& name) {
    const IsotopeRow* row = isotopeRow(name);
    if (!row) return;
    isotopeElement_ = row->name;
    isotopes_ = row->isotopes;
    changed();
}

void AtomTool::setShare(double share) {
    if (isotopes_.size() != 2 || !std::isfinite(share)) return;
    const double first = std::clamp(share, 0.0, 100.0);
    isotopes_ = {{isotopes_[0].mass, first}, {isotopes_[1].mass, 100 - first}};
    changed();
}

QString AtomTool::shareLabel() const {
    return isotopes_.size() == 2 ? QStringLiteral("Mass ") + QString::number(isotopes_[0].mass) : kShareOthers;
}

QString AtomTool::shareText() const {
    if (isotopes_.size() != 2) return {};
    const double s = isotopes_[0].abundance;
    return a2(s) + QStringLiteral("%  (mass ") + QString::number(isotopes_[1].mass) + QStringLiteral(": ") + a2(100 - s) +
           QStringLiteral("%)");
}

QString AtomTool::ramText() const {
    const auto mean = ram(isotopes_);
    return mean ? a2(*mean) : QStringLiteral("\u2014");
}

QString AtomTool::ramWorking() const {
    QStringList products;
    for (const Isotope& i : isotopes_) products << QString::number(i.mass) + QStringLiteral(" \u00D7 ") + a2(i.abundance);
    return u'(' + products.join(QStringLiteral(" + ")) + QStringLiteral(") \u00F7 100 = ") + ramText();
}

QString AtomTool::isotopesText() const {
    QStringList parts;
    for (const Isotope& i : isotopes_)
        parts << isotopeElement_ + u'-' + QString::number(i.mass) + QStringLiteral(": ") + a2(i.abundance) + u'%';
    return parts.join(QStringLiteral(", "));
}

QList<QWidget*> AtomTool::buildLeft() {
    protonsRow_ = new SliderRow({.label = QStringLiteral("Protons"), .value = double(protons_), .min = 1, .max = 20,
                                 .divisions = 19, .colour = QColor::fromRgba(colours::proton),
                                 .valueText = QString::number(protons_),
                                 .onChanged = [this](double v) { setProtons(int(std::lround(v))); }});
    neutronsRow_ = new SliderRow({.label = QStringLiteral("Neutrons"), .value = double(neutrons_), .min = 0, .max = 30,
                                  .divisions = 30, .colour = QColor::fromRgba(kNeutronGrey),
                                  .valueText = QString::number(neutrons_),
                                  .onChanged = [this](double v) { setNeutrons(int(std::lround(v))); }});
    electronsRow_ = new SliderRow({.label = QStringLiteral("Electrons"), .value = double(electrons_), .min = 0, .max = 20,
                                   .divisions = 20, .colour = QColor::fromRgba(colours::electron),
                                   .valueText = QString::number(electrons_),
                                   .onChanged = [this](double v) { setElectrons(int(std::lround(v))); }});

    nameLabel_ = new StyledLabel({}, Qb::h2());
    whatText_ = script(Qb::text());
    numberTile_ = new ResultTile(QStringLiteral("Atomic number"), {}, std::nullopt, QColor::fromRgba(colours::proton));
    massTile_ = new ResultTile(QStringLiteral("Mass number"), {}, std::nullopt, QColor::fromRgba(colours::mass));
    chargeTile_ = new ResultTile(QStringLiteral("Charge"), {}, std::nullopt, QColor::fromRgba(colours::electron));
    auto* tiles = new QWidget;
    auto* row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* tile : {static_cast<QWidget*>(numberTile_), static_cast<QWidget*>(massTile_), static_cast<QWidget*>(chargeTile_)})
        row->addWidget(tile, 1);
    elementLine_ = new WorkingLine(QStringLiteral("The protons decide the element"), {});
    massLine_ = new WorkingLine(QStringLiteral("Mass number = protons + neutrons"), {});
    chargeLine_ = new WorkingLine(QStringLiteral("Charge = protons \u2212 electrons"), {});
    shellsLine_ = new WorkingLine(QStringLiteral("Electrons in shells"), {});
    foundLabel_ = wrappedText({}, Qb::small());
    tendencyText_ = script(Qb::small(QColor::fromRgba(colours::body)));

    QWidget* card = stackedColumn({{0, new LabMark(QStringLiteral("The element"), nameLabel_)},
                            {0, new LabMark(QStringLiteral("What it is"), whatText_)},
                            {8, tiles},
                            {0, dividerBand()},
                            {0, elementLine_},
                            {0, massLine_},
                            {0, chargeLine_},
                            {0, new LabMark(QStringLiteral("Electrons in shells"), shellsLine_)},
                            {8, new LabMark(QStringLiteral("Found in nature?"), foundLabel_)},
                            {6, new LabMark(QStringLiteral("What it does with its outer electrons"), tendencyText_)}});
    auto* panel = new Panel(card);
    fill();
    return {protonsRow_, neutronsRow_, electronsRow_, stackedColumn({{6, panel}})};
}

QList<QWidget*> AtomTool::isotopesLeft() {
    chips_ = new QWidget;
    auto* wrap = new WrapLayout(6, 6, chips_);
    for (const IsotopeRow& row : isotopeTable()) {
        const QString name = row.name;
        auto* chip = sectionChip(name, name == isotopeElement_, [this, name] { setIsotopeElement(name); });
        wrap->addWidget(chip);
    }
    isotopesMark_ = new LabMark(QStringLiteral("Its isotopes"), chips_);
    shareRow_ = new SliderRow({.label = shareLabel(), .value = isotopes_.front().abundance, .min = 0, .max = 100,
                               .divisions = 200, .colour = QColor::fromRgba(colours::mass), .valueText = shareText(),
                               .onChanged = [this](double v) { setShare(std::round(2 * v) / 2); }});
    ramTile_ = new ResultTile(QStringLiteral("Relative atomic mass"), {}, std::nullopt, QColor::fromRgba(colours::mass));
    ramLine_ = new WorkingLine(QStringLiteral("RAM = \u03A3 (mass \u00D7 %) \u00F7 100"), {});
    auto* note = wrappedText(QStringLiteral("Isotopes are atoms of one element with different numbers of neutrons: the same "
                                         "protons and electrons, so the same chemistry, but different masses. The relative "
                                         "atomic mass is their average, weighted by how common each is, so it sits nearest "
                                         "the commonest one."),
                          Qb::small());
    auto* panel = new Panel(stackedColumn({{0, ramTile_}, {0, dividerBand()}, {0, ramLine_}, {8, note}}));
    fill();
    return {isotopesMark_, stackedColumn({{12, shareRow_}}), panel};
}

void AtomTool::paintModel(QPainter& painter, const QRectF& area) {
    ++paints_;
    painter.save();
    painter.translate(area.topLeft());
    paintAtom(painter, area.size(), atom(), turn_);
    painter.restore();
}

void AtomTool::onFrame(qint64 elapsedMs) {
    turn_ = double(elapsedMs) / 1000;
    // Only the drawing moves: the columns stay as they are.
    if (screen_ && screen_->canvas() && screen_->mode() == u"build") screen_->canvas()->update();
}

void AtomTool::followMotion() {
    const bool motion = PrefsScope::maybeOf(this) && PrefsScope::motion(this);
    if (motion && !frames_.running()) frames_.start();
    else if (!motion && frames_.running()) frames_.stop();
}

void AtomTool::rebuild() {
    followMotion();
    fill();
    screen_->refresh();
}

void AtomTool::fill() {
    const Atom a = atom();
    const ElementInfo& e = a.element();
    if (protonsRow_) protonsRow_->setValue(protons_, QString::number(protons_));
    if (neutronsRow_) neutronsRow_->setValue(neutrons_, QString::number(neutrons_));
    if (electronsRow_) electronsRow_->setValue(electrons_, QString::number(electrons_));
    if (nameLabel_) nameLabel_->setText(e.name);
    if (whatText_) whatText_->setText(a.what());
    if (numberTile_) numberTile_->setValue(QString::number(protons_));
    if (massTile_) massTile_->setValue(QString::number(a.massNumber()));
    if (chargeTile_) chargeTile_->setValue(a.signedText());
    if (elementLine_) elementLine_->setText(QString::number(protons_) + QStringLiteral(": ") + e.name.toLower());
    if (massLine_)
        massLine_->setText(QStringLiteral("%1 + %2 = %3").arg(protons_).arg(neutrons_).arg(a.massNumber()));
    if (chargeLine_)
        chargeLine_->setText(QStringLiteral("%1 \u2212 %2 = ").arg(protons_).arg(electrons_) + a.signedText());
    if (shellsLine_) shellsLine_->setText(a.shellsText());
    if (foundLabel_) {
        foundLabel_->setText(a.found());
        foundLabel_->setTextStyle(Qb::small(QColor::fromRgba(a.natural() ? colours::body : kNotFound)));
    }
    if (tendencyText_) tendencyText_->setText(a.tendency());

    if (chips_)
        for (auto* chip : chips_->findChildren<QAbstractButton*>()) chip->setChecked(chip->text() == isotopeElement_);
    if (shareRow_) {
        shareRow_->setVisible(isotopes_.size() == 2);
        if (isotopes_.size() == 2) {
            SliderRowSetup setup = shareRow_->setup();
            setup.label = shareLabel();
            setup.value = isotopes_.front().abundance;
            setup.valueText = shareText();
            shareRow_->setSetup(setup);
        }
    }
    if (ramTile_) ramTile_->setValue(ramText());
    if (ramLine_) ramLine_->setText(ramWorking());
}

std::vector<LabControl> AtomTool::labControls() const {
    auto* self = const_cast<AtomTool*>(this);
    LabOptions elements;
    for (const IsotopeRow& row : isotopeTable()) elements.emplace_back(row.name.toLower(), row.name);
    return {
        screen_->modeControl(),
        LabControl::number({.id = QStringLiteral("protons"), .label = QStringLiteral("Protons"),
                            .value = [self] { return double(self->protons_); }, .min = 1, .max = 20, .step = 1,
                            .set = [self](double v) { self->setProtons(int(std::lround(v))); },
                            .mode = QStringLiteral("build")}),
        LabControl::number({.id = QStringLiteral("neutrons"), .label = QStringLiteral("Neutrons"),
                            .value = [self] { return double(self->neutrons_); }, .min = 0, .max = 30, .step = 1,
                            .set = [self](double v) { self->setNeutrons(int(std::lround(v))); },
                            .mode = QStringLiteral("build")}),
        LabControl::number({.id = QStringLiteral("electrons"), .label = QStringLiteral("Electrons"),
                            .value = [self] { return double(self->electrons_); }, .min = 0, .max = 20, .step = 1,
                            .set = [self](double v) { self->setElectrons(int(std::lround(v))); },
                            .mode = QStringLiteral("build")}),
        LabControl::choice({.id = QStringLiteral("element"), .label = QStringLiteral("The element"),
                            .value = [self] { return self->isotopeElement_.toLower(); }, .options = elements,
                            .set = [self](const QString& v) { self->setIsotopeElement(v); },
                            .mode = QStringLiteral("isotopes")}),
        LabControl::number({.id = QStringLiteral("share"), .label = shareLabel(),
                            .value = [self] { return self->isotopes_.front().abundance; }, .min = 0, .max = 100,
                            .step = 0.5, .set = [self](double v) { self->setShare(v); }, .unit = QStringLiteral("%"),
                            .mode = QStringLiteral("isotopes")}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> AtomTool::labReadings() const {
    const Atom a = atom();
    const QString build = QStringLiteral("build"), isotopes = QStringLiteral("isotopes");
    std::vector<LabReading> readings{
        {.id = QStringLiteral("element_now"), .label = QStringLiteral("The element"), .value = a.element().name.toStdString(), .mode = build},
        {.id = QStringLiteral("what"), .label = QStringLiteral("What it is"), .value = a.what(false).toStdString(), .mode = build},
        {.id = QStringLiteral("atomic_number"), .label = QStringLiteral("Atomic number"), .value = a.protons, .mode = build},
        {.id = QStringLiteral("mass_number"), .label = QStringLiteral("Mass number"), .value = a.massNumber(), .mode = build},
        {.id = QStringLiteral("charge"), .label = QStringLiteral("Charge"), .value = a.signedText().toStdString(), .mode = build},
        {.id = QStringLiteral("shells"), .label = QStringLiteral("Electrons in shells"), .value = a.shellsText().toStdString(), .mode = build},
        {.id = QStringLiteral("found"), .label = QStringLiteral("Found in nature?"), .value = a.found().toStdString(), .mode = build},
        {.id = QStringLiteral("tendency"), .label = QStringLiteral("What it does with its outer electrons"),
         .value = a.tendency().toStdString(), .mode = build},
        {.id = QStringLiteral("isotopes"), .label = QStringLiteral("Its isotopes"), .value = isotopesText().toStdString(),
         .mode = isotopes},
        {.id = QStringLiteral("ram"), .label = QStringLiteral("Relative atomic mass"), .value = ramText().toStdString(),
         .mode = isotopes},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> AtomTool::labDemos() const {
    return {
        {QStringLiteral("Build an atom, then make ions"),
         {atomStep("Carbon: 6 protons, 6 neutrons and 6 electrons. The protons decide the element; the mass number is protons "
               "plus neutrons, 12.",
               {{"mode", "build"}, {"protons", 6}, {"neutrons", 6}, {"electrons", 6}}, "mass_number"),
          atomStep("Add two neutrons. It is still carbon, because the protons have not changed, but now it is carbon-14: an "
               "isotope, and radioactive.",
               {{"neutrons", 8}}, "found", "think"),
          atomStep("Sodium has 11 protons, and its electrons sit 2, 8, 1. That lone outer electron is easily lost.",
               {{"protons", 11}}, "shells"),
          atomStep("Take it away: 11 protons and 10 electrons, a charge of +1. The sodium ion, Na\u207A, with the full shells "
               "of neon.",
               {{"electrons", 10}}, "charge"),
          atomStep("Chlorine, 17 protons, sits 2, 8, 7. It gains one electron to reach 2, 8, 8: the chloride ion, Cl\u207B, "
               "with a charge of \u22121.",
               {{"protons", 17}, {"electrons", 18}}, "charge", "proud")}},
        {QStringLiteral("Isotopes and relative atomic mass"),
         {atomStep("Chlorine has two isotopes: chlorine-35, 75% of its atoms, and chlorine-37, 25%.",
               {{"mode", "isotopes"}, {"element", "chlorine"}}, "isotopes"),
          atomStep("The relative atomic mass is their average, weighted by how common each is: (35 \u00D7 75 + 37 \u00D7 25) "
               "\u00F7 100 = 35.5.",
               {}, "ram", "think"),
          atomStep("Half and half would give 36, right between them.", {{"share", 50}}, "ram"),
          atomStep("Copper: 69% copper-63 and 31% copper-65 give 63.62, nearer the commoner one.", {{"element", "copper"}},
               "ram", "proud")}},
    };
}

} // namespace qb::atom
