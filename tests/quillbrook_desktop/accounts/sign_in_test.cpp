#include "accounts_env.h"
#include "sign_in_host.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeService;

class SignInTest : public ::testing::Test, protected test::SignInHost {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void TearDown() override {
        delete page;
        page = nullptr;
    }

    QWidget* child(const char* name) const { return page->findChild<QWidget*>(QString::fromUtf8(name)); }
    QString shownError() const { return page->error().value_or(QString()); }
};

TEST_F(SignInTest, AFirstComputerHasNoChipsKeepsSignedInAndShowsTheBluePanel) {
    open();
    EXPECT_TRUE(child("accountChips")->isHidden());
    EXPECT_TRUE(page->keepSignedIn());
    EXPECT_TRUE(static_cast<QCheckBox*>(child("keepSignedIn"))->isChecked());
    EXPECT_TRUE(child("reason")->isHidden());
    EXPECT_EQ(page->findChild<QLabel*>("readinessText")->text(),
              "After your first sign-in, your subjects download once and then work without internet.");
    EXPECT_TRUE(child("error")->isHidden());
#if defined(Q_OS_LINUX)
    // The system it runs on, not the one the product was first made for.
    EXPECT_EQ(page->findChild<QLabel*>("versionLine")->text(), "Quillbrook for Linux 0.9.43");
#endif
}

TEST_F(SignInTest, OneSubjectReadyHasNoSingular) {
    AccountManager& probe = env.make();
    QDir packs(probe.packDir());
    ASSERT_TRUE(packs.mkpath("."));
    QFile file(packs.filePath("pack_7_questions.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    open();
    EXPECT_EQ(page->findChild<QLabel*>("readinessText")->text(), "1 subjects ready on this computer, offline.");
    // The showcase counts what is installed; the service's figures are said of the service.
    QStringList facts;
    for (const char* name : {"fact1", "fact2", "fact3"}) facts << page->findChild<QLabel*>(name)->text();
    EXPECT_TRUE(facts[0].contains("past questions online")) << facts[0].toStdString();
    EXPECT_TRUE(facts[1].contains(">1</b>") && facts[1].contains(" subject on this computer")) << facts[1].toStdString();
}

TEST(SignInFacts, TheSubjectsAreThoseInstalledOnceThereAreAny) {
    const auto subjects = [](int n) {
        const auto fact = SignInShowcase::facts(n)[1];
        return (fact.first + fact.second).toStdString();
    };
    EXPECT_EQ(subjects(0), "16 subjects online");
    EXPECT_EQ(subjects(1), "1 subject on this computer");
    EXPECT_EQ(subjects(5), "5 subjects on this computer");
    EXPECT_EQ((SignInShowcase::facts(5)[0].first + SignInShowcase::facts(5)[0].second).toStdString(),
              "11,000+ past questions online");
}

TEST_F(SignInTest, ValidationSentenceBeforeTheManagerIsAsked) {
    open();
    page->loginField()->setText(QStringLiteral("   "));
    page->passwordField()->setText(QStringLiteral("secret"));
    QTest::mouseClick(static_cast<QPushButton*>(child("signIn")), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownError(), "Type your username, email or phone, and your password.");
    EXPECT_FALSE(child("error")->isHidden());
    page->loginField()->setText(QStringLiteral("ada"));
    page->passwordField()->clear();
    test::runTask(page->signIn());
    EXPECT_EQ(shownError(), "Type your username, email or phone, and your password.");
    EXPECT_EQ(env.requestsTo("/login"), 0);
}

TEST_F(SignInTest, EnterInTheLoginFieldMovesToThePasswordAndOneSignInRunsAtATime) {
    open();
    // A slow service, so the sign-in is still running when the keys come.
    FakeService::Reply slow = FakeService::Reply::json(env.routes->loginReply());
    slow.delayMs = 400;
    env.service.routeOnce("POST", "/login", slow);
    page->loginField()->setFocus();
    QTest::keyClicks(page->loginField(), QStringLiteral("nobody"));
    QTest::keyClick(page->loginField(), Qt::Key_Return);
    EXPECT_TRUE(page->passwordField()->hasFocus());
    EXPECT_FALSE(page->busy()) << "Enter in the login field does not sign in";

    QTest::keyClicks(page->passwordField(), QStringLiteral("pw"));
    QTest::keyClick(page->passwordField(), Qt::Key_Return);
    EXPECT_TRUE(page->busy());
    EXPECT_FALSE(child("signIn")->isEnabled());
    QTest::keyClick(page->passwordField(), Qt::Key_Return);
    QTest::mouseClick(static_cast<QPushButton*>(child("signIn")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return manager->state() == AccountState::student; }, 60000));
    EXPECT_EQ(env.requestsTo("/login"), 1);
    ASSERT_TRUE(manager->current().has_value());
    EXPECT_TRUE(manager->current()->remembered.has_value()) << "a first sign-in on a computer stays signed in";
}

TEST_F(SignInTest, TheReasonOfASignOutShowsAboveTheForm) {
    open();
    test::runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
    const QString reason = QStringLiteral("You were signed out because your account was used on too many devices.");
    test::runTask(manager->signOut(reason));
    settle();
    EXPECT_FALSE(child("reason")->isHidden());
    bool found = false;
    for (QLabel* label : child("reason")->findChildren<QLabel*>()) found = found || label->text() == reason;
    EXPECT_TRUE(found);
    ASSERT_EQ(page->chips().size(), 1) << "Ada is on this computer now";
}

TEST_F(SignInTest, ASignInFailureShowsTheManagersSentenceAsItIs) {
    open(AccountsEnv::offlineUrl());
    page->loginField()->setText(QStringLiteral("ada"));
    page->passwordField()->setText(QStringLiteral("secret"));
    test::runTask(page->signIn());
    EXPECT_EQ(shownError(),
              "This computer has not seen this login before. The first sign-in on a computer needs the internet, or "
              "your school's exam server: link this computer to it below.");
    EXPECT_FALSE(page->busy());
    EXPECT_TRUE(child("signIn")->isEnabled());
}

TEST_F(SignInTest, OtherFailuresAreShownAfterThePrefix) {
    open();
    env.service.route("POST", "/login", FakeService::Reply::json(Json{{"error", "signed_out"}}, 401));
    std::optional<QString> direct;
    try {
        test::runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
    } catch (const SignInException&) {
        FAIL() << "expected a failure other than a sign-in refusal";
    } catch (const QbException& e) {
        direct = e.message();
    }
    ASSERT_TRUE(direct.has_value());
    page->loginField()->setText(QStringLiteral("ada"));
    page->passwordField()->setText(QStringLiteral("secret"));
    test::runTask(page->signIn());
    EXPECT_EQ(shownError(), "Signing in did not work: " + *direct);
}

TEST_F(SignInTest, ChipsShowTheFiveNewestAccountsAndFillTheLogin) {
    AccountManager& seed = env.started();
    for (int n = 1; n <= 7; ++n) {
        AccountRecord r = record(n, n == 3 ? QStringLiteral("   Chidi Okafor") : QStringLiteral("Pupil %1").arg(n));
        if (n == 7) r = record(7, QStringLiteral("Mrs Bello"), true, QStringLiteral("school_admin"));
        if (n == 6) r = record(6, QStringLiteral("Mr Ade"), true, QStringLiteral("teacher"));
        if (n == 5) r = record(5, QString());
        if (n == 4) r.logins.clear();
        seed.vault()->save(r);
    }
    env.closeAll();
    open();
    ASSERT_EQ(page->chips().size(), 5);
    QStringList labels, letters;
    for (AccountChip* chip : page->chips()) {
        labels << chip->text();
        letters << chip->letter();
    }
    EXPECT_EQ(labels, (QStringList{"Mrs Bello · School admin", "Mr Ade · Teacher", "", "Pupil 4", "   Chidi Okafor"}));
    EXPECT_EQ(letters, (QStringList{"M", "M", "?", "P", "C"}));
    EXPECT_TRUE(page->chips()[0]->staff());
    EXPECT_FALSE(page->chips()[3]->isEnabled()) << "an account without logins";
    EXPECT_FALSE(page->keepSignedIn()) << "later sign-ins do not stay signed in by default";

    QTest::mouseClick(page->chips()[1], Qt::LeftButton);
    EXPECT_EQ(page->loginField()->text(), "login-6");
    EXPECT_TRUE(page->passwordField()->hasFocus());
}

TEST_F(SignInTest, ShowPasswordToggles) {
    open();
    auto* eye = static_cast<QPushButton*>(child("showPassword"));
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(eye->toolTip(), "Show password");
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), "Hide password");
}

TEST_F(SignInTest, TheShowcaseStandsStillWithoutMotion) {
    open();
    EXPECT_TRUE(page->showcase()->running());
    prefs->update({.animations = false});
    settle();
    EXPECT_FALSE(page->showcase()->running());
    EXPECT_EQ(SignInShowcase::ringDashes().size(), 45);
    EXPECT_DOUBLE_EQ(SignInShowcase::ringDashes()[1].startDeg, 8.0);
    EXPECT_DOUBLE_EQ(SignInShowcase::ringDashes()[1].spanDeg, 4.0);
    EXPECT_NEAR(SignInShowcase::bob(0.25, 0), 9.0, 1e-9);
}

// ---- Sign-out confirmation ----------------------------------------------------------

TEST(SignOutTextTest, PieceOrPieces) {
    EXPECT_EQ(signOutText(0), "Your work is saved on your account. Sign in again any time.");
    EXPECT_EQ(signOutText(1), "You have 1 piece of work not yet sent. It stays safe on this computer and goes up the "
                              "next time you sign in here with the internet.");
    EXPECT_TRUE(signOutText(3).startsWith("You have 3 pieces of work not yet sent."));
}

TEST(SignOutTextTest, ScoreSheetsStillToGoToScoreloftAreNamed) {
    EXPECT_EQ(signOutText(0, 1), "You have 1 score sheet for Scoreloft not yet sent. It stays safe on this computer "
                                 "and goes up the next time you sign in here with the internet.");
    EXPECT_TRUE(signOutText(2, 3).startsWith("You have 2 pieces of work and 3 score sheets for Scoreloft not yet sent."));
}

class SignOutTest : public SignInTest {
protected:
    // Signs Ada in and answers the confirmation with the named button.
    void signOutAnswering(const char* button) {
        open();
        test::runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), false));
        ASSERT_EQ(manager->state(), AccountState::student);
        auto done = std::make_shared<bool>(false);
        spawn([](QWidget* context, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
            auto asking = confirmSignOut(context);
            co_await std::move(asking);
            *flag = true;
        }(&host, done));
        QDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            dialog = host.findChild<QDialog*>("signOutDialog");
            return dialog && dialog->isVisible();
        }));
        EXPECT_EQ(dialog->windowTitle(), "Sign out?");
        EXPECT_EQ(dialog->findChild<QLabel*>("signOutText")->text(), signOutText(0));
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    }
};

TEST_F(SignOutTest, StaySignedInKeepsTheSession) {
    signOutAnswering("staySignedIn");
    EXPECT_EQ(manager->state(), AccountState::student);
}

TEST_F(SignOutTest, SignOutSignsOut) {
    signOutAnswering("confirmSignOut");
    EXPECT_EQ(manager->state(), AccountState::signedOut);
}

} // namespace
} // namespace qb
