#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace qb {

// The wake phrase: a greeting ("hey", "hi", "hello", "okay", "ok", or "good"
// with "morning", "afternoon" or "evening"; group 1), white space, then the
// name ("tessel", "tessels", "friend", "friends"; group 2), between word
// boundaries. Case-sensitive: it is matched against lower-cased text.
const QRegularExpression& heyWakeWords();

// What followed the first wake phrase in `text`, trimmed and taken from
// `text` as written (possibly empty); none without a wake phrase.
std::optional<QString> heyHeard(const QString& text);

// The first wake phrase's greeting with its blanks made single and its first
// letter in capitals ("Hi", "Good morning"); none without a wake phrase or
// when the greeting is "hey", "okay" or "ok".
std::optional<QString> heyGreetingIn(const QString& text);

} // namespace qb
