#include "quillbrook_desktop/screens/tools/probability/probability_tool.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/probability/probability_paint.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::probability {
namespace {

// The run's tickers, made before the harness that opens the tool.
struct RunTickers {
    test::ManualTickers tickers;
};

struct ProbabilityScene : RunTickers, test::HostedToolScene<ProbabilityTool> {
    ProbabilityScene()
        : HostedToolScene(QStringLiteral("probability"), QStringLiteral("Probability"),
                          [this] { return new ProbabilityTool(7, tickers.factory()); }) {}

    // One tick of the run's frame ticker; whether it was running.
    bool tick() {
        const bool fired = tickers.fire(ProbabilityTool::kTickMs) > 0;
        settle();
        return fired;
    }
    // Ticks until the run's ticker stops; how many ticks that took.
    int runOut() {
        int ticks = 0;
        while (ticks < 10'000 && tick()) ++ticks;
        return ticks;
    }
    // Plays a demonstration to its end, the run's ticker firing every 16 ms
    // of the player's fake time, as it would on screen.
    void playWithTicks(const std::vector<LabStep>& steps) {
        const auto run = harness.start(steps);
        for (int i = 0; i < 100'000 && !run->finished; ++i) {
            tickers.fire(ProbabilityTool::kTickMs);
            harness.time().advance(ProbabilityTool::kTickMs);
        }
        settle();
        ASSERT_TRUE(run->finished);
        if (run->error) std::rethrow_exception(run->error);
    }
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    bool shows(const QString& text) const {
        for (StyledLabel* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisibleTo(harness.view()) && label->text() == text) return true;
        return false;
    }
    // The numbers of the table reading: each outcome's count and relative frequency.
    std::vector<std::pair<std::int64_t, QString>> table() const {
        std::vector<std::pair<std::int64_t, QString>> rows;
        for (const QString& row : text("table").split(QStringLiteral("; "))) {
            const QStringList parts = row.section(QStringLiteral(": "), 1).split(QStringLiteral(", "));
            rows.emplace_back(parts.value(0).toLongLong(), parts.value(1));
        }
        return rows;
    }
};

TEST(ProbabilityTool, LabStateOfEachModeMatchesTheGoldenFile) {
    ProbabilityScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_PROBABILITY_GOLDEN_DIR "/probability_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(ProbabilityTool, CatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<ProbabilityTool>(QStringLiteral("probability"), &drawProbabilityTile);
}

TEST(ProbabilityTool, OpensOnACoinWithNoTrials) {
    ProbabilityScene s;
    EXPECT_EQ(s.tool().screen()->mode(), QStringLiteral("experiment"));
    EXPECT_EQ(s.tool().findChild<QComboBox*>()->currentText(), QStringLiteral("Toss a coin"));
    EXPECT_EQ(s.text("trials"), "0");
    EXPECT_EQ(s.text("table"), "Head: 0, —, 1/2; Tail: 0, —, 1/2");
    EXPECT_TRUE(s.shows(QStringLiteral("0 trials")));
    EXPECT_TRUE(s.shows(QStringLiteral("1/2 = 0.500")));
    EXPECT_FALSE(s.button(QStringLiteral("Clear"))->isEnabled());
    EXPECT_FALSE(s.tool().running());
    // The run buttons are the theme's tonal kind, drawn by its sheet.
    qApp->setStyleSheet(deskTheme().styleSheet());
    const QImage face = s.button(QStringLiteral("Run 10"))->grab().toImage();
    qApp->setStyleSheet({});
    EXPECT_EQ(face.pixelColor(8, face.height() / 2), deskTheme().button(ButtonKind::tonal).background);
    // Clearing with no trials is no error: the counts are zero already.
    EXPECT_TRUE(s.press("clear"));
    EXPECT_EQ(s.text("trials"), "0");
}

TEST(ProbabilityTool, RunsPlayOutATickAtATimeThenStop) {
    ProbabilityScene s;
    QTest::mouseClick(s.button(QStringLiteral("Run 10")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("trials"), "0 (still running)");
    EXPECT_TRUE(s.tick());
    EXPECT_EQ(s.text("trials"), "1 (still running)");
    EXPECT_TRUE(s.shows(QStringLiteral("1 trial")));
    EXPECT_TRUE(s.button(QStringLiteral("Clear"))->isEnabled());
    // Nine more ticks run the rest; the next finds nothing pending and stops.
    EXPECT_EQ(s.runOut(), 10);
    EXPECT_EQ(s.text("trials"), "10");
    EXPECT_FALSE(s.tool().running());
    std::int64_t sum = 0;
    for (const auto& [count, freq] : s.table()) sum += count;
    EXPECT_EQ(sum, 10);

    // Two quick presses of a thousand end at 2010, in 40 ticks of 50 and a stop.
    ASSERT_TRUE(s.press("run_1000"));
    ASSERT_TRUE(s.press("run_1000"));
    EXPECT_EQ(s.tool().run().batch(), 50);
    EXPECT_EQ(s.runOut(), 41);
    EXPECT_EQ(s.text("trials"), "2010");
    double total = 0;
    for (const auto& [count, freq] : s.table()) {
        EXPECT_EQ(freq.size(), 5) << freq.toStdString();  // 0.ddd
        total += freq.toDouble();
    }
    EXPECT_NEAR(total, 1.0, 0.0015);
}

TEST(ProbabilityTool, ChoosingAnExperimentStopsARunAndClearingCountsOn) {
    ProbabilityScene s;
    s.press("run_100");
    s.tick();
    s.tick();
    // Clearing mid-run: fresh counts, and the rest of the run goes into them.
    s.press("clear");
    EXPECT_EQ(s.text("trials"), "0 (still running)");
    s.runOut();
    EXPECT_EQ(s.text("trials"), "94");

    s.press("run_1000");
    s.tick();
    auto* box = s.tool().findChild<QComboBox*>();
    box->setCurrentIndex(2);
    emit box->activated(2);
    s.settle();
    EXPECT_EQ(s.text("trials"), "0");
    // The next tick finds nothing pending, runs nothing and stops the ticker.
    EXPECT_TRUE(s.tick());
    EXPECT_EQ(s.text("trials"), "0");
    EXPECT_FALSE(s.tool().running());
    EXPECT_EQ(s.controlValue("experiment"), "two_dice");
    const QString table = s.text("table");
    EXPECT_EQ(table.count(QStringLiteral("; ")), 10);
    EXPECT_TRUE(table.startsWith("2: 0, —, 1/36; 3: 0, —, 1/18"));
    EXPECT_TRUE(s.shows(QStringLiteral("1/36 = 0.028")));
    EXPECT_TRUE(s.shows(QStringLiteral("1/6 = 0.167")));
    EXPECT_TRUE(s.shows(QStringLiteral("5/36 = 0.139")));
}

TEST(ProbabilityTool, AnExperimentByItsLabelWorksLikeItsKeyAndClearsEvenWhenAlreadyChosen) {
    ProbabilityScene s;
    ASSERT_TRUE(s.set("experiment", "Two dice: the sum"));
    EXPECT_EQ(s.controlValue("experiment"), "two_dice");
    auto* box = s.tool().findChild<QComboBox*>();
    EXPECT_EQ(box->currentText(), QStringLiteral("Two dice: the sum"));
    s.press("run_10");
    s.runOut();
    ASSERT_EQ(s.text("trials"), "10");

    // The same experiment again, mid-run: the counts go and the run stops.
    s.press("run_100");
    s.tick();
    ASSERT_TRUE(s.set("experiment", "two_dice"));
    EXPECT_EQ(s.text("trials"), "0");
    EXPECT_EQ(s.tool().run().pending(), 0);
    EXPECT_EQ(s.runOut(), 1);
    EXPECT_EQ(s.text("trials"), "0");

    // Choosing the shown experiment in the list clears its counts too.
    s.press("run_10");
    s.runOut();
    ASSERT_EQ(s.text("trials"), "10");
    emit box->activated(box->currentIndex());
    s.settle();
    EXPECT_EQ(s.text("trials"), "0");
    EXPECT_FALSE(s.button(QStringLiteral("Clear"))->isEnabled());

    EXPECT_FALSE(s.set("experiment", "Three dice"));
    EXPECT_EQ(s.controlValue("experiment"), "two_dice");
}

TEST(ProbabilityTool, ARunGoesOnInAnotherModeAndTheTreeIsNotRedrawnByIt) {
    ProbabilityScene s;
    s.press("run_1000");
    s.set("mode", "tree");
    s.harness.window().repaint();
    const int renders = s.tool().treeRenders();
    EXPECT_GE(renders, 1);
    for (int i = 0; i < 5; ++i) {
        s.tick();
        s.harness.window().repaint();
    }
    EXPECT_EQ(s.tool().treeRenders(), renders);
    s.runOut();
    s.set("mode", "experiment");
    EXPECT_EQ(s.text("trials"), "1000");
    // A new bag draws the tree anew.
    s.set("mode", "tree");
    s.set("red", 4);
    s.harness.window().repaint();
    EXPECT_EQ(s.tool().treeRenders(), renders + 1);
}

TEST(ProbabilityTool, ClosingTheToolStopsItsRun) {
    ProbabilityScene s;
    s.press("run_1000");
    ASSERT_TRUE(s.tickers.active(ProbabilityTool::kTickMs));
    s.harness.closeTool();
    s.settle();
    EXPECT_FALSE(s.tickers.active(ProbabilityTool::kTickMs));
    EXPECT_EQ(s.tickers.fire(ProbabilityTool::kTickMs), 0);
}

TEST(ProbabilityTool, WithoutMotionARunIsOverAtOnce) {
    ProbabilityScene s;
    s.press("run_1000");
    s.tick();
    // Motion turned off mid-run ends the run there and then.
    test::MotionPrefs still(false);
    PrefsScope::provide(&s.harness.window(), still.get());
    s.tool().markNeedsRebuild();
    s.settle();
    EXPECT_EQ(s.text("trials"), "1000");
    EXPECT_FALSE(s.tool().running());
    s.press("run_100");
    EXPECT_EQ(s.text("trials"), "1100");
    EXPECT_FALSE(s.tickers.active(ProbabilityTool::kTickMs));
}

TEST(ProbabilityTool, ARunWithoutMotionEndsOnTheCountsTheTicksWouldReach) {
    ProbabilityScene ticked;
    ticked.set("experiment", "two_dice");
    ticked.press("run_1000");
    EXPECT_EQ(ticked.runOut(), 41);

    ProbabilityScene still;
    test::MotionPrefs off(false);
    PrefsScope::provide(&still.harness.window(), off.get());
    still.set("experiment", "two_dice");
    still.press("run_1000");
    EXPECT_FALSE(still.tool().running());
    EXPECT_EQ(still.text("table"), ticked.text("table"));
}

TEST(ProbabilityTool, TreeWithAndWithoutReplacement) {
    ProbabilityScene s;
    s.set("mode", "tree");
    EXPECT_EQ(s.text("event_p"), "3/28");
    EXPECT_EQ(s.harness.tool()->labState()["readings"][2]["label"], "P(both red)");
    EXPECT_TRUE(s.shows(QStringLiteral("P(both red) = 3/28")));
    EXPECT_TRUE(s.shows(QStringLiteral("The first ball stays out, so there is one ball fewer for the second pick, and one "
                                       "fewer of the colour that came out.")));
    EXPECT_EQ(s.text("branches"),
              "first pick: red 3/8, blue 5/8; after red: red 2/7, blue 5/7; after blue: red 3/7, blue 4/7");
    s.set("replace", "With replacement");
    EXPECT_EQ(s.text("event_p"), "9/64");
    EXPECT_EQ(s.text("branches"),
              "first pick: red 3/8, blue 5/8; after red: red 3/8, blue 5/8; after blue: red 3/8, blue 5/8");
    EXPECT_TRUE(s.shows(QStringLiteral("The first ball goes back, so the second pick has the same chances as the first.")));
    s.set("event", "at_least_one_red");
    EXPECT_EQ(s.harness.tool()->labState()["readings"][2]["label"], "P(at least one red)");
    EXPECT_EQ(s.text("event_p"), "39/64");
    // Counts are whole numbers from 1 to 9; an unknown event is refused.
    EXPECT_TRUE(s.set("red", 12.4));
    EXPECT_EQ(s.controlValue("red"), 9);
    EXPECT_TRUE(s.set("blue", 0.6));
    EXPECT_EQ(s.controlValue("blue"), 1);
    EXPECT_FALSE(s.set("event", "both green"));
    EXPECT_EQ(s.controlValue("event"), "at_least_one_red");
}

TEST(ProbabilityTool, PractiseChecksFractionsAndDecimalsAndShowsTheTree) {
    ProbabilityScene s;
    s.set("mode", "practise");
    s.questionOfKind(1);
    auto* panel = s.panel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(s.reading("their_answer").is_string());
    EXPECT_TRUE(s.reading("question_answer").is_null());
    ASSERT_TRUE(s.tool().practiceTree());
    EXPECT_FALSE(s.tool().practiceTree()->isVisibleTo(&s.tool()));

    panel->field()->setText(QStringLiteral("3/0"));
    QTest::keyClick(panel->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_EQ(s.text("their_answer"), "not right yet");
    EXPECT_FALSE(s.tool().practice().workingShown());

    const Frac answer = s.tool().question().exact;
    panel->field()->setText(QString::number(double(answer.numerator()) / double(answer.denominator()), 'f', 6));
    QTest::keyClick(panel->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + answer.toString() + u'.');
    EXPECT_EQ(s.text("their_answer"), "right");
    EXPECT_TRUE(s.tool().practice().workingShown());
    EXPECT_TRUE(s.tool().practiceTree()->isVisibleTo(&s.tool()));

    // Another mode and back keeps the typing, the verdict and the working.
    const QString typed = s.panel()->field()->text();
    s.set("mode", "tree");
    s.set("mode", "practise");
    panel = s.panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->field()->text(), typed);
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + answer.toString() + u'.');
    EXPECT_TRUE(s.tool().practice().workingShown());
    EXPECT_TRUE(s.tool().practiceTree()->isVisibleTo(&s.tool()));

    // Another question hides the working and the verdict and empties the field.
    const int kind = s.tool().question().kind;
    s.press("new_question");
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_TRUE(panel->field()->text().isEmpty());
    EXPECT_FALSE(panel->verdictText());
    EXPECT_FALSE(s.tool().practice().workingShown());
    // The learner's last check goes with its question.
    EXPECT_TRUE(s.reading("their_answer").is_null());

    // A question without a bag shows its working alone.
    s.questionOfKind(0);
    QTest::mouseClick(panel->showMeButton(), Qt::LeftButton);
    s.settle();
    EXPECT_TRUE(s.tool().practice().workingShown());
    EXPECT_FALSE(panel->verdictText());
    EXPECT_FALSE(s.tool().practiceTree()->isVisibleTo(&s.tool()));
}

TEST(ProbabilityTool, TheQuestionsTreeFillsTheAreaUnderItsWorking) {
    ProbabilityScene s;
    s.set("mode", "practise");
    s.questionOfKind(2);
    QTest::mouseClick(s.panel()->showMeButton(), Qt::LeftButton);
    s.settle();
    ToolCanvas* tree = s.tool().practiceTree();
    ASSERT_TRUE(tree && tree->isVisibleTo(&s.tool()));
    auto* working = s.tool().findChild<PracticeWorking*>();
    auto* area = qobject_cast<QScrollArea*>(working->parentWidget()->parentWidget());
    ASSERT_TRUE(area);
    // The working has the height its lines need, no more and no scrolling;
    // the tree starts right under it and takes the rest.
    EXPECT_EQ(area->height(), working->heightForWidth(area->width()));
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(tree->y(), area->geometry().bottom() + 1);
    EXPECT_EQ(tree->geometry().bottom(), tree->parentWidget()->height() - 1);
    EXPECT_GT(tree->height(), 2 * area->height());
    // It is the question's bag with its own event, one of each colour,
    // whatever the tree page shows: red then blue and blue then red in teal,
    // red then red and blue then blue pale.
    const QImage drawn = tree->grab().toImage();
    const auto branch = [&](int i, int j) {
        const QPointF mid = (treeFirstNode(tree->size(), i) + treeSecondNode(tree->size(), i, j)) / 2;
        return drawn.pixelColor(mid.toPoint());
    };
    const QColor teal = QColor::fromRgba(colours::branch);
    EXPECT_EQ(branch(0, 1), teal);
    EXPECT_EQ(branch(1, 0), teal);
    EXPECT_NE(branch(0, 0), teal);
    EXPECT_NE(branch(1, 1), teal);

    // A question without a bag: the working has the whole area.
    s.questionOfKind(0);
    QTest::mouseClick(s.panel()->showMeButton(), Qt::LeftButton);
    s.settle();
    EXPECT_FALSE(tree->isVisibleTo(&s.tool()));
    EXPECT_EQ(area->size(), area->parentWidget()->size());
}

TEST(ProbabilityTool, DemonstrationsPlayToTheirEndsWithTheRunTicking) {
    ProbabilityScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    ASSERT_EQ(demos[0].steps.size(), 4u);
    ASSERT_EQ(demos[1].steps.size(), 4u);

    s.playWithTicks({demos[0].steps[0], demos[0].steps[1]});
    EXPECT_EQ(s.text("trials"), "10");
    s.playWithTicks({demos[0].steps[2]});
    EXPECT_EQ(s.text("trials"), "1010");
    EXPECT_TRUE(s.text("table").startsWith("Head: "));
    s.playWithTicks({demos[0].steps[3]});
    EXPECT_EQ(s.text("trials"), "1000");
    EXPECT_TRUE(s.text("table").startsWith("2: "));
    EXPECT_FALSE(s.tool().running());

    const std::vector<const char*> chances{nullptr, "3/28", "9/64", "9/14"};
    for (std::size_t k = 0; k < demos[1].steps.size(); ++k) {
        s.playWithTicks({demos[1].steps[k]});
        if (chances[k]) EXPECT_EQ(s.text("event_p").toStdString(), chances[k]) << k;
    }
    EXPECT_EQ(s.controlValue("event"), "at_least_one_red");
}

} // namespace
} // namespace qb::probability
