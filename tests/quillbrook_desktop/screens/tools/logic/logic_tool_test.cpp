#include "quillbrook_desktop/screens/tools/logic/logic_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/logic/expression_text.h"
#include "quillbrook_desktop/screens/tools/logic/logic_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace qb::logic {
namespace {

struct LogicScene : test::HostedToolScene<LogicTool> {
    LogicScene() : HostedToolScene(QStringLiteral("logic"), QStringLiteral("Logic gates"), [] { return new LogicTool(7); }) {
        settle();
    }
    QWidget* view() const { return harness.view(); }
    template <typename W>
    QList<W*> shown() const {
        QList<W*> out;
        for (W* w : view()->findChildren<W*>())
            if (w->isVisibleTo(view())) out << w;
        return out;
    }
    bool says(const QString& text) const {
        for (StyledLabel* label : shown<StyledLabel>())
            if (label->text() == text) return true;
        return false;
    }
    QWidget* marked(const QString& label) const {
        for (LabMark* mark : shown<LabMark>())
            if (mark->labLabel() == label) return mark;
        return nullptr;
    }
    TableCell* cell(const QString& key) const {
        for (TableCell* c : shown<TableCell>())
            if (c->objectName() == key) return c;
        return nullptr;
    }
    void tap(const QString& key) {
        TableCell* c = cell(key);
        ASSERT_NE(c, nullptr) << key.toStdString();
        c->click();
        settle();
    }
};

TEST(LogicTool, LabStateOfEachModeMatchesTheGoldenFile) {
    LogicScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_LOGIC_GOLDEN_DIR "/logic_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(LogicTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<LogicTool>(QStringLiteral("logic"), &drawLogicTile);
}

TEST(LogicTool, DemonstrationsReplayWithTheirReadings) {
    LogicScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    LogicScene played;
    test::expectDemoReadings(played,
                             {{{"output", QStringLiteral("A = 0, B = 0: X = 0")},
                               {"output", QStringLiteral("A = 1, B = 0: X = 0")},
                               {"output", QStringLiteral("A = 1, B = 1: X = 1")},
                               {"output", QStringLiteral("A = 1, B = 0: X = 1")},
                               {"output", QStringLiteral("A = 1, B = 1: X = 0")},
                               {"output", QStringLiteral("A = 1: X = 0")}},
                              {{"circuit_now", QStringLiteral("NOT (A AND B): X = NOT (A · B); gates P = A · B, X = NOT P")},
                               {"table", QStringLiteral("A=0 B=0: P=0 X=1; A=0 B=1: P=0 X=1; A=1 B=0: P=0 X=1; A=1 B=1: P=1 X=0")},
                               {"note", QStringLiteral("Look at X: it is the NAND gate's table.")}}},
                             test::ReadingMatch::startsWith);
    EXPECT_TRUE(played.says(QStringLiteral("Right: every cell.")));
}

TEST(LogicTool, TheSetRowIsShadedByItsOutput) {
    LogicScene s;
    const auto fills = [&] {
        QStringList out;
        for (TableCell* c : s.marked(QStringLiteral("Its truth table, X from 00 up"))->findChildren<TableCell*>())
            out << QString::number(c->fill().rgba(), 16);
        return out;
    };
    ASSERT_TRUE(s.set("a", true));
    s.settle();
    // Header (3 cells), then rows 00, 01, 10, 11.
    QStringList f = fills();
    ASSERT_EQ(f.size(), 15);
    EXPECT_EQ(f[9], QStringLiteral("ffeef2ff"));  // row 10, blue: X = 0
    EXPECT_EQ(f[12], QStringLiteral("ffffffff"));
    ASSERT_TRUE(s.set("b", true));
    s.settle();
    f = fills();
    EXPECT_EQ(f[12], QStringLiteral("ffdcfce7"));  // row 11, green: X = 1
    EXPECT_EQ(f[9], QStringLiteral("ffffffff"));
}

TEST(LogicTool, NotHidesBButTheLabStillSetsIt) {
    LogicScene s;
    ASSERT_TRUE(s.set("gate", "not"));
    s.settle();
    ASSERT_EQ(s.shown<QCheckBox>().size(), 1);
    EXPECT_EQ(s.shown<QCheckBox>()[0]->text(), QStringLiteral("A = 0"));
    EXPECT_EQ(s.text("output"), QStringLiteral("A = 0: X = 1"));
    EXPECT_EQ(s.text("expression"), QStringLiteral("X = NOT A"));
    // The glance table marks no column (the set row, X = 1, is green).
    for (TableCell* c : s.shown<TableCell>()) EXPECT_NE(c->fill(), QColor::fromRgba(0xFFEEF2FF)) << c->text().toStdString();
    ASSERT_TRUE(s.set("b", true));
    s.settle();
    EXPECT_TRUE(s.tool().inputB());
    EXPECT_EQ(s.text("output"), QStringLiteral("A = 0: X = 1"));
    // The truth table has the two rows 0 and 1 (header of two cells).
    EXPECT_EQ(s.marked(QStringLiteral("Its truth table, X from 00 up"))->findChildren<TableCell*>().size(), 6);
    ASSERT_TRUE(s.set("gate", "and"));
    s.settle();
    ASSERT_EQ(s.shown<QCheckBox>().size(), 2);
    EXPECT_TRUE(s.shown<QCheckBox>()[1]->isChecked());
    EXPECT_EQ(s.shown<QCheckBox>()[1]->text(), QStringLiteral("B = 1"));
}

TEST(LogicTool, TheSwitchesAndChipsDriveTheGate) {
    LogicScene s;
    // A click on a switch's box, as a learner taps it.
    const auto flip = [&](int i) {
        QCheckBox* box = s.shown<QCheckBox>()[i];
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    flip(0);
    s.settle();
    EXPECT_TRUE(s.tool().inputA());
    EXPECT_EQ(s.shown<QCheckBox>()[0]->text(), QStringLiteral("A = 1"));
    EXPECT_EQ(s.controlState("a")["label"], "A = 1");
    EXPECT_EQ(s.text("output"), QStringLiteral("A = 1, B = 0: X = 0"));
    // Another gate keeps the switches as they are.
    ASSERT_NE(s.chip(QStringLiteral("OR")), nullptr);
    s.chip(QStringLiteral("OR"))->click();
    s.settle();
    EXPECT_EQ(s.controlValue("gate"), Json("or"));
    EXPECT_TRUE(s.says(QStringLiteral("The OR gate")));
    EXPECT_EQ(s.text("output"), QStringLiteral("A = 1, B = 0: X = 1"));
    flip(1);
    s.settle();
    EXPECT_EQ(s.text("output"), QStringLiteral("A = 1, B = 1: X = 1"));
    EXPECT_EQ(s.text("truth"), QStringLiteral("0 1 1 1"));
}

TEST(LogicTool, TheNandExpressionHasOneOverbar) {
    LogicScene s;
    ASSERT_TRUE(s.set("gate", "nand"));
    s.settle();
    auto* e = s.marked(QStringLiteral("As an expression"))->findChild<ExpressionText*>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->accessibleName(), QStringLiteral("X = NOT (A · B)"));
    EXPECT_EQ(e->barRuns().size(), 1u);
    EXPECT_EQ(s.text("rule"), QStringLiteral("NAND: NOT AND: the output is 0 only when both inputs are 1. Its symbol: the AND "
                                             "shape with a bubble at the output."));
}

TEST(LogicTool, CheckingCountsTheWrongCells) {
    LogicScene s;
    ASSERT_TRUE(s.set("mode", "circuits"));
    ASSERT_TRUE(s.set("circuit", "c0"));
    ASSERT_TRUE(s.press("check"));
    EXPECT_TRUE(s.says(QStringLiteral("16 cells are not right yet (in red).")));
    EXPECT_TRUE(s.says(QStringLiteral("Work each gate on its own row: P = A · B, X = P + C.")));
    EXPECT_EQ(s.text("table"),
              QStringLiteral("their practice: they fill it in; guide them gate by gate, row by row (16 cells not right yet)"));
    EXPECT_EQ(s.cell(QStringLiteral("cell-0-P"))->textColour(), QColor::fromRgba(0xFFC01048));

    // All right but one: row 0's P (0) tapped to 1.
    ASSERT_TRUE(s.press("show_circuit"));
    s.tap(QStringLiteral("cell-0-P"));
    EXPECT_FALSE(s.tool().checked());
    EXPECT_EQ(s.tool().answer(0, QStringLiteral("P")), true);
    // No red after a tap, until checked again.
    for (TableCell* c : s.shown<TableCell>()) EXPECT_NE(c->fill(), QColor::fromRgba(0xFFFFF1F3));
    EXPECT_TRUE(s.text("table").endsWith(QStringLiteral("(not checked yet)")));
    ASSERT_TRUE(s.press("check"));
    EXPECT_TRUE(s.says(QStringLiteral("1 cell is not right yet (in red).")));
    // The next tap empties the cell.
    s.tap(QStringLiteral("cell-0-P"));
    EXPECT_EQ(s.tool().answer(0, QStringLiteral("P")), std::nullopt);
    EXPECT_EQ(s.cell(QStringLiteral("cell-0-P"))->text(), QStringLiteral("·"));
}

TEST(LogicTool, ShowMeFillsTheTableAndGivesTheNote) {
    LogicScene s;
    ASSERT_TRUE(s.set("mode", "circuits"));
    ASSERT_TRUE(s.set("circuit", "c2"));
    ASSERT_TRUE(s.press("show_circuit"));
    EXPECT_TRUE(s.says(QStringLiteral("Right: every cell.")));
    EXPECT_TRUE(s.says(circuits()[2].note));
    EXPECT_EQ(s.cell(QStringLiteral("cell-3-X"))->text(), QStringLiteral("0"));
    // c0 has no note: nothing follows the verdict, and choosing a circuit
    // (even the present one) empties the table.
    ASSERT_TRUE(s.set("circuit", "c0"));
    ASSERT_TRUE(s.press("show_circuit"));
    EXPECT_EQ(s.text("note"), QStringLiteral("nothing special"));
    EXPECT_EQ(s.marked(QStringLiteral("Worth seeing"))->findChildren<StyledLabel*>().size(), 1);
    ASSERT_TRUE(s.set("circuit", "c0"));
    EXPECT_FALSE(s.tool().checked());
    EXPECT_EQ(s.tool().answer(0, QStringLiteral("P")), std::nullopt);
}

TEST(LogicTool, NewCircuitNeverRepeatsTheOneShown) {
    LogicScene s;
    ASSERT_TRUE(s.set("mode", "circuits"));
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        const int before = s.tool().circuitIndex();
        s.tap(QStringLiteral("cell-0-P"));
        s.button(QStringLiteral("New circuit"))->click();
        s.settle();
        EXPECT_NE(s.tool().circuitIndex(), before);
        EXPECT_EQ(s.tool().answer(0, QStringLiteral("P")), std::nullopt);
        seen.insert(s.tool().circuitIndex());
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(LogicTool, APickLocksTheQuizAndCounts) {
    LogicScene s;
    ASSERT_TRUE(s.set("mode", "quiz"));
    EXPECT_EQ(s.text("quiz_answer"), QStringLiteral("not chosen yet"));
    // No count line before the first pick.
    for (StyledLabel* label : s.shown<StyledLabel>()) EXPECT_FALSE(label->text().endsWith(QStringLiteral(" right")));
    const WhichGate item = s.tool().quizItem();
    QList<PracticeOption*> options = s.shown<PracticeOption>();
    ASSERT_EQ(options.size(), 7);
    options[int(item.gate)]->click();
    s.settle();
    options = s.shown<PracticeOption>();
    for (PracticeOption* o : options) EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(options[int(item.gate)]->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_TRUE(s.says(QStringLiteral("1 of 1 right")));
    EXPECT_TRUE(s.says(item.answer(item.gate)));
    EXPECT_EQ(s.text("quiz_answer"), gateLabel(item.gate) + QStringLiteral(", right"));

    s.button(QStringLiteral("Next question"))->click();
    s.settle();
    EXPECT_FALSE(s.tool().quizItem() == item);
    const WhichGate next = s.tool().quizItem();
    const int wrong = (int(next.gate) + 1) % kGateCount;
    s.shown<PracticeOption>()[wrong]->click();
    s.settle();
    EXPECT_TRUE(s.says(QStringLiteral("1 of 2 right")));
    EXPECT_EQ(s.shown<PracticeOption>()[wrong]->fill(), QColor::fromRgba(0xFFFFF1F3));
    EXPECT_EQ(s.text("quiz_answer"), gateLabel(Gate(wrong)) + QStringLiteral(", not right"));
    // Changing the mode keeps the pick and the counts.
    ASSERT_TRUE(s.set("mode", "gates"));
    ASSERT_TRUE(s.set("mode", "quiz"));
    EXPECT_TRUE(s.says(QStringLiteral("1 of 2 right")));
}

} // namespace
} // namespace qb::logic
