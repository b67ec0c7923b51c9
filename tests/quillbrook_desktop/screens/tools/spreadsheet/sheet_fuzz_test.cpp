#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qb::spreadsheet {
namespace {

// Pieces of the language, and of what it refuses, that random formulas are
// made of; the cells named lie in and around the sheet.
const char* const kPieces[] = {
    "+", "-", "*", "/", "^", "(", ")", "<", ">", "<=", ">=", "<>", "=", ",", ":", "\"", " ", "$", ".", "e",
    "1", "2", "0", "7.5", ".25", "1e3", "999999999999999999999", "SUM(", "AVERAGE(", "MAX(", "MIN(", "COUNT(",
    "IF(", "ROUND(", "sum(", "FOO(", "TRUE", "x", "A0", "Z9", "G1", "B99999999999999999999999", "₦", "#",
};

QString cellName(SeededRandom& rng, int cols, int rows) {
    QString name;
    if (rng.nextInt(4) == 0) name += u'$';
    name += QChar(u'A' + int(rng.nextInt(std::uint32_t(cols + 1))));
    if (rng.nextInt(4) == 0) name += u'$';
    return name + QString::number(1 + rng.nextInt(std::uint32_t(rows + 1)));
}

// Runs that take a formula near and past its depth: brackets, signs,
// powers and long chains of one operator.
const char* const kDeep[] = {"(", "-", "+", "2^", "1+", "SUM("};

QString randomText(SeededRandom& rng, int cols, int rows) {
    switch (rng.nextInt(5)) {
    case 0: return QString::number(int(rng.nextInt(200)) - 100);
    case 1: return QStringLiteral("Ade");
    default: break;
    }
    QString formula = QStringLiteral("=");
    if (rng.nextInt(16) == 0)
        formula += QString::fromUtf8(kDeep[rng.nextInt(std::uint32_t(std::size(kDeep)))]).repeated(150 + int(rng.nextInt(100)));
    const int n = 1 + int(rng.nextInt(14));
    for (int i = 0; i < n; ++i) {
        if (rng.nextInt(3) == 0) formula += cellName(rng, cols, rows);
        else formula += QString::fromUtf8(kPieces[rng.nextInt(std::uint32_t(std::size(kPieces)))]);
    }
    return formula;
}

TEST(SheetFuzz, RandomSheetsAlwaysAnswerWithOneOfTheSixCodes) {
    const QSet<QString> codes{codes::error, codes::name, codes::ref, codes::div0, codes::value, codes::circ};
    SeededRandom rng(20261219);
    QSet<QString> met;  // the codes and the length and depth messages met
    for (int round = 0; round < 5000; ++round) {
        const int cols = 1 + int(rng.nextInt(5));
        const int rows = 1 + int(rng.nextInt(6));
        Sheet::Cells cells;
        for (int c = 0; c < cols; ++c)
            for (int r = 1; r <= rows; ++r)
                if (rng.nextInt(5) < 3) cells[QChar(u'A' + c) + QString::number(r)] = randomText(rng, cols, rows);
        Sheet sheet(QStringLiteral("f"), QStringLiteral("f"), QString(), cols, rows, cells, rows);
        Sheet::Reading reading(sheet);
        for (int c = 0; c < cols; ++c)
            for (int r = 1; r <= rows; ++r) {
                const QString address = QChar(u'A' + c) + QString::number(r);
                SCOPED_TRACE(address.toStdString() + " holds " + sheet.raw(address).toStdString());
                const CellValue v = sheet.value(address);
                const QString working = sheet.working(address);
                if (v.isError()) {
                    EXPECT_TRUE(codes.contains(v.error().code)) << v.error().code.toStdString();
                    EXPECT_FALSE(v.error().message.isEmpty());
                    met << v.error().code << v.error().message;
                    EXPECT_EQ(sheet.shown(address), v.error().code);
                    EXPECT_EQ(working, v.error().code + QStringLiteral(": ") + v.error().message);
                } else {
                    EXPECT_FALSE(working.isEmpty());
                }
                // One reading over all the cells agrees, whatever path it took.
                EXPECT_EQ(reading.value(address), v);
                EXPECT_EQ(sheet.shown(address, true).isEmpty(), sheet.raw(address).isEmpty() && sheet.shown(address).isEmpty());
                for (const QString& used : sheet.uses(address)) EXPECT_TRUE(CellRef::parse(used)) << used.toStdString();
                const QString moved = movedFormula(sheet.raw(address), 0, rng.nextInt(4));
                EXPECT_EQ(moved.startsWith(u'='), sheet.raw(address).startsWith(u'='));
            }
        const QString from = QChar(u'A' + int(rng.nextInt(std::uint32_t(cols)))) + QString::number(1 + rng.nextInt(std::uint32_t(rows)));
        const QStringList written = sheet.fillDown(from);
        for (const QString& address : written) {
            const auto ref = CellRef::parse(address);
            ASSERT_TRUE(ref && sheet.contains(*ref)) << address.toStdString();
            EXPECT_TRUE(sheet.isFormula(address));
            const CellValue v = sheet.value(address);
            if (v.isError()) EXPECT_TRUE(codes.contains(v.error().code)) << v.error().code.toStdString();
            EXPECT_FALSE(sheet.working(address).isEmpty());
        }
    }
    // The draws reach every code, and the depth bound.
    for (const QString& code : codes) EXPECT_TRUE(met.contains(code)) << code.toStdString();
    EXPECT_TRUE(met.contains(limits::tooDeep));
}

} // namespace
} // namespace qb::spreadsheet
