#include "quillbrook_desktop/screens/tools/accounting/accounting_model.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::accounting {
namespace {

const QString kMinus = QString(QChar(0x2212));
const QString kNaira = QString(QChar(0x20A6));

TEST(AccountingText, AmountsAreGroupedWholeNairaWithTheTypographicMinus) {
    EXPECT_EQ(_n(0), "0");
    EXPECT_EQ(_n(1234567), "1,234,567");
    EXPECT_EQ(_n(-1500), kMinus + "1,500");
}

TEST(AccountingText, ParseNairaReadsOnlySignedWholeNumbers) {
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {kNaira + " 12,500", 12500},
        {kMinus + "300", -300},
        {"-300", -300},
        {" 7 000 ", 7000},
        {"", std::nullopt},
        {kNaira, std::nullopt},
        {"-", std::nullopt},
        {"12500.0", std::nullopt},
        {"12 5OO", std::nullopt},
        {"+5", std::nullopt},
        {"5-", std::nullopt},
        {"9223372036854775807", qint64(9223372036854775807LL)},
        {"9223372036854775808", std::nullopt},
        {QString(30, QChar(u'9')), std::nullopt},
        {QString::fromUtf8("\xD9\xA3"), std::nullopt},  // a non-ASCII digit
    };
    for (const auto& [typed, want] : cases) EXPECT_EQ(parseNaira(typed), want) << typed.toStdString();
}

TEST(AccountingDraw, ThousandsStayInRangeAndAnEmptyRangeGivesItsFloor) {
    SeededRandom rng(7);
    EXPECT_EQ(drawThousands(rng, 2000, 1000), 2000);
    std::set<qint64> seen;
    for (int i = 0; i < 5000; ++i) {
        const qint64 v = drawThousands(rng, 40000, 90000);
        ASSERT_GE(v, 40000);
        ASSERT_LE(v, 90000);
        ASSERT_EQ(v % 1000, 0);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 51u);
}

TEST(AccountingBooks, EveryMonthKeepsItsGuarantees) {
    const QStringList fixed{"Cash", "Capital", "Bank", "Purchases"};
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const Books books = Books::random(rng);
        ASSERT_EQ(books.txns.size(), Books::kTxnCount);
        const QList<Account> accounts = books.accounts();
        ASSERT_EQ(accounts.size(), 14);
        const QString supplier = books.txns[2].credit.name;
        const QString customer = books.txns[4].debit.name;
        const QStringList want{"Cash", "Capital", "Bank", "Purchases", supplier, customer, "Sales",
                               "Returns outwards", "Returns inwards", "Rent", "Motor van", "Wages",
                               "Commission received", "Drawings"};
        for (int i = 0; i < 14; ++i) ASSERT_EQ(accounts[i].name, want[i]) << seed;
        EXPECT_EQ(accounts[4].kind, AccountKind::Liability);
        EXPECT_EQ(accounts[5].kind, AccountKind::Asset);

        for (int n = 0; n <= Books::kTxnCount; ++n) {
            ASSERT_GE(books.balance("Cash", n), n == 0 ? 0 : 12000) << seed << " after " << n;
            ASSERT_GE(books.balance("Bank", n), 0) << seed << " after " << n;
        }
        EXPECT_GE(books.balance("Bank"), 10000);
        EXPECT_EQ(books.balance(supplier), 0);
        EXPECT_GE(books.balance(customer), 0);
        for (const Txn& t : books.txns) EXPECT_GT(t.amount, 0);

        const TrialBalance tb = books.trialBalance();
        EXPECT_EQ(tb.drTotal, tb.crTotal) << seed;
        for (const TrialRow& row : tb.rows) {
            EXPECT_NE(row.account.name, supplier);
            EXPECT_TRUE((row.dr > 0) != (row.cr > 0));
        }
    }
}

TEST(AccountingBooks, ACustomerWhoPaidInFullHasNoTrialBalanceRow) {
    // Find a month in which the customer paid everything owed.
    for (std::uint64_t seed = 0; seed < 20000; ++seed) {
        SeededRandom rng(seed);
        const Books books = Books::random(rng);
        const QString customer = books.txns[4].debit.name;
        if (books.balance(customer) != 0) continue;
        EXPECT_FALSE(books.ledger(customer, Books::kTxnCount).isEmpty());
        for (const TrialRow& row : books.trialBalance().rows) EXPECT_NE(row.account.name, customer);
        EXPECT_EQ(books.trialBalance().rows.size(), 12);  // neither the supplier nor the customer
        return;
    }
    FAIL() << "no month with the customer paid in full";
}

TEST(AccountingBooks, LedgersFollowTheTransactionsAndStartEmpty) {
    SeededRandom rng(42);
    const Books books = Books::random(rng);
    for (const Account& a : books.accounts()) {
        EXPECT_TRUE(books.ledger(a.name, 0).isEmpty());
        EXPECT_EQ(books.balance(a.name, 0), 0);
    }
    const Txn& first = books.txns[0];
    EXPECT_EQ(books.ledger("Cash", 1), (QList<Posting>{{1, "Capital", first.amount, true}}));
    EXPECT_EQ(books.ledger("Capital", 1), (QList<Posting>{{1, "Cash", first.amount, false}}));
    EXPECT_EQ(books.balance("Capital"), -first.amount);
    // Cash after day 2: the capital less what went into the bank.
    EXPECT_EQ(books.balance("Cash", 2), first.amount - books.txns[1].amount);
    EXPECT_EQ(books.txns[0].text, "Started business with " + kNaira + _n(first.amount) + " in cash.");
    const QString supplier = books.txns[2].credit.name;
    EXPECT_EQ(books.txns[10].amount, books.txns[2].amount - books.txns[5].amount);
    EXPECT_EQ(books.txns[10].debit.name, supplier);
}

TEST(AccountingDepreciation, SchedulesMatchWorkedExamples) {
    const Depreciation reducing{950000, false, 0, 0, 25, 3};
    EXPECT_EQ(reducing.schedule(), (QList<ScheduleRow>{{237500, 237500, 712500},
                                                      {178125, 415625, 534375},
                                                      {133594, 549219, 400781}}));
    EXPECT_EQ(reducing.working(2), "25% × 534,375 = 133,594");
    EXPECT_EQ(reducing.working(0), "25% × 950,000 = 237,500");
    EXPECT_EQ(reducing.working(3), "");

    const Depreciation straight{200000, true, 2000, 6, 0, 3};
    EXPECT_EQ(straight.schedule(), (QList<ScheduleRow>{{33000, 33000, 167000},
                                                      {33000, 66000, 134000},
                                                      {33000, 99000, 101000}}));
    EXPECT_EQ(straight.working(1), "(200,000 " + kMinus + " 2,000) ÷ 6 = 33,000 a year");
}

TEST(AccountingDepreciation, RandomMachinesDivideExactlyAndStayInRange) {
    bool sawRaisedResidual = false;
    bool sawTwoThousand = false;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        for (const bool straight : {true, false}) {
            SeededRandom rng(seed);
            const Depreciation d = Depreciation::random(rng, straight);
            ASSERT_GE(d.cost, 200000);
            ASSERT_LE(d.cost, 950000);
            ASSERT_EQ(d.cost % 50000, 0);
            ASSERT_EQ(d.years, 3);
            if (straight) {
                ASSERT_TRUE(d.life >= 4 && d.life <= 6);
                ASSERT_EQ((d.cost - d.residual) % d.life, 0);
                ASSERT_LT(d.residual, 40000 + 1000 * d.life);
                if (d.residual % 10000 != 0) sawRaisedResidual = true;
                if (d.cost == 200000 && d.life == 6 && d.residual < 10000) {
                    EXPECT_EQ(d.residual, 2000) << "raised from 0 until 6 divides the rest";
                    sawTwoThousand = true;
                }
            } else {
                ASSERT_TRUE(d.rate == 10 || d.rate == 15 || d.rate == 20 || d.rate == 25);
                ASSERT_EQ(d.residual, 0);
            }
            const QList<ScheduleRow> rows = d.schedule();
            ASSERT_EQ(rows.size(), 3);
            EXPECT_EQ(rows[2].accumulated + rows[2].bookValue, d.cost);
        }
    }
    EXPECT_TRUE(sawRaisedResidual);
    EXPECT_TRUE(sawTwoThousand) << "no ₦200,000 machine over 6 years drawn with a residual of 0";
}

TEST(AccountingReconciliation, FiguresStayInRangeAndBalance) {
    bool statementBelowAdjusted = false;
    for (std::uint64_t seed = 0; seed < 500; ++seed) {
        SeededRandom rng(seed);
        const Reconciliation r = Reconciliation::random(rng);
        ASSERT_TRUE(r.cashBook >= 60000 && r.cashBook <= 140000);
        ASSERT_TRUE(r.charges >= 500 && r.charges <= 3000);
        ASSERT_TRUE(r.standingOrder >= 2000 && r.standingOrder <= 8000);
        ASSERT_TRUE(r.dividends >= 3000 && r.dividends <= 12000);
        ASSERT_TRUE(r.unpresented >= 8000 && r.unpresented <= 25000);
        ASSERT_TRUE(r.uncredited >= 5000 && r.uncredited <= 20000);
        EXPECT_GT(r.adjusted(), 0);
        EXPECT_GT(r.statement(), 0);
        if (r.statement() < r.adjusted()) statementBelowAdjusted = true;
    }
    EXPECT_TRUE(statementBelowAdjusted);
    const Reconciliation fixed{80000, 1000, 3000, 5000, 12000, 7000};
    EXPECT_EQ(fixed.adjusted(), 81000);
    EXPECT_EQ(fixed.statement(), 86000);
}

} // namespace
} // namespace qb::accounting
