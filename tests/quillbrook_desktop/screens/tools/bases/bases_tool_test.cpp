#include "quillbrook_desktop/screens/tools/bases/bases_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/bases/base_question.h"
#include "quillbrook_desktop/screens/tools/bases/bases_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::bases {
namespace {

struct BasesScene : test::HostedToolScene<BasesTool> {
    BasesScene() : HostedToolScene(QStringLiteral("bases"), QStringLiteral("Number bases"), [] { return new BasesTool(7); }) {
        settle();
    }
    QWidget* view() const { return harness.view(); }
    template <typename W>
    QList<W*> shown(QWidget* under = nullptr) const {
        QWidget* root = under ? under : view();
        QList<W*> out;
        for (W* w : root->findChildren<W*>())
            if (w->isVisibleTo(view())) out << w;
        return out;
    }
    // The visible texts, labels and script texts alike.
    QStringList texts(QWidget* under = nullptr) const {
        QStringList out;
        for (StyledLabel* l : shown<StyledLabel>(under)) out << l->text();
        for (ScriptText* t : shown<ScriptText>(under)) out << t->text();
        return out;
    }
    QWidget* marked(const QString& label) const {
        for (LabMark* mark : shown<LabMark>())
            if (mark->labLabel() == label) return mark;
        return nullptr;
    }
    QWidget* named(const char* name) const {
        for (QWidget* w : shown<QWidget>())
            if (w->objectName() == QString::fromUtf8(name)) return w;
        return nullptr;
    }
    QLineEdit* field(const QString& name) const {
        for (QLineEdit* e : shown<QLineEdit>())
            if (e->accessibleName() == name) return e;
        return nullptr;
    }
    void type(const QString& name, const QString& text) {
        QLineEdit* e = field(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        e->selectAll();
        QTest::keyClicks(e, text);
        settle();
    }
};

TEST(BasesTool, LabStateOfEachModeMatchesTheGoldenFile) {
    BasesScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_BASES_GOLDEN_DIR "/bases_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(BasesTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<BasesTool>(QStringLiteral("bases"), &drawBasesTile);
}

TEST(BasesTool, DemonstrationsReplayWithTheirReadings) {
    BasesScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    BasesScene played;
    test::expectDemoReadings(played,
                             {{{"result", QStringLiteral("1011_2 = 11_10")},
                               {"working", QStringLiteral("place values: 1 × 2^3 = 8, 0 × 2^2 = 0, 1 × 2^1 = 2, 1 × 2^0 = 1; total 11")},
                               {"result", QStringLiteral("1011_2 = 13_8")},
                               {"result", QStringLiteral("45_10 = 101101_2")}},
                              {{"columns", QStringLiteral("none yet")},
                               {"columns", QStringLiteral("units: 1 + 1 = 2 = 1 × 2 + 0: write 0, carry 1.")},
                               {"columns", QStringLiteral("units: 1 + 1 = 2 = 1 × 2 + 0: write 0, carry 1. column 2: 1 + 1 + 1 "
                                                          "(carried) = 3 = 1 × 2 + 1: write 1, carry 1.")},
                               {"sum", QStringLiteral("10010_2")}},
                              {{"mod_result", QStringLiteral("5 + 4 ≡ 2 (mod 7)")},
                               {"mod_working", QStringLiteral("5 + 4 = 9; 9 = 1 × 7 + 2, so 9 ≡ 2 (mod 7)")},
                               {"mod_result", QStringLiteral("5 × 4 ≡ 6 (mod 7)")},
                               {"mod_result", QStringLiteral("30 + 0 ≡ 2 (mod 7)")}}},
                             test::ReadingMatch::equals);
}

TEST(BasesTool, OpensOnOneZeroOneOneInBaseTwo) {
    BasesScene s;
    EXPECT_EQ(s.tool().screen()->mode(), QStringLiteral("convert"));
    EXPECT_TRUE(s.texts(s.marked(QStringLiteral("The conversion"))).contains(QStringLiteral("1011_{2} = 11_{10}")));
    const QStringList table = s.texts(s.named("place-values"));
    EXPECT_EQ(table, QStringList({QStringLiteral("Digit"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                                  QStringLiteral("1"), QStringLiteral("Place"), QStringLiteral("2^{3}"), QStringLiteral("2^{2}"),
                                  QStringLiteral("2^{1}"), QStringLiteral("2^{0}"), QStringLiteral("Worth"), QStringLiteral("8"),
                                  QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(s.named("ladder"), nullptr);
    EXPECT_TRUE(s.texts().contains(QStringLiteral("1 × 2^{3} + 0 × 2^{2} + 1 × 2^{1} + 1 × 2^{0} = 8 + 0 + 2 + 1 = 11_{10}")));
    // The table's outer corners are rounded: the very corner pixels lie
    // outside the cells, while the edges between them are square.
    QWidget* grid = s.named("place-values");
    const QImage image = grid->grab().toImage();
    const QRgb headTint = 0xFFF7F8FD, plain = 0xFFFFFFFF;
    const int w = image.width(), h = image.height();
    EXPECT_NE(image.pixel(1, 1), headTint);
    EXPECT_EQ(image.pixel(10, 10), headTint);
    EXPECT_EQ(image.pixel(w - 10, 10), headTint);
    EXPECT_NE(image.pixel(w - 2, 1), headTint);
    EXPECT_NE(image.pixel(1, h - 2), image.pixel(10, h - 10));
    EXPECT_EQ(image.pixel(10, h - 10), plain);
    // A cell inside the table keeps its square corners.
    QWidget* inner = grid->childAt(w / 2, h / 2);
    while (inner && inner->parentWidget() != grid) inner = inner->parentWidget();
    ASSERT_NE(inner, nullptr);
    const QImage middle = inner->grab().toImage();
    EXPECT_NE(middle.pixel(0, 0), middle.pixel(middle.width() / 2, 2));  // the border's corner, not the fill
    EXPECT_EQ(middle.pixel(0, 0), middle.pixel(0, middle.height() / 2));
}

TEST(BasesTool, FromBaseTenThereIsNoPlaceValuePart) {
    BasesScene s;
    ASSERT_TRUE(s.set("number", "45"));
    ASSERT_TRUE(s.set("from", "10"));
    ASSERT_TRUE(s.set("to", "2"));
    s.settle();
    EXPECT_EQ(s.text("working"), QStringLiteral("dividing by 2: 45 ÷ 2 = 22 r 1, 22 ÷ 2 = 11 r 0, 11 ÷ 2 = 5 r 1, 5 ÷ 2 = 2 r 1, "
                                                "2 ÷ 2 = 1 r 0, 1 ÷ 2 = 0 r 1; remainders read upwards"));
    EXPECT_EQ(s.named("place-values"), nullptr);
    EXPECT_EQ(s.texts(s.named("ladder")).count(QStringLiteral("remainder 1")), 4);
    // 0 has no rungs: the ladder holds only its "0" row, the division part no step.
    ASSERT_TRUE(s.set("number", "0"));
    s.settle();
    EXPECT_EQ(s.text("working"), QStringLiteral("dividing by 2: ; remainders read upwards"));
    EXPECT_EQ(s.texts(s.named("ladder")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(s.text("result"), QStringLiteral("0_10 = 0_2"));
}

TEST(BasesTool, FfInBaseSixteenClimbsAnEightRungLadder) {
    BasesScene s;
    s.type(QStringLiteral("The number"), QStringLiteral("ff"));
    ASSERT_TRUE(s.set("from", "16"));
    ASSERT_TRUE(s.set("to", "2"));
    s.settle();
    EXPECT_EQ(s.text("result"), QStringLiteral("FF_16 = 11111111_2"));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("FF_{16} = 11111111_{2}")));
    EXPECT_TRUE(s.texts(s.named("place-values")).contains(QStringLiteral("240")));
    const QStringList ladder = s.texts(s.named("ladder"));
    EXPECT_EQ(ladder.count(QStringLiteral("remainder 1")), 8);
    EXPECT_TRUE(ladder.contains(QStringLiteral("255")));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("↑\nread\nup")));
    EXPECT_TRUE(s.text("working").endsWith(QStringLiteral("1 ÷ 2 = 0 r 1; remainders read upwards")));
}

TEST(BasesTool, DigitsOutsideTheBaseAndTooBigNumbersAreNamed) {
    BasesScene s;
    const struct {
        const char* typed;
        const char* base;
        const char* message;
    } cases[] = {
        {"12", "2", "\"12\" is not a number in base 2: its digits must be 0 to 1."},
        {"G", "16", "\"G\" is not a number in base 16: its digits must be 0 to 9 and A to F."},
        {"", "2", "Type a number."},
        {"1000000000000000000000000000000", "16", "\"1000000000000000000000000000000\" is too big for this tool."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(s.set("from", c.base));
        ASSERT_TRUE(s.set("number", c.typed));
        s.settle();
        EXPECT_EQ(s.texts(s.marked(QStringLiteral("The conversion"))), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_EQ(s.marked(QStringLiteral("The working")), nullptr) << c.typed;
        EXPECT_EQ(s.text("working"), QStringLiteral("—"));
    }
    EXPECT_EQ(s.text("result"), QStringLiteral("\"1000000000000000000000000000000\" is too big for this tool."));
    ASSERT_TRUE(s.set("from", "2"));
    ASSERT_TRUE(s.set("number", "-5"));
    EXPECT_EQ(s.text("result"), QStringLiteral("\"-5\" is not a number in base 2"));
    // Base ten to base ten: only the headline.
    ASSERT_TRUE(s.set("number", "0"));
    ASSERT_TRUE(s.set("from", "10"));
    ASSERT_TRUE(s.set("to", "10"));
    s.settle();
    EXPECT_EQ(s.text("working"), QString());
    EXPECT_EQ(s.marked(QStringLiteral("The working")), nullptr);
}

TEST(BasesTool, AddingColumnByColumn) {
    BasesScene s;
    ASSERT_TRUE(s.set("mode", "sums"));
    s.settle();
    EXPECT_EQ(s.text("columns"), QStringLiteral("none yet"));
    EXPECT_EQ(s.text("sum"), QStringLiteral("not finished: 5 columns to go"));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("Work from the right, one column at a time.")));
    QPushButton* first = s.harness.view()->findChild<QPushButton*>();
    for (QPushButton* b : s.shown<QPushButton>())
        if (b->text() == QStringLiteral("First column")) first = b;
    ASSERT_EQ(first->text(), QStringLiteral("First column"));
    first->click();
    s.settle();
    EXPECT_TRUE(s.texts().contains(QStringLiteral("1 + 1 = 2 = 1 × 2 + 0: write 0, carry 1.")));
    EXPECT_EQ(s.controlState("next_column")["label"], "Next column");
    // The units column (the last cell of each row) is tinted, the carry shows over column 2.
    const QImage written = s.named("written-sum")->grab().toImage();
    const int right = written.width() - 23;  // the middle of the units column
    const QRgb tint = 0xFFE0F2FE;
    EXPECT_EQ(written.pixel(right, 25), tint);       // in A's row
    EXPECT_EQ(written.pixel(right, 22 + 44 + 3), tint);  // in B's row
    EXPECT_NE(written.pixel(right - 46, 25), tint);  // column 2 is not worked yet
    const QStringList sum = s.texts(s.named("written-sum"));
    EXPECT_EQ(sum.count(QStringLiteral("1")), 1 + 3 + 3);  // the carry, then A's and B's ones
    // Leaving the mode and changing the modular values keeps the columns shown.
    ASSERT_TRUE(s.set("mode", "modular"));
    ASSERT_TRUE(s.set("a", 9));
    ASSERT_TRUE(s.set("mode", "sums"));
    EXPECT_EQ(s.tool().step(), 1);
    ASSERT_TRUE(s.press("show_all"));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("1011_{2} + 111_{2} = 10010_{2}")));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("Check in base ten: 11 + 7 = 18, and 10010_{2} = 18_{10}.")));
    EXPECT_EQ(s.text("sum"), QStringLiteral("10010_2"));
    EXPECT_EQ(s.button(QStringLiteral("Next column"))->isEnabled(), false);
    // Changing a number hides the columns again.
    s.type(QStringLiteral("First number"), QStringLiteral("1100"));
    EXPECT_EQ(s.tool().step(), 0);
    EXPECT_EQ(s.controlState("next_column")["label"], "First column");
    EXPECT_EQ(s.field(QStringLiteral("First number"))->text(), QStringLiteral("1100"));
}

TEST(BasesTool, SubtractingBorrowsAndRefusesASmallerFirstNumber) {
    BasesScene s;
    ASSERT_TRUE(s.set("mode", "sums"));
    ASSERT_TRUE(s.set("operation", "subtract"));
    s.settle();
    EXPECT_EQ(s.controlState("second")["label"], "Take away");
    EXPECT_NE(s.field(QStringLiteral("Take away")), nullptr);
    ASSERT_TRUE(s.press("show_all"));
    EXPECT_EQ(s.text("sum"), QStringLiteral("100_2"));
    const QStringList sum = s.texts(s.named("written-sum"));
    EXPECT_EQ(sum.count(QStringLiteral("−1")), 1);
    // 1011's one 0 and the answer 100's two: the answer's leading zero stays blank.
    EXPECT_EQ(sum.count(QStringLiteral("0")), 3);
    EXPECT_TRUE(s.texts().contains(QStringLiteral("Check in base ten: 11 − 7 = 4, and 100_{2} = 4_{10}.")));
    ASSERT_TRUE(s.set("first", "11"));
    s.settle();
    EXPECT_TRUE(s.texts().contains(QStringLiteral("Use digits 0 to 1, and the first number not smaller than the second.")));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("Fix the numbers on the left.")));
    EXPECT_EQ(s.text("columns"), QStringLiteral("the numbers do not fit the base"));
    EXPECT_EQ(s.text("sum"), QStringLiteral("—"));
    ASSERT_TRUE(s.press("next_column"));
    EXPECT_EQ(s.tool().step(), 0);
    ASSERT_TRUE(s.set("first", QString(70, u'1').toStdString()));
    s.settle();
    EXPECT_TRUE(s.texts().contains(QStringLiteral("The numbers are too big for this tool.")));
    EXPECT_EQ(s.text("columns"), QStringLiteral("The numbers are too big for this tool."));
}

TEST(BasesTool, ModularClockAndTableMarkTheResult) {
    BasesScene s;
    ASSERT_TRUE(s.set("mode", "modular"));
    s.settle();
    EXPECT_TRUE(s.texts().contains(QStringLiteral("5 + 4 ≡ 2 (mod 7)")));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("9 = 1 × 7 + 2, so 9 ≡ 2 (mod 7)")));
    QWidget* table = s.named("mod-table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->sizeHint().width(), 8 * 36);
    // Row 5 and column 4 are tinted; their crossing, holding 2, is filled.
    const QImage cells = table->grab().toImage();
    const auto fillOf = [&](int row, int column) { return cells.pixel(column * 36 + 3, row * 29 + 3); };
    EXPECT_EQ(fillOf(6, 5), 0xFF0369A1u);
    EXPECT_EQ(fillOf(6, 2), 0xFFE0F2FEu);
    EXPECT_EQ(fillOf(2, 5), 0xFFE0F2FEu);
    EXPECT_EQ(fillOf(2, 2), 0xFFFFFFFFu);
    ASSERT_TRUE(s.set("modulus", 13));
    EXPECT_EQ(s.controlValue("modulus"), Json(12.0));
    s.settle();
    EXPECT_EQ(s.named("mod-table")->sizeHint().width(), 13 * 30);
    ASSERT_TRUE(s.set("modulus", 7));
    ASSERT_TRUE(s.set("a", 3));
    ASSERT_TRUE(s.set("b", 5));
    ASSERT_TRUE(s.set("op", "subtract"));
    EXPECT_EQ(s.text("mod_working"), QStringLiteral("3 − 5 = -2; -2 = -1 × 7 + 5, so -2 ≡ 5 (mod 7)"));
    EXPECT_EQ(s.text("mod_result"), QStringLiteral("3 − 5 ≡ 5 (mod 7)"));
}

// The nearest scroll area holding a widget.
QScrollArea* scrollerOf(QWidget* w) {
    for (QWidget* up = w ? w->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
    return nullptr;
}

// Forty binary digits: the tables scroll sideways at full size while the
// texts around them keep the panel's width and wrap.
TEST(BasesTool, ALongNumbersTablesScrollSidewaysAtFullSize) {
    BasesScene s;
    const std::string forty(40, '1');
    ASSERT_TRUE(s.set("number", forty));
    ASSERT_TRUE(s.set("to", "16"));
    s.settle();
    QWidget* table = s.named("place-values");
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->width(), table->sizeHint().width()) << "no cell is squeezed";
    QScrollArea* sideways = scrollerOf(table);
    ASSERT_NE(sideways, nullptr);
    EXPECT_LT(sideways->width(), table->width());
    EXPECT_TRUE(sideways->horizontalScrollBar()->isVisible());
    QScrollArea* panel = scrollerOf(sideways);
    ASSERT_NE(panel, nullptr);
    EXPECT_LE(s.marked(QStringLiteral("The conversion"))->width(), panel->viewport()->width());
    for (StyledLabel* rung : s.shown<StyledLabel>(s.named("ladder")))
        EXPECT_GE(rung->width(), rung->sizeHint().width()) << rung->text().toStdString();

    ASSERT_TRUE(s.set("mode", "sums"));
    ASSERT_TRUE(s.set("first", forty));
    s.settle();
    QWidget* written = s.named("written-sum");
    ASSERT_NE(written, nullptr);
    sideways = scrollerOf(written);
    ASSERT_NE(sideways, nullptr);
    QScrollBar* bar = sideways->horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the units column is in sight first";
    ASSERT_TRUE(s.press("show_all"));
    s.settle();
    bar = scrollerOf(s.named("written-sum"))->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0) << "the last column worked, on the left, is in sight";
    panel = scrollerOf(scrollerOf(s.named("written-sum")));
    ASSERT_NE(panel, nullptr);
    int checks = 0;
    for (ScriptText* line : s.shown<ScriptText>())
        if (line->text().startsWith(QStringLiteral("Check in base ten"))) {
            EXPECT_LE(line->width(), panel->viewport()->width());
            ++checks;
        }
    EXPECT_EQ(checks, 1);
}

// The menus, choices and buttons of each mode set what the lab controls set.
TEST(BasesTool, TheMenusChoicesAndButtonsDriveEachMode) {
    BasesScene s;
    QList<QComboBox*> menus = s.shown<QComboBox>();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->itemText(9), QStringLiteral("Base 16 (hexadecimal)"));
    EXPECT_EQ(menus[0]->itemText(1), QStringLiteral("Base 3"));
    QTest::keyClick(menus[0], Qt::Key_End);  // "Written in": base 16
    s.settle();
    EXPECT_EQ(s.controlValue("from"), Json("16"));
    s.type(QStringLiteral("The number"), QStringLiteral("ff"));
    EXPECT_EQ(s.text("result"), QStringLiteral("FF_16 = 255_10"));
    QTest::keyClick(s.shown<QComboBox>()[1], Qt::Key_Home);  // "Change it to": base 2
    s.settle();
    EXPECT_EQ(s.text("result"), QStringLiteral("FF_16 = 11111111_2"));

    ASSERT_TRUE(s.set("mode", "sums"));
    menus = s.shown<QComboBox>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->count(), 8) << "sums are worked in bases 2 to 9";
    ASSERT_NE(s.chip(QStringLiteral("Subtract")), nullptr);
    s.chip(QStringLiteral("Subtract"))->click();
    s.settle();
    EXPECT_EQ(s.controlValue("operation"), Json("subtract"));
    EXPECT_NE(s.field(QStringLiteral("Take away")), nullptr);
    s.button(QStringLiteral("Show all"))->click();
    s.settle();
    EXPECT_EQ(s.text("sum"), QStringLiteral("100_2"));
    ASSERT_NE(s.button(QStringLiteral("Start again")), nullptr);
    s.button(QStringLiteral("Start again"))->click();
    s.settle();
    EXPECT_EQ(s.text("columns"), QStringLiteral("none yet"));
    EXPECT_EQ(s.button(QStringLiteral("Start again")), nullptr) << "no Start again before a column is worked";
    QTest::keyClick(s.shown<QComboBox>()[0], Qt::Key_Down);  // base 3
    s.settle();
    EXPECT_EQ(s.controlValue("sum_base"), Json("3"));
    s.button(QStringLiteral("First column"))->click();
    s.settle();
    EXPECT_EQ(s.text("sum"), QStringLiteral("not finished: 3 columns to go")) << "1011 − 111 in base 3";

    ASSERT_TRUE(s.set("mode", "modular"));
    ASSERT_NE(s.chip(QStringLiteral("×")), nullptr);
    s.chip(QStringLiteral("×"))->click();
    s.settle();
    EXPECT_EQ(s.text("mod_result"), QStringLiteral("5 × 4 ≡ 6 (mod 7)"));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("THE MULTIPLICATION TABLE, MODULO 7")));
}

TEST(BasesTool, PractiseChecksInTheQuestionsBase) {
    BasesScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    s.settle();
    EXPECT_EQ(s.reading("their_answer"), Json());
    const int before = s.tool().practice().question().kind;
    ASSERT_TRUE(s.press("new_question"));
    EXPECT_NE(s.tool().practice().question().kind, before);
    for (int n = 0; n < 50 && !s.tool().practice().questionAs<BaseQuestion>().base; ++n) ASSERT_TRUE(s.press("new_question"));
    const auto& q = s.tool().practice().questionAs<BaseQuestion>();
    ASSERT_TRUE(q.base);
    auto* panel = s.shown<PracticePanel>().value(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->hintLabel(), nullptr);
    EXPECT_EQ(panel->hintLabel()->text(), QStringLiteral("In base ") + QString::number(*q.base));
    // A wrong check keeps the working hidden.
    s.type(QStringLiteral("Your answer"), QStringLiteral("zzz"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    EXPECT_TRUE(s.texts().contains(QStringLiteral("The working appears here once you have the answer, or ask to be shown.")));
    // A right one (with leading zeros and its base) says "Right." and shows the working.
    s.type(QStringLiteral("Your answer"), QStringLiteral("0") + q.expected + QStringLiteral("_") + QString::number(*q.base));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
    // The answer line writes the base as a lowered group, drawn by a ScriptText.
    const QString answerLine = QStringLiteral("Answer: ") + q.expected + QStringLiteral("_{") + QString::number(*q.base) + u'}';
    EXPECT_TRUE(s.texts().contains(answerLine));
    auto* working = s.shown<PracticeWorking>().value(0);
    ASSERT_NE(working, nullptr);
    auto* line = qobject_cast<ScriptText*>(working->answerLine());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), answerLine);
    // The working at 16 px and the answer line at 18.
    EXPECT_EQ(line->baseStyle().size, 18);
    for (auto* text : working->findChildren<ScriptText*>())
        if (text != line) EXPECT_EQ(text->baseStyle().size, 16) << text->text().toStdString();
    bool lowered = false;
    for (const ScriptText::Piece& piece : line->pieces(400)) lowered |= piece.group && piece.text == QString::number(*q.base);
    EXPECT_TRUE(lowered);
    ASSERT_TRUE(s.press("new_question"));
    EXPECT_EQ(s.reading("their_answer"), Json());
    // "Show me" shows the working without a verdict; a question without a base has no hint.
    for (int n = 0; n < 50 && s.tool().practice().questionAs<BaseQuestion>().base; ++n) ASSERT_TRUE(s.press("new_question"));
    ASSERT_FALSE(s.tool().practice().questionAs<BaseQuestion>().base);
    panel = s.shown<PracticePanel>().value(0);
    EXPECT_TRUE(panel->hintLabel() == nullptr || !panel->hintLabel()->isVisibleTo(s.view()));
    panel->showMeButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), std::nullopt);
    EXPECT_EQ(s.reading("their_answer"), Json());
    EXPECT_TRUE(s.texts().contains(QStringLiteral("Answer: ") + s.tool().practice().questionAs<BaseQuestion>().expected));
}

} // namespace
} // namespace qb::bases
