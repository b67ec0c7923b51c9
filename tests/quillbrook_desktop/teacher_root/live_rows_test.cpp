// The Live section in the teacher's window: a word sent to every screen
// changes the line under the word box, and nothing under the pointer moves.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/live/live_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/fake_live_routes.h"

#include <QLineEdit>
#include <QTest>

namespace qb {
namespace {

class LiveRowsTest : public test::TeacherRootTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(LiveRowsTest, TheRowsStayStillWhenAWordIsSent) {
    test::FakeLiveRoutes live(env.service);
    live.addExam(Json{{"uuid", "B"}, {"title", "English test"}, {"subject", "English"}, {"for", "SS2 Gold"},
                      {"writing", 2}, {"handed_in", 0}, {"status", "open"}});
    live.rows("B") = Json::array({Json{{"student_id", 11}, {"name", "Ada Obi"}, {"status", "writing"}, {"connected", true}},
                                  Json{{"student_id", 12}, {"name", "Bola Ade"}, {"status", "writing"}, {"connected", true}}});
    open(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    shell->nav().go(TeacherSection::live);
    settle();
    auto* page = shell->findChild<LivePage*>();
    ASSERT_NE(page, nullptr);
    const auto rowTops = [&] {
        QList<int> tops;
        for (auto* name : page->findChildren<StyledLabel*>(QStringLiteral("candidateName")))
            if (name->isVisible()) tops << name->mapTo(window, QPoint(0, 0)).y();
        return tops;
    };
    ASSERT_TRUE(test::waitUntil([&] { return !page->busy() && rowTops().size() == 2; }));
    settle();
    const QList<int> before = rowTops();

    auto* box = page->findChild<QLineEdit*>(QStringLiteral("noticeBox"));
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, QStringLiteral("Question 7: read kg as g"));
    QTest::keyClick(box, Qt::Key_Return);
    auto* line = page->findChild<StyledLabel*>(QStringLiteral("noticesLine"));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !page->busy() && line->text().contains(QStringLiteral("Question 7")); }));
    settle();
    EXPECT_EQ(rowTops(), before) << "the rows moved when the word was sent";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LiveRowsTest, ::testing::Values(QSize(1280, 800), QSize(1024, 700)));

} // namespace
} // namespace qb
