#pragma once

#include "quillbrook_desktop/screens/tools/frac.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qb::series {

// The fraction as a floating-point number, for placing and checking.
double toDouble(const Frac& f);
// The fraction's text with its minus written as "−" (U+2212).
QString showFrac(const Frac& f);
// f multiplied into 1 m times, exactly (1 when m is 0 or less).
Frac power(const Frac& f, int m);
// x ÷ y, exact; a zero y fails as Frac does ("zero denominator").
Frac over(const Frac& x, const Frac& y);
// showFrac, bracketed when negative: the factor of a product.
QString par(const Frac& f);
// showFrac, bracketed when negative or not whole: a base that carries a power.
QString base(const Frac& f);
// A whole number of 0 or more in subscript digits.
QString sub(int n);
// The ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th.
QString nth(int n);

// Two lines of working: a formula (in script markup) and its substitution.
struct Working {
    QString formula;
    QString substitution;
};

// An arithmetic progression a, a + d, a + 2d, ...
struct Ap {
    Frac a{0};
    Frac d{0};

    Frac term(int n) const;  // n from 1
    Frac sum(int n) const;
    Working termWorking(int n) const;
    Working sumWorking(int n) const;
};

// A geometric progression a, ar, ar², ...
struct Gp {
    Frac a{0};
    Frac r{0};

    Frac term(int n) const;
    Frac sum(int n) const;  // n·a when r is exactly 1
    bool converges() const; // −1 < r < 1
    std::optional<Frac> toInfinity() const;
    Working termWorking(int n) const;
    Working sumWorking(int n) const;
};

// n choose k by the running product; 0 outside 0..n.
std::int64_t choose(int n, int k);

// The expansion of (p + qx)ⁿ, q whole.
struct Binomial {
    Frac p{1};
    Frac q{1};
    int n = 1;

    Frac coefficient(int k) const;  // C(n, k)·p^(n−k)·q^k
    QString name() const;           // "(1 + 2x)⁵", "(3 − x)⁴"
    QString expansion() const;      // "1 + 10x + 40x² + ..."
};

// A practice question whose answer is an exact fraction: ten kinds on
// progressions and binomial coefficients.
struct SeriesQuestion : PracticeQuestion {
    static constexpr int kKinds = 10;
    Frac exact{0};

    static SeriesQuestion random(SeededRandom& rng, std::optional<int> previous);
    static SeriesQuestion make(int kind, SeededRandom& rng);

    // "−" read as "-", commas dropped, then read as a fraction, a
    // percentage or a number; right within |answer|·1e-9 + 0.005.
    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::series
