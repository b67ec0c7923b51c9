// The application driven with the keyboard alone (QTest key presses, no
// mouse), with the theme and keyboard rules the program installs at start.
#include "accounts_env.h"
#include "sign_in_host.h"
#include "shell_host.h"
#include "keyboard_fixture.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/keyboard_access.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/exam_server/exam_server_line.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/keyboard.h"
#include "testkit/study_session.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::KeyboardTest;
using test::tabTo;
using test::nameOf;
using test::namesOf;
using test::press;
using test::typeText;
using test::waitUntil;

void settle() { test::settleKeys(); }

// The splash ends when the test says so.
class InstantSplash : public SplashTimer {
public:
    void start(int, std::function<void()> fire) override { fire_ = std::move(fire); }
    void cancel() override {}
    static std::function<void()> fire_;
};
std::function<void()> InstantSplash::fire_;

// The walk rotated to start at `first`, for comparing a cycle with a list.
QStringList fromFirst(QStringList walk, const QString& first) {
    const qsizetype at = walk.indexOf(first);
    if (at > 0) walk = walk.mid(at) + walk.first(at);
    return walk;
}

// ---- The whole way ---------------------------------------------------------------

TEST_F(KeyboardTest, SignInVisitEverySectionUseTheExamServerDialogAndSignOut) {
    AccountsEnv env;
    AccountManager& manager = env.make();
    auto prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
    std::unique_ptr<DeskApp> app(
        new DeskApp(manager, *prefs, DeskApp::kSplashMs, std::make_unique<InstantSplash>(), env.clock));
    app->resize(1280, 800);
    activate(app.get());
    test::runTask(app->startAccounts());
    ASSERT_TRUE(InstantSplash::fire_);
    InstantSplash::fire_();
    ASSERT_TRUE(waitUntil([&] { return app->screenKey() == "signed-out"; }));
    settle();
    auto* page = qobject_cast<SignInPage*>(app->screen());
    ASSERT_TRUE(page);
    EXPECT_EQ(QApplication::focusWidget(), page->loginField()) << "the page opens on its first field";

    // The exam-server dialog, opened from the line and closed with Esc.
    auto* lineButton = page->findChild<ExamServerLine*>()->button();
    ASSERT_TRUE(tabTo(lineButton));
    press(Qt::Key_Return);
    ExamServerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = app->findChild<ExamServerDialog*>();
        return dialog && dialog->isVisible();
    }));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), dialog->addressField()) << "the dialog opens on its field";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !app->findChild<ExamServerDialog*>(); }));
    activate(app.get());

    // Sign in: login, Enter to the password, Enter to sign in.
    ASSERT_TRUE(tabTo(page->loginField()));
    typeText(QStringLiteral("ada"));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), page->passwordField());
    typeText(QStringLiteral("secret"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app->screenKey() == "student"; }));
    settle();
    auto* host = qobject_cast<TesselHost*>(app->screen());
    ASSERT_TRUE(host);
    auto* shell = qobject_cast<Shell*>(host->child());
    ASSERT_TRUE(shell);
    EXPECT_EQ(QApplication::focusWidget(), shell->sidebar()->item(Section::home));

    // Down and Enter (or Space) through every section.
    for (std::size_t i = 1; i < kAllSections.size(); ++i) {
        press(Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), shell->sidebar()->item(kAllSections[i]));
        press(i % 2 ? Qt::Key_Return : Qt::Key_Space);
        EXPECT_EQ(shell->nav().current(), kAllSections[i]) << sectionLabel(kAllSections[i]).toStdString();
    }
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), shell->sidebar()->item(Section::settings)) << "Down stops at the end";
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), shell->sidebar()->item(Section::family));

    // Sign out: Tab to the button below the sections, Enter, then confirm.
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shell->sidebar()->person()->signOutButton());
    press(Qt::Key_Return);
    QDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        confirm = app->findChild<QDialog*>(QStringLiteral("signOutDialog"));
        return confirm && confirm->isVisible();
    }));
    settle();
    ASSERT_TRUE(tabTo(confirm->findChild<QPushButton*>(QStringLiteral("confirmSignOut")), 4));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app->screenKey() == "signed-out"; }));
    app.reset();
    env.closeAll();
}

// ---- The sign-in page --------------------------------------------------------------

class SignInKeysTest : public KeyboardTest, protected test::SignInHost {
protected:
    // The page over a computer with `accounts` earlier accounts, active.
    void openWith(int accounts) {
        AccountManager& seed = env.started();
        for (int n = 1; n <= accounts; ++n) seed.vault()->save(record(n, QStringLiteral("Pupil %1").arg(n)));
        env.closeAll();
        open();
        activate(&host);
    }
};

TEST_F(SignInKeysTest, TabFollowsTheFormFromTheChipsDownAndEveryStopShowsItsFocus) {
    openWith(2);
    ASSERT_EQ(QApplication::focusWidget(), page->loginField());
    QStringList noFocus;
    const QList<QWidget*> walk = test::tabWalk(40, &noFocus);
    const QStringList seen = namesOf(test::visualOrder(walk));
    EXPECT_EQ(fromFirst(namesOf(walk), seen.value(0)), seen);
    EXPECT_EQ(seen, (QStringList{"qb::AccountChip Pupil 2", "qb::AccountChip Pupil 1", "login", "password",
                                 "showPassword", "keepSignedIn", "signIn", "forgotPassword", "createAccount",
                                 "examServerButton"}))
        << namesOf(walk).join(u',').toStdString();
    EXPECT_EQ(noFocus, QStringList{});

    // Enter on a chip fills the login and moves on to the password.
    ASSERT_TRUE(tabTo(page->chips()[0]));
    press(Qt::Key_Return);
    EXPECT_EQ(page->loginField()->text(), "login-2");
    EXPECT_EQ(QApplication::focusWidget(), page->passwordField());
    // Space on the eye shows the password; Enter hides it again.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Normal);
    press(Qt::Key_Return);
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Password);
}

TEST_F(SignInKeysTest, APastedPasswordWithItsLineBreakSignsIn) {
    openWith(0);
    typeText(QStringLiteral("ada"));
    press(Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("secret\r\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(page->passwordField()->text(), "secret");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return manager->state() == AccountState::student; }));
    // Set as a whole, too; the manager itself still takes the password as given.
    auto* field = new QLineEdit(&host);
    field->ensurePolished();
    field->setText(QStringLiteral("two\nlines"));
    EXPECT_EQ(field->text(), "twolines");
}

// ---- The exam-server dialog -------------------------------------------------------

TEST_F(KeyboardTest, TheExamServerDialogTabsInItsVisualOrderAndShowsEveryFocus) {
    AccountsEnv env;
    test::FakeExamServer linked;
    test::FakeExamServer other{QHostAddress(QStringLiteral("127.0.0.3"))};
    other.setIdentity(202, 8, QStringLiteral("Hillside Academy"));
    ASSERT_TRUE(linked.listen());
    ASSERT_TRUE(other.listen());
    AccountManager& manager = env.started();
    test::runTask(manager.linkExamServer(AccountsEnv::serverOf(linked)));
    QWidget host;
    AccountScope::provide(&host, &manager);
    auto* line = new ExamServerLine(&host);
    host.resize(640, 200);
    line->resize(640, 200);
    activate(&host);

    line->button()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ExamServerDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = host.findChild<ExamServerDialog*>();
        return dialog && dialog->isVisible();
    }));
    activate(dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog->addressField());
    typeText(other.url());
    // A slow answer, so the check is seen running: "Checking…" takes no
    // width from the field.
    other.setHelloDelayMs(300);
    const int fieldWidth = dialog->addressField()->width();
    press(Qt::Key_Return);
    ASSERT_TRUE(dialog->checking());
    EXPECT_EQ(dialog->addressField()->width(), fieldWidth);
    ASSERT_TRUE(waitUntil([&] { return !dialog->checking() && dialog->found().size() == 1; }));
    settle();

    QStringList noFocus;
    const QList<QWidget*> walk = test::tabWalk(20, &noFocus);
    const QStringList seen = namesOf(test::visualOrder(walk));
    EXPECT_EQ(seen, (QStringList{"unlinkServer", "findServers", "serverAddress", "checkServer", "linkServer",
                                 "closeExamServerDialog"}))
        << namesOf(walk).join(u',').toStdString();
    EXPECT_EQ(fromFirst(namesOf(walk), seen.value(0)), seen);
    EXPECT_EQ(noFocus, QStringList{});

    // Enter on the focused "Close" closes it.
    ASSERT_TRUE(tabTo(dialog->findChild<QPushButton*>(QStringLiteral("closeExamServerDialog")), 10));
    press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !host.findChild<ExamServerDialog*>(); }));
    env.closeAll();
}

// ---- The shell --------------------------------------------------------------------

class ShellKeysTest : public KeyboardTest, protected test::ShellHost {
protected:
    void SetUp() override {
        open();
        activate(&root);
    }
};

TEST_F(ShellKeysTest, TabGoesDownTheSidebarThenAlongTheTopBarAndEveryStopShowsItsFocus) {
    ASSERT_EQ(QApplication::focusWidget(), shell->sidebar()->item(Section::home));
    QStringList noFocus;
    const QList<QWidget*> walk = test::tabWalk(40, &noFocus);
    QStringList expected;
    for (Section section : kAllSections) expected << nameOf(shell->sidebar()->item(section));
    expected << "signOut" << "searchBox" << "SyncPill";
    EXPECT_EQ(namesOf(walk).mid(0, expected.size()), expected);
    EXPECT_EQ(noFocus, QStringList{});
}

TEST_F(ShellKeysTest, AClickEndsTheRingsAndTabBringsThemBack) {
    press(Qt::Key_Tab);
    SidebarItem* study = shell->sidebar()->item(Section::study);
    ASSERT_TRUE(showsFocusRing(QApplication::focusWidget()));
    QTest::mouseClick(study, Qt::LeftButton);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), study);
    EXPECT_FALSE(showsFocusRing(study)) << "a click gives the focus without a ring";
    press(Qt::Key_Tab);
    EXPECT_TRUE(showsFocusRing(QApplication::focusWidget()));
}

TEST_F(ShellKeysTest, SearchOpensWithEnterMovesWithDownAndUpAndOpensWithEnter) {
    ASSERT_TRUE(tabTo(shell->topBar()->searchBox()));
    press(Qt::Key_Return);
    ASSERT_TRUE(shell->searchView() && shell->searchView()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), shell->searchView()->field());
    typeText(QStringLiteral("chem"));
    // The subject, then its topic "Chemical equations".
    ASSERT_EQ(shell->searchView()->rows().size(), 2);
    EXPECT_EQ(shell->searchView()->highlightedRow(), -1);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(shell->searchView()->highlightedRow(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(shell->searchView()->highlightedRow(), 1) << "Down stops at the last row";
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shell->searchView()->field()) << "Tab stays in the search";
    press(Qt::Key_Return);
    EXPECT_FALSE(shell->searchView()->isVisible());
    EXPECT_EQ(shell->nav().current(), Section::study);
    EXPECT_EQ(QApplication::focusWidget(), shell->topBar()->searchBox());

    // Esc closes it; Up with nothing marked starts from the last row.
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    EXPECT_FALSE(shell->searchView()->isVisible());
    press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(shell->searchView()->isVisible());
    press(Qt::Key_Up);
    EXPECT_EQ(shell->searchView()->highlightedRow(), 1);
}

TEST_F(ShellKeysTest, EnterOnTheSyncPillSyncs) {
    ASSERT_TRUE(tabTo(shell->topBar()->syncPill()));
    const QDateTime before = app->lastSyncedAt().value_or(QDateTime());
    session.clock.advance(60'000);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app->syncStatus() == SyncStatus::idle && app->lastSyncedAt() != before; }));
}

} // namespace
} // namespace qb
