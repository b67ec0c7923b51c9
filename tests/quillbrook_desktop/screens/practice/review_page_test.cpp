#include "quillbrook_desktop/screens/practice/review_page.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

namespace qb {
namespace {

Question optionQuestion(qint64 id) {
    Question q;
    q.id = id;
    q.stemQbm = QStringLiteral("Question %1").arg(id);
    q.options = {{QStringLiteral("A"), QStringLiteral("One"), false, std::nullopt},
                 {QStringLiteral("B"), QStringLiteral("Two"), true, std::nullopt}};
    return q;
}

Question typedQuestion(qint64 id, const QString& kind, double marks = 1) {
    Question q;
    q.id = id;
    q.kind = kind;
    q.marks = marks;
    q.stemQbm = QStringLiteral("Write it.");
    if (kind == u"gap") q.acceptedAnswers = {QStringLiteral("Na")};
    return q;
}

AnswerDraft chose(qint64 id, std::optional<QString> label) {
    AnswerDraft d;
    d.questionId = id;
    d.chosenLabel = std::move(label);
    return d;
}

AnswerDraft typed(qint64 id, QString text) {
    AnswerDraft d;
    d.questionId = id;
    d.text = std::move(text);
    return d;
}

ReviewItem item(Question q, std::optional<AnswerDraft> draft, std::optional<Json> marking = std::nullopt) {
    ReviewItem i;
    i.number = 1;
    i.question = std::move(q);
    i.draft = std::move(draft);
    i.marking = std::move(marking);
    return i;
}

TEST(ReviewStatusChip, FollowsTheTableInOrder) {
    const QRgb green = 0xFFECFDF3, greenInk = 0xFF05603A, purple = 0xFFF4F3FF, purpleInk = 0xFF6941C6;
    const QRgb grey = 0xFFF7F8FD, greyInk = 0xFF5F6690, amber = 0xFFFFF6ED, amberInk = 0xFF93370D;
    struct Case {
        const char* name;
        ReviewItem item;
        ReviewStatus status;
    };
    const Question theory = typedQuestion(1, QStringLiteral("theory"), 10);
    const QList<Case> cases = {
        {"theory without an entry",
         item(theory, typed(1, QStringLiteral("An essay"))),
         {QStringLiteral("Being marked"), purple, purpleInk, {}}},
        {"theory entry without marks",
         item(theory, typed(1, QStringLiteral("x")), Json{{"feedback", "Good"}}),
         {QStringLiteral("Being marked"), purple, purpleInk, {}}},
        {"theory short of full marks",
         item(theory, typed(1, QStringLiteral("x")), Json{{"marks", 7.5}}),
         {QStringLiteral("7.5 of 10 marks"), purple, purpleInk, {}}},
        {"theory full marks",
         item(theory, typed(1, QStringLiteral("x")), Json{{"marks", 10.0}}),
         {QStringLiteral("10 of 10 marks"), green, greenInk, {}}},
        {"theory unanswered but marked",
         item(theory, std::nullopt, Json{{"marks", 0}}),
         {QStringLiteral("0 of 10 marks"), purple, purpleInk, {}}},
        {"no draft", item(optionQuestion(2), std::nullopt), {QStringLiteral("Skipped"), grey, greyInk, {}}},
        {"draft without a label",
         item(optionQuestion(2), chose(2, std::nullopt)),
         {QStringLiteral("Skipped"), grey, greyInk, {}}},
        {"blank gap",
         item(typedQuestion(3, QStringLiteral("gap")), typed(3, QStringLiteral("   "))),
         {QStringLiteral("Skipped"), grey, greyInk, {}}},
        {"right option",
         item(optionQuestion(2), chose(2, QStringLiteral("B"))),
         {QStringLiteral("Right"), green, greenInk, QStringLiteral("check")}},
        {"right gap",
         item(typedQuestion(3, QStringLiteral("gap")), typed(3, QStringLiteral(" na. "))),
         {QStringLiteral("Right"), green, greenInk, QStringLiteral("check")}},
        {"wrong gap",
         item(typedQuestion(3, QStringLiteral("gap")), typed(3, QStringLiteral("K"))),
         {QStringLiteral("Not right"), amber, amberInk, {}}},
        {"wrong option",
         item(optionQuestion(2), chose(2, QStringLiteral("A"))),
         {QStringLiteral("You chose A"), amber, amberInk, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item.status(), c.status) << c.name << ": " << c.item.status().text.toStdString();
}

TEST(ReviewAskPrompt, SaysWhatTheStudentDid) {
    struct Case {
        const char* name;
        ReviewItem item;
        const char* prompt;
    };
    const QList<Case> cases = {
        {"right", item(optionQuestion(1), chose(1, QStringLiteral("B"))),
         "Question 1: I got it right. Can you show me why, and a faster way?"},
        {"wrong", item(optionQuestion(1), chose(1, QStringLiteral("A"))), "Help me understand question 1: I chose A."},
        {"skipped", item(optionQuestion(1), std::nullopt), "Help me understand question 1."},
        {"gap not right", item(typedQuestion(1, QStringLiteral("gap")), typed(1, QStringLiteral("K"))),
         "Help me understand question 1."},
        {"gap right", item(typedQuestion(1, QStringLiteral("gap")), typed(1, QStringLiteral("Na"))),
         "Question 1: I got it right. Can you show me why, and a faster way?"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.item.askPrompt(), QString::fromUtf8(c.prompt)) << c.name;
}

TEST(ReviewFilters, CountWrongAndSkippedApartAndKeepNumbers) {
    Sitting sitting;
    sitting.id = QStringLiteral("s");
    sitting.questionIds = {1, 2, 3, 4, 5, 6};
    sitting.answers.insert(1, chose(1, QStringLiteral("B")));        // right
    sitting.answers.insert(2, chose(2, QStringLiteral("A")));        // wrong
    sitting.answers.insert(4, typed(4, QStringLiteral("An essay"))); // theory: never wrong
    sitting.answers.insert(5, typed(5, QStringLiteral("K")));        // wrong gap
    sitting.answers.insert(6, chose(6, std::nullopt));               // skipped
    sitting.criteria = Json{{"marking", {{"4", {{"marks", 3}, {"feedback", "  Add a diagram. "}}}}}};
    const QList<Question> questions = {optionQuestion(1),
                                       optionQuestion(2),
                                       optionQuestion(3),
                                       typedQuestion(4, QStringLiteral("theory"), 5),
                                       typedQuestion(5, QStringLiteral("gap")),
                                       optionQuestion(6)};
    const QList<ReviewItem> items = reviewItems(questions, sitting);
    ASSERT_EQ(items.size(), 6);
    ASSERT_TRUE(items[3].marking);
    EXPECT_EQ(items[3].status().text, QStringLiteral("3 of 5 marks"));
    EXPECT_FALSE(items[2].marking);

    const auto numbers = [](const QList<ReviewItem>& list) {
        QList<int> n;
        for (const ReviewItem& i : list) n.append(i.number);
        return n;
    };
    EXPECT_EQ(numbers(filterReview(items, QStringLiteral("all"))), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(numbers(filterReview(items, QStringLiteral("wrong"))), (QList<int>{2, 5}));
    EXPECT_EQ(numbers(filterReview(items, QStringLiteral("skipped"))), (QList<int>{3, 6}));
}

TEST(ReviewMarks, WholeValuesLoseTheirPoint) {
    EXPECT_EQ(markText(7.0), QStringLiteral("7"));
    EXPECT_EQ(markText(7.5), QStringLiteral("7.5"));
    EXPECT_EQ(markText(0), QStringLiteral("0"));
    EXPECT_EQ(markText(2.25), QStringLiteral("2.25"));
}

// Chemistry with a passage question, a question with explanations and
// why-wrong notes, and a plain one.
test::PackBuilder reviewPack() {
    // Its own pack version: the catalogue caches topics per version for the process.
    test::PackBuilder pack(7, QStringLiteral("full"), 11);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .paper(10, QStringLiteral("WAEC"), 2019)
        .topic(1, QStringLiteral("Equations"));
    test::QuestionFixture q1 = test::choiceQuestion(501, {1}, 10, 3);
    q1.summary = QStringLiteral("Two balances it.");
    q1.detailed = QStringLiteral("Count the atoms.");
    q1.options[0].whyWrong = QStringLiteral("One is too few.");
    q1.options[2].whyWrong = QStringLiteral("Three is too many.");
    pack.question(q1);
    test::QuestionFixture q2 = test::choiceQuestion(502, {1});
    q2.passageBody = QStringLiteral("A student heats copper carbonate.");
    q2.options[0].whyWrong = QStringLiteral("Not shown without an explanation.");
    pack.question(q2);
    pack.question(test::choiceQuestion(503, {1}));
    test::QuestionFixture told = test::choiceQuestion(504, {1});
    told.instruction = QStringLiteral("Choose the option nearest in meaning to the word in *italics*.");
    pack.question(told);
    return pack;
}

class ReviewPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.install({reviewPack()});
        app = &session.signedIn();
        sitting.id = QStringLiteral("0190a3c0-0000-7000-8000-0000000000aa");
        sitting.mode = QStringLiteral("practice");
        sitting.title = QStringLiteral("Equations");
        sitting.questionIds = {501, 999, 502, 503}; // 999 is in no pack
        sitting.answers.insert(501, chose(501, QStringLiteral("A")));
        sitting.answers.insert(502, chose(502, QStringLiteral("B")));
    }

    QList<QWidget*> cards(QWidget* page) {
        QList<QWidget*> found;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("reviewCard:"))) found.append(w);
        return found;
    }
    QAbstractButton* segment(QWidget* page, const QString& key) {
        return page->findChild<QAbstractButton*>(QStringLiteral("segment:") + key);
    }

    test::StudySession session;
    StudyApp* app = nullptr;
    Sitting sitting;
};

TEST_F(ReviewPageTest, FiltersWithCountsAndHoldsProtection) {
    const int holdsBefore = AppWindow::protectCount();
    test::ScreenHost host(*app);
    auto* page = new ReviewPage(sitting);
    host.push(page);
    test::ScreenHost::settle();
    EXPECT_EQ(AppWindow::protectCount(), holdsBefore + 1);
    EXPECT_EQ(page->title(), QStringLiteral("Review: Equations"));

    ASSERT_TRUE(segment(page, QStringLiteral("all")));
    EXPECT_EQ(segment(page, QStringLiteral("all"))->text(), QStringLiteral("All 3"));
    EXPECT_EQ(segment(page, QStringLiteral("wrong"))->text(), QStringLiteral("Not right 1"));
    EXPECT_EQ(segment(page, QStringLiteral("skipped"))->text(), QStringLiteral("Skipped 1"));
    EXPECT_EQ(cards(page).size(), 3);
    // An option's first line of text stands on its letter badge's middle.
    QWidget* option = cards(page)[0]->findChild<QWidget*>(QStringLiteral("option:A"));
    ASSERT_TRUE(option);
    QWidget* badge = option->findChild<QWidget*>(QStringLiteral("badge"));
    QWidget* text = option->findChild<QWidget*>(QStringLiteral("optionText"));
    ASSERT_TRUE(badge && text && !text->children().isEmpty());
    auto* markup = text->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_TRUE(markup);
    const double firstLineMiddle = text->y() + markup->y() + Qb::text().lineHeight() / 2;
    EXPECT_NEAR(firstLineMiddle, badge->geometry().center().y() + 0.5, 1.5);

    QTest::mouseClick(segment(page, QStringLiteral("wrong")), Qt::LeftButton);
    test::ScreenHost::settle();
    EXPECT_EQ(page->filter(), QStringLiteral("wrong"));
    QList<QWidget*> shown = cards(page);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->objectName(), QStringLiteral("reviewCard:1"));
    // The wrong option is amber, the right one green; why-wrong notes come
    // with the explanation.
    auto* chip = shown[0]->findChild<Chip*>(QStringLiteral("statusChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QStringLiteral("You chose A"));
    auto* source = shown[0]->findChild<Chip*>(QStringLiteral("sourceChip"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->text(), QStringLiteral("WAEC · 2019 · Q3"));
    const auto badgeFill = [&](const QString& label) {
        QWidget* row = shown[0]->findChild<QWidget*>(QStringLiteral("option:") + label);
        return row ? row->findChild<QWidget*>(QStringLiteral("badge"))->property("fill").toUInt() : 0u;
    };
    EXPECT_EQ(badgeFill(QStringLiteral("A")), 0xFFF79009u);
    EXPECT_EQ(badgeFill(QStringLiteral("B")), 0xFF12B76Au);
    EXPECT_EQ(badgeFill(QStringLiteral("C")), 0xFFF7F8FDu);
    EXPECT_TRUE(shown[0]->findChild<QWidget*>(QStringLiteral("whyWrong:A")));
    EXPECT_TRUE(shown[0]->findChild<QWidget*>(QStringLiteral("whyWrong:C")));

    QTest::mouseClick(segment(page, QStringLiteral("skipped")), Qt::LeftButton);
    test::ScreenHost::settle();
    shown = cards(page);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->objectName(), QStringLiteral("reviewCard:3"));
    EXPECT_FALSE(shown[0]->findChild<Chip*>(QStringLiteral("sourceChip")));

    // Without an explanation no why-wrong note shows.
    QTest::mouseClick(segment(page, QStringLiteral("all")), Qt::LeftButton);
    test::ScreenHost::settle();
    QWidget* second = page->findChild<QWidget*>(QStringLiteral("reviewCard:2"));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->findChild<QWidget*>(QStringLiteral("explanation")));
    EXPECT_FALSE(second->findChild<QWidget*>(QStringLiteral("whyWrong:A")));

    host.stack().pop();
    test::ScreenHost::settle();
    EXPECT_EQ(AppWindow::protectCount(), holdsBefore);
}

TEST_F(ReviewPageTest, EachCardButTheoryCanAskTheAssistant) {
    ApiClient client(QStringLiteral("http://127.0.0.1:9"));
    TesselUi ui(new Tessel(client), false);
    TesselUi::setActive(&ui);
    Question theory = typedQuestion(-7, QStringLiteral("theory"), 10);
    app->bank()->hold({theory});
    sitting.questionIds = {501, -7};
    test::ScreenHost host(*app);
    auto* page = new ReviewPage(sitting);
    host.push(page);
    test::ScreenHost::settle();
    auto* first = page->findChild<QWidget*>(QStringLiteral("reviewCard:1"));
    auto* second = page->findChild<QWidget*>(QStringLiteral("reviewCard:2"));
    ASSERT_TRUE(first && second);
    auto* ask = first->findChild<AskTesselAboutButton*>();
    ASSERT_TRUE(ask);
    EXPECT_TRUE(ask->isVisible());
    EXPECT_EQ(ask->questionId(), 501);
    EXPECT_EQ(ask->question(), QStringLiteral("Help me understand question 1: I chose A."));
    EXPECT_FALSE(second->findChild<AskTesselAboutButton*>()) << "theory has none";
    TesselUi::setActive(nullptr);
}

TEST_F(ReviewPageTest, ACardShowsItsQuestionsInstructionAboveTheStem) {
    sitting.questionIds = {504, 501};
    sitting.answers.insert(504, chose(504, QStringLiteral("B")));
    test::ScreenHost host(*app);
    auto* page = new ReviewPage(sitting);
    host.push(page);
    test::ScreenHost::settle();
    const auto instruction = [&](const char* card) {
        QWidget* in = page->findChild<QWidget*>(QLatin1String(card));
        auto* view = in ? in->findChild<QbmView*>(QStringLiteral("instruction")) : nullptr;
        return view && view->isVisible() ? view->markup() : QStringLiteral("<none>");
    };
    EXPECT_EQ(instruction("reviewCard:1"), "Choose the option nearest in meaning to the word in *italics*.");
    EXPECT_EQ(instruction("reviewCard:2"), "<none>");
}

TEST_F(ReviewPageTest, TakesAGivenTitleAndShowsTeacherWords) {
    Question theory = typedQuestion(-7, QStringLiteral("theory"), 10);
    // A school question carries its one explanation as summary and detail.
    theory.detailedQbm = QStringLiteral("The model answer.");
    theory.summaryQbm = QStringLiteral("The model answer.");
    Question gap = typedQuestion(-8, QStringLiteral("gap"));
    app->bank()->hold({theory, gap});
    Sitting school;
    school.id = QStringLiteral("school-1");
    school.title = QStringLiteral("Test 1");
    school.questionIds = {-7, -8};
    school.answers.insert(-7, typed(-7, QStringLiteral("  It decomposes.  ")));
    school.criteria = Json{{"marking", {{"-7", {{"marks", 7.5}, {"feedback", " Name the gas. "}}}}}};

    test::ScreenHost host(*app);
    auto* page = new ReviewPage(school, QStringLiteral("Your marked test"));
    host.push(page);
    test::ScreenHost::settle();
    EXPECT_EQ(page->title(), QStringLiteral("Your marked test"));
    QWidget* first = page->findChild<QWidget*>(QStringLiteral("reviewCard:1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findChild<Chip*>(QStringLiteral("statusChip"))->text(), QStringLiteral("7.5 of 10 marks"));
    auto* answer = first->findChild<QLabel*>(QStringLiteral("typedAnswer"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->text(), QStringLiteral("It decomposes."));
    auto* feedback = first->findChild<QLabel*>(QStringLiteral("teacherFeedback"));
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->text(), QStringLiteral("Your teacher: Name the gas."));
    // The explanation is said once, under its heading.
    QWidget* explanation = first->findChild<QWidget*>(QStringLiteral("explanation"));
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->layout()->count(), 2);

    QWidget* second = page->findChild<QWidget*>(QStringLiteral("reviewCard:2"));
    ASSERT_TRUE(second);
    auto* none = second->findChild<QLabel*>(QStringLiteral("typedAnswer"));
    EXPECT_EQ(none->text(), QStringLiteral("No answer"));
    EXPECT_EQ(none->palette().color(QPalette::WindowText).rgba(), palette::muted);
    EXPECT_EQ(answer->palette().color(QPalette::WindowText).rgba(), palette::ink);
    EXPECT_EQ(second->findChild<QLabel*>(QStringLiteral("acceptedAnswers"))->text(), QStringLiteral("Accepted: Na"));
    EXPECT_EQ(segment(page, QStringLiteral("wrong"))->text(), QStringLiteral("Not right 0"));
    EXPECT_EQ(segment(page, QStringLiteral("skipped"))->text(), QStringLiteral("Skipped 1"));
    app->bank()->dropHeld();
}

} // namespace
} // namespace qb
