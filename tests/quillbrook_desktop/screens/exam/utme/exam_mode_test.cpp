#include "utme_fixture.h"

#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_mode_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_views.h"

namespace qb::test {
namespace {

class ExamModeTest : public UtmeFixture {
protected:
    ExamModeScreen* openScreen(std::optional<QString> level = QStringLiteral("SS2")) {
        if (!app) open(std::move(level));
        page = new ExamModeScreen;
        host->push(page);
        return page;
    }
    QAbstractButton* chip(qint64 id) { return button(QStringLiteral("subjectChip:") + QString::number(id)); }
    void tapChip(qint64 id) { tap(chip(id)); }

    ExamModeScreen* page = nullptr;
};

TEST(ExamModeTexts, timeLeft) {
    using std::chrono::milliseconds;
    EXPECT_EQ(timeLeftText(milliseconds(3599'000)), "59:59");
    EXPECT_EQ(timeLeftText(milliseconds(3600'000)), "1:00:00");
    EXPECT_EQ(timeLeftText(milliseconds(65'000)), "1:05");
    EXPECT_EQ(timeLeftText(milliseconds(3909'400)), "1:05:09");
    EXPECT_EQ(timeLeftText(milliseconds(307'999)), "5:07");
    EXPECT_EQ(timeLeftText(milliseconds(0)), "0:00");
}

TEST_F(ExamModeTest, aJuniorStudentSeesOnlyTheBeceLine) {
    openScreen(QStringLiteral("JSS3"));
    EXPECT_EQ(text("juniorLine"),
              "The UTME is for SS1 and above. Your BECE past papers are in Study Mode: choose a subject, then a year.");
    EXPECT_EQ(find<QWidget>("subjectChips"), nullptr);
    EXPECT_EQ(find<QWidget>("continueButton"), nullptr);
}

TEST_F(ExamModeTest, threeChosenHoldTheOtherChipsUntilOneIsUnpicked) {
    openScreen();
    EXPECT_EQ(text("englishName") + text("compulsoryText"), "Use of English is compulsory. Choose three more:");
    for (qint64 id : {2, 3, 7}) tapChip(id);
    EXPECT_EQ(page->chosen(), (QList<qint64>{2, 3, 7}));
    EXPECT_FALSE(chip(8)->isEnabled());
    for (qint64 id : {2, 3, 7}) {
        EXPECT_TRUE(chip(id)->isEnabled());
        EXPECT_TRUE(chip(id)->isChecked());
    }
    tapChip(3);
    EXPECT_EQ(page->chosen(), (QList<qint64>{2, 7}));
    EXPECT_TRUE(chip(8)->isEnabled());
    EXPECT_TRUE(chip(3)->isEnabled());
    EXPECT_FALSE(chip(3)->isChecked());
}

TEST_F(ExamModeTest, continueShowsThePlannersRefusalOrOpensTheReadyScreen) {
    openScreen();
    tapChip(2);
    tapChip(3);
    tap(button("continueButton"));
    EXPECT_EQ(text("noticeTitle", find<QWidget>("messageNotice")), "Choose three subjects besides Use of English.");
    EXPECT_EQ(host->top(), page);
    // A change of subjects clears the message; the short length passes.
    tapChip(7);
    EXPECT_EQ(find<QWidget>("messageNotice"), nullptr);
    tap(find<QWidget>("length:short"));
    EXPECT_EQ(page->chosenLength(), "short");
    tap(button("continueButton"));
    auto* ready = qobject_cast<JambReadyScreen*>(host->top());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(text("subjectsValue", ready), "Use of English (15), Mathematics (10), Physics (10), Chemistry (10)");
}

TEST_F(ExamModeTest, aRunningPracticeHoldsContinueAndItsCardOpensTheRoom) {
    open();
    const Sitting running = shortMock();
    openScreen();
    EXPECT_FALSE(button("continueButton")->isEnabled());
    EXPECT_EQ(text("finishFirst"), "Finish the practice in progress first.");
    EXPECT_EQ(text("runningTime"), "The timer is still running: 30:00 left.");
    session.clock.advance(65'000);
    tickers.fire(1000);
    ScreenHost::settle();
    EXPECT_EQ(text("runningTime"), "The timer is still running: 28:55 left.");
    EXPECT_TRUE(find<QWidget>("runningTime")->isVisible());
    tap(button("runningContinue"));
    auto* room = qobject_cast<JambExamScreen*>(host->top());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->sitting().id, running.id);
}

TEST_F(ExamModeTest, theTimeRunningOutHandsThePracticeInOnce) {
    open();
    const Sitting running = shortMock();
    openScreen();
    ASSERT_TRUE(tickers.active(1000));
    session.clock.advance(30 * 60'000 + 1000);
    EXPECT_EQ(tickers.fire(1000), 1);
    ScreenHost::settle();
    EXPECT_FALSE(app->activeExam());
    ASSERT_TRUE(app->unseenExam());
    EXPECT_EQ(app->unseenExam()->id, running.id);
    EXPECT_FALSE(tickers.active(1000)) << "the timer stopped and the running card went";
    EXPECT_EQ(find<QWidget>("runningCard"), nullptr);
    EXPECT_TRUE(button("continueButton")->isEnabled());
    EXPECT_EQ(app->recentExams().size(), 1);
}

TEST_F(ExamModeTest, aSittingWithoutADeadlineShowsNothingAndRunsNoTimer) {
    open();
    Sitting untimed = shortMock();
    untimed.deadlineAt.reset();
    auto* left = new ExamTimeLeft(untimed, [](const QString& t) { return new QLabel(t); }, tickers.factory());
    left->setParent(host->first());
    left->show();
    ScreenHost::settle();
    EXPECT_FALSE(left->running());
    EXPECT_FALSE(tickers.active(1000));
    EXPECT_TRUE(left->shown().isEmpty());
    EXPECT_EQ(left->findChild<QLabel*>(), nullptr);
}

TEST_F(ExamModeTest, recentPracticeRowsOpenTheirResult) {
    open();
    Sitting done = shortMock();
    for (qint64 id : done.questionIds.mid(0, 5)) done.answerFor(id, 1, session.clock).chosenLabel = QStringLiteral("B");
    done = app->submitExam(done);
    Sitting lost = shortMock();
    lost = app->submitExam(lost);
    // The second's history row is gone from the newest rows.
    app->db()->db().execute("DELETE FROM history WHERE id = ?", lost.id);
    openScreen();
    EXPECT_EQ(text("recentTitle", find<QWidget>("recent:" + done.id)), "5/45");
    EXPECT_EQ(text("recentTitle", find<QWidget>("recent:" + lost.id)), "UTME practice");
    EXPECT_EQ(text("recentWhen", find<QWidget>("recent:" + done.id)),
              whenText(*done.submittedAt) + " · Use of English, Mathematics, Physics, Chemistry");
    tap(find<QWidget>("recent:" + done.id));
    auto* result = qobject_cast<ExamResultScreen*>(host->top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->sitting().id, done.id);
}

TEST_F(ExamModeTest, noRecentPracticeShowsNoSection) {
    openScreen();
    EXPECT_EQ(find<QWidget>("recentCard"), nullptr);
    QStringList titles;
    for (SectionTitle* t : page->findChildren<SectionTitle*>()) titles.append(t->text());
    EXPECT_EQ(titles, (QStringList{"1  Your subjects", "2  Length", "Like the real thing"}));
}

} // namespace
} // namespace qb::test
