#pragma once

// The pieces of JSON's string grammar that every reader of JSON text here
// shares: an escape read as the JSON library's strict parser reads it, and
// a code point written as UTF-8.

#include <cstdint>

namespace qb::jsontext {

// The code point of the escape after a backslash at `p` (before `end`), `p`
// moved past it; -1 for one the strict parser refuses: an unknown letter, a
// \u without four hex digits, a low surrogate alone or a high one not
// followed by an escaped low one.
template <class Char>
long readEscape(const Char*& p, const Char* end) {
    const auto hex4 = [&]() -> long {
        if (end - p < 4) return -1;
        long code = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = static_cast<unsigned char>(*p++);
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return -1;
            code = code * 16 + digit;
        }
        return code;
    };
    if (p == end) return -1;
    switch (*p++) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'u': {
        const long code = hex4();
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return -1;
        if (code < 0xD800 || code > 0xDBFF) return code;
        if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return -1;
        p += 2;
        const long low = hex4();
        if (low < 0xDC00 || low > 0xDFFF) return -1;
        return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    default: return -1;
    }
}

// Appends `code` to `out` (a std::string or a QByteArray) as UTF-8.
template <class Bytes>
void appendUtf8(Bytes& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace qb::jsontext
