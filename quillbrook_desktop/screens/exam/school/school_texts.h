#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/school_paper.h"
#include "quillbrook/school/school_test.h"

#include <QColor>
#include <QDateTime>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qb {

class StudyApp;

// What the school test pages say, worked out without widgets so that the
// wording and the numbers can be checked on their own.

// Marks as people read them: whole when whole, else one decimal ("12", "12.5").
QString marksText(double marks);
// A fraction as a whole percentage, halves away from zero: "63%".
QString percentText(double fraction);

// The day a test opens, counted in whole 24-hour periods from `now`: "today"
// (none, or no opening time), "tomorrow" (one) or "in N days".
QString openingDay(const QDateTime& now, const std::optional<QDateTime>& opensAt);

// A status pill: its text, ink and fill.
struct StatusPill {
    QString text;
    QRgb ink = 0;
    QRgb fill = 0;
    friend bool operator==(const StatusPill&, const StatusPill&) = default;
};

// A row of the page: subject code, title, meta line, status pill and score.
struct RowTexts {
    QString subjectCode;
    QString title;
    QString meta;
    StatusPill status;
    std::optional<QString> score;
};

// A test under "Open now" (`canOpen`) or "Coming up".
RowTexts testRow(const SchoolTest& test, bool canOpen, const QDateTime& now);
// The split a done row scores by: a released result with written answers to
// mark and the test's questions here.
std::optional<PaperSplit> doneSplit(const DoneItem& item);
// A hand-in, refusal, result or closed test under "Done".
RowTexts doneRow(const DoneItem& item);

// The "Downloaded ahead" status line: "No tests", "1 test" or "N tests", then
// " on this computer" and when the school sync last finished.
QString storedLine(int count, const std::optional<QDateTime>& syncedAt, const QDateTime& now);
// The exam-server card's status line: which way this computer takes its
// tests, from the linked server's school name (none: not linked) and whether
// it answered at its last check (none: not checked yet).
struct ServerWay {
    QString text;
    QRgb ink;
};
ServerWay serverWay(const std::optional<QString>& linkedSchool, std::optional<bool> reachable);
// How many stored tests have their questions or sealed paper here and have not closed.
int storedCount(StudyApp& app);

// The running card's line: "Answered A of N", with the minutes left when timed.
QString runningLine(const Sitting& sitting, std::optional<qint64> minutesLeft);
// The open-test card's pill: "EXAMINATION · OPEN NOW", with the closing
// time ("· CLOSES 16:05" today, "· CLOSES SAT 26 DEC, 16:05" on another day).
QString openPill(const SchoolTest& test, const QDateTime& now);
// The open-test card's button: "Start practising" or "Start the <kind>".
QString openButton(const SchoolTest& test);

// The confirmation before a start.
struct StartTexts {
    QString title;
    QString meta;
    std::optional<QString> instructions;
    std::optional<QString> answerAny;
    std::optional<QString> proctor;
    std::optional<QString> lockHeading; // a locked test's red box
    QString closing;                     // the closing paragraph(s)
    QString startLabel;
};
StartTexts startTexts(const SchoolTest& test, const ProctorSettings& proctor);

// The handed-in page, for a handed-in school sitting.
struct HandedInFacts {
    bool practice = false;
    QString release;                 // "immediate", "manual" or "after_close"
    bool waiting = false;
    std::optional<SchoolTest> test;
    std::optional<PaperSplit> counting; // the split the page counts by
    int theory = 0;
    bool showScore = false;
    bool canPractise = false;
    double fraction = 0;
    QString bigText;
    QString smallText;
    QString label;     // "TEST · HANDED IN"
    QString heading;   // "Handed in" or "Practice done"
    QString sentences; // the paragraph
    QString status;    // the status line
};
HandedInFacts handedInFacts(StudyApp& app, const Sitting& sitting);

// The result page, for a released result.
struct SchoolResultFacts {
    std::optional<SchoolTest> test;
    std::optional<PaperSplit> split;
    double fraction = 0;
    QString bigText;
    QString smallText;
    QString title;     // "<title> · result"
    QString label;     // "TEST · MRS ADEYEMI"
    QString percent;   // "63%"
    QString sentences;
    QString subjectCode;
};
SchoolResultFacts resultFacts(StudyApp& app, const SchoolResult& result);

// The ring's colour: green from 0.7, amber from 0.5, else blue.
QColor ringColour(double fraction);

// The theory card's texts for a split.
struct TheoryTexts {
    QString heading;
    QString note;
    QList<std::pair<QString, QString>> figures; // a large number over its word, in order
};
TheoryTexts theoryTexts(const PaperSplit& split);

} // namespace qb
