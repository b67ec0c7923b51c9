#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_question.h"

#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"

#include <QRegularExpression>

#include <array>

namespace qb::spreadsheet {

namespace {

int wholeFrom(SeededRandom& rng, int a, int b) { return a + int(rng.nextInt(std::uint32_t(b - a + 1))); }

QString numText(double x) { return num(x); }

SheetQuestion numberQuestion(int kind, QString text, QStringList steps, double answer) {
    return numericQuestion<SheetQuestion>(kind, std::move(text), std::move(steps), answer, QString());
}

SheetQuestion pickQuestion(int kind, SeededRandom& rng, QString text, QStringList steps, QString correct,
                           QStringList wrong) {
    QStringList options{correct};
    options << wrong;
    return choiceQuestion<SheetQuestion>(kind, std::move(text), std::move(steps), shuffledChoices(rng, options),
                                         std::move(correct));
}

// Kind 0: SUM, AVERAGE, MAX or MIN of four cells.
SheetQuestion functionOfRange(SeededRandom& rng) {
    std::array<int, 4> xs;
    for (int& x : xs) x = wholeFrom(rng, 2, 20);
    const QString f = pick(rng, {QStringLiteral("SUM"), QStringLiteral("AVERAGE"), QStringLiteral("MAX"), QStringLiteral("MIN")});
    const QString c = pick(rng, {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    return sheet_kinds::functionOfRange(xs, f, c);
}

// Kind 1: a relative formula copied down the column.
SheetQuestion relativeCopy(SeededRandom& rng) {
    const std::pair<int, int> rows = pick(rng, {std::pair{2, 5}, std::pair{2, 6}, std::pair{3, 7}, std::pair{2, 9}});
    const QString base = pick(rng, {QStringLiteral("=B2*C2"), QStringLiteral("=B2+C2"), QStringLiteral("=C2-B2"),
                                    QStringLiteral("=SUM(B2:C2)")});
    return sheet_kinds::relativeCopy(rows.first, rows.second, base, rng);
}

// Kind 2: an absolute reference copied down.
SheetQuestion absoluteCopy(SeededRandom& rng) {
    const int p = pick(rng, {5, 6, 8});
    const QString base = pick(rng, {QStringLiteral("=C2*$F$1"), QStringLiteral("=B2/$E$1"), QStringLiteral("=C2+$G$1")});
    return sheet_kinds::absoluteCopy(p, base, rng);
}

// Kind 3: what an IF shows.
SheetQuestion whatIfShows(SeededRandom& rng) {
    const int m = pick(rng, {38, 45, 49, 50, 62, 77});
    const int t = pick(rng, {40, 50});
    return sheet_kinds::whatIfShows(m, t, rng);
}

// Kind 4: how many cells a range holds.
SheetQuestion cellsOfRange(SeededRandom& rng) {
    const int a = wholeFrom(rng, 0, 2);
    const int w = wholeFrom(rng, 0, 2);
    const int d = wholeFrom(rng, 0, 3);
    const int e = wholeFrom(rng, 0, 7);
    return sheet_kinds::cellsOfRange(a, w, d, e);
}

// Kind 6: the order of operations.
SheetQuestion orderOfOperations(SeededRandom& rng) {
    const int b = wholeFrom(rng, 2, 8);
    const int c = wholeFrom(rng, 2, 8);
    const QString f = pick(rng, {QStringLiteral("=B1+C1*2"), QStringLiteral("=(B1+C1)*2"), QStringLiteral("=C1^2-B1"),
                                 QStringLiteral("=(C1-B1)*(C1+B1)"), QStringLiteral("=B1*C1/2")});
    return sheet_kinds::orderOfOperations(b, c, f);
}

} // namespace

namespace sheet_kinds {

SheetQuestion functionOfRange(const std::array<int, 4>& xs, const QString& f, const QString& c) {
    Sheet::Cells cells;
    for (int i = 0; i < 4; ++i) cells[c + QString::number(i + 2)] = numText(xs[i]);
    const QString range = c + u'2' + u':' + c + u'5';
    cells[QStringLiteral("A1")] = u'=' + f + u'(' + range + u')';
    const Sheet sheet(QStringLiteral("q"), QStringLiteral("q"), QString(), 4, 5, cells, 5);
    const CellValue v = sheet.value(QStringLiteral("A1"));
    const QString text = QStringLiteral("Cells ") + c + u'2' + QStringLiteral(" to ") + c + u'5' +
                         QStringLiteral(" hold ") + numText(xs[0]) + QStringLiteral(", ") + numText(xs[1]) + QStringLiteral(", ") +
                         numText(xs[2]) + QStringLiteral(" and ") + numText(xs[3]) + QStringLiteral(". What does =") + f + u'(' +
                         range + QStringLiteral(") give?");
    const QStringList steps = {range + QStringLiteral(" is the four cells from ") + c + u'2' + QStringLiteral(" down to ") +
                                   c + u'5' + u'.',
                               f + QStringLiteral("(…) = ") + sheet.working(QStringLiteral("A1"))};
    return numberQuestion(0, text, steps, v.isNumber() ? v.number() : 0);
}

SheetQuestion relativeCopy(int q, int r, const QString& base, SeededRandom& rng) {
    const QString s = movedFormula(base, 0, q - 2);
    const QString answer = movedFormula(s, 0, r - q);
    const QStringList wrong = {s, movedFormula(s, 1, r - q), movedFormula(s, 0, r - q + 1)};
    const QString text = QStringLiteral("Cell D%1 holds %2. It is copied down to D%3. What formula is in D%3?")
                             .arg(q)
                             .arg(s)
                             .arg(r);
    const QStringList steps = {QStringLiteral("Copied %1 rows down, every relative reference moves %1 rows down too.").arg(r - q),
                               s + QStringLiteral(" becomes ") + answer + u'.'};
    return pickQuestion(1, rng, text, steps, answer, wrong);
}

SheetQuestion absoluteCopy(int p, const QString& base, SeededRandom& rng) {
    static const QRegularExpression absolute(QStringLiteral(R"(\$[A-Z]\$\d+)"));
    const QString relative = base.mid(1, 2);
    const QString fixed = absolute.match(base).captured();
    const QString letter = fixed.mid(1, 1);
    const QString answer = movedFormula(base, 0, p - 2);
    QString movedToo = answer;
    movedToo.replace(fixed, letter + QString::number(p - 1));
    QString unanchored = answer;
    unanchored.replace(fixed, QString(fixed).remove(u'$'));
    const QString text = QStringLiteral("D2 holds %1. It is copied down to D%2. What formula is in D%2?").arg(base).arg(p);
    const QStringList steps = {relative + QStringLiteral(" is relative: it moves %1 rows down with the copy.").arg(p - 2),
                               fixed + QStringLiteral(" has dollar signs: it is absolute and stays where it is."),
                               QStringLiteral("So the formula becomes ") + answer + u'.'};
    return pickQuestion(2, rng, text, steps, answer, {base, movedToo, unanchored});
}

SheetQuestion whatIfShows(int m, int t, SeededRandom& rng) {
    const bool pass = m >= t;
    const QString answer = pass ? QStringLiteral("Pass") : QStringLiteral("Fail");
    const QString text = QStringLiteral("A2 holds ") + numText(m) + QStringLiteral(". What does =IF(A2>=") + numText(t) +
                         QStringLiteral(",\"Pass\",\"Fail\") show?");
    const QStringList steps = {QStringLiteral("IF(test, value if true, value if false)."),
                               numText(m) + QStringLiteral(" ≥ ") + numText(t) + QStringLiteral(" is ") +
                                   (pass ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
                                   QStringLiteral(", so it shows ") + answer + u'.'};
    QStringList options = {QStringLiteral("Pass"), QStringLiteral("Fail"), QStringLiteral("TRUE"), QStringLiteral("FALSE")};
    return choiceQuestion<SheetQuestion>(3, text, steps, shuffledChoices(rng, options), answer);
}

SheetQuestion cellsOfRange(int a, int w, int d, int e) {
    const QChar first(u'A' + a), last(u'A' + a + w + 1);
    const QString topLeft = first + QString::number(d + 1);
    const QString bottomRight = last + QString::number(d + e + 2);
    const int cells = (w + 2) * (e + 2);
    const QString text = QStringLiteral("How many cells are there in the range ") + topLeft + u':' + bottomRight + u'?';
    const QStringList steps = {QStringLiteral("Columns %1 to %2: %3. Rows %4 to %5: %6.")
                                   .arg(first)
                                   .arg(last)
                                   .arg(w + 2)
                                   .arg(d + 1)
                                   .arg(d + e + 2)
                                   .arg(e + 2),
                               QStringLiteral("Cells = %1 × %2 = %3").arg(w + 2).arg(e + 2).arg(cells)};
    return numberQuestion(4, text, steps, cells);
}

SheetQuestion words(SeededRandom& rng) {
    struct Row {
        const char* question;
        const char* right;
        const char* wrong[3];
        const char* why;
    };
    static const Row rows[] = {
        {"The box where a row and a column meet is called a", "cell", {"range", "workbook", "label"},
         "Each cell has an address: its column letter and row number, such as C4."},
        {"A block of cells such as B2:D6 is called a", "range", {"cell", "worksheet", "chart"},
         "A range runs from its top-left cell to its bottom-right cell, written with a colon."},
        {"A spreadsheet file holding one or more worksheets is a", "workbook", {"range", "cell", "formula bar"},
         "The workbook is the file; each sheet in it is a worksheet."},
        {"In =B2*$F$2, the reference $F$2 is", "an absolute reference", {"a relative reference", "a range", "a label"},
         "The dollar signs fix the column and the row, so a copy keeps pointing at F2."},
        {"Which function gives the largest value in a range?", "MAX", {"MIN", "SUM", "COUNT"},
         "MAX gives the largest, MIN the smallest, SUM the total, COUNT how many numbers."},
        {"A formula in a spreadsheet begins with", "an equals sign (=)",
         {"a dollar sign ($)", "a colon (:)", "a quotation mark (\")"},
         "Without the equals sign the cell holds the words as typed, not a calculation."},
        {"Which function counts how many cells in a range hold numbers?", "COUNT", {"SUM", "AVERAGE", "MAX"},
         "COUNT skips words and empty cells."},
    };
    const Row& row = rows[rng.nextInt(std::uint32_t(std::size(rows)))];
    QStringList wrong;
    for (const char* w : row.wrong) wrong << QString::fromUtf8(w);
    return pickQuestion(5, rng, QString::fromUtf8(row.question), {QString::fromUtf8(row.why)}, QString::fromUtf8(row.right),
                        wrong);
}

SheetQuestion orderOfOperations(int b, int c, const QString& f) {
    const Sheet sheet(QStringLiteral("q"), QStringLiteral("q"), QString(), 4, 2,
                      {{QStringLiteral("B1"), numText(b)}, {QStringLiteral("C1"), numText(c)}, {QStringLiteral("A2"), f}}, 2);
    const CellValue v = sheet.value(QStringLiteral("A2"));
    const QString text = QStringLiteral("B1 holds ") + numText(b) + QStringLiteral(" and C1 holds ") + numText(c) +
                         QStringLiteral(". What does ") + f + QStringLiteral(" give?");
    const QStringList steps = {QStringLiteral("Brackets first, then ^, then × and ÷, then + and −, as in arithmetic."),
                               f.mid(1) + QStringLiteral(" = ") + sheet.working(QStringLiteral("A2"))};
    return numberQuestion(6, text, steps, v.isNumber() ? v.number() : 0);
}

} // namespace sheet_kinds

SheetQuestion SheetQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

SheetQuestion SheetQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return functionOfRange(rng);
    case 1: return relativeCopy(rng);
    case 2: return absoluteCopy(rng);
    case 3: return whatIfShows(rng);
    case 4: return cellsOfRange(rng);
    case 5: return sheet_kinds::words(rng);
    default: return orderOfOperations(rng);
    }
}

bool SheetQuestion::check(const QString& typed) const {
    if (isChoice()) return choiceCheck(typed, correct);
    return answer && numericCheck(typed, *answer, Tolerance{.fraction = 0, .floor = 0.006});
}

QString SheetQuestion::answerText() const { return isChoice() || !answer ? correct : num(*answer); }

} // namespace qb::spreadsheet
