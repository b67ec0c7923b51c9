#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/record_time.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qb {

// A passage, an instruction, or both, shared by several questions. Groups
// are the same group when their uuids are equal; each question owns its copy.
struct TGroup {
    QString uuid;
    std::optional<QString> title;
    std::optional<QString> instruction; // "{questions}" stands for the questions' numbers
    std::optional<QString> passage;
    bool shuffleWithin = false;
    std::optional<qint64> authorId;

    // Reads "uuid" (required), "title", "instruction", "passage",
    // "shuffle_within" and "author_id"; a value of the wrong kind fails.
    static TGroup fromJson(const Json& json);
    // Those six keys in that order, nulls included.
    Json toJson() const;

    // The group's name in lists: its title, else its instruction or passage
    // without pictures, cut to 60 characters; "A passage" when empty.
    QString label() const;
    // The instruction with "{questions}" as "the questions that follow".
    std::optional<QString> instructionShown() const;
};

// One of the school's own questions, as teacher.db keeps it and the server
// sends it. Texts are qbm markup.
struct TQuestion {
    using Options = QList<std::pair<QString, QString>>; // letter -> markup, in the JSON's order

    QString uuid;
    qint64 version = 0;
    bool dirty = false; // set from the database row, whatever the JSON says
    bool deleted = false;
    std::optional<qint64> authorId;
    qint64 subjectId = 0;
    std::optional<QString> classLevel;
    std::optional<QString> topic;
    QString stem;
    Options options;
    std::optional<QString> correct;
    std::optional<QString> explanation;
    QString status = QStringLiteral("draft"); // "draft", "approved", "retired"
    std::optional<QString> imageKey;
    std::optional<QString> imageAlt;
    QStringList problems;
    std::optional<RecordTime> updatedAt;
    QString type = QStringLiteral("single_choice"); // "single_choice", "gap", "theory"
    qint64 marks = 5;
    QStringList answers;
    std::optional<TGroup> group;
    std::optional<qint64> groupPosition;
    bool keepOptions = false;
    bool groupChanged = false;
    std::optional<QString> refused;

    TQuestion() = default;
    TQuestion(QString uuid, qint64 subjectId, std::optional<qint64> authorId)
        : uuid(std::move(uuid)), authorId(authorId), subjectId(subjectId) {}

    // Reads the server's form (picture as "image": {"key", "alt", "data"})
    // and the stored form (flat "image_key", "image_alt"). Fails (JsonError)
    // without a text "uuid" or with a value of the wrong kind.
    static TQuestion fromJson(const Json& json);
    // The stored form: every key in its order, absent values as null, the
    // picture flat; "group_changed" and "refused" only when set.
    Json toJson() const;

    // The option's markup, or none when there is no such letter.
    std::optional<QString> option(const QString& letter) const;

    bool retired() const { return status == QLatin1String("retired"); }
    bool isGap() const { return type == QLatin1String("gap"); }
    bool isTheory() const { return type == QLatin1String("theory"); }
    // The marks it counts in a total (see countedMarks).
    double countedMarks() const;
    // What keeps a question changed here from being usable, in order.
    QStringList localProblems() const;
    // Whether it may go into an assessment.
    bool ready() const;
    // The one-line answer summary of cards and lists.
    QString answerLine() const;
    // The bank's search: every word of the query, in any case, occurs in the
    // question's texts.
    bool matches(const QString& query) const;
    // The same in two steps, for a list searched at every keystroke: the
    // lower-cased texts a search looks through (stem, option bodies,
    // accepted answers, topic and explanation joined with spaces), made
    // once, and the query's words, found once per query.
    QString searchText() const;
    // The same of the given texts.
    static QString searchTextOf(const QString& stem, const QStringList& optionBodies, const QStringList& answers,
                                const std::optional<QString>& topic, const std::optional<QString>& explanation);
    static QStringList searchWords(const QString& query);
    static bool hasWords(const QString& searchText, const QStringList& words);
};

// The marks a question of `type` counts wherever marks are totalled: a
// theory question what `marks` says; any other kind one mark, whatever its
// record holds, since the teacher never sees marks on it (the editor hides
// the box, the marking page shows "1/1").
double countedMarks(QStringView type, double marks);

// The pattern of the picture line of `key` (at the start of a line, with
// its line break), for removing that picture from markup.
QRegularExpression pictureLine(const QString& key);
// Moves every picture that stands on a line of its own to the top of the
// text; the text unchanged when there is none.
QString figuresFirst(const QString& text);

// The text with every line made only of a picture reference ("![...](asset:key)")
// taken out, trimmed: a stem shown without its pictures.
QString withoutPictureLines(const QString& markup);

} // namespace qb
