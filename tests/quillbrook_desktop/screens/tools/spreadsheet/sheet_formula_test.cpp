#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_formula.h"

#include <gtest/gtest.h>

namespace qb::spreadsheet {
namespace {

// What a cell comes to: its shown text, or an error's code and message.
QString outcome(const Sheet& sheet, const QString& address) {
    const CellValue v = sheet.value(address);
    if (v.isError()) return v.error().code + QStringLiteral(": ") + v.error().message;
    return sheet.shown(address);
}

Sheet sheetOf(Sheet::Cells cells) {
    return Sheet(QStringLiteral("t"), QStringLiteral("t"), QString(), 6, 9, std::move(cells), 6);
}

struct FormulaCase {
    const char* formula;  // put in F9 unless `cells` puts it elsewhere and `read` names it
    Sheet::Cells cells;
    const char* want;
    const char* read = "F9";
};

TEST(SheetFormula, EvaluatesByTheTableOfCases) {
    const Sheet::Cells range = {{"B2", "15"}, {"B3", "words"}, {"B5", "9"}, {"B6", "=1<2"}};
    const FormulaCase cases[] = {
        // Precedence.
        {"=2+3*4", {}, "14"},
        {"=(2+3)*4", {}, "20"},
        {"=10-2-3", {}, "5"},
        {"=12/2/3", {}, "2"},
        {"=2^3^2", {}, "64"},
        {"=-2^2", {}, "4"},
        {"=2^-1", {}, "0.5"},
        {"=+5", {}, "5"},
        {"=--3", {}, "3"},
        {"= 2 +  3 ", {}, "5"},
        // Division and words.
        {"=1/0", {}, "#DIV/0!: dividing by zero (or by an empty cell)"},
        {"=1/A1", {}, "#DIV/0!: dividing by zero (or by an empty cell)"},
        {"=0/5", {}, "0"},
        {"=A1+1", {{"A1", "Ade"}}, "#VALUE!: words cannot be used in a sum"},
        {"=A1+1", {}, "1"},
        {"=-A1", {}, "0"},
        // The numbers of a function.
        {"=SUM(B2:B6)", range, "24"},
        {"=COUNT(B2:B6)", range, "2"},
        {"=SUM(B6:B2)", range, "24"},
        {"=AVERAGE(C1:C3)", {}, "#DIV/0!: there are no numbers to average"},
        {"=MAX()", {}, "0"},
        {"=SUM()", {}, "0"},
        {"=COUNT(A1)", {{"A1", "Ade"}}, "#VALUE!: words cannot be used in a sum"},
        {"=SUM(A1,B1)", {{"A1", "4"}}, "4"},
        {"=SUM(1,TRUE)", {}, "#NAME?: TRUE is not a cell or a function"},
        {"=SUM(1,2>1)", {}, "2"},
        {"=sum(b2:b3)", {{"B2", "1"}, {"B3", "2"}}, "3"},
        // IF is lazy.
        {"=IF(1>2,3)", {}, "FALSE"},
        {"=IF(0,\"a\",\"b\")", {}, "b"},
        {"=IF(A1,\"a\",\"b\")", {}, "b"},
        {"=IF(1,2)", {}, "2"},
        {"=IF(1)", {}, "#VALUE!: IF takes a test, a value if true and a value if false"},
        {"=IF(1,2,3,4)", {}, "#VALUE!: IF takes a test, a value if true and a value if false"},
        {"=IF(1,2,1/0)", {}, "2"},
        {"=IF(\"x\",1,2)", {}, "#VALUE!: words cannot be used in a sum"},
        // ROUND nudges by 1e-9; a non-finite value, places or scaled value stays.
        {"=ROUND(2.675,2)", {}, "2.68"},
        {"=ROUND(1.005,2)", {}, "1.01"},
        {"=ROUND(2.5,0)", {}, "3"},
        {"=ROUND(-2.5,0)", {}, "-3"},
        {"=ROUND(1234,-2)", {}, "1200"},
        {"=ROUND(3.14159,2.6)", {}, "3.142"},
        {"=ROUND(5)", {}, "#VALUE!: ROUND takes a number and how many places"},
        {"=ROUND(0^-1,2)", {}, "Infinity"},
        {"=ROUND(2.5,400)", {}, "2.5"},
        {"=ROUND(7,-400)", {}, "0"},
        // Circular formulas, and a cell used twice.
        {"=A1", {{"A1", "=A1"}}, "#CIRC!: the formula uses its own cell", "A1"},
        {"", {{"A1", "=B1"}, {"B1", "=A1"}}, "#CIRC!: the formula uses its own cell", "A1"},
        {"", {{"A1", "=B1"}, {"B1", "=A1"}}, "#CIRC!: the formula uses its own cell", "B1"},
        {"=B1+B1", {{"B1", "2"}}, "4"},
        {"", {{"B1", "=A1*2"}, {"A1", "=1/0"}}, "#DIV/0!: dividing by zero (or by an empty cell)", "B1"},
        // Outside the sheet, rows of any length.
        {"=Z9", {}, "#REF!: Z9 is outside the sheet"},
        {"=A0", {}, "#REF!: A0 is outside the sheet"},
        {"=SUM(A1:G1)", {}, "#REF!: G1 is outside the sheet"},
        {"=$G$1", {}, "#REF!: G1 is outside the sheet"},
        {"=A123456789012345678901234567890", {}, "#REF!: A123456789012345678901234567890 is outside the sheet"},
        {"=A000000000000000000000000000000123456789012", {}, "#REF!: A123456789012 is outside the sheet"},
        {"=SUM(A9:A123456789012345678901234567890)", {}, "#REF!: A10 is outside the sheet"},
        {"=B007", {{"B7", "3"}}, "3"},
        // Ranges.
        {"=B2:B6", {}, "#VALUE!: a range belongs inside a function such as SUM"},
        {"=IF(1,B2:B6)", {}, "#VALUE!: a range belongs inside a function such as SUM"},
        {"=A1:", {}, "#ERROR!: a range needs a cell after the colon"},
        {"=A1: B2", {}, "#ERROR!: a range needs a cell after the colon"},
        {"=SUM(A1 :B2)", {{"A1", "1"}, {"B2", "2"}}, "3"},
        // The reader's failures.
        {"=", {}, "#ERROR!: the formula ends too soon"},
        {"=2+", {}, "#ERROR!: the formula ends too soon"},
        {"=SUM(1,", {}, "#ERROR!: the formula ends too soon"},
        {"=1e3", {}, "#ERROR!: \"e3\" cannot be read"},
        {"=2 3", {}, "#ERROR!: \"3\" cannot be read"},
        {"=#", {}, "#ERROR!: \"#\" cannot be read"},
        {"=2 < = 3", {}, "#ERROR!: \"=\" cannot be read"},
        {"=(1+2", {}, "#ERROR!: a bracket is not closed"},
        {"=SUM(1,2", {}, "#ERROR!: the brackets of SUM are not closed"},
        {"=\"abc", {}, "#ERROR!: a quotation mark is not closed"},
        {"=AB1", {}, "#NAME?: AB1 is not a cell or a function"},
        {"=TRUE", {}, "#NAME?: TRUE is not a cell or a function"},
        {"=FOO(1)", {}, "#NAME?: FOO is not a function this sheet knows"},
        {"=sqrt(4)", {}, "#NAME?: SQRT is not a function this sheet knows"},
        // Texts and comparisons: capitals by code, a number as "5.0".
        {"=\"abc\"", {}, "abc"},
        {"=\"abc\"=\"ABC\"", {}, "TRUE"},
        {"=\"a\"<\"b\"", {}, "TRUE"},
        {"=\"ab\"<\"abc\"", {}, "TRUE"},
        {"=A1=\"5\"", {{"A1", "5"}}, "FALSE"},
        {"=A1=\"5.0\"", {{"A1", "5"}}, "TRUE"},
        {"=A1=\"ADE\"", {{"A1", "Ade"}}, "TRUE"},
        {"=A1=0", {}, "TRUE"},
        {"=2<=2", {}, "TRUE"},
        {"=2<>2", {}, "FALSE"},
        // Typed cells: numbers by the decimal grammar, anything else words.
        {"", {{"A1", "45"}}, "45", "A1"},
        {"", {{"A1", "007"}}, "7", "A1"},
        {"", {{"A1", "1e3"}}, "1000", "A1"},
        {"", {{"A1", "0.5"}}, "0.5", "A1"},
        {"", {{"A1", "5."}}, "5", "A1"},
        {"", {{"A1", ".5"}}, "0.5", "A1"},
        {"", {{"A1", "1,200"}}, "1,200", "A1"},
        {"", {{"A1", "45kg"}}, "45kg", "A1"},
        {"", {{"A1", "₦650"}}, "₦650", "A1"},
        {"=A1*2", {{"A1", "1,200"}}, "#VALUE!: words cannot be used in a sum"},
        {"", {{"A1", QString(400, u'9')}}, "Infinity", "A1"},
        {"", {{"A1", QStringLiteral("=") + QString(400, u'9')}}, "Infinity", "A1"},
    };
    for (const FormulaCase& c : cases) {
        Sheet::Cells cells = c.cells;
        if (*c.formula) cells[QString::fromUtf8(c.read)] = QString::fromUtf8(c.formula);
        const Sheet sheet = sheetOf(cells);
        EXPECT_EQ(outcome(sheet, QString::fromUtf8(c.read)).toStdString(), c.want) << c.formula;
    }
}

TEST(SheetFormula, CellReferencesParseWriteAndMove) {
    struct Case {
        const char* text;
        const char* address;  // nullptr: not a cell
        const char* written;
    };
    const Case cases[] = {
        {"b12", "B12", "B12"},       {" $b$12 ", "B12", "$B$12"}, {"B012", "B12", "B12"}, {"$A7", "A7", "$A7"},
        {"B$3", "B3", "B$3"},        {"A0", "A0", "A0"},          {"AA1", nullptr, ""},   {"B", nullptr, ""},
        {"12", nullptr, ""},         {"B-1", nullptr, ""},        {"", nullptr, ""},      {"$$A1", nullptr, ""},
        {"A0099999999999999999999", "A99999999999999999999", "A99999999999999999999"},
    };
    for (const Case& c : cases) {
        const auto ref = CellRef::parse(QString::fromUtf8(c.text));
        if (!c.address) {
            EXPECT_FALSE(ref) << c.text;
            continue;
        }
        ASSERT_TRUE(ref) << c.text;
        EXPECT_EQ(ref->address().toStdString(), c.address);
        EXPECT_EQ(ref->written().toStdString(), c.written);
    }
    EXPECT_EQ(CellRef::parse(u"B$1")->moved(1, 1).written(), QStringLiteral("C$1"));
    EXPECT_EQ(CellRef::parse(u"$A2")->moved(1, 1).written(), QStringLiteral("$A3"));
    EXPECT_EQ(CellRef::parse(u"$F$2")->moved(3, 3).written(), QStringLiteral("$F$2"));
    // A saturated row stays where it is, its digits as typed.
    EXPECT_EQ(CellRef::parse(u"C123456789012345678901234567890")->moved(0, 4).written(),
              QStringLiteral("C123456789012345678901234567890"));
}

TEST(SheetFormula, DepthAndLengthAreBounded) {
    const QString tooDeep = QStringLiteral("#ERROR!: the formula is nested too deeply");
    auto formulaOutcome = [](const QString& formula) {
        return outcome(sheetOf({{QStringLiteral("A1"), formula}}), QStringLiteral("A1"));
    };
    auto repeat = [](const char* piece, int n) { return QString::fromUtf8(piece).repeated(n); };
    const std::pair<QString, QString> cases[] = {
        {u'=' + repeat("(", 300) + u'1' + repeat(")", 300), tooDeep},
        {u'=' + repeat("-", 300) + u'1', tooDeep},
        {QStringLiteral("=2") + repeat("^1", 300), tooDeep},
        {QStringLiteral("=2^") + repeat("-", 300) + u'1', tooDeep},
        {QStringLiteral("=1") + repeat("+1", 299), tooDeep},
        {u'=' + repeat("SUM(", 300) + u'1' + repeat(")", 300), tooDeep},
        {u'=' + repeat("(", 5000), tooDeep},
        // Within the bounds they work.
        {u'=' + repeat("(", 150) + u'1' + repeat(")", 150), QStringLiteral("1")},
        {QStringLiteral("=1") + repeat("+1", 149), QStringLiteral("150")},
        {u'=' + repeat("-", 150) + u'1', QStringLiteral("1")},
        {u'=' + repeat("1", 10000), QStringLiteral("Infinity")},
        {u'=' + repeat("1", 10001), QStringLiteral("#ERROR!: the formula is too long")},
        {QStringLiteral("=1") + repeat("+1", 5 * 1024 * 1024), QStringLiteral("#ERROR!: the formula is too long")},
    };
    for (const auto& [formula, want] : cases)
        EXPECT_EQ(formulaOutcome(formula), want) << formula.left(40).toStdString() << " (" << formula.size() << ")";
}

// A1 holds 1 and each cell below adds the one above to itself: 2^53 in A54.
Sheet doublingChain() {
    Sheet::Cells cells{{QStringLiteral("A1"), QStringLiteral("1")}};
    for (int r = 2; r <= 54; ++r) cells[QStringLiteral("A%1").arg(r)] = QStringLiteral("=A%1+A%1").arg(r - 1);
    return Sheet(QStringLiteral("chain"), QStringLiteral("chain"), QString(), 1, 54, cells, 54);
}

TEST(SheetFormula, ARequestWorksEachCellOutOnce) {
    const Sheet sheet = doublingChain();
    const auto before = sheet.evaluations();
    EXPECT_EQ(sheet.value(QStringLiteral("A54")), CellValue(9007199254740992.0));
    EXPECT_EQ(sheet.evaluations() - before, 53);
    EXPECT_EQ(sheet.shown(QStringLiteral("A54")), QStringLiteral("9007199254740992"));
    EXPECT_EQ(sheet.working(QStringLiteral("A3")), QStringLiteral("2 + 2 = 4"));

    // One reading of every cell works each out once.
    const auto start = sheet.evaluations();
    Sheet::Reading reading(sheet);
    for (int r = 1; r <= 54; ++r) reading.shown(QStringLiteral("A%1").arg(r));
    EXPECT_EQ(sheet.evaluations() - start, 53);
}

TEST(SheetFormula, AWorkingLineWorksADeepCellOutOnce) {
    // Each cell of column A negates the one above sixty times: asked from
    // A9 the request passes its depth, so the chain is worked out from A1.
    Sheet::Cells cells{{QStringLiteral("A1"), QStringLiteral("1")}};
    for (int r = 2; r <= 9; ++r) cells[QStringLiteral("A%1").arg(r)] = u'=' + QString(60, u'-') + QStringLiteral("A%1").arg(r - 1);
    // F9 names A9 five hundred times, in the branch IF does not take.
    cells[QStringLiteral("F9")] = QStringLiteral("=1+IF(1,2,SUM(") + QStringLiteral("A9,").repeated(500) + QStringLiteral("A9))");
    const Sheet sheet = sheetOf(cells);
    EXPECT_EQ(outcome(sheet, QStringLiteral("A9")), QStringLiteral("1"));
    const auto before = sheet.evaluations();
    const QString working = sheet.working(QStringLiteral("F9"));
    EXPECT_TRUE(working.startsWith(QStringLiteral("1 + IF(1, 2, 1 + 1 + "))) << working.left(60).toStdString();
    EXPECT_TRUE(working.endsWith(QStringLiteral(" = 3")));
    // F9 itself and one walk down column A, not five hundred.
    EXPECT_LE(sheet.evaluations() - before, 30);
}

TEST(SheetFormula, ADeepFillDownChainHasOneValueInTheCellAndTheGrid) {
    // Each cell adds one to the cell above, filled down 300 rows: far more
    // hops than one request recurses, yet every cell has its number, asked
    // on its own (the chosen cell) or in the grid's one reading, in any order.
    Sheet::Cells cells{{QStringLiteral("A1"), QStringLiteral("1")}, {QStringLiteral("A2"), QStringLiteral("=A1+1")}};
    Sheet sheet(QStringLiteral("long"), QStringLiteral("long"), QString(), 1, 300, cells, 300);
    ASSERT_EQ(sheet.fillDown(QStringLiteral("A2")).size(), 298);
    EXPECT_EQ(sheet.value(QStringLiteral("A300")), CellValue(300.0));
    EXPECT_EQ(sheet.shown(QStringLiteral("A300")), QStringLiteral("300"));
    EXPECT_EQ(sheet.working(QStringLiteral("A300")), QStringLiteral("299 + 1 = 300"));
    for (const bool upwards : {false, true}) {
        SCOPED_TRACE(upwards ? "read from the bottom" : "read from the top");
        Sheet::Reading reading(sheet);
        for (int i = 0; i < 300; ++i) {
            const int row = upwards ? 300 - i : i + 1;
            const QString address = QStringLiteral("A%1").arg(row);
            ASSERT_EQ(reading.shown(address), QString::number(row)) << address.toStdString();
            if (row % 60 == 0) ASSERT_EQ(reading.value(address), sheet.value(address)) << address.toStdString();
        }
    }
    // A ring of 300 cells is deeper than a request may go before it meets
    // itself again; a ring of three is circular wherever it is entered.
    Sheet::Cells ring;
    for (int r = 1; r <= 300; ++r) ring[QStringLiteral("A%1").arg(r)] = QStringLiteral("=A%1").arg(r % 300 + 1);
    const Sheet circle(QStringLiteral("ring"), QStringLiteral("ring"), QString(), 1, 300, ring, 300);
    EXPECT_EQ(circle.shown(QStringLiteral("A1")), QStringLiteral("#ERROR!"));
    EXPECT_EQ(circle.shown(QStringLiteral("A300")), QStringLiteral("#ERROR!"));
    Sheet::Cells small{{QStringLiteral("A1"), QStringLiteral("=A2")}, {QStringLiteral("A2"), QStringLiteral("=A3")},
                       {QStringLiteral("A3"), QStringLiteral("=A1")}};
    const Sheet three(QStringLiteral("ring"), QStringLiteral("ring"), QString(), 1, 3, small, 3);
    Sheet::Reading ringReading(three);
    for (const char* a : {"A1", "A2", "A3"}) EXPECT_EQ(ringReading.shown(QString::fromUtf8(a)), QStringLiteral("#CIRC!")) << a;
}

} // namespace
} // namespace qb::spreadsheet
