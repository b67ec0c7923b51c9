// The assessment preview offscreen: the paper made as a student's computer
// makes it (seeded here), the missing count, both shuffles off, passages
// kept together and numbered, the steps and the picks.
#include "quillbrook_desktop/teacher/pages/bank/assessment_preview_page.h"

#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

QStringList keys(const QList<SchoolQuestion>& questions) {
    QStringList out;
    for (const SchoolQuestion& q : questions) out << q.uuid;
    return out;
}

// Subject 3: objective questions o1-o6, theory t1 (5 marks), passage
// questions p1 and p2 of group g1 (instruction with "{questions}"); past
// question 701 with B right.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        for (int i = 1; i <= 6; ++i) {
            TQuestion q = test::teacherQuestion(QStringLiteral("o%1").arg(i));
            q.stem = QStringLiteral("Objective %1").arg(i);
            host.app->db()->takeQuestion(test::serverQuestion(q));
        }
        host.app->db()->takeQuestion(test::serverQuestion(test::theoryQuestion("t1", 5)));
        TGroup group = test::passageGroup("g1", "The river runs.");
        group.instruction = "Read it and answer {questions}.";
        for (int i = 1; i <= 2; ++i) {
            TQuestion q = test::teacherQuestion(QStringLiteral("p%1").arg(i));
            q.group = group;
            q.groupPosition = i;
            host.app->db()->takeQuestion(test::serverQuestion(q));
        }
        test::PackBuilder pack(3);
        pack.subject("Mathematics").topic(1, "Algebra");
        test::QuestionFixture past;
        past.id = 701;
        past.stem = "Past stem";
        past.options = {{"A", "one"}, {"B", "two", true}, {"C", "three"}};
        pack.question(past);
        installPack(*host.app->packs(), pack);
        host.app->bank()->forgetCache();
        AssessmentPreviewPage::setSeeder([this] { return seed++; });
    }
    void TearDown() override { AssessmentPreviewPage::setSeeder({}); }

    TAssessment made(const QList<QuestionRef>& refs, bool shuffleQuestions = true, bool shuffleOptions = true) {
        TAssessment a = test::teacherAssessment("a1");
        a.questions = refs;
        a.settings["shuffle_questions"] = shuffleQuestions;
        a.settings["shuffle_options"] = shuffleOptions;
        return a;
    }
    AssessmentPreviewPage* open(const TAssessment& a) {
        auto* page = new AssessmentPreviewPage(*host.app, a);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    static QList<QuestionRef> refs(const QStringList& uuids) {
        QList<QuestionRef> out;
        for (const QString& u : uuids) out << QuestionRef::ofUuid(u);
        return out;
    }
    std::uint64_t seed = 11;
    test::TeacherViewHost host;
};

TEST_F(PreviewTest, QuestionsAsTheStudentGetsThemAndTheMissingCounted) {
    QList<QuestionRef> all = refs({"o1", "o2", "o3", "o4", "o5", "o6", "t1", "gone-1"});
    all << QuestionRef::ofId(701) << QuestionRef::ofId(999);
    const PreviewQuestions made = previewQuestions(*host.app, this->made(all));
    EXPECT_EQ(made.missing, 2);
    ASSERT_EQ(made.questions.size(), 8);
    const SchoolQuestion& past = made.questions.last();
    EXPECT_EQ(past.uuid, "pool-701");
    EXPECT_EQ(past.packId, 701);
    EXPECT_EQ(past.type, "single_choice");
    EXPECT_EQ(past.marks, 1);
    EXPECT_TRUE(made.pictures.contains("pool-701"));
    for (const SchoolQuestion& q : made.questions)
        for (const SchoolOption& o : q.options) EXPECT_FALSE(o.right) << q.uuid.toStdString();

    AssessmentPreviewPage* page = open(this->made(all));
    EXPECT_EQ(page->paper().questions.size(), 8);
    EXPECT_TRUE(page->noteText().endsWith(
        ": the order is shuffled for each student. Nothing is recorded. 2 questions are not on this computer and are "
        "left out here."));
    // The theory question goes last, and says its marks as a decimal.
    EXPECT_EQ(page->paper().questions.last().uuid, "t1");
    page->goTo(7);
    EXPECT_EQ(page->findChild<StyledLabel*>("answerHint")->text(), "The student writes here · 5.0 marks");
    EXPECT_FALSE(page->nextButton()->isEnabled());
    EXPECT_TRUE(page->previousButton()->isEnabled());
}

TEST_F(PreviewTest, EmptyAndAllMissing) {
    EXPECT_EQ(open(made({}))->noteText(), "No questions yet.");
    EXPECT_EQ(open(made({QuestionRef::ofUuid("nowhere"), QuestionRef::ofId(999)}))->noteText(),
              "Its questions are not on this computer yet: sync, then preview.");
}

TEST_F(PreviewTest, BothShufflesOffKeepTheStoredOrderTheoryStillLast) {
    AssessmentPreviewPage* page = open(made(refs({"t1", "o1", "o2", "o3"}), false, false));
    EXPECT_EQ(page->noteText(), "This is how one student sees it. Nothing is recorded.");
    for (int draw = 0; draw < 3; ++draw) {
        EXPECT_EQ(keys(page->paper().questions), QStringList({"o1", "o2", "o3", "t1"}));
        for (const QStringList& order : page->paper().optionOrders.mid(0, 3)) EXPECT_EQ(order, QStringList({"A", "B", "C", "D"}));
        page->shuffle();
    }
    // One question: both steps off; the options lettered by position.
    AssessmentPreviewPage* one = open(made(refs({"o1"})));
    EXPECT_FALSE(one->previousButton()->isEnabled());
    EXPECT_FALSE(one->nextButton()->isEnabled());
    const QStringList shown = one->optionTexts();
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown[i].startsWith(QString(QChar(u'A' + i)) + ".")) << shown[i].toStdString();
}

TEST_F(PreviewTest, KeptOptionsAndAPassageTogetherAndNumbered) {
    TQuestion kept = *host.app->question("o6");
    kept.keepOptions = true;
    host.app->db()->takeQuestion(test::serverQuestion(kept));
    const TAssessment a = made(refs({"o1", "p1", "o2", "p2", "o3", "o6"}));
    AssessmentPreviewPage* page = open(a);
    for (int draw = 0; draw < 8; ++draw) {
        const QStringList order = keys(page->paper().questions);
        const auto at = order.indexOf("p1");
        ASSERT_GE(at, 0);
        ASSERT_EQ(order.value(at + 1), "p2") << order.join(",").toStdString();
        EXPECT_EQ(page->paper().questions[at].instruction,
                  QStringLiteral("Read it and answer questions %1–%2.").arg(at + 1).arg(at + 2));
        EXPECT_EQ(page->paper().optionOrders[order.indexOf("o6")], QStringList({"A", "B", "C", "D"}));
        page->shuffle();
    }
}

TEST_F(PreviewTest, PicksAndAnotherPaper) {
    AssessmentPreviewPage* page = open(made(refs({"o1", "o2", "o3"})));
    page->pickRow(2);
    EXPECT_EQ(page->chosen().value(0), page->paper().optionOrders[0][2]);
    page->nextButton()->click();
    host.settle();
    EXPECT_EQ(page->current(), 1);
    QTest::mouseClick(page->optionRows().at(0), Qt::LeftButton);
    host.settle();
    EXPECT_EQ(page->chosen().size(), 2);
    page->anotherButton()->click();
    host.settle();
    EXPECT_EQ(page->current(), 0);
    EXPECT_TRUE(page->chosen().isEmpty());
}

TEST_F(PreviewTest, TheEditorPreviewsItsUnsavedForm) {
    TAssessment a = made(refs({"o1"}));
    host.app->saveAssessment(a);
    auto* editor = new AssessmentEditorPage(*host.app->assessment("a1"), false);
    (void)host.stack->push(editor);
    host.settle();
    QTest::keyClicks(editor->findChild<QLineEdit*>("titleBox"), " again");
    editor->findChild<QPushButton*>("previewButton")->click();
    host.settle();
    auto* preview = qobject_cast<AssessmentPreviewPage*>(host.stack->top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->paper().questions.size(), 1);
    EXPECT_EQ(preview->heading()->text(), "Preview · Week 3 test again");
}

} // namespace
} // namespace qb
