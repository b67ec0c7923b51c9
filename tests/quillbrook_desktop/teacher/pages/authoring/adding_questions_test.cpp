// Adding questions to an assessment from its editor: written ones, an
// import's results, picks, the download question and one's own copy.
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/draw/draw_dialog.h"

#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/async.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;

class AddingQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        TQuestion theory = test::theoryQuestion("th");
        host.app->saveQuestion(theory);
        a = test::teacherAssessment("t1");
        a.authorId = 900;
        a.title = "Week 4";
        a.questions = {QuestionRef::ofId(1), QuestionRef::ofUuid("th")};
        host.app->saveAssessment(a);
        page = new AssessmentEditorPage(*host.app->assessment("t1"), false);
        (void)host.stack->push(page);
        host.settle();
    }
    QuestionEditorPage* editor() { return qobject_cast<QuestionEditorPage*>(host.stack->top()); }
    QList<QuestionRef> stored() { return host.app->assessment("t1")->questions; }
    QDialog* dialog() { return host.shownDialog("askDialog"); }

    test::TeacherViewHost host;
    TAssessment a;
    AssessmentEditorPage* page = nullptr;
};

TEST_F(AddingQuestionsTest, EveryWrittenQuestionIsAddedOnceAndSavedQuietly) {
    page->questionSection()->findChild<QPushButton*>("writeNew")->click();
    host.settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->findChild<StyledLabel*>("editorSubtitle")->text(),
              "For \"Week 4\": it goes into the bank and into it");
    const QString first = editor()->working().uuid;
    editor()->findChild<QPushButton*>("saveAnotherButton")->click();
    host.settle();
    const QString second = editor()->working().uuid;
    editor()->stemBox()->setText("Name a noble gas.");
    editor()->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(host.stack->top(), page);
    // Objectives before the theory block.
    const QList<QuestionRef> expected{QuestionRef::ofId(1), QuestionRef::ofUuid(first), QuestionRef::ofUuid(second),
                                      QuestionRef::ofUuid("th")};
    EXPECT_EQ(stored(), expected);
    EXPECT_FALSE(page->changed());

    page->addWritten(*host.app->question(first)); // saved again later
    EXPECT_EQ(stored(), expected);
}

TEST_F(AddingQuestionsTest, AnImportAddsWhatIsNewAndTakesAnswerAnyOnlyWhenUnset) {
    page->addImported({"th", "n1", "n2"});
    EXPECT_EQ(stored(), (QList<QuestionRef>{QuestionRef::ofId(1), QuestionRef::ofUuid("n1"), QuestionRef::ofUuid("n2"),
                                            QuestionRef::ofUuid("th")}));
    struct Case {
        std::optional<qint64> before;
        qint64 after;
    };
    for (const Case& c : {Case{2, 2}, Case{0, 3}, Case{std::nullopt, 3}}) {
        TAssessment b = *host.app->assessment("t1");
        b.settings.erase("answer_any");
        if (c.before) b.settings["answer_any"] = *c.before;
        auto* other = new AssessmentEditorPage(b, false);
        (void)host.stack->push(other);
        host.settle();
        other->takeAnswerAny(3);
        EXPECT_EQ(other->working().settings.value("answer_any", Json()), c.after);
        EXPECT_EQ(other->changed(), c.after != c.before.value_or(-1));
    }
}

TEST_F(AddingQuestionsTest, PicksAreAppendedWithTheoryStillLastAndNotSaved) {
    page->appendPicked({QuestionRef::ofId(5), QuestionRef::ofId(1), QuestionRef::ofId(6)});
    EXPECT_EQ(page->working().questions, (QList<QuestionRef>{QuestionRef::ofId(1), QuestionRef::ofId(5), QuestionRef::ofId(6),
                                                             QuestionRef::ofUuid("th")}));
    EXPECT_TRUE(page->changed());
    EXPECT_EQ(stored(), a.questions);
}

TEST_F(AddingQuestionsTest, ASubjectNotHereAsksToDownloadAndNeverPicks) {
    for (const bool download : {false, true}) {
        auto here = std::make_shared<std::optional<bool>>();
        spawn([](AssessmentEditorPage* p, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
            *out = co_await p->pastQuestionsHere();
        }(page, here));
        QDialog* asked = dialog();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "Mathematics is not on this computer yet");
        asked->findChild<QPushButton*>(download ? "answerYes" : "answerNo")->click();
        ASSERT_TRUE(waitUntil([&] { return here->has_value(); }));
        EXPECT_FALSE(**here); // the picker never opens
        EXPECT_EQ(host.stack->top(), page);
        EXPECT_EQ(host.app->downloadSubjects().contains(3), download);
    }
}

// "Download it" from "Quillbrook past questions": the picker the teacher
// asked for opens by itself once the subject's packs are in, and not while
// they are still on their way.
TEST_F(AddingQuestionsTest, ThePastQuestionPickerOpensOnceTheDownloadIsIn) {
    test::PackBuilder pack(3);
    pack.subject(QStringLiteral("Mathematics"), QStringLiteral("mathematics"))
        .topic(1, QStringLiteral("Algebra"))
        .simpleQuestion(101, QStringLiteral("Solve x + 1 = 2."), {1});
    host.session.packs->publish(pack);
    page->questionSection()->findChild<QPushButton*>("addFromPool")->click();
    QDialog* asked = dialog();
    ASSERT_NE(asked, nullptr);
    asked->findChild<QPushButton*>("answerYes")->click();
    host.settle();
    EXPECT_EQ(host.root.findChild<QDialog*>("poolPicker"), nullptr) << "nothing to pick from yet";
    test::runTask(host.app->sync());
    ASSERT_FALSE(host.app->bank()->subjects().isEmpty());
    QDialog* picker = host.shownDialog("poolPicker");
    ASSERT_NE(picker, nullptr) << "the picker did not open once the download was in";
    picker->reject();
    host.settle();
    // Only once: a later change of the session opens nothing.
    host.app->notifyListeners();
    host.settle();
    for (QDialog* d : host.root.findChildren<QDialog*>("poolPicker")) EXPECT_FALSE(d->isVisible());
}

// "Draw at random" from past questions this computer does not hold says so
// and offers the download, where it said only "Only 0 questions match".
TEST_F(AddingQuestionsTest, TheDrawOffersTheDownloadOfPastQuestionsNotHere) {
    page->questionSection()->findChild<QPushButton*>("draw")->click();
    QDialog* shown = host.shownDialog("drawDialog");
    auto* draw = qobject_cast<DrawDialog*>(shown);
    ASSERT_NE(draw, nullptr);
    draw->sourceBox()->setCurrentIndex(draw->sourceBox()->findData(drawsource::pool));
    host.settle();
    ASSERT_NE(draw->missingLine(), nullptr);
    EXPECT_TRUE(draw->missingLine()->isVisibleTo(draw));
    EXPECT_TRUE(draw->missingLine()->text().contains("Mathematics")) << draw->missingLine()->text().toStdString();
    ASSERT_TRUE(draw->downloadButton()->isVisibleTo(draw));
    draw->downloadButton()->click();
    host.settle();
    EXPECT_TRUE(host.app->downloadSubjects().contains(3));
    EXPECT_FALSE(draw->downloadButton()->isVisibleTo(draw)) << "asked once";
    EXPECT_TRUE(draw->missingLine()->text().contains("downloading")) << draw->missingLine()->text().toStdString();
    // The school's own bank needs no download.
    draw->sourceBox()->setCurrentIndex(draw->sourceBox()->findData(drawsource::school));
    host.settle();
    EXPECT_FALSE(draw->missingLine()->isVisibleTo(draw));
    draw->reject();
    host.settle();
}

TEST_F(AddingQuestionsTest, AChangedQuestionTakesItsPlaceAndTheOriginalStays) {
    TQuestion objective = test::teacherQuestion("obj");
    objective.status = "approved";
    host.app->db()->takeQuestion(test::serverQuestion(objective));
    page->appendPicked({QuestionRef::ofUuid("obj")});
    spawn(page->changeQuestion(QuestionRef::ofUuid("obj")), "test");
    host.settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->findChild<QPushButton*>("saveAnotherButton"), nullptr);
    EXPECT_EQ(editor()->findChild<StyledLabel*>("editorSubtitle")->text(),
              "Your own copy: the original stays in the bank as it is");
    const QString copy = editor()->working().uuid;
    editor()->stemBox()->setText("Which gas is lightest?");
    editor()->findChild<QPushButton*>("saveButton")->click();
    ASSERT_TRUE(waitUntil([&] { return page->working().questions.contains(QuestionRef::ofUuid(copy)); }));
    EXPECT_EQ(page->working().questions, (QList<QuestionRef>{QuestionRef::ofId(1), QuestionRef::ofUuid(copy),
                                                             QuestionRef::ofUuid("th")}));
    EXPECT_EQ(host.app->question("obj")->stem, objective.stem);
}

TEST_F(AddingQuestionsTest, APastQuestionWithAPictureOptionIsNotChanged) {
    test::QuestionFixture pictured;
    pictured.id = 71;
    pictured.stem = "Which graph rises?";
    pictured.options = {{"A", "![rising](asset:up.png)", true}, {"B", "![falling](asset:down.png)"}, {"C", "Neither"},
                        {"D", "Both"}};
    pictured.assets = {{"up.png", "rising", "PNG-up"}, {"down.png", "falling", "PNG-down"}};
    installPack(*host.app->packs(), test::PackBuilder(3).subject("Mathematics").topic(1, "Graphs").question(pictured)
                                        .simpleQuestion(72, "What is 2 + 2?", {1}));
    host.app->bank()->forgetCache();
    page->appendPicked({QuestionRef::ofId(71), QuestionRef::ofId(72)});
    const QList<QuestionRef> before = page->working().questions;

    test::runTask(page->changeQuestion(QuestionRef::ofId(71)));
    host.settle();
    EXPECT_EQ(host.stack->top(), page);
    EXPECT_TRUE(host.toasts().contains("This question's options are pictures, so it cannot be changed here yet."));
    EXPECT_EQ(page->working().questions, before);

    // A past question without pictures in its options opens as one's own copy.
    spawn(page->changeQuestion(QuestionRef::ofId(72)), "test");
    host.settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->stemBox()->text(), "What is 2 + 2?");
}

} // namespace
} // namespace qb
