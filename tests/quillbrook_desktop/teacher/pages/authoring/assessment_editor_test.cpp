// The assessment editor page offscreen: the working copy, saving, the
// actions and their dialogs, printing and the leave guard.
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"

#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "testkit/async.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;

class AssessmentEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        LinkOpener::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override { LinkOpener::setOpener({}); }

    AssessmentEditorPage* open(const TAssessment& a, bool isNew) {
        auto* page = new AssessmentEditorPage(a, isNew);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    // A published test of Mrs Bello's, stored as the server sent it.
    TAssessment storedTest(const QString& uuid = "t1") {
        TAssessment a = test::teacherAssessment(uuid);
        a.authorId = 900;
        a.version = 2;
        host.app->db()->takeAssessment(test::serverAssessment(a));
        return *host.app->assessment(uuid);
    }
    QString text(QWidget* page, const char* name) {
        auto* label = page->findChild<StyledLabel*>(name);
        return label ? label->text() : QString("<none>");
    }
    QStringList buttons(QWidget* page) {
        QStringList out;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->objectName().startsWith("action-")) out << b->text();
        return out;
    }
    QPushButton* button(QWidget* page, const char* name) {
        return page->findChild<QPushButton*>(QString("action-") + name);
    }
    QDialog* dialog() { return host.shownDialog("askDialog"); }
    QStringList toasts() const { return host.toasts(); }
    void typeTitle(AssessmentEditorPage* page, const QString& text) {
        page->titleBox()->setFocus();
        QTest::keyClicks(page->titleBox(), text);
        host.settle();
    }

    test::TeacherViewHost host;
    QStringList opened;
};

TEST_F(AssessmentEditorTest, ANewTestIsStoredOnlyWhenSaved) {
    AssessmentEditorPage* page = open(host.app->newAssessment("test", 3), true);
    const QString uuid = page->working().uuid;
    EXPECT_EQ(text(page, "editorTitle"), "New test");
    EXPECT_EQ(text(page, "editorSubtitle"), "Test \u00b7 Mathematics");
    EXPECT_EQ(text(page, "statusLine"),
              "Before publishing: Give it a title. Add at least one question. Choose a class or some students.");
    EXPECT_EQ(buttons(page), (QStringList{"Publish", "Save"}));
    EXPECT_FALSE(button(page, "publish")->isEnabled());

    typeTitle(page, "Week 4");
    EXPECT_TRUE(page->changed());
    EXPECT_EQ(text(page, "editorTitle"), "New test"); // until the first save
    EXPECT_FALSE(host.app->assessment(uuid));

    button(page, "save")->click();
    host.settle();
    const std::optional<TAssessment> stored = host.app->assessment(uuid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "Week 4");
    EXPECT_EQ(stored->instructions, std::nullopt);
    EXPECT_TRUE(stored->dirty);
    EXPECT_FALSE(page->isNew());
    EXPECT_EQ(text(page, "editorTitle"), "Week 4");
    EXPECT_TRUE(toasts().contains("Saved on this computer. It goes up at the next sync."));
    page->titleBox()->selectAll();
    QTest::keyClick(page->titleBox(), Qt::Key_Backspace);
    host.settle();
    EXPECT_EQ(text(page, "editorTitle"), "Untitled");
}

TEST_F(AssessmentEditorTest, TheLeaveGuard) {
    // Nothing changed: back closes at once and nothing is stored.
    AssessmentEditorPage* page = open(host.app->newAssessment("test", 3), true);
    const QString uuid = page->working().uuid;
    page->findChild<QPushButton*>("backButton")->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->depth() == 1; }));
    EXPECT_FALSE(host.app->assessment(uuid));

    // One letter: the dialog; closing it without a choice keeps everything.
    QPointer<AssessmentEditorPage> kept = open(host.app->newAssessment("test", 3), true);
    typeTitle(kept, "W");
    kept->findChild<QPushButton*>("backButton")->click();
    QDialog* asked = dialog();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "Leave without saving your changes?");
    asked->reject();
    host.settle();
    ASSERT_TRUE(kept);
    EXPECT_EQ(host.stack->top(), kept.data());
    EXPECT_TRUE(kept->changed());

    // "Keep editing" stays too.
    kept->findChild<QPushButton*>("backButton")->click();
    dialog()->findChild<QPushButton*>("answerNo")->click();
    host.settle();
    ASSERT_TRUE(kept);
    EXPECT_EQ(host.stack->top(), kept.data());

    // "Leave": nothing is stored.
    kept->findChild<QPushButton*>("backButton")->click();
    dialog()->findChild<QPushButton*>("answerYes")->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->depth() == 1; }));
    EXPECT_TRUE(host.app->assessments().isEmpty());

    // Saved, then left: nothing differs from what is stored, nothing asks.
    page = open(host.app->newAssessment("exam", 3), true);
    const QString saved = page->working().uuid;
    typeTitle(page, "Mock");
    page->save();
    host.settle();
    page->findChild<QPushButton*>("backButton")->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->depth() == 1; }));
    ASSERT_TRUE(host.app->assessment(saved));
    EXPECT_EQ(host.app->assessment(saved)->title, "Mock");
}

TEST_F(AssessmentEditorTest, ActionsSetTheirFlagAndSave) {
    TAssessment a = storedTest();
    a.publish = false;
    a.publishedAt.reset();
    a.classIds = {3};
    a.questions = {QuestionRef::ofId(1), QuestionRef::ofId(2)};
    AssessmentEditorPage* page = open(a, false);
    ASSERT_TRUE(button(page, "publish")->isEnabled());
    button(page, "publish")->click();
    host.settle();
    EXPECT_EQ(host.app->assessment("t1")->publish, true);
    EXPECT_TRUE(toasts().contains("Published. Students see it after the next sync."));
    EXPECT_TRUE(button(page, "unpublish"));
    button(page, "unpublish")->click();
    host.settle();
    EXPECT_EQ(host.app->assessment("t1")->publish, false);
    EXPECT_EQ(text(page, "statusLine"), "Saved on this computer; it goes up at the next sync.");
}

TEST_F(AssessmentEditorTest, ReleaseAsksWhileTheoryAnswersWait) {
    TQuestion theory = test::theoryQuestion("th");
    host.app->saveQuestion(theory);
    TAssessment a = storedTest();
    a.publish = true;
    a.questions = {QuestionRef::ofUuid("th")};
    host.app->db()->takeResult(Json{{"id", "h1"}, {"assessment_uuid", "t1"}, {"student_id", 11}, {"score", 0},
                                    {"answers", Json::array({Json{{"uuid", "th"}, {"answer_id", "h1-a"}, {"text", "x"}}})}});
    AssessmentEditorPage* page = open(a, false);
    button(page, "release")->click();
    QDialog* asked = dialog();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->findChild<StyledLabel*>("askText")->text(),
              "1 theory answer is not marked yet and will count nothing until you mark it.");
    asked->findChild<QPushButton*>("answerNo")->click(); // "Mark them first"
    host.settle();
    EXPECT_FALSE(host.app->assessment("t1")->release);

    button(page, "release")->click();
    dialog()->findChild<QPushButton*>("answerYes")->click();
    ASSERT_TRUE(waitUntil([&] { return host.app->assessment("t1")->release; }));

    // Nothing waiting: asked once whether to release, as it cannot be undone.
    host.app->markAnswer("h1-a", "", 5);
    TAssessment b = storedTest("t2");
    b.publish = true;
    b.questions = a.questions;
    page = open(b, false);
    button(page, "release")->click();
    asked = dialog();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "Release the results?");
    asked->findChild<QPushButton*>("answerYes")->click();
    ASSERT_TRUE(waitUntil([&] { return host.app->assessment("t2")->release; }));
}

TEST_F(AssessmentEditorTest, DeleteAsksAndClosesThePage) {
    TAssessment a = storedTest();
    a.publish = false;
    a.publishedAt.reset();
    a.sat = 0;
    host.app->saveAssessment(a);
    AssessmentEditorPage* page = open(*host.app->assessment("t1"), false);
    button(page, "delete")->click();
    QDialog* asked = dialog();
    EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "Delete this draft?");
    EXPECT_EQ(asked->findChild<StyledLabel*>("askText"), nullptr);
    asked->findChild<QPushButton*>("answerYes")->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->depth() == 1; }));
    const std::optional<TAssessment> gone = host.app->assessment("t1");
    EXPECT_TRUE(!gone || gone->deleted);
}

TEST_F(AssessmentEditorTest, ACopyReplacesThePage) {
    TAssessment a = storedTest();
    a.title = "Saved title";
    host.app->saveAssessment(a);
    AssessmentEditorPage* page = open(*host.app->assessment("t1"), false);
    typeTitle(page, " changed");
    page->edit([](TAssessment& w) { w.classIds = {4}; });
    const int depth = host.stack->depth();
    button(page, "copy")->click();
    host.settle();
    EXPECT_EQ(host.stack->depth(), depth);
    auto* copy = qobject_cast<AssessmentEditorPage*>(host.stack->top());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->working().uuid, "t1");
    EXPECT_FALSE(copy->isNew());
    EXPECT_EQ(copy->working().title, "Copy of Saved title"); // the title last saved
    EXPECT_EQ(copy->working().classIds, QList<qint64>{4});   // the targets on the page
    EXPECT_EQ(host.app->assessment("t1")->title, "Saved title");
}

TEST_F(AssessmentEditorTest, AnotherTeachersAssessmentIsOnlyLookedAt) {
    TAssessment a = storedTest();
    a.authorId = 901;
    AssessmentEditorPage* page = open(a, false);
    EXPECT_EQ(text(page, "editorSubtitle"), "Set by Mr Musa: you can look, and make your own copy");
    EXPECT_EQ(text(page, "statusLine"), "Only Mr Musa or a school admin can change this.");
    EXPECT_EQ(buttons(page), QStringList{"Make my own copy"});
    EXPECT_TRUE(page->titleBox()->isReadOnly());
    page->edit({}); // even changed, leaving never asks
    page->findChild<QPushButton*>("backButton")->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->depth() == 1; }));
}

TEST_F(AssessmentEditorTest, TheEditStepKeepsPaperOrderUnlessLocked) {
    TQuestion theory = test::theoryQuestion("th");
    host.app->saveQuestion(theory);
    TAssessment a = storedTest();
    a.questions = {QuestionRef::ofId(1)};
    AssessmentEditorPage* page = open(a, false);
    page->edit([](TAssessment& w) { w.questions.prepend(QuestionRef::ofUuid("th")); });
    EXPECT_EQ(page->working().questions, (QList<QuestionRef>{QuestionRef::ofId(1), QuestionRef::ofUuid("th")}));
    a.locked = true;
    page = open(a, false);
    page->edit([](TAssessment& w) { w.questions.prepend(QuestionRef::ofUuid("th")); });
    EXPECT_EQ(page->working().questions, (QList<QuestionRef>{QuestionRef::ofUuid("th"), QuestionRef::ofId(1)}));
}

TEST_F(AssessmentEditorTest, PrintOpensOnlyAWebAddress) {
    TAssessment a = storedTest();
    AssessmentEditorPage* page = open(a, false);
    page->edit({});
    page->save({}, true); // now changed here: not on the server yet
    test::runTask(page->printPaper());
    EXPECT_TRUE(toasts().contains(
        "Save and sync first: the paper is printed from the copy Quillbrook or the exam server has."));
    EXPECT_EQ(host.session.requestsTo("/school/assessments/t1/print"), 0);

    page = open(storedTest("t2"), false);
    struct Case {
        Json reply;
        int status;
        const char* toast; // none when the address opens
    };
    for (const Case& c : {Case{Json{{"url", "https://quillbrook.test/papers/t2.pdf"}}, 200, ""},
                          Case{Json{{"url", "javascript:alert(1)"}}, 200, "The paper could not be opened in the browser."},
                          Case{Json{{"url", "file:///etc/passwd"}}, 200, "The paper could not be opened in the browser."},
                          Case{Json{{"link", "https://x.test"}}, 200, "The paper could not be opened in the browser."},
                          Case{Json{{"error", "refused"}, {"message", "No paper for this one."}}, 422,
                               "No paper for this one."}}) {
        opened.clear();
        host.session.routes->answerPrint("t2", test::FakeHttpServer::Reply::json(c.reply, c.status));
        test::runTask(page->printPaper());
        host.settle();
        if (!*c.toast) {
            EXPECT_EQ(opened, QStringList{"https://quillbrook.test/papers/t2.pdf"});
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast))) << c.toast << " in " << toasts().join('|').toStdString();
        }
    }
}

} // namespace
} // namespace qb
