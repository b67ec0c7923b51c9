#pragma once

#include "quillbrook_desktop/screens/tools/accounting/accounting_model.h"

#include <QString>
#include <QStringList>

// The accounting lab's texts built from its exercises alone: what the
// exercise panels say and the lab readings that do not depend on what the
// learner typed. Amounts by `_n`.
namespace qb::accounting {

// The ledger so far: each opened account's name with "Dr" or "Cr" and its
// absolute balance over the first `posted` transactions, joined by "; ", or
// "nothing posted yet".
QString ledgerReading(const Books& books, int posted);
// The next transaction ("9 January: Sold goods ..."), or "all 15 posted: the
// trial balance is next".
QString transactionReading(const Books& books, int posted);
// The next transaction's right entry and its explanation, or "none left".
QString rightEntryReading(const Books& books, int posted);
// The trial balance's totals once every transaction is posted.
QString trialBalanceReading(const Books& books, int posted, bool checked);

// One line of a T account as the ledger shows it: the day, the account on
// the other side and the amount; `carried` marks the "Balance c/d" line.
struct TRow {
    QString day;
    QString other;
    QString amount;
    bool carried = false;
    friend bool operator==(const TRow&, const TRow&) = default;
};

// A T account over the first `posted` transactions. Once every transaction
// is posted it is balanced: the c/d line on the side opposite the balance,
// the equal side totals (when above 0) and the b/d line ("1 Feb  Balance b/d
//  12,500 Dr") when the balance is not 0.
struct TAccount {
    QString heading;  // "Cash account"
    QList<TRow> debit;
    QList<TRow> credit;
    bool balanced = false;
    qint64 total = 0;     // shown under both sides when balanced and above 0
    QString broughtDown;  // empty for a balance of 0
    bool debitBalance = false;
};
TAccount tAccount(const Books& books, const QString& account, int posted);

// The machine as the exercise panel tells it, and as the lab reads it.
QString assetText(const Depreciation& dep);
QString assetReading(const Depreciation& dep);
// Every year's charge, accumulated depreciation and net book value.
QString scheduleReading(const Depreciation& dep);
// A year's working with its net book value line, as the working box shows it.
QString workingLine(const Depreciation& dep, int index);

// The five statement items, one bullet text each, in the panel's order.
QStringList itemBullets(const Reconciliation& rec);
QString itemsReading(const Reconciliation& rec);
QString reconciliationReading(const Reconciliation& rec);

} // namespace qb::accounting
