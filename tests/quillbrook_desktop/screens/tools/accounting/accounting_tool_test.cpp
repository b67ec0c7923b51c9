#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_paint.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_rules.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_texts.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_tool.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_views.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::accounting {
namespace {

struct AccountingScene : test::HostedToolScene<AccountingTool> {
    explicit AccountingScene(std::uint64_t seed = 5)
        : HostedToolScene(QStringLiteral("accounting"), QStringLiteral("Accounting lab"),
                          [seed] { return new AccountingTool(seed); }) {}

    // Posts the right entries until `count` are posted.
    void postUpTo(int count) {
        while (tool().posted() < count) ASSERT_TRUE(press("post_right"));
    }
    // Types into a box as the learner does: focus, select all, keys.
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        // Key by key, with the characters QTest has no key for ("₦", "−").
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
        settle();
    }
    // Picks an account in a picker as the learner does.
    void pick(QComboBox* picker, const QString& name) {
        const int index = picker->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        // By the keyboard on the closed drop-down: to the first name, then down.
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(picker, Qt::Key_Down);
        settle();
        ASSERT_EQ(picker->currentText(), name);
    }
    QStringList rightTexts() const {
        QStringList texts;
        for (auto* l : tool().screen()->right()->findChildren<StyledLabel*>())
            if (l->isVisibleTo(tool().screen())) texts.append(l->text());
        return texts;
    }
};

const Depreciation kReducing{950000, false, 0, 0, 25, 3};

TEST(AccountingTool, LabStateOfEachModeMatchesTheGoldenFile) {
    AccountingScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ACCOUNTING_GOLDEN_DIR "/accounting_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(AccountingTool, OpensOnTheMonthWithTwelveControlsAndReadings) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    EXPECT_EQ(t.labControls().size(), 12u);
    EXPECT_EQ(t.labReadings().size(), 12u);
    EXPECT_EQ(t.labDemos().size(), 3u);
    EXPECT_EQ(t.choices().size(), 17);
    EXPECT_EQ(s.text("progress"), "0 of 15");
    EXPECT_EQ(t.progressLabel()->text(), "0 of 15 posted");
    EXPECT_EQ(s.text("ledger"), "nothing posted yet");
    EXPECT_TRUE(s.rightTexts().contains("Post the first transaction: its two accounts open here."));
    EXPECT_FALSE(t.postButton()->isEnabled());
    EXPECT_EQ(t.debitPicker()->count(), 17);
    EXPECT_EQ(t.debitPicker()->currentIndex(), -1);
    // Nothing happens before its moment.
    EXPECT_TRUE(s.press("post"));
    EXPECT_TRUE(s.press("show_tb"));
    EXPECT_EQ(t.posted(), 0);
    EXPECT_FALSE(t.tbChecked());
}

TEST(AccountingTool, AWrongPostingSaysWhichSideIsRightAndKeepsTheChoices) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(2);
    const Txn day4 = t.books().txns[2];
    ASSERT_EQ(day4.day, 4);
    s.pick(t.debitPicker(), "Purchases");
    EXPECT_FALSE(t.postButton()->isEnabled()) << "only one side chosen";
    s.pick(t.creditPicker(), "Cash");
    ASSERT_TRUE(t.postButton()->isEnabled());
    t.postButton()->click();
    s.settle();
    EXPECT_EQ(t.posted(), 2);
    EXPECT_TRUE(t.feedbackBox()->isVisibleTo(&t));
    EXPECT_EQ(t.feedbackLabel()->text(), "Not quite. The debit is right. " + day4.why);
    EXPECT_EQ(t.debitPicker()->currentText(), "Purchases");
    EXPECT_EQ(t.creditPicker()->currentText(), "Cash");
    EXPECT_EQ(s.text("their_entry"), "debit Purchases, credit Cash; told: not quite");
    // Another choice hides the message.
    s.pick(t.creditPicker(), "Capital");
    EXPECT_FALSE(t.feedbackBox()->isVisibleTo(&t));
    EXPECT_EQ(s.text("their_entry"), "debit Purchases, credit Capital");

    // Neither side right: the explanation alone.
    s.pick(t.debitPicker(), "Cash");
    s.pick(t.creditPicker(), "Purchases");
    t.postButton()->click();
    s.settle();
    EXPECT_EQ(t.feedbackLabel()->text(), "Not quite. " + day4.why);

    // The right entry posts and clears both pickers.
    s.pick(t.debitPicker(), "Purchases");
    s.pick(t.creditPicker(), day4.credit.name);
    t.postButton()->click();
    s.settle();
    EXPECT_EQ(t.posted(), 3);
    EXPECT_EQ(t.debitPicker()->currentIndex(), -1);
    EXPECT_EQ(s.text("their_entry"), "no debit, no credit");
    EXPECT_EQ(t.ledger()->views().size(), 5) << "Cash, Capital, Bank, Purchases and the supplier";
}

TEST(AccountingTool, EveryExerciseIsDrawnFromTheToolsGeneratorInTurn) {
    AccountingScene s(9);
    AccountingTool& t = s.tool();
    SeededRandom same(9);
    const Books month = Books::random(same);
    EXPECT_EQ(t.books().business, month.business);
    ASSERT_EQ(t.books().txns.size(), month.txns.size());
    for (qsizetype i = 0; i < month.txns.size(); ++i) EXPECT_EQ(t.books().txns[i].text, month.txns[i].text) << i;
    ASSERT_TRUE(s.set("mode", "depreciation"));
    EXPECT_EQ(s.text("asset"), assetReading(Depreciation::random(same, true)));
    ASSERT_TRUE(s.set("mode", "bank"));
    EXPECT_EQ(s.text("items"), itemsReading(Reconciliation::random(same)));
    // Each New draws on from the same generator.
    ASSERT_TRUE(s.press("new_statement"));
    EXPECT_EQ(s.text("items"), itemsReading(Reconciliation::random(same)));
    ASSERT_TRUE(s.set("mode", "entries"));
    ASSERT_TRUE(s.press("new_month"));
    EXPECT_EQ(s.text("transaction"), "1 January: " + Books::random(same).txns[0].text);
}

TEST(AccountingTool, TheLabSetsAndClearsThePickers) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    ASSERT_TRUE(s.set("debit", "Cash"));
    EXPECT_EQ(t.debitPicker()->currentText(), "Cash");
    EXPECT_TRUE(s.set("debit", "none"));
    EXPECT_FALSE(t.debitChoice().has_value());
    EXPECT_EQ(t.debitPicker()->currentIndex(), -1);
    EXPECT_FALSE(s.set("debit", "Petty cash")) << "not offered";
    EXPECT_EQ(s.controlValue("debit"), "none");
}

TEST(AccountingTool, TheFifteenthPostingBalancesTheLedgerAndOpensTheTrialBalance) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(15);
    EXPECT_FALSE(t.transactionPanel()->isVisibleTo(&t));
    EXPECT_TRUE(t.donePanel()->isVisibleTo(&t));
    EXPECT_EQ(s.text("transaction"), "all 15 posted: the trial balance is next");
    EXPECT_TRUE(s.press("post_right"));
    EXPECT_EQ(t.posted(), 15) << "nothing left to post";
    const QString supplier = t.books().txns[2].credit.name;
    ASSERT_EQ(t.ledger()->views().size(), 14);
    for (const TAccountView* v : t.ledger()->views()) {
        const TAccount& a = v->account();
        EXPECT_TRUE(a.balanced) << a.heading.toStdString();
        EXPECT_GT(a.total, 0);
        if (a.heading == supplier + " account") {
            EXPECT_TRUE(a.broughtDown.isEmpty());
            for (const auto& side : {a.debit, a.credit})
                for (const TRow& r : side) EXPECT_FALSE(r.carried);
        }
    }
    ASSERT_NE(t.trialBalanceBox(), nullptr);
    EXPECT_TRUE(t.trialBalanceBox()->isVisibleTo(&t));
    const QStringList texts = s.rightTexts();
    EXPECT_TRUE(texts.contains("Trial balance as at 31 January"));
    EXPECT_FALSE(texts.contains(supplier)) << "a balance of 0 has no row";
    EXPECT_TRUE(texts.contains("Motor van"));

    // The ledger lays out at 1280 × 800: every T account has a place.
    for (const TAccountView* v : t.ledger()->views()) {
        EXPECT_GT(v->width(), 100);
        EXPECT_GT(v->height(), 40);
        EXPECT_LE(v->geometry().right(), t.ledger()->width());
    }
}

TEST(AccountingTool, TheLedgerFlowsInRowsOfTwoUpTo1100PixelsAndThreeAbove) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(15);
    LedgerGrid* grid = t.ledger();
    const auto& views = grid->views();
    grid->resize(1100, grid->heightForWidth(1100));
    EXPECT_EQ(views[0]->width(), (1100 - 12) / 2);
    EXPECT_EQ(views[1]->x(), 544 + 12);
    EXPECT_GT(views[2]->y(), 0) << "the third starts the second row";
    EXPECT_EQ(views[2]->y(), std::max(views[0]->height(), views[1]->height()) + 12);
    grid->resize(1101, grid->heightForWidth(1101));
    EXPECT_EQ(views[0]->width(), (1101 - 24) / 3);
    EXPECT_EQ(views[2]->y(), 0);
    EXPECT_GT(views[3]->y(), 0);
}

TEST(AccountingTool, ATAccountRowTakesAtMostTwoLines) {
    const auto height = [](const QString& other, int width) {
        TAccount a;
        a.heading = QStringLiteral("Cash account");
        a.debit = {{QStringLiteral("1"), other, QStringLiteral("394,000")}};
        return TAccountView(a).heightForWidth(width);
    };
    EXPECT_EQ(height(QStringLiteral("Commission received"), 600), height(QStringLiteral("Bank"), 600))
        << "fits beside the amount";
    const int oneLine = height(QStringLiteral("Bank"), 320);
    const int twoLines = height(QStringLiteral("Commission received"), 320);
    EXPECT_GT(twoLines, oneLine);
    EXPECT_EQ(height(QStringLiteral("Commission received on the sale of goods to a neighbour"), 320), twoLines)
        << "the rest is cut, not wrapped on";
}

TEST(AccountingTool, TheTrialBalanceMarksTheWrongSideAndShowMeAgrees) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(15);
    const qint64 cash = t.books().balance("Cash");
    ASSERT_GT(cash, 0);
    QLineEdit* dr = t.tbBox("Cash", true);
    QLineEdit* cr = t.tbBox("Cash", false);
    const qint64 total = t.books().trialBalance().drTotal;
    // The totals under the columns show only while the trial balance is checked.
    EXPECT_EQ(s.rightTexts().count(_n(total)), 0);
    s.type(cr, _n(cash));
    s.button("Check")->click();
    s.settle();
    EXPECT_TRUE(t.tbChecked());
    EXPECT_EQ(s.rightTexts().count(_n(total)), 2) << "the DR and CR totals";
    EXPECT_TRUE(AccountingTool::marked(dr));
    EXPECT_TRUE(AccountingTool::marked(cr));
    EXPECT_TRUE(t.trialBalanceLine()->isVisibleTo(&t));
    EXPECT_TRUE(t.trialBalanceLine()->text().startsWith("Some balances are not right yet (marked)."));
    EXPECT_EQ(t.trialBalanceLine()->textStyle().color, QColor::fromRgba(0xFFC01048));
    // Typing clears the marks.
    s.type(dr, "1");
    EXPECT_FALSE(t.tbChecked());
    EXPECT_FALSE(AccountingTool::marked(cr));
    EXPECT_FALSE(t.trialBalanceLine()->isVisibleTo(&t));
    EXPECT_EQ(s.rightTexts().count(_n(total)), 0);
    EXPECT_TRUE(dr->hasFocus()) << "the box keeps the focus through the rebuild";

    ASSERT_TRUE(s.press("show_tb"));
    EXPECT_TRUE(t.trialBalanceRight());
    EXPECT_EQ(dr->text(), _n(cash));
    EXPECT_TRUE(cr->text().isEmpty());
    EXPECT_FALSE(AccountingTool::marked(dr));
    EXPECT_EQ(t.trialBalanceLine()->text(), "Right: both columns total ₦" + _n(total) + ". The trial balance agrees.");
    EXPECT_EQ(t.trialBalanceLine()->textStyle().color, QColor::fromRgba(0xFF05603A));
    EXPECT_TRUE(s.text("trial_balance").endsWith("; checked"));
}

TEST(AccountingTool, ANewMonthStartsAgainWithEmptyBoxes) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(15);
    s.press("show_tb");
    QPointer<QLineEdit> dr = t.tbBox("Cash", true);
    s.button("New month")->click();
    s.settle();
    EXPECT_EQ(t.posted(), 0);
    EXPECT_EQ(t.progressLabel()->text(), "0 of 15 posted");
    EXPECT_EQ(s.text("ledger"), "nothing posted yet");
    EXPECT_EQ(t.ledger(), nullptr);
    EXPECT_EQ(t.trialBalanceBox(), nullptr);
    EXPECT_FALSE(t.tbChecked());
    ASSERT_TRUE(dr);
    EXPECT_TRUE(dr->text().isEmpty());
    EXPECT_TRUE(t.transactionPanel()->isVisibleTo(&t));
    EXPECT_EQ(t.choices().size(), 17);
    // The pickers offer the new month's accounts, its supplier and customer too.
    QStringList offered;
    for (int i = 0; i < t.debitPicker()->count(); ++i) offered.append(t.debitPicker()->itemText(i));
    QStringList wanted;
    for (const Account& a : choicesFor(t.books())) wanted.append(a.name);
    EXPECT_EQ(offered, wanted);
    EXPECT_TRUE(offered.contains(t.books().txns[2].credit.name));
    EXPECT_TRUE(offered.contains(t.books().txns[4].debit.name));
}

TEST(AccountingTool, ScheduleAnswersAreMarkedWithinOneNaira) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.set("mode", "depreciation");
    t.setDepreciation(kReducing);
    s.settle();
    s.type(t.yearBox(0), "237,500");
    s.type(t.yearBox(1), "178125");
    s.type(t.yearBox(2), "133,593.75");
    s.button("Check")->click();
    s.settle();
    for (int y = 0; y < 3; ++y) EXPECT_EQ(t.yearVerdict(y), Verdict::Right) << y;
    EXPECT_TRUE(t.depreciationLine()->isVisibleTo(&t));
    EXPECT_EQ(t.depreciationLine()->text(), "Right, every year. The net book value after 3 years is ₦400,781.");
    EXPECT_EQ(t.scheduleCell(2, 1)->text(), "400,781");
    EXPECT_EQ(s.text("their_dep"), "year 1: 237,500 right; year 2: 178125 right; year 3: 133,593.75 right");

    // A typographic minus is not read: no verdict, and the all-right line goes.
    s.type(t.yearBox(0), "−237500");
    QTest::keyClick(t.yearBox(0), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(t.yearVerdict(0), Verdict::None);
    EXPECT_FALSE(AccountingTool::marked(t.yearBox(0)));
    EXPECT_FALSE(t.depreciationLine()->isVisibleTo(&t));
    EXPECT_TRUE(t.scheduleCell(0, 0)->text().isEmpty());
    // A wrong one is outlined.
    s.type(t.yearBox(1), "1e400");
    s.press("show_dep");
    s.button("Check")->click();
    s.settle();
    EXPECT_EQ(t.yearVerdict(1), Verdict::Wrong);
    EXPECT_TRUE(AccountingTool::marked(t.yearBox(1)));
    EXPECT_EQ(s.text("their_dep"), "year 1: −237500; year 2: 1e400 wrong; year 3: 133,593.75 right");
}

TEST(AccountingTool, TheLeftColumnsOnScreenFollowEachStep) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    const auto shown = [&] {
        QStringList texts;
        for (auto* l : t.findChildren<StyledLabel*>())
            if (l->isVisibleTo(&t)) texts.append(l->text());
        return texts;
    };
    auto* progress = t.findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->value(), 0);
    s.postUpTo(2);
    EXPECT_EQ(progress->maximum(), 15);
    EXPECT_EQ(progress->value(), 2);
    EXPECT_TRUE(shown().contains("4 January"));
    EXPECT_TRUE(shown().contains(t.books().txns[2].text));
    EXPECT_TRUE(shown().contains(t.books().business.toUpper()));

    // The method switch on screen draws a new machine and clears the answers.
    ASSERT_TRUE(s.set("mode", "depreciation"));
    s.type(t.yearBox(0), "5");
    s.button("Check")->click();
    s.settle();
    ASSERT_NE(s.chip("Reducing balance"), nullptr);
    s.chip("Reducing balance")->click();
    s.settle();
    EXPECT_FALSE(t.straight());
    EXPECT_FALSE(t.dep().straight);
    EXPECT_TRUE(t.yearBox(0)->text().isEmpty());
    EXPECT_EQ(t.yearVerdict(0), Verdict::None);
    EXPECT_TRUE(shown().contains(assetText(t.dep())));
    EXPECT_TRUE(shown().contains("Reducing balance: the rate on what is left each year, the net book value at the start "
                                 "of the year. It falls every year."));
    s.press("show_dep");
    s.type(t.yearBox(1), "7");
    s.button("New")->click();
    s.settle();
    EXPECT_FALSE(t.straight()) << "a new machine by the same method";
    EXPECT_TRUE(t.revealed().empty());
    EXPECT_TRUE(t.yearBox(1)->text().isEmpty());
    EXPECT_FALSE(t.scheduleWorking()->isVisibleTo(&t));
    s.chip("Straight line")->click();
    s.settle();
    EXPECT_TRUE(t.dep().straight);
    EXPECT_TRUE(shown().contains("Straight line: the same each year, (cost − residual value) ÷ useful life."));

    // The statement's New empties both boxes, their verdicts and the working.
    ASSERT_TRUE(s.set("mode", "bank"));
    EXPECT_TRUE(shown().contains("The cash book shows a bank balance of ₦" + _n(t.rec().cashBook) +
                                 " (debit). Comparing it with the bank statement shows:"));
    EXPECT_TRUE(shown().contains("•  " + itemBullets(t.rec())[3]));
    s.type(t.statementBox(), "1");
    QTest::keyClick(t.statementBox(), Qt::Key_Return);
    s.button("Show me")->click();
    s.settle();
    ASSERT_EQ(t.statementVerdict(), Verdict::Wrong);
    s.button("New")->click();
    s.settle();
    EXPECT_TRUE(t.statementBox()->text().isEmpty());
    EXPECT_EQ(t.statementVerdict(), Verdict::None);
    EXPECT_FALSE(t.bankVerdictLabel(true)->isVisibleTo(&t));
    EXPECT_FALSE(t.reconciliationWorking()->isVisibleTo(&t));
    EXPECT_NE(s.button("Show me"), nullptr);
}

TEST(AccountingTool, ShowMeFillsTheScheduleWithoutTouchingTheAnswers) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.set("mode", "depreciation");
    t.setDepreciation(kReducing);
    s.settle();
    s.type(t.yearBox(0), "200000");
    s.button("Check")->click();
    s.settle();
    EXPECT_FALSE(t.scheduleWorking()->isVisibleTo(&t));
    ASSERT_NE(s.button("Show me"), nullptr);
    s.button("Show me")->click();
    s.settle();
    EXPECT_EQ(t.revealed().size(), 3u);
    const QStringList accumulated{"237,500", "415,625", "549,219"};
    const QStringList value{"712,500", "534,375", "400,781"};
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(t.scheduleCell(y, 0)->text(), accumulated[y]);
        EXPECT_EQ(t.scheduleCell(y, 1)->text(), value[y]);
    }
    EXPECT_TRUE(t.scheduleWorking()->isVisibleTo(&t));
    const auto lines = t.scheduleWorking()->findChildren<WorkingLine*>();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2]->textView()->text(), "25% × 534,375 = 133,594; net book value 534,375 − 133,594 = 400,781");
    EXPECT_EQ(t.yearBox(0)->text(), "200000");
    EXPECT_TRUE(t.yearBox(1)->text().isEmpty());
    EXPECT_EQ(t.yearVerdict(0), Verdict::Wrong);
    EXPECT_EQ(t.yearVerdict(1), Verdict::None);
    EXPECT_FALSE(t.depreciationLine()->isVisibleTo(&t));
}

TEST(AccountingTool, TheMethodDrawsANewMachineEvenAtItsValue) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.set("mode", "depreciation");
    s.type(t.yearBox(0), "5");
    s.press("show_dep");
    QStringList seen{s.text("asset")};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.set("method", "straight"));
        seen.append(s.text("asset"));
    }
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 1) << "each set draws again";
    EXPECT_TRUE(t.yearBox(0)->text().isEmpty());
    EXPECT_TRUE(t.revealed().empty());
    ASSERT_TRUE(s.set("method", "reducing"));
    EXPECT_FALSE(t.straight());
    EXPECT_TRUE(s.text("asset").endsWith("reducing balance"));
}

TEST(AccountingTool, BankAnswersReadNairaAndTheWorkingToggles) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.set("mode", "bank");
    t.setReconciliation({60000, 1000, 2000, 5000, 9000, 6000});
    s.settle();
    ASSERT_EQ(t.rec().adjusted(), 62000);
    QList<QPushButton*> checks;
    for (auto* b : t.screen()->right()->findChildren<QPushButton*>())
        if (b->text() == "Check") checks.append(b);
    ASSERT_EQ(checks.size(), 2);
    checks[0]->click();
    s.settle();
    EXPECT_EQ(t.adjustedVerdict(), Verdict::Wrong);
    EXPECT_EQ(t.bankVerdictLabel(false)->text(), "Not quite");
    EXPECT_EQ(t.bankVerdictLabel(false)->textStyle().color, QColor::fromRgba(0xFFC01048));
    EXPECT_FALSE(t.bankVerdictLabel(true)->isVisibleTo(&t));
    s.type(t.adjustedBox(), "₦ 62,000");
    QTest::keyClick(t.adjustedBox(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(t.adjustedVerdict(), Verdict::Right);
    EXPECT_EQ(t.bankVerdictLabel(false)->text(), "Right");
    EXPECT_EQ(t.bankVerdictLabel(false)->textStyle().color, QColor::fromRgba(0xFF05603A));
    s.type(t.statementBox(), "65,000");
    checks[1]->click();
    s.settle();
    EXPECT_EQ(t.statementVerdict(), Verdict::Right);
    EXPECT_EQ(s.text("their_rec"), "(a) ₦ 62,000 right; (b) 65,000 right");

    EXPECT_FALSE(t.reconciliationWorking()->isVisibleTo(&t));
    s.button("Show me")->click();
    s.settle();
    EXPECT_TRUE(t.reconciliationWorking()->isVisibleTo(&t));
    ASSERT_NE(s.button("Hide the working"), nullptr);
    const auto lines = t.reconciliationWorking()->findChildren<WorkingLine*>();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[3]->textView()->text(), "− 2,000");
    EXPECT_EQ(lines[8]->textView()->text(), "65,000");
    // The lab's Show me sets, it does not toggle.
    s.press("show_rec");
    EXPECT_TRUE(t.showWorking());
    s.button("Hide the working")->click();
    s.settle();
    EXPECT_FALSE(t.showWorking());

    s.press("new_statement");
    EXPECT_TRUE(t.adjustedBox()->text().isEmpty());
    EXPECT_EQ(t.adjustedVerdict(), Verdict::None);
    EXPECT_EQ(s.text("their_rec"), "(a) –; (b) –");
}

TEST(AccountingTool, SwitchingModesKeepsEveryExerciseAndItsBoxes) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(15);
    QPointer<QLineEdit> cash = t.tbBox("Cash", true);
    s.type(cash, "12");
    s.button("Check")->click();
    s.settle();
    s.set("mode", "depreciation");
    const QString asset = s.text("asset");
    QPointer<QLineEdit> year = t.yearBox(0);
    s.type(year, "40000");
    s.button("Check")->click();
    s.settle();
    s.set("mode", "bank");
    const QString items = s.text("items");
    s.type(t.adjustedBox(), "9");
    QTest::keyClick(t.adjustedBox(), Qt::Key_Return);
    s.settle();
    for (const char* mode : {"entries", "depreciation", "bank", "entries"}) {
        ASSERT_TRUE(s.set("mode", mode));
        ASSERT_TRUE(cash && year);
        EXPECT_EQ(t.posted(), 15);
        EXPECT_EQ(cash->text(), "12");
        EXPECT_EQ(year->text(), "40000");
        EXPECT_EQ(t.yearVerdict(0), Verdict::Wrong);
        EXPECT_EQ(t.adjustedBox()->text(), "9");
        EXPECT_EQ(s.text("asset"), asset);
        EXPECT_EQ(s.text("items"), items);
        // The marks and verdict lines come back with the views.
        if (t.mode() == AccountingTool::Mode::entries) {
            EXPECT_TRUE(t.tbChecked());
            EXPECT_TRUE(AccountingTool::marked(cash));
            EXPECT_TRUE(t.trialBalanceLine()->isVisibleTo(&t));
        } else if (t.mode() == AccountingTool::Mode::depreciation) {
            EXPECT_TRUE(AccountingTool::marked(year));
            EXPECT_TRUE(t.scheduleCell(0, 0)->text().isEmpty());
        } else {
            EXPECT_TRUE(t.bankVerdictLabel(false)->isVisibleTo(&t));
            EXPECT_EQ(t.bankVerdictLabel(false)->text(), "Not quite");
        }
    }
    EXPECT_TRUE(cash->isVisibleTo(&t)) << "placed again in the trial balance";
    EXPECT_EQ(t.tbBox("Cash", true), cash.data()) << "the same box, not a new one";
}

TEST(AccountingTool, DemonstrationsReplayToTheirEnds) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    test::expectDemoReadings(s,
                             {{{"transaction", "1 January: Started business with ₦"},
                               {"their_entry", "debit Cash, credit Capital"},
                               {"ledger", "Cash Dr "},
                               {"progress", "2 of 15"},
                               {"progress", "3 of 15"}},
                              {{"asset", "cost ₦"}, {"their_dep", "year 1: –"}, {"asset", "cost ₦"}, {"their_dep", "year 1: –"}},
                              {{"items", "cash book ₦"}, {"reconciliation", "adjusted cash book ₦"}, {"reconciliation", "adjusted"}}});
    // Where they end: Bank posted, the supplier posted by post_right, both
    // schedules revealed, the reconciliation's working shown.
    EXPECT_TRUE(s.text("ledger").contains("Bank Dr "));
    EXPECT_TRUE(s.text("ledger").contains(t.books().txns[2].credit.name + " Cr "));
    EXPECT_FALSE(t.straight());
    EXPECT_EQ(t.revealed().size(), 3u);
    EXPECT_TRUE(t.showWorking());
    EXPECT_EQ(t.mode(), AccountingTool::Mode::bank);
    EXPECT_EQ(s.text("reconciliation"), "adjusted cash book ₦" + _n(t.rec().adjusted()) + "; bank statement ₦" +
                                             _n(t.rec().statement()));
}

TEST(AccountingTool, EveryDemonstrationPointsAtWhatIsOnScreen) {
    AccountingScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(AccountingTool, TheStepsOfTheFirstDemonstration) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    const std::vector<LabDemo> demos = t.labDemos();
    s.playDemos({demos[0], demos[1]}, [&](int d, int k) {
        if (d == 0 && k == 2) EXPECT_TRUE(s.text("ledger").startsWith("Cash Dr ")) << "Cash Dr";
        if (d == 0 && k == 2) EXPECT_TRUE(s.text("ledger").contains("Capital Cr ")) << "Capital Cr";
        if (d == 0 && k == 3) EXPECT_TRUE(s.text("ledger").contains("Bank Dr ")) << "then Bank";
        if (d == 0 && k == 4) EXPECT_EQ(t.posted(), 3);
        if (d == 1 && k == 1) {
            EXPECT_TRUE(t.straight());
            EXPECT_EQ(t.revealed().size(), 3u);
        }
        if (d == 1 && k == 2) EXPECT_TRUE(t.revealed().empty()) << "a new machine";
        if (d == 1 && k == 3) {
            EXPECT_FALSE(t.straight());
            EXPECT_EQ(t.revealed().size(), 3u) << "the reducing-balance schedule revealed too";
            EXPECT_EQ(s.text("schedule"), scheduleReading(t.dep()));
        }
    });
}

TEST(AccountingTool, ClosingReleasesTheBoxesFirst) {
    AccountingScene s;
    AccountingTool& t = s.tool();
    s.postUpTo(15);
    QPointer<QLineEdit> box = t.tbBox("Cash", true);
    s.set("mode", "bank");
    QPointer<QLineEdit> bank = t.adjustedBox();
    s.harness.closeTool();
    s.settle();
    EXPECT_FALSE(box);
    EXPECT_FALSE(bank);
}

TEST(AccountingTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<AccountingTool>(QStringLiteral("accounting"));
    const ToolInfo* row = findTool(QStringLiteral("accounting"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row, &tools().at(46)) << "row 47, between genetics and demand and supply";
    std::unique_ptr<QWidget> built(row->build());
    EXPECT_NE(dynamic_cast<AccountingTool*>(built.get()), nullptr) << "not the coming panel";
    EXPECT_EQ(toolDrawingFor(QStringLiteral("accounting")), &drawAccountingTile);
    const QImage image = test::tileImage(QStringLiteral("accounting"));
    // The first debit bar is gold: at (cx − 60, 50) in the 400-wide tile.
    EXPECT_EQ(image.pixelColor(200 - 60, 50).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::accounting
