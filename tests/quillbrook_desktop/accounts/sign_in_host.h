#pragma once

#include "accounts_env.h"

#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <optional>

namespace qb::test {

// A sign-in page over a started account manager (on the fake service unless
// a url is given), in a 1280 x 800 window.
class SignInHost {
public:
    ~SignInHost() { delete page; }

    void open(std::optional<QString> url = std::nullopt) {
        manager = &env.started(std::move(url));
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        PrefsScope::provide(&host, prefs.get());
        AccountScope::provide(&host, manager);
        page = new SignInPage(&host);
        host.resize(1280, 800);
        page->resize(1280, 800);
        host.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    // An account of this computer: "login-<n>", last signed in on the n-th of
    // January 2026.
    static AccountRecord record(int n, const QString& name, bool staff = false,
                                std::optional<QString> role = std::nullopt) {
        AccountRecord r;
        r.kind = staff ? QStringLiteral("staff") : QStringLiteral("student");
        r.key = r.kind + QStringLiteral(":") + QString::number(n);
        r.dir = AccountRecord::dirFor(r.key);
        r.name = name;
        r.logins = {QStringLiteral("login-%1").arg(n)};
        r.role = role;
        r.lastSignedInAt = QDateTime(QDate(2026, 1, n), QTime(9, 0), Qt::UTC);
        return r;
    }

    AccountsEnv env;
    AccountManager* manager = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    QWidget host;
    SignInPage* page = nullptr;
};

} // namespace qb::test
