#include "quillbrook_desktop/screens/tools/basic/basic_samples.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/basic/basic.h"

#include <QRegularExpression>

namespace qb {

namespace {
QString lines(std::initializer_list<const char*> parts) {
    QStringList list;
    for (const char* part : parts) list << QString::fromUtf8(part);
    return list.join(u'\n');
}

// The printed lines as the matcher compares them.
QStringList normalised(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) continue;
        out << QString(line).remove(space).toUpper();
    }
    return out;
}
} // namespace

const std::vector<BasicSample>& basicSamples() {
    static const std::vector<BasicSample> samples = {
        {QStringLiteral("Sum of the first ten numbers"),
         lines({"10 REM SUM OF THE FIRST TEN NUMBERS", "20 LET S = 0", "30 FOR I = 1 TO 10", "40 LET S = S + I",
                "50 NEXT I", "60 PRINT \"SUM =\"; S", "70 END"}),
         {}},
        {QStringLiteral("Average with READ and DATA"),
         lines({"10 REM AVERAGE OF FIVE NUMBERS", "20 LET T = 0", "30 FOR K = 1 TO 5", "40 READ X",
                "50 LET T = T + X", "60 NEXT K", "70 LET A = T / 5", "80 PRINT \"AVERAGE IS\"; A",
                "90 DATA 12, 15, 9, 20, 14", "100 END"}),
         {}},
        {QStringLiteral("The largest of three (INPUT)"),
         lines({"10 INPUT \"ENTER THREE NUMBERS\"; A, B, C", "20 LET L = A", "30 IF B > L THEN L = B",
                "40 IF C > L THEN L = C", "50 PRINT \"THE LARGEST IS\"; L", "60 END"}),
         {QStringLiteral("7"), QStringLiteral("19"), QStringLiteral("4")}},
        {QStringLiteral("A multiplication table"),
         lines({"10 FOR I = 1 TO 5", "20 PRINT 3; \"X\"; I; \"=\"; 3 * I", "30 NEXT I", "40 END"}),
         {}},
        {QStringLiteral("Factorial"),
         lines({"10 LET F = 1", "20 FOR N = 1 TO 5", "30 LET F = F * N", "40 NEXT N", "50 PRINT \"5! =\"; F",
                "60 END"}),
         {}},
        {QStringLiteral("Even numbers (STEP)"),
         lines({"10 FOR J = 2 TO 10 STEP 2", "20 PRINT J;", "30 NEXT J", "40 PRINT", "50 END"}),
         {}},
        {QStringLiteral("Counting down (IF and GOTO)"),
         lines({"10 LET X = 5", "20 PRINT X", "30 LET X = X - 2", "40 IF X > 0 THEN 20", "50 PRINT \"DONE\"",
                "60 END"}),
         {}},
        {QStringLiteral("Words (LEFT$, RIGHT$, LEN)"),
         lines({"10 LET N$ = \"QUILLBROOK\"", "20 PRINT LEFT$(N$, 5)", "30 PRINT RIGHT$(N$, 6)", "40 PRINT LEN(N$)",
                "50 END"}),
         {}},
        {QStringLiteral("Grades (IF … THEN)"),
         lines({"10 READ N$, M", "20 IF N$ = \"END\" THEN 90", "30 IF M >= 70 THEN G$ = \"A\"",
                "40 IF M >= 50 AND M < 70 THEN G$ = \"C\"", "50 IF M < 50 THEN G$ = \"F\"", "60 PRINT N$, G$",
                "70 GOTO 10", "80 DATA \"ADA\", 75, \"BOLA\", 58, \"CHIDI\", 41, \"END\", 0", "90 END"}),
         {}},
    };
    return samples;
}

const QStringList OutputQuestion::kWords = {QStringLiteral("COMPUTER"), QStringLiteral("PROGRAM"),
                                            QStringLiteral("KEYBOARD"), QStringLiteral("MONITOR")};

OutputQuestion OutputQuestion::random(SeededRandom& rng) {
    const int a = 2 + int(rng.nextInt(6));
    const int b = 3 + int(rng.nextInt(4));
    const int kind = int(rng.nextInt(6));
    const int word = kind == 4 ? int(rng.nextInt(4)) : 0;
    return make(kind, a, b, word);
}

OutputQuestion OutputQuestion::make(int kind, int a, int b, int word) {
    const auto n = [](int v) { return QString::number(v); };
    QStringList code;
    switch (kind) {
    case 0:
        code = {"10 LET S = 0", "20 FOR I = 1 TO " + n(b), "30 LET S = S + " + n(a) + " * I", "40 NEXT I",
                "50 PRINT S", "60 END"};
        break;
    case 1:
        code = {"10 LET X = " + n(3 * a), "20 PRINT X", "30 LET X = X - " + n(a), "40 IF X > 0 THEN 20", "50 END"};
        break;
    case 2:
        code = {"10 FOR K = " + n(a) + " TO " + n(a + 3 * b) + " STEP " + n(b), "20 PRINT K;", "30 NEXT K", "40 END"};
        break;
    case 3:
        code = {"10 LET A = " + n(a), "20 LET B = " + n(b), "30 LET C = A * B - A",
                "40 IF C > " + n(a * b - 3) + " THEN PRINT \"BIG\" ELSE PRINT \"SMALL\"", "50 PRINT C", "60 END"};
        break;
    case 4:
        code = {"10 LET W$ = \"" + kWords.value(word) + "\"", "20 PRINT LEFT$(W$, " + n(b) + ")",
                "30 PRINT LEN(W$)", "40 END"};
        break;
    default:
        kind = 5;
        code = {"10 LET P = 1", "20 FOR N = 1 TO " + n(b), "30 LET P = P * " + n(a), "40 NEXT N", "50 PRINT P",
                "60 END"};
        break;
    }
    return {kind, code.join(u'\n'), {}};
}

QString OutputQuestion::output() const { return BasicProgram(code, inputs).run(); }

bool OutputQuestion::matches(const QString& answer) const { return normalised(output()) == normalised(answer); }

namespace basic {

QStringList codeChunks(const QString& code) {
    QStringList chunks{QString()};
    for (const QString& line : code.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        QString& current = chunks.back();
        if (!current.isEmpty() && current.size() + line.size() + 3 > 190) {
            chunks << trimmed;
        } else {
            current += (current.isEmpty() ? QString() : QStringLiteral(" | ")) + trimmed;
        }
    }
    return chunks;
}

QStringList inputList(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("[\\n,]"));
    QStringList out;
    for (const QString& piece : text.split(breaks)) {
        const QString t = piece.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QString oneLine(const QString& text) { return QString(text).replace(u'\n', QStringLiteral(" | ")); }

} // namespace basic

} // namespace qb
