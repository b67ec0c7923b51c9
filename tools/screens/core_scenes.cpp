// The screens of starting, signing in, the student shell and signing out.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace {

using qb::screens::ScreensContext;

void splash(ScreensContext& c) {
    c.waitFor([&] { return c.screenKey() == "loading"; }, QStringLiteral("the splash"));
    c.pause(1300); // the entrance has risen
    c.save(QStringLiteral("splash"));
}

void signInPage(ScreensContext& c) {
    c.waitFor([&] { return c.accounts().state() != qb::AccountState::loading; }, QStringLiteral("the accounts"));
    c.endSplash();
    c.waitFor([&] { return c.screenKey() == "signed-out"; }, QStringLiteral("the sign-in page"));
    c.pause(700);
    c.saveBothSizes(QStringLiteral("sign-in"));
}

void studentShell(ScreensContext& c) {
    c.signInAsStudent();
    c.waitFor([&] { return c.screenKey() == "student"; }, QStringLiteral("the student shell"));
    qb::StudyApp* app = c.accounts().studyApp();
    c.waitFor([&] { return app->lastSyncedAt().has_value() && app->syncStatus() != qb::SyncStatus::syncing; },
              QStringLiteral("the first sync"), 60000);
    c.waitFor([&] { return app->packStatus() == qb::PackStatus::done || app->packStatus() == qb::PackStatus::failed; },
              QStringLiteral("the content packs"), 120000);
    if (app->packStatus() == qb::PackStatus::failed)
        throw qb::screens::SceneFailed("the packs did not install: " +
                                       app->packMessage().value_or(QString()).toStdString());
    c.pause(700);
    c.saveBothSizes(QStringLiteral("student-shell"));
}

void shellSearch(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw qb::screens::SceneFailed("the student shell is not shown");
    shell->window()->activateWindow();
    QApplication::setActiveWindow(shell->window());
    shell->setFocus();
    QTest::keyClick(shell, Qt::Key_K, Qt::ControlModifier);
    c.waitFor([&] { return shell->searchView() && shell->searchView()->isVisible(); }, QStringLiteral("the search"));
    QTest::keyClicks(shell->searchView()->field(), QStringLiteral("ma"));
    c.pause(400);
    c.save(QStringLiteral("student-shell-search"));
    QTest::keyClick(shell->searchView()->field(), Qt::Key_Escape);
    c.waitFor([&] { return !shell->searchView()->isVisible(); }, QStringLiteral("the search to close"));
}

void signOutConfirmation(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw qb::screens::SceneFailed("the student shell is not shown");
    QTest::mouseClick(shell->sidebar()->person()->signOutButton(), Qt::LeftButton);
    c.waitFor([&] {
        auto* dialog = c.find<QDialog>(QStringLiteral("signOutDialog"));
        return dialog && dialog->isVisible();
    }, QStringLiteral("the sign-out confirmation"));
    c.pause(400);
    c.saveBothSizes(QStringLiteral("sign-out-confirmation"));
    QTest::mouseClick(c.find<QPushButton>(QStringLiteral("confirmSignOut")), Qt::LeftButton);
    c.waitFor([&] { return c.screenKey() == "signed-out"; }, QStringLiteral("the sign-in page after signing out"));
}

// The sign-in page the sign-out leads back to.
void signedOut(ScreensContext& c) {
    c.waitFor([&] { return c.screenKey() == "signed-out"; }, QStringLiteral("the sign-in page after signing out"));
    c.waitFor([&] { return c.find<QDialog>(QStringLiteral("signOutDialog")) == nullptr ||
                           !c.find<QDialog>(QStringLiteral("signOutDialog"))->isVisible(); },
              QStringLiteral("the confirmation to close"));
    c.pause(700);
    c.save(QStringLiteral("signed-out"));
}

} // namespace

QB_SCREEN_SCENE(100, "splash", splash);
QB_SCREEN_SCENE(200, "sign-in", signInPage);
QB_SCREEN_SCENE(300, "student-shell", studentShell);
QB_SCREEN_SCENE(310, "student-shell-search", shellSearch);
QB_SCREEN_SCENE(900, "sign-out-confirmation", signOutConfirmation);
QB_SCREEN_SCENE(910, "signed-out", signedOut);
