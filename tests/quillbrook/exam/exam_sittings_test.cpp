#include "quillbrook/app/study_app.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/async.h"
#include "testkit/study_session.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace qb;
using test::choiceQuestion;
using test::PackBuilder;
using test::QuestionFixture;
using test::runTask;
using test::StudySession;

namespace {

using namespace std::chrono_literals;

// Adds `count` past questions of the paper, ids from `first`, numbered 1.. .
void addPaperQuestions(PackBuilder& pack, qint64 first, int count, qint64 paper) {
    for (int i = 0; i < count; ++i) pack.question(choiceQuestion(first + i, {1}, paper, i + 1));
}

// Use of English (1): 20 JAMB and 5 WAEC questions, one JAMB question with
// five options (too many for the exam room) and three of the app's own.
PackBuilder english() {
    PackBuilder pack(1);
    pack.subject("Use of English", "english").paper(10, "JAMB", 2020).paper(11, "WAEC", 2019).topic(1, "Lexis");
    addPaperQuestions(pack, 1001, 20, 10);
    addPaperQuestions(pack, 1021, 5, 11);
    QuestionFixture wide = choiceQuestion(1026, {1}, 10, 21);
    wide.options.append({QStringLiteral("D"), QStringLiteral("Four"), false, std::nullopt});
    wide.options.append({QStringLiteral("E"), QStringLiteral("Five"), false, std::nullopt});
    pack.question(wide);
    for (qint64 id = 1030; id < 1033; ++id) pack.question(choiceQuestion(id, {1}));
    return pack;
}

// Mathematics (2): a WAEC paper of 50 questions, a JAMB paper of 10 and a
// paper whose only question was withdrawn.
PackBuilder mathematics() {
    PackBuilder pack(2);
    pack.subject("Mathematics", "mathematics")
        .paper(20, "WAEC", 2019)
        .paper(21, "JAMB", 2018)
        .paper(22, "WAEC", 2001)
        .topic(1, "Algebra");
    addPaperQuestions(pack, 2001, 50, 20);
    addPaperQuestions(pack, 2051, 10, 21);
    QuestionFixture withdrawn = choiceQuestion(2099, {1}, 22, 1);
    withdrawn.deleted = true;
    pack.question(withdrawn);
    return pack;
}

PackBuilder physics() {
    PackBuilder pack(3);
    pack.subject("Physics", "physics").paper(30, "JAMB", 2019).topic(1, "Motion");
    addPaperQuestions(pack, 3001, 12, 30);
    return pack;
}

// The service's snapshot names subject 7, so nothing more is downloaded.
PackBuilder chemistry() {
    PackBuilder pack(7);
    pack.subject("Chemistry", "chemistry").paper(70, "JAMB", 2019).topic(1, "Acids");
    addPaperQuestions(pack, 7001, 10, 70);
    return pack;
}

PaperInfo paperOf(StudyApp& app, qint64 subjectId, qint64 paperId) {
    for (const PaperInfo& p : app.bank()->papers(subjectId))
        if (p.paperId == paperId) return p;
    PaperInfo none;
    none.paperId = paperId;
    none.examBody = "WAEC";
    none.year = 2001;
    return none;
}

class ExamSittingTest : public ::testing::Test {
protected:
    void SetUp() override { session.install({english(), mathematics(), physics(), chemistry()}); }

    StudySession session;
};

} // namespace

TEST_F(ExamSittingTest, APastPaperBecomesATimedExamSitting) {
    StudyApp& app = session.signedIn();
    int notices = 0;
    QObject::connect(&app, &StudyApp::changed, &app, [&] { ++notices; });
    const SubjectInfo maths = StudySession::subject(app, 2);
    const QDateTime start = session.clock.nowUtc();

    const Sitting sitting = app.startPaperExam(maths, paperOf(app, 2, 20));
    EXPECT_EQ(sitting.mode, "exam");
    EXPECT_EQ(sitting.title, "WAEC Mathematics 2019");
    EXPECT_EQ(sitting.skin, "cbt");
    ASSERT_EQ(sitting.questionIds.size(), 50);
    EXPECT_EQ(sitting.questionIds.first(), 2001);
    EXPECT_EQ(sitting.criteria["kind"], "paper");
    EXPECT_EQ(sitting.criteria["paper_id"], 20);
    EXPECT_EQ(sitting.criteria["subject_id"], 2);
    EXPECT_EQ(sitting.criteria["title"], "WAEC Mathematics 2019");
    EXPECT_EQ(sitting.criteria["minutes"], 90); // 50 questions at 108 s
    EXPECT_EQ(ExamSection::listFrom(sitting.criteria["sections"]),
              (QList<ExamSection>{{2, "Mathematics", 0, 50}}));
    EXPECT_EQ(sitting.criteria["candidate_no"], app.candidateNo().toStdString());
    EXPECT_EQ(sitting.startedAt, start);
    EXPECT_EQ(sitting.deadlineAt, start.addSecs(90 * 60));
    EXPECT_EQ(notices, 1);
    ASSERT_TRUE(app.activeExam());
    EXPECT_EQ(app.activeExam()->id, sitting.id);

    // While it runs, any paper gives the running exam back.
    const Sitting again = app.startPaperExam(maths, paperOf(app, 2, 21));
    EXPECT_EQ(again.id, sitting.id);
    EXPECT_EQ(again.questionIds.size(), 50);
    EXPECT_EQ(app.timeLeft(sitting), std::chrono::milliseconds(90min));
    session.clock.advance(61'000);
    EXPECT_EQ(app.timeLeft(sitting), std::chrono::milliseconds(90min - 61s));
}

TEST_F(ExamSittingTest, AJambPaperUsesTheExamRoomAndAnEmptyPaperIsRefused) {
    StudyApp& app = session.signedIn();
    const SubjectInfo maths = StudySession::subject(app, 2);
    try {
        app.startPaperExam(maths, paperOf(app, 2, 22));
        FAIL() << "no refusal";
    } catch (const UtmeChoiceException& e) {
        EXPECT_EQ(e.message(), "WAEC 2001 has no questions on this device yet.");
    }
    EXPECT_FALSE(app.activeExam());

    const Sitting jamb = app.startPaperExam(maths, paperOf(app, 2, 21));
    EXPECT_EQ(jamb.skin, "jamb");
    EXPECT_EQ(jamb.title, "JAMB Mathematics 2018");
    EXPECT_EQ(jamb.criteria["minutes"], 7); // 10 questions at 40 s, rounded up
}

TEST_F(ExamSittingTest, AUtmeMockDrawsEnglishFirstFromTheExamPool) {
    StudyApp& app = session.signedIn();
    const QDateTime start = session.clock.nowUtc();

    // The exam pool holds only 25 Use of English questions, and English is
    // checked first: the full format, which needs 60, is refused for it.
    try {
        app.startUtme({2, 3, 7}, "full");
        FAIL() << "no refusal";
    } catch (const UtmeChoiceException& e) {
        EXPECT_EQ(e.message(), "Only 25 Use of English questions are available for you yet; this format needs 60. "
                               "Try the short practice.");
    }
    EXPECT_FALSE(app.activeExam());

    const Sitting sitting = app.startUtme({3, 2, 7}, "short");
    EXPECT_EQ(sitting.mode, "exam");
    EXPECT_EQ(sitting.title, "UTME practice (JAMB-style)");
    EXPECT_EQ(sitting.skin, "jamb");
    EXPECT_EQ(sitting.criteria["format"], "short");
    EXPECT_EQ(sitting.criteria["candidate_no"], app.candidateNo().toStdString());
    EXPECT_EQ(sitting.startedAt, start);
    EXPECT_EQ(sitting.deadlineAt, start.addSecs(30 * 60));
    EXPECT_EQ(ExamSection::listFrom(sitting.criteria["sections"]),
              (QList<ExamSection>{{1, "Use of English", 0, 15},
                                  {3, "Physics", 15, 10},
                                  {2, "Mathematics", 25, 10},
                                  {7, "Chemistry", 35, 10}}));
    ASSERT_EQ(sitting.questionIds.size(), 45);
    EXPECT_EQ(QSet<qint64>(sitting.questionIds.cbegin(), sitting.questionIds.cend()).size(), 45);
    // English has 20 JAMB questions: the 15 drawn are all JAMB; never the
    // five-option question nor one without a paper.
    for (int i = 0; i < 15; ++i) {
        EXPECT_GE(sitting.questionIds[i], 1001);
        EXPECT_LE(sitting.questionIds[i], 1020);
    }
    for (int i = 15; i < 25; ++i) EXPECT_EQ(sitting.questionIds[i] / 1000, 3);
    // Mathematics: the 10 JAMB questions come before any WAEC one.
    for (int i = 25; i < 35; ++i) EXPECT_GE(sitting.questionIds[i], 2051);
    EXPECT_EQ(app.activeExam()->id, sitting.id);
    EXPECT_EQ(app.startUtme({2, 3, 7}, "short").id, sitting.id);

    EXPECT_EQ(app.utme().available(1), 25);
    EXPECT_EQ(app.utme().available(2), 60);
}

TEST_F(ExamSittingTest, SubmitCapsAtTheDeadlineRemembersTheExamAndQueuesIt) {
    StudyApp& app = session.signedIn();
    const SubjectInfo physics = StudySession::subject(app, 3);
    Sitting sitting = app.startPaperExam(physics, paperOf(app, 3, 30)); // 12 x 40 s: 8 minutes
    ASSERT_EQ(sitting.criteria["minutes"], 8);
    sitting.answerFor(3001, 1, session.clock).chosenLabel = "B";
    app.saveExam(sitting);
    EXPECT_TRUE(app.activeExam()->answers.contains(3001));

    session.clock.advance(10 * 60'000);
    EXPECT_EQ(app.timeLeft(sitting), 0ms);
    const int pending = app.pendingCount();
    app.submitExam(sitting, true);

    EXPECT_FALSE(app.activeExam());
    const auto kept = app.examResult(sitting.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->submittedAt, sitting.deadlineAt);
    EXPECT_TRUE(kept->timeUp);
    EXPECT_EQ(kept->answers.value(3001).chosenLabel, "B");
    EXPECT_EQ(app.pendingCount(), pending + 1); // queued before submitExam returned
    ASSERT_EQ(app.recentExams().size(), 1);
    EXPECT_EQ(app.recentExams().first().id, sitting.id);
    EXPECT_FALSE(app.examResult("nothing"));
}

TEST_F(ExamSittingTest, TheFiveNewestExamsAreRemembered) {
    StudyApp& app = session.signedIn();
    const SubjectInfo physics = StudySession::subject(app, 3);
    QStringList ids;
    for (int i = 0; i < 6; ++i) {
        Sitting sitting = app.startPaperExam(physics, paperOf(app, 3, 30));
        session.clock.advance(1000);
        app.submitExam(sitting);
        ids.prepend(sitting.id);
    }
    QStringList recent;
    for (const Sitting& s : app.recentExams()) recent.append(s.id);
    EXPECT_EQ(recent, ids.mid(0, 5));
    EXPECT_FALSE(app.examResult(ids.last())); // the oldest entry was deleted
    EXPECT_TRUE(app.examResult(ids.first()));
    EXPECT_FALSE(app.recentExams().first().timeUp);
}

TEST_F(ExamSittingTest, UnseenExamUntilItsResultIsOpened) {
    StudyApp& app = session.signedIn();
    Sitting sitting = app.startPaperExam(StudySession::subject(app, 3), paperOf(app, 3, 30));
    app.submitExam(sitting, true);
    EXPECT_FALSE(app.unseenExam());
    app.db()->putText("exam_unseen", sitting.id);
    ASSERT_TRUE(app.unseenExam());
    EXPECT_EQ(app.unseenExam()->id, sitting.id);

    int notices = 0;
    // Let go before `notices` does: a sync may still notify after this body.
    const QMetaObject::Connection counting =
        QObject::connect(&app, &StudyApp::changed, &app, [&] { ++notices; });
    app.seenExam("another");
    EXPECT_TRUE(app.unseenExam());
    app.seenExam(sitting.id);
    EXPECT_FALSE(app.unseenExam());
    QObject::disconnect(counting);
    EXPECT_EQ(notices, 2);
}

TEST_F(ExamSittingTest, AnExamLeftPastItsDeadlineIsHandedInWhenNoExamPageIsOpen) {
    StudyApp* app = &session.signedIn();
    Sitting sitting = app->startPaperExam(StudySession::subject(*app, 3), paperOf(*app, 3, 30)); // 8 minutes
    sitting.answerFor(3001, 1, session.clock).chosenLabel = "B";
    app->saveExam(sitting);
    session.clock.advance(7 * 60'000);
    EXPECT_FALSE(app->closeExpiredExam()); // time is left

    // The student left the exam and the program closed; it reopens after the deadline.
    session.close(*app);
    session.clock.advance(5 * 60'000);
    app = &session.open();
    app->setExamOnScreen(true);
    EXPECT_FALSE(app->closeExpiredExam()); // the exam page hands it in itself
    EXPECT_TRUE(app->activeExam());
    app->setExamOnScreen(false);

    int notices = 0;
    QObject listening; // goes before `notices`: the app notifies again when it closes
    QObject::connect(app, &StudyApp::changed, &listening, [&] { ++notices; });
    const int pending = app->pendingCount();
    const std::optional<Sitting> closed = app->closeExpiredExam();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->id, sitting.id);
    EXPECT_TRUE(closed->timeUp);
    EXPECT_EQ(closed->submittedAt, sitting.deadlineAt); // capped at the deadline
    EXPECT_EQ(closed->answers.value(3001).chosenLabel, "B");
    EXPECT_FALSE(app->activeExam());
    EXPECT_EQ(app->pendingCount(), pending + 1);
    EXPECT_EQ(app->db()->getText("exam_unseen"), sitting.id);
    ASSERT_TRUE(app->unseenExam());
    EXPECT_EQ(app->unseenExam()->id, sitting.id);
    EXPECT_GE(notices, 1);
    EXPECT_FALSE(app->closeExpiredExam()); // nothing more to hand in
}

TEST_F(ExamSittingTest, TheExamClockCountsClosedTimeButNeverRunsBack) {
    StudyApp* app = &session.signedIn();
    const Sitting sitting = app->startPaperExam(StudySession::subject(*app, 2), paperOf(*app, 2, 20)); // 90 min
    session.clock.advance(10 * 60'000);
    EXPECT_EQ(app->timeLeft(sitting), std::chrono::milliseconds(80min));

    // While the program runs, turning the computer's clock back gains
    // nothing, and turning it forward (a correction) takes nothing.
    session.clock.setNow(session.clock.nowUtc().addSecs(-3600));
    EXPECT_EQ(app->timeLeft(sitting), std::chrono::milliseconds(80min));
    session.clock.setNow(session.clock.nowUtc().addSecs(2 * 3600));
    EXPECT_EQ(app->timeLeft(sitting), std::chrono::milliseconds(80min));
    EXPECT_FALSE(app->closeExpiredExam());
    session.clock.setNow(session.clock.nowUtc().addSecs(-3600));
    app->saveExam(sitting);
    session.close(*app);

    // Closed for 20 minutes: the deadline kept running.
    session.clock.advance(20 * 60'000);
    app = &session.open();
    const Sitting resumed = *app->activeExam();
    EXPECT_EQ(app->timeLeft(resumed), std::chrono::milliseconds(60min));
    session.close(*app);

    // The clock turned back an hour while the program was closed: the
    // sitting's mark holds its time, and the minutes sat after count.
    session.clock.setNow(session.clock.nowUtc().addSecs(-3600));
    app = &session.open();
    EXPECT_EQ(app->timeLeft(*app->activeExam()), std::chrono::milliseconds(60min));
    session.clock.advance(5 * 60'000);
    EXPECT_EQ(app->timeLeft(*app->activeExam()), std::chrono::milliseconds(55min));
    app->saveExam(*app->activeExam());
    session.close(*app);

    // Corrected two hours forward while it ran, then closed for a minute:
    // only the minute counts.
    app = &session.open();
    EXPECT_EQ(app->timeLeft(*app->activeExam()), std::chrono::milliseconds(55min));
    session.clock.setNow(session.clock.nowUtc().addSecs(2 * 3600));
    EXPECT_EQ(app->timeLeft(*app->activeExam()), std::chrono::milliseconds(55min));
    app->saveExam(*app->activeExam());
    session.close(*app);
    session.clock.advance(60'000);
    app = &session.open();
    EXPECT_EQ(app->timeLeft(*app->activeExam()), std::chrono::milliseconds(54min));
}

TEST_F(ExamSittingTest, ThePlannerFollowsTheInstalledSubjectsAndIsRebuiltWithANewSnapshot) {
    StudyApp& app = session.signedIn();
    auto choiceIds = [&] {
        QList<qint64> ids;
        for (const SubjectInfo& s : app.utme().choices()) ids.append(s.subjectId);
        return ids;
    };
    EXPECT_EQ(app.utme().english()->subjectId, 1);
    EXPECT_EQ(choiceIds(), (QList<qint64>{7, 2, 3})); // the bank's order: by name
    UtmePlanner* before = &app.utme();
    EXPECT_EQ(&app.utme(), before); // kept between calls

    runTask(app.setHiddenSubjects({3}));
    EXPECT_EQ(choiceIds(), (QList<qint64>{7, 2}));
}
