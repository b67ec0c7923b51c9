#include "quillbrook/core/update/updater.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <exception>

namespace qb {

namespace {

const QString kGenericOnline =
    QStringLiteral("The update could not be downloaded. Check the internet and try again.");
const QString kGenericMirror = QStringLiteral(
    "The update could not be downloaded from the school's exam server or Quillbrook online. Try again in a moment.");
const QString kBusy = QStringLiteral("Many computers are updating from this network at once. Try again in a few minutes.");

} // namespace

QString updateStateText(UpdateState state) {
    switch (state) {
    case UpdateState::idle: return QStringLiteral("UpdateState.idle");
    case UpdateState::downloading: return QStringLiteral("UpdateState.downloading");
    case UpdateState::installing: return QStringLiteral("UpdateState.installing");
    case UpdateState::failed: return QStringLiteral("UpdateState.failed");
    }
    return {};
}

Updater::Updater(QByteArray signingKey, ExamServerUrl examServerUrl, QObject* parent)
    : Notifier(parent), signingKey_(std::move(signingKey)), examServerUrl_(std::move(examServerUrl)),
      serviceBase_(AppConfig::serviceUrl()),
      downloads_(QDir(QDir::tempPath()).filePath(QStringLiteral("Quillbrook-update"))),
      executable_(QCoreApplication::applicationFilePath()), client_(std::make_shared<QNetworkAccessManager>()),
      runInstaller_(&Updater::systemRunInstaller), quit_([] { QCoreApplication::exit(0); }) {}

Updater::~Updater() { dispose(); }

void Updater::setAcceptedFile(QString path) {
    acceptedFile_ = std::move(path);
    QFile file(acceptedFile_);
    if (!file.open(QIODevice::ReadOnly)) return;
    try {
        const Json json = parseJson(file.readAll());
        const auto version = json.find("newest_accepted");
        if (json.is_object() && version != json.end() && version->is_string()) {
            const QString text = version->get<QString>();
            if (!newestAccepted_ || ReleaseNotice::compareVersions(text, *newestAccepted_) > 0) newestAccepted_ = text;
        }
    } catch (const JsonError&) {
        // An unreadable file remembers nothing; the next accepted notice
        // writes it anew.
    }
}

void Updater::accept(const QString& version) {
    if (newestAccepted_ && ReleaseNotice::compareVersions(version, *newestAccepted_) <= 0) return;
    newestAccepted_ = version;
    if (acceptedFile_.isEmpty()) return;
    const Json json{{"newest_accepted", version}};
    // A failed write keeps the version for this run.
    DurableFile::write(acceptedFile_, dumpJson(json));
}

bool Updater::canInstall() const {
    if (executable_.isEmpty()) return false;
    return QFileInfo(QFileInfo(executable_).absoluteDir(), QStringLiteral("unins000.exe")).isFile();
}

bool Updater::timerRunning() const { return timer_ && timer_->isActive(); }

void Updater::notify() {
    if (!disposed_) notifyListeners();
}

void Updater::start() {
    tidy();
    check();
    if (timer_ || disposed_) return;
    timer_ = new QTimer(this);
    timer_->setInterval(kPeriodMs);
    connect(timer_, &QTimer::timeout, this, [this] { check(); });
    timer_->start();
}

void Updater::dispose() {
    if (timer_) {
        timer_->stop();
        delete timer_;
    }
    disposed_ = true;
}

void Updater::tidy() {
    static const QRegularExpression pattern(QStringLiteral("quillbrook-([0-9.]+)-windows-setup\\.exe(\\.part)?$"));
    const QDir folder(downloads_);
    if (downloads_.isEmpty() || !folder.exists()) return;
    const QString running = QString::fromLatin1(kRunningVersion);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch()) continue;
        if (ReleaseNotice::compareVersions(match.captured(1), running) <= 0) QFile::remove(entry.absoluteFilePath());
    }
}

QCoro::Task<std::optional<ReleaseNotice>> Updater::ask(QString base, int timeoutMs) {
    try {
        co_return co_await ReleaseNotice::fetch(client_, base, signingKey_, timeoutMs);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> Updater::check() {
    QPointer<Updater> self(this);
    try {
        // Both questions are under way before either is awaited.
        auto service = ask(serviceBase_, kServiceTimeoutMs);
        std::optional<QCoro::Task<std::optional<ReleaseNotice>>> mirror;
        std::optional<QString> examServer;
        if (examServerUrl_) examServer = examServerUrl_();
        if (examServer) mirror.emplace(ask(*examServer, kMirrorTimeoutMs));
        QList<std::optional<ReleaseNotice>> answers;
        answers.append(co_await std::move(service));
        if (mirror) answers.append(co_await std::move(*mirror));
        if (!self) co_return;
        std::optional<ReleaseNotice> found = ReleaseNotice::newest(answers);
        if (!found) co_return;
        // A notice carries no signed time, so a genuine but stale one can be
        // replayed by anyone who kept it; one older than a version already
        // accepted here changes nothing.
        if (newestAccepted_ && ReleaseNotice::compareVersions(found->version, *newestAccepted_) < 0) co_return;
        accept(found->version);
        if (!offer_ || offer_->version != found->version) laterChosen_ = false;
        offer_ = std::move(found);
        notify();
    } catch (...) {
        // A check that fails leaves the offer as it was.
    }
}

QCoro::Task<void> Updater::install() {
    if (!offer_ || busy()) co_return;
    const ReleaseNotice offer = *offer_;
    state_ = UpdateState::downloading;
    progress_ = 0;
    error_.reset();
    notify();

    QPointer<Updater> self(this);
    const auto progress = [self](double fraction) {
        if (!self) return;
        self->progress_ = fraction;
        self->notify();
    };
    QString installer;
    std::exception_ptr failure;
    bool formatError = false;
    bool busySource = false;
    try {
        installer = co_await offer.download(client_, downloads_, progress, waits_);
    } catch (const ReleaseFormatError&) {
        failure = std::current_exception();
        formatError = true;
    } catch (const ReleaseBusy&) {
        failure = std::current_exception();
        busySource = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;

    const auto fail = [this, &offer](std::optional<QString> own) {
        state_ = UpdateState::failed;
        QString tail;
        if (progress_ > 0 && progress_ < 1)
            tail = QStringLiteral(" It carries on from ") + QString::number(qint64(std::round(progress_ * 100))) +
                   QStringLiteral("%.");
        error_ = own ? *own : (offer.localUrl ? kGenericMirror : kGenericOnline) + tail;
        notify();
    };
    if (failure) {
        std::optional<QString> own;
        if (formatError || busySource) {
            try {
                std::rethrow_exception(failure);
            } catch (const ReleaseFormatError& e) {
                own = e.message();
            } catch (const ReleaseBusy&) {
                own = kBusy;
            }
        }
        fail(own);
        co_return;
    }

    state_ = UpdateState::installing;
    notify();
    if (!runInstaller_ || !runInstaller_(installer, installerArguments(qEnvironmentVariableIsSet("LOCALAPPDATA")
                                                                           ? std::optional<QString>(qEnvironmentVariable("LOCALAPPDATA"))
                                                                           : std::nullopt))) {
        fail(std::nullopt);
        co_return;
    }
    if (quit_) quit_();
}

void Updater::later() {
    laterChosen_ = true;
    notify();
}

void Updater::offerAgain() {
    laterChosen_ = false;
    notify();
}

QStringList Updater::installerArguments(const std::optional<QString>& localAppData) {
    QStringList arguments{QStringLiteral("/SILENT"), QStringLiteral("/SP-"), QStringLiteral("/NOCANCEL"),
                          QStringLiteral("/CLOSEAPPLICATIONS"), QStringLiteral("/NORESTART")};
    if (localAppData) arguments.append(QStringLiteral("/LOG=") + *localAppData + QStringLiteral("\\Quillbrook\\update.log"));
    return arguments;
}

bool Updater::systemRunInstaller(const QString& program, const QStringList& arguments) {
#ifdef Q_OS_WIN
    // Detached, without a shell: the arguments go to the installer as a list.
    return QProcess::startDetached(program, arguments);
#else
    // Only Windows installers are announced; nothing downloaded is run here.
    Q_UNUSED(program);
    Q_UNUSED(arguments);
    return false;
#endif
}

} // namespace qb
