// What the teacher's window says when it refuses something, and that it
// shows the place the refusal is about.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace qb {
namespace {

class ToldAndShownTest : public test::TeacherRootTest {};

// A note with a file and no "Whose is it?" is refused in words about a
// note, and the form scrolls to the choice it needs, far below the title.
TEST_F(ToldAndShownTest, ANoteWithAFileIsRefusedAsANoteAndTheRightsComeIntoSight) {
    open({1280, 800});
    ASSERT_FALSE(HasFatalFailure());
    storeOneClass();
    chooseNextFile(QStringLiteral("mole.pdf"));

    shell->nav().go(TeacherSection::materials);
    settle();
    auto* write = shell->findChild<QPushButton*>(QStringLiteral("writeNote"));
    ASSERT_NE(write, nullptr);
    QTest::mouseClick(write, Qt::LeftButton);
    settle();
    auto* page = qobject_cast<MaterialEditorPage*>(top());
    ASSERT_NE(page, nullptr);
    page->titleBox()->setText(QStringLiteral("The mole: summary notes"));
    auto* klass = page->findChild<ChoiceChip*>(QStringLiteral("class-3"));
    ASSERT_NE(klass, nullptr);
    QTest::mouseClick(klass, Qt::LeftButton);
    settle();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("fileButton")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page->chosenFile().has_value(); }));
    settle();
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("materialScroll"));
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(page->titleBox()); // at the top, as the teacher started
    settle();
    auto* rights = page->findChild<QWidget*>(QStringLiteral("rightsSection"));
    ASSERT_NE(rights, nullptr);

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("publishButton")), Qt::LeftButton);
    settle();
    auto* error = page->findChild<StyledLabel*>(QStringLiteral("errorLine"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "Say whose this note is before sharing it.");
    ASSERT_TRUE(test::waitUntil([&] {
        const QRect at(rights->mapTo(scroll->viewport(), QPoint(0, 0)), rights->size());
        return scroll->viewport()->rect().contains(at);
    })) << "the \"Whose is it?\" choice stays out of sight";

    page->findChild<QRadioButton*>(QStringLiteral("rights-own"))->click();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("publishButton")), Qt::LeftButton);
    settle();
    EXPECT_NE(top(), page) << "saved once the rights are said";
}

} // namespace
} // namespace qb
