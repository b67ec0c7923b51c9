#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace qb {

class Clock;
namespace teacherdb {
struct RecordTable; // teacher_db_tables.h
}

// A further picture of a question: its alternative text and bytes.
struct PictureData {
    std::optional<QString> alt;
    QByteArray bytes;
    friend bool operator==(const PictureData&, const PictureData&) = default;
};
using PictureMap = QMap<QString, PictureData>; // picture key -> picture

// A teacher's mark that waits to go up.
struct WaitingMark {
    std::optional<QString> feedback;
    double marks = 0;
};

// A stored question as a list of ready questions reads it: what orders,
// narrows and searches it, and its stored record, decoded in full only
// where the question is shown.
struct QuestionHead {
    QString uuid;
    bool dirty = false;
    std::optional<QString> topic;
    std::optional<RecordTime> updatedAt;
    QString searchText; // as TQuestion::searchText gives it
    QByteArray stored;  // the row's JSON
    // The whole record, as TeacherDb::question reads it (JsonError when it
    // does not decode).
    TQuestion record() const;
};

// Rows that wait to go up, with the edits count the sync sends along.
struct DirtyQuestion {
    TQuestion q;
    qint64 edits = 0;
    std::optional<QByteArray> image;
    int imageChange = 0; // 0 nothing, 1 a picture set here, 2 removed here
};
struct DirtyAssessment {
    TAssessment a;
    qint64 edits = 0;
};
struct DirtyMaterial {
    TMaterial m;
    qint64 edits = 0;
};
// A note's or book's file that waits to be uploaded.
struct WaitingFile {
    QString path;
    QString rights; // empty when none was chosen
    QString uuid;
};

// The signed-in teacher's encrypted "teacher.db": everything the teacher
// makes or receives, written at once, and the bookkeeping that lets a sync
// cut off anywhere resume from what is stored.
//
// Each row of questions, assessments and materials has a dirty flag
// (changed here and not yet accepted) and an edits counter (local saves);
// a server copy never overwrites a dirty row, and an acceptance makes a row
// clean only when its counter has not moved since it was sent. Operations of
// more than one statement run in one transaction: a failure part-way leaves
// every row as it was. A row that does not decode fails the whole read.
//
// Synchronous, on the UI thread; no cache.
class TeacherDb {
public:
    // The file inside an account's folder.
    static QString pathIn(const QString& accountFolder);

    // Opens or creates the file with the 32-byte key (DbException when the
    // key does not open it), creates missing tables and adds the pictures'
    // pending column once.
    TeacherDb(const QString& path, QByteArrayView key, const Clock& clock);
    TeacherDb(const TeacherDb&) = delete;
    TeacherDb& operator=(const TeacherDb&) = delete;

    // Closes the connection; a second call does nothing.
    void close();
    // Runs fn in one transaction (a savepoint inside another): a sync round
    // applies its whole reply with one commit.
    template <class F>
    auto transact(F&& fn) -> decltype(fn()) {
        return db_.transact(std::forward<F>(fn));
    }
    bool isOpen() const { return db_.isOpen(); }
    // Rows written through this connection since it opened: unchanged
    // between two reads means nothing stored changed in between, so a view
    // may keep what it showed.
    std::int64_t changeCount() const;

    // ---- Key-value --------------------------------------------------------------
    std::optional<QString> get(const QString& key);
    // None deletes the key.
    void set(const QString& key, const std::optional<QString>& value);
    // Fails (JsonError) when the stored text is not a JSON object.
    std::optional<Json> getJson(const QString& key);
    void setJson(const QString& key, const std::optional<Json>& value);

    // ---- Questions --------------------------------------------------------------
    QList<TQuestion> questions();
    // The subject's questions that are ready for an assessment
    // (TQuestion::ready) and not deleted, in the table's order. A clean row
    // in the stored form is not decoded: scanStoredQuestion picks out its
    // fields (a fault elsewhere in a listed row shows when its record is
    // decoded). Any other row, and one changed here, whose readiness depends
    // on the whole record, is decoded in full and fails the read as
    // questions() does.
    QList<QuestionHead> readyQuestionHeads(qint64 subjectId);
    std::optional<TQuestion> question(const QString& uuid);
    std::optional<QByteArray> image(const QString& uuid);
    PictureMap pictures(const QString& uuid);
    // Saves a question changed here: dirty, its refusal cleared, updated now.
    // A new main picture sets image_change 1; else removeImage clears the
    // picture (image_change 2); else an earlier picture change still waits.
    // The question may take a newer version or a copy's uuid (below).
    void editQuestion(TQuestion& question, const std::optional<QByteArray>& newImage = std::nullopt,
                      bool removeImage = false);
    // Stores further pictures as waiting to go up.
    void addPictures(const QString& uuid, const PictureMap& pictures);
    // Writes a group's words into every question of that group (dirty flags
    // and counters stay).
    void setGroupWords(const TGroup& group);

    // ---- Assessments ------------------------------------------------------------
    QList<TAssessment> assessments();
    std::optional<TAssessment> assessment(const QString& uuid);
    void editAssessment(TAssessment& assessment);
    void dropAssessment(const QString& uuid);

    // ---- Results and marks ------------------------------------------------------
    QList<TResult> results(const QString& assessmentUuid);
    // Whether any hand-in of the assessment is stored, none of them read.
    bool hasResults(const QString& assessmentUuid);
    // The assessments with any hand-in stored, in one pass of the index.
    QSet<QString> assessmentsWithResults();
    std::optional<WaitingMark> mark(const QString& answerId);
    void setMark(const QString& answerId, double marks, const std::optional<QString>& feedback,
                 const QDateTime& at);

    // ---- Materials --------------------------------------------------------------
    QList<TMaterial> materials();
    std::optional<TMaterial> material(const QString& uuid);
    // A path or rights given replaces the waiting one; none keeps it.
    void editMaterial(TMaterial& material, const std::optional<QString>& filePath = std::nullopt,
                      const std::optional<QString>& rights = std::nullopt);
    void dropMaterial(const QString& uuid);

    // ---- Score drafts -----------------------------------------------------------
    QList<ScoreDraft> scoreDrafts();
    std::optional<ScoreDraft> scoreDraft(const QString& key);
    void saveScoreDraft(const ScoreDraft& draft);
    void deleteScoreDraft(const QString& key);

    // ---- Sync bookkeeping -------------------------------------------------------
    // Cursors: how far this computer has read a server's changes ("central",
    // "server:<id>"); 0 when never stored.
    qint64 cursor(const QString& name);
    void setCursor(const QString& name, qint64 value);
    void resetCursors();

    QList<DirtyQuestion> dirtyQuestions();
    // The first `limit` of them as records alone (pictures unread), in the
    // same order, and how many there are.
    QList<TQuestion> dirtyQuestionRecords(int limit);
    int dirtyQuestionCount();
    // The changed questions in the same order, read one at a time: those
    // whose uuid is in `skip` are passed over unread, and the walk stops when
    // `take` returns false. A sync round reads only what it sends.
    void eachDirtyQuestion(const QSet<QString>& skip, const std::function<bool(DirtyQuestion&)>& take);
    QList<DirtyAssessment> dirtyAssessments();
    QList<DirtyMaterial> dirtyMaterials();
    QSet<QString> dirtyQuestionUuids();
    // Whether a changed question is not in `except`; stops at the first.
    bool anyDirtyQuestionBut(const QSet<QString>& except);
    PictureMap pendingPictures(const QString& uuid);
    // {"answer_id", "marks", "feedback"} objects, oldest marking first.
    QList<Json> pendingMarks();
    // Files of materials the server has accepted (clean rows).
    QList<WaitingFile> pendingFiles();
    void dropFile(const QString& uuid);
    // Questions and assessments changed here, waiting marks, and materials
    // changed here or with a waiting file (counted once).
    int pendingCount();
    // Changed questions whose last upload the server refused.
    QSet<QString> refusedQuestionUuids();

    // Records the server sent: a dirty row (or a material with a waiting
    // file) ignores them; a deleted one removes a clean row. A record its
    // decoder refuses fails before anything is written.
    void takeQuestion(const Json& server);
    void takeAssessment(const Json& server);
    void takeMaterial(const Json& server);
    void takeResult(const Json& server);
    // The server hides the assessment: a clean row goes with its results.
    void forgetAssessment(const QString& uuid);

    // Answers for what went up; `table` is "questions", "assessments" or
    // "materials". sentEdits is the edits count sent (−1 when not sent).
    void uploaded(const QString& table, const QString& uuid, qint64 version, qint64 sentEdits,
                  std::optional<bool> published = std::nullopt);
    void becameCopy(const QString& table, const QString& fromUuid, const QString& uuid, qint64 version,
                    qint64 sentEdits);
    void refused(const QString& table, const QString& uuid, const QString& reason);
    void marksSent(const QStringList& answerIds);

private:
    using RecordTable = teacherdb::RecordTable;
    const RecordTable& tableOf(const QString& name) const;
    void applyCurrentVersion(const RecordTable& table, QString& uuid, qint64& version);
    bool rowIsDirty(const RecordTable& table, const QString& uuid);
    // The row's json and edits, or none; the json must decode as its record.
    std::optional<std::pair<Json, qint64>> rowForAnswer(const RecordTable& table, const QString& uuid);

    // A statement run for every record of a sync round, prepared at its
    // first use and kept until close; each use resets it when done.
    Stmt& kept(std::optional<Stmt>& slot, std::string_view sql);

    Db db_;
    const Clock& clock_;
    // Declared after db_, so that they are finalised before it closes.
    std::optional<Stmt> questionRow_;
    std::optional<Stmt> answerQuestion_;
    std::optional<Stmt> picturesSent_;
    std::optional<Stmt> pendingPictures_;
};

} // namespace qb
