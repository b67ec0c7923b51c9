#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_tool.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_grid.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_art.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::spreadsheet {
namespace {

struct SpreadsheetScene : test::HostedToolScene<SpreadsheetTool> {
    SpreadsheetScene()
        : HostedToolScene(QStringLiteral("spreadsheet"), QStringLiteral("Spreadsheets"),
                          [] { return new SpreadsheetTool(5); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    QStringList uses() const {
        QStringList out(tool().grid()->look().uses.begin(), tool().grid()->look().uses.end());
        out.sort();
        return out;
    }
    // The grid as painted, and the colour inside a cell near its corner.
    QColor fillOf(const QString& address) const {
        SheetGrid* grid = tool().grid();
        const QImage image = grid->grab().toImage();
        const auto ref = CellRef::parse(address);
        const GridLayout g = GridLayout::of(QSizeF(grid->size()), tool().sheet().cols(), tool().sheet().rows());
        const QRectF box = g.cell(ref->col, int(ref->row));
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(QPoint(int((box.left() + 3) * ratio), int((box.top() + 4) * ratio)));
    }
    void newQuestionUntil(int kind) {
        for (int n = 0; n < 200 && tool().practice().question().kind != kind; ++n) press("new_question");
        ASSERT_EQ(tool().practice().question().kind, kind);
    }
};

TEST(SpreadsheetTool, LabStateOfEachModeMatchesTheGoldenFile) {
    SpreadsheetScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_SPREADSHEET_GOLDEN_DIR "/spreadsheet_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(SpreadsheetTool, OpensOnTheScoresWithE2Chosen) {
    SpreadsheetScene s;
    EXPECT_EQ(s.controlValue("cell"), Json("E2"));
    EXPECT_EQ(s.controlValue("content"), Json("=SUM(B2:D2)"));
    EXPECT_EQ(s.controlValue("sheet"), Json("scores"));
    EXPECT_EQ(s.controlValue("mode"), Json("sheet"));
    EXPECT_EQ(s.controlValue("formulas"), Json(false));
    EXPECT_EQ(s.tool().valueTile()->value(), QStringLiteral("72"));
    EXPECT_EQ(s.tool().valueTile()->note(), QStringLiteral("E2 holds =SUM(B2:D2)"));
    EXPECT_EQ(s.tool().workingLine()->textView()->labRawText(), QStringLiteral("15 + 12 + 45 = 72"));
    EXPECT_EQ(s.tool().cellField()->text(), QStringLiteral("E2"));
    EXPECT_EQ(s.tool().contentField()->text(), QStringLiteral("=SUM(B2:D2)"));
    EXPECT_EQ(s.uses(), (QStringList{"B2", "C2", "D2"}));
    EXPECT_EQ(s.fillOf(QStringLiteral("B2")), QColor::fromRgba(0xFFFEF3C7));
    EXPECT_EQ(s.fillOf(QStringLiteral("E2")), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(s.fillOf(QStringLiteral("B3")), QColor(Qt::white));
    EXPECT_EQ(s.text("value"), QStringLiteral("E2 shows 72; it holds =SUM(B2:D2)"));
    EXPECT_TRUE(s.text("grid").startsWith(QStringLiteral("Name | Test 1 | Test 2 | Exam | Total | Result / Ade | 15 | 12 | 45 | 72 | Pass / ")));
    EXPECT_TRUE(s.text("about").startsWith(QStringLiteral("Class test scores: Two tests (out of 20)")));
}

TEST(SpreadsheetTool, TintsTheCellsTheChosenFormulaUses) {
    SpreadsheetScene s;
    const std::pair<const char*, QStringList> cases[] = {
        {"F2", {"E2"}},
        {"E7", {"E2", "E3", "E4", "E5", "E6"}},
        {"A1", {}},
    };
    for (const auto& [cell, want] : cases) {
        ASSERT_TRUE(s.set("cell", cell));
        EXPECT_EQ(s.uses(), want) << cell;
    }
    EXPECT_EQ(s.fillOf(QStringLiteral("A1")), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(s.fillOf(QStringLiteral("B1")), QColor::fromRgba(0xFFF8FAFC));
}

TEST(SpreadsheetTool, SelectsOnlyCellsOfTheSheet) {
    SpreadsheetScene s;
    for (const char* typed : {"b3", " B3 ", "$B$3"}) {
        ASSERT_TRUE(s.set("cell", "E2"));
        ASSERT_TRUE(s.set("cell", typed));
        EXPECT_EQ(s.tool().selected(), QStringLiteral("B3")) << typed;
        EXPECT_EQ(s.tool().contentText(), QStringLiteral("18"));
    }
    ASSERT_TRUE(s.set("cell", "$e$2"));
    EXPECT_EQ(s.tool().selected(), QStringLiteral("E2"));
    for (const char* typed : {"Z1", "B0", "B99", "A10", "AA1", "hello", "B123456789012345678901234567890"}) {
        s.set("cell", typed);
        EXPECT_EQ(s.tool().selected(), QStringLiteral("E2")) << typed;
    }
    ASSERT_TRUE(s.set("sheet", "Monthly budget"));
    EXPECT_EQ(s.tool().selected(), QStringLiteral("D2"));
    s.set("cell", "G1");
    EXPECT_EQ(s.tool().selected(), QStringLiteral("D2"));

    // A typed address that names no cell stays in the field.
    QLineEdit* field = s.tool().cellField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("g1"));
    QTest::keyClick(field, Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.tool().selected(), QStringLiteral("D2"));
    EXPECT_EQ(s.tool().cellField()->text(), QStringLiteral("G1"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("b5"));
    QTest::keyClick(field, Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.tool().selected(), QStringLiteral("B5"));
    EXPECT_EQ(s.tool().contentField()->text(), QStringLiteral("2000"));
}

TEST(SpreadsheetTool, APressOnTheGridChoosesTheCellUnderIt) {
    SpreadsheetScene s;
    SheetGrid* grid = s.tool().grid();
    const GridLayout g = GridLayout::of(QSizeF(grid->size()), 6, 9);
    QTest::mouseClick(grid, Qt::LeftButton, {}, g.cell(2, 4).center().toPoint());
    s.settle();
    EXPECT_EQ(s.tool().selected(), QStringLiteral("C4"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, g.cell(2, 0).center().toPoint());  // the header
    s.settle();
    EXPECT_EQ(s.tool().selected(), QStringLiteral("C4"));
}

TEST(SpreadsheetTool, FillsDownOnTheShopSheet) {
    SpreadsheetScene s;
    ASSERT_TRUE(s.set("sheet", "Shop sales"));
    EXPECT_EQ(s.controlValue("cell"), Json("D2"));
    EXPECT_EQ(s.controlValue("content"), Json("=B2*C2"));
    EXPECT_TRUE(s.tool().fillButton()->isEnabled());
    ASSERT_TRUE(s.press("fill_down"));
    EXPECT_EQ(s.tool().filled(), (QStringList{"D3", "D4", "D5", "D6"}));
    EXPECT_EQ(s.tool().filledLabel()->text(), QStringLiteral("Filled down into D3 to D6: =B3*C3, =B4*C4, =B5*C5, =B6*C6"));
    EXPECT_TRUE(s.tool().filledLabel()->isVisibleTo(s.harness.view()));
    EXPECT_EQ(s.text("filled"), QStringLiteral("D3: =B3*C3; D4: =B4*C4; D5: =B5*C5; D6: =B6*C6"));
    EXPECT_EQ(s.fillOf(QStringLiteral("D4")), QColor::fromRgba(0xFFECFDF5));
    ASSERT_TRUE(s.set("cell", "E2"));
    ASSERT_TRUE(s.press("fill_down"));
    EXPECT_EQ(s.tool().sheet().raw(QStringLiteral("E6")), QStringLiteral("=D6*$F$2"));
    // Choosing a cell keeps the list; filling from a number empties it.
    ASSERT_TRUE(s.set("cell", "C2"));
    EXPECT_EQ(s.tool().filled().size(), 4);
    ASSERT_TRUE(s.press("fill_down"));
    EXPECT_TRUE(s.tool().filled().isEmpty());
    ASSERT_TRUE(s.set("cell", "E2"));
    ASSERT_TRUE(s.press("fill_down"));
    ASSERT_EQ(s.tool().filled().size(), 4);
    ASSERT_TRUE(s.set("content", "=D2*$F$2"));
    EXPECT_TRUE(s.tool().filled().isEmpty());
    EXPECT_FALSE(s.tool().filledLabel()->isVisibleTo(s.harness.view()));

    ASSERT_TRUE(s.set("cell", "B2"));
    EXPECT_FALSE(s.tool().fillButton()->isEnabled());
    ASSERT_TRUE(s.press("fill_down"));
    EXPECT_TRUE(s.tool().filled().isEmpty());
    ASSERT_TRUE(s.set("cell", "D7"));
    ASSERT_TRUE(s.press("fill_down"));
    EXPECT_TRUE(s.tool().filled().isEmpty());
    EXPECT_EQ(s.text("filled"), QStringLiteral("nothing"));
}

TEST(SpreadsheetTool, TheColumnsFieldsButtonsAndChipsDriveTheSheet) {
    SpreadsheetScene s;
    SpreadsheetTool& tool = s.tool();
    const QList<ChoicesChip*> chips = tool.sheetChips();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[1]->text(), QStringLiteral("Shop sales"));
    EXPECT_TRUE(chips[0]->isChecked());
    QTest::mouseClick(chips[1], Qt::LeftButton);
    s.settle();
    EXPECT_EQ(tool.sheet().id(), QStringLiteral("shop"));
    EXPECT_TRUE(tool.sheetChips()[1]->isChecked());
    EXPECT_FALSE(tool.sheetChips()[0]->isChecked());
    EXPECT_EQ(tool.cellField()->text(), QStringLiteral("D2"));
    EXPECT_EQ(tool.contentField()->text(), QStringLiteral("=B2*C2"));

    // Fill down, then the content field's Enter puts its trimmed text in and
    // forgets what was filled.
    ASSERT_TRUE(tool.fillButton()->isEnabled());
    QTest::mouseClick(tool.fillButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(tool.filled().size(), 4);
    QLineEdit* content = tool.contentField();
    content->setFocus();
    content->selectAll();
    QTest::keyClicks(content, QStringLiteral("  =B2*C2*2 "));
    QTest::keyClick(content, Qt::Key_Return);
    s.settle();
    EXPECT_EQ(tool.sheet().raw(QStringLiteral("D2")), QStringLiteral("=B2*C2*2"));
    EXPECT_EQ(tool.contentField()->text(), QStringLiteral("=B2*C2*2"));
    EXPECT_TRUE(tool.filled().isEmpty());
    EXPECT_EQ(tool.valueTile()->value(), QStringLiteral("2600"));

    // "Put it in" puts what the field holds; words leave nothing to fill down.
    content = tool.contentField();
    content->selectAll();
    QTest::keyClicks(content, QStringLiteral("Bread"));
    QTest::mouseClick(tool.putButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(tool.sheet().raw(QStringLiteral("D2")), QStringLiteral("Bread"));
    EXPECT_FALSE(tool.fillButton()->isEnabled());
    EXPECT_EQ(tool.workingLine()->textView()->labRawText(), QStringLiteral("typed in: Bread"));

    // "Start the sheet again" brings the formula back into the field too.
    QTest::mouseClick(tool.resetButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(tool.sheet().raw(QStringLiteral("D2")), QStringLiteral("=B2*C2"));
    EXPECT_EQ(tool.contentField()->text(), QStringLiteral("=B2*C2"));
    EXPECT_TRUE(tool.fillButton()->isEnabled());

    // Back on the scores, E2 is chosen again.
    QTest::mouseClick(tool.sheetChips()[0], Qt::LeftButton);
    s.settle();
    EXPECT_EQ(tool.selected(), QStringLiteral("E2"));
    EXPECT_EQ(tool.contentField()->text(), QStringLiteral("=SUM(B2:D2)"));
}

TEST(SpreadsheetTool, ChangesFlowThroughAndResetRestoresOneSheet) {
    SpreadsheetScene s;
    ASSERT_TRUE(s.set("sheet", "shop"));
    ASSERT_TRUE(s.set("cell", "B3"));
    ASSERT_TRUE(s.set("content", "10"));
    ASSERT_TRUE(s.set("sheet", "scores"));
    ASSERT_TRUE(s.set("cell", "D4"));
    ASSERT_TRUE(s.set("content", "  35 "));
    EXPECT_EQ(s.controlValue("content"), Json("35"));
    ASSERT_TRUE(s.set("cell", "F4"));
    EXPECT_EQ(s.text("value"), QStringLiteral("F4 shows Pass; it holds =IF(E4>=50,\"Pass\",\"Fail\")"));
    ASSERT_TRUE(s.press("reset"));
    EXPECT_EQ(s.text("value"), QStringLiteral("F4 shows Fail; it holds =IF(E4>=50,\"Pass\",\"Fail\")"));
    EXPECT_EQ(s.tool().sheet().raw(QStringLiteral("D4")), QStringLiteral("25"));
    EXPECT_EQ(s.tool().sheets()[1].raw(QStringLiteral("B3")), QStringLiteral("10"));

    // Emptying a cell.
    ASSERT_TRUE(s.set("cell", "A2"));
    ASSERT_TRUE(s.set("content", ""));
    EXPECT_EQ(s.tool().valueTile()->value(), QStringLiteral("(empty)"));
    EXPECT_EQ(s.tool().valueTile()->note(), QStringLiteral("A2 holds nothing"));
    EXPECT_EQ(s.text("working"), QStringLiteral("an empty cell"));
    EXPECT_EQ(s.text("value"), QStringLiteral("A2 shows nothing; it holds nothing"));
    // A formula that fails shows its code and its message.
    EXPECT_EQ(s.tool().valueTile()->valueView()->textStyle().color, QColor::fromRgba(0xFF15803D));
    ASSERT_TRUE(s.set("content", "=B2/0"));
    EXPECT_EQ(s.tool().valueTile()->value(), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(s.tool().valueTile()->valueView()->textStyle().color, QColor::fromRgba(0xFFC01048));
    EXPECT_EQ(s.text("working"), QStringLiteral("#DIV/0!: dividing by zero (or by an empty cell)"));
    ASSERT_TRUE(s.set("content", "Ade"));
    EXPECT_EQ(s.tool().valueTile()->valueView()->textStyle().color, QColor::fromRgba(0xFF15803D));
}

TEST(SpreadsheetTool, AHugeCellShowsItsBeginningAndKeepsItAll) {
    SpreadsheetScene s;
    // A megabyte of words sent by the lab: the labels show the first
    // thousand characters, the cell and the lab keep every one.
    const QString words = QStringLiteral("Ade ").repeated(250'000);
    ASSERT_TRUE(s.set("content", Json(words)));
    EXPECT_EQ(s.tool().sheet().raw(QStringLiteral("E2")), words.trimmed());
    EXPECT_EQ(s.controlValue("content"), Json(words.trimmed()));
    const QString cut = words.left(1000) + QStringLiteral("…");
    EXPECT_EQ(s.tool().valueTile()->value(), cut);
    EXPECT_EQ(s.tool().valueTile()->note(), QStringLiteral("E2 holds ") + cut);
    EXPECT_EQ(s.tool().workingLine()->textView()->labRawText(), (QStringLiteral("typed in: ") + words).left(1000) + QStringLiteral("…"));
    EXPECT_EQ(s.text("working"), QStringLiteral("typed in: ") + words.trimmed());
    EXPECT_FALSE(s.tool().grid()->grab().isNull());
    // A formula of ten million characters is refused whole.
    ASSERT_TRUE(s.set("content", Json(u'=' + QString(10'000'000, u'1'))));
    EXPECT_EQ(s.tool().valueTile()->value(), QStringLiteral("#ERROR!"));
    EXPECT_EQ(s.text("working"), QStringLiteral("#ERROR!: the formula is too long"));
}

TEST(SpreadsheetTool, ShowFormulasChangesTheCellsLooks) {
    SpreadsheetScene s;
    s.tool().put(QStringLiteral("=1/0"));  // E2
    s.settle();
    auto lookOf = [&](const char* address, int row) {
        Sheet::Reading reading(s.tool().sheet());
        return cellLook(s.tool().grid()->look(), reading, QString::fromUtf8(address), row);
    };
    EXPECT_EQ(lookOf("E2", 2).text, 0xFFC01048u);
    EXPECT_EQ(lookOf("E3", 3).text, 0xFF166534u);
    EXPECT_TRUE(lookOf("B2", 2).right);
    EXPECT_EQ(lookOf("E2", 2).weight, 700);
    EXPECT_EQ(lookOf("B3", 3).weight, 500);
    EXPECT_EQ(lookOf("B1", 1).weight, 700);
    EXPECT_FALSE(lookOf("B2", 2).mono);

    s.tool().formulasSwitch()->click();
    s.settle();
    EXPECT_EQ(s.controlValue("formulas"), Json(true));
    EXPECT_EQ(lookOf("E3", 3).text, 0xFF0E1233u);
    EXPECT_EQ(lookOf("E3", 3).shown, QStringLiteral("=SUM(B3:D3)"));
    EXPECT_FALSE(lookOf("E3", 3).right);
    EXPECT_FALSE(lookOf("B2", 2).right);
    EXPECT_TRUE(lookOf("B2", 2).mono);
    EXPECT_EQ(lookOf("E2", 2).text, 0xFFC01048u);
    EXPECT_TRUE(s.text("grid").contains(QStringLiteral("=SUM(B3:D3)")));
}

TEST(SpreadsheetTool, PractiseTypedAndPickedAnswers) {
    SpreadsheetScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    int previous = s.tool().practice().question().kind;
    for (int i = 0; i < 2; ++i) {
        s.panel()->field()->setText(QStringLiteral("5"));
        s.tool().practice().setTyped(QStringLiteral("5"));
        ASSERT_TRUE(s.press("new_question"));
        EXPECT_NE(s.tool().practice().question().kind, previous);
        EXPECT_TRUE(s.tool().practice().typed().isEmpty());
        EXPECT_TRUE(s.panel()->field()->text().isEmpty());
        previous = s.tool().practice().question().kind;
    }

    s.newQuestionUntil(4);
    const auto& q = s.tool().practice().questionAs<SheetQuestion>();
    EXPECT_EQ(s.text("question_answer"), q.answerText());
    QTest::keyClicks(s.panel()->field(), QStringLiteral("1,000"));
    s.panel()->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("1,000, not right"));
    const auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("Answer: ") + q.answerText()));
    s.panel()->field()->setText(q.answerText());
    s.tool().practice().setTyped(q.answerText());
    s.panel()->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Right: ") + q.answerText() + u'.');

    s.newQuestionUntil(3);
    test::expectWrongPickLocksTheOptions(s, s.tool().practice().questionAs<SheetQuestion>());
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
}

// The label of the view showing `text`, within `root`.
QWidget* labelShowing(QWidget* root, const QString& text) {
    for (auto* label : root->findChildren<StyledLabel*>())
        if (label->text() == text && label->isVisibleTo(root)) return label;
    return nullptr;
}

TEST(SpreadsheetTool, HeadingsStandTheirGapAboveTheirText) {
    SpreadsheetScene s;
    QWidget* view = s.harness.view();
    // "FUNCTIONS", 4 px, its text.
    QWidget* functions = labelShowing(view, QStringLiteral("FUNCTIONS"));
    ASSERT_NE(functions, nullptr);
    QWidget* below = nullptr;
    for (auto* label : view->findChildren<StyledLabel*>())
        if (label->text().startsWith(QStringLiteral("SUM(B2:B6) adds"))) below = label;
    ASSERT_NE(below, nullptr);
    ASSERT_EQ(below->parentWidget(), functions->parentWidget());
    EXPECT_EQ(below->geometry().top() - functions->geometry().bottom() - 1, 4);

    // "THE WORKING", 8 px, the first line of the working.
    ASSERT_TRUE(s.set("mode", "practise"));
    s.tool().practice().showMe();
    s.settle();
    auto* working = view->findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    QWidget* heading = labelShowing(working, QStringLiteral("THE WORKING"));
    ASSERT_NE(heading, nullptr);
    const QString first = s.tool().practice().question().working.first();
    QWidget* line = nullptr;
    for (auto* script : working->findChildren<ScriptText*>())
        if (script->text() == first) line = script;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry().top() - heading->geometry().bottom() - 1, 8);
}

TEST(SpreadsheetTool, EveryDemoReplaysAndEveryPointLands) {
    SpreadsheetScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(SpreadsheetTool, DemosEndWhereTheyShould) {
    SpreadsheetScene s;
    const std::vector<LabDemo> demos = s.tool().labDemos();
    test::expectReadingsAt(s, demos,
                           {{0, 0, "value", "E2 shows 72; it holds =SUM(B2:D2)"},
                            {0, 1, "value", "E7 shows 71.8; it holds =AVERAGE(E2:E6)"},
                            {0, 2, "value", "D2 shows 60; it holds 60"},
                            {1, 1, "filled", "D3: =B3*C3; D4: =B4*C4; D5: =B5*C5; D6: =B6*C6"},
                            {1, 2, "value", "D5 shows 5000; it holds =B5*C5"},
                            {1, 4, "value", "E5 shows 375; it holds =D5*$F$2"},
                            {2, 0, "value", "F4 shows Fail; it holds =IF(E4>=50,\"Pass\",\"Fail\")"},
                            {2, 2, "value", "F4 shows Pass; it holds =IF(E4>=50,\"Pass\",\"Fail\")"},
                            {2, 3, "value", "F4 shows Fail; it holds =IF(E4>=50,\"Pass\",\"Fail\")"}});
}

TEST(SpreadsheetTool, TheThirdStepOfTheSumDemoShowsAdesNewTotal) {
    SpreadsheetScene s;
    const std::vector<LabDemo> demos = s.tool().labDemos();
    for (int k = 0; k < 3; ++k) s.play(demos[0].steps[std::size_t(k)]);
    EXPECT_TRUE(s.text("grid").contains(QStringLiteral("Ade | 15 | 12 | 60 | 87 | Pass")));
    EXPECT_TRUE(s.text("grid").contains(QStringLiteral("Average | 14.8 | 14 | 46 | 74.8")));
    s.play(demos[0].steps[3]);
    EXPECT_TRUE(s.text("grid").contains(QStringLiteral("Ade | 15 | 12 | 45 | 72 | Pass")));
}

TEST(SpreadsheetGrid, LaysOutItsColumnsAndRows) {
    const GridLayout g = GridLayout::of(QSizeF(634, 600), 6, 9);
    EXPECT_DOUBLE_EQ(g.colA, 600 / 6.5 * 1.5);
    EXPECT_DOUBLE_EQ(g.colOther, (600 - 600 / 6.5 * 1.5) / 5);
    EXPECT_DOUBLE_EQ(g.rowHeight, std::clamp((600 - 96) / 10.0, 24.0, 42.0));
    EXPECT_DOUBLE_EQ(GridLayout::of(QSizeF(634, 200), 6, 9).rowHeight, 24);
    EXPECT_DOUBLE_EQ(GridLayout::of(QSizeF(634, 2000), 6, 9).rowHeight, 42);
    EXPECT_DOUBLE_EQ(g.cell(0, 1).left(), 34);
    EXPECT_DOUBLE_EQ(g.cell(5, 9).right(), 634);
    EXPECT_EQ(g.cellAt(g.cell(3, 2).center()), (std::pair{3, 2}));
    EXPECT_FALSE(g.cellAt(g.cell(-1, 2).center()));
    EXPECT_FALSE(g.cellAt(g.cell(3, 0).center()));
    EXPECT_FALSE(g.cellAt(QPointF(300, g.cell(0, 9).bottom() + 1)));
    EXPECT_FALSE(GridLayout::of(QSizeF(33, 600), 6, 9).drawable());
    // Points far off, or not numbers, hit nothing; one column of no others.
    for (const QPointF far : {QPointF(1e300, 100), QPointF(100, 1e300), QPointF(std::nan(""), 100), QPointF(100, -1e300)})
        EXPECT_FALSE(g.cellAt(far)) << far.x() << " " << far.y();
    const GridLayout one = GridLayout::of(QSizeF(200, 300), 1, 3);
    EXPECT_EQ(one.cellAt(one.cell(0, 2).center()), (std::pair{0, 2}));
    EXPECT_EQ(one.cellAt(QPointF(199, one.cell(0, 3).center().y())), (std::pair{0, 3}));
    EXPECT_FALSE(one.cellAt(QPointF(250, one.cell(0, 3).center().y())));
}

TEST(SpreadsheetGrid, PaintsAtAnySizeAndTheTileDraws) {
    const Sheet sheet = Sheet::all().front();
    const GridLook look{.sheet = &sheet, .selected = QStringLiteral("E2"), .uses = {}, .filled = {}, .formulas = false};
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(1280, 800)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage blank = image;
        {
            QPainter p(&image);
            paintGrid(p, QSizeF(size), look);
        }
        if (size.width() < 34) EXPECT_EQ(image, blank) << size.width();
        else EXPECT_NE(image, blank) << size.width();
        const GridLayout g = GridLayout::of(QSizeF(size), sheet.cols(), sheet.rows());
        for (const double x : {g.colA, g.colOther, g.rowHeight, g.legendTop()}) EXPECT_TRUE(std::isfinite(x)) << size.width();
        EXPECT_GE(g.colA, 0);
        EXPECT_GE(g.colOther, 0);
        EXPECT_GE(g.rowHeight, 24);
        EXPECT_LE(g.rowHeight, 42);
        for (const QSizeF tile : {QSizeF(size), QSizeF(size.width(), 128)}) {
            QImage banner(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&banner);
            ToolArtCanvas canvas(p, tile);
            drawSpreadsheetTile(canvas);
        }
    }
    test::expectToolAndTile<SpreadsheetTool>(QStringLiteral("spreadsheet"), &drawSpreadsheetTile);
}

} // namespace
} // namespace qb::spreadsheet
