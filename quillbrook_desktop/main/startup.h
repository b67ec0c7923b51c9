#pragma once

#include "quillbrook/core/update/updater.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qb {

class AccountManager;
class DeskApp;
class DeskPrefs;
class Secrets;

// The program's start-up, one step at a time and in this order: the
// built-in root certificates (begun: they are read on a worker), the client tag, the sealed channel, SQLCipher,
// the font licences, the data folder, the credential store, the account manager, the updater,
// the preferences, the root view; then, once the roots are trusted, the updater starts and so does the
// account manager. Nothing speaks to the network before. Each step is replaceable so tests can watch
// the order. The hooks the screens reach are filled by the root view (wiring.h).
struct StartupSteps {
    // Ends once the built-in roots are trusted.
    std::function<QCoro::Task<void>()> trustRoots;
    std::function<void()> setClientTag;
    std::function<void()> sealChannel;
    std::function<void()> ensureSqlite;
    std::function<void()> fontLicences;
    std::function<QString()> dataFolder;
    std::function<std::unique_ptr<Secrets>()> keystore;
    std::function<std::unique_ptr<AccountManager>(const QString& dataFolder, Secrets& keystore)> accounts;
    // Asks the account manager for the linked exam server at each check;
    // once an installer runs, closes the session and quits.
    std::function<std::unique_ptr<Updater>(AccountManager& accounts)> updater;
    std::function<std::unique_ptr<DeskPrefs>(const QString& dataFolder)> prefs;

    // The program's own steps.
    static StartupSteps program();
};

// The long-lived objects start-up makes; they live as long as the process.
struct StartedApp {
    std::unique_ptr<Secrets> keystore;
    std::unique_ptr<AccountManager> accounts;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<DeskPrefs> prefs;
    DeskApp* view = nullptr; // owned by whoever shows it
};

// Runs the steps and makes the root view (splash of `splashMs`); the updater
// and the account manager start once the roots are trusted, the splash
// showing meanwhile.
StartedApp startApplication(const StartupSteps& steps, int splashMs);

} // namespace qb
