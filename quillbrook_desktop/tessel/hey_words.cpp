#include "quillbrook_desktop/tessel/hey_words.h"

namespace qb {

const QRegularExpression& heyWakeWords() {
    static const QRegularExpression words(
        QStringLiteral(R"(\b(hey|hi|hello|okay|ok|good\s+(?:morning|afternoon|evening))\s+(tessels?|friends?)\b)"));
    return words;
}

std::optional<QString> heyHeard(const QString& text) {
    // Lower-casing keeps every position for the texts a recogniser writes
    // (plain letters), so the match's end indexes the original text.
    const QString lower = text.toLower();
    const auto match = heyWakeWords().match(lower);
    if (!match.hasMatch()) return std::nullopt;
    if (lower.size() != text.size()) return lower.mid(match.capturedEnd()).trimmed();
    return text.mid(match.capturedEnd()).trimmed();
}

std::optional<QString> heyGreetingIn(const QString& text) {
    const auto match = heyWakeWords().match(text.toLower());
    if (!match.hasMatch()) return std::nullopt;
    QString greeting = match.captured(1);
    greeting.replace(QRegularExpression(QStringLiteral(R"(\s+)")), QStringLiteral(" "));
    if (greeting == u"hey" || greeting == u"okay" || greeting == u"ok") return std::nullopt;
    greeting[0] = greeting[0].toUpper();
    return greeting;
}

} // namespace qb
