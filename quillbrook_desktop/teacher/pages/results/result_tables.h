#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace qb {

// What the results page works out from the stored hand-ins, kept free of
// widgets so that the tables can be checked directly.

// A fraction as a whole percentage, halves away from zero: 0.125 gives "13%".
QString scorePercent(double fraction);
// The kind's word: "Examination", "Test" or "Practice" (any other kind is
// an examination).
QString kindWord(const QString& kind);

// The hand-in that counts for each student, highest score first; equal
// scores keep the order the hand-ins were stored in.
QList<TResult> rankedResults(const QList<TResult>& stored);
// How many of the student's other hand-ins are kept beside the counted one.
int moreKept(const QList<TResult>& stored, qint64 studentId);
// The notes other than the automatic "Handed in late".
QStringList ownNotes(const TResult& result);
// The "right" column: "12.5/25 · 2 to mark" in marks, else "7/10".
QString rightText(const TResult& result);
// The marks line of a student's answers: "Marks 7.0 of 25.0" in marks (a
// missing mark counts as 0), else "7 of 10 right".
QString marksLine(const TResult& result);

// --- CSV files ---

// The byte-order mark, then every row with every field quoted (quotes
// doubled), CR LF between rows and none after the last.
QByteArray csvBytes(const QList<QStringList>& rows);
// A cell of a file meant to be opened in a spreadsheet: one that begins
// with "=", "+", "-", "@", a tab or a carriage return would run as a
// formula there, so it gets a leading apostrophe; any other stands.
QString spreadsheetCell(const QString& text);
// The results file's rows: a header and one row per ranked hand-in, every
// cell a spreadsheetCell (names and notes come from outside). Times are
// written in `zone` (the computer's own in use).
QList<QStringList> resultsCsvRows(const QList<TResult>& ranked, const Roster& roster, const QTimeZone& zone);
// The parents' rows of a reply, as they come: a text as it stands, a number
// as the reply writes it, null as an empty cell. No "rows" gives none. The
// school's text sender reads this file by its own format, so nothing is
// changed for a spreadsheet.
QList<QStringList> parentsCsvRows(const Json& reply);
// The sentence naming the students whose row has no phone number (their
// parents get no message): by the "Student" column's names, or counted when
// a row has no name; empty when every row has a number or the header names
// no "Phone" column.
QString noPhoneLine(const QList<QStringList>& rows);
// The suggested name: the title's ASCII letters, digits, spaces, "_" and
// "-", trimmed, spaces as "-", then `suffix` ("-results.csv").
// What stands for a question whose text this computer does not hold, with
// what brings it: a school question comes with the next sync, a Quillbrook
// past question with its subject's download. Led by "Question 3: " when
// `number` is given, else a sentence of its own.
QString missingQuestionText(const QuestionRef& ref, std::optional<int> number = std::nullopt);

QString suggestedCsvName(const QString& title, const QString& suffix);
// Writes the bytes to the path whole, replacing any file there; a failed
// write leaves an earlier file as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// --- Score bands ---

// The band of a score, on the score × 100 before rounding: 0 for "0–39" up
// to 4 for "70+".
int scoreBand(double score);
std::array<int, 5> bandCounts(const QList<double>& scores);
// The bar's full height in pixels for a band count, given the largest.
double bandBarHeight(int count, int largest);
const std::array<QString, 5>& bandLabels();

// --- Question and topic tallies ---

struct QuestionTally {
    int all = 0;
    int right = 0;
    // Wrongly chosen labels with their counts, in the order they came in.
    QList<std::pair<QString, int>> wrong;

    // The label chosen wrongly most often; the first entered among equals.
    std::optional<std::pair<QString, int>> mostWrong() const;
};

QHash<QuestionRef, QuestionTally> tallyQuestions(const QList<TResult>& ranked);
// right / all; a question without a tally counts 2, so that it sorts last.
double questionShare(const QHash<QuestionRef, QuestionTally>& tallies, const QuestionRef& ref);
// The assessment's questions, weakest share first (equal shares keep the
// assessment's order).
QList<QuestionRef> questionsWeakestFirst(const QList<QuestionRef>& questions,
                                         const QHash<QuestionRef, QuestionTally>& tallies);

struct TopicTally {
    QString name;
    int all = 0;
    int right = 0;
    double share() const { return all > 0 ? double(right) / all : 0; }
};

// Every topic of every answer's question counted, weakest first (equal
// shares keep the order met); empty when no answer reached a topic.
QList<TopicTally> tallyTopics(const QList<TResult>& ranked,
                              const std::function<QStringList(const QuestionRef&)>& topicsOf);

} // namespace qb
