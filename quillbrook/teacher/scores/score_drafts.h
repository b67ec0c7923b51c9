#pragma once

#include "quillbrook/core/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qb {

// A name as Scoreloft gives it: the text people read and the key Scoreloft
// uses. Names are equal when their keys are, so a renamed class still
// matches its drafts.
struct FName {
    QString t;
    QString k;

    // {"t", "k"}, each empty when missing or null; null gives an empty name.
    // Any other value fails (JsonError).
    static FName of(const Json& json);
    Json toJson() const { return Json{{"t", t}, {"k", k}}; }
    const QString& text() const { return t; }

    friend bool operator==(const FName& a, const FName& b) { return a.k == b.k; }
};

inline size_t qHash(const FName& name, size_t seed = 0) noexcept { return ::qHash(name.k, seed); }

// What a teacher typed on one Scoreloft sheet that Scoreloft has not taken
// yet, with the bookkeeping of its latest push. Stored in teacher.db's
// score_drafts under key(). No operation here saves the draft.
struct ScoreDraft {
    QString kind = QStringLiteral("normal"); // "normal", "special", "kinder"
    FName klass;
    std::optional<FName> subject; // none on a kindergarten rubric sheet
    FName term;
    FName session;
    QString which = QStringLiteral("end"); // "end" or "mid"
    std::optional<Json> setup;             // a set-up change that waits
    std::optional<Json> maxima;            // new column maxima that wait (a list)
    qint64 setupEdits = 0;
    Json rows = Json::object();      // student tag -> row, in first-typed order
    bool queued = false;             // the next score sync sends it
    std::optional<Json> inflight;    // the push on its way
    Json conflicts = Json::object(); // student tag -> reason (text)
    std::optional<QString> status;
    std::optional<QString> message;
    std::optional<QString> sentAt;

    ScoreDraft() = default;
    ScoreDraft(QString kind, FName klass, FName session, std::optional<FName> subject, FName term,
               QString which = QStringLiteral("end"));

    // Reads the stored form leniently (missing values take their defaults);
    // fails (JsonError) when a name is neither an object nor null.
    // Taken by value: a parsed draft handed over is moved, not copied.
    static ScoreDraft fromJson(Json json);
    // Every key in its order, null where a field is none.
    Json toJson() const;

    // kind|class key|subject key|term key|which.
    QString key() const;
    static QString keyOf(const QString& kind, const FName& klass, const std::optional<FName>& subject,
                         const FName& term, const QString& which);

    // The tags of rows without a conflict, in row order.
    QStringList sendable() const;
    bool hasWork() const;
    // "JSS 1 · Maths · First term" (and "mid-term" on a kinder mid-term).
    QString title() const;

    // The row stored for a student; none when there is none (or it is not
    // a map).
    const Json* typedRow(const QString& tag) const;
    // Stores a student's row: the first stamp stays, "edits" counts up.
    void setRow(const QString& tag, const QString& stamp, const Json& values);
    void setSetup(std::optional<Json> setup);
    void setMaxima(Json maxima);
    // Scoreloft's value stands: the row and its conflict go.
    void takeTheirs(const QString& tag);
    // The row goes again over Scoreloft's value, from its present stamp.
    void keepMine(const QString& tag, const QString& stamp);
    // The sheet as it goes to the service under the push's uuid.
    Json payload(const QString& uuid) const;

    friend bool operator==(const ScoreDraft&, const ScoreDraft&) = default;
};

// A sheet's stored draft, or none, as one read-only copy that the sheet's
// models and views share instead of copying a large draft at each build.
using StoredDraft = std::shared_ptr<const std::optional<ScoreDraft>>;

} // namespace qb
