#include "quillbrook_desktop/screens/tools/bases/bases_model.h"

#include <QRegularExpression>

#include <algorithm>

namespace qb::bases {

namespace {

const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kMinus = QStringLiteral("−");

QString num(std::int64_t v) { return QString::number(v); }

// The digit values of a trimmed, upper-cased text, or none when a character
// is not a digit below b.
std::optional<std::vector<int>> digitsOf(const QString& text, int b) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty()) return std::nullopt;
    std::vector<int> out;
    for (QChar c : t) {
        const int d = int(kAlphabet.indexOf(c));
        // Only the sixteen digits of the tool's alphabet are digits.
        if (d < 0 || d >= 16 || d >= b) return std::nullopt;
        out.push_back(d);
    }
    return out;
}

struct Checked {
    std::optional<std::vector<int>> digits;
    bool big = false;
    std::int64_t value = 0;
};

Checked read(const QString& text, int b) {
    Checked r;
    r.digits = digitsOf(text, b);
    if (!r.digits) return r;
    if (!power(b, int(r.digits->size()) - 1)) {
        r.big = true;
        return r;
    }
    for (int d : *r.digits) {
        if (r.value > (kLargest - d) / b) {
            r.big = true;
            return r;
        }
        r.value = r.value * b + d;
    }
    return r;
}

QString digit(int v) { return kAlphabet.at(v); }

// A text's digits, upper-cased and reversed (units first).
QString reversedUpper(const QString& text) {
    QString t = text.trimmed().toUpper();
    std::reverse(t.begin(), t.end());
    return t;
}

int valueOf(QChar c) { return int(kAlphabet.indexOf(c)); }

} // namespace

QString toBase(std::int64_t value, int b) {
    if (value <= 0 || b < 2) return QStringLiteral("0");
    QString out;
    while (value > 0) {
        out.prepend(digit(int(value % b)));
        value /= b;
    }
    return out;
}

std::optional<std::int64_t> power(int b, int e) {
    if (e < 0) return std::nullopt;
    std::int64_t p = 1;
    for (int i = 0; i < e; ++i) {
        if (p > kLargest / b) return std::nullopt;
        p *= b;
    }
    return p;
}

std::optional<std::int64_t> fromBase(const QString& text, int b) {
    const Checked r = read(text, b);
    if (!r.digits || r.big) return std::nullopt;
    return r.value;
}

bool tooBig(const QString& text, int b) { return read(text, b).big; }

std::vector<PlaceValue> placeValues(const QString& text, int b) {
    const QString t = text.trimmed().toUpper();
    std::vector<PlaceValue> rows;
    for (int i = 0; i < t.size(); ++i) {
        const int place = int(t.size()) - i - 1;
        const std::optional<std::int64_t> p = power(b, place);
        const int d = std::max(0, valueOf(t.at(i)));
        if (!p || (d > 0 && *p > kLargest / d)) return {};
        rows.push_back({t.at(i), place, d * *p});
    }
    return rows;
}

std::vector<Rung> ladder(std::int64_t value, int b) {
    std::vector<Rung> rungs;
    while (value > 0) {
        rungs.push_back({value, value / b, value % b});
        value /= b;
    }
    return rungs;
}

std::vector<SumColumn> addColumns(const QString& first, const QString& second, int b) {
    const QString x = reversedUpper(first), y = reversedUpper(second);
    std::vector<SumColumn> columns;
    int carry = 0;
    for (int i = 0; i < std::max(x.size(), y.size()) || carry > 0; ++i) {
        const int dx = i < x.size() ? valueOf(x.at(i)) : 0;
        const int dy = i < y.size() ? valueOf(y.at(i)) : 0;
        const int e = dx + dy + carry;
        const int f = e % b, c = e / b;
        QStringList terms;
        if (i < x.size()) terms << QString(x.at(i));
        if (i < y.size()) terms << QString(y.at(i));
        if (carry > 0) terms << num(carry) + QStringLiteral(" (carried)");
        QString text = terms.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + num(e);
        if (e < b) text += QStringLiteral(": write ") + digit(f) + u'.';
        else
            text += QStringLiteral(" = ") + num(c) + QStringLiteral(" × ") + num(b) + QStringLiteral(" + ") + num(f) +
                    QStringLiteral(": write ") + digit(f) + QStringLiteral(", carry ") + num(c) + u'.';
        columns.push_back({carry, f, c, text});
        carry = c;
    }
    return columns;
}

std::vector<SumColumn> subtractColumns(const QString& first, const QString& second, int b) {
    const QString x = reversedUpper(first), y = reversedUpper(second);
    std::vector<SumColumn> columns;
    bool lent = false;
    for (int i = 0; i < x.size(); ++i) {
        const int dx = valueOf(x.at(i));
        const int dy = i < y.size() ? valueOf(y.at(i)) : 0;
        const int diff = lent ? dx - 1 : dx;
        const QString opening = lent ? QString(x.at(i)) + QStringLiteral(" ") + kMinus + QStringLiteral(" 1 (lent) = ") + num(diff)
                                     : num(diff);
        const bool borrow = diff < dy;
        const int d = borrow ? diff + b - dy : diff - dy;
        QString text;
        if (borrow)
            text = opening + QStringLiteral(" is less than ") + num(dy) + QStringLiteral(": borrow 1 from the next column, worth ") +
                   num(b) + QStringLiteral(" here. ") + num(diff) + QStringLiteral(" + ") + num(b) + QStringLiteral(" = ") +
                   num(diff + b) + QStringLiteral(", and ") + num(diff + b) + u' ' + kMinus + u' ' + num(dy) +
                   QStringLiteral(" = ") + num(d) + QStringLiteral(": write ") + digit(d) + u'.';
        else if (lent)
            text = opening + QStringLiteral("; ") + num(diff) + u' ' + kMinus + u' ' + num(dy) + QStringLiteral(" = ") + num(d) +
                   QStringLiteral(": write ") + digit(d) + u'.';
        else
            text = num(diff) + u' ' + kMinus + u' ' + num(dy) + QStringLiteral(" = ") + num(d) + QStringLiteral(": write ") +
                   digit(d) + u'.';
        columns.push_back({lent ? 1 : 0, d, borrow ? 1 : 0, text});
        lent = borrow;
    }
    return columns;
}

QString columnsResult(const std::vector<SumColumn>& columns) {
    QString out;
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) out += digit(it->written);
    static const QRegularExpression leading(QStringLiteral("^0+(?=.)"));
    out.remove(leading);
    return out.isEmpty() ? QStringLiteral("0") : out;
}

std::optional<FoundBase> findBase(const QString& digits, std::int64_t value) {
    const QString t = digits.trimmed().toUpper();
    if (t.isEmpty()) return std::nullopt;
    int m = 0;
    for (QChar c : t) {
        const int d = valueOf(c);
        if (d < 0 || d >= 16) return std::nullopt;
        m = std::max(m, d);
    }
    QStringList terms;
    for (int i = 0; i < t.size(); ++i) {
        const int d = valueOf(t.at(i));
        const int e = int(t.size()) - i - 1;
        if (d == 0) continue;
        const QString coefficient = d == 1 && e >= 1 ? QString() : num(d);
        terms << (e >= 2 ? coefficient + QStringLiteral("x^{") + num(e) + u'}' : e == 1 ? coefficient + u'x' : num(d));
    }
    for (int x = std::max(m + 1, 2); x <= 36; ++x) {
        if (fromBase(t, x) != value) continue;
        QStringList worths;
        for (const PlaceValue& row : placeValues(t, x)) worths << num(row.worth);
        return FoundBase{x,
                         {terms.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + num(value),
                          QStringLiteral("x must be more than ") + num(m) + QStringLiteral(", the biggest digit."),
                          QStringLiteral("x = ") + num(x) + QStringLiteral(": ") + worths.join(QStringLiteral(" + ")) +
                              QStringLiteral(" = ") + num(value)}};
    }
    return std::nullopt;
}

QString reduceText(std::int64_t a, std::int64_t modulus) {
    const std::int64_t r = ((a % modulus) + modulus) % modulus;
    const std::int64_t q = (a - r) / modulus;
    if (a >= 0 && a < modulus) return num(a) + QStringLiteral(" is already less than ") + num(modulus);
    return num(a) + QStringLiteral(" = ") + num(q) + QStringLiteral(" × ") + num(modulus) + QStringLiteral(" + ") + num(r) +
           QStringLiteral(", so ") + num(a) + QStringLiteral(" ≡ ") + num(r) + QStringLiteral(" (mod ") + num(modulus) + u')';
}

QString modOpName(ModOp op) {
    switch (op) {
    case ModOp::Add: return QStringLiteral("add");
    case ModOp::Subtract: return QStringLiteral("subtract");
    case ModOp::Multiply: return QStringLiteral("multiply");
    }
    return {};
}

std::optional<ModOp> modOpNamed(const QString& name) {
    for (ModOp op : {ModOp::Add, ModOp::Subtract, ModOp::Multiply})
        if (modOpName(op) == name) return op;
    return std::nullopt;
}

QString modOpSign(ModOp op) {
    switch (op) {
    case ModOp::Add: return QStringLiteral("+");
    case ModOp::Subtract: return kMinus;
    case ModOp::Multiply: return QStringLiteral("×");
    }
    return {};
}

std::int64_t modRaw(ModOp op, std::int64_t a, std::int64_t b) {
    switch (op) {
    case ModOp::Add: return a + b;
    case ModOp::Subtract: return a - b;
    case ModOp::Multiply: return a * b;
    }
    return 0;
}

std::int64_t modApply(ModOp op, std::int64_t a, std::int64_t b, std::int64_t modulus) {
    const std::int64_t r = modRaw(op, a, b) % modulus;
    return (r + modulus) % modulus;
}

} // namespace qb::bases
