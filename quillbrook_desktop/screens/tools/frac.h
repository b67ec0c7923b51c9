#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>

namespace qb {

// An exact fraction of two 64-bit whole numbers, always in lowest terms with
// a positive denominator (zero is 0/1), so equal values have equal fields.
// Sums and products are formed in 128 bits and reduced before they are
// stored: a result is exact or fails, never wraps.
class Frac {
public:
    // Throws std::invalid_argument("zero denominator") for d == 0, and
    // std::overflow_error("fraction too large") when the reduced fraction
    // does not fit 64 bits (INT64_MIN / -1).
    // Not explicit: a whole number is a fraction (Frac(1, 2) + 1).
    Frac(std::int64_t n, std::int64_t d = 1);

    std::int64_t numerator() const { return n_; }
    std::int64_t denominator() const { return d_; }

    // Reads a typed answer as a number, never failing: "a/b" (an optional
    // "-" on a only; none when b is 0 or either part does not fit 64 bits),
    // a percentage ("12.5%"), or a plain decimal ("0.75", "-1e3"). Spaces
    // are ignored; anything else (commas, "inf", letters) gives none.
    static std::optional<double> parse(const QString& typed);

    // The numerator alone when the denominator is 1, else "n/d".
    QString toString() const;

    friend Frac operator+(const Frac& a, const Frac& b);
    friend Frac operator-(const Frac& a, const Frac& b);
    friend Frac operator*(const Frac& a, const Frac& b);
    friend bool operator==(const Frac&, const Frac&) = default;

private:
    static Frac reduced(__int128 n, __int128 d);
    Frac() = default;

    std::int64_t n_ = 0;
    std::int64_t d_ = 1;
};

size_t qHash(const Frac& f, size_t seed = 0) noexcept;

} // namespace qb

template <>
struct std::hash<qb::Frac> {
    size_t operator()(const qb::Frac& f) const noexcept { return qb::qHash(f); }
};
