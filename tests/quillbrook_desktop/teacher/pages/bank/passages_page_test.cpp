// The passages page offscreen: subjects with chips only for two or more,
// groups found through their listed questions, the counts, the shown
// instruction and "Add a question to it".
#include "quillbrook_desktop/teacher/pages/bank/passages_page.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace qb {
namespace {

class PassagesPageTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    void take(TQuestion q, const TGroup& group, qint64 position, const QString& status = "approved") {
        q.group = group;
        q.groupPosition = position;
        q.status = status;
        host.app->db()->takeQuestion(test::serverQuestion(q));
    }
    PassagesPage* open() {
        host.app->notifyListeners();
        host.settle();
        return host.put(new PassagesPage);
    }
    static QStringList labels(PassagesPage* page) {
        QStringList out;
        for (GroupCard* card : page->cards()) out << card->group().label();
        return out;
    }
    test::TeacherViewHost host;
};

TEST_F(PassagesPageTest, OneSubjectNoChipsAndRetiredGroupsUnlisted) {
    TGroup story = test::passageGroup("g1", QString(2000, QLatin1Char('x')));
    story.title = "The river";
    take(test::teacherQuestion("a"), story, 2);
    take(test::teacherQuestion("b"), story, 1, "retired");
    TGroup gone;
    gone.uuid = "g2";
    gone.title = "Gone";
    take(test::teacherQuestion("c"), gone, 1, "retired");
    PassagesPage* page = open();
    EXPECT_TRUE(page->findChildren<ChoiceChip*>("subjectChip").isEmpty());
    ASSERT_EQ(labels(page), QStringList{"The river"});
    GroupCard* card = page->cards().first();
    // The retired question is counted and shown, in position order.
    EXPECT_EQ(card->countLabel()->text(), "2 QUESTIONS, IN ORDER");
    ASSERT_EQ(card->questions().size(), 2);
    EXPECT_EQ(card->questions().first().uuid, "b");
    EXPECT_EQ(card->findChild<QbmView*>("groupInstruction")->markup(),
              "*Read the passage and answer the questions that follow.*");
    ASSERT_NE(card->passageBox(), nullptr);
    EXPECT_LE(card->passageBox()->height(), GroupCard::kPassageHeight);
}

TEST_F(PassagesPageTest, TwoSubjectsChipsAndTheSingular) {
    TGroup maths = test::passageGroup("g1");
    maths.title = "Graphs";
    take(test::teacherQuestion("a"), maths, 1);
    TGroup english;
    english.uuid = "g2";
    english.instruction = "Choose the word nearest in meaning.";
    take(test::teacherQuestion("b", 5), english, 1);
    take(test::teacherQuestion("c", 5), english, 2);
    PassagesPage* page = open();
    QStringList chipTexts;
    for (ChoiceChip* chip : page->findChildren<ChoiceChip*>("subjectChip")) chipTexts << chip->text();
    EXPECT_EQ(chipTexts, QStringList({"All subjects", "English", "Mathematics"}));
    EXPECT_EQ(labels(page), QStringList({"Choose the word nearest in meaning.", "Graphs"}));
    EXPECT_EQ(page->cards().at(1)->countLabel()->text(), "1 QUESTION, IN ORDER");
    page->findChildren<ChoiceChip*>("subjectChip").at(2)->click();
    host.settle();
    EXPECT_EQ(labels(page), QStringList{"Graphs"});
}

TEST_F(PassagesPageTest, AddAQuestionToItAndNothingYet) {
    EXPECT_EQ(open()->findChild<StyledLabel*>("emptyText")->text(), "No passages or instructions yet.");
    TGroup group = test::passageGroup("g1");
    take(test::teacherQuestion("a", 5), group, 1);
    std::optional<TQuestion> opened;
    setQuestionEditor([&](const TQuestion& q, bool isNew) {
        EXPECT_TRUE(isNew);
        opened = q;
        return new QWidget;
    });
    PassagesPage* page = open();
    page->cards().first()->findChild<QPushButton*>("addToGroup")->click();
    host.settle();
    setQuestionEditor({});
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->subjectId, 5);
    ASSERT_TRUE(opened->group.has_value());
    EXPECT_EQ(opened->group->uuid, "g1");
    EXPECT_TRUE(opened->groupChanged);
    EXPECT_FALSE(host.app->question(opened->uuid).has_value());
}

} // namespace
} // namespace qb
