#include "quillbrook_desktop/screens/tools/script_text.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(ScriptMarkup, markupRewritesRunsOfScriptCharacters) {
    const struct {
        const char* text;
        const char* markup;
    } cases[] = {
        {"CaCl₂(s) → Ca²⁺(aq) + 2Cl⁻(aq)", "CaCl_{2}(s) → Ca^{2+}(aq) + 2Cl^{\u2212}(aq)"},
        {"NH₄⁺ present (NH₃ given off)", "NH_{4}^{+} present (NH_{3} given off)"},
        {"H₂SO₄", "H_{2}SO_{4}"},
        {"10⁻¹²", "10^{\u221212}"},
        {"x⁰¹²³⁴⁵⁶⁷⁸⁹", "x^{0123456789}"},
        {"₀₁₂₃₄₅₆₇₈₉", "_{0123456789}"},
        {"no scripts here, x^{2} stays", "no scripts here, x^{2} stays"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(scriptMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.markup)) << c.text;
}

TEST(ScriptMarkup, superscriptWritesDigitsAndSigns) {
    EXPECT_EQ(superscript(2), QStringLiteral("²"));
    EXPECT_EQ(superscript(-2), QStringLiteral("⁻²"));
    EXPECT_EQ(superscript(u"3+"), QStringLiteral("³⁺"));
    EXPECT_EQ(superscript(u"\u22122n"), QStringLiteral("\u2212²n"));  // the typographic minus and letters stay
    EXPECT_EQ(sup(-12), QStringLiteral("⁻¹²"));
    EXPECT_EQ(sup(0), QStringLiteral("⁰"));
    EXPECT_EQ(sup(1234567890), QStringLiteral("¹²³⁴⁵⁶⁷⁸⁹⁰"));
}

} // namespace
} // namespace qb
