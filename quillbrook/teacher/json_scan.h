#pragma once

// The reading under the quick reads of stored records (question_scan.h,
// hand_in_scan.h): a cursor over JSON text that takes the values a list
// needs straight from the text, for a record kept in the plain form the
// program writes. Each step says whether the text went on as expected; a
// quick read gives up at the first that did not, and the record is then
// decoded in full, so that anything odd behaves as the full decode does.

#include "quillbrook/core/json.h"
#include "quillbrook/core/json_check.h"
#include "quillbrook/core/json_escape.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace qb::jsonscan {

constexpr int kMaxDepth = 64; // as deep as parseJson reads

// A number as the JSON parser keeps it: a token without a fraction or an
// exponent is an integer, any other a double.
struct Number {
    bool integer = false;
    qint64 whole = 0;
    double real = 0;
};

class Scan {
public:
    explicit Scan(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    // A scan of `text`, whose steps then take only what parseJson takes:
    // each follows JSON's grammar, refuses a number that is not finite as a
    // double and nesting deeper than the parser's; texts are taken as
    // UTF-8, so a text with any byte past ASCII is first checked whole
    // (none when it is not JSON).
    static std::optional<Scan> ofJson(QByteArrayView text) {
        if (!isAscii(text) && !isJsonText(text)) return std::nullopt;
        return Scan(text);
    }

    bool atEnd() {
        blanks();
        return p_ == end_;
    }
    bool take(char c) {
        blanks();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool peek(char c) {
        blanks();
        return p_ != end_ && *p_ == c;
    }
    bool atNumber() {
        blanks();
        return p_ != end_ && (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'));
    }
    bool word(std::string_view w) {
        blanks();
        if (std::size_t(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    // A key as it stands, without escapes.
    std::optional<std::string_view> key() {
        if (!take('"')) return std::nullopt;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            if (*p_ == '\\' || static_cast<unsigned char>(*p_) < 0x20) return std::nullopt;
            ++p_;
        }
        if (p_ == end_) return std::nullopt;
        return std::string_view(start, std::size_t(p_++ - start));
    }
    // A text, its escapes decoded.
    bool text(QString& out) { return readText(&out); }
    // A text, passed over.
    bool passText() { return readText(nullptr); }
    // A text or null (none).
    bool optText(std::optional<QString>& out) {
        if (word("null")) {
            out.reset();
            return true;
        }
        QString value;
        if (!text(value)) return false;
        out = std::move(value);
        return true;
    }
    // A whole number without a fraction or exponent that fits.
    bool whole(qint64& out) {
        blanks();
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        const char* start = p_;
        qint64 value = 0;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            if (p_ - start >= 18) return false;
            value = value * 10 + (*p_++ - '0');
        }
        if (p_ == start || (*start == '0' && p_ - start > 1)) return false;
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
        out = negative ? -value : value;
        return true;
    }
    // Any number, as the parser would keep it. An integer of more than 18
    // digits (kept exactly by the parser, or as a double past 64 bits) and a
    // double that does not read as a finite one are not taken.
    bool number(Number& out) {
        blanks();
        const char* start = p_;
        if (!passNumber()) return false;
        const std::string_view token(start, std::size_t(p_ - start));
        if (token.find_first_of(".eE") == std::string_view::npos) {
            p_ = start;
            out.integer = true;
            return whole(out.whole);
        }
        double value = 0;
        const auto [end, fault] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (fault != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return false;
        out.integer = false;
        out.real = value;
        return true;
    }
    // The elements of the list that starts here, each read or passed over
    // by `element()`.
    template <class Element>
    bool elements(Element&& element) {
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            if (!element()) return false;
        } while (take(','));
        return take(']');
    }
    // How many elements the list that starts here holds (none when it is
    // not a list), counted ahead without moving.
    std::optional<qsizetype> listSize(int depth) const {
        Scan ahead = *this;
        qsizetype size = 0;
        const bool list = ahead.elements([&] {
            ++size;
            return ahead.skip(depth + 1);
        });
        if (!list) return std::nullopt;
        return size;
    }
    // A list of texts, appended to `out`, or null.
    bool texts(QStringList& out) {
        if (word("null")) return true;
        return elements([&] {
            QString one;
            if (!text(one)) return false;
            out.append(std::move(one));
            return true;
        });
    }
    // Any value, passed over, and its text.
    bool valueText(std::string_view& out, int depth) {
        blanks();
        const char* start = p_;
        if (!skip(depth)) return false;
        out = std::string_view(start, std::size_t(p_ - start));
        return true;
    }
    // Any value, passed over; `depth` is the count of objects and lists it
    // stands in.
    bool skip(int depth) {
        blanks();
        if (p_ == end_) return false;
        switch (*p_) {
        case '"': return passText();
        case '{':
            if (depth >= kMaxDepth) return false;
            ++p_;
            if (take('}')) return true;
            do {
                if (!key() || !take(':') || !skip(depth + 1)) return false;
            } while (take(','));
            return take('}');
        case '[':
            if (depth >= kMaxDepth) return false;
            ++p_;
            if (take(']')) return true;
            do {
                if (!skip(depth + 1)) return false;
            } while (take(','));
            return take(']');
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: return passNumber();
        }
    }

    // The members of the object that starts here, each given to
    // `member(key)`, which reads or passes over its value.
    template <class Member>
    bool members(Member&& member) {
        if (!take('{')) return false;
        if (take('}')) return true;
        do {
            const std::optional<std::string_view> name = key();
            if (!name || !take(':') || !member(*name)) return false;
        } while (take(','));
        return take('}');
    }

private:
    void blanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    // A number of JSON's grammar that the parser takes, passed over.
    bool passNumber() {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        const bool manyDigits = p_ - start > 300;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
        } else if (!manyDigits) {
            return true; // under 10^300: finite whatever its fraction
        }
        // The parser refuses a number past the double's range (1e400); one
        // that reads only as a double's nearest to zero is left to it too.
        double value = 0;
        const auto [end, fault] = std::from_chars(start, p_, value);
        return fault == std::errc() && end == p_ && std::isfinite(value);
    }
    // A text, decoded into `out` unless it is null.
    bool readText(QString* out) {
        if (!take('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            if (static_cast<unsigned char>(*p_) < 0x20) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '"') {
            if (out) *out = QString::fromUtf8(start, p_ - start);
            ++p_;
            return true;
        }
        QByteArray bytes;
        if (out) bytes = QByteArray(start, p_ - start);
        while (p_ != end_ && *p_ != '"') {
            const char c = *p_++;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                if (out) bytes.append(c);
                continue;
            }
            if (!escape(out ? &bytes : nullptr)) return false;
        }
        if (p_ == end_) return false;
        ++p_;
        if (out) *out = QString::fromUtf8(bytes);
        return true;
    }
    // The escape after a backslash, its UTF-8 appended to `out` unless null.
    bool escape(QByteArray* out) {
        const long code = jsontext::readEscape(p_, end_);
        if (code < 0) return false;
        if (out) jsontext::appendUtf8(*out, char32_t(code));
        return true;
    }
    static bool isAscii(QByteArrayView text) {
        const char* p = text.data();
        const char* end = p + text.size();
        std::uint64_t high = 0;
        for (; end - p >= 8; p += 8) {
            std::uint64_t block;
            std::memcpy(&block, p, 8);
            high |= block;
        }
        for (; p != end; ++p) high |= static_cast<unsigned char>(*p);
        return (high & 0x8080808080808080ull) == 0;
    }
    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    const char* p_;
    const char* end_;
};

// The number rules of the record readers (record_json.h): optTruncated
// drops the fraction, optWhole takes a double only when it has none, and
// optDouble takes any number as a double.
inline std::optional<qint64> truncatedNumber(const Number& n) {
    if (n.integer) return n.whole;
    return intFromDouble(n.real, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}
inline std::optional<qint64> wholeNumber(const Number& n) {
    if (n.integer) return n.whole;
    if (std::trunc(n.real) != n.real) return std::nullopt;
    return truncatedNumber(n);
}
inline std::optional<double> realNumber(const Number& n) { return n.integer ? double(n.whole) : n.real; }

// A number that `rule` takes, or null (none).
template <class T>
bool optNumber(Scan& scan, std::optional<T>& out, std::optional<T> (*rule)(const Number&)) {
    if (scan.word("null")) {
        out.reset();
        return true;
    }
    Number n;
    if (!scan.number(n)) return false;
    out = rule(n);
    return out.has_value();
}

// True only for the value true; any other value, passed over, is false.
inline bool flagValue(Scan& scan, bool& out, int depth) {
    out = scan.word("true");
    return out || scan.skip(depth);
}

// A number `rule` takes or null, the record's default for none.
template <class T>
bool numberOr(Scan& scan, T& out, T fallback, std::optional<T> (*rule)(const Number&)) {
    std::optional<T> value;
    if (!optNumber(scan, value, rule)) return false;
    out = value.value_or(fallback);
    return true;
}

// A key a record reads, with the reader of its value into the record.
template <class Record>
using Field = std::pair<std::string_view, bool (*)(Scan&, Record&)>;

// The object that starts here read into `record`: each key of `fields` by
// its reader, at most once, the value of any other key passed over (it
// stands `depth` objects and lists deep).
template <class Record, std::size_t N>
bool readFields(Scan& scan, Record& record, const Field<Record> (&fields)[N], int depth) {
    static_assert(N <= 32);
    unsigned seen = 0;
    return scan.members([&](std::string_view key) {
        for (std::size_t i = 0; i < N; ++i) {
            if (fields[i].first != key) continue;
            if (seen & (1u << i)) return false;
            seen |= 1u << i;
            return fields[i].second(scan, record);
        }
        return scan.skip(depth);
    });
}

} // namespace qb::jsonscan
