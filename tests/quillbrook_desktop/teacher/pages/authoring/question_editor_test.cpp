// The question editor page offscreen: a new question, saving (also "Save
// and write another"), pictures, retiring and another teacher's question.
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"

#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/pages/authoring/test_pictures.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

class QuestionEditorTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    void TearDown() override { FileChooser::setChooser({}); }
    QuestionEditorPage* open(const TQuestion& q, bool isNew, QuestionEditorPage::Setup setup = {}) {
        auto* page = new QuestionEditorPage(q, isNew, std::move(setup));
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    QStringList toasts() const { return host.toasts(); }
    test::TeacherViewHost host;
};

TEST_F(QuestionEditorTest, ANewQuestionOpensAsAnObjectiveOneAndSavesAsADraft) {
    TQuestion fresh = host.app->newQuestion(0);
    QuestionEditorPage* page = open(fresh, true);
    EXPECT_EQ(page->working().subjectId, 3); // the school's first subject, at the first build
    EXPECT_EQ(page->working().type, "single_choice");
    EXPECT_EQ(page->marksBox()->text(), "5");
    EXPECT_EQ(page->findChild<StyledLabel*>("editorTitle")->text(), "Write a question");
    EXPECT_EQ(page->findChild<StyledLabel*>("problemsLine")->text(),
              "Still a draft: Write the question. Give at least four options. Mark the right option.");
    EXPECT_NE(page->findChild<QPushButton*>("saveAnotherButton"), nullptr);
    EXPECT_EQ(page->findChild<QPushButton*>("retireButton"), nullptr);

    page->findChild<QPushButton*>("kind-theory")->click();
    host.settle();
    page->stemBox()->setText("Explain osmosis.");
    page->marksBox()->setText("250");
    host.settle();
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    const std::optional<TQuestion> saved = host.app->question(fresh.uuid);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->marks, 100);
    EXPECT_EQ(saved->type, "theory");
    EXPECT_EQ(host.stack->depth(), 1);
    EXPECT_TRUE(toasts().contains("Saved to the bank. It goes up at the next sync."));
}

TEST_F(QuestionEditorTest, SaveAndWriteAnotherHandsEverySavedQuestionOn) {
    QStringList saved;
    QuestionEditorPage::Setup setup{std::nullopt, QString("Goes into the bank and into Week 4."),
                                    [&](const TQuestion& q) { saved << q.uuid; }};
    TQuestion first = host.app->newQuestion(3);
    first.topic = "Cells";
    QuestionEditorPage* page = open(first, true, setup);
    EXPECT_EQ(page->findChild<StyledLabel*>("editorTitle")->text(), "Change a question");
    page->findChild<QPushButton*>("saveAnotherButton")->click();
    host.settle();
    auto* next = qobject_cast<QuestionEditorPage*>(host.stack->top());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->working().uuid, first.uuid);
    EXPECT_EQ(next->working().topic, "Cells");
    EXPECT_TRUE(toasts().contains("Saved as a draft and added to the assessment: Write the question. Give at least four "
                                  "options. Mark the right option."));
    next->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(saved, (QStringList{first.uuid, next->working().uuid}));
}

TEST_F(QuestionEditorTest, PicturesAreCheckedAndTheStoredOneCanBeRemoved) {
    TQuestion q = test::teacherQuestion("q1");
    q.imageKey = "k1";
    q.stem = "![Map](asset:k1)\n\nWhich river?";
    host.app->db()->takeQuestion(test::serverQuestion(q, test::pngOf()));
    QuestionEditorPage* page = open(*host.app->question("q1"), false);
    EXPECT_EQ(page->stemBox()->text(), "Which river?");
    EXPECT_EQ(page->findChild<QPushButton*>("pictureButton")->text(), "Change the picture");

    QTemporaryDir dir;
    const QString path = dir.filePath("notes.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    FileChooser::setChooser([path](QWidget*, FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
    test::runTask(page->pickPicture());
    EXPECT_TRUE(toasts().contains("That file is not a picture this program can show. Choose a PNG or JPEG file."));
    page->takePicture(QByteArray(1'048'577, 'x'));
    EXPECT_TRUE(toasts().contains("That picture is larger than 1 MB. Save it smaller and choose it again."));
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(host.app->question("q1")->stem, "![Figure](asset:k1)\n\nWhich river?"); // no alt text stored

    page = open(*host.app->question("q1"), false);
    page->findChild<QPushButton*>("removePicture")->click();
    host.settle();
    EXPECT_EQ(page->findChild<QPushButton*>("pictureButton")->text(), "Add a picture");
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    const TQuestion stored = *host.app->question("q1");
    EXPECT_EQ(stored.imageKey, std::nullopt);
    EXPECT_EQ(stored.stem, "Which river?");
    EXPECT_EQ(host.app->imageOf("q1"), std::nullopt);
}

TEST_F(QuestionEditorTest, AltTextWithLineBreaksKeepsOnePictureLineOverSaves) {
    TQuestion q = test::teacherQuestion("q1");
    q.imageKey = "k1";
    q.imageAlt = "The river Niger\r\nat Lokoja";
    q.stem = "Which river?";
    host.app->db()->takeQuestion(test::serverQuestion(q, test::pngOf()));
    for (int save = 0; save < 3; ++save) {
        QuestionEditorPage* page = open(*host.app->question("q1"), false);
        EXPECT_EQ(page->stemBox()->text(), "Which river?") << save;
        page->findChild<QPushButton*>("saveButton")->click();
        host.settle();
        EXPECT_EQ(host.app->question("q1")->stem, "![The river Niger at Lokoja](asset:k1)\n\nWhich river?") << save;
    }
    EXPECT_EQ(host.app->question("q1")->imageAlt, "The river Niger\r\nat Lokoja"); // the alt text itself stays
}

TEST_F(QuestionEditorTest, RetireAndAnotherTeachersQuestion) {
    TQuestion mine = test::teacherQuestion("mine");
    host.app->saveQuestion(mine);
    QuestionEditorPage* page = open(*host.app->question("mine"), false);
    page->findChild<QPushButton*>("retireButton")->click();
    host.settle();
    EXPECT_EQ(host.app->question("mine")->status, "retired");

    TQuestion theirs = test::teacherQuestion("theirs");
    theirs.authorId = 901;
    host.app->db()->takeQuestion(test::serverQuestion(theirs));
    page = open(*host.app->question("theirs"), false);
    EXPECT_EQ(page->findChild<StyledLabel*>("editorTitle")->text(), "A question");
    EXPECT_EQ(page->findChild<StyledLabel*>("editorSubtitle")->text(), "Written by Mr Musa");
    EXPECT_FALSE(page->findChild<QWidget*>("questionForm")->isEnabled());
    EXPECT_EQ(page->findChild<QPushButton*>("saveButton"), nullptr);
    page->findChild<QPushButton*>("ownCopyButton")->click();
    host.settle();
    auto* copy = qobject_cast<QuestionEditorPage*>(host.stack->top());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->working().uuid, "theirs");
    EXPECT_EQ(copy->working().authorId, 900);
}

} // namespace
} // namespace qb
