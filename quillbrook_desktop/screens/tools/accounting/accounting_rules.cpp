#include "quillbrook_desktop/screens/tools/accounting/accounting_rules.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>

namespace qb::accounting {

QList<Account> choicesFor(const Books& books) {
    QList<Account> out = books.accounts();
    out.append({QStringLiteral("Stock"), AccountKind::Asset});
    out.append({QStringLiteral("Debtors"), AccountKind::Asset});
    out.append({QStringLiteral("Creditors"), AccountKind::Liability});
    // Names are unique, so a plain sort is stable enough.
    std::sort(out.begin(), out.end(), [](const Account& a, const Account& b) { return a.name < b.name; });
    return out;
}

std::optional<QString> postingFeedback(const Txn& txn, const QString& debit, const QString& credit) {
    const bool debitRight = debit == txn.debit.name;
    const bool creditRight = credit == txn.credit.name;
    if (debitRight && creditRight) return std::nullopt;
    QString lead;
    if (debitRight) {
        lead = QStringLiteral("The debit is right. ");
    } else if (creditRight) {
        lead = QStringLiteral("The credit is right. ");
    }
    return lead + txn.why;
}

TrialMarks markTrialRow(qint64 balance, QStringView drTyped, QStringView crTyped) {
    const bool debitSide = balance > 0;
    const QStringView sideBox = debitSide ? drTyped : crTyped;
    const QStringView otherBox = debitSide ? crTyped : drTyped;
    const qint64 want = balance < 0 ? -balance : balance;
    const bool sideWrong = parseNaira(sideBox) != std::optional<qint64>(want);
    const bool otherWrong = !otherBox.trimmed().isEmpty();
    return debitSide ? TrialMarks{sideWrong, otherWrong} : TrialMarks{otherWrong, sideWrong};
}

Verdict depreciationVerdict(QStringView typed, qint64 charge) {
    QString plain;
    plain.reserve(typed.size());
    for (const QChar c : typed)
        if (c != QChar(0x20A6) && c != u',' && !c.isSpace()) plain.append(c);
    const std::optional<double> value = qb::readDecimal(plain);
    if (!value) return Verdict::None;
    if (!std::isfinite(*value)) return Verdict::Wrong;
    return std::abs(*value - double(charge)) <= 1.0 ? Verdict::Right : Verdict::Wrong;
}

Verdict bankVerdict(QStringView typed, qint64 want) {
    return parseNaira(typed) == std::optional<qint64>(want) ? Verdict::Right : Verdict::Wrong;
}

} // namespace qb::accounting
