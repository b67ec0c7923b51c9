#pragma once

#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/teacher_app.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qb {

// The question bank's choices: a subject, a status key ("all", "ready",
// "draft", "retired"), the signed-in teacher's own only, and one piece of
// text looked for in the stem or the topic.
struct BankFilters {
    std::optional<qint64> subject;
    QString status = QStringLiteral("all");
    bool mineOnly = false;
    QString search;
};

// The most cards the bank draws; the rest are reached by narrowing.
inline constexpr int kMostBankCards = 200;

// The distinct subjects of the loaded questions, by name (plain text
// comparison of `nameOf`).
QList<qint64> bankSubjects(const QList<TQuestion>& loaded, const std::function<QString(qint64)>& nameOf);

// The loaded questions that pass the four filters, in loaded order. The
// search is trimmed, lower-cased and looked for whole in the stem or topic.
QList<TQuestion> shownBankQuestions(const QList<TQuestion>& loaded, const BankFilters& filters,
                                    std::optional<qint64> staffId);

// The subject a new question starts in: the chosen one, else the first of
// the bank's subjects, else the school's first, else 0.
qint64 newBankQuestionSubject(const BankFilters& filters, const QList<qint64>& bankSubjects,
                              const QList<SchoolSubject>& school);

// How many columns the cards take in `width` logical pixels: two above
// 1000, else one.
int bankColumns(int width);

} // namespace qb
