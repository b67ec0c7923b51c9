#include "quillbrook/core/json.h"
#include "quillbrook/core/json_check.h"
#include "quillbrook/core/json_escape.h"

#include <cmath>

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace qb {

// ---- Text ---------------------------------------------------------------

namespace {

// Copying, comparing and writing a value recurse once per level, so a peer's
// text nested a million deep would overflow the stack long after it parsed.
// The text is measured before anything is built from it.
constexpr int kMaxJsonDepth = 64;

bool nestsTooDeep(QByteArrayView text) {
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth) return true;
            break;
        case ']':
        case '}': --depth; break;
        default: break;
        }
    }
    return false;
}

} // namespace

namespace {

// Reads JSON text in the grammar the JSON library's strict parser takes: no
// comments, strings of valid UTF-8 with no control character and paired \u
// surrogates, numbers that are finite as a double, nothing after the value
// but white space, and at most kMaxJsonDepth levels. Two texts the library
// takes are refused, since a checked text must also stand as it is inside a
// larger one: a byte order mark at the start, and a NUL byte after the value
// (the library stops reading at it, so what follows would go out unread).
//
// Checking (kBuild false) builds nothing: a sync round checks half a
// megabyte of stored sittings this way. Building makes the value the library
// would make, several times faster than its own parser, which pays for a
// character-by-character lexer and a token copy of everything it reads: most
// texts read are small replies, where that is most of the call's own work.
// Strings are scanned a run of plain bytes at a time.
template <bool kBuild>
class JsonReader {
public:
    explicit JsonReader(QByteArrayView text)
        : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size()) {}

    // `out` is written only when building.
    bool whole(Json* out) {
        skipSpace();
        if (!value(0, out)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(const char* word) {
        for (; *word; ++word, ++p_)
            if (p_ == end_ || *p_ != static_cast<unsigned char>(*word)) return false;
        return true;
    }

    template <class T>
    bool literalValue(const char* word, T made, Json* out) {
        if (!literal(word)) return false;
        if constexpr (kBuild) *out = made;
        return true;
    }

    bool value(int depth, Json* out) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return object(depth + 1, out);
        case '[': return array(depth + 1, out);
        case '"':
            if constexpr (kBuild) {
                *out = Json::string_t();
                return string(&out->get_ref<Json::string_t&>());
            }
            return string(nullptr);
        case 't': return literalValue("true", true, out);
        case 'f': return literalValue("false", false, out);
        case 'n': return literalValue("null", nullptr, out);
        default: return number(out);
        }
    }

    bool object(int depth, Json* out) {
        if (depth > kMaxJsonDepth) return false;
        Json::object_t* members = nullptr;
        if constexpr (kBuild) {
            *out = Json::object();
            members = &out->get_ref<Json::object_t&>();
        }
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        // Room for the few members most objects have, saving the first
        // growths of the list.
        if constexpr (kBuild) members->reserve(4);
        Json::string_t key;
        while (true) {
            if constexpr (kBuild) key.clear();
            if (p_ == end_ || *p_ != '"' || !string(kBuild ? &key : nullptr)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            Json* member = nullptr;
            // A repeated key keeps its first place and takes the last value,
            // as the library does.
            if constexpr (kBuild) member = &members->emplace(std::move(key), Json()).first->second;
            if (!value(depth, member)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    bool array(int depth, Json* out) {
        if (depth > kMaxJsonDepth) return false;
        Json::array_t* elements = nullptr;
        if constexpr (kBuild) {
            *out = Json::array();
            elements = &out->get_ref<Json::array_t&>();
        }
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            Json* element = nullptr;
            if constexpr (kBuild) element = &elements->emplace_back();
            if (!value(depth, element)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    static bool plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

    // plain() for the eight bytes at `at` at once, a word's arithmetic in
    // place of eight bytes' branches: a byte with its top bit set, one below
    // 0x20, a quote and a backslash each leave their top bit set in the mask.
    // Past such a byte a borrow may mark more, never before it: the lowest
    // mark is the first byte that is not plain.
    static std::uint64_t notPlainMarks(const unsigned char* at) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kTops = 0x8080808080808080u;
        std::uint64_t v;
        std::memcpy(&v, at, sizeof v);
        const auto zeroIn = [](std::uint64_t x) { return (x - kOnes) & ~x & kTops; };
        const std::uint64_t control = (v - 0x20 * kOnes) & ~v & kTops;
        return (v & kTops) | control | zeroIn(v ^ ('"' * kOnes)) | zeroIn(v ^ ('\\' * kOnes));
    }

    // Moves past the plain bytes from here: eight at a time, then straight
    // to the first that is not.
    void skipPlain() {
        while (end_ - p_ >= 8) {
            const std::uint64_t marks = notPlainMarks(p_);
            if (marks == 0) {
                p_ += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                p_ += std::countr_zero(marks) / 8;
                return;
            }
            break;
        }
        while (p_ != end_ && plain(*p_)) ++p_;
    }

    bool continuation(int count) {
        for (int i = 0; i < count; ++i, ++p_)
            if (p_ == end_ || (*p_ & 0xC0) != 0x80) return false;
        return true;
    }
    // One more byte in [low, high], then `more` continuation bytes.
    bool sequence(unsigned char low, unsigned char high, int more) {
        ++p_;
        if (p_ == end_ || *p_ < low || *p_ > high) return false;
        ++p_;
        return continuation(more);
    }

    bool escape(Json::string_t* out) {
        const long code = jsontext::readEscape(p_, end_);
        if (code < 0) return false;
        if constexpr (kBuild) jsontext::appendUtf8(*out, char32_t(code));
        return true;
    }

    // Appends the bytes from `from` up to here to `out` when building.
    void keep(const unsigned char* from, Json::string_t* out) {
        if constexpr (kBuild) out->append(reinterpret_cast<const char*>(from), std::size_t(p_ - from));
    }

    bool string(Json::string_t* out) {
        ++p_;
        const unsigned char* run = p_;
        while (true) {
            skipPlain();
            if (p_ == end_) return false;
            const unsigned char c = *p_;
            if (c == '"') {
                keep(run, out);
                ++p_;
                return true;
            } else if (c == '\\') {
                keep(run, out);
                ++p_;
                if (!escape(out)) return false;
                run = p_;
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0xC2 && c <= 0xDF) {
                ++p_;
                if (!continuation(1)) return false;
            } else if (c == 0xE0) {
                if (!sequence(0xA0, 0xBF, 1)) return false;
            } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
                ++p_;
                if (!continuation(2)) return false;
            } else if (c == 0xED) {
                if (!sequence(0x80, 0x9F, 1)) return false;
            } else if (c == 0xF0) {
                if (!sequence(0x90, 0xBF, 2)) return false;
            } else if (c >= 0xF1 && c <= 0xF3) {
                ++p_;
                if (!continuation(3)) return false;
            } else if (c == 0xF4) {
                if (!sequence(0x80, 0x8F, 2)) return false;
            } else {
                return false;
            }
        }
    }

    static bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, refused when it is
    // too large for a double, as the library refuses 1e400. Built as the
    // library builds it: a whole number that fits as an unsigned (or, with
    // its sign, a signed) 64-bit integer, any other as the nearest double.
    bool number(Json* out) {
        const unsigned char* start = p_;
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        qsizetype intDigits = 0;
        std::uint64_t whole = 0;
        bool fits = true;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && digit(*p_)) {
                const unsigned d = unsigned(*p_ - '0');
                if (whole > (std::numeric_limits<std::uint64_t>::max() - d) / 10) fits = false;
                else whole = whole * 10 + d;
                ++p_;
                ++intDigits;
            }
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        bool exponent = false;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            exponent = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if constexpr (!kBuild) {
            // Under 10^308 whatever its fraction: finite without reading it.
            if (!exponent && intDigits <= 308) return true;
            return finite(start, p_);
        } else {
            constexpr std::uint64_t kMostNegative = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
            if (integral && fits && !negative) {
                *out = Json::number_unsigned_t(whole);
                return true;
            }
            if (integral && fits && whole <= kMostNegative) {
                *out = whole == kMostNegative ? std::numeric_limits<Json::number_integer_t>::min()
                                              : -Json::number_integer_t(whole);
                return true;
            }
            double number = 0;
            const auto [end, error] =
                std::from_chars(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(p_), number);
            // Beyond a double's range either way: the library says what it
            // makes of it (an error, or zero).
            if (error != std::errc() || end != reinterpret_cast<const char*>(p_)) return false;
            *out = number;
            return true;
        }
    }

    // Rare (an exponent, or over 308 digits): the library itself says whether
    // the number alone is finite.
    static bool finite(const unsigned char* start, const unsigned char* end) {
        try {
            return Json::accept(start, end);
        } catch (const Json::exception&) {
            return false;
        }
    }

    const unsigned char* p_;
    const unsigned char* end_;
};

} // namespace

Json parseJson(QByteArrayView text) {
    Json value;
    if (JsonReader<true>(text).whole(&value)) return value;
    // Anything the reader does not take (broken text, a byte order mark, a
    // NUL after the value, a number past a double's range) goes to the
    // library, which makes the same value of what it takes and says what is
    // wrong with the rest.
    if (nestsTooDeep(text))
        throw JsonError({}, "JSON text does not parse: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // parse_error, or out_of_range for 1e400
        throw JsonError({}, std::string("JSON text does not parse: ") + e.what());
    }
}

bool isJsonText(QByteArrayView text) { return JsonReader<false>(text).whole(nullptr); }

namespace {

// Writes the serializer's output straight into a QByteArray. A large body
// (a sync round's pictures run to megabytes) then grows in place by
// realloc, where a std::string copies itself at every doubling and is
// copied once more into the QByteArray at the end.
class ByteArrayOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit ByteArrayOutput(QByteArray& out) : out_(out) {}
    void write_character(char c) override { out_.append(c); }
    void write_characters(const char* s, std::size_t length) override { out_.append(s, qsizetype(length)); }

private:
    QByteArray& out_;
};

// About the length of value's text, counted without writing it: each
// string's bytes, each key's, and a little for the punctuation and numbers.
// Reserving it lets a body of megabytes be written without a reallocation.
std::size_t roughTextSize(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string: return value.get_ref<const std::string&>().size() + 2;
    case Json::value_t::object: {
        std::size_t size = 2;
        for (const auto& [key, item] : value.items()) size += key.size() + 4 + roughTextSize(item);
        return size;
    }
    case Json::value_t::array: {
        std::size_t size = 2;
        for (const Json& item : value) size += 1 + roughTextSize(item);
        return size;
    }
    default: return 8;
    }
}

// True when the bytes go into JSON text as they are: printable ASCII other
// than the quote and the backslash. Checked a block at a time without a
// branch per byte, since a picture's base64 runs to megabytes.
bool writtenAsIs(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        bool other = false;
        for (std::size_t j = 0; j < kBlock; ++j) {
            const unsigned char c = p[i + j];
            other |= (c < 0x20) | (c >= 0x80) | (c == '"') | (c == '\\');
        }
        if (other) return false;
    }
    for (; i < size; ++i) {
        const unsigned char c = p[i];
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
    }
    return true;
}

// The compact text of value. Objects, arrays and plain strings are written
// here; everything else (numbers, escapes, text to be checked as UTF-8)
// goes through nlohmann's serializer, so the text is the same as its own.
class CompactWriter {
public:
    explicit CompactWriter(QByteArray& out)
        : out_(out), serializer_(std::make_shared<ByteArrayOutput>(out), ' ', Json::error_handler_t::replace) {}

    void write(const Json& value) {
        switch (value.type()) {
        case Json::value_t::object: {
            out_.append('{');
            bool first = true;
            for (const auto& [key, item] : *value.get_ptr<const Json::object_t*>()) {
                if (!first) out_.append(',');
                first = false;
                string(key);
                out_.append(':');
                write(item);
            }
            out_.append('}');
            return;
        }
        case Json::value_t::array: {
            out_.append('[');
            bool first = true;
            for (const Json& item : *value.get_ptr<const Json::array_t*>()) {
                if (!first) out_.append(',');
                first = false;
                write(item);
            }
            out_.append(']');
            return;
        }
        case Json::value_t::string: string(value.get_ref<const std::string&>()); return;
        default: serializer_.dump(value, false, false, 0); return;
        }
    }

private:
    void string(const std::string& text) {
        if (!writtenAsIs(text)) {
            serializer_.dump(Json(text), false, false, 0);
            return;
        }
        out_.append('"');
        out_.append(text.data(), qsizetype(text.size()));
        out_.append('"');
    }

    QByteArray& out_;
    nlohmann::detail::serializer<Json> serializer_;
};

} // namespace

QByteArray dumpJson(const Json& value) {
    QByteArray out;
    out.reserve(qsizetype(std::min<std::size_t>(roughTextSize(value) + 64, std::size_t(1) << 30)));
    CompactWriter(out).write(value);
    return out;
}

// ---- Times --------------------------------------------------------------

QString isoUtc(const QDateTime& time) {
    if (!time.isValid()) return {};
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    const QChar zero(u'0');
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
        .arg(d.year(), 4, 10, zero)
        .arg(d.month(), 2, 10, zero)
        .arg(d.day(), 2, 10, zero)
        .arg(t.hour(), 2, 10, zero)
        .arg(t.minute(), 2, 10, zero)
        .arg(t.second(), 2, 10, zero)
        .arg(t.msec(), 3, 10, zero);
}

namespace {

// Reads exactly `count` ASCII digits at `pos`, moving past them.
bool digits(QStringView s, qsizetype& pos, int count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    pos += count;
    out = v;
    return true;
}

bool expect(QStringView s, qsizetype& pos, char16_t c) {
    if (pos >= s.size() || s[pos].unicode() != c) return false;
    ++pos;
    return true;
}

} // namespace

std::optional<QDateTime> parseIso(QStringView s) {
    qsizetype pos = 0;
    int year, month, day, hour, minute, second;
    if (!digits(s, pos, 4, year) || !expect(s, pos, u'-') || !digits(s, pos, 2, month) || !expect(s, pos, u'-') ||
        !digits(s, pos, 2, day))
        return std::nullopt;
    if (pos >= s.size() || (s[pos] != u'T' && s[pos] != u't')) return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, hour) || !expect(s, pos, u':') || !digits(s, pos, 2, minute) || !expect(s, pos, u':') ||
        !digits(s, pos, 2, second))
        return std::nullopt;

    int msec = 0;
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        int seen = 0;
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
            if (seen < 3) msec = msec * 10 + (s[pos].unicode() - u'0');
            ++seen;
            ++pos;
        }
        if (seen == 0) return std::nullopt;
        for (int i = seen; i < 3; ++i) msec *= 10;
    }

    int offsetSeconds = 0;
    if (pos >= s.size()) return std::nullopt;
    if (s[pos] == u'Z' || s[pos] == u'z') {
        ++pos;
    } else if (s[pos] == u'+' || s[pos] == u'-') {
        const int sign = s[pos] == u'-' ? -1 : 1;
        ++pos;
        int oh, om;
        if (!digits(s, pos, 2, oh)) return std::nullopt;
        expect(s, pos, u':');  // "+hh:mm" or "+hhmm"
        if (!digits(s, pos, 2, om)) return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

// ---- Bytes --------------------------------------------------------------

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

QByteArray encode(QByteArrayView in, const char* alphabet, bool pad) {
    // Written through a pointer into a buffer sized once: pictures of
    // hundreds of kilobytes go up this way in every sync round.
    const qsizetype whole = in.size() / 3;
    const qsizetype rest = in.size() - whole * 3;
    const qsizetype tail = rest == 0 ? 0 : pad ? 4 : rest + 1;
    QByteArray out(whole * 4 + tail, Qt::Uninitialized);
    char* o = out.data();
    const auto* p = reinterpret_cast<const quint8*>(in.data());
    for (qsizetype k = 0; k < whole; ++k, p += 3) {
        const quint32 n = quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
        *o++ = alphabet[n >> 18 & 63];
        *o++ = alphabet[n >> 12 & 63];
        *o++ = alphabet[n >> 6 & 63];
        *o++ = alphabet[n & 63];
    }
    if (rest > 0) {
        const quint32 n = quint32(p[0]) << 16 | (rest == 2 ? quint32(p[1]) << 8 : 0);
        *o++ = alphabet[n >> 18 & 63];
        *o++ = alphabet[n >> 12 & 63];
        if (rest == 2) *o++ = alphabet[n >> 6 & 63];
        if (pad) *o++ = '=';
        if (pad && rest == 1) *o++ = '=';
    }
    return out;
}

std::optional<QByteArray> decode(QByteArrayView in, const char* alphabet) {
    std::array<qint8, 256> value;
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[quint8(alphabet[i])] = qint8(i);

    qsizetype len = in.size();
    if (len > 0 && in[len - 1] == '=') {
        // Padded: the whole text is groups of four, with one or two "=".
        if (len % 4 != 0) return std::nullopt;
        --len;
        if (in[len - 1] == '=') --len;
    }
    if (len % 4 == 1) return std::nullopt;  // no byte count encodes to this

    QByteArray out;
    out.reserve(len * 3 / 4);
    quint32 acc = 0;
    int bits = 0;
    for (qsizetype i = 0; i < len; ++i) {
        const qint8 v = value[quint8(in[i])];
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | quint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((acc >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace

QByteArray base64(QByteArrayView bytes) { return encode(bytes, kStandard, true); }
QByteArray base64Url(QByteArrayView bytes, bool pad) { return encode(bytes, kUrl, pad); }
std::optional<QByteArray> fromBase64(QByteArrayView text) { return decode(text, kStandard); }
std::optional<QByteArray> fromBase64Url(QByteArrayView text) { return decode(text, kUrl); }

// ---- Strict readers -------------------------------------------------------

namespace {

[[noreturn]] void fail(std::string_view key, std::string_view problem) {
    std::string k(key);
    throw JsonError(k, "JSON key \"" + k + "\" " + std::string(problem));
}

// The value under `key`, or null when it is missing or null.
const Json* lookup(const Json& obj, std::string_view key) {
    if (!obj.is_object()) fail(key, "cannot be read: the value holding it is not an object");
    const auto it = obj.find(std::string(key));
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

const Json& require(const Json& obj, std::string_view key) {
    const Json* v = lookup(obj, key);
    if (!v) fail(key, "is missing");
    return *v;
}

qint64 asInt(const Json& v, std::string_view key) {
    if (!v.is_number_integer()) fail(key, "is not a whole number");
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        fail(key, "is too large");
    return v.get<qint64>();
}

double asDouble(const Json& v, std::string_view key) {
    if (!v.is_number()) fail(key, "is not a number");
    return v.get<double>();
}

QString asString(const Json& v, std::string_view key) {
    if (!v.is_string()) fail(key, "is not a string");
    return v.get<QString>();
}

bool asBool(const Json& v, std::string_view key) {
    if (!v.is_boolean()) fail(key, "is not true or false");
    return v.get<bool>();
}

} // namespace

qint64 readInt(const Json& obj, std::string_view key) { return asInt(require(obj, key), key); }
double readDouble(const Json& obj, std::string_view key) { return asDouble(require(obj, key), key); }
QString readString(const Json& obj, std::string_view key) { return asString(require(obj, key), key); }
bool readBool(const Json& obj, std::string_view key) { return asBool(require(obj, key), key); }

const Json& readObject(const Json& obj, std::string_view key) {
    const Json& v = require(obj, key);
    if (!v.is_object()) fail(key, "is not an object");
    return v;
}

const Json& readArray(const Json& obj, std::string_view key) {
    const Json& v = require(obj, key);
    if (!v.is_array()) fail(key, "is not a list");
    return v;
}

std::optional<qint64> optInt(const Json& obj, std::string_view key) {
    const Json* v = lookup(obj, key);
    return v ? std::optional(asInt(*v, key)) : std::nullopt;
}

std::optional<double> optDouble(const Json& obj, std::string_view key) {
    const Json* v = lookup(obj, key);
    return v ? std::optional(asDouble(*v, key)) : std::nullopt;
}

std::optional<QString> optString(const Json& obj, std::string_view key) {
    const Json* v = lookup(obj, key);
    return v ? std::optional(asString(*v, key)) : std::nullopt;
}

std::optional<bool> optBool(const Json& obj, std::string_view key) {
    const Json* v = lookup(obj, key);
    return v ? std::optional(asBool(*v, key)) : std::nullopt;
}

// ---- Range-checked readers ------------------------------------------------

namespace {

qint64 inIntRange(qint64 v, std::string_view key, qint64 lo, qint64 hi) {
    if (v < lo || v > hi) fail(key, "is out of range");
    return v;
}

double inDoubleRange(double v, std::string_view key, double lo, double hi) {
    if (!std::isfinite(v) || v < lo || v > hi) fail(key, "is out of range");
    return v;
}

} // namespace

qint64 readIntIn(const Json& obj, std::string_view key, qint64 lo, qint64 hi) {
    return inIntRange(readInt(obj, key), key, lo, hi);
}

double readDoubleIn(const Json& obj, std::string_view key, double lo, double hi) {
    return inDoubleRange(readDouble(obj, key), key, lo, hi);
}

std::optional<qint64> optIntIn(const Json& obj, std::string_view key, qint64 lo, qint64 hi) {
    const auto v = optInt(obj, key);
    return v ? std::optional(inIntRange(*v, key, lo, hi)) : std::nullopt;
}

std::optional<double> optDoubleIn(const Json& obj, std::string_view key, double lo, double hi) {
    const auto v = optDouble(obj, key);
    return v ? std::optional(inDoubleRange(*v, key, lo, hi)) : std::nullopt;
}

std::optional<qint64> intFromDouble(double value, qint64 lo, qint64 hi) {
    if (!std::isfinite(value)) return std::nullopt;
    const double t = std::trunc(value);
    // Compared as doubles first: a double beyond qint64 cannot be cast.
    if (t < double(lo) || t > double(hi)) return std::nullopt;
    if (t >= 9223372036854775807.0 || t < -9223372036854775808.0) return std::nullopt;
    const qint64 i = qint64(t);
    if (i < lo || i > hi) return std::nullopt;
    return i;
}

} // namespace qb
