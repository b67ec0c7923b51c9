#include "quillbrook_desktop/screens/tools/qualitative/qualitative_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/qualitative/qa_paint.h"
#include "quillbrook_desktop/screens/tools/qualitative/script_combo.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qb::qa {
namespace {

constexpr Argb kTool = 0xFF0E7490u;
constexpr Argb kGreen = 0xFF05603Au;
constexpr Argb kRed = 0xFFC01048u;
constexpr Argb kInk = 0xFF0E1233u;
constexpr Argb kTint = 0xFFEEF4FFu;

QColor shade(Argb c) { return QColor::fromRgba(c); }

ScriptText* scriptWords(const QString& text, double size = 15, Argb colour = kInk, int weight = 500) {
    auto* view = new ScriptText(text);
    view->setSize(size);
    view->setColour(shade(colour));
    view->setWeight(weight);
    return view;
}

QPushButton* button(const QString& label, ButtonKind kind) {
    auto* b = new QPushButton(label);
    setButtonKind(b, kind);
    return b;
}

QWidget* filled(QWidget* child, Argb fill) {
    return new Panel(child, QMargins(10, 8, 10, 8), shade(fill), shade(fill), 12);
}

// A dense tile of the list of tests: a button whose icon and script label
// are laid out inside it, as tall as the wrapped label needs.
class TestTile : public QPushButton {
public:
    TestTile(const QString& icon, Argb iconColour, const QString& label) {
        setButtonKind(this, ButtonKind::text);
        auto* mark = new Icon(icon, 20, shade(iconColour));
        auto* text = scriptWords(label, 14);
        for (QWidget* part : {static_cast<QWidget*>(mark), static_cast<QWidget*>(text)})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        row->addWidget(mark, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        setAccessibleName(label);
    }
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
};

QString saltLine(const Salt& s) {
    return s.formula + QStringLiteral(": ") + labelOf(s.cation) + QStringLiteral(" and ") + labelOf(s.anion);
}

} // namespace

QualitativeTool::QualitativeTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), rng_(seed), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    salt_ = int(rng_.nextInt(std::uint32_t(salts().size())));

    leftScroll_ = new QScrollArea;
    leftScroll_->setWidgetResizable(true);
    leftScroll_->setFrameShape(QFrame::NoFrame);
    leftScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll_->setFixedWidth(ToolScreen::kColumnWidth);

    bench_ = new ToolCanvas(areaPainter([this](QPainter& p, const QSizeF& size) {
        if (!current_) {
            const LabelPainter l = labelPainter(QStringLiteral("Choose a test on the left. What you see appears here, and goes into "
                                                               "the table below."),
                                                shade(0xFF5F6690u), 14, 500, size.width() - 24);
            l.paint(p, {(size.width() - l.width()) / 2, (size.height() - l.height()) / 2});
            return;
        }
        paintBench(p, size, rows_[*current_].outcome, salt().solutionColour);
    }));
    bench_->setFixedHeight(220);
    tableScroll_ = new QScrollArea;
    tableScroll_->setWidgetResizable(true);
    tableScroll_->setFrameShape(QFrame::NoFrame);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(new StyledLabel(QStringLiteral("TEST"), Qb::label()), 3);
    headerRow->addWidget(new StyledLabel(QStringLiteral("OBSERVATION, THEN INFERENCE"), Qb::label()), 7);
    auto* benchColumn = new QWidget;
    auto* benchLayout = new QVBoxLayout(benchColumn);
    benchLayout->setContentsMargins(0, 0, 0, 0);
    benchLayout->setSpacing(0);
    benchLayout->addWidget(bench_);
    benchLayout->addWidget(dividerBand());
    benchLayout->addWidget(header);
    benchLayout->addSpacing(6);
    benchLayout->addWidget(tableScroll_, 1);
    benchPanel_ = new Panel(benchColumn);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(28, 22, 28, 22);
    row->setSpacing(18);
    row->addWidget(leftScroll_);
    row->addWidget(benchPanel_, 1);
    auto* frame = new ToolFrame(QStringLiteral("Qualitative analysis"),
                                QStringLiteral("Test salt X, record each observation and inference, then name the ions"), shade(kTool),
                                QStringLiteral("science"), body);
    fillTool(this, frame);
    rebuild();
}

QualitativeTool::~QualitativeTool() {
    frames_.stop();
    labDetach();
}

void QualitativeTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

void QualitativeTool::use(int index) {
    if (index < 0 || index >= salts().size()) return;
    salt_ = index;
    rows_.clear();
    current_.reset();
    cation_.reset();
    anion_.reset();
    verdict_.reset();
    revealed_ = false;
    frames_.stop();
    scrollRow_.reset();
    scrollPending_ = false;
    changed();
}

void QualitativeTool::newSalt() {
    int next = salt_;
    while (next == salt_) next = int(rng_.nextInt(std::uint32_t(salts().size())));
    use(next);
}

void QualitativeTool::doTest(QaTest test) {
    if (!testsFor(salt()).contains(test)) return;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].test == test) {
            current_ = i;
            scrollPending_ = true;
            changed();
            return;
        }
    }
    rows_.append(Row{test, run(salt(), test), choices(salt(), test, rng_)});
    current_ = int(rows_.size()) - 1;
    scrollPending_ = true;
    changed();
}

void QualitativeTool::pick(int row, const QString& inference) {
    if (row < 0 || row >= rows_.size() || rows_[row].picked) return;
    rows_[row].picked = inference;
    changed();
}

void QualitativeTool::setCation(std::optional<Cation> c) {
    cation_ = c;
    verdict_.reset();
    revealed_ = false;
    changed();
}

void QualitativeTool::setAnion(std::optional<Anion> a) {
    anion_ = a;
    verdict_.reset();
    revealed_ = false;
    changed();
}

void QualitativeTool::check() {
    if (!cation_ || !anion_) return;
    verdict_ = *cation_ == salt().cation && *anion_ == salt().anion;
    revealed_ = false;
    changed();
}

void QualitativeTool::reveal() {
    if (verdict_ != false) return;
    revealed_ = true;
    changed();
}

QString QualitativeTool::verdictLine() const {
    if (!verdict_) return {};
    if (*verdict_) return QStringLiteral("Right: X is ") + salt().formula + u'.';
    if (revealed_) return QStringLiteral("X is ") + salt().formula + u'.';
    QString line = QStringLiteral("Not quite. ");
    if (cation_ == salt().cation) line += QStringLiteral("The cation is right; ");
    if (anion_ == salt().anion) line += QStringLiteral("the anion is right; ");
    return line + QStringLiteral("look again at the tests.");
}

QString QualitativeTool::hint() const {
    return rows_.size() >= 3 ? QStringLiteral("From your observations, which cation and anion are present?")
                             : QStringLiteral("Do a few tests first: the cation tests (NaOH, NH₃) and the anion tests.");
}

QWidget* QualitativeTool::rowWidget(int row) const {
    return row >= 0 && row < rowWidgets_.size() ? rowWidgets_[row].data() : nullptr;
}

QWidget* QualitativeTool::testTile(QaTest test) const {
    const auto it = tiles_.find(test);
    return it == tiles_.end() ? nullptr : it->second.data();
}

QWidget* QualitativeTool::makeLeft() {
    const Salt& s = salt();
    auto* refresh = button(QStringLiteral("New salt"), ButtonKind::text);
    refresh->setIcon(glyphIcon(QStringLiteral("refresh"), deskTheme().textButton.foreground, 18));
    connect(refresh, &QPushButton::clicked, this, [this] { newSalt(); });
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(new StyledLabel(QStringLiteral("SALT X"), Qb::label()));
    topRow->addStretch(1);
    topRow->addWidget(refresh);
    auto* card = new Panel(stackedColumn({{0, top},
                                          {4, scriptWords(QStringLiteral("X is ") + s.appearance +
                                                          QStringLiteral(". It dissolves in distilled water to give a ") + s.solution +
                                                          QStringLiteral(" solution. Carry out the tests on X and record your "
                                                                         "observations and inferences."))}}),
                           QMargins(14, 14, 14, 14), shade(0xFFECFEFFu), shade(0xFFA5F3FCu), 20);
    saltCard_ = card;

    tiles_.clear();
    auto* tilesBox = new QWidget;
    auto* tilesLayout = new QVBoxLayout(tilesBox);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    tilesLayout->setSpacing(2);
    tilesLayout->addWidget(new StyledLabel(QStringLiteral("TESTS"), Qb::label()));
    for (QaTest test : testsFor(s)) {
        bool done = false;
        for (const Row& r : rows_) done = done || r.test == test;
        const bool selected = current_ && rows_[*current_].test == test;
        // Done tests carry a green check, the rest the grey flask.
        auto* tile = new TestTile(done ? QStringLiteral("check_circle") : QStringLiteral("science"),
                                  done ? 0xFF12B76Au : 0xFF5F6690u, labelOf(test));
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (selected) tile->setStyleSheet(QStringLiteral("QPushButton{background:#EEF4FF;border-radius:10px;}"));
        connect(tile, &QPushButton::clicked, this, [this, test] { doTest(test); });
        tiles_[test] = tile;
        tilesLayout->addWidget(tile);
    }
    auto* tests = new Panel(tilesBox);

    cationBox_ = new ScriptComboBox(true);
    cationBox_->addItem(QStringLiteral("Cation"));
    for (Cation c : allCations()) cationBox_->addItem(labelOf(c));
    cationBox_->setCurrentIndex(cation_ ? int(*cation_) + 1 : 0);
    connect(cationBox_, &QComboBox::activated, this, [this](int i) {
        setCation(i > 0 ? std::optional(allCations()[i - 1]) : std::nullopt);
    });
    anionBox_ = new ScriptComboBox(true);
    anionBox_->addItem(QStringLiteral("Anion"));
    for (Anion a : allAnions()) anionBox_->addItem(labelOf(a));
    anionBox_->setCurrentIndex(anion_ ? int(*anion_) + 1 : 0);
    connect(anionBox_, &QComboBox::activated, this, [this](int i) {
        setAnion(i > 0 ? std::optional(allAnions()[i - 1]) : std::nullopt);
    });
    auto* boxes = new QWidget;
    auto* boxesRow = new QHBoxLayout(boxes);
    boxesRow->setContentsMargins(0, 0, 0, 0);
    boxesRow->addWidget(cationBox_, 1);
    boxesRow->addWidget(anionBox_, 1);
    checkButton_ = button(QStringLiteral("Check"), ButtonKind::filled);
    checkButton_->setEnabled(cation_ && anion_);
    connect(checkButton_, &QPushButton::clicked, this, [this] { check(); });
    auto* identify = new QWidget;
    auto* idLayout = new QVBoxLayout(identify);
    idLayout->setContentsMargins(0, 0, 0, 0);
    idLayout->setSpacing(8);
    idLayout->addWidget(new StyledLabel(QStringLiteral("Name the ions in X"), Qb::title()));
    idLayout->addWidget(wrappedText(hint(), Qb::small()));
    idLayout->addWidget(boxes);
    idLayout->addWidget(checkButton_, 0, Qt::AlignLeft);
    revealButton_ = nullptr;
    if (verdict_) {
        const Argb colour = *verdict_ ? kGreen : revealed_ ? kInk : kRed;
        idLayout->addWidget(scriptWords(verdictLine(), 15, colour, 700));
        if (!*verdict_ && !revealed_) {
            revealButton_ = button(QStringLiteral("Show me: X is ") + s.formula, ButtonKind::text);
            connect(revealButton_, &QPushButton::clicked, this, [this] { reveal(); });
            idLayout->addWidget(revealButton_, 0, Qt::AlignLeft);
        }
    }
    auto* column = stackedColumn({{0, card}, {12, tests}, {12, new Panel(identify)}});
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(column);
    holderLayout->addStretch(1);
    return holder;
}

QWidget* QualitativeTool::makeRow(int index) {
    const Row& r = rows_[index];
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(scriptWords(labelOf(r.test), 14, kInk, 600), 3);
    topRow->addWidget(wrappedText(r.outcome.observation, Qb::small()), 7);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(top);
    if (!r.picked) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(6, 6, chips);
        wrap->addWidget(new StyledLabel(QStringLiteral("Inference:"), Qb::small().withWeight(600)));
        for (const QString& choice : r.choices) {
            auto* chip = button(choice, ButtonKind::outlined);
            connect(chip, &QPushButton::clicked, this, [this, index, choice] { pick(index, choice); });
            wrap->addWidget(chip);
        }
        layout->addWidget(chips);
    } else {
        const bool right = *r.picked == r.outcome.inference;
        QString line = QStringLiteral("Inference: ") + r.outcome.inference;
        layout->addWidget(scriptWords(line, 14, right ? kGreen : kInk, 700));
        if (!right) layout->addWidget(scriptWords(QStringLiteral("(you chose: ") + *r.picked + u')', 13, kRed, 600));
    }
    return filled(box, current_ == index ? kTint : 0xFFF7F8FDu);
}

QWidget* QualitativeTool::makeTable() {
    rowWidgets_.clear();
    auto* table = new QWidget;
    auto* layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (rows_.isEmpty()) layout->addWidget(new StyledLabel(QStringLiteral("Nothing recorded yet."), Qb::small()));
    for (int i = 0; i < rows_.size(); ++i) {
        QWidget* row = makeRow(i);
        rowWidgets_ << row;
        layout->addWidget(row);
    }
    layout->addStretch(1);
    return table;
}

void QualitativeTool::rebuild() {
    const int leftAt = leftScroll_->verticalScrollBar()->value();
    delete leftScroll_->takeWidget();
    leftScroll_->setWidget(makeLeft());
    leftScroll_->verticalScrollBar()->setValue(leftAt);
    const int tableAt = tableScroll_->verticalScrollBar()->value();
    delete tableScroll_->takeWidget();
    tableScroll_->setWidget(makeTable());
    tableScroll_->verticalScrollBar()->setValue(tableAt);
    bench_->update();
    if (scrollPending_ && current_) {
        scrollPending_ = false;
        // After the layout has placed the rebuilt table.
        QTimer::singleShot(0, this, [this, row = *current_] {
            if (current_ == row) {
                scrollRow_ = row;
                startScroll();
            }
        });
    }
}

int QualitativeTool::scrollTarget(int row) const {
    const QWidget* widget = rowWidget(row);
    const QScrollBar* bar = tableScroll_->verticalScrollBar();
    if (!widget) return bar->value();
    return std::clamp(widget->y() - tableScroll_->viewport()->height() / 10, bar->minimum(), bar->maximum());
}

void QualitativeTool::startScroll() {
    frames_.stop();
    if (!scrollRow_) return;
    QScrollBar* bar = tableScroll_->verticalScrollBar();
    scrollFrom_ = bar->value();
    const bool motion = !PrefsScope::maybeOf(this) || PrefsScope::motion(this);
    if (!motion) {
        bar->setValue(scrollTarget(*scrollRow_));
        scrollRow_.reset();
        return;
    }
    frames_.start();
}

void QualitativeTool::onFrame(qint64 elapsedMs) {
    if (!scrollRow_ || !rowWidget(*scrollRow_)) {
        frames_.stop();
        scrollRow_.reset();
        return;
    }
    const double progress = safeClamp(double(elapsedMs) / kScrollMs, 0, 1);
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
    // The target is read on every frame, so a table laid out again meanwhile
    // still ends with the row in place.
    const int target = scrollTarget(*scrollRow_);
    tableScroll_->verticalScrollBar()->setValue(int(std::lround(scrollFrom_ + (target - scrollFrom_) * eased)));
    if (progress >= 1) {
        frames_.stop();
        scrollRow_.reset();
    }
}

std::vector<LabControl> QualitativeTool::labControls() const {
    auto* self = const_cast<QualitativeTool*>(this);
    LabOptions saltOptions, cationOptions{{QStringLiteral("none"), QStringLiteral("not chosen")}},
        anionOptions{{QStringLiteral("none"), QStringLiteral("not chosen")}};
    for (const Salt& s : salts()) saltOptions.emplace_back(asciiFormula(s.formula), s.formula);
    for (Cation c : allCations()) cationOptions.emplace_back(nameOf(c), labelOf(c));
    for (Anion a : allAnions()) anionOptions.emplace_back(nameOf(a), labelOf(a));
    std::vector<LabControl> controls{
        LabControl::choice({.id = QStringLiteral("salt"), .label = QStringLiteral("Salt X (for showing a known salt)"),
                            .value = [self] { return asciiFormula(self->salt().formula); }, .options = saltOptions,
                            .set = [self](const QString& v) {
                                for (int i = 0; i < salts().size(); ++i)
                                    if (asciiFormula(salts()[i].formula) == v) self->use(i);
                            },
                            .anchor = saltCard_.data()}),
        LabControl::action({.id = QStringLiteral("new_salt"), .label = QStringLiteral("New salt"), .run = [self] { self->newSalt(); }}),
    };
    for (QaTest test : allTests())
        controls.push_back(LabControl::action({.id = actionId(test), .label = labelOf(test), .run = [self, test] { self->doTest(test); },
                                               .anchor = testTile(test)}));
    controls.push_back(LabControl::action({.id = QStringLiteral("pick_inference"), .label = QStringLiteral("Pick the right inference"),
                                           .run = [self] {
                                               if (self->current_)
                                                   self->pick(*self->current_, self->rows_[*self->current_].outcome.inference);
                                           },
                                           .anchor = current_ ? rowWidget(*current_) : nullptr}));
    controls.push_back(LabControl::choice({.id = QStringLiteral("cation"), .label = QStringLiteral("Cation"),
                                           .value = [self] { return self->cation_ ? nameOf(*self->cation_) : QStringLiteral("none"); },
                                           .options = cationOptions,
                                           .set = [self](const QString& v) {
                                               std::optional<Cation> chosen;
                                               for (Cation c : allCations())
                                                   if (nameOf(c) == v) chosen = c;
                                               self->setCation(chosen);
                                           },
                                           .anchor = cationBox_.data()}));
    controls.push_back(LabControl::choice({.id = QStringLiteral("anion"), .label = QStringLiteral("Anion"),
                                           .value = [self] { return self->anion_ ? nameOf(*self->anion_) : QStringLiteral("none"); },
                                           .options = anionOptions,
                                           .set = [self](const QString& v) {
                                               std::optional<Anion> chosen;
                                               for (Anion a : allAnions())
                                                   if (nameOf(a) == v) chosen = a;
                                               self->setAnion(chosen);
                                           },
                                           .anchor = anionBox_.data()}));
    controls.push_back(LabControl::action({.id = QStringLiteral("check"), .label = QStringLiteral("Check"), .run = [self] { self->check(); }}));
    return controls;
}

std::vector<LabReading> QualitativeTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const Salt& x = salt();
    QString current = QStringLiteral("none yet"), inference = QStringLiteral("none yet");
    if (current_) {
        const Row& r = rows_[*current_];
        current = labelOf(r.test) + QStringLiteral(": ") + r.outcome.observation;
        inference = r.outcome.inference + QStringLiteral("; they ") +
                    (!r.picked                              ? QStringLiteral("have not picked yet")
                     : *r.picked == r.outcome.inference ? QStringLiteral("picked it")
                                                        : QStringLiteral("picked \"") + *r.picked + u'"');
    }
    QStringList table, left;
    for (const Row& r : rows_)
        table << nameOf(r.test) + QStringLiteral(": ") +
                     (!r.picked ? QStringLiteral("no inference yet")
                                : *r.picked == r.outcome.inference ? QStringLiteral("right") : QStringLiteral("wrong"));
    for (QaTest test : testsFor(x)) {
        bool done = false;
        for (const Row& r : rows_) done = done || r.test == test;
        if (!done) left << nameOf(test);
    }
    QString named = (cation_ ? labelOf(*cation_) : QStringLiteral("no cation")) + QStringLiteral(", ") +
                    (anion_ ? labelOf(*anion_) : QStringLiteral("no anion"));
    if (verdict_) named += *verdict_ ? QStringLiteral(": right") : revealed_ ? QStringLiteral(": not right, then shown") : QStringLiteral(": not right");
    return {
        {.id = QStringLiteral("x"), .label = QStringLiteral("Salt X"),
         .value = s(x.appearance + QStringLiteral("; a ") + x.solution + QStringLiteral(" solution in water")), .anchor = saltCard_.data()},
        {.id = QStringLiteral("x_true"), .label = QStringLiteral("What X is (their unknown: guide, do not tell)"), .value = s(saltLine(x))},
        {.id = QStringLiteral("current"), .label = QStringLiteral("The test on the bench"), .value = s(current), .anchor = benchPanel_},
        {.id = QStringLiteral("inference"), .label = QStringLiteral("Its inference (theirs to pick: guide, do not tell first)"),
         .value = s(inference), .anchor = current_ ? rowWidget(*current_) : nullptr},
        {.id = QStringLiteral("table"), .label = QStringLiteral("Their table"),
         .value = s(table.isEmpty() ? QStringLiteral("nothing recorded yet") : table.join(QStringLiteral("; "))), .anchor = benchPanel_},
        {.id = QStringLiteral("tests_left"), .label = QStringLiteral("Tests not done yet"), .value = s(left.join(QStringLiteral(", ")))},
        {.id = QStringLiteral("named"), .label = QStringLiteral("Their answer"), .value = s(named), .anchor = cationBox_.data()},
    };
}

std::vector<LabDemo> QualitativeTool::labDemos() const {
    return {
        {QStringLiteral("Testing for iron(II) sulfate"),
         {demoStep("Say X is pale green crystals: a pale green solution already hints at iron(II). Start with the cation tests.",
                   {{"salt", "FeSO4.7H2O"}}, nullptr, "x"),
          demoStep("NaOH(aq): a dirty-green gelatinous precipitate, insoluble in excess. That is iron(II) hydroxide; it turns brown on "
                   "standing as the air oxidises it.",
                   {}, "do_naoh", "current", "think"),
          demoStep("NH₃(aq) gives the same dirty-green precipitate, insoluble in excess: Fe²⁺ confirmed.", {}, "do_nh3", "current"),
          demoStep("Now the anion: dilute HCl, then BaCl₂(aq). A white precipitate that the acid does not dissolve is barium sulfate: "
                   "SO₄²⁻.",
                   {}, "do_bacl2", "current"),
          demoStep("Each observation goes in the table with the inference it supports.", {}, "pick_inference", "inference", "proud")}},
        {QStringLiteral("Telling Zn²⁺, Al³⁺ and Pb²⁺ apart"),
         {demoStep("Now X is zinc nitrate, white crystals.", {{"salt", "Zn(NO3)2"}}, nullptr, "x"),
          demoStep("With NaOH(aq), Zn²⁺, Al³⁺ and Pb²⁺ all give a white precipitate that dissolves in excess: this test cannot tell "
                   "them apart.",
                   {}, "do_naoh", "current", "think"),
          demoStep("NH₃(aq) can: only the zinc precipitate dissolves in excess ammonia.", {}, "do_nh3", "current"),
          demoStep("KI(aq) gives a yellow precipitate with Pb²⁺. No change here, so it is not lead.", {}, "do_ki", "current"),
          demoStep("The anion: FeSO₄(aq), then concentrated H₂SO₄ down the side. A brown ring where they meet means a nitrate.", {},
                   "do_brown_ring", "current", "proud")}},
        {QStringLiteral("Gases, and heating the solid"),
         {demoStep("X is ammonium carbonate, a white solid.", {{"salt", "(NH4)2CO3"}}, nullptr, "x"),
          demoStep("NaOH(aq) and warmth: a pungent gas turns damp red litmus blue. That is ammonia, from NH₄⁺.", {}, "do_naoh",
                   "current", "think"),
          demoStep("Dilute HCl: effervescence, and the gas turns lime water milky. Carbon dioxide, from a carbonate.", {}, "do_hcl",
                   "current"),
          demoStep("Heated, ammonium carbonate disappears completely, giving off ammonia and carbon dioxide.", {}, "do_heat", "current",
                   "proud")}},
    };
}

} // namespace qb::qa
