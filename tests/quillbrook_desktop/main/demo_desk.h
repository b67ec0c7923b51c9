#pragma once

// The student's program against the local demo service, for the tests that
// drive whole pages through the real root view: the process set up as the
// program's start-up sets it, the demo on free ports, and an account
// manager and preferences in a folder of their own.
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/trusted_roots.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/main/startup.h"
#include "testkit/async.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_service.h"
#include "testkit/memory_secrets.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qb::test {

struct DemoDesk {
    // Once a process: pages stand still (what is measured is where they end
    // up), the program's fonts, and the start-up steps that trust the
    // service, tag the client, seal the channel and ready SQLCipher.
    static bool prepareProcess() {
        PlatformMotion::instance().setDisableAnimations(true);
        if (!loadFonts(fontsDirBesideProgram())) return false;
        const StartupSteps steps = StartupSteps::program();
        trustQuillbrookRoots();
        steps.setClientTag();
        steps.sealChannel();
        steps.ensureSqlite();
        return true;
    }

    // The demo started, its accounts' passwords `name`-student and
    // `name`-teacher.
    explicit DemoDesk(const QString& name) {
        options.studentPassword = name + QStringLiteral("-student");
        options.teacherPassword = name + QStringLiteral("-teacher");
        demo = std::make_unique<DemoService>(options);
        demo->start();
        AccountManager::Options accountOptions;
        accountOptions.serviceUrl = demo->serviceUrl().toString();
        accounts = std::make_unique<AccountManager>(QDir(data.path()).filePath(QStringLiteral("Quillbrook")), keystore,
                                                    demo->service().signingKey().publicKey, accountOptions);
        prefs = DeskPrefs::load(data.path());
    }

    // Signs the demo student in; her session once it has synced and its
    // past questions are down, or null.
    StudyApp* signInStudent(const std::function<bool()>& shellShown) {
        runTask(accounts->signIn(DemoService::studentLogin(), options.studentPassword, false));
        if (!waitUntil(shellShown, 60000)) return nullptr;
        StudyApp* study = accounts->studyApp();
        if (!study ||
            !waitUntil([&] { return study->lastSyncedAt().has_value() && study->syncStatus() != SyncStatus::syncing; },
                       60000))
            return nullptr;
        // The past questions come down after the first sync; the pages
        // change with them.
        if (!waitUntil([&] { return study->packStatus() == PackStatus::done; }, 120000)) return nullptr;
        return study;
    }

    DemoOptions options = DemoOptions::onFreePorts();
    std::unique_ptr<DemoService> demo;
    QTemporaryDir data;
    MemorySecrets keystore;
    std::unique_ptr<AccountManager> accounts;
    std::unique_ptr<DeskPrefs> prefs;
};

} // namespace qb::test
