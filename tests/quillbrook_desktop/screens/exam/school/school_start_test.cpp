// Starting and reopening a school test, and the pages that follow a hand-in,
// against the school routes on loopback.
#include "quillbrook_desktop/screens/exam/school/school_start.h"

#include "school_fixture.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace qb {
namespace {

using test::SchoolFixture;
using test::schoolPaper;
using test::ScreenHost;
using test::waitUntil;
using Fault = test::FakeSchoolRoutes::Fault;

QCoro::Task<void> track(QCoro::Task<void> task, std::shared_ptr<bool> done) {
    co_await std::move(task);
    *done = true;
}

class SchoolStartTest : public SchoolFixture {
protected:
    // Presses the stored test from the host's top page.
    std::shared_ptr<bool> press(const QString& uuid) {
        auto done = std::make_shared<bool>(false);
        spawn(track(startSchoolTest(host->top(), stored(uuid)), done), "start");
        ScreenHost::settle();
        return done;
    }
    QDialog* confirmation() const { return host->dialog(QStringLiteral("startDialog")); }
    void answer(bool start) {
        QDialog* dialog = confirmation();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(start ? "startYes" : "startNo"), Qt::LeftButton);
        ScreenHost::settle();
    }
    void closeTop() {
        host->stack().pop();
        ScreenHost::settle();
    }
};

TEST_F(SchoolStartTest, ConfirmingOpensThePageOfTheKindAndARunningTestReopensAtOnce) {
    const Json unlocked{{"fullscreen", false}};
    school.addTest(meta("p", "Drill", "practice", -3600, 3600, Json{{"attempts", 0}}), schoolPaper(3), false);
    school.addTest(meta("t", "Quiz", "test", -3600, 3600, unlocked), schoolPaper(3), false);
    sync();
    const struct {
        const char* uuid;
        const char* label;
        bool practice;
    } cases[] = {{"p", "Start", true}, {"t", "Start the test", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        auto done = press(c.uuid);
        ASSERT_NE(confirmation(), nullptr);
        EXPECT_EQ(confirmation()->findChild<QPushButton*>("startYes")->text(), c.label);
        answer(true);
        EXPECT_EQ(host->dialog(QStringLiteral("openingDialog")), nullptr);
        EXPECT_EQ(qobject_cast<PracticePage*>(host->top()) != nullptr, c.practice);
        EXPECT_EQ(qobject_cast<PaperExamPage*>(host->top()) != nullptr, !c.practice);
        EXPECT_FALSE(*done) << "the start lasts as long as its page";
        // Leaving the page and pressing the test again goes straight back.
        closeTop();
        EXPECT_TRUE(*done);
        done = press(c.uuid);
        EXPECT_EQ(confirmation(), nullptr);
        EXPECT_NE(host->top(), host->first());
        EXPECT_EQ(app->activeSchool()->criteria["assessment_uuid"], c.uuid);
        closeTop();
        // Hand it in so the next case may start.
        app->submitExam(*app->activeSchool());
    }
    EXPECT_EQ(school.opens(), 0) << "questions already here need no opening";
}

TEST_F(SchoolStartTest, NotNowAClickBesideOrThePageGoingStartsNothing) {
    school.addTest(meta("t", "Mock", "exam", -3600, 3600), schoolPaper(3), true);
    sync();
    enum class Way { notNow, beside, pageGone };
    for (Way way : {Way::notNow, Way::beside, Way::pageGone}) {
        if (way == Way::pageGone) host->push(new QWidget);
        auto done = press("t");
        ASSERT_NE(confirmation(), nullptr);
        if (way == Way::beside) {
            DialogFrame* frame = DialogFrame::of(confirmation());
            QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(3, 3));
            ScreenHost::settle();
        } else if (way == Way::pageGone) {
            closeTop(); // the dialog goes with the page that asked
        } else {
            answer(false);
        }
        EXPECT_TRUE(*done);
        EXPECT_EQ(confirmation(), nullptr);
        EXPECT_EQ(host->top(), host->first());
        EXPECT_FALSE(app->activeSchool());
        EXPECT_EQ(school.opens(), 0);
    }
}

TEST_F(SchoolStartTest, ASealedPaperThatCannotOpenSaysSoAfterTwoTries) {
    school.addTest(meta("t", "Mock", "exam", -3600, 3600), schoolPaper(3), true);
    sync();
    school.setFault(Fault::Offline);
    for (int round = 0; round < 2; ++round) {
        auto done = press("t");
        answer(true);
        ASSERT_TRUE(waitUntil([&] { return *done; }));
        ScreenHost::settle();
        EXPECT_EQ(host->dialog(QStringLiteral("openingDialog")), nullptr);
        EXPECT_EQ(host->top(), host->first());
        ASSERT_FALSE(toasts().isEmpty());
        EXPECT_EQ(toasts().last(),
                  "This test's questions open from your school's exam server or Quillbrook online when it starts, and "
                  "neither can be reached. Connect, then press Start again.");
        EXPECT_FALSE(app->activeSchool());
    }
}

TEST_F(SchoolStartTest, ASealedPaperOpensFirstEvenWhenAnotherSittingRefusesTheStart) {
    school.addTest(meta("a", "Biology test", "test", -3600, 3600, Json{{"fullscreen", false}}), schoolPaper(3), false);
    school.addTest(meta("b", "Chemistry mock", "exam", -3600, 3600), schoolPaper(3), true);
    sync();
    app->startSchoolTest(stored("a"));
    auto done = press("b");
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return *done; }));
    ScreenHost::settle();
    EXPECT_EQ(school.opens(), 1);
    EXPECT_TRUE(stored("b").questions) << "the opened paper stays opened";
    EXPECT_EQ(toasts().last(), "Hand in Biology test first.");
    EXPECT_EQ(host->top(), host->first());
    EXPECT_EQ(host->dialog(QStringLiteral("openingDialog")), nullptr);
}

TEST_F(SchoolStartTest, APracticeSittingReopenedAfterARestartFindsItsQuestions) {
    school.addTest(meta("p", "Drill", "practice", -3600, 3600), schoolPaper(3), false);
    sync();
    app->startSchoolTest(stored("p"));
    host.reset();
    session.close(*app);
    app = &session.open();
    app->setSchoolTickers(tickers.factory());
    makeHost();
    ASSERT_TRUE(app->activeSchool());
    spawn([](QWidget* from, Sitting s) -> QCoro::Task<void> { co_await openSchoolSitting(from, std::move(s)); }(
              host->first(), *app->activeSchool()),
          "reopen");
    ScreenHost::settle();
    auto* page = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->card(), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("emptyText")), nullptr);
}

// A teacher's practice of a subject this computer has no pack of: the
// practice page's badge is the subject's own, never another's.
TEST_F(SchoolStartTest, APracticeShowsItsOwnSubjectsBadge) {
    Json physics = meta("p", "Motion drill", "practice", -3600, 3600);
    physics["subject"] = "Physics";
    physics["subject_code"] = "physics";
    school.addTest(physics, schoolPaper(3), false);
    sync();
    spawn([](QWidget* from, Sitting s) -> QCoro::Task<void> { co_await openSchoolSitting(from, std::move(s)); }(
              host->first(), app->startSchoolTest(stored("p"))),
          "open");
    ScreenHost::settle();
    auto* page = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(page, nullptr);
    auto* badge = page->findChild<SubjectBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->subjectId(), "physics");
}

TEST_F(SchoolStartTest, PractiseItAgainClosesTheHandedInPageThenConfirms) {
    school.addTest(meta("p", "Drill", "practice", -3600, 3600, Json{{"attempts", 0}}), schoolPaper(2, 1), false);
    sync();
    const Sitting handed = app->submitExam(app->startSchoolTest(stored("p")));
    auto* page = new SchoolHandedInPage(handed);
    host->push(page);
    ScreenHost::settle();
    EXPECT_EQ(textOf(page, "heroHeading"), "Practice done");
    ASSERT_NE(page->findChild<SchoolScoreRing*>(), nullptr);
    EXPECT_EQ(page->findChild<SchoolScoreRing*>()->smallText(), "of 2 objectives");
    EXPECT_NE(page->findChild<TheoryPanel*>(), nullptr);
    ASSERT_NE(page->findChild<QAbstractButton*>("reviewButton"), nullptr);
    QPointer<SchoolHandedInPage> alive(page);
    QTest::mouseClick(page->findChild<QAbstractButton*>("practiseAgain"), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(host->top(), host->first());
    ASSERT_NE(confirmation(), nullptr) << "the page below asks";
    answer(false);
    EXPECT_FALSE(app->activeSchool());
}

TEST_F(SchoolStartTest, TheHandedInPageFollowsTheSync) {
    school.addTest(meta("t", "Mid-term", "exam", -3600, 3600), schoolPaper(3), false);
    sync();
    school.setFault("sync", Fault::Offline);
    auto* page = new SchoolHandedInPage(app->submitExam(app->startSchoolTest(stored("t"))));
    host->push(page);
    ScreenHost::settle();
    EXPECT_EQ(textOf(page, "heroHeading"), "Handed in");
    EXPECT_NE(page->findChild<QWidget*>("handedInTick"), nullptr);
    EXPECT_EQ(page->findChild<TheoryPanel*>(), nullptr);
    EXPECT_EQ(page->findChild<QAbstractButton*>("practiseAgain"), nullptr);
    EXPECT_EQ(textOf(page, "handedInStatus"), "Kept safe on this computer. It goes to your school at the next sync.");
    // The hand-in started a sync of its own; one asked for while it runs
    // joins it, so it finishes, still offline, before the network is back.
    sync();
    school.setFault("sync", Fault::None);
    sync();
    ScreenHost::settle();
    EXPECT_EQ(textOf(page, "handedInStatus"), "Your school has it.");
    QTest::mouseClick(page->findChild<QAbstractButton*>("backToSchoolTests"), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_EQ(host->top(), host->first());
}

} // namespace
} // namespace qb
