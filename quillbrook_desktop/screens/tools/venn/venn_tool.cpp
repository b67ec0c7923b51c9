#include "quillbrook_desktop/screens/tools/venn/venn_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/shape_rebuild.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::venn {

namespace {

const QString kShade = QStringLiteral("shade");
const QString kProblems = QStringLiteral("problems");
const QString kShadedLabel = QStringLiteral("Shaded");
const QString kQuizShadedLabel = QStringLiteral("Shaded in their quiz (let them choose the set)");
const QString kTwinLabel = QStringLiteral("Shades the same regions");
const QString kFilledLabel = QStringLiteral("Regions filled in");
const QString kAnswerLabel = QStringLiteral("The answer");
const QString kWrongProblem = QStringLiteral("Not quite. Fill the diagram in a region at a time.");
const QStringList kNames{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

constexpr QRgb kPale = 0xFFFFF1F2;
constexpr QRgb kPaleBorder = 0xFFFECDD3;
constexpr QRgb kTwinInk = 0xFF3B4170;
constexpr QRgb kGreen = 0xFF05603A;
constexpr QRgb kRed = 0xFFC01048;
constexpr QRgb kRightFill = 0xFFDCFCE7;
constexpr QRgb kWrongFill = 0xFFFFF1F3;

QColor rgb(QRgb c) { return QColor::fromRgba(c); }

// The names of the shaded regions, in region order, joined by ", ".
QString regionsText(const QList<Region>& shaded, int sets) {
    QStringList names;
    for (const Region& r : regions(sets))
        if (shaded.contains(r)) names << regionName(r, sets, kNames);
    return names.join(QStringLiteral(", "));
}

// The first expression of both lists with this name.
const SetExpr* expressionNamed(const QString& name) {
    for (const QList<SetExpr>* list : {&SetExpr::two(), &SetExpr::three()})
        for (const SetExpr& e : *list)
            if (e.name == name) return &e;
    return nullptr;
}

bool sameAs(const SetExpr& x, const SetExpr& y) { return x.count == y.count && sameShading(x.shaded(), y.shaded()); }

QString quoted(const char* word) { return u'"' + QString::fromUtf8(word) + u'"'; }

} // namespace

VennTool::VennTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), rng_(seed), expr_(SetExpr::two().first()) {
    // The problem first, then the quiz, from the one generator.
    problem_ = VennProblem::random(rng_, std::nullopt);
    which_ = SetExpr::two()[int(rng_.nextInt(std::uint32_t(SetExpr::two().size())))];
    auto painter = [this](QPainter& p, const QRectF& r) {
        p.save();
        p.translate(r.topLeft());
        paintVenn(p, r.size(), drawing());
        p.restore();
    };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Sets and Venn diagrams"),
         .subtitle = QStringLiteral("Shade unions, intersections and complements, and solve two- and three-set problems "
                                    "region by region"),
         .colour = rgb(colours::tool),
         .icon = QStringLiteral("join_full"),
         .modes = {{.name = kShade, .label = QStringLiteral("Shading"), .left = [this] { return shadeLeft(); },
                    .paint = painter},
                   {.name = kProblems, .label = QStringLiteral("Problems"), .left = [this] { return problemsLeft(); },
                    .paint = painter}},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

VennTool::~VennTool() { labDetach(); }

void VennTool::setSets(int count) {
    sets_ = count == 3 ? 3 : 2;
    expr_ = list().first();
    newWhich();
}

void VennTool::setQuiz(bool on) {
    quiz_ = on;
    changed();
}

void VennTool::setExpression(const SetExpr& e) {
    if (e.count != sets_) {
        sets_ = e.count;
        newWhich();
    }
    expr_ = e;
    changed();
}

void VennTool::pick(const SetExpr& e) {
    if (picked_) return;
    picked_ = e;
    changed();
}

void VennTool::newWhich() {
    const QList<SetExpr>& choices = list();
    // Never the same expression twice running; another list always differs.
    for (int tries = 0; tries < 1000; ++tries) {
        const SetExpr& e = choices[int(rng_.nextInt(std::uint32_t(choices.size())))];
        if (e.name != which_.name) {
            which_ = e;
            break;
        }
    }
    picked_.reset();
    changed();
}

void VennTool::nextProblem() {
    problem_ = VennProblem::random(rng_, problem_.kind);
    filled_ = 0;
    typed_.clear();
    verdict_.reset();
    changed();
}

void VennTool::fillOne() {
    if (!allFilled()) ++filled_;
    changed();
}

void VennTool::fillAll() {
    filled_ = int(problem_.order.size());
    changed();
}

void VennTool::check(const QString& typed) {
    typed_ = typed;
    verdict_ = problem_.check(typed);
    changed();
}

VennDrawing VennTool::drawing() const {
    VennDrawing d;
    if (screen_ && screen_->mode() == kProblems) {
        d.sets = problem_.sets;
        d.names = problem_.names;
        for (int i = 0; i < filled_ && i < int(problem_.order.size()); ++i) {
            const Region& r = problem_.order[i];
            const auto it = problem_.counts.find(r);
            d.values[r] = QString::number(it == problem_.counts.end() ? 0 : it->second);
        }
        if (allFilled()) d.universe = problem_.total();
        return d;
    }
    d.sets = sets_;
    d.shaded = quiz_ ? which_.shaded() : expr_.shaded();
    d.title = !quiz_ ? expr_.name : picked_ ? which_.name : QStringLiteral("Which set is shaded?");
    return d;
}

QString VennTool::shadedText() const {
    if (quiz_) return regionsText(which_.shaded(), which_.count);
    return expr_.name + QStringLiteral(": ") + regionsText(expr_.shaded(), expr_.count);
}

QString VennTool::twinText() const {
    const SetExpr* twin = expr_.twin();
    if (!twin) return QStringLiteral("no other set in the list");
    return twin->name + (expr_.law ? QStringLiteral(": ") + *expr_.law : QString());
}

QString VennTool::filledText() const {
    if (filled_ == 0) return QStringLiteral("none yet");
    QStringList parts;
    for (int i = 0; i < filled_ && i < int(problem_.order.size()); ++i) {
        const Region& r = problem_.order[i];
        const auto it = problem_.counts.find(r);
        parts << regionName(r, problem_.sets, problem_.names) + QStringLiteral(": ") +
                     QString::number(it == problem_.counts.end() ? 0 : it->second);
    }
    return parts.join(QStringLiteral("; "));
}

QString VennTool::answerText() const {
    if (allFilled() || verdict_.value_or(false))
        return problem_.answerText() + QStringLiteral(" (") + problem_.working.join(u' ') + QStringLiteral(")");
    return QStringLiteral("hidden: let them work it out region by region");
}

QList<PracticeOption*> VennTool::quizButtons() const {
    QList<PracticeOption*> out;
    for (const auto& b : quizButtons_)
        if (b) out << b.data();
    return out;
}

QList<QWidget*> VennTool::shadeLeft() {
    setsSwitch_ = new Choices<int>({{2, QStringLiteral("Two sets")}, {3, QStringLiteral("Three sets")}}, sets_,
                                   [this](const int& n) { setSets(n); });
    viewSwitch_ = new Choices<bool>({{false, QStringLiteral("Show me a set")}, {true, QStringLiteral("Which is shaded?")}},
                                    quiz_, [this](const bool& on) { setQuiz(on); });

    // "Show me a set": a chip per expression and the rose panel.
    QList<QWidget*> chips;
    chips_.clear();
    for (const SetExpr& e : list()) {
        const QString name = e.name;
        auto* chip = sectionChip(name, name == expr_.name, [this, name] {
            if (const SetExpr* found = expressionNamed(name)) setExpression(*found);
        });
        chips << chip;
        chips_ << chip;
    }
    chipsBox_ = chipWrap(chips);
    exprName_ = new StyledLabel({}, Qb::text(rgb(colours::tool)).withSize(20).withWeight(800));
    exprShaded_ = wrappedText({}, Qb::text());
    shadedMark_ = new LabMark(kShadedLabel, exprShaded_);
    exprTwin_ = wrappedText({}, Qb::small(rgb(kTwinInk)));
    twinMark_ = new LabMark(kTwinLabel, exprTwin_);
    rosePanel_ = new Panel(stackedColumn({{0, exprName_}, {6, shadedMark_}, {6, twinMark_}}), QMargins(14, 14, 14, 14),
                           rgb(kPale), rgb(kPaleBorder));
    auto* noteText = wrappedText(QStringLiteral("∪ is ") + quoted("or") + QStringLiteral(" (union), ∩ is ") + quoted("and") +
                                     QStringLiteral(" (intersection), and a dash, A′, is ") + quoted("not in A") +
                                     QStringLiteral(" (the complement)."),
                                 Qb::small());
    showView_ = stackedColumn({{0, chipsBox_}, {10, rosePanel_}, {10, noteText}});

    // "Which is shaded?": a button per expression, the verdict and "Next".
    quizButtons_.clear();
    QList<QWidget*> buttons;
    for (const SetExpr& e : list()) {
        auto* button = new PracticeOption(e.name);
        button->setFills(kRightFill, kWrongFill);
        // One line each, as wide as its name and a little room: in a wrap the
        // option's own measure of its wrapped text would make it tall.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setMinimumWidth(button->sizeHint().width() + 8);
        button->setFixedHeight(button->heightForWidth(4000));
        const QString name = e.name;
        connect(button, &QAbstractButton::clicked, this, [this, name] {
            if (const SetExpr* found = expressionNamed(name)) pick(*found);
        });
        buttons << button;
        quizButtons_ << button;
    }
    quizVerdict_ = wrappedText({}, Qb::text().withWeight(700));
    auto* next = kindButton(QStringLiteral("Next"), ButtonKind::filled);
    connect(next, &QPushButton::clicked, this, [this] { newWhich(); });
    quizNext_ = leftAligned(next);
    quizBox_ = wrapRow(buttons, 8);
    quizView_ = stackedColumn({{0, wrappedText(QStringLiteral("Which of these is the shaded set?"), Qb::title())},
                               {10, quizBox_},
                               {10, quizVerdict_},
                               {8, quizNext_}});
    fill();
    return {setsSwitch_, stackedColumn({{10, viewSwitch_}}), stackedColumn({{12, showView_}, {0, quizView_}})};
}

QList<QWidget*> VennTool::problemsLeft() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(new StyledLabel(QStringLiteral("PROBLEM"), Qb::label()), 1);
    auto* another = new QToolButton;
    another->setIcon(glyphIcon(QStringLiteral("refresh"), rgb(palette::muted), 20));
    another->setIconSize(QSize(20, 20));
    another->setAutoRaise(true);
    another->setCursor(Qt::PointingHandCursor);
    another->setToolTip(QStringLiteral("Another problem"));
    another->setAccessibleName(QStringLiteral("Another problem"));
    connect(another, &QToolButton::clicked, this, [this] { nextProblem(); });
    head->addWidget(another);
    column->addLayout(head);

    problemText_ = wrappedText({}, Qb::text(rgb(practice_colours::ink)).withSize(15).withWeight(500).withHeight(1.5));
    column->addSpacing(6);
    column->addWidget(problemText_);
    column->addSpacing(12);
    field_ = new PracticeField;
    field_->setAccessibleName(QStringLiteral("Your answer"));
    field_->setPlaceholderText(QStringLiteral("Your answer"));
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field_->setText(typed_);
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { typed_ = text; });
    connect(field_, &QLineEdit::returnPressed, this, [this] { check(field_->text()); });
    column->addWidget(field_);
    column->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* checkButton = kindButton(QStringLiteral("Check"), ButtonKind::filled);
    connect(checkButton, &QPushButton::clicked, this, [this] { check(field_->text()); });
    fillButton_ = kindButton({}, ButtonKind::text);
    connect(fillButton_, &QPushButton::clicked, this, [this] { fillOne(); });
    showButton_ = kindButton(QStringLiteral("Show me"), ButtonKind::text);
    connect(showButton_, &QPushButton::clicked, this, [this] { fillAll(); });
    buttons->addWidget(checkButton);
    buttons->addWidget(fillButton_);
    buttons->addWidget(showButton_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(6);
    problemVerdict_ = wrappedText({}, Qb::text().withWeight(700));
    column->addWidget(problemVerdict_);
    auto* problemPanel = new Panel(content, QMargins(16, 16, 16, 16));

    auto* lines = new QWidget;
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(6);
    for (const QString& line : problem_.working)
        linesColumn->addWidget(wrappedText(line, Qb::text(rgb(practice_colours::ink)).withSize(14).withHeight(1.45)));
    workingLines_ = lines;
    answerLine_ = new StyledLabel({}, Qb::text(rgb(kGreen)).withSize(16).withWeight(700));
    workingPanel_ = new Panel(stackedColumn({{0, new StyledLabel(QStringLiteral("THE WORKING"), Qb::label())},
                                             {8, lines},
                                             {10, answerLine_}}),
                              QMargins(16, 16, 16, 16));
    answerMark_ = new LabMark(kAnswerLabel, workingPanel_);
    fill();
    return {problemPanel, stackedColumn({{12, answerMark_}})};
}

void VennTool::rebuild() {
    // The chips and buttons follow the list, the working lines the problem.
    const QString shape = screen_->mode() + QString::number(sets_) + u'|' + problem_.text;
    rebuildByShape(*screen_, shownShape_, shape, [this] { fill(); });
}

void VennTool::fill() {
    if (auto* c = static_cast<Choices<int>*>(setsSwitch_.data())) c->setSelected(sets_);
    if (auto* c = static_cast<Choices<bool>*>(viewSwitch_.data())) c->setSelected(quiz_);
    if (showView_) showView_->setVisible(!quiz_);
    if (quizView_) quizView_->setVisible(quiz_);
    if (chipsBox_) markChosen(chipsBox_, expr_.name);
    if (exprName_) exprName_->setText(expr_.name);
    if (exprShaded_) exprShaded_->setText(QStringLiteral("Shaded: ") + regionsText(expr_.shaded(), expr_.count) + u'.');
    if (exprTwin_) {
        const SetExpr* twin = expr_.twin();
        if (twinMark_) twinMark_->setVisible(twin != nullptr);
        if (twin)
            exprTwin_->setText(twin->name + QStringLiteral(" shades exactly the same regions") +
                               (expr_.law ? QStringLiteral(": ") + *expr_.law : QString()) + u'.');
    }
    if (shadedMark_) shadedMark_->setLabel(quiz_ ? kQuizShadedLabel : kShadedLabel);

    for (const auto& button : quizButtons_) {
        if (!button) continue;
        const SetExpr* e = expressionNamed(button->text());
        PracticeOption::Look look = PracticeOption::Look::Open;
        if (picked_ && e)
            look = sameAs(*e, which_)                ? PracticeOption::Look::Right
                   : e->name == picked_->name        ? PracticeOption::Look::WrongPick
                                                     : PracticeOption::Look::Rest;
        button->setLook(look);
    }
    if (quizVerdict_) {
        quizVerdict_->setVisible(picked_.has_value());
        if (picked_) {
            const bool right = sameAs(*picked_, which_);
            quizVerdict_->setTextStyle(Qb::text(rgb(right ? kGreen : kRed)).withWeight(700));
            quizVerdict_->setText(right ? QStringLiteral("Right: ") + which_.name + u'.'
                                        : QStringLiteral("Not quite: ") + picked_->name + QStringLiteral(" would shade ") +
                                              regionsText(picked_->shaded(), picked_->count) + u'.');
        }
    }
    if (quizNext_) quizNext_->setVisible(picked_.has_value());

    if (problemText_) problemText_->setText(problem_.text);
    if (field_ && field_->text() != typed_) field_->setText(typed_);
    if (fillButton_) {
        fillButton_->setText(filled_ == 0 ? QStringLiteral("Fill in a region") : QStringLiteral("Next region"));
        fillButton_->setEnabled(!allFilled());
    }
    if (showButton_) showButton_->setEnabled(!allFilled());
    if (problemVerdict_) {
        problemVerdict_->setVisible(verdict_.has_value());
        if (verdict_) {
            problemVerdict_->setTextStyle(Qb::text(rgb(*verdict_ ? kGreen : kRed)).withWeight(700));
            problemVerdict_->setText(*verdict_ ? QStringLiteral("Right: ") + problem_.answerText() + u'.' : kWrongProblem);
        }
    }
    if (answerMark_) answerMark_->setVisible(allFilled() || verdict_.value_or(false));
    if (answerLine_) {
        answerLine_->setVisible(allFilled());
        answerLine_->setText(QStringLiteral("Answer: ") + problem_.answerText());
    }
}

std::vector<LabControl> VennTool::labControls() const {
    auto* self = const_cast<VennTool*>(this);
    LabOptions expressions;
    for (const QList<SetExpr>* list : {&SetExpr::two(), &SetExpr::three()})
        for (const SetExpr& e : *list) expressions.emplace_back(e.name, e.name);
    const auto action = [](const char* id, const QString& label, std::function<void()> run, QObject* anchor = nullptr) {
        return LabControl::action(
            {.id = QString::fromUtf8(id), .label = label, .run = std::move(run), .mode = kProblems, .anchor = anchor});
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("sets"), .label = QStringLiteral("How many sets"),
                            .value = [self] { return QString::number(self->sets_); },
                            .options = {{QStringLiteral("2"), QStringLiteral("Two sets")},
                                        {QStringLiteral("3"), QStringLiteral("Three sets")}},
                            .set = [self](const QString& v) { self->setSets(v == QStringLiteral("3") ? 3 : 2); },
                            .mode = kShade, .anchor = setsSwitch_.data()}),
        LabControl::choice({.id = QStringLiteral("view"), .label = QStringLiteral("Show a set, or a quiz"),
                            .value = [self] { return self->quiz_ ? QStringLiteral("quiz") : QStringLiteral("show"); },
                            .options = {{QStringLiteral("show"), QStringLiteral("Show me a set")},
                                        {QStringLiteral("quiz"), QStringLiteral("Which is shaded?")}},
                            .set = [self](const QString& v) { self->setQuiz(v == QStringLiteral("quiz")); },
                            .mode = kShade, .anchor = viewSwitch_.data()}),
        LabControl::choice({.id = QStringLiteral("expression"), .label = QStringLiteral("The set to shade"),
                            .value = [self] { return self->expr_.name; }, .options = expressions,
                            .set = [self](const QString& v) {
                                if (const SetExpr* e = expressionNamed(v)) self->setExpression(*e);
                            },
                            .mode = kShade}),
        action("new_problem", QStringLiteral("Another problem"), [self] { self->nextProblem(); }),
        action("fill", filled_ == 0 ? QStringLiteral("Fill in a region") : QStringLiteral("Next region"),
               [self] { self->fillOne(); }, fillButton_.data()),
        action("show_all", QStringLiteral("Show me"), [self] { self->fillAll(); }, showButton_.data()),
    };
}

std::vector<LabReading> VennTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        // In the quiz the "Shaded:" line is hidden: the diagram shows what is shaded.
        {.id = QStringLiteral("shaded"), .label = quiz_ ? kQuizShadedLabel : kShadedLabel, .value = s(shadedText()),
         .mode = kShade, .anchor = quiz_ && screen_->mode() == kShade ? screen_->canvas() : nullptr},
        // The twin line, else the rose panel.
        {.id = QStringLiteral("twin"), .label = kTwinLabel, .value = s(twinText()), .mode = kShade,
         .anchor = expr_.twin() ? nullptr : rosePanel_.data()},
    };
    if (quiz_) {
        const QString pick = !picked_ ? QStringLiteral("not chosen yet")
                                      : picked_->name + QStringLiteral(", ") +
                                            (sameAs(*picked_, which_) ? QStringLiteral("right") : QStringLiteral("not right"));
        readings.push_back({.id = QStringLiteral("quiz"), .label = QStringLiteral("Their pick"), .value = s(pick),
                            .mode = kShade, .anchor = picked_ ? quizVerdict_.data() : quizBox_.data()});
    }
    readings.push_back({.id = QStringLiteral("problem"), .label = QStringLiteral("The problem"), .value = s(problem_.text),
                        .mode = kProblems, .anchor = problemText_.data()});
    readings.push_back({.id = QStringLiteral("filled"), .label = kFilledLabel, .value = s(filledText()), .mode = kProblems,
                        .anchor = screen_->mode() == kProblems ? screen_->canvas() : nullptr});
    readings.push_back({.id = QStringLiteral("answer"), .label = kAnswerLabel, .value = s(answerText()), .mode = kProblems});
    return readings;
}

std::vector<LabDemo> VennTool::labDemos() const {
    return {
        {QStringLiteral("Unions, intersections and complements"),
         {demoStep("A ∪ B, \"A or B\": everything in A, in B, or in both.",
                   {{"mode", "shade"}, {"sets", "2"}, {"view", "show"}, {"expression", "A ∪ B"}}, nullptr, "shaded"),
          demoStep("A ∩ B, \"A and B\": only the overlap, in both at once.", {{"expression", "A ∩ B"}}, nullptr, "shaded"),
          demoStep("A′, \"not A\": everything outside A, including the part of B outside it.", {{"expression", "A′"}},
                   nullptr, "shaded", "think"),
          demoStep("(A ∪ B)′ is everything outside both circles, and A′ ∩ B′ shades exactly the same regions: De Morgan's "
                   "law.",
                   {{"expression", "(A ∪ B)′"}}, nullptr, "twin", "proud")}},
        {QStringLiteral("Three sets and the distributive law"),
         {demoStep("With three sets there are eight regions. (A ∪ B) ∩ C is the part of C that is also in A or in B.",
                   {{"mode", "shade"}, {"view", "show"}, {"expression", "(A ∪ B) ∩ C"}}, nullptr, "shaded"),
          demoStep("(A ∩ C) ∪ (B ∩ C) shades exactly the same regions: the distributive law.",
                   {{"expression", "(A ∩ C) ∪ (B ∩ C)"}}, nullptr, "twin", "proud")}},
        {QStringLiteral("A word problem, region by region"),
         {demoStep("A word problem. Fill the Venn diagram from the middle outwards: the overlap first, then what is left "
                   "of each set.",
                   {{"mode", "problems"}}, "fill", "filled"),
          demoStep("Each region in turn: from a set's total, take away what is already in its circle.", {}, "fill",
                   "filled", "think"),
          demoStep("When every region is filled, the answer can be read off, and all the regions add up to the total.", {},
                   "show_all", "answer", "proud")}},
    };
}

} // namespace qb::venn
