#pragma once

#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook_desktop/accounts/account_record.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

class ApiClient;
class Clock;
class ExamServerLink;
class FrameSource;
class Secrets;
class StudyApp;
class TeacherApp;
struct UnsavedHandIn;

// Who is signed in on this computer.
enum class AccountState { loading, signedOut, teacher, student };

// A failed sign-in or exam-server connection; message() is the finished
// sentence for the user.
class SignInException : public QbException {
public:
    using QbException::QbException;
};

// Start found data keyed by the device key while the credential store, asked
// again over some seconds, still gave no key. The store has not said for
// certain that the key is gone, so nothing was changed; message() says so.
// AccountManager::resetSignIns() is the user's way on when it is gone for good.
class DeviceKeyNotGivenException : public QbException {
public:
    using QbException::QbException;
};

// What tests and tools change in an AccountManager; the program uses the
// defaults.
struct AccountManagerOptions {
    // The online service's base address; AppConfig::serviceUrl() when none.
    std::optional<QString> serviceUrl;
    // Where "now" comes from, for the records, the sessions and the links;
    // the system clock when null.
    const Clock* clock = nullptr;
    // Makes the frame source of each new student session. The program passes
    // the desktop's (desktopFrameSource() in desktop_frames.h); without one a
    // session gets a source that has no pictures.
    std::function<std::unique_ptr<FrameSource>()> newFrames;
    // The exam-server searches; ExamServer::nearby and ExamServer::find with
    // `discovery` when not given.
    std::function<QCoro::Task<QList<ExamServer>>()> nearby;
    std::function<QCoro::Task<QList<ExamServer>>()> find;
    // The build's search when none: a demo build's stays on this computer
    // (ExamServerDiscovery::forBuild).
    std::optional<ExamServerDiscovery> discovery;
    // The timers of each teacher session (its sync's debounce and retry);
    // Qt timers when empty.
    TickerFactory teacherTickers;
    // The watch's period.
    int watchPeriodMs = 180'000;
    // The time-out of a typed address's check.
    int checkTimeoutMs = ExamServer::kDefaultCheckTimeoutMs;
    // The check time-out of every session's link; the link's own when none.
    std::optional<int> linkCheckTimeoutMs;
    // Waits this long before the credential store is asked again for a
    // device key it said it does not hold; a timer when none.
    std::function<QCoro::Task<void>(int ms)> wait;
};

// The process-wide owner of who is signed in on this computer: the vault of
// local accounts, the device key and identity, the linked school exam server
// and the one open session object (a StudyApp for a student, a TeacherApp
// for staff). The root view keys its whole tree by generation(), which rises
// by one each time a session opens.
//
// Everything runs on the UI thread. signIn() is not guarded against
// overlapping calls; the sign-in page allows one at a time.
//
// The manager notifies only when the state and the session fields agree: a
// view that rebuilds on changed() never sees a student state without a
// StudyApp.
class AccountManager : public Notifier {
    Q_OBJECT

public:
    using Options = AccountManagerOptions;

    static constexpr int kWatchPeriodMs = 180'000;
    // The pauses before the credential store is asked again for the device
    // key (about 8 s in all).
    static constexpr int kDeviceKeyPausesMs[] = {250, 500, 1000, 2000, 4000};

    // `baseDir` is the data folder; `keystore` the operating system's
    // credential store; `signingKey` the service's Ed25519 public key. Opens
    // nothing.
    AccountManager(QString baseDir, Secrets& keystore, QByteArray signingKey, Options options = {});
    ~AccountManager() override;

    // The data folder: "Quillbrook" under LOCALAPPDATA when that is set,
    // else under the user's data folder (GenericDataLocation), and only when
    // neither is known under the temporary folder.
    static QString defaultDataFolder();

    // ---- Start, sign-in, sign-out ----------------------------------------

    // Creates the data folder, takes the device key and identity, opens the
    // vault, adopts the older single-user database, loads the linked exam
    // server and reopens the newest remembered account that opens; else
    // signedOut. A failure to take the device key or open the vault passes
    // up and leaves the state at loading.
    //
    // While saved sign-ins ("accounts.db") are here, a new device key is
    // never made by itself: a credential store that still gives none after being
    // asked again over some seconds (a keyring that has just started, or is
    // slow, may answer "no entry") fails the start with
    // DeviceKeyNotGivenException, and start() may be tried again. An
    // "accounts.db" that the key the store holds does not open is moved
    // aside for a new one, and reason() says the saved sign-ins were reset;
    // saved sign-ins set aside earlier ("accounts.db.forgotten-*") that the
    // key opens come back.
    QCoro::Task<void> start();
    // Starts as start() does, making a new device key when the store still
    // gives none: the user chose to reset the saved sign-ins.
    QCoro::Task<void> resetSignIns();
    // Signs in with the login as typed, the password and the keep-me-signed-
    // in flag: on this computer first, then the online service, and only
    // when the service cannot be reached the linked exam server. Completes
    // when the session is open. Expected failures are SignInException.
    QCoro::Task<void> signIn(QString login, QString password, bool keep);
    // The keep-me-signed-in choice of the last sign-in in this run, for the
    // sign-in page after a sign-out; none before any.
    std::optional<bool> keepChoice() const { return keepChoice_; }
    // Closes the session; the account will not reopen by itself. Keeps
    // `reason` for the sign-in page. The generation does not change.
    QCoro::Task<void> signOut(std::optional<QString> reason = std::nullopt);
    // Closes the open session as at the program's end, before it quits for
    // an update: the account stays remembered, a running sync and pack
    // install finish, then the session's databases close.
    QCoro::Task<void> closeForExit();

    // Every record, most recently signed in first.
    QList<AccountRecord> accounts();
    // Subjects whose pack database is on this computer.
    int readySubjects() const;
    // "packs" in the data folder, shared by every account.
    QString packDir() const;

    // ---- State ---------------------------------------------------------------

    AccountState state() const { return state_; }
    const std::optional<AccountRecord>& current() const { return current_; }
    StudyApp* studyApp() const { return studyApp_.get(); }
    TeacherApp* teacherApp() const { return teacherApp_.get(); }
    int generation() const { return generation_; }
    // Why the last sign-out happened, for the sign-in page.
    const std::optional<QString>& reason() const { return reason_; }

    const QString& baseDir() const { return baseDir_; }
    const QString& serviceUrl() const { return serviceUrl_; }
    const QByteArray& signingKey() const { return signingKey_; }
    Secrets& keystore() const { return keystore_; }
    // Set by start(); null before.
    AccountVault* vault() const { return vault_.get(); }
    const std::optional<DeviceIdentity>& identity() const { return identity_; }
    // The account folder of a record: the data folder for ".", else the
    // record's dir under it, joined with the platform's separator.
    QString accountFolder(const AccountRecord& record) const;

    // ---- The exam server -----------------------------------------------------

    const std::optional<ExamServer>& examServer() const { return examServer_; }
    // The linked server's address, for the updater; none when unlinked.
    std::optional<QString> examServerUrl() const;
    // True when the linked server last answered as itself (or was just
    // linked), false when the watch could not find it, none before any check
    // and after unlinking.
    std::optional<bool> serverReachable() const { return serverReachable_; }
    bool serverPromptDismissed() const { return serverPromptDismissed_; }
    // A watch pass runs.
    bool looking() const { return looking_; }
    bool watching() const;

    // A server the watch found for this computer (the linked one at a new
    // address, or the account's school server when none is linked). The
    // watch never links it by itself: the user confirms it, seeing its
    // address and certified names, since a computer relaying the server
    // answers just as it does.
    const std::optional<ExamServer>& offeredServer() const { return offeredServer_; }
    // Links the offered server, when there is one.
    QCoro::Task<void> confirmOfferedServer();
    // The sentence when two addresses answered for the linked or the
    // school's server id at the last pass; the link, if any, is kept.
    const std::optional<QString>& serverConflict() const { return serverConflict_; }

    // Links this computer to a verified server and hands the open session a
    // link to it. A failure to write "exam_server.json" passes up, and so
    // does moving a link of a server from https to plain http.
    QCoro::Task<void> linkExamServer(ExamServer server);
    // Why linking `server` is refused, or none.
    std::optional<QString> linkRefusal(const ExamServer& server) const;
    QCoro::Task<void> unlinkExamServer();
    // Checks a typed address; ExamServerException with its sentence.
    QCoro::Task<ExamServer> checkExamServer(QString address);
    // The verified servers on the network, one per address that answered
    // (FoundServers sorts out the ids that answered from two).
    QCoro::Task<QList<ExamServer>> findExamServers();
    // One pass of the watch: re-checks the linked server (moving an http
    // link to the same computer's https address when it offers one, and
    // offering the server at a new address when it is not at its own), or
    // offers the account's school server when none is linked. Single
    // flight; never fails.
    QCoro::Task<void> lookForServer();
    // Signs the open account in on the linked exam server with its password
    // (the exam-server sign-in card's action). Fails with SignInException.
    QCoro::Task<void> connectToServer(QString password);
    // Whether the exam-server sign-in card shows.
    bool serverSignInNeeded() const;
    // Hides that card until the next session opens.
    void dismissServerPrompt();

    // ---- Steps, public for the tests of their rules --------------------------

    // Moves the folder of a record whose data can no longer be opened aside
    // (renamed with a time stamp), so unsynced work is not destroyed. The
    // record stays in the vault.
    void forgetRecords(const AccountRecord& record);

private:
    enum class Route { service, examServer };

    std::shared_ptr<ExamServerLink> openLink() const;
    std::shared_ptr<ExamServerLink> linkFor() const;
    void loadExamServer();
    void adoptEarlierAccount();
    std::optional<QByteArray> rememberedKey(const AccountRecord& record) const;
    QCoro::Task<std::pair<QByteArray, bool>> takeDeviceKey();
    bool keyedDataHere() const;
    void openVault(bool freshKey);
    // Renames a file (and its SQLite companions) aside with a time stamp.
    void moveAside(const QString& path);
    // Renames a file and its SQLite companions to `target`.
    void moveTo(const QString& path, const QString& target);
    // Takes back the records of set-aside sign-ins the device key opens,
    // with the account folders set aside since.
    void restoreForgottenSignIns();
    // When `accountKey` does not open the record's folder but opens whole a
    // folder of it set aside, puts that one back in its place (the one there
    // set aside in turn). True when it did.
    bool bringBackFolder(const AccountRecord& record, const QByteArray& accountKey);
    QString asideName(const QString& path) const;
    // Moves aside the account data its key no longer opens, or whose pages
    // no longer read back, after taking what still reads of its unsent
    // sittings and hand-ins (and `unsaved`, the hand-ins the damaged file
    // could not take) into a new database in its place. Keeps the notice
    // the account's next session shows, and returns the sentence of what
    // became of the unsent work.
    QString setAsideUnreadable(const AccountRecord& record, std::optional<QByteArray> accountKey,
                               const QList<UnsavedHandIn>& unsaved);
    // Writes `items` into a new database keyed by `key` beside `place` (the
    // account's folder, or the adopted account's database), durable and
    // under the salvaged name once whole. Fails as the disk does.
    void salvage(const QString& place, bool adopted, const QByteArray& key, const QList<UnsavedHandIn>& items);
    // Moves `place` aside, when it is there, and the salvaged copy beside it
    // into its place.
    void putSalvageInPlace(const QString& place);
    // At start: puts in place every salvaged copy a crash left beside its
    // account's data.
    void finishSalvages();
    std::optional<QString> remember(const AccountRecord& record, const QByteArray& accountKey) const;
    QCoro::Task<void> open(AccountRecord record, QByteArray accountKey, std::optional<Json> login = std::nullopt);
    QCoro::Task<void> close();
    // Closes the session as signOut does; `afterClose`, when given, runs once
    // the session is closed and gives the reason.
    QCoro::Task<void> endSession(std::optional<QString> reason, std::function<QString()> afterClose);
    QCoro::Task<void> studentSignedOut();
    // The student's session met damage in its database after it opened.
    QCoro::Task<void> signOutForDamage();
    QCoro::Task<void> teacherSignedOut();
    QCoro::Task<void> signInWithReply(Json reply, Route route, QString loginKey, QString typedLogin,
                                      QString password, bool keep, std::optional<QByteArray> knownKey,
                                      QString knownKeyOf);
    QCoro::Task<void> alsoOnServer(QString login, QString password);
    // Hands an exam server's sign-in reply to the open session holding `link`.
    QCoro::Task<void> acceptOnLink(std::shared_ptr<ExamServerLink> link, Json reply);
    QCoro::Task<QList<ExamServer>> findNearby();
    ExamServerDiscovery discovery() const;
    void startWatching();
    void stopWatching();
    QCoro::Task<void> adoptIntoSession();
    QDateTime now() const;

    QString baseDir_;
    Secrets& keystore_;
    QByteArray signingKey_;
    Options options_;
    QString serviceUrl_;
    const Clock* clock_;

    std::unique_ptr<AccountVault> vault_;
    QByteArray deviceKey_;
    std::optional<DeviceIdentity> identity_;

    AccountState state_ = AccountState::loading;
    std::optional<AccountRecord> current_;
    std::unique_ptr<StudyApp> studyApp_;
    std::unique_ptr<TeacherApp> teacherApp_;
    std::unique_ptr<Secrets> sessionSecrets_;
    std::unique_ptr<FrameSource> frames_;
    int generation_ = 0;
    std::optional<QString> reason_;
    // The user chose to reset the saved sign-ins: start may make a new key.
    bool resetChosen_ = false;
    // The key of the open session's account; empty without one.
    QByteArray currentKey_;
    // Said by the account's next session that opens signed in: its data on
    // this computer could not be read and was moved aside, and what became
    // of the work that had not gone up (`unsent`).
    struct DataNotice {
        QString accountKey;
        QString unsent;
    };
    std::optional<DataNotice> dataNotice_;

    std::optional<ExamServer> examServer_;
    std::unique_ptr<QTimer> watch_;
    bool looking_ = false;
    std::optional<bool> serverReachable_;
    std::optional<bool> keepChoice_;
    bool serverPromptDismissed_ = false;
    std::optional<ExamServer> offeredServer_;
    std::optional<QString> serverConflict_;
};

} // namespace qb
