#include "quillbrook_desktop/screens/tools/accounting/accounting_tool.h"

#include "quillbrook_desktop/screens/tools/accounting/accounting_texts.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_views.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qb::accounting {

namespace {

constexpr QRgb kTool = 0xFFB45309;
constexpr QRgb kGreen = 0xFF05603A;
constexpr QRgb kRed = 0xFFC01048;
constexpr QRgb kBrown = 0xFF92400E;
constexpr QRgb kDarkBlue = 0xFF1D3A8A;
constexpr QRgb kInk = 0xFF0E1233;

const QString kEntries = QStringLiteral("entries");
const QString kDepreciation = QStringLiteral("depreciation");
const QString kBank = QStringLiteral("bank");
// The trial balance's boxes are dense: less padding than the theme's fields.
const QString kDense = QStringLiteral("QLineEdit { padding: 2px 8px; }");

QColor argb(QRgb c) { return QColor::fromRgba(c); }

QString modeName(AccountingTool::Mode m) {
    switch (m) {
    case AccountingTool::Mode::entries: return kEntries;
    case AccountingTool::Mode::depreciation: return kDepreciation;
    case AccountingTool::Mode::bank: return kBank;
    }
    return kEntries;
}

Panel* hintPanel(StyledLabel* text) {
    return new Panel(text, QMargins(14, 12, 14, 12), argb(0xFFEEF4FF), argb(0xFFD0E0FF));
}

Panel* whitePanel(QWidget* child) { return new Panel(child, QMargins(16, 16, 16, 16), Qt::white, argb(0xFFE3E7F7)); }

// A pale blue box of working lines.
QWidget* workingBox(QWidget* content) {
    return new Panel(content, QMargins(14, 12, 14, 12), argb(0xFFEEF4FF), argb(0xFFD0E0FF), 12);
}

// The field's error outline: the theme's error colour at its focused width,
// so a marked box looks the same with or without the focus. The theme's
// fields have no error state of their own, hence the box's own sheet.
QString errorOutline() {
    const DeskTheme theme = deskTheme();
    return QStringLiteral("QLineEdit { border: %1px solid %2; }")
        .arg(theme.input.focusedBorderWidth)
        .arg(QColor::fromRgba(theme.colors.error).name());
}

// Marks or unmarks a box, kept with the box's own look.
void setMarked(QLineEdit* box, bool marked) {
    if (!box || box->property("marked").toBool() == marked) return;
    box->setProperty("marked", marked);
    const QString base = box->property("dense").toBool() ? kDense : QString();
    box->setStyleSheet(marked ? base + errorOutline() : base);
}

QString boxText(const QPointer<QLineEdit>& box) { return box ? box->text() : QString(); }

void setVerdictLine(StyledLabel* line, Verdict v) {
    if (!line) return;
    line->setVisible(v != Verdict::None);
    if (v == Verdict::None) return;
    line->setText(v == Verdict::Right ? QStringLiteral("Right") : QStringLiteral("Not quite"));
    line->setTextStyle(Qb::text(argb(v == Verdict::Right ? kGreen : kRed)).withWeight(700));
}

QString verdictWord(Verdict v) {
    return v == Verdict::Right ? QStringLiteral(" right") : v == Verdict::Wrong ? QStringLiteral(" wrong") : QString();
}

QString typedOrDash(const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString(QChar(0x2013)) : t;
}

QPushButton* fieldButton(const QString& text) { return kindButton(text, ButtonKind::filled); }

// "Check" and "Show me" side by side at the start of a row, centred on one
// line.
QWidget* buttonsRow(QPushButton* check, QPushButton* show) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(check);
    layout->addWidget(show);
    layout->addStretch(1);
    return row;
}

QWidget* fieldRow(QWidget* field, QWidget* action) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    field->setMaximumWidth(320);
    layout->addWidget(field, 1);
    layout->addWidget(action);
    layout->addStretch(0);
    return row;
}

} // namespace

AccountingTool::AccountingTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this), seed_(seed) {
    // Where the answer boxes wait while no view shows them.
    park_ = new QWidget(this);
    park_->hide();
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Accounting lab"),
         .subtitle = QStringLiteral("Double entry and the trial balance, depreciation and bank reconciliation"),
         .colour = argb(kTool),
         .icon = QStringLiteral("menu_book"),
         .modes = {{.name = kEntries, .label = QStringLiteral("Double entry"), .left = [this] { return entriesLeft(); },
                    .right = [this] { return entriesRight(); }},
                   {.name = kDepreciation, .label = QStringLiteral("Depreciation"), .left = [this] { return depreciationLeft(); },
                    .right = [this] { return depreciationRight(); }},
                   {.name = kBank, .label = QStringLiteral("Bank rec."), .left = [this] { return bankLeft(); },
                    .right = [this] { return bankRight(); }}},
         .onModeChanged =
             [this](const QString& name) {
                 mode_ = name == kBank ? Mode::bank : name == kDepreciation ? Mode::depreciation : Mode::entries;
                 changed();
             },
         .switchInList = true},
        this);
    fillTool(this, screen_);
    fill();
}

AccountingTool::~AccountingTool() {
    // The boxes go first, then the lab lets go of the tool.
    for (auto& box : tbBoxes_) delete box.data();
    for (auto& box : yearBoxes_) delete box.data();
    delete adjustedBox_.data();
    delete statementBox_.data();
    labDetach();
}

SeededRandom& AccountingTool::rng() const {
    if (!rng_) rng_.emplace(seed_);
    return *rng_;
}

void AccountingTool::setMode(Mode mode) {
    if (screen_) screen_->setMode(modeName(mode));
}

// Double entry.

const Books& AccountingTool::books() const {
    if (!books_) books_ = Books::random(rng());
    return *books_;
}

const QList<Account>& AccountingTool::choices() const {
    if (!choices_) choices_ = choicesFor(books());
    return *choices_;
}

std::optional<Account> AccountingTool::named(const QString& name) const {
    for (const Account& a : choices())
        if (a.name == name) return a;
    return std::nullopt;
}

void AccountingTool::chooseDebit(const QString& name) {
    debit_ = named(name);
    feedback_.reset();
    changed();
}

void AccountingTool::chooseCredit(const QString& name) {
    credit_ = named(name);
    feedback_.reset();
    changed();
}

void AccountingTool::post() {
    if (allPosted() || !debit_ || !credit_) return;
    const Txn& t = books().txns[posted_];
    if (const auto wrong = postingFeedback(t, debit_->name, credit_->name)) {
        feedback_ = *wrong;
    } else {
        ++posted_;
        debit_.reset();
        credit_.reset();
        feedback_.reset();
    }
    changed();
}

void AccountingTool::postRight() {
    if (allPosted()) return;
    const Txn& t = books().txns[posted_];
    debit_ = named(t.debit.name);
    credit_ = named(t.credit.name);
    post();
}

void AccountingTool::newBooks() {
    books_ = Books::random(rng());
    choices_ = choicesFor(*books_);
    ++booksSerial_;
    posted_ = 0;
    debit_.reset();
    credit_.reset();
    feedback_.reset();
    for (auto& box : tbBoxes_)
        if (box) box->clear();
    tbChecked_ = false;
    changed();
}

QLineEdit* AccountingTool::makeBox(const QString& key, bool wide) {
    QLineEdit* box = wide ? new PracticeField(park_) : new QLineEdit(park_);
    box->setObjectName(key);
    box->hide();
    return box;
}

QLineEdit* AccountingTool::tbBox(const QString& account, bool debit) {
    const QString key = account + u'|' + (debit ? QStringLiteral("true") : QStringLiteral("false"));
    QPointer<QLineEdit>& box = tbBoxes_[key];
    if (!box) {
        box = makeBox(key, false);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = box->font();
        setPixelSizeF(font, 13);
        box->setFont(font);
        box->setFixedHeight(32);
        box->setProperty("dense", true);
        box->setStyleSheet(kDense);
        box->setAccessibleName(account + (debit ? QStringLiteral(" DR") : QStringLiteral(" CR")));
        connect(box, &QLineEdit::textEdited, this, [this] { typedInTrialBalance(); });
    }
    return box;
}

void AccountingTool::typedInTrialBalance() {
    if (!tbChecked_) return;
    tbChecked_ = false;
    changed();
}

TrialMarks AccountingTool::marks(const QString& account) const {
    const auto dr = tbBoxes_.value(account + QStringLiteral("|true"));
    const auto cr = tbBoxes_.value(account + QStringLiteral("|false"));
    return markTrialRow(books().balance(account), boxText(dr), boxText(cr));
}

bool AccountingTool::trialBalanceRight() const {
    for (const TrialRow& row : books().trialBalance().rows)
        if (!marks(row.account.name).right()) return false;
    return true;
}

void AccountingTool::checkTrialBalance() {
    tbChecked_ = true;
    changed();
}

void AccountingTool::showTrialBalance() {
    if (!allPosted()) return;
    for (const Account& a : books().accounts()) {
        const qint64 b = books().balance(a.name);
        if (b == 0) continue;
        tbBox(a.name, b > 0)->setText(_n(b < 0 ? -b : b));
        tbBox(a.name, b < 0)->clear();
    }
    tbChecked_ = true;
    changed();
}

// Depreciation.

const Depreciation& AccountingTool::dep() const {
    if (!dep_) dep_ = Depreciation::random(rng(), straight_);
    return *dep_;
}

void AccountingTool::setStraight(bool straight) {
    straight_ = straight;
    newDep();
}

QLineEdit* AccountingTool::yearBox(int year) {
    auto& box = yearBoxes_[std::size_t(std::clamp(year, 0, 2))];
    if (!box) {
        box = makeBox(QStringLiteral("year|") + QString::number(year), true);
        box->setPlaceholderText(QStringLiteral("Year ") + QString::number(year + 1));
        box->setAccessibleName(QStringLiteral("Year ") + QString::number(year + 1) + QStringLiteral("'s depreciation"));
        box->setMinimumHeight(36);
        connect(box, &QLineEdit::returnPressed, this, [this] { checkDep(); });
    }
    return box;
}

Verdict AccountingTool::yearVerdict(int year) const {
    const auto it = yearVerdicts_.find(year);
    return it == yearVerdicts_.end() ? Verdict::None : it->second;
}

bool AccountingTool::yearsAllRight() const {
    if (yearVerdicts_.empty()) return false;
    for (const auto& [year, v] : yearVerdicts_)
        if (v != Verdict::Right) return false;
    return true;
}

void AccountingTool::checkDep() {
    const QList<ScheduleRow> rows = dep().schedule();
    for (int i = 0; i < rows.size(); ++i) yearVerdicts_[i] = depreciationVerdict(yearBox(i)->text(), rows[i].charge);
    changed();
}

void AccountingTool::showDep() {
    for (int i = 0; i < dep().years; ++i) revealed_.insert(i);
    changed();
}

void AccountingTool::setDepreciation(const Depreciation& d) {
    newDep();
    dep_ = d;
    straight_ = d.straight;
}

void AccountingTool::newDep() {
    dep_ = Depreciation::random(rng(), straight_);
    for (auto& box : yearBoxes_)
        if (box) box->clear();
    yearVerdicts_.clear();
    revealed_.clear();
    changed();
}

// The bank reconciliation.

const Reconciliation& AccountingTool::rec() const {
    if (!rec_) rec_ = Reconciliation::random(rng());
    return *rec_;
}

QLineEdit* AccountingTool::adjustedBox() {
    if (!adjustedBox_) {
        auto* box = static_cast<PracticeField*>(makeBox(QStringLiteral("bank|adjusted"), true));
        box->setPrefix(QStringLiteral("₦ "));
        box->setAccessibleName(QStringLiteral("The adjusted cash book balance"));
        connect(box, &QLineEdit::returnPressed, this, [this] { checkAdjusted(); });
        adjustedBox_ = box;
    }
    return adjustedBox_;
}

QLineEdit* AccountingTool::statementBox() {
    if (!statementBox_) {
        auto* box = static_cast<PracticeField*>(makeBox(QStringLiteral("bank|statement"), true));
        box->setPrefix(QStringLiteral("₦ "));
        box->setAccessibleName(QStringLiteral("The balance on the bank statement"));
        connect(box, &QLineEdit::returnPressed, this, [this] { checkStatement(); });
        statementBox_ = box;
    }
    return statementBox_;
}

void AccountingTool::checkAdjusted() {
    adjustedVerdict_ = bankVerdict(adjustedBox()->text(), rec().adjusted());
    changed();
}

void AccountingTool::checkStatement() {
    statementVerdict_ = bankVerdict(statementBox()->text(), rec().statement());
    changed();
}

void AccountingTool::setShowWorking(bool shown) {
    showWorking_ = shown;
    changed();
}

void AccountingTool::setReconciliation(const Reconciliation& r) {
    newStatement();
    rec_ = r;
}

void AccountingTool::newStatement() {
    rec_ = Reconciliation::random(rng());
    if (adjustedBox_) adjustedBox_->clear();
    if (statementBox_) statementBox_->clear();
    adjustedVerdict_ = statementVerdict_ = Verdict::None;
    showWorking_ = false;
    changed();
}

bool AccountingTool::marked(const QLineEdit* box) { return box && box->property("marked").toBool(); }

QLabel* AccountingTool::scheduleCell(int year, int column) const {
    if (year < 0 || year > 2 || column < 0 || column > 1) return nullptr;
    return scheduleCells_[std::size_t(year)][std::size_t(column)];
}

void AccountingTool::parkBoxes() {
    const auto park = [this](QLineEdit* box) {
        if (box && box->parentWidget() != park_) {
            box->hide();
            box->setParent(park_);
        }
    };
    for (auto& box : tbBoxes_) park(box);
    for (auto& box : yearBoxes_) park(box);
    park(adjustedBox_);
    park(statementBox_);
}

// The screens.

QWidget* AccountingTool::exercisePanel(const QString& heading, const QString& button, std::function<void()> action,
                                       QWidget* body, QPointer<StyledLabel>* headingLabel) {
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new StyledLabel(heading, Qb::label(argb(kBrown)));
    row->addWidget(title, 1);
    auto* again = kindButton(button, ButtonKind::text, QStringLiteral("refresh"), argb(kBrown));
    connect(again, &QPushButton::clicked, this, std::move(action));
    row->addWidget(again);
    if (headingLabel) *headingLabel = title;
    return new Panel(stackedColumn({{0, head}, {6, body}}), QMargins(16, 14, 16, 16), argb(0xFFFFFBEB), argb(0xFFFDE68A));
}

QComboBox* AccountingTool::accountPicker(bool debit) {
    auto* box = new QComboBox;
    box->setPlaceholderText(QStringLiteral("Choose an account"));
    box->setAccessibleName(debit ? QStringLiteral("Debit") : QStringLiteral("Credit"));
    box->setMinimumHeight(36);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    connect(box, &QComboBox::activated, this, [this, box, debit](int index) {
        const QString name = box->itemText(index);
        if (debit) chooseDebit(name);
        else chooseCredit(name);
    });
    return box;
}

QList<QWidget*> AccountingTool::entriesLeft() {
    // 1. The exercise.
    progress_ = new QProgressBar;
    progress_->setRange(0, Books::kTxnCount);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(8);
    progress_->setStyleSheet(QStringLiteral("QProgressBar { background-color: #FDE68A; border: none; border-radius: 4px; }"
                                            "QProgressBar::chunk { background-color: #B45309; border-radius: 4px; }"));
    progressLabel_ = wrappedText({}, Qb::small());
    QWidget* exercise = exercisePanel(
        books().business.toUpper(), QStringLiteral("New month"), [this] { newBooks(); },
        stackedColumn({{0, wrappedText(QStringLiteral("Post each of January's transactions to the ledger: which account is "
                                                      "debited, and which is credited?"),
                                       Qb::text())},
                       {10, progress_},
                       {6, progressLabel_}}),
        &businessHeading_);

    // 2. The transaction, or the done panel.
    narrationDay_ = new StyledLabel({}, Qb::small());
    narration_ = wrappedText({}, Qb::title());
    debitPicker_ = accountPicker(true);
    creditPicker_ = accountPicker(false);
    postButton_ = kindButton(QStringLiteral("Post it"), ButtonKind::filled);
    connect(postButton_, &QPushButton::clicked, this, [this] { post(); });
    feedbackLabel_ = wrappedText({}, Qb::small(argb(kRed)));
    feedbackBox_ = new Panel(feedbackLabel_, QMargins(12, 10, 12, 10), argb(0xFFFFF1F3), argb(0xFFFECDD6), 12);
    transactionPanel_ = whitePanel(stackedColumn({{0, narrationDay_},
                                                  {4, narration_},
                                                  {12, new StyledLabel(QStringLiteral("Debit"), Qb::label())},
                                                  {4, debitPicker_},
                                                  {10, new StyledLabel(QStringLiteral("Credit"), Qb::label())},
                                                  {4, creditPicker_},
                                                  {12, leftAligned(postButton_)},
                                                  {10, feedbackBox_}}));
    donePanel_ = new Panel(wrappedText(QStringLiteral("Every transaction is posted. Balance the accounts and enter the trial "
                                                      "balance on the right: debit balances on the left, credit balances on "
                                                      "the right."),
                                       Qb::text(argb(kGreen)).withWeight(600)),
                           QMargins(16, 14, 16, 14), argb(0xFFECFDF3), argb(0xFFABEFC6));
    transactionHolder_ = stackedColumn({{0, transactionPanel_}, {0, donePanel_}});

    // 3. The rule.
    auto* hint = hintPanel(wrappedText(QStringLiteral("Debit the account that receives the value; credit the account that "
                                                      "gives it. Assets, expenses and drawings increase on the debit side; "
                                                      "liabilities, capital and income on the credit side."),
                                       Qb::small(argb(kDarkBlue))));
    fillEntries();
    return {stackedColumn({{0, exercise}, {12, transactionHolder_}, {12, hint}})};
}

QWidget* AccountingTool::entriesRight() {
    parkBoxes();
    ledgerShown_.clear();
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(new StyledLabel(QStringLiteral("THE LEDGER"), Qb::label()));
    column->addSpacing(10);
    auto* holder = new QWidget;
    ledgerBox_ = tool_column::bareColumn(holder);
    column->addWidget(holder);
    column->addStretch(1);
    fillLedger();
    return content;
}

QWidget* AccountingTool::trialBalanceView() {
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(new StyledLabel(QStringLiteral("Trial balance as at 31 January"), Qb::title()));
    column->addSpacing(10);
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 22);
    grid->setColumnStretch(1, 12);
    grid->setColumnStretch(2, 12);
    grid->addWidget(new StyledLabel(QStringLiteral("Account"), Qb::label()), 0, 0);
    auto* drHead = new StyledLabel(QStringLiteral("DR (₦)"), Qb::label());
    drHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* crHead = new StyledLabel(QStringLiteral("CR (₦)"), Qb::label());
    crHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(drHead, 0, 1);
    grid->addWidget(crHead, 0, 2);
    int r = 1;
    for (const TrialRow& row : books().trialBalance().rows) {
        grid->addWidget(new StyledLabel(row.account.name, Qb::text(argb(kInk)).withSize(13)), r, 0);
        QLineEdit* dr = tbBox(row.account.name, true);
        QLineEdit* cr = tbBox(row.account.name, false);
        grid->addWidget(dr, r, 1);
        grid->addWidget(cr, r, 2);
        dr->show();
        cr->show();
        ++r;
    }
    grid->addWidget(new StyledLabel(QStringLiteral("Totals"), Qb::title()), r, 0);
    drTotal_ = new StyledLabel({}, Qb::title());
    drTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    crTotal_ = new StyledLabel({}, Qb::title());
    crTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(drTotal_, r, 1);
    grid->addWidget(crTotal_, r, 2);
    column->addWidget(table);
    column->addSpacing(12);
    auto* check = kindButton(QStringLiteral("Check"), ButtonKind::filled);
    connect(check, &QPushButton::clicked, this, [this] { checkTrialBalance(); });
    showTbButton_ = kindButton(QStringLiteral("Show me"), ButtonKind::text);
    connect(showTbButton_, &QPushButton::clicked, this, [this] { showTrialBalance(); });
    column->addWidget(buttonsRow(check, showTbButton_));
    column->addSpacing(8);
    tbLine_ = wrappedText({}, Qb::text().withWeight(700));
    column->addWidget(tbLine_);
    auto* box = new Panel(content, QMargins(16, 16, 16, 16), Qt::white, argb(0xFFD0D5EA), 12);
    trialBalance_ = box;
    return box;
}

void AccountingTool::fillEntries() {
    const Books& b = books();
    if (businessHeading_) businessHeading_->setText(b.business.toUpper());
    if (progress_) progress_->setValue(posted_);
    if (progressLabel_)
        progressLabel_->setText(QString::number(posted_) + QStringLiteral(" of ") + QString::number(b.txns.size()) +
                                QStringLiteral(" posted"));
    if (!transactionPanel_) return;
    const bool left = !allPosted();
    transactionPanel_->setVisible(left);
    donePanel_->setVisible(!left);
    if (left) {
        const Txn& t = b.txns[posted_];
        narrationDay_->setText(QString::number(t.day) + QStringLiteral(" January"));
        narration_->setText(t.text);
    }
    QStringList names;
    for (const Account& a : choices()) names.append(a.name);
    const std::pair<QComboBox*, const std::optional<Account>*> pickers[] = {{debitPicker_.data(), &debit_},
                                                                             {creditPicker_.data(), &credit_}};
    for (const auto& [picker, choice] : pickers) {
        if (!picker) continue;
        const QSignalBlocker quiet(picker);
        QStringList have;
        for (int i = 0; i < picker->count(); ++i) have.append(picker->itemText(i));
        if (have != names) {
            picker->clear();
            picker->addItems(names);
        }
        picker->setCurrentIndex(*choice ? int(names.indexOf((*choice)->name)) : -1);
    }
    postButton_->setEnabled(debit_ && credit_);
    feedbackBox_->setVisible(feedback_.has_value());
    feedbackLabel_->setText(QStringLiteral("Not quite. ") + feedback_.value_or(QString()));
}

void AccountingTool::fillLedger() {
    if (!ledgerBox_) return;
    const Books& b = books();
    const QString key = QString::number(booksSerial_) + u'/' + QString::number(posted_);
    if (key != ledgerShown_) {
        ledgerShown_ = key;
        parkBoxes();
        tool_column::clearColumn(ledgerBox_);
        ledger_ = nullptr;
        trialBalance_ = nullptr;
        if (posted_ == 0) {
            ledgerBox_->addWidget(wrappedText(QStringLiteral("Post the first transaction: its two accounts open here."), Qb::small()));
        } else {
            auto* grid = new LedgerGrid;
            for (const Account& a : b.accounts())
                if (!b.ledger(a.name, posted_).isEmpty()) grid->add(new TAccountView(tAccount(b, a.name, posted_)));
            ledger_ = grid;
            ledgerBox_->addWidget(grid);
            if (allPosted()) {
                ledgerBox_->addSpacing(18);
                ledgerBox_->addWidget(trialBalanceView());
            }
        }
    }
    if (!trialBalance_) return;
    const TrialBalance tb = b.trialBalance();
    for (const TrialRow& row : tb.rows) {
        const TrialMarks m = tbChecked_ ? marks(row.account.name) : TrialMarks{};
        setMarked(tbBox(row.account.name, true), m.drWrong);
        setMarked(tbBox(row.account.name, false), m.crWrong);
    }
    drTotal_->setText(tbChecked_ ? _n(tb.drTotal) : QString());
    crTotal_->setText(tbChecked_ ? _n(tb.crTotal) : QString());
    tbLine_->setVisible(tbChecked_);
    if (tbChecked_) {
        const bool right = trialBalanceRight();
        tbLine_->setText(right ? QStringLiteral("Right: both columns total ₦") + _n(tb.drTotal) +
                                     QStringLiteral(". The trial balance agrees.")
                               : QStringLiteral("Some balances are not right yet (marked). A debit balance goes in the DR "
                                                "column, a credit balance in the CR column."));
        tbLine_->setTextStyle(Qb::text(argb(right ? kGreen : kRed)).withWeight(700));
    }
}

QList<QWidget*> AccountingTool::depreciationLeft() {
    methodSwitch_ = new Choices<bool>({{true, QStringLiteral("Straight line")}, {false, QStringLiteral("Reducing balance")}},
                                      straight_, [this](const bool& v) { setStraight(v); });
    assetText_ = wrappedText({}, Qb::text());
    assetPanel_ = exercisePanel(QStringLiteral("THE ASSET"), QStringLiteral("New"), [this] { newDep(); },
                                stackedColumn({{0, assetText_},
                                               {8, wrappedText(QStringLiteral("Fill in each year's depreciation for the first ") +
                                                                   QString::number(dep().years) + QStringLiteral(" years."),
                                                               Qb::small())}}));
    depHint_ = wrappedText({}, Qb::small(argb(kDarkBlue)));
    auto* hint = hintPanel(depHint_);
    fillDepreciation();
    return {stackedColumn({{0, methodSwitch_}, {12, assetPanel_}, {12, hint}})};
}

QWidget* AccountingTool::depreciationRight() {
    parkBoxes();
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(new StyledLabel(QStringLiteral("DEPRECIATION SCHEDULE"), Qb::label()));
    column->addSpacing(10);
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const int stretches[] = {8, 16, 14, 14};
    const char* const heads[] = {"Year", "Depreciation (₦)", "Accumulated (₦)", "Net book value (₦)"};
    for (int c = 0; c < 4; ++c) {
        grid->setColumnStretch(c, stretches[c]);
        auto* head = new StyledLabel(QString::fromUtf8(heads[c]), Qb::label());
        if (c >= 2) head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(head, 0, c);
    }
    for (int y = 0; y < 3; ++y) {
        grid->addWidget(new StyledLabel(QString::number(y + 1), Qb::text(argb(kInk)).withSize(16).withWeight(600)), y + 1, 0);
        QLineEdit* box = yearBox(y);
        grid->addWidget(box, y + 1, 1);
        box->show();
        auto* accumulated = new StyledLabel({}, Qb::text(argb(kInk)));
        auto* value = new StyledLabel({}, Qb::text(argb(kInk)).withWeight(600));
        for (auto* cell : {accumulated, value}) cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(accumulated, y + 1, 2);
        grid->addWidget(value, y + 1, 3);
        scheduleCells_[std::size_t(y)] = {accumulated, value};
    }
    column->addWidget(table);
    column->addSpacing(12);
    auto* check = kindButton(QStringLiteral("Check"), ButtonKind::filled);
    connect(check, &QPushButton::clicked, this, [this] { checkDep(); });
    showDepButton_ = kindButton(QStringLiteral("Show me"), ButtonKind::text);
    connect(showDepButton_, &QPushButton::clicked, this, [this] { showDep(); });
    column->addWidget(buttonsRow(check, showDepButton_));
    column->addSpacing(8);
    depLine_ = wrappedText({}, Qb::text(argb(kGreen)).withWeight(700));
    column->addWidget(depLine_);
    column->addSpacing(8);
    auto* lines = new QWidget;
    auto* linesColumn = tool_column::bareColumn(lines, 6);
    for (auto& line : depLines_) {
        line = new WorkingLine({}, {});
        linesColumn->addWidget(line);
    }
    depWorking_ = workingBox(lines);
    column->addWidget(depWorking_);
    column->addStretch(1);
    fillDepreciation();
    return content;
}

void AccountingTool::fillDepreciation() {
    const bool needed = methodSwitch_ || depLine_;
    if (!needed) return;
    const Depreciation& d = dep();
    if (methodSwitch_) methodSwitch_->setSelected(straight_);
    if (assetText_) assetText_->setText(assetText(d));
    if (depHint_)
        depHint_->setText(straight_ ? QStringLiteral("Straight line: the same each year, (cost − residual value) ÷ useful life.")
                                    : QStringLiteral("Reducing balance: the rate on what is left each year, the net book value "
                                                     "at the start of the year. It falls every year."));
    if (!depLine_) return;
    const QList<ScheduleRow> rows = d.schedule();
    for (int y = 0; y < 3 && y < rows.size(); ++y) {
        const Verdict v = yearVerdict(y);
        setMarked(yearBox(y), v == Verdict::Wrong);
        const bool shown = v == Verdict::Right || revealed_.count(y);
        const auto& cells = scheduleCells_[std::size_t(y)];
        if (cells[0]) cells[0]->setText(shown ? _n(rows[y].accumulated) : QString());
        if (cells[1]) cells[1]->setText(shown ? _n(rows[y].bookValue) : QString());
    }
    depLine_->setVisible(yearsAllRight());
    depLine_->setText(QStringLiteral("Right, every year. The net book value after ") + QString::number(rows.size()) +
                      QStringLiteral(" years is ₦") + _n(rows.isEmpty() ? d.cost : rows.back().bookValue) + u'.');
    depWorking_->setVisible(!revealed_.empty());
    for (int y = 0; y < 3; ++y) {
        if (!depLines_[std::size_t(y)]) continue;
        const bool shown = revealed_.count(y) > 0;
        depLines_[std::size_t(y)]->setVisible(shown);
        depLines_[std::size_t(y)]->setLabel(QStringLiteral("Year ") + QString::number(y + 1));
        depLines_[std::size_t(y)]->setText(workingLine(d, y));
    }
}

QList<QWidget*> AccountingTool::bankLeft() {
    bankText_ = wrappedText({}, Qb::text());
    auto* body = new QWidget;
    auto* column = tool_column::bareColumn(body);
    column->addWidget(bankText_);
    for (auto& bullet : bullets_) {
        bullet = wrappedText({}, Qb::text());
        column->addSpacing(4);
        column->addWidget(bullet);
    }
    bankPanel_ = exercisePanel(QStringLiteral("31 MARCH"), QStringLiteral("New"), [this] { newStatement(); }, body);
    auto* hint = hintPanel(wrappedText(QStringLiteral("First correct the cash book with what only the bank knew: add direct "
                                                      "credits, take off charges and standing orders. Then reconcile: add back "
                                                      "unpresented cheques, take off uncredited lodgements, to reach the "
                                                      "statement balance."),
                                       Qb::small(argb(kDarkBlue))));
    fillBank();
    return {stackedColumn({{0, bankPanel_}, {12, hint}})};
}

QWidget* AccountingTool::bankRight() {
    parkBoxes();
    auto* content = new QWidget;
    auto* column = tool_column::bareColumn(content);
    column->addWidget(new StyledLabel(QStringLiteral("BANK RECONCILIATION"), Qb::label()));
    const auto question = [&](const QString& text, QLineEdit* box, void (AccountingTool::*check)(), QPointer<StyledLabel>& line) {
        column->addSpacing(14);
        column->addWidget(wrappedText(text, Qb::text(argb(kInk)).withWeight(600)));
        column->addSpacing(6);
        auto* button = fieldButton(QStringLiteral("Check"));
        connect(button, &QPushButton::clicked, this, [this, check] { (this->*check)(); });
        column->addWidget(fieldRow(box, button));
        box->show();
        column->addSpacing(4);
        line = new StyledLabel({}, Qb::text().withWeight(700));
        column->addWidget(line);
    };
    question(QStringLiteral("(a) The adjusted cash book balance"), adjustedBox(), &AccountingTool::checkAdjusted, adjustedLine_);
    question(QStringLiteral("(b) The balance on the bank statement"), statementBox(), &AccountingTool::checkStatement,
             statementLine_);
    column->addSpacing(12);
    showRecButton_ = kindButton(QStringLiteral("Show me"), ButtonKind::outlined);
    connect(showRecButton_, &QPushButton::clicked, this, [this] { setShowWorking(!showWorking_); });
    column->addWidget(leftAligned(showRecButton_));
    column->addSpacing(12);
    auto* lines = new QWidget;
    auto* linesColumn = tool_column::bareColumn(lines, 6);
    for (int i = 0; i < 9; ++i) {
        if (i == 0 || i == 5) {
            if (i == 5) linesColumn->addSpacing(6);
            linesColumn->addWidget(new StyledLabel(i == 0 ? QStringLiteral("Adjusted cash book")
                                                          : QStringLiteral("Bank reconciliation statement as at 31 March"),
                                                   Qb::label(argb(kDarkBlue))));
        }
        recLines_[std::size_t(i)] = new WorkingLine({}, {}, i == 4 || i == 8);
        linesColumn->addWidget(recLines_[std::size_t(i)]);
    }
    recWorking_ = workingBox(lines);
    column->addWidget(recWorking_);
    column->addStretch(1);
    fillBank();
    return content;
}

void AccountingTool::fillBank() {
    if (!bankText_ && !recWorking_) return;
    const Reconciliation& r = rec();
    if (bankText_) {
        bankText_->setText(QStringLiteral("The cash book shows a bank balance of ₦") + _n(r.cashBook) +
                           QStringLiteral(" (debit). Comparing it with the bank statement shows:"));
        const QStringList items = itemBullets(r);
        for (int i = 0; i < 5; ++i)
            if (bullets_[std::size_t(i)]) bullets_[std::size_t(i)]->setText(QStringLiteral("•  ") + items.value(i));
    }
    if (!recWorking_) return;
    setVerdictLine(adjustedLine_, adjustedVerdict_);
    setVerdictLine(statementLine_, statementVerdict_);
    showRecButton_->setText(showWorking_ ? QStringLiteral("Hide the working") : QStringLiteral("Show me"));
    recWorking_->setVisible(showWorking_);
    const QString plus = QStringLiteral("+ ");
    const QString minus = QStringLiteral("− ");
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("Balance b/d"), _n(r.cashBook)},
        {QStringLiteral("Add: dividends"), plus + _n(r.dividends)},
        {QStringLiteral("Less: bank charges"), minus + _n(r.charges)},
        {QStringLiteral("Less: insurance (S/O)"), minus + _n(r.standingOrder)},
        {QStringLiteral("Adjusted balance"), _n(r.adjusted())},
        {QStringLiteral("Balance per cash book"), _n(r.adjusted())},
        {QStringLiteral("Add: unpresented cheques"), plus + _n(r.unpresented)},
        {QStringLiteral("Less: uncredited lodgements"), minus + _n(r.uncredited)},
        {QStringLiteral("Balance per bank statement"), _n(r.statement())},
    };
    for (int i = 0; i < 9; ++i) {
        if (!recLines_[std::size_t(i)]) continue;
        recLines_[std::size_t(i)]->setLabel(lines[i].first);
        recLines_[std::size_t(i)]->setText(lines[i].second);
    }
}

void AccountingTool::rebuild() { fill(); }

void AccountingTool::fill() {
    if (screen_) screen_->refresh();
    switch (mode_) {
    case Mode::entries:
        fillEntries();
        fillLedger();
        break;
    case Mode::depreciation: fillDepreciation(); break;
    case Mode::bank: fillBank(); break;
    }
}

// The lab.

std::vector<LabControl> AccountingTool::labControls() const {
    auto* self = const_cast<AccountingTool*>(this);
    LabOptions accounts{{QStringLiteral("none"), QStringLiteral("not chosen")}};
    for (const Account& a : choices()) accounts.emplace_back(a.name, a.name);
    const auto chosen = [](const std::optional<Account>& a) { return a ? a->name : QStringLiteral("none"); };
    return {
        screen_->modeControl(),
        LabControl::action({.id = QStringLiteral("new_month"), .label = QStringLiteral("New month"),
                            .run = [self] { self->newBooks(); }, .mode = kEntries}),
        LabControl::choice({.id = QStringLiteral("debit"), .label = QStringLiteral("Debit"),
                            .value = [self, chosen] { return chosen(self->debit_); }, .options = accounts,
                            .set = [self](const QString& v) { self->chooseDebit(v); }, .mode = kEntries,
                            .anchor = debitPicker_.data()}),
        LabControl::choice({.id = QStringLiteral("credit"), .label = QStringLiteral("Credit"),
                            .value = [self, chosen] { return chosen(self->credit_); }, .options = accounts,
                            .set = [self](const QString& v) { self->chooseCredit(v); }, .mode = kEntries,
                            .anchor = creditPicker_.data()}),
        LabControl::action({.id = QStringLiteral("post"), .label = QStringLiteral("Post it"), .run = [self] { self->post(); },
                            .mode = kEntries}),
        LabControl::action({.id = QStringLiteral("post_right"), .label = QStringLiteral("Post the right entry (for showing)"),
                            .run = [self] { self->postRight(); }, .mode = kEntries, .anchor = transactionHolder_.data()}),
        LabControl::action({.id = QStringLiteral("show_tb"), .label = QStringLiteral("Show me"),
                            .run = [self] { self->showTrialBalance(); }, .mode = kEntries, .anchor = showTbButton_.data()}),
        LabControl::choice({.id = QStringLiteral("method"), .label = QStringLiteral("Method"),
                            .value = [self] { return self->straight_ ? QStringLiteral("straight") : QStringLiteral("reducing"); },
                            .options = {{QStringLiteral("straight"), QStringLiteral("Straight line")},
                                        {QStringLiteral("reducing"), QStringLiteral("Reducing balance")}},
                            .set = [self](const QString& v) { self->setStraight(v == QStringLiteral("straight")); },
                            .mode = kDepreciation}),
        LabControl::action({.id = QStringLiteral("new_asset"), .label = QStringLiteral("New"), .run = [self] { self->newDep(); },
                            .mode = kDepreciation}),
        LabControl::action({.id = QStringLiteral("show_dep"), .label = QStringLiteral("Show me"), .run = [self] { self->showDep(); },
                            .mode = kDepreciation, .anchor = showDepButton_.data()}),
        LabControl::action({.id = QStringLiteral("new_statement"), .label = QStringLiteral("New"),
                            .run = [self] { self->newStatement(); }, .mode = kBank}),
        LabControl::action({.id = QStringLiteral("show_rec"), .label = QStringLiteral("Show me"),
                            .run = [self] { self->setShowWorking(true); }, .mode = kBank, .anchor = showRecButton_.data()}),
    };
}

std::vector<LabReading> AccountingTool::labReadings() const {
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    const Books& b = books();
    QString theirs = (debit_ ? QStringLiteral("debit ") + debit_->name : QStringLiteral("no debit")) + QStringLiteral(", ") +
                     (credit_ ? QStringLiteral("credit ") + credit_->name : QStringLiteral("no credit"));
    if (feedback_) theirs += QStringLiteral("; told: not quite");
    const Depreciation& d = dep();
    QStringList years;
    for (int y = 0; y < d.years; ++y)
        years.append(QStringLiteral("year ") + QString::number(y + 1) + QStringLiteral(": ") +
                     typedOrDash(boxText(yearBoxes_[std::size_t(std::clamp(y, 0, 2))])) + verdictWord(yearVerdict(y)));
    const Reconciliation& r = rec();
    const QString theirRec = QStringLiteral("(a) ") + typedOrDash(boxText(adjustedBox_)) + verdictWord(adjustedVerdict_) +
                             QStringLiteral("; (b) ") + typedOrDash(boxText(statementBox_)) + verdictWord(statementVerdict_);
    QObject* right = screen_->panel();
    return {
        {.id = QStringLiteral("transaction"), .label = QStringLiteral("The transaction to post"),
         .value = s(transactionReading(b, posted_)), .mode = kEntries, .anchor = transactionHolder_.data()},
        {.id = QStringLiteral("right_entry"), .label = QStringLiteral("The right entry (their practice: guide, do not tell)"),
         .value = s(rightEntryReading(b, posted_)), .mode = kEntries},
        {.id = QStringLiteral("their_entry"), .label = QStringLiteral("Their choice"), .value = s(theirs), .mode = kEntries,
         .anchor = debitPicker_.data()},
        {.id = QStringLiteral("progress"), .label = QStringLiteral("Posted"),
         .value = s(QString::number(posted_) + QStringLiteral(" of ") + QString::number(b.txns.size())), .mode = kEntries},
        {.id = QStringLiteral("ledger"), .label = QStringLiteral("The ledger"), .value = s(ledgerReading(b, posted_)),
         .mode = kEntries, .anchor = right},
        {.id = QStringLiteral("trial_balance"), .label = QStringLiteral("The trial balance (their practice: guide, do not tell)"),
         .value = s(trialBalanceReading(b, posted_, tbChecked_)), .mode = kEntries, .anchor = right},
        {.id = QStringLiteral("asset"), .label = QStringLiteral("The asset"), .value = s(assetReading(d)), .mode = kDepreciation,
         .anchor = assetPanel_.data()},
        {.id = QStringLiteral("schedule"), .label = QStringLiteral("The schedule (their practice: guide, do not tell)"),
         .value = s(scheduleReading(d)), .mode = kDepreciation, .anchor = right},
        {.id = QStringLiteral("their_dep"), .label = QStringLiteral("Their answers"), .value = s(years.join(QStringLiteral("; "))),
         .mode = kDepreciation},
        {.id = QStringLiteral("items"), .label = QStringLiteral("The statement items"), .value = s(itemsReading(r)),
         .mode = kBank, .anchor = bankPanel_.data()},
        {.id = QStringLiteral("reconciliation"), .label = QStringLiteral("The answers (their practice: guide, do not tell)"),
         .value = s(reconciliationReading(r)), .mode = kBank, .anchor = right},
        {.id = QStringLiteral("their_rec"), .label = QStringLiteral("Their answers"), .value = s(theirRec), .mode = kBank},
    };
}

std::vector<LabDemo> AccountingTool::labDemos() const {
    return {
        {QStringLiteral("Double entry: the first postings"),
         {demoStep("A new month's books. The rule: debit the account that receives the value, credit the account that gives it.",
                   {{"mode", "entries"}}, "new_month", "transaction"),
          demoStep("Day 1: the owner starts the business with cash. Cash receives it: debit Cash. The owner gives it: credit "
                   "Capital.",
                   {{"debit", "Cash"}, {"credit", "Capital"}}, nullptr, "transaction", "think"),
          demoStep("Posted: Cash opens with a debit, Capital with a credit. Every entry has its two sides, so the books always "
                   "balance.",
                   {}, "post", "ledger"),
          demoStep("Day 2: cash paid into the bank. Bank receives: debit Bank. Cash gives: credit Cash.",
                   {{"debit", "Bank"}, {"credit", "Cash"}}, "post", "ledger"),
          demoStep("Day 4: goods bought on credit. Goods for resale go to Purchases (debit); the supplier is now owed, so credit "
                   "the supplier, not Cash.",
                   {}, "post_right", "ledger", "proud")}},
        {QStringLiteral("Depreciation: two methods"),
         {demoStep("Straight line: the same charge every year, (cost − residual value) ÷ useful life.",
                   {{"mode", "depreciation"}, {"method", "straight"}}, nullptr, "asset"),
          demoStep("Each year the charge adds to the accumulated depreciation, and the net book value falls by the same amount.",
                   {}, "show_dep", "schedule", "think"),
          demoStep("Reducing balance: the rate on what is left, the net book value at the start of each year.",
                   {{"method", "reducing"}}, nullptr, "asset"),
          demoStep("So the charge is biggest in the first year and falls each year after, and the value never reaches zero.", {},
                   "show_dep", "schedule", "proud")}},
        {QStringLiteral("A bank reconciliation"),
         {demoStep("The cash book and the bank statement disagree. Some items only the bank knew about; some only we did.",
                   {{"mode", "bank"}}, nullptr, "items"),
          demoStep("First the cash book: add direct credits such as dividends; take off bank charges and standing orders. That is "
                   "the adjusted balance.",
                   {}, "show_rec", "reconciliation", "think"),
          demoStep("Then the statement: from the adjusted balance, add back cheques not yet presented and take off lodgements not "
                   "yet credited. That should be the bank statement balance.",
                   {}, nullptr, "reconciliation", "proud")}},
    };
}

} // namespace qb::accounting
