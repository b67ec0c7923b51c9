#include "utme_fixture.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_mode_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/screens/exam/utme/exam_views.h"

namespace qb::test {
namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

Json section(qint64 subjectId, const char* name, int from, int count) {
    return ExamSection{subjectId, QString::fromUtf8(name), from, count}.toJson();
}

class ExamResultTest : public UtmeFixture {
protected:
    // A handed-in sitting of Mathematics questions 2001.. with the given
    // chosen labels (empty: skipped).
    Sitting mathsSitting(const QStringList& chosen, Json sections, QString format = QStringLiteral("short"),
                         qint64 usedSeconds = 600, qint64 deadlineSeconds = 1800) {
        Sitting s;
        s.id = QStringLiteral("exam-hand");
        s.mode = QStringLiteral("exam");
        s.skin = QStringLiteral("jamb");
        s.title = QStringLiteral("UTME practice");
        s.startedAt = kStart;
        s.submittedAt = kStart.addSecs(usedSeconds);
        s.deadlineAt = kStart.addSecs(deadlineSeconds);
        for (int i = 0; i < chosen.size(); ++i) {
            const qint64 id = 2001 + i;
            s.questionIds.append(id);
            if (!chosen[i].isEmpty()) s.answerFor(id, 1, session.clock).chosenLabel = chosen[i];
        }
        s.criteria["sections"] = std::move(sections);
        if (!format.isEmpty()) s.criteria["format"] = format.toStdString();
        return s;
    }
    UtmeResultFacts facts(const Sitting& s) { return UtmeResultFacts::of(*app, s, app->bank()->loadMany(s.questionIds)); }
    ExamResultScreen* show(const Sitting& s) {
        auto* screen = new ExamResultScreen(s);
        host->push(screen);
        return screen;
    }
    QStringList subjectRows() {
        QStringList rows;
        for (QWidget* row : host->top()->findChildren<QWidget*>("subjectRow"))
            rows.append(text("subjectName", row) + u'=' + text("subjectScore", row) + u'|' + text("subjectRight", row) +
                        u'|' + row->findChild<QWidget*>("scoreBar")->accessibleDescription());
        return rows;
    }
};

TEST_F(ExamResultTest, scoresBySection) {
    open();
    struct Case {
        const char* name;
        QStringList chosen;
        Json sections;
        int aggregate;
        int max;
        QStringList rows;
    };
    const QList<Case> cases{
        {"no sections", {"B"}, Json::array(), 0, 0, {}},
        {"two of three", {"B", "A", "B"}, Json::array({section(2, "Mathematics", 0, 3)}), 67, 100,
         {"Mathematics=67|2 of 3 right|0.666667"}},
        {"an empty section", {"B", "B"},
         Json::array({section(2, "Mathematics", 0, 2), section(3, "Physics", 2, 0)}), 100, 200,
         {"Mathematics=100|2 of 2 right|1", "Physics=0|0 of 0 right|0"}},
        {"cut at the end", {"B", ""}, Json::array({section(2, "Mathematics", 0, 4)}), 25, 100,
         {"Mathematics=25|1 of 4 right|0.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sitting s = mathsSitting(c.chosen, c.sections);
        const UtmeResultFacts f = facts(s);
        EXPECT_EQ(f.aggregate, c.aggregate);
        EXPECT_EQ(f.max, c.max);
        auto* screen = show(s);
        EXPECT_EQ(text("ringAggregate", screen), QString::number(c.aggregate));
        EXPECT_EQ(text("ringMax", screen), "/ " + QString::number(c.max));
        EXPECT_EQ(subjectRows(), c.rows);
        EXPECT_EQ(text("subjectsNote", screen), "A practice score, not a prediction of your UTME result.");
        host->stack().pop();
        ScreenHost::settle();
    }
}

TEST_F(ExamResultTest, minutesUsedAndAllowed) {
    open();
    struct Case {
        const char* name;
        QString format;
        qint64 used;
        qint64 deadline;
        int minutesUsed;
        int minutesAllowed;
        std::optional<QString> label;
    };
    const QList<Case> cases{
        {"61 s", "short", 61, 1800, 2, 30, QStringLiteral("Short practice")},
        {"past the deadline", "full", 8000, 7200, 120, 120, QStringLiteral("Full UTME")},
        {"an unknown format", "weekly", 600, 3000, 10, 50, std::nullopt},
        {"no format", "", 600, 2700, 10, 45, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UtmeResultFacts f = facts(mathsSitting({"B"}, Json::array(), c.format, c.used, c.deadline));
        EXPECT_EQ(f.minutesUsed, c.minutesUsed);
        EXPECT_EQ(f.minutesAllowed, c.minutesAllowed);
        EXPECT_EQ(f.formatLabel, c.label);
    }
    Sitting timeUp = mathsSitting({"B"}, Json::array(), "short", 1800, 1800);
    timeUp.timeUp = true;
    auto* screen = show(timeUp);
    EXPECT_EQ(text("resultCaption", screen), "EXAM MODE · UTME PRACTICE (JAMB-STYLE) · SHORT PRACTICE");
    EXPECT_EQ(text("resultSentence", screen),
              "Each subject is scored out of 100. Time used: 30 of 30 minutes. The time ran out, so your answers were "
              "submitted automatically.");
}

TEST_F(ExamResultTest, topicsByMastery) {
    open();
    // Mathematics questions are of "Algebra" (topic 1): 2 of 3 right.
    const Sitting s = mathsSitting({"B", "A", "B"}, Json::array({section(2, "Mathematics", 0, 3)}));
    const UtmeResultFacts f = facts(s);
    ASSERT_EQ(f.topics.size(), 1);
    EXPECT_EQ(f.topics[0].name, "Algebra");
    EXPECT_EQ(f.topics[0].answered, 3);
    EXPECT_EQ(f.topics[0].correct, 2);
    EXPECT_EQ(f.topics[0].state, AceState::nearly);
    auto* screen = show(s);
    auto* row = find<QWidget>("topicRow", screen);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text("topicCount", row), "2/3");
    EXPECT_EQ(find<ExamAcePill>("examAcePill", row)->text(), "Nearly");
    // Without the sections' subjects, no topic has a name to show.
    EXPECT_TRUE(facts(mathsSitting({"B"}, Json::array())).topics.isEmpty());
}

TEST_F(ExamResultTest, theReviewShowsTheRightAndChosenOptionsUnderProtection) {
    open();
    const Sitting s = mathsSitting({"B", "A", ""}, Json::array({section(2, "Mathematics", 0, 3)}));
    auto* screen = show(s);
    const int before = AppWindow::protectCount();
    tap(button("reviewButton", screen));
    QWidget* review = host->top();
    ASSERT_EQ(review->objectName(), "reviewScreen");
    EXPECT_EQ(AppWindow::protectCount(), before + 1);
    const auto card = [&](qint64 id) { return find<QWidget>("answerCard:" + QString::number(id), review); };
    const auto note = [&](qint64 id, const char* label) {
        QWidget* line = find<QWidget>(QStringLiteral("option:") + label, card(id));
        return line ? text("optionNote", line) : QStringLiteral("<none>");
    };
    EXPECT_EQ(text("answerLabel", card(2001)), "Mathematics · Question 1");
    EXPECT_NE(find<QWidget>("rightMark", card(2001)), nullptr);
    EXPECT_EQ(note(2001, "B"), "  your answer ✓");
    EXPECT_EQ(note(2001, "A"), "<none>");
    EXPECT_NE(find<QWidget>("notRightMark", card(2002)), nullptr);
    EXPECT_EQ(note(2002, "A"), "  your answer");
    EXPECT_EQ(note(2002, "B"), "  answer");
    // A skipped question: only the right option, and "Skipped".
    EXPECT_EQ(text("answerLabel", card(2003)), "Mathematics · Question 3");
    EXPECT_EQ(note(2003, "B"), "  answer");
    EXPECT_EQ(note(2003, "A"), "<none>");
    EXPECT_EQ(note(2003, "C"), "<none>");
    EXPECT_EQ(text("skipped", card(2003)), "Skipped");
    EXPECT_TRUE(find<QLabel>("skipped", card(2003))->font().italic());
    EXPECT_EQ(find<QWidget>("skipped", card(2002)), nullptr);
    // Each card's ask button carries its question and what to ask.
    const auto ask = [&](qint64 id) {
        auto* button = card(id) ? card(id)->findChild<AskTesselAboutButton*>() : nullptr;
        return button && button->questionId() == id ? button->question() : QStringLiteral("<none>");
    };
    EXPECT_EQ(ask(2001), "Question 1: I got it right. Can you show me why, and a faster way?");
    EXPECT_EQ(ask(2002), "Help me understand question 2: I chose A.");
    EXPECT_EQ(ask(2003), "Help me understand question 3.");
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(AppWindow::protectCount(), before);
}

TEST_F(ExamResultTest, theReviewShowsEachQuestionsInstruction) {
    QList<PackBuilder> packs = hallPacks();
    PackBuilder english(9, QStringLiteral("full"), freshPackVersion());
    english.subject("Literature", "literature").topic(1, "Diction");
    QuestionFixture told = choiceQuestion(9001, {1});
    told.instruction = QStringLiteral("Choose the option most nearly opposite in meaning to the word in capitals.");
    english.question(told).question(choiceQuestion(9002, {1}));
    packs.append(english);
    open(QStringLiteral("SS2"), packs);
    Sitting s = mathsSitting({}, Json::array({section(9, "Literature", 0, 2)}));
    s.questionIds = {9001, 9002};
    s.answerFor(9001, 1, session.clock).chosenLabel = QStringLiteral("B");
    tap(button("reviewButton", show(s)));
    QWidget* review = host->top();
    ASSERT_EQ(review->objectName(), "reviewScreen");
    const auto instruction = [&](qint64 id) {
        QWidget* card = find<QWidget>("answerCard:" + QString::number(id), review);
        auto* view = card ? card->findChild<QbmView*>(QStringLiteral("instruction")) : nullptr;
        return view && view->isVisibleTo(review) ? view->markup() : QStringLiteral("<none>");
    };
    EXPECT_EQ(instruction(9001), "Choose the option most nearly opposite in meaning to the word in capitals.");
    EXPECT_EQ(instruction(9002), "<none>");
}

TEST(ReviewLabels, withinTheSectionElseByPosition) {
    Sitting s;
    s.questionIds = {11, 12, 13, 14};
    s.criteria["sections"] = Json::array({section(1, "Use of English", 0, 2), section(2, "Physics", 2, 1)});
    Question a, b, c;
    a.id = 12;
    b.id = 13;
    c.id = 14;
    const QList<Question> loaded{a, b, c};
    EXPECT_EQ(reviewLabel(s, loaded, 0), "Use of English · Question 2");
    EXPECT_EQ(reviewLabel(s, loaded, 1), "Physics · Question 1");
    EXPECT_EQ(reviewLabel(s, loaded, 2), "Question 3");
}

TEST_F(ExamResultTest, footerFollowsTheSyncAndTheFirstFrameClearsTheUnseenMark) {
    open();
    Sitting mock = shortMock();
    session.service.routeOnce("POST", QStringLiteral("/sync"), FakeService::Reply::json({{"error", "busy"}}, 503));
    session.clock.advance(31 * 60'000);
    ASSERT_TRUE(app->closeExpiredExam());
    // The hand-in's own sync is refused: the row stays unsynced.
    ASSERT_TRUE(waitUntil([&] { return app->syncProblem().has_value(); }));
    ScreenHost::settle();
    ASSERT_TRUE(app->unseenExam());
    auto* screen = show(*app->examResult(mock.id));
    ScreenHost::settle();
    EXPECT_FALSE(app->unseenExam()) << "seen after the first frame";
    ASSERT_EQ(text("savedText", screen), "Saved on this phone. It uploads the next time you're online.");
    runTask(app->sync());
    ScreenHost::settle();
    EXPECT_EQ(text("savedText", screen), "Saved and synced.");
}

TEST_F(ExamResultTest, anotherPracticeReplacesTheScreenAndHomeGoesToTheFirstPage) {
    open();
    const Sitting s = mathsSitting({"B"}, Json::array());
    host->push(new ExamModeScreen);
    show(s);
    const int depth = host->stack().depth();
    tap(button("anotherButton"));
    EXPECT_NE(qobject_cast<ExamModeScreen*>(host->top()), nullptr);
    EXPECT_EQ(host->stack().depth(), depth);
    show(s);
    tap(button("homeButton", host->top()));
    EXPECT_EQ(host->top(), host->first());
}

TEST_F(ExamResultTest, theRoomsResultHookBuildsThisScreenByDefault) {
    open();
    const Sitting s = mathsSitting({"B"}, Json::array());
    std::unique_ptr<QWidget> page(JambExamScreen::resultScreen()(s));
    EXPECT_NE(qobject_cast<ExamResultScreen*>(page.get()), nullptr);
}

} // namespace
} // namespace qb::test
