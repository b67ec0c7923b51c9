#include "hall_fixture.h"

#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace qb::test {
namespace {

UtmeFormat formatOf(const QString& key, int minutes, int english = 60, int each = 40) {
    UtmeFormat f;
    f.key = key;
    f.englishCount = english;
    f.perSubjectCount = each;
    f.minutes = minutes;
    f.label = key == QLatin1String("full") ? QStringLiteral("Full UTME") : key;
    return f;
}

TEST(JambReadyTexts, itemsNameTheRulesKeys) {
    const auto entry = [](int count, qint64 id, const char* name) {
        UtmePlanEntry e;
        e.count = count;
        e.subject.subjectId = id;
        e.subject.name = QString::fromLatin1(name);
        return e;
    };
    const QList<UtmePlanEntry> plan{entry(60, 1, "Use of English"), entry(40, 2, "Mathematics"),
                                    entry(40, 3, "Physics"), entry(40, 7, "Chemistry")};
    const QStringList builtIn = JambReadyScreen::items(formatOf("full", 120), plan, ExamKeys{});
    ASSERT_EQ(builtIn.size(), 7);
    EXPECT_TRUE(builtIn[0].startsWith("You have **120 minutes** for all 180 questions. The timer starts when you press "
                                      "**Start exam**"));
    EXPECT_TRUE(builtIn[2].contains("(**A** to **D**). Press **N** for the next question and **P** for the one "
                                    "before; Ctrl+N, Ctrl+P and the arrow keys"));
    EXPECT_TRUE(builtIn[4].contains("Press **S** or **Submit** when you are done; when asked, **Y** submits and **N** "
                                    "goes back."));
    ExamKeys five;
    five.select = {"A", "B", "C", "D", "E"};
    five.next = "X";
    five.previous = "Z";
    const QString third = JambReadyScreen::items(formatOf("full", 120), plan, five)[2];
    EXPECT_TRUE(third.contains("(**A** to **E**). Press **X** for the next question and **Z** for the one before; "
                               "Ctrl+X, Ctrl+Z"));
    EXPECT_EQ(JambReadyScreen::bold("a **b** <c> **d**"), "a <b>b</b> &lt;c&gt; <b>d</b>");
    EXPECT_EQ(JambReadyScreen::subjectsText(plan),
              "Use of English (60), Mathematics (40), Physics (40), Chemistry (40)");
}

class JambReadyTest : public HallFixture {
protected:
    void SetUp() override { open(); }
    QList<UtmePlanEntry> plan(const QString& key = QStringLiteral("full")) { return app->utme().check({2, 3, 7}, key); }
    JambReadyScreen* openReady(QList<UtmePlanEntry> entries, UtmeFormat format) {
        // A page between the first one and the ready screen, as the set-up page is.
        host->push(new QWidget);
        ready = new JambReadyScreen(std::move(entries), std::move(format));
        host->push(ready);
        return ready;
    }
    void escape() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(ready, &press);
        ScreenHost::settle();
    }
    JambReadyScreen* ready = nullptr;
};

TEST_F(JambReadyTest, theDetailsNameTheCandidateAndTheDuration) {
    const QList<std::pair<int, QString>> durations{{120, "2 hr"}, {90, "1 hr 30 min"}, {30, "30 min"}};
    for (const auto& [minutes, shown] : durations) {
        SCOPED_TRACE(minutes);
        openReady(plan(), formatOf("full", minutes));
        EXPECT_EQ(text("durationValue", ready), shown);
        EXPECT_EQ(text("nameValue", ready), "Ada Obi");
        EXPECT_EQ(text("candidateNumber", ready), app->candidateNo());
        EXPECT_EQ(text("examValue", ready), "UTME practice — Full UTME");
        host->stack().popUntilFirst();
        ScreenHost::settle();
    }
}

TEST_F(JambReadyTest, escapeStepsBackThroughTheScreen) {
    openReady(plan(), formatOf("full", 120));
    tap(find<QAbstractButton>("yesContinue", ready));
    EXPECT_TRUE(ready->instructionsShown());
    EXPECT_EQ(ready->findChildren<QLabel*>("readyItem").size(), 7);
    escape();
    EXPECT_FALSE(ready->instructionsShown());
    EXPECT_EQ(host->top(), ready);
    escape();
    EXPECT_NE(host->top(), ready);
    EXPECT_EQ(host->stack().depth(), 2);
}

TEST_F(JambReadyTest, startingOpensTheRoomAboveTheFirstPage) {
    openReady(plan(), formatOf("full", 120));
    tap(find<QAbstractButton>("yesContinue", ready));
    tap(find<QAbstractButton>("startExam", ready));
    auto* room = qobject_cast<JambExamScreen*>(host->top());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(host->stack().depth(), 2);
    EXPECT_EQ(room->sitting().id, app->activeExam()->id);
    EXPECT_EQ(room->sections().size(), 4);
    // Leaving the room returns to the first page.
    room->leave();
    ScreenHost::settle();
    tap(host->dialog("leaveDialog")->findChild<QAbstractButton*>("yesButton"));
    EXPECT_EQ(host->top(), host->first());
}

TEST_F(JambReadyTest, startingWhileAnExamRunsOpensThatOne) {
    const SubjectInfo maths = subject(2);
    PaperInfo paper;
    for (const PaperInfo& p : app->bank()->papers(2))
        if (p.paperId == 201) paper = p;
    const Sitting running = app->startPaperExam(maths, paper);
    openReady(plan(), formatOf("full", 120));
    ready->start();
    ScreenHost::settle();
    ASSERT_NE(qobject_cast<PaperExamPage*>(host->top()), nullptr);
    EXPECT_EQ(app->activeExam()->id, running.id);
    EXPECT_EQ(host->stack().depth(), 2);
}

TEST_F(JambReadyTest, aRefusedStartToastsAndCloses) {
    QList<UtmePlanEntry> entries = plan();
    entries[3].subject.subjectId = 99; // no longer on this computer
    openReady(entries, formatOf("full", 120));
    ready->start();
    ScreenHost::settle();
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_FALSE(toasts()[0].isEmpty());
    EXPECT_FALSE(app->activeExam());
    EXPECT_EQ(host->stack().depth(), 2);
}

} // namespace
} // namespace qb::test
