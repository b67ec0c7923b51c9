#pragma once

// The rules the score sheets share, without widgets: a grid column and the
// texts it takes, the sheets' number form, the term lock, the sign and the
// note of a typed row, the state a sheet's send bar shows, and what a
// teacher's own test puts into a column.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace qb {

// One column of a score grid. A column that is neither letters, free text
// nor computed is a number column. Cells hold texts exactly as typed.
struct GridColumn {
    QString id;      // unique in the sheet: "exam", "ca", "CA1#0" ...
    QString heading; // the header's title
    std::optional<QString> hint; // a second header line, "of 20"
    double width = 66;
    std::optional<double> maximum; // none: no upper bound
    bool letters = false;          // a grade from "A" to "E"
    bool freeText = false;         // any text (a comment)
    bool computed = false;         // worked out by the sheet, never typed
    std::optional<QString> group;  // the band over runs of the same group

    bool isNumber() const { return !letters && !freeText && !computed; }
    // Whether the column accepts the text: blanks always; free text and
    // computed anything; letters exactly "A" to "E"; numbers a decimal not
    // below 0 nor above the maximum (plus 1e-9).
    bool takes(const QString& text) const;
    // The tooltip of a refused cell: "Not a score" without a maximum, else
    // "Above the maximum of " and the maximum.
    QString refusal() const;

    friend bool operator==(const GridColumn&, const GridColumn&) = default;
};

// The sheets' number form: whole numbers as such, others to two decimals
// without trailing zeros or point (12.5, 7.25, 3 for 3.001).
QString scoreNumber(double value);
// A text read as a plain decimal ("12", "0.5", ".5"); none otherwise.
std::optional<double> readScore(const QString& text);

// What a term lock does to sending a subject's sheet.
struct SheetLock {
    std::optional<QString> text;
    bool barred = false;
    friend bool operator==(const SheetLock&, const SheetLock&) = default;
};
SheetLock lockOf(const QList<TermLock>& locks, const FName& term, const std::optional<FName>& subject);

// A new map with the same content that shares nothing with `json`, for a
// row an editor changes before it stores it.
Json copyJson(const Json& json);

// Puts a typed text at `at` of a list of texts, the list padded with empty
// texts to at least `least` entries and always far enough for `at`.
void putText(Json& texts, size_t least, size_t at, const QString& text);
// Keeps the row typed into `column` in the draft under the stamp of the
// book's row; a text the column refuses holds the draft back from the next
// score sync.
void keepTyped(ScoreDraft& draft, const QString& tag, const QString& stamp, const Json& row, const GridColumn& column,
               const QString& text);

// The sign beside a student's name.
enum class RowMark { none, onItsWay, typedHere };
RowMark rowMarkOf(const std::optional<ScoreDraft>& draft, const QString& tag);
QString rowMarkTip(RowMark mark);

// A conflict that says Scoreloft's row changed is settled by keeping the
// teacher's row or taking Scoreloft's; any other by removing the row.
bool conflictIsChange(const QString& message);
// The note's text: the message and, when given, " Scoreloft now has " what
// it holds and ".".
QString rowNoteText(const QString& message, const std::optional<QString>& theirs);

// The state a sheet's send bar shows.
enum class SheetTone { neutral, blue, red, amber, green };
struct SheetStatus {
    QString icon;
    SheetTone tone = SheetTone::neutral;
    QString text;
    friend bool operator==(const SheetStatus&, const SheetStatus&) = default;
};
// `ago` words the age of the sent time (against the present).
SheetStatus sheetStatus(const std::optional<ScoreDraft>& draft,
                        const std::function<QString(const QDateTime&)>& ago);
// Whether "Send to Scoreloft" is enabled. `bookOff`: a stored score book
// says sending is not enabled.
bool sheetSendable(bool canSend, const std::optional<ScoreDraft>& draft, int bad, bool locked, bool bookOff);
// "Put right the scores in red first", "Locked by your admin", or empty.
QString sendTip(int bad, bool locked);
// "Throw away" shows for a stored draft with work and nothing in flight.
bool sheetCanThrowAway(const std::optional<ScoreDraft>& draft);
// "2 scores are above the maximum or not a number".
QString badScoresText(int bad);

// Filling a column from one of the teacher's own tests.
namespace fill {

// Lower case, a to z and 0 to 9 only: how names are matched.
QString normalName(const QString& name);
// The school's id of a name: the book's map first, then the first of the
// school's entries (id, name) whose name matches in normal form.
std::optional<qint64> schoolId(const QString& name, const QMap<QString, qint64>& bookIds,
                               const QList<std::pair<qint64, QString>>& school);
// The tests that fit: with a stored hand-in, of the subject when known, for
// the class when known (no class ids: every class); by title, ignoring case.
QList<TAssessment> tests(const QList<TAssessment>& assessments, const std::function<bool(const QString&)>& hasResults,
                         std::optional<qint64> subjectId, std::optional<qint64> classId);
// Tag -> the counted score of each shown student who sat the test.
QMap<QString, double> scores(const QList<TResult>& results, const QMap<qint64, QString>& tagsByStudent,
                             const QSet<QString>& shown);
// The score scaled to the maximum and rounded to whole marks, halves away
// from zero, in the sheets' number form.
QString scaled(double score, double maximum);
// "Examination", "Test" or "Practice".
QString kindLabel(const QString& kind);
// The column as the dialog lists it: "group · heading  (of 20)".
QString columnLabel(const GridColumn& column);

} // namespace fill

} // namespace qb
