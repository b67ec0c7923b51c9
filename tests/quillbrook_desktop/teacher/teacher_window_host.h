#pragma once

// The scopes a teacher page finds above it in the window, over a signed-in
// TeacherSession at 2026-12-14 08:00 UTC: the session, the preferences and
// an account manager whose service does not answer.

#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/fake_http_server.h"
#include "testkit/teacher_session.h"
#include "testkit/test_keys.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace qb::test {

struct TeacherWindowHost {
    TeacherSession session;
    TeacherApp* app = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    std::unique_ptr<AccountManager> accounts;
    std::unique_ptr<QWidget> host;

    // Opens the session and provides the scopes on `host`.
    void openHost() {
        session.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC));
        app = &session.signedIn();
        prefs = DeskPrefs::load(session.path("prefs"));
        AccountManagerOptions options;
        options.serviceUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        accounts = std::make_unique<AccountManager>(session.path("accounts"), session.keystore,
                                                    serviceSigningKey().publicKey, options);
        host = std::make_unique<QWidget>();
        TeacherScope::provide(host.get(), app);
        PrefsScope::provide(host.get(), prefs.get());
        AccountScope::provide(host.get(), accounts.get());
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

} // namespace qb::test
