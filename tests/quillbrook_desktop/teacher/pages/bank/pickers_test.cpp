// The assessment editor's two pickers offscreen: the school's ready
// questions and the installed past questions, their filters, ticks in tick
// order across searches and pages, and what the editor gets back.
#include "quillbrook_desktop/teacher/pages/bank/pickers.h"

#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook/teacher/record_time.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "testkit/async.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

QStringList shownUuids(const QList<QuestionHead>& list) {
    QStringList out;
    for (const QuestionHead& q : list) out << q.uuid;
    return out;
}

QStringList boxItems(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Subject 3: ready questions r1 ("atom" and "moles" in different texts,
// topic "algebra"), r2 ("Algebra"), r3 (no topic), r4 (moles alone); a
// draft, a retired one and one changed here without a right option.
class BankPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        const auto ready = [&](const QString& uuid, std::optional<QString> topic, const QString& stem, int minute) {
            TQuestion q = test::teacherQuestion(uuid);
            q.status = "approved";
            q.topic = topic;
            q.stem = stem;
            q.updatedAt = RecordTime::utc(QDateTime(QDate(2026, 3, 1), QTime(8, minute), Qt::UTC));
            host.app->db()->takeQuestion(test::serverQuestion(q));
        };
        ready("r1", "algebra", "The atom of carbon", 4);
        ready("r2", "Algebra", "Solve for x", 3);
        ready("r3", std::nullopt, "Name the moles of water", 2);
        ready("r4", "Algebra", "Count the moles", 1);
        TQuestion r1 = *host.app->question("r1");
        r1.explanation = "Count moles first.";
        r1.status = "approved";
        host.app->db()->takeQuestion(test::serverQuestion(r1));
        host.app->db()->takeQuestion(test::serverQuestion(test::teacherQuestion("draft")));
        TQuestion retired = test::teacherQuestion("retired");
        retired.status = "retired";
        host.app->db()->takeQuestion(test::serverQuestion(retired));
        TQuestion unfinished = test::teacherQuestion("unfinished");
        unfinished.status = "approved";
        unfinished.correct.reset();
        host.app->saveQuestion(unfinished);
    }
    BankPicker* open(QSet<QuestionRef> in = {}) {
        auto* dialog = new BankPicker(*host.app, 3, std::move(in), host.page);
        dialog->show();
        host.settle();
        return dialog;
    }
    void type(BankPicker* d, const QString& text) {
        d->searchBox()->setText(text);
        host.settle();
    }
    test::TeacherViewHost host;
};

TEST_F(BankPickerTest, ReadyQuestionsNotHeldTopicsAndSearch) {
    BankPicker* d = open({QuestionRef::ofUuid("r2")});
    EXPECT_EQ(d->windowTitle(), "From the school's bank: Mathematics");
    EXPECT_EQ(d->size(), QSize(760, 560));
    EXPECT_EQ(shownUuids(d->shown()), QStringList({"r1", "r3", "r4"}));
    EXPECT_EQ(boxItems(d->topicBox()), QStringList({"Every topic", "Algebra", "algebra"}));

    struct Case {
        const char* search;
        int topic;
        QStringList shown;
    };
    for (const Case& c : {Case{"moles atom", 0, {"r1"}}, Case{"  ATOM  moles ", 0, {"r1"}}, Case{"mole", 0, {"r1", "r3", "r4"}},
                          Case{"", 1, {"r4"}}, Case{"", 2, {"r1"}}, Case{"moles", 1, {"r4"}}}) {
        type(d, c.search);
        d->topicBox()->setCurrentIndex(c.topic);
        emit d->topicBox()->activated(c.topic);
        host.settle();
        EXPECT_EQ(shownUuids(d->shown()), c.shown) << c.search << " " << c.topic;
    }
    type(d, "zebra");
    EXPECT_EQ(d->emptyLine()->text(), "Nothing matches.");

    BankPicker* none = open({QuestionRef::ofUuid("r1"), QuestionRef::ofUuid("r2"), QuestionRef::ofUuid("r3"),
                             QuestionRef::ofUuid("r4")});
    EXPECT_EQ(none->emptyLine()->text(), "No ready questions in this subject yet.");
}

TEST_F(BankPickerTest, TicksInOrderHiddenTicksKeptAndTickAll) {
    BankPicker* d = open();
    d->tapCard("r3");
    d->checkOf("r1")->click();
    d->tapCard("r4");
    d->tapCard("r4");
    EXPECT_EQ(d->picked(), QList<QString>({"r3", "r1"}));
    EXPECT_TRUE(d->checkOf("r3")->isChecked());
    EXPECT_FALSE(d->checkOf("r4")->isChecked());

    // Hidden by a search, still ticked, counted and added.
    type(d, "solve");
    EXPECT_EQ(d->addButton()->text(), "Add 2");
    EXPECT_EQ(d->tickAllButton()->text(), "Tick all 1");
    EXPECT_EQ(d->result(), QList<QuestionRef>({QuestionRef::ofUuid("r3"), QuestionRef::ofUuid("r1")}));

    // Tick all replaces the ticks with the shown ones, in shown order.
    type(d, "moles");
    d->tickAllButton()->click();
    EXPECT_EQ(d->picked(), QList<QString>({"r1", "r3", "r4"}));
    // Once all the shown are ticked the button takes them off again.
    EXPECT_EQ(d->tickAllButton()->text(), "Untick all 3");
    d->tickAllButton()->click();
    EXPECT_TRUE(d->picked().isEmpty());
    EXPECT_EQ(d->tickAllButton()->text(), "Tick all 3");
    type(d, "zebra");
    d->tickAllButton()->click();
    EXPECT_TRUE(d->picked().isEmpty());
    EXPECT_EQ(d->addButton()->text(), "Add 0");
    EXPECT_TRUE(d->addButton()->isEnabled());
}

TEST_F(BankPickerTest, TheEditorAppendsThePickedAndAddZeroChangesNothing) {
    TAssessment a = test::teacherAssessment("t1");
    a.questions = {QuestionRef::ofUuid("r2")};
    host.app->saveAssessment(a);
    auto* page = new AssessmentEditorPage(*host.app->assessment("t1"), false);
    (void)host.stack->push(page);
    host.settle();
    const auto picker = [&] {
        page->questionSection()->findChild<QPushButton*>("addFromBank")->click();
        BankPicker* shown = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            for (BankPicker* d : host.root.findChildren<BankPicker*>())
                if (d->isVisible()) shown = d;
            return shown != nullptr;
        }));
        return shown;
    };
    BankPicker* d = picker();
    d->addButton()->click();
    host.settle();
    EXPECT_EQ(page->working().questions, a.questions);
    EXPECT_FALSE(page->changed());

    d = picker();
    EXPECT_EQ(shownUuids(d->shown()), QStringList({"r1", "r3", "r4"}));
    d->tapCard("r4");
    d->tapCard("r1");
    d->addButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return page->working().questions.size() == 3; }));
    EXPECT_EQ(page->working().questions,
              QList<QuestionRef>({QuestionRef::ofUuid("r2"), QuestionRef::ofUuid("r4"), QuestionRef::ofUuid("r1")}));
}

// A long bank: cards are made for the first questions only and for more as
// the list scrolls, and a search still finds a question far down.
TEST_F(BankPickerTest, ALongListMakesCardsAsItScrollsAndTheSearchFindsTheFar) {
    host.app->db()->transact([&] {
        for (int n = 0; n < 60; ++n) {
            TQuestion q = test::teacherQuestion(QStringLiteral("long-%1").arg(n, 2, 10, QLatin1Char('0')));
            q.status = "approved";
            q.stem = n == 57 ? QStringLiteral("Where does the river Niger rise?") : QStringLiteral("Long question %1").arg(n);
            q.updatedAt = RecordTime::utc(QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC).addSecs(-60 * n));
            host.app->db()->takeQuestion(test::serverQuestion(q));
        }
    });
    BankPicker* d = open();
    ASSERT_EQ(d->shown().size(), 64);
    const int first = d->cardsMade();
    EXPECT_GE(first, 1);
    EXPECT_LT(first, 64);
    EXPECT_EQ(d->checkOf("long-57"), nullptr); // not made yet
    EXPECT_EQ(d->tickAllButton()->text(), "Tick all 64");

    // Scrolled to its end, again and again: the far question's card comes.
    QScrollBar* bar = d->listArea()->verticalScrollBar();
    for (int i = 0; i < 40 && !d->checkOf("long-57"); ++i) {
        bar->setValue(bar->maximum());
        host.settle();
    }
    ASSERT_NE(d->checkOf("long-57"), nullptr);
    EXPECT_GT(d->cardsMade(), first);
    d->checkOf("long-57")->click();
    EXPECT_EQ(d->picked(), QList<QString>({"long-57"}));

    // The search shows it at the top, still ticked, the list back at its start.
    type(d, "niger");
    ASSERT_EQ(shownUuids(d->shown()), QStringList({"long-57"}));
    EXPECT_EQ(d->cardsMade(), 1);
    EXPECT_TRUE(d->checkOf("long-57")->isChecked());
    EXPECT_EQ(bar->value(), 0);
    type(d, "");
    EXPECT_EQ(d->cardsMade(), first);
    EXPECT_EQ(d->checkOf("long-57"), nullptr);
    EXPECT_EQ(d->addButton()->text(), "Add 1");
}

// A question stored while the dialog is open (a sync) shows at its next
// redraw.
TEST_F(BankPickerTest, AQuestionStoredWhileOpenShowsAtTheNextRedraw) {
    BankPicker* d = open();
    EXPECT_EQ(shownUuids(d->shown()), QStringList({"r1", "r2", "r3", "r4"}));
    TQuestion late = test::teacherQuestion("r5");
    late.status = "approved";
    late.stem = QStringLiteral("Count the moles again");
    late.updatedAt = RecordTime::utc(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    host.app->db()->takeQuestion(test::serverQuestion(late));
    type(d, "moles");
    EXPECT_EQ(shownUuids(d->shown()), QStringList({"r5", "r1", "r3", "r4"}));
    ASSERT_NE(d->checkOf("r5"), nullptr);
}

// The list is read without decoding the clean records; a card is made from
// the whole stored question, a clean one or one changed here, and picking
// it hands back its reference.
TEST_F(BankPickerTest, ACardShowsTheWholeStoredQuestion) {
    TQuestion mine = test::teacherQuestion("mine");
    mine.stem = QStringLiteral("Balance the equation for moles of gas");
    mine.explanation = QStringLiteral("Count atoms on both sides.");
    mine.answers = {QStringLiteral("two")};
    host.app->saveQuestion(mine);
    BankPicker* d = open();
    EXPECT_EQ(shownUuids(d->shown()), QStringList({"mine", "r1", "r2", "r3", "r4"}));
    const QList<TeacherQuestionCard*> cards = d->listArea()->widget()->findChildren<TeacherQuestionCard*>();
    ASSERT_EQ(cards.size(), 5);
    for (const TeacherQuestionCard* card : cards) {
        const TQuestion stored = *host.app->question(card->question().uuid);
        EXPECT_EQ(card->question().toJson(), stored.toJson()) << stored.uuid.toStdString();
        EXPECT_EQ(card->question().dirty, stored.dirty) << stored.uuid.toStdString();
    }
    type(d, "atoms gas");
    EXPECT_EQ(shownUuids(d->shown()), QStringList{"mine"});
    d->tapCard("mine");
    EXPECT_EQ(d->result(), QList<QuestionRef>{QuestionRef::ofUuid("mine")});
}

// Subject 3's pack: 26 WAEC 2019 questions (601-626, "Algebra", A right),
// WAEC 2021 627-628 and NECO 2020 629 ("Graphs"; 629 without a right
// option) and 630 of no paper or topic.
class PoolPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        test::PackBuilder pack(3);
        pack.subject("Mathematics").topic(1, "Algebra").topic(2, "Graphs");
        pack.paper(1, "WAEC", 2019).paper(2, "WAEC", 2021).paper(3, "NECO", 2020);
        for (qint64 id = 601; id <= 630; ++id) {
            test::QuestionFixture q;
            q.id = id;
            q.stem = id <= 603 ? QStringLiteral("Moles of atom %1").arg(id) : QStringLiteral("Past question %1").arg(id);
            if (id <= 626) q.paperId = 1, q.topicIds = {1};
            else if (id <= 628) q.paperId = 2, q.topicIds = {2};
            else if (id == 629) q.paperId = 3, q.topicIds = {2};
            if (q.paperId) q.number = int(id - 600);
            q.options = {{"A", "x", id != 629}, {"B", "y"}};
            pack.question(q);
        }
        installPack(*host.app->packs(), pack);
        host.app->bank()->forgetCache();
    }
    PoolPicker* open(QSet<QuestionRef> in = {}) {
        auto* dialog = new PoolPicker(*host.app, 3, std::move(in), host.page);
        dialog->show();
        host.settle();
        return dialog;
    }
    static QList<qint64> ids(PoolPicker* d) {
        QList<qint64> out;
        for (PoolLine* line : d->lines()) out << line->question().id;
        return out;
    }
    test::TeacherViewHost host;
};

TEST_F(PoolPickerTest, PagesOfTwentyFiveTicksAcrossPagesAndHeldLeftOut) {
    PoolPicker* d = open({QuestionRef::ofId(630)});
    EXPECT_EQ(d->size(), QSize(820, 580));
    EXPECT_EQ(d->windowTitle(), "Quillbrook past questions: Mathematics");
    EXPECT_EQ(d->countLine()->text(), "29 questions");
    EXPECT_EQ(d->lines().size(), 25);
    EXPECT_EQ(d->pageLine()->text(), "Page 1 of 2");
    EXPECT_FALSE(d->previousButton()->isEnabled());
    d->lines().at(3)->check()->click();
    d->nextButton()->click();
    host.settle();
    EXPECT_EQ(ids(d), QList<qint64>({626, 627, 628, 629}));
    EXPECT_FALSE(d->nextButton()->isEnabled());
    QTest::mouseClick(d->lines().at(2)->lift(), Qt::LeftButton);
    host.settle();
    EXPECT_TRUE(d->lines().at(2)->ticked());
    EXPECT_EQ(d->tickedLine()->text(), "2 ticked");

    // 26 of one exam and year: two pages, the second of one question.
    d->chooseExam("WAEC");
    d->chooseYear(2019);
    EXPECT_EQ(d->matching(), 26);
    EXPECT_EQ(d->page(), 0);
    d->nextButton()->click();
    host.settle();
    EXPECT_EQ(ids(d), QList<qint64>{626});
    EXPECT_EQ(d->pageLine()->text(), "Page 2 of 2");
    EXPECT_EQ(d->addButton()->text(), "Add 2");
    EXPECT_EQ(d->result(), QList<QuestionRef>({QuestionRef::ofId(604), QuestionRef::ofId(628)}));
}

TEST_F(PoolPickerTest, ExamsYearsAndTopics) {
    PoolPicker* d = open();
    EXPECT_EQ(boxItems(d->examBox()), QStringList({"Every exam", "NECO", "WAEC"}));
    EXPECT_EQ(boxItems(d->yearBox()), QStringList({"Every year", "2021", "2020", "2019"}));
    EXPECT_EQ(boxItems(d->topicBox()), QStringList({"Every topic", "Algebra", "Graphs"}));
    d->chooseYear(2020);
    d->chooseExam("WAEC");
    EXPECT_EQ(boxItems(d->yearBox()), QStringList({"Every year", "2021", "2019"}));
    EXPECT_EQ(d->yearBox()->currentIndex(), 0); // the exam cleared the year
    d->chooseTopic(2);
    EXPECT_EQ(ids(d), QList<qint64>({627, 628}));
    d->chooseYear(2019);
    EXPECT_EQ(d->emptyLine()->text(), "Nothing matches.");
    EXPECT_EQ(d->pageLine()->text(), "Page 1 of 1");
    EXPECT_FALSE(d->previousButton()->isEnabled());
    EXPECT_FALSE(d->nextButton()->isEnabled());
    // Topics are never narrowed.
    EXPECT_EQ(boxItems(d->topicBox()), QStringList({"Every topic", "Algebra", "Graphs"}));
}

TEST_F(PoolPickerTest, SearchRunsOnChangedQueriesTypingRestartsClearKeepsThePage) {
    PoolPicker* d = open();
    d->nextButton()->click();
    host.settle();
    QTest::keyClicks(d->searchBox(), "moles ");
    host.settle();
    EXPECT_EQ(d->page(), 0);
    EXPECT_EQ(ids(d), QList<qint64>({601, 602, 603}));
    // One search per changed query: "moles " asks nothing after "moles".
    EXPECT_EQ(d->searchesRun(), 5);
    d->lines().first()->check()->click();
    EXPECT_TRUE(d->clearAction()->isVisible());
    d->clearAction()->trigger();
    host.settle();
    EXPECT_EQ(d->page(), 0);
    EXPECT_FALSE(d->clearAction()->isVisible());
    EXPECT_EQ(d->matching(), 30);
    EXPECT_TRUE(d->lines().first()->ticked());

    d->nextButton()->click();
    host.settle();
    d->searchBox()->setText("  Zebra Crossing ");
    d->clearAction()->trigger();
    host.settle();
    EXPECT_EQ(d->page(), 1); // set aside without typing: the page stays
    QTest::keyClicks(d->searchBox(), "  Zebra ");
    host.settle();
    EXPECT_EQ(d->emptyLine()->text(), "No question here has \"Zebra\". Try fewer or other words.");
    EXPECT_EQ(d->result(), QList<QuestionRef>{QuestionRef::ofId(601)});
}

// The topics are read once, and again when another pack is put in while
// the picker is open.
TEST_F(PoolPickerTest, TopicsFollowAPackPutInWhileOpen) {
    PoolPicker* d = open();
    test::PackBuilder pack(3);
    pack.subject("Mathematics").topic(1, "Algebra").topic(3, "Vectors");
    test::QuestionFixture q;
    q.id = 701;
    q.stem = QStringLiteral("Add the vectors");
    q.topicIds = {3};
    q.options = {{"A", "x", true}, {"B", "y"}};
    pack.question(q);
    installPack(*host.app->packs(), pack);
    d->chooseTopic(3);
    EXPECT_EQ(boxItems(d->topicBox()), QStringList({"Every topic", "Vectors"}));
    EXPECT_EQ(d->topicBox()->currentText(), "Vectors");
    EXPECT_EQ(ids(d), QList<qint64>{701});
}

TEST(PoolLineTest, SourceLine) {
    Question q;
    q.examBody = "WAEC";
    q.year = 2019;
    q.questionNumber = 7;
    q.options = {{"A", "x", false, {}}, {"B", "y", true, {}}};
    EXPECT_EQ(PoolLine::sourceLine(q), "WAEC · 2019 · Q7 · B is right");
    q.options[1].isCorrect = false;
    EXPECT_EQ(PoolLine::sourceLine(q), "WAEC · 2019 · Q7");
    Question bare;
    bare.options = {{"A", "x", true, {}}};
    EXPECT_EQ(PoolLine::sourceLine(bare), "A is right");
}

TEST_F(PoolPickerTest, TheEditorAppendsPastQuestions) {
    TAssessment a = test::teacherAssessment("t1");
    a.questions = {QuestionRef::ofId(601)};
    host.app->saveAssessment(a);
    auto* page = new AssessmentEditorPage(*host.app->assessment("t1"), false);
    (void)host.stack->push(page);
    host.settle();
    page->questionSection()->findChild<QPushButton*>("addFromPool")->click();
    PoolPicker* d = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (d = host.root.findChild<PoolPicker*>()) && d->isVisible(); }));
    EXPECT_EQ(d->matching(), 29);
    d->nextButton()->click();
    host.settle();
    d->lines().first()->check()->click();
    d->addButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return page->working().questions.size() == 2; }));
    EXPECT_EQ(page->working().questions.last(), QuestionRef::ofId(627));
}

} // namespace
} // namespace qb
