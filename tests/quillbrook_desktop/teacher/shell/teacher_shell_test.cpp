#include "quillbrook_desktop/main/teacher_scope.h"
#include "quillbrook_desktop/shell/sidebar_views.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qb {
namespace {

class TeacherShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC));
        app = &session.signedIn();
        host = std::make_unique<QWidget>();
        TeacherScope::provide(host.get(), app);
        shell = new TeacherShell(host.get());
        host->resize(1280, 800);
        shell->resize(1280, 800);
        host->show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    QStringList labels(const QString& group) const {
        QStringList out;
        for (SidebarItem* item : shell->sidebar()->itemsOf(group)) out << item->text();
        return out;
    }

    test::TeacherSession session;
    TeacherApp* app = nullptr;
    std::unique_ptr<QWidget> host;
    TeacherShell* shell = nullptr;
};

TEST_F(TeacherShellTest, SidebarGroupsGreetingAndPerson) {
    EXPECT_EQ(labels("TEACH"), QStringList({"Home", "Teaching", "Assessments", "Question bank", "Notes & books",
                                            "Classes", "Results", "Live"}));
    EXPECT_EQ(labels("TOOLS"), QStringList({"Tools"}));
    EXPECT_EQ(labels("ME"), QStringList({"Reminders", "Reports", "Settings"}));
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::scores), nullptr);
    EXPECT_TRUE(shell->sidebar()->item(TeacherSection::home)->selected());
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::teaching)->property("tourId"), "teaching");

    ASSERT_TRUE(app->account());
    EXPECT_EQ(shell->topBar()->title()->text(), "Good morning, " + app->account()->firstName());
    EXPECT_EQ(shell->topBar()->subtitle()->text(), "Monday 14 December");
    ASSERT_NE(shell->sidebar()->person(), nullptr);
    EXPECT_EQ(shell->sidebar()->person()->name(), app->account()->name);
    EXPECT_EQ(shell->sidebar()->person()->role(), "Teacher · " + app->account()->schoolName);
    EXPECT_EQ(shell->topBar()->schoolName()->text(), app->account()->schoolName);
}

TEST_F(TeacherShellTest, ResultsBadgeFollowsTheDatabase) {
    TAssessment sat = test::teacherAssessment(QStringLiteral("a-sat"), QStringLiteral("test"));
    app->saveAssessment(sat);
    TAssessment stored = *app->assessment(QStringLiteral("a-sat"));
    stored.sat = 2;
    app->db()->editAssessment(stored);
    app->notifyListeners();
    settle();
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::results)->badge(), 1);
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::home)->badge(), 0);
}

TEST_F(TeacherShellTest, ScoresItemAppearsWithItsBadgeWhileScoresAreShown) {
    app->db()->setJson(QStringLiteral("school"), Json{{"scoreloft", true}, {"scoreloft_scores", true}});
    app->notifyListeners();
    settle();
    EXPECT_EQ(labels("TEACH"), QStringList({"Home", "Teaching", "Assessments", "Question bank", "Notes & books",
                                            "Classes", "Results", "Scores", "Live"}));
    ASSERT_NE(shell->sidebar()->item(TeacherSection::scores), nullptr);
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::scores)->badge(), 0);

    ScoreDraft draft;
    draft.klass = FName{QStringLiteral("JSS 1A"), QStringLiteral("jss1a")};
    draft.term = FName{QStringLiteral("First term"), QStringLiteral("t1")};
    draft.session = FName{QStringLiteral("2026/2027"), QStringLiteral("s26")};
    draft.setup = Json::object();
    app->db()->saveScoreDraft(draft);
    app->notifyListeners();
    settle();
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::scores)->badge(), 1);
}

TEST_F(TeacherShellTest, AMoveShowsTheSectionAndDropsTheLeftPage) {
    QPointer<QWidget> home = shell->page();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->objectName(), "page-TeacherSection.home");
    QTest::mouseClick(shell->sidebar()->item(TeacherSection::bank), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell->nav().section(), TeacherSection::bank);
    EXPECT_EQ(shell->pageSection(), TeacherSection::bank);
    EXPECT_FALSE(home); // dropped
    EXPECT_TRUE(shell->sidebar()->item(TeacherSection::bank)->selected());
    EXPECT_FALSE(shell->sidebar()->item(TeacherSection::home)->selected());
    EXPECT_EQ(shell->topBar()->title()->text(), "Question bank");
    EXPECT_TRUE(shell->topBar()->subtitle()->isHidden());

    // The page is kept across rebuilds of the shell.
    QPointer<QWidget> bank = shell->page();
    app->notifyListeners();
    settle();
    EXPECT_EQ(shell->page(), bank.data());
    // A section without an item still shows its page.
    shell->nav().go(TeacherSection::scores);
    settle();
    EXPECT_EQ(shell->pageSection(), TeacherSection::scores);
}

TEST_F(TeacherShellTest, TopBarNarrowsBelow820AndCompactsBelow1200) {
    TeacherTopBar* bar = shell->topBar();
    struct Case {
        int width;
        bool chip;
        bool compact;
    };
    for (const Case c : {Case{819, false, true}, Case{820, true, true}, Case{1199, true, true}, Case{1200, true, false}}) {
        SCOPED_TRACE(c.width);
        shell->resize(c.width + TeacherSidebar::kWidth, 800);
        settle();
        EXPECT_EQ(!bar->schoolChip()->isHidden(), c.chip);
        EXPECT_EQ(!bar->subtitle()->isHidden(), c.chip); // on home the date shows with the chip
        ASSERT_EQ(bar->width(), c.width);
        EXPECT_EQ(bar->compact(), c.compact);
        EXPECT_LE(bar->pill()->geometry().right(), c.width);
    }
}

TEST_F(TeacherShellTest, PillShowsTheSyncAndAClickSyncs) {
    TeacherSyncPill* pill = shell->topBar()->pill();
    EXPECT_EQ(pill->text(), "Synced just now");
    EXPECT_EQ(pill->toolTip(), "Sync now");
    const int before = session.requestsTo(QStringLiteral("/school/sync"));
    QTest::mouseClick(pill, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return session.requestsTo(QStringLiteral("/school/sync")) > before; }));
    session.settle(*app);
    settle();
    EXPECT_EQ(pill->text(), "Synced just now");
    session.clock.advance(3 * 60'000);
    app->notifyListeners();
    settle();
    EXPECT_EQ(pill->text(), "Synced 3 min ago");
}

} // namespace
} // namespace qb
