#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_grid.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::spreadsheet {

namespace {

constexpr QRgb kTool = 0xFF15803D;
constexpr QRgb kFilledText = 0xFF3B4170;
const QString kSheet = QStringLiteral("sheet");
const QString kPractise = QStringLiteral("practise");
const QString kWorking = QStringLiteral("How it is worked out");

QColor colourOf(QRgb value) { return QColor::fromRgba(value); }

// A field with a small label above it; the lab finds the field by the label.
QWidget* labelledField(const QString& label, QLineEdit* field) {
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new StyledLabel(label, Qb::small(), box));
    field->setAccessibleName(label);
    column->addWidget(field);
    return box;
}

} // namespace

SpreadsheetTool::SpreadsheetTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), sheets_(Sheet::all()) {
    practice_ = new PracticeState(ownQuestionRules<SheetQuestion>({.workingAfterWrong = true}), seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Spreadsheets"),
         .subtitle = QStringLiteral("Cells, formulas and functions on real worksheets: SUM, AVERAGE, MAX, MIN, COUNT and "
                                    "IF, fill down, relative and absolute references"),
         .colour = colourOf(kTool),
         .icon = QStringLiteral("grid_on"),
         .modes = {{.name = kSheet,
                    .label = QStringLiteral("Worksheet"),
                    .left = [this] { return sheetLeft(); },
                    .right = [this] { return gridColumn(); }},
                   // The working sits 8 px under its heading.
                   practiseMode(*practice_, {}, {.workingGap = 8})},
         .onModeChanged = [this](const QString&) { markNeedsRebuild(); }},
        this);
    fillTool(this, screen_);
    select(selected_);
    rebuild();
}

SpreadsheetTool::~SpreadsheetTool() { labDetach(); }

// ---------------------------------------------------------------- actions

void SpreadsheetTool::pickSheet(int index) {
    if (index < 0 || index >= int(sheets_.size())) return;
    sheetIndex_ = index;
    filled_.clear();
    select(sheet().id() == u"scores" ? QStringLiteral("E2") : QStringLiteral("D2"));
}

void SpreadsheetTool::select(const QString& text) {
    const auto ref = CellRef::parse(text);
    if (!ref || !sheet().contains(*ref)) return;
    selected_ = ref->address();
    cellText_ = selected_;
    contentText_ = sheet().raw(selected_);
    markNeedsRebuild();
}

void SpreadsheetTool::put(const QString& text) {
    sheets_[std::size_t(sheetIndex_)].set(selected_, text);
    contentText_ = sheet().raw(selected_);
    filled_.clear();
    markNeedsRebuild();
}

void SpreadsheetTool::fill() {
    filled_ = sheets_[std::size_t(sheetIndex_)].fillDown(selected_);
    markNeedsRebuild();
}

void SpreadsheetTool::resetSheet() {
    sheets_[std::size_t(sheetIndex_)].reset();
    filled_.clear();
    select(selected_);
    markNeedsRebuild();
}

void SpreadsheetTool::setFormulas(bool on) {
    formulas_ = on;
    markNeedsRebuild();
}

// ---------------------------------------------------------------- texts

QString SpreadsheetTool::gridText() const {
    Sheet::Reading reading(sheet());
    QStringList rows;
    for (int r = 1; r <= sheet().rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet().cols(); ++c) cells << reading.shown(QChar(u'A' + c) + QString::number(r), formulas_);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral(" / "));
}

QString SpreadsheetTool::filledLine() const {
    if (filled_.isEmpty()) return QString();
    QStringList contents;
    for (const QString& a : filled_) contents << sheet().raw(a);
    return QStringLiteral("Filled down into ") + filled_.first() + QStringLiteral(" to ") + filled_.last() +
           QStringLiteral(": ") + contents.join(QStringLiteral(", "));
}

QList<ChoicesChip*> SpreadsheetTool::sheetChips() const {
    QList<ChoicesChip*> out;
    for (const auto& chip : chips_)
        if (chip) out << chip.data();
    return out;
}

// ---------------------------------------------------------------- the worksheet column

QList<QWidget*> SpreadsheetTool::sheetLeft() {
    auto* column = new QWidget();
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);

    chips_.clear();
    QList<QWidget*> chips;
    for (int i = 0; i < int(sheets_.size()); ++i) {
        auto* chip = sectionChip(sheets_[std::size_t(i)].title(), i == sheetIndex_, [this, i] { pickSheet(i); });
        chips_ << chip;
        chips << chip;
    }
    box->addWidget(choiceSection(QStringLiteral("THE WORKSHEET"), chips, column));
    aboutLabel_ = wrappedText(sheet().about(), Qb::small());
    box->addWidget(new LabMark(QStringLiteral("This worksheet"), aboutLabel_));

    auto* fields = new QHBoxLayout();
    fields->setSpacing(8);
    cellField_ = new QLineEdit(cellText_);
    cellField_->setFixedWidth(86);
    connect(cellField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Every character in capitals, the cursor kept.
        const int at = cellField_->cursorPosition();
        cellField_->setText(text.toUpper());
        cellField_->setCursorPosition(at);
        cellText_ = text.toUpper();
    });
    connect(cellField_, &QLineEdit::returnPressed, this, [this] { select(cellField_->text()); });
    contentField_ = new QLineEdit(contentText_);
    contentField_->setPlaceholderText(QStringLiteral("a number, words, or =a formula"));
    connect(contentField_, &QLineEdit::textEdited, this, [this](const QString& text) { contentText_ = text; });
    connect(contentField_, &QLineEdit::returnPressed, this, [this] { put(contentField_->text()); });
    fields->addWidget(labelledField(QStringLiteral("The cell"), cellField_));
    fields->addWidget(labelledField(QStringLiteral("Cell content"), contentField_), 1);
    box->addLayout(fields);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    putButton_ = kindButton(QStringLiteral("Put it in"), ButtonKind::filled);
    connect(putButton_, &QPushButton::clicked, this, [this] { put(contentText_); });
    fillButton_ = kindButton(QStringLiteral("Fill down"), ButtonKind::outlined, QStringLiteral("arrow_downward"), colourOf(kTool));
    connect(fillButton_, &QPushButton::clicked, this, [this] { fill(); });
    resetButton_ = kindButton(QStringLiteral("Start the sheet again"), ButtonKind::text);
    connect(resetButton_, &QPushButton::clicked, this, [this] { resetSheet(); });
    buttons->addWidget(putButton_);
    buttons->addWidget(fillButton_);
    buttons->addStretch(1);
    box->addLayout(buttons);
    // On a line of its own: the three side by side are wider than the column.
    auto* again = new QHBoxLayout();
    again->addWidget(resetButton_);
    again->addStretch(1);
    box->addLayout(again);

    formulasSwitch_ = new QCheckBox(QStringLiteral("Show formulas"));
    formulasSwitch_->setCursor(Qt::PointingHandCursor);
    formulasSwitch_->setChecked(formulas_);
    connect(formulasSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != formulas_) setFormulas(on);
    });
    box->addWidget(formulasSwitch_);

    auto* result = new QWidget();
    auto* resultBox = new QVBoxLayout(result);
    resultBox->setContentsMargins(0, 0, 0, 0);
    resultBox->setSpacing(10);
    valueTile_ = new ResultTile(QStringLiteral("Value"), QString(), QString(), colourOf(kTool));
    resultBox->addWidget(valueTile_);
    resultBox->addWidget(makeToolRule(Qt::Horizontal, result));
    workingLine_ = new WorkingLine(kWorking, QString(), true);
    workingMark_ = new LabMark(kWorking, workingLine_);
    resultBox->addWidget(workingMark_);
    filledLabel_ = wrappedText(QString(), Qb::small(colourOf(kFilledText)));
    resultBox->addWidget(filledLabel_);
    box->addWidget(new Panel(result, QMargins(14, 14, 14, 14)));

    // The heading sits 4 px above its text.
    box->addWidget(stackedColumn(
        {{0, new StyledLabel(QStringLiteral("FUNCTIONS"), Qb::label())},
         {4, wrappedText(QStringLiteral("SUM(B2:B6) adds · AVERAGE(B2:B6) the mean of the numbers · MAX and MIN the "
                                        "largest and smallest · COUNT how many numbers · IF(test, if true, if false). "
                                        "Operators: + − * / ^, and = <> < > <= >= in a test."),
                         Qb::small())}}));
    rebuild();
    return {column};
}

QWidget* SpreadsheetTool::gridColumn() {
    grid_ = new SheetGrid([this](const QString& address) { select(address); });
    rebuild();
    return grid_;
}

// ---------------------------------------------------------------- rebuild

void SpreadsheetTool::rebuild() {
    if (!screen_) return;
    const Sheet& s = sheet();
    for (int i = 0; i < chips_.size(); ++i)
        if (chips_[i]) chips_[i]->setChecked(i == sheetIndex_);
    if (aboutLabel_) aboutLabel_->setText(s.about());
    if (cellField_ && cellField_->text() != cellText_) cellField_->setText(cellText_);
    if (contentField_ && contentField_->text() != contentText_) contentField_->setText(contentText_);
    const QString raw = s.raw(selected_);
    if (fillButton_) fillButton_->setEnabled(raw.startsWith(u'='));
    if (formulasSwitch_ && formulasSwitch_->isChecked() != formulas_) formulasSwitch_->setChecked(formulas_);
    if (valueTile_) {
        const QString shown = s.shown(selected_);
        valueTile_->setValue(shown.isEmpty() ? QStringLiteral("(empty)") : shownPart(shown));
        // An error's code stands in red, as it does in the grid.
        valueTile_->setColour(colourOf(s.value(selected_).isError() ? grid_colours::error : kTool));
        valueTile_->setNote(selected_ + QStringLiteral(" holds ") + (raw.isEmpty() ? QStringLiteral("nothing") : shownPart(raw)));
    }
    if (workingLine_) workingLine_->setText(shownPart(s.working(selected_)));
    if (filledLabel_) {
        filledLabel_->setText(shownPart(filledLine()));
        filledLabel_->setVisible(!filled_.isEmpty());
    }
    if (grid_) {
        const QStringList uses = s.uses(selected_);
        grid_->setLook({.sheet = &s,
                        .selected = selected_,
                        .uses = QSet<QString>(uses.begin(), uses.end()),
                        .filled = QSet<QString>(filled_.begin(), filled_.end()),
                        .formulas = formulas_});
    }
    screen_->refresh();
}

// ---------------------------------------------------------------- lab

std::vector<LabControl> SpreadsheetTool::labControls() const {
    auto* self = const_cast<SpreadsheetTool*>(this);
    LabOptions sheets;
    for (const Sheet& s : sheets_) sheets.emplace_back(s.id(), s.title());
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("sheet"),
                            .label = QStringLiteral("The worksheet"),
                            .value = [self] { return self->sheet().id(); },
                            .options = sheets,
                            .set =
                                [self](const QString& id) {
                                    for (int i = 0; i < int(self->sheets_.size()); ++i)
                                        if (self->sheets_[std::size_t(i)].id() == id) self->pickSheet(i);
                                },
                            .mode = kSheet}),
        LabControl::text({.id = QStringLiteral("cell"),
                          .label = QStringLiteral("The cell"),
                          .value = [self] { return self->selected_; },
                          .set = [self](const QString& v) { self->select(v); },
                          .mode = kSheet,
                          .anchor = cellField_.data()}),
        LabControl::text({.id = QStringLiteral("content"),
                          .label = QStringLiteral("Cell content"),
                          .value = [self] { return self->sheet().raw(self->selected_); },
                          .set = [self](const QString& v) { self->put(v); },
                          .mode = kSheet,
                          .anchor = contentField_.data()}),
        LabControl::action({.id = QStringLiteral("fill_down"),
                            .label = QStringLiteral("Fill down"),
                            .run = [self] { self->fill(); },
                            .mode = kSheet,
                            .anchor = fillButton_.data()}),
        LabControl::toggle({.id = QStringLiteral("formulas"),
                            .label = QStringLiteral("Show formulas"),
                            .value = [self] { return self->formulas_; },
                            .set = [self](bool on) { self->setFormulas(on); },
                            .mode = kSheet}),
        LabControl::action({.id = QStringLiteral("reset"),
                            .label = QStringLiteral("Start the sheet again"),
                            .run = [self] { self->resetSheet(); },
                            .mode = kSheet}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> SpreadsheetTool::labReadings() const {
    const Sheet& s = sheet();
    const QString shown = s.shown(selected_);
    const QString raw = s.raw(selected_);
    QStringList filled;
    for (const QString& a : filled_) filled << a + QStringLiteral(": ") + s.raw(a);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("about"), .label = QStringLiteral("This worksheet"),
         .value = s.title() + QStringLiteral(": ") + s.about(), .mode = kSheet},
        {.id = QStringLiteral("value"), .label = QStringLiteral("Value"),
         .value = selected_ + QStringLiteral(" shows ") + (shown.isEmpty() ? QStringLiteral("nothing") : shown) +
                  QStringLiteral("; it holds ") + (raw.isEmpty() ? QStringLiteral("nothing") : raw),
         .mode = kSheet},
        {.id = QStringLiteral("working"), .label = kWorking, .value = s.working(selected_), .mode = kSheet},
        {.id = QStringLiteral("filled"), .label = QStringLiteral("Just filled"),
         .value = filled.isEmpty() ? QStringLiteral("nothing") : filled.join(QStringLiteral("; ")), .mode = kSheet,
         .anchor = grid_.data()},
        {.id = QStringLiteral("grid"), .label = QStringLiteral("The worksheet"), .value = gridText(), .mode = kSheet,
         .anchor = grid_.data()},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> SpreadsheetTool::labDemos() const {
    return {
        {QStringLiteral("Adding up with SUM"),
         {demoStep("E2 holds =SUM(B2:D2): it adds Ade's three marks, 15 + 12 + 45 = 72.",
                   {{"mode", "sheet"}, {"sheet", "scores"}, {"cell", "E2"}}, nullptr, "working"),
          demoStep("E7 averages the five totals: 359 ÷ 5 = 71.8.", {{"cell", "E7"}}, nullptr, "working", "think"),
          demoStep("Change Ade's exam mark to 60: his total becomes 87, and the class average works itself out again.",
                   {{"cell", "D2"}, {"content", "60"}}, nullptr, "grid"),
          demoStep("That is why a spreadsheet uses formulas, not typed answers.", {}, "reset", "grid", "proud")}},
        {QStringLiteral("Fill down: relative and absolute references"),
         {demoStep("D2 holds =B2*C2: 2 loaves at ₦650 is ₦1300. The other rows are empty.",
                   {{"mode", "sheet"}, {"sheet", "shop"}, {"cell", "D2"}}, nullptr, "working"),
          demoStep("Fill down copies it to D3, D4, D5 and D6, and each copy moves with its row.", {}, "fill_down",
                   "filled"),
          demoStep("D5 now holds =B5*C5: relative references change as they are copied.", {{"cell", "D5"}}, nullptr,
                   "working", "think"),
          demoStep("E2 holds =D2*$F$2. The dollar signs fix F2, the VAT rate. Fill it down too.", {{"cell", "E2"}},
                   "fill_down", "filled"),
          demoStep("E5 holds =D5*$F$2: D moved down, but $F$2 stayed. That is an absolute reference.", {{"cell", "E5"}},
                   nullptr, "working", "proud")}},
        {QStringLiteral("IF makes a decision"),
         {demoStep("F4 holds =IF(E4>=50,\"Pass\",\"Fail\"). Musa's total is 45: the test is FALSE, so it shows Fail.",
                   {{"mode", "sheet"}, {"sheet", "scores"}, {"cell", "F4"}}, nullptr, "working"),
          demoStep("Give Musa 35 in the exam: his total becomes 55.", {{"cell", "D4"}, {"content", "35"}}, nullptr,
                   "grid"),
          demoStep("Now the test is TRUE, and F4 shows Pass.", {{"cell", "F4"}}, nullptr, "working", "proud"),
          demoStep("Start the sheet again to put the marks back.", {}, "reset", "grid")}},
    };
}

} // namespace qb::spreadsheet
