// The question editor's "Passage or instruction" panel and its dialog:
// joining, leaving and making a set, changing its words for every stored
// question at once, and who may.
#include "quillbrook_desktop/teacher/pages/authoring/group_panel.h"

#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qb {
namespace {

// Subject 3: questions a, b, c in set g1 (Mrs Bello's, positions 1-3) and
// d in Mr Musa's set g2.
class GroupPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        TGroup mine = test::passageGroup("g1", "The farmer sows.");
        mine.title = "The farmer";
        mine.authorId = 900;
        int position = 0;
        for (const char* uuid : {"a", "b", "c"}) {
            TQuestion q = test::teacherQuestion(uuid);
            q.group = mine;
            q.groupPosition = ++position;
            host.app->db()->takeQuestion(test::serverQuestion(q));
        }
        TGroup theirs;
        theirs.uuid = "g2";
        theirs.title = "Mr Musa's table";
        theirs.authorId = 901;
        TQuestion d = test::teacherQuestion("d");
        d.group = theirs;
        host.app->db()->takeQuestion(test::serverQuestion(d));
        host.app->notifyListeners();
    }
    QuestionEditorPage* open(const TQuestion& q, bool isNew) {
        auto* page = new QuestionEditorPage(q, isNew);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    GroupDialog* dialog() {
        GroupDialog* shown = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            for (GroupDialog* d : host.root.findChildren<GroupDialog*>())
                if (d->isVisible()) shown = d;
            return shown != nullptr;
        }));
        return shown;
    }
    static QStringList entries(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    test::TeacherViewHost host;
};

TEST_F(GroupPanelTest, ANewSetWithOnlyATitleComesFirst) {
    QuestionEditorPage* page = open(host.app->newQuestion(3), true);
    GroupPanel* panel = page->groupPanel();
    EXPECT_EQ(entries(panel->belongsBox()), QStringList({"On its own", "Mr Musa's table", "The farmer"}));
    EXPECT_FALSE(panel->wordsButton()->isVisibleTo(panel));
    EXPECT_FALSE(panel->positionLine()->isVisibleTo(panel));

    panel->newButton()->click();
    GroupDialog* d = dialog();
    // The frame holds the 620-wide dialog whole: nothing scrolls sideways.
    host.settle();
    EXPECT_EQ(d->width(), 620);
    ASSERT_NE(DialogFrame::of(d), nullptr);
    EXPECT_FALSE(DialogFrame::of(d)->findChild<QScrollArea*>("dialogScroll")->horizontalScrollBar()->isVisible());
    d->titleBox()->setText("  Comprehension: The farmer  ");
    d->useButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return page->working().group.has_value(); }));
    host.settle();
    const TGroup made = *page->working().group;
    EXPECT_EQ(made.title, "Comprehension: The farmer");
    EXPECT_FALSE(made.instruction.has_value());
    EXPECT_FALSE(made.passage.has_value());
    EXPECT_FALSE(made.authorId.has_value());
    EXPECT_TRUE(page->working().groupChanged);
    EXPECT_EQ(entries(panel->belongsBox()).mid(0, 2), QStringList({"On its own", "Comprehension: The farmer"}));
    EXPECT_EQ(panel->belongsBox()->currentIndex(), 1);
    // A set made here may have its words changed by whoever made it.
    EXPECT_TRUE(panel->wordsButton()->isVisibleTo(panel));
    EXPECT_EQ(panel->positionLine()->text(), "its questions keep their order");

    // "Use it" with everything blank leaves the set as it was.
    panel->wordsButton()->click();
    d = dialog();
    d->titleBox()->clear();
    d->useButton()->click();
    host.settle();
    EXPECT_EQ(page->working().group->title, "Comprehension: The farmer");
}

TEST_F(GroupPanelTest, ChoosingSetsTheFlagAndClearsThePosition) {
    QuestionEditorPage* page = open(*host.app->question("b"), false);
    GroupPanel* panel = page->groupPanel();
    EXPECT_EQ(panel->positionLine()->text(), "Question 2 of its set · its questions keep their order");
    EXPECT_EQ(panel->belongsBox()->currentText(), "The farmer");

    // The same set again still counts as a choice.
    panel->choose(panel->belongsBox()->currentIndex());
    host.settle();
    EXPECT_TRUE(page->working().groupChanged);
    EXPECT_FALSE(page->working().groupPosition.has_value());
    EXPECT_EQ(panel->positionLine()->text(), "its questions keep their order");

    panel->choose(0);
    host.settle();
    EXPECT_FALSE(page->working().group.has_value());
    EXPECT_FALSE(panel->positionLine()->isVisibleTo(panel));
    EXPECT_FALSE(panel->wordsButton()->isVisibleTo(panel));
}

TEST_F(GroupPanelTest, AnotherTeachersSetHasNoChangeItsWords) {
    QuestionEditorPage* page = open(*host.app->question("a"), false);
    GroupPanel* panel = page->groupPanel();
    EXPECT_TRUE(panel->wordsButton()->isVisibleTo(panel));
    panel->choose(panel->belongsBox()->findText("Mr Musa's table"));
    host.settle();
    EXPECT_EQ(page->working().group->uuid, "g2");
    EXPECT_FALSE(panel->wordsButton()->isVisibleTo(panel));
}

TEST_F(GroupPanelTest, ChangeItsWordsRewritesEveryStoredQuestionAtOnce) {
    QuestionEditorPage* page = open(*host.app->question("a"), false);
    GroupPanel* panel = page->groupPanel();
    panel->wordsButton()->click();
    GroupDialog* d = dialog();
    EXPECT_EQ(d->titleBox()->text(), "The farmer");
    d->instructionBox()->setText("Answer {questions}.");
    d->passageBox()->setText("   ");
    d->shuffleSwitch()->setChecked(true);
    d->useButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return page->working().group->shuffleWithin; }));
    EXPECT_EQ(page->working().groupPosition, 1);
    EXPECT_FALSE(page->working().group->passage.has_value());
    // Left without saving: the stored questions have the words all the same.
    host.stack->pop();
    host.settle();
    for (const char* uuid : {"a", "b", "c"}) {
        const TGroup stored = *host.app->question(uuid)->group;
        EXPECT_EQ(stored.instruction, "Answer {questions}.") << uuid;
        EXPECT_FALSE(stored.passage.has_value()) << uuid;
        EXPECT_TRUE(stored.shuffleWithin) << uuid;
    }
    EXPECT_FALSE(host.app->question("d")->group->shuffleWithin);
}

TEST_F(GroupPanelTest, CancelGivesNothing) {
    QuestionEditorPage* page = open(host.app->newQuestion(3), true);
    page->groupPanel()->newButton()->click();
    GroupDialog* d = dialog();
    d->titleBox()->setText("Something");
    d->cancelButton()->click();
    host.settle();
    EXPECT_FALSE(page->working().group.has_value());
    EXPECT_FALSE(page->working().groupChanged);
}

} // namespace
} // namespace qb
