#pragma once

#include "quillbrook_desktop/widgets/number_field.h"

#include "quillbrook/teacher/assessment_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

class TeacherApp;

// The rules of the assessment editor that need no widgets: the publish
// checks, the status line, which buttons stand in the actions bar, and the
// words of its questions.

// Whole numbers as short English: 1, 2, 3, 5, 7, 8 -> "1–3, 5, 7 and 8".
QString numberRuns(QList<qint64> numbers);

// The type's name in the editor's texts ("Examination" for anything unknown).
QString assessmentTypeName(const QString& kind);

// The publish checks that fail, in order; empty when it may be published.
// `title` is the title box's text: the title reaches the record only on saving.
QStringList publishProblems(TeacherApp& app, const TAssessment& assessment, const QString& title);

// The "publish" flag when said, else whether the server published it.
bool isPublished(const TAssessment& assessment);

// What the actions bar shows, worked out at every redraw.
struct EditorState {
    bool mayChange = false;
    bool isNew = false;
    bool changed = false;
    QString status;        // statusAt: "draft", "scheduled", "open", "closed"
    QStringList problems;
    QString authorName;
};

// The buttons of the actions bar in their order, by name: "delete", "copy",
// "close", "release", "print", "unpublish", "publish", "save", "ownCopy".
QStringList editorButtons(const TAssessment& assessment, const EditorState& state);

// The status line at the left of the actions bar, and whether it is amber.
QString statusLine(const TAssessment& assessment, const EditorState& state);
bool statusLineWarns(const EditorState& state);

// The release question for n theory answers still waiting.
QString releaseQuestion(qint64 waiting);

// ---- The details form's number boxes and type ----------------------------------

// The text as a whole number, or none (surrounding white space allowed).
std::optional<qint64> wholeNumber(const QString& text);
// The minutes typed: a whole number of at least 0, else the stored minutes.
qint64 minutesFrom(const QString& text, qint64 stored);
// The attempts typed (1 when not a whole number), within 0-10 for practice
// and 1-10 otherwise.
qint64 attemptsFrom(const QString& text, const QString& kind);
// The theory questions to answer (0 when not a whole number), within 0-50.
qint64 answerAnyFrom(const QString& text);

// What the number boxes refuse, and the words under the box: minutes from 1
// to 600 (from 0, untimed, for a practice), attempts from 1 to 10 (from 0,
// any, for a practice), and no more theory questions to answer than the
// paper has.
NumberRefusal minutesRefusal(const QString& kind);
NumberRefusal attemptsRefusal(const QString& kind);
NumberRefusal answerAnyRefusal(qint64 theoryQuestions);
inline constexpr qint64 kMostMinutes = 600;
// The line under the theory-answers box for the stored count: what "Answer
// any N" does with N as set, or that every theory question counts at 0.
QString answerAnyHint(qint64 count);
// Sets the type; attempts, results release and the lock go to the type's
// defaults, every other setting stays.
void changeKind(TAssessment& assessment, const QString& kind);
// A setting of the assessment with one key changed, the others kept.
void setSetting(TAssessment& assessment, const char* key, Json value);

} // namespace qb
