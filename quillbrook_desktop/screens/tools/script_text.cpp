#include "quillbrook_desktop/screens/tools/script_text.h"

namespace qb {

namespace {

// What each subscript character U+2080…U+2089 stands for is its digit.
int subscriptDigit(QChar c) { return c.unicode() >= 0x2080 && c.unicode() <= 0x2089 ? c.unicode() - 0x2080 : -1; }

// The superscript set, in the order of what it stands for: 0 to 9, "+",
// and "−".
constexpr char16_t kSuperscripts[] = {u'\u2070', u'\u00B9', u'\u00B2', u'\u00B3', u'\u2074', u'\u2075',
                                      u'\u2076', u'\u2077', u'\u2078', u'\u2079', u'\u207A', u'\u207B'};
constexpr char16_t kSuperscriptMeanings[] = {u'0', u'1', u'2', u'3', u'4', u'5',
                                             u'6', u'7', u'8', u'9', u'+', u'\u2212'};

int superscriptIndex(QChar c) {
    for (int i = 0; i < 12; ++i) {
        if (c == QChar(kSuperscripts[i])) return i;
    }
    return -1;
}

} // namespace

QString scriptMarkup(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (subscriptDigit(text[i]) >= 0) {
            out += QLatin1StringView("_{");
            for (; i < text.size() && subscriptDigit(text[i]) >= 0; ++i) out += QChar(u'0' + subscriptDigit(text[i]));
            out += u'}';
        } else if (superscriptIndex(text[i]) >= 0) {
            out += QLatin1StringView("^{");
            for (; i < text.size() && superscriptIndex(text[i]) >= 0; ++i) {
                out += QChar(kSuperscriptMeanings[superscriptIndex(text[i])]);
            }
            out += u'}';
        } else {
            out += text[i++];
        }
    }
    return out;
}

QString superscript(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            out += QChar(kSuperscripts[c.unicode() - u'0']);
        } else if (c == u'+') {
            out += QChar(kSuperscripts[10]);
        } else if (c == u'-') {
            out += QChar(kSuperscripts[11]);
        } else {
            out += c;
        }
    }
    return out;
}

QString sup(long long value) { return superscript(value); }

} // namespace qb
