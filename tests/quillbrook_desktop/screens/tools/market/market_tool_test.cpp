#include "quillbrook_desktop/screens/tools/market/market_tool.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/market/market_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::market {
namespace {

struct MarketScene : test::HostedToolScene<MarketTool> {
    explicit MarketScene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("market"), QStringLiteral("Demand and supply"),
                          [seed] { return new MarketTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    PracticeWorking* working() const { return harness.view()->findChild<PracticeWorking*>(); }
    template <typename W>
    W* shown(const std::function<bool(W*)>& match) const {
        for (W* w : harness.view()->findChildren<W*>())
            if (w->isVisibleTo(harness.view()) && match(w)) return w;
        return nullptr;
    }
    ResultTile* tile(const QString& label) const {
        return shown<ResultTile>([&](ResultTile* t) { return t->label() == label; });
    }
    bool says(const QString& text) const {
        return shown<StyledLabel>([&](StyledLabel* l) { return l->text() == text; }) != nullptr;
    }
    QAbstractButton* chip(const QString& label) const {
        return shown<QAbstractButton>([&](QAbstractButton* b) { return b->text() == label; });
    }
    // The diagram the canvas of the mode shown draws, at the canvas's size.
    MarketDiagram diagram() const {
        return tool().diagram(tool().screen()->mode(), QSizeF(tool().screen()->canvas()->size()));
    }
    QImage canvasImage() const { return tool().screen()->canvas()->grab().toImage(); }
};

const DiagramLabel* labelWith(const MarketDiagram& d, const QString& text) {
    for (const DiagramLabel& l : d.labels)
        if (l.text == text) return &l;
    return nullptr;
}

// Whether the canvas shows about this colour at a point.
bool colourAt(const QImage& image, QPointF at, QRgb want) {
    const QColor got = image.pixelColor(at.toPoint());
    const QColor w = QColor::fromRgba(want);
    return std::abs(got.red() - w.red()) < 24 && std::abs(got.green() - w.green()) < 24 && std::abs(got.blue() - w.blue()) < 24;
}

TEST(MarketTool, LabStateOfEachModeMatchesTheGoldenFile) {
    MarketScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_MARKET_GOLDEN_DIR "/market_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(MarketTool, OpensOnTheStartingMarket) {
    MarketScene s;
    EXPECT_EQ(s.text("price"), QStringLiteral("₦30 (it starts at ₦30)"));
    EXPECT_EQ(s.text("quantity"), QStringLiteral("40 (it starts at 40)"));
    EXPECT_EQ(s.text("curves"), QStringLiteral("Qd = 100 − 2P, Qs = 10 + P"));
    EXPECT_EQ(s.text("why"), QStringLiteral("no event chosen"));
    ASSERT_NE(s.tile("Equilibrium price"), nullptr);
    EXPECT_EQ(s.tile("Equilibrium price")->value(), QStringLiteral("₦30"));
    EXPECT_FALSE(s.tile("Equilibrium price")->note());
    EXPECT_EQ(s.tile("Equilibrium quantity")->value(), QStringLiteral("40"));
    EXPECT_FALSE(s.tile("Equilibrium quantity")->note());
    for (const char* line : {"At equilibrium, quantity demanded = quantity supplied:", "100 − 2P = 10 + P",
                             "90 = 3P, so P = 30", "Q = 100 − 2 × 30 = 40"})
        EXPECT_TRUE(s.says(QString::fromUtf8(line))) << line;
    EXPECT_EQ(s.button(QStringLiteral("Back to the start"))->isVisibleTo(s.harness.view()), false);
    const MarketDiagram d = s.diagram();
    ASSERT_FALSE(d.empty);
    EXPECT_TRUE(labelWith(d, "D"));
    EXPECT_TRUE(labelWith(d, "S"));
    ASSERT_EQ(d.marks.size(), 1);
    EXPECT_EQ(d.marks[0].label, QStringLiteral("E  ₦30, 40"));
    EXPECT_TRUE(colourAt(s.canvasImage(), d.marks[0].at, kEquilibriumPurple));
}

TEST(MarketTool, AnEventShiftsItsCurveOverTheFadedStart) {
    MarketScene s;
    QAbstractButton* normal = s.chip(QStringLiteral("Incomes rise (a normal good)"));
    ASSERT_NE(normal, nullptr);
    normal->click();
    s.settle();
    EXPECT_EQ(s.tile("Equilibrium price")->value(), QStringLiteral("₦37"));
    EXPECT_EQ(s.tile("Equilibrium price")->note(), QStringLiteral("was ₦30"));
    EXPECT_EQ(s.tile("Equilibrium quantity")->value(), QStringLiteral("47"));
    EXPECT_EQ(s.tile("Equilibrium quantity")->note(), QStringLiteral("was 40"));
    EXPECT_EQ(s.row(QStringLiteral("Demand shifts by"))->valueText(), QStringLiteral("+21 units"));
    EXPECT_TRUE(s.says(shockById("income_normal")->explanation));

    const MarketDiagram d = s.diagram();
    ASSERT_TRUE(labelWith(d, "D_2") && labelWith(d, "D_1") && labelWith(d, "S"));
    EXPECT_EQ(labelWith(d, "D_1")->opacity, 0.5);
    EXPECT_FALSE(labelWith(d, "S_2"));
    ASSERT_EQ(d.marks.size(), 2);
    EXPECT_EQ(d.marks[0].label, QStringLiteral("E_1"));
    EXPECT_EQ(d.marks[0].at, QPointF(d.xOf(40), d.yOf(30)));
    EXPECT_EQ(d.marks[1].label, QStringLiteral("E_2  ₦37, 47"));
    const QImage image = s.canvasImage();
    EXPECT_TRUE(colourAt(image, d.marks[0].at, kGuideGrey));
    EXPECT_TRUE(colourAt(image, d.marks[1].at, kEquilibriumPurple));

    // Back to the start keeps the event and its explanation.
    QPushButton* back = s.button(QStringLiteral("Back to the start"));
    ASSERT_TRUE(back && back->isVisibleTo(s.harness.view()));
    back->click();
    s.settle();
    EXPECT_EQ(s.tool().demandShift(), 0);
    EXPECT_EQ(s.controlValue("event"), "income_normal");
    EXPECT_TRUE(s.chip(QStringLiteral("Incomes rise (a normal good)"))->isChecked());
    EXPECT_TRUE(s.says(shockById("income_normal")->explanation));
    EXPECT_FALSE(back->isVisibleTo(s.harness.view()));
    EXPECT_EQ(s.diagram().marks.size(), 1);

    // Tapping the chip that is still selected takes its shifts again.
    s.chip(QStringLiteral("Incomes rise (a normal good)"))->click();
    s.settle();
    EXPECT_EQ(s.tool().demandShift(), 21);
    EXPECT_TRUE(s.chip(QStringLiteral("Incomes rise (a normal good)"))->isChecked());
    EXPECT_EQ(s.tile("Equilibrium price")->value(), QStringLiteral("₦37"));
}

TEST(MarketTool, TheSlidersOfEachMode) {
    MarketScene s;
    test::expectSliders(s, {{"Demand shifts by", -30, 30, 60, kDemandBlue, "0 units"},
                            {"Supply shifts by", -30, 30, 60, kSupplyRed, "0 units"}});
    ASSERT_TRUE(s.set("mode", "controls"));
    test::expectSliders(s, {{"Maximum price (a ceiling)", 5, 48, 43, 0xFFA16207, "₦22"}});
    SliderRow* price = s.row(QStringLiteral("Maximum price (a ceiling)"));
    ASSERT_NE(price, nullptr);
    // A typed price is kept whole.
    ASSERT_TRUE(s.typeIn(price, QStringLiteral("31")));
    EXPECT_EQ(s.tool().control().price, 31);
    EXPECT_EQ(price->valueText(), QStringLiteral("₦31"));
}

TEST(MarketTool, SwitchingModesKeepsEveryOtherChoice) {
    MarketScene s;
    ASSERT_TRUE(s.set("event", "tax"));
    ASSERT_TRUE(s.set("mode", "controls"));
    ASSERT_TRUE(s.set("control_kind", "minimum"));
    ASSERT_TRUE(s.set("price_control", 44));
    ASSERT_TRUE(s.set("mode", "elasticity"));
    ASSERT_TRUE(s.set("elasticity", "income"));
    ASSERT_TRUE(s.set("x2", "30"));
    for (const char* mode : {"practise", "market", "controls", "elasticity"}) {
        ASSERT_TRUE(s.set("mode", mode));
        EXPECT_EQ(s.controlValue("event"), "tax") << mode;
        EXPECT_EQ(s.tool().supplyShift(), -12) << mode;
        EXPECT_EQ(s.controlValue("control_kind"), "minimum") << mode;
        EXPECT_EQ(s.tool().control().price, 44) << mode;
        EXPECT_EQ(s.controlValue("elasticity"), "income") << mode;
        EXPECT_EQ(s.controlValue("x2"), "30") << mode;
    }
    // Each mode's column is built afresh from what was kept.
    EXPECT_EQ(s.tool().fieldView(MarketTool::X2)->text(), QStringLiteral("30"));
    EXPECT_EQ(s.tool().screen()->findChild<QComboBox*>()->currentText(), QStringLiteral("Income elasticity of demand"));
    ASSERT_TRUE(s.set("mode", "controls"));
    EXPECT_EQ(s.row(QStringLiteral("Minimum price (a floor)"))->valueText(), QStringLiteral("₦44"));
    ASSERT_TRUE(s.set("mode", "market"));
    EXPECT_TRUE(s.chip(QStringLiteral("A tax on producers"))->isChecked());
    EXPECT_EQ(s.tile("Equilibrium price")->value(), QStringLiteral("₦34"));
}

TEST(MarketTool, EventsShiftsAndTheLabsNone) {
    MarketScene s;
    struct Case {
        const char* event;
        const char* price;
        const char* quantity;
    };
    for (const Case c : {Case{"technology", "₦23", "54"}, Case{"tax", "₦34", "32"}, Case{"income_inferior", "₦24", "34"}}) {
        ASSERT_TRUE(s.set("event", c.event));
        EXPECT_EQ(s.tile("Equilibrium price")->value(), QString::fromUtf8(c.price)) << c.event;
        EXPECT_EQ(s.tile("Equilibrium quantity")->value(), QString::fromUtf8(c.quantity)) << c.event;
    }
    EXPECT_EQ(s.row(QStringLiteral("Supply shifts by"))->valueText(), QStringLiteral("0 units"));
    EXPECT_EQ(s.row(QStringLiteral("Demand shifts by"))->valueText(), QStringLiteral("-18 units"));
    // A slider move clears the event; one unit of demand gives ₦30.33.
    ASSERT_TRUE(s.set("demand_shift", 1));
    EXPECT_EQ(s.controlValue("event"), "none");
    EXPECT_EQ(s.tile("Equilibrium price")->value(), QStringLiteral("₦30.33"));
    EXPECT_EQ(s.tile("Equilibrium quantity")->value(), QStringLiteral("40.33"));
    ASSERT_TRUE(s.set("event", "tax"));
    ASSERT_TRUE(s.set("event", "none"));
    EXPECT_EQ(s.tool().supplyShift(), 0);
    EXPECT_FALSE(s.tool().chosenEvent());
    EXPECT_EQ(s.text("why"), QStringLiteral("no event chosen"));
    EXPECT_FALSE(s.set("event", "drought"));

    // A typed shift clears the event as a slide does, and keeps the other shift.
    ASSERT_TRUE(s.set("event", "tax"));
    SliderRow* demand = s.row(QStringLiteral("Demand shifts by"));
    ASSERT_NE(demand, nullptr);
    ASSERT_TRUE(s.typeIn(demand, QStringLiteral("7")));
    EXPECT_EQ(s.tool().demandShift(), 7);
    EXPECT_EQ(s.tool().supplyShift(), -12);
    EXPECT_EQ(s.controlValue("event"), "none");
    EXPECT_EQ(demand->valueText(), QStringLiteral("+7 units"));
}

TEST(MarketTool, ControlsBindOnlyOnTheirSide) {
    MarketScene s;
    ASSERT_TRUE(s.set("mode", "controls"));
    EXPECT_EQ(s.text("qd"), QStringLiteral("56"));
    EXPECT_EQ(s.text("qs"), QStringLiteral("32"));
    EXPECT_EQ(s.text("outcome"), QStringLiteral("a shortage of 24"));
    EXPECT_TRUE(s.says(QStringLiteral("Shortage (excess demand): 56 − 32 = 24")));
    MarketDiagram d = s.diagram();
    ASSERT_TRUE(d.bar);
    EXPECT_EQ(d.bar->text.text, QStringLiteral("shortage 24"));
    EXPECT_TRUE(colourAt(s.canvasImage(), QPointF((d.bar->x0 + d.bar->x1) / 2, d.bar->y), kBarAmber));

    for (const double price : {40.0, 30.0}) {
        ASSERT_TRUE(s.set("price_control", price));
        EXPECT_EQ(s.text("outcome"), QStringLiteral("nothing: the market clears at ₦30")) << price;
        EXPECT_TRUE(s.says(QStringLiteral("The equilibrium price is ₦30. A maximum price above it changes nothing: the "
                                          "market clears at ₦30.")));
        EXPECT_FALSE(s.diagram().bar) << price;
    }
    // The kind always starts the price afresh, also when it stays a ceiling.
    ASSERT_TRUE(s.set("control_kind", "maximum"));
    EXPECT_EQ(s.tool().control().price, 22);
    auto* floor = s.shown<QAbstractButton>([](QAbstractButton* b) { return b->text() == QStringLiteral("Minimum price"); });
    ASSERT_NE(floor, nullptr);
    floor->click();
    s.settle();
    EXPECT_EQ(s.tool().control().price, 38);
    EXPECT_NE(s.row(QStringLiteral("Minimum price (a floor)")), nullptr);
    EXPECT_EQ(s.row(QStringLiteral("Minimum price (a floor)"))->valueText(), QStringLiteral("₦38"));
    EXPECT_EQ(s.text("outcome"), QStringLiteral("a surplus of 24"));
    EXPECT_TRUE(s.says(QStringLiteral("Surplus (excess supply): 48 − 24 = 24")));
    EXPECT_EQ(s.controlState("price_control")["label"], "Minimum price (a floor)");
}

TEST(MarketTool, ElasticityFromTheFieldsOrThePrompt) {
    MarketScene s;
    ASSERT_TRUE(s.set("mode", "elasticity"));
    EXPECT_EQ(s.text("value"), QStringLiteral("−1.20"));
    EXPECT_TRUE(s.text("meaning").startsWith(QStringLiteral("Demand is elastic")));
    EXPECT_EQ(s.text("revenue"), QStringLiteral("₦2000 before, ₦1750 after"));
    EXPECT_TRUE(s.says(QStringLiteral("−1.20")));
    EXPECT_TRUE(s.says(QStringLiteral("Total revenue: ₦2000 before, ₦1750 after. When demand is elastic, total revenue "
                                      "moves the opposite way to the price.")));
    auto* eLine = s.shown<WorkingLine>([](WorkingLine* l) { return l->labelView()->labRawText() == "Elasticity"; });
    ASSERT_NE(eLine, nullptr);
    EXPECT_EQ(eLine->textView()->labRawText(), QStringLiteral("−30 ÷ 25 = −1.20"));

    // The assistant's pointer goes to each field by its lab id.
    const std::vector<std::pair<const char*, MarketTool::Field>> fields = {
        {"x1", MarketTool::X1}, {"x2", MarketTool::X2}, {"q1", MarketTool::Q1}, {"q2", MarketTool::Q2}};
    for (const auto& [id, field] : fields) {
        ASSERT_NE(s.tool().fieldView(field), nullptr) << id;
        EXPECT_EQ(s.harness.controller().find(QString::fromLatin1(id)), s.tool().fieldView(field)) << id;
    }

    // Typing in a field rebuilds at once.
    QLineEdit* after = s.tool().fieldView(MarketTool::Q2);
    ASSERT_NE(after, nullptr);
    after->selectAll();
    QTest::keyClicks(after, QStringLiteral("90"));
    s.settle();
    EXPECT_EQ(s.text("value"), QStringLiteral("−0.40"));
    EXPECT_TRUE(s.text("meaning").startsWith(QStringLiteral("Demand is inelastic")));
    EXPECT_EQ(s.text("revenue"), QStringLiteral("₦2000 before, ₦2250 after"));
    ASSERT_TRUE(s.set("q2", "75"));
    EXPECT_TRUE(s.text("meaning").startsWith(QStringLiteral("Demand is unitary")));
    EXPECT_TRUE(s.says(QStringLiteral("Total revenue: ₦2000 before, ₦1875 after. With unitary elasticity, total revenue "
                                      "stays the same.")));

    const QString prompt = QStringLiteral("Give both values of each, the first not zero, and a change in the price.");
    struct Case {
        const char* id;
        const char* text;
    };
    for (const Case c : {Case{"x1", "0"}, Case{"x2", "20"}, Case{"q1", "0"}, Case{"q1", "2,000"}, Case{"q1", "1e308"}}) {
        MarketScene fresh;
        fresh.set("mode", "elasticity");
        ASSERT_TRUE(fresh.set(c.id, c.text));
        if (QString::fromUtf8(c.text) == "1e308") fresh.set("x1", "1e308");
        EXPECT_TRUE(fresh.says(prompt)) << c.id << " " << c.text;
        EXPECT_EQ(fresh.text("value"), QStringLiteral("needs both values of each, a change in the price")) << c.text;
        EXPECT_EQ(fresh.text("meaning"), QStringLiteral("—"));
        EXPECT_EQ(fresh.text("revenue"), QStringLiteral("for price elasticity of demand only"));
    }
    ASSERT_TRUE(s.set("elasticity", "cross"));
    ASSERT_TRUE(s.set("x1", "0"));
    EXPECT_TRUE(s.says(QStringLiteral("Give both values of each, the first not zero, and a change in the price of the "
                                      "other good.")));
    EXPECT_EQ(s.tool().screen()->findChild<QComboBox*>()->currentText(), QStringLiteral("Cross elasticity of demand"));
    EXPECT_TRUE(s.says(QStringLiteral("THE PRICE OF THE OTHER GOOD")));
}

TEST(MarketTool, EveryDemoReplaysWithTheNumbersItSays) {
    MarketScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    MarketScene fresh;
    test::expectDemoReadings(fresh,
                             {{{"price", "₦30"}, {"price", "₦37"}, {"price", "₦23"}, {"quantity", "32"}},
                              {{"outcome", "a shortage of 24"},
                               {"outcome", "a shortage of 24"},
                               {"outcome", "a surplus of 24"},
                               {"outcome", "nothing: the market clears at ₦30"}},
                              {{"value", "−1.20"}, {"meaning", "Demand is elastic"}, {"value", "−0.40"}}});
    EXPECT_TRUE(fresh.text("meaning").startsWith(QStringLiteral("Demand is inelastic")));
}

TEST(MarketTool, TypedPracticeShowsTheWorkingOnlyWhenAskedOrRight) {
    MarketScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    s.questionOfKind(0);
    PracticePanel* panel = s.panel();
    EXPECT_EQ(panel->field()->prefix(), QStringLiteral("₦ "));
    EXPECT_EQ(panel->field()->suffix(), QString());
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_EQ(s.reading("question_answer"), nullptr);

    // Show me first: the working, no verdict.
    panel->showMeButton()->click();
    s.settle();
    EXPECT_FALSE(panel->verdictText());
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    const QStringList shown = s.working()->shownTexts();
    EXPECT_EQ(shown.first(), QStringLiteral("THE WORKING"));
    EXPECT_EQ(shown.last(), QStringLiteral("Answer: ") + s.tool().question().answerText());

    ASSERT_TRUE(s.press("new_question"));
    s.questionOfKind(1);
    EXPECT_EQ(s.panel()->field()->prefix(), QString());
    QTest::keyClicks(s.panel()->field(), QStringLiteral("no idea"));
    s.panel()->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    EXPECT_EQ(s.working()->shownTexts(),
              QStringList{QStringLiteral("The working appears here once you have answered, or ask to be shown.")});
    s.panel()->field()->clear();
    QTest::keyClicks(s.panel()->field(), s.tool().question().answerText());
    QTest::keyClick(s.panel()->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Right."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
    EXPECT_EQ(s.working()->shownTexts().first(), QStringLiteral("THE WORKING"));

    // Leaving the mode keeps the question, the answer and the verdict.
    const QString text = s.tool().question().text;
    s.set("mode", "market");
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().question().text, text);
    EXPECT_EQ(s.panel()->field()->text(), s.tool().question().answerText());
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Right."));
    ASSERT_TRUE(s.press("new_question"));
    EXPECT_EQ(s.reading("their_answer"), nullptr);
}

TEST(MarketTool, AChosenAnswerLocksTheFourOptions) {
    MarketScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    s.questionOfKind(5);
    const MarketQuestion q = s.tool().question();
    auto options = s.panel()->options();
    ASSERT_EQ(options.size(), 4);
    const int right = int(*q.answer);
    options[(right + 1) % 4]->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Not quite."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    options = s.panel()->options();
    for (auto* o : options) EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(options[right]->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(options[(right + 1) % 4]->fill(), QColor::fromRgba(0xFFFFF1F3));
    // The working: the event's explanation and the right choice, no answer line.
    EXPECT_EQ(s.working()->shownTexts(), (QStringList{QStringLiteral("THE WORKING"), q.working[0], q.working[1]}));
    EXPECT_EQ(q.working[1], q.choices->at(right));
}

TEST(MarketTool, IsRegisteredWithItsTile) {
    test::expectToolAndTile<MarketTool>(QStringLiteral("market"), &drawMarketTile);
}

} // namespace
} // namespace qb::market
