#include "quillbrook_desktop/screens/tools/basic/basic.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb {
namespace {

struct Outcome {
    QString output;
    QString error;  // the error's text form, empty when the program ran to its end
};

Outcome runOf(const QString& source, const QStringList& inputs = {}) {
    try {
        return {BasicProgram(source, inputs).run(), {}};
    } catch (const BasicError& e) {
        return {{}, e.toString()};
    }
}

QString errorOf(const QString& source, const QStringList& inputs = {}) { return runOf(source, inputs).error; }

struct Case {
    const char* source;
    const char* expected;  // the output, or the error's text when `error`
    bool error = false;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome out = runOf(QString::fromUtf8(c.source));
        if (c.error)
            EXPECT_EQ(out.error, QString::fromUtf8(c.expected)) << c.source << "\noutput: " << out.output.toStdString();
        else
            EXPECT_EQ(out.output, QString::fromUtf8(c.expected)) << c.source << "\nerror: " << out.error.toStdString();
    }
}

QString times(const QString& piece, int n) { return piece.repeated(n); }

TEST(BasicProgram, ReadsNumberedLinesInOrderWithDataFromEveryLine) {
    BasicProgram p(QStringLiteral("\n  30 PRINT 3\n\n010 REM FIRST\n20\n90 data 1, 2\n5 DATA \"A,B\", 3 \n"), {});
    ASSERT_EQ(p.lines().size(), 5u);
    EXPECT_EQ(p.lines()[0].number, 5);
    EXPECT_EQ(p.lines()[1].number, 10);
    EXPECT_EQ(p.lines()[1].text, "REM FIRST");
    EXPECT_EQ(p.lines()[2].text, "");
    EXPECT_EQ(p.lineIndex().value(30), 3);
    EXPECT_EQ(p.data(), (QStringList{"\"A,B\"", "3", "1", "2"}));
    EXPECT_EQ(p.maxSteps, 20000);
    EXPECT_FALSE(p.finished());
    EXPECT_EQ(BasicProgram(QString(), {}).run(), "");
}

TEST(BasicProgram, RefusesBadSourcesWhenBuilt) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"PRINT 1", "Every line needs a line number: \"PRINT 1\""},
        {"10 PRINT 1\n010 PRINT 2", "Line 10 appears twice."},
        {"99999999999999999999 PRINT 1", "The line number 99999999999999999999 is too large."},
        {"10 PRINT \"" + times("X", 2990) + "\"", "A line is too long: the lab takes at most 2,000 characters in a line."},
        {times("10 REM\n", 15000), "The program is too long: the lab takes at most 100,000 characters."},
    };
    for (const auto& [source, message] : cases) {
        try {
            BasicProgram p(source, {});
            ADD_FAILURE() << "built: " << source.left(60).toStdString();
        } catch (const BasicError& e) {
            EXPECT_EQ(e.toString(), message);
            EXPECT_FALSE(e.line().has_value());
        }
    }
}

TEST(BasicProgram, PrintLaysOutZonesSignsAndLineBreaks) {
    expectCases({
        {"10 PRINT", "\n"},
        {"10 PRINT 5; -2", " 5 -2 \n"},
        {"10 PRINT \"A\", \"B\"", "A             B\n"},
        {"10 PRINT \"SUM =\"; 55", "SUM = 55 \n"},
        {"10 PRINT \"A\";\n20 PRINT \"B\"", "AB\n"},
        {"10 PRINT \"X\",", "X             "},
        {"10 PRINT \"12345678901234\", 1", "12345678901234               1 \n"},
        {"10 PRINT -5", "-5 \n"},
        {"10 X = 3\n20 PRINTX", " 3 \n"},
        {"10 REMARK ANYTHING\n20 PRINT 1", " 1 \n"},
        {"10 ' A NOTE", ""},
    });
}

TEST(BasicProgram, NumbersPrintWithSevenSignificantDigits) {
    expectCases({
        {"10 PRINT 1/3", " 0.3333333 \n"},
        {"10 PRINT 10/4", " 2.5 \n"},
        {"10 PRINT 6/3", " 2 \n"},
        {"10 PRINT 12345678.9", " 1.234568e+7 \n"},
        {"10 PRINT 10^14", " 100000000000000 \n"},
        {"10 PRINT 10^15", " 1.000000e+15 \n"},
        {"10 PRINT 123456789.0", " 123456789 \n"},
        {"10 PRINT 0.000001", " 0.000001 \n"},
        {"10 PRINT 0.0000001", " 1.000000e-7 \n"},
        {"10 PRINT STR$(5); STR$(-5); \"|\"", " 5-5|\n"},
        {"10 PRINT PI", " 3.141593 \n"},
    });
    const std::vector<std::pair<double, const char*>> reals = {
        {1.5e-7, "1.500000e-7"},     {0.0001234, "0.0001234"}, {2.0, "2"},          {-0.0, "0"},
        {1234568.5, "1234569"},      {9999999.5, "1.000000e+7"}, {-2.5, "-2.5"},     {0.1 + 0.2, "0.3"},
        {1e300, "1.000000e+300"},    {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"}, {std::nan(""), "NaN"},
    };
    for (const auto& [x, text] : reals) EXPECT_EQ(BasicProgram::formatNumber(x), text) << x;
    EXPECT_EQ(BasicProgram::formatNumber(BasicValue(std::int64_t(-12))), "-12");
    EXPECT_EQ(BasicProgram::formatNumber(BasicValue(std::int64_t(1000000000000000))), "1.000000e+15");
}

TEST(BasicProgram, OperatorsFollowTheirPrecedenceAndKinds) {
    expectCases({
        {"10 PRINT -2^2; 2^-1; 2^3^2", "-4  0.5  512 \n"},
        {"10 PRINT 2 + 3 * 4 - 1", " 13 \n"},
        {"10 PRINT 1 = 1; NOT 0; 2 AND 3; 0 OR 0", "-1 -1 -1  0 \n"},
        {"10 PRINT \"AB\" < \"ABC\"; \"Z\" < \"a\"", "-1 -1 \n"},
        {"10 A = 3\n20 PRINT NOT A = 3; A > 1 AND A < 5", " 0 -1 \n"},
        {"10 PRINT \"A\" + \"B\"", "AB\n"},
        {"10 PRINT -7 MOD 3; 7 MOD -3; 7 MOD 3; 7.9 MOD 2", " 2  1  1  1 \n"},
        {"10 PRINT 2 = 2.0", "-1 \n"},
        {"10 PRINT B$; \"|\"; B", "| 0 \n"},
        {"10 PRINT 1E3; 5^0", " 1000  1 \n"},
    });
}

TEST(BasicProgram, BuiltInFunctions) {
    expectCases({
        {"10 PRINT MID$(\"COMPUTER\", 4, 3); \"|\"; MID$(\"COMPUTER\", 4); \"|\"; MID$(\"ABC\", 9); \"|\"",
         "PUT|PUTER||\n"},
        {"10 PRINT LEFT$(\"ABC\", 9); \"|\"; RIGHT$(\"COMPUTER\", 3)", "ABC|TER\n"},
        {"10 PRINT VAL(\"12.5\"); VAL(\" 7 \"); VAL(\"X\")", " 12.5  7  0 \n"},
        {"10 PRINT INT(-2.5); ABS(-3); SGN(-0.5); SQR(16); LEN(\"ABCD\")", "-3  3 -1  4  4 \n"},
        {"10 PRINT RND(1); EXP(0); LOG(1); SIN(0)", " 0  1  0  0 \n"},
        {"10 PRINT LEN(5)", "Line 10: LEN needs words here.", true},
        {"10 PRINT SQR(-1)", "Line 10: SQR of a negative number.", true},
        {"10 PRINT F(1, 2)", "Line 10: F is not a function the lab knows.", true},
        {"10 PRINT LEFT$(\"ABC\")", "Line 10: LEFT$ needs 2 values in its brackets.", true},
        {"10 PRINT LEFT$(\"ABC\", -1)", "Line 10: LEFT$ cannot take a count below 0.", true},
        {"10 PRINT MID$(\"ABC\", 0)", "Line 10: MID$ starts at position 1 or later.", true},
    });
}

TEST(BasicProgram, ExpressionErrorsCarryTheirLine) {
    expectCases({
        {"10 PRINT \"A\" = 1", "Line 10: Words cannot be compared with a number.", true},
        {"10 PRINT \"A\" + 1", "Line 10: A number was needed, but this is words: \"A\".", true},
        {"10 PRINT 1 + \"B\"", "Line 10: A number was needed, but this is words: \"B\".", true},
        {"10 PRINT 7 MOD 0", "Line 10: Division by zero.", true},
        {"10 PRINT 7 MOD 0.5", "Line 10: Division by zero.", true},
        {"10 PRINT 1 / 0", "Line 10: Division by zero.", true},
        {"10 PRINT 2 * (3 + 4", "Line 10: A bracket is not closed.", true},
        {"10 PRINT LEN(\"AB\"", "Line 10: A bracket is not closed after LEN.", true},
        {"20 PRINT 2 3", "Line 20: Something is left over in \"2 3\".", true},
        {"10 PRINT 1 +", "Line 10: An expression ends too soon.", true},
        {"10 PRINT \"AB", "Line 10: A string is missing its closing quote.", true},
        {"10 PRINT 1 : PRINT 2", "Line 10: \":\" is not part of BASIC.", true},
        {"10 PRINT 5.", "Line 10: \"5.\" is not a number: a point needs a digit after it.", true},
        {"10 PRINT .", "Line 10: \".\" is not a number: a point needs a digit after it.", true},
    });
}

TEST(BasicProgram, StatementsAndTheirErrors) {
    expectCases({
        {"10 GOSUB 100", "Line 10: This line is not BASIC the lab knows: \"GOSUB 100\".", true},
        {"10 FORM = 1", "Line 10: FOR needs the form FOR I = 1 TO 10 (STEP 1).", true},
        {"10 IFFY = 2", "Line 10: IF needs THEN: IF condition THEN line or statement.", true},
        {"10 DATAX = 3\n20 PRINT DATAX", " 0 \n"},
        {"10 GOTO 25", "Line 10: There is no line 25 to go to.", true},
        {"10 NEXT", "Line 10: NEXT without FOR.", true},
        {"10 FOR I = 1 TO 2\n20 NEXT J", "Line 20: NEXT J without FOR J.", true},
        {"10 LET A$ = 5", "Line 10: A$ holds words (it ends in $), not a number.", true},
        {"10 LET N = \"X\"", "Line 10: N holds a number, not words.", true},
        {"10 LET A", "Line 10: LET needs an = sign, like LET A = 1.", true},
        {"10 DIM A", "Line 10: DIM needs a name and a size, like DIM A(10).", true},
        {"10 DIM A(-1)", "Line 10: DIM needs a size of 0 or more, like DIM A(10).", true},
        {"10 PRINT 1\n20 STOP\n30 PRINT 2", " 1 \n"},
    });
}

TEST(BasicProgram, ForLoopsSkipCountDownAndNestByName) {
    expectCases({
        {"10 FOR I = 5 TO 1\n20 PRINT \"IN\"\n30 NEXT I\n40 PRINT I", " 5 \n"},
        {"10 FOR I = 5 TO 1 STEP -1\n20 PRINT I;\n30 NEXT I\n40 PRINT\n50 PRINT I", " 5  4  3  2  1 \n 0 \n"},
        {"10 FOR I = 1 TO 3\n20 NEXT I\n30 PRINT I", " 4 \n"},
        {"10 FOR I = 1 TO 1 STEP 0\n20 NEXT I",
         "Line 20: The program runs for ever: it went past 20000 steps. Check the loop.", true},
        // NEXT J with the K loop still open discards it and steps J.
        {"10 FOR J = 1 TO 2\n20 FOR K = 1 TO 5\n30 PRINT J; K\n40 NEXT J\n50 PRINT \"DONE\"",
         " 1  1 \n 2  1 \nDONE\n"},
        {"10 FOR I = 1 TO 2\n20 FOR J = 1 TO 2\n30 PRINT I * J;\n40 NEXT J\n50 NEXT I", " 1  2  2  4 "},
        {"10 FOR I = 0 TO 1 STEP 0.5\n20 PRINT I;\n30 NEXT I", " 0  0.5  1 "},
    });
    BasicProgram p(QStringLiteral("10 FOR J = 1 TO 2\n20 FOR K = 1 TO 5\n30 NEXT J"), {});
    for (int i = 0; i < 3; ++i) p.step();
    ASSERT_EQ(p.loops().size(), 1u);
    EXPECT_EQ(p.loops()[0].name, "J");
}

TEST(BasicProgram, IfChoosesALineOrAStatement) {
    expectCases({
        {"5 A = 2\n10 IF A > 1 THEN 100 ELSE PRINT \"NO\"\n20 PRINT \"ON\"\n100 PRINT \"END\"", "END\n"},
        {"5 A = 0\n10 IF A > 1 THEN 100 ELSE PRINT \"NO\"\n20 PRINT \"ON\"\n100 PRINT \"END\"", "NO\nON\nEND\n"},
        {"10 IF 0 THEN PRINT \"YES\"\n20 PRINT \"AFTER\"", "AFTER\n"},
        // The first ELSE after THEN is the outer IF's.
        {"10 IF 0 THEN IF 1 THEN PRINT 1 ELSE PRINT 2", " 2 \n"},
        {"10 IF 1 THEN IF 0 THEN PRINT 1 ELSE PRINT 2", ""},
        {"10 IF \"A\" THEN END\n20 PRINT 1", ""},
        // An error after THEN reports the IF line.
        {"10 PRINT 1\n20 IF 1 = 1 THEN NEXT", "Line 20: NEXT without FOR.", true},
    });
}

TEST(BasicProgram, ReadRestoreAndData) {
    expectCases({
        {"10 READ A, B\n20 RESTORE\n30 READ C\n40 PRINT A; B; C\n50 DATA 4, 5", " 4  5  4 \n"},
        {"10 READ A, B\n20 DATA 1", "Line 10: Out of DATA: READ B has nothing left to read.", true},
        {"10 READ M\n20 DATA X", "Line 10: M needs a number, but the DATA was \"X\".", true},
        {"10 END\n20 DATA 9\n5 READ A\n7 PRINT A", " 9 \n"},
        {"10 READ A$\n20 PRINT A$; LEN(A$)\n30 DATA \"A,B\", 3", "A,B 3 \n"},
    });
    BasicProgram p(QStringLiteral("10 READ N$, M, R\n20 DATA \"ADA\", 75, 7.5"), {});
    p.run();
    EXPECT_EQ(*p.variables().find("N$"), BasicValue(QStringLiteral("ADA")));
    EXPECT_EQ(*p.variables().find("M"), BasicValue(std::int64_t(75)));
    EXPECT_EQ(*p.variables().find("R"), BasicValue(7.5));
}

TEST(BasicProgram, InputTakesValuesInOrder) {
    EXPECT_EQ(runOf("10 INPUT \"AGE\"; A\n20 PRINT A * 2", {"15"}).output, "AGE? 15\n 30 \n");
    EXPECT_EQ(runOf("10 INPUT N$, X\n20 PRINT N$; X", {"ADA", "2.5"}).output, "? ADA, 2.5\nADA 2.5 \n");
    EXPECT_EQ(errorOf("10 INPUT A", {"TEN"}), "Line 10: A needs a number, but the input was \"TEN\".");

    BasicProgram p(QStringLiteral("10 INPUT A, B"), {QStringLiteral("3")});
    try {
        p.step();
        ADD_FAILURE() << "B had no value";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.toString(), "Line 10: INPUT needs a value for B: give the inputs before running.");
    }
    ASSERT_NE(p.variables().find("A"), nullptr) << "A is stored before B fails";
    EXPECT_EQ(*p.variables().find("A"), BasicValue(std::int64_t(3)));
}

TEST(BasicProgram, ArraysAreMadeWithElevenElementsOrByDim) {
    expectCases({
        {"10 PRINT A(10)", " 0 \n"},
        {"10 A(11) = 1", "Line 10: A(11) is outside the array (0 to 10).", true},
        {"10 DIM A(3)\n20 A(4) = 1", "Line 20: A(4) is outside the array (0 to 3).", true},
        {"10 DIM A(3)\n20 A(2) = 7\n30 PRINT A(2); A(2.9)", " 7  7 \n"},
        {"10 PRINT A(-1)", "Line 10: A(-1) is outside the array (0 to 10).", true},
    });
    BasicProgram p(QStringLiteral("10 DIM B$(2), C(1)\n20 C(1) = 5"), {});
    p.run();
    ASSERT_NE(p.arrays().find("B$"), nullptr);
    EXPECT_EQ(*p.arrays().find("B$"), std::vector<BasicValue>(3, QString()));
    EXPECT_EQ(*p.arrays().find("C"), (std::vector<BasicValue>{std::int64_t(0), std::int64_t(5)}));
}

TEST(BasicProgram, RunsExactlyTwentyThousandLines) {
    // 1 FOR + 9999 × (LET, NEXT) = 19,999 lines, and line 40 makes 20,000.
    const QString loop = QStringLiteral("10 FOR I = 1 TO 9999\n20 LET X = I\n30 NEXT I\n40 LET Y = 1");
    BasicProgram exact(loop, {});
    exact.run();
    EXPECT_EQ(exact.steps(), 20000);
    EXPECT_TRUE(exact.finished());
    EXPECT_EQ(errorOf(loop + QStringLiteral("\n50 LET Z = 1")),
              "Line 50: The program runs for ever: it went past 20000 steps. Check the loop.");
    EXPECT_EQ(errorOf(QStringLiteral("10 GOTO 10")),
              "Line 10: The program runs for ever: it went past 20000 steps. Check the loop.");
}

TEST(BasicProgram, StepRunsOneLineAndFinishesOnTheStepAfterTheLast) {
    BasicProgram p(QStringLiteral("10 LET A = 1\n20 PRINT A"), {});
    EXPECT_EQ(p.pc(), 0);
    p.step();
    EXPECT_EQ(p.pc(), 1);
    EXPECT_EQ(p.output(), "");
    p.step();
    EXPECT_EQ(p.output(), " 1 \n");
    EXPECT_FALSE(p.finished()) << "past the last line, but not yet marked";
    p.step();
    EXPECT_TRUE(p.finished());
    EXPECT_EQ(p.steps(), 2);
}

// Every bound ends in its BasicError at once.
TEST(BasicProgram, LimitsEndInTheirErrors) {
    const QString tooLarge = QStringLiteral("The number is too large for a whole number.");
    const QString noRoom = QStringLiteral("The program needs more room than the lab gives it.");
    // 10,001 arrays of three-letter names, 250 to a line (none a function's name).
    QString names;
    const QString first = QStringLiteral("BDFGHJKQR"), rest = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int line = 0, made = 0; made <= 10000; ++line) {
        names += QString::number(10 + line) + QStringLiteral(" X = 0");
        for (int i = 0; i < 250 && made <= 10000; ++i, ++made)
            names += QString(u'+') + first[made / 1296] + rest[made / 36 % 36] + rest[made % 36] + QStringLiteral("(0)");
        names += u'\n';
    }
    const std::vector<std::pair<QString, QString>> cases = {
        {"10 PRINT 9223372036854775807 * 2", tooLarge},
        {"10 PRINT 9223372036854775807 + 1", tooLarge},
        {"10 A = -9223372036854775807 - 1\n20 PRINT -A", tooLarge},
        {"10 A = -9223372036854775807 - 1\n20 PRINT A MOD -1", tooLarge},
        {"10 PRINT 2^64", tooLarge},
        {"10 PRINT INT(1E300)", tooLarge},
        {"10 PRINT A(1E300)", tooLarge},
        {"10 PRINT LEFT$(\"A\", 1E300 - 1E300 * 2)", tooLarge},
        {"10 DIM A(1E9)", noRoom},
        {"10 DIM A(999990)\n20 DIM B(10)", noRoom},
        {"10 LET A$ = \"AB\"\n20 LET A$ = A$ + A$\n30 GOTO 20", noRoom},
        {"10 PRINT \"" + times("X", 50) + "\";\n20 GOTO 10", noRoom},
        {names, noRoom},
        {"10 PRINT " + times("(", 100) + "1" + times(")", 100),
         "This expression is nested too deeply: the lab takes at most 64 levels."},
        {"10 PRINT " + times("-", 100) + "1", "This expression is nested too deeply: the lab takes at most 64 levels."},
        {"10 PRINT " + times("NOT ", 100) + "1",
         "This expression is nested too deeply: the lab takes at most 64 levels."},
        {"10 PRINT " + times("ABS(", 100) + "1" + times(")", 100),
         "This expression is nested too deeply: the lab takes at most 64 levels."},
        {"10 " + times("IF 1 THEN ", 20) + "PRINT 1", "An IF may hold at most 8 IFs inside its THEN or ELSE."},
    };
    for (const auto& [source, message] : cases) {
        const Outcome out = runOf(source);
        EXPECT_TRUE(out.error.endsWith(message)) << source.left(80).toStdString() << "\ngot: " << out.error.toStdString();
    }
    // The bounds themselves are allowed.
    expectCases({
        {"10 PRINT 2^62 - 4611686018427387000", " 904 \n"},
        {"10 PRINT (-2)^63 + 9223372036854775000", "-808 \n"},
        {"10 A = -9223372036854775807 - 1\n20 PRINT A MOD 7", " 6 \n"},
    });
    EXPECT_EQ(runOf("10 PRINT " + times("(", 63) + "1" + times(")", 63)).output, " 1 \n");
    EXPECT_EQ(runOf("10 " + times("IF 1 THEN ", 9) + "PRINT 1").output, " 1 \n");
}

// Texts read as numbers (VAL, INPUT, READ): whole, real or none.
TEST(BasicProgram, ReadsNumberFormsInOnePass) {
    const std::vector<std::pair<const char*, std::optional<BasicValue>>> cases = {
        {" 42 ", std::int64_t(42)}, {"-7", std::int64_t(-7)}, {"+3", std::int64_t(3)},
        {"1.", 1.0}, {".5", 0.5}, {"-2.25", -2.25}, {"+.5e-2", 0.005}, {"1E3", 1000.0}, {"7e+1", 70.0},
        {"99999999999999999999", 1e20}, {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt},
        {"1e", std::nullopt}, {"1e+", std::nullopt}, {"1.2.3", std::nullopt}, {"e5", std::nullopt},
        {"1 2", std::nullopt}, {"--1", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(basic::readNumber(QString::fromUtf8(text)), expected) << text;
}

// How a program that is stopped ends: its error's text and the lines it ran.
struct Stopped {
    QString error;
    int steps = 0;
};

Stopped stoppedOf(const QString& source) {
    BasicProgram p(source, {});
    try {
        p.run();
    } catch (const BasicError& e) {
        return {e.toString(), p.steps()};
    }
    return {QStringLiteral("<ran to its end>"), p.steps()};
}

// `head`, then `piece` as often as fits in a line of `width` characters.
QString filled(const QString& head, const QString& piece, int width) {
    QString line = head;
    while (line.size() + piece.size() <= width) line += piece;
    return line;
}

const QString kDoubled = QStringLiteral("10 A$ = \"X\"\n20 A$ = A$ + A$\n30 IF LEN(A$) < 65536 THEN 20\n");

// Programs that do much work in few lines stop long before the line limit,
// as a loop that runs for ever does, on the line doing the work.
TEST(BasicProgram, WorkIsBoundedNotOnlyLines) {
    const QString forEver = QStringLiteral(": The program runs for ever: it went past 20000 steps. Check the loop.");
    QString skip = QStringLiteral("1 FOR I = 1 TO 0\n");
    int number = 2;
    while (skip.size() < BasicProgram::kMaxSource - 40) skip += QString::number(number++) + u'\n';
    skip += QString::number(number) + QStringLiteral(" NEXT I\n") + QString::number(number + 1) + QStringLiteral(" GOTO 1");
    QString loops;
    for (int i = 0; i < 2000; ++i) loops += QStringLiteral("%1 FOR L%2 = 1 TO 2\n").arg(i + 1).arg(i);
    loops += QStringLiteral("2001 GOTO 1");
    const std::vector<std::pair<QString, std::int64_t>> cases = {
        // A whole array made and dropped on every other line.
        {"10 DIM A(999990)\n20 GOTO 10", 10},
        // The longest line dense with tokens.
        {filled("10 LET A = 1", "+1", 1980) + "\n20 GOTO 10", 10},
        // A FOR that skips its body reads every line after it for its NEXT.
        {skip, 1},
        // Thousands of loops open, each FOR looking through them.
        {loops, 0},
        // Copies of a long text, as many as fit in a line.
        {kDoubled + filled("40 B = 0", " + LEN(MID$(A$, 2))", 1990) + "\n50 GOTO 40", 40},
        // Comparisons of long texts.
        {kDoubled + "40 B$ = A$\n" + filled("50 C = 0", " + (A$ = B$)", 1990) + "\n60 GOTO 50", 50},
        // VAL of the longest text of digits that is not a number.
        {"10 A$ = \"1\"\n20 A$ = A$ + A$\n30 IF LEN(A$) < 32768 THEN 20\n40 A$ = A$ + LEFT$(A$, 32767) + \"X\"\n" +
             filled("50 B = 0", " + VAL(A$)", 1990) + "\n60 GOTO 50",
         50},
        // IF's pattern tries every place in a long run of blanks.
        {"10 IF 1" + QString(1900, u' ') + "= 1 THEN A = 1\n20 GOTO 10", 10},
        {"10 FOR I = 1" + QString(1900, u' ') + "TO 1\n20 GOTO 10", 10},
    };
    for (const auto& [source, line] : cases) {
        const Stopped out = stoppedOf(source);
        if (line > 0) EXPECT_EQ(out.error, "Line " + QString::number(line) + forEver) << source.left(60).toStdString();
        else EXPECT_TRUE(out.error.endsWith(forEver)) << source.left(60).toStdString() << "\ngot: " << out.error.toStdString();
        EXPECT_LT(out.steps, BasicProgram::kMaxSteps / 2) << source.left(60).toStdString();
    }
    // Work that is not done is not counted: a FOR whose body runs scans nothing.
    BasicProgram counted(QStringLiteral("10 FOR I = 1 TO 3\n20 NEXT I"), {});
    counted.run();
    EXPECT_LT(counted.work(), BasicProgram::kMaxWork / 1000);
}

// The texts held by variables and arrays are bounded in total, counted where
// a text is stored; a text replaced or an array made again gives its room back.
TEST(BasicProgram, TextsHeldAreBoundedInTotal) {
    const QString noRoom = QStringLiteral(": The program needs more room than the lab gives it.");
    // Sixteen copies of 65,535 characters are past the million the lab holds.
    const QString copies = kDoubled + QStringLiteral(
                                          "40 DIM B$(20)\n"
                                          "50 FOR I = 0 TO 20\n"
                                          "60 B$(I) = LEFT$(A$, 65535 - I)\n"
                                          "70 NEXT I\n"
                                          "80 PRINT \"DONE\"");
    EXPECT_EQ(errorOf(copies), "Line 60" + noRoom);
    QString names = kDoubled;
    for (int i = 0; i < 24; ++i) names += QStringLiteral("%1 V%2$ = MID$(A$, %3)\n").arg(40 + i).arg(i).arg(i + 2);
    EXPECT_EQ(errorOf(names), "Line 54" + noRoom) << "the 15th copy, with A$ itself";

    // Replaced texts and arrays made again do not add up.
    BasicProgram again(kDoubled + QStringLiteral(
                                      "40 FOR I = 1 TO 100\n"
                                      "50 C$ = LEFT$(A$, 65535 - I)\n"
                                      "60 DIM D$(3)\n"
                                      "70 D$(1) = C$\n"
                                      "80 D$(2) = C$\n"
                                      "90 NEXT I\n"
                                      "100 PRINT LEN(C$)"),
                       {});
    EXPECT_EQ(again.run(), " 65435 \n");
    EXPECT_EQ(again.texts(), 65536 + 3 * 65435);
}

// Programs of random tokens: each ends in output or a BasicError, nothing else.
TEST(BasicProgram, RandomTokenProgramsEndInOutputOrAnError) {
    const QStringList words = {
        "PRINT", "LET", "INPUT", "READ", "DATA", "DIM", "GOTO", "IF", "THEN", "ELSE", "FOR", "TO", "STEP",
        "NEXT", "END", "REM", "RESTORE", "AND", "OR", "NOT", "MOD", "A", "B$", "I", "X(", "A$(", "SQR(",
        "INT(", "LEFT$(", "MID$(", "STR$(", "VAL(", "LEN(", "(", ")", ",", ";", "+", "-", "*", "/", "^",
        "=", "<>", "<", ">=", "\"HI\"", "\"", "0", "1", "7", "-3", "2.5", "1E300", "9223372036854775807",
        "10", "20", "30", ".", ":", "PI", "ABS(", "$", "1E9",
    };
    SeededRandom rng(56);
    int errors = 0;
    for (int program = 0; program < 2000; ++program) {
        QString source;
        const int lineCount = 1 + int(rng.nextInt(6));
        for (int line = 0; line < lineCount; ++line) {
            source += QString::number(10 * (1 + int(rng.nextInt(5))));
            const int tokenCount = int(rng.nextInt(9));
            for (int t = 0; t < tokenCount; ++t) source += u' ' + words[int(rng.nextInt(uint32_t(words.size())))];
            source += u'\n';
        }
        try {
            BasicProgram p(source, {QStringLiteral("1"), QStringLiteral("X")});
            p.maxSteps = 300;
            p.run();
        } catch (const BasicError&) {
            ++errors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << source.toStdString() << "\nthrew " << e.what();
        }
    }
    EXPECT_GT(errors, 0);
    EXPECT_LT(errors, 2000);
}

} // namespace
} // namespace qb
