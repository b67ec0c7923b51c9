#include "quillbrook_desktop/screens/tools/atom/atom_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace qb::atom {
namespace {

TEST(AtomNumbers, ChargesIonsListsAndTwoDecimals) {
    EXPECT_EQ(chargeOf(0), "");
    EXPECT_EQ(chargeOf(1), "+");
    EXPECT_EQ(chargeOf(-1), "-");
    EXPECT_EQ(chargeOf(2), "2+");
    EXPECT_EQ(chargeOf(-3, QStringLiteral("\u2212")), "3\u2212");
    const std::pair<int, const char*> ions[] = {{1, "Na\u207A"}, {2, "Mg\u00B2\u207A"}, {3, "Al\u00B3\u207A"},
                                                {-1, "Cl\u207B"}, {-2, "O\u00B2\u207B"}, {-3, "N\u00B3\u207B"}};
    const char* symbols[] = {"Na", "Mg", "Al", "Cl", "O", "N"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ionOf(QString::fromLatin1(symbols[i]), ions[i].first), QString::fromUtf8(ions[i].second));

    EXPECT_EQ(listing({}), "");
    EXPECT_EQ(listing({"9"}), "9");
    EXPECT_EQ(listing({"35", "37"}), "35 and 37");
    EXPECT_EQ(listing({"32", "33", "34", "36"}), "32, 33, 34 and 36");

    const std::pair<double, const char*> twos[] = {{6.925, "6.93"}, {35.5, "35.5"}, {36.0, "36"},  {63.62, "63.62"},
                                                   {0.0, "0"},      {24.32, "24.32"}, {-1.005, "-1.01"}, {0.004, "0"}};
    for (const auto& [x, text] : twos) EXPECT_EQ(a2(x), text) << x;
    EXPECT_EQ(a2(std::nan("")), "\u2014");
}

TEST(AtomNumbers, RelativeAtomicMassCommonMassAndUsualCharge) {
    EXPECT_DOUBLE_EQ(*ram({{35, 75}, {37, 25}}), 35.5);
    EXPECT_DOUBLE_EQ(*ram({{35, 50}, {37, 50}}), 36);
    EXPECT_NEAR(*ram(isotopeRow("magnesium")->isotopes), 24.32, 1e-12);
    EXPECT_EQ(ram({{35, 0}, {37, 0}}), std::nullopt) << "no balance point without abundances";
    EXPECT_EQ(ram({}), std::nullopt);

    EXPECT_EQ(commonMass(6), 12);
    EXPECT_EQ(commonMass(17), 35);
    EXPECT_EQ(commonMass(19), 39);

    const std::pair<int, std::optional<int>> charges[] = {{1, 1},   {2, 0},  {3, 1},  {4, 2},   {5, std::nullopt},
                                                          {6, std::nullopt}, {7, -3}, {8, -2}, {9, -1}, {10, 0},
                                                          {13, 3},  {14, std::nullopt}, {17, -1}, {18, 0}, {20, 2}};
    for (const auto& [z, charge] : charges) EXPECT_EQ(usualCharge(z), charge) << z;

    EXPECT_TRUE(Atom::shellsFor(0).empty());
    EXPECT_EQ(Atom::shellsFor(19), (std::vector<int>{2, 8, 8, 1}));
    EXPECT_EQ(Atom::shellsFor(20), (std::vector<int>{2, 8, 8, 2}));
}

TEST(Atom, DescribesAtomsAndIons) {
    struct Case {
        Atom atom;
        const char* what;
        const char* charge;
        const char* chargeText;
        const char* shells;
    };
    const Case cases[] = {
        {{6, 6, 6}, "A neutral atom: Carbon-12", "0", "", "2, 4"},
        {{11, 12, 10}, "An ion: Na\u207A, the sodium ion", "+1", "+", "2, 8"},
        {{17, 18, 18}, "An ion: Cl\u207B, the chloride ion", "\u22121", "\u2212", "2, 8, 8"},
        {{3, 4, 4}, "An ion: Li\u207B, the lithium ion", "\u22121", "\u2212", "2, 2"},
        {{6, 6, 0}, "An ion: C\u2076\u207A, the carbon ion", "+6", "6+", "none"},
        {{8, 8, 10}, "An ion: O\u00B2\u207B, the oxide ion", "\u22122", "2\u2212", "2, 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.atom.what(), QString::fromUtf8(c.what));
        EXPECT_EQ(c.atom.signedText(), QString::fromUtf8(c.charge));
        EXPECT_EQ(c.atom.chargeText(), QString::fromUtf8(c.chargeText));
        EXPECT_EQ(c.atom.shellsText(), QString::fromUtf8(c.shells));
    }
    EXPECT_EQ(Atom({11, 12, 10}).what(false), QString::fromUtf8("an ion: Na\u207A, the sodium ion"));
    EXPECT_EQ(Atom({6, 6, 6}).what(false), "a neutral atom: Carbon-12");
    // Without electrons the sentences still speak of the element of the protons.
    EXPECT_EQ(Atom({6, 6, 0}).found(), Atom({6, 6, 6}).found());
    EXPECT_EQ(Atom({6, 6, 0}).tendency(), Atom({6, 6, 6}).tendency());
}

TEST(Atom, FoundInNature) {
    const std::pair<Atom, const char*> cases[] = {
        {{6, 6, 6}, "Carbon-12 is one of carbon's three natural isotopes, with mass numbers 12, 13 and 14."},
        {{1, 0, 1}, "Hydrogen-1 is one of hydrogen's three natural isotopes, with mass numbers 1, 2 and 3."},
        {{1, 2, 1}, "Hydrogen-3 is a natural isotope of hydrogen, and radioactive."},
        {{6, 8, 6}, "Carbon-14 is a natural isotope of carbon, and radioactive."},
        {{6, 9, 6}, "Carbon with 9 neutrons is not found in nature: its natural isotopes have mass numbers 12, 13 and 14."},
        {{4, 4, 4}, "Beryllium with 4 neutrons is not found in nature: its natural isotope has mass number 9."},
        {{1, 1, 1}, "Hydrogen-2 is one of hydrogen's three natural isotopes, with mass numbers 1, 2 and 3."},
        {{9, 10, 9}, "Fluorine-19 is the only natural isotope of fluorine."},
        {{20, 20, 20}, "Calcium-40 is one of calcium's six natural isotopes, with mass numbers 40, 42, 43, 44, 46 and 48."},
        {{2, 1, 2}, "Helium-3 is one of helium's two natural isotopes, with mass numbers 3 and 4."},
        {{3, 1, 3}, "Lithium with 1 neutron is not found in nature: its natural isotopes have mass numbers 6 and 7."},
    };
    for (const auto& [atom, sentence] : cases) EXPECT_EQ(atom.found(), QString::fromUtf8(sentence));
    EXPECT_TRUE(Atom({6, 8, 6}).natural());
    EXPECT_FALSE(Atom({6, 9, 6}).natural());
}

TEST(Atom, WhatItDoesWithItsOuterElectrons) {
    const std::pair<int, const char*> cases[] = {
        {1, "Hydrogen has 1 electron: it loses it to form H\u207A, or shares it in covalent bonds."},
        {5, "Boron has 3 outer electrons: it shares them in covalent bonds rather than forming ions."},
        {6, "Carbon has 4 outer electrons: it shares them in covalent bonds rather than forming ions."},
        {13, "Aluminium has 3 outer electrons: it loses them to form Al\u00B3\u207A, with the full shells of neon."},
        {18, "Argon's outer shell is full: it forms no ions and hardly reacts."},
        {17, "Chlorine has 7 outer electrons: it gains 1 to form Cl\u207B, with the full shells of argon."},
        {12, "Magnesium has 2 outer electrons: it loses them to form Mg\u00B2\u207A, with the full shells of neon."},
        {11, "Sodium has 1 outer electron: it loses it to form Na\u207A, with the full shells of neon."},
        {7, "Nitrogen has 5 outer electrons: it gains 3 to form N\u00B3\u207B, with the full shells of neon."},
    };
    for (const auto& [z, sentence] : cases) EXPECT_EQ(Atom({z, 0, z}).tendency(), QString::fromUtf8(sentence)) << z;
}

// Draws questions of one kind until `wanted` holds.
AtomQuestion questionWhere(int kind, const std::function<bool(const AtomQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        AtomQuestion q = AtomQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    ADD_FAILURE() << "no such question of kind " << kind;
    return {};
}

TEST(AtomQuestion, ShellsAreComparedExactly) {
    const AtomQuestion q = questionWhere(2, [](const AtomQuestion& q) { return q.z == 19; });
    EXPECT_EQ(q.expected, "2,8,8,1");
    EXPECT_EQ(q.answerText(), "2, 8, 8, 1");
    EXPECT_EQ(q.text, "Write the electron configuration (the electrons in each shell) of potassium, atomic number 19.");
    for (const char* right : {"2.8.8.1", "2 8 8 1", "2, 8, 8, 1", "(2,8,8,1)"}) EXPECT_TRUE(q.check(right)) << right;
    for (const char* wrong : {"2, 8, 8, 1, 0", "2881", "2, 8, 9", "", "two eight"}) EXPECT_FALSE(q.check(wrong)) << wrong;
}

TEST(AtomQuestion, NumbersAreRightWithinHalfAPercentAndAHundredth) {
    const AtomQuestion share = questionWhere(4, [](const AtomQuestion& q) { return q.expected == "75" && q.text.contains("35 and 37"); });
    EXPECT_EQ(share.answerText(), "75%");
    EXPECT_EQ(share.unit, "%");
    EXPECT_EQ(share.text, "An element has two isotopes, of mass numbers 35 and 37, and a relative atomic mass of 35.5. "
                          "What percentage of it is the isotope of mass 35?");
    EXPECT_EQ(share.working, (QStringList{QStringLiteral("Let x% have mass 35; the rest, (100 \u2212 x)%, mass 37."),
                                          QStringLiteral("35x + 37(100 \u2212 x) = 100 \u00D7 35.5 = 3550"),
                                          QStringLiteral("3700 \u2212 2x = 3550, so x = 75")}));
    // 0.5 % of 75 is 0.375, its edge included.
    for (const char* right : {"75", "75%", "74.7", "75.375", "74.625"}) EXPECT_TRUE(share.check(right)) << right;
    for (const char* wrong : {"74.5", "74.62", "75.38", "seventy-five", ""}) EXPECT_FALSE(share.check(wrong)) << wrong;

    // A whole-number answer of 6 is right within 0.03; of 1, within the 0.01 floor.
    const AtomQuestion neutrons = questionWhere(0, [](const AtomQuestion& q) { return q.expected == "6" && q.z == 6; });
    EXPECT_TRUE(neutrons.check("6"));
    EXPECT_TRUE(neutrons.check("6.03"));
    EXPECT_FALSE(neutrons.check("6.04"));
    EXPECT_FALSE(neutrons.check("5"));
    const AtomQuestion one = questionWhere(0, [](const AtomQuestion& q) { return q.expected == "1"; });
    EXPECT_TRUE(one.check("1.01"));
    EXPECT_FALSE(one.check("1.011"));
}

TEST(AtomQuestion, KindsReadAsWritten) {
    const AtomQuestion ion = questionWhere(1, [](const AtomQuestion& q) { return q.z == 11; });
    EXPECT_EQ(ion.text, QString::fromUtf8("How many electrons are there in the ion Na\u207A? (The atomic number of sodium is 11.)"));
    EXPECT_EQ(ion.working.value(1), QString::fromUtf8("A charge of + means 1 electron lost: 11 \u2212 1 = 10"));
    EXPECT_EQ(ion.expected, "10");
    const AtomQuestion oxide = questionWhere(1, [](const AtomQuestion& q) { return q.z == 8; });
    EXPECT_EQ(oxide.working.value(1), QString::fromUtf8("A charge of 2\u2212 means 2 electrons gained: 8 + 2 = 10"));

    const AtomQuestion lithium = questionWhere(3, [](const AtomQuestion& q) { return q.text.startsWith("Lithium"); });
    EXPECT_EQ(lithium.expected, "6.93");
    const AtomQuestion magnesium = questionWhere(3, [](const AtomQuestion& q) { return q.text.startsWith("Magnesium"); });
    EXPECT_EQ(magnesium.text, "Magnesium is made of 79% of mass number 24, 10% of mass number 25 and 11% of mass number 26. "
                              "Find its relative atomic mass.");
    EXPECT_EQ(magnesium.working.value(1), QString::fromUtf8("= (24 \u00D7 79 + 25 \u00D7 10 + 26 \u00D7 11) \u00F7 100"));
    EXPECT_EQ(magnesium.expected, "24.32");

    const AtomQuestion hydrogen = questionWhere(5, [](const AtomQuestion& q) { return q.z == 1; });
    EXPECT_EQ(hydrogen.text, "The electron configuration of a neutral atom is 1. What is the atomic number of the element?");
    EXPECT_EQ(hydrogen.working.value(0), "A neutral atom has as many protons as electrons: 1.");
    const AtomQuestion sodium = questionWhere(5, [](const AtomQuestion& q) { return q.z == 11; });
    EXPECT_EQ(sodium.working, (QStringList{"A neutral atom has as many protons as electrons: 2 + 8 + 1 = 11.",
                                           "Atomic number 11: sodium (Na)."}));
}

TEST(AtomQuestion, ANewQuestionIsNeverOfThePreviousKind) {
    SeededRandom rng(11);
    std::optional<int> previous;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const AtomQuestion q = AtomQuestion::random(rng, previous);
        if (previous) ASSERT_NE(q.kind, *previous);
        ASSERT_GE(q.z, 1);
        ASSERT_LE(q.z, 20);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace qb::atom
