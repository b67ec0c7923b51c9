#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qb::organic {

// The six homologous series school chemistry meets, in the order of the
// series chips and the lab's options.
enum class OrganicSeries { alkane, alkene, alkyne, alkanol, acid, haloalkane };

inline constexpr std::array<OrganicSeries, 6> kSeries{OrganicSeries::alkane, OrganicSeries::alkene,
                                                      OrganicSeries::alkyne, OrganicSeries::alkanol,
                                                      OrganicSeries::acid,   OrganicSeries::haloalkane};

// The texts shown for a series. `general` holds "_{…}" lowered-text markup.
struct SeriesTexts {
    QString key;      // the lab option: "alkane" … "haloalkane"
    QString plural;   // the series' title
    QString noun;     // one member, lower case
    QString general;  // the general formula
    QString group;    // the functional group
    QString about;    // one or two sentences
};
const SeriesTexts& seriesTexts(OrganicSeries series);
std::optional<OrganicSeries> seriesFromKey(const QString& key);

// The subscript text of a count: empty for 1, otherwise each decimal digit
// as its Unicode subscript (0 gives "₀", 12 gives "₁₂").
QString organicSub(int n);

// One open-chain molecule: an unbranched main chain numbered 1 … chain from
// the left, methyl branches and, for a haloalkane, halogen atoms. Anything
// may be stored; `problem` says whether it can exist. Every answer is
// computed from the fields on each call.
struct Molecule {
    OrganicSeries series = OrganicSeries::alkane;
    int chain = 1;
    // First carbon of an alkene's or alkyne's multiple bond; carbon of an
    // alkanol's –OH; carbon of a haloalkane's single halogen. Alkanes and
    // acids ignore it.
    int position = 1;
    QList<int> methyls{};   // the carbon of each methyl branch
    QList<int> halogens{};  // haloalkane: the carbon of each halogen; empty: one on `position`
    QString halogen = QStringLiteral("Cl");

    // The order (1, 2 or 3) of the bond from carbon i to carbon i + 1.
    int bondOrder(int i) const;
    // Hydrogens on main-chain carbon i; negative for an over-bonded carbon.
    int hOn(int i) const;
    // The halogen carbons in effect.
    QList<int> halo() const;
    int carbons() const;
    int hydrogens() const;
    QString formula() const;
    QString condensed() const;
    // Whether numbering from the right-hand end gives the lowest locants.
    bool reversed() const;
    QString nameNumbered(bool fromRight) const;
    QString name() const;
    // Why the molecule cannot exist; none when it can.
    std::optional<QString> problem() const;
    bool valid() const { return !problem().has_value(); }
    // "primary", "secondary" or "tertiary" for an alkanol; none otherwise.
    std::optional<QString> alcoholClass() const;

    bool operator==(const Molecule&) const = default;
};

// A molecule without halogen positions, its halogen "Cl".
Molecule molecule(OrganicSeries series, int chain, int position, QList<int> methyls = {});

// The stem of a chain length ("meth" … "dec"); empty outside 1 … 10.
QString chainStem(int chain);

// A laid-out molecule on a square grid: one bond is 1 long, y grows
// downwards, carbon i of the main chain at (i − 1, 0).
struct Atom {
    QString label;   // "C", "H", "O", the halogen, or "CH₃" for a methyl
    QPoint point;
    int number = 0;  // a main-chain carbon's number, 0 for any other atom
    bool operator==(const Atom&) const = default;
};
struct Bond {
    QPoint from;
    QPoint to;
    int order = 1;
    bool operator==(const Bond&) const = default;
};
struct MoleculeLayout {
    QList<Atom> atoms;
    QList<Bond> bonds;
};

// The displayed formula's atoms and bonds, in the order added. A molecule
// with a problem gives empty lists (and asserts in debug builds).
MoleculeLayout layoutMolecule(const Molecule& molecule);
// The locant shown beside main-chain carbon `number` (1 … chain, left to
// right as drawn): numbered from the right-hand end when the name is.
int shownLocant(const Molecule& molecule, int number);

// A fixed set of structural isomers of one molecular formula.
struct IsomerSet {
    QString id;    // the lab option
    QString name;  // the chip label
    QList<Molecule> members;
    QString note;

    // The first member's formula (no set is empty).
    QString formula() const { return members.front().formula(); }
};
const std::vector<IsomerSet>& isomerSets();
const IsomerSet* isomerSet(const QString& id);

// A fixed reaction of the series, with what the drawing and the questions
// read. Colours are ARGB.
struct OrganicReaction {
    QString id;
    QString name;
    QString equation;  // may hold "_{…}" markup
    QString type;      // lower case, as a practice option
    QString typeLabel;
    QString conditions;
    QString observation;
    std::optional<QString> need;
    std::optional<QString> needFor;
    QList<Molecule> reactants;
    QList<Molecule> products;
    std::optional<std::uint32_t> colourBefore;
    std::optional<std::uint32_t> colourAfter;
    std::optional<QString> change;
    bool bubbles = false;
    bool flame = false;
};
const std::vector<OrganicReaction>& organicReactions();
const OrganicReaction* organicReaction(const QString& id);

// The text's first character upper-cased, the rest unchanged.
QString firstUpper(const QString& text);
// The reactions panel's headlines: the change under the tube (first letter
// upper-cased), else the observation up to its first ":", ";" or "."; and
// the need (first letter upper-cased) or "No special conditions".
QString observationHeadline(const OrganicReaction& reaction);
QString conditionsHeadline(const OrganicReaction& reaction);
// "The carbon with the –OH is joined to …" for an alcohol class; empty for none.
QString alcoholLine(const std::optional<QString>& alcoholClass);

} // namespace qb::organic

namespace qb::organic {

// ---- the drawings' geometry (sizes in pixels, y downwards) ----

// The isomer cards' grid for n members: n columns up to 2, then 2, then 3.
struct Grid {
    int columns = 0;
    int rows = 0;
};
Grid isomerGrid(int members);

// Where a reaction's molecules go in a W × H drawing: the reactants' and
// products' bands (empty when not drawn), the arrow between them (when both
// are drawn), and the apparatus beside them (empty without a tube or flame).
struct ReactionBands {
    QRectF reactants;
    QRectF products;
    std::optional<double> arrowX;  // the arrow's x, from y = reactants' bottom + 2
    QRectF apparatus;
};
ReactionBands reactionBands(const OrganicReaction& reaction, double width, double height);

// The tube's contents at t (0 … 1, clamped): the mix from the colour before
// to the colour after (the before colour again without an after colour).
std::uint32_t tubeColour(const OrganicReaction& reaction, double t);
// The flame's height at t: 42 px growing to 120 px.
double flameHeight(double t);

} // namespace qb::organic
