#pragma once

#include "quillbrook/app/sitting_store.h"
#include "quillbrook/app/student_info.h"
#include "quillbrook/app/trusted_clock.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/core/sync_status.h"
#include "quillbrook/core/packs/update_packs.h"
#include "quillbrook/exam/exam_clock.h"
#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/practice/engine/study_guide.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/material_store.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/school/ticker.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace qb {

class ApiClient;
class AppDb;
class Clock;
class DbException;
class ExamServerLink;
class FrameSource;
class LessonBank;
class PackStore;
class QuestionBank;
class Secrets;

enum class Phase { loading, signedOut, ready };
enum class PackStatus { idle, downloading, done, failed };

// A hand-in that the account's database, found damaged, could not take. The
// session holds it for the account manager, which keeps it with what still
// reads of the unsent work when it puts the damaged data aside.
struct UnsavedHandIn {
    QString id;
    // The text as its outbox keeps it: the sitting for "/sync", the hand-in
    // body for a school test.
    QByteArray json;
    QDateTime at; // queued, or handed in for a school test
    // The school test's uuid; none for a sitting that goes up with "/sync".
    std::optional<QString> testUuid;
    // A school hand-in the server refused: its reason.
    std::optional<QString> refused;
};

// What tests and the demo change in a StudyApp; the program uses the defaults.
struct StudyAppOptions {
    std::optional<QString> serviceUrl;  // the built-in service address when none
    const Clock* clock = nullptr;       // the system clock when null
    std::shared_ptr<QNetworkAccessManager> http;
};

// The signed-in student's state on this computer: the account's app.db and
// its sittings, the pack store with the question and lesson banks, the
// service client and the exam-server link, the trusted clock, the practice
// engine's view of the student's progress, and the sync of the student's
// work with the service. Screens read it and rebuild when it notifies.
//
// Everything runs on the UI thread. A finished sitting is committed to
// app.db before finish() returns; the sync only carries it up later, so
// closing the program right after a hand-in loses nothing.
//
// Lifetime: after start(), close() must be awaited before the object is
// destroyed; it waits for a running sync and pack download.
class StudyApp : public Notifier {
    Q_OBJECT

public:
    // Called after the service signed the session out and the session
    // dropped its tokens. Started, not awaited.
    using SignOutCallback = std::function<QCoro::Task<void>()>;

    using Options = StudyAppOptions;

    static constexpr int kBatch = SittingStore::kBatch;
    // The peer's name in sync messages.
    static QString serviceName() { return QStringLiteral("Quillbrook online"); }
    static QString stepSendingAnswers() { return QStringLiteral("sending your answers"); }
    static QString stepSchoolTests() { return QStringLiteral("syncing your school tests"); }
    static QString stepDone() { return QStringLiteral("done"); }

    // Opens nothing and never fails.
    StudyApp(QString accountFolder, Secrets& keystore, FrameSource& frames, SignOutCallback signOut,
             QString packFolder, Secrets& secrets, QByteArray signingKey, Options options = {});
    ~StudyApp() override;

    // ---- Session -----------------------------------------------------------

    // Opens the account folder, app.db (keyed with the account secrets'
    // "db_key"), the pack store (the device's "db_key") and the banks, and
    // loads the student, the tokens, the snapshot and the times kept. The
    // phase becomes ready with a service token and a student, else
    // signedOut. Fails when the session cannot be opened.
    QCoro::Task<void> start();
    // Waits for a running sync and pack download, then closes app.db and
    // the pack databases.
    QCoro::Task<void> close();

    // Takes the service's sign-in reply ("token", "student", "progress",
    // "server_time"); a reply with "exam_server" true goes to
    // acceptExamServerLogin. Signing in as another student than the one
    // this folder held clears the local data first. Ready, notifies, syncs.
    QCoro::Task<void> acceptLogin(Json reply);
    // Takes the exam server's "/login" reply as the link's sign-in.
    // ApiException 400 without a link, 409 for another student.
    QCoro::Task<void> acceptExamServerLogin(Json reply);
    // Sets the exam-server link (or none); a link without a token is given
    // the one stored for its server.
    QCoro::Task<void> adoptExamServer(std::shared_ptr<ExamServerLink> link);

    Phase phase() const { return phase_; }
    // The account's own folder (its databases, materials, …).
    const QString& accountFolder() const { return folder_; }
    const std::optional<StudentInfo>& student() const { return student_; }
    std::optional<QString> schoolId() const;
    std::optional<QString> schoolName() const;
    ApiClient& api() { return *api_; }
    const std::shared_ptr<ExamServerLink>& examLink() const { return examLink_; }
    TrustedClock& trustedClock() { return trusted_; }
    // The trusted clock's now: a server's time moved on by the steady clock
    // once one is known this session, else the later of the wall clock and
    // the trusted time kept. Sittings are stamped with it.
    QDateTime trustedNow() const;

    // Set while a timed practice, the exam room or the paper-exam page is
    // open; the assistant reads it (without watching) to hold its listener.
    bool examOnScreen() const { return examOnScreen_; }
    void setExamOnScreen(bool on) { examOnScreen_ = on; }

    // Set by start(); null before.
    AppDb* db() { return db_.get(); }
    PackStore* packs() { return packs_.get(); }
    QuestionBank* bank() { return bank_.get(); }
    LessonBank* lessons() { return lessons_.get(); }

    // ---- Sittings ----------------------------------------------------------

    // Stores the sitting as the running one ("active_school" for a school
    // sitting, through saveExam).
    void saveActive(const Sitting& sitting);
    std::optional<Sitting> activeSitting();
    // The sets left half-way when a newer one started (startDaily and
    // startPractice never write over one), newest first.
    QList<Sitting> leftSittings();
    // Every practice or daily set with at least one answer that is not
    // finished: the active one first, then the left ones, newest first. A
    // set with no answer is never among them.
    QList<Sitting> halfDoneSittings();
    // Forgets the active set when it is this one and holds no answer: a set
    // left before its first answer is not kept. Notifies when it went.
    void dropUnanswered(const Sitting& sitting);
    // Makes the left set the active one again and notifies; none when it is
    // no longer kept.
    std::optional<Sitting> resumeLeft(const QString& id);
    // Throws the left set away and notifies.
    void throwAwayLeft(const QString& id);
    // Marks and queues a finished practice or daily sitting (one
    // transaction), notifies and starts a sync; returns at once with the
    // sitting as stored (its submitted time set). A school sitting is handed
    // in to the school outbox instead (with "marked_here" when it has keys).
    Sitting finish(Sitting sitting);
    QList<HistoryItem> history(int limit);
    // A past sitting from this computer, else from the service (then kept).
    QCoro::Task<Sitting> openPastSitting(QString id);
    // Stores a question report for the next sync; never fails for the caller.
    void report(qint64 questionId, const QString& reasonKey, const QString& note);
    // Finished sittings waiting to go up.
    int pendingCount();

    // ---- Exam sittings ----
    // Exams (past papers, UTME mocks) and timed school sittings run on the
    // exam clock (ExamClock): a sitting's time follows the steady clock while
    // the program runs, whatever happens to the computer's clock, and the
    // wall clock only for the time the program was closed.

    // kv "active_exam" as a sitting, or none. School sittings are not kept there.
    std::optional<Sitting> activeExam();
    // kv "active_school", read afresh, or none.
    std::optional<Sitting> activeSchool();
    // Writes the sitting whole under "active_school" (mode "school") or
    // "active_exam". Synchronous. A copy of the school sitting on screen
    // gives it its answers and position but never undoes what the session
    // keeps (see schoolOnScreen).
    void saveExam(const Sitting& sitting);
    // Sets submitted_at to the exam clock's now (capped at the deadline) and
    // time_up; an exam (not "school") leaves "active_exam" and is remembered
    // (the newest five); then finish(). Synchronous. Returns the sitting as
    // stored: submitted time, time-up and, for a school sitting, "marked_here".
    Sitting submitExam(Sitting sitting, bool timeUp = false);
    // From the exam clock's now to the deadline; zero when it has passed or
    // the sitting has no deadline. For the school sitting on screen, its
    // deadline as the session keeps it.
    std::chrono::milliseconds timeLeft(const Sitting& sitting) const;
    // The exam clock's now for the sitting (a new one starts on the trusted
    // clock), or the trusted clock's now for none.
    QDateTime examNow(const Sitting* sitting = nullptr) const;
    // The remembered finished exams, newest first, at most five.
    QList<Sitting> recentExams();
    // kv "exam:" + id, or none.
    std::optional<Sitting> examResult(const QString& id);
    // The finished exam kv "exam_unseen" names, or none.
    std::optional<Sitting> unseenExam();
    // Clears "exam_unseen" when it names this sitting, then notifies.
    void seenExam(const QString& id);
    // The running exam, or a new timed sitting of the past paper (saved as
    // the active exam). UtmeChoiceException when the paper has no questions
    // here.
    Sitting startPaperExam(const SubjectInfo& subject, const PaperInfo& paper);
    // The running exam, or a new UTME mock drawn for English and the chosen
    // subjects in the format. UtmeChoiceException when it cannot be served.
    Sitting startUtme(const QList<qint64>& subjectIds, const QString& formatKey);
    // The student's practice candidate number for today ("QB…PR").
    QString candidateNo() const;
    // The UTME planner over the installed subjects, rebuilt after a new
    // progress snapshot.
    UtmePlanner& utme();

    // ---- Materials ----
    // School materials from the school sync and library books the student
    // kept, in app.db; their files in the account folder's "materials".

    // The account's material store (after start()).
    MaterialStore& materials();
    // The school's materials (not library books), newest first by
    // published_at (a missing date counts as the year 2000).
    QList<SchoolMaterial> schoolMaterials();
    // Every stored material that is a favourite, in the same order.
    QList<SchoolMaterial> favouriteMaterials();
    // Every stored material, library books included, whose file is saved.
    QList<SchoolMaterial> savedMaterials();
    // The saved file's path, when the file exists.
    std::optional<QString> materialFile(const SchoolMaterial& material);
    bool isSaved(const SchoolMaterial& material) { return materialFile(material).has_value(); }
    // Stores a library book ("book-" uuid); anything else is left alone.
    void keepBook(const SchoolMaterial& material);
    void setFavourite(const SchoolMaterial& material, bool favourite);
    // Forgets the saved file and deletes it; notifies.
    void removeSaved(const SchoolMaterial& material);
    // The uuids whose download is running.
    const QSet<QString>& downloading() const { return downloading_; }
    // Library book uuid -> fraction downloaded, while it downloads.
    const QHash<QString, double>& downloadProgress() const { return downloadProgress_; }
    // The material's saved file, downloading it first when needed. A school
    // file is saved only when its SHA-256 matches. Fails with ApiException
    // carrying the sentence for the student.
    QCoro::Task<QString> fetchMaterial(SchoolMaterial material);

    // ---- School tests ----
    // The school's tests arrive with the school sync ("/school/sync", on the
    // linked exam server, else the service), sealed until they start. A
    // hand-in goes to the school outbox and stays there until the server
    // takes it; it goes up with every school sync and again every 120 s
    // while hand-ins wait.

    // The school's tests, results and hand-ins (after start()).
    SchoolStore& school();
    // kv "proctor".
    ProctorSettings proctor();
    // "scheduled", "closed" or "open" at the trusted now.
    QString schoolStatus(const SchoolTest& test) const;
    // The sentence that stops a start now, or none.
    std::optional<QString> schoolBlocker(const SchoolTest& test);
    // Makes the test's questions available here (opening its sealed paper
    // with the server's key); two tries, with a school sync between.
    // SchoolTestException for a refusal, or when neither server answers.
    QCoro::Task<SchoolTest> openSchoolTest(SchoolTest test);
    // The running school sitting of this test, or a new one (saved as the
    // running school sitting). SchoolTestException with the sentence that
    // stops it.
    Sitting startSchoolTest(const SchoolTest& test);
    // The questions of a school sitting as shown (local ids, options
    // relabelled), also held in the question bank for the pages.
    QList<Question> schoolQuestions(const Sitting& sitting);
    // The school sitting on screen, or none: a sitting starts the check-ins
    // (at once, then every 15 s) and the proctoring frames the invigilator
    // orders; none stops both.
    //
    // The session owns the sitting on screen: the check-ins (control,
    // message, watch order, notice, deadline), readAnnouncement and the
    // events and exit operations change it, store it and notify, and a page
    // reads it through schoolSitting(). An operation handed another copy of
    // it takes that copy's answers and position into the session's sitting,
    // works on the session's sitting and gives it back to the caller.
    //
    // `flush` hands over what the page holds and has not saved yet (a typed
    // answer waiting for its save): the session calls it before it hands
    // the sitting in for the invigilator, so the last words are in it.
    void schoolOnScreen(std::optional<Sitting> sitting, std::function<void()> flush = {});
    // The school sitting on screen, or null. Stays at one address until
    // schoolOnScreen changes it.
    Sitting* schoolSitting() { return schoolOnScreen_ ? &*schoolOnScreen_ : nullptr; }
    // The id of the school sitting on screen, or none: a page that closes
    // stops the check-ins only while its own sitting is the one on screen.
    std::optional<QString> schoolOnScreenId() const {
        return schoolOnScreen_ ? std::optional<QString>(schoolOnScreen_->id) : std::nullopt;
    }
    std::optional<QString> schoolControl();
    std::optional<QString> schoolControlMessage();
    bool schoolPaused();
    std::optional<WatchOrder> schoolWatch();
    // The invigilator's notice ({"id", "text"}) until it is read.
    std::optional<Json> announcement();
    void readAnnouncement();
    std::optional<QString> schoolNotice();
    void seenSchoolNotice();
    std::optional<QString> unseenSchool();
    void seenSchool();
    // Records a proctoring event in an unsubmitted school sitting (at most
    // 1000) and saves it.
    void schoolEvent(Sitting& sitting, const QString& type);
    bool isLocked(const Sitting& sitting) const;
    bool exitOpen(const Sitting& sitting) const;
    void closeExit(Sitting& sitting);
    void exitBack(Sitting& sitting);
    // Checks a teacher's one-time exit code for a locked sitting.
    ExitResult useExitCode(Sitting& sitting, const QString& code);
    // Hands a locked school sitting in because the student left it.
    void handInForLeaving(Sitting& sitting, const QString& reason);
    // Hands in (time up) the active exam or school sitting whose deadline
    // has passed while no exam page is open; returns it.
    std::optional<Sitting> closeExpiredExam();
    // A read-only sitting to review a released result, or none.
    std::optional<Sitting> schoolReview(const SchoolResult& result);
    // kv "school_synced_at".
    std::optional<QDateTime> schoolSyncedAt();
    const std::optional<QString>& schoolSyncProblem() const { return schoolSyncProblem_; }
    // One school sync on its own; failures land in schoolSyncProblem().
    QCoro::Task<void> syncSchool();
    // Where the school's timers come from (tests drive their own).
    void setSchoolTickers(TickerFactory factory);

    // ---- Sync --------------------------------------------------------------

    // Starts the sync loop, or asks the running one for one pass more (run
    // even when the running pass fails), and completes with the loop. Does
    // nothing without a service or exam-server token. Failures land in the
    // sync fields, never in the task.
    QCoro::Task<void> sync();
    SyncStatus syncStatus() const { return syncStatus_; }
    const std::optional<QString>& syncStep() const { return syncStep_; }
    double syncFraction() const { return syncFraction_; }
    const std::optional<QString>& syncProblem() const { return syncProblem_; }
    const std::optional<QString>& syncProblemDetail() const { return syncProblemDetail_; }
    const std::optional<QDateTime>& lastSyncedAt() const { return lastSyncedAt_; }
    // The kept failure records (kv "sync_errors").
    Json syncErrors();
    // Why the sign-in kept on this computer could not be wiped when the
    // service signed this session out, or none. The session is signed out
    // in memory all the same.
    const std::optional<QString>& signOutProblem() const { return signOutProblem_; }
    // Says, as the sync problem for the rest of the session whenever no sync
    // failed, that this account's earlier data on this computer could not be
    // read and was moved aside.
    void noteDataReset(QString notice);
    // That notice, for the rest of the session.
    const std::optional<QString>& dataNotice() const { return dataNotice_; }
    // A sync loop is running.
    bool syncRunning() const { return running_.has_value(); }
    // A sync or a hand-in met damage in app.db (pages that no longer read
    // back as written). The session has dropped its sign-ins in memory, says
    // so in syncProblem() and has called the sign-out callback: the account
    // manager puts the damaged data aside and keeps what still reads.
    bool damageFound() const { return damageFound_; }
    // The hand-ins the damaged database could not take, oldest first.
    const QList<UnsavedHandIn>& unsavedHandIns() const { return unsavedHandIns_; }
    // What a hand-in that met damage fails with.
    static QString damagedHandInMessage();

    // ---- Practice engine -------------------------------------------------

    std::shared_ptr<const ProgressSnapshot> snapshot() const { return snapshot_; }
    const Rules& rules() const { return snapshot_ ? snapshot_->rules() : Rules::builtIn(); }
    ProgressView progress();
    // Today's study day as "YYYY-MM-DD".
    QString today() const;
    QDate todayDate() const;
    StreakInfo streak();
    int dueCount();
    std::optional<DailyPlan> todaysDaily();
    Sitting startDaily(const DailyPlan& plan);
    std::optional<Sitting> startPractice(const SubjectInfo& subject, const PracticeChoice& choice = {});
    QList<SubjectInfo> subjects();
    QCoro::Task<void> setHiddenSubjects(QSet<qint64> ids);
    QCoro::Task<void> setExamDate(QString examBody, QDate date);
    bool needsExamDate() const;
    StudyGuideView studyGuide();
    QList<ReminderRule> reminders() const;

    // ---- Knowledge library -------------------------------------------------

    QCoro::Task<QList<KbBook>> knowledgeBooks(QString query);
    QCoro::Task<VideoResults> knowledgeVideos(QString query, bool savedOnly, std::optional<qint64> topicId);
    // (helpful text, the student's vote).
    QCoro::Task<std::pair<std::optional<QString>, std::optional<bool>>> rateVideo(qint64 id, std::optional<bool> vote);
    QCoro::Task<bool> saveVideo(qint64 id, bool wanted);

    // ---- Packs -------------------------------------------------------------

    // Downloads the student's subjects' packs, or joins the running download.
    QCoro::Task<void> downloadPacks();
    PackStatus packStatus() const { return packStatus_; }
    double packProgress() const;
    int packsDone() const;
    // The subjects of the running (or last) pack download.
    int packsFetching() const { return int(packProgress_.size()); }
    const std::optional<QString>& packMessage() const { return packMessage_; }
    // The subjects the last download of this session installed (empty when
    // all were up to date); none before one has finished, nor after one
    // that failed.
    const std::optional<QList<qint64>>& packsInstalled() const { return packsInstalled_; }

private:
    const Clock& clock() const { return *clock_; }
    bool hasToken() const;
    std::optional<QString> linkTokenKey() const;
    void takeSnapshot(const Json& progress);
    // Takes a server's time into the trusted clock; `witness` as for
    // TrustedClock::acceptServerTime (passWitness within a sync pass).
    void acceptTime(const Json& value, const QString& witness = {});
    // Who vouches for a time `server` gives in the running sync pass: the
    // server and the pass, so that its several replies count once; outside
    // a pass, none (each reply its own witness).
    QString passWitness(const QString& server) const;
    int passCount_ = 0;     // sync passes begun this session
    bool inPass_ = false;   // a pass of the sync loop is running
    // Moves the trusted time to the sealed channel's signed clock, when it
    // has one it has not taken yet.
    bool acceptSignedClock();
    std::optional<qint64> signedOffsetTaken_;
    // Milliseconds left of the exit-code rest of the sitting; 0 when none runs.
    qint64 exitRestLeftMs(const Sitting& sitting, const QDateTime& now);
    void rememberTrustedTime();
    // Starts the sync loop, or marks one more pass, without waiting.
    void requestSync();
    QCoro::Task<void> syncLoop();
    QCoro::Task<void> syncOnce();
    QCoro::Task<void> sendAnswers();
    QCoro::Task<void> signedOut();
    // Ends the session for damage met in app.db: nothing more goes up from
    // it, and the sign-out callback is called on the next turn.
    void damageMet(const DbException& damage);
    // A hand-in that met damage: kept in memory for the account manager,
    // then fails with damagedHandInMessage().
    [[noreturn]] void handInMetDamage(const DbException& damage, UnsavedHandIn handIn);
    // Clears what another student left in this folder before a new one signs in.
    QCoro::Task<void> forgetOtherStudent();
    void at(const QString& step, double fraction);
    // Keeps the failure in "sync_errors" (sent up as "app_errors"); `server`
    // defaults to the service's name.
    void noteError(const QString& step, const std::exception& error, const std::optional<QString>& server = {});
    void afterSync();
    QList<QuestionMeta> visibleMetas();
    void requireOpen() const;

    QString folder_;
    Secrets& keystore_;
    FrameSource& frames_;
    SignOutCallback signOut_;
    QString packFolder_;
    Secrets& secrets_;
    QByteArray signingKey_;
    const Clock* clock_;
    std::unique_ptr<ApiClient> api_;
    std::shared_ptr<ExamServerLink> examLink_;
    TrustedClock trusted_;

    std::unique_ptr<AppDb> db_;
    std::unique_ptr<SittingStore> store_;
    std::unique_ptr<PackStore> packs_;
    std::unique_ptr<QuestionBank> bank_;
    std::unique_ptr<LessonBank> lessons_;

    Phase phase_ = Phase::loading;
    std::optional<StudentInfo> student_;
    std::shared_ptr<const ProgressSnapshot> snapshot_;

    SyncStatus syncStatus_ = SyncStatus::idle;
    std::optional<QString> syncStep_;
    double syncFraction_ = 0;
    std::optional<QString> syncProblem_;
    std::optional<QString> syncProblemDetail_;
    std::optional<QDateTime> lastSyncedAt_;
    std::optional<Completer<bool>> running_;
    // A pass more was asked for while one ran: by a change (again_), which
    // waits for the next sync when this one failed, or by sync() itself
    // (asked_), which always gets a pass that starts after it was called.
    bool again_ = false;
    bool asked_ = false;
    bool signOutCalled_ = false;
    bool damageFound_ = false;
    QList<UnsavedHandIn> unsavedHandIns_;
    std::optional<QString> signOutProblem_;
    std::optional<QString> dataNotice_;
    bool closed_ = false;
    bool examOnScreen_ = false;

    PackStatus packStatus_ = PackStatus::idle;
    PackProgress packProgress_;
    std::optional<QString> packMessage_;
    std::optional<QList<qint64>> packsInstalled_;
    std::optional<Completer<bool>> packRun_;
    // The subjects a finished download of this session looked for; none
    // before the first. A sync asks for packs again only for a new one.
    std::optional<QSet<qint64>> packsLookedFor_;

    // ---- Retry after a server error (private) ----
    // A pass the service failed with a server error (5xx), or whose replies
    // took none of what went up, is tried again on its own: after the
    // reply's Retry-After (held within 1 s and 30 min), else after a minute,
    // doubling for every further such pass up to kServerRetryMaxMs. Any other
    // end of a pass stops it.
    static constexpr int kServerRetryFirstMs = 60 * 1000;
    static constexpr int kServerRetryMaxMs = 30 * 60 * 1000;
    void retryAfterServerError(const std::exception_ptr& failure);
    std::unique_ptr<Ticker> serverRetry_;
    int serverRetryMs_ = 0; // the last wait of the backoff; 0 after a pass that was no server error

    // ---- Exam sittings (private) ----
    ExamClock& examClock() const;
    void rememberExam(const Sitting& sitting);
    void keepClockMark(const QString& sittingId, const ExamClock::Mark& mark) const;
    void dropClockMark(const QString& sittingId);
    mutable std::unique_ptr<ExamClock> examClock_;
    mutable QHash<QString, ExamClock::Mark> clockMarks_;     // sitting id -> its last reading
    mutable QHash<QString, ExamClock::Mark> clockMarksKept_; // what kv "exam_clock" holds
    // Sitting id -> the steady clock when a practice or daily sitting began
    // in this run: its length at the hand-in is the steady clock's, whatever
    // the trusted clock did meanwhile.
    QHash<QString, qint64> begunSteadyMs_;
    QHash<QString, qint64> exitRestStartMs_;           // sitting id -> monotonic start of the exit-code rest
    mutable bool clockMarksRead_ = false;
    std::shared_ptr<UtmePlanner> utme_;
    std::shared_ptr<const ProgressSnapshot> utmeFor_; // the snapshot utme_ was built with

    // ---- Materials (private) ----
    QString materialsFolder() const;
    QList<SchoolMaterial> newestFirst(QList<SchoolMaterial> list) const;
    QCoro::Task<QString> fetchBook(SchoolMaterial material);
    QCoro::Task<QString> fetchSchoolMaterial(SchoolMaterial material);
    std::unique_ptr<MaterialStore> materials_;
    AppDb* materialsDb_ = nullptr; // the database materials_ was made over
    QSet<QString> downloading_;
    QHash<QString, double> downloadProgress_;

    // ---- School tests (private) ----
    ApiClient* schoolClient(bool examServer);
    QCoro::Task<void> schoolSyncStep();
    QCoro::Task<void> schoolSyncOnce();
    Sitting handInSchool(Sitting sitting);
    // The sitting on screen when `sitting` is it (by id), after taking the
    // caller's own parts from a different copy; null otherwise.
    Sitting* ownOnScreen(const Sitting& sitting);
    // Copies the sitting on screen back into a caller's different copy of it.
    void giveBack(Sitting& sitting) const;
    // Writes the sitting as it stands (saveExam without the merge).
    void storeExam(const Sitting& sitting);
    ExitResult checkExitCode(Sitting& sitting, const QString& code);
    void applySchoolReply(const Json& reply, bool fromExamServer);
    void updateSchoolRetry();
    void checkInTick();
    QCoro::Task<void> checkIn();
    void updateFrames();
    QCoro::Task<void> sendFrames();
    QCoro::Task<void> stopSchool();
    std::unique_ptr<Ticker> makeTicker();
    std::unique_ptr<SchoolStore> school_;
    std::optional<QString> schoolSyncProblem_;
    std::optional<Sitting> schoolOnScreen_;
    std::function<void()> flushOnScreen_;
    TickerFactory tickerFactory_;
    std::unique_ptr<Ticker> checkInTicker_;
    std::unique_ptr<Ticker> frameTicker_;
    std::unique_ptr<Ticker> retryTicker_;
    int framePeriodMs_ = 0;
    bool framesSent_ = false;
    std::optional<Completer<bool>> checkInRun_;
    std::optional<Completer<bool>> frameRun_;
    std::optional<Completer<bool>> schoolSyncRun_;
};

} // namespace qb
