#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace qb {
class SeededRandom;
}

// The book-keeping exercises behind the accounting lab: a generated month of
// a small trading business for double entry, a machine's depreciation
// schedule, and a bank reconciliation. All amounts are whole naira; every
// random draw comes from the generator the tool passes in, in a fixed order,
// so a seed repeats an exercise exactly.
namespace qb::accounting {

// The amount text of the whole tool: the whole naira grouped by "," with the
// typographic minus (0, 1,234,567, −1,500); no currency sign, no decimals.
QString _n(qint64 amount);
// The same after "₦": ₦12,500.
QString nairaAmount(qint64 amount);

// Reads a typed whole-naira amount: every "₦", "," and white-space character
// dropped, "−" read as "-", then an optional "-" and digits only. Nothing
// for anything else (empty text, a decimal point, letters) or for a value
// beyond 64 bits.
std::optional<qint64> parseNaira(QStringView typed);

// A whole number of thousands from lo upwards and not above hi (exactly lo
// when hi is not above lo), drawn from the generator.
qint64 drawThousands(SeededRandom& rng, qint64 lo, qint64 hi);

enum class AccountKind { Asset, Expense, Drawings, Liability, Capital, Income };

// A ledger account; its name is its identity everywhere.
struct Account {
    QString name;
    AccountKind kind = AccountKind::Asset;
    friend bool operator==(const Account&, const Account&) = default;
};

struct Txn {
    int day = 0;
    QString text;
    Account debit;
    Account credit;
    qint64 amount = 0;
    QString why;
};

// One line of a ledger account: `other` is the account on the other side.
struct Posting {
    int day = 0;
    QString other;
    qint64 amount = 0;
    bool debit = false;
    friend bool operator==(const Posting&, const Posting&) = default;
};

// One row of the trial balance: exactly one of dr and cr is above 0.
struct TrialRow {
    Account account;
    qint64 dr = 0;
    qint64 cr = 0;
};

struct TrialBalance {
    QList<TrialRow> rows;
    qint64 drTotal = 0;
    qint64 crTotal = 0;
};

// A month (January) of fifteen transactions, in order of day.
struct Books {
    static constexpr int kTxnCount = 15;

    QString business;
    QList<Txn> txns;

    static Books random(SeededRandom& rng);

    // Each account once, in order of first use (a debit before its credit).
    QList<Account> accounts() const;
    // The account's postings over the first `count` transactions.
    QList<Posting> ledger(const QString& account, int count) const;
    // Debits less credits over the first `count` transactions (all by
    // default): above 0 a debit balance, below 0 a credit balance.
    qint64 balance(const QString& account, int count = kTxnCount) const;
    // Over all transactions: the accounts with a balance, in account order.
    TrialBalance trialBalance() const;
};

// One year of a depreciation schedule, at the end of that year.
struct ScheduleRow {
    qint64 charge = 0;
    qint64 accumulated = 0;
    qint64 bookValue = 0;
    friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

struct Depreciation {
    qint64 cost = 0;
    bool straight = true;
    qint64 residual = 0;
    int life = 0;  // years; straight line only
    int rate = 0;  // per cent a year; reducing balance only
    int years = 3;

    static Depreciation random(SeededRandom& rng, bool straight);

    QList<ScheduleRow> schedule() const;
    // The working of year `index` (0 for year 1).
    QString working(int index) const;
};

struct Reconciliation {
    qint64 cashBook = 0;
    qint64 charges = 0;
    qint64 standingOrder = 0;
    qint64 dividends = 0;
    qint64 unpresented = 0;
    qint64 uncredited = 0;

    static Reconciliation random(SeededRandom& rng);

    // The cash book balance once the bank's own entries are in it.
    qint64 adjusted() const { return cashBook + dividends - charges - standingOrder; }
    // The balance on the bank statement.
    qint64 statement() const { return adjusted() + unpresented - uncredited; }
};

} // namespace qb::accounting
