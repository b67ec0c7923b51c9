#include "quillbrook_desktop/screens/tools/organic/organic_model.h"
#include "quillbrook_desktop/screens/tools/organic/organic_question.h"

#include <gtest/gtest.h>

#include <optional>
#include <cmath>
#include <set>
#include <tuple>

namespace qb::organic {
namespace {

using S = OrganicSeries;


std::string str(const Molecule& m) { return m.name().toStdString() + " / " + m.condensed().toStdString(); }

TEST(OrganicSeries, TextsKeepTheirSigns) {
    EXPECT_EQ(seriesTexts(S::alkyne).general, QStringLiteral("C_{n}H_{2n") + QChar(0x2212) + QStringLiteral("2}"));
    EXPECT_EQ(seriesTexts(S::alkane).group, QStringLiteral("only C") + QChar(0x2013) + QStringLiteral("C single bonds"));
    EXPECT_EQ(seriesTexts(S::alkanol).group, QString(QChar(0x2013)) + QStringLiteral("OH (hydroxyl)"));
    EXPECT_EQ(seriesTexts(S::acid).plural, QStringLiteral("Alkanoic acids"));
    EXPECT_EQ(seriesFromKey(QStringLiteral("haloalkane")), S::haloalkane);
    EXPECT_FALSE(seriesFromKey(QStringLiteral("Alkanes")).has_value());
}

TEST(OrganicSub, Counts) {
    EXPECT_EQ(organicSub(0), QStringLiteral("₀"));
    EXPECT_EQ(organicSub(1), QString());
    EXPECT_EQ(organicSub(2), QStringLiteral("₂"));
    EXPECT_EQ(organicSub(12), QStringLiteral("₁₂"));
}

TEST(Molecule, NamesFormulasAndClasses) {
    struct Row {
        Molecule m;
        const char* name;
        bool reversed;
        const char* formula;
        const char* condensed;
        const char* cls;  // nullptr: not an alcohol
    };
    const Molecule dibromo{S::haloalkane, 2, 1, {}, {1, 2}, QStringLiteral("Br")};
    const std::vector<Row> rows{
        {molecule(S::alkane, 4, 1, {2}), "2-methylbutane", false, "C₅H₁₂", "CH₃CH(CH₃)CH₂CH₃", nullptr},
        {molecule(S::alkane, 4, 1, {3}), "2-methylbutane", true, "C₅H₁₂", "CH₃CH₂CH(CH₃)CH₃", nullptr},
        {molecule(S::alkane, 4, 1, {3, 2}), "2,3-dimethylbutane", false, "C₆H₁₄", "CH₃CH(CH₃)CH(CH₃)CH₃", nullptr},
        {molecule(S::alkane, 3, 1, {2, 2}), "2,2-dimethylpropane", false, "C₅H₁₂", "CH₃C(CH₃)₂CH₃", nullptr},
        {molecule(S::alkane, 6, 1, {3, 5}), "2,4-dimethylhexane", true, "C₈H₁₈", "CH₃CH₂CH(CH₃)CH₂CH(CH₃)CH₃", nullptr},
        {molecule(S::alkene, 4, 3), "but-1-ene", true, "C₄H₈", "CH₃CH₂CH=CH₂", nullptr},
        {molecule(S::alkene, 3, 2), "propene", true, "C₃H₆", "CH₃CH=CH₂", nullptr},
        {molecule(S::alkene, 6, 3, {2}), "2-methylhex-3-ene", false, "C₇H₁₄", "CH₃CH(CH₃)CH=CHCH₂CH₃", nullptr},
        {molecule(S::alkyne, 2, 1), "ethyne", false, "C₂H₂", "CH≡CH", nullptr},
        {molecule(S::alkanol, 2, 2), "ethanol", true, "C₂H₆O", "CH₃CH₂OH", "primary"},
        {molecule(S::alkanol, 4, 4), "butan-1-ol", true, "C₄H₁₀O", "CH₃CH₂CH₂CH₂OH", "primary"},
        {molecule(S::alkanol, 5, 3, {4}), "2-methylpentan-3-ol", true, "C₆H₁₄O", "CH₃CH₂CH(OH)CH(CH₃)CH₃", "secondary"},
        {molecule(S::alkanol, 3, 2, {2}), "2-methylpropan-2-ol", false, "C₄H₁₀O", "CH₃C(CH₃)(OH)CH₃", "tertiary"},
        {molecule(S::acid, 1, 1), "methanoic acid", false, "CH₂O₂", "HCOOH", nullptr},
        {molecule(S::acid, 4, 1, {3}), "3-methylbutanoic acid", false, "C₅H₁₀O₂", "CH₃CH(CH₃)CH₂COOH", nullptr},
        {molecule(S::haloalkane, 2, 2), "chloroethane", true, "C₂H₅Cl", "CH₃CH₂Cl", nullptr},
        {molecule(S::haloalkane, 4, 3, {2}), "2-chloro-3-methylbutane", true, "C₅H₁₁Cl", "CH₃CH(CH₃)CHClCH₃", nullptr},
        {molecule(S::haloalkane, 5, 2, {4}), "2-chloro-4-methylpentane", false, "C₆H₁₃Cl", "CH₃CHClCH₂CH(CH₃)CH₃", nullptr},
        {dibromo, "1,2-dibromoethane", false, "C₂H₄Br₂", "CH₂BrCH₂Br", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.m.name(), QString::fromUtf8(r.name));
        EXPECT_EQ(r.m.reversed(), r.reversed);
        EXPECT_EQ(r.m.formula(), QString::fromUtf8(r.formula));
        EXPECT_EQ(r.m.condensed(), QString::fromUtf8(r.condensed));
        EXPECT_EQ(r.m.alcoholClass(), r.cls ? std::optional<QString>(QString::fromUtf8(r.cls)) : std::nullopt);
        EXPECT_TRUE(r.m.valid()) << r.m.problem().value_or(QString()).toStdString();
    }
    EXPECT_EQ(molecule(S::alkanol, 1, 1).alcoholClass(), QStringLiteral("primary")) << "methanol";
    EXPECT_EQ(molecule(S::alkanol, 1, 1).condensed(), QStringLiteral("CH₃OH"));
}

TEST(Molecule, ProblemsInTheOrderOfTheChecks) {
    const std::vector<std::pair<Molecule, QString>> cases{
        {molecule(S::alkene, 1, 1), QStringLiteral("A double or triple bond needs at least two carbons.")},
        {molecule(S::alkene, 4, 4),
         QStringLiteral("The multiple bond joins carbon 4 to the next: it must start on carbons 1 to 3.")},
        {molecule(S::alkanol, 3, 4), QStringLiteral("The chain has only 3 carbons.")},
        {molecule(S::alkanol, 1, 2), QStringLiteral("The chain has only 1 carbon.")},
        {molecule(S::alkane, 2, 1, {2}), QStringLiteral("A chain of 2 carbons has no room for a branch: a methyl group "
                                                   "would only make the chain longer.")},
        {molecule(S::alkane, 4, 1, {1}), QStringLiteral("A methyl group on carbon 1 would only make the chain longer: put "
                                                   "branches on carbons 2 to 3.")},
        {molecule(S::alkane, 4, 1, {4}), QStringLiteral("A methyl group on carbon 4 would only make the chain longer: put "
                                                   "branches on carbons 2 to 3.")},
        {molecule(S::alkyne, 3, 1, {2}), QStringLiteral("Carbon 2 would need more than four bonds: carbon forms only four.")},
        {molecule(S::alkane, 3, 1, {2, 2, 2}),
         QStringLiteral("Carbon 2 would need more than four bonds: carbon forms only four.")},
        // The multiple bond is checked before the branches.
        {molecule(S::alkene, 1, 1, {2}), QStringLiteral("A double or triple bond needs at least two carbons.")},
    };
    for (const auto& [m, text] : cases) {
        EXPECT_EQ(m.problem(), text) << str(m);
        EXPECT_FALSE(m.valid());
        // Every member still answers for a molecule that cannot exist.
        EXPECT_FALSE(m.formula().isEmpty());
        EXPECT_FALSE(m.name().isEmpty());
    }
    const Molecule ignoresPosition = molecule(S::alkane, 4, 7, {2});
    EXPECT_FALSE(ignoresPosition.problem().has_value());
    EXPECT_EQ(ignoresPosition.name(), QStringLiteral("2-methylbutane"));
}

TEST(Molecule, SymmetricalMoleculesReadTheSameBothWays) {
    for (const Molecule& m : {molecule(S::alkene, 4, 2), molecule(S::alkane, 4, 1, {2, 3}), molecule(S::alkanol, 5, 3)}) {
        EXPECT_EQ(m.nameNumbered(false), m.nameNumbered(true)) << str(m);
        EXPECT_FALSE(m.reversed());
    }
    EXPECT_EQ(molecule(S::alkene, 4, 2).name(), QStringLiteral("but-2-ene"));
    // The wrong end, as the naming questions offer it.
    EXPECT_EQ(molecule(S::alkane, 4, 1, {2}).nameNumbered(true), QStringLiteral("3-methylbutane"));
}

TEST(Molecule, OutsideTheTablesNothingIsReadPastThem) {
    EXPECT_EQ(molecule(S::alkane, 11, 1).name(), QStringLiteral("ane"));
    EXPECT_EQ(molecule(S::alkane, 0, 1).name(), QStringLiteral("ane"));
    const Molecule five = molecule(S::alkane, 8, 1, {2, 3, 4, 5, 6});
    EXPECT_EQ(five.name(), QStringLiteral("2,3,4,5,6-methyloctane"));
}

TEST(OrganicTables, EveryMoleculeCanExist) {
    for (const IsomerSet& set : isomerSets()) {
        ASSERT_FALSE(set.members.isEmpty());
        for (const Molecule& m : set.members) {
            EXPECT_TRUE(m.valid()) << set.id.toStdString() << ' ' << str(m);
            EXPECT_EQ(m.formula(), set.formula()) << set.id.toStdString() << ": isomers share one formula";
        }
    }
    for (const OrganicReaction& r : organicReactions()) {
        for (const Molecule& m : r.reactants + r.products) EXPECT_TRUE(m.valid()) << r.id.toStdString();
        EXPECT_EQ(r.need.has_value(), r.needFor.has_value()) << r.id.toStdString();
    }
    for (const Molecule& m : namingList() + alcoholsList()) EXPECT_TRUE(m.valid()) << str(m);
    EXPECT_EQ(isomerSets().size(), 6u);
    EXPECT_EQ(organicReactions().size(), 13u);
    EXPECT_EQ(isomerSet(QStringLiteral("pentanes"))->formula(), QStringLiteral("C₅H₁₂"));
    EXPECT_EQ(isomerSet(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(organicReaction(QStringLiteral("bromine"))->products.front().name(), QStringLiteral("1,2-dibromoethane"));
    EXPECT_EQ(organicReaction(QStringLiteral("cracking"))->products.size(), 2);
}

TEST(OrganicTables, Headlines) {
    const auto reaction = [](const char* id) { return *organicReaction(QString::fromLatin1(id)); };
    EXPECT_EQ(observationHeadline(reaction("bromine")), QStringLiteral("Reddish-brown → colourless"));
    EXPECT_EQ(observationHeadline(reaction("combustion")), QStringLiteral("A clean blue flame"));
    EXPECT_EQ(observationHeadline(reaction("hydrogen")), QStringLiteral("Nothing to see"));
    EXPECT_EQ(conditionsHeadline(reaction("combustion")), QStringLiteral("Oxygen, and a flame to light it"));
    for (const char* id : {"bromine", "permanganate", "sodium", "carbonate"})
        EXPECT_EQ(conditionsHeadline(reaction(id)), QStringLiteral("No special conditions")) << id;
    EXPECT_EQ(alcoholLine(QStringLiteral("secondary")),
              QStringLiteral("The carbon with the –OH is joined to two other carbons."));
    EXPECT_EQ(alcoholLine(std::nullopt), QString());
}

// ---- layout ----

const Atom* atomAt(const MoleculeLayout& l, QPoint p) {
    for (const Atom& a : l.atoms)
        if (a.point == p) return &a;
    return nullptr;
}

QString labelAt(const MoleculeLayout& l, int x, int y) {
    const Atom* a = atomAt(l, QPoint(x, y));
    return a ? a->label : QStringLiteral("-");
}

TEST(MoleculeLayout, AtomsOnTheGrid) {
    const MoleculeLayout methane = layoutMolecule(molecule(S::alkane, 1, 1));
    ASSERT_EQ(methane.atoms.size(), 5);
    EXPECT_EQ(methane.atoms.front(), (Atom{QStringLiteral("C"), QPoint(0, 0), 1}));
    for (const QPoint p : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)}) EXPECT_EQ(labelAt(methane, p.x(), p.y()), "H");

    // Triple-bonded carbons keep their hydrogens on the chain line.
    const MoleculeLayout ethyne = layoutMolecule(molecule(S::alkyne, 2, 1));
    EXPECT_EQ(labelAt(ethyne, -1, 0), "H");
    EXPECT_EQ(labelAt(ethyne, 2, 0), "H");
    EXPECT_EQ(ethyne.bonds.front().order, 3);
    const MoleculeLayout propyne = layoutMolecule(molecule(S::alkyne, 3, 1));
    EXPECT_EQ(labelAt(propyne, -1, 0), "H");
    EXPECT_EQ(labelAt(propyne, 1, -1), "-") << "carbon 2 of propyne has no hydrogen";
    EXPECT_EQ(labelAt(propyne, 2, -1), "H");

    const MoleculeLayout ethanol = layoutMolecule(molecule(S::alkanol, 2, 2));
    EXPECT_EQ(labelAt(ethanol, 2, 0), "O");
    EXPECT_EQ(labelAt(ethanol, 3, 0), "H");
    for (const QPoint p : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0)}) EXPECT_EQ(labelAt(ethanol, p.x(), p.y()), "H");

    const MoleculeLayout propan2ol = layoutMolecule(molecule(S::alkanol, 3, 2));
    EXPECT_EQ(labelAt(propan2ol, 1, 1), "O");
    EXPECT_EQ(labelAt(propan2ol, 1, 2), "H");

    const MoleculeLayout methanoic = layoutMolecule(molecule(S::acid, 1, 1));
    EXPECT_EQ(labelAt(methanoic, 0, -1), "O");
    EXPECT_EQ(labelAt(methanoic, 1, 0), "O");
    EXPECT_EQ(labelAt(methanoic, 2, 0), "H");
    EXPECT_EQ(labelAt(methanoic, -1, 0), "H");
    EXPECT_EQ(methanoic.bonds.front(), (Bond{QPoint(0, 0), QPoint(0, -1), 2}));

    const MoleculeLayout ethanoic = layoutMolecule(molecule(S::acid, 2, 1));
    EXPECT_EQ(labelAt(ethanoic, 0, -1), "O");
    EXPECT_EQ(labelAt(ethanoic, -1, 0), "O");
    EXPECT_EQ(labelAt(ethanoic, -2, 0), "H");
    for (const QPoint p : {QPoint(1, -1), QPoint(1, 1), QPoint(2, 0)}) EXPECT_EQ(labelAt(ethanoic, p.x(), p.y()), "H");

    const MoleculeLayout dimethyl = layoutMolecule(molecule(S::alkane, 3, 1, {2, 2}));
    EXPECT_EQ(labelAt(dimethyl, 1, -1), "CH₃");
    EXPECT_EQ(labelAt(dimethyl, 1, 1), "CH₃");

    // A molecule named from the right carries 4, 3, 2, 1 left to right.
    const Molecule fromRight = molecule(S::alkane, 4, 1, {3});
    QList<int> locants;
    for (const Atom& a : layoutMolecule(fromRight).atoms)
        if (a.number > 0) locants.append(shownLocant(fromRight, a.number));
    EXPECT_EQ(locants, (QList<int>{4, 3, 2, 1}));
    EXPECT_EQ(shownLocant(molecule(S::alkane, 4, 1, {2}), 1), 1);

    // An end halogen continues the chain; a middle one hangs below.
    EXPECT_EQ(labelAt(layoutMolecule(molecule(S::haloalkane, 3, 1)), -1, 0), "Cl");
    EXPECT_EQ(labelAt(layoutMolecule(molecule(S::haloalkane, 3, 2)), 1, 1), "Cl");
}

TEST(MoleculeLayout, EveryAtomHasItsOwnPointAndEveryBondAnAtomAtEachEnd) {
    QList<Molecule> all = namingList() + alcoholsList();
    for (const IsomerSet& s : isomerSets()) all += s.members;
    for (const OrganicReaction& r : organicReactions()) all += r.reactants + r.products;
    for (const Molecule& m : all) {
        const MoleculeLayout l = layoutMolecule(m);
        SCOPED_TRACE(str(m));
        std::set<std::pair<int, int>> seen;
        for (const Atom& a : l.atoms) seen.insert({a.point.x(), a.point.y()});
        EXPECT_EQ(qsizetype(seen.size()), l.atoms.size()) << "two atoms on one point";
        int h = 0;
        for (const Atom& a : l.atoms) h += a.label == QStringLiteral("H") ? 1 : a.label == QStringLiteral("CH₃") ? 3 : 0;
        EXPECT_EQ(h, m.hydrogens());
        for (const Bond& b : l.bonds) {
            EXPECT_NE(atomAt(l, b.from), nullptr);
            EXPECT_NE(atomAt(l, b.to), nullptr);
        }
    }
}

#ifdef NDEBUG
TEST(MoleculeLayout, AMoleculeThatCannotExistIsNotLaidOut) {
    const MoleculeLayout l = layoutMolecule(molecule(S::alkane, 3, 1, {2, 2, 2}));
    EXPECT_TRUE(l.atoms.isEmpty());
    EXPECT_TRUE(l.bonds.isEmpty());
}
#endif

} // namespace
} // namespace qb::organic

namespace qb::organic {
namespace {

TEST(OrganicDrawings, IsomerGridsReactionBandsTubeAndFlame) {
    const std::vector<std::tuple<int, int, int>> grids{{2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 3, 2}, {0, 0, 0}};
    for (const auto& [n, columns, rows] : grids) {
        EXPECT_EQ(isomerGrid(n).columns, columns) << n;
        EXPECT_EQ(isomerGrid(n).rows, rows) << n;
    }
    const auto reaction = [](const char* id) { return *organicReaction(QString::fromLatin1(id)); };
    // Reactants only, with a flame beside them.
    const ReactionBands burning = reactionBands(reaction("combustion"), 1000, 500);
    EXPECT_EQ(burning.reactants, QRectF(0, 0, 660, 300));
    EXPECT_TRUE(burning.products.isEmpty());
    EXPECT_FALSE(burning.arrowX.has_value());
    EXPECT_EQ(burning.apparatus, QRectF(QPointF(670, 0), QPointF(1000, 500)));
    // Products only.
    const ReactionBands fermenting = reactionBands(reaction("fermentation"), 1000, 500);
    EXPECT_EQ(fermenting.products, QRectF(QPointF(0, 100), QPointF(660, 400)));
    EXPECT_TRUE(fermenting.reactants.isEmpty());
    // Both, with the arrow between; no apparatus uses the whole width.
    const ReactionBands bromine = reactionBands(reaction("bromine"), 1000, 530);
    EXPECT_EQ(bromine.reactants, QRectF(0, 0, 660, 250));
    EXPECT_EQ(bromine.products, QRectF(QPointF(0, 280), QPointF(660, 530)));
    EXPECT_EQ(bromine.arrowX, 330);
    EXPECT_EQ(reactionBands(reaction("cracking"), 1000, 530).products.width(), 1000);

    EXPECT_EQ(tubeColour(reaction("bromine"), 0), 0xFFC2410Cu);
    EXPECT_EQ(tubeColour(reaction("bromine"), 1), 0xFFF8FAFCu);
    EXPECT_EQ(tubeColour(reaction("bromine"), 7), 0xFFF8FAFCu) << "clamped";
    EXPECT_EQ(tubeColour(reaction("bromine"), std::nan("")), 0xFFC2410Cu);
    EXPECT_DOUBLE_EQ(flameHeight(0), 42);
    EXPECT_DOUBLE_EQ(flameHeight(1), 120);
}

} // namespace
} // namespace qb::organic
