#pragma once

#include "quillbrook_desktop/screens/tools/accounting/accounting_model.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How the accounting lab marks what the learner does, without widgets: the
// screen keeps the boxes and pickers and asks these rules for the verdicts.
namespace qb::accounting {

enum class Verdict { None, Right, Wrong };

// The accounts offered in the Debit and Credit pickers: the month's accounts
// and three that no transaction uses (Stock, Debtors, Creditors), sorted by
// name in code-unit order.
QList<Account> choicesFor(const Books& books);

// Posting `debit` and `credit` (account names) for `txn`: nothing when both
// are right, else the feedback shown after "Not quite. " ("The debit is
// right. " or "The credit is right. " when one side matches, then the
// transaction's explanation).
std::optional<QString> postingFeedback(const Txn& txn, const QString& debit, const QString& credit);

// The marks of one trial balance row while it is checked: the box of the
// balance's side must read the absolute balance, the other must be empty.
struct TrialMarks {
    bool drWrong = false;
    bool crWrong = false;
    bool right() const { return !drWrong && !crWrong; }
};
TrialMarks markTrialRow(qint64 balance, QStringView drTyped, QStringView crTyped);

// A depreciation answer: "₦", "," and white space dropped, then read as a
// decimal; no verdict when that is not a number, right within ₦1 of the
// charge, wrong otherwise (a non-finite value included).
Verdict depreciationVerdict(QStringView typed, qint64 charge);

// A reconciliation answer: right only when it reads exactly `want`; an empty
// or unreadable box is wrong.
Verdict bankVerdict(QStringView typed, qint64 want);

} // namespace qb::accounting
