#pragma once

#include "quillbrook/core/notifier.h"
#include "quillbrook/core/update/release_notice.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace qb {

enum class UpdateState { idle, downloading, installing, failed };

// "UpdateState.idle", ….
QString updateStateText(UpdateState state);

// Keeps the program up to date for the whole process: asks the online
// service and, when this computer is linked to one, the school's exam
// server's mirror for the newest signed release notice, offers a newer
// version, downloads the installer on request and starts it silently. The
// state goes idle → downloading → installing, or downloading → failed →
// downloading again; never back to idle.
class Updater : public Notifier {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 6 * 60 * 60 * 1000;
    static constexpr int kServiceTimeoutMs = 20000;
    static constexpr int kMirrorTimeoutMs = 5000;

    using ExamServerUrl = std::function<std::optional<QString>()>;
    // Starts the installer detached, without a shell, with these arguments;
    // false when it was not started.
    using RunInstaller = std::function<bool(const QString& program, const QStringList& arguments)>;
    // What the program does once the installer runs: close the session as at
    // its end, then quit with code 0.
    using Quit = std::function<void()>;

    // `signingKey` checks the notices; `examServerUrl` is asked at each check
    // for the linked exam server's address.
    Updater(QByteArray signingKey, ExamServerUrl examServerUrl, QObject* parent = nullptr);
    ~Updater() override;

    // ---- Set by start-up; tests replace them -------------------------------
    void setServiceBase(QString base) { serviceBase_ = std::move(base); }
    const QString& serviceBase() const { return serviceBase_; }
    void setDownloads(QString folder) { downloads_ = std::move(folder); }
    const QString& downloads() const { return downloads_; }
    void setExecutable(QString path) { executable_ = std::move(path); }
    const QString& executable() const { return executable_; }
    void setClient(ReleaseNotice::Client client) { client_ = std::move(client); }
    void setRunInstaller(RunInstaller run) { runInstaller_ = std::move(run); }
    void setQuit(Quit quit) { quit_ = std::move(quit); }
    void setWaits(ReleaseNotice::Waits waits) { waits_ = std::move(waits); }
    // The file that remembers the newest version this computer has accepted
    // from either source; read at once. Without one it is remembered for the
    // run only.
    void setAcceptedFile(QString path);
    const std::optional<QString>& newestAccepted() const { return newestAccepted_; }

    // ---- State -------------------------------------------------------------
    const std::optional<ReleaseNotice>& offer() const { return offer_; }
    bool laterChosen() const { return laterChosen_; }
    UpdateState state() const { return state_; }
    double progress() const { return progress_; }
    const std::optional<QString>& error() const { return error_; }
    bool busy() const { return state_ == UpdateState::downloading || state_ == UpdateState::installing; }
    // The program was installed by its installer: its uninstaller stands
    // beside the executable. Otherwise it can only send people to the web site.
    bool canInstall() const;
    bool timerRunning() const;

    // Tidies the update folder, checks (not awaited) and starts the 6-hour
    // check timer once.
    void start();
    // Asks the service and the mirror at once and offers the newest notice
    // above the running version. Never fails; a failed check keeps the offer.
    QCoro::Task<void> check();
    // Downloads the offer and starts its installer. Does nothing without an
    // offer or while a download or installation runs.
    QCoro::Task<void> install();
    void later();
    void offerAgain();
    // Stops the timer; the updater no longer notifies.
    void dispose();
    // Deletes installers and their part files in the update folder whose
    // version is not newer than the running one. Silent on any failure.
    void tidy();

    // The installer's switches; the log goes under LOCALAPPDATA when it is set.
    static QStringList installerArguments(const std::optional<QString>& localAppData);
    // The system's way of starting an installer: a detached process on
    // Windows; elsewhere no installer is ever run.
    static bool systemRunInstaller(const QString& program, const QStringList& arguments);

private:
    QCoro::Task<std::optional<ReleaseNotice>> ask(QString base, int timeoutMs);
    void notify();
    void accept(const QString& version);

    QByteArray signingKey_;
    ExamServerUrl examServerUrl_;
    QString serviceBase_;
    QString downloads_;
    QString executable_;
    ReleaseNotice::Client client_;
    RunInstaller runInstaller_;
    Quit quit_;
    ReleaseNotice::Waits waits_;
    QPointer<QTimer> timer_;
    bool disposed_ = false;

    QString acceptedFile_;
    std::optional<QString> newestAccepted_;
    std::optional<ReleaseNotice> offer_;
    bool laterChosen_ = false;
    UpdateState state_ = UpdateState::idle;
    double progress_ = 0;
    std::optional<QString> error_;
};

} // namespace qb
