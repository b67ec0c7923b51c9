#include "quillbrook/teacher/question_scan.h"

#include <QByteArray>

#include <algorithm>
#include <string_view>
#include <vector>

namespace qb {

namespace {

constexpr int kMaxDepth = 64; // as deep as parseJson reads

class Scan {
public:
    explicit Scan(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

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
    bool text(QString& out) {
        if (!take('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            if (static_cast<unsigned char>(*p_) < 0x20) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '"') {
            out = QString::fromUtf8(start, p_ - start);
            ++p_;
            return true;
        }
        QByteArray bytes(start, p_ - start);
        while (p_ != end_ && *p_ != '"') {
            const char c = *p_++;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                bytes.append(c);
                continue;
            }
            if (p_ == end_) return false;
            switch (*p_++) {
            case '"': bytes.append('"'); break;
            case '\\': bytes.append('\\'); break;
            case '/': bytes.append('/'); break;
            case 'b': bytes.append('\b'); break;
            case 'f': bytes.append('\f'); break;
            case 'n': bytes.append('\n'); break;
            case 'r': bytes.append('\r'); break;
            case 't': bytes.append('\t'); break;
            case 'u': {
                char32_t code = 0;
                if (!hex4(code)) return false;
                if (code >= 0xDC00 && code <= 0xDFFF) return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low = 0;
                    if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(bytes, code);
                break;
            }
            default: return false;
            }
        }
        if (p_ == end_) return false;
        ++p_;
        out = QString::fromUtf8(bytes);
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
    // Any value, passed over.
    bool skip(int depth) {
        if (depth > kMaxDepth) return false;
        blanks();
        if (p_ == end_) return false;
        switch (*p_) {
        case '"': {
            QString ignored;
            return text(ignored);
        }
        case '{':
            ++p_;
            if (take('}')) return true;
            do {
                if (!key() || !take(':') || !skip(depth + 1)) return false;
            } while (take(','));
            return take('}');
        case '[':
            ++p_;
            if (take(']')) return true;
            do {
                if (!skip(depth + 1)) return false;
            } while (take(','));
            return take(']');
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: return number();
        }
    }

private:
    void blanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    bool hex4(char32_t& out) {
        if (end_ - p_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            out = out * 16 + char32_t(digit);
        }
        return true;
    }
    static void appendUtf8(QByteArray& out, char32_t code) {
        if (code < 0x80) {
            out.append(char(code));
        } else if (code < 0x800) {
            out.append(char(0xC0 | (code >> 6)));
            out.append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.append(char(0xE0 | (code >> 12)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        } else {
            out.append(char(0xF0 | (code >> 18)));
            out.append(char(0x80 | ((code >> 12) & 0x3F)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        }
    }
    // JSON's number grammar, passed over.
    bool number() {
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
        }
        return true;
    }
    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    const char* p_;
    const char* end_;
};

// A text or null (none).
bool optText(Scan& scan, std::optional<QString>& out) {
    if (scan.word("null")) {
        out.reset();
        return true;
    }
    QString text;
    if (!scan.text(text)) return false;
    out = std::move(text);
    return true;
}

enum Field : unsigned {
    kUuid = 1u << 0,
    kSubject = 1u << 1,
    kDeleted = 1u << 2,
    kStatus = 1u << 3,
    kTopic = 1u << 4,
    kExplanation = 1u << 5,
    kUpdated = 1u << 6,
    kStem = 1u << 7,
    kOptions = 1u << 8,
    kAnswers = 1u << 9,
};

Field fieldOf(std::string_view key) {
    static constexpr std::pair<std::string_view, Field> fields[] = {
        {"uuid", kUuid},   {"subject_id", kSubject}, {"deleted", kDeleted},   {"status", kStatus},
        {"topic", kTopic}, {"explanation", kExplanation}, {"updated_at", kUpdated}, {"stem", kStem},
        {"options", kOptions}, {"answers", kAnswers},
    };
    for (const auto& [name, field] : fields)
        if (name == key) return field;
    return Field(0);
}

bool readField(Scan& scan, Field field, ScannedQuestion& q) {
    std::vector<std::string_view> letters; // of the options, each once
    switch (field) {
    case kUuid: return scan.text(q.uuid);
    case kSubject: return scan.word("null") ? (q.subjectId = 0, true) : scan.whole(q.subjectId);
    case kDeleted:
        if (scan.word("true")) return q.deleted = true;
        return scan.word("false") || scan.word("null");
    case kStatus: return scan.word("null") ? (q.status = QStringLiteral("draft"), true) : scan.text(q.status);
    case kTopic: return optText(scan, q.topic);
    case kExplanation: return optText(scan, q.explanation);
    case kUpdated: return optText(scan, q.updatedAt);
    case kStem: return scan.word("null") ? (q.stem.clear(), true) : scan.text(q.stem);
    case kOptions:
        if (scan.word("null")) return true;
        if (!scan.take('{')) return false;
        if (scan.take('}')) return true;
        do {
            const std::optional<std::string_view> letter = scan.key();
            if (!letter || !scan.take(':')) return false;
            if (std::find(letters.begin(), letters.end(), *letter) != letters.end()) return false;
            letters.push_back(*letter);
            if (scan.word("null")) continue;
            QString body;
            if (!scan.text(body)) return false;
            q.options.append(std::move(body));
        } while (scan.take(','));
        return scan.take('}');
    case kAnswers:
        if (scan.word("null")) return true;
        if (!scan.take('[')) return false;
        if (scan.take(']')) return true;
        do {
            QString answer;
            if (!scan.text(answer)) return false;
            q.answers.append(std::move(answer));
        } while (scan.take(','));
        return scan.take(']');
    }
    return false;
}

} // namespace

std::optional<ScannedQuestion> scanStoredQuestion(QByteArrayView json, std::optional<qint64> onlySubject) {
    Scan scan(json);
    ScannedQuestion q;
    unsigned seen = 0;
    if (!scan.take('{')) return std::nullopt;
    if (!scan.peek('}')) {
        do {
            const std::optional<std::string_view> key = scan.key();
            if (!key || !scan.take(':')) return std::nullopt;
            const Field field = fieldOf(*key);
            if (!field) {
                if (!scan.skip(1)) return std::nullopt;
                continue;
            }
            if ((seen & field) || !readField(scan, field, q)) return std::nullopt;
            seen |= field;
            if (field == kSubject && onlySubject && q.subjectId != *onlySubject && (seen & kUuid)) return q;
        } while (scan.take(','));
    }
    if (!scan.take('}') || !scan.atEnd() || !(seen & kUuid)) return std::nullopt;
    return q;
}

} // namespace qb
