#include "quillbrook_desktop/screens/tools/molar/molar_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/units.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kMolarColour = 0xFF079455;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kBody = 0xFF3B4170;
constexpr QRgb kRefusal = 0xFFB42318;

// The body text style at another size and weight, without its line height.
TextStyle sized(double size, int weight, QRgb colour) {
    return Qb::text(QColor::fromRgba(colour)).withSize(size).withWeight(weight).withHeight(std::nullopt);
}

QString countText(std::int64_t n) { return QString::number(n); }

// One row of the step list: Cu, copper, 1 × 64, = 64.
QWidget* stepRow(const chem::WorkedRow& row, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    auto* symbol = new StyledLabel(row.sym, sized(18, 700, 0xFF0E1233), line);
    symbol->setFixedWidth(46);
    layout->addWidget(symbol);
    TextStyle nameStyle = sized(12.5, 400, kMuted);
    nameStyle.height = 1.4;
    layout->addWidget(new StyledLabel(chem::elementNames().value(row.sym), nameStyle, line), 1);
    layout->addWidget(new StyledLabel(countText(row.n) + QString::fromUtf8(" × ") + qb::show(row.m), sized(15, 400, kBody), line));
    layout->addSpacing(18);
    auto* product = new StyledLabel(QStringLiteral("= ") + qb::show(double(row.n) * row.m), sized(15, 600, 0xFF0E1233), line);
    product->setFixedWidth(90);
    product->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(product);
    return line;
}

} // namespace

MolarOut::MolarOut(const QString& label, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(2);
    label_ = new StyledLabel(label, sized(12.5, 400, 0xFFC5CAF0), this);
    value_ = new StyledLabel(QString(), sized(20, 700, 0xFFFFFFFF), this);
    value_->setWordWrap(true);
    note_ = new StyledLabel(QString(), sized(12, 400, 0xFF8A92C9), this);
    note_->setWordWrap(true);
    column->addWidget(label_);
    column->addWidget(value_);
    column->addWidget(note_);
}

void MolarOut::set(const QString& value, const QString& note) {
    value_->setText(value);
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
}

QString MolarOut::label() const { return label_->text(); }
QString MolarOut::value() const { return value_->text(); }
QString MolarOut::note() const { return note_->text(); }

MolarTool::MolarTool(QWidget* parent) : View(parent), ToolLab(this) {
    // The formula card.
    auto* formulaBody = new QWidget();
    auto* formulaColumn = new QVBoxLayout(formulaBody);
    formulaColumn->setContentsMargins(0, 0, 0, 0);
    formulaColumn->setSpacing(0);
    formulaColumn->addWidget(new StyledLabel(QStringLiteral("FORMULA"), Qb::label(), formulaBody));
    formulaColumn->addSpacing(8);
    formula_ = new QLineEdit(QString::fromUtf8("CuSO4·5H2O"), formulaBody);
    formula_->setObjectName(QStringLiteral("formula"));
    formula_->setAccessibleName(QStringLiteral("Formula"));
    formula_->setPlaceholderText(QStringLiteral("e.g. Ca(OH)2"));
    formula_->setFont(Qb::big(30).font());
    formula_->setFrame(false);
    connect(formula_, &QLineEdit::textChanged, this, [this] { markNeedsRebuild(); });
    formulaColumn->addWidget(formula_);
    formulaColumn->addSpacing(10);

    auto* examples = new QWidget(formulaBody);
    auto* exampleWrap = new WrapLayout(8, 8, examples);
    for (const char* example : {"H2O", "NaCl", "CaCO3", "H2SO4", "Ca(OH)2", "(NH4)2SO4", "CuSO4·5H2O", "C6H12O6"}) {
        auto* chip = new ChoiceChip(QString::fromUtf8(example), examples);
        chip->setShowsCheck(false);
        chip->setCheckable(false);
        connect(chip, &QAbstractButton::clicked, this, [this, text = chip->text()] { formula_->setText(text); });
        exampleWrap->addWidget(chip);
    }
    formulaColumn->addWidget(examples);
    formulaColumn->addSpacing(16);

    auto* massesRow = new QWidget(formulaBody);
    auto* massesWrap = new WrapLayout(8, 8, massesRow);
    massesWrap->setCentredRows(true);
    massesWrap->addWidget(new StyledLabel(QStringLiteral("Atomic masses: "), Qb::small(QColor::fromRgba(kBody)), massesRow));
    masses_ = new Choices<bool>({{true, QStringLiteral("As in exams (Cl = 35.5)")}, {false, QStringLiteral("Precise")}},
                                true, [this](const bool& exam) { setExam(exam); }, massesRow);
    masses_->setMinimumWidth(320);
    massesWrap->addWidget(masses_);
    formulaColumn->addWidget(massesRow);
    formulaColumn->addSpacing(18);

    steps_ = new QWidget(formulaBody);
    steps_->setObjectName(QStringLiteral("steps"));
    stepRows_ = new QVBoxLayout(steps_);
    stepRows_->setContentsMargins(0, 0, 0, 0);
    stepRows_->setSpacing(0);
    formulaColumn->addWidget(steps_);
    error_ = new StyledLabel(QString(), sized(14, 400, kRefusal), formulaBody);
    error_->setObjectName(QStringLiteral("steps_error"));
    error_->setWordWrap(true);
    formulaColumn->addWidget(error_);
    divider_ = new QWidget(formulaBody);
    auto* dividerLayout = new QVBoxLayout(divider_);
    dividerLayout->setContentsMargins(0, 10, 0, 11);
    dividerLayout->addWidget(makeToolRule(Qt::Horizontal, divider_));
    divider_->setFixedHeight(22);
    formulaColumn->addWidget(divider_);
    molarRow_ = new QWidget(formulaBody);
    molarRow_->setObjectName(QStringLiteral("molar"));
    auto* molarLayout = new QHBoxLayout(molarRow_);
    molarLayout->setContentsMargins(0, 0, 0, 0);
    molarLayout->addWidget(new StyledLabel(QStringLiteral("Molar mass"), Qb::title(), molarRow_), 1);
    molarValue_ = new StyledLabel(QString(), Qb::big(26, QColor::fromRgba(kMolarColour)), molarRow_);
    molarLayout->addWidget(molarValue_);
    formulaColumn->addWidget(molarRow_);
    formulaCard_ = new Panel(formulaBody, QMargins(24, 24, 24, 24));

    // The moles card.
    auto* molesBody = new QWidget();
    auto* molesColumn = new QVBoxLayout(molesBody);
    molesColumn->setContentsMargins(0, 0, 0, 0);
    molesColumn->setSpacing(0);
    molesColumn->addWidget(new StyledLabel(QStringLiteral("MOLES"), Qb::label(QColor::fromRgba(0xFFA9AFDD)), molesBody));
    molesColumn->addSpacing(10);
    // The switch sits on a light pill, so both segments read on the night.
    auto* pill = new QWidget(molesBody);
    pill->setObjectName(QStringLiteral("givenPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("#givenPill { background: white; border-radius: 18px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(0, 0, 0, 0);
    given_ = new Choices<bool>({{true, QStringLiteral("I have the mass")}, {false, QStringLiteral("I have the moles")}},
                               true, [this](const bool& mass) { setGiven(mass); }, pill);
    pillRow->addWidget(given_);
    molesColumn->addWidget(pill);
    molesColumn->addSpacing(12);
    auto* amountRow = new QWidget(molesBody);
    auto* amountLayout = new QHBoxLayout(amountRow);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amount_ = new QLineEdit(QStringLiteral("25"), amountRow);
    amount_->setObjectName(QStringLiteral("amount"));
    amount_->setAccessibleName(QStringLiteral("The mass in g, or the moles"));
    amount_->setFont(sized(22, 600, 0xFFFFFFFF).font());
    amount_->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 20); color: white;"
                                          " border: 1px solid rgba(255, 255, 255, 60); border-radius: 12px;"
                                          " padding: 6px 10px; }"));
    connect(amount_, &QLineEdit::textChanged, this, [this] { markNeedsRebuild(); });
    amountLayout->addWidget(amount_, 1);
    unit_ = new StyledLabel(QStringLiteral("g"), sized(22, 600, 0xFFFFFFFF), amountRow);
    amountLayout->addWidget(unit_);
    molesColumn->addWidget(amountRow);
    // Why nothing is worked out, said once for all four results.
    notWorked_ = new StyledLabel(QString(), sized(13, 500, 0xFFFFB4AB), molesBody);
    notWorked_->setObjectName(QStringLiteral("notWorked"));
    notWorked_->setWordWrap(true);
    notWorked_->setContentsMargins(0, 8, 0, 0);
    notWorked_->hide();
    molesColumn->addWidget(notWorked_);
    molesColumn->addSpacing(16);
    const char* labels[] = {"Amount", "Mass", "Particles", "Volume if a gas at s.t.p."};
    for (std::size_t i = 0; i < outs_.size(); ++i) {
        outs_[i] = new MolarOut(QString::fromLatin1(labels[i]), molesBody);
        molesColumn->addWidget(outs_[i]);
    }
    molesCard_ = new NightPanel(molesBody, QMargins(22, 22, 22, 22), QColor::fromRgba(kMolarColour));

    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(32, 26, 32, 32);
    row->setSpacing(18);
    row->addWidget(formulaCard_, 3, Qt::AlignTop);
    row->addWidget(molesCard_, 2, Qt::AlignTop);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new ToolFrame(QStringLiteral("Molar mass and moles"), QStringLiteral("Type a formula; every step is shown"),
                           QColor::fromRgba(kMolarColour), QStringLiteral("science"), scroll, this);
    layout->addWidget(frame_);
    rebuild();
}

MolarTool::~MolarTool() { labDetach(); }

chem::Worked MolarTool::worked() const { return chem::workFormula(formula_->text(), exam_); }

chem::Amounts MolarTool::amounts() const { return chem::amountsFor(amount_->text(), worked().molar, massGiven_); }

void MolarTool::setExam(bool exam) {
    exam_ = exam;
    markNeedsRebuild();
}

void MolarTool::setGiven(bool massGiven) {
    massGiven_ = massGiven;
    markNeedsRebuild();
}

void MolarTool::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (!focused_) {
        focused_ = true;
        formula_->setFocus();
    }
}

QStringList MolarTool::stepTexts() const {
    QStringList out;
    for (const auto* label : steps_->findChildren<StyledLabel*>()) out << label->text();
    return out;
}

QString MolarTool::stepsReading(const chem::Worked& w) const {
    if (w.error) return *w.error;
    QStringList rows;
    for (const auto& row : w.rows)
        rows << row.sym + QLatin1Char(' ') + countText(row.n) + QString::fromUtf8(" × ") + qb::show(row.m) +
                    QStringLiteral(" = ") + qb::show(double(row.n) * row.m);
    return rows.join(QStringLiteral("; "));
}

std::optional<QString> MolarTool::amountRefusal(const chem::Amounts& amounts) const {
    // A mass or an amount below nothing is refused, as a temperature below
    // absolute zero is in the unit converter, and typing that is no number
    // is not worked out as 0.
    const QString typed = amount_->text().trimmed();
    if (!typed.isEmpty() && !readNumber(typed))
        return massGiven_ ? QStringLiteral("Type the mass as a number of grams, such as 25")
                          : QStringLiteral("Type the amount as a number of moles, such as 0.5");
    if (amounts.amount < 0)
        return massGiven_ ? QStringLiteral("A mass cannot be less than 0 g: type 0 or more")
                          : QStringLiteral("An amount cannot be less than 0 mol: type 0 or more");
    return std::nullopt;
}

void MolarTool::rebuild() {
    const chem::Worked w = worked();
    const chem::Amounts a = chem::amountsFor(amount_->text(), w.molar, massGiven_);
    masses_->setSelected(exam_);
    given_->setSelected(massGiven_);

    while (QLayoutItem* item = stepRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& row : w.rows) stepRows_->addWidget(stepRow(row, steps_));
    steps_->setVisible(!w.error);
    error_->setText(w.error.value_or(QString()));
    error_->setVisible(bool(w.error));
    divider_->setVisible(!w.error);
    molarRow_->setVisible(!w.error);
    molarValue_->setText(qb::show(w.molar) + QStringLiteral(" g/mol"));

    unit_->setText(massGiven_ ? QStringLiteral("g") : QStringLiteral("mol"));
    const QString amountText = qb::show(a.amount);
    const QString molar = qb::show(w.molar);
    outs_[0]->set(qb::show(a.moles) + QStringLiteral(" mol"),
                  massGiven_ ? QString::fromUtf8("n = m ÷ M = ") + amountText + QString::fromUtf8(" ÷ ") + molar
                             : QStringLiteral("given"));
    outs_[1]->set(qb::show(a.mass) + QStringLiteral(" g"),
                  massGiven_ ? QStringLiteral("given")
                             : QString::fromUtf8("m = n × M = ") + amountText + QString::fromUtf8(" × ") + molar);
    outs_[2]->set(qb::show(a.particles), QString::fromUtf8("n × 6.02 × 10²³"));
    outs_[3]->set(qb::show(a.volume) + QString::fromUtf8(" dm³"), QString::fromUtf8("n × 22.4 dm³"));
    const std::optional<QString> refused = amountRefusal(a);
    std::optional<QString> notWorked;
    if (!w.error && refused) {
        for (int i = 0; i < int(outs_.size()); ++i) outs_[i]->set(QString::fromUtf8("—"), QString());
        notWorked = *refused;
    }
    if (w.error) {
        // Nothing is worked out from a formula the reader refused: no
        // "0 mol" beside a division by a molar mass of 0. The typed amount
        // still stands as given.
        const QString none = QString::fromUtf8("—");
        for (int i = 0; i < int(outs_.size()); ++i) outs_[i]->set(none, QString());
        const QString typed = amountText + (massGiven_ ? QStringLiteral(" g") : QStringLiteral(" mol"));
        outs_[massGiven_ ? 1 : 0]->set(typed, QStringLiteral("given"));
        notWorked = QStringLiteral("The results need a formula it can read");
    }
    notWorked_->setText(notWorked.value_or(QString()));
    notWorked_->setVisible(notWorked.has_value());
}

std::vector<LabControl> MolarTool::labControls() const {
    auto* self = const_cast<MolarTool*>(this);
    return {
        LabControl::text({.id = QStringLiteral("formula"),
                          .label = QStringLiteral("Formula"),
                          .value = [self] { return self->formula_->text(); },
                          .set = [self](const QString& v) { self->formula_->setText(v.trimmed()); },
                          .anchor = formula_}),
        LabControl::choice({.id = QStringLiteral("masses"),
                            .label = QStringLiteral("Atomic masses"),
                            .value = [self] { return self->exam_ ? QStringLiteral("exam") : QStringLiteral("precise"); },
                            .options = {{QStringLiteral("exam"), QStringLiteral("As in exams (Cl = 35.5)")},
                                        {QStringLiteral("precise"), QStringLiteral("Precise")}},
                            .set = [self](const QString& v) { self->setExam(v == QLatin1String("exam")); }}),
        LabControl::choice({.id = QStringLiteral("given"),
                            .label = QStringLiteral("What they have"),
                            .value = [self] { return self->massGiven_ ? QStringLiteral("mass") : QStringLiteral("moles"); },
                            .options = {{QStringLiteral("mass"), QStringLiteral("I have the mass")},
                                        {QStringLiteral("moles"), QStringLiteral("I have the moles")}},
                            .set = [self](const QString& v) { self->setGiven(v == QLatin1String("mass")); }}),
        LabControl::text({.id = QStringLiteral("amount"),
                          .label = QStringLiteral("The mass in g, or the moles"),
                          .value = [self] { return self->amount_->text(); },
                          .set =
                              [self](const QString& v) {
                                  QString text = v;
                                  text.remove(QLatin1Char(' '));
                                  text.remove(QLatin1Char(','));
                                  if (readNumber(text)) self->amount_->setText(text);
                              },
                          .anchor = amount_}),
    };
}

std::vector<LabReading> MolarTool::labReadings() const {
    const chem::Worked w = worked();
    const chem::Amounts a = chem::amountsFor(amount_->text(), w.molar, massGiven_);
    // A refused amount reads as the sentence the card shows, not as figures.
    const std::optional<QString> refused = w.error ? std::nullopt : amountRefusal(a);
    const auto figure = [&](const QString& shown) { return refused ? QStringLiteral("none: ") + *refused : shown; };
    return {
        {.id = QStringLiteral("steps"), .label = QStringLiteral("Step by step"), .value = stepsReading(w),
         .anchor = w.error ? static_cast<QObject*>(error_) : static_cast<QObject*>(steps_)},
        {.id = QStringLiteral("molar"), .label = QStringLiteral("Molar mass"),
         .value = w.error ? QStringLiteral("none: the formula cannot be read") : qb::show(w.molar) + QStringLiteral(" g/mol"),
         .anchor = molarRow_},
        {.id = QStringLiteral("moles"), .label = QStringLiteral("Amount"), .value = figure(qb::show(a.moles) + QStringLiteral(" mol"))},
        {.id = QStringLiteral("mass"), .label = QStringLiteral("Mass"), .value = figure(qb::show(a.mass) + QStringLiteral(" g"))},
        {.id = QStringLiteral("particles"), .label = QStringLiteral("Particles"), .value = figure(qb::show(a.particles))},
        {.id = QStringLiteral("volume"), .label = QStringLiteral("Volume if a gas at s.t.p."),
         .value = figure(qb::show(a.volume) + QString::fromUtf8(" dm³"))},
    };
}

std::vector<LabDemo> MolarTool::labDemos() const {
    return {
        {QStringLiteral("Molar mass, step by step"),
         {demoStep("Sulphuric acid, H₂SO₄: add up the masses of every atom. 2 H = 2, 1 S = 32, 4 O = 64.",
                   {{"masses", "exam"}, {"formula", "H2SO4"}}, nullptr, "steps"),
          demoStep("2 + 32 + 64 = 98, so its molar mass is 98 g/mol.", {}, nullptr, "molar"),
          demoStep("In Ca(OH)₂ the 2 outside the bracket doubles everything inside: 40 + 2 × 16 + 2 × 1 = 74 g/mol.",
                   {{"formula", "Ca(OH)2"}}, nullptr, "steps", "think"),
          demoStep("Water of crystallisation counts too: CuSO₄·5H₂O is 160 + 5 × 18 = 250 g/mol.",
                   {{"formula", "CuSO4·5H2O"}}, nullptr, "molar", "proud")}},
        {QStringLiteral("From grams to moles and back"),
         {demoStep("Calcium carbonate, CaCO₃, is 100 g/mol. In 25 g there are 25 ÷ 100 = 0.25 mol.",
                   {{"masses", "exam"}, {"formula", "CaCO3"}, {"given", "mass"}, {"amount", "25"}}, nullptr, "moles"),
          demoStep("Each mole holds 6.02 × 10²³ particles, so 0.25 mol is 1.505 × 10²³ of them.", {}, nullptr,
                   "particles", "think"),
          demoStep("Going the other way: 0.5 mol of carbon dioxide, 44 g/mol, weighs 0.5 × 44 = 22 g.",
                   {{"formula", "CO2"}, {"given", "moles"}, {"amount", "0.5"}}, nullptr, "mass"),
          demoStep("A mole of any gas fills 22.4 dm³ at s.t.p., so 0.5 mol of CO₂ fills 11.2 dm³.", {}, nullptr, "volume",
                   "proud")}},
        {QStringLiteral("Exam masses or precise ones"),
         {demoStep("With the masses WAEC gives, Na = 23 and Cl = 35.5, sodium chloride is 58.5 g/mol.",
                   {{"masses", "exam"}, {"formula", "NaCl"}}, nullptr, "molar"),
          demoStep("The precise masses give 58.44. In an exam, use the values the question gives.",
                   {{"masses", "precise"}}, nullptr, "molar", "think")}},
    };
}

} // namespace qb
