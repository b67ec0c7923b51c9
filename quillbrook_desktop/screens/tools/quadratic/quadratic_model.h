#pragma once

#include "quillbrook_desktop/screens/tools/plot.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The quadratic explorer's model, without widgets: y = ax² + bx + c, its
// roots and vertex, the texts the explorer shows and the graph's window.
namespace qb::quadratic {

struct Quadratic {
    double a = 0;
    double b = 0;
    double c = 0;

    double f(double x) const { return a * x * x + b * x + c; }
    double discriminant() const { return b * b - 4 * a * c; }
    // The axis −b ÷ 2a and the vertex height f(h); only meaningful when a ≠ 0.
    double h() const { return -b / (2 * a); }
    double k() const { return f(h()); }
    // The real roots, ascending, computed exactly (no tolerance): one for a
    // line with b ≠ 0 or a zero discriminant, none for D < 0 or a = b = 0.
    std::vector<double> roots() const;

    // The number text: fmt at three places with "−" (U+2212).
    static QString num(double x);
    // Euclid's greatest common divisor; gcd(x, 0) = |x|, and 1 when both are 0.
    static long long gcd(long long x, long long y);

    QString equation() const;     // "x² − 5x + 6"; "0" when all three are zero
    QString story() const;
    QString rootsText() const;    // may hold a second line: the surd form
    std::optional<QString> surdForm() const;
    std::optional<QString> factorised() const;
    std::vector<std::pair<QString, QString>> working() const;
};

// The graph's world window, whatever the canvas: the interesting x
// (0, the roots, the vertex) in the middle two thirds and at least 8 wide;
// y from 101 samples with the arms held near the vertex, at least −2 … 2,
// and 12 % margins.
PlotView quadraticWindow(const Quadratic& q);

} // namespace qb::quadratic
