#include "quillbrook_desktop/screens/tools/chemistry/formula_reader.h"

#include "quillbrook_desktop/screens/tools/units.h"

#include <gtest/gtest.h>

#include <random>

namespace qb::chem {
namespace {

// "Ca1 O2 H2": the counts in their order.
QString countsText(const ElementCounts& counts) {
    QStringList out;
    for (const auto& [sym, n] : counts.entries()) out << sym + QString::number(n);
    return out.join(QLatin1Char(' '));
}

QString formulaRefusal(const QString& formula, const QSet<QString>* symbols = nullptr) {
    try {
        parseFormula(formula, symbols);
    } catch (const ChemFormatError& e) {
        return e.sentence();
    }
    return QStringLiteral("<read>");
}

TEST(FormulaReader, ReadsFormulasAsPupilsTypeThem) {
    const struct {
        const char* formula;
        const char* counts;
        const char* exam;  // the molar mass with exam masses
    } rows[] = {
        {"CuSO4·5H2O", "Cu1 S1 O9 H10", "250"},
        {"CuSO4.5H2O", "Cu1 S1 O9 H10", "250"},
        {"CuSO4*5H2O", "Cu1 S1 O9 H10", "250"},
        {"NaCl", "Na1 Cl1", "58.5"},
        {"(NH4)2SO4", "N2 H8 S1 O4", "132"},
        {"Ca(OH)2", "Ca1 O2 H2", "74"},
        {"Ca[OH]2", "Ca1 O2 H2", "74"},
        {"2H2O", "H4 O2", "36"},
        {"H₂ O", "H2 O1", "18"},
        {"  H2O  ", "H2 O1", "18"},
        {"CO", "C1 O1", "28"},
        {"Co", "Co1", "59"},
        {"C6H12O6", "C6 H12 O6", "180"},
        {"K4[Fe(CN)6]", "K4 Fe1 C6 N6", "368"},
        // Digits alone are a multiplier of nothing.
        {"5", "", "0"},
    };
    for (const auto& row : rows) {
        const QString formula = QString::fromUtf8(row.formula);
        EXPECT_EQ(countsText(parseFormula(formula)), QString::fromLatin1(row.counts)) << row.formula;
        const Worked worked = workFormula(formula, true);
        EXPECT_FALSE(worked.error) << row.formula;
        EXPECT_EQ(show(worked.molar), QString::fromLatin1(row.exam)) << row.formula;
    }
}

TEST(FormulaReader, PreciseMassesAndTheWorkedRows) {
    EXPECT_EQ(show(workFormula(QStringLiteral("CuSO4·5H2O"), false).molar), "249.68");
    EXPECT_EQ(show(workFormula(QStringLiteral("NaCl"), false).molar), "58.44");

    // The oxygen of the salt and of the water make one row.
    const Worked w = workFormula(QString::fromUtf8("CuSO4·5H2O"), true);
    ASSERT_EQ(w.rows.size(), 4u);
    EXPECT_EQ(w.rows[2].sym, "O");
    EXPECT_EQ(w.rows[2].n, 9);
    EXPECT_EQ(w.rows[2].m, 16);
    EXPECT_EQ(w.rows[0].sym, "Cu");
    EXPECT_EQ(w.rows[0].m, 64);
}

TEST(FormulaReader, RefusesWithOneSentenceEach) {
    const struct {
        const char* formula;
        const char* sentence;
    } rows[] = {
        {"", "Type a formula"},
        {"   ", "Type a formula"},
        {"Cao", "\"o\" is not the start of an element: symbols begin with a capital letter"},
        {"CaOH)2", "\")\" has no opening bracket"},
        {"Ca(OH", "A bracket is not closed"},
        {"Ca(OH]2", "\"]\" is not the start of an element: symbols begin with a capital letter"},
        {"CuSO4.", "Something is missing around the dot"},
        {".5H2O", "Something is missing around the dot"},
        {"CuSO4..H2O", "Something is missing around the dot"},
        {"Xx", "\"Xx\" is not an element this tool knows"},
        {"Hf", "\"Hf\" is not an element this tool knows"},
        {"H2O!", "\"!\" is not the start of an element: symbols begin with a capital letter"},
        // Counts are 64-bit and checked, also multiplied through brackets,
        // parts and sums: none wraps.
        {"H12345678901234567890", "A number in this formula is too large"},
        {"12345678901234567890H", "A number in this formula is too large"},
        {"(H9223372036854775807)2", "A number in this formula is too large"},
        {"H9223372036854775807H", "A number in this formula is too large"},
        {"H9223372036854775807.H", "A number in this formula is too large"},
        {"2(H4611686018427387904)", "A number in this formula is too large"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(formulaRefusal(QString::fromUtf8(row.formula)), QString::fromUtf8(row.sentence)) << row.formula;

    // The balancer's whole table knows hafnium.
    EXPECT_EQ(countsText(parseFormula(QStringLiteral("Hf"), &allSymbols())), "Hf1");
    EXPECT_EQ(countsText(parseFormula(QStringLiteral("H9223372036854775807"))), "H9223372036854775807");
}

TEST(FormulaReader, BracketsNestThirtyTwoDeepAndNoDeeper) {
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("H") + QString(depth, QLatin1Char(')'));
    };
    EXPECT_EQ(countsText(parseFormula(nested(32))), "H1");
    EXPECT_EQ(formulaRefusal(nested(33)), "Too many brackets inside one another");
    // Deep but side by side is fine.
    QString wide;
    for (int i = 0; i < 100; ++i) wide += QStringLiteral("(H)");
    EXPECT_EQ(countsText(parseFormula(wide)), "H100");
}

TEST(FormulaReader, TheWorkedResultCarriesTheRefusal) {
    const Worked w = workFormula(QStringLiteral("Ca(OH"), true);
    EXPECT_EQ(w.error, QStringLiteral("A bracket is not closed"));
    EXPECT_EQ(w.molar, 0);
    EXPECT_TRUE(w.rows.empty());
}

TEST(FormulaReader, TheTablesAgreeOnSixtyFourElements) {
    EXPECT_EQ(massRows().size(), 64u);
    EXPECT_EQ(examMasses().size(), 64);
    EXPECT_EQ(examSymbols().size(), 64);
    EXPECT_EQ(elementNames().value(QStringLiteral("S")), "sulphur");
    EXPECT_EQ(elementNames().value(QStringLiteral("Cs")), "caesium");
    EXPECT_EQ(examMasses().value(QStringLiteral("Cl")), 35.5);
    EXPECT_EQ(preciseMasses().value(QStringLiteral("Cl")), 35.45);
    EXPECT_EQ(massRows().back().symbol, "U");
    for (const MassRow& row : massRows()) EXPECT_TRUE(allSymbols().contains(row.symbol)) << row.symbol.toStdString();
    EXPECT_EQ(allSymbols().size(), 118);
}

TEST(Amounts, FromGramsOrMoles) {
    // The tool's opening: 25 g of CuSO4·5H2O.
    Amounts a = amountsFor(QStringLiteral("25"), 250, true);
    EXPECT_EQ(show(a.moles), "0.1");
    EXPECT_EQ(show(a.mass), "25");
    EXPECT_EQ(show(a.particles), QString::fromUtf8("6.02 × 10²²"));
    EXPECT_EQ(show(a.volume), "2.24");

    a = amountsFor(QStringLiteral("25"), 100, true);
    EXPECT_EQ(show(a.moles), "0.25");
    EXPECT_EQ(show(a.particles), QString::fromUtf8("1.505 × 10²³"));
    a = amountsFor(QStringLiteral(" 0.5 "), 44, false);
    EXPECT_EQ(show(a.mass), "22");
    EXPECT_EQ(show(a.volume), "11.2");

    // A formula that does not read: no moles, the typed mass stays.
    a = amountsFor(QStringLiteral("25"), 0, true);
    EXPECT_EQ(a.moles, 0);
    EXPECT_EQ(a.mass, 25);
    EXPECT_EQ(amountsFor(QStringLiteral("3"), 0, false).mass, 0);

    // What does not read, or would give a result that is not finite,
    // counts as 0.
    for (const char* typed : {"lots", "inf", "nan", "0x10", "1.2.3", "", "1e400", "1e308"}) {
        a = amountsFor(QString::fromLatin1(typed), 250, false);
        EXPECT_EQ(a.amount, 0) << typed;
        EXPECT_EQ(a.mass, 0) << typed;
        EXPECT_EQ(a.particles, 0) << typed;
    }
    EXPECT_EQ(amountsFor(QStringLiteral("-2e3"), 250, false).amount, -2000);
    // As a person writes a number: either minus sign, thousands by commas.
    EXPECT_EQ(amountsFor(QString::fromUtf8("−5"), 250, true).amount, -5);
    EXPECT_EQ(amountsFor(QStringLiteral("1,000"), 250, true).amount, 1000);
}

TEST(FormulaReader, RandomTextsEndInAResultOrARefusal) {
    const QString alphabet = QString::fromUtf8("HCONaClCuSFeKkxo()[]0123456789·.*•₂₃ ");
    std::mt19937 rng(20261218);
    int read = 0, refused = 0;
    for (int i = 0; i < 10000; ++i) {
        const int length = int(rng() % 24);
        QString text;
        for (int k = 0; k < length; ++k) text += alphabet.at(qsizetype(rng() % alphabet.size()));
        try {
            const ElementCounts counts = parseFormula(text);
            for (const auto& entry : counts.entries()) EXPECT_GE(entry.second, 0) << text.toStdString();
            ++read;
        } catch (const ChemFormatError& e) {
            EXPECT_FALSE(e.sentence().isEmpty());
            ++refused;
        }
    }
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 100);
}

} // namespace
} // namespace qb::chem
