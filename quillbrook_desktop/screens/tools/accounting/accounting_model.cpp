#include "quillbrook_desktop/screens/tools/accounting/accounting_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/core/seeded_random.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace qb::accounting {
namespace {

const QChar kMinus(0x2212);
const QChar kNaira(0x20A6);

std::uint32_t drawIndex(SeededRandom& rng, std::uint32_t n) { return rng.nextInt(n); }

} // namespace

QString _n(qint64 amount) { return qb::groupedText(double(amount), 0); }

QString nairaAmount(qint64 amount) { return QString(kNaira) + _n(amount); }

std::optional<qint64> parseNaira(QStringView typed) {
    std::string plain;
    plain.reserve(std::size_t(typed.size()));
    for (const QChar c : typed) {
        if (c == kNaira || c == u',' || c.isSpace()) continue;
        if (c == kMinus) {
            plain.push_back('-');
        } else if (c.unicode() < 0x80) {
            plain.push_back(char(c.unicode()));
        } else {
            return std::nullopt;
        }
    }
    const std::size_t digitsFrom = (!plain.empty() && plain.front() == '-') ? 1 : 0;
    if (plain.size() == digitsFrom) return std::nullopt;
    for (std::size_t i = digitsFrom; i < plain.size(); ++i) {
        if (plain[i] < '0' || plain[i] > '9') return std::nullopt;
    }
    qint64 value = 0;
    const char* end = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

qint64 drawThousands(SeededRandom& rng, qint64 lo, qint64 hi) {
    const qint64 steps = (std::max(hi, lo) - lo) / 1000 + 1;
    return lo + 1000 * qint64(drawIndex(rng, std::uint32_t(steps)));
}

Books Books::random(SeededRandom& rng) {
    static const char* const kBusinesses[] = {"Tolu Ventures", "Amaka Stores", "Ibrahim & Sons", "Funke Fabrics"};
    static const char* const kSuppliers[] = {"Chika Enterprises", "Musa Traders", "Adewale Stores", "Bisi Wholesale"};
    static const char* const kCustomers[] = {"Emeka Okafor", "Halima Bello", "Segun Ade", "Ngozi Eze"};

    Books books;
    books.business = QString::fromUtf8(kBusinesses[drawIndex(rng, 4)]);
    const Account supplier{QString::fromUtf8(kSuppliers[drawIndex(rng, 4)]), AccountKind::Liability};
    const Account customer{QString::fromUtf8(kCustomers[drawIndex(rng, 4)]), AccountKind::Asset};
    const qint64 P = drawThousands(rng, 40000, 90000);
    const qint64 RO = drawThousands(rng, 2000, P / 5);
    const qint64 R = drawThousands(rng, 10000, 40000);
    const qint64 owed = P - RO;
    const qint64 B = drawThousands(rng, R + owed + 80000, R + owed + 180000);
    const qint64 V = drawThousands(rng, 60000, B - R - owed - 10000);
    const qint64 C = drawThousands(rng, B + 80000, B + 250000);
    const qint64 CP = drawThousands(rng, 20000, 60000);
    const qint64 S = drawThousands(rng, 30000, 80000);
    const qint64 CS = drawThousands(rng, 20000, 60000);
    const qint64 RI = drawThousands(rng, 2000, S / 5);
    const qint64 W = drawThousands(rng, 5000, 20000);
    const qint64 D = drawThousands(rng, 3000, 15000);
    const qint64 DR = drawThousands(rng, 5000, S - RI);
    const qint64 CM = drawThousands(rng, 2000, 10000);

    const Account cash{QStringLiteral("Cash"), AccountKind::Asset};
    const Account capital{QStringLiteral("Capital"), AccountKind::Capital};
    const Account bank{QStringLiteral("Bank"), AccountKind::Asset};
    const Account purchases{QStringLiteral("Purchases"), AccountKind::Expense};
    const Account sales{QStringLiteral("Sales"), AccountKind::Income};
    const Account returnsOut{QStringLiteral("Returns outwards"), AccountKind::Income};
    const Account returnsIn{QStringLiteral("Returns inwards"), AccountKind::Expense};
    const Account rent{QStringLiteral("Rent"), AccountKind::Expense};
    const Account van{QStringLiteral("Motor van"), AccountKind::Asset};
    const Account wages{QStringLiteral("Wages"), AccountKind::Expense};
    const Account commission{QStringLiteral("Commission received"), AccountKind::Income};
    const Account drawings{QStringLiteral("Drawings"), AccountKind::Drawings};
    const QString& sup = supplier.name;
    const QString& cus = customer.name;

    books.txns = {
        {1, "Started business with " + nairaAmount(C) + " in cash.", cash, capital, C,
         "The owner's money coming in: debit Cash (it receives) and credit Capital (the owner gives)."},
        {2, "Paid " + nairaAmount(B) + " of the cash into the bank.", bank, cash, B,
         "Money moves from Cash to Bank: debit the account that receives (Bank), credit the one that gives (Cash)."},
        {4, "Bought goods on credit from " + sup + ", " + nairaAmount(P) + ".", purchases, supplier, P,
         "Goods bought for resale are Purchases (debit). On credit, the supplier is owed: credit " + sup + ", not Cash."},
        {6, "Bought goods for cash, " + nairaAmount(CP) + ".", purchases, cash, CP,
         "Goods for resale: debit Purchases. Paid in cash: credit Cash."},
        {9, "Sold goods on credit to " + cus + ", " + nairaAmount(S) + ".", customer, sales, S,
         "Sold on credit: the customer owes, so debit " + cus + "; credit Sales."},
        {11, "Returned goods to " + sup + ", " + nairaAmount(RO) + ".", supplier, returnsOut, RO,
         "Goods sent back to a supplier: we owe less, so debit " + sup + "; credit Returns outwards."},
        {13, cus + " returned goods, " + nairaAmount(RI) + ".", returnsIn, customer, RI,
         "Goods sent back to us: debit Returns inwards; the customer owes less, so credit " + cus + "."},
        {15, "Sold goods for cash, " + nairaAmount(CS) + ".", cash, sales, CS,
         "Cash received: debit Cash. Goods sold: credit Sales."},
        {17, "Paid rent by cheque, " + nairaAmount(R) + ".", rent, bank, R,
         "An expense: debit Rent. By cheque: credit Bank."},
        {19, "Bought a motor van by cheque, " + nairaAmount(V) + ".", van, bank, V,
         "A fixed asset, not goods for resale: debit Motor van (never Purchases). By cheque: credit Bank."},
        {21, "Paid " + sup + " by cheque, " + nairaAmount(owed) + ".", supplier, bank, owed,
         "Paying a creditor: we owe less, so debit " + sup + "; by cheque, credit Bank."},
        {24, cus + " paid " + nairaAmount(DR) + " in cash.", cash, customer, DR,
         "Cash received: debit Cash. The debtor owes less: credit " + cus + "."},
        {26, "Paid wages in cash, " + nairaAmount(W) + ".", wages, cash, W,
         "An expense: debit Wages. Paid in cash: credit Cash."},
        {28, "Received commission in cash, " + nairaAmount(CM) + ".", cash, commission, CM,
         "Cash received: debit Cash. Income: credit Commission received."},
        {30, "The owner took " + nairaAmount(D) + " cash for private use.", drawings, cash, D,
         "Taken out by the owner for private use: debit Drawings (not Wages, not Capital); credit Cash."},
    };
    return books;
}

QList<Account> Books::accounts() const {
    QList<Account> out;
    const auto add = [&out](const Account& a) {
        for (const Account& have : out)
            if (have.name == a.name) return;
        out.append(a);
    };
    for (const Txn& t : txns) {
        add(t.debit);
        add(t.credit);
    }
    return out;
}

QList<Posting> Books::ledger(const QString& account, int count) const {
    QList<Posting> out;
    const qsizetype n = std::clamp<qsizetype>(count, 0, txns.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Txn& t = txns[i];
        if (t.debit.name == account) out.append({t.day, t.credit.name, t.amount, true});
        if (t.credit.name == account) out.append({t.day, t.debit.name, t.amount, false});
    }
    return out;
}

qint64 Books::balance(const QString& account, int count) const {
    qint64 sum = 0;
    for (const Posting& p : ledger(account, count)) sum += p.debit ? p.amount : -p.amount;
    return sum;
}

TrialBalance Books::trialBalance() const {
    TrialBalance tb;
    for (const Account& a : accounts()) {
        const qint64 b = balance(a.name);
        if (b == 0) continue;
        TrialRow row{a, b > 0 ? b : 0, b < 0 ? -b : 0};
        tb.drTotal += row.dr;
        tb.crTotal += row.cr;
        tb.rows.append(row);
    }
    return tb;
}

Depreciation Depreciation::random(SeededRandom& rng, bool straight) {
    Depreciation d;
    d.cost = 200000 + 50000 * qint64(drawIndex(rng, 16));
    d.straight = straight;
    if (straight) {
        d.life = 4 + int(drawIndex(rng, 3));
        d.residual = 10000 * qint64(drawIndex(rng, 5));
        // Each step of 1000 moves the remainder on; the residue classes repeat
        // within `life` steps, so the loop is bounded by it.
        for (int step = 0; step < d.life && (d.cost - d.residual) % d.life != 0; ++step) d.residual += 1000;
    } else {
        static constexpr int kRates[] = {10, 15, 20, 25};
        d.rate = kRates[drawIndex(rng, 4)];
        d.residual = 0;
    }
    d.years = 3;
    return d;
}

QList<ScheduleRow> Depreciation::schedule() const {
    QList<ScheduleRow> rows;
    qint64 bookValue = cost;
    qint64 accumulated = 0;
    for (int y = 0; y < years; ++y) {
        qint64 charge = 0;
        if (straight) {
            charge = life > 0 ? (cost - residual) / life : 0;
        } else {
            // To the nearest naira, halves away from zero.
            const qint64 hundredths = qint64(rate) * bookValue;
            charge = (hundredths >= 0 ? hundredths + 50 : hundredths - 50) / 100;
        }
        accumulated += charge;
        bookValue -= charge;
        rows.append({charge, accumulated, bookValue});
    }
    return rows;
}

QString Depreciation::working(int index) const {
    const QList<ScheduleRow> rows = schedule();
    if (index < 0 || index >= rows.size()) return {};
    const qint64 charge = rows[index].charge;
    if (straight) {
        return "(" + _n(cost) + " " + kMinus + " " + _n(residual) + ") " + QChar(0x00F7) + " " +
               QString::number(life) + " = " + _n(charge) + " a year";
    }
    const qint64 start = index == 0 ? cost : rows[index - 1].bookValue;
    return QString::number(rate) + "% " + QChar(0x00D7) + " " + _n(start) + " = " + _n(charge);
}

Reconciliation Reconciliation::random(SeededRandom& rng) {
    Reconciliation r;
    r.cashBook = 60000 + 500 * qint64(drawIndex(rng, 161));
    r.charges = 500 + 500 * qint64(drawIndex(rng, 6));
    r.standingOrder = 2000 + 500 * qint64(drawIndex(rng, 13));
    r.dividends = 3000 + 500 * qint64(drawIndex(rng, 19));
    r.unpresented = 8000 + 500 * qint64(drawIndex(rng, 35));
    r.uncredited = 5000 + 500 * qint64(drawIndex(rng, 31));
    return r;
}

} // namespace qb::accounting
