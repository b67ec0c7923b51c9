#pragma once

#include "quillbrook/app/trusted_clock.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/core/packs/update_packs.h"
#include "quillbrook/core/sync_status.h"
#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/school/ticker.h"
#include "quillbrook/teacher/material_records.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/teacher/question_imports.h"
#include "quillbrook/teacher/question_reader.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook/teacher/while_alive.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

// A picture chosen for a question: what the question editor is given beside
// a draft, and what saveQuestion takes to replace a question's picture.
struct QuestionImage {
    QByteArray bytes;
    friend bool operator==(const QuestionImage&, const QuestionImage&) = default;
};

// The school's data as the school sync keeps it.
struct SchoolSubject {
    QString code;
    qint64 id = 0;
    QString name;
};
struct SchoolSeason {
    qint64 id = 0;
    QString name;
};
struct SchoolPeriod {
    std::optional<qint64> seasonId;
    qint64 term = 1;
};

// An answer's mark as the marking pages show it.
struct AnswerMark {
    std::optional<QString> feedback;
    bool local = false; // the teacher's own mark, not yet replaced by the server's
    std::optional<double> marks;
};

// A record still waiting to go up, for the settings page.
struct WaitingItem {
    qint64 held = 0;
    QString kind; // "Assessment" or "Question"
    std::optional<QString> refused;
    QString title;
};

class ApiClient;
class Clock;
class ExamServerLink;
class PackStore;
class QuestionBank;
class ScoreSync;
class Secrets;

// What tests change in a TeacherApp; the program uses the defaults.
struct TeacherAppOptions {
    std::optional<QString> serviceUrl; // the built-in service address when none
    const Clock* clock = nullptr;      // the system clock when null
    std::shared_ptr<QNetworkAccessManager> http;
    int debounceMs = 3'000;            // from the last local change to its sync
    int retryMs = 300'000;             // the retry while records wait to go up
    TickerFactory tickers;             // Qt timers when empty
    std::chrono::milliseconds readerLimit = QuestionReader::kLimit; // the longest a reader run may take
};

// A teacher's or school admin's session on this computer: the account's
// encrypted "teacher.db" (keyed with the account secrets' "db_key"), this
// computer's pack store and question bank (keyed with the device's
// "db_key"), the score sync, the service client with its token, the
// exam-server link with its own token, the trusted clock and the signed-in
// staff account. It runs the sync of the teacher's work: the exchange over
// "/school/sync" with the service (or, when the service cannot be reached,
// with the linked exam server), then the files, the scores, the packs and
// the parcels carried for the exam server. The teacher workspace builds on it.
//
// Everything runs on the UI thread. After start(), close() must be awaited
// before the object is destroyed; it waits for the running sync. A session
// destroyed without close() loses nothing: rows stay changed until a peer
// has accepted them.
class TeacherApp : public Notifier {
    Q_OBJECT

public:
    using SignOutCallback = std::function<QCoro::Task<void>()>;
    using Options = TeacherAppOptions;

    // The peers' names in sync messages.
    static QString serviceName() { return QStringLiteral("Quillbrook online"); }
    static QString examServerName() { return QStringLiteral("the school's exam server"); }
    // The steps of a sync pass, in words that fit after "Sync did not finish while ".
    static QString stepExchange() { return QStringLiteral("sending and receiving the school's work"); }
    static QString stepFiles() { return QStringLiteral("sending files"); }
    static QString stepScores() { return QStringLiteral("sending scores to Scoreloft"); }
    static QString stepPacks() { return QStringLiteral("updating the practice subjects"); }
    static QString stepCarry() { return QStringLiteral("carrying for the exam server"); }

    static constexpr int kKeptNotices = 20;

    // Opens nothing and never fails.
    TeacherApp(QString accountFolder, Secrets& keystore, SignOutCallback signOut, QString packFolder,
               Secrets& secrets, QByteArray signingKey, Options options = {});
    ~TeacherApp() override;

    // ---- Session -----------------------------------------------------------

    // Opens the account folder, teacher.db, the pack store and bank, the
    // score sync and the device identity; loads the staff account, the
    // trusted time, the last sync and the tokens; signed in when a staff
    // account is known. Starts a sync with packs when a service token is
    // kept (not awaited). Fails when the session cannot be opened.
    QCoro::Task<void> start();
    // Stops the timers, waits for the running sync, closes teacher.db and
    // the packs.
    QCoro::Task<void> close();

    // The service's sign-in reply ("token", "account", "server_time"):
    // keeps the token and the staff account (a sign-in for another school
    // sends the service's cursor back to 0) and the time; notifies and
    // starts a sync with packs, without waiting for it.
    QCoro::Task<void> acceptLogin(Json reply);
    // The exam server's sign-in reply for a teacher signed in there only:
    // as acceptLogin for the account and time, the token through
    // acceptExamServerLogin; starts a sync with packs, without waiting.
    QCoro::Task<void> acceptServerSignIn(Json reply);
    // With a link and "exam_server" true: keeps "token" as the link's token
    // ("exam_server_token:<server id>") and notifies; otherwise nothing.
    QCoro::Task<void> acceptExamServerLogin(Json reply);
    // Sets the link (or none); a link without a token gets the one stored for
    // its server. Notifies.
    QCoro::Task<void> adoptExamServer(std::shared_ptr<ExamServerLink> link);
    // Drops the exam-server sign-in (token and stored secret) and notifies;
    // nothing without a link.
    QCoro::Task<void> forgetExamServerSignIn();
    // The service answered that this session is signed out: drops the
    // service token (kept and in use), sets the sync's message, notifies and
    // starts the sign-out callback, once for the session.
    QCoro::Task<void> signedOut();

    // The client for live exams: the genuine, signed-in exam server's, else
    // the service's when it holds a token, else null. Never fails.
    QCoro::Task<ApiClient*> liveClient();

    // A staff account is known.
    bool signedIn() const { return signedIn_; }
    const std::optional<StaffInfo>& account() const { return account_; }
    const std::shared_ptr<ExamServerLink>& examLink() const { return examLink_; }
    ApiClient& api() { return *api_; }
    // The question reader beside the program, found at construction.
    const QuestionReader& reader() const { return reader_; }
    TrustedClock& trustedClock() { return trusted_; }
    // The latest time a server vouched for.
    const std::optional<QDateTime>& serverTime() const { return trusted_.time(); }
    // This computer's time in UTC (not the trusted time).
    QDateTime now() const;
    // Records waiting to go up (TeacherDb::pendingCount); 0 while closed.
    int pendingCount() { return db_ && db_->isOpen() ? db_->pendingCount() : 0; }
    // Set by start(); null before and after close().
    TeacherDb* db() { return db_.get(); }
    PackStore* packs() { return packs_.get(); }
    QuestionBank* bank() { return bank_.get(); }
    ScoreSync* scores() { return scores_.get(); }
    const QString& folder() const { return folder_; }

    // The school uses Scoreloft (kv "school" has "scoreloft" true).
    bool onTalvero();
    // The score sheets are shown: onTalvero, and the school shows them or a
    // draft has work, a push on its way or conflicts.
    bool scoresShown();
    // Score sheets whose typed scores or changes have not yet reached
    // Scoreloft (work waiting, or a push on its way); 0 while closed.
    int scoreSheetsWaiting();
    // Fetches the score book now; the expected failures become the score
    // sync's message. Notifies.
    QCoro::Task<void> refreshScores();

    // Messages for the teacher from the sync, newest last.
    const QStringList& notices() const { return notices_; }
    void clearNotices();
    // Subject id -> share of its pack download under way.
    const PackProgress& packProgress() const { return packProgress_; }
    // The subject ids whose packs this computer keeps (kv "download_subjects").
    QSet<qint64> downloadSubjects();

    // ---- Questions and passages (teacher_questions.cpp) ----------------------

    // Stored questions that are not deleted, newest change first (none
    // counts as 2000); retired ones only withRetired.
    QList<TQuestion> questions(std::optional<qint64> subjectId = std::nullopt, bool withRetired = false);
    // The subject's questions that are ready for an assessment, in the
    // order of questions(), each read only as far as a list of them and its
    // search need (QuestionHead::record gives the whole record).
    QList<QuestionHead> readyQuestions(qint64 subjectId);
    // Any stored question, deleted and retired ones included.
    std::optional<TQuestion> question(const QString& uuid);
    // A new unsaved question of the subject, by the signed-in teacher.
    TQuestion newQuestion(qint64 subjectId);
    // Writes the question as changed (a given picture replaces its picture;
    // removeImage without one removes it) and syncs after the debounce.
    void saveQuestion(TQuestion& question, const std::optional<QuestionImage>& image = std::nullopt,
                      bool removeImage = false);
    void retireQuestion(TQuestion question);
    // A saved draft copy outside any passage, with the source's pictures.
    TQuestion copyQuestion(const TQuestion& question);
    // An unsaved draft copy (no pictures but the main one, returned beside).
    std::pair<TQuestion, std::optional<QuestionImage>> draftCopyOf(const TQuestion& question);
    // An unsaved draft of a past question of the packs.
    std::pair<TQuestion, std::optional<QuestionImage>> draftFromPool(const Question& question);
    std::optional<QByteArray> imageOf(const QString& uuid);
    // Picture key -> picture, for markup views of the question.
    DiagramMap diagramsOf(const TQuestion& question);
    // The groups of the subject's listed questions, by label.
    QList<TGroup> groups(qint64 subjectId);
    // The group's stored questions (retired too), by position (none is 999).
    QList<TQuestion> inGroup(const QString& groupUuid);
    TGroup newGroup();
    // Writes the group's words into its stored questions and notifies.
    void showGroupWords(const TGroup& group);
    // Theory-only blocks to the end, the rest in order.
    QList<QuestionRef> paperOrder(const QList<QuestionRef>& refs);

    // ---- Assessments, marking and school data (teacher_assessments.cpp) -----

    // Stored assessments that are not deleted, latest opening first (none
    // counts as 2100).
    QList<TAssessment> assessments();
    std::optional<TAssessment> assessment(const QString& uuid);
    TAssessment newAssessment(const QString& kind, qint64 subjectId);
    void saveAssessment(TAssessment& assessment);
    TAssessment copyAssessment(const TAssessment& assessment);
    // Marked deleted when the server has it; removed at once when not.
    void deleteAssessment(TAssessment assessment);
    void releaseResults(TAssessment assessment);
    // How many of its questions wait with a refusal.
    qint64 heldBy(const TAssessment& assessment);
    QList<TResult> results(const QString& assessmentUuid);
    bool hasResults(const QString& assessmentUuid);
    QSet<QString> assessmentsWithResults();
    AnswerMark markOf(const std::optional<QString>& answerId, const std::optional<QString>& feedback,
                      std::optional<double> marks);
    // Stores the teacher's mark, to the nearest half, to go up.
    void markAnswer(const QString& answerId, const QString& feedback, double marks);
    bool canChange(std::optional<qint64> authorId) const;
    bool canMark(const TAssessment& assessment) const;
    QString authorName(std::optional<qint64> authorId);
    // Fail (JsonError) on a malformed entry.
    QList<SchoolSubject> subjects();
    QString subjectName(qint64 subjectId);
    QList<SchoolSeason> seasons();
    QString seasonName(std::optional<qint64> seasonId);
    SchoolPeriod current();
    Roster roster();
    QList<ReminderRule> reminders();
    // Keeps the subjects whose past questions this computer downloads and
    // syncs with packs.
    void setDownloadSubjects(const QSet<qint64>& subjectIds);
    // The later of the trusted time and this computer's, in UTC.
    QDateTime trustedNow() const;

    // ---- Notes and books, score drafts, requests (teacher_materials.cpp) -----

    // The stored notes and books by title, ignoring case.
    QList<TMaterial> materials();
    TMaterial newMaterial(const QString& kind = QStringLiteral("note"));
    // Writes the material as changed (with its file, read at once) and syncs.
    // A file that cannot be read fails (QbException) before anything is written.
    void saveMaterial(TMaterial& material, const std::optional<QString>& filePath,
                      const std::optional<QString>& rights);
    void deleteMaterial(TMaterial material);
    void saveScores(const ScoreDraft& draft);
    void sendScores(ScoreDraft draft);
    // Deletes the draft unless a push of it is on its way.
    void discardScores(const ScoreDraft& draft);
    // Changed assessments, then changed questions.
    QList<WaitingItem> waiting();
    // The first `shown` entries of waiting() and how many it has in all,
    // read without the questions beyond them or any picture.
    struct WaitingHead {
        QList<WaitingItem> first;
        int total = 0;
    };
    WaitingHead waitingHead(int shown);

    // Runs the request on the service when it holds a token. A schoolServer
    // request goes to the genuine, signed-in exam server instead when the
    // service cannot be reached or holds no token. OfflineException when
    // neither can take it; the request's own failures propagate.
    template <class T>
    QCoro::Task<T> onServer(std::function<QCoro::Task<T>(ApiClient&)> request, bool schoolServer = false) {
        if (std::shared_ptr<ApiClient> service = serviceClient()) {
            std::exception_ptr failure;
            try {
                co_return co_await whileAlive(alive_, request(*service), service);
            } catch (const std::exception&) {
                failure = std::current_exception();
            }
            if (!schoolServer || !unreachable(failure)) std::rethrow_exception(failure);
        }
        const std::shared_ptr<ApiClient> server = co_await genuineServer(schoolServer);
        co_return co_await whileAlive(alive_, request(*server), server);
    }

    // ---- Imports of questions (teacher_imports.cpp) -------------------------

    // Has a file (bytes and name) or copied Word content (html, rtf, text)
    // read: by the reader here when it is available (when it cannot run, by a
    // server), else by the genuine, signed-in exam server (unless unreachable
    // or answering 404), else by the service. ApiException 401 when no server
    // can be asked; the reader's refusal (422) asks no server.
    QCoro::Task<QuestionFile> readQuestions(QuestionImportInput input);
    // Adds the chosen rows (answers: row -> the teacher's letter). A server's
    // import is accepted there and synced down ("not_here": ready ids not yet
    // here); one read here becomes questions and passages here. Returns the
    // counts {"added", "drafts", "in_exam", "groups", "ready", "drafted",
    // "not_here"}.
    QCoro::Task<Json> addQuestions(QuestionFile file, QList<qint64> rows, QMap<qint64, QString> answers);

    // ---- Sync --------------------------------------------------------------

    // Asks for a sync: starts the sync loop, or asks the running one for one
    // pass more (its packsToo is then dropped), and completes with the loop.
    // Returns at once without a service or exam-server token. Failures land
    // in the sync state, never in the task.
    QCoro::Task<void> sync(bool packsToo = true);
    // A page service changed a record here: notifies, and syncs without
    // packs once no change came for the debounce period.
    void changedHere();
    // The kept failure records (kv "sync_errors"), oldest first.
    Json syncErrors();

    SyncStatus syncStatus() const { return syncStatus_; }
    const QString& syncStep() const { return syncStep_; }
    const QString& syncServer() const { return syncServer_; }
    double syncFraction() const { return syncFraction_; }
    const std::optional<QString>& syncProblem() const { return syncProblem_; }
    const std::optional<QString>& syncProblemDetail() const { return syncProblemDetail_; }
    const std::optional<QDateTime>& lastSyncedAt() const { return lastSyncedAt_; }
    // The last exchange went to the exam server instead of the service.
    bool syncedOnServer() const { return syncedOnServer_; }
    // A sync loop runs.
    bool syncRunning() const { return running_.has_value(); }

private:
    // The service's client when it holds a token, else null.
    std::shared_ptr<ApiClient> serviceClient() const;
    // The linked exam server's client for a schoolServer request, once the
    // server proved genuine; OfflineException otherwise.
    QCoro::Task<std::shared_ptr<ApiClient>> genuineServer(bool schoolServer);

    // The reader's reply (with a new "uuid") to the content, read here.
    QCoro::Task<Json> readHere(QuestionImportInput input);
    Json addHere(const QuestionFile& file, const QList<qint64>& rows, const QMap<qint64, QString>& answers);

    // The edits counters of the records sent in one round, by uuid.
    using SentEdits = QHash<QString, qint64>;

    void requireOpen() const;
    bool hasToken() const;
    std::optional<QString> linkTokenKey() const;
    void takeStaff(const Json& reply);
    void adoptLegacyEntries();
    std::unique_ptr<Ticker> newTicker();

    // The driver.
    void requestSync(bool packsToo);
    QCoro::Task<void> syncLoop(bool packsToo);
    QCoro::Task<void> syncOnce(bool packsToo);
    QCoro::Task<bool> syncWithServer();
    QCoro::Task<void> aside(QString step, std::function<QCoro::Task<void>()> work);
    void at(const QString& step, double fraction);
    void synced();
    void noteError(const QString& step, const std::exception& error);
    // Something in a server's reply that this computer cannot read: it is
    // left out, recorded under "reading <label> <id> from the server" and
    // told to the teacher.
    void leftOut(const QString& label, const QString& id, const std::exception& error);
    void errorsSent(const Json& sent);
    static bool unreachable(const std::exception_ptr& error);
    // Takes a server's time into the trusted clock; the replies of one
    // pass from one server (`cursorName` in exchange) are one witness.
    void acceptTime(const Json& value, const QString& witness = {});
    int passCount_ = 0; // sync passes begun this session
    QCoro::Task<void> syncScores();
    void retryWhileWaiting();
    void startRetry(int intervalMs);
    QCoro::Task<void> failed(std::exception_ptr failure);

    // The exchange.
    QCoro::Task<void> exchange(ApiClient& client, QString cursorName, bool withMaterials);
    Json questionUpload(const DirtyQuestion& question, const PictureMap& waitingPictures) const;
    void apply(const Json& reply, const SentEdits& questionEdits, const SentEdits& assessmentEdits,
               const SentEdits& materialEdits, const QString& cursorName);
    void keepNewestNotices();
    // What keeps the client alive while a request of it runs.
    std::shared_ptr<const void> clientKeeper(ApiClient& client) const;

    // Files, packs and parcels.
    QCoro::Task<void> sendFiles();
    QCoro::Task<void> updatePacksStep();
    QCoro::Task<void> carry(bool withService);
    void carryFailed(const QbException& error);

    QString folder_;
    Secrets& keystore_;
    SignOutCallback signOut_;
    QString packFolder_;
    Secrets& secrets_;
    QByteArray signingKey_;
    const Clock* clock_;
    int debounceMs_;
    int retryMs_;
    TickerFactory tickers_;
    std::shared_ptr<ApiClient> api_;
    QuestionReader reader_;
    std::shared_ptr<ExamServerLink> examLink_;
    std::unique_ptr<TeacherDb> db_;
    std::shared_ptr<PackStore> packs_;
    std::unique_ptr<QuestionBank> bank_;
    std::unique_ptr<ScoreSync> scores_;
    std::optional<DeviceIdentity> identity_;
    std::optional<StaffInfo> account_;
    TrustedClock trusted_;
    QStringList notices_;
    PackProgress packProgress_;

    SyncStatus syncStatus_ = SyncStatus::idle;
    QString syncStep_ = stepExchange();
    QString syncServer_ = serviceName();
    double syncFraction_ = 0;
    std::optional<QString> syncProblem_;
    std::optional<QString> syncProblemDetail_;
    std::optional<QDateTime> lastSyncedAt_;
    bool syncedOnServer_ = false;

    std::optional<Completer<bool>> running_;
    bool again_ = false;
    std::unique_ptr<Ticker> debounce_;
    std::unique_ptr<Ticker> retry_;
    // The wait a failed pass's server asked for (Retry-After): the next retry
    // comes then instead of after the usual period.
    std::optional<int> retryAfterMs_;
    // The score push failed on the service's side this pass (a server error
    // or an answer that does not read): the pass ends with it, not synced.
    std::optional<ApiException> scoresFailed_;
    // Carrying for the exam server did not finish this pass: its sentence,
    // with which the pass ends in error once its other steps have run.
    std::optional<QString> carryProblem_;
    bool signedIn_ = false;
    bool signOutCalled_ = false;
    bool closed_ = false;
    // False once the object is destroyed: a request that ends after that
    // never resumes the coroutine that awaited it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace qb
