#include "quillbrook_desktop/screens/tools/accounting/accounting_texts.h"

#include <algorithm>

namespace qb::accounting {

QString ledgerReading(const Books& books, int posted) {
    QStringList parts;
    for (const Account& a : books.accounts()) {
        if (books.ledger(a.name, posted).isEmpty()) continue;
        const qint64 b = books.balance(a.name, posted);
        parts.append(a.name + (b < 0 ? QStringLiteral(" Cr ") : QStringLiteral(" Dr ")) + _n(b < 0 ? -b : b));
    }
    return parts.isEmpty() ? QStringLiteral("nothing posted yet") : parts.join(QStringLiteral("; "));
}

QString transactionReading(const Books& books, int posted) {
    if (posted < 0 || posted >= books.txns.size())
        return "all " + QString::number(books.txns.size()) + " posted: the trial balance is next";
    const Txn& t = books.txns[posted];
    return QString::number(t.day) + " January: " + t.text;
}

QString rightEntryReading(const Books& books, int posted) {
    if (posted < 0 || posted >= books.txns.size()) return QStringLiteral("none left");
    const Txn& t = books.txns[posted];
    return "debit " + t.debit.name + ", credit " + t.credit.name + ". " + t.why;
}

QString trialBalanceReading(const Books& books, int posted, bool checked) {
    if (posted < books.txns.size()) return QStringLiteral("not reached yet");
    const TrialBalance tb = books.trialBalance();
    return "both columns total " + nairaAmount(tb.drTotal) + " (credits " + nairaAmount(tb.crTotal) + "); " +
           (checked ? QStringLiteral("checked") : QStringLiteral("not checked yet"));
}

TAccount tAccount(const Books& books, const QString& account, int posted) {
    TAccount t;
    t.heading = account + QStringLiteral(" account");
    qint64 debits = 0, credits = 0;
    for (const Posting& p : books.ledger(account, posted)) {
        (p.debit ? t.debit : t.credit).append({QString::number(p.day), p.other, _n(p.amount)});
        (p.debit ? debits : credits) += p.amount;
    }
    if (posted < books.txns.size()) return t;
    t.balanced = true;
    const qint64 b = debits - credits;
    const qint64 size = b < 0 ? -b : b;
    t.debitBalance = b > 0;
    if (b != 0) (b > 0 ? t.credit : t.debit).append({QStringLiteral("31"), QStringLiteral("Balance c/d"), _n(size), true});
    t.total = std::max(debits, credits);
    if (b != 0)
        t.broughtDown = QStringLiteral("1 Feb  Balance b/d  ") + _n(size) + (b > 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
    return t;
}

QString assetText(const Depreciation& dep) {
    if (dep.straight) {
        return "A machine was bought on 1 January for " + nairaAmount(dep.cost) + ". It is expected to last " +
               QString::number(dep.life) + " years, with a residual value of " + nairaAmount(dep.residual) +
               ". It is depreciated by the straight-line method.";
    }
    return "A machine was bought on 1 January for " + nairaAmount(dep.cost) + ". It is depreciated at " +
           QString::number(dep.rate) + "% a year by the reducing balance method.";
}

QString assetReading(const Depreciation& dep) {
    if (dep.straight) {
        return "cost " + nairaAmount(dep.cost) + ", residual " + nairaAmount(dep.residual) + ", " + QString::number(dep.life) +
               " years, straight line";
    }
    return "cost " + nairaAmount(dep.cost) + ", " + QString::number(dep.rate) + "% a year, reducing balance";
}

QString scheduleReading(const Depreciation& dep) {
    QStringList parts;
    const QList<ScheduleRow> rows = dep.schedule();
    for (int i = 0; i < rows.size(); ++i) {
        parts.append("year " + QString::number(i + 1) + ": " + _n(rows[i].charge) + ", accumulated " +
                     _n(rows[i].accumulated) + ", NBV " + _n(rows[i].bookValue));
    }
    return parts.join(QStringLiteral("; "));
}

QString workingLine(const Depreciation& dep, int index) {
    const QList<ScheduleRow> rows = dep.schedule();
    if (index < 0 || index >= rows.size()) return {};
    const qint64 start = index == 0 ? dep.cost : rows[index - 1].bookValue;
    return dep.working(index) + "; net book value " + _n(start) + QStringLiteral(" \u2212 ") + _n(rows[index].charge) +
           " = " + _n(rows[index].bookValue);
}

QStringList itemBullets(const Reconciliation& rec) {
    return {
        "Bank charges of " + nairaAmount(rec.charges) + ", not in the cash book.",
        "Insurance of " + nairaAmount(rec.standingOrder) + " paid by standing order, not in the cash book.",
        "Dividends of " + nairaAmount(rec.dividends) + " paid straight into the bank, not in the cash book.",
        "Cheques of " + nairaAmount(rec.unpresented) + " written but not yet presented to the bank.",
        "Lodgements of " + nairaAmount(rec.uncredited) + " not yet credited by the bank.",
    };
}

QString itemsReading(const Reconciliation& rec) {
    return "cash book " + nairaAmount(rec.cashBook) + " Dr; charges " + _n(rec.charges) + "; standing order " +
           _n(rec.standingOrder) + "; dividends " + _n(rec.dividends) + "; unpresented " + _n(rec.unpresented) +
           "; uncredited " + _n(rec.uncredited);
}

QString reconciliationReading(const Reconciliation& rec) {
    return "adjusted cash book " + nairaAmount(rec.adjusted()) + "; bank statement " + nairaAmount(rec.statement());
}

} // namespace qb::accounting
