// Pictures of the teacher's window for a person to look at, taken only when
// QB_SHOTS_DIR names a folder (run it on a real X server with its window
// manager: tests/host/run_under_x11.sh): the marking page, the score sheet
// while a row is typed, an editor's leave dialog and an open drop-down, at
// 1280 x 800 and 1024 x 700. Skipped otherwise.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/teacher_records.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace qb {
namespace {

class LookTest : public test::TeacherRootTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable("QB_SHOTS_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "QB_SHOTS_DIR names no folder for the pictures";
        QDir().mkpath(folder);
    }
    // The whole screen, as the window manager shows it (popups included),
    // cut to the window with its frame.
    void shoot(const QString& name) {
        // What the window and the X server still have to draw (a popup's
        // mapping, a repaint) comes as events.
        for (int i = 0; i < 20; ++i) {
            settle();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap all = screen->grabWindow(0);
        const QRect frame = window->frameGeometry().intersected(screen->geometry());
        const QSize size = GetParam();
        all.copy(frame).save(QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    }
    QString folder;
};

TEST_P(LookTest, TheTeachersWindow) {
    test::FakeTeacherRoutes routes(env.service);
    routes.scoreBook = test::scoreBookJson();
    const Json school{{"id", 7}, {"name", "Greenfield College"}, {"scoreloft", true}, {"scoreloft_scores", true}};
    routes.school = school;
    open(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    window->move(0, 0);
    teacher->db()->setJson(QStringLiteral("school"), school);

    // The marking page, one comment saved and the next answer being marked.
    TQuestion t1 = test::theoryQuestion("t1", 5);
    t1.stem = QStringLiteral("Explain how a green leaf makes its food.");
    teacher->saveQuestion(t1);
    TAssessment a = test::teacherAssessment("a1");
    a.title = QStringLiteral("Biology test");
    a.questions = {QuestionRef::ofUuid("t1")};
    teacher->saveAssessment(a);
    const auto handIn = [](const char* id, qint64 student, const char* text) {
        return Json{{"id", id}, {"assessment_uuid", "a1"}, {"student_id", student}, {"score", 0},
                    {"answers", Json::array({Json{{"uuid", "t1"}, {"answer_id", std::string(id) + "-t1"}, {"text", text}}})}};
    };
    teacher->db()->takeResult(handIn("h1", 11, "With sunlight, water and carbon dioxide in its leaves."));
    teacher->db()->takeResult(handIn("h2", 12, "It takes food from the soil."));
    teacher->db()->takeResult(handIn("h3", 13, "Photosynthesis, in the chloroplasts."));
    teacher->notifyListeners();
    auto* marking = new MarkingPage(*teacher->assessment("a1"));
    pushShown(marking);
    marking->setOnlyWaiting(false);
    settle();
    auto* first = marking->findChild<MarkRow*>("mark-h1-t1");
    first->marksBox()->setFocus();
    QTest::keyClicks(first->marksBox(), "4");
    QTest::keyClick(first->marksBox(), Qt::Key_Tab);
    QTest::keyClicks(first->commentBox(),
                     "Good: you name all three. Say where in the leaf it happens, and what the plant makes.");
    QTest::keyClick(first->commentBox(), Qt::Key_Return);
    settle();
    QTest::keyClicks(QApplication::focusWidget(), "1.5");
    shoot(QStringLiteral("marking"));
    stack()->popUntilFirst();
    settle();

    // The score sheet while Ada's row is typed, a score above the maximum.
    test::runTask(teacher->refreshScores());
    shell->nav().go(TeacherSection::scores);
    settle();
    auto* page = shell->findChild<ScoresPage*>();
    ASSERT_TRUE(test::waitUntil([&] {
        auto* e = page ? qobject_cast<NormalSheetEditor*>(page->editor()) : nullptr;
        return e && e->grid();
    }));
    settle();
    ScoreGrid* grid = qobject_cast<NormalSheetEditor*>(page->editor())->grid();
    QString firstId;
    for (const GridColumn& c : grid->setup().columns)
        if (!c.computed && qobject_cast<GridTextCell*>(grid->cell(0, c.id))) {
            firstId = c.id;
            break;
        }
    QTest::mouseClick(grid->cell(0, firstId), Qt::LeftButton);
    for (const char* score : {"15", "99", "7"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), score);
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    shoot(QStringLiteral("score-sheet-typing"));

    // The question editor: its subject drop-down open, then the leave dialog.
    TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
    teacher->saveQuestion(question);
    QuestionEditorPage* editor = editQuestion(QStringLiteral("q-1"));
    if (QComboBox* box = shownDropDown(editor)) {
        box->showPopup();
        shoot(QStringLiteral("drop-down-open"));
        box->hidePopup();
        settle();
    }
    editor->topicBox()->setFocus();
    QTest::keyClicks(editor->topicBox(), " and more");
    settle();
    QTest::mouseClick(editor->findChild<QPushButton*>("backButton"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shownDialog() != nullptr; }));
    shoot(QStringLiteral("leave-dialog"));
    shownDialog()->reject();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LookTest, ::testing::Values(QSize(1280, 800), QSize(1024, 700)));

} // namespace
} // namespace qb
