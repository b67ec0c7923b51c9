// The School Tests page as real widgets over a real session whose tests come
// from the school routes on loopback.
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"

#include "school_fixture.h"

#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/screens/exam/school/school_start.h"
#include "testkit/fake_exam_server.h"
#include "testkit/test_keys.h"

#include "quillbrook_desktop/screens/exam/school/school_parts.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/widgets/hover_lift.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace qb {
namespace {

using test::SchoolFixture;
using test::schoolPaper;
using test::ScreenHost;

class SchoolTestsPageTest : public SchoolFixture {
protected:
    SchoolTestsPage* open() {
        page = new SchoolTestsPage;
        host->push(page);
        ScreenHost::settle();
        return page;
    }

    void choose(const char* key) {
        QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("tab-") + QLatin1String(key)),
                          Qt::LeftButton);
        ScreenHost::settle();
    }

    // Each row of the chosen tab: its title and status, and its score when it has one.
    QStringList rows() const {
        QStringList shown;
        QWidget* content = page->findChild<QWidget*>(QStringLiteral("tabContent"));
        for (HoverLift* row : content->findChildren<HoverLift*>()) {
            QString line = textOf(row, "rowTitle") + " | " + textOf(row, "rowStatusText");
            if (auto* score = row->findChild<QLabel*>(QStringLiteral("rowScore"))) line += " | " + score->text();
            shown << line;
        }
        return shown;
    }

    SchoolTestsPage* page = nullptr;
};

TEST_F(SchoolTestsPageTest, ListsTheTabsInOrderWithTheirCounts) {
    school.addTest(meta("late", "Closes late", "test", -3600, 5 * 3600), schoolPaper(3), false);
    school.addTest(meta("soon", "Closes soon", "exam", -3600, 2 * 3600), schoolPaper(3), false);
    school.addTest(meta("run", "Running", "exam", -3600, 3 * 3600), schoolPaper(3), false);
    school.addTest(meta("c3", "In three days", "exam", 72 * 3600, 80 * 3600), schoolPaper(3), false);
    school.addTest(meta("c1", "Tomorrow", "exam", 30 * 3600, 40 * 3600), schoolPaper(3), true);
    school.addTest(meta("c0", "Later today", "exam", 20 * 3600, 22 * 3600), schoolPaper(3), false);
    school.addTest(meta("c4", "Fourth", "exam", 96 * 3600, 100 * 3600), schoolPaper(3), false);
    sync();
    app->startSchoolTest(stored("run"));
    open();

    auto* tabs = page->findChild<SchoolTabs*>();
    EXPECT_EQ(tabs->count("open"), 3) << "two open tests and the running one";
    EXPECT_EQ(tabs->count("soon"), 4);
    EXPECT_EQ(tabs->count("done"), 0);
    ASSERT_NE(page->findChild<QWidget*>("runningCard"), nullptr);
    EXPECT_EQ(textOf(page, "runningLine"), "Answered 0 of 3 · 30 min left on the timer, which keeps running");
    EXPECT_EQ(page->findChild<QWidget*>("openHero"), nullptr) << "a running sitting puts every open test in a row";
    EXPECT_EQ(rows(), (QStringList{"Closes soon | Open now", "Closes late | Open now",
                                   "Later today | On this computer, opens today",
                                   "Tomorrow | Downloads at the next sync",
                                   "In three days | On this computer, opens in 3 days"}));
    // The sealed one is still counted as downloaded ahead.
    auto* ahead = page->findChild<QWidget*>("wayAhead");
    EXPECT_TRUE(textOf(ahead, "wayStatus").startsWith("7 tests on this computer · checked "));
    EXPECT_EQ(textOf(page->findChild<QWidget*>("wayServer"), "wayStatus"),
              "This computer takes its tests through Quillbrook online.");

    choose("soon");
    EXPECT_EQ(page->tab(), "soon");
    EXPECT_EQ(rows().size(), 4);
    EXPECT_TRUE(rows().last().startsWith("Fourth | "));
    choose("done");
    EXPECT_EQ(textOf(page, "emptyText"),
              "What you hand in appears here, with your result once your teacher releases it.");
}

// Offline, the card says when the tests were last checked, not "just now":
// a check that could not get through is no check.
TEST_F(SchoolTestsPageTest, OfflineTheDownloadedCardSaysWhenItLastChecked) {
    school.addTest(meta("c1", "Tomorrow", "exam", 30 * 3600, 40 * 3600), schoolPaper(3), false);
    sync();
    open();
    const auto status = [&] { return textOf(page->findChild<QWidget*>("wayAhead"), "wayStatus"); };
    EXPECT_EQ(status(), "1 test on this computer · checked just now");

    school.setFault(test::FakeSchoolRoutes::Fault::Offline);
    session.clock.advance(3 * 3600 * 1000LL);
    sync();
    host->stack().pop();
    ScreenHost::settle();
    open();
    EXPECT_EQ(status(), "1 test on this computer · checked 3 h ago");
    // The page left open says so too once its time moves on.
    session.clock.advance(2 * 3600 * 1000LL);
    sync();
    ScreenHost::settle();
    EXPECT_EQ(status(), "1 test on this computer · checked 5 h ago");
}

TEST_F(SchoolTestsPageTest, AHeroThatClosesOnAnotherDaySaysItsDate) {
    school.addTest(meta("a", "Biology mock", "exam", -3600, 7 * 86400), schoolPaper(3), false);
    sync();
    open();
    auto* hero = page->findChild<QWidget*>("openHero");
    ASSERT_NE(hero, nullptr);
    // "CLOSES MON 9 MAR, 11:00": the day, the date and the time, in Lagos.
    const QDateTime closes = now().addSecs(7 * 86400);
    EXPECT_EQ(textOf(hero, "heroPill"), "EXAMINATION · OPEN NOW · CLOSES " + whenText(closes).toUpper());
    EXPECT_TRUE(textOf(hero, "heroPill").contains(QString::number(lagos(closes).date().day())));
}

TEST_F(SchoolTestsPageTest, WithoutARunningSittingTheFirstOpenTestIsTheHero) {
    school.addTest(meta("a", "Biology mock", "exam", -3600, 2 * 3600), schoolPaper(3), false);
    school.addTest(meta("b", "Quiz", "test", -3600, 4 * 3600), schoolPaper(3), false);
    sync();
    open();
    auto* hero = page->findChild<QWidget*>("openHero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(textOf(hero, "heroTitle"), "Biology mock");
    EXPECT_EQ(textOf(hero, "heroPill"), "EXAMINATION · OPEN NOW · CLOSES 12:00") << "today's close needs no day";
    EXPECT_EQ(textOf(hero, "heroMeta"), "Biology · Mrs Okafor · 3 questions · 30 minutes · one attempt");
    EXPECT_EQ(hero->findChild<QAbstractButton*>("heroStart")->text(), "Start the examination");
    EXPECT_EQ(rows(), QStringList{"Quiz | Open now"});
    EXPECT_EQ(page->findChild<SchoolTabs*>()->count("open"), 2);
}

TEST_F(SchoolTestsPageTest, NothingOpenShowsTheEmptyCardAndAtMostThreeComingTests) {
    for (int i = 1; i <= 4; ++i)
        school.addTest(meta(("c" + std::to_string(i)).c_str(), ("Coming " + std::to_string(i)).c_str(), "exam",
                            i * 24 * 3600 + 60, 0),
                       schoolPaper(3), false);
    sync();
    open();
    EXPECT_EQ(textOf(page, "emptyText"), "Nothing is open just now. A test appears here when it opens.");
    ASSERT_NE(page->findChild<QWidget*>("comingNext"), nullptr);
    EXPECT_EQ(rows(), (QStringList{"Coming 1 | On this computer, opens tomorrow",
                                   "Coming 2 | On this computer, opens in 2 days",
                                   "Coming 3 | On this computer, opens in 3 days"}));
    for (HoverLift* row : page->findChildren<HoverLift*>()) EXPECT_FALSE(row->lifted() && row->hovering());
}

TEST_F(SchoolTestsPageTest, UsedAttemptsAndRefusalsGoUnderDone) {
    school.addTest(meta("once", "One go", "test", -3600, 3 * 3600), schoolPaper(3), false);
    school.addTest(meta("twice", "Two goes", "test", -3600, 3 * 3600, Json{{"attempts", 2}}), schoolPaper(3), false);
    school.addTest(meta("past", "Missed", "exam", -7200, -3600), schoolPaper(3), false);
    sync();
    // One hand-in of each, still waiting: "One go" is used up, "Two goes" is not.
    school.setFault("sync", test::FakeSchoolRoutes::Fault::Offline);
    for (const char* uuid : {"once", "twice"}) app->submitExam(app->startSchoolTest(stored(uuid)));
    // A refused hand-in, from an earlier sync.
    app->school().addHandIn(SchoolHandIn{"refused-1", "past", Json{{"id", "refused-1"}}, now().addDays(-2), {}});
    app->school().refuse("refused-1", "the test had closed");
    open();
    EXPECT_EQ(textOf(page->findChild<QWidget*>("openHero"), "heroTitle"), "Two goes");
    EXPECT_TRUE(rows().isEmpty());
    choose("done");
    EXPECT_EQ(rows(), (QStringList{"One go | Handed in · goes to your school at the next sync",
                                   "Two goes | Handed in · goes to your school at the next sync",
                                   "Missed | Closed · not taken", "Missed | Not taken: the test had closed"}));
    EXPECT_EQ(page->findChild<SchoolTabs*>()->count("done"), 4);
}

// A school with two servers: a test handed in online, then the computer in
// the lab syncing from the exam server, which has not heard of the hand-in
// (its reply leaves "attempts_used" out). The hand-in this computer sent, or
// the result it holds, still counts.
TEST_F(SchoolTestsPageTest, AnAttemptHandedInOnOneServerCountsWhenTheOtherSyncsLast) {
    for (const bool serviceKeepsResult : {true, false}) {
        SCOPED_TRACE(serviceKeepsResult ? "with the held result" : "sent, no result yet");
        const std::string uuid = serviceKeepsResult ? "once-a" : "once-b";
        school.heldResults = serviceKeepsResult;
        school.addTest(meta(uuid.c_str(), "One go", "test", -3600, 3 * 3600, Json{{"fullscreen", false}}),
                       schoolPaper(3), false);
        sync();
        app->submitExam(app->startSchoolTest(stored(QString::fromStdString(uuid))));
        sync();
        ASSERT_EQ(app->school().pendingCount(), 0) << "the service took the hand-in";

        test::FakeExamServer exam;
        exam.setNow(now());
        ASSERT_TRUE(exam.listen());
        const QByteArray publicKey = test::serviceSigningKey().publicKey;
        const ExamServer server = test::runTask(ExamServer::check(exam.url(), publicKey, 2000));
        session.secrets.values.insert(QStringLiteral("exam_server_token:%1").arg(server.serverId()), exam.token());
        test::runTask(app->adoptExamServer(std::make_shared<ExamServerLink>(publicKey, server, session.clock)));
        test::FakeSchoolRoutes lab(exam);
        lab.addTest(meta(uuid.c_str(), "One go", "test", -3600, 3 * 3600, Json{{"fullscreen", false}}),
                    schoolPaper(3), false);
        sync();
        ASSERT_EQ(lab.syncBodies().size(), 1) << "the exam server synced last";
        EXPECT_EQ(stored(QString::fromStdString(uuid)).attemptsUsed, 0);

        open();
        EXPECT_EQ(page->findChild<QWidget*>("openHero"), nullptr) << "nothing is open";
        EXPECT_EQ(page->findChild<SchoolTabs*>()->count("open"), 0);
        choose("done");
        if (serviceKeepsResult) EXPECT_EQ(rows(), (QStringList{"One go | Waiting for your teacher"}));
        // Pressing it anyway (a row kept from before) starts nothing.
        spawn(startSchoolTest(host->top(), stored(QString::fromStdString(uuid))), "start");
        ScreenHost::settle();
        QDialog* confirm = host->dialog(QStringLiteral("startDialog"));
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(confirm->findChild<QPushButton*>("startYes"), Qt::LeftButton);
        ScreenHost::settle();
        ASSERT_FALSE(toasts().isEmpty());
        EXPECT_EQ(toasts().last(), "You have handed it in already.");
        EXPECT_FALSE(app->activeSchool());

        host->stack().popUntilFirst();
        ScreenHost::settle();
        test::runTask(app->adoptExamServer(nullptr));
        school.hideTest(QString::fromStdString(uuid));
        sync();
    }
}

TEST_F(SchoolTestsPageTest, AReleasedResultOpensItsPageAndAHeldOneDoesNot) {
    school.addTest(meta("t", "Mid-term", "exam", -7200, -3600), schoolPaper(3), false);
    school.results = {Json{{"id", "r-1"}, {"assessment_uuid", "t"}, {"released", true}, {"total", 10},
                           {"marks", 12.5}, {"marks_total", 20}, {"submitted_at", isoUtc(now().addDays(-1))}},
                      Json{{"id", "r-2"}, {"assessment_uuid", "t"}, {"released", false}, {"total", 10},
                           {"submitted_at", isoUtc(now().addDays(-2))}}};
    sync();
    open();
    choose("done");
    EXPECT_EQ(rows(), (QStringList{"Mid-term | Result released | 12.5/20", "Mid-term | Waiting for your teacher"}));
    const auto lifts = page->findChild<QWidget*>("tabContent")->findChildren<HoverLift*>();
    QTest::mouseClick(lifts[1], Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_EQ(host->top(), page);
    QTest::mouseClick(lifts[0], Qt::LeftButton);
    ScreenHost::settle();
    auto* result = qobject_cast<SchoolResultPage*>(host->top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(textOf(result, "resultPercent"), "63%");
    EXPECT_EQ(result->findChild<SchoolScoreRing*>()->bigText(), "12.5");
    EXPECT_NE(result->findChild<QAbstractButton*>("reviewButton"), nullptr) << "the test's keys are here";
}

TEST_F(SchoolTestsPageTest, NoticesShowAndClose) {
    school.addTest(meta("t", "Mid-term", "exam", -3600, 3600), schoolPaper(3), false);
    sync();
    app->startSchoolTest(stored("t"));
    // Its time runs out while no exam page is open: the page hands it in.
    session.clock.advance(31 * 60 * 1000);
    open();
    ScreenHost::settle();
    auto* notice = page->findChild<QWidget*>("noticeUnseen");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textOf(notice, "noticeText"),
              "Your Mid-term was handed in when its time ran out, with the answers you had given.");
    QTest::mouseClick(notice->findChild<QAbstractButton*>("noticeClose"), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_EQ(page->findChild<QWidget*>("noticeUnseen"), nullptr);

    // The page's own hand-in of the expired sitting started a sync; a sync
    // asked for while it runs joins it, so it finishes before the fault.
    sync();
    school.setFault("sync", test::FakeSchoolRoutes::Fault::Refuse, 422, QStringLiteral("Your school refused that."));
    sync();
    // The page rebuilds on the session's notification, which may come after
    // the sync's own step returns.
    QWidget* problem = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (problem = page->findChild<QWidget*>("noticeSync")) != nullptr; }));
    EXPECT_TRUE(textOf(problem, "noticeText").startsWith("Your school tests could not be brought up to date: "));
    EXPECT_EQ(problem->findChild<QAbstractButton*>("noticeClose"), nullptr);
}

TEST_F(SchoolTestsPageTest, TheWaysAndTheOpenCardStackBelow760Pixels) {
    school.addTest(meta("a", "Biology mock", "exam", -3600, 2 * 3600), schoolPaper(3), false);
    sync();
    open();
    auto* ways = page->findChild<BreakRow*>("waysRow");
    auto* hero = page->findChild<BreakRow*>("heroRow");
    // The window's width that leaves the page `width` px for its sections.
    const int margin = host->width() - ways->width();
    for (const auto& [width, side] : {std::pair(759, false), std::pair(760, true), std::pair(700, false)}) {
        host->resize(width + margin, host->height());
        ScreenHost::settle();
        ASSERT_EQ(ways->width(), width);
        EXPECT_EQ(ways->sideBySide(), side) << width;
        EXPECT_EQ(hero->sideBySide(), side) << width;
    }
}

} // namespace
} // namespace qb
