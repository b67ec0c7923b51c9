#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace qb {

namespace {

constexpr char16_t kMinus = u'\u2212';
constexpr char16_t kNaira = u'\u20A6';
constexpr char16_t kDash = u'\u2014';

constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53: every integer below it is a double

// The shortest decimal that reads back as `a` (a finite, >= 0): its digits
// without leading or trailing zeros, and the power of ten of the first one.
struct Shortest {
    std::string digits;
    int exponent = 0;
};

Shortest shortest(double a) {
    std::array<char, 64> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific);
    const std::string_view text(buf.data(), std::size_t(res.ptr - buf.data()));
    const std::size_t e = text.find('e');
    Shortest out;
    for (char c : text.substr(0, e))
        if (c != '.') out.digits.push_back(c);
    std::string_view exp = text.substr(e + 1);
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), out.exponent);
    return out;
}

// round(a × 10^places) as decimal digits, for values where that product is
// not an exact small integer computation: beyond 2^53 or beyond the exact
// powers of ten. Rounds the shortest decimal form of `a` half away from zero,
// which is what a reader of that form expects.
std::string roundShortest(double a, int places) {
    const Shortest s = shortest(a);
    // a = 0.d1d2...dk × 10^(exponent + 1); keep the digits left of the place.
    const long long keep = (long long)s.exponent + 1 + places;
    if (keep >= (long long)s.digits.size()) return s.digits + std::string(std::size_t(keep) - s.digits.size(), '0');
    if (keep < 0) return "0";
    std::string kept = s.digits.substr(0, std::size_t(keep));
    if (s.digits[std::size_t(keep)] >= '5') {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9') kept[std::size_t(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[std::size_t(i)];
    }
    return kept.empty() ? "0" : kept;
}

// The digits of round(a × 10^places), half away from zero; a >= 0, finite.
std::string roundedDigits(double a, int places) {
    if (places >= 0 && places < int(kPow10.size())) {
        const double scaled = a * kPow10[std::size_t(places)];
        if (scaled < kExactIntegers) return std::to_string(std::uint64_t(std::round(scaled)));
    } else if (places < 0 && -places < int(kPow10.size())) {
        const double scaled = a / kPow10[std::size_t(-places)];
        if (scaled < kExactIntegers) return std::to_string(std::uint64_t(std::round(scaled)));
    }
    return roundShortest(a, places);
}

// A rounded value taken apart: sign, whole digits, decimals (no trailing zeros).
struct Parts {
    bool negative = false;
    std::string whole;
    std::string decimals;
};

// More places than any double has digits for change nothing; the cap keeps
// a silly argument from building a huge string.
constexpr int kMaxPlaces = 400;

Parts rounded(double v, int places) {
    places = std::clamp(places, -kMaxPlaces, kMaxPlaces);
    std::string r = roundedDigits(std::fabs(v), places);
    Parts p;
    p.negative = std::signbit(v) && r.find_first_not_of('0') != std::string::npos;
    if (places < 0) {
        if (r != "0") r.append(std::size_t(-places), '0');
        places = 0;
    }
    const std::size_t n = std::size_t(places);
    if (r.size() <= n) r.insert(0, n + 1 - r.size(), '0');
    p.whole = r.substr(0, r.size() - n);
    p.decimals = r.substr(r.size() - n);
    while (!p.decimals.empty() && p.decimals.back() == '0') p.decimals.pop_back();
    return p;
}

std::string grouped(const std::string& whole) {
    std::string out;
    out.reserve(whole.size() + whole.size() / 3);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(whole[i]);
    }
    return out;
}

QString join(const Parts& p, bool group, bool naira) {
    QString out;
    if (p.negative) out.append(QChar(kMinus));
    if (naira) out.append(QChar(kNaira));
    out.append(QString::fromLatin1(group ? grouped(p.whole) : p.whole));
    if (!p.decimals.empty()) out.append(u'.').append(QString::fromLatin1(p.decimals));
    return out;
}

QString notFinite() { return QString(QChar(kDash)); }

} // namespace

QString numberText(double v) {
    if (!std::isfinite(v)) return notFinite();
    if (v == 0) return QStringLiteral("0");
    const Shortest s = shortest(std::fabs(v));
    const int k = int(s.digits.size());
    const int n = s.exponent + 1;  // digits before the point
    std::string body;
    if (k <= n && n <= 21) {
        body = s.digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        body = s.digits.substr(0, std::size_t(n)) + '.' + s.digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        body = "0." + std::string(std::size_t(-n), '0') + s.digits;
    } else {
        body = s.digits.substr(0, 1);
        if (k > 1) body += '.' + s.digits.substr(1);
        body += s.exponent > 0 ? "e+" : "e-";
        body += std::to_string(std::abs(s.exponent));
    }
    QString out;
    if (v < 0) out.append(QChar(kMinus));
    out.append(QString::fromLatin1(body));
    return out;
}

QString fixedText(double v, int places) {
    if (!std::isfinite(v)) return notFinite();
    return join(rounded(v, std::max(places, 0)), false, false);
}

QString significantText(double v, int figures) {
    if (!std::isfinite(v)) return notFinite();
    if (v == 0) return QStringLiteral("0");
    const int exponent = shortest(std::fabs(v)).exponent;
    return join(rounded(v, std::clamp(figures, 1, kMaxPlaces) - 1 - exponent), false, false);
}

QString groupedText(double v, int places) {
    if (!std::isfinite(v)) return notFinite();
    return join(rounded(v, std::max(places, 0)), true, false);
}

QString nairaText(double v, int places) {
    if (!std::isfinite(v)) return notFinite();
    return join(rounded(v, std::max(places, 0)), true, true);
}

std::optional<double> readNumber(QStringView typed) {
    const QStringView s = typed.trimmed();
    const qsizetype n = s.size();
    qsizetype pos = 0;
    auto at = [&](qsizetype i) -> char16_t { return i < n ? s[i].unicode() : u'\0'; };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto isSign = [](char16_t c) { return c == u'-' || c == u'+' || c == kMinus; };

    bool negative = false;
    bool signSeen = false;
    auto takeSign = [&] {
        if (!signSeen && isSign(at(pos))) {
            negative = at(pos) != u'+';
            signSeen = true;
            ++pos;
        }
    };
    takeSign();
    if (at(pos) == kNaira) {
        ++pos;
        takeSign();
    }

    // Rebuilt as plain ASCII for from_chars, which ignores the locale.
    std::string clean;
    std::string whole;
    while (pos < n) {
        const char16_t c = at(pos);
        if (isDigit(c)) {
            whole.push_back(char(c));
        } else if (c == u',' && !whole.empty() && isDigit(at(pos + 1))) {
            // a separator between digits: dropped
        } else {
            break;
        }
        ++pos;
    }
    std::string decimals;
    if (at(pos) == u'.') {
        ++pos;
        while (isDigit(at(pos))) decimals.push_back(char(at(pos++)));
    }
    if (whole.empty() && decimals.empty()) return std::nullopt;
    clean = (whole.empty() ? "0" : whole) + (decimals.empty() ? "" : "." + decimals);

    if (at(pos) == u'e' || at(pos) == u'E') {
        ++pos;
        clean.push_back('e');
        if (isSign(at(pos))) {
            if (at(pos) != u'+') clean.push_back('-');
            ++pos;
        }
        if (!isDigit(at(pos))) return std::nullopt;
        while (isDigit(at(pos))) clean.push_back(char(at(pos++)));
    }
    if (pos != n) return std::nullopt;

    double value = 0;
    const auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> readDecimal(QStringView text) {
    const QStringView s = text.trimmed();
    const qsizetype n = s.size();
    qsizetype pos = 0;
    auto at = [&](qsizetype i) -> char16_t { return i < n ? s[i].unicode() : u'\0'; };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };

    bool negative = false;
    if (at(pos) == u'-' || at(pos) == u'+') negative = at(pos++) == u'-';

    // Rebuilt as plain ASCII for from_chars, which ignores the locale.
    std::string clean;
    int digits = 0;
    std::optional<long long> firstPlace;  // power of ten of the first significant digit, before the exponent
    int wholeDigits = 0;
    while (isDigit(at(pos))) {
        clean.push_back(char(at(pos++)));
        ++digits;
        ++wholeDigits;
    }
    if (at(pos) == u'.') {
        clean.push_back('.');
        ++pos;
        while (isDigit(at(pos))) {
            clean.push_back(char(at(pos++)));
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    // Where the first significant digit stands, to tell an overflow from an
    // underflow when the value leaves the range of doubles.
    {
        int place = wholeDigits - 1;
        for (char c : clean) {
            if (c == '.') continue;
            if (c != '0') {
                firstPlace = place;
                break;
            }
            --place;
        }
    }
    long long exponent = 0;
    if (at(pos) == u'e' || at(pos) == u'E') {
        ++pos;
        clean.push_back('e');
        bool expNegative = false;
        if (at(pos) == u'-' || at(pos) == u'+') {
            expNegative = at(pos) == u'-';
            if (expNegative) clean.push_back('-');
            ++pos;
        }
        if (!isDigit(at(pos))) return std::nullopt;
        while (isDigit(at(pos))) {
            exponent = std::min<long long>(exponent * 10 + (at(pos) - u'0'), 1'000'000'000LL);
            clean.push_back(char(at(pos++)));
        }
        if (expNegative) exponent = -exponent;
    }
    if (pos != n) return std::nullopt;

    double value = 0;
    const auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (res.ptr != clean.data() + clean.size()) return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // Outside the range of doubles: the nearest double is an infinity
        // or zero.
        value = firstPlace && exponent + *firstPlace > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace qb
