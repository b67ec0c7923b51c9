// The keyboard in and around the teacher's dialogs: typing goes where the
// dialog is about, Tab walks the editor's fields, the box's tools answer a
// key, and Ctrl+J reaches the assistant whatever closed last.
#include "teacher_root.h"

#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/group_panel.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/fake_reminder_routes.h"
#include "testkit/teacher_records.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace qb {
namespace {

class KeysInDialogsTest : public test::TeacherRootTest {
protected:
    static QWidget* focused() { return QApplication::focusWidget(); }
    // A key as the keyboard sends it: to the focused widget, else to the window.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(focused() ? focused() : window, key, mods);
        settle();
    }
    void type(const QString& text) {
        QTest::keyClicks(focused() ? focused() : window, text);
        settle();
    }
    QDialog* dialogShown() const {
        QDialog* found = nullptr;
        test::waitUntil([&] { return (found = shownDialog()) != nullptr; }, 5000);
        return found;
    }
    QuestionEditorPage* questionEditor() {
        TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
        teacher->saveQuestion(question);
        auto* page = new QuestionEditorPage(*teacher->question(QStringLiteral("q-1")), false);
        pushShown(page);
        return page;
    }
};

TEST_F(KeysInDialogsTest, TheEquationDialogTakesTheTypingInItsField) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    QuestionEditorPage* page = questionEditor();
    QbmInput* stem = page->stemBox();
    stem->setText(QString());
    stem->editor()->setFocus(Qt::MouseFocusReason);
    QToolButton* equation = nullptr;
    for (auto* button : stem->symbolBar()->findChildren<QToolButton*>())
        if (button->text() == "Equation") equation = button;
    ASSERT_NE(equation, nullptr);
    QTest::mouseClick(equation, Qt::LeftButton);
    auto* dialog = qobject_cast<EquationDialog*>(dialogShown());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(focused(), dialog->texField());
    type(QStringLiteral("x^{2}"));
    press(Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return shownDialog() == nullptr; }));
    EXPECT_EQ(stem->text(), "$x^{2}$");
    EXPECT_EQ(focused(), stem->editor()) << "back in the box it was opened from";
}

// "New passage or instruction" opens ready for the words: what is typed
// goes into its first field, not nowhere.
TEST_F(KeysInDialogsTest, ThePassageDialogOpensWithItsFirstFieldFocused) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    QuestionEditorPage* page = questionEditor();
    ASSERT_NE(page->groupPanel(), nullptr);
    QTest::mouseClick(page->groupPanel()->newButton(), Qt::LeftButton);
    auto* dialog = qobject_cast<GroupDialog*>(dialogShown());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(focused(), dialog->titleBox());
    type(QStringLiteral("Comprehension: The farmer"));
    EXPECT_EQ(dialog->titleBox()->text(), "Comprehension: The farmer");
    dialog->reject();
    settle();
}

// "Save and write another" on a question of a passage: the next question
// belongs to the same passage, as its instruction ("questions 1 to 3")
// says of them all.
TEST_F(KeysInDialogsTest, SaveAndWriteAnotherKeepsThePassage) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    TQuestion first = teacher->newQuestion(3);
    const TQuestion filled = test::teacherQuestion(QStringLiteral("unused"));
    first.stem = filled.stem;
    first.options = filled.options;
    first.correct = filled.correct;
    first.topic = QStringLiteral("Comprehension");
    first.group = test::passageGroup(QStringLiteral("g-farmer"), QStringLiteral("The farmer rose early."));
    first.groupChanged = true;
    auto* page = new QuestionEditorPage(first, true);
    (void)stack()->push(page);
    settle();
    auto* another = page->findChild<QPushButton*>(QStringLiteral("saveAnotherButton"));
    ASSERT_NE(another, nullptr);
    ASSERT_TRUE(another->isEnabled());
    QTest::mouseClick(another, Qt::LeftButton);
    settle();
    auto* next = qobject_cast<QuestionEditorPage*>(top());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, page);
    ASSERT_TRUE(next->working().group.has_value()) << "Belongs to went back to On its own";
    EXPECT_EQ(next->working().group->uuid, "g-farmer");
    EXPECT_EQ(next->working().topic, "Comprehension");
    EXPECT_NE(next->working().uuid, first.uuid);
    EXPECT_EQ(next->groupPanel()->belongsBox()->currentData().toString(), "g-farmer") << "the drop-down shows the passage";
    ASSERT_TRUE(teacher->question(first.uuid));
    EXPECT_EQ(teacher->question(first.uuid)->group->uuid, "g-farmer");
}

TEST_F(KeysInDialogsTest, ATimeTypedIntoChooseATimeIsTheTimeKept) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    TAssessment exam = test::teacherAssessment(QStringLiteral("a-1"), QStringLiteral("exam"));
    teacher->saveAssessment(exam);
    auto* page = new AssessmentEditorPage(*teacher->assessment(QStringLiteral("a-1")), false);
    pushShown(page);
    const struct {
        const char* typed;
        QTime kept;
    } cases[] = {{"22:00", QTime(22, 0)}, {"9:30", QTime(9, 30)}, {"07:05", QTime(7, 5)}, {"14:35", QTime(14, 35)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* field = page->findChild<QWidget*>("opensField");
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field->findChild<QPushButton*>("timeValue"), Qt::LeftButton);
        ASSERT_NE(dialogShown(), nullptr) << "the date";
        press(Qt::Key_Return);
        QDialog* time = dialogShown();
        ASSERT_NE(time, nullptr);
        ASSERT_NE(time->findChild<QWidget*>("pickerTime"), nullptr) << "Choose a time";
        type(QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return shownDialog() == nullptr; }));
        ASSERT_TRUE(page->working().opensAt.has_value());
        EXPECT_EQ(lagos(*page->working().opensAt).time(), c.kept);
    }
}

TEST_F(KeysInDialogsTest, TabGoesFromOptionToOptionAndThenToTheRightOnes) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    QuestionEditorPage* page = questionEditor();
    page->optionBox(0)->editor()->setFocus(Qt::MouseFocusReason);
    for (int i = 1; i < 5; ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), page->optionBox(i)->editor()) << "option " << i;
    }
    // The right option's buttons follow the fields, each reached by Tab and
    // chosen by Space; the tools buttons are never in the chain.
    for (const char* letter : {"A", "B", "C", "D", "E"}) {
        press(Qt::Key_Tab);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), QStringLiteral("right-") + letter);
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), page->findChild<QbmInput*>("explanationBox")->editor());
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    press(Qt::Key_Space);
    EXPECT_EQ(page->working().correct, "D");
    // Typed straight through, five options land in their own boxes.
    page->optionBox(0)->editor()->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Option %1").arg(i + 1));
        if (i < 4) press(Qt::Key_Tab);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(page->optionBox(i)->text(), QStringLiteral("Option %1").arg(i + 1));
}

TEST_F(KeysInDialogsTest, TheBoxesToolsOpenFromTheKeyboard) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    QuestionEditorPage* page = questionEditor();
    for (QbmInput* box : {page->optionBox(1), page->stemBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setText(QString());
        box->editor()->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(box->toolsButton()->toolTip().contains("Ctrl+M")) << box->toolsButton()->toolTip().toStdString();
        for (const QKeyCombination keys : {QKeyCombination(Qt::ControlModifier, Qt::Key_M),
                                           QKeyCombination(Qt::AltModifier, Qt::Key_Menu)}) {
            press(keys.key(), keys.keyboardModifiers());
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_EQ(popup, box->toolsMenu());
            box->toolsMenu()->close();
            settle();
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        }
        // From the menu by keys alone: the first tool goes in at the cursor.
        press(Qt::Key_M, Qt::ControlModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), box->toolsMenu());
        const QString first = box->toolsMenu()->actions().first()->text();
        QTest::keyClick(box->toolsMenu(), Qt::Key_Down);
        QTest::keyClick(box->toolsMenu(), Qt::Key_Return);
        settle();
        EXPECT_EQ(box->text(), first);
    }
    // The bar's Equation, from the menu's end by keys alone.
    QbmInput* stem = page->stemBox();
    press(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), stem->toolsMenu());
    QTest::keyClick(stem->toolsMenu(), Qt::Key_Up);
    QTest::keyClick(stem->toolsMenu(), Qt::Key_Up);
    QTest::keyClick(stem->toolsMenu(), Qt::Key_Return);
    auto* dialog = qobject_cast<EquationDialog*>(dialogShown());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(focused(), dialog->texField());
    press(Qt::Key_Escape);
}

TEST_F(KeysInDialogsTest, CtrlJReachesTheAssistantAfterADialogThatRebuiltThePage) {
    test::FakeReminderRoutes routes{env.service};
    open();
    ASSERT_FALSE(HasFatalFailure());
    auto* host = qobject_cast<TesselHost*>(app->screen());
    ASSERT_NE(host->ui(), nullptr);
    TeacherNavScope::of(shell).go(TeacherSection::reminders);
    QPushButton* add = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (add = shell->findChild<QPushButton*>("newReminderButton")) != nullptr; }));
    QTest::mouseClick(add, Qt::LeftButton);
    QDialog* dialog = dialogShown();
    ASSERT_NE(dialog, nullptr);
    // Ctrl+J while the dialog is up leaves the assistant alone.
    test::waitUntil([&] { return focused() && dialog->isAncestorOf(focused()); });
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_FALSE(host->ui()->open());
    type(QStringLiteral("Quiz"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("setReminder"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shownDialog() == nullptr; }));
    // The list is built again with the new reminder; the button that had the
    // focus went with the old one.
    ASSERT_TRUE(test::waitUntil([&] { return shell->findChild<QWidget*>("reminder") != nullptr; }));
    settle();
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(host->ui()->open());
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_FALSE(host->ui()->open());
}

} // namespace
} // namespace qb
