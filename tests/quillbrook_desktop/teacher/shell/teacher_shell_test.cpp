#include "quillbrook/core/api/api_client.h"
#include "quillbrook_desktop/exam_server/at_school_chip.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook/tessel/tessel.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"
#include "testkit/async.h"
#include "testkit/manual_animations.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/teacher_window_host.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QTest>
#include <QTimeZone>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace qb {
namespace {

class TeacherShellTest : public ::testing::Test, protected test::TeacherWindowHost {
protected:
    void SetUp() override {
        openHost();
        // Still unless a test turns the animations on.
        prefs->update({.animations = false});
        provideMore();
        shell = new TeacherShell(host.get());
        host->resize(1280, 800);
        shell->resize(1280, 800);
        host->show();
        settle();
    }
    virtual void provideMore() {}
    QStringList labels(const QString& group) const {
        QStringList out;
        for (SidebarItem* item : shell->sidebar()->itemsOf(group)) out << item->text();
        return out;
    }

    TeacherShell* shell = nullptr;
};

TEST_F(TeacherShellTest, SidebarGroupsGreetingAndPerson) {
    EXPECT_EQ(labels("TEACH"), QStringList({"Home", "Teaching", "Assessments", "Question bank", "Notes & books",
                                            "Classes", "Results", "Live"}));
    EXPECT_EQ(labels("TOOLS"), QStringList({"Tools"}));
    EXPECT_EQ(labels("ME"), QStringList({"Reminders", "Reports", "Settings"}));
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::scores), nullptr);
    EXPECT_TRUE(shell->sidebar()->item(TeacherSection::home)->selected());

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
    EXPECT_TRUE(qobject_cast<TeacherHomePage*>(home.data()));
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

TEST_F(TeacherShellTest, ToolsAndSettingsHaveTheirPages) {
    shell->nav().go(TeacherSection::tools);
    settle();
    EXPECT_TRUE(qobject_cast<ToolsPage*>(shell->page()));
    shell->nav().go(TeacherSection::settings);
    settle();
    EXPECT_TRUE(qobject_cast<TeacherSettingsPage*>(shell->page()));
    EXPECT_EQ(shell->topBar()->title()->text(), "Settings");
}

TEST_F(TeacherShellTest, WithAnimationsThePageFadesAndRisesAndTheOldOneGoes) {
    prefs->update({.animations = true});
    settle();
    test::ManualAnimations animations;
    QPointer<QWidget> home = shell->page();
    shell->nav().go(TeacherSection::bank);
    settle();
    QWidget* bank = shell->page();
    ASSERT_NE(bank, home.data());
    auto* in = bank->findChild<QVariantAnimation*>(QStringLiteral("pageTransition"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->duration(), TeacherShell::kPageFadeMs);
    EXPECT_EQ(in->easingCurve().type(), QEasingCurve::OutCubic);
    QLayout* slot = bank->parentWidget()->layout();
    const int slide = qRound(bank->parentWidget()->height() * 0.015);
    ASSERT_GT(slide, 1);

    // Part-way both pages are there: the new one rising and fading in.
    animations.advanceBy(60);
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->isHidden());
    EXPECT_GT(slot->contentsMargins().top(), 0);
    EXPECT_LT(slot->contentsMargins().top(), slide);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(bank->graphicsEffect());
    ASSERT_TRUE(fade);
    EXPECT_GT(fade->opacity(), 0.0);
    EXPECT_LT(fade->opacity(), 1.0);

    animations.advanceBy(5000);
    EXPECT_TRUE(test::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return home.isNull() && !bank->graphicsEffect();
    }));
    EXPECT_EQ(slot->contentsMargins().top(), 0);
}

TEST_F(TeacherShellTest, PillColourChangesOver200msOnlyWithAnimations) {
    TeacherSyncPill* pill = shell->topBar()->pill();
    const QColor green = pill->fill();
    EXPECT_FALSE(pill->colourChange());
    auto addWork = [&](const QString& uuid) {
        TAssessment a = test::teacherAssessment(uuid);
        app->saveAssessment(a);
        app->notifyListeners();
        ASSERT_TRUE(test::waitUntil([&] { return pill->text() == "1 to send"; }));
    };
    addWork(QStringLiteral("still"));
    EXPECT_FALSE(pill->colourChange()) << "animations are off";
    EXPECT_EQ(pill->shownFill(), pill->fill());

    // Back to green at once, then animated to amber.
    session.settle(*app);
    test::runTask(app->sync(false));
    settle();
    ASSERT_EQ(pill->fill(), green);
    prefs->update({.animations = true});
    settle();
    test::ManualAnimations animations;
    addWork(QStringLiteral("moving"));
    QVariantAnimation* change = pill->colourChange();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->duration(), TeacherSyncPill::kColourMs);
    const QColor amber = pill->fill();
    EXPECT_NE(amber, green);
    EXPECT_EQ(pill->shownFill().rgba(), green.rgba());
    animations.advanceBy(TeacherSyncPill::kColourMs / 2);
    // Part-way: the shown colour follows the animation's own progress. On a
    // loaded machine some real milliseconds can slip in between its start and
    // the hand-driven clock taking over, so the progress is not pinned to one
    // half, only to being under way.
    const double progress = change->currentValue().toDouble();
    EXPECT_GT(progress, 0.0);
    EXPECT_LT(progress, 1.0);
    const QColor half = palette::mix(green, amber, progress);
    const QColor shown = pill->shownFill();
    EXPECT_LE(std::abs(shown.red() - half.red()) + std::abs(shown.green() - half.green()) +
                  std::abs(shown.blue() - half.blue()),
              3);
    animations.advanceBy(TeacherSyncPill::kColourMs);
    EXPECT_FALSE(pill->colourChange());
    EXPECT_EQ(pill->shownFill(), amber);
    EXPECT_EQ(pill->shownInk(), pill->ink());
}

// The shell under an assistant: its card, its button and the tour's marks.
class TeacherShellWithAssistantTest : public TeacherShellTest {
protected:
    void provideMore() override { TesselScope::provide(host.get(), &ui); }

    ApiClient client{QStringLiteral("http://127.0.0.1:9")};
    TesselUi ui{new Tessel(client), true};
};

TEST_F(TeacherShellWithAssistantTest, CardButtonAndTourTargets) {
    TesselMenuCard* card = shell->sidebar()->assistantCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->title(), "Ask Tessel");
    EXPECT_EQ(card->subtitle(), "Your teaching assistant");
    // Above the sections.
    EXPECT_LT(card->mapTo(shell, QPoint(0, 0)).y(),
              shell->sidebar()->item(TeacherSection::home)->mapTo(shell, QPoint(0, 0)).y());

    EXPECT_EQ(shell->sidebar()->item(TeacherSection::teaching)->property("tourId").toString(), "teaching");
    EXPECT_EQ(shell->sidebar()->item(TeacherSection::assessments)->property("tourId").toString(), "assessments");
    EXPECT_FALSE(shell->sidebar()->item(TeacherSection::home)->property("tourId").isValid());
    ui.shellContext = shell;
    EXPECT_TRUE(ui.rectOf(QStringLiteral("assessments")));

    TeacherTopBar* bar = shell->topBar();
    AskTesselButton* ask = bar->askTessel();
    for (const auto& [width, compact] : {std::pair{1199, true}, std::pair{1200, false}}) {
        SCOPED_TRACE(width);
        shell->resize(width + TeacherSidebar::kWidth, 800);
        settle();
        EXPECT_TRUE(ask->isVisible());
        EXPECT_EQ(ask->compact(), compact);
        // Between the school chip and the pill, clear of both.
        const QRect askAt = ask->geometry();
        EXPECT_LE(askAt.right(), bar->pill()->geometry().left());
        EXPECT_GE(askAt.left(), bar->schoolChip()->geometry().right());
    }
    // No exam server linked: the at-school chip stays hidden.
    EXPECT_TRUE(bar->atSchool()->isHidden());
    QTest::mouseClick(card->box(), Qt::LeftButton);
    EXPECT_TRUE(ui.open());
}

} // namespace
} // namespace qb
