#include "quillbrook_desktop/screens/practice/question_runner.h"

#include "practice_fixture.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::StudySession;

// Records what the runner asks of its page.
struct RecordingHost : RunnerHost {
    int changes = 0;
    int focusRequests = 0;
    int finishes = 0;
    int leaves = 0;
    QList<qint64> reports;
    bool keysFocused = true;
    QuestionRunner* runner = nullptr;

    void runnerChanged() override { ++changes; }
    void focusRunnerKeys() override { ++focusRequests; }
    bool runnerKeysFocused() const override { return keysFocused; }
    void finishSitting() override {
        ++finishes;
        // As the page does: the runner stops before the sitting is handed on.
        if (runner) runner->setEnding();
    }
    void leaveSitting() override { ++leaves; }
    void reportQuestion(qint64 id) override { reports.append(id); }
};

QKeyEvent press(int key, const QString& text = {}, bool repeat = false) {
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
}

class QuestionRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.install({test::practicePack()});
        app = &session.signedIn();
    }

    QuestionRunner& open(const Sitting& sitting) {
        runner = std::make_unique<QuestionRunner>(*app, sitting, session.clock, host);
        host.runner = runner.get();
        return *runner;
    }
    // The active sitting as stored.
    Sitting stored() { return app->activeSitting().value(); }
    bool key(int k, const QString& text = {}, bool repeat = false) {
        const QKeyEvent e = press(k, text, repeat);
        return runner->onKey(e);
    }

    StudySession session;
    StudyApp* app = nullptr;
    RecordingHost host;
    std::unique_ptr<QuestionRunner> runner;
};

TEST_F(QuestionRunnerTest, LoadsTheQuestionsOnThisComputerAndClampsThePosition) {
    Sitting s = test::practiceSitting(*app, {201, 999, 202, 203, 204, 205});
    s.position = 7;
    QuestionRunner& r = open(s);
    ASSERT_EQ(r.questions().size(), 5); // 999 is nowhere
    EXPECT_EQ(r.index(), 4);
    EXPECT_EQ(r.q().id, 205);
    EXPECT_TRUE(r.feedbackEach());
}

TEST_F(QuestionRunnerTest, KeyMapChoosesTipsReportsAndLeaves) {
    QuestionRunner& r = open(test::practiceSitting(*app, {201, 204}));
    // A lower-case letter chooses the upper-case label; the choice is saved.
    EXPECT_TRUE(key(Qt::Key_B, QStringLiteral("b")));
    EXPECT_EQ(r.a().chosenLabel, QStringLiteral("B"));
    EXPECT_EQ(stored().answers.value(201).chosenLabel, QStringLiteral("B"));
    // Options A to C: E is ignored.
    EXPECT_FALSE(key(Qt::Key_E, QStringLiteral("e")));
    // Repeats and key-up events never count.
    EXPECT_FALSE(key(Qt::Key_A, QStringLiteral("a"), true));
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(r.onKey(release));
    EXPECT_EQ(r.a().chosenLabel, QStringLiteral("B"));
    // T opens the tip and records it before checking.
    EXPECT_TRUE(key(Qt::Key_T, QStringLiteral("t")));
    EXPECT_TRUE(r.tipShown());
    EXPECT_TRUE(stored().answers.value(201).tipUsed);
    // R reports the question on screen.
    EXPECT_TRUE(key(Qt::Key_R, QStringLiteral("r")));
    EXPECT_EQ(host.reports, QList<qint64>{201});
    // Another control has the focus: only Escape still counts.
    host.keysFocused = false;
    EXPECT_FALSE(key(Qt::Key_A, QStringLiteral("a")));
    EXPECT_FALSE(key(Qt::Key_Return));
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_EQ(host.leaves, 1);
    EXPECT_EQ(r.a().chosenLabel, QStringLiteral("B"));
    EXPECT_FALSE(r.checked());
}

TEST_F(QuestionRunnerTest, EnterChecksThenMovesOnThenFinishes) {
    QuestionRunner& r = open(test::practiceSitting(*app, {203, 204}));
    // Unanswered: handled, nothing happens.
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_FALSE(r.checked());
    // Right arrow on an unchecked question with feedback after each: ignored.
    EXPECT_FALSE(key(Qt::Key_Right));
    EXPECT_EQ(r.index(), 0);

    key(Qt::Key_A, QStringLiteral("a"));
    session.clock.advance(4200);
    EXPECT_TRUE(key(Qt::Key_Enter)); // the keypad's Enter checks
    EXPECT_TRUE(r.checked());
    EXPECT_EQ(host.focusRequests, 1);
    EXPECT_EQ(stored().answers.value(203).timeMs, 4200);
    EXPECT_TRUE(stored().answers.value(203).checked);

    // Reading the working after checking is not timed.
    session.clock.advance(9000);
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_EQ(r.index(), 1);
    EXPECT_EQ(stored().position, 1);
    EXPECT_EQ(stored().answers.value(203).timeMs, 4200);

    // A checked answer cannot be changed.
    key(Qt::Key_E, QStringLiteral("e"));
    key(Qt::Key_Return);
    key(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(r.a().chosenLabel, QStringLiteral("E"));
    EXPECT_EQ(host.finishes, 0);
    key(Qt::Key_Return); // the last question, checked: finish
    EXPECT_EQ(host.finishes, 1);
    EXPECT_EQ(r.index(), 1); // the position never passes the last question
}

TEST_F(QuestionRunnerTest, FeedbackAtTheEndMovesOnAtOnce) {
    QuestionRunner& r = open(test::practiceSitting(*app, {201, 202, 203}, QStringLiteral("end")));
    EXPECT_FALSE(r.feedbackEach());
    // Right arrow on an unanswered question moves on untimed and unchecked.
    session.clock.advance(3000);
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(r.index(), 1);
    EXPECT_EQ(stored().answers.value(201).timeMs, 0);
    EXPECT_FALSE(stored().answers.value(201).checked);
    // Choosing and Enter checks and moves on at once.
    key(Qt::Key_C, QStringLiteral("c"));
    session.clock.advance(1500);
    key(Qt::Key_Return);
    EXPECT_EQ(r.index(), 2);
    EXPECT_TRUE(stored().answers.value(202).checked);
    EXPECT_EQ(stored().answers.value(202).timeMs, 1500);
}

TEST_F(QuestionRunnerTest, SkipTimesTheQuestionAndLeavesItUnanswered) {
    QuestionRunner& r = open(test::practiceSitting(*app, {201, 202}));
    session.clock.advance(2500);
    r.skip();
    EXPECT_EQ(r.index(), 1);
    const AnswerDraft draft = stored().answers.value(201);
    EXPECT_EQ(draft.timeMs, 2500);
    EXPECT_FALSE(draft.answered());
    EXPECT_FALSE(draft.checked);
}

TEST_F(QuestionRunnerTest, ATipAfterCheckingIsShownButNotRecorded) {
    QuestionRunner& r = open(test::practiceSitting(*app, {201, 203}));
    r.choose(QStringLiteral("A"));
    r.check();
    r.openTip();
    EXPECT_TRUE(r.tipShown());
    EXPECT_FALSE(stored().answers.value(201).tipUsed);
    // Moving on closes the tip; a question without a tip never opens one.
    r.next();
    EXPECT_FALSE(r.tipShown());
    const int changes = host.changes;
    EXPECT_TRUE(key(Qt::Key_T, QStringLiteral("t")));
    EXPECT_FALSE(r.tipShown());
    EXPECT_EQ(host.changes, changes);
}

TEST_F(QuestionRunnerTest, TypingSavesEveryChangeAndRebuildsOnlyWhenAnsweredFlips) {
    app->bank()->hold({test::gapQuestion(-11, {QStringLiteral("Na")})});
    QuestionRunner& r = open(test::practiceSitting(*app, {-11}));
    const int before = host.changes;
    r.type(QStringLiteral("   "));
    EXPECT_EQ(stored().answers.value(-11).text, QStringLiteral("   "));
    EXPECT_FALSE(r.a().answered());
    EXPECT_EQ(host.changes, before);
    r.check(); // blank: nothing to check
    EXPECT_FALSE(r.checked());
    r.type(QStringLiteral("  N"));
    EXPECT_EQ(host.changes, before + 1);
    r.type(QStringLiteral("  Na"));
    EXPECT_EQ(host.changes, before + 1);
    EXPECT_EQ(stored().answers.value(-11).text, QStringLiteral("  Na")); // kept untrimmed
    r.type(QString());
    EXPECT_EQ(host.changes, before + 2);
}

TEST_F(QuestionRunnerTest, NothingHappensOnceEnding) {
    QuestionRunner& r = open(test::practiceSitting(*app, {201, 202}));
    r.choose(QStringLiteral("A"));
    const Sitting saved = stored();
    r.setEnding();
    r.choose(QStringLiteral("B"));
    r.openTip();
    r.check();
    r.next();
    r.skip();
    r.type(QStringLiteral("x"));
    r.save();
    EXPECT_FALSE(key(Qt::Key_Escape));
    EXPECT_EQ(r.a().chosenLabel, QStringLiteral("A"));
    EXPECT_EQ(r.index(), 0);
    EXPECT_EQ(host.finishes, 0);
    EXPECT_EQ(host.leaves, 0);
    EXPECT_EQ(stored().toJson(), saved.toJson());
}

TEST_F(QuestionRunnerTest, WithoutQuestionsEveryKeyIsIgnored) {
    QuestionRunner& r = open(test::practiceSitting(*app, {998, 999}));
    EXPECT_TRUE(r.questions().isEmpty());
    EXPECT_EQ(r.index(), 0);
    EXPECT_FALSE(key(Qt::Key_Escape));
    EXPECT_FALSE(key(Qt::Key_Return));
    EXPECT_EQ(host.leaves, 0);
}

TEST_F(QuestionRunnerTest, TopicLineNamesTheQuestionsTopicsInOrder) {
    QuestionRunner& r = open(test::practiceSitting(*app, {201}));
    EXPECT_EQ(r.topicLine(r.q()), QStringLiteral("Equations, Moles"));
    Question stranger = r.q();
    stranger.subjectId = 99;
    EXPECT_EQ(r.topicLine(stranger), QString());
}

} // namespace
} // namespace qb
