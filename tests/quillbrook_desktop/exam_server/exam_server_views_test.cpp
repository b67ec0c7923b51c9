// The exam-server dialog and line, as real widgets over a real account
// manager whose searches and checks reach fake exam servers on loopback.
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/exam_server/exam_server_line.h"

#include "accounts_env.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::AccountsEnv;
using test::FakeExamServer;
using test::runTask;
using test::waitUntil;

class ExamServerViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void SetUp() override {
        exam.setIdentity(101, 7, QStringLiteral("Greenfield College"));
        other.setIdentity(202, 8, QStringLiteral("Hillside Academy"), QStringLiteral("Hall B server"));
        ASSERT_TRUE(exam.listen());
        ASSERT_TRUE(other.listen());
    }

    void TearDown() override {
        delete line;
        line = nullptr;
    }

    // A started manager whose network search reaches only the responders of
    // `answering` (none: nothing answers), and the line over it.
    void open(const QList<FakeExamServer*>& answering) {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();
        ExamServerDiscovery discovery;
        discovery.port = port;
        discovery.broadcastTargets = {};
        for (FakeExamServer* fake : answering) {
            ASSERT_TRUE(fake->startResponder(port));
            discovery.broadcastTargets << fake->address();
        }
        if (answering.isEmpty()) discovery.broadcastTargets = {QHostAddress(QStringLiteral("127.0.0.4"))};
        discovery.bindAddress = QHostAddress(QHostAddress::LocalHost);
        discovery.answerWaitMs = 300;
        discovery.interfaces = QList<QHostAddress>{};
        discovery.scanPorts = {};
        manager = &env.makeSearching(discovery);
        runTask(manager->start());
        AccountScope::provide(&host, manager);
        line = new ExamServerLine(&host);
        host.resize(640, 120);
        line->resize(640, 120);
        host.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    ExamServerDialog* dialog() const { return host.findChild<ExamServerDialog*>(); }

    // Presses the line's button and waits for the dialog.
    ExamServerDialog* openDialog() {
        QTest::mouseClick(line->button(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }));
        settle();
        return dialog();
    }

    static QPushButton* button(QWidget* in, const char* name) {
        return in->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    static QList<ExamServerTile*> tiles(ExamServerDialog* d, const char* name) {
        QList<ExamServerTile*> shown;
        for (ExamServerTile* tile : d->findChildren<ExamServerTile*>(QString::fromLatin1(name)))
            if (tile->isVisibleTo(d)) shown << tile;
        return shown;
    }

    static ExamServerTile* tileAt(ExamServerDialog* d, const QString& url) {
        for (ExamServerTile* tile : tiles(d, "foundServer"))
            if (tile->server().url() == url) return tile;
        return nullptr;
    }

    // The text of a tile's end: its button's or its label's.
    static QString trailingText(const ExamServerTile* tile) {
        if (auto* b = qobject_cast<QPushButton*>(tile->trailing())) return b->text();
        if (auto* l = qobject_cast<QLabel*>(tile->trailing())) return l->text();
        return {};
    }

    static QString errorShown(ExamServerDialog* d) {
        auto* label = d->findChild<QLabel*>(QStringLiteral("examServerError"));
        return label && label->isVisibleTo(d) ? label->text() : QString();
    }

    void runSearch(ExamServerDialog* d) {
        QTest::mouseClick(button(d, "findServers"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !d->searching(); }));
        settle();
    }

    void runCheck(ExamServerDialog* d, const QString& typed) {
        d->addressField()->setText(typed);
        QTest::keyClick(d->addressField(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !d->checking(); }));
        settle();
    }

    AccountsEnv env;
    FakeExamServer exam;
    FakeExamServer other{QHostAddress(QStringLiteral("127.0.0.3"))};
    AccountManager* manager = nullptr;
    QWidget host;
    ExamServerLine* line = nullptr;
};

TEST_F(ExamServerViewsTest, TheLinkedServerHasItsTileAndASearchMarksItOnlyAtTheSameAddress) {
    open({&exam, &other});
    const QString elsewhere = QStringLiteral("http://127.0.0.2:%1").arg(test::closedPort());
    struct Row {
        QString linkedUrl;
        QString examTrailing;
    };
    const Row rows[] = {{exam.url(), QStringLiteral("Linked")}, {elsewhere, QStringLiteral("Link")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.linkedUrl.toStdString());
        runTask(manager->linkExamServer(AccountsEnv::serverOf(exam, row.linkedUrl)));
        ExamServerDialog* d = openDialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Your school's exam server");

        const QList<ExamServerTile*> linked = tiles(d, "linkedServer");
        ASSERT_EQ(linked.size(), 1);
        EXPECT_EQ(linked[0]->caption(), "Linked now");
        EXPECT_EQ(trailingText(linked[0]), "Unlink");
        EXPECT_EQ(ExamServerTile::firstLine(linked[0]->server()), "Greenfield College · Lab server");
        EXPECT_EQ(ExamServerTile::secondLine(linked[0]->server(), linked[0]->caption()), row.linkedUrl + " · Linked now");

        QPushButton* find = button(d, "findServers");
        QTest::mouseClick(find, Qt::LeftButton);
        EXPECT_TRUE(d->searching());
        EXPECT_EQ(find->text(), "Looking on this network…");
        EXPECT_FALSE(find->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return !d->searching(); }));
        settle();
        EXPECT_EQ(find->text(), "Find it on this network");
        EXPECT_TRUE(find->isEnabled());

        ASSERT_EQ(tiles(d, "foundServer").size(), 2);
        ExamServerTile* ours = tileAt(d, exam.url());
        ExamServerTile* theirs = tileAt(d, other.url());
        ASSERT_TRUE(ours && theirs);
        EXPECT_EQ(ours->caption(), "Certified by Quillbrook");
        EXPECT_EQ(trailingText(ours), row.examTrailing);
        EXPECT_EQ(trailingText(theirs), "Link");
        EXPECT_EQ(ExamServerTile::firstLine(theirs->server()), "Hillside Academy · Hall B server");
        EXPECT_TRUE(errorShown(d).isEmpty());

        QTest::mouseClick(button(d, "closeExamServerDialog"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    }
}

TEST_F(ExamServerViewsTest, TwoComputersAnsweringAsOneServerAreNamedAndNeitherIsListed) {
    other.setIdentity(101, 7, QStringLiteral("Greenfield College"));
    open({&exam, &other});
    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    runSearch(d);
    EXPECT_TRUE(tiles(d, "foundServer").isEmpty());
    EXPECT_EQ(errorShown(d), "Two computers answer as the exam server of Greenfield College. Ask your school which "
                             "address is right, then type it.");
    EXPECT_FALSE(manager->examServer());
}

TEST_F(ExamServerViewsTest, AFailedCheckShowsItsSentenceAndKeepsTheListWhileAFruitlessSearchClearsIt) {
    open({});
    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(tiles(d, "linkedServer").isEmpty());

    // A slow hello, so the check is seen running.
    exam.setHelloDelayMs(300);
    d->addressField()->setText(exam.url());
    QTest::keyClick(d->addressField(), Qt::Key_Return);
    QPushButton* check = button(d, "checkServer");
    EXPECT_EQ(check->text(), "Checking…");
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(d->addressField()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !d->checking(); }));
    settle();
    EXPECT_EQ(check->text(), "Check");
    ASSERT_EQ(tiles(d, "foundServer").size(), 1);
    EXPECT_EQ(trailingText(tileAt(d, exam.url())), "Link");

    // "Check" with nothing typed.
    d->addressField()->clear();
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !d->checking(); }));
    settle();
    EXPECT_EQ(errorShown(d), ExamServerException::noAddress().message());
    EXPECT_EQ(tiles(d, "foundServer").size(), 1);

    // Something that is not an exam server: its sentence, the list still kept.
    exam.setHelloFault(FakeExamServer::HelloFault::NotExamServer);
    runCheck(d, exam.url());
    EXPECT_EQ(errorShown(d), ExamServerException::notExamServer().message());
    EXPECT_EQ(tiles(d, "foundServer").size(), 1);

    runSearch(d);
    EXPECT_EQ(errorShown(d),
              "No exam server answered on this network. Type its address: it is on the exam server's own screen.");
    EXPECT_TRUE(tiles(d, "foundServer").isEmpty());
}

// A check that answers says what it found on the tile of that server, also
// when a search listed it already and the list looks the same.
TEST_F(ExamServerViewsTest, ACheckThatAnswersSaysWhatItFound) {
    open({&exam});
    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    runSearch(d);
    ASSERT_EQ(tiles(d, "foundServer").size(), 1);
    EXPECT_EQ(tileAt(d, exam.url())->caption(), "Certified by Quillbrook");
    runCheck(d, exam.url());
    ASSERT_EQ(tiles(d, "foundServer").size(), 1);
    EXPECT_EQ(tileAt(d, exam.url())->caption(), ExamServerDialog::checkedCaption());
    auto* address = tileAt(d, exam.url())->findChild<QLabel*>(QStringLiteral("serverTileAddress"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), exam.url() + " · Checked: it answers, certified by Quillbrook");
    // A search lists what answers again, unchecked.
    runSearch(d);
    EXPECT_EQ(tileAt(d, exam.url())->caption(), "Certified by Quillbrook");
}

TEST_F(ExamServerViewsTest, AnImmediateFailureKeepsTheSizeAndTheListInSight) {
    open({});
    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    QLineEdit* field = d->addressField();
    runCheck(d, exam.url());
    ASSERT_EQ(tiles(d, "foundServer").size(), 1);
    const QSize before = d->size();

    for (const QString& typed : {QString(), QStringLiteral("ftp://exam-server")}) {
        SCOPED_TRACE(typed.toStdString());
        field->setText(typed);
        QTest::mouseClick(button(d, "checkServer"), Qt::LeftButton);
        settle();
        EXPECT_FALSE(errorShown(d).isEmpty());
        EXPECT_GE(d->height(), before.height());
        EXPECT_EQ(d->width(), before.width());
        // The listed server is still in sight, with no inner scrollbar.
        ExamServerTile* tile = tileAt(d, exam.url());
        ASSERT_TRUE(tile);
        auto* scroll = d->findChild<QScrollArea*>();
        const QRect shown(tile->mapTo(scroll->viewport(), QPoint(0, 0)), tile->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    }
}

TEST_F(ExamServerViewsTest, AServerWhoseKeyChangedAtTheSameAddressCanBeLinkedAgain) {
    open({});
    runTask(manager->linkExamServer(AccountsEnv::serverOf(exam)));
    // Another machine took the address and the id.
    exam.setKey(test::newEd25519());
    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    runCheck(d, exam.url());
    ExamServerTile* tile = tileAt(d, exam.url());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->server().serverId(), manager->examServer()->serverId());
    EXPECT_EQ(trailingText(tile), "Link");
}

TEST_F(ExamServerViewsTest, LinkingClosesTheDialogAtOnceAndTheLineFollows) {
    open({});
    EXPECT_EQ(line->text(), "On a school lab computer? Link it to your school's exam server.");
    EXPECT_EQ(line->button()->text(), "Link");

    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    runCheck(d, exam.url());
    ExamServerTile* tile = tileAt(d, exam.url());
    ASSERT_TRUE(tile);
    // As on a desktop, the dialog's window is the active one when "Link" is pressed.
    QApplication::setActiveWindow(d->window());
    ASSERT_EQ(QApplication::activeWindow(), d->window());
    QTest::mouseClick(qobject_cast<QPushButton*>(tile->trailing()), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());

    ASSERT_TRUE(waitUntil([&] { return manager->examServer().has_value(); }));
    EXPECT_EQ(manager->examServer()->url(), exam.url());
    ASSERT_TRUE(waitUntil([&] { return line->button()->text() == "Change"; }));
    EXPECT_EQ(line->text(), "Linked to Greenfield College's exam server at " + exam.url());
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));

    QStringList toasts;
    for (QLabel* label : host.findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) toasts << label->text();
    EXPECT_EQ(toasts, QStringList{"This computer is linked to Greenfield College's exam server."});
}

TEST_F(ExamServerViewsTest, TheSnackBarLeavesTheLineThatChangedInSight) {
    open({});
    // The line at the foot of a taller window, where the snack bar shows.
    host.resize(900, 600);
    line->setGeometry(0, 520, 900, 70);
    settle();
    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    runCheck(d, exam.url());
    QTest::mouseClick(qobject_cast<QPushButton*>(tileAt(d, exam.url())->trailing()), Qt::LeftButton);
    QLabel* toast = host.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->geometry().intersects(line->geometry()));
    EXPECT_TRUE(host.rect().contains(toast->geometry()));
    ASSERT_TRUE(waitUntil([&] { return manager->examServer().has_value(); }));
}

TEST_F(ExamServerViewsTest, UnlinkingKeepsTheDialogOpenAndTheLineOffersLinkAgain) {
    open({});
    runTask(manager->linkExamServer(AccountsEnv::serverOf(exam)));
    settle();
    EXPECT_EQ(line->button()->text(), "Change");

    ExamServerDialog* d = openDialog();
    ASSERT_TRUE(d);
    const QList<ExamServerTile*> linked = tiles(d, "linkedServer");
    ASSERT_EQ(linked.size(), 1);
    QTest::mouseClick(qobject_cast<QPushButton*>(linked[0]->trailing()), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tiles(d, "linkedServer").isEmpty(); }));
    EXPECT_FALSE(manager->examServer());
    EXPECT_TRUE(d->isVisible());
    ASSERT_TRUE(waitUntil([&] { return line->button()->text() == "Link"; }));
    EXPECT_EQ(line->text(), "On a school lab computer? Link it to your school's exam server.");

    QTest::keyClick(d, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
}

TEST_F(ExamServerViewsTest, TheSignInPageEndsWithTheLine) {
    open({});
    auto prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
    PrefsScope::provide(&host, prefs.get());
    auto* page = new SignInPage(&host);
    settle();
    const QList<ExamServerLine*> lines = page->findChildren<ExamServerLine*>();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->button()->text(), "Link");
    QWidget* last = nullptr;
    QLayout* column = lines[0]->parentWidget()->layout();
    for (int i = 0; i < column->count(); ++i)
        if (QWidget* w = column->itemAt(i)->widget()) last = w;
    EXPECT_EQ(last, lines[0]);
    delete page;
}

} // namespace
} // namespace qb
