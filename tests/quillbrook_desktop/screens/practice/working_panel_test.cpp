#include "quillbrook_desktop/screens/practice/working_panel.h"

#include "practice_fixture.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

Question choice(std::optional<QString> whyA, std::optional<QString> whyC) {
    Question q;
    q.id = 1;
    q.options = {{QStringLiteral("A"), QStringLiteral("One"), false, whyA},
                 {QStringLiteral("B"), QStringLiteral("Two"), true, QStringLiteral("never listed")},
                 {QStringLiteral("C"), QStringLiteral("Three"), false, whyC}};
    return q;
}

AnswerDraft checkedDraft(std::optional<QString> label, std::optional<QString> text = std::nullopt) {
    AnswerDraft d;
    d.chosenLabel = std::move(label);
    d.text = std::move(text);
    d.checked = true;
    return d;
}

TEST(WorkingPanelTest, HeadlinesAndTheAcceptedLine) {
    struct Row {
        const char* name;
        Question question;
        bool right;
        QString headline;
        std::optional<QString> accepted;
    };
    const Question naSodium = test::gapQuestion(1, {QStringLiteral("Na"), QStringLiteral("sodium")});
    const Question naOnly = test::gapQuestion(1, {QStringLiteral("Na")});
    Question noCorrect = choice(std::nullopt, std::nullopt);
    noCorrect.options[1].isCorrect = false;
    const QList<Row> rows = {
        {"gap right", naSodium, true, QStringLiteral("Correct"), QStringLiteral("Accepted: Na, sodium")},
        {"gap wrong", naSodium, false, QStringLiteral("Not this time: the answer is Na"),
         QStringLiteral("Accepted: Na, sodium")},
        {"gap with one answer", naOnly, false, QStringLiteral("Not this time: the answer is Na"), std::nullopt},
        {"gap without answers", test::gapQuestion(1, {}), false, QStringLiteral("Not this time: the answer is "),
         std::nullopt},
        {"choice right", choice(std::nullopt, std::nullopt), true, QStringLiteral("Correct: B"), std::nullopt},
        {"choice wrong", choice(std::nullopt, std::nullopt), false, QStringLiteral("Not this time: the answer is B"),
         std::nullopt},
        {"no option marked", noCorrect, false, QStringLiteral("Not this time: the answer is "), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(verdictHeadline(row.question, row.right), row.headline);
        EXPECT_EQ(acceptedLine(row.question), row.accepted);
    }
}

TEST(WorkingPanelTest, ListsOnlyWrongOptionsThatSayWhy) {
    Question q = choice(QStringLiteral("Too few."), std::nullopt);
    q.detailedQbm = QStringLiteral("Count them.");
    WorkingPanel panel(q, checkedDraft(QStringLiteral("A")), QStringLiteral("Equations"));
    const QStringList texts = panel.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("THE WORKING")));
    EXPECT_TRUE(texts.contains(QStringLiteral("WHY THE OTHERS ARE WRONG")));
    EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("whyWrong_A")), nullptr);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("whyWrong_B")), nullptr);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("whyWrong_C")), nullptr);
    EXPECT_TRUE(texts.contains(QStringLiteral("Equations")));

    WorkingPanel bare(choice(std::nullopt, std::nullopt), checkedDraft(QStringLiteral("B")), QString());
    EXPECT_FALSE(bare.texts().contains(QStringLiteral("WHY THE OTHERS ARE WRONG")));
    EXPECT_FALSE(bare.texts().contains(QStringLiteral("THE WORKING")));
}

TEST(WorkingPanelTest, TheoryShowsTheModelAnswer) {
    WorkingPanel panel(test::theoryQuestion(-3, QStringLiteral("Copper oxide forms.")),
                       checkedDraft(std::nullopt, QStringLiteral("It burns.")), QString());
    const QStringList texts = panel.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("THE MODEL ANSWER")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Copper oxide forms.")));
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("verdictCard")), nullptr);
}

// Motion on and off: only the verdict card grows, and option tiles fade to
// their new look only with motion.
TEST(WorkingPanelTest, OnlyTheVerdictGrowsAndTilesFadeOnlyWithMotion) {
    test::DesktopMotion desktop;
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        const test::MotionPrefs prefs(motion);
        QWidget host;
        PrefsScope::provide(&host, prefs.get());
        auto* column = new QVBoxLayout(&host);
        auto* theory = new WorkingPanel(test::theoryQuestion(-3, QStringLiteral("Copper oxide forms.")),
                                        checkedDraft(std::nullopt, QStringLiteral("It burns.")), QString(), &host);
        auto* verdict = new WorkingPanel(choice(std::nullopt, std::nullopt), checkedDraft(QStringLiteral("A")),
                                         QString(), &host);
        auto* tile = new OptionTile({QStringLiteral("A"), QStringLiteral("One"), false, std::nullopt}, DiagramMap{}, {},
                                    &host);
        for (QWidget* w : std::initializer_list<QWidget*>{theory, verdict, tile}) column->addWidget(w);
        host.resize(700, 900);
        host.show();

        auto* theoryCard = theory->findChild<GrowingCard*>(QStringLiteral("theoryCard"));
        auto* verdictCard = verdict->findChild<GrowingCard*>(QStringLiteral("verdictCard"));
        ASSERT_TRUE(theoryCard && verdictCard);
        EXPECT_FALSE(theoryCard->growing());
        EXPECT_EQ(verdictCard->growing(), motion);
        tile->setState(OptionTileState::chosen, false);
        EXPECT_EQ(tile->fading(), motion);
    }
}

TEST(OptionTileTest, StateTable) {
    const QuestionOption right{QStringLiteral("B"), {}, true, std::nullopt};
    const QuestionOption wrong{QStringLiteral("A"), {}, false, std::nullopt};
    AnswerDraft chosenA;
    chosenA.chosenLabel = QStringLiteral("A");
    AnswerDraft checkedA = chosenA;
    checkedA.checked = true;
    EXPECT_EQ(OptionTile::stateFor(wrong, chosenA, true), OptionTileState::chosen);
    EXPECT_EQ(OptionTile::stateFor(right, chosenA, true), OptionTileState::plain);
    EXPECT_EQ(OptionTile::stateFor(wrong, checkedA, true), OptionTileState::wrong);
    EXPECT_EQ(OptionTile::stateFor(right, checkedA, true), OptionTileState::right);
    // Feedback at the end: a checked choice stays blue, the right one plain.
    EXPECT_EQ(OptionTile::stateFor(wrong, checkedA, false), OptionTileState::chosen);
    EXPECT_EQ(OptionTile::stateFor(right, checkedA, false), OptionTileState::plain);
    EXPECT_EQ(OptionTile::lookOf(OptionTileState::wrong).border, 0xFFF79009u);
    EXPECT_EQ(OptionTile::lookOf(OptionTileState::right).icon, QStringLiteral("check"));
}

} // namespace
} // namespace qb
