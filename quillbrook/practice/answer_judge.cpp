#include "quillbrook/practice/answer_judge.h"

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"

namespace qb::AnswerJudge {
namespace {

// The plain form of one character, or the character itself.
char16_t plain(char16_t c) {
    switch (c) {
    // Superscripts.
    case u'\u2070': return u'0';
    case u'\u00B9': return u'1';
    case u'\u00B2': return u'2';
    case u'\u00B3': return u'3';
    case u'\u2074': return u'4';
    case u'\u2075': return u'5';
    case u'\u2076': return u'6';
    case u'\u2077': return u'7';
    case u'\u2078': return u'8';
    case u'\u2079': return u'9';
    case u'\u207A': return u'+';
    case u'\u207B': return u'-';
    case u'\u207C': return u'=';
    case u'\u207D': return u'(';
    case u'\u207E': return u')';
    // Subscripts.
    case u'\u208A': return u'+';
    case u'\u208B': return u'-';
    case u'\u208C': return u'=';
    case u'\u208D': return u'(';
    case u'\u208E': return u')';
    // Quotes.
    case u'\u2018': case u'\u2019': case u'\u201A': case u'\u201B': return u'\'';
    case u'\u201C': case u'\u201D': case u'\u201E': case u'\u201F': return u'"';
    // Dashes and the minus sign.
    case u'\u2010': case u'\u2011': case u'\u2012': case u'\u2013': case u'\u2014': case u'\u2015':
    case u'\u2212': return u'-';
    default: break;
    }
    if (c >= u'\u2080' && c <= u'\u2089') return char16_t(u'0' + (c - u'\u2080'));
    return c;
}

} // namespace

QString normalise(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (QChar ch : text) {
        if (ch.isSpace()) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty()) out += u' ';
        space = false;
        out += QChar(plain(ch.unicode()));
    }
    out = out.toLower();
    qsizetype end = out.size();
    while (end > 0 && (out[end - 1] == u'.' || out[end - 1] == u' ')) --end;
    out.truncate(end);
    return out;
}

std::optional<bool> judge(const Question& question, const AnswerDraft* draft) {
    if (question.kind == u"theory") return std::nullopt;
    if (question.kind == u"gap") {
        if (!draft || !draft->text) return false;
        const QString given = normalise(*draft->text);
        if (given.isEmpty()) return false;
        for (const QString& accepted : question.acceptedAnswers)
            if (normalise(accepted) == given) return true;
        return false;
    }
    return question.isRight(draft ? draft->chosenLabel : std::nullopt);
}

} // namespace qb::AnswerJudge
