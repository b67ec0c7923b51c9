#pragma once

#include "quillbrook/app/sitting_store.h"
#include "quillbrook/app/student_info.h"
#include "quillbrook/app/trusted_clock.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/core/packs/update_packs.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/practice/engine/study_guide.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace qb {

class ApiClient;
class AppDb;
class Clock;
class ExamServerLink;
class FrameSource;
class LessonBank;
class PackStore;
class QuestionBank;
class Secrets;

enum class Phase { loading, signedOut, ready };
enum class SyncStatus { idle, syncing, offline, error };
enum class PackStatus { idle, downloading, done, failed };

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
    const std::optional<StudentInfo>& student() const { return student_; }
    std::optional<QString> schoolId() const;
    std::optional<QString> schoolName() const;
    ApiClient& api() { return *api_; }
    const std::shared_ptr<ExamServerLink>& examLink() const { return examLink_; }
    TrustedClock& trustedClock() { return trusted_; }
    // The later of the wall clock and the trusted time.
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

    void saveActive(const Sitting& sitting);
    std::optional<Sitting> activeSitting();
    // Marks and queues a finished practice or daily sitting (one
    // transaction), notifies and starts a sync; returns at once.
    void finish(Sitting sitting);
    QList<HistoryItem> history(int limit);
    // A past sitting from this computer, else from the service (then kept).
    QCoro::Task<Sitting> openPastSitting(QString id);
    // Stores a question report for the next sync; never fails for the caller.
    void report(qint64 questionId, const QString& reasonKey, const QString& note);
    // Finished sittings waiting to go up.
    int pendingCount();

    // ---- Sync --------------------------------------------------------------

    // Starts the sync loop, or asks the running one for one pass more, and
    // completes with the loop. Does nothing without a service or exam-server
    // token. Failures land in the sync fields, never in the task.
    QCoro::Task<void> sync();
    SyncStatus syncStatus() const { return syncStatus_; }
    const std::optional<QString>& syncStep() const { return syncStep_; }
    double syncFraction() const { return syncFraction_; }
    const std::optional<QString>& syncProblem() const { return syncProblem_; }
    const std::optional<QString>& syncProblemDetail() const { return syncProblemDetail_; }
    const std::optional<QDateTime>& lastSyncedAt() const { return lastSyncedAt_; }
    // The kept failure records (kv "sync_errors").
    Json syncErrors();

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
    const std::optional<QString>& packMessage() const { return packMessage_; }

private:
    const Clock& clock() const { return *clock_; }
    bool hasToken() const;
    std::optional<QString> linkTokenKey() const;
    void takeSnapshot(const Json& progress);
    void acceptTime(const Json& value);
    void rememberTrustedTime();
    // Starts the sync loop, or marks one more pass, without waiting.
    void requestSync();
    QCoro::Task<void> syncLoop();
    QCoro::Task<void> syncOnce();
    QCoro::Task<void> sendAnswers();
    QCoro::Task<void> signedOut();
    void at(const QString& step, double fraction);
    void noteError(const QString& step, const std::exception& error);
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
    bool again_ = false;
    bool signOutCalled_ = false;
    bool closed_ = false;
    bool examOnScreen_ = false;

    PackStatus packStatus_ = PackStatus::idle;
    PackProgress packProgress_;
    std::optional<QString> packMessage_;
    std::optional<Completer<bool>> packRun_;
};

} // namespace qb
