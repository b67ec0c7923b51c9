// Pictures of the teacher's window rendered offscreen, for a person to look
// at, taken only when QB_WINDOW_PICTURES names a folder (skipped otherwise):
// the Results page reached with the keyboard, a note refused for its rights,
// and the sidebar, at 1280 x 800 and 1024 x 700.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"
#include "quillbrook_desktop/teacher/pages/results/assessment_list.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace qb {
namespace {

class WindowPicturesTest : public test::TeacherRootTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable("QB_WINDOW_PICTURES");
        if (folder.isEmpty()) GTEST_SKIP() << "QB_WINDOW_PICTURES names no folder for the pictures";
        QDir().mkpath(folder);
    }
    void shoot(const QString& name) {
        settle();
        const QSize size = GetParam();
        window->grab().save(
            QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    }
    void press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key);
        settle();
    }
    QString folder;
};

TEST_P(WindowPicturesTest, TheTeachersWindow) {
    open(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    const QStringList titles{QStringLiteral("SS2 Chemistry week 4: acids, bases and salts"),
                             QStringLiteral("SS2 Chemistry week 3: acids, bases and salts"),
                             QStringLiteral("SS2 Chemistry week 2: the mole concept"),
                             QStringLiteral("JSS 1 Mathematics mid-term test")};
    storeSatTests(titles);
    storeOneClass();
    settle();
    shoot(QStringLiteral("sidebar"));

    // Results by keyboard: Tab from the sidebar to the list, Down, Enter.
    shell->nav().go(TeacherSection::results);
    settle();
    shell->findChild<SidebarItem*>(QStringLiteral("teacher-Results"))->setFocus(Qt::TabFocusReason);
    auto* list = shell->findChild<AssessmentList*>(QStringLiteral("assessmentList"));
    for (int i = 0; i < 40 && QApplication::focusWidget() != list; ++i) press(Qt::Key_Tab);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    shoot(QStringLiteral("results-by-keys"));

    // A note with a file, refused for its rights.
    chooseNextFile(QStringLiteral("mole.pdf"));
    shell->nav().go(TeacherSection::materials);
    settle();
    QTest::mouseClick(shell->findChild<QPushButton*>(QStringLiteral("writeNote")), Qt::LeftButton);
    settle();
    auto* page = qobject_cast<MaterialEditorPage*>(top());
    ASSERT_NE(page, nullptr);
    page->titleBox()->setText(QStringLiteral("The mole: summary notes"));
    QTest::mouseClick(page->findChild<ChoiceChip*>(QStringLiteral("class-3")), Qt::LeftButton);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("fileButton")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page->chosenFile().has_value(); }));
    settle();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("publishButton")), Qt::LeftButton);
    settle();
    settle();
    shoot(QStringLiteral("note-refused"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPicturesTest, ::testing::Values(QSize(1280, 800), QSize(1024, 700)));

} // namespace
} // namespace qb
