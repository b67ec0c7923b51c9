#include "quillbrook_desktop/screens/tools/chemistry/equation.h"

#include "quillbrook_desktop/screens/tools/elements.h"
#include "quillbrook_desktop/screens/tools/script_text.h"

#include <QRegularExpression>

namespace qb::chem {

namespace {

const QChar kArrow(0x2192);
const QChar kMinus(0x2212);

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }

// A run of plain digits as a 64-bit number; refuses one that does not fit.
std::int64_t digitsValue(QStringView digits) {
    std::int64_t value = 0;
    for (const QChar c : digits)
        if (__builtin_mul_overflow(value, std::int64_t{10}, &value) ||
            __builtin_add_overflow(value, std::int64_t{c.unicode() - '0'}, &value))
            throw ChemFormatError(tooLargeSentence());
    return value;
}

// The plain form of a superscript digit, "⁺" or "⁻"; null for anything else.
QChar plainOfSuperscript(QChar c) {
    switch (c.unicode()) {
    case 0x2070: return QLatin1Char('0');
    case 0x00B9: return QLatin1Char('1');
    case 0x00B2: return QLatin1Char('2');
    case 0x00B3: return QLatin1Char('3');
    case 0x207A: return QLatin1Char('+');
    case 0x207B: return QLatin1Char('-');
    default:
        if (c.unicode() >= 0x2074 && c.unicode() <= 0x2079) return QChar(u'4' + (c.unicode() - 0x2074));
        return QChar();
    }
}

// The length of the charge form that starts with the "^" at i (0 when none
// does): "^{…}", "^" digits and a sign, or "^" a sign and digits.
qsizetype chargeFormAt(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    if (i + 1 < n && s.at(i + 1) == QLatin1Char('{')) {
        const qsizetype close = s.indexOf(QLatin1Char('}'), i + 2);
        if (close >= 0) return close - i + 1;
    }
    qsizetype j = i + 1;
    while (j < n && isAsciiDigit(s.at(j))) ++j;
    if (j < n && isSign(s.at(j))) return j + 1 - i;
    if (i + 1 < n && isSign(s.at(i + 1))) {
        j = i + 2;
        while (j < n && isAsciiDigit(s.at(j))) ++j;
        if (j > i + 2) return j - i;
    }
    return 0;
}

// After "^": optional "{", digits, a sign, optional "}"; or optional "{", a
// sign, digits, optional "}".
std::optional<std::int64_t> readCharge(const QString& text) {
    static const QRegularExpression digitsFirst(QStringLiteral("^\\{?([0-9]*)([+-])\\}?$"));
    static const QRegularExpression signFirst(QStringLiteral("^\\{?([+-])([0-9]*)\\}?$"));
    QString digits;
    QChar sign;
    if (const auto m = digitsFirst.match(text); m.hasMatch()) {
        digits = m.captured(1);
        sign = m.captured(2).at(0);
    } else if (const auto m2 = signFirst.match(text); m2.hasMatch()) {
        sign = m2.captured(1).at(0);
        digits = m2.captured(2);
    } else {
        return std::nullopt;
    }
    const std::int64_t size = digits.isEmpty() ? 1 : digitsValue(digits);
    return sign == QLatin1Char('-') ? -size : size;
}

// "(aq)", "(s)", "(l)" or "(g)" in any letter case; the group is the letters.
const QRegularExpression& stateSymbol() {
    static const QRegularExpression re(QStringLiteral("\\((aq|s|l|g)\\)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Whether the digit at i follows a hydrate's dot: its full-size multiplier.
bool afterDot(const QString& s, qsizetype i) {
    qsizetype j = i - 1;
    while (j >= 0 && isAsciiDigit(s.at(j))) --j;
    if (j < 0) return false;
    const QChar c = s.at(j);
    return c == QLatin1Char('.') || c == QLatin1Char('*') || c == QChar(0x00B7);
}

QString elementName(const QString& symbol) {
    const auto& bySymbol = ElementInfo::bySymbol();
    const auto it = bySymbol.constFind(symbol);
    return it == bySymbol.constEnd() ? symbol : (*it)->name;
}

// Exact fractions of unbounded whole numbers, always in lowest terms with a
// positive denominator.
struct Q {
    mpz_class num;
    mpz_class den{1};

    Q() = default;
    Q(mpz_class n, mpz_class d) : num(std::move(n)), den(std::move(d)) {
        if (sgn(den) < 0) {
            num = -num;
            den = -den;
        }
        const mpz_class g = gcd(num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
    bool isZero() const { return sgn(num) == 0; }
    friend Q operator-(const Q& a, const Q& b) { return Q(a.num * b.den - b.num * a.den, a.den * b.den); }
    friend Q operator*(const Q& a, const Q& b) { return Q(a.num * b.num, a.den * b.den); }
    Q operator-() const {
        Q out = *this;
        out.num = -out.num;
        return out;
    }
};

mpz_class wide(std::int64_t v) {
    mpz_class out;
    mpz_set_si(out.get_mpz_t(), static_cast<long>(v));
    return out;
}

QString mpzText(const mpz_class& v) { return QString::fromStdString(v.get_str()); }

} // namespace

QString unreadableEquationSentence() { return QStringLiteral("Part of this equation could not be read: check the formulas"); }

QString chargeText(std::int64_t charge) {
    if (charge == 0) return {};
    const quint64 size = charge < 0 ? quint64(0) - quint64(charge) : quint64(charge);
    const QString digits = size == 1 ? QString() : QString::number(size);
    return superscript(QString(digits + (charge < 0 ? QLatin1Char('-') : QLatin1Char('+'))));
}

QString Species::pretty() const {
    QString out;
    // A group that reads as a state symbol ("(S)", sulphur typed with spaces
    // inside its brackets) takes square brackets, so the display form typed
    // again is the same substance.
    const QString s = QString(formula).replace(stateSymbol(), QStringLiteral("[\\1]"));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char('*')) {
            out += QChar(0x00B7);
        } else if (isAsciiDigit(c) && i >= 1 &&
                   (s.at(i - 1).isLetter() || s.at(i - 1) == QLatin1Char(')') || s.at(i - 1) == QLatin1Char(']') ||
                    isAsciiDigit(s.at(i - 1))) &&
                   !afterDot(s, i)) {
            out += subscript(QString(c));
        } else {
            out += c;
        }
    }
    return out + chargeText(charge);
}

Species Species::parse(const QString& received) {
    // The state symbols go first, then the spaces: "( S )" is sulphur in
    // brackets, which the display form writes "[S]".
    QString text = received.trimmed();
    text.remove(stateSymbol());
    text.removeIf([](QChar c) { return c.isSpace(); });

    // A charge written in superscript at the end becomes its "^" form.
    qsizetype tail = text.size();
    while (tail > 0 && !plainOfSuperscript(text.at(tail - 1)).isNull()) --tail;
    if (tail < text.size()) {
        QString plain;
        for (qsizetype i = tail; i < text.size(); ++i) plain += plainOfSuperscript(text.at(i));
        text = text.left(tail) + QLatin1Char('^') + plain;
    }

    qsizetype lead = 0;
    while (lead < text.size() && isAsciiDigit(text.at(lead))) ++lead;
    text = text.mid(lead);
    if (text.isEmpty()) throw ChemFormatError(QStringLiteral("A substance is missing: look for two + signs together"));

    QString formula;
    std::int64_t charge = 0;
    if (const qsizetype caret = text.indexOf(QLatin1Char('^')); caret >= 0) {
        formula = text.left(caret);
        const auto read = readCharge(text.mid(caret + 1));
        if (!read)
            throw ChemFormatError(quoted(text.mid(caret)) + QStringLiteral(" is not a charge: write it like ^2+ or ^-"));
        charge = *read;
    } else {
        qsizetype run = text.size();
        const QChar last = text.back();
        if (isSign(last))
            while (run > 0 && text.at(run - 1) == last) --run;
        charge = std::int64_t(text.size() - run) * (last == QLatin1Char('-') ? -1 : 1);
        formula = text.left(run);
    }
    if (formula == QLatin1String("e") || formula == QLatin1String("e-")) return electron();
    if (formula.isEmpty()) throw ChemFormatError(quoted(received) + QStringLiteral(" has a charge but no formula"));
    return {formula, parseFormula(formula, &allSymbols()), charge};
}

QStringList splitSide(const QString& side) {
    QStringList out;
    QString current;
    const qsizetype n = side.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = side.at(i);
        if (c == QLatin1Char('^')) {
            if (const qsizetype length = chargeFormAt(side, i); length > 0) {
                current += side.mid(i, length);
                i += length - 1;
                continue;
            }
        }
        if (c == QLatin1Char('+')) {
            const bool charge = i > 0 && side.at(i - 1) != QLatin1Char(' ') && !current.trimmed().isEmpty() &&
                                (i + 1 == n || side.at(i + 1) == QLatin1Char(' ') || side.at(i + 1) == QLatin1Char('+') ||
                                 side.at(i + 1) == QLatin1Char('}'));
            if (!charge) {
                out << current.trimmed();
                current.clear();
                continue;
            }
        }
        current += c;
    }
    out << current.trimmed();
    if (out.size() == 1 && out.front().isEmpty()) return {};
    for (const QString& s : out)
        if (s.isEmpty()) throw ChemFormatError(QStringLiteral("A substance is missing: look for a + with nothing after it"));
    return out;
}

std::vector<mpz_class> nullVector(const std::vector<std::vector<std::int64_t>>& rows, int n) {
    const int r = int(rows.size());
    std::vector<std::vector<Q>> m(static_cast<std::size_t>(r), std::vector<Q>(static_cast<std::size_t>(n)));
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = Q(wide(rows[i][j]), 1);

    std::vector<int> pivots;
    int p = 0;
    for (int c = 0; c < n && p < r; ++c) {
        int found = -1;
        for (int i = p; i < r; ++i)
            if (!m[i][c].isZero()) {
                found = i;
                break;
            }
        if (found < 0) continue;
        std::swap(m[found], m[p]);
        const Q pivot = m[p][c];
        for (Q& e : m[p]) e = Q(e.num * pivot.den, e.den * pivot.num);
        for (int i = 0; i < r; ++i) {
            if (i == p || m[i][c].isZero()) continue;
            const Q f = m[i][c];
            for (int j = 0; j < n; ++j) m[i][j] = m[i][j] - f * m[p][j];
        }
        pivots.push_back(c);
        ++p;
    }

    std::vector<int> free;
    for (int c = 0; c < n; ++c)
        if (std::find(pivots.begin(), pivots.end(), c) == pivots.end()) free.push_back(c);
    if (free.empty()) throw ChemFormatError(QStringLiteral("This cannot be balanced: check the formulas"));
    if (free.size() > 1)
        throw ChemFormatError(QStringLiteral(
            "This balances in more than one way: it may be two reactions in one. Check the formulas, or split it"));

    const int f = free.front();
    std::vector<Q> x(static_cast<std::size_t>(n));
    x[f] = Q(1, 1);
    for (std::size_t i = 0; i < pivots.size(); ++i) x[pivots[i]] = -m[i][f];

    mpz_class l = 1;
    for (const Q& v : x) l = l * v.den / gcd(l, v.den);
    std::vector<mpz_class> out;
    out.reserve(x.size());
    for (const Q& v : x) out.push_back(v.num * (l / v.den));
    mpz_class g = 0;
    for (const mpz_class& v : out) g = gcd(g, v);
    for (mpz_class& v : out) v /= g;
    return out;
}

QString substanceLetter(int position) {
    const QChar letter(u'a' + position % 26);
    if (position < 26) return QString(letter);
    return letter + subscript(QString::number(position / 26));
}

std::vector<Species> Balanced::all() const {
    std::vector<Species> out = left;
    out.insert(out.end(), right.begin(), right.end());
    return out;
}

std::pair<mpz_class, mpz_class> Balanced::sides(int row) const {
    mpz_class l = 0, r = 0;
    const auto& entries = matrix[std::size_t(row)];
    for (std::size_t a = 0; a < entries.size(); ++a) {
        const mpz_class term = coefficients[a] * wide(entries[a]);
        if (a < left.size())
            l += term;
        else
            r -= term;
    }
    return {l, r};
}

QString Balanced::side(int row, int first, int end, int sign) const {
    QStringList terms;
    for (int a = first; a < end; ++a) {
        const mpz_class m = wide(matrix[std::size_t(row)][std::size_t(a)]) * sign;
        if (sgn(m) == 0) continue;
        const mpz_class size = abs(m);
        QString term = (size == 1 ? QString() : mpzText(size)) + substanceLetter(a);
        if (terms.isEmpty()) {
            if (sgn(m) < 0) term = kMinus + term;
        } else {
            term = (sgn(m) < 0 ? QString(kMinus) : QStringLiteral("+")) + QLatin1Char(' ') + term;
        }
        terms << term;
    }
    return terms.isEmpty() ? QStringLiteral("0") : terms.join(QLatin1Char(' '));
}

QStringList Balanced::equations() const {
    QStringList out;
    const int nl = int(left.size());
    const int n = nl + int(right.size());
    for (int row = 0; row < rows.size(); ++row) {
        const QString label = rows[row] == QLatin1String("charge") ? QStringLiteral("Charge") : rows[row];
        out << label + QStringLiteral(": ") + side(row, 0, nl, 1) + QStringLiteral(" = ") + side(row, nl, n, -1);
    }
    return out;
}

QString Balanced::text() const {
    const auto sideText = [this](const std::vector<Species>& species, std::size_t offset) {
        QStringList parts;
        for (std::size_t i = 0; i < species.size(); ++i) {
            const mpz_class& k = coefficients[offset + i];
            parts << (k == 1 ? QString() : mpzText(k)) + species[i].pretty();
        }
        return parts.join(QStringLiteral(" + "));
    };
    return sideText(left, 0) + QLatin1Char(' ') + kArrow + QLatin1Char(' ') + sideText(right, left.size());
}

Balanced balance(const QString& equation) {
    QString text = equation;
    text.replace(kMinus, QLatin1Char('-'));
    text.replace(QChar(0x2013), QLatin1Char('-'));
    for (const QString& arrow : {QStringLiteral("-->"), QStringLiteral("->"), QString(QChar(0x27F6)), QString(kArrow),
                                 QString(QChar(0x21CC)), QStringLiteral("<=>"), QStringLiteral("=>"), QStringLiteral("=")})
        text.replace(arrow, QString(kArrow));
    const QStringList pieces = text.split(kArrow);
    if (pieces.size() == 1) throw ChemFormatError(QStringLiteral("Put an arrow (-> or =) between the two sides"));
    if (pieces.size() > 2) throw ChemFormatError(QStringLiteral("Use only one arrow"));

    Balanced out;
    for (const QString& s : splitSide(pieces[0])) out.left.push_back(Species::parse(s));
    for (const QString& s : splitSide(pieces[1])) out.right.push_back(Species::parse(s));
    if (out.left.empty() || out.right.empty())
        throw ChemFormatError(QStringLiteral("Each side needs at least one substance"));
    const std::vector<Species> all = out.all();
    if (all.size() > std::size_t(kMaxSubstances))
        throw ChemFormatError(QStringLiteral("This equation has too many substances for this tool"));

    for (const Species& s : all)
        for (const auto& entry : s.counts.entries())
            if (!out.rows.contains(entry.first)) out.rows << entry.first;
    const auto onSide = [](const std::vector<Species>& side, const QString& symbol) {
        return std::any_of(side.begin(), side.end(), [&](const Species& s) { return s.counts.contains(symbol); });
    };
    for (const QString& symbol : out.rows) {
        const bool l = onSide(out.left, symbol);
        const bool r = onSide(out.right, symbol);
        if (l && r) continue;
        throw ChemFormatError(elementName(symbol) + QStringLiteral(" (") + symbol + QStringLiteral(") is on the ") +
                              (l ? QStringLiteral("left but not on the right") : QStringLiteral("right but not on the left")));
    }
    const bool ions = std::any_of(all.begin(), all.end(), [](const Species& s) { return s.charge != 0; });
    if (ions) out.rows << QStringLiteral("charge");

    const std::size_t nl = out.left.size();
    for (const QString& row : out.rows) {
        std::vector<std::int64_t> entries;
        for (std::size_t a = 0; a < all.size(); ++a) {
            const std::int64_t v = row == QLatin1String("charge") ? all[a].charge : all[a].counts.count(row);
            entries.push_back(a < nl ? v : -v);
        }
        out.matrix.push_back(std::move(entries));
    }

    out.coefficients = nullVector(out.matrix, int(all.size()));
    for (std::size_t a = 0; a < all.size(); ++a)
        if (sgn(out.coefficients[a]) == 0)
            throw ChemFormatError(all[a].formula + QStringLiteral(" takes no part: check it belongs in this equation"));
    QStringList wrong;
    for (std::size_t a = 0; a < all.size(); ++a)
        if (sgn(out.coefficients[a]) < 0) wrong << all[a].formula;
    if (!wrong.isEmpty())
        throw ChemFormatError(wrong.join(QStringLiteral(" and ")) +
                              (wrong.size() == 1 ? QStringLiteral(" seems") : QStringLiteral(" seem")) +
                              QStringLiteral(" to be on the wrong side"));
    return out;
}

} // namespace qb::chem
