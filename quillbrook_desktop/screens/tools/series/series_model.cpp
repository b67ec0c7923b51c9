#include "quillbrook_desktop/screens/tools/series/series_model.h"

#include "quillbrook_desktop/screens/tools/script_text.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace qb::series {
namespace {

const QString kMinus = QStringLiteral("\u2212");

QString num(long long n) { return QString::number(n); }

// The first three terms "T1, T2, T3, ..." of a progression.
template <typename P>
QString firstThree(const P& p) {
    return showFrac(p.term(1)) + QStringLiteral(", ") + showFrac(p.term(2)) + QStringLiteral(", ") +
           showFrac(p.term(3)) + QStringLiteral(", ...");
}

SeriesQuestion question(int kind, QString text, const Frac& answer, QStringList working) {
    SeriesQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.exact = answer;
    q.answer = toDouble(answer);
    q.working = std::move(working);
    return q;
}

} // namespace

double toDouble(const Frac& f) { return double(f.numerator()) / double(f.denominator()); }

QString showFrac(const Frac& f) {
    QString text = f.toString();
    const qsizetype at = text.indexOf(u'-');
    if (at >= 0) text.replace(at, 1, kMinus);
    return text;
}

Frac power(const Frac& f, int m) {
    Frac out{1};
    for (int i = 0; i < m; ++i) out = out * f;
    return out;
}

Frac over(const Frac& x, const Frac& y) { return x * Frac(y.denominator(), y.numerator()); }

QString par(const Frac& f) {
    return f.numerator() < 0 ? QStringLiteral("(") + showFrac(f) + QStringLiteral(")") : showFrac(f);
}

QString base(const Frac& f) {
    return f.numerator() < 0 || f.denominator() != 1 ? QStringLiteral("(") + showFrac(f) + QStringLiteral(")")
                                                     : showFrac(f);
}

QString sub(int n) {
    QString out = QString::number(n);
    for (QChar& c : out) c = QChar(0x2080 + (c.unicode() - u'0'));
    return out;
}

QString nth(int n) {
    const int hundred = std::abs(n) % 100, ten = std::abs(n) % 10;
    const char* tail = "th";
    if (hundred < 11 || hundred > 13) {
        if (ten == 1) tail = "st";
        else if (ten == 2) tail = "nd";
        else if (ten == 3) tail = "rd";
    }
    return QString::number(n) + QLatin1String(tail);
}

Frac Ap::term(int n) const { return a + Frac(n - 1) * d; }

Frac Ap::sum(int n) const { return Frac(n, 2) * (Frac(2) * a + Frac(n - 1) * d); }

Working Ap::termWorking(int n) const {
    return {QStringLiteral("T_{n} = a + (n − 1)d"),
            QStringLiteral("T") + sub(n) + QStringLiteral(" = ") + showFrac(a) + QStringLiteral(" + ") + num(n - 1) +
                QStringLiteral(" × ") + par(d) + QStringLiteral(" = ") + showFrac(term(n))};
}

Working Ap::sumWorking(int n) const {
    return {QStringLiteral("S_{n} = n/2 × (2a + (n − 1)d)"),
            QStringLiteral("S") + sub(n) + QStringLiteral(" = ") + num(n) + QStringLiteral("/2 × (2 × ") + par(a) +
                QStringLiteral(" + ") + num(n - 1) + QStringLiteral(" × ") + par(d) + QStringLiteral(") = ") +
                showFrac(sum(n))};
}

Frac Gp::term(int n) const { return a * power(r, n - 1); }

Frac Gp::sum(int n) const {
    if (r == Frac(1)) return Frac(n) * a;
    return over(a * (power(r, n) - Frac(1)), r - Frac(1));
}

bool Gp::converges() const { return std::abs(r.numerator()) < r.denominator(); }

std::optional<Frac> Gp::toInfinity() const {
    if (!converges()) return std::nullopt;
    return over(a, Frac(1) - r);
}

Working Gp::termWorking(int n) const {
    return {QStringLiteral("T_{n} = ar^{n−1}"),
            QStringLiteral("T") + sub(n) + QStringLiteral(" = ") + showFrac(a) + QStringLiteral(" × ") + base(r) +
                sup(n - 1) + QStringLiteral(" = ") + showFrac(term(n))};
}

Working Gp::sumWorking(int n) const {
    const QString head = QStringLiteral("S") + sub(n) + QStringLiteral(" = ") + showFrac(a);
    if (converges())
        return {QStringLiteral("S_{n} = a(1 − r^{n}) ÷ (1 − r), as r is between −1 and 1"),
                head + QStringLiteral(" × (1 − ") + base(r) + sup(n) + QStringLiteral(") ÷ (1 − ") + par(r) +
                    QStringLiteral(") = ") + showFrac(sum(n))};
    return {QStringLiteral("S_{n} = a(r^{n} − 1) ÷ (r − 1)"),
            head + QStringLiteral(" × (") + base(r) + sup(n) + QStringLiteral(" − 1) ÷ (") + showFrac(r) +
                QStringLiteral(" − 1) = ") + showFrac(sum(n))};
}

std::int64_t choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    std::int64_t c = 1;
    for (int m = 1; m <= k; ++m) c = c * (n - k + m) / m;
    return c;
}

Frac Binomial::coefficient(int k) const {
    if (k < 0 || k > n) return Frac(0);
    return Frac(choose(n, k)) * power(p, n - k) * power(q, k);
}

QString Binomial::name() const {
    const std::int64_t size = std::abs(q.numerator());
    return QStringLiteral("(") + showFrac(p) + (q.numerator() < 0 ? QStringLiteral(" − ") : QStringLiteral(" + ")) +
           (size == 1 ? QString() : QString::number(size)) + QStringLiteral("x)") + sup(n);
}

QString Binomial::expansion() const {
    QString text;
    for (int i = 0; i <= n; ++i) {
        const Frac c = coefficient(i);
        if (c.numerator() == 0) continue;
        const bool negative = c.numerator() < 0;
        const Frac m(std::abs(c.numerator()), c.denominator());
        const QString powerText = i == 0 ? QString() : i == 1 ? QStringLiteral("x") : QStringLiteral("x") + sup(i);
        const QString coefficientText = m == Frac(1) && i > 0 ? QString() : m.toString();
        if (text.isEmpty()) text += negative ? kMinus : QString();
        else text += negative ? QStringLiteral(" − ") : QStringLiteral(" + ");
        text += coefficientText + powerText;
    }
    return text;
}

SeriesQuestion SeriesQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

SeriesQuestion SeriesQuestion::make(int kind, SeededRandom& rng) {
    const QString comma = QStringLiteral(", ");
    switch (kind) {
    case 0: {
        const Ap ap{Frac(int(rng.nextInt(26)) - 10), Frac(pick(rng, {-4, -3, -2, 2, 3, 4, 5, 6, 7}))};
        const int n = int(rng.nextInt(18)) + 8;
        const Working w = ap.termWorking(n);
        return question(kind,
                        QStringLiteral("Find the ") + nth(n) + QStringLiteral(" term of the arithmetic progression ") +
                            firstThree(ap),
                        ap.term(n),
                        {QStringLiteral("a = ") + showFrac(ap.a) + QStringLiteral(" and d = ") + showFrac(ap.term(2)) +
                             QStringLiteral(" − ") + par(ap.a) + QStringLiteral(" = ") + showFrac(ap.d),
                         w.formula, w.substitution});
    }
    case 1: {
        const Frac a(int(rng.nextInt(12)) + 1);
        const Frac d(int(rng.nextInt(5)) + 2);
        const Ap ap{a, d};
        const int n = pick(rng, {10, 12, 15, 20, 25, 30});
        const Working w = ap.sumWorking(n);
        return question(kind,
                        QStringLiteral("Find the sum of the first ") + num(n) +
                            QStringLiteral(" terms of the arithmetic progression ") + firstThree(ap),
                        ap.sum(n),
                        {QStringLiteral("a = ") + showFrac(a) + QStringLiteral(" and d = ") + showFrac(d), w.formula,
                         w.substitution});
    }
    case 2: {
        const Frac a(int(rng.nextInt(16)) - 5);
        const Frac d(pick(rng, {-3, -2, 2, 3, 4, 5}));
        const int e = int(rng.nextInt(3));
        const int f = int(rng.nextInt(4));
        const bool askD = rng.nextBool();
        const Ap ap{a, d};
        const int i = e + 2, j = i + f + 3;
        const Frac ti = ap.term(i), tj = ap.term(j);
        QStringList working{
            QStringLiteral("a + ") + num(i - 1) + QStringLiteral("d = ") + showFrac(ti) + QStringLiteral(" and a + ") +
                num(j - 1) + QStringLiteral("d = ") + showFrac(tj),
            QStringLiteral("Subtracting: ") + num(j - i) + QStringLiteral("d = ") + showFrac(tj - ti) +
                QStringLiteral(", so d = ") + showFrac(d)};
        if (!askD)
            working << QStringLiteral("a = ") + showFrac(ti) + QStringLiteral(" − ") + num(i - 1) +
                           QStringLiteral(" × ") + par(d) + QStringLiteral(" = ") + showFrac(a);
        return question(kind,
                        QStringLiteral("The ") + nth(i) + QStringLiteral(" term of an arithmetic progression is ") +
                            showFrac(ti) + QStringLiteral(" and the ") + nth(j) + QStringLiteral(" term is ") +
                            showFrac(tj) + QStringLiteral(". Find ") +
                            (askD ? QStringLiteral("the common difference") : QStringLiteral("the first term")) +
                            QStringLiteral("."),
                        askD ? d : a, working);
    }
    case 3: {
        const Frac a(int(rng.nextInt(12)) + 1);
        const Frac d(int(rng.nextInt(6)) + 2);
        const int n = int(rng.nextInt(31)) + 10;
        const Ap ap{a, d};
        const Frac last = ap.term(n);
        return question(kind,
                        QStringLiteral("How many terms are there in the arithmetic progression ") +
                            showFrac(ap.term(1)) + comma + showFrac(ap.term(2)) + comma + showFrac(ap.term(3)) +
                            QStringLiteral(", ..., ") + showFrac(last) + QStringLiteral("?"),
                        Frac(n),
                        {QStringLiteral("The last term is a + (n − 1)d: ") + showFrac(a) +
                             QStringLiteral(" + (n − 1) × ") + showFrac(d) + QStringLiteral(" = ") + showFrac(last),
                         QStringLiteral("n − 1 = (") + showFrac(last) + QStringLiteral(" − ") + showFrac(a) +
                             QStringLiteral(") ÷ ") + showFrac(d) + QStringLiteral(" = ") + num(n - 1) +
                             QStringLiteral(", so n = ") + num(n)});
    }
    case 4: {
        const std::vector<std::pair<Frac, Frac>> choices{{2, 3},          {3, 2},   {5, 2},          {64, Frac(1, 2)},
                                                 {81, Frac(1, 3)}, {1, -2}, {128, Frac(-1, 2)}};
        const auto& [a, r] = pick(rng, choices);
        const int n = int(rng.nextInt(4)) + 5;
        const Gp gp{a, r};
        const Working w = gp.termWorking(n);
        return question(kind,
                        QStringLiteral("Find the ") + nth(n) + QStringLiteral(" term of the geometric progression ") +
                            firstThree(gp),
                        gp.term(n),
                        {QStringLiteral("a = ") + showFrac(a) + QStringLiteral(" and r = ") + showFrac(gp.term(2)) +
                             QStringLiteral(" ÷ ") + par(a) + QStringLiteral(" = ") + showFrac(r),
                         w.formula, w.substitution});
    }
    case 5: {
        const std::vector<std::pair<Frac, Frac>> choices{{3, 2}, {2, 3}, {1, 2}, {5, 2}, {4, 3}, {32, Frac(1, 2)}};
        const auto& [a, r] = pick(rng, choices);
        const int n = int(rng.nextInt(5)) + 4;
        const Gp gp{a, r};
        const Working w = gp.sumWorking(n);
        return question(kind,
                        QStringLiteral("Find the sum of the first ") + num(n) +
                            QStringLiteral(" terms of the geometric progression ") + firstThree(gp),
                        gp.sum(n),
                        {QStringLiteral("a = ") + showFrac(a) + QStringLiteral(" and r = ") + showFrac(r), w.formula,
                         w.substitution});
    }
    case 6: {
        const std::vector<std::pair<Frac, Frac>> choices{{18, Frac(1, 3)}, {12, Frac(1, 2)}, {1, Frac(-1, 2)}, {20, Frac(1, 4)},
                                                 {27, Frac(2, 3)}, {8, Frac(-1, 2)}, {45, Frac(1, 3)}};
        const auto& [a, r] = pick(rng, choices);
        const Gp gp{a, r};
        const Frac s = *gp.toInfinity();
        return question(kind,
                        QStringLiteral("Find the sum to infinity of the geometric progression ") + firstThree(gp), s,
                        {QStringLiteral("a = ") + showFrac(a) + QStringLiteral(" and r = ") + showFrac(r) +
                             QStringLiteral(": between −1 and 1, so the sum settles"),
                         QStringLiteral("S∞ = a ÷ (1 − r) = ") + showFrac(a) + QStringLiteral(" ÷ (1 − ") + par(r) +
                             QStringLiteral(") = ") + showFrac(s)});
    }
    case 7: {
        const Frac r(pick(rng, {2, 3, -2, -3}));
        const Frac a(int(rng.nextInt(5)) + 1);
        const Gp gp{a, r};
        const Frac t2 = gp.term(2), t5 = gp.term(5);
        const Frac cube = over(t5, t2);
        return question(kind,
                        QStringLiteral("The 2nd term of a geometric progression is ") + showFrac(t2) +
                            QStringLiteral(" and the 5th term is ") + showFrac(t5) +
                            QStringLiteral(". Find the common ratio."),
                        r,
                        {QStringLiteral("ar = ") + showFrac(t2) + QStringLiteral(" and ar") + sup(4) +
                             QStringLiteral(" = ") + showFrac(t5),
                         QStringLiteral("Dividing: r") + sup(3) + QStringLiteral(" = ") + showFrac(cube) +
                             QStringLiteral(", so r = ∛") + par(cube) + QStringLiteral(" = ") + showFrac(r)});
    }
    case 8: {
        const Frac q(pick(rng, {2, 3, -2, -1}));
        const int n = int(rng.nextInt(4)) + 4;
        const int k = int(rng.nextInt(std::uint32_t(std::min(4, n) - 1))) + 2;
        const Binomial b{Frac(1), q, n};
        const Frac c = b.coefficient(k);
        const QString nck = num(choose(n, k));
        return question(kind,
                        QStringLiteral("Find the coefficient of x") + sup(k) + QStringLiteral(" in the expansion of ") +
                            b.name() + QStringLiteral("."),
                        c,
                        {QStringLiteral("The term in x") + sup(k) + QStringLiteral(" is ") + num(n) +
                             QStringLiteral("C") + num(k) + QStringLiteral(" × 1") + sup(n - k) +
                             QStringLiteral(" × (") + showFrac(q) + QStringLiteral("x)") + sup(k),
                         QStringLiteral("Coefficient = ") + nck + QStringLiteral(" × ") + base(q) + sup(k) +
                             QStringLiteral(" = ") + nck + QStringLiteral(" × ") + par(power(q, k)) +
                             QStringLiteral(" = ") + showFrac(c)});
    }
    default: {
        const Frac p(pick(rng, {2, 3}));
        const int n = int(rng.nextInt(3)) + 4;
        const int t = int(rng.nextInt(std::uint32_t(n - 1))) + 2;
        const int k = t - 1;
        const Binomial b{p, Frac(1), n};
        const Frac c = b.coefficient(k);
        return question(9,
                        QStringLiteral("Find the coefficient of the ") + nth(t) +
                            QStringLiteral(" term in the expansion of ") + b.name() + QStringLiteral("."),
                        c,
                        {QStringLiteral("The ") + nth(t) + QStringLiteral(" term has r = ") + num(k) +
                             QStringLiteral(": ") + num(n) + QStringLiteral("C") + num(k) + QStringLiteral(" × ") +
                             showFrac(p) + sup(n - k) + QStringLiteral(" × x") + sup(k),
                         QStringLiteral("Coefficient = ") + num(choose(n, k)) + QStringLiteral(" × ") +
                             showFrac(power(p, n - k)) + QStringLiteral(" = ") + showFrac(c)});
    }
    }
}

bool SeriesQuestion::check(const QString& typed) const {
    QString text = typed;
    text.replace(kMinus, QStringLiteral("-"));
    text.remove(u',');
    const std::optional<double> read = Frac::parse(text);
    if (!read || !std::isfinite(*read)) return false;
    const double want = toDouble(exact);
    return std::abs(*read - want) <= std::abs(want) * 1e-9 + 0.005;
}

QString SeriesQuestion::answerText() const { return showFrac(exact); }

} // namespace qb::series
