#include "quillbrook_desktop/screens/tools/genetics/genetics_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/genetics/punnett_view.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::genetics {

namespace {

const QString kCross = QStringLiteral("cross");
const QString kPractise = QStringLiteral("practise");
constexpr QRgb kTool = 0xFF15803D;
constexpr QRgb kBody = 0xFF3B4170;
const QString kWaiting = QStringLiteral("not shown until they answer");

QColor argb(QRgb c) { return QColor::fromRgba(c); }

QString tallyLine(const Tally& tally) {
    QStringList parts;
    for (const auto& [text, count] : tally) parts.append(QString::number(count) + u' ' + text);
    return parts.join(QStringLiteral(", "));
}

// "genotypes 1 TT, 2 Tt, 1 tt (1 : 2 : 1); phenotypes 3 tall, 1 short (3 : 1)".
QString ratiosText(const Cross& c) {
    QString text = QStringLiteral("genotypes ") + tallyLine(c.genotypeTally()) + QStringLiteral(" (") +
                   Cross::ratio(counts(c.genotypeTally())) + QStringLiteral("); phenotypes ") +
                   tallyLine(c.phenotypeTally()) + QStringLiteral(" (") + Cross::ratio(counts(c.phenotypeTally())) + u')';
    if (c.kind == CrossKind::sexLinked) text += QStringLiteral(". ") + sonsAndDaughters(c);
    return text;
}

QString crossKey(const Cross& c) {
    return QStringList{kindName(c.kind), QString::number(traitIndex(*c.trait)), c.parent1.code(), c.parent2.code()}.join(u'/');
}

QStringList codes(const std::vector<Genotype>& list) {
    QStringList out;
    for (const Genotype& g : list) out.append(g.code());
    return out;
}

} // namespace

GeneticsTool::GeneticsTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this), seed_(seed) {
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Genetics cross lab"),
         .subtitle = QStringLiteral("Make a cross: gametes, the Punnett square and the ratios"),
         .colour = argb(kTool),
         .icon = QStringLiteral("account_tree"),
         .modes = {{.name = kCross, .label = QStringLiteral("Make a cross"), .left = [this] { return crossLeft(); },
                    .right = [this] { return rightSide(); }},
                   {.name = kPractise, .label = QStringLiteral("Practise"), .left = [this] { return practiseLeft(); },
                    .right = [this] { return rightSide(); }}},
         .onModeChanged = [this](const QString&) { changed(); },
         .switchInList = true},
        this);
    fillTool(this, screen_);
    // The first mode's parts were made while the screen was being built.
    fill();
}

GeneticsTool::~GeneticsTool() { labDetach(); }

bool GeneticsTool::practising() const { return screen_ && screen_->mode() == kPractise; }

Cross GeneticsTool::pickedCross() const {
    const auto first = Cross::genotypes(kind_, trait());
    const auto second = Cross::genotypes(kind_, trait(), true);
    const auto at = [](const std::vector<Genotype>& list, int i) { return list[std::size_t(std::clamp(i, 0, int(list.size()) - 1))]; };
    return {kind_, &trait(), at(first, parent1_), at(second, parent2_)};
}

Cross GeneticsTool::cross() const {
    if (selfed_) return {kind_, &trait(), *selfed_, *selfed_};
    return pickedCross();
}

bool GeneticsTool::f2Offered() const {
    return !selfed_ && (kind_ == CrossKind::monohybrid || kind_ == CrossKind::incomplete) && cross().genotypeTally().size() == 1;
}

void GeneticsTool::takeF2() {
    if (!f2Offered()) return;
    selfed_ = cross().offspring()[0];
    generation_ = 2;
    changed();
}

void GeneticsTool::backToParents() {
    selfed_.reset();
    generation_ = 1;
    changed();
}

void GeneticsTool::useKind(CrossKind kind) {
    kind_ = kind;
    parent1_ = 1;
    parent2_ = kind == CrossKind::blood ? 3 : kind == CrossKind::sexLinked ? 0 : 1;
    generation_ = 1;
    selfed_.reset();
    changed();
}

void GeneticsTool::setTrait(int index) {
    if (index < 0 || index >= int(traits().size())) return;
    trait_ = index;
    selfed_.reset();
    generation_ = 1;
    changed();
}

bool GeneticsTool::setParent(const QString& typed, bool first) {
    QString text = typed;
    text.replace(QString::fromUtf8("ᴺ"), QStringLiteral("N")).replace(QString::fromUtf8("ⁿ"), QStringLiteral("n"));
    text.remove(u' ');
    const auto list = Cross::genotypes(kind_, trait(), !first && kind_ == CrossKind::sexLinked);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Genotype& g = list[i];
        if (g.first + g.second == text || g.second + g.first == text) {
            setParentIndex(int(i), first);
            return true;
        }
    }
    return false;
}

void GeneticsTool::setParentIndex(int index, bool first) {
    (first ? parent1_ : parent2_) = index;
    selfed_.reset();
    generation_ = 1;
    changed();
}

SeededRandom& GeneticsTool::rng() const {
    if (!rng_) rng_.emplace(seed_);
    return *rng_;
}

const GeneticsQuestion& GeneticsTool::question() const {
    if (!q_) q_ = GeneticsQuestion::random(rng());
    return *q_;
}

void GeneticsTool::pick(const QString& option) {
    if (picked_ || !question().choices.contains(option)) return;
    picked_ = option;
    changed();
}

void GeneticsTool::anotherQuestion() {
    q_ = GeneticsQuestion::random(rng());
    ++serial_;
    picked_.reset();
    changed();
}

QString GeneticsTool::verdict() const {
    if (!picked_) return {};
    if (*picked_ == question().answer) return QStringLiteral("Right. The Punnett square shows why.");
    return QStringLiteral("Not quite: it is ") + question().answer + QStringLiteral(". The Punnett square shows why.");
}

std::optional<Cross> GeneticsTool::shownCross() const {
    if (!practising()) return cross();
    if (picked_) return question().cross;
    return std::nullopt;
}

QWidget* GeneticsTool::parentsPanel() const { return parentsPanel_; }

QList<PracticeOption*> GeneticsTool::options() const {
    return questionCard_ ? questionCard_->findChildren<PracticeOption*>() : QList<PracticeOption*>{};
}

QList<QWidget*> GeneticsTool::crossLeft() {
    parentsShown_.clear();
    crossRatiosShown_.clear();
    QList<QWidget*> chips;
    for (const CrossKind k : kKinds) chips.append(sectionChip(kindLabel(k), k == kind_, [this, k] { useKind(k); }));
    auto* kinds = new QWidget;
    auto* wrap = new WrapLayout(6, 6, kinds);
    for (QWidget* chip : chips) wrap->addWidget(chip);
    kindChips_ = kinds;

    traitBox_ = new QComboBox;
    for (const Trait& t : traits()) traitBox_->addItem(t.optionText());
    traitBox_->setCurrentIndex(trait_);
    traitBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    traitBox_->setMinimumContentsLength(10);
    connect(traitBox_, &QComboBox::activated, this, [this](int index) { setTrait(index); });
    traitSection_ = stackedColumn({{12, new StyledLabel(QStringLiteral("TRAIT"), Qb::label())}, {6, traitBox_}});

    auto* parentsHolder = new QWidget;
    parentsBox_ = tool_column::bareColumn(parentsHolder);
    auto* ratiosHolder = new QWidget;
    crossRatiosBox_ = tool_column::bareColumn(ratiosHolder);
    fill();
    return {stackedColumn({{0, kinds}, {0, traitSection_}, {12, parentsHolder}, {12, ratiosHolder}})};
}

QList<QWidget*> GeneticsTool::practiseLeft() {
    cardShown_.clear();
    auto* holder = new QWidget;
    cardBox_ = tool_column::bareColumn(holder);
    fill();
    return {holder};
}

QWidget* GeneticsTool::rightSide() {
    rightShown_.clear();
    auto* holder = new QWidget;
    rightBox_ = tool_column::bareColumn(holder);
    fill();
    return holder;
}

void GeneticsTool::rebuild() { fill(); }

void GeneticsTool::fill() {
    if (kindChips_) markChosen(kindChips_, kindLabel(kind_));
    if (traitSection_) traitSection_->setVisible(kind_ == CrossKind::monohybrid);
    if (traitBox_ && traitBox_->currentIndex() != trait_) traitBox_->setCurrentIndex(trait_);
    fillParents();
    if (crossRatiosBox_) {
        const QString key = crossKey(cross());
        if (key != crossRatiosShown_) {
            crossRatiosShown_ = key;
            tool_column::clearColumn(crossRatiosBox_);
            crossRatiosBox_->addWidget(ratiosPanel(cross()));
        }
    }
    fillCard();
    if (rightBox_) {
        const auto shown = shownCross();
        const QString key = shown ? crossKey(*shown) : QStringLiteral("none");
        if (key != rightShown_) {
            rightShown_ = key;
            tool_column::clearColumn(rightBox_);
            if (shown) {
                punnett_ = new PunnettView(*shown);
                rightBox_->addWidget(punnett_);
            } else {
                auto* waiting = wrappedText(QStringLiteral("Answer the question: the cross that explains it appears here."),
                                         Qb::text());
                waiting->setAlignment(Qt::AlignCenter);
                rightBox_->addStretch();
                rightBox_->addWidget(waiting);
                rightBox_->addStretch();
            }
        }
    }
}

void GeneticsTool::fillParents() {
    if (!parentsBox_) return;
    const QString key = QStringList{kindName(kind_), QString::number(trait_), QString::number(parent1_), QString::number(parent2_),
                                    selfed_ ? selfed_->code() : QString()}
                            .join(u'/');
    if (key == parentsShown_) return;
    parentsShown_ = key;
    tool_column::clearColumn(parentsBox_);
    const bool sexLinked = kind_ == CrossKind::sexLinked;
    const Cross shown = cross();
    const auto picker = [&](const QString& label, const std::vector<Genotype>& list, int selected, bool first) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(6, 6, chips);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto* chip = new AlleleChip(list[i]);
            chip->setChecked(!selfed_ && int(i) == selected);
            chip->setEnabled(!selfed_);
            chip->setToolTip(shown.phenotype(list[i]));
            connect(chip, &QAbstractButton::clicked, this, [this, chip, i, first] {
                // The click's toggle undone: the parents are the tool's to
                // mark, and a tap on the chosen one keeps its tick.
                chip->setChecked(!chip->isChecked());
                setParentIndex(int(i), first);
            });
            wrap->addWidget(chip);
        }
        return stackedColumn({{10, new StyledLabel(label, Qb::text().withSize(13.5).withWeight(600))}, {6, chips}});
    };
    const Cross picked = pickedCross();
    const auto first = Cross::genotypes(kind_, trait());
    const auto second = Cross::genotypes(kind_, trait(), true);
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(wrappedText(ruleNote(kind_, trait()), Qb::small()));
    column->addWidget(picker(sexLinked ? QStringLiteral("Mother") : QStringLiteral("Parent 1"), first,
                             int(std::find(first.begin(), first.end(), picked.parent1) - first.begin()), true));
    column->addWidget(picker(sexLinked ? QStringLiteral("Father") : QStringLiteral("Parent 2"), second,
                             int(std::find(second.begin(), second.end(), picked.parent2) - second.begin()), false));
    if (selfed_) {
        column->addSpacing(10);
        column->addWidget(wrappedText(QStringLiteral("F") + QString::number(generation_) + QStringLiteral(": two F") +
                                       QString::number(generation_ - 1) + QStringLiteral(" offspring (") + Cross::text(*selfed_) +
                                       QStringLiteral(") crossed together."),
                                   Qb::small().withWeight(600)));
        auto* back = kindButton(QStringLiteral("Back to the parents"), ButtonKind::text);
        connect(back, &QPushButton::clicked, this, [this] { backToParents(); });
        column->addWidget(back, 0, Qt::AlignLeft);
    }
    if (f2Offered()) {
        column->addSpacing(10);
        auto* f2 = kindButton(QStringLiteral("Cross two F1 offspring: the F2"), ButtonKind::outlined, QStringLiteral("call_split"),
                          argb(kTool));
        connect(f2, &QPushButton::clicked, this, [this] { takeF2(); });
        column->addWidget(f2, 0, Qt::AlignLeft);
    }
    parentsPanel_ = new Panel(content);
    parentsBox_->addWidget(parentsPanel_);
}

void GeneticsTool::fillCard() {
    if (!cardBox_) return;
    const QString key = QString::number(serial_) + u'/' + picked_.value_or(QStringLiteral("-"));
    if (key == cardShown_) return;
    cardShown_ = key;
    tool_column::clearColumn(cardBox_);
    const GeneticsQuestion& q = question();
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(wrappedText(q.text, Qb::text()));
    column->addSpacing(12);
    for (const QString& choice : q.choices) {
        auto* option = new PracticeOption(choice);
        if (!picked_) option->setLook(PracticeOption::Look::Open);
        else if (choice == q.answer) option->setLook(PracticeOption::Look::Right);
        else if (choice == *picked_) option->setLook(PracticeOption::Look::WrongPick);
        else option->setLook(PracticeOption::Look::Rest);
        connect(option, &QAbstractButton::clicked, this, [this, choice] { pick(choice); });
        column->addWidget(option);
        column->addSpacing(6);
    }
    if (picked_) {
        const bool right = *picked_ == q.answer;
        auto* verdictLine = wrappedText(verdict(), Qb::text(argb(right ? practice_colours::green : practice_colours::red)).withWeight(700));
        verdictLine->setObjectName(QStringLiteral("verdict"));
        column->addWidget(verdictLine);
        column->addSpacing(6);
    }
    auto* another = kindButton(QStringLiteral("Another question"), ButtonKind::filled, QStringLiteral("refresh"), Qt::white);
    connect(another, &QPushButton::clicked, this, [this] { anotherQuestion(); });
    column->addWidget(another, 0, Qt::AlignLeft);
    questionCard_ = new Panel(content);
    cardBox_->addWidget(questionCard_);
    ratiosPanel_ = nullptr;
    if (picked_) {
        cardBox_->addSpacing(12);
        cardBox_->addWidget(ratiosPanel(q.cross));
    }
}

QWidget* GeneticsTool::ratiosPanel(const Cross& c) {
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(new StyledLabel(QStringLiteral("THE OFFSPRING"), Qb::label()));
    column->addSpacing(6);
    const Tally genotypes = c.genotypeTally();
    const Tally phenotypes = c.phenotypeTally();
    column->addWidget(new WorkingLine(QStringLiteral("Genotypes"),
                                      tallyLine(genotypes) + QStringLiteral(": ratio ") + Cross::ratio(counts(genotypes))));
    column->addWidget(new WorkingLine(QStringLiteral("Phenotypes"),
                                      tallyLine(phenotypes) + QStringLiteral(": ratio ") + Cross::ratio(counts(phenotypes)), true));
    for (const auto& [name, count] : phenotypes)
        column->addWidget(wrappedText(name + QStringLiteral(": ") + Cross::fraction(count) + QStringLiteral(" (") +
                                       QString::number(count * 25) + QStringLiteral("%) of the offspring"),
                                   Qb::small(argb(kBody)).withSize(12.5).withHeight(1.4)));
    if (c.kind == CrossKind::sexLinked) {
        column->addSpacing(4);
        column->addWidget(wrappedText(sonsAndDaughters(c), Qb::small()));
    }
    auto* panel = new Panel(content);
    ratiosPanel_ = panel;
    return panel;
}

std::vector<LabControl> GeneticsTool::labControls() const {
    auto* self = const_cast<GeneticsTool*>(this);
    LabOptions kindOptions, traitOptions;
    for (const CrossKind k : kKinds) kindOptions.emplace_back(kindName(k), kindLabel(k));
    for (int i = 0; i < int(traits().size()); ++i)
        traitOptions.emplace_back(QStringLiteral("t") + QString::number(i), traits()[std::size_t(i)].optionText());
    const bool sexLinked = kind_ == CrossKind::sexLinked;
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("kind"), .label = QStringLiteral("The kind of cross"),
                            .value = [self] { return kindName(self->kind_); }, .options = kindOptions,
                            .set = [self](const QString& v) {
                                for (const CrossKind k : kKinds)
                                    if (kindName(k) == v) self->useKind(k);
                            },
                            .mode = kCross}),
        LabControl::choice({.id = QStringLiteral("trait"), .label = QStringLiteral("Trait (monohybrid)"),
                            .value = [self] { return QStringLiteral("t") + QString::number(self->trait_); },
                            .options = traitOptions,
                            .set = [self](const QString& v) {
                                const int index = v.mid(1).toInt();
                                if (self->kind_ != CrossKind::monohybrid) self->useKind(CrossKind::monohybrid);
                                self->setTrait(index);
                            },
                            .mode = kCross, .anchor = traitBox_.data()}),
        LabControl::text({.id = QStringLiteral("parent1"),
                          .label = sexLinked ? QStringLiteral("Mother (a genotype)") : QStringLiteral("Parent 1 (a genotype)"),
                          .value = [self] { return self->pickedCross().parent1.code(); },
                          .set = [self](const QString& v) { self->setParent(v, true); }, .mode = kCross,
                          .anchor = parentsPanel_.data()}),
        LabControl::text({.id = QStringLiteral("parent2"),
                          .label = sexLinked ? QStringLiteral("Father (a genotype)") : QStringLiteral("Parent 2 (a genotype)"),
                          .value = [self] { return self->pickedCross().parent2.code(); },
                          .set = [self](const QString& v) { self->setParent(v, false); }, .mode = kCross,
                          .anchor = parentsPanel_.data()}),
        LabControl::action({.id = QStringLiteral("f2"), .label = QStringLiteral("Cross two F1 offspring: the F2"),
                            .run = [self] { self->takeF2(); }, .mode = kCross}),
        LabControl::action({.id = QStringLiteral("back"), .label = QStringLiteral("Back to the parents"),
                            .run = [self] { self->backToParents(); }, .mode = kCross}),
        LabControl::action({.id = QStringLiteral("another_question"), .label = QStringLiteral("Another question"),
                            .run = [self] { self->anotherQuestion(); }, .mode = kPractise}),
    };
}

std::vector<LabReading> GeneticsTool::labReadings() const {
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    const bool sexLinked = kind_ == CrossKind::sexLinked;
    const Cross c = cross();
    QString parents;
    if (selfed_)
        parents = QStringLiteral("F") + QString::number(generation_) + QStringLiteral(": two F") + QString::number(generation_ - 1) +
                  QStringLiteral(" offspring crossed, ");
    parents += Cross::text(c.parent1) + QStringLiteral(" (") + c.phenotype(c.parent1) + QStringLiteral(") × ") +
               Cross::text(c.parent2) + QStringLiteral(" (") + c.phenotype(c.parent2) + u')';
    const auto shown = shownCross();
    QString gametes = kWaiting, square = kWaiting, ratios = kWaiting;
    if (shown) {
        gametes = Cross::alleleText(shown->parent1.first) + QStringLiteral(" or ") + Cross::alleleText(shown->parent1.second) +
                  QStringLiteral(" × ") + Cross::alleleText(shown->parent2.first) + QStringLiteral(" or ") +
                  Cross::alleleText(shown->parent2.second);
        QStringList cells;
        for (const Genotype& g : shown->offspring()) cells.append(Cross::text(g));
        square = cells.join(QStringLiteral(", "));
        ratios = ratiosText(*shown);
    }
    QObject* squareAnchor = screen_ ? static_cast<QObject*>(screen_->panel()) : nullptr;
    const GeneticsQuestion& q = question();
    return {
        {.id = QStringLiteral("rule"), .label = QStringLiteral("The rule"), .value = s(ruleNote(kind_, trait())), .mode = kCross,
         .anchor = parentsPanel_.data()},
        {.id = QStringLiteral("choices"), .label = QStringLiteral("Genotypes they can pick"),
         .value = s((sexLinked ? QStringLiteral("mother: ") : QStringLiteral("parent 1: ")) +
                    codes(Cross::genotypes(kind_, trait())).join(QStringLiteral(", ")) +
                    (sexLinked ? QStringLiteral("; father: ") : QStringLiteral("; parent 2: ")) +
                    codes(Cross::genotypes(kind_, trait(), true)).join(QStringLiteral(", "))),
         .mode = kCross},
        {.id = QStringLiteral("parents"), .label = QStringLiteral("The parents"), .value = s(parents), .mode = kCross,
         .anchor = parentsPanel_.data()},
        {.id = QStringLiteral("gametes"), .label = QStringLiteral("Their gametes"), .value = s(gametes), .anchor = squareAnchor},
        {.id = QStringLiteral("square"), .label = QStringLiteral("The Punnett square"), .value = s(square), .anchor = squareAnchor},
        {.id = QStringLiteral("ratios"), .label = QStringLiteral("The offspring"), .value = s(ratios),
         .anchor = ratiosPanel_.data()},
        {.id = QStringLiteral("question"), .label = QStringLiteral("Question"), .value = s(q.text), .mode = kPractise,
         .anchor = questionCard_.data()},
        {.id = QStringLiteral("question_answer"), .label = QStringLiteral("Its answer (their practice: guide, do not tell)"),
         .value = s(q.answer), .mode = kPractise},
        {.id = QStringLiteral("their_pick"), .label = QStringLiteral("Their pick"),
         .value = s(picked_ ? *picked_ + (*picked_ == q.answer ? QStringLiteral(", right") : QStringLiteral(", not right"))
                            : QStringLiteral("not yet")),
         .mode = kPractise},
    };
}

std::vector<LabDemo> GeneticsTool::labDemos() const {
    return {
        {QStringLiteral("Mendel's monohybrid cross"),
         {demoStep("Pure-breeding tall pea plants (TT) crossed with short ones (tt). T, tall, is dominant.",
                   {{"mode", "cross"}, {"trait", "t0"}, {"parent1", "TT"}, {"parent2", "tt"}}, nullptr, "parents"),
          demoStep("Each gamete takes one allele: TT gives only T, tt only t. Every offspring is Tt, and tall: the F1.", {},
                   nullptr, "square", "think"),
          demoStep("Now cross two F1 plants, Tt × Tt: the F2.", {}, "f2", "square"),
          demoStep("TT, Tt, Tt and tt: genotypes 1 : 2 : 1. Three of the four have a T, so the phenotypes are 3 tall : 1 short.",
                   {}, nullptr, "ratios", "proud")}},
        {QStringLiteral("Sickle cell: two carriers"),
         {demoStep("Both parents are AS: healthy carriers of the sickle-cell allele S.",
                   {{"mode", "cross"}, {"kind", "sickle"}, {"parent1", "AS"}, {"parent2", "AS"}}, nullptr, "parents"),
          demoStep("Each child: 1/4 AA (normal), 1/2 AS (carriers) and 1/4 SS, sickle-cell anaemia.", {}, nullptr, "ratios",
                   "think"),
          demoStep("The chance is the same for every child, which is why couples are encouraged to know their genotypes before "
                   "marriage.",
                   {}, nullptr, "square", "proud")}},
        {QStringLiteral("Blood groups"),
         {demoStep("A and B are codominant, and both are dominant to O. A group A parent (AO) and a group B parent (BO).",
                   {{"mode", "cross"}, {"kind", "blood"}, {"parent1", "AO"}, {"parent2", "BO"}}, nullptr, "parents"),
          demoStep("Their children can be any of the four groups: AB, A, B or O, each with a chance of 1/4.", {}, nullptr,
                   "ratios", "proud")}},
        {QStringLiteral("Sex-linked: colour blindness"),
         {demoStep("A carrier mother, XᴺXⁿ, and a father with normal vision, XᴺY. The allele is on the X chromosome; the Y has "
                   "none.",
                   {{"mode", "cross"}, {"kind", "sexLinked"}, {"parent1", "XNXn"}, {"parent2", "XNY"}}, nullptr, "parents"),
          demoStep("Sons take their X from their mother, so half the sons are colour blind. Every daughter gets the father's Xᴺ: "
                   "none is colour blind, but half are carriers.",
                   {}, nullptr, "ratios", "proud")}},
    };
}

void drawGeneticsTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            c.fillRounded(QRectF(c.cx - 32 + 34 * j, c.cy - 26 + 34 * i, 30, 30), 6,
                          QBrush(i + j == 2 ? QColor(255, 255, 255, int(0.22 * 255)) : QColor(255, 255, 255, int(0.70 * 255))));
    c.text(QStringLiteral("T"), QPointF(c.cx - 22, c.cy - 50), Qt::white, 15);
    c.text(QStringLiteral("t"), QPointF(c.cx + 13, c.cy - 50), Qt::white, 15);
    c.text(QStringLiteral("T"), QPointF(c.cx - 54, c.cy - 20), Qt::white, 15);
    c.text(QStringLiteral("t"), QPointF(c.cx - 52, c.cy + 14), Qt::white, 15);
    c.text(QStringLiteral("3 : 1"), QPointF(c.cx + 50, c.cy - 4), QColor::fromRgba(0xFFFFD27A), 15);
    p.restore();
}

} // namespace qb::genetics
