#include "quillbrook_desktop/screens/tools/elements.h"

#include <gtest/gtest.h>

#include <cmath>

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
    for (int i = 0; i < 10; ++i) {
        const FamilyLook& look = familyLook(Family(i));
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

} // namespace
} // namespace qb
