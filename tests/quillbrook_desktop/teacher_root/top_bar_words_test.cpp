// The teacher's top bar at the window's sizes: the greeting keeps all its
// words, and the date beside it shows whole or gives way.
#include "teacher_root.h"

#include "quillbrook_desktop/theme/styled_label.h"

namespace qb {
namespace {

class TopBarWordsTest : public test::TeacherRootTest {};

TEST_F(TopBarWordsTest, TheGreetingKeepsItsWordsAndTheDateGivesWay) {
    open({1024, 700});
    ASSERT_FALSE(HasFatalFailure());
    auto* title = window->findChild<StyledLabel*>("teacherTitle");
    auto* date = window->findChild<StyledLabel*>("teacherSubtitle");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(title->text().startsWith("Good ")) << title->text().toStdString();
    for (const int width : {1024, 1100, 1180, 1280, 1600}) {
        window->resize(width, 700);
        settle();
        EXPECT_GE(title->width(), title->sizeHint().width()) << width << ": " << title->text().toStdString();
        if (date->isVisible()) {
            EXPECT_GE(date->width(), date->sizeHint().width()) << width << ": the date is cut";
            EXPECT_GE(date->x(), title->geometry().right()) << width;
        }
    }
    window->resize(1600, 700);
    settle();
    EXPECT_TRUE(date->isVisible()) << "room enough for both";
}

} // namespace
} // namespace qb
