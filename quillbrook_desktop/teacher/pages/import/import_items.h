#pragma once

#include "quillbrook/core/json.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// One item of a question file as the review reads it. A field of the wrong
// JSON kind reads as missing, so a malformed item never breaks the review.
struct ImportItem {
    qint64 row = 0;
    // The item's "row" is a number but no whole one (or too large): its row
    // reads as 0. A file holding such an item is refused where it is taken
    // (QuestionFile); reading one never fails.
    bool rowUnreadable = false;
    QString status;                 // "ready", "draft" or "skip"
    QString type;                   // "single_choice", "gap" or "theory"
    std::optional<QString> number;  // as written (a number or a text)
    QString stem;
    std::optional<QString> viewStem;
    QMap<QString, QString> viewOptions; // by letter
    QMap<QString, QString> options;     // as stored, by letter
    std::optional<QString> answer;
    bool keepOrder = false;
    QStringList accepted;
    std::optional<double> marks;
    std::optional<QString> explanation;
    QStringList problems;
    QStringList notes;
    std::optional<QString> group;

    static ImportItem fromJson(const Json& item);
};

// A passage or instruction of a question file.
struct ImportGroup {
    std::optional<QString> label;
    std::optional<QString> title;
    bool shuffleWithin = false;
    std::optional<QString> instruction;
    std::optional<QString> viewPassage;
    QStringList notes;

    static ImportGroup fromJson(const Json& group);
    // The panel's heading, in capitals.
    QString heading() const;
};

// What the review shows of a file's reply, read leniently: members of the
// wrong kind read as missing.
struct ImportFileView {
    QList<ImportItem> items;
    QMap<QString, ImportGroup> groups;
    QStringList notes;
    QList<std::pair<QString, QString>> unused; // text, why
    qint64 answerAny = 0;
    QString source;

    static ImportFileView of(const Json& data);
    // A Word file or a paste: the source is not "excel".
    bool fromWord() const { return source != QLatin1String("excel"); }
};

// The letters of an objective item's options.
const QStringList& importLetters();

// A note of the reader that warns (some text was not taken in); others advise.
bool importNoteWarns(const QString& note);
// "Objective", "Fill in the gap", "Theory", or the key itself.
QString importKindLabel(const QString& type);
// The label of a line's reason for not being used; none when it has none.
std::optional<QString> unusedLabel(const QString& why);

// An item card's title: by question number for a Word file or a paste, by
// row for an Excel sheet; the kind, and a theory item's marks (5 without).
QString importCardTitle(const ImportItem& item, bool fromWord);

// Kept: not left out by the reader and not unticked.
bool importKept(const ImportItem& item, const QSet<qint64>& dropped);
// An item's answer now: the teacher's choice for its row, else its own.
std::optional<QString> importAnswer(const ImportItem& item, const QMap<qint64, QString>& answers);

// Whether a row still needs the teacher: a draft does, unless it lacked no
// more than its answer and the teacher has picked one of its options (it
// then has its question, at least four options and the answer, as a ready
// question must).
bool importNeedsAttention(const ImportItem& item, const QMap<qint64, QString>& answers);

// "Add 3 questions to "Week 4"".
QString importAddText(int kept, const std::optional<QString>& into);

// What adding reports, from the counts of addQuestions.
struct AddedCounts {
    qint64 added = 0;
    qint64 drafts = 0;
    QStringList ready;
    qint64 notHere = 0;

    // Missing or mistyped members count as 0 or empty.
    static AddedCounts fromJson(const Json& reply);
};
// Where the file was read: "examServer", "online" or "here".
enum class ReadPlace { here, examServer, online };
QString importAddedNotice(const AddedCounts& counts, const std::optional<QString>& into, ReadPlace place,
                          const std::optional<QString>& syncMessage);

// The edit dialog's fields, and the record it returns.
struct EditFields {
    QString type;
    QString stem;
    QMap<QString, QString> options; // all five letters
    std::optional<QString> answer;
    QString accepted;
    QString marks;
    QString explanation;

    // The item's own values: accepted answers joined by " | ", marks as text.
    static EditFields of(const ImportItem& item);
    // "type", "stem", "options" (all five, as typed), "answer" (only for an
    // objective item), "accepted" (one text), "marks" (a trimmed whole number,
    // else null), "explanation".
    Json result() const;
};

} // namespace qb
