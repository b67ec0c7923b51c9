#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"

#include "../everyday_fixture.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/balancer/balancer_views.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/fake_clock.h"
#include "testkit/manual_tickers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::HostedTool;
using test::LabHarness;

QString balancerReading(ToolLab& tool, const QString& id) {
    for (const auto& r : tool.labReadings())
        if (r.id == id) return r.value.get<QString>();
    return QStringLiteral("<none>");
}

class BalancerToolTest : public ::testing::Test {
protected:
    HostedTool<BalancerTool> hosted;
    BalancerTool& tool = *hosted.tool;

    QString reading(const char* id) const { return hosted.reading(id); }
    bool set(const char* id, const char* value) {
        const bool ok = tool.labSet(QString::fromUtf8(id), Json(std::string(value)));
        LabHarness::settle();
        return ok;
    }
    bool press(const char* id) {
        const bool ok = tool.labPress(QString::fromUtf8(id));
        LabHarness::settle();
        return ok;
    }
    BalancerCheck* check() const { return tool.resultArea()->findChild<BalancerCheck*>(); }
    BalancerWorking* working() const { return tool.resultArea()->findChild<BalancerWorking*>(); }
};

TEST_F(BalancerToolTest, OpensWithRustBalanced) {
    EXPECT_EQ(tool.frame()->titleLabel()->text(), "Equation balancer");
    EXPECT_EQ(tool.tries(), 1);
    EXPECT_FALSE(tool.resultArea()->animating());
    EXPECT_EQ(reading("balanced"), QString::fromUtf8("4Fe + 3O₂ → 2Fe₂O₃"));
    EXPECT_EQ(reading("check"), "Fe 4 left, 4 right; O 6 left, 6 right");
    EXPECT_EQ(reading("working"),
              QString::fromUtf8("a = Fe, b = O₂, c = Fe₂O₃; Fe: a = 2c; O: 2b = 3c; so a = 4, b = 3, c = 2"));
    ASSERT_NE(check(), nullptr);
    ASSERT_EQ(check()->rows().size(), 2u);
    EXPECT_EQ(check()->rows()[0].name, "Iron (Fe)");
    EXPECT_EQ(check()->rows()[0].left, "4");
    EXPECT_TRUE(check()->rows()[0].equal);
    EXPECT_EQ(check()->rows()[1].name, "Oxygen (O)");
    EXPECT_EQ(check()->rows()[1].right, "6");
    ASSERT_NE(working(), nullptr);
    const auto* line = working()->findChild<WorkingLine*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->textView()->text(), "a = 4, b = 3, c = 2");
    EXPECT_EQ(working()->findChild<ScriptText*>(QStringLiteral("lettered"))->text(),
              QString::fromUtf8("aFe + bO₂ → cFe₂O₃"));
    const auto* mark = tool.resultArea()->findChild<LabMark*>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->labLabel(), "The balanced equation");
}

TEST_F(BalancerToolTest, TheIonicExampleChecksTheCharge) {
    QAbstractButton* chip = nullptr;
    for (auto* b : tool.examples()->findChildren<QAbstractButton*>())
        if (b->text().startsWith("MnO4")) chip = b;
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(tool.tries(), 2);
    EXPECT_EQ(reading("balanced"), QString::fromUtf8("MnO₄⁻ + 5Fe²⁺ + 8H⁺ → Mn²⁺ + 5Fe³⁺ + 4H₂O"));
    ASSERT_NE(check(), nullptr);
    const auto& last = check()->rows().back();
    EXPECT_EQ(last.name, "Total charge");
    EXPECT_EQ(last.left, "+17");
    EXPECT_EQ(last.right, "+17");
    EXPECT_TRUE(reading("check").endsWith("charge 17 left, 17 right"));
    EXPECT_TRUE(reading("working").contains(QString::fromUtf8("Charge: −a + 2b + c = 2d + 3e")));
    // A picture for a person to look at, when asked for.
    if (const QByteArray shots = qgetenv("QB_SHOTS"); !shots.isEmpty())
        hosted.window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/balancer-ionic.png"));
}

TEST_F(BalancerToolTest, ARefusalReplacesTheBannerAndEveryReading) {
    ASSERT_TRUE(set("equation", "H2 + O2"));
    // Setting the text alone does not balance.
    EXPECT_EQ(tool.tries(), 1);
    EXPECT_EQ(reading("balanced"), QString::fromUtf8("4Fe + 3O₂ → 2Fe₂O₃"));
    ASSERT_TRUE(press("balance"));
    EXPECT_EQ(tool.tries(), 2);
    const QString sentence = "Put an arrow (-> or =) between the two sides";
    for (const char* id : {"balanced", "check", "working"}) EXPECT_EQ(reading(id), sentence) << id;
    EXPECT_EQ(check(), nullptr);
    EXPECT_EQ(working(), nullptr);
    auto* notice = tool.resultArea()->findChild<StyledLabel*>(QStringLiteral("refusal"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), sentence);
    EXPECT_EQ(tool.field()->text(), "H2 + O2");

    // Enter balances what is typed.
    tool.field()->setText(QStringLiteral("CuSO4.5H2O -> CuSO4 + H2O"));
    QTest::keyClick(tool.field(), Qt::Key_Return);
    LabHarness::settle();
    EXPECT_EQ(tool.tries(), 3);
    EXPECT_EQ(reading("balanced"), QString::fromUtf8("CuSO₄·5H₂O → CuSO₄ + 5H₂O"));
}

TEST_F(BalancerToolTest, TablesStackUpTo820PxAndStandSideBySideAbove) {
    auto* tables = tool.resultArea()->findChild<BalancerTables*>();
    ASSERT_NE(tables, nullptr);
    for (const int width : {820, 821}) {
        tables->resize(width, tables->heightForWidth(width));
        EXPECT_EQ(tables->sideBySide(), width > 820);
        if (width == 820) {
            EXPECT_EQ(check()->width(), 820);
            EXPECT_EQ(working()->y(), check()->height() + 16);
        } else {
            EXPECT_EQ(check()->y(), working()->y());
            EXPECT_EQ(working()->x(), check()->width() + 16);
            EXPECT_LE(std::abs(check()->width() - working()->width()), 1);
        }
    }
}

TEST_F(BalancerToolTest, EveryBalanceReplaysTheChange) {
    test::FakeClock clock;
    test::ManualTickers tickers;
    tool.setAnimation(tickers.factory(), &clock, true);
    auto* area = tool.resultArea();
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(tool.balanceButton(), Qt::LeftButton);
        LabHarness::settle();
        ASSERT_TRUE(area->animating()) << round;
        EXPECT_EQ(area->fade(), 0);
        EXPECT_DOUBLE_EQ(area->grow(), 0.92);
        auto* banner = area->findChild<BalancedEquationView*>();
        ASSERT_NE(banner, nullptr);
        EXPECT_DOUBLE_EQ(banner->scale(), 0.92);

        clock.advance(130);
        tickers.fire(BalancerResultArea::kFrameMs);
        EXPECT_DOUBLE_EQ(area->fade(), 0.5);
        // Ease-out-back overshoots on its way to full size.
        clock.advance(200);
        tickers.fire(BalancerResultArea::kFrameMs);
        EXPECT_EQ(area->fade(), 1);
        EXPECT_GT(banner->scale(), 1.0);
        clock.advance(100);
        tickers.fire(BalancerResultArea::kFrameMs);
        EXPECT_FALSE(area->animating());
        EXPECT_EQ(banner->scale(), 1);
    }
    EXPECT_EQ(tool.tries(), 3);

    // Without motion the change is at its end at once.
    tool.setAnimation(tickers.factory(), &clock, false);
    QTest::mouseClick(tool.balanceButton(), Qt::LeftButton);
    EXPECT_FALSE(area->animating());
    EXPECT_EQ(area->findChild<BalancedEquationView*>()->scale(), 1);
}

TEST(BalancerToolLab, DemosPlayToTheirEndsWithTheirNumbers) {
    LabHarness harness([] { return new BalancerTool(); });
    const auto demos = harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    const char* banners[] = {"4Fe + 3O₂ → 2Fe₂O₃", "C₃H₈ + 5O₂ → 3CO₂ + 4H₂O", "MnO₄⁻ + 5Fe²⁺ + 8H⁺ → Mn²⁺ + 5Fe³⁺ + 4H₂O"};
    for (std::size_t d = 0; d < demos.size(); ++d) {
        harness.play(demos[d].steps);
        EXPECT_EQ(balancerReading(*harness.tool(), QStringLiteral("balanced")), QString::fromUtf8(banners[d])) << d;
    }
    EXPECT_TRUE(balancerReading(*harness.tool(), QStringLiteral("check")).endsWith("charge 17 left, 17 right"));
    EXPECT_EQ(harness.replayDemos(), QStringList());
    const QString mismatch = harness.goldenMismatch(QStringLiteral(QB_TOOL_GOLDEN_DIR "/balancer_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

} // namespace
} // namespace qb
