#pragma once

#include <QString>

#include <optional>

namespace qb {

struct AnswerDraft;
struct Question;

// Marks one answer.
namespace AnswerJudge {

// None for a theory question (a teacher marks it). For a gap question,
// whether the typed text, normalised, equals one of the accepted answers
// normalised the same way; an empty answer is never right. Otherwise
// whether the chosen label is the correct one.
std::optional<bool> judge(const Question& question, const AnswerDraft* draft);

// The form gap answers are compared in: sub- and superscript digits and
// signs made plain, curly quotes and dashes made plain, runs of white space
// one blank, trimmed, lower case, and trailing full stops and blanks removed.
QString normalise(const QString& text);

} // namespace AnswerJudge

} // namespace qb
