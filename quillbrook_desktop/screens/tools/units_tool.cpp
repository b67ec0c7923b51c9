#include "quillbrook_desktop/screens/tools/units_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/split_row.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kUnitsColour = 0xFFB45309;
const char* const kSwapIcon = "swap_horiz";
constexpr int kEveryLimit = 190;

// What a temperature below absolute zero shows in place of its readings.
QString belowAbsoluteZeroText() {
    return QString::fromUtf8("Below absolute zero: nothing is colder than 0 K (−273.15 °C, −459.67 °F)");
}

// What typing that is no number shows in place of the readings: it is not
// converted as if it were 0.
QString notANumberText() { return QStringLiteral("Type the number to convert, such as 2.5 or -40"); }

// x in `to`, or "—" for a temperature no unit can write.
QString reading(const Quantity& q, const Unit& from, const Unit& to, double x) {
    return belowAbsoluteZero(q, from, x) ? QString::fromUtf8("—") : qb::show(convert(q, from, to, x));
}

QString unitsTemperatureRule() {
    return QString::fromUtf8("K = °C + 273.15   ·   °F = °C × 9 ⁄ 5 + 32");
}

bool isTemperature(const Quantity& q) { return q.name == QStringLiteral("Temperature"); }


} // namespace

UnitMenu::UnitMenu(QWidget* parent) : QComboBox(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(units_.size()) || !onChanged) return;
        onChanged(units_[size_t(index)]);
    });
}

void UnitMenu::setUnits(const std::vector<Unit>& units, const Unit& value) {
    const QSignalBlocker block(this);
    bool same = units.size() == units_.size();
    for (size_t i = 0; same && i < units.size(); ++i) same = sameUnit(units[i], units_[i]);
    if (!same) {
        units_ = units;
        clear();
        for (const Unit& unit : units_) addItem(unit.name + QStringLiteral(" (") + unit.symbol + QLatin1Char(')'));
    }
    for (size_t i = 0; i < units_.size(); ++i)
        if (sameUnit(units_[i], value)) setCurrentIndex(int(i));
}

UnitsTool::UnitsTool(QWidget* parent) : View(parent), ToolLab(this) {
    auto* body = new QWidget();
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(24, 16, 24, 24);
    columns->setSpacing(16);

    list_ = new QListWidget(body);
    list_->setObjectName(QStringLiteral("quantity"));
    list_->setFixedWidth(240);
    list_->setIconSize(QSize(20, 20));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                        "QListWidget::item { padding: 8px; border-radius: 10px; }"
                                        "QListWidget::item:selected { background: #FDEBD3; color: #0E1233; }"));
    for (const Quantity& q : quantities())
        new QListWidgetItem(glyphIcon(q.icon, QColor::fromRgba(kUnitsColour), 20), q.name, list_);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!building_ && row >= 0 && row != quantity_) pick(row);
    });
    columns->addWidget(list_);

    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(14);

    // FROM and TO, side by side with the swap between them.
    auto* ends = new QWidget();
    auto* endsRow = new QHBoxLayout(ends);
    endsRow->setContentsMargins(0, 0, 0, 0);
    endsRow->setSpacing(12);

    auto* fromSide = new QWidget(ends);
    auto* fromColumn = new QVBoxLayout(fromSide);
    fromColumn->setContentsMargins(0, 0, 0, 0);
    fromColumn->addWidget(new StyledLabel(QStringLiteral("FROM"), Qb::label(), fromSide));
    input_ = new QLineEdit(QStringLiteral("1"), fromSide);
    input_->setObjectName(QStringLiteral("value"));
    input_->setAccessibleName(QStringLiteral("The number to convert"));
    input_->setFont(Qb::big(30).font());
    input_->setFrame(false);
    input_->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8("[-−+0-9.,eE ]*")), input_));
    connect(input_, &QLineEdit::textChanged, this, [this] {
        if (!building_) markNeedsRebuild();
    });
    fromColumn->addWidget(input_);
    fromMenu_ = new UnitMenu(fromSide);
    fromMenu_->setObjectName(QStringLiteral("from"));
    fromMenu_->onChanged = [this](const Unit& unit) {
        from_ = unitIndex(unit);
        markNeedsRebuild();
    };
    fromColumn->addWidget(fromMenu_);
    endsRow->addWidget(fromSide, 1, Qt::AlignBottom);

    swap_ = new QToolButton(ends);
    swap_->setIcon(glyphIcon(QString::fromLatin1(kSwapIcon), QColor::fromRgba(kUnitsColour), 24));
    swap_->setIconSize(QSize(24, 24));
    swap_->setToolTip(QStringLiteral("Swap"));
    swap_->setAccessibleName(QStringLiteral("Swap"));
    swap_->setAutoRaise(true);
    connect(swap_, &QToolButton::clicked, this, [this] {
        swap();
        markNeedsRebuild();
    });
    endsRow->addWidget(swap_, 0, Qt::AlignBottom);

    auto* toSide = new QWidget(ends);
    auto* toColumn = new QVBoxLayout(toSide);
    toColumn->setContentsMargins(0, 0, 0, 0);
    toColumn->addWidget(new StyledLabel(QStringLiteral("TO"), Qb::label(), toSide));
    answerBox_ = new QWidget(toSide);
    answerBox_->setObjectName(QStringLiteral("result"));
    answerBox_->setAttribute(Qt::WA_StyledBackground);
    answerBox_->setStyleSheet(QStringLiteral("#result { background: #FFF4E5; border-radius: 10px; }"));
    auto* answerRow = new QHBoxLayout(answerBox_);
    answerRow->setContentsMargins(10, 2, 10, 2);
    answer_ = new QLabel(answerBox_);
    answer_->setFont(Qb::big(30).font());
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    answerRow->addWidget(answer_);
    // The answer lines up with the number field beside it.
    input_->setFixedHeight(64);
    answerBox_->setFixedHeight(64);
    toColumn->addWidget(answerBox_);
    toMenu_ = new UnitMenu(toSide);
    toMenu_->setObjectName(QStringLiteral("to"));
    toMenu_->onChanged = [this](const Unit& unit) {
        to_ = unitIndex(unit);
        markNeedsRebuild();
    };
    toColumn->addWidget(toMenu_);
    endsRow->addWidget(toSide, 1, Qt::AlignBottom);
    column->addWidget(new Panel(ends));

    rule_ = new StyledLabel(QString(), Qb::small(), content);
    rule_->setObjectName(QStringLiteral("note"));
    rule_->setWordWrap(true);
    column->addWidget(rule_);

    heading_ = new StyledLabel(QString(), Qb::title(), content);
    column->addWidget(heading_);

    auto* everyBody = new QWidget();
    everyColumn_ = new QVBoxLayout(everyBody);
    everyColumn_->setContentsMargins(0, 0, 0, 0);
    everyColumn_->setSpacing(2);
    every_ = new Panel(everyBody, QMargins(6, 6, 6, 6));
    every_->setObjectName(QStringLiteral("every"));
    column->addWidget(every_);
    column->addStretch(1);
    scroll->setWidget(content);
    columns->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new ToolFrame(QStringLiteral("Unit converter"),
                           QStringLiteral("Every answer in SI, the way the examiners want it"),
                           QColor::fromRgba(kUnitsColour), QString::fromLatin1(kSwapIcon), body, this);
    layout->addWidget(frame_);
    rebuild();
}

UnitsTool::~UnitsTool() { labDetach(); }

const Quantity& UnitsTool::quantity() const { return quantities()[size_t(quantity_)]; }
const Unit& UnitsTool::from() const { return quantity().units[size_t(from_)]; }
const Unit& UnitsTool::to() const { return quantity().units[size_t(to_)]; }

double UnitsTool::value() const { return readNumber(input_->text()).value_or(0); }

bool UnitsTool::unreadable() const {
    const QString typed = input_->text().trimmed();
    return !typed.isEmpty() && !readNumber(typed);
}

QString UnitsTool::readingOf(const Unit& unit) const {
    return unreadable() ? QString::fromUtf8("—") : reading(quantity(), from(), unit, value());
}

int UnitsTool::unitIndex(const Unit& unit) const {
    const auto& units = quantity().units;
    for (size_t i = 0; i < units.size(); ++i)
        if (sameUnit(units[i], unit)) return int(i);
    return 0;
}

void UnitsTool::setQuantity(int index) {
    quantity_ = index;
    from_ = 0;
    to_ = 1;
}

void UnitsTool::pick(int quantityIndex) {
    if (quantityIndex < 0 || quantityIndex >= int(quantities().size())) return;
    setQuantity(quantityIndex);
    markNeedsRebuild();
}

void UnitsTool::setUnit(const QString& text, bool fromEnd) {
    const auto found = findUnit(text);
    if (!found) return;
    const auto& all = quantities();
    const int q = int(found->quantity - all.data());
    const int u = int(found->unit - found->quantity->units.data());
    if (q != quantity_) {
        quantity_ = q;
        const int other = u == 0 ? 1 : 0;
        (fromEnd ? to_ : from_) = other;
    }
    (fromEnd ? from_ : to_) = u;
}

void UnitsTool::swap() { std::swap(from_, to_); }

QString UnitsTool::ruleText() const {
    const Quantity& q = quantity();
    if (unreadable()) return notANumberText();
    if (belowAbsoluteZero(q, from(), value())) return belowAbsoluteZeroText();
    if (isTemperature(q)) return unitsTemperatureRule();
    return QStringLiteral("1 ") + from().symbol + QStringLiteral(" = ") + qb::show(from().factor / to().factor) +
           QLatin1Char(' ') + to().symbol + QStringLiteral("   ·   SI unit of ") + q.name.toLower() +
           QStringLiteral(": ") + q.si;
}

QString UnitsTool::everyReading() const {
    QStringList texts;
    int total = 0;
    for (const Unit& unit : quantity().units) {
        const QString text = readingOf(unit) + QLatin1Char(' ') + unit.symbol;
        total += int(text.size()) + 2;
        if (total > kEveryLimit) break;
        texts << text;
    }
    return texts.join(QStringLiteral("; "));
}

void UnitsTool::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (!focused_) {
        focused_ = true;
        input_->setFocus();
    }
}

void UnitsTool::rebuild() {
    building_ = true;
    const Quantity& q = quantity();
    const double v = value();
    list_->setCurrentRow(quantity_);
    fromMenu_->setUnits(q.units, from());
    toMenu_->setUnits(q.units, to());
    answer_->setText(readingOf(to()));
    rule_->setText(ruleText());
    heading_->setText(qb::show(v) + QLatin1Char(' ') + from().symbol + QStringLiteral(" in every unit"));

    if (rowsFor_ != quantity_) {
        for (SplitRow* row : rows_) delete row;
        rows_.clear();
        for (size_t i = 0; i < q.units.size(); ++i) {
            auto* row = new SplitRow(every_);
            connect(row, &QPushButton::clicked, this, [this, i] {
                to_ = int(i);
                markNeedsRebuild();
            });
            everyColumn_->addWidget(row);
            rows_.push_back(row);
        }
        rowsFor_ = quantity_;
    }
    for (size_t i = 0; i < q.units.size(); ++i) {
        const Unit& unit = q.units[i];
        rows_[i]->setTexts(unit.name, readingOf(unit) + QLatin1Char(' ') + unit.symbol);
        rows_[i]->setChecked(int(i) == to_);
    }
    building_ = false;
}

std::vector<LabControl> UnitsTool::labControls() const {
    auto* self = const_cast<UnitsTool*>(this);
    LabOptions options;
    for (const Quantity& q : quantities()) options.emplace_back(q.name.toLower(), q.name);
    return {
        LabControl::choice({.id = QStringLiteral("quantity"),
                            .label = QStringLiteral("Quantity"),
                            .value = [self] { return self->quantity().name.toLower(); },
                            .options = options,
                            .set =
                                [self](const QString& v) {
                                    const auto& all = quantities();
                                    for (size_t i = 0; i < all.size(); ++i)
                                        if (all[i].name.toLower() == v) self->setQuantity(int(i));
                                },
                            .anchor = list_}),
        LabControl::text({.id = QStringLiteral("value"),
                          .label = QStringLiteral("The number to convert"),
                          .value = [self] { return self->input_->text(); },
                          .set =
                              [self](const QString& v) {
                                  QString text = v;
                                  text.replace(QChar(0x2212), QLatin1Char('-'));
                                  text.remove(QLatin1Char(' '));
                                  if (readNumber(text)) self->input_->setText(text);
                              },
                          .anchor = input_}),
        LabControl::text({.id = QStringLiteral("from"),
                          .label = QStringLiteral("From unit (its symbol)"),
                          .value = [self] { return self->from().symbol; },
                          .set = [self](const QString& v) { self->setUnit(v, true); },
                          .anchor = fromMenu_}),
        LabControl::text({.id = QStringLiteral("to"),
                          .label = QStringLiteral("To unit (its symbol)"),
                          .value = [self] { return self->to().symbol; },
                          .set = [self](const QString& v) { self->setUnit(v, false); },
                          .anchor = toMenu_}),
        LabControl::action({.id = QStringLiteral("swap"), .label = QStringLiteral("Swap"), .run = [self] { self->swap(); }}),
    };
}

std::vector<LabReading> UnitsTool::labReadings() const {
    const Quantity& q = quantity();
    const double v = value();
    QStringList symbols;
    for (const Unit& unit : q.units) symbols << unit.symbol;
    const QString one =
        isTemperature(q)
            ? QString::fromUtf8("K = °C + 273.15; °F = °C × 9/5 + 32")
            : QStringLiteral("1 ") + from().symbol + QStringLiteral(" = ") + qb::show(from().factor / to().factor) +
                  QLatin1Char(' ') + to().symbol + QStringLiteral("; SI unit ") + q.si;
    return {
        {.id = QStringLiteral("units"), .label = QStringLiteral("This quantity's units"),
         .value = symbols.join(QStringLiteral(", "))},
        {.id = QStringLiteral("result"), .label = QStringLiteral("The answer"),
         .value = unreadable() ? QStringLiteral("none: ") + notANumberText()
                               : qb::show(v) + QLatin1Char(' ') + from().symbol + QStringLiteral(" = ") +
                                     readingOf(to()) + QLatin1Char(' ') + to().symbol,
         .anchor = answerBox_},
        {.id = QStringLiteral("one"), .label = QStringLiteral("The rule"), .value = one, .anchor = rule_},
        {.id = QStringLiteral("every"), .label = QStringLiteral("In every unit"), .value = everyReading(),
         .anchor = every_},
    };
}

std::vector<LabDemo> UnitsTool::labDemos() const {
    return {
        {QStringLiteral("Prefixes: kilo, centi, milli"),
         {demoStep("Kilo means a thousand: 2.5 km is 2.5 × 1000 = 2500 m.",
                   {{"from", "km"}, {"to", "m"}, {"value", "2.5"}}, nullptr, "result", nullptr),
          demoStep("Centi means a hundredth: there are 100 cm in a metre, so 2.5 km is 2500 × 100 = 250 000 cm.",
                   {{"to", "cm"}}, nullptr, "result", nullptr),
          demoStep("Milli means a thousandth: 1000 mm in a metre, so 2.5 km is 2 500 000 mm.", {{"to", "mm"}}, nullptr,
                   "result", "think"),
          demoStep("Swap them: 2.5 mm is only 2.5 × 10⁻⁶ km. To a smaller unit you multiply; to a bigger one you "
                   "divide.",
                   {}, "swap", "result", "proud")}},
        {QStringLiteral("Squares and cubes"),
         {demoStep("A square metre is 100 cm by 100 cm, so 1 m² is 100 × 100 = 10 000 cm², not 100.",
                   {{"from", "m²"}, {"to", "cm²"}, {"value", "1"}}, nullptr, "result", "think"),
          demoStep("A cubic decimetre is 10 cm × 10 cm × 10 cm = 1000 cm³. It is the litre, and a cm³ is a "
                   "millilitre.",
                   {{"from", "dm³"}, {"to", "cm³"}}, nullptr, "result", nullptr),
          demoStep("So density: water is 1 g/cm³. A kilogram is 1000 g but a cubic metre is a million cm³, so that is "
                   "1000 kg/m³.",
                   {{"from", "g/cm³"}, {"to", "kg/m³"}}, nullptr, "result", "proud")}},
        {QStringLiteral("Speed and temperature"),
         {demoStep("72 km/h is 72 000 m in 3600 s: divide by 3.6 and it is 20 m/s.",
                   {{"from", "km/h"}, {"to", "m/s"}, {"value", "72"}}, nullptr, "result", nullptr),
          demoStep("Temperature does not multiply: kelvin = °C + 273. 27 °C is 300 K (the tool adds 273.15).",
                   {{"from", "°C"}, {"to", "K"}, {"value", "27"}}, nullptr, "one", "think"),
          demoStep("−40 is where the two scales meet: −40 °C is −40 °F.", {{"to", "°F"}, {"value", "-40"}}, nullptr,
                   "result", "proud")}},
    };
}

}  // namespace qb
