#include "quillbrook_desktop/teacher/pages/live/live_page.h"
#include "quillbrook_desktop/teacher/pages/live/live_watch.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/async.h"
#include "testkit/fake_live_routes.h"
#include "testkit/manual_tickers.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeLiveRoutes;
using test::waitUntil;

Json exam(const char* uuid, const char* title, int writing) {
    return Json{{"uuid", uuid}, {"title", title}, {"subject", "Mathematics"}, {"for", "JSS 1A"},
                {"writing", writing}, {"handed_in", 1}, {"status", "open"}};
}

Json row(qint64 id, const char* name, const char* status, Json extra = Json::object()) {
    Json r{{"student_id", id}, {"name", name}, {"status", status}};
    for (auto& [k, v] : extra.items()) r[k] = v;
    return r;
}

// Every visible widget of that type and name in the application.
template <class T>
T* shown(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

class LivePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        live = std::make_unique<FakeLiveRoutes>(host.session.service);
        live->addExam(exam("A", "Maths test", 0));
        live->addExam(exam("B", "English test", 3));
        live->rows("B") = Json::array({row(11, "Ada Obi", "writing", {{"connected", true}, {"answered", 4}, {"total", 20},
                                                                      {"seconds_left", 0}, {"admission_no", "GF/001"},
                                                                      {"class", "JSS 1A"}}),
                                       row(12, "Bola Ade", "paused", {{"last_seen", 40}}),
                                       row(13, "Chidi Eze", "submitted", {{"score", "14/20"}}),
                                       row(14, "Dayo Ola", "removed"), row(15, "Efe Uko", "blocked", {{"blocked", true}}),
                                       row(16, "Femi Ayo", "not_started")});
        live->rows("A") = Json::array({row(21, "Gbenga Ali", "writing", {{"connected", true}})});
        live->proctor("B") = Json{{"watch", "screen"}, {"pictures", true}};
    }
    void TearDown() override {
        // Dialogs left open close with the page.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    }

    void open() {
        LivePageOptions options;
        options.clock = &host.session.clock;
        options.tickers = tickers.factory();
        page = host.put(new LivePage(options));
        idle();
    }
    void idle() {
        ASSERT_TRUE(waitUntil([&] { return !page->busy(); }));
        host.settle();
    }
    void tick() {
        tickers.fire(5000);
        idle();
    }
    QString stateText() const {
        auto* label = page->findChild<StyledLabel*>("stateText");
        return label ? label->text() : QString();
    }
    QStringList names() const {
        QStringList out;
        for (auto* label : page->findChildren<StyledLabel*>("candidateName"))
            if (label->isVisible()) out << label->text();
        return out;
    }
    QString badge() const {
        auto* label = page->findChild<StyledLabel*>("sourceLabel");
        return label ? label->text() : QString();
    }
    QStringList toasts() const {
        QStringList out;
        for (auto* t : host.root.findChildren<QLabel*>("qbMessageToast"))
            if (t->isVisible()) out << (t->property("error").toBool() ? "red: " : "") + t->text();
        return out;
    }
    // Runs a menu item of the candidate's line.
    void choose(qint64 id, const QString& key) {
        QMenu* menu = page->openMenu(id);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->data().toString() == key) {
                a->trigger();
                host.settle();
                return;
            }
        FAIL() << "no item " << key.toStdString();
    }
    QStringList menuLabels(qint64 id) {
        QStringList out;
        if (QMenu* menu = page->openMenu(id))
            for (QAction* a : menu->actions()) out << a->text();
        return out;
    }
    template <class T>
    T* waitFor(const QString& name) {
        T* found = nullptr;
        waitUntil([&] { return (found = shown<T>(name)) != nullptr; });
        return found;
    }
    void click(const QString& name) {
        auto* b = waitFor<QPushButton>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        host.settle();
    }

    test::TeacherViewHost host;
    test::ManualTickers tickers;
    std::unique_ptr<FakeLiveRoutes> live;
    LivePage* page = nullptr;
};

TEST_F(LivePageTest, WithoutAClientItSaysWhatLiveNeedsAndKeepsTrying) {
    const auto token = host.app->api().token();
    host.app->api().setToken(std::nullopt);
    open();
    EXPECT_EQ(stateText(), "Live needs Quillbrook online or your school's exam server. Connect to the internet, or link "
                           "this computer to the exam server in Settings.");
    EXPECT_TRUE(tickers.active(5000));
    host.app->api().setToken(token);
    tick();
    EXPECT_EQ(page->examId(), "B");
    EXPECT_EQ(badge(), "Online · live");
}

TEST_F(LivePageTest, ChoosesTheExamWithCandidatesWritingAndMovesWhenItLeaves) {
    open();
    EXPECT_EQ(page->examId(), "B"); // A has nobody writing
    EXPECT_EQ(page->findChild<StyledLabel*>("examTitle")->text(), "English test");
    EXPECT_EQ(page->findChild<StyledLabel*>("examSubtitle")->text(), "Mathematics · JSS 1A");
    EXPECT_TRUE(page->findChild<ChoiceBox*>("exam-B")->selected());
    EXPECT_EQ(names().size(), 6);

    live->exam("A")["writing"] = 1;
    tick();
    EXPECT_EQ(page->examId(), "B"); // the choice stays while B is listed
    live->removeExam("B");
    tick();
    EXPECT_EQ(page->examId(), "A");
    EXPECT_EQ(names(), QStringList{"Gbenga Ali"});

    live->removeExam("A");
    tick();
    EXPECT_EQ(stateText(), "No exam of yours is open just now. When one opens, its candidates show here as they start.");
}

TEST_F(LivePageTest, FailuresKeepTheRowsAndTheBadgeSaysReconnecting) {
    open();
    live->replyOnce("rows", FakeLiveRoutes::Reply::json({{"message", "The exam server is busy."}}, 503));
    tick();
    EXPECT_EQ(names().size(), 6);
    EXPECT_EQ(badge(), "Reconnecting");
    EXPECT_EQ(page->findChild<QWidget*>("sourceBadge")->toolTip(), "The exam server is busy.");

    FakeLiveRoutes::Reply dropped;
    dropped.dropConnection = true;
    live->replyOnce("list", dropped);
    live->replyOnce("list", dropped); // the HTTP client tries a dropped request once more
    tick();
    EXPECT_EQ(page->message(), "Not connected just now. Trying again…");
    EXPECT_EQ(names().size(), 6);

    // A reply of the wrong shape fails silently, data kept.
    live->replyOnce("rows", FakeLiveRoutes::Reply::json({{"rows", Json::array({row(1, "X", "writing", {{"total", "9"}})})}}));
    tick();
    EXPECT_EQ(names().size(), 6);

    tick();
    EXPECT_EQ(page->message(), std::nullopt);
    EXPECT_EQ(badge(), "Online · live");
}

TEST_F(LivePageTest, ASignOutThroughTheExamServerForgetsItsSignInAndTheNextRefreshGoesOnline) {
    auto& server = host.session.examServer();
    FakeLiveRoutes onServer(server);
    onServer.addExam(exam("S", "Server test", 2));
    test::runTask(host.app->adoptExamServer(host.session.link()));
    test::runTask(host.app->acceptExamServerLogin(Json{{"token", server.token()}, {"exam_server", true}}));
    open();
    EXPECT_EQ(page->examId(), "S");
    EXPECT_EQ(badge(), "Exam server · live");

    onServer.replyOnce("list", FakeLiveRoutes::Reply::json({{"error", "signed_out"}}, 401));
    tick();
    EXPECT_EQ(page->message(), "Sign in again to watch exams live.");
    EXPECT_FALSE(host.app->examLink()->client().token());
    tick();
    EXPECT_EQ(page->examId(), "B");
    EXPECT_EQ(badge(), "Online · live");
}

TEST_F(LivePageTest, AChoiceMadeWhileARefreshWaitsIsKept) {
    open();
    live->holdNext("rows");
    tickers.fire(5000);
    ASSERT_TRUE(waitUntil([&] { return live->heldCount() == 1; }));
    page->chooseExam("A");
    host.settle();
    EXPECT_TRUE(page->busy());
    live->release();
    ASSERT_TRUE(waitUntil([&] { return page->rows().has_value() && !page->busy(); }));
    host.settle();
    EXPECT_EQ(page->examId(), "A");
    EXPECT_EQ(names(), QStringList{"Gbenga Ali"});
}

TEST_F(LivePageTest, FiltersCountAndListTheirCandidates) {
    open();
    QStringList chips;
    for (const char* key : {"all", "writing", "away", "submitted", "not_started", "removed"})
        chips << page->findChild<ChoiceChip*>(QStringLiteral("filter-") + key)->text();
    EXPECT_EQ(chips, (QStringList{"Everyone · 6", "Writing · 2", "Not in touch · 1", "Handed in · 1", "Not started · 1",
                                  "Removed · 2"}));
    page->findChild<ChoiceChip*>("filter-removed")->click();
    host.settle();
    EXPECT_EQ(names(), (QStringList{"Dayo Ola", "Efe Uko"}));
    page->findChild<ChoiceChip*>("filter-away")->click();
    host.settle();
    EXPECT_EQ(names(), QStringList{"Bola Ade"});

    // The filter stays when another exam is chosen; there nobody is away.
    page->chooseExam("A");
    idle();
    EXPECT_EQ(page->filter(), "away");
    EXPECT_NE(page->findChild<StyledLabel*>("nobodyHere"), nullptr);

    page->setFilter("all");
    page->chooseExam("B");
    idle();
    auto* ada = page->findChild<QWidget*>("candidate-11");
    EXPECT_EQ(ada->findChild<StyledLabel*>("progressLine")->text(), "4 of 20 answered · 0:00 left");
    EXPECT_EQ(ada->findChild<StyledLabel*>("candidateIds")->text(), "GF/001 · JSS 1A");
    EXPECT_EQ(ada->findChild<QLabel*>("statusPill")->text(), "Writing");
    EXPECT_EQ(page->findChild<QWidget*>("candidate-13")->findChild<StyledLabel*>("scoreLine")->text(), "Score 14/20");
}

TEST_F(LivePageTest, NoticesGoOutTrimmedAndAFailedOneKeepsItsText) {
    open();
    QLineEdit* box = page->noticeBox();
    box->setText("    ");
    test::runTask(page->sendNotice());
    EXPECT_TRUE(live->postedTo("notice").isEmpty());

    box->setText("  Question 7: read kg as g ");
    live->replyOnce("notice", FakeLiveRoutes::Reply::json({{"message", "Not while the exam is paused."}}, 409));
    test::runTask(page->sendNotice());
    EXPECT_EQ(box->text(), "  Question 7: read kg as g ");
    EXPECT_EQ(toasts(), QStringList{"red: Not while the exam is paused."});

    test::runTask(page->sendNotice());
    ASSERT_EQ(live->postedTo("notice").size(), 2);
    EXPECT_EQ(live->postedTo("notice")[1].body, (Json{{"text", "Question 7: read kg as g"}}));
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(toasts(), QStringList{"Sent to every screen."}); // the error replaced
    idle();
    ASSERT_TRUE(waitUntil([&] { return page->findChild<StyledLabel*>("noticesLine")->text().contains("Question 7"); }));
    EXPECT_EQ(page->findChild<StyledLabel*>("noticesLine")->text(), "“Question 7: read kg as g” · Mrs Bello");
}

// ---- Actions -----------------------------------------------------------------------

TEST_F(LivePageTest, TheMenuActsOnTheExamItWasOpenedOn) {
    open();
    EXPECT_EQ(menuLabels(16), QStringList{"Block"});
    QMenu* menu = page->openMenu(11);
    for (QAction* a : menu->actions())
        if (a->data() == "stop_submit") EXPECT_EQ(a->iconText(), "Stop & submit"); // no shortcut letter
    page->chooseExam("A");
    idle();
    for (QAction* a : menu->actions())
        if (a->data() == "stop_submit") a->trigger();
    auto* dialog = waitFor<QDialog>("liveConfirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<StyledLabel*>("dialogTitle")->text(), "Stop and hand in?");
    EXPECT_EQ(dialog->findChild<StyledLabel*>("confirmText")->text(),
              "Ada Obi: The answers saved at their last check-in are handed in and marked. They cannot carry on.");
    click("confirmYes");
    ASSERT_TRUE(waitUntil([&] { return live->postedTo("act").size() == 1; }));
    EXPECT_EQ(live->postedTo("act")[0].uuid, "B");
    EXPECT_EQ(live->postedTo("act")[0].body, (Json{{"student_id", 11}, {"action", "stop_submit"}}));
    ASSERT_TRUE(waitUntil([&] { return toasts() == QStringList{"Done."}; }));
}

TEST_F(LivePageTest, ACancelledOrClosedConfirmationSendsNothing) {
    open();
    choose(12, "remove");
    click("confirmNo");
    choose(12, "block");
    waitFor<QDialog>("liveConfirm")->reject();
    host.settle();
    EXPECT_FALSE(menuLabels(12).contains("Pause")); // resume for a paused one: no confirmation
    choose(12, "resume");
    ASSERT_TRUE(waitUntil([&] { return live->postedTo("act").size() == 1; }));
    EXPECT_EQ(live->postedTo("act")[0].body["action"], "resume");
}

TEST_F(LivePageTest, TheAddTimeBoxTakesWholeMinutesFromOneTo240) {
    open();
    choose(11, "add_time");
    auto* dialog = waitFor<QDialog>("addTimeDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<StyledLabel*>("dialogTitle")->text(), "More time for Ada Obi");
    auto* box = dialog->findChild<QLineEdit*>("minutesBox");
    auto* add = dialog->findChild<QPushButton*>("addMinutes");
    EXPECT_EQ(box->text(), "10");
    EXPECT_TRUE(dialog->findChild<ChoiceChip*>("minutes-10")->isChecked());
    for (const char* bad : {"0", "241", "abc", ""}) {
        box->setText(bad);
        EXPECT_FALSE(add->isEnabled()) << bad;
    }
    dialog->findChild<ChoiceChip*>("minutes-30")->click();
    EXPECT_EQ(box->text(), "30");
    EXPECT_TRUE(dialog->findChild<ChoiceChip*>("minutes-30")->isChecked());
    box->setText(" 45 ");
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(dialog->findChild<ChoiceChip*>("minutes-30")->isChecked());
    add->click();
    ASSERT_TRUE(waitUntil([&] { return live->postedTo("act").size() == 1; }));
    EXPECT_EQ(live->postedTo("act")[0].body, (Json{{"student_id", 11}, {"action", "add_time"}, {"minutes", 45}}));
}

TEST_F(LivePageTest, AnExitCodeIsShownAndTheRefreshFollowsItsDone) {
    live->row("B", 11)["locked"] = true;
    live->row("B", 11)["exit_ready"] = true;
    live->message = QStringLiteral("A code for Ada.");
    open();
    choose(11, "allow_exit");
    click("confirmYes");
    auto* dialog = waitFor<QDialog>("exitCodeDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<StyledLabel*>("exitCode")->text(), "482913");
    EXPECT_TRUE(dialog->findChild<StyledLabel*>("exitCode")->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(toasts(), QStringList{"A code for Ada."});
    const int before = live->requests("list");
    host.settle();
    EXPECT_EQ(live->requests("list"), before); // not before "Done"
    click("codeDone");
    ASSERT_TRUE(waitUntil([&] { return live->requests("list") == before + 1; }));
}

TEST_F(LivePageTest, AFailedActionSaysWhyInRed) {
    open();
    live->replyOnce("act", FakeLiveRoutes::Reply::json({{"message", "Ada has already handed in."}}, 409));
    choose(11, "pause");
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{"red: Ada has already handed in."});
    FakeLiveRoutes::Reply dropped;
    dropped.dropConnection = true;
    live->replyOnce("act", dropped);
    live->replyOnce("act", dropped);
    choose(11, "pause");
    ASSERT_TRUE(waitUntil([&] { return toasts() == QStringList{"red: Not connected just now. Try again in a moment."}; }));
}

// ---- Watching ------------------------------------------------------------------------

class LiveWatchTest : public LivePageTest {
protected:
    LiveWatchPanel* panel() const { return page->findChild<LiveWatchPanel*>("watchPanel"); }
    void frames() {
        tickers.fire(1000);
        ASSERT_TRUE(waitUntil([&] { return !page->polling(); }));
        host.settle();
    }
    void startWatching(qint64 id) {
        choose(id, "watch");
        ASSERT_TRUE(waitUntil([&] { return page->watch() && page->watch()->studentId == id; }));
        idle();
    }
};

TEST_F(LiveWatchTest, AScreenWatchShowsOneBoxAndKeeps204sPictureUntilTwentySecondsPass) {
    open();
    live->setFrame("B", 11, "screen", FakeLiveRoutes::jpeg(0xFF3366CC));
    startWatching(11);
    EXPECT_EQ(live->postedTo("watch")[0].body, (Json{{"student_id", 11}, {"on", true}, {"camera", false}}));
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->cameraBox(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->watch()->lastFrameMs.has_value(); }));
    host.settle();
    EXPECT_EQ(panel()->pillText(), "Live");
    EXPECT_EQ(panel()->screenBox()->caption(), "Screen");
    EXPECT_EQ(page->findChild<QWidget*>("candidate-11")->findChild<StyledLabel*>("contactLine")->text(),
              "in touch · you are watching");
    EXPECT_TRUE(menuLabels(11).contains("Stop watching"));

    const qint64 firstKey = panel()->screenBox()->image().cacheKey();
    live->setFrame("B", 11, "screen", QByteArray("not a picture")); // keeps the one before
    frames();
    EXPECT_EQ(panel()->screenBox()->image().cacheKey(), firstKey);
    live->setFrame("B", 11, "screen", std::nullopt); // 204 from now on
    host.session.clock.advance(19'000);
    frames();
    EXPECT_EQ(panel()->pillText(), "Live");
    EXPECT_FALSE(panel()->screenBox()->image().isNull());
    host.session.clock.advance(1'000);
    frames();
    EXPECT_EQ(panel()->pillText(), "Waiting for their screen…");
    EXPECT_EQ(panel()->screenBox()->caption(), "Screen");
}

TEST_F(LiveWatchTest, ACameraBoxOnlyWhenTheReplySaysSo) {
    live->proctor("B") = Json{{"watch", "camera"}};
    live->replyOnce("watch", FakeLiveRoutes::Reply::json({{"watch", Json{{"camera", false}}}}));
    open();
    startWatching(11);
    EXPECT_EQ(live->postedTo("watch")[0].body["camera"], true);
    EXPECT_EQ(panel()->cameraBox(), nullptr);
    EXPECT_EQ(panel()->keepButton(), nullptr); // no pictures kept for this exam

    startWatching(12); // the server says yes to the camera this time
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->name(), "Bola Ade");
    EXPECT_NE(panel()->cameraBox(), nullptr);
    EXPECT_EQ(panel()->cameraBox()->caption(), "Camera · waiting");
    // The first candidate is watched here no more.
    EXPECT_TRUE(menuLabels(11).contains("Watch their screen"));
    EXPECT_EQ(live->postedTo("watch").size(), 2); // replaced, no stop order
}

TEST_F(LiveWatchTest, AHandInEndsTheWatchWithTheCandidatesName) {
    open();
    startWatching(11);
    live->row("B", 11)["status"] = "submitted";
    tick();
    frames();
    ASSERT_TRUE(waitUntil([&] { return !page->watch(); }));
    ASSERT_TRUE(waitUntil([&] { return live->postedTo("watch").size() == 2; }));
    EXPECT_EQ(live->postedTo("watch")[1].body, (Json{{"student_id", 11}, {"on", false}}));
    ASSERT_TRUE(waitUntil([&] { return toasts() == QStringList{"Ada Obi has handed in or stopped; the watch ended."}; }));
    host.settle();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(tickers.active(1000));
    EXPECT_FALSE(menuLabels(11).contains("Watch their screen"));
}

TEST_F(LiveWatchTest, ARefusedPictureEndsTheWatch) {
    open();
    startWatching(11);
    live->replyOnce("frame", FakeLiveRoutes::Reply::json({{"message", "Ada's computer stopped sending."}}, 410));
    frames();
    ASSERT_TRUE(waitUntil([&] { return live->postedTo("watch").size() == 2; }));
    EXPECT_FALSE(page->watch());
    ASSERT_TRUE(waitUntil([&] { return toasts() == QStringList{"Stopped watching."}; }));
}

TEST_F(LiveWatchTest, KeepingBeforeAnyPictureSaysNothingIsKept) {
    open();
    startWatching(11);
    panel()->keepButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{"No picture has come yet, so nothing is kept."});
    EXPECT_TRUE(live->postedTo("keep").isEmpty());
    EXPECT_TRUE(page->watch()); // the watch goes on
}

// A picture kept on the school's exam server says so; the server's own
// sentence, when it gives one, is said instead.
TEST_F(LiveWatchTest, APictureKeptOnTheExamServerSaysWhere) {
    auto& server = host.session.examServer();
    FakeLiveRoutes onServer(server);
    onServer.addExam(exam("S", "Server test", 1));
    onServer.rows("S") = Json::array({row(31, "Hauwa Musa", "writing", {{"connected", true}})});
    onServer.proctor("S") = Json{{"watch", "screen"}, {"pictures", true}};
    onServer.setFrame("S", 31, "screen", FakeLiveRoutes::jpeg(0xFF3366CC));
    test::runTask(host.app->adoptExamServer(host.session.link()));
    test::runTask(host.app->acceptExamServerLogin(Json{{"token", server.token()}, {"exam_server", true}}));
    open();
    ASSERT_EQ(page->examId(), "S");
    startWatching(31);
    frames();
    ASSERT_TRUE(waitUntil([&] { return page->watch() && !page->watch()->screen.isNull(); }));
    panel()->keepButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return toasts() == QStringList{"Kept on the school's exam server, with the records of \"Server test\"."};
    })) << toasts().join('|').toStdString();
    ASSERT_EQ(onServer.postedTo("keep").size(), 1);

    onServer.message = QStringLiteral("Kept in D:\\Exams\\Server test\\pictures.");
    panel()->keepButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts() == QStringList{"Kept in D:\\Exams\\Server test\\pictures."}; }))
        << toasts().join('|').toStdString();
}

TEST_F(LiveWatchTest, KeepingAPictureAndStoppingOfflineWithoutAWord) {
    open();
    live->setFrame("B", 11, "screen", FakeLiveRoutes::jpeg(0xFF3366CC));
    startWatching(11);
    frames();
    ASSERT_TRUE(waitUntil([&] { return !page->watch()->screen.isNull(); }));
    panel()->keepButton()->click();
    ASSERT_TRUE(waitUntil([&] { return live->postedTo("keep").size() == 1; }));
    EXPECT_EQ(live->postedTo("keep")[0].body, (Json{{"student_id", 11}}));
    // Where it is kept: with the exam's records on the server it runs on.
    ASSERT_TRUE(waitUntil([&] {
        return toasts() == QStringList{"Kept on Quillbrook online, with the records of \"English test\"."};
    })) << toasts().join('|').toStdString();
    for (QLabel* t : host.root.findChildren<QLabel*>("qbMessageToast")) delete t;

    host.app->api().setToken(std::nullopt); // no client now
    panel()->stopButton()->click();
    host.settle();
    EXPECT_FALSE(page->watch());
    EXPECT_EQ(panel(), nullptr);
    host.settle();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(live->postedTo("watch").size(), 1);
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST_F(LiveWatchTest, LeavingThePageStopsItsTimersAndSendsNothing) {
    open();
    startWatching(11);
    EXPECT_TRUE(tickers.active(5000));
    EXPECT_TRUE(tickers.active(1000));
    delete page;
    page = nullptr;
    host.settle();
    EXPECT_FALSE(tickers.active(5000));
    EXPECT_FALSE(tickers.active(1000));
    EXPECT_EQ(live->postedTo("watch").size(), 1);
}

} // namespace
} // namespace qb
