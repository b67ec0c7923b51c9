#include "quillbrook_desktop/screens/tools/periodic/periodic_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::periodic {
namespace {

const ElementInfo& el(const char* symbol) { return *ElementInfo::bySymbol().value(QString::fromLatin1(symbol)); }

QStringList lit(std::optional<Family> filter, const QString& search) {
    QStringList symbols;
    for (const ElementInfo& e : ElementInfo::all())
        if (matches(e, filter, search)) symbols << e.symbol;
    return symbols;
}

TEST(PeriodicSearch, MatchesBySymbolNameStartOrNumber) {
    EXPECT_EQ(lit({}, QStringLiteral("s")), (QStringList{"Na", "Si", "S", "Sc", "Se", "Sr", "Ag", "Sm", "Sg"}));
    EXPECT_EQ(lit({}, QStringLiteral(" 11 ")), QStringList{"Na"});
    EXPECT_EQ(lit({}, QStringLiteral("NA")), QStringList{"Na"});
    EXPECT_EQ(lit({}, QStringLiteral("sodium")), QStringList{"Na"});
    EXPECT_EQ(lit({}, QStringLiteral("c")).size(), 12);
    EXPECT_TRUE(lit({}, QStringLiteral("xyz")).isEmpty());
    EXPECT_EQ(lit({}, QString()).size(), 118);
    EXPECT_EQ(lit(Family::halogen, QString()), (QStringList{"F", "Cl", "Br", "I", "At", "Ts"}));
    EXPECT_EQ(lit(Family::halogen, QStringLiteral("c")), QStringList{"Cl"});
    EXPECT_EQ(lit(Family::transition, QString()).size(), 38);
}

TEST(PeriodicSearch, TypingMovesTheSelectionOnlyWhenItMust) {
    const ElementInfo* na = &el("Na");
    EXPECT_EQ(selectionAfterSearch(na, {}, QStringLiteral("s")), na) << "sodium is among the nine";
    EXPECT_EQ(selectionAfterSearch(na, {}, QStringLiteral("c")), &el("C")) << "the first of the twelve";
    EXPECT_EQ(selectionAfterSearch(na, {}, QStringLiteral("xyz")), na);
    EXPECT_EQ(selectionAfterSearch(na, {}, QStringLiteral("11")), na);
    EXPECT_EQ(selectionAfterSearch(na, {}, QStringLiteral("fe")), &el("Fe"));
    EXPECT_EQ(selectionAfterSearch(na, {}, QStringLiteral("  ")), na) << "blank: nothing new";
    EXPECT_EQ(selectionAfterSearch(na, Family::halogen, QString()), na);
}

TEST(PeriodicSearch, TheLabFindsByNumberSymbolNameOrAStartOfThree) {
    for (const char* text : {"11", "Na", "na", "Sodium", "sod", " SODIUM "}) EXPECT_EQ(findElement(QString::fromLatin1(text)), &el("Na")) << text;
    for (const char* text : {"so", "Zz", "", "0", "119", "-1", "xyz"}) EXPECT_EQ(findElement(QString::fromLatin1(text)), nullptr) << text;
    EXPECT_EQ(findElement(QStringLiteral("c")), &el("C"));
    EXPECT_EQ(findElement(QStringLiteral("118")), &el("Og"));
}

TEST(PeriodicSearch, TheLitReading) {
    EXPECT_EQ(litText({}, QStringLiteral("s")), "every element");
    EXPECT_EQ(litText(Family::halogen, QString()), "F, Cl, Br, I, At, Ts");
    EXPECT_EQ(litText(Family::noble, QStringLiteral("xyz")), "");
}

TEST(PeriodicGrid, CellsAndPlaceholders) {
    EXPECT_EQ(cellSize(900, 475), 50);
    EXPECT_EQ(cellSize(900, 2000), 50);
    EXPECT_EQ(cellSize(899, 475), 49);
    EXPECT_EQ(cellSize(900, 474), 49);
    EXPECT_TRUE(largeCells(50));
    EXPECT_FALSE(largeCells(49));
    EXPECT_EQ(cellSize(0, 0), 0);
    EXPECT_EQ(cellSize(17, 400), 0);
    EXPECT_EQ(cellSize(NAN, 400), 0);

    EXPECT_EQ(cellRect(el("H"), 50), QRectF(0, 0, 50, 50));
    EXPECT_EQ(cellRect(el("He"), 50), QRectF(850, 0, 50, 50));
    EXPECT_EQ(cellRect(el("La"), 50), QRectF(100, 375, 50, 50)) << "row 8, half a cell below the main table";
    EXPECT_EQ(cellRect(el("Ac"), 50), QRectF(100, 425, 50, 50));
    EXPECT_EQ(cellRect(el("Hf"), 50), QRectF(150, 250, 50, 50));
    const auto holders = placeholders(50);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].rect, QRectF(100, 250, 50, 50));
    EXPECT_EQ(holders[0].text, "57\u201371");
    EXPECT_EQ(holders[1].rect, QRectF(100, 300, 50, 50));
    EXPECT_EQ(holders[1].text, "89\u2013103");
    EXPECT_EQ(legendRect(50), QRectF(110, 2, 480, 145));
}

TEST(PeriodicColours, ThreeColourings) {
    const FamilyLook& alkali = familyLook(Family::alkali);
    EXPECT_EQ(coloursOf(el("Na"), QStringLiteral("family")), (Colours{alkali.fill, alkali.ink}));
    EXPECT_EQ(coloursOf(el("Fe"), QStringLiteral("block")), (Colours{0xFFDCE8FF, 0xFF1D3A8A}));
    EXPECT_EQ(coloursOf(el("He"), QStringLiteral("block")), (Colours{0xFFFFDCDC, 0xFFB42318})) << "helium is s-block";
    EXPECT_EQ(coloursOf(el("Br"), QStringLiteral("state")), (Colours{0xFFD6ECFF, 0xFF0B5CAD}));
    EXPECT_EQ(coloursOf(el("Og"), QStringLiteral("state")), (Colours{0xFFF7F8FD, 0xFF8A92C9}));
    EXPECT_EQ(familyFromKey(QStringLiteral("halogen")), Family::halogen);
    EXPECT_EQ(familyFromKey(QStringLiteral("all")), std::nullopt);
    for (Family f : families()) EXPECT_EQ(familyFromKey(familyKey(f)), f);
}

QString factOf(const ElementInfo& e, const char* label) {
    for (const Fact& f : facts(e))
        if (f.label == QLatin1String(label)) return f.value;
    return QStringLiteral("<none>");
}

TEST(PeriodicFacts, Sodium) {
    const std::pair<const char*, const char*> expected[] = {
        {"Relative atomic mass", "22.990  (exams use 23)"},
        {"Group", "1 (Group I)"},
        {"Period", "3"},
        {"Block", "s-block"},
        {"Electron configuration", "1s\u00B2 2s\u00B2 2p\u2076 3s\u00B9"},
        {"Short form", "[Ne] 3s\u00B9"},
        {"Electrons per shell", "2, 8, 1"},
        {"Common valency", "1"},
        {"Electronegativity", "0.93 (Pauling)"},
        {"At room temperature", "Solid"},
        {"Protons and electrons", "11 each, in a neutral atom"},
    };
    const std::vector<Fact> shown = facts(el("Na"));
    ASSERT_EQ(shown.size(), std::size(expected)) << "no Radioactive fact";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].label, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(shown[i].value, QString::fromUtf8(expected[i].second));
    }
}

TEST(PeriodicFacts, TheEdgesOfTheTable) {
    EXPECT_EQ(factOf(el("H"), "Short form"), "<none>");
    EXPECT_EQ(factOf(el("He"), "Short form"), "<none>");
    EXPECT_EQ(factOf(el("He"), "Electronegativity"), "<none>");
    EXPECT_EQ(factOf(el("He"), "Common valency"), "0");
    EXPECT_EQ(factOf(el("He"), "Block"), "s-block");
    EXPECT_EQ(factOf(el("He"), "Group"), "18 (Group 0)");
    EXPECT_EQ(factOf(el("Fe"), "Group"), "8");
    EXPECT_EQ(factOf(el("Cl"), "Relative atomic mass"), "35.45  (exams use 35.5)");
    EXPECT_EQ(factOf(el("Ca"), "Electronegativity"), "1.0 (Pauling)");
    EXPECT_EQ(factOf(el("Tc"), "Relative atomic mass"), "[98]  (exams use 98)");
    EXPECT_EQ(factOf(el("Tc"), "Radioactive"), "Yes: it has no stable isotope");
    EXPECT_EQ(factOf(el("Pm"), "Relative atomic mass"), "[145]");
    EXPECT_EQ(factOf(el("Pm"), "Radioactive"), "Yes: it has no stable isotope");
    EXPECT_EQ(factOf(el("Bi"), "Radioactive"), "<none>");
    EXPECT_EQ(factOf(el("Po"), "Radioactive"), "Yes: it has no stable isotope");
    const ElementInfo& og = el("Og");
    EXPECT_EQ(factOf(og, "Relative atomic mass"), "Not set: only a few atoms have ever been made");
    EXPECT_TRUE(factOf(og, "Electron configuration").endsWith(" (predicted)"));
    EXPECT_EQ(factOf(og, "Common valency"), "<none>");
    EXPECT_EQ(factOf(og, "At room temperature"), "Not known: never seen in bulk");
    EXPECT_EQ(factOf(og, "Radioactive"), "Yes: only a few atoms have ever been made, and they decay quickly");
    EXPECT_EQ(factOf(el("La"), "Group"), "Lanthanides, in the f-block");
    EXPECT_EQ(factOf(el("La"), "Period"), "6");
    EXPECT_EQ(factOf(el("La"), "Block"), "f-block");
    EXPECT_EQ(massText(el("Cl"), QStringLiteral(" "), QStringLiteral("not set")), "35.45 (exams use 35.5)");
    EXPECT_EQ(massText(og, QStringLiteral(" "), QStringLiteral("not set")), "not set");
}

TEST(PeriodicFacts, ExamMassesAreWrittenAsStored) {
    const QString gap = QStringLiteral(" ");
    EXPECT_EQ(massText(el("Rb"), gap, {}), "85.468 (exams use 85.5)");
    EXPECT_EQ(massText(el("U"), gap, {}), "238.03 (exams use 238)");
    EXPECT_EQ(massText(el("Pt"), gap, {}), "195.08 (exams use 195)");
    EXPECT_EQ(massText(el("Os"), gap, {}), "190.23") << "no exam mass";
}

TEST(ShellsLayout, RingsFromThirtyTwoToSixPixelsInsideTheHalfHeight) {
    const ShellsLayout h = shellsLayout(el("H"), 300, 190, 0);
    ASSERT_TRUE(h.drawn);
    ASSERT_EQ(h.rings.size(), 1u);
    EXPECT_DOUBLE_EQ(h.rings[0].radius, 32);
    EXPECT_TRUE(h.rings[0].outer);
    ASSERT_EQ(h.rings[0].electrons.size(), 1u);
    EXPECT_NEAR(h.rings[0].electrons[0].y(), 95 - 32, 1e-9) << "the first electron at the top";

    const ShellsLayout ra = shellsLayout(el("Ra"), 300, 190, 0.25);
    ASSERT_EQ(ra.rings.size(), 7u);
    EXPECT_DOUBLE_EQ(ra.rings.front().radius, 32);
    EXPECT_DOUBLE_EQ(ra.rings.back().radius, 89);
    EXPECT_DOUBLE_EQ(ra.rings[1].radius - ra.rings[0].radius, 9.5);
    EXPECT_DOUBLE_EQ(ra.rings[3].dot, 2.6) << "32 electrons: small dots";
    EXPECT_DOUBLE_EQ(ra.rings[0].dot, 3.6);

    // Neighbouring shells turn in opposite directions.
    const ShellsLayout na = shellsLayout(el("Na"), 300, 190, 0.1);
    const auto angle = [&](const ShellRing& r) {
        const QPointF d = r.electrons[0] - na.centre;
        return std::atan2(d.y(), d.x()) + M_PI / 2;
    };
    EXPECT_NEAR(angle(na.rings[0]), 0.1 * 2 * M_PI, 1e-9);
    EXPECT_NEAR(angle(na.rings[1]), -0.1 / 1.6 * 2 * M_PI, 1e-9);

    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60), QSizeF(NAN, 190)})
        EXPECT_FALSE(shellsLayout(el("Ra"), size.width(), size.height(), 0).drawn);
    const ShellsLayout tall = shellsLayout(el("Ra"), 180, 900, NAN);
    for (const ShellRing& r : tall.rings)
        for (const QPointF& e : r.electrons) EXPECT_TRUE(std::isfinite(e.x()) && std::isfinite(e.y()));
}

} // namespace
} // namespace qb::periodic
