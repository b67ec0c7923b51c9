#include "quillbrook_desktop/screens/tools/molar/molar_tool.h"

#include "../everyday_fixture.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::HostedTool;
using test::LabHarness;

QString labReading(ToolLab& tool, const QString& id) {
    for (const auto& r : tool.labReadings())
        if (r.id == id) return r.value.get<QString>();
    return QStringLiteral("<none>");
}

class MolarToolTest : public ::testing::Test {
protected:
    HostedTool<MolarTool> hosted;
    MolarTool& tool = *hosted.tool;

    QString reading(const char* id) const { return hosted.reading(id); }
    bool set(const char* id, const char* value) {
        const bool ok = tool.labSet(QString::fromUtf8(id), Json(std::string(value)));
        LabHarness::settle();
        return ok;
    }
    // How many labels on screen show this sentence.
    int shownTimes(const char* sentence) const {
        int times = 0;
        for (const StyledLabel* label : tool.findChildren<StyledLabel*>())
            if (label->isVisibleTo(hosted.window.get()) && label->text() == QString::fromUtf8(sentence)) ++times;
        return times;
    }
};

TEST_F(MolarToolTest, OpensOnCopperSulphateWithEveryStep) {
    EXPECT_EQ(tool.frame()->titleLabel()->text(), "Molar mass and moles");
    EXPECT_EQ(tool.formulaBox()->text(), QString::fromUtf8("CuSO4·5H2O"));
    EXPECT_TRUE(tool.formulaBox()->hasFocus());
    EXPECT_EQ(reading("steps"),
              QString::fromUtf8("Cu 1 × 64 = 64; S 1 × 32 = 32; O 9 × 16 = 144; H 10 × 1 = 10"));
    EXPECT_EQ(tool.stepTexts().mid(0, 4),
              QStringList({"Cu", "copper", QString::fromUtf8("1 × 64"), "= 64"}));
    EXPECT_EQ(reading("molar"), "250 g/mol");
    EXPECT_EQ(tool.molarValue()->text(), "250 g/mol");
    EXPECT_FALSE(tool.errorLine()->isVisibleTo(&tool));
    EXPECT_EQ(reading("moles"), "0.1 mol");
    EXPECT_EQ(reading("mass"), "25 g");
    EXPECT_EQ(reading("particles"), QString::fromUtf8("6.02 × 10²²"));
    EXPECT_EQ(reading("volume"), QString::fromUtf8("2.24 dm³"));
    EXPECT_EQ(tool.outs()[0]->value(), "0.1 mol");
    EXPECT_EQ(tool.outs()[0]->note(), QString::fromUtf8("n = m ÷ M = 25 ÷ 250"));
    EXPECT_EQ(tool.outs()[1]->note(), "given");
    EXPECT_EQ(tool.unitLabel()->text(), "g");
    // The formula card takes three shares of the row, the moles card two.
    EXPECT_NEAR(double(tool.formulaCard()->width()) / tool.molesCard()->width(), 1.5, 0.05);
    if (const QByteArray shots = qgetenv("QB_SHOTS"); !shots.isEmpty())
        hosted.window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/molar-opening.png"));
}

TEST_F(MolarToolTest, ARefusedFormulaShowsItsSentenceAndWorksNothingOut) {
    ASSERT_TRUE(set("formula", "Ca(OH"));
    EXPECT_EQ(reading("steps"), "A bracket is not closed");
    EXPECT_EQ(reading("molar"), "none: the formula cannot be read");
    EXPECT_TRUE(tool.errorLine()->isVisibleTo(&tool));
    EXPECT_EQ(tool.errorLine()->text(), "A bracket is not closed");
    EXPECT_FALSE(tool.molarRow()->isVisibleTo(&tool));
    EXPECT_FALSE(tool.steps()->isVisibleTo(&tool));
    // Nothing is worked out from it; the typed amount stands as given.
    EXPECT_EQ(reading("mass"), "25 g");
    EXPECT_EQ(tool.outs()[1]->note(), "given");
    for (const int i : {0, 2, 3}) EXPECT_EQ(tool.outs()[i]->value(), QString::fromUtf8("—")) << i;
    EXPECT_EQ(shownTimes("The results need a formula it can read"), 1);
    ASSERT_TRUE(set("given", "moles"));
    EXPECT_EQ(tool.outs()[0]->value(), "25 mol");
    EXPECT_EQ(tool.outs()[0]->note(), "given");
    EXPECT_EQ(tool.outs()[1]->value(), QString::fromUtf8("—"));
    EXPECT_EQ(tool.unitLabel()->text(), "mol");

    // Digits alone read, as nothing.
    ASSERT_TRUE(set("formula", "12"));
    EXPECT_EQ(reading("steps"), "");
    EXPECT_EQ(reading("molar"), "0 g/mol");
    EXPECT_EQ(reading("moles"), "0 mol");
}

TEST_F(MolarToolTest, ANegativeOrUnreadableAmountIsRefusedWithASentence) {
    const struct {
        const char* given;
        const char* typed;
        const char* sentence;
    } rows[] = {
        {"mass", "-5", "A mass cannot be less than 0 g: type 0 or more"},
        {"mass", "−5", "A mass cannot be less than 0 g: type 0 or more"},  // the typographic minus
        {"moles", "−0.5", "An amount cannot be less than 0 mol: type 0 or more"},
        {"mass", "5g", "Type the mass as a number of grams, such as 25"},
        {"moles", "half", "Type the amount as a number of moles, such as 0.5"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(set("given", row.given));
        tool.amountBox()->setText(QString::fromUtf8(row.typed));
        LabHarness::settle();
        for (MolarOut* out : tool.outs()) EXPECT_EQ(out->value(), QString::fromUtf8("—")) << row.typed;
        // Said once, under the box it is about, not under every result.
        EXPECT_EQ(shownTimes(row.sentence), 1) << row.typed;
        // The assistant reads the same refusal, not a figure.
        EXPECT_EQ(reading("moles"), QStringLiteral("none: ") + QString::fromUtf8(row.sentence)) << row.typed;
    }
    // Nothing below zero, and a person's way of writing a number: the
    // figures come back.
    ASSERT_TRUE(set("given", "mass"));
    tool.amountBox()->setText(QStringLiteral("0"));
    LabHarness::settle();
    EXPECT_EQ(tool.outs()[0]->value(), "0 mol");
    EXPECT_EQ(shownTimes("Type the amount as a number of moles, such as 0.5"), 0);
    tool.amountBox()->setText(QStringLiteral("1,250"));
    LabHarness::settle();
    EXPECT_EQ(tool.outs()[0]->value(), "5 mol");
}

TEST_F(MolarToolTest, TheControlsAsTheAssistantSetsThem) {
    ASSERT_TRUE(set("formula", "  NaCl  "));
    EXPECT_EQ(tool.formulaBox()->text(), "NaCl");
    EXPECT_EQ(reading("molar"), "58.5 g/mol");
    ASSERT_TRUE(set("masses", "Precise"));
    EXPECT_EQ(reading("molar"), "58.44 g/mol");
    EXPECT_EQ(reading("steps"), QString::fromUtf8("Na 1 × 22.99 = 22.99; Cl 1 × 35.45 = 35.45"));

    ASSERT_TRUE(set("amount", "1,000"));
    EXPECT_EQ(tool.amountBox()->text(), "1000");
    ASSERT_TRUE(set("amount", "many"));
    EXPECT_EQ(tool.amountBox()->text(), "1000");
    ASSERT_TRUE(set("amount", " 2 5 "));
    EXPECT_EQ(tool.amountBox()->text(), "25");

    // Typed by hand, what does not read is refused, not worked out as 0.
    tool.amountBox()->setText(QStringLiteral("lots"));
    LabHarness::settle();
    EXPECT_EQ(reading("mass"), "none: Type the mass as a number of grams, such as 25");
    EXPECT_FALSE(tool.labSet(QStringLiteral("given"), Json(std::string("grams"))));
}

TEST_F(MolarToolTest, ExampleChipsAndTheMassSwitch) {
    QAbstractButton* chip = nullptr;
    for (auto* b : tool.findChildren<QAbstractButton*>())
        if (b->text() == "(NH4)2SO4") chip = b;
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(tool.formulaBox()->text(), "(NH4)2SO4");
    EXPECT_EQ(reading("molar"), "132 g/mol");
    EXPECT_EQ(reading("steps"), QString::fromUtf8("N 2 × 14 = 28; H 8 × 1 = 8; S 1 × 32 = 32; O 4 × 16 = 64"));
    QAbstractButton* precise = nullptr;
    for (auto* b : tool.findChildren<QAbstractButton*>())
        if (b->text() == "Precise" && b->isVisibleTo(&tool)) precise = b;
    ASSERT_NE(precise, nullptr);
    QTest::mouseClick(precise, Qt::LeftButton);
    LabHarness::settle();
    EXPECT_FALSE(tool.exam());
    EXPECT_EQ(reading("molar"), "132.13 g/mol");
}

TEST(MolarToolLab, DemosPlayToTheirEndsWithTheirNumbers) {
    LabHarness harness([] { return new MolarTool(); });
    const auto demos = harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    // After each step: the reading it points at, and its value.
    const std::vector<std::vector<std::pair<const char*, const char*>>> expected = {
        {{"molar", "98 g/mol"}, {"molar", "98 g/mol"}, {"molar", "74 g/mol"}, {"molar", "250 g/mol"}},
        {{"moles", "0.25 mol"}, {"particles", "1.505 × 10²³"}, {"mass", "22 g"}, {"volume", "11.2 dm³"}},
        {{"molar", "58.5 g/mol"}, {"molar", "58.44 g/mol"}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d) {
        ASSERT_EQ(demos[d].steps.size(), expected[d].size());
        for (std::size_t s = 0; s < demos[d].steps.size(); ++s) {
            harness.play({demos[d].steps[s]});
            EXPECT_EQ(labReading(*harness.tool(), QString::fromLatin1(expected[d][s].first)),
                      QString::fromUtf8(expected[d][s].second))
                << "demo " << d << " step " << s;
        }
    }
    EXPECT_EQ(harness.replayDemos(), QStringList());
    const QString mismatch = harness.goldenMismatch(QStringLiteral(QB_TOOL_GOLDEN_DIR "/molar_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

} // namespace
} // namespace qb
