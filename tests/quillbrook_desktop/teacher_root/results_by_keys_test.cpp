// The Results section with the keyboard alone, and its list and the sidebar
// at the window sizes a teacher's laptop has.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/results/assessment_list.h"
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qb {
namespace {

class ResultsByKeysTest : public test::TeacherRootTest {
protected:
    static QWidget* focused() { return QApplication::focusWidget(); }
    void press(Qt::Key key) {
        QTest::keyClick(focused() ? focused() : window, key);
        settle();
    }
    ResultsPage* results() {
        shell->nav().go(TeacherSection::results);
        settle();
        return shell->findChild<ResultsPage*>();
    }
    AssessmentList* list() const { return shell->findChild<AssessmentList*>(QStringLiteral("assessmentList")); }
};

TEST_F(ResultsByKeysTest, TabReachesTheListTheArrowsMoveAndEnterOpensTheOneInTheRing) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    storeSatTests({QStringLiteral("Week 3 test"), QStringLiteral("Week 2 test"), QStringLiteral("Week 1 test")});
    ResultsPage* page = results();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->results()->assessment().uuid, "a0");

    // From the sidebar's Results item, Tab goes on until the list has it.
    shell->findChild<SidebarItem*>(QStringLiteral("teacher-Results"))->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40 && focused() != list(); ++i) press(Qt::Key_Tab);
    ASSERT_EQ(focused(), list()) << "Tab never landed on the list of assessments";

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(page->results()->assessment().uuid, "a0") << "the arrows move the ring, not the results";
    press(Qt::Key_Return);
    EXPECT_EQ(page->remembered(), "a2");
    EXPECT_EQ(page->results()->assessment().uuid, "a2");
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->chosen(), 2) << "the one opened is shown as chosen";
    EXPECT_EQ(focused(), list()) << "the keys stay in the list after opening";

    press(Qt::Key_Up);
    press(Qt::Key_Space);
    EXPECT_EQ(page->results()->assessment().uuid, "a1");
    EXPECT_EQ(focused(), list());
    press(Qt::Key_Home);
    press(Qt::Key_Return);
    EXPECT_EQ(page->results()->assessment().uuid, "a0");
}

TEST_F(ResultsByKeysTest, ABoxFarDownIsScrolledIntoSightAsTheRingReachesIt) {
    open({1280, 700});
    ASSERT_FALSE(HasFatalFailure());
    QStringList titles;
    for (int i = 0; i < 30; ++i) titles << QStringLiteral("Test %1").arg(30 - i);
    storeSatTests(titles);
    ResultsPage* page = results();
    ASSERT_NE(page, nullptr);
    AssessmentList* boxes = list();
    ASSERT_NE(boxes, nullptr);
    boxes->setFocus(Qt::TabFocusReason);
    settle();
    auto* scroll = qobject_cast<QScrollArea*>(boxes->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    press(Qt::Key_End);
    press(Qt::Key_Return);
    EXPECT_EQ(page->results()->assessment().uuid, "a29");
    boxes = list();
    const QRect last = boxes->boxRect(29);
    const QRect seen(boxes->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
    EXPECT_TRUE(seen.contains(last)) << "the chosen box is out of sight";
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(ResultsByKeysTest, AtTheNarrowWidthTwoTestsOfOneClassKeepTheEndsThatTellThemApart) {
    open({1024, 700});
    ASSERT_FALSE(HasFatalFailure());
    storeSatTests({QStringLiteral("SS2 Chemistry week 4: acids, bases and salts"),
              QStringLiteral("SS2 Chemistry week 3: acids, bases and salts (retake)")});
    ASSERT_NE(results(), nullptr);
    AssessmentList* boxes = list();
    ASSERT_NE(boxes, nullptr);
    const QString first = boxes->shownTitle(0);
    const QString second = boxes->shownTitle(1);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.endsWith(QStringLiteral("(retake)"))) << second.toStdString();
    EXPECT_TRUE(first.startsWith(QStringLiteral("SS2"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("week 4")) && second.contains(QStringLiteral("week 3")))
        << first.toStdString() << " | " << second.toStdString();
}

// Every item of the sidebar, Reports and Settings too, is in sight in a
// 1280 x 800 window without scrolling the sidebar.
TEST_F(ResultsByKeysTest, TheSidebarFitsAWindow800High) {
    open({1280, 800});
    ASSERT_FALSE(HasFatalFailure());
    const QList<SidebarItem*> items = shell->findChildren<SidebarItem*>();
    ASSERT_GE(items.size(), 12);
    for (SidebarItem* item : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        QWidget* viewport = item->parentWidget();
        while (viewport && !qobject_cast<QScrollArea*>(viewport->parentWidget())) viewport = viewport->parentWidget();
        ASSERT_NE(viewport, nullptr);
        const QRect at(item->mapTo(viewport, QPoint(0, 0)), item->size());
        EXPECT_TRUE(viewport->rect().contains(at)) << "below the fold at " << at.top() << " of " << viewport->height();
    }
}

} // namespace
} // namespace qb
