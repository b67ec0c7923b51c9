// The question list of the assessment editor: picture lines, the lines'
// words, moving with the gap rule and paper order, taking out, and a list
// that may not change.
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_section.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(QuestionSectionRulesTest, PictureLinesAreTakenOut) {
    struct Case {
        const char* markup;
        const char* text;
    };
    for (const Case& c : {Case{"![A map](asset:map_1.png)\nWhich river?", "Which river?"},
                          Case{"Look:\n  \t![](asset:a-b.c)  \r\nThen answer.", "Look:\nThen answer."},
                          Case{"![only](asset:x)", ""},
                          Case{"See ![inline](asset:x) here", "See ![inline](asset:x) here"},
                          Case{"![web](https://x.test/p.png)\nQ", "![web](https://x.test/p.png)\nQ"},
                          Case{"![bad key](asset:a b)\nQ", "![bad key](asset:a b)\nQ"}})
        EXPECT_EQ(withoutPictureLines(c.markup), QString::fromUtf8(c.text)) << c.markup;
}

TEST(QuestionSectionRulesTest, ADropLandsBeforeTheGap) {
    const QList<QuestionRef> refs{QuestionRef::ofId(1), QuestionRef::ofId(2), QuestionRef::ofId(3), QuestionRef::ofId(4)};
    const auto ids = [](const QList<QuestionRef>& list) {
        QList<qint64> out;
        for (const QuestionRef& r : list) out << *r.id;
        return out;
    };
    struct Case {
        int from;
        int gap;
        QList<qint64> order;
    };
    for (const Case& c : {Case{0, 2, {2, 1, 3, 4}}, Case{0, 4, {2, 3, 4, 1}}, Case{3, 0, {4, 1, 2, 3}},
                          Case{2, 2, {1, 2, 3, 4}}, Case{2, 3, {1, 2, 3, 4}}, Case{1, 9, {1, 2, 3, 4}}})
        EXPECT_EQ(ids(movedQuestion(refs, c.from, c.gap)), c.order) << c.from << "->" << c.gap;
}

class QuestionSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        TQuestion objective = test::teacherQuestion("obj");
        objective.status = "approved";
        host.app->db()->takeQuestion(test::serverQuestion(objective));
        TQuestion theory = test::theoryQuestion("th", 5);
        theory.stem = "![Leaf](asset:leaf.png)\n";
        host.app->saveQuestion(theory);
        a = test::teacherAssessment("t1");
        a.authorId = 900;
        a.questions = {QuestionRef::ofUuid("obj"), QuestionRef::ofId(7), QuestionRef::ofUuid("gone"),
                       QuestionRef::ofUuid("th")};
    }
    AssessmentEditorPage* open(const TAssessment& assessment) {
        auto* page = new AssessmentEditorPage(assessment, false);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    static QStringList texts(QWidget* page, const char* name) {
        QStringList out;
        for (StyledLabel* label : page->findChildren<StyledLabel*>(name)) out << label->text();
        return out;
    }

    test::TeacherViewHost host;
    TAssessment a;
};

TEST_F(QuestionSectionTest, EachLineSaysWhatItIs) {
    const QList<QuestionLineData> lines = questionLines(*host.app, a);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].source, "Bank \u00b7 You");
    EXPECT_EQ(lines[0].answer, "A is right");
    EXPECT_FALSE(lines[0].draft);
    // No pack here: the past question is missing, from "Quillbrook", no answer.
    EXPECT_TRUE(lines[1].missing);
    EXPECT_EQ(lines[1].source, "Quillbrook");
    EXPECT_EQ(lines[1].answer, std::nullopt);
    EXPECT_TRUE(lines[2].missing);
    EXPECT_EQ(lines[2].source, "Bank \u00b7 ");
    EXPECT_EQ(lines[3].answer, "Theory \u00b7 5 marks");

    AssessmentEditorPage* page = open(a);
    QWidget* section = page->questionSection();
    EXPECT_EQ(texts(section, "questionCount"), QStringList{"Questions \u00b7 4"});
    EXPECT_EQ(texts(section, "missingText").size(), 2);
    EXPECT_EQ(section->findChildren<QPushButton*>("removeButton").size(), 4);
    EXPECT_EQ(section->findChildren<QWidget*>("dragHandle").size(), 4);
    EXPECT_EQ(texts(section, "theoryNote").size(), 1);
    EXPECT_NE(section->findChild<QPushButton*>("previewButton"), nullptr);
    EXPECT_NE(section->findChild<QPushButton*>("writeNew"), nullptr);
    QStringList shown;
    for (QbmView* view : section->findChildren<QbmView*>("questionText")) shown << view->markup();
    EXPECT_EQ(shown.last(), "*No question text yet*");
}

// A line's text is cut off below two lines, but a display formula that
// starts above the cut shows whole, denominator and all; long words are
// still cut.
TEST_F(QuestionSectionTest, ADisplayFormulaIsNotCutThrough) {
    TQuestion maths = test::teacherQuestion("maths");
    maths.stem = "Evaluate $$\\left(\\frac{1}{2}\\right)^{-3}$$";
    host.app->saveQuestion(maths);
    TQuestion wordy = test::teacherQuestion("wordy");
    wordy.stem = QString("Read the passage again and answer. ").repeated(12);
    host.app->saveQuestion(wordy);
    a.questions = {QuestionRef::ofUuid("maths"), QuestionRef::ofUuid("wordy")};
    AssessmentEditorPage* page = open(a);
    const QList<QbmView*> views = page->questionSection()->findChildren<QbmView*>("questionText");
    ASSERT_EQ(views.size(), 2);
    const QbmLayout& formula = views[0]->layoutAt(views[0]->width());
    qreal bottom = 0;
    for (const QbmFragment& f : formula.fragments)
        if (f.kind == QbmFragment::Kind::Math) bottom = std::max(bottom, f.rect.bottom());
    ASSERT_GT(bottom, 48);
    EXPECT_GE(views[0]->height(), int(bottom));
    EXPECT_EQ(views[1]->height(), 48);
}

TEST_F(QuestionSectionTest, ATheoryQuestionDraggedFirstGoesBackLast) {
    a.questions = {QuestionRef::ofUuid("obj"), QuestionRef::ofId(7), QuestionRef::ofUuid("th")};
    AssessmentEditorPage* page = open(a);
    auto* lines = page->questionSection()->findChild<QuestionLines*>("questionLines");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->gapAt(-5), 0);
    lines->dropAt(2, -5);
    host.settle();
    EXPECT_EQ(page->working().questions, a.questions);
    EXPECT_TRUE(page->changed());

    lines = page->questionSection()->findChild<QuestionLines*>("questionLines");
    lines->dropAt(0, lines->height() + 5); // the first objective to the end: before the theory again
    host.settle();
    EXPECT_EQ(page->working().questions,
              (QList<QuestionRef>{QuestionRef::ofId(7), QuestionRef::ofUuid("obj"), QuestionRef::ofUuid("th")}));

    page->questionSection()->findChildren<QPushButton*>("removeButton").first()->click();
    host.settle();
    EXPECT_EQ(page->working().questions, (QList<QuestionRef>{QuestionRef::ofUuid("obj"), QuestionRef::ofUuid("th")}));
}

TEST_F(QuestionSectionTest, ALockedListOffersNothing) {
    a.locked = true;
    AssessmentEditorPage* page = open(a);
    QWidget* section = page->questionSection();
    EXPECT_EQ(section->findChildren<QWidget*>("dragHandle").size(), 0);
    EXPECT_EQ(section->findChildren<QPushButton*>("removeButton").size(), 0);
    EXPECT_EQ(texts(section, "theoryNote").size(), 0);
    EXPECT_EQ(section->findChild<QWidget*>("addButtons"), nullptr);
    EXPECT_NE(section->findChild<QWidget*>("lockedChip"), nullptr);
    section->findChild<QuestionLines*>("questionLines")->dropAt(3, -5);
    host.settle();
    EXPECT_EQ(page->working().questions, a.questions);
    EXPECT_FALSE(page->changed());

    a.locked = false;
    a.questions.clear();
    page = open(a);
    EXPECT_EQ(page->questionSection()->findChild<QPushButton*>("previewButton"), nullptr);
    EXPECT_EQ(texts(page->questionSection(), "noQuestions"),
              QStringList{"No questions yet. Add some from the school's bank, Quillbrook past questions, or write new ones."});
}

} // namespace
} // namespace qb
