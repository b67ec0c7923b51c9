// The teacher's window through the real root view against the demo, with
// the demo student's session beside it: what a paper scores on every
// surface that shows it.
#include "../main/demo_desk.h"
#include "../main/splash_at_once.h"
#include "tests/testkit/demo/demo_computers.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/teacher/question_imports.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/ui/wheel_guard.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/screens/exam/school/school_texts.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/pages/results/student_rows.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/async.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {
namespace {

constexpr const char* kWrongStem = "Which of these is a noble gas?";

class MarksAgainstDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(DemoDesk::prepareProcess());
        installDeskTheme(*qApp);
        installWheelGuard(*qApp);
    }

    void TearDown() override {
        FileChooser::setChooser({});
        LinkOpener::setOpener({});
        student.reset();
        if (desk && desk->accounts->teacherApp()) runTask(desk->accounts->signOut(), 60000);
        delete window;
        window = nullptr;
    }

    static void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The demo teacher signed in through the root view, her first sync done.
    void signInTeacher() {
        desk = std::make_unique<DemoDesk>(QStringLiteral("marks"));
        app = showRootView(window, *desk->accounts, *desk->prefs, Clock::system(), {1280, 800});
        runTask(desk->accounts->signIn(DemoService::teacherLogin(), desk->options.teacherPassword, false));
        ASSERT_TRUE(waitUntil([&] { return app->screenKey() == "teacher"; }, 60000));
        teacher = desk->accounts->teacherApp();
        ASSERT_TRUE(waitUntil(
            [&] { return teacher->lastSyncedAt().has_value() && teacher->syncStatus() != SyncStatus::syncing; }, 60000));
        shell = app->findChild<TeacherShell*>();
        ASSERT_NE(shell, nullptr);
        settle();
    }

    void sync() {
        ASSERT_TRUE(waitUntil([&] { return !teacher->syncRunning(); }, 60000));
        runTask(teacher->sync(false), 60000);
        EXPECT_FALSE(teacher->syncProblem()) << teacher->syncProblem().value_or(QString()).toStdString();
    }

    // A chemistry objective written from the bank's "Write a question", as a
    // new teacher writes one; its uuid.
    QString writeObjective() {
        shell->nav().go(TeacherSection::bank);
        settle();
        auto* write = shell->findChild<QAbstractButton*>(QStringLiteral("writeQuestion"));
        if (!write) return {};
        write->click();
        waitUntil([&] { return qobject_cast<QuestionEditorPage*>(app->pageStack()->top()) != nullptr; });
        auto* editor = qobject_cast<QuestionEditorPage*>(app->pageStack()->top());
        if (!editor) return {};
        settle();
        auto* subject = editor->findChild<QComboBox*>(QStringLiteral("subjectBox"));
        const int chemistry = subject ? subject->findData(QVariant::fromValue(qint64(4))) : -1;
        if (chemistry < 0) return {};
        subject->setCurrentIndex(chemistry);
        emit subject->activated(chemistry);
        settle();
        // An objective question shows no Marks box.
        EXPECT_FALSE(editor->marksBox()->isVisibleTo(editor));
        editor->stemBox()->setText(QStringLiteral("Which gas is given off when zinc reacts with dilute hydrochloric acid?"));
        const QString options[] = {QStringLiteral("Hydrogen"), QStringLiteral("Oxygen"), QStringLiteral("Chlorine"),
                                   QStringLiteral("Carbon dioxide")};
        for (int i = 0; i < 4; ++i) editor->optionBox(i)->setText(options[i]);
        QTest::mouseClick(editor->rightButton(0), Qt::LeftButton);
        settle();
        auto* save = editor->findChild<QAbstractButton*>(QStringLiteral("saveButton"));
        if (!save) return {};
        save->click();
        waitUntil([&] { return app->pageStack()->top() != editor; });
        for (const TQuestion& q : teacher->questions(4))
            if (q.stem.startsWith(QStringLiteral("Which gas is given off"))) return q.uuid;
        return {};
    }

    // Six objectives pasted from a Word paper and added to the bank; their uuids.
    QStringList importObjectives() {
        QuestionImportInput paste;
        paste.html = QStringLiteral(
            "<p>1. What is the symbol of sodium?</p><p>A. S B. So C. Na D. Sd</p><p>Ans: C</p>"
            "<p>2. How many protons has a carbon atom?</p><p>A. 4 B. 6 C. 8 D. 12</p><p>Ans: B</p>"
            "<p>3. Which of these is a noble gas?</p><p>A. Argon B. Nitrogen C. Oxygen D. Chlorine</p><p>Ans: A</p>"
            "<p>4. What is the pH of pure water?</p><p>A. 1 B. 5 C. 7 D. 14</p><p>Ans: C</p>"
            "<p>5. Which is a compound?</p><p>A. Iron B. Water C. Neon D. Sulphur</p><p>Ans: B</p>"
            "<p>6. What is the formula of table salt?</p><p>A. KCl B. NaCl C. CaCl2 D. NaOH</p><p>Ans: B</p>");
        paste.subjectId = 4;
        QuestionFile file = runTask(teacher->readQuestions(paste), 60000);
        QList<qint64> rows;
        for (const Json& item : file.items()) rows << item.value("row", qint64(0));
        EXPECT_EQ(rows.size(), 6);
        const Json added = runTask(teacher->addQuestions(file, rows, {}), 60000);
        QStringList uuids;
        for (const Json& uuid : added.value("ready", Json::array())) uuids << uuid.get<QString>();
        return uuids;
    }

    // The student hands the paper in: every objective right but the noble
    // gas, and the theory answer written.
    void sitAndHandIn(const QString& uuid) {
        runTask(student->app->syncSchool(), 60000);
        const std::optional<SchoolTest> paper = student->test(uuid);
        ASSERT_TRUE(paper);
        Sitting sitting = student->app->startSchoolTest(*paper);
        const QList<Question> questions = student->app->schoolQuestions(sitting);
        ASSERT_EQ(questions.size(), 8);
        for (const Question& q : questions) {
            AnswerDraft& answer = sitting.answerFor(q.id, q.contentVersion, Clock::system());
            const std::optional<QString> right = q.correctLabel();
            if (!right) {
                answer.text = QStringLiteral("It counts particles by weighing them.");
            } else if (q.stemQbm.contains(QLatin1String(kWrongStem))) {
                for (const QuestionOption& option : q.options)
                    if (option.label != *right) answer.chosenLabel = option.label;
            } else {
                answer.chosenLabel = *right;
            }
        }
        student->app->saveExam(sitting);
        student->app->submitExam(sitting);
        runTask(student->app->syncSchool(), 60000);
        ASSERT_TRUE(waitUntil([&] { return !student->app->school().pendingFor(uuid); }, 60000));
    }

    // Saves through the page's button into `path` and returns the file's text.
    QString savedThrough(ResultsView* view, const char* button, const QString& path) {
        FileChooser::setChooser([path](QWidget*, FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
        auto* b = view->findChild<QAbstractButton*>(QLatin1String(button));
        if (!b) return {};
        b->click();
        waitUntil([&] { return QFile::exists(path); }, 30000);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<DemoDesk> desk;
    QWidget* window = nullptr;
    DeskApp* app = nullptr;
    TeacherApp* teacher = nullptr;
    TeacherShell* shell = nullptr;
    std::unique_ptr<DemoStudentComputer> student;
};

// Seven objectives (one written in the editor, which keeps its record's 5
// marks behind the hidden Marks box, six imported at 1 mark) and the bank's
// 5-mark theory question; six right, one wrong, the theory answer given 3:
// 9 of 12, 75%, wherever it is shown.
TEST_F(MarksAgainstDemoTest, AnObjectiveCountsOneMarkOnEverySurface) {
    signInTeacher();
    ASSERT_FALSE(HasFatalFailure());
    const QString written = writeObjective();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(teacher->question(written)->marks, 5) << "the record keeps its field";
    const QStringList imported = importObjectives();
    ASSERT_EQ(imported.size(), 6);
    sync();

    TAssessment test = teacher->newAssessment(QStringLiteral("test"), 4);
    test.title = QStringLiteral("SS2 Chemistry: gases and salts");
    test.classIds = {21};
    test.durationMinutes = 30;
    test.settings["fullscreen"] = false;
    test.settings["shuffle_questions"] = false;
    test.questions = {QuestionRef::ofUuid(written)};
    for (const QString& uuid : imported) test.questions << QuestionRef::ofUuid(uuid);
    test.questions << QuestionRef::ofUuid(QStringLiteral("demo-tq-5"));
    test.publish = true;
    teacher->saveAssessment(test);
    sync();
    sync();

    student = std::make_unique<DemoStudentComputer>(*desk->demo, Peer::service);
    sitAndHandIn(test.uuid);
    ASSERT_FALSE(HasFatalFailure());
    sync();
    QList<TResult> results = teacher->results(test.uuid);
    ASSERT_EQ(results.size(), 1);
    for (const TAnswer& a : results[0].answers)
        if (a.answerId) teacher->markAnswer(*a.answerId, QString(), 3);
    sync();
    teacher->releaseResults(*teacher->assessment(test.uuid));
    sync();
    sync();

    // The results page: the student's row and the average.
    shell->nav().go(TeacherSection::results);
    settle();
    auto* page = shell->findChild<ResultsPage*>();
    ASSERT_NE(page, nullptr);
    page->choose(test.uuid);
    ASSERT_TRUE(waitUntil([&] { return page->results() && page->results()->findChild<StudentRows*>(); }, 30000));
    settle();
    ResultsView* view = page->results();
    const QList<StudentRow>& rows = view->findChild<StudentRows*>()->rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].score, "75%");
    EXPECT_EQ(rows[0].right, "9/12");

    // The CSV, the parents' file and the slips.
    const QString csv = savedThrough(view, "saveCsv", desk->data.filePath(QStringLiteral("results.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Tolu Adeyemi\",\"HHC/21/014\",\"SS2 Gold\",\"75\"")))
        << csv.toStdString();
    const QString sms = savedThrough(view, "parentsSms", desk->data.filePath(QStringLiteral("parents.csv")));
    EXPECT_TRUE(sms.contains(QStringLiteral("Tolu scored 75%"))) << sms.toStdString();
    QString slipsAt;
    LinkOpener::setOpener([&](const QUrl& address) {
        slipsAt = address.toString();
        return true;
    });
    auto* slips = view->findChild<QAbstractButton*>(QStringLiteral("printSlips"));
    ASSERT_NE(slips, nullptr);
    slips->click();
    ASSERT_TRUE(waitUntil([&] { return !slipsAt.isEmpty(); }, 30000));
    QNetworkAccessManager web;
    QNetworkReply* reply = web.get(QNetworkRequest(QUrl(slipsAt)));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30000));
    const QString slipPage = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    EXPECT_TRUE(slipPage.contains(QStringLiteral("Score 75%"))) << slipPage.toStdString();
    EXPECT_TRUE(slipPage.contains(QStringLiteral("Marks 9 of 12"))) << slipPage.toStdString();

    // The student's result, as her result page writes it.
    runTask(student->app->syncSchool(), 60000);
    std::optional<SchoolResult> mine;
    for (const SchoolResult& r : student->app->school().results())
        if (r.testUuid == test.uuid) mine = r;
    ASSERT_TRUE(mine);
    ASSERT_TRUE(mine->released);
    const SchoolResultFacts facts = resultFacts(*student->app, *mine);
    EXPECT_EQ(facts.bigText, "9");
    EXPECT_EQ(facts.smallText, "of 12 marks");
    EXPECT_NEAR(facts.fraction, 0.75, 1e-9);
    EXPECT_EQ(facts.percent, "75%");
}

} // namespace
} // namespace qb::test
