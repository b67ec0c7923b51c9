#include "exam_fixture.h"
#include "testkit/async.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook_desktop/screens/exam/exam_room_session.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::RoomFixture;
using test::ScreenHost;

// A room's session over the fixture's StudyApp, clock, tickers and
// lifecycle, with every hook counted.
struct SessionFixture : RoomFixture {
    ExamRoomSession& start(const Sitting& sitting) {
        own = std::make_unique<ExamRoomSession>(sitting, *app,
                                                ExamRoomOptions{&session.clock, tickers.factory(), &lifecycle});
        ExamRoomSession::Hooks hooks;
        hooks.changed = [this] { ++changes; };
        hooks.timeLeft = [this](std::chrono::milliseconds left) { told.append(left); };
        hooks.closeDialogs = [this] { ++dialogsClosed; };
        hooks.handedIn = [this](const Sitting& s) { handedIn.append(s); };
        hooks.closed = [this] { ++closes; };
        own->setHooks(std::move(hooks));
        own->open();
        ScreenHost::settle(); // the first tick, at once
        return *own;
    }

    std::optional<QString> storedChoice(int index) {
        const Sitting s = stored();
        const auto it = s.answers.find(s.questionIds[index]);
        return it == s.answers.end() ? std::nullopt : it->chosenLabel;
    }

    void tickSession(int times = 1) {
        for (int i = 0; i < times; ++i) {
            session.clock.advance(ExamRoomSession::kTickMs);
            tickers.fire(ExamRoomSession::kTickMs);
        }
    }

    std::unique_ptr<ExamRoomSession> own;
    int changes = 0;
    QList<std::chrono::milliseconds> told;
    int dialogsClosed = 0;
    QList<Sitting> handedIn;
    int closes = 0;
};

// The full-screen and lock calls, in order.
QList<test::ChannelCall> examCalls(RoomFixture& f) {
    QList<test::ChannelCall> out;
    for (const auto& c : f.window.calls)
        if (c.method == QLatin1String("setFullScreen") || c.method == QLatin1String("setExamLock")) out.append(c);
    return out;
}

TEST(ExamRoomSession, ShowAndChooseSaveAndATabLeadsToTheLastQuestionShownInItsSection) {
    SessionFixture f;
    ExamRoomSession& s = f.start(f.fullMock());
    ASSERT_EQ(s.sections().size(), 4);
    const ExamSection second = s.sections()[1];
    EXPECT_EQ(s.tabTarget(1), second.from) << "a section not yet visited starts at its first question";

    EXPECT_TRUE(s.show(second.from + 7));
    EXPECT_EQ(f.stored().position, second.from + 7);
    EXPECT_EQ(s.sectionOf(s.index()), 1);
    s.choose(QStringLiteral("C"));
    EXPECT_EQ(f.storedChoice(second.from + 7), "C");
    EXPECT_TRUE(s.isAnswered(second.from + 7));
    EXPECT_EQ(s.answeredIn(second), 1);
    EXPECT_EQ(s.answeredIn(s.sections()[0]), 0);
    EXPECT_EQ(f.changes, 2);
    EXPECT_TRUE(s.show(second.from + 7)) << "the same question: timed and saved again";

    EXPECT_TRUE(s.show(0));
    EXPECT_TRUE(s.show(0)) << "the question on screen is shown again";
    EXPECT_EQ(s.tabTarget(1), second.from + 7);
    EXPECT_EQ(s.tabTarget(0), 0);

    // Outside the paper: nothing moves and nothing is saved.
    Sitting marked = f.stored();
    marked.position = 3;
    f.app->saveExam(marked);
    EXPECT_FALSE(s.show(s.count()));
    EXPECT_FALSE(s.show(-1));
    EXPECT_EQ(s.index(), 0);
    EXPECT_EQ(f.stored().position, 3);

    // A session opened again resumes where the sitting stood, its tabs at
    // each section's first question.
    f.own.reset();
    Sitting again = f.stored();
    again.position = second.from + 7;
    ExamRoomSession& reopened = f.start(again);
    EXPECT_EQ(reopened.index(), second.from + 7);
    EXPECT_EQ(reopened.chosen(second.from + 7), "C");
    EXPECT_EQ(reopened.tabTarget(1), second.from);
}

TEST(ExamRoomSession, TheKeyTableNamesWhatEachLetterDoes) {
    SessionFixture f;
    const SubjectInfo physics = test::StudySession::subject(*f.app, 3);
    Sitting paper = f.app->startPaperExam(physics, test::paperOf(*f.app, 3, 31));
    ASSERT_EQ(paper.questionIds.first(), 3101); // options A to E
    paper.questionIds.append(999999);           // no pack holds it
    ExamSection whole = ExamSection::listFrom(paper.criteria["sections"]).first();
    whole.count = int(paper.questionIds.size());
    paper.criteria["sections"] = ExamSection::listToJson({whole});
    f.app->saveExam(paper);
    ExamRoomSession& s = f.start(paper);

    struct Row {
        const char* label;
        bool control;
        ExamRoomKey key;
    };
    const Row rows[] = {
        {"N", false, {ExamRoomKey::next, {}}},
        {"P", false, {ExamRoomKey::previous, {}}},
        {"N", true, {ExamRoomKey::next, {}}},
        {"P", true, {ExamRoomKey::previous, {}}},
        {"S", false, {ExamRoomKey::submit, {}}},
        {"S", true, {}},
        {"A", false, {ExamRoomKey::choose, QStringLiteral("A")}},
        {"D", false, {ExamRoomKey::choose, QStringLiteral("D")}},
        {"A", true, {}},
        {"E", false, {}}, // an option, but no key of the table chooses it
        {"Z", false, {}},
        {"", false, {}},
        {"AB", false, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(s.keyFor(QString::fromLatin1(row.label), row.control), row.key) << row.label << row.control;

    ASSERT_TRUE(s.show(3));
    EXPECT_FALSE(s.question(3));
    EXPECT_EQ(s.keyFor(QStringLiteral("A"), false), ExamRoomKey{}) << "a missing question has no options";
    EXPECT_EQ(s.keyFor(QStringLiteral("N"), false).action, ExamRoomKey::next);
}

// ---- The clock -----------------------------------------------------------------------

TEST(ExamRoomSession, TheThirtiethTickSavesAndTheTimeLeftIsToldOncePerSecond) {
    SessionFixture f;
    ExamRoomSession& s = f.start(f.fullMock());
    EXPECT_EQ(s.timeShown(), std::chrono::hours(2));
    // The first tick happened at once; 28 more leave the mark alone.
    Sitting marked = f.stored();
    marked.position = 9;
    f.app->saveExam(marked);
    f.tickSession(10);
    ASSERT_EQ(f.told.size(), 5) << "ten half-second ticks are five whole seconds";
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(f.told.last()), std::chrono::seconds(2 * 3600 - 5));
    EXPECT_EQ(s.timeShown(), f.told.last());
    f.tickSession(18);
    EXPECT_EQ(f.stored().position, 9);
    f.tickSession(1);
    EXPECT_EQ(f.stored().position, 0) << "the 30th tick saves";
}

TEST(ExamRoomSession, ASittingOpenedPastItsDeadlineIsHandedInOnceWithTimeUp) {
    SessionFixture f;
    const Sitting sitting = f.fullMock();
    f.session.clock.advance(3 * 3600 * 1000);
    ExamRoomSession& s = f.start(sitting);
    ASSERT_EQ(f.handedIn.size(), 1);
    EXPECT_TRUE(f.handedIn.first().timeUp);
    EXPECT_EQ(f.dialogsClosed, 1);
    EXPECT_TRUE(s.handedIn());
    f.tickSession(2);
    s.submit();
    EXPECT_EQ(f.handedIn.size(), 1) << "the hand-in happens once";
    ASSERT_FALSE(f.app->recentExams().isEmpty());
    EXPECT_TRUE(f.app->recentExams().first().timeUp);
    EXPECT_FALSE(f.app->activeExam());
    EXPECT_FALSE(s.show(1)) << "nothing moves after the hand-in";
    f.own.reset();
    EXPECT_FALSE(f.app->examOnScreen());
}

TEST(ExamRoomSession, HiddenRecordsAndSavesAndTheTimeAwayCountsForNoQuestion) {
    SessionFixture f;
    const Sitting sitting = f.fullMock();
    f.start(sitting);
    const qint64 first = sitting.questionIds.first();
    f.session.clock.advance(5000);
    f.lifecycle.set(Lifecycle::hidden);
    EXPECT_EQ(f.stored().answers.value(first).timeMs, 5000);
    f.session.clock.advance(60000);
    f.lifecycle.set(Lifecycle::inactive);
    f.lifecycle.set(Lifecycle::resumed);
    f.session.clock.advance(2000);
    f.lifecycle.set(Lifecycle::paused);
    EXPECT_EQ(f.stored().answers.value(first).timeMs, 7000);
    EXPECT_EQ(f.app->timeLeft(f.stored()), std::chrono::milliseconds(2 * 3600 * 1000 - 67000))
        << "the exam clock ran on meanwhile";
}

// ---- The window --------------------------------------------------------------------

TEST(ExamRoomSession, HoldsTheWindowOnlyWhileOpen) {
    SessionFixture f;
    ExamRoomSession& s = f.start(f.fullMock());
    test::RecordingHost::drain();
    EXPECT_TRUE(f.app->examOnScreen());
    EXPECT_EQ(examCalls(f), (QList<test::ChannelCall>{{"setFullScreen", true}, {"setExamLock", true}}));
    EXPECT_EQ(f.window.callsOf("setProtected"), (QList<test::ChannelCall>{{"setProtected", true}}));
    EXPECT_EQ(AppWindow::protectCount(), 1);
    f.window.calls.clear();

    f.session.clock.advance(4000);
    s.leave();
    EXPECT_EQ(f.closes, 1);
    EXPECT_EQ(f.stored().answers.value(f.stored().questionIds.first()).timeMs, 4000) << "leaving records and saves";
    f.own.reset();
    test::RecordingHost::drain();
    EXPECT_FALSE(f.app->examOnScreen());
    EXPECT_EQ(examCalls(f), (QList<test::ChannelCall>{{"setExamLock", false}, {"setFullScreen", false}}));
    EXPECT_EQ(f.window.callsOf("setProtected"), (QList<test::ChannelCall>{{"setProtected", false}}));
    EXPECT_EQ(AppWindow::protectCount(), 0);
    EXPECT_TRUE(f.app->activeExam()) << "leaving keeps the sitting active";
}

TEST(ExamRoomSession, AHandInThatFailsClosesTheRoomInsteadOfLockingTheScreen) {
    SessionFixture f;
    ExamRoomSession& s = f.start(f.fullMock());
    // A session that is no longer open refuses the hand-in.
    test::runTask(f.app->close());
    s.submit();
    EXPECT_TRUE(f.handedIn.isEmpty());
    EXPECT_EQ(f.closes, 1);
    f.own.reset();
    test::RecordingHost::drain();
    EXPECT_FALSE(f.app->examOnScreen());
    EXPECT_FALSE(AppWindow::isExamLocked().value());
    EXPECT_EQ(AppWindow::protectCount(), 0);
}

} // namespace
} // namespace qb
