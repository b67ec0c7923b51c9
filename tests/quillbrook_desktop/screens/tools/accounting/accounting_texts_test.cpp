#include "quillbrook_desktop/screens/tools/accounting/accounting_texts.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

namespace qb::accounting {
namespace {

Books textsMonth() {
    SeededRandom rng(11);
    return Books::random(rng);
}

TEST(AccountingTexts, TheLedgerReadingFollowsThePostings) {
    const Books books = textsMonth();
    EXPECT_EQ(ledgerReading(books, 0), "nothing posted yet");
    const qint64 C = books.txns[0].amount;
    const qint64 B = books.txns[1].amount;
    EXPECT_EQ(ledgerReading(books, 1), "Cash Dr " + _n(C) + "; Capital Cr " + _n(C));
    EXPECT_EQ(ledgerReading(books, 2), "Cash Dr " + _n(C - B) + "; Capital Cr " + _n(C) + "; Bank Dr " + _n(B));
    // The supplier, paid in full, reads Dr 0 at the month's end.
    EXPECT_TRUE(ledgerReading(books, Books::kTxnCount).contains(books.txns[2].credit.name + " Dr 0"));
}

TEST(AccountingTexts, TheDoubleEntryReadingsTurnOverWhenAllArePosted) {
    const Books books = textsMonth();
    EXPECT_EQ(transactionReading(books, 0), "1 January: " + books.txns[0].text);
    EXPECT_EQ(rightEntryReading(books, 0), "debit Cash, credit Capital. " + books.txns[0].why);
    EXPECT_EQ(trialBalanceReading(books, 14, false), "not reached yet");
    EXPECT_EQ(transactionReading(books, 15), "all 15 posted: the trial balance is next");
    EXPECT_EQ(rightEntryReading(books, 15), "none left");
    const qint64 total = books.trialBalance().drTotal;
    EXPECT_EQ(trialBalanceReading(books, 15, true),
              "both columns total " + nairaAmount(total) + " (credits " + nairaAmount(total) + "); checked");
    EXPECT_TRUE(trialBalanceReading(books, 15, false).endsWith("not checked yet"));
}

TEST(AccountingTexts, TAccountsBalanceOnlyOnceEverythingIsPosted) {
    const Books books = textsMonth();
    const qint64 C = books.txns[0].amount;
    const TAccount opened = tAccount(books, "Cash", 1);
    EXPECT_EQ(opened.heading, "Cash account");
    EXPECT_EQ(opened.debit, (QList<TRow>{{"1", "Capital", _n(C)}}));
    EXPECT_TRUE(opened.credit.isEmpty());
    EXPECT_FALSE(opened.balanced);
    EXPECT_TRUE(opened.broughtDown.isEmpty());

    // A debit balance is carried down on the credit side and brought down Dr.
    const qint64 cash = books.balance("Cash");
    const TAccount cashEnd = tAccount(books, "Cash", Books::kTxnCount);
    EXPECT_TRUE(cashEnd.balanced);
    EXPECT_EQ(cashEnd.credit.last(), (TRow{"31", "Balance c/d", _n(cash), true}));
    EXPECT_EQ(cashEnd.broughtDown, "1 Feb  Balance b/d  " + _n(cash) + " Dr");
    qint64 debits = 0;
    for (const Posting& p : books.ledger("Cash", Books::kTxnCount))
        if (p.debit) debits += p.amount;
    EXPECT_EQ(cashEnd.total, debits);
    // A credit balance the other way round.
    const TAccount capital = tAccount(books, "Capital", Books::kTxnCount);
    EXPECT_EQ(capital.debit.last(), (TRow{"31", "Balance c/d", _n(C), true}));
    EXPECT_EQ(capital.broughtDown, "1 Feb  Balance b/d  " + _n(C) + " Cr");
    // The supplier, paid in full: equal totals and no balance lines.
    const QString supplier = books.txns[2].credit.name;
    const TAccount paid = tAccount(books, supplier, Books::kTxnCount);
    EXPECT_EQ(paid.total, books.txns[2].amount);
    EXPECT_TRUE(paid.broughtDown.isEmpty());
    for (const TRow& r : paid.debit + paid.credit) EXPECT_FALSE(r.carried);
}

TEST(AccountingTexts, TheMachineAndItsScheduleRead) {
    const Depreciation reducing{950000, false, 0, 0, 25, 3};
    EXPECT_EQ(assetReading(reducing), "cost ₦950,000, 25% a year, reducing balance");
    EXPECT_EQ(assetText(reducing),
              "A machine was bought on 1 January for ₦950,000. It is depreciated at 25% a year by the reducing "
              "balance method.");
    EXPECT_EQ(scheduleReading(reducing), "year 1: 237,500, accumulated 237,500, NBV 712,500; year 2: 178,125, "
                                         "accumulated 415,625, NBV 534,375; year 3: 133,594, accumulated 549,219, "
                                         "NBV 400,781");
    EXPECT_EQ(workingLine(reducing, 1), "25% × 712,500 = 178,125; net book value 712,500 − 178,125 = 534,375");

    const Depreciation straight{200000, true, 2000, 6, 0, 3};
    EXPECT_EQ(assetReading(straight), "cost ₦200,000, residual ₦2,000, 6 years, straight line");
    EXPECT_TRUE(assetText(straight).contains("expected to last 6 years, with a residual value of ₦2,000."));
}

TEST(AccountingTexts, TheStatementItemsAndAnswersRead) {
    const Reconciliation rec{80000, 1000, 3000, 5000, 12000, 7000};
    EXPECT_EQ(itemsReading(rec), "cash book ₦80,000 Dr; charges 1,000; standing order 3,000; dividends 5,000; "
                                 "unpresented 12,000; uncredited 7,000");
    EXPECT_EQ(reconciliationReading(rec), "adjusted cash book ₦81,000; bank statement ₦86,000");
    const QStringList bullets = itemBullets(rec);
    ASSERT_EQ(bullets.size(), 5);
    EXPECT_EQ(bullets[0], "Bank charges of ₦1,000, not in the cash book.");
    EXPECT_EQ(bullets[4], "Lodgements of ₦7,000 not yet credited by the bank.");
}

} // namespace
} // namespace qb::accounting
