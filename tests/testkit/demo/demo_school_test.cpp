// One demo school met by two real sessions at once: a teacher's TeacherApp
// and the demo student's StudyApp, both on the online service or both
// linked to the school's exam server. What the teacher does reaches the
// student, and what the student hands in comes back to the teacher.
#include "tests/testkit/demo/demo_computers.h"
#include "tests/testkit/demo/kept_demo.h"
#include "testkit/demo/demo_live.h"
#include "testkit/demo/demo_print.h"
#include "testkit/demo/demo_templates.h"
#include "testkit/demo/demo_school_records.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_school_routes.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/school/frame_source.h"
#include "quillbrook/school/material_store.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/teacher/question_imports.h"
#include "quillbrook/tessel/tessel.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/pages/results/result_tables.h"
#include "testkit/async.h"
#include "testkit/manual_tickers.h"
#include "testkit/memory_secrets.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {
namespace {

using Teacher = DemoTeacherComputer;
using Student = DemoStudentComputer;

// Chemistry: the bank's objective question, three past questions of the
// packs and two theory questions (the bank's and a new one), for SS2 Gold.
QString publishMixedTest(Teacher& teacher) {
    TQuestion theory = teacher.app->newQuestion(4);
    theory.type = QStringLiteral("theory");
    theory.classLevel = QStringLiteral("SS2");
    theory.stem = QStringLiteral("Balance $\\mathrm{H_2 + O_2 \\to H_2O}$ and explain each step.");
    theory.marks = 4;
    theory.explanation = QStringLiteral("Two of hydrogen to one of oxygen.");
    teacher.app->saveQuestion(theory);
    TAssessment test = teacher.app->newAssessment(QStringLiteral("test"), 4);
    test.title = QStringLiteral("SS2 Chemistry mixed test");
    test.classIds = {21};
    test.durationMinutes = 30;
    test.settings["fullscreen"] = false;
    test.settings["shuffle_questions"] = false;
    test.questions = {QuestionRef::ofUuid(QStringLiteral("demo-tq-4")), QuestionRef::ofId(4001),
                      QuestionRef::ofId(4002), QuestionRef::ofId(4003),
                      QuestionRef::ofUuid(QStringLiteral("demo-tq-5")), QuestionRef::ofUuid(theory.uuid)};
    test.publish = true;
    teacher.app->saveAssessment(test);
    teacher.sync();
    teacher.sync();
    return test.uuid;
}

// Sits the test: every objective answered right, each theory question
// written; handed in and sent up with the next school sync.
void sitAndHandIn(Student& student, const QString& uuid) {
    const std::optional<SchoolTest> test = student.test(uuid);
    ASSERT_TRUE(test);
    Sitting sitting = student.app->startSchoolTest(*test);
    for (const Question& q : student.app->schoolQuestions(sitting)) {
        AnswerDraft& answer = sitting.answerFor(q.id, q.contentVersion, Clock::system());
        if (const auto right = q.correctLabel()) answer.chosenLabel = *right;
        else answer.text = QStringLiteral("Two molecules of hydrogen for each of oxygen.");
    }
    student.app->saveExam(sitting);
    student.app->submitExam(sitting);
    // The hand-in asks for a sync of its own; whichever runs takes it up.
    runTask(student.app->syncSchool(), 60000);
    ASSERT_TRUE(waitUntil([&] { return !student.app->school().pendingFor(uuid); }, 60000));
}

class DemoSchoolTest : public ::testing::TestWithParam<Peer> {
protected:
    // One demo, and the teacher's computer on the peer of the test.
    void SetUp() override {
        demo_ = std::make_unique<DemoService>(DemoOptions::onFreePorts());
        demo_->start();
        teacher_ = std::make_unique<Teacher>(*demo_, GetParam());
    }
    void TearDown() override {
        student_.reset();
        teacher_.reset();
        demo_.reset();
    }
    // The mixed test published, and the student's computer synced after it.
    QString openMixedTest() {
        const QString uuid = publishMixedTest(*teacher_);
        student_ = std::make_unique<Student>(*demo_, GetParam());
        runTask(student_->app->syncSchool(), 60000);
        return uuid;
    }

    FakeSchoolRoutes& studentRoutes(DemoService& demo) {
        return GetParam() == Peer::service ? demo.schoolRoutes() : demo.examServerSchoolRoutes();
    }

    std::unique_ptr<DemoService> demo_;
    std::unique_ptr<Teacher> teacher_;
    std::unique_ptr<Student> student_;
};

TEST_P(DemoSchoolTest, AMixedTestArrivesWholeAndPrintsWhole) {
    const QString uuid = openMixedTest();
    DemoService& demo = *demo_;
    Teacher& teacher = *teacher_;
    Student& student = *student_;
    EXPECT_FALSE(student.app->schoolSyncProblem()) << student.app->schoolSyncProblem().value_or(QString()).toStdString();
    const std::optional<SchoolTest> test = student.test(uuid);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->questionCount, 6);
    Sitting sitting = student.app->startSchoolTest(*test);
    const QList<Question> questions = student.app->schoolQuestions(sitting);
    ASSERT_EQ(questions.size(), 6);
    int objectives = 0;
    for (const Question& q : questions)
        if (q.correctLabel()) ++objectives;
    EXPECT_EQ(objectives, 4); // the pack's questions come with their keys

    // The printed paper: every question in order with its options, the
    // maths laid out rather than raw TeX.
    const Json link = runTask(teacher.app->api().printPaperLink(uuid));
    QNetworkAccessManager web;
    QNetworkReply* reply = web.get(QNetworkRequest(QUrl(link.at("url").get<QString>())));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30000));
    const QString page = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    EXPECT_EQ(page.count(QStringLiteral("<div class=\"stem\">")), 6) << page.toStdString();
    for (const qint64 id : {4001, 4002, 4003}) {
        const Json past = demo.content().pastQuestion(id);
        ASSERT_TRUE(past.is_object());
        for (const Json& option : past["options"])
            EXPECT_TRUE(page.contains(QStringLiteral("<li>") + qbmToHtml(option["body"].get<QString>())))
                << option.dump();
    }
    EXPECT_FALSE(page.contains(QStringLiteral("\\mathrm"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("H<sub>2</sub>"))) << page.toStdString();
}

TEST_P(DemoSchoolTest, AHandInReachesResultsAMarkRescoresItAndReleaseReachesTheStudent) {
    const QString uuid = openMixedTest();
    DemoService& demo = *demo_;
    Teacher& teacher = *teacher_;
    Student& student = *student_;
    sitAndHandIn(student, uuid);
    ASSERT_EQ(studentRoutes(demo).handInsKept().size(), 1);

    // The hand-in comes down as a result with its count and the test's "sat".
    teacher.sync();
    QList<TResult> results = teacher.app->results(uuid);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].studentId, 5001);
    EXPECT_EQ(results[0].correct, 4);
    EXPECT_EQ(results[0].total, 4);
    EXPECT_EQ(results[0].toMark, 2);
    ASSERT_TRUE(results[0].marksTotal);
    EXPECT_EQ(*results[0].marksTotal, 4 + 5 + 4); // one mark for each objective
    EXPECT_NEAR(results[0].score, 4.0 / 13, 1e-6);
    EXPECT_EQ(teacher.app->assessment(uuid)->sat, 1);

    // The other peer counts the same attempt: the test is not open there afresh.
    FakeSchoolRoutes& other = GetParam() == Peer::service ? demo.examServerSchoolRoutes() : demo.schoolRoutes();
    EXPECT_EQ(other.testMeta(uuid).value("attempts_used", 0), 1);

    // A mark rescores the hand-in, and the results file follows.
    for (const TAnswer& a : results[0].answers)
        if (a.answerId) teacher.app->markAnswer(*a.answerId, QStringLiteral("Clear"), 4);
    teacher.sync();
    results = teacher.app->results(uuid);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].toMark, 0);
    EXPECT_EQ(results[0].marks, 12.0);
    EXPECT_NEAR(results[0].score, 12.0 / 13, 1e-6);
    const QList<QStringList> csv = resultsCsvRows(rankedResults(results), teacher.app->roster(), QTimeZone::utc());
    ASSERT_EQ(csv.size(), 2);
    EXPECT_TRUE(csv[1].contains(QStringLiteral("92"))) << csv[1].join(u',').toStdString();

    // Not released yet: the student sees it handed in, without marks.
    runTask(student.app->syncSchool(), 60000);
    std::optional<SchoolResult> mine;
    for (const SchoolResult& r : student.app->school().results())
        if (r.testUuid == uuid) mine = r;
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->released);

    // Released, and still released after the next sync.
    teacher.app->releaseResults(*teacher.app->assessment(uuid));
    teacher.sync();
    teacher.sync();
    EXPECT_TRUE(teacher.app->assessment(uuid)->releasedAt);
    EXPECT_TRUE(teacher.app->assessment(uuid)->released());
    EXPECT_EQ(teacher.app->assessment(uuid)->sat, 1);
    runTask(student.app->syncSchool(), 60000);
    mine.reset();
    for (const SchoolResult& r : student.app->school().results())
        if (r.testUuid == uuid) mine = r;
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->released);
    EXPECT_EQ(mine->correct, 4);
    EXPECT_EQ(mine->marks, 12.0);
}

// What the teacher says to every screen and the minutes she adds, from
// whichever peer she is linked to, reach the student's next check-in.
TEST_P(DemoSchoolTest, ABroadcastAndAddedMinutesReachTheNextCheckIn) {
    constexpr int kCheckIn = 15'000;
    const QString uuid = openMixedTest();
    DemoService& demo = *demo_;
    Teacher& teacher = *teacher_;
    Student& student = *student_;
    const std::optional<SchoolTest> test = student.test(uuid);
    ASSERT_TRUE(test);
    Sitting sitting = student.app->startSchoolTest(*test);
    student.app->saveExam(sitting);
    student.app->schoolOnScreen(sitting);
    const qint64 id = DemoService::student().at("id").get<qint64>();
    FakeLiveRoutes& peer = GetParam() == Peer::service ? demo.live().serviceRoutes() : demo.live().examServerRoutes();
    ASSERT_TRUE(waitUntil([&] { return peer.row(uuid, id).value("status", Json()) == "writing"; }, 30000));
    // The check-in made on showing the paper has come back too: a tick while
    // one is on its way is skipped, and a loaded machine can take its time.
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<Sitting> now = student.app->activeSchool();
            return now && now->criteria.value("control", Json()) == "writing";
        },
        30000));
    const std::optional<QDateTime> before = student.app->activeSchool()->deadlineAt;
    ASSERT_TRUE(before);
    // The live row names the student as the roster does.
    EXPECT_EQ(peer.row(uuid, id).value("admission_no", Json()), "HHC/21/014");
    EXPECT_EQ(peer.row(uuid, id).value("class", Json()), "SS2 Gold");

    ApiClient* live = runTask(teacher.app->liveClient());
    ASSERT_TRUE(live);
    runTask(live->liveNotice(uuid, QStringLiteral("Write your name on the rough sheet.")));
    runTask(live->liveAct(uuid, Json{{"action", "add_time"}, {"student_id", id}, {"minutes", 10}}));
    ASSERT_EQ(peer.postedTo(QStringLiteral("notice")).size(), 1); // the peer she is linked to

    EXPECT_EQ(student.tickers.fire(kCheckIn), 1);
    ASSERT_TRUE(waitUntil([&] { return student.app->announcement().has_value(); }, 30000));
    EXPECT_EQ(student.app->announcement()->value("text", QString()), "Write your name on the rough sheet.");
    // The teacher's Live page lists the word once, and so does the other peer's.
    const auto timesListed = [](const Json& notices) {
        int n = 0;
        for (const Json& notice : notices) n += notice.value("text", QString()) == "Write your name on the rough sheet.";
        return n;
    };
    const Json shown = runTask(live->liveRows(uuid)).value("notices", Json::array());
    EXPECT_EQ(timesListed(shown), 1) << shown.dump();
    FakeLiveRoutes& otherPeer = GetParam() == Peer::service ? demo.live().examServerRoutes() : demo.live().serviceRoutes();
    EXPECT_EQ(timesListed(otherPeer.notices(uuid)), 1) << otherPeer.notices(uuid).dump();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<Sitting> now = student.app->activeSchool();
            return now && now->deadlineAt && before->secsTo(*now->deadlineAt) >= 590;
        },
        30000));
    EXPECT_LE(before->secsTo(*student.app->activeSchool()->deadlineAt), 610);
}

// A Word file and an Excel sheet are read for their questions by whichever
// peer reads for the teacher, and what she adds reaches her bank.
TEST_P(DemoSchoolTest, AnImportedFilesQuestionsReachTheBank) {
    Teacher& teacher = *teacher_;
    const std::pair<QByteArray, QString> files[] = {{sampleQuestionsDocx(), QStringLiteral("chemistry.docx")},
                                                    {questionsTemplateXlsx(), QStringLiteral("chemistry.xlsx")}};
    for (const auto& [bytes, name] : files) {
        QuestionImportInput input;
        input.bytes = bytes;
        input.fileName = name;
        input.subjectId = 4;
        QuestionFile file = runTask(teacher.app->readQuestions(input), 60000);
        EXPECT_EQ(file.onExamServer(), GetParam() == Peer::examServer) << name.toStdString();
        const QList<Json> items = file.items();
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        EXPECT_EQ(items[0].value("stem", QString()), "What is the relative molecular mass of water (H = 1, O = 16)?");
        EXPECT_EQ(items[0].value("answer", QString()), "C");
        EXPECT_TRUE(file.notes().join(u' ').contains(QStringLiteral("Read by the demo service")));
        QList<qint64> rows;
        for (const Json& item : items) rows << item.value("row", qint64(0));
        const Json added = runTask(teacher.app->addQuestions(file, rows, {}), 60000);
        EXPECT_EQ(added.value("added", 0) + added.value("drafts", 0), items.size());
        EXPECT_EQ(added.value("not_here", -1), 0) << name.toStdString();
    }
    QStringList stems;
    for (const TQuestion& q : teacher.app->questions(4)) stems << q.stem;
    EXPECT_EQ(stems.count(QStringLiteral("What is the relative molecular mass of water (H = 1, O = 16)?")), 2)
        << stems.join(u'|').toStdString();
    EXPECT_TRUE(stems.contains(QStringLiteral("Which particle has a negative charge?")));
    EXPECT_TRUE(stems.contains(QStringLiteral("Explain why the mole is a useful unit in chemistry.")));
}

// The assistant speaks to whoever is signed in: the teacher is greeted by
// her name with a teacher's suggestions, and every suggestion and tool chip
// of either gets a fitting reply with a card.
TEST(DemoAssistantTest, SpeaksToTheSignedInAccountAndAnswersItsSuggestionsWithCards) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    Teacher teacher(demo, Peer::service);
    Student student(demo, Peer::service);
    Tessel forTeacher(teacher.app->api());
    Tessel forStudent(student.app->api());
    runTask(forTeacher.load());
    runTask(forStudent.load());
    EXPECT_EQ(forTeacher.firstName(), "Grace");
    EXPECT_EQ(forStudent.firstName(), "Tolu");
    ASSERT_TRUE(forTeacher.suggestions().contains(QStringLiteral("Remind my class about Friday test")));
    EXPECT_FALSE(forTeacher.suggestions().contains(QStringLiteral("What is a mole?")));

    const auto cardsOf = [](Tessel& tessel, const QString& question, std::optional<TesselToolContext> tool) {
        const std::optional<TesselMessage> reply = runTask(tessel.ask(question, tool));
        EXPECT_TRUE(reply) << question.toStdString();
        return reply ? reply->cards : QList<TesselCard>();
    };
    const QList<TesselCard> reminder = cardsOf(forTeacher, QStringLiteral("Remind my class about Friday test"), std::nullopt);
    ASSERT_FALSE(reminder.isEmpty());
    EXPECT_EQ(reminder[0].kind(), "open_page");
    EXPECT_EQ(reminder[0].params().value("page", QString()), "reminders");
    EXPECT_FALSE(forTeacher.messages().last().text.contains(QStringLiteral("Tolu")));

    for (const QString& suggestion : forTeacher.suggestions())
        EXPECT_FALSE(cardsOf(forTeacher, suggestion, std::nullopt).isEmpty()) << suggestion.toStdString();
    for (const QString& suggestion : forStudent.suggestions())
        EXPECT_FALSE(cardsOf(forStudent, suggestion, std::nullopt).isEmpty()) << suggestion.toStdString();
    const QList<TesselCard> balance = cardsOf(forStudent, QStringLiteral("How do I balance an equation?"), std::nullopt);
    ASSERT_FALSE(balance.isEmpty());
    EXPECT_EQ(balance[0].params().value("tool", QString()), "balancer");
    for (const char* chip : {"Show me how this tool works.", "Explain what I am seeing now.", "Give me an experiment to try."}) {
        const QList<TesselCard> cards =
            cardsOf(forStudent, QString::fromLatin1(chip), TesselToolContext{QStringLiteral("circuit"), Json::object()});
        EXPECT_FALSE(cards.isEmpty()) << chip;
        EXPECT_TRUE(forStudent.messages().last().text.contains(QStringLiteral("circuit"))) << chip;
    }
}

// A note the teacher publishes to SS2 Gold reaches the demo student, who is
// in that class, at the next school sync.
TEST(DemoStudentSideTest, ANoteForTheClassReachesTheStudent) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    Teacher teacher(demo, Peer::service);
    TMaterial note = teacher.app->newMaterial(QStringLiteral("note"));
    note.title = QStringLiteral("Balancing equations: the three rules");
    note.body = QStringLiteral("Count the atoms, change only the numbers in front, check both sides.");
    note.subjectId = 4;
    note.classIds = {21};
    note.publish = true;
    teacher.app->saveMaterial(note, std::nullopt, std::nullopt);
    teacher.sync();
    Student student(demo, Peer::service);
    runTask(student.app->syncSchool(), 60000);
    const std::optional<SchoolMaterial> got = student.app->materials().byUuid(note.uuid);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->title, note.title);
    EXPECT_EQ(got->subject, "Chemistry");
}

// Live still counts a hand-in after the demo restarts: the teacher linked
// to the exam server sees the test handed in through the online service.
TEST(DemoLiveTest, AHandInStaysCountedOnTheExamServersLiveAcrossARestart) {
    KeptDemo kept;
    const auto handedIn = [](Teacher& teacher, const QString& uuid) {
        ApiClient* live = runTask(teacher.app->liveClient());
        if (!live) return Json();
        Json shown;
        for (const Json& exam : runTask(live->liveExams()).value("assessments", Json::array()))
            if (exam.value("uuid", QString()) == uuid) shown = exam;
        shown["rows"] = runTask(live->liveRows(uuid)).value("rows", Json::array());
        return shown;
    };
    QString uuid;
    {
        Teacher teacher(*kept.demo, Peer::examServer);
        uuid = publishMixedTest(teacher);
        Student student(*kept.demo, Peer::service);
        runTask(student.app->syncSchool(), 60000);
        sitAndHandIn(student, uuid);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(handedIn(teacher, uuid).value("handed_in", -1), 1);
    }
    kept.restart();
    Teacher teacher(*kept.demo, Peer::examServer);
    const Json shown = handedIn(teacher, uuid);
    EXPECT_EQ(shown.value("handed_in", -1), 1) << shown.dump();
    EXPECT_EQ(shown.value("writing", -1), 0) << shown.dump();
    ASSERT_EQ(shown["rows"].size(), 1u) << shown.dump();
    EXPECT_EQ(shown["rows"][0].value("status", Json()), "submitted");
}

// The sample note the teacher published to SS2 Gold is the student's from
// the start, on both peers; the teacher's unpublished one is not.
TEST(DemoStudentSideTest, TheSampleNoteForTheClassReachesTheStudent) {
    DemoService demo(DemoOptions::onFreePorts());
    demo.start();
    Student student(demo, Peer::service);
    runTask(student.app->syncSchool(), 60000);
    const std::optional<SchoolMaterial> note = student.app->materials().byUuid(QStringLiteral("demo-m-1"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title, "The mole: summary notes");
    EXPECT_EQ(note->subject, "Chemistry");
    EXPECT_TRUE(note->body.value_or(QString()).contains(QStringLiteral("The mole")));
    EXPECT_FALSE(student.app->materials().byUuid(QStringLiteral("demo-m-4"))) << "never published";
    bool onServer = false;
    for (const Json& m : demo.examServerSchoolRoutes().materials) onServer = onServer || m.value("uuid", QString()) == "demo-m-1";
    EXPECT_TRUE(onServer);
}

INSTANTIATE_TEST_SUITE_P(BothPeers, DemoSchoolTest, ::testing::Values(Peer::service, Peer::examServer),
                         [](const auto& info) { return info.param == Peer::service ? "Service" : "ExamServer"; });

} // namespace
} // namespace qb::test
