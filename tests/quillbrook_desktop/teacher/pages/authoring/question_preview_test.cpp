// The question editor's preview and its layout, offscreen: what students
// will see as the form changes, the problems under it, and the topic box's
// suggestions.
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_preview.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/pages/authoring/test_pictures.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QBuffer>
#include <QCompleter>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

class QuestionPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    QuestionEditorPage* open(const TQuestion& q, bool isNew = false) {
        page = new QuestionEditorPage(q, isNew);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    QuestionPreview* preview() const { return page->preview(); }
    bool shown(const char* name) const { return preview()->findChild<QWidget*>(name)->isVisibleTo(preview()); }
    QStringList optionRows() const {
        QStringList out;
        for (QWidget* row : preview()->findChildren<QWidget*>())
            if (row->objectName().startsWith("previewOption-") && row->isVisibleTo(preview()))
                out << row->objectName().mid(14);
        return out;
    }
    QStringList problems() const {
        QStringList out;
        for (StyledLabel* line : preview()->findChildren<StyledLabel*>("problemText")) out << line->text();
        return out;
    }
    QString answerBox() const { return preview()->findChild<StyledLabel*>("previewAnswer")->text(); }
    QRgb pictureCentre() const {
        QWidget* picture = preview()->findChild<QWidget*>("previewPicture");
        const QImage shot = picture->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2);
    }

    test::TeacherViewHost host;
    QuestionEditorPage* page = nullptr;
};

TEST_F(QuestionPreviewTest, AnEmptyObjectiveQuestionShowsThePlaceholderAndWhatIsMissing) {
    open(host.app->newQuestion(3), true);
    EXPECT_TRUE(page->sideBySide()); // the host window is 1280 wide
    EXPECT_EQ(preview()->stemView()->markup(), "*Your question shows here.*");
    EXPECT_TRUE(optionRows().isEmpty());
    EXPECT_FALSE(shown("answerBox"));
    EXPECT_FALSE(shown("previewPicture"));
    EXPECT_EQ(problems(), (QStringList{"Write the question.", "Give at least four options.", "Mark the right option."}));

    // Options in A, B, C and E only, C right: four rows, and ready once
    // there is a question.
    page->stemBox()->setText("Which is a noble gas?");
    for (const auto& [i, text] : {std::pair{0, "Neon"}, {1, "Iron"}, {2, "Argon"}, {4, "Tin"}}) page->optionBox(i)->setText(text);
    page->findChild<QAbstractButton*>("right-C")->click();
    host.settle();
    EXPECT_EQ(preview()->stemView()->markup(), "Which is a noble gas?");
    EXPECT_EQ(optionRows(), (QStringList{"A", "B", "C", "E"}));
    EXPECT_EQ(problems(), QStringList{"Ready for assessments"});
    EXPECT_EQ(preview()->findChild<QWidget*>("previewOption-E")->findChild<QbmView*>("optionText")->markup(), "Tin");
}

TEST_F(QuestionPreviewTest, WrittenAnswersShowTheirBox) {
    struct Case {
        QString type;
        QString marks;
        QString answers;
        QString shown;
    };
    const Case cases[] = {
        {"theory", "1", "", "The student writes here \u00b7 1 mark"},
        {"theory", "5", "", "The student writes here \u00b7 5 marks"},
        {"gap", "5", " H2O \n\nwater", "Accepted: H2O, water"},
        {"gap", "5", "", "The student types here"},
    };
    open(host.app->newQuestion(3), true);
    for (const Case& c : cases) {
        page->findChild<QPushButton*>("kind-" + c.type)->click();
        page->marksBox()->setText(c.marks);
        page->answersBox()->setText(c.answers);
        host.settle();
        EXPECT_TRUE(shown("answerBox")) << c.shown.toStdString();
        EXPECT_EQ(answerBox(), c.shown);
        EXPECT_EQ(preview()->findChild<QWidget*>("answerBox")->height(), c.type == "theory" ? 120 : 52);
        EXPECT_TRUE(optionRows().isEmpty());
    }
}

TEST_F(QuestionPreviewTest, APassageAndItsInstructionStandAboveTheQuestion) {
    TQuestion q = test::teacherQuestion("q1");
    TGroup group = test::passageGroup("g1", "The rain fell all night.");
    group.instruction = "Read the passage and answer {questions}.";
    q.group = group;
    q.explanation = "Because it rained.";
    host.app->saveQuestion(q);
    open(*host.app->question("q1"));
    EXPECT_TRUE(shown("instructionBox"));
    EXPECT_EQ(preview()->instructionView()->markup(), "*Read the passage and answer the questions that follow.*");
    EXPECT_TRUE(shown("passageBox"));
    EXPECT_EQ(preview()->passageView()->markup(), "The rain fell all night.");
    EXPECT_TRUE(shown("explanationBox"));

    // Only a passage: no instruction box.
    q.uuid = "q2";
    q.group->instruction.reset();
    host.app->saveQuestion(q);
    open(*host.app->question("q2"));
    EXPECT_FALSE(shown("instructionBox"));
    EXPECT_TRUE(shown("passageBox"));
}

TEST_F(QuestionPreviewTest, ThePictureFollowsTheEditorBeforeSaving) {
    TQuestion q = test::teacherQuestion("q1");
    q.imageKey = "k1";
    q.stem = "![Map](asset:k1)\n\nWhich river?";
    host.app->db()->takeQuestion(test::serverQuestion(q, test::pngOf(Qt::blue)));
    open(*host.app->question("q1"));
    EXPECT_EQ(preview()->stemView()->markup(), "Which river?"); // the stored picture's line is not shown twice
    ASSERT_TRUE(shown("previewPicture"));
    EXPECT_EQ(pictureCentre(), QColor(Qt::blue).rgb());

    page->takePicture(test::pngOf(Qt::red));
    host.settle();
    EXPECT_EQ(pictureCentre(), QColor(Qt::red).rgb());

    page->findChild<QPushButton*>("removePicture")->click();
    host.settle();
    EXPECT_FALSE(shown("previewPicture"));
}

TEST_F(QuestionPreviewTest, NarrowPagesStackThePreviewUnderTheForm) {
    open(host.app->newQuestion(3), true);
    auto* formColumn = page->findChild<QScrollArea*>("formColumn");
    auto* previewColumn = page->findChild<QScrollArea*>("previewColumn");
    EXPECT_TRUE(previewColumn->widget()->isAncestorOf(preview()));
    host.stack->resize(1000, 800);
    host.settle();
    EXPECT_FALSE(page->sideBySide());
    EXPECT_FALSE(previewColumn->isVisibleTo(page));
    EXPECT_TRUE(formColumn->widget()->isAncestorOf(preview()));
    EXPECT_TRUE(preview()->isVisibleTo(page));
    host.stack->resize(1051, 800);
    host.settle();
    EXPECT_TRUE(page->sideBySide());
    EXPECT_TRUE(previewColumn->widget()->isAncestorOf(preview()));
    // Typing still reaches the preview after the move.
    QTest::keyClicks(page->stemBox()->editor(), "Moved?");
    host.settle();
    EXPECT_EQ(preview()->stemView()->markup(), "Moved?");
}

TEST_F(QuestionPreviewTest, TheTopicBoxSuggestsTheSubjectsTopics) {
    Json roster = test::TeacherViewHost::rosterJson();
    roster["topics"] = Json::array({Json{{"subject_id", 3}, {"name", "Bonding"}}, Json{{"subject_id", 3}, {"name", "Acids"}},
                                    Json{{"subject_id", 5}, {"name", "Bonds of English"}}});
    host.app->db()->setJson("roster", roster);
    open(host.app->newQuestion(3), true);
    page->topicBox()->setFocus();
    page->topicBox()->clear();
    QTest::keyClicks(page->topicBox(), "bo");
    EXPECT_EQ(page->topicsOffered(), QStringList{"Bonding"});
    QTest::keyClicks(page->topicBox(), "x");
    EXPECT_TRUE(page->topicsOffered().isEmpty());
    page->topicBox()->clear();
    QTest::keyClicks(page->topicBox(), "a");
    EXPECT_EQ(page->topicsOffered(), (QStringList{"Acids"}));
    // Choosing one puts it in the box, which the save collects.
    emit page->topicBox()->completer()->activated("Acids");
    page->stemBox()->setText("What turns litmus red?");
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(host.app->questions(3).first().topic, "Acids");
}

} // namespace
} // namespace qb
