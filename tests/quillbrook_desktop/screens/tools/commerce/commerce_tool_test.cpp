#include "quillbrook_desktop/screens/tools/commerce/commerce_tool.h"

#include "quillbrook_desktop/screens/tools/commerce/commerce_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::commerce {
namespace {

struct CommerceScene : test::HostedToolScene<CommerceTool> {
    CommerceScene()
        : HostedToolScene(QStringLiteral("commerce"), QStringLiteral("Commerce calculators"),
                          [] { return new CommerceTool(7); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    PracticeWorking* working() const { return harness.view()->findChild<PracticeWorking*>(); }
    // The tile with this label on screen, or null.
    ResultTile* tile(const QString& label) const {
        for (ResultTile* t : harness.view()->findChildren<ResultTile*>())
            if (t->label() == label && t->isVisibleTo(harness.view())) return t;
        return nullptr;
    }
    // The document's lines as "label = amount" (dividers as "—").
    QStringList lines() const {
        QStringList out;
        const CommerceDocument doc = tool().document().value();
        for (const DocumentLine& line : doc.lines)
            out << (line.divider ? QStringLiteral("—") : line.label + QStringLiteral(" = ") + line.amount);
        return out;
    }
};

TEST(CommerceTool, LabStateOfEachModeMatchesTheGoldenFile) {
    CommerceScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_COMMERCE_GOLDEN_DIR "/commerce_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(CommerceTool, OpensOnTheInvoiceWithItsDocumentAndTiles) {
    CommerceScene s;
    EXPECT_EQ(s.controlValue("mode"), "invoice");
    EXPECT_EQ(s.tool().document()->title, QStringLiteral("INVOICE"));
    EXPECT_EQ(s.tool().document()->terms,
              QStringLiteral("Terms: 20% trade discount; 5% cash discount within 30 days. E. & O.E."));
    EXPECT_EQ(s.lines(), (QStringList{"40 cartons @ ₦2,500 = ₦100,000", "Less trade discount 20% = − ₦20,000",
                                      "Net = ₦80,000", "Add VAT 7.5% = + ₦6,000", "Invoice total = ₦86,000", "—",
                                      "If paid within 30 days, less 5% cash discount = − ₦4,300",
                                      "Amount payable = ₦81,700"}));
    ASSERT_NE(s.tile("Net invoice price"), nullptr);
    EXPECT_EQ(s.tile("Net invoice price")->value(), QStringLiteral("₦80,000"));
    EXPECT_EQ(s.tile("Invoice total with VAT")->value(), QStringLiteral("₦86,000"));
    EXPECT_EQ(s.tile("Paid in time, less cash discount")->value(), QStringLiteral("₦81,700"));
    // The sliders show their values as money, percentages and counts.
    ASSERT_NE(s.row(QStringLiteral("List price each")), nullptr);
    EXPECT_EQ(s.row(QStringLiteral("List price each"))->valueText(), QStringLiteral("₦2,500"));
    EXPECT_EQ(s.row(QStringLiteral("VAT"))->valueText(), QStringLiteral("7.5%"));
    EXPECT_EQ(s.row(QStringLiteral("Quantity"))->valueText(), QStringLiteral("40"));
}

TEST(CommerceTool, TheClaimAndItsCoverTile) {
    CommerceScene s;
    ASSERT_TRUE(s.set("mode", "insurance"));
    EXPECT_EQ(s.lines(), (QStringList{"Value of the property = ₦5,000,000", "Sum insured = ₦4,000,000",
                                      "Loss = ₦1,000,000", "Claim = ₦1,000,000 × ₦4,000,000 ÷ ₦5,000,000 = ₦800,000", "—",
                                      "Premium = ₦4,000,000 ÷ 100 × ₦1 = ₦40,000"}));
    ResultTile* cover = s.tile(QStringLiteral("Cover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->value(), QStringLiteral("under-insured"));
    EXPECT_EQ(cover->note(), QStringLiteral("The average clause pays 80% of the loss: loss × sum insured ÷ value."));
    EXPECT_EQ(s.text("cover_note"), QStringLiteral("under-insured: the average clause cuts the claim to 80% of the loss"));

    struct Case {
        double sum, loss;
        const char* claim;
    };
    // Fully insured: the whole loss, and never more than the sum insured.
    for (const Case c : {Case{5000000, 1000000, "₦1,000,000"}, Case{5000000, 8000000, "₦5,000,000"}}) {
        s.set("sum", c.sum);
        s.set("loss", c.loss);
        EXPECT_EQ(s.text("claim"), QString::fromUtf8(c.claim));
        EXPECT_EQ(s.lines()[3], QStringLiteral("Claim: the loss in full = ") + QString::fromUtf8(c.claim));
        EXPECT_EQ(s.tile(QStringLiteral("Cover"))->value(), QStringLiteral("fully insured"));
        EXPECT_EQ(s.tile(QStringLiteral("Cover"))->note(), QStringLiteral("The loss is paid in full, up to the sum insured."));
    }
}

TEST(CommerceTool, SharesAndHirePurchaseDocuments) {
    CommerceScene s;
    s.set("mode", "shares");
    EXPECT_EQ(s.lines(), (QStringList{"2000 shares bought at ₦2.50 = ₦5,000", "Dividend: 15% of ₦1 = ₦0.15 a share",
                                      "Dividend received = ₦300", "Yield = ₦0.15 ÷ ₦2.50 × 100 = 6%"}));
    // A 1.25-kobo dividend shows as ₦0.01 while income and yield keep it whole.
    s.set("nominal", 0.5);
    s.set("dividend", 2.5);
    EXPECT_EQ(s.lines()[1], QStringLiteral("Dividend: 2.5% of ₦0.50 = ₦0.01 a share"));
    EXPECT_EQ(s.text("income"), QStringLiteral("₦25"));
    EXPECT_EQ(s.text("yield"), QStringLiteral("0.5%"));

    s.set("mode", "hire");
    EXPECT_EQ(s.lines(), (QStringList{"Cash price = ₦240,000", "Deposit 25% = ₦60,000", "Balance = ₦180,000",
                                      "Interest: 15% a year for 12 months = ₦27,000", "12 instalments of = ₦17,250",
                                      "Hire purchase price = ₦267,000"}));
    s.set("hp_rate", 0);
    EXPECT_EQ(s.text("instalment"), QStringLiteral("₦15,000"));
    EXPECT_EQ(s.text("extra"), QStringLiteral("₦0"));
}

TEST(CommerceTool, EachModeShowsItsSlidersInOrderWithTheirRangesAndColours) {
    CommerceScene s;
    constexpr QRgb tool = 0xFF9333EA;
    constexpr QRgb blue = 0xFF1668FF;  // the percentages
    const std::vector<std::pair<const char*, std::vector<test::SliderSpec>>> modes = {
        {"invoice",
         {{"Quantity", 1, 200, 199, tool, "40"},
          {"List price each", 100, 20000, 199, tool, "₦2,500"},
          {"Trade discount", 0, 40, 16, blue, "20%"},
          {"VAT", 0, 15, 6, blue, "7.5%"},
          {"Cash discount", 0, 10, 4, blue, "5%"}}},
        {"insurance",
         {{"Value of the property", 500000, 20000000, 39, tool, "₦5,000,000"},
          {"Sum insured", 500000, 20000000, 39, tool, "₦4,000,000"},
          {"The loss", 100000, 20000000, 199, tool, "₦1,000,000"},
          {"Premium per ₦100", 0.25, 5, 19, tool, "₦1"}}},
        {"shares",
         {{"Shares held", 100, 20000, 199, tool, "2000"},
          {"Nominal value each", 0.5, 10, 19, tool, "₦1"},
          {"Dividend declared", 0, 50, 20, blue, "15%"},
          {"Market price each", 0.5, 20, 39, tool, "₦2.50"}}},
        {"hire",
         {{"Cash price", 20000, 2000000, 99, tool, "₦240,000"},
          {"Deposit", 0, 50, 10, blue, "25%"},
          {"Instalments (months)", 3, 36, 11, tool, "12"},
          {"Interest a year", 0, 40, 16, blue, "15%"}}},
    };
    for (const auto& [mode, sliders] : modes) {
        ASSERT_TRUE(s.set("mode", mode));
        QStringList order;
        for (SliderRow* r : s.harness.view()->findChildren<SliderRow*>())
            if (r->isVisibleTo(s.harness.view())) order << r->setup().label;
        QStringList want;
        for (const test::SliderSpec& slider : sliders) want << QString::fromUtf8(slider.label);
        EXPECT_EQ(order, want) << mode;
        test::expectSliders(s, sliders);
    }
}

TEST(CommerceTool, TheDocumentSetsItsTitleLinesAndStrongLinesInTheirType) {
    CommerceScene s;
    // The document's label shown with this text (not a tile's), or null.
    auto shown = [&](const QString& text) -> StyledLabel* {
        for (StyledLabel* l : s.harness.view()->findChildren<StyledLabel*>()) {
            bool inTile = false;
            for (QWidget* w = l; w && !inTile; w = w->parentWidget()) inTile = qobject_cast<ResultTile*>(w) != nullptr;
            if (!inTile && l->text() == text && l->isVisibleTo(s.harness.view())) return l;
        }
        return nullptr;
    };
    struct Case {
        const char* text;
        double size;
        int weight;
        bool figures;  // digits in cells of equal width
    };
    for (const Case c : {Case{"INVOICE", 22, 800, false},
                         Case{"Terms: 20% trade discount; 5% cash discount within 30 days. E. & O.E.", 12.5, 400, false},
                         Case{"40 cartons @ ₦2,500", 14.5, 500, false},
                         Case{"₦100,000", 14.5, 600, true},
                         Case{"Net", 14.5, 700, false},
                         Case{"₦80,000", 14.5, 800, true},
                         Case{"Amount payable", 14.5, 700, false}}) {
        StyledLabel* label = shown(QString::fromUtf8(c.text));
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->textStyle().size, c.size) << c.text;
        EXPECT_EQ(label->textStyle().weight, c.weight) << c.text;
        EXPECT_EQ(label->equalFigures(), c.figures) << c.text;
    }
    // The amounts stand at the right of their labels.
    const StyledLabel* gross = shown(QStringLiteral("₦100,000"));
    const StyledLabel* grossLabel = shown(QStringLiteral("40 cartons @ ₦2,500"));
    EXPECT_GT(gross->mapTo(s.harness.view(), QPoint()).x(), grossLabel->mapTo(s.harness.view(), QPoint()).x() + 200);
}

TEST(CommerceTool, SlidersAndTheLabSnapToTheirSteps) {
    CommerceScene s;
    CommerceTool& t = s.tool();
    s.set("mode", "hire");
    SliderRow* months = s.row(QStringLiteral("Instalments (months)"));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->setup().divisions, 11);
    EXPECT_EQ(months->valueText(), QStringLiteral("12"));
    struct Case {
        const char* id;
        double set, stored;
    };
    for (const Case c : {Case{"months", 13, 12}, Case{"months", 17, 18}, Case{"months", 40, 36},
                         Case{"hp_cash", 255000, 260000}, Case{"deposit", 13, 15}, Case{"hp_rate", 1.5, 2.5}}) {
        EXPECT_TRUE(s.set(c.id, c.set)) << c.id;
        EXPECT_EQ(t.value(c.id), c.stored) << c.id << " " << c.set;
    }
    // The sliders' own changes snap the same way, halves away from zero.
    for (const Case c : {Case{"months", 13, 12}, Case{"months", 1, 3}, Case{"hp_cash", 30000, 40000},
                         Case{"deposit", 7.4, 5}}) {
        t.setValue(c.id, c.set);
        EXPECT_EQ(t.value(c.id), c.stored) << c.id << " " << c.set;
    }
    s.settle();
    EXPECT_EQ(months->valueText(), QStringLiteral("3"));
    // A typed 13 months is kept as 12, as the lab keeps it.
    ASSERT_TRUE(s.typeIn(months, QStringLiteral("13")));
    EXPECT_EQ(t.value("months"), 12);
    EXPECT_EQ(months->valueText(), QStringLiteral("12"));
    s.set("mode", "shares");
    t.setValue("count", 2049);
    t.setValue("nominal", 0.74);
    t.setValue("share_price", 0.75);
    EXPECT_EQ(t.value("count"), 2000);
    EXPECT_EQ(t.value("nominal"), 0.5);
    EXPECT_EQ(t.value("share_price"), 1);
    s.settle();
    EXPECT_EQ(s.row(QStringLiteral("Market price each"))->valueText(), QStringLiteral("₦1"));
}

TEST(CommerceTool, EveryDemoReplaysWithTheNumbersItSays) {
    CommerceScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    CommerceScene fresh;
    test::expectDemoReadings(fresh,
                             {{{"net", "₦80,000"}, {"net", "₦80,000"}, {"paid_early", "₦76,000"}, {"invoice_total", "₦86,000"}},
                              {{"cover_note", "under-insured: the average clause cuts the claim to 80% of the loss"},
                               {"claim", "₦800,000"},
                               {"claim", "₦1,000,000"},
                               {"premium", "₦50,000"}},
                              {{"income", "₦300"}, {"yield", "6%"}, {"yield", "10%"}},
                              {{"instalment", "₦17,250"}, {"instalment", "₦17,250"}, {"extra", "₦27,000"}}},
                             test::ReadingMatch::equals);
    EXPECT_EQ(fresh.text("hp_total"), QStringLiteral("₦267,000"));
}

TEST(CommerceTool, PracticeJudgesNairaAndShowsTheWorkingOnlyWhenAskedOrRight) {
    CommerceScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    PracticePanel* panel = s.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->field()->prefix(), QStringLiteral("₦ "));
    EXPECT_EQ(panel->field()->suffix(), QString());
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    EXPECT_EQ(s.working()->shownTexts(),
              QStringList{QStringLiteral("The working appears here once you have the answer, or ask to be shown.")});

    // A wrong answer: the red verdict, the working still closed.
    QTest::keyClicks(panel->field(), QStringLiteral("lots"));
    QTest::keyClick(panel->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("lots, not right"));
    EXPECT_EQ(s.working()->shownTexts().size(), 1);
    // Editing the field leaves the verdict until the next check.
    QTest::keyClicks(panel->field(), QStringLiteral(" more"));
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));

    // The answer as money text, with spaces and the naira sign: right.
    const CommerceQuestion q = s.tool().question();
    const QString typed = QStringLiteral("₦ ") + q.answerText().mid(1);
    panel->field()->clear();
    // QTest types only Latin-1 keys: the naira sign comes as a key's text.
    QTest::sendKeyEvent(QTest::Click, panel->field(), Qt::Key_unknown, QStringLiteral("₦"), Qt::NoModifier);
    QTest::keyClicks(panel->field(), QStringLiteral(" ") + q.answerText().mid(1));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.answerText() + u'.');
    EXPECT_EQ(s.text("question_answer"), q.answerText());
    EXPECT_EQ(s.text("their_answer"), typed + QStringLiteral(", right"));
    const QStringList shown = s.working()->shownTexts();
    EXPECT_EQ(shown.first(), QStringLiteral("THE WORKING"));
    EXPECT_EQ(shown.last(), QStringLiteral("Answer: ") + q.answerText());

    // A mode switch keeps the question, the answer and the verdict.
    s.set("mode", "hire");
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().question().text, q.text);
    EXPECT_EQ(s.panel()->field()->text(), typed);
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Right: ") + q.answerText() + u'.');

    // Another question clears them, never of the same kind; Show me then
    // opens the working without a verdict.
    ASSERT_TRUE(s.press("new_question"));
    EXPECT_NE(s.tool().question().kind, q.kind);
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    EXPECT_TRUE(s.panel()->field()->text().isEmpty());
    s.panel()->showMeButton()->click();
    s.settle();
    EXPECT_FALSE(s.panel()->verdictText());
    EXPECT_EQ(s.working()->shownTexts().first(), QStringLiteral("THE WORKING"));

    // The refresh button draws another kind and closes the working again.
    const int shownKind = s.tool().question().kind;
    s.panel()->anotherButton()->click();
    s.settle();
    EXPECT_NE(s.tool().question().kind, shownKind);
    EXPECT_EQ(s.working()->shownTexts(),
              QStringList{QStringLiteral("The working appears here once you have the answer, or ask to be shown.")});
}

TEST(CommerceTool, IsRegisteredWithItsTile) {
    test::expectToolAndTile<CommerceTool>(QStringLiteral("commerce"), &drawCommerceTile);
}

} // namespace
} // namespace qb::commerce
