#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/balancer/balancer_views.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kBalancerColour = 0xFFC11574;
constexpr QRgb kNotice = 0xFFC01048;
const char* const kExamples[] = {
    "Fe + O2 -> Fe2O3",
    "C3H8 + O2 -> CO2 + H2O",
    "Al + H2SO4 -> Al2(SO4)3 + H2",
    "Ca(OH)2 + H3PO4 -> Ca3(PO4)2 + H2O",
    "NH3 + O2 -> NO + H2O",
    "Cu + HNO3 -> Cu(NO3)2 + NO + H2O",
    "KMnO4 + HCl -> KCl + MnCl2 + H2O + Cl2",
    "MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O",
};

TextStyle noticeStyle() {
    TextStyle style = Qb::text(QColor::fromRgba(kNotice));
    style.size = 15;
    style.weight = 600;
    return style;
}

// The red notice of a refusal, in the banner's place.
QWidget* refusalNotice(const QString& sentence) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new Icon(QStringLiteral("error"), 24, QColor::fromRgba(kNotice), row), 0, Qt::AlignTop);
    auto* text = new StyledLabel(sentence, noticeStyle(), row);
    text->setObjectName(QStringLiteral("refusal"));
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto* panel = new Panel(row, QMargins(20, 20, 20, 20), QColor::fromRgba(0xFFFFF1F3), QColor::fromRgba(0xFFFECDD6), 20);
    return new LabMark(QStringLiteral("The balanced equation"), panel);
}

} // namespace

BalancerTool::BalancerTool(QWidget* parent) : View(parent), ToolLab(this) {
    auto* inputBody = new QWidget();
    auto* inputColumn = new QVBoxLayout(inputBody);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->setSpacing(0);
    auto* entry = new QWidget(inputBody);
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(12);
    field_ = new QLineEdit(QStringLiteral("Fe + O2 -> Fe2O3"), entry);
    field_->setObjectName(QStringLiteral("equation"));
    field_->setAccessibleName(QStringLiteral("The equation typed"));
    field_->setPlaceholderText(QStringLiteral("Fe + O2 -> Fe2O3"));
    TextStyle fieldStyle = Qb::text(QColor::fromRgba(0xFF0E1233));
    fieldStyle.size = 18;
    fieldStyle.weight = 500;
    field_->setFont(fieldStyle.font());
    field_->setMinimumHeight(52);
    connect(field_, &QLineEdit::returnPressed, this, [this] { balanceNow(); });
    entryRow->addWidget(field_, 1);
    button_ = new QPushButton(glyphIcon(QStringLiteral("balance"), Qt::white, 20), QStringLiteral("Balance"), entry);
    button_->setObjectName(QStringLiteral("balance"));
    button_->setCursor(Qt::PointingHandCursor);
    button_->setStyleSheet(QStringLiteral("QPushButton#balance { background: #C11574; color: white; border: none;"
                                          " border-radius: 14px; padding: 18px 22px; font-weight: 600; }"));
    connect(button_, &QPushButton::clicked, this, [this] { balanceNow(); });
    entryRow->addWidget(button_);
    inputColumn->addWidget(entry);
    inputColumn->addSpacing(10);
    auto* help = new StyledLabel(QStringLiteral("Put + between substances and -> or = between the sides. Charges: Fe^3+, "
                                                "SO4^2-, e^-. State symbols like (aq) are fine."),
                                 Qb::small(), inputBody);
    help->setWordWrap(true);
    inputColumn->addWidget(help);
    inputColumn->addSpacing(12);
    examples_ = new QWidget(inputBody);
    auto* wrap = new WrapLayout(8, 8, examples_);
    for (const char* example : kExamples) {
        auto* chip = new ChoiceChip(QString::fromLatin1(example), examples_);
        chip->setShowsCheck(false);
        chip->setCheckable(false);
        TextStyle chipStyle = Qb::text();
        chipStyle.size = 12.5;
        chip->setFont(chipStyle.font());
        connect(chip, &QAbstractButton::clicked, this, [this, text = chip->text()] {
            field_->setText(text);
            balanceNow();
        });
        wrap->addWidget(chip);
    }
    inputColumn->addWidget(examples_);
    auto* inputCard = new Panel(inputBody, QMargins(18, 18, 18, 18));

    area_ = new BalancerResultArea();
    area_->setObjectName(QStringLiteral("result"));

    auto* content = new QWidget();
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(28, 22, 28, 28);
    list->setSpacing(0);
    list->addWidget(inputCard);
    list->addSpacing(16);
    list->addWidget(area_);
    list->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new ToolFrame(QStringLiteral("Equation balancer"),
                           QStringLiteral("Type an equation; get it balanced, with the atoms counted on each side"),
                           QColor::fromRgba(kBalancerColour), QStringLiteral("balance"), scroll, this);
    layout->addWidget(frame_);
    balanceNow();
}

BalancerTool::~BalancerTool() { labDetach(); }

void BalancerTool::setAnimation(TickerFactory tickers, const Clock* clock, std::optional<bool> motion) {
    area_->setTickers(std::move(tickers));
    area_->setClock(clock);
    motion_ = motion;
}

bool BalancerTool::motion() const {
    // The tool opens on its result at once; later tries animate.
    if (tries_ <= 1) return false;
    return motion_ ? *motion_ : PrefsScope::motionIfProvided(const_cast<BalancerTool*>(this));
}

void BalancerTool::balanceNow() {
    ++tries_;
    result_.reset();
    error_.reset();
    try {
        result_ = chem::balance(field_->text());
    } catch (const chem::ChemFormatError& e) {
        error_ = e.sentence();
    } catch (const std::exception&) {
        error_ = chem::unreadableEquationSentence();
    }
    showResult();
}

void BalancerTool::showResult() {
    if (error_) {
        area_->showChild(refusalNotice(*error_), nullptr, motion());
        return;
    }
    if (!result_) {
        area_->showChild(nullptr, nullptr, motion());
        return;
    }
    auto* bannerBody = new QWidget();
    auto* bannerColumn = new QVBoxLayout(bannerBody);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(0);
    bannerColumn->addWidget(new StyledLabel(QStringLiteral("BALANCED"), Qb::label(QColor::fromRgba(0xFF8A92C9)), bannerBody));
    bannerColumn->addSpacing(10);
    auto* equation = new BalancedEquationView(*result_, bannerBody);
    bannerColumn->addWidget(equation);
    auto* banner = new NightPanel(bannerBody, QMargins(26, 24, 26, 26), QColor::fromRgba(kBalancerColour));

    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new LabMark(QStringLiteral("The balanced equation"), banner));
    layout->addSpacing(16);
    layout->addWidget(new BalancerTables(new BalancerCheck(*result_), new BalancerWorking(*result_)));
    area_->showChild(column, equation, motion());
}

QString BalancerTool::balancedText() const {
    if (result_) return result_->text();
    return error_.value_or(QStringLiteral("not balanced yet"));
}

QString BalancerTool::checkText() const {
    if (!result_) return balancedText();
    QStringList rows;
    for (int i = 0; i < result_->rows.size(); ++i) {
        const auto [left, right] = result_->sides(i);
        rows << result_->rows[i] + QLatin1Char(' ') + QString::fromStdString(left.get_str()) + QStringLiteral(" left, ") +
                    QString::fromStdString(right.get_str()) + QStringLiteral(" right");
    }
    return rows.join(QStringLiteral("; "));
}

QString BalancerTool::workingText() const {
    if (!result_) return balancedText();
    const std::vector<chem::Species> all = result_->all();
    QStringList letters;
    for (std::size_t a = 0; a < all.size(); ++a)
        letters << chem::substanceLetter(int(a)) + QStringLiteral(" = ") + all[a].pretty();
    return letters.join(QStringLiteral(", ")) + QStringLiteral("; ") + result_->equations().join(QStringLiteral("; ")) +
           QStringLiteral("; so ") + BalancerWorking::smallestNumbers(*result_);
}

std::vector<LabControl> BalancerTool::labControls() const {
    auto* self = const_cast<BalancerTool*>(this);
    return {
        LabControl::text({.id = QStringLiteral("equation"),
                          .label = QStringLiteral("The equation typed"),
                          .value = [self] { return self->field_->text(); },
                          .set = [self](const QString& v) { self->field_->setText(v); },
                          .anchor = field_}),
        LabControl::action({.id = QStringLiteral("balance"), .label = QStringLiteral("Balance"),
                            .run = [self] { self->balanceNow(); }}),
    };
}

std::vector<LabReading> BalancerTool::labReadings() const {
    return {
        {.id = QStringLiteral("balanced"), .label = QStringLiteral("The balanced equation"), .value = balancedText()},
        {.id = QStringLiteral("check"), .label = QStringLiteral("Atoms on each side"), .value = checkText()},
        {.id = QStringLiteral("working"), .label = QStringLiteral("The algebra method"), .value = workingText()},
    };
}

std::vector<LabDemo> BalancerTool::labDemos() const {
    return {
        {QStringLiteral("Balancing by counting atoms"),
         {demoStep("Iron rusting: Fe + O₂ → Fe₂O₃. We may never change a formula, only the numbers in front of them.",
                   {{"equation", "Fe + O2 -> Fe2O3"}}, "balance", "balanced"),
          demoStep("Count each element on both sides: 4 iron atoms and 6 oxygen atoms on each.", {}, nullptr, "check",
                   "think"),
          demoStep("The algebra method: a Fe + b O₂ → c Fe₂O₃. Iron gives a = 2c; oxygen gives 2b = 3c. Take c = 2: then "
                   "a = 4 and b = 3.",
                   {}, nullptr, "working", "proud")}},
        {QStringLiteral("Burning a fuel"),
         {demoStep("Propane burning: C₃H₈ + O₂ → CO₂ + H₂O.", {{"equation", "C3H8 + O2 -> CO2 + H2O"}}, "balance",
                   "balanced"),
          demoStep("Carbon first: 3 C, so 3 CO₂. Then hydrogen: 8 H, so 4 H₂O. Oxygen last: 6 + 4 = 10 O atoms, so 5 O₂.",
                   {}, nullptr, "check", "think"),
          demoStep("Leave the element that appears on its own, here O₂, till last: it can be changed without upsetting "
                   "the others.",
                   {}, nullptr, "balanced", "proud")}},
        {QStringLiteral("Ionic equations and charge"),
         {demoStep("Manganate(VII) oxidising iron(II) in acid. With ions, charge must balance as well as atoms.",
                   {{"equation", "MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O"}}, "balance", "balanced"),
          demoStep("Left: −1 + 5 × 2 + 8 × 1 = +17. Right: +2 + 5 × 3 = +17. Atoms and charge both balance.", {}, nullptr,
                   "check", "think"),
          demoStep("Each Fe²⁺ loses one electron and MnO₄⁻ gains five, which is why 5 Fe²⁺ go with each MnO₄⁻: the "
                   "titration ratio of 1 : 5.",
                   {}, nullptr, "balanced", "proud")}},
    };
}

} // namespace qb
