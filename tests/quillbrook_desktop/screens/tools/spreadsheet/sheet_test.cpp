#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb::spreadsheet {
namespace {

Sheet small(Sheet::Cells cells) {
    return Sheet(QStringLiteral("t"), QStringLiteral("t"), QString(), 6, 9, std::move(cells), 6);
}

Sheet builtIn(const char* id) {
    for (Sheet& s : Sheet::all())
        if (s.id() == QString::fromUtf8(id)) return s;
    ADD_FAILURE() << id;
    return small({});
}

TEST(SheetNumbers, AreWrittenAsTheSheetWritesThem) {
    const std::pair<double, const char*> cases[] = {
        {32, "32"},
        {8.25, "8.25"},
        {7.666666, "7.6667"},
        {1300, "1300"},
        {97.5, "97.5"},
        {0.1 + 0.2, "0.3"},
        {-0.00001, "0"},
        {-2.5, "-2.5"},
        {-3, "-3"},
        {-0.0, "0"},
        {2.0 / 3, "0.6667"},
        {100.00004, "100"},
        {1e16 + 2, "10000000000000002"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [x, want] : cases) EXPECT_EQ(num(x).toStdString(), want) << x;
}

TEST(Sheet, BuiltInSheetsShowTheirStartingValues) {
    const std::pair<const char*, const char*> shown[] = {
        {"scores:E2", "72"},   {"scores:E3", "86"},    {"scores:E4", "45"},   {"scores:E5", "64"},   {"scores:E6", "92"},
        {"scores:F2", "Pass"}, {"scores:F4", "Fail"},  {"scores:F6", "Pass"}, {"scores:B7", "14.8"}, {"scores:C7", "14"},
        {"scores:D7", "43"},   {"scores:E7", "71.8"},  {"scores:B8", "20"},   {"scores:E8", "92"},   {"scores:B9", "9"},
        {"scores:E9", "45"},   {"shop:D2", "1300"},    {"shop:E2", "97.5"},   {"shop:D7", "1300"},   {"shop:E7", "97.5"},
        {"budget:D2", "400"},  {"budget:D3", "-400"},  {"budget:D4", "0"},    {"budget:D5", "800"},  {"budget:B7", "17000"},
        {"budget:C7", "16200"}, {"budget:D7", "800"},  {"budget:D8", "No"},   {"scores:A1", "Name"}, {"scores:F7", ""},
    };
    const std::vector<Sheet> sheets = Sheet::all();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].id(), QStringLiteral("scores"));
    EXPECT_EQ(sheets[1].title(), QStringLiteral("Shop sales"));
    EXPECT_EQ(sheets[2].cols(), 4);
    EXPECT_EQ(sheets[2].rows(), 8);
    for (const auto& [where, want] : shown) {
        const QStringList parts = QString::fromUtf8(where).split(u':');
        EXPECT_EQ(builtIn(parts[0].toUtf8().constData()).shown(parts[1]).toStdString(), want) << where;
    }
    EXPECT_EQ(sheets[0].shown(QStringLiteral("E2"), true), QStringLiteral("=SUM(B2:D2)"));
    EXPECT_EQ(sheets[0].shown(QStringLiteral("A2"), true), QStringLiteral("Ade"));
}

// A sheet's cells as typed: the texts of each row joined by "|", the rows
// by " / ".
QString typedRows(const Sheet& sheet) {
    QStringList rows;
    for (int r = 1; r <= sheet.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet.cols(); ++c) cells << sheet.raw(QChar(u'A' + c) + QString::number(r));
        rows << cells.join(u'|');
    }
    return rows.join(QStringLiteral(" / "));
}

TEST(Sheet, BuiltInSheetsHoldExactlyTheirStartingCells) {
    struct Want {
        const char* id;
        const char* title;
        int cols, rows, fillTo;
        const char* about;
        const char* cells;
    };
    const Want wants[] = {
        {"scores", "Class test scores", 6, 9, 6,
         "Two tests (out of 20) and an exam (out of 60) for five students: each total by SUM, Pass or Fail by IF, and "
         "the class average, highest and lowest.",
         "Name|Test 1|Test 2|Exam|Total|Result"
         " / Ade|15|12|45|=SUM(B2:D2)|=IF(E2>=50,\"Pass\",\"Fail\")"
         " / Chioma|18|16|52|=SUM(B3:D3)|=IF(E3>=50,\"Pass\",\"Fail\")"
         " / Musa|9|11|25|=SUM(B4:D4)|=IF(E4>=50,\"Pass\",\"Fail\")"
         " / Tolu|12|14|38|=SUM(B5:D5)|=IF(E5>=50,\"Pass\",\"Fail\")"
         " / Ngozi|20|17|55|=SUM(B6:D6)|=IF(E6>=50,\"Pass\",\"Fail\")"
         " / Average|=AVERAGE(B2:B6)|=AVERAGE(C2:C6)|=AVERAGE(D2:D6)|=AVERAGE(E2:E6)|"
         " / Highest|=MAX(B2:B6)|=MAX(C2:C6)|=MAX(D2:D6)|=MAX(E2:E6)|"
         " / Lowest|=MIN(B2:B6)|=MIN(C2:C6)|=MIN(D2:D6)|=MIN(E2:E6)|"},
        {"shop", "Shop sales", 6, 7, 6,
         "A day's sales: the amount for one row is worked out; Fill down copies it to the rest. The VAT uses an "
         "absolute reference, $F$2, so every row multiplies by the same rate.",
         "Item|Quantity|Unit price|Amount|VAT|VAT rate"
         " / Bread|2|650|=B2*C2|=D2*$F$2|0.075"
         " / Milk|3|450|||"
         " / Sugar|1|1200|||"
         " / Rice|2|2500|||"
         " / Soap|4|300|||"
         " / Total|||=SUM(D2:D6)|=SUM(E2:E6)|"},
        {"budget", "Monthly budget", 4, 8, 6,
         "What was planned and what was spent on each item: what is left by subtraction (a minus means overspent), the "
         "totals, and IF asking whether the month went over.",
         "Item|Budget|Spent|Left"
         " / Transport|3000|2600|=B2-C2"
         " / Food|8000|8400|=B3-C3"
         " / Data|1500|1500|=B4-C4"
         " / Books|2000|1200|=B5-C5"
         " / Savings|2500|2500|=B6-C6"
         " / Total|=SUM(B2:B6)|=SUM(C2:C6)|=SUM(D2:D6)"
         " / Over budget?|||=IF(C7>B7,\"Yes\",\"No\")"},
    };
    const std::vector<Sheet> sheets = Sheet::all();
    ASSERT_EQ(sheets.size(), std::size(wants));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        const Want& want = wants[i];
        EXPECT_EQ(s.id().toStdString(), want.id);
        EXPECT_EQ(s.title().toStdString(), want.title);
        EXPECT_EQ(s.about().toStdString(), want.about);
        EXPECT_EQ(s.cols(), want.cols) << want.id;
        EXPECT_EQ(s.rows(), want.rows) << want.id;
        EXPECT_EQ(s.fillTo(), want.fillTo) << want.id;
        EXPECT_EQ(typedRows(s).toStdString(), want.cells);
        EXPECT_EQ(s.start(), s.cells()) << want.id;
    }
    // Each call makes new sheets: an edit to one list leaves the next alone.
    std::vector<Sheet> edited = Sheet::all();
    edited[0].set(QStringLiteral("B2"), QStringLiteral("1"));
    EXPECT_EQ(Sheet::all()[0].raw(QStringLiteral("B2")), QStringLiteral("15"));
}

TEST(Sheet, WorkingTakesItsFiveForms) {
    const std::pair<Sheet::Cells, const char*> cases[] = {
        {{}, "an empty cell"},
        {{{"F9", "Ade"}}, "typed in: Ade"},
        {{{"F9", "15"}}, "typed in: 15"},
        {{{"F9", "=1/0"}}, "#DIV/0!: dividing by zero (or by an empty cell)"},
        {{{"F9", "="}}, "#ERROR!: the formula ends too soon"},
        {{{"B2", "4"}, {"B3", "7"}, {"B4", "9"}, {"B5", "12"}, {"F9", "=MAX(B2:B5)"}}, "MAX(4, 7, 9, 12) = 12"},
        {{{"B2", "4"}, {"B3", "7"}, {"B4", "9"}, {"B5", "12"}, {"F9", "=AVERAGE(B2:B5)"}}, "(4 + 7 + 9 + 12) ÷ 4 = 8"},
        {{{"A1", "4"}, {"B1", "5"}, {"C1", "6"}, {"F9", "=SUM(A1,MAX(B1,C1))"}}, "4 + MAX(5, 6) = 10"},
        {{{"A1", "5"}, {"F9", "=AVERAGE(A1,B1)"}}, "(5 + 0) ÷ 1 = 5"},
        {{{"A1", "5"}, {"B1", "-3"}, {"F9", "=A1-B1"}}, "5 − -3 = 8"},
        {{{"A1", "2"}, {"F9", "=-(A1+1)"}}, "−(2 + 1) = -3"},
        {{{"B1", "3"}, {"C1", "5"}, {"F9", "=C1^2-B1"}}, "5 ^ 2 − 3 = 22"},
        {{{"F9", "=2^(3^2)"}}, "2 ^ (3 ^ 2) = 512"},
        {{{"B1", "4"}, {"C1", "5"}, {"F9", "=(B1+C1)*2"}}, "(4 + 5) × 2 = 18"},
        {{{"B1", "4"}, {"C1", "5"}, {"F9", "=B1*C1/2"}}, "4 × 5 ÷ 2 = 10"},
        {{{"A1", "10"}, {"B1", "2"}, {"C1", "3"}, {"F9", "=A1-(B1+C1)"}}, "10 − (2 + 3) = 5"},
        {{{"A1", "10"}, {"B1", "2"}, {"C1", "3"}, {"F9", "=A1+(B1-C1)"}}, "10 + (2 − 3) = 9"},
        {{{"A1", "10"}, {"B1", "2"}, {"C1", "3"}, {"F9", "=A1*(B1*C1)"}}, "10 × 2 × 3 = 60"},
        {{{"A1", "Ade"}, {"F9", "=IF(A1=\"ade\",\"yes\",B1<>C1)"}}, "\"Ade\" = \"ade\" is TRUE, so yes"},
        {{{"A1", "72"}, {"F9", "=IF(A1>=50,\"Pass\",\"Fail\")"}}, "72 ≥ 50 is TRUE, so Pass"},
        {{{"F9", "=IF(0,1)"}}, "0 is FALSE, so FALSE"},
        {{{"F9", "=1+IF(1,2,SUM(A1:A99999999999))"}}, "1 + IF(1, 2, 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + #REF!) = 3"},
    };
    for (const auto& [cells, want] : cases) EXPECT_EQ(small(cells).working(QStringLiteral("F9")).toStdString(), want) << want;

    EXPECT_EQ(builtIn("scores").working(QStringLiteral("E2")), QStringLiteral("15 + 12 + 45 = 72"));
    EXPECT_EQ(builtIn("scores").working(QStringLiteral("E7")), QStringLiteral("(72 + 86 + 45 + 64 + 92) ÷ 5 = 71.8"));
    EXPECT_EQ(builtIn("shop").working(QStringLiteral("E2")), QStringLiteral("1300 × 0.075 = 97.5"));
}

TEST(Sheet, AWorkingLineStopsGrowing) {
    // Ten thousand characters of formula over a cell of a million letters.
    Sheet::Cells cells{{QStringLiteral("A1"), QString(1'000'000, u'x')},
                       {QStringLiteral("F9"), QStringLiteral("=1+IF(1,1,SUM(") + QStringLiteral("A1,").repeated(2400) +
                                                  QStringLiteral("A1))")}};
    const QString working = small(cells).working(QStringLiteral("F9"));
    EXPECT_LE(working.size(), 20'100);
    EXPECT_TRUE(working.endsWith(QStringLiteral("… = 2"))) << working.right(20).toStdString();
}

TEST(Sheet, UsesNamesTheCellsAFormulaReadsDirectly) {
    const Sheet scores = builtIn("scores");
    EXPECT_EQ(scores.uses(QStringLiteral("F2")), QStringList{QStringLiteral("E2")});
    EXPECT_EQ(scores.uses(QStringLiteral("E7")).join(u','), QStringLiteral("E2,E3,E4,E5,E6"));
    EXPECT_TRUE(scores.uses(QStringLiteral("A1")).isEmpty());
    const Sheet t = small({{QStringLiteral("A1"), QStringLiteral("=SUM(B3:A2)+-$G$1+C1*C1")},
                           {QStringLiteral("A2"), QStringLiteral("=SUM(A1:Z9999999999)")},
                           {QStringLiteral("A3"), QStringLiteral("=1+")}});
    EXPECT_EQ(t.uses(QStringLiteral("A1")).join(u','), QStringLiteral("A2,B2,A3,B3,G1,C1"));
    // A range too large to list lends only its cells inside the sheet.
    EXPECT_EQ(t.uses(QStringLiteral("A2")).size(), 6 * 9);
    EXPECT_TRUE(t.uses(QStringLiteral("A3")).isEmpty());
    // Many wide ranges past the sheet's edge: the first is listed whole, the
    // others only inside the sheet, so the list stays small.
    QString wide = QStringLiteral("=SUM(");
    for (int r = 1; r <= 600; ++r) wide += QStringLiteral("A%1:Z%2,").arg(r).arg(r + 149);
    const Sheet w = small({{QStringLiteral("A1"), wide + QStringLiteral("1)")}});
    const QStringList uses = w.uses(QStringLiteral("A1"));
    EXPECT_EQ(uses.size(), 26 * 150);
    EXPECT_TRUE(uses.contains(QStringLiteral("Z150")));
    EXPECT_FALSE(uses.contains(QStringLiteral("A151")));
}

TEST(Sheet, MovedFormulaMovesReferencesOutsideQuotes) {
    struct Case {
        const char* formula;
        int cols, rows;
        const char* want;
    };
    const Case cases[] = {
        {"=D2*$F$2", 0, 3, "=D5*$F$2"},
        {"=SUM(B2:C2)", 0, 3, "=SUM(B5:C5)"},
        {"=B$1+$A2", 1, 1, "=C$1+$A3"},
        {"=IF(E2>=50,\"Pass\",\"Fail\")", 0, 1, "=IF(E3>=50,\"Pass\",\"Fail\")"},
        {"=IF(A1=\"B2\",B2,0)", 0, 2, "=IF(A3=\"B2\",B4,0)"},
        {"=b2*2", 0, 3, "=b2*2"},
        {"=AB12+A1", 0, 1, "=AB12+A2"},
        {"=A99999999999999999999+1", 0, 1, "=A99999999999999999999+1"},
        {"=\"open", 0, 1, "=\"open"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movedFormula(QString::fromUtf8(c.formula), c.cols, c.rows).toStdString(), c.want) << c.formula;
}

TEST(Sheet, FillDownCopiesToTheLastFillRow) {
    Sheet shop = builtIn("shop");
    EXPECT_EQ(shop.fillDown(QStringLiteral("D2")).join(u','), QStringLiteral("D3,D4,D5,D6"));
    EXPECT_EQ(shop.raw(QStringLiteral("D3")), QStringLiteral("=B3*C3"));
    EXPECT_EQ(shop.raw(QStringLiteral("D6")), QStringLiteral("=B6*C6"));
    EXPECT_EQ(shop.fillDown(QStringLiteral("E2")).join(u','), QStringLiteral("E3,E4,E5,E6"));
    EXPECT_EQ(shop.raw(QStringLiteral("E5")), QStringLiteral("=D5*$F$2"));
    EXPECT_EQ(shop.shown(QStringLiteral("E7")), QStringLiteral("753.75"));
    EXPECT_TRUE(shop.fillDown(QStringLiteral("B2")).isEmpty());
    EXPECT_TRUE(shop.fillDown(QStringLiteral("D6")).isEmpty());
    EXPECT_TRUE(shop.fillDown(QStringLiteral("D7")).isEmpty());
    EXPECT_EQ(shop.raw(QStringLiteral("D8")), QString());
}

TEST(Sheet, SetTrimsAndResetRestoresTheStartingCells) {
    Sheet::Cells given{{QStringLiteral("A1"), QStringLiteral("Ade")}};
    Sheet s = small(given);
    s.set(QStringLiteral("B1"), QStringLiteral("  45 "));
    EXPECT_EQ(s.raw(QStringLiteral("B1")), QStringLiteral("45"));
    EXPECT_EQ(s.value(QStringLiteral("B1")), CellValue(45.0));
    s.set(QStringLiteral("A1"), QStringLiteral("   "));
    EXPECT_FALSE(s.cells().contains(QStringLiteral("A1")));
    EXPECT_FALSE(s.isFormula(QStringLiteral("A1")));
    s.set(QStringLiteral("C1"), QStringLiteral("=B1*2"));
    EXPECT_TRUE(s.isFormula(QStringLiteral("C1")));
    EXPECT_EQ(given.size(), 1);
    s.reset();
    EXPECT_EQ(s.cells(), given);
    EXPECT_EQ(s.start(), given);
}

} // namespace
} // namespace qb::spreadsheet
