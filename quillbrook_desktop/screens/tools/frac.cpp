#include "quillbrook_desktop/screens/tools/frac.h"

#include "quillbrook/core/number_text.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include <charconv>

#include <limits>
#include <stdexcept>

namespace qb {

namespace {

using FracWide = __int128;
using FracUnsigned = unsigned __int128;

FracUnsigned magnitudeOf(FracWide v) { return v < 0 ? FracUnsigned(0) - FracUnsigned(v) : FracUnsigned(v); }

FracUnsigned gcdOf(FracUnsigned a, FracUnsigned b) {
    while (b != 0) {
        const FracUnsigned r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace

Frac::Frac(std::int64_t n, std::int64_t d) { *this = reduced(n, d); }

// Works on magnitudes, so neither INT64_MIN nor any sum or product of two
// 64-bit values (which all fit 127 bits) can overflow on the way.
Frac Frac::reduced(FracWide n, FracWide d) {
    if (d == 0) throw std::invalid_argument("zero denominator");
    const FracUnsigned g = gcdOf(magnitudeOf(n), magnitudeOf(d));  // > 0, as d != 0
    const FracUnsigned num = magnitudeOf(n) / g;
    const FracUnsigned den = magnitudeOf(d) / g;
    const bool negative = (n < 0) != (d < 0) && num != 0;
    // A negative numerator may reach -2^63; everything else stays below 2^63.
    constexpr FracUnsigned kMax = FracUnsigned(std::numeric_limits<std::int64_t>::max());
    if (num > kMax + (negative ? 1 : 0) || den > kMax) throw std::overflow_error("fraction too large");
    Frac f;
    f.n_ = std::int64_t(negative ? -FracWide(num) : FracWide(num));
    f.d_ = std::int64_t(den);
    return f;
}

namespace {

// A run of ASCII digits, with a leading "-" when `sign` allows it, read as a
// 64-bit whole number; none when it is anything else or out of range.
std::optional<std::int64_t> fracWhole(const QString& text, bool sign) {
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    const char* digits = sign && begin != end && *begin == '-' ? begin + 1 : begin;
    if (digits == end) return std::nullopt;
    for (const char* c = digits; c != end; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> Frac::parse(const QString& typed) {
    QString text = typed;
    text.remove(QLatin1Char(' '));
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString top = text.left(slash);
        const QString bottom = text.mid(slash + 1);
        const bool shaped = !top.isEmpty() && !bottom.isEmpty() && !bottom.contains(QLatin1Char('/')) &&
                            QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(top).hasMatch() &&
                            QRegularExpression(QStringLiteral("^[0-9]+$")).match(bottom).hasMatch();
        if (shaped) {
            const auto n = fracWhole(top, true);
            const auto d = fracWhole(bottom, false);
            if (!n || !d || *d == 0) return std::nullopt;
            return double(*n) / double(*d);
        }
    }
    static const QRegularExpression percent(QStringLiteral("^(-?[0-9]*\\.?[0-9]+)%$"));
    if (const auto m = percent.match(text); m.hasMatch()) {
        const auto v = readDecimal(m.capturedView(1));
        return v ? std::optional<double>(*v / 100) : std::nullopt;
    }
    return readDecimal(text);
}

QString Frac::toString() const {
    if (d_ == 1) return QString::number(n_);
    return QString::number(n_) + u'/' + QString::number(d_);
}

Frac operator+(const Frac& a, const Frac& b) {
    return Frac::reduced(FracWide(a.n_) * b.d_ + FracWide(b.n_) * a.d_, FracWide(a.d_) * b.d_);
}

Frac operator-(const Frac& a, const Frac& b) {
    return Frac::reduced(FracWide(a.n_) * b.d_ - FracWide(b.n_) * a.d_, FracWide(a.d_) * b.d_);
}

Frac operator*(const Frac& a, const Frac& b) {
    return Frac::reduced(FracWide(a.n_) * b.n_, FracWide(a.d_) * b.d_);
}

size_t qHash(const Frac& f, size_t seed) noexcept { return qHashMulti(seed, f.numerator(), f.denominator()); }

} // namespace qb
