#include "quillbrook_desktop/screens/tools/quadratic/quadratic_model.h"

#include <algorithm>
#include <cmath>

namespace qb::quadratic {
namespace {

using N = long long;

const QString kMinus = QStringLiteral("−");

bool whole(double x) { return std::isfinite(x) && x == std::round(x); }

// p = the nearest integer to x; whether p is a perfect square, and its root.
std::pair<N, bool> squareRoot(N p) {
    if (p < 0) return {0, false};
    const N s = std::llround(std::sqrt(double(p)));
    return {s, s * s == p};
}

QString digits(N v) { return v < 0 ? kMinus + QString::number(-v) : QString::number(v); }

// One term of the written equation: empty for 0; its sign by whether
// something is written before it; the coefficient 1 left out before "x".
QString term(double v, const QString& variable, bool first) {
    if (v == 0) return {};
    QString sign;
    if (v >= 0) sign = first ? QString() : QStringLiteral(" + ");
    else sign = first ? kMinus : QStringLiteral(" − ");
    const bool bare = variable == QLatin1String("x") && std::abs(v) == 1;
    return sign + (bare ? QString() : Quadratic::num(std::abs(v))) + variable;
}

} // namespace

std::vector<double> Quadratic::roots() const {
    if (a == 0) {
        if (b != 0) return {-c / b};
        return {};
    }
    const double d = discriminant();
    if (d < 0) return {};
    if (d == 0) return {-b / (2 * a)};
    const double r = std::sqrt(d);
    double x0 = (-b - r) / (2 * a);
    double x1 = (-b + r) / (2 * a);
    if (x1 < x0) std::swap(x0, x1);
    return {x0, x1};
}

QString Quadratic::num(double x) {
    if (std::isfinite(x) && std::abs(x) < 0.0005) return QStringLiteral("0");
    return fmt(x, 3);
}

long long Quadratic::gcd(long long x, long long y) {
    x = x < 0 ? -x : x;
    y = y < 0 ? -y : y;
    while (y != 0) {
        const long long t = x % y;
        x = y;
        y = t;
    }
    return x == 0 ? 1 : x;
}

QString Quadratic::equation() const {
    QString text;
    if (a != 0) {
        if (a < 0) text += kMinus;
        if (std::abs(a) != 1) text += num(std::abs(a));
        text += QStringLiteral("x²");
    }
    text += term(b, QStringLiteral("x"), text.isEmpty());
    text += term(c, QString(), text.isEmpty());
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString Quadratic::story() const {
    if (a == 0) return QStringLiteral("With a = 0 there is no x² term, so this is a straight line, not a quadratic.");
    const double d = discriminant();
    QString first;
    if (d > 0) first = QStringLiteral("b² − 4ac is positive, so the curve cuts the x-axis twice: two real roots.");
    else if (d == 0) first = QStringLiteral("b² − 4ac is zero, so the curve just touches the x-axis: one repeated root.");
    else first = QStringLiteral("b² − 4ac is negative, so the curve never meets the x-axis: no real roots.");
    const QString second = a > 0 ? QStringLiteral("a is positive: the curve opens upwards and the vertex is the lowest point.")
                                 : QStringLiteral("a is negative: the curve opens downwards and the vertex is the highest point.");
    return first + QLatin1Char(' ') + second;
}

QString Quadratic::rootsText() const {
    if (a != 0 && discriminant() < 0) return QStringLiteral("no real roots");
    const std::vector<double> r = roots();
    if (r.empty()) return QStringLiteral("—");
    if (r.size() == 1)
        return QStringLiteral("x = ") + num(r[0]) + (a != 0 ? QStringLiteral(" (twice)") : QString());
    QString text = QStringLiteral("x = ") + num(r[0]) + QStringLiteral(" or ") + num(r[1]);
    if (const auto surd = surdForm()) text += QLatin1Char('\n') + *surd;
    return text;
}

std::optional<QString> Quadratic::surdForm() const {
    const double d = discriminant();
    if (a == 0 || !(d > 0) || !whole(a) || !whole(b) || !whole(c)) return std::nullopt;
    const N p = std::llround(d);
    if (squareRoot(p).second) return std::nullopt;
    N g = p, l = 1;
    for (N t = 2; t * t <= g; ++t)
        while (g % (t * t) == 0) {
            g /= t * t;
            l *= t;
        }
    const QString radical = (l != 1 ? QString::number(l) : QString()) + QStringLiteral("√") + QString::number(g);
    return QStringLiteral("x = (") + num(-b) + QStringLiteral(" ± ") + radical + QStringLiteral(") ÷ ") + num(2 * a);
}

std::optional<QString> Quadratic::factorised() const {
    const double d = discriminant();
    if (a == 0 || d < 0 || !whole(a) || !whole(b) || !whole(c)) return std::nullopt;
    const auto [s, square] = squareRoot(std::llround(d));
    if (!square) return std::nullopt;
    const N A = std::llround(a), B = std::llround(b);
    // The two roots as fractions with positive denominators, the root
    // (−b − √d) ÷ 2a first.
    N p1 = A > 0 ? -B - s : B + s, q1 = A > 0 ? 2 * A : -2 * A;
    N p2 = A > 0 ? s - B : B - s, q2 = q1;
    const auto reduce = [](N& p, N& q) {
        const N g = gcd(p, q);
        p /= g;
        q /= g;
    };
    reduce(p1, q1);
    reduce(p2, q2);
    const N L = A / (q1 * q2);
    if (L * q1 * q2 != A) return std::nullopt;
    const QString lead = L == 1 ? QString() : L == -1 ? kMinus : digits(L);
    const auto factor = [](N p, N q) {
        QString f = QStringLiteral("(") + (q != 1 ? QString::number(q) : QString()) + QStringLiteral("x ") +
                    (p < 1 ? QStringLiteral("+") : QStringLiteral("−")) + QLatin1Char(' ') + QString::number(p < 0 ? -p : p) +
                    QStringLiteral(")");
        if (f.endsWith(QStringLiteral(" + 0)")) || f.endsWith(QStringLiteral(" − 0)"))) f = f.chopped(5) + QStringLiteral(")");
        return f;
    };
    return lead + factor(p1, q1) + factor(p2, q2);
}

std::vector<std::pair<QString, QString>> Quadratic::working() const {
    if (a == 0) {
        if (b != 0) return {{QStringLiteral("Straight line"), QStringLiteral("x = −c ÷ b = ") + num(-c / b)}};
        return {{QStringLiteral("Straight line"), QStringLiteral("y = ") + num(c)}};
    }
    const double d = discriminant();
    std::vector<std::pair<QString, QString>> lines;
    lines.emplace_back(QStringLiteral("Formula"), QStringLiteral("x = (−b ± √(b² − 4ac)) ÷ 2a"));
    lines.emplace_back(QStringLiteral("b² − 4ac"), QStringLiteral("(") + num(b) + QStringLiteral(")² − 4(") + num(a) +
                                                         QStringLiteral(")(") + num(c) + QStringLiteral(") = ") + num(d));
    if (d >= 0)
        lines.emplace_back(QStringLiteral("So"), QStringLiteral("x = (") + num(-b) + QStringLiteral(" ± √") + num(d) +
                                                     QStringLiteral(") ÷ ") + num(2 * a));
    const double hh = h();
    const double g = a * hh * hh + b * hh + c;
    // Written as on paper: no leading 1, no "(x − 0)", no "+ 0".
    const QString lead = num(a) == QLatin1String("1") ? QString() : num(a) == kMinus + QLatin1Char('1') ? kMinus : num(a);
    const QString square = num(std::abs(hh)) == QLatin1String("0")
                               ? QStringLiteral("x²")
                               : QStringLiteral("(x ") + (hh >= 0 ? kMinus : QStringLiteral("+")) + QLatin1Char(' ') +
                                     num(std::abs(hh)) + QStringLiteral(")²");
    const QString rest = num(std::abs(g)) == QLatin1String("0")
                             ? QString()
                             : QLatin1Char(' ') + (g >= 0 ? QStringLiteral("+") : kMinus) + QLatin1Char(' ') + num(std::abs(g));
    lines.emplace_back(QStringLiteral("Completing the square"), QStringLiteral("y = ") + lead + square + rest);
    if (const auto f = factorised()) lines.emplace_back(QStringLiteral("Factorised"), QStringLiteral("y = ") + *f);
    return lines;
}

PlotView quadraticWindow(const Quadratic& q) {
    std::vector<double> xs{0};
    for (double r : q.roots()) xs.push_back(r);
    if (q.a != 0) xs.push_back(q.h());
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    const double m = (*lo + *hi) / 2;
    const double d = std::max(1.5 * (*hi - *lo) / 2, 4.0);
    double ymin = 0, ymax = 0;
    for (int i = 0; i <= 100; ++i) {
        const double y = q.f(m - d + i * 2 * d / 100);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    if (q.a != 0) {
        const double k = q.k();
        const double o = std::max(1.3 * (std::abs(k) + std::abs(q.c)), 4.0);
        if (q.a > 0) {
            ymin = std::max(ymin, k - 2);
            ymax = std::min(ymax, k + o + 2);
        } else {
            ymin = std::max(ymin, k - o - 2);
            ymax = std::min(ymax, k + 2);
        }
        ymin = std::min(ymin, -2.0);
        ymax = std::max(ymax, 2.0);
    }
    const double margin = 0.12 * (ymax - ymin);
    return PlotView{m - d, m + d, ymin - margin, ymax + margin};
}

} // namespace qb::quadratic
