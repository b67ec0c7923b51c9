#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"

#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/lab_harness.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::LabHarness;

// The runner opened as the app opens a tool: in a ToolHost with its own
// controller, under the lab harness at 1280 × 800.
struct BasicScene {
    BasicScene()
        : harness([] { return new BasicTool(56); },
                  [](View* tool) {
                      auto* host = new ToolHost(QStringLiteral("basic"), QStringLiteral("BASIC runner"), tool);
                      return LabHarness::Placed{host, host->controller()};
                  }) {}

    BasicTool& tool() const { return *static_cast<BasicTool*>(harness.view()); }
    void settle() {
        LabHarness::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LabHarness::settle();
    }
    void set(const char* id, const Json& value) {
        EXPECT_TRUE(harness.tool()->labSet(QString::fromUtf8(id), value)) << id;
        settle();
    }
    void press(const char* id) {
        EXPECT_TRUE(harness.tool()->labPress(QString::fromUtf8(id))) << id;
        settle();
    }
    QString reading(const char* id) const {
        const Json state = harness.tool()->labState();
        for (const auto& r : state["readings"])
            if (r["id"] == id) return r["value"].get<QString>();
        return QStringLiteral("<none>");
    }
    QString console() const { return tool().consoleText()->toPlainText(); }
    QColor consoleColour() const { return tool().consoleText()->palette().color(QPalette::Text); }

    mutable LabHarness harness;
};

TEST(BasicTool, LabStateOfEachModeMatchesTheGoldenFile) {
    BasicScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_BASIC_GOLDEN_DIR "/basic_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(BasicTool, EveryDemoReplaysInItsHost) {
    BasicScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The demonstrations' steps without their words: the same sets and presses,
// played without the narration's reading time.
std::vector<LabStep> silent(std::vector<LabStep> steps) {
    for (LabStep& step : steps) step.say.reset();
    return steps;
}

TEST(BasicTool, DemosEndWhereTheyPromise) {
    const std::vector<std::pair<int, std::vector<std::pair<const char*, QString>>>> ends = {
        {0, {{"next_line", "line 40 runs next"}, {"variables", "S = 1; I = 2"}, {"output", "nothing printed yet"}}},
        {1, {{"output", " 5  |  3  |  1  | DONE | "}}},
        {2, {{"output", "ENTER THREE NUMBERS? 7, 3, 25 | THE LARGEST IS 25  | "}}},
    };
    for (const auto& [index, readings] : ends) {
        BasicScene s;
        const LabDemo demo = s.tool().labDemos().at(std::size_t(index));
        s.harness.play(silent(demo.steps), demo.title);
        s.settle();
        for (const auto& [id, value] : readings)
            EXPECT_EQ(s.reading(id), value) << demo.title.toStdString() << ": " << id;
    }
    // The first demo's Run showed SUM = 55 before stepping began.
    BasicScene s;
    const LabDemo first = s.tool().labDemos().at(0);
    s.harness.play(silent({first.steps[0], first.steps[1]}));
    s.settle();
    EXPECT_EQ(s.reading("output"), "SUM = 55  | ");
}

TEST(BasicTool, RunShowsTheOutputAndAnEditClearsIt) {
    BasicScene s;
    EXPECT_EQ(s.console(), "Run the program to see what it prints.");
    QTest::mouseClick(s.tool().runButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.console(), "SUM = 55 \n");
    EXPECT_EQ(s.consoleColour(), QColor(Qt::white));
    EXPECT_TRUE(s.tool().editor()->isVisible()) << "the editor stays after a run";
    EXPECT_FALSE(s.tool().variablesPanel()->isVisible());

    s.tool().editor()->setFocus();
    s.tool().editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(s.tool().editor(), Qt::Key_Return);
    QTest::keyClicks(s.tool().editor(), "80 PRINT 1");
    s.settle();
    EXPECT_EQ(s.console(), "Run the program to see what it prints.");
    EXPECT_TRUE(s.tool().code().endsWith("80 PRINT 1"));

    s.set("code", "10 FOR I = 1 TO 2 | 30 NEXT J");
    EXPECT_EQ(s.tool().code(), "10 FOR I = 1 TO 2\n30 NEXT J");
    s.press("run");
    EXPECT_EQ(s.console(), "Line 30: NEXT J without FOR J.");
    EXPECT_EQ(s.consoleColour(), QColor(0xFF, 0xA4, 0xA4));
    EXPECT_EQ(s.reading("output"), "Line 30: NEXT J without FOR J.");
}

TEST(BasicTool, SteppingMarksTheDueLineAndShowsTheVariables) {
    BasicScene s;
    s.set("code", "10 LET N$ = \"HELLO\"\\n20 DIM A(2)\\n30 PRINT N$");
    QTest::mouseClick(s.tool().stepButton(), Qt::LeftButton);
    s.settle();
    BasicTool& t = s.tool();
    ASSERT_TRUE(t.stepping());
    EXPECT_FALSE(t.editor()->isVisible());
    EXPECT_TRUE(t.listing()->isVisible());
    EXPECT_EQ(t.listing()->highlighted(), 0);
    EXPECT_EQ(t.nextToRun()->text(), "Next to run: line 10");
    EXPECT_EQ(s.console(), "");
    EXPECT_TRUE(t.noneYet()->isVisible());
    EXPECT_EQ(t.stepButton()->text(), "Next line");
    EXPECT_TRUE(t.startAgainButton()->isVisible());
    EXPECT_EQ(s.reading("variables"), "none yet");
    EXPECT_EQ(s.reading("next_line"), "line 10 runs next");

    s.press("step");
    s.press("step");
    EXPECT_FALSE(t.noneYet()->isVisible());
    ASSERT_EQ(t.variablesView()->rows().size(), 2u);
    EXPECT_EQ(t.variablesView()->rows()[0].name, "N$");
    EXPECT_EQ(t.variablesView()->rows()[0].value, "\"HELLO\"");
    EXPECT_EQ(t.variablesView()->rows()[1].value, "A( ): 0, 0, 0");
    EXPECT_EQ(s.reading("variables"), "N$ = \"HELLO\"; A() = 0, 0, 0");
    EXPECT_EQ(t.listing()->highlighted(), 2);

    // The last line runs: no line is due, but the program ends only on one more step.
    s.press("step");
    EXPECT_EQ(s.console(), "HELLO\n");
    EXPECT_EQ(t.listing()->highlighted(), -1);
    EXPECT_FALSE(t.nextToRun()->isVisible());
    EXPECT_FALSE(t.ended()->isVisible());
    EXPECT_TRUE(t.stepButton()->isEnabled());
    EXPECT_EQ(s.reading("next_line"), "no line left: one more step ends it");
    s.press("step");
    EXPECT_TRUE(t.ended()->isVisible());
    EXPECT_FALSE(t.stepButton()->isEnabled());
    EXPECT_EQ(s.reading("next_line"), "the program has ended");
    EXPECT_TRUE(t.variablesPanel()->isVisible()) << "the variables stay";
    s.press("step");
    EXPECT_TRUE(t.stepping()) << "a step after the end changes nothing";

    s.press("start_again");
    EXPECT_FALSE(t.stepping());
    EXPECT_TRUE(t.editor()->isVisible());
    EXPECT_EQ(s.console(), "Run the program to see what it prints.");
}

// The lab's code and run reach the same bounds as the learner's Run: a
// program doing much work in few lines ends at once with the message.
TEST(BasicTool, RunThroughTheLabEndsAProgramThatWorksForEver) {
    BasicScene s;
    s.set("code", "10 DIM A(999990) | 20 GOTO 10");
    s.press("run");
    EXPECT_EQ(s.console(), "Line 10: The program runs for ever: it went past 20000 steps. Check the loop.");
    s.set("code", "10 A$ = \"X\" | 20 A$ = A$ + A$ | 30 IF LEN(A$) < 65536 THEN 20 | 40 DIM B$(99) | "
                  "50 FOR I = 0 TO 99 | 60 B$(I) = LEFT$(A$, 65535 - I) | 70 NEXT I");
    s.press("run");
    EXPECT_EQ(s.reading("output"), "Line 60: The program needs more room than the lab gives it.");
}

// Long texts and many names are cut in the variables panel and the reading.
TEST(BasicTool, LongTextsAndManyNamesAreCutWhereShown) {
    BasicScene s;
    QString arrays = QStringLiteral("60 X = 0");
    for (int i = 1; i <= 250; ++i) arrays += QStringLiteral("+A%1(0)").arg(i);
    s.set("code", "10 A$ = \"X\" | 20 A$ = A$ + A$ | 30 IF LEN(A$) < 4096 THEN 20 | 40 DIM B$(2) | 50 B$(1) = A$ | " +
                      arrays);
    s.press("step");
    BasicTool& t = s.tool();
    while (t.stepping() && t.dueLine() != 60) t.stepProgram();
    s.settle();
    const QString cut = u'"' + QString(basic::kShownText, u'X') + QStringLiteral("…\"");
    ASSERT_EQ(t.variablesView()->rows().size(), 2u);
    EXPECT_EQ(t.variablesView()->rows()[0].value, cut);
    EXPECT_EQ(t.variablesView()->rows()[1].value, "B$( ): \"\", " + cut + ", \"\"");
    EXPECT_EQ(s.reading("variables"), "A$ = " + cut + "; B$() = \"\", " + cut + ", \"\"");

    s.press("step");
    const auto& rows = t.variablesView()->rows();
    ASSERT_EQ(rows.size(), std::size_t(BasicTool::kShownRows) + 1) << "253 names, the rest summed up";
    EXPECT_EQ(rows[2].value, "B$( ): \"\", " + cut + ", \"\"");
    EXPECT_EQ(rows[3].value, "A1( ): 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    EXPECT_EQ(rows.back().value, "…");
    const QString reading = s.reading("variables");
    EXPECT_TRUE(reading.startsWith("A$ = " + cut + "; X = 0; B$() = ")) << reading.left(80).toStdString();
    EXPECT_TRUE(reading.endsWith("; …"));
    EXPECT_LT(reading.size(), BasicTool::kShownReading + BasicTool::kShownLine + 20);
}

TEST(BasicTool, ALineWithoutABlankAfterItsNumberIsNeverHighlighted) {
    BasicScene s;
    s.set("code", "10PRINT 1\\n20 PRINT 2");
    s.press("step");
    EXPECT_EQ(s.tool().nextToRun()->text(), "Next to run: line 10");
    EXPECT_EQ(s.tool().listing()->highlighted(), -1);
    s.press("step");
    EXPECT_EQ(s.console(), " 1 \n");
    EXPECT_EQ(s.tool().listing()->highlighted(), 1);
}

TEST(BasicTool, AnEditOrABadProgramEndsStepping) {
    BasicScene s;
    s.press("step");
    s.press("step");
    s.press("step");
    ASSERT_TRUE(s.tool().stepping());
    s.tool().inputsField()->setFocus();
    QTest::keyClicks(s.tool().inputsField(), "5");
    s.settle();
    EXPECT_FALSE(s.tool().stepping());
    EXPECT_EQ(s.console(), "Run the program to see what it prints.");

    s.set("code", "10 PRINT 1\\n010 PRINT 2");
    s.press("step");
    EXPECT_FALSE(s.tool().stepping());
    EXPECT_EQ(s.console(), "Line 10 appears twice.");
    EXPECT_TRUE(s.tool().editor()->isVisible()) << "no listing";

    s.set("code", "10 PRINT 1\\n20 NEXT");
    s.press("step");
    s.press("step");
    s.press("step");
    EXPECT_FALSE(s.tool().stepping());
    EXPECT_EQ(s.console(), "Line 20: NEXT without FOR.");
    EXPECT_EQ(s.tool().output(), " 1 \n") << "the output holds what it held before";

    s.set("code", "10 GOTO 10");
    s.press("run");
    EXPECT_EQ(s.console(), "Line 10: The program runs for ever: it went past 20000 steps. Check the loop.");
}

TEST(BasicTool, LoadingASampleSetsCodeAndInputs) {
    BasicScene s;
    s.press("run");
    s.tool().sampleList()->setCurrentIndex(2);
    emit s.tool().sampleList()->activated(2);
    s.settle();
    EXPECT_EQ(s.harness.tool()->labControl("program")->value().get<QString>(), "p2");
    EXPECT_EQ(s.tool().inputsField()->toPlainText(), "7\n19\n4");
    EXPECT_EQ(s.tool().inputList(), (QStringList{"7", "19", "4"}));
    EXPECT_EQ(s.console(), "Run the program to see what it prints.");
    s.set("inputs", "7, 19\\n4");
    s.press("run");
    EXPECT_EQ(s.reading("output"), "ENTER THREE NUMBERS? 7, 19, 4 | THE LARGEST IS 19  | ");
}

TEST(BasicTool, LongCodeSpreadsOverTheListingReadings) {
    BasicScene s;
    QStringList lines;
    for (int i = 0; i < 14; ++i) lines << QString::number(10 + i) + " PRINT \"" + QString(30, u'X') + "\"";
    s.set("code", lines.join(QStringLiteral(" | ")));
    EXPECT_TRUE(s.reading("listing").startsWith("10 PRINT"));
    EXPECT_TRUE(s.reading("listing_2").startsWith("14 PRINT"));
    EXPECT_TRUE(s.reading("listing_3").startsWith("18 PRINT"));
    EXPECT_TRUE(s.reading("listing_3").contains("22 PRINT")) << "later chunks join the third";
    s.set("code", "");
    EXPECT_EQ(s.reading("listing"), "empty");
    EXPECT_EQ(s.reading("listing_2"), "nothing more");
}

TEST(BasicTool, PractiseRevealsTheOutputOnlyWhenRightOrShown) {
    BasicScene s;
    s.set("mode", "practise");
    BasicTool& t = s.tool();
    ASSERT_TRUE(t.practising());
    const QString hidden = "The output appears here once you check, or ask to be shown.";
    EXPECT_EQ(t.expectedText()->toPlainText(), hidden);
    EXPECT_EQ(t.questionText()->toPlainText(), t.question().code);
    EXPECT_EQ(s.reading("their_answer"), "none yet");

    t.answerField()->setFocus();
    QTest::keyClicks(t.answerField(), "NOT THIS");
    QPushButton* checkButton = nullptr;
    for (auto* b : t.findChildren<QPushButton*>())
        if (b->text() == "Check" && b->isVisible()) checkButton = b;
    ASSERT_NE(checkButton, nullptr);
    QTest::mouseClick(checkButton, Qt::LeftButton);
    s.settle();
    EXPECT_EQ(t.verdict(), false);
    EXPECT_EQ(t.expectedText()->toPlainText(), hidden) << "a wrong answer keeps the placeholder";
    EXPECT_EQ(t.verdictLabel()->text(), "Not quite. Step through it in your head, or use Show me.");
    EXPECT_EQ(s.reading("their_answer"), "NOT THIS: not right");

    t.answerField()->setPlainText(t.question().output().toLower());
    QTest::mouseClick(checkButton, Qt::LeftButton);
    s.settle();
    EXPECT_EQ(t.verdict(), true);
    EXPECT_EQ(t.verdictLabel()->text(), "Right.");
    EXPECT_EQ(t.expectedText()->toPlainText(), t.question().output());

    const QString before = t.question().code;
    int draws = 0;
    while (t.question().code == before && draws++ < 20) s.press("another_program");
    EXPECT_FALSE(t.verdict().has_value());
    EXPECT_EQ(t.answerField()->toPlainText(), "");
    EXPECT_EQ(t.expectedText()->toPlainText(), hidden);
    s.press("show_output");
    EXPECT_EQ(t.expectedText()->toPlainText(), t.question().output());
    EXPECT_EQ(s.reading("question_output"), basic::oneLine(t.question().output()));

    // Switching modes keeps both modes' state.
    s.set("mode", "run");
    EXPECT_FALSE(t.practising());
    s.set("mode", "practise");
    EXPECT_TRUE(t.shown());
}

TEST(BasicTool, TheSwitchHeadsTheListAndTheRightSideIsTheTools) {
    BasicScene s;
    ToolScreen* screen = s.tool().screen();
    EXPECT_TRUE(screen->list()->widget()->isAncestorOf(screen->modeSwitch()));
    EXPECT_TRUE(screen->panel()->isHidden());
    EXPECT_EQ(screen->frame()->titleLabel()->text(), "BASIC runner");
}

TEST(BasicTool, TheCatalogueRowOpensTheRunnerAndDrawsItsTile) {
    const ToolInfo* row = findTool(QStringLiteral("basic"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title, "BASIC runner");
    std::unique_ptr<QWidget> host(row->route());
    EXPECT_NE(qobject_cast<BasicTool*>(qobject_cast<ToolHost*>(host.get())->tool()), nullptr);

    for (int width : {300, 500}) {
        QImage image(width, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            ToolArt(QStringLiteral("basic")).paint(painter, QSizeF(width, 128));
        }
        const int cx = width / 2;
        // The screen spans cx ± 88 from 16 to 112, dark and see-through.
        EXPECT_EQ(qAlpha(image.pixel(cx - 90, 60)), 0);
        EXPECT_EQ(qAlpha(image.pixel(cx + 90, 60)), 0);
        EXPECT_EQ(qAlpha(image.pixel(cx + 80, 20)), 64);
        EXPECT_EQ(qAlpha(image.pixel(cx + 80, 114)), 0);
        // The amber cursor block, 8 × 14 from (cx − 10, 94).
        EXPECT_EQ(QColor::fromRgba(image.pixel(cx - 6, 100)).name(), "#ffd27a");
    }
}

} // namespace
} // namespace qb
