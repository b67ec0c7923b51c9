#include "pattern_fixture.h"

#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::PatternScene;

constexpr const char* kTryAgain = "Not quite. Try again, or use Show me.";

// The sample tool on its practise page with a moment question (kind 0).
struct Practising : PatternScene {
    Practising() {
        set("mode", "practise");
        questionOfKind(0);
    }
    void type(const QString& text) {
        panel()->field()->clear();
        practice().setTyped(QString());
        QTest::keyClicks(panel()->field(), text);
    }
    void clickCheck() {
        QTest::mouseClick(panel()->checkButton(), Qt::LeftButton);
        settle();
    }
    QString answer() const { return practice().answerText(); }
};

TEST(PracticePanel, AWrongCheckAsksAgainBesideTheWorking) {
    Practising s;
    EXPECT_EQ(s.working()->shownTexts(),
              QStringList{"The working appears here once you answer, or ask to be shown."});
    s.type(QStringLiteral("12345"));
    s.clickCheck();
    EXPECT_EQ(s.panel()->verdictText(), kTryAgain);
    EXPECT_EQ(s.panel()->verdictLabel()->textStyle().color, QColor(0xFFC01048));
    EXPECT_EQ(s.panel()->verdictLabel()->textStyle().weight, 700);
    const QStringList working = s.working()->shownTexts();
    ASSERT_EQ(working.size(), 4);
    EXPECT_EQ(working[0], "THE WORKING");
    EXPECT_EQ(working[1], "Moment = force × distance");
    EXPECT_EQ(working[3], "Answer: " + s.answer());
    EXPECT_EQ(s.panel()->field()->text(), "12345") << "the field keeps its text";

    // Enter checks too, and the right answer replaces the verdict.
    s.type(QString::number(*s.practice().question().answer) + QStringLiteral(" N m"));
    QTest::keyClick(s.panel()->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), "Right: " + s.answer() + ".");
    EXPECT_EQ(s.panel()->verdictLabel()->textStyle().color, QColor(0xFF05603A));
}

TEST(PracticePanel, ShowMeShowsTheWorkingWithoutAVerdict) {
    Practising s;
    QTest::mouseClick(s.panel()->showMeButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), std::nullopt);
    EXPECT_EQ(s.working()->shownTexts().value(0), "THE WORKING");
    EXPECT_EQ(s.working()->shownTexts().last(), "Answer: " + s.answer());
}

TEST(PracticePanel, TheFieldShowsTheUnitAndTheLabFindsItsParts) {
    Practising s;
    EXPECT_EQ(s.panel()->field()->suffix(), "N m");
    EXPECT_EQ(s.panel()->field()->accessibleName(), "Your answer");
    EXPECT_EQ(s.panel()->anotherButton()->toolTip(), "Another question");
    EXPECT_EQ(s.harness.controller().find(QStringLiteral("new_question")), s.panel()->anotherButton());
    EXPECT_EQ(s.harness.controller().find(QStringLiteral("their_answer")), s.panel()->field());
    EXPECT_EQ(s.harness.controller().find(QStringLiteral("question")), s.panel()->questionView());
}

TEST(PracticePanel, APickLocksTheOptionsAndColoursThem) {
    PatternScene s;
    s.set("mode", "practise");
    s.questionOfKind(2);
    EXPECT_EQ(s.panel()->field()->isVisible(), false);
    const auto options = s.panel()->options();
    ASSERT_EQ(options.size(), 4);
    for (auto* option : options) {
        EXPECT_TRUE(option->isEnabled());
        EXPECT_EQ(option->textColour(), QColor(0xFF0E1233));
    }
    PracticeOption* wrong = options[0]->text() == "Force" ? options[1] : options[0];
    QTest::mouseClick(wrong, Qt::LeftButton);
    s.settle();
    for (auto* option : s.panel()->options()) {
        EXPECT_FALSE(option->isEnabled()) << option->text().toStdString();
        if (option->text() == "Force") {
            EXPECT_EQ(option->fill(), QColor(0xFFECFDF3));
            EXPECT_EQ(option->textColour(), QColor(0xFF05603A));
        } else if (option == wrong) {
            EXPECT_EQ(option->fill(), QColor(0xFFFFF1F3));
        } else {
            EXPECT_EQ(option->fill().alpha(), 0);
        }
    }
    EXPECT_EQ(s.panel()->verdictText(), "Not quite: Force.");
    EXPECT_EQ(s.reading("their_answer"), (wrong->text() + ", not right").toStdString());
    // Locked until the next question: another click changes nothing.
    QTest::mouseClick(s.panel()->options().at(options.indexOf(wrong) == 0 ? 1 : 0), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.practice().picked(), wrong->text());
    EXPECT_EQ(s.working()->shownTexts().value(0), "THE WORKING");
}

TEST(PracticePanel, SwitchingModesAndBackKeepsQuestionAnswerAndVerdict) {
    Practising s;
    s.type(QStringLiteral("12"));
    s.clickCheck();
    const QString question = s.practice().question().text;
    s.set("mode", "pendulum");
    EXPECT_EQ(s.panel(), nullptr);
    s.set("mode", "practise");
    EXPECT_EQ(s.practice().question().text, question);
    EXPECT_EQ(s.panel()->field()->text(), "12");
    EXPECT_EQ(s.panel()->verdictText(), kTryAgain);
    EXPECT_EQ(s.working()->shownTexts().value(0), "THE WORKING");
}

TEST(PracticePanel, TheirAnswerFollowsTheFieldAndTheCheck) {
    Practising s;
    EXPECT_EQ(s.reading("their_answer"), "none yet");
    s.type(QStringLiteral("12"));
    EXPECT_EQ(s.reading("their_answer"), "12");
    s.clickCheck();
    EXPECT_EQ(s.reading("their_answer"), "12, not right");
    EXPECT_EQ(s.reading("question_answer"), s.answer().toStdString());
}

TEST(PracticePanel, NewQuestionFromTheLabClearsLikeTheButton) {
    const auto afterwards = [](PatternScene& s) {
        QStringList seen;
        seen << s.panel()->field()->text() << QString::number(s.panel()->verdictText().has_value())
             << s.working()->shownTexts();
        return seen;
    };
    Practising byButton, byLab;
    for (Practising* s : {&byButton, &byLab}) {
        s->type(QStringLiteral("12"));
        s->clickCheck();
    }
    QTest::mouseClick(byButton.panel()->anotherButton(), Qt::LeftButton);
    byButton.settle();
    ASSERT_TRUE(byLab.harness.tool()->labPress(QStringLiteral("new_question")));
    byLab.settle();
    EXPECT_EQ(afterwards(byButton), afterwards(byLab));
    EXPECT_EQ(afterwards(byLab),
              (QStringList{"", "0", "The working appears here once you answer, or ask to be shown."}));
    EXPECT_NE(byLab.practice().question().kind, 0);
    EXPECT_EQ(byLab.practice().question().kind, byButton.practice().question().kind) << "same seed, same draw";
    EXPECT_EQ(byLab.reading("their_answer"), "none yet");
}

// The verdict of a question checked before the panel was made keeps its
// colour when the panel is placed under a style sheet (the app's theme),
// whose repolish on the change of parent puts back the first palette.
TEST(PracticePanel, TheVerdictKeepsItsColourWhenThePanelIsPlaced) {
    PracticeState state({.next = practiceMaker([](SeededRandom&, std::optional<int>) {
                             return PracticeQuestion{.text = QStringLiteral("How far?"), .answer = 3};
                         })},
                        1);
    state.setTyped(QStringLiteral("4"));
    state.check();
    struct Sheet {
        Sheet() { qApp->setStyleSheet(QStringLiteral("QPushButton { padding: 4px; }")); }
        ~Sheet() { qApp->setStyleSheet(QString()); }
    } sheet;
    auto* panel = new PracticePanel(state);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(panel);
    window.resize(380, 400);
    window.show();
    test::LabHarness::settle();
    const QImage image = panel->verdictLabel()->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0xFFC01048)) ++red;
    EXPECT_GT(red, 20) << "the verdict is drawn in red";
}

// Multiple choice only: the question in plain body text, options and no
// field; the explanation under "WHY" once picked.
TEST(PracticePanel, TheChoiceOnlyForm) {
    PracticeState state({.form = PracticeForm::ChoiceOnly,
                         .next = practiceMaker([](SeededRandom& rng, std::optional<int>) {
                             return PracticeQuestion{.text = QStringLiteral("Which is a vector?"),
                                                     .working = {QStringLiteral("A vector has a direction.")},
                                                     .choices = shuffledChoices(rng, {QStringLiteral("Mass"),
                                                                                      QStringLiteral("Force")}),
                                                     .correct = QStringLiteral("Force")};
                         })},
                        3);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* panel = new PracticePanel(state, {}, &window);
    auto* working = new PracticeWorking(state, {}, &window);
    layout->addWidget(panel);
    layout->addWidget(working);
    window.resize(900, 600);
    window.show();
    test::LabHarness::settle();

    EXPECT_EQ(panel->field(), nullptr);
    EXPECT_EQ(panel->checkButton(), nullptr);
    auto* question = qobject_cast<StyledLabel*>(panel->questionView());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->textStyle(), Qb::text(QColor(0xFF0E1233)));
    EXPECT_EQ(working->shownTexts(), QStringList{"The explanation appears here once you answer."});

    PracticeOption* force = panel->options()[0]->text() == "Force" ? panel->options()[0] : panel->options()[1];
    QTest::mouseClick(force, Qt::LeftButton);
    test::LabHarness::settle();
    EXPECT_EQ(panel->verdictText(), "Right: Force.");
    EXPECT_EQ(working->shownTexts(),
              (QStringList{"WHY", "A vector has a direction.", "Answer: Force"}));
}

} // namespace
} // namespace qb
