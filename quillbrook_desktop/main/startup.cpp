#include "quillbrook_desktop/main/startup.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/sealed_channel.h"
#include "quillbrook/core/api/trusted_roots.h"
#include "quillbrook/core/crypto/keystore_secrets.h"
#include "quillbrook/core/crypto/timed_secrets.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/licences.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/accounts/desktop_frames.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/main/desk_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace qb {

StartupSteps StartupSteps::program() {
    StartupSteps steps;
    steps.trustRoots = [] { return trustQuillbrookRootsInBackground(); };
    steps.setClientTag = [] { ApiClient::setAppTag(QStringLiteral("windows ") + QString::fromUtf8(kDeskVersion)); };
    steps.sealChannel = [] {
        ApiClient::setSealedChannel(std::make_shared<SealedChannel>(AppConfig::signingPublicKey()));
    };
    steps.ensureSqlite = [] { SqliteSetup::ensure(); };
    steps.fontLicences = [] { registerFontLicences(fontsDirBesideProgram()); };
    steps.dataFolder = [] { return AccountManager::defaultDataFolder(); };
    // A keyring that never answers (an unlock prompt nobody answers) fails
    // its call at the deadline, so the start screen can say so.
    steps.keystore = []() -> std::unique_ptr<Secrets> {
        return std::make_unique<TimedSecrets>(std::make_unique<KeystoreSecrets>());
    };
    steps.accounts = [](const QString& folder, Secrets& keystore) {
        AccountManager::Options options;
        options.newFrames = [] { return desktopFrameSource(); };
        return std::make_unique<AccountManager>(folder, keystore, AppConfig::signingPublicKey(), std::move(options));
    };
    steps.updater = [](AccountManager& accounts) {
        auto updater = std::make_unique<Updater>(AppConfig::signingPublicKey(),
                                                 [&accounts] { return accounts.examServerUrl(); });
        // The installer replaces the program once it has ended: the session
        // closes as at the end, and nothing is cut off mid-write.
        updater->setQuit([&accounts] {
            spawn([](AccountManager& open) -> QCoro::Task<void> {
                co_await open.closeForExit();
                QCoreApplication::exit(0);
            }(accounts), "update quit");
        });
        return updater;
    };
    steps.prefs = [](const QString& folder) { return DeskPrefs::load(folder); };
    return steps;
}

namespace {

// The updater's first check and the manager's first request go out with
// the built-in roots trusted.
QCoro::Task<void> startOnceTrusted(QCoro::Task<void> trusted, QPointer<Updater> updater, QPointer<DeskApp> view) {
    co_await std::move(trusted);
    if (updater) updater->start();
    if (view) co_await view->startAccounts();
}

} // namespace

StartedApp startApplication(const StartupSteps& steps, int splashMs) {
    // Begun first, so the worker reads the system's roots while the rest is
    // made and the splash goes up.
    QCoro::Task<void> trusted = steps.trustRoots();
    steps.setClientTag();
    steps.sealChannel();
    steps.ensureSqlite();
    steps.fontLicences();
    const QString folder = steps.dataFolder();
    StartedApp started;
    started.keystore = steps.keystore();
    started.accounts = steps.accounts(folder, *started.keystore);
    started.updater = steps.updater(*started.accounts);
    started.updater->setAcceptedFile(QDir(folder).filePath(QStringLiteral("release.json")));
    started.prefs = steps.prefs(folder);
    started.view = new DeskApp(*started.accounts, *started.prefs, splashMs);
    started.view->provideUpdater(started.updater.get());
    spawn(startOnceTrusted(std::move(trusted), started.updater.get(), started.view), "start");
    return started;
}

} // namespace qb
