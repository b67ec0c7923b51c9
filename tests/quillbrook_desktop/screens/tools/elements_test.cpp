#include "quillbrook_desktop/screens/tools/elements.h"

#include <gtest/gtest.h>

#include <QPair>
#include <QSet>

#include <array>
#include <cmath>
#include <optional>

namespace qb {
namespace {

const ElementInfo& element(int z) { return ElementInfo::all().at(std::size_t(z - 1)); }

TEST(ElementInfo, tableHoldsTheHundredAndEighteenElements) {
    const auto& all = ElementInfo::all();
    ASSERT_EQ(all.size(), 118u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].z, int(i + 1));

    const ElementInfo& h = element(1);
    EXPECT_EQ(h.symbol, QStringLiteral("H"));
    EXPECT_EQ(h.name, QStringLiteral("Hydrogen"));
    EXPECT_EQ(h.mass, QStringLiteral("1.008"));
    EXPECT_EQ(h.state, QStringLiteral("g"));
    EXPECT_EQ(h.family, Family::nonmetal);

    EXPECT_EQ(element(43).mass, QStringLiteral("[98]"));
    EXPECT_EQ(element(26).mass, QStringLiteral("55.845"));
    EXPECT_EQ(element(32).mass, QStringLiteral("72.630"));  // trailing zero as printed
    EXPECT_EQ(element(13).name, QStringLiteral("Aluminium"));
    EXPECT_EQ(element(16).name, QStringLiteral("Sulphur"));
    EXPECT_EQ(element(55).name, QStringLiteral("Caesium"));
    EXPECT_EQ(element(103).mass, QStringLiteral("[266]"));
    for (int z = 104; z <= 118; ++z) {
        EXPECT_TRUE(element(z).mass.isEmpty()) << z;
        EXPECT_EQ(element(z).state, QStringLiteral("?")) << z;
    }
    QStringList liquids;
    for (const ElementInfo& e : all) {
        if (e.state == QLatin1StringView("l")) liquids << e.symbol;
    }
    EXPECT_EQ(liquids, (QStringList{QStringLiteral("Br"), QStringLiteral("Hg")}));
}

TEST(ElementInfo, familiesHaveTheirMembers) {
    int counts[10] = {};
    for (const ElementInfo& e : ElementInfo::all()) ++counts[int(e.family)];
    // alkali, alkaline, transition, post, metalloid, nonmetal, halogen, noble, lanthanide, actinide
    const int expected[10] = {6, 6, 38, 12, 6, 7, 6, 7, 15, 15};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(counts[i], expected[i]) << i;
    EXPECT_EQ(element(112).family, Family::transition);
    EXPECT_EQ(element(117).family, Family::halogen);
    EXPECT_EQ(element(57).family, Family::lanthanide);
}

// WCAG relative luminance of an sRGB colour.
double luminance(quint32 argb) {
    auto channel = [](quint32 v) {
        const double c = double(v & 0xFF) / 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

TEST(Family, namesAndReadableColours) {
    EXPECT_EQ(familyLook(Family::post).plural, QStringLiteral("Other metals"));
    EXPECT_EQ(familyLook(Family::post).singular, QStringLiteral("Metal"));
    EXPECT_EQ(familyLook(Family::nonmetal).plural, QStringLiteral("Other non-metals"));
    EXPECT_EQ(familyLook(Family::alkaline).singular, QStringLiteral("Alkaline earth metal"));
    // Each family's pale fill and its ink, in the family order.
    const std::array<std::pair<QRgb, QRgb>, 10> colours{{{0xFFFFDCDC, 0xFFB42318}, {0xFFFFE6CC, 0xFFB54708},
                                                         {0xFFFFF2C2, 0xFF7A5300}, {0xFFDDF3E6, 0xFF05603A},
                                                         {0xFFD5F4F0, 0xFF0E6E64}, {0xFFDCE8FF, 0xFF1D3A8A},
                                                         {0xFFE9E2FF, 0xFF5A35C8}, {0xFFFFE0F0, 0xFFA0186A},
                                                         {0xFFDDF2FB, 0xFF0B6A8A}, {0xFFF1E6FF, 0xFF7E22CE}}};
    for (int i = 0; i < 10; ++i) {
        const FamilyLook& look = familyLook(Family(i));
        EXPECT_EQ(look.fill, colours[std::size_t(i)].first) << look.plural.toStdString();
        EXPECT_EQ(look.ink, colours[std::size_t(i)].second) << look.plural.toStdString();
        const double contrast = (luminance(look.fill) + 0.05) / (luminance(look.ink) + 0.05);
        EXPECT_GE(contrast, 4.5) << look.plural.toStdString();
        EXPECT_EQ(look.fill >> 24, 0xFFu);
        EXPECT_EQ(look.ink >> 24, 0xFFu);
    }
}

QString configText(const ElementInfo& e) {
    QStringList terms;
    for (const ElectronTerm& t : e.configuration()) {
        terms << QString::number(t.shell) + QLatin1Char(t.subshell) + QString::number(t.electrons);
    }
    return terms.join(u' ');
}

TEST(ElementInfo, configurationsAndShells) {
    const struct {
        int z;
        const char* configuration;
        std::vector<int> shells;
    } cases[] = {
        {1, "1s1", {1}},
        {19, "1s2 2s2 2p6 3s2 3p6 4s1", {2, 8, 8, 1}},
        {26, "1s2 2s2 2p6 3s2 3p6 3d6 4s2", {2, 8, 14, 2}},  // 3d sorted before 4s
        {24, "1s2 2s2 2p6 3s2 3p6 3d5 4s1", {2, 8, 13, 1}},
        {29, "1s2 2s2 2p6 3s2 3p6 3d10 4s1", {2, 8, 18, 1}},
        {46, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10", {2, 8, 18, 18}},
        {57, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 5d1 6s2", {2, 8, 18, 18, 9, 2}},
        {103, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 4f14 5s2 5p6 5d10 5f14 6s2 6p6 7s2 7p1",
         {2, 8, 18, 32, 32, 8, 3}},
        {118, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 4f14 5s2 5p6 5d10 5f14 6s2 6p6 6d10 7s2 7p6",
         {2, 8, 18, 32, 32, 18, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(configText(element(c.z)), QString::fromLatin1(c.configuration)) << c.z;
        EXPECT_EQ(element(c.z).shells(), c.shells) << c.z;
    }
    // Every configuration holds all of the element's electrons.
    for (const ElementInfo& e : ElementInfo::all()) {
        int total = 0;
        for (const int n : e.shells()) total += n;
        EXPECT_EQ(total, e.z) << e.symbol.toStdString();
    }
}

TEST(ElementInfo, bySymbolMatchesExactly) {
    const auto& map = ElementInfo::bySymbol();
    EXPECT_EQ(map.size(), 118);
    ASSERT_NE(map.value(QStringLiteral("Fe")), nullptr);
    EXPECT_EQ(map.value(QStringLiteral("Fe"))->z, 26);
    EXPECT_EQ(map.value(QStringLiteral("fe")), nullptr);
    EXPECT_EQ(map.value(QStringLiteral("FE")), nullptr);
}

TEST(ElementProperties, DerivedFromTheAtomicNumberAndFamily) {
    const struct {
        const char* symbol;
        int row, col, period;
        std::optional<int> group;
        std::optional<QString> roman;
        const char* block;
        std::optional<QString> valency;
        std::optional<double> electronegativity;
    } cases[] = {
        {"H", 0, 0, 1, 1, "I", "s", "1", 2.2},
        {"He", 0, 17, 1, 18, "0", "s", "0", std::nullopt},
        {"B", 1, 12, 2, 13, "III", "p", "3", 2.04},
        {"Sc", 3, 2, 4, 3, std::nullopt, "d", "3", 1.36},
        {"La", 8, 2, 6, std::nullopt, std::nullopt, "f", "3", std::nullopt},
        {"Lu", 8, 16, 6, std::nullopt, std::nullopt, "f", "3", std::nullopt},
        {"Hf", 5, 3, 6, 4, std::nullopt, "d", std::nullopt, std::nullopt},
        {"Ac", 9, 2, 7, std::nullopt, std::nullopt, "f", std::nullopt, std::nullopt},
        {"Th", 9, 3, 7, std::nullopt, std::nullopt, "f", "4", std::nullopt},
        {"U", 9, 5, 7, std::nullopt, std::nullopt, "f", "4, 6", std::nullopt},
        {"Pb", 5, 13, 6, 14, "IV", "p", "2, 4", std::nullopt},
        {"Og", 6, 17, 7, 18, "0", "p", std::nullopt, std::nullopt},
        {"Kr", 3, 17, 4, 18, "0", "p", "0", 3.0},
    };
    for (const auto& c : cases) {
        const ElementInfo* e = ElementInfo::bySymbol().value(QString::fromUtf8(c.symbol));
        ASSERT_NE(e, nullptr) << c.symbol;
        EXPECT_EQ(e->row(), c.row) << c.symbol;
        EXPECT_EQ(e->col(), c.col) << c.symbol;
        EXPECT_EQ(e->period(), c.period) << c.symbol;
        EXPECT_EQ(e->group(), c.group) << c.symbol;
        EXPECT_EQ(e->romanGroup(), c.roman) << c.symbol;
        EXPECT_EQ(e->block(), QString::fromUtf8(c.block)) << c.symbol;
        EXPECT_EQ(e->valency(), c.valency) << c.symbol;
        EXPECT_EQ(e->electronegativity(), c.electronegativity) << c.symbol;
    }
}

TEST(ElementProperties, ConfigurationsAsText) {
    const auto bySymbol = [](const char* s) { return ElementInfo::bySymbol().value(QString::fromUtf8(s)); };
    EXPECT_EQ(bySymbol("Na")->configText(), QString::fromUtf8("1s² 2s² 2p⁶ 3s¹"));
    const struct {
        const char* symbol;
        const char* text;
    } cases[] = {
        {"H", "1s¹"},  {"He", "1s²"}, {"Na", "[Ne] 3s¹"}, {"Cr", "[Ar] 3d⁵ 4s¹"}, {"Pd", "[Kr] 4d¹⁰"},
        {"Ar", "[Ne] 3s² 3p⁶"},
    };
    for (const auto& c : cases) EXPECT_EQ(bySymbol(c.symbol)->shortConfig(), QString::fromUtf8(c.text)) << c.symbol;
    EXPECT_EQ(subscript(u"H2SO4"), QString::fromUtf8("H₂SO₄"));
    EXPECT_EQ(subscript(u"C6H12O6 (aq)"), QString::fromUtf8("C₆H₁₂O₆ (aq)"));
}

TEST(ElementProperties, EveryElementHasItsOwnPlaceAndIsFoundByNumber) {
    QSet<QPair<int, int>> places;
    for (const ElementInfo& e : ElementInfo::all()) {
        EXPECT_FALSE(places.contains({e.row(), e.col()})) << e.symbol.toStdString();
        places.insert({e.row(), e.col()});
        EXPECT_NE(e.row(), 7) << e.symbol.toStdString();
        EXPECT_EQ(ElementInfo::byZ().value(e.z), &e);
    }
    EXPECT_EQ(places.size(), 118);
    EXPECT_EQ(ElementInfo::byZ().value(119), nullptr);
}
} // namespace
} // namespace qb
