#include "quillbrook/core/qbm/qbm_parser.h"
#include "quillbrook/core/qbm/tex_parser.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

struct TreeCase {
    const char* name;
    const char* markup;
    const char* tree;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class QbmTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(QbmTree, ParsesToTheExpectedTree) {
    const TreeCase& c = GetParam();
    const auto doc = parseQbm(QString::fromUtf8(c.markup));
    EXPECT_EQ(dumpQbm(*doc).toStdString(), std::string(c.tree));
}

INSTANTIATE_TEST_SUITE_P(
    Markup, QbmTree,
    ::testing::Values(
        TreeCase{"InlineMath", "Solve $x^2$ now", R"(p: "Solve " math{S[x ^ 2]} " now")"},
        TreeCase{"DisplayFraction", "$$\\frac{a}{b}$$", "p: dmath{frac[a / b]}"},
        TreeCase{"ChemistryEquation", "\\ce{H2SO4 -> 2H+ + SO4^2-}",
                 "p: ce{S[rm:H _ 2] rm:S S[rm:O _ 4] rel:→ 2 S[rm:H ^ rm:+] bin:+ rm:S S[rm:O ^ 2 rm:− _ 4]}"},
        TreeCase{"Underline", "++under++ and not", R"(p: u:"under" " and not")"},
        TreeCase{"UnpairedUnderlineStaysText", "C++ is a language", R"(p: "C++ is a language")"},
        TreeCase{"UnderlineAcrossEmphasis", "++a *b* c++", R"(p: u:"a " iu:"b" u:" c")"},
        TreeCase{"Blank", "The answer is {{blank}}.", R"(p: "The answer is " blank ".")"},
        TreeCase{"Picture", "![fig](asset:q1.png)", "p: img[fig](q1.png)"},
        TreeCase{"PictureOutsideAssets", "![map](http://x.org/a.png)", "p: img[map]()"},
        TreeCase{"PipeTable", "| A | B |\n|:--|--:|\n| 1 | $x$ |",
                 "table l,r\n  th: \"A\" | \"B\"\n  tr: \"1\" | math{x}"},
        TreeCase{"NestedList", "- one\n  1. two\n  2. three\n- four",
                 "ul\n  li\n    p: \"one\"\n    ol start=1\n      li\n        p: \"two\"\n      li\n        p: "
                 "\"three\"\n  li\n    p: \"four\""},
        TreeCase{"UnknownCommandIsRaw", "$\\unknowncommand$", R"(p: math{raw:"\unknowncommand"})"},
        TreeCase{"EmphasisAndBreak", "*It* and **bold**  \nnext", R"(p: i:"It" " and " b:"bold" br "next")"},
        TreeCase{"SoftBreakIsSpace", "one\ntwo", R"(p: "one two")"},
        TreeCase{"Quote", "> a passage\n> goes on", "quote\n  p: \"a passage goes on\""},
        TreeCase{"RawHtmlIsText", "<b>x</b>", R"(p: "<b>x</b>")"},
        TreeCase{"LinkIsText", "see [the book](http://x.org)", R"(p: "see the book")"},
        TreeCase{"ChemInsideMath", "$\\ce{H2O}$", "p: math{{S[rm:H _ 2] rm:O}}"},
        TreeCase{"UnderscoresInMathAreNotEmphasis", "$a_1 + b_1$ and *c*",
                 R"(p: math{S[a _ 1] bin:+ S[b _ 1]} " and " i:"c")"},
        TreeCase{"Entity", "a &amp; b &#8364;", R"(p: "a & b €")"},
        TreeCase{"DollarsOfMoneyAreText", "It costs $5 and $10 today.", R"(p: "It costs $5 and $10 today.")"},
        TreeCase{"SpacedDollarIsText", "a $ b $ c", R"(p: "a $ b $ c")"},
        TreeCase{"EscapedDollarIsText", "\\$x\\$", R"(p: "$x$")"},
        TreeCase{"MathBesideMoney", "Pay $5 when $x = 2$.", R"(p: "Pay $5 when " math{x rel:= 2} ".")"},
        TreeCase{"ChemInsideMathBesideText", "so $\\ce{H2O}$ and ++u++",
                 R"(p: "so " math{{S[rm:H _ 2] rm:O}} " and " u:"u")"},
        TreeCase{"TeacherDraft",
                 "*Read the passage.*\n\n> The rain fell.\n\n![Figure](asset:imp-q_1.png)\n\nWhat fell?",
                 "p: i:\"Read the passage.\"\nquote\n  p: \"The rain fell.\"\np: img[Figure](imp-q_1.png)\np: \"What "
                 "fell?\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QbmParser, EmptyOrBlankMarkupParsesToNothing) {
    for (const char* text : {"", "   ", "\n\n  \n", "---", " \t \n"}) {
        EXPECT_TRUE(parseQbm(QString::fromUtf8(text))->isEmpty()) << text;
    }
}

TEST(QbmParser, DeepNestingNeitherCrashesNorLosesText) {
    const auto quotes = parseQbm(QString(5000, '>') + " deep");
    EXPECT_TRUE(dumpQbm(*quotes).contains("\"deep\""));
    QString lists;
    for (int k = 0; k < 200; ++k) lists += QString(k * 2, ' ') + "- level\n";
    EXPECT_EQ(dumpQbm(*parseQbm(lists)).count("level"), 200);
    const auto braces = parseTex(QString(100000, '{') + "x" + QString(100000, '}'));
    EXPECT_FALSE(braces.empty());
    EXPECT_TRUE(dumpMath(braces).contains("raw:"));
}

TEST(QbmParser, SourceWithPrivateUseCharactersSurvives) {
    const QString text = QString("a") + QChar(0xE000) + QChar(0xE001) + "b ++x++";
    const auto doc = parseQbm(text);
    ASSERT_EQ(doc->blocks.size(), 1u);
    const auto& items = doc->blocks[0].inlines;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, QString("a") + QChar(0xE000) + QChar(0xE001) + "b ");
    EXPECT_EQ(items[1].style, unsigned(QbmStyle::Underline));
}

TEST(QbmParser, CacheReturnsTheSameDocumentForTheSameText) {
    QbmCache::instance().clear();
    const auto a = cachedQbm("Find $x$.");
    const auto b = cachedQbm(QString("Find $x$") + ".");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), cachedQbm("Find $y$.").get());
    EXPECT_EQ(QbmCache::instance().size(), 2);
}

TEST(QbmParser, CacheForgetsTheLeastRecentlyUsed) {
    QbmCache& cache = QbmCache::instance();
    cache.clear();
    const auto first = cachedQbm("first");
    for (int k = 0; k < cache.capacity(); ++k) cachedQbm(QString("filler %1").arg(k));
    EXPECT_EQ(cache.size(), cache.capacity());
    EXPECT_NE(cachedQbm("first").get(), first.get());
}

TEST(AssetKey, AcceptsOnlyLettersDigitsDotUnderscoreAndHyphen) {
    EXPECT_TRUE(isAssetKey(u"q1.png"));
    EXPECT_TRUE(isAssetKey(u"imp-Fig_2.jpg"));
    EXPECT_FALSE(isAssetKey(u""));
    EXPECT_FALSE(isAssetKey(u"dir/q1.png"));
    EXPECT_FALSE(isAssetKey(u"..\\q1.png"));
    EXPECT_FALSE(isAssetKey(u"q 1.png"));
    EXPECT_FALSE(isAssetKey(u"é.png"));
}

struct MathCase {
    const char* name;
    const char* tex;
    const char* tree;
};

void PrintTo(const MathCase& c, std::ostream* os) { *os << c.name; }

class TexTree : public ::testing::TestWithParam<MathCase> {};

TEST_P(TexTree, ParsesToTheExpectedNodes) {
    EXPECT_EQ(dumpMath(parseTex(QString::fromUtf8(GetParam().tex))).toStdString(), std::string(GetParam().tree));
}

INSTANTIATE_TEST_SUITE_P(
    Tex, TexTree,
    ::testing::Values(
        MathCase{"Operators", "a \\times b \\div c \\pm d \\cdot e", "a bin:× b bin:÷ c bin:± d bin:⋅ e"},
        MathCase{"Relations", "x \\le y \\ge z \\ne w \\approx v \\to u \\rightarrow t",
                 "x rel:≤ y rel:≥ z rel:≠ w rel:≈ v rel:→ u rel:→ t"},
        MathCase{"Greek", "\\alpha + \\Omega", "α bin:+ rm:Ω"},
        MathCase{"BothScripts", "x_1^2", "S[x ^ 2 _ 1]"},
        MathCase{"ScriptTakesOneDigit", "x^23", "S[x ^ 2] 3"},
        MathCase{"GroupScript", "e^{-x}", "S[e ^ bin:− x]"},
        MathCase{"Prime", "f'(x)", "S[f ^ rm:′] open:( x close:)"},
        MathCase{"Number", "3.14r", "3.14 r"},
        MathCase{"RootWithIndex", "\\sqrt[3]{8}", "sqrt[8 ; 3]"},
        MathCase{"Root", "\\sqrt{x+1}", "sqrt[x bin:+ 1]"},
        MathCase{"FracOfSingleTokens", "\\frac12", "frac[1 / 2]"},
        MathCase{"LeftRight", "\\left( \\frac{a}{b} \\right]", "fenced((,])[frac[a / b]]"},
        MathCase{"LeftWithoutRight", "\\left\\{ x", "fenced({,)[x]"},
        MathCase{"Text", "v = 5\\text{ m/s}", "v rel:= 5 text:\" m/s\""},
        MathCase{"Mathrm", "\\mathrm{d}x", "{rm:d} x"},
        MathCase{"OverlineVecDegree", "\\overline{AB} \\vec{v} 30\\degree",
                 "overline[A B] vec[v] 30 rm:°"},
        MathCase{"Infinity", "n \\to \\infty", "n rel:→ rm:∞"},
        MathCase{"Matrix", "\\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix}", "matrix((,))[1 , 2 ; 3 , 4]"},
        MathCase{"PlainMatrixTrailingRowBreak", "\\begin{matrix} a \\\\ b \\\\ \\end{matrix}", "matrix(,)[a ; b]"},
        MathCase{"UnknownEnvironment", "\\begin{align} x \\end{align} y", "raw:\"\\begin{align} x \\end{align}\" y"},
        MathCase{"UnknownWithArgument", "\\mathbb{R} x", "raw:\"\\mathbb{R}\" x"},
        MathCase{"MissingArgument", "\\frac{a}", "raw:\"\\frac{a}\""},
        MathCase{"StrayBrace", "a } b", "a raw:\"}\" b"},
        MathCase{"DanglingScript", "x^", "x raw:\"^\""},
        MathCase{"Spacing", "a\\,b\\quad c", "a space:0.167 b space:1 c"},
        MathCase{"UnaryMinusStaysBin", "-x", "bin:− x"},
        MathCase{"TypedSymbols", "2×3 ≤ π", "2 bin:× 3 rel:≤ π"},
        MathCase{"RightWithoutLeft", "x \\right)", "x raw:\"\\right\" close:)"},
        MathCase{"ScriptAfterThinSpace", "25\\,^{o}C", "25 space:0.167 S[ ^ o] C"},
        MathCase{"ScriptAfterTie", "a~^2", "a space:0.333 S[ ^ 2]"},
        MathCase{"SubscriptAfterQuad", "a\\quad_1", "a space:1 S[ _ 1]"}),
    [](const auto& info) { return std::string(info.param.name); });

class ChemTree : public ::testing::TestWithParam<MathCase> {};

TEST_P(ChemTree, ConvertsToTheExpectedNodes) {
    EXPECT_EQ(dumpMath(parseChem(QString::fromUtf8(GetParam().tex))).toStdString(), std::string(GetParam().tree));
}

INSTANTIATE_TEST_SUITE_P(
    Chemistry, ChemTree,
    ::testing::Values(
        MathCase{"Water", "H2O", "S[rm:H _ 2] rm:O"},
        MathCase{"Coefficient", "2Na", "2 rm:Na"},
        MathCase{"ChargeAfterSymbol", "OH-", "rm:O S[rm:H ^ rm:−]"},
        MathCase{"CaretCharge", "Fe^{3+}", "S[rm:Fe ^ 3 rm:+]"},
        MathCase{"Brackets", "Ca(OH)2", "rm:Ca open:( rm:O rm:H S[close:) _ 2]"},
        MathCase{"States", "NaCl(aq) + AgNO3(aq) -> AgCl(s) v",
                 "rm:Na rm:Cl text:\"(aq)\" bin:+ rm:Ag rm:N S[rm:O _ 3] text:\"(aq)\" rel:→ rm:Ag rm:Cl text:\"(s)\" "
                 "rm:↓"},
        MathCase{"Gas", "CaCO3 -> CaO + CO2 ^", "rm:Ca rm:C S[rm:O _ 3] rel:→ rm:Ca rm:O bin:+ rm:C S[rm:O _ 2] rm:↑"},
        MathCase{"Equilibrium", "N2 + 3H2 <=> 2NH3",
                 "S[rm:N _ 2] bin:+ 3 S[rm:H _ 2] rel:⇌ 2 rm:N S[rm:H _ 3]"},
        MathCase{"Reverse", "A <- B", "rm:A rel:← rm:B"},
        MathCase{"ChargeBeforeState", "Cu2+(aq)", "S[rm:Cu ^ rm:+ _ 2] text:\"(aq)\""},
        MathCase{"Electron", "e-", "S[rm:e ^ rm:−]"},
        MathCase{"SpeciesSideBySide", "A B", "rm:A space:0.25 rm:B"},
        MathCase{"ChargeAfterTheSpaceBetweenSpecies", "A ^2", "rm:A space:0.25 S[ ^ 2]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qb
