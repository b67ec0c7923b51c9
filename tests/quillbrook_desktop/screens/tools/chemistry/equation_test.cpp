#include "quillbrook_desktop/screens/tools/chemistry/equation.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

namespace qb::chem {
namespace {

QString coefficientsOf(const QString& equation) {
    const Balanced b = balance(equation);
    QStringList out;
    for (const mpz_class& k : b.coefficients) out << QString::fromStdString(k.get_str());
    return out.join(QStringLiteral(", "));
}

QString equationRefusal(const QString& equation) {
    try {
        balance(equation);
    } catch (const ChemFormatError& e) {
        return e.sentence();
    }
    return QStringLiteral("<balanced>");
}

TEST(Balance, BalancesEveryKindOfEquation) {
    const struct {
        const char* equation;
        const char* coefficients;
    } rows[] = {
        // The tool's eight examples.
        {"Fe + O2 -> Fe2O3", "4, 3, 2"},
        {"C3H8 + O2 -> CO2 + H2O", "1, 5, 3, 4"},
        {"Al + H2SO4 -> Al2(SO4)3 + H2", "2, 3, 1, 3"},
        {"Ca(OH)2 + H3PO4 -> Ca3(PO4)2 + H2O", "3, 2, 1, 6"},
        {"NH3 + O2 -> NO + H2O", "4, 5, 4, 6"},
        {"Cu + HNO3 -> Cu(NO3)2 + NO + H2O", "3, 8, 3, 2, 4"},
        {"KMnO4 + HCl -> KCl + MnCl2 + H2O + Cl2", "2, 16, 2, 2, 8, 5"},
        {"MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O", "1, 5, 8, 1, 5, 4"},
        // Every arrow form.
        {"H2 + O2 --> H2O", "2, 1, 2"},
        {"H2 + O2 <=> H2O", "2, 1, 2"},
        {"H2 + O2 ⇌ H2O", "2, 1, 2"},
        {"H2 + O2 ⟶ H2O", "2, 1, 2"},
        {"H2 + O2 → H2O", "2, 1, 2"},
        {"H2 + O2 => H2O", "2, 1, 2"},
        {"H2 + O2 = H2O", "2, 1, 2"},
        {"H2 + O2 −> H2O", "2, 1, 2"},
        {"H2 + O2 –> H2O", "2, 1, 2"},
        // Typed coefficients, spaces and state symbols are ignored.
        {"2 H2(g) + O2(g) = 2H2O(l)", "2, 1, 2"},
        {"H2+O2=H2O", "2, 1, 2"},
        {"NaOH(AQ) + HCl(aq) -> NaCl(aq) + H2O(L)", "1, 1, 1, 1"},
        // Electrons and charges in every written form.
        {"Fe^2+ -> Fe^3+ + e^-", "1, 1, 1"},
        {"Fe²⁺ + Ce⁴⁺ -> Fe³⁺ + Ce³⁺", "1, 1, 1, 1"},
        {"Fe++ + Ce^{4+} -> Fe+++ + Ce^{3+}", "1, 1, 1, 1"},
        {"Cu^2+ + e- -> Cu", "1, 2, 1"},
        {"Na+ + Cl- -> NaCl", "1, 1, 1"},
        {"Na++Cl- -> NaCl", "1, 1, 1"},
        {"MnO4^{-} + Fe^+2 + H^+ -> Mn^2+ + Fe^+3 + H2O", "1, 5, 8, 1, 5, 4"},
        // Large and hydrated.
        {"C57H110O6 + O2 -> CO2 + H2O", "2, 163, 114, 110"},
        {"CuSO4.5H2O -> CuSO4 + H2O", "1, 1, 5"},
        {"Hf + O2 -> HfO2", "1, 1, 1"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(coefficientsOf(QString::fromUtf8(row.equation)), QString::fromLatin1(row.coefficients)) << row.equation;
}

TEST(Balance, RefusesWithTheFirstFaultsSentence) {
    const struct {
        const char* equation;
        const char* sentence;
    } rows[] = {
        {"H2 + O2", "Put an arrow (-> or =) between the two sides"},
        {"H2 -> O2 -> H2O", "Use only one arrow"},
        {"H2 + -> H2O", "A substance is missing: look for a + with nothing after it"},
        {"+ H2 -> H2", "A substance is missing: look for a + with nothing after it"},
        {"H2 + + O2 -> H2O", "A substance is missing: look for a + with nothing after it"},
        {"H2 + 2 -> H2", "A substance is missing: look for two + signs together"},
        {"H2 + (aq) -> H2", "A substance is missing: look for two + signs together"},
        {"Fe^3 -> Fe", "\"^3\" is not a charge: write it like ^2+ or ^-"},
        {"Fe^x -> Fe", "\"^x\" is not a charge: write it like ^2+ or ^-"},
        {"^2+ -> Fe", "\"^2+\" has a charge but no formula"},
        {"Xx -> H2", "\"Xx\" is not an element this tool knows"},
        // Refusals of the left side come before those of the right.
        {"Xx -> Yy", "\"Xx\" is not an element this tool knows"},
        {" -> H2O", "Each side needs at least one substance"},
        {"H2O -> ", "Each side needs at least one substance"},
        {"NaCl -> Na + Cl2 + H2O", "Hydrogen (H) is on the right but not on the left"},
        {"NaCl + H2O -> Na + Cl2", "Hydrogen (H) is on the left but not on the right"},
        {"Fe^2+ -> Fe^3+", "This cannot be balanced: check the formulas"},
        {"H2O -> H2O2", "This cannot be balanced: check the formulas"},
        {"H2 + O2 -> H2O + H2O2",
         "This balances in more than one way: it may be two reactions in one. Check the formulas, or split it"},
        {"NaOH + HCl -> NaCl + H2O + Cl2", "Cl2 takes no part: check it belongs in this equation"},
        {"H2 + O2 = H2O + e", "e takes no part: check it belongs in this equation"},
        {"Fe3+ + e- -> Fe2+", "e seems to be on the wrong side"},
        {"H2O2 + O2 -> H2O", "O2 seems to be on the wrong side"},
        {"H2O -> H2O2 + O2", "H2O and H2O2 seem to be on the wrong side"},
        {"H2 -> H12345678901234567890", "A number in this formula is too large"},
        {"H2^99999999999999999999+ -> H2", "A number in this formula is too large"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(equationRefusal(QString::fromUtf8(row.equation)), QString::fromUtf8(row.sentence)) << row.equation;
}

TEST(Balance, RowsMatrixSidesAndTheAlgebra) {
    const Balanced rust = balance(QStringLiteral("Fe + O2 -> Fe2O3"));
    EXPECT_EQ(rust.rows, QStringList({"Fe", "O"}));
    EXPECT_EQ(rust.matrix, (std::vector<std::vector<std::int64_t>>{{1, 0, -2}, {0, 2, -3}}));
    EXPECT_EQ(rust.equations(), QStringList({"Fe: a = 2c", "O: 2b = 3c"}));
    EXPECT_EQ(rust.sides(0), std::make_pair(mpz_class(4), mpz_class(4)));
    EXPECT_EQ(rust.text(), QString::fromUtf8("4Fe + 3O₂ → 2Fe₂O₃"));

    EXPECT_EQ(balance(QStringLiteral("Ca(OH)2 + H3PO4 -> Ca3(PO4)2 + H2O")).rows, QStringList({"Ca", "O", "H", "P"}));

    const Balanced ionic = balance(QStringLiteral("MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O"));
    EXPECT_EQ(ionic.rows, QStringList({"Mn", "O", "Fe", "H", "charge"}));
    EXPECT_EQ(ionic.equations().back(), QString::fromUtf8("Charge: −a + 2b + c = 2d + 3e"));
    EXPECT_EQ(ionic.sides(4), std::make_pair(mpz_class(17), mpz_class(17)));
    EXPECT_EQ(ionic.text(), QString::fromUtf8("MnO₄⁻ + 5Fe²⁺ + 8H⁺ → Mn²⁺ + 5Fe³⁺ + 4H₂O"));

    // A side without the element is "0"; a negative side total keeps its sign.
    const Balanced electrons = balance(QStringLiteral("Cu^2+ + 2e- -> Cu"));
    EXPECT_EQ(electrons.equations(), QStringList({"Cu: a = c", QString::fromUtf8("Charge: 2a − b = 0")}));
    const Balanced reduced = balance(QStringLiteral("Cl2 + e -> Cl-"));
    EXPECT_EQ(reduced.sides(1), std::make_pair(mpz_class(-2), mpz_class(-2)));
}

TEST(Balance, SplittingASide) {
    const struct {
        const char* side;
        QStringList parts;
    } rows[] = {
        {"Na+ + Cl-", {"Na+", "Cl-"}},
        {"H2+O2", {"H2", "O2"}},
        {"Na++Cl-", {"Na+", "Cl-"}},
        {"Fe^3+ + e^-", {"Fe^3+", "e^-"}},
        // A "+" straight after a charge and before a space is one more
        // charge sign, so nothing separates the two.
        {"Fe^{3+}+ e", {"Fe^{3+}+ e"}},
        {"Fe^{3+} + e", {"Fe^{3+}", "e"}},
        {"Fe^+3 + e", {"Fe^+3", "e"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& row : rows) EXPECT_EQ(splitSide(QString::fromUtf8(row.side)), row.parts) << row.side;
}

TEST(Balance, SpeciesAndTheirDisplay) {
    const struct {
        const char* text;
        const char* formula;
        std::int64_t charge;
        const char* pretty;
    } rows[] = {
        {"Fe^3+", "Fe", 3, "Fe³⁺"},
        {"Fe3+", "Fe3", 1, "Fe₃⁺"},
        {"Fe++", "Fe", 2, "Fe²⁺"},
        {"O--", "O", -2, "O²⁻"},
        {"SO4^2-", "SO4", -2, "SO₄²⁻"},
        {"SO4²⁻", "SO4", -2, "SO₄²⁻"},
        {"Fe^-2", "Fe", -2, "Fe²⁻"},
        {"e-", "e", -1, "e⁻"},
        {"e^+", "e", -1, "e⁻"},
        {"2H2O(l)", "H2O", 0, "H₂O"},
        {"CuSO4.5H2O", "CuSO4.5H2O", 0, "CuSO₄·5H₂O"},
        {"CuSO4*10H2O", "CuSO4*10H2O", 0, "CuSO₄·10H₂O"},
        {"Al2(SO4)3", "Al2(SO4)3", 0, "Al₂(SO₄)₃"},
        {"K4[Fe(CN)6]", "K4[Fe(CN)6]", 0, "K₄[Fe(CN)₆]"},
    };
    for (const auto& row : rows) {
        const Species s = Species::parse(QString::fromUtf8(row.text));
        EXPECT_EQ(s.formula, QString::fromLatin1(row.formula)) << row.text;
        EXPECT_EQ(s.charge, row.charge) << row.text;
        EXPECT_EQ(s.pretty(), QString::fromUtf8(row.pretty)) << row.text;
    }
    EXPECT_EQ(chargeText(0), "");
    EXPECT_EQ(chargeText(-1), QString::fromUtf8("⁻"));
    EXPECT_EQ(chargeText(3), QString::fromUtf8("³⁺"));
}

TEST(Species, StateSymbolsGoInAnyCaseAndTheDisplayNeverWritesOne) {
    // "(S)" is the solid state, never sulphur in brackets.
    const struct {
        const char* equation;
        const char* coefficients;
        QStringList rows;
    } equations[] = {
        {"Zn(S) + HCl(AQ) -> ZnCl2(AQ) + H2(G)", "1, 2, 1, 1", {"Zn", "H", "Cl"}},
        {"CaCO3(S) -> CaO(S) + CO2(G)", "1, 1, 1", {"Ca", "C", "O"}},
        {"S8(s) + O2(g) -> SO2(l)", "1, 8, 8", {"S", "O"}},
    };
    for (const auto& row : equations) {
        SCOPED_TRACE(row.equation);
        EXPECT_EQ(equationRefusal(QString::fromUtf8(row.equation)), "<balanced>");
        EXPECT_EQ(coefficientsOf(QString::fromUtf8(row.equation)), QString::fromLatin1(row.coefficients));
        EXPECT_EQ(balance(QString::fromUtf8(row.equation)).rows, row.rows);
    }
    EXPECT_THROW(Species::parse(QStringLiteral("(S)")), ChemFormatError);

    // Sulphur typed in brackets with spaces inside is sulphur; its display
    // form, typed again, is the same substance and no state symbol.
    const struct {
        const char* text;
        const char* pretty;
        int sulphur;
    } substances[] = {
        {"( S )", "[S]", 1},   {"Fe( S )2", "Fe[S]₂", 2}, {"(S )", "[S]", 1},     {"S8(s)", "S₈", 8},
        {"Zn(S)", "Zn", 0},    {"NaCl(Aq)", "NaCl", 0},   {"Fe^3+(aQ)", "Fe³⁺", 0}, {"2H2O(L)", "H₂O", 0},
        {"(NH4)2S", "(NH₄)₂S", 1}, {"K4[Fe(CN)6]", "K₄[Fe(CN)₆]", 0}, {"SO4^2-", "SO₄²⁻", 1}, {"e-", "e⁻", 0},
    };
    const QRegularExpression stateSymbol(QStringLiteral("\\((aq|s|l|g)\\)"), QRegularExpression::CaseInsensitiveOption);
    for (const auto& row : substances) {
        SCOPED_TRACE(row.text);
        Species first;
        ASSERT_NO_THROW(first = Species::parse(QString::fromUtf8(row.text)));
        EXPECT_EQ(first.pretty(), QString::fromUtf8(row.pretty));
        EXPECT_EQ(first.counts.count(QStringLiteral("S")), row.sulphur);
        EXPECT_FALSE(first.pretty().contains(stateSymbol));
        Species again;
        ASSERT_NO_THROW(again = Species::parse(first.pretty())) << first.pretty().toStdString();
        EXPECT_EQ(again.counts, first.counts);
        EXPECT_EQ(again.charge, first.charge);
        EXPECT_EQ(again.pretty(), first.pretty());
    }
}

TEST(NullVector, ExactAndInLowestTerms) {
    // x − 2z = 0 and 2y − 3z = 0: the free column is the last.
    const auto x = nullVector({{1, 0, -2}, {0, 2, -3}}, 3);
    EXPECT_EQ(x, (std::vector<mpz_class>{4, 3, 2}));
    // Coefficients beyond 64 bits stay exact.
    const std::int64_t big = 4'000'000'007;
    const auto y = nullVector({{big, -(big - 2)}}, 2);
    EXPECT_EQ(y, (std::vector<mpz_class>{big - 2, big}));
    // Two rows and three columns: the zero matrix leaves three free columns.
    EXPECT_THROW(nullVector({{0, 0, 0}}, 3), ChemFormatError);
}

TEST(Balance, LettersAndTheLimitOfSubstances) {
    EXPECT_EQ(substanceLetter(0), "a");
    EXPECT_EQ(substanceLetter(25), "z");
    EXPECT_EQ(substanceLetter(26), QString::fromUtf8("a₁"));
    EXPECT_EQ(substanceLetter(27), QString::fromUtf8("b₁"));
    EXPECT_EQ(substanceLetter(52), QString::fromUtf8("a₂"));

    // n − 1 elements combining into one compound: n substances, one way.
    const auto combine = [](int n) {
        QStringList left;
        QString compound;
        for (int i = 0; i + 1 < n; ++i) {
            left << massRows()[std::size_t(i)].symbol;
            compound += massRows()[std::size_t(i)].symbol;
        }
        return left.join(QStringLiteral(" + ")) + QStringLiteral(" -> ") + compound;
    };
    const Balanced forty = balance(combine(40));
    EXPECT_EQ(forty.coefficients, std::vector<mpz_class>(40, 1));
    EXPECT_EQ(equationRefusal(combine(41)), "This equation has too many substances for this tool");

    // Past "z" the algebra letters go on with subscripts.
    const QStringList lines = balance(combine(28)).equations();
    EXPECT_EQ(lines.front(), QString::fromUtf8("H: a = b₁"));
    EXPECT_EQ(lines.back(), QString::fromUtf8("Co: a₁ = b₁"));
}

TEST(Balance, RandomTextsEndInAResultOrARefusal) {
    const QString alphabet = QString::fromUtf8("HCONaFe()2345+-^ {}e=>²⁺⁻");
    std::mt19937 rng(1812);
    for (int i = 0; i < 10000; ++i) {
        const int length = int(rng() % 30);
        QString text;
        for (int k = 0; k < length; ++k) text += alphabet.at(qsizetype(rng() % alphabet.size()));
        try {
            const Balanced b = balance(text);
            for (int row = 0; row < b.rows.size(); ++row) EXPECT_EQ(b.sides(row).first, b.sides(row).second);
        } catch (const ChemFormatError& e) {
            EXPECT_FALSE(e.sentence().isEmpty()) << text.toStdString();
        }
    }
}

} // namespace
} // namespace qb::chem
