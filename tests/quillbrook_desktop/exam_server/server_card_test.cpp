// The "At school" chip and the exam-server sign-in card over a real account
// manager, linked to a fake exam server on loopback.
#include "quillbrook_desktop/exam_server/at_school_chip.h"
#include "quillbrook_desktop/exam_server/server_sign_in_card.h"

#include "accounts_env.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/account_scope.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;
using test::runTask;
using test::waitUntil;

class ServerCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void SetUp() override {
        exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
        ASSERT_TRUE(exam.listen());
        manager = &env.started();
        AccountScope::provide(&host, manager);
        AppScope::provide(&host, nullptr); // as the root view, until a student opens
        chip = new AtSchoolChip(&host);
        card = new ServerSignInCard(&host);
        host.resize(800, 400);
        host.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    // Linked to the exam server, with Ada signed in through the service; the
    // server does not know her yet, so her background sign-in there fails.
    void linkedAndSignedIn() {
        runTask(manager->linkExamServer(AccountsEnv::serverOf(exam)));
        env.service.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
        runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
        ASSERT_TRUE(waitUntil([&] { return !manager->looking() && manager->serverSignInNeeded(); }));
        ASSERT_TRUE(waitUntil([&] { return AccountsEnv::requestsTo(exam, "/login") >= 1; }));
        settle();
    }

    void connectWith(const QString& password) {
        card->passwordField()->setText(password);
        QTest::mouseClick(card->connectButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !card->busy(); }));
        settle();
    }

    AccountsEnv env;
    FakeExamServer exam;
    AccountManager* manager = nullptr;
    QWidget host;
    AtSchoolChip* chip = nullptr;
    ServerSignInCard* card = nullptr;
};

TEST_F(ServerCardTest, ShownOnlyWhileLinkedAndReachableAndGoneWithTheLink) {
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(card->isVisible());
    linkedAndSignedIn();
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->toolTip(), "At Greenfield College: school tests go through its exam server, even with no internet.");
    EXPECT_EQ(chip->sizeHint().height(), AtSchoolChip::kHeight);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->title(), "You're at Greenfield College");

    card->passwordField()->setText(QStringLiteral("half-typed"));
    runTask(manager->unlinkExamServer());
    settle();
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(card->passwordField()->text().isEmpty()) << "the password goes with the card";
}

TEST_F(ServerCardTest, AWrongPasswordSaysSoAndTheRightOneConnects) {
    linkedAndSignedIn();
    connectWith(QStringLiteral("nope"));
    EXPECT_EQ(card->error(), "That is not your password.");
    EXPECT_EQ(card->findChild<QLabel*>("serverSignInError")->text(), "That is not your password.");
    EXPECT_TRUE(card->connectButton()->isEnabled());
    EXPECT_TRUE(card->passwordField()->isEnabled());
    EXPECT_EQ(card->connectButton()->text(), "Connect");
    EXPECT_EQ(card->passwordField()->text(), "nope") << "kept so that it can be corrected";

    exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    connectWith(QStringLiteral("secret"));
    EXPECT_TRUE(card->passwordField()->text().isEmpty());
    EXPECT_FALSE(manager->serverSignInNeeded());
    EXPECT_FALSE(card->wanted());
    EXPECT_FALSE(card->isVisible()) << "without motion it goes at once";
    QStringList toasts;
    for (QLabel* label : host.findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) toasts << label->text();
    EXPECT_TRUE(toasts.contains("Connected to Greenfield College's exam server."));
}

TEST_F(ServerCardTest, NotNowHidesTheCardUntilTheNextAccountOpens) {
    linkedAndSignedIn();
    QTest::mouseClick(card->notNowButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(chip->isVisible()) << "the chip does not depend on the prompt";
    runTask(manager->signOut());
    runTask(manager->signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
    ASSERT_TRUE(waitUntil([&] { return !manager->looking(); }));
    settle();
    EXPECT_TRUE(card->isVisible());
}

TEST_F(ServerCardTest, ASignInTheExamServerNoLongerKnowsBringsTheCardBack) {
    linkedAndSignedIn();
    exam.addAccount("ada", "secret", env.studentReply(41, "Ada Obi", "ada", 7));
    connectWith(QStringLiteral("secret"));
    ASSERT_FALSE(card->isVisible());
    AppScope::provide(&host, manager->studyApp()); // as the root view hands the session down
    // The sync the connection started ends first: a school sync still
    // running when the server changes below is the one syncSchool() joins.
    runTask(manager->studyApp()->sync());

    // The exam server forgot this computer's sign-in: the school sync hears 401.
    exam.route("POST", QStringLiteral("/school/sync"), FakeExamServer::Reply::json(Json{{"assessments", Json::array()}}));
    exam.setToken(QStringLiteral("a-new-token"));
    runTask(manager->studyApp()->syncSchool());
    settle();
    EXPECT_EQ(manager->studyApp()->schoolSyncProblem(), "Sign in again to use your school's exam server.");
    EXPECT_TRUE(manager->serverSignInNeeded());
    EXPECT_TRUE(card->isVisible());
}

} // namespace
} // namespace qb
