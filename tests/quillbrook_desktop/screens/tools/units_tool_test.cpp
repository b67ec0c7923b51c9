#include "quillbrook_desktop/screens/tools/units_tool.h"

#include "everyday_fixture.h"
#include "quillbrook_desktop/screens/tools/split_row.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::HostedTool;
using test::LabHarness;

class UnitsToolTest : public ::testing::Test {
protected:
    HostedTool<UnitsTool> hosted;
    UnitsTool& tool = *hosted.tool;

    QString reading(const char* id) const { return hosted.reading(id); }
    bool set(const char* id, const char* value) {
        const bool ok = tool.labSet(QString::fromUtf8(id), Json(std::string(value)));
        LabHarness::settle();
        return ok;
    }
};

TEST_F(UnitsToolTest, OpensOnKilometresToMetresWithTheNumberFocused) {
    EXPECT_EQ(tool.frame()->titleLabel()->text(), "Unit converter");
    EXPECT_EQ(tool.quantityList()->currentRow(), 0);
    EXPECT_EQ(tool.quantityList()->width(), 240);
    EXPECT_EQ(tool.input()->text(), "1");
    EXPECT_EQ(tool.answer()->text(), "1000");
    EXPECT_EQ(reading("result"), "1 km = 1000 m");
    EXPECT_EQ(tool.rule()->text(), QString::fromUtf8("1 km = 1000 m   ·   SI unit of length: m"));
    EXPECT_EQ(reading("one"), "1 km = 1000 m; SI unit m");
    EXPECT_EQ(tool.heading()->text(), "1 km in every unit");
    EXPECT_EQ(reading("units"), QString::fromUtf8("km, m, cm, mm, µm, nm, mi, yd, ft, in"));
    EXPECT_EQ(tool.fromMenu()->currentText(), "kilometre (km)");
    ASSERT_EQ(tool.everyRows().size(), 10u);
    EXPECT_TRUE(tool.everyRows()[1]->isChecked());
    EXPECT_EQ(tool.everyRows()[2]->rightText(), "100000 cm");
    EXPECT_TRUE(tool.input()->hasFocus());
}

TEST_F(UnitsToolTest, TheEdgeListAsTheAssistantDrivesIt) {
    // Each row sets in order, then checks the answer reading.
    const struct {
        std::vector<std::pair<const char*, const char*>> sets;
        bool swap;
        const char* result;
    } rows[] = {
        {{{"from", "km"}, {"to", "m"}, {"value", "2.5"}}, false, "2.5 km = 2500 m"},
        {{{"to", "cm"}}, false, "2.5 km = 250000 cm"},
        {{{"to", "mm"}}, false, "2.5 km = 2500000 mm"},
        {{}, true, "2.5 mm = 2.5 × 10⁻⁶ km"},
        {{{"from", "km/h"}, {"to", "m/s"}, {"value", "72"}}, false, "72 km/h = 20 m/s"},
        {{{"from", "°C"}, {"to", "K"}, {"value", "27"}}, false, "27 °C = 300.15 K"},
        {{{"to", "°F"}, {"value", "-40"}}, false, "-40 °C = -40 °F"},
        {{{"from", "K"}, {"to", "°C"}, {"value", "0"}}, false, "0 K = -273.15 °C"},
        {{{"from", "°F"}, {"value", "212"}}, false, "212 °F = 100 °C"},
        // The value control takes the typographic minus and spaces, and
        // keeps the field when the text is no number; -1000 °F is colder
        // than absolute zero, which no unit writes.
        {{{"value", "−1 000"}}, false, "-1000 °F = — °C"},
        {{{"value", "lots"}}, false, "-1000 °F = — °C"},
    };
    for (const auto& row : rows) {
        for (const auto& [id, value] : row.sets) EXPECT_TRUE(set(id, value)) << id;
        if (row.swap) {
            EXPECT_TRUE(tool.labPress(QStringLiteral("swap")));
            LabHarness::settle();
        }
        EXPECT_EQ(reading("result"), QString::fromUtf8(row.result));
    }
    EXPECT_EQ(tool.input()->text(), "-1000");
}

TEST_F(UnitsToolTest, ATemperatureBelowAbsoluteZeroIsSaidSo) {
    ASSERT_TRUE(set("from", "°C"));
    ASSERT_TRUE(set("to", "K"));
    ASSERT_TRUE(set("value", "-273.15"));
    EXPECT_EQ(tool.answer()->text(), "0"); // absolute zero itself is a temperature
    EXPECT_EQ(tool.rule()->text(), QString::fromUtf8("K = °C + 273.15   ·   °F = °C × 9 ⁄ 5 + 32"));

    ASSERT_TRUE(set("value", "-300"));
    EXPECT_EQ(tool.answer()->text(), QString::fromUtf8("—"));
    EXPECT_EQ(tool.rule()->text(),
              QString::fromUtf8("Below absolute zero: nothing is colder than 0 K (−273.15 °C, −459.67 °F)"));
    EXPECT_EQ(reading("result"), QString::fromUtf8("-300 °C = — K"));
    for (const SplitRow* row : tool.everyRows()) EXPECT_TRUE(row->rightText().startsWith(QString::fromUtf8("—")));

    // Other quantities take negative numbers as they are.
    ASSERT_TRUE(set("from", "km"));
    ASSERT_TRUE(set("to", "m"));
    EXPECT_EQ(reading("result"), "-300 km = -300000 m");
}

TEST_F(UnitsToolTest, TypedNumbersReadAsAPersonWritesThemAndTheRestIsRefused) {
    ASSERT_TRUE(set("from", "°C"));
    ASSERT_TRUE(set("to", "K"));
    const QString belowZero = QString::fromUtf8("Below absolute zero: nothing is colder than 0 K (−273.15 °C, −459.67 °F)");
    const QString noNumber = QStringLiteral("Type the number to convert, such as 2.5 or -40");
    const struct {
        const char* typed;
        const char* answer;
        QString rule;
        const char* result;
    } rows[] = {
        {"-300", "—", belowZero, "-300 °C = — K"},
        {"−300", "—", belowZero, "-300 °C = — K"}, // the typographic minus
        {"1,250", "1523.15", QString::fromUtf8("K = °C + 273.15   ·   °F = °C × 9 ⁄ 5 + 32"), "1250 °C = 1523.15 K"},
        {"abc", "—", noNumber, "none: Type the number to convert, such as 2.5 or -40"},
        {"1.2.3", "—", noNumber, "none: Type the number to convert, such as 2.5 or -40"},
    };
    for (const auto& row : rows) {
        tool.input()->setText(QString::fromUtf8(row.typed));
        LabHarness::settle();
        EXPECT_EQ(tool.answer()->text(), QString::fromUtf8(row.answer)) << row.typed;
        EXPECT_EQ(tool.rule()->text(), row.rule) << row.typed;
        EXPECT_EQ(reading("result"), QString::fromUtf8(row.result)) << row.typed;
        if (QString::fromUtf8(row.answer) == QString::fromUtf8("—"))
            for (const SplitRow* r : tool.everyRows())
                EXPECT_TRUE(r->rightText().startsWith(QString::fromUtf8("—"))) << row.typed;
    }

    // The typographic minus goes in from the keyboard too.
    tool.input()->clear();
    QKeyEvent minus(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x2212)));
    QApplication::sendEvent(tool.input(), &minus);
    QTest::keyClicks(tool.input(), QStringLiteral("300"));
    LabHarness::settle();
    EXPECT_EQ(tool.input()->text(), QString::fromUtf8("−300"));
    EXPECT_EQ(tool.answer()->text(), QString::fromUtf8("—"));
}

TEST_F(UnitsToolTest, AUnitOfAnotherQuantitySwitchesAndAnUnknownOneChangesNothing) {
    EXPECT_TRUE(set("from", "g/cm³"));
    EXPECT_EQ(tool.quantity().name, "Density");
    EXPECT_EQ(tool.from().symbol, QString::fromUtf8("g/cm³"));
    EXPECT_EQ(tool.to().symbol, QString::fromUtf8("kg/m³"));
    EXPECT_EQ(tool.quantityList()->currentRow(), 9);
    EXPECT_EQ(tool.everyRows().size(), 3u);

    // Both ends one unit: the answer is the value.
    EXPECT_TRUE(set("value", "7.5"));
    EXPECT_TRUE(set("from", "kg/m³"));
    EXPECT_EQ(reading("result"), QString::fromUtf8("7.5 kg/m³ = 7.5 kg/m³"));
    EXPECT_EQ(tool.rule()->text(), QString::fromUtf8("1 kg/m³ = 1 kg/m³   ·   SI unit of density: kg/m³"));

    // Accepted, as a text control accepts any text, while nothing changes.
    EXPECT_TRUE(set("to", "furlong"));
    EXPECT_EQ(tool.to().symbol, QString::fromUtf8("kg/m³"));
}

TEST_F(UnitsToolTest, TheEveryUnitListAndItsReading) {
    EXPECT_EQ(reading("every"), QString::fromUtf8("1 km; 1000 m; 100000 cm; 1000000 mm; 1 × 10⁹ µm; 1 × 10¹² nm; "
                                                  "0.621371 mi; 1093.61 yd; 3280.84 ft; 39370.08 in"));
    // A long value: the walk stops before the total passes 190.
    EXPECT_TRUE(set("value", "-1.23456e200"));
    const QString every = reading("every");
    const QStringList parts = every.split(QStringLiteral("; "));
    ASSERT_LT(parts.size(), 10);
    int total = 0;
    for (const QString& p : parts) total += int(p.size()) + 2;
    EXPECT_LE(total, 190);
    const int next = int(tool.everyRows()[size_t(parts.size())]->rightText().size()) + 2;
    EXPECT_GT(total + next, 190);

    // A click on a row converts to its unit.
    QTest::mouseClick(tool.everyRows()[3], Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(tool.to().symbol, "mm");
    EXPECT_TRUE(tool.everyRows()[3]->isChecked());
}

TEST_F(UnitsToolTest, ChoosingAQuantityResetsBothEndsAndKeepsTheNumber) {
    tool.input()->setText(QStringLiteral("1,500"));
    LabHarness::settle();
    EXPECT_EQ(reading("result"), "1500 km = 1500000 m");
    tool.quantityList()->setCurrentRow(10);  // as a click does
    LabHarness::settle();
    EXPECT_EQ(tool.from().symbol, QString::fromUtf8("°C"));
    EXPECT_EQ(tool.to().symbol, "K");
    EXPECT_EQ(tool.input()->text(), "1,500");
    EXPECT_EQ(tool.rule()->text(), QString::fromUtf8("K = °C + 273.15   ·   °F = °C × 9 ⁄ 5 + 32"));
    EXPECT_EQ(reading("one"), QString::fromUtf8("K = °C + 273.15; °F = °C × 9/5 + 32"));

    // Unreadable typing is refused, not converted as 0; the filter keeps
    // letters out.
    tool.input()->clear();
    QTest::keyClicks(tool.input(), QStringLiteral("1e"));
    LabHarness::settle();
    EXPECT_EQ(reading("result"), "none: Type the number to convert, such as 2.5 or -40");
    QTest::keyClicks(tool.input(), QStringLiteral("x2"));
    EXPECT_EQ(tool.input()->text(), "1e2");

    QTest::mouseClick(tool.swapButton(), Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(reading("result"), QString::fromUtf8("100 K = -173.15 °C"));
    EXPECT_EQ(tool.quantity().name, "Temperature");
}

TEST(UnitsToolLab, DemosReplayAndTheGoldenStateHolds) {
    LabHarness harness([] { return new UnitsTool(); });
    EXPECT_EQ(harness.replayDemos(), QStringList());
    const QString mismatch = harness.goldenMismatch(QStringLiteral(QB_TOOL_GOLDEN_DIR "/units_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

} // namespace
} // namespace qb
