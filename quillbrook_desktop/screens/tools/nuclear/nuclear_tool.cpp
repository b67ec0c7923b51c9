#include "quillbrook_desktop/screens/tools/nuclear/nuclear_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb::nuclear {

namespace {

const QString kDecay = QStringLiteral("decay");
const QString kEquations = QStringLiteral("equations");
const QString kPractise = QStringLiteral("practise");
const QString kWatch = QStringLiteral("Watch it decay");
const QString kPause = QStringLiteral("Pause");

QPushButton* button(const QString& text, ButtonKind kind) {
    auto* b = new QPushButton(text);
    setButtonKind(b, kind);
    return b;
}

QWidget* wrapOf(const QList<QWidget*>& items, int gap) {
    auto* box = new QWidget;
    auto* flow = new WrapLayout(gap, gap, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) {
        item->setParent(box);
        flow->addWidget(item);
    }
    return box;
}

// The three radiations side by side.
QWidget* radiationsTable() {
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const char* header[] = {"", "What it is", "Stopped by", "Ionising"};
    for (int col = 0; col < 4; ++col)
        grid->addWidget(wrappedText(QString::fromUtf8(header[col]), Qb::small().withWeight(700)), 0, col);
    const char* rows[3][4] = {{"\u03B1", "helium nucleus, charge +2", "paper, or a few cm of air", "strongly"},
                              {"\u03B2", "fast electron, charge \u22121", "a few mm of aluminium", "less"},
                              {"\u03B3", "electromagnetic wave, no charge", "only reduced by thick lead", "weakly"}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new StyledLabel(QString::fromUtf8(rows[r][0]), Qb::big(20, QColor::fromRgba(colours::ink)).withWeight(800)),
                        r + 1, 0);
        for (int col = 1; col < 4; ++col)
            grid->addWidget(wrappedText(QString::fromUtf8(rows[r][col]), Qb::small(QColor::fromRgba(colours::body))), r + 1, col);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(3, 2);
    return table;
}

QString upper(const Nuclide& n) { return n.name().toUpper(); }

QString halfLifeLine(const Isotope& i) {
    return i.nuclide.name() + QStringLiteral(": half-life ") + i.time(1) + QStringLiteral("; ") + i.use + u'.';
}

double expectedLeft(double t) { return Sample::kCount / std::pow(2.0, t); }

} // namespace

NuclearTool::NuclearTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    practice_ = new PracticeState(
        ownQuestionRules<NuclearQuestion>(answerFirstRules()),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    PracticeLook look{.texts = texts};
    look.hintFor = [](const PracticeQuestion& q) {
        return q.kind == 0 ? QStringLiteral("A fraction like 1/8 is fine") : QString();
    };
    auto drawing = [this](QPainter& p, const QRectF& r) { paintMode(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Radioactivity"),
         .subtitle = QStringLiteral("Half-life and random decay, alpha, beta and gamma, nuclear equations and decay series"),
         .colour = QColor::fromRgba(colours::tool),
         .icon = QStringLiteral("flare"),
         .modes = {{.name = kDecay, .label = QStringLiteral("Half-life"), .left = [this] { return decayLeft(); }, .paint = drawing},
                   {.name = kEquations, .label = QStringLiteral("Equations"), .left = [this] { return equationsLeft(); },
                    .paint = drawing},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged =
             [this](const QString&) {
                 stopPlay();
                 markNeedsRebuild();
             }},
        this);
    fillTool(this, screen_);
}

NuclearTool::~NuclearTool() {
    frames_.stop();
    labDetach();
}

void NuclearTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

const NuclearQuestion& NuclearTool::question() const { return practice_->questionAs<NuclearQuestion>(); }

void NuclearTool::chooseIsotope(int index) {
    stopPlay();
    if (index < 0 || index >= int(isotopes().size())) return;
    isotope_ = index;
    time_ = 0;
    markNeedsRebuild();
}

void NuclearTool::setTime(double halfLives) {
    stopPlay();
    time_ = safeClamp(std::round(halfLives * 20) / 20, 0, 6);
    markNeedsRebuild();
}

void NuclearTool::startAgainTime() {
    stopPlay();
    time_ = 0;
    markNeedsRebuild();
}

bool NuclearTool::motionAllowed() { return PrefsScope::motionIfProvided(this); }

void NuclearTool::toggle() {
    if (frames_.running()) {
        stopPlay();
    } else if (motionAllowed()) {
        from_ = time_ >= 5.99 ? 0 : time_;
        frames_.start();
    } else {
        time_ = 6;
    }
    markNeedsRebuild();
}

void NuclearTool::onFrame(qint64 ms) {
    const double progress = std::clamp(double(ms) / kPlayMs, 0.0, 1.0);
    time_ = from_ + (6 - from_) * progress;
    if (progress >= 1) {
        time_ = 6;
        frames_.stop();
    }
    // A tick changes the time only: the column's parts and the drawing follow
    // in place.
    fillDecay();
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

void NuclearTool::chooseParent(const Nuclide& nuclide) {
    parent_ = nuclide;
    chain_.clear();
    markNeedsRebuild();
}

bool NuclearTool::emitDecay(Decay decay) {
    if (!mayEmit(steps().back(), int(chain_.size()), decay)) return false;
    chain_.push_back(decay);
    markNeedsRebuild();
    return true;
}

bool NuclearTool::wholeSeries() {
    const auto series = seriesOf(parent_);
    if (!series || !chain_.empty()) return false;
    chain_ = *series;
    markNeedsRebuild();
    return true;
}

void NuclearTool::clearChain() {
    chain_.clear();
    markNeedsRebuild();
}

QList<QWidget*> NuclearTool::decayLeft() {
    QList<QWidget*> chips;
    for (int i = 0; i < int(isotopes().size()); ++i)
        chips << sectionChip(isotopes()[std::size_t(i)].nuclide.name(), i == isotope_, [this, i] { chooseIsotope(i); });
    isotopeChips_ = wrapOf(chips, 6);
    isotopeLine_ = wrappedText({}, Qb::small());
    timeRow_ = new SliderRow({.label = QStringLiteral("Time passed"), .value = time_, .min = 0, .max = 6, .divisions = 120,
                              .colour = QColor::fromRgba(colours::tool), .valueText = QString(),
                              .onChanged = [this](double v) { setTime(v); }});
    watch_ = button(kWatch, ButtonKind::filled);
    connect(watch_, &QPushButton::clicked, this, [this] { toggle(); });
    auto* again = button(QStringLiteral("Start again"), ButtonKind::outlined);
    connect(again, &QPushButton::clicked, this, [this] { startAgainTime(); });
    formulaTile_ = new ResultTile(QStringLiteral("Left, by the formula"), {}, std::nullopt, QColor::fromRgba(colours::tool));
    sampleTile_ = new ResultTile(QStringLiteral("Left in this sample"), {}, std::nullopt, QColor::fromRgba(colours::ink));
    formulaLine_ = new WorkingLine(QStringLiteral("N = N\u2080 \u00D7 (1/2)^{t \u00F7 T}"), {});
    auto* note = wrappedText(QStringLiteral("Each nucleus decays at random: no one can say which will go next, only that half of those "
                                         "left go in each half-life. So the sample's count wanders about the formula's curve; the "
                                         "more nuclei there are, the closer it keeps."),
                          Qb::small());
    auto* panel = new Panel(stackedColumn({{0, tilesRow({formulaTile_, sampleTile_})},
                                           {0, dividerBand()},
                                           {0, formulaLine_},
                                           {6, note}}));
    fill();
    return {isotopeChips_,
            stackedColumn({{10, new LabMark(QStringLiteral("Half-life"), isotopeLine_)}, {12, timeRow_}}),
            stackedColumn({{8, wrapOf({watch_, again}, 8)}, {12, panel}})};
}

QList<QWidget*> NuclearTool::equationsLeft() {
    QList<QWidget*> chips;
    for (const Start& s : starts())
        chips << sectionChip(s.nuclide.name(), s.nuclide == parent_, [this, n = s.nuclide] { chooseParent(n); });
    parentChips_ = choiceSection(QStringLiteral("START WITH"), chips);
    heading_ = wrappedText({}, Qb::label());
    QList<QWidget*> buttons;
    const Decay decays[] = {Decay::alpha, Decay::beta, Decay::gamma};
    for (int i = 0; i < 3; ++i) {
        emitButtons_[i] = button(namedOf(decays[i]), ButtonKind::tonal);
        connect(emitButtons_[i], &QPushButton::clicked, this, [this, d = decays[i]] { emitDecay(d); });
        buttons << emitButtons_[i];
    }
    series_ = button({}, ButtonKind::outlined);
    connect(series_, &QPushButton::clicked, this, [this] { wholeSeries(); });
    clear_ = button(QStringLiteral("Start again"), ButtonKind::text);
    connect(clear_, &QPushButton::clicked, this, [this] { clearChain(); });
    buttons << series_ << clear_;

    chainBox_ = new QWidget;
    chainLines_ = new QVBoxLayout(chainBox_);
    chainLines_->setContentsMargins(0, 0, 0, 0);
    chainLines_->setSpacing(0);
    nowTile_ = new ResultTile(QStringLiteral("Now"), {}, std::nullopt, QColor::fromRgba(colours::tool));
    intro_ = wrappedText({}, Qb::text());
    auto* chainPart = stackedColumn({{0, new LabMark(QStringLiteral("The decays so far"), chainBox_)},
                                     {0, dividerBand()},
                                     {0, nowTile_}});
    chainPanel_ = chainPart;
    auto* panel = new Panel(stackedColumn({{0, chainPart}, {0, intro_}, {14, radiationsTable()}}));
    fill();
    return {parentChips_, stackedColumn({{0, heading_}, {8, wrapOf(buttons, 8)}}), stackedColumn({{12, panel}})};
}

void NuclearTool::paintMode(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.translate(area.topLeft());
    const QString& mode = screen_->mode();
    if (mode == kDecay) {
        paintDecay(painter, area.size(), Sample::ofIsotope(isotope_), time_, isotopes()[std::size_t(isotope_)], &cache_);
    } else if (mode == kEquations) {
        paintEquation(painter, area.size(), steps(), chain_);
    }
    painter.restore();
}

void NuclearTool::rebuild() {
    fill();
    screen_->refresh();
}

void NuclearTool::fill() {
    fillDecay();
    fillEquations();
}

void NuclearTool::fillDecay() {
    const Isotope& iso = isotopes()[std::size_t(isotope_)];
    if (isotopeChips_) markChosen(isotopeChips_, iso.nuclide.name());
    if (isotopeLine_) isotopeLine_->setText(halfLifeLine(iso));
    if (timeRow_) timeRow_->setValue(time_, iso.time(time_) + QStringLiteral(", ") + num(time_) + QStringLiteral(" half-lives"));
    if (watch_) {
        const bool running = frames_.running();
        watch_->setText(running ? kPause : kWatch);
        watch_->setIcon(glyphIcon(running ? QStringLiteral("pause") : QStringLiteral("play_arrow"), Qt::white, 18));
    }
    const double expected = expectedLeft(time_);
    const Sample sample = Sample::ofIsotope(isotope_);
    if (formulaTile_) formulaTile_->setValue(num(expected));
    if (sampleTile_) sampleTile_->setValue(QString::number(sample.left(time_)) + QStringLiteral(" of 400"));
    if (formulaLine_)
        formulaLine_->setText(QStringLiteral("400 \u00D7 (1/2)^{") + num(time_) + QStringLiteral("} = ") + num(expected));
}

QString NuclearTool::nowText() const {
    const Nuclide now = steps().back();
    return now.name() + QStringLiteral("  (A ") + QString::number(now.massNumber) + QStringLiteral(", Z ") +
           QString::number(now.atomicNumber) + u')';
}

QString NuclearTool::chainText() const {
    if (chain_.empty()) return QStringLiteral("none yet");
    const auto all = steps();
    QStringList parts;
    for (std::size_t i = 0; i < chain_.size(); ++i)
        parts << namedOf(chain_[i]) + QStringLiteral(": ") + all[i].name() + QStringLiteral(" \u2192 ") + all[i + 1].name();
    return parts.join(QStringLiteral("; "));
}

void NuclearTool::fillEquations() {
    const auto all = steps();
    const Nuclide& now = all.back();
    if (parentChips_) markChosen(parentChips_, parent_.name());
    if (heading_)
        heading_->setText(now.isStable() ? upper(now) + QStringLiteral(" IS STABLE: IT DOES NOT DECAY")
                                         : QStringLiteral("THEN LET ") + upper(now) + QStringLiteral(" GIVE OUT"));
    const Decay decays[] = {Decay::alpha, Decay::beta, Decay::gamma};
    for (int i = 0; i < 3; ++i)
        if (emitButtons_[i]) emitButtons_[i]->setEnabled(mayEmit(now, int(chain_.size()), decays[i]));
    const auto series = seriesOf(parent_);
    if (series_) {
        series_->setVisible(series && chain_.empty());
        if (series) series_->setText(QStringLiteral("The whole series, to ") + seriesEnd(parent_, *series).name());
    }
    if (clear_) clear_->setVisible(!chain_.empty());
    if (chainLines_) {
        while (QLayoutItem* item = chainLines_->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        for (std::size_t i = 0; i < chain_.size(); ++i) {
            const QString text = all[i].name() + QStringLiteral(" \u2192 ") + all[i + 1].name() +
                                 (chain_[i] == Decay::gamma ? QStringLiteral(" (energy only)") : QString());
            chainLines_->addWidget(new WorkingLine(QString::number(i + 1) + QStringLiteral(". ") + namedOf(chain_[i]), text));
        }
    }
    if (nowTile_) {
        nowTile_->setLabel(now.isStable() ? QStringLiteral("Now, and stable") : QStringLiteral("Now"));
        nowTile_->setValue(nowText());
    }
    if (chainPanel_) chainPanel_->setVisible(!chain_.empty());
    if (intro_) {
        intro_->setText(QStringLiteral("Choose what ") + parent_.name() +
                        QStringLiteral(" gives out, one step at a time, and watch the mass and atomic numbers change."));
        intro_->setVisible(chain_.empty());
    }
}

std::vector<LabControl> NuclearTool::labControls() const {
    auto* self = const_cast<NuclearTool*>(this);
    LabOptions isotopeOptions, parentOptions;
    for (const Isotope& i : isotopes()) isotopeOptions.emplace_back(QString::fromUtf8(i.key), i.nuclide.name());
    for (const Start& s : starts()) parentOptions.emplace_back(QString::fromUtf8(s.key), s.nuclide.name());
    const auto series = seriesOf(parent_);
    const auto emitControl = [self](const char* id, Decay decay) {
        return LabControl::action({.id = QString::fromUtf8(id), .label = namedOf(decay), .run = [self, decay] { self->emitDecay(decay); },
                                   .mode = kEquations});
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("isotope"), .label = QStringLiteral("The isotope (choosing one starts the time again)"),
                            .value = [self] { return QString::fromUtf8(isotopes()[std::size_t(self->isotope_)].key); },
                            .options = isotopeOptions,
                            .set =
                                [self](const QString& v) {
                                    for (int i = 0; i < int(isotopes().size()); ++i)
                                        if (v == QString::fromUtf8(isotopes()[std::size_t(i)].key)) self->chooseIsotope(i);
                                },
                            .mode = kDecay}),
        LabControl::number({.id = QStringLiteral("half_lives"), .label = QStringLiteral("Time passed"),
                            .value = [self] { return self->time_; }, .min = 0, .max = 6, .step = 0.05,
                            .set = [self](double v) { self->setTime(v); }, .unit = QStringLiteral("half-lives"), .mode = kDecay,
                            .anchor = timeRow_.data()}),
        LabControl::action({.id = QStringLiteral("watch"), .label = playing() ? kPause : kWatch, .run = [self] { self->toggle(); },
                            .mode = kDecay, .anchor = watch_.data()}),
        LabControl::action({.id = QStringLiteral("reset_time"), .label = QStringLiteral("Start again"),
                            .run = [self] { self->startAgainTime(); }, .mode = kDecay}),
        LabControl::choice({.id = QStringLiteral("parent"), .label = QStringLiteral("Start with (choosing one clears the chain)"),
                            .value =
                                [self] {
                                    for (const Start& s : starts())
                                        if (s.nuclide == self->parent_) return QString::fromUtf8(s.key);
                                    return QString();
                                },
                            .options = parentOptions,
                            .set =
                                [self](const QString& v) {
                                    for (const Start& s : starts())
                                        if (v == QString::fromUtf8(s.key)) self->chooseParent(s.nuclide);
                                },
                            .mode = kEquations}),
        emitControl("alpha", Decay::alpha),
        emitControl("beta", Decay::beta),
        emitControl("gamma", Decay::gamma),
        LabControl::action({.id = QStringLiteral("whole_series"),
                            .label = series ? QStringLiteral("The whole series, to ") + seriesEnd(parent_, *series).name()
                                            : QStringLiteral("The whole series (uranium-238 or thorium-232 only)"),
                            .run = [self] { self->wholeSeries(); }, .mode = kEquations,
                            .anchor = series && chain_.empty() ? series_.data() : nullptr}),
        LabControl::action({.id = QStringLiteral("clear_chain"), .label = QStringLiteral("Start again"),
                            .run = [self] { self->clearChain(); }, .mode = kEquations}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> NuclearTool::labReadings() const {
    const Isotope& iso = isotopes()[std::size_t(isotope_)];
    const Sample sample = Sample::ofIsotope(isotope_);
    const Nuclide now = steps().back();
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("half_life"), .label = QStringLiteral("Half-life"),
         .value = s(iso.nuclide.name() + QStringLiteral(": ") + iso.time(1) + QStringLiteral("; ") + iso.use), .mode = kDecay},
        {.id = QStringLiteral("time"), .label = QStringLiteral("Time passed"),
         .value = s(iso.time(time_) + QStringLiteral(", ") + num(time_) + QStringLiteral(" half-lives")), .mode = kDecay,
         .anchor = timeRow_.data()},
        {.id = QStringLiteral("expected"), .label = QStringLiteral("Left, by the formula"),
         .value = s(num(expectedLeft(time_)) + QStringLiteral(" of 400")), .mode = kDecay},
        {.id = QStringLiteral("sample"), .label = QStringLiteral("Left in this sample"),
         .value = s(QString::number(sample.left(time_)) + QStringLiteral(" of 400")), .mode = kDecay},
        {.id = QStringLiteral("chain"), .label = QStringLiteral("The decays so far"), .value = s(chainText()), .mode = kEquations,
         .anchor = chain_.empty() ? QPointer<QObject>(intro_.data()) : QPointer<QObject>(chainBox_.data())},
        {.id = QStringLiteral("now"), .label = now.isStable() ? QStringLiteral("Now, and stable") : QStringLiteral("Now"),
         .value = s(nowText()), .mode = kEquations,
         .anchor = chain_.empty() ? QPointer<QObject>(heading_.data()) : QPointer<QObject>(nowTile_.data())},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> NuclearTool::labDemos() const {
    return {
        {QStringLiteral("Half-life: halving and halving again"),
         {demoStep("Iodine-131, used to treat the thyroid gland, has a half-life of 8.02 days. Start with 400 nuclei.",
                   {{"mode", "decay"}, {"isotope", "iodine131"}, {"half_lives", "0"}}, nullptr, nullptr),
          demoStep("After one half-life, 8.02 days, half of them are left: 200.", {{"half_lives", "1"}}, nullptr, "expected"),
          demoStep("After another, 100. After three half-lives, 24.06 days, only 50: an eighth.", {{"half_lives", "3"}}, nullptr,
                   "expected", "think"),
          demoStep("The real sample wanders about the formula, because each nucleus decays at random. No one can say which will "
                   "go next, only that about half go in each half-life.",
                   {}, nullptr, "sample"),
          demoStep("Carbon-14 does the same, but its half-life is 5,730 years: three half-lives is 17,190 years. That is how old "
                   "wood and bone are dated.",
                   {{"isotope", "carbon14"}, {"half_lives", "3"}}, nullptr, "time", "proud")}},
        {QStringLiteral("Alpha, beta and gamma: nuclear equations"),
         {demoStep("Uranium-238: 92 protons, and a mass number of 238.", {{"mode", "equations"}, {"parent", "u238"}}, nullptr,
                   nullptr),
          demoStep("It gives out an alpha particle, a helium nucleus: the mass number falls by 4 and the atomic number by 2. It "
                   "becomes thorium-234.",
                   {}, "alpha", "now"),
          demoStep("Thorium-234 gives out a beta particle: a neutron turns into a proton, and an electron shoots out. The mass "
                   "number stays 234; the atomic number rises by 1. Protactinium-234.",
                   {}, "beta", "now", "think"),
          demoStep("Another beta, and it is uranium-234: the same element again, 4 lighter. A gamma ray would change neither "
                   "number: it carries off energy only.",
                   {}, "beta", "now"),
          demoStep("The whole uranium series: eight alphas and six betas, ending at lead-206, which is stable.",
                   {{"parent", "u238"}}, "whole_series", "now", "proud")}},
    };
}

} // namespace qb::nuclear
